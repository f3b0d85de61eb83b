// The grid's spreadsheet exchange of 100,000 x 10 cells through the
// spreadsheet server beside the same libraries doing the work directly:
// libxlsxwriter writing the cells (in the server's constant memory mode),
// and the workbook reader (libzip and the XML reader) reading the file into
// memory. The ratios of each pair are the server's and the grid's cost.
#include <benchmark/benchmark.h>
#include <unistd.h>
#include <xlsxwriter.h>

#include <cstdio>
#include <string>

#include "grid/viduzozezuvodu.h"
#include "platform/ole/workbookfiles.h"

namespace {

constexpr int kRows = 100000;
constexpr int kCols = 10;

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

void BM_WriteCellsDirectly(benchmark::State& state) {
  const std::string file = Scratch("direct.xlsx");
  for (auto _ : state) {
    lxw_workbook_options options{};
    options.constant_memory = LXW_TRUE;
    options.use_zip64 = LXW_TRUE;
    lxw_workbook* wb = workbook_new_opt(file.c_str(), &options);
    lxw_worksheet* ws = workbook_add_worksheet(wb, "Sheet1");
    for (int R = 0; R < kRows; ++R)
      for (int C = 0; C < kCols; ++C)
        if (*Word(R, C)) worksheet_write_string(ws, static_cast<lxw_row_t>(R), static_cast<lxw_col_t>(C), Word(R, C), nullptr);
    if (workbook_close(wb) != LXW_NO_ERROR) state.SkipWithError("libxlsxwriter failed");
  }
  state.SetItemsProcessed(state.iterations() * kRows * kCols);
  std::remove(file.c_str());
}

void BM_SaveToXLS(benchmark::State& state) {
  VIduZozezuVodu& g = Grid();
  const std::string file = Scratch("save.xlsx");
  for (auto _ : state) g.SaveToXLS(file);
  state.SetItemsProcessed(state.iterations() * kRows * kCols);
  std::remove(file.c_str());
}

void BM_ReadCellsDirectly(benchmark::State& state) {
  const std::string file = Scratch("read.xlsx");
  Grid().SaveToXLS(file);
  for (auto _ : state) {
    const TWorkbookData book = ReadWorkbookFile(file);
    benchmark::DoNotOptimize(book.Sheets.front()->CellCount());
  }
  state.SetItemsProcessed(state.iterations() * kRows * kCols);
  std::remove(file.c_str());
}

void BM_LoadFromXLS(benchmark::State& state) {
  const std::string file = Scratch("load.xlsx");
  Grid().SaveToXLS(file);
  VIduZozezuVodu g(nullptr);
  for (auto _ : state) g.LoadFromXLS(file);
  state.SetItemsProcessed(state.iterations() * kRows * kCols);
  std::remove(file.c_str());
}

}  // namespace

BENCHMARK(BM_WriteCellsDirectly)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SaveToXLS)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadCellsDirectly)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadFromXLS)->Unit(benchmark::kMillisecond);
