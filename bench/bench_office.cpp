// The grid's spreadsheet exchange of 100,000 x 10 cells through the
// spreadsheet server, each beside the same libraries doing the work
// directly in the same run: libxlsxwriter writing the cells (in the
// server's constant memory mode), and the workbook reader (libzip and the
// XML reader) reading the file into memory. Each pair runs three times,
// alternating, and keeps each side's best; "goal" is the largest ratio
// allowed and "within_goal" tells whether the ratio is within it
// ("cpu_ratio": the ratio in processor time, for a busy machine). Both
// sides must make the same cells.
#include <benchmark/benchmark.h>
#include <unistd.h>
#include <xlsxwriter.h>

#include <algorithm>
#include <cstdio>
#include <string>

#include "bench/bench_clock.h"
#include "grid/viduzozezuvodu.h"
#include "platform/ole/variants.h"
#include "platform/ole/workbookfiles.h"

namespace {

constexpr int kRows = 100000;
constexpr int kCols = 10;
constexpr double kGoal = 3.0;
constexpr int kRounds = 3;

std::string Scratch(const std::string& Stem) {
  const char* dir = std::getenv("TMPDIR");
  return std::string(dir && *dir ? dir : "/tmp") + "/bench_office_" + std::to_string(getpid()) + "_" + Stem;
}

const char* Word(int R, int C) {
  static const char* words[] = {"meter", "ЮНТ3", "Q&A", "a < b", "two\nlines", "energy", "", "12345", "3.14",
                                "network quality"};
  return words[(R * 7 + C * 3) % 10];
}

VIduZozezuVodu& Grid() {
  static std::unique_ptr<VIduZozezuVodu> g;
  if (!g) {
    g = std::make_unique<VIduZozezuVodu>(nullptr);
    g->SetColCountEx(kCols);
    g->SetRowCountEx(kRows);
    for (int R = 0; R < kRows; ++R)
      for (int C = 0; C < kCols; ++C) g->SetCells(C, R, Word(R, C));
  }
  return *g;
}

using bench::CpuMs;
using bench::Ms;
using bench::TStamp;

bool WriteDirectly(const std::string& File) {
  lxw_workbook_options options{};
  options.constant_memory = LXW_TRUE;
  options.use_zip64 = LXW_TRUE;
  lxw_workbook* wb = workbook_new_opt(File.c_str(), &options);
  lxw_worksheet* ws = workbook_add_worksheet(wb, "Sheet1");
  for (int R = 0; R < kRows; ++R)
    for (int C = 0; C < kCols; ++C)
      if (*Word(R, C)) worksheet_write_string(ws, static_cast<lxw_row_t>(R), static_cast<lxw_col_t>(C), Word(R, C), nullptr);
  return workbook_close(wb) == LXW_NO_ERROR;
}

// Every cell of the file's first sheet is the word written there.
bool HoldsTheWords(const TWorkbookData& Book) {
  if (Book.Sheets.empty()) return false;
  for (int R = 0; R < kRows; ++R)
    for (int C = 0; C < kCols; ++C) {
      const Variant* V = Book.Sheets.front()->Get(R + 1, C + 1);
      if ((V ? VarToStr(*V) : AnsiString()) != Word(R, C)) return false;
    }
  return true;
}

void Report(benchmark::State& State, const char* Ours, double OursMs, const char* Direct, double DirectMs,
            double CpuRatio) {
  State.counters[Ours] = OursMs;
  State.counters[Direct] = DirectMs;
  State.counters["ratio"] = OursMs / DirectMs;
  State.counters["cpu_ratio"] = CpuRatio;
  State.counters["goal"] = kGoal;
  State.counters["within_goal"] = OursMs / DirectMs <= kGoal ? 1 : 0;
}

void BM_SaveToXLSBesideDirectWrite(benchmark::State& State) {
  VIduZozezuVodu& G = Grid();
  const std::string Ours = Scratch("save.xlsx"), Direct = Scratch("direct.xlsx");
  double OursMs = 1e300, DirectMs = 1e300, OursCpu = 1e300, DirectCpu = 1e300;
  for (auto _ : State) {
    for (int K = 0; K < kRounds; ++K) {
      TStamp T0;
      G.SaveToXLS(Ours);
      OursMs = std::min(OursMs, Ms(T0));
      OursCpu = std::min(OursCpu, CpuMs(T0));
      T0 = TStamp();
      if (!WriteDirectly(Direct)) State.SkipWithError("libxlsxwriter failed");
      DirectMs = std::min(DirectMs, Ms(T0));
      DirectCpu = std::min(DirectCpu, CpuMs(T0));
    }
    if (!HoldsTheWords(ReadWorkbookFile(Ours)) || !HoldsTheWords(ReadWorkbookFile(Direct)))
      State.SkipWithError("a file holds other cells");
  }
  Report(State, "save_ms", OursMs, "direct_write_ms", DirectMs, OursCpu / DirectCpu);
  std::remove(Ours.c_str());
  std::remove(Direct.c_str());
}
BENCHMARK(BM_SaveToXLSBesideDirectWrite)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_LoadFromXLSBesideDirectRead(benchmark::State& State) {
  const std::string File = Scratch("load.xlsx");
  Grid().SaveToXLS(File);
  double OursMs = 1e300, DirectMs = 1e300, OursCpu = 1e300, DirectCpu = 1e300;
  for (auto _ : State) {
    bool Same = true;
    for (int K = 0; K < kRounds; ++K) {
      VIduZozezuVodu G(nullptr);
      TStamp T0;
      G.LoadFromXLS(File);
      OursMs = std::min(OursMs, Ms(T0));
      OursCpu = std::min(OursCpu, CpuMs(T0));
      T0 = TStamp();
      const TWorkbookData Book = ReadWorkbookFile(File);
      DirectMs = std::min(DirectMs, Ms(T0));
      DirectCpu = std::min(DirectCpu, CpuMs(T0));
      Same = Same && HoldsTheWords(Book);
      for (int R = 0; Same && R < kRows; ++R)
        for (int C = 0; Same && C < kCols; ++C) Same = G.GetCells(C, R) == Word(R, C);
    }
    if (!Same) State.SkipWithError("the loaded cells differ");
  }
  Report(State, "load_ms", OursMs, "direct_read_ms", DirectMs, OursCpu / DirectCpu);
  std::remove(File.c_str());
}
BENCHMARK(BM_LoadFromXLSBesideDirectRead)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
