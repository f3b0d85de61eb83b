// Printing a text grid of N x 10 cells of eight characters: the preview of
// page 1, and the print to a PDF file per page beside the GUI library
// writing the same cells in boxes, as many rows a page, in the same font
// (the yardstick), the two taking turns in one run. Both PDF files are read
// back with pdftotext: each must have the pages counted and every cell's
// text, row after row.
#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <regex>
#include <string>

#include "bench/bench_clock.h"
#include "bench/bench_pages.h"
#include "grid/viduzozezuvodu.h"
#include "platform/graphics/gdi.h"
#include "platform/graphics/printers.h"
#include "platform/graphics/printers_qtbaseline.h"

namespace {

const bool Headless = [] {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  return true;
}();

constexpr int kCols = 10;

using bench::CpuMs;
using bench::Ms;
using bench::TStamp;

// "r" and the row in five digits, "c" and the column: eight characters.
std::string CellText(int R, int C) {
  char Text[32];
  std::snprintf(Text, sizeof Text, "r%05dc%d", R, C);
  return Text;
}

std::unique_ptr<VIduZozezuVodu> MakeGrid(int Rows) {
  auto G = std::make_unique<VIduZozezuVodu>(nullptr);
  G->SetColCount(kCols);
  G->SetRowCount(Rows);
  for (int R = 0; R < Rows; ++R)
    for (int C = 0; C < kCols; ++C) G->SetCellEx(C, R, CellText(R, C));
  G->GetPrintSettings()->PageNr = ppBottomRight;
  return G;
}

std::string Scratch(const std::string& Stem) {
  const char* Dir = std::getenv("TMPDIR");
  return std::string(Dir && *Dir ? Dir : "/tmp") + "/bench_print_" + std::to_string(getpid()) + "_" + Stem;
}

long PeakKB() {
  rusage U{};
  getrusage(RUSAGE_SELF, &U);
  return U.ru_maxrss;
}

// The text of a PDF file as pdftotext reads it, pages ended by form feeds.
std::string PdfText(const std::string& File) {
  std::string Out;
  if (FILE* P = popen(("pdftotext -layout '" + File + "' - 2>/dev/null").c_str(), "r")) {
    char Buf[65536];
    std::size_t N;
    while ((N = std::fread(Buf, 1, sizeof Buf, P)) > 0) Out.append(Buf, N);
    pclose(P);
  }
  return Out;
}

// What is wrong with a printout of Rows rows on Pages pages: empty when
// every cell's text is there in order and the pages are as many.
std::string CheckPdf(const std::string& File, int Rows, int Pages) {
  const std::string Text = PdfText(File);
  if (Text.empty()) return "pdftotext read nothing from " + File;
  const int Read = static_cast<int>(std::count(Text.begin(), Text.end(), '\f'));
  if (Read != Pages) return File + ": " + std::to_string(Read) + " pages, " + std::to_string(Pages) + " counted";
  static const std::regex Cell("r\\d{5}c\\d");
  int R = 0, C = 0;
  for (auto It = std::sregex_iterator(Text.begin(), Text.end(), Cell); It != std::sregex_iterator(); ++It) {
    if (R >= Rows || It->str() != CellText(R, C)) return File + ": " + It->str() + " where " + CellText(R, C) + " belongs";
    if (++C == kCols) {
      C = 0;
      ++R;
    }
  }
  if (R != Rows) return File + ": the cells end before row " + std::to_string(R);
  return {};
}

void BM_PrintPreviewPage1(benchmark::State& State) {
  const int Rows = static_cast<int>(State.range(0));
  auto G = MakeGrid(Rows);
  TBitmap Page;
  Page.SetSize(794, 1123);
  int Pages = 0;
  G->OnPrintStart = [&](TObject*, int N, int&, int&) { Pages = N; };
  for (auto _ : State) G->PrintPreview(Page.GetCanvas(), TRect(0, 0, 794, 1123));
  State.counters["pages"] = Pages;
  State.counters["peak_MB"] = static_cast<double>(PeakKB()) / 1024.0;
}
BENCHMARK(BM_PrintPreviewPage1)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

// The grid's print and the yardstick take turns, three rounds; each side's
// best round counts.
void BM_PrintToPdfPerPage(benchmark::State& State) {
  const int Rows = static_cast<int>(State.range(0));
  auto G = MakeGrid(Rows);
  const std::string File = Scratch("grid.pdf"), QtFile = Scratch("qt.pdf");
  Printer()->SetFileName(File);
  // The yardstick writes in the face and size the grid's cells print in.
  const std::string Family = MapFontName(G->GetFont()->GetName());
  const int Points = G->GetFont()->GetSize();
  double GridMs = 1e300, QtMs = 1e300, GridCpu = 1e300, QtCpu = 1e300;
  int Pages = 0, QtPages = 0, PerPage = 0;
  G->OnPrintStart = [&](TObject*, int N, int&, int&) { Pages = N; };
  G->OnPrintPageDone = [&](TObject*, TCanvas*, int LastRow, int, int Page, int, int) {
    if (Page == 1) PerPage = LastRow;
  };
  for (auto _ : State) {
    for (int Round = 0; Round < 3; ++Round) {
      TStamp T0;
      G->Print();
      GridMs = std::min(GridMs, Ms(T0));
      GridCpu = std::min(GridCpu, CpuMs(T0));
      T0 = TStamp();
      QtPages = PrintTextGridQtBaseline(QtFile, Rows, kCols, CellText, PerPage, Family, Points);
      QtMs = std::min(QtMs, Ms(T0));
      QtCpu = std::min(QtCpu, CpuMs(T0));
    }
  }
  std::string Wrong = CheckPdf(File, Rows, Pages);
  if (Wrong.empty() && QtPages != Pages) Wrong = "the yardstick made " + std::to_string(QtPages) + " pages";
  if (Wrong.empty()) Wrong = CheckPdf(QtFile, Rows, QtPages);
  std::remove(File.c_str());
  std::remove(QtFile.c_str());
  Printer()->SetFileName("");
  if (!Wrong.empty()) {
    State.SkipWithError(Wrong.c_str());
    return;
  }
  double Load[1] = {0};
  getloadavg(Load, 1);
  const double Ratio = bench::ReportPages(State, PerPage, GridMs, GridCpu, Pages, QtMs, QtCpu, QtPages);
  State.counters["within_goal"] = Ratio <= 1 ? 1 : 0;
  State.counters["load_avg"] = Load[0];
  State.counters["peak_MB"] = static_cast<double>(PeakKB()) / 1024.0;
}
BENCHMARK(BM_PrintToPdfPerPage)->Arg(10000)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
