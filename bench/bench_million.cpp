// The grid's heavy operations on 1,000,000 rows x 10 columns of 8-letter
// texts, each beside its yardstick in the same run, each checking that what
// it made is what it must make:
//   - the first SortByColumn of the process beside std::sort of the column's
//     texts (same order);
//   - SaveToCSV beside a plain std::ofstream loop writing the same bytes
//     (files byte-identical; the save's own peak memory);
//   - the binary cell stream saved beside its own load (the load gives the
//     grid back, and saving that again gives the same bytes);
//   - LoadFromCSV of the grid's own CSV file beside the packaged fast CSV
//     parser reading and storing the same cells (same cells);
//   - LoadFromXML of the grid's own XML file beside mapping the file and
//     storing the same cells with a plain scan (same cells);
//   - the bytes a cell of the filled grid holds (the heap's bytes in use
//     and the blocks mapped apart, after the fill less before it, over the
//     10,000,000 cells) beside 8 characters and a pointer;
//   - the print preview of page 1 beside measuring every cell's text (read
//     beforehand) from a table of advance widths (pages counted; with
//     BENCH_MILLION_VERIFY=1 the page is also drawn along the measuring path
//     for custom-sized cells and compared pixel by pixel, and the page's
//     checksum is reported);
//   - printing to PDF per page, the first 10,000 rows of the big grid,
//     beside the GUI library's painter on its PDF writer drawing the same
//     cells as boxes of 0.2 mm lines with one text each, as many rows to a
//     page, in the grid's face and size (three rounds taking turns, each
//     side's best).
// Each benchmark reports its measure beside its goal ("goal") and whether it
// is within it ("within_goal" 1 or 0); the XML load also has a goal in
// milliseconds ("goal_ms"), the rest goals as ratios to their yardsticks;
// "cpu_ratio" is the same ratio in processor time, for a busy machine.
// BENCH_HUGE_PAGES=0 runs it all without asking for huge pages ("huge_pages"
// tells which). The sort must come first: it is the process's first sort.
// Run it by hand (repetitions give medians):
//   build-rel/bench/bench_million --benchmark_counters_tabular=true
#include <benchmark/benchmark.h>
#include <fcntl.h>
// The baseline parser's own strncpy trips g++'s truncation check once inlined.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wstringop-truncation"
#endif
#include <libfccp/csv.h>
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic pop
#endif
#include <malloc.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "bench/bench_clock.h"
#include "bench/bench_hugepages.h"
#include "bench/bench_pages.h"
#include "grid/viduzozezuvodu.h"
#include "platform/graphics/gdi.h"
#include "platform/graphics/printers.h"
#include "platform/graphics/printers_qtbaseline.h"
#include "platform/graphics/textwidths.h"
#include "platform/rtl/bigmemory.h"
#include "platform/rtl/classes_streams.h"

namespace {

const bool Headless = [] {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  return true;
}();

constexpr int kRows = 1000000;
constexpr int kCols = 10;

// Eight lower-case letters, the same for every run.
std::string CellText(int R, int C) {
  std::uint64_t X = (static_cast<std::uint64_t>(R) * kCols + static_cast<std::uint64_t>(C) + 1) * 0x9E3779B97F4A7C15ull;
  X = (X ^ (X >> 30)) * 0xBF58476D1CE4E5B9ull;
  X = (X ^ (X >> 27)) * 0x94D049BB133111EBull;
  X ^= X >> 31;
  std::string S(8, 'a');
  for (char& Ch : S) {
    Ch = static_cast<char>('a' + X % 26);
    X /= 26;
  }
  return S;
}

std::unique_ptr<VIduZozezuVodu> MakeGrid() {
  auto G = std::make_unique<VIduZozezuVodu>(nullptr);
  G->SetColCount(kCols);
  G->SetRowCount(kRows);
  for (int R = 0; R < kRows; ++R)
    for (int C = 0; C < kCols; ++C) G->SetCells(C, R, CellText(R, C));
  return G;
}

// The grid every benchmark after the sort reads (none of them changes it).
VIduZozezuVodu& Shared() {
  static std::unique_ptr<VIduZozezuVodu> G = MakeGrid();
  return *G;
}

std::string Scratch(const std::string& Stem) {
  const char* Dir = std::getenv("TMPDIR");
  return std::string(Dir && *Dir ? Dir : "/tmp") + "/bench_million_" + std::to_string(getpid()) + "_" + Stem;
}

// The goal of a measure and whether the measure is within it.
// The machine's load over the last minute is reported beside it.
void Goal(benchmark::State& State, double Measure, double Limit) {
  State.counters["goal"] = Limit;
  State.counters["within_goal"] = Measure <= Limit ? 1 : 0;
  bench::ReportHugePages(State);
  double Load[1] = {0};
  if (getloadavg(Load, 1) == 1) State.counters["load_avg"] = Load[0];
}

using bench::CpuMs;
using bench::Ms;
using bench::TStamp;

// One side's times in a run.
struct TSide {
  const char* Name;  // its counter
  double Ms, Cpu;
};

// Ours beside the yardstick: both times, their ratio in wall and in
// processor time, and the goal on the wall ratio.
void ReportBeside(benchmark::State& State, TSide Ours, TSide Yard, const char* RatioName, double Limit) {
  State.counters[Ours.Name] = Ours.Ms;
  State.counters[Yard.Name] = Yard.Ms;
  State.counters[RatioName] = Ours.Ms / Yard.Ms;
  State.counters["cpu_ratio"] = Ours.Cpu / Yard.Cpu;
  Goal(State, Ours.Ms / Yard.Ms, Limit);
}

std::string ReadFile(const std::string& Name) {
  std::ifstream F(Name, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(F), std::istreambuf_iterator<char>());
}

// Resident and peak resident memory in MB; the peak can be reset.
long StatusKB(const char* Key) {
  std::ifstream F("/proc/self/status");
  std::string Line;
  const std::string K = std::string(Key) + ":";
  while (std::getline(F, Line))
    if (Line.compare(0, K.size(), K) == 0) return std::atol(Line.c_str() + K.size());
  return 0;
}
void ResetPeak() { std::ofstream("/proc/self/clear_refs") << "5"; }

bool SameCells(VIduZozezuVodu& A, VIduZozezuVodu& B) {
  if (A.GetRowCount() != B.GetRowCount() || A.GetColCount() != B.GetColCount()) return false;
  for (int R = 0; R < A.GetRowCount(); ++R)
    for (int C = 0; C < A.GetColCount(); ++C)
      if (A.GetCells(C, R) != B.GetCells(C, R)) return false;
  return true;
}

void BM_FirstSortByColumn(benchmark::State& State) {
  double GridMs = 0, StdMs = 0, GridCpu = 0, StdCpu = 0;
  for (auto _ : State) {
    auto G = MakeGrid();
    const int First = G->GetFixedRows();
    std::vector<std::string> Texts;
    Texts.reserve(kRows);
    for (int R = First; R < kRows; ++R) Texts.push_back(G->GetCells(1, R));
    TStamp T0;
    G->SortByColumn(1);
    GridMs = Ms(T0);
    GridCpu = CpuMs(T0);
    T0 = TStamp();
    std::sort(Texts.begin(), Texts.end());
    StdMs = Ms(T0);
    StdCpu = CpuMs(T0);
    for (int R = First; R < kRows; ++R)
      if (G->GetCells(1, R) != Texts[static_cast<std::size_t>(R - First)]) {
        State.SkipWithError("the grid's order differs from std::sort's");
        break;
      }
  }
  // The yardstick's processor time tells how much a busy machine slows
  // both sides.
  State.counters["std_sort_cpu_ms"] = StdCpu;
  ReportBeside(State, {"grid_ms", GridMs, GridCpu}, {"std_sort_ms", StdMs, StdCpu}, "grid_per_std_sort", 1.5);
}
BENCHMARK(BM_FirstSortByColumn)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_SaveToCSV(benchmark::State& State) {
  VIduZozezuVodu& G = Shared();
  const std::string Out = Scratch("grid.csv"), Plain = Scratch("plain.csv");
  double GridMs = 0, PlainMs = 0, GridCpu = 0, PlainCpu = 0;
  long PeakMB = 0;
  for (auto _ : State) {
    const long Before = StatusKB("VmRSS");
    ResetPeak();
    TStamp T0;
    G.SaveToCSV(Out);
    GridMs = Ms(T0);
    GridCpu = CpuMs(T0);
    PeakMB = (StatusKB("VmHWM") - Before) / 1024;
    T0 = TStamp();
    {
      std::ofstream F(Plain, std::ios::binary);
      for (int R = 0; R < kRows; ++R) {
        for (int C = 0; C < kCols; ++C) {
          if (C) F << ',';
          F << G.GetCells(C, R);
        }
        F << "\r\n";
      }
    }
    PlainMs = Ms(T0);
    PlainCpu = CpuMs(T0);
    if (ReadFile(Out) != ReadFile(Plain)) State.SkipWithError("the saved file differs from the plain loop's");
  }
  std::remove(Out.c_str());
  std::remove(Plain.c_str());
  State.counters["save_peak_MB"] = static_cast<double>(PeakMB);
  ReportBeside(State, {"grid_ms", GridMs, GridCpu}, {"ofstream_ms", PlainMs, PlainCpu}, "grid_per_ofstream", 1.3);
}
BENCHMARK(BM_SaveToCSV)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3);

void BM_BinStreamSaveBesideLoad(benchmark::State& State) {
  VIduZozezuVodu& G = Shared();
  double SaveMs = 0, LoadMs = 0, SaveCpu = 0, LoadCpu = 0;
  for (auto _ : State) {
    TMemoryStream S;
    TStamp T0;
    G.SaveToBinStream(&S);
    SaveMs = Ms(T0);
    SaveCpu = CpuMs(T0);
    VIduZozezuVodu T(nullptr);
    S.SetPosition(0);
    T0 = TStamp();
    T.LoadFromBinStream(&S);
    LoadMs = Ms(T0);
    LoadCpu = CpuMs(T0);
    TMemoryStream Again;
    T.SaveToBinStream(&Again);
    if (!SameCells(G, T)) State.SkipWithError("the loaded grid differs");
    if (Again.GetSize() != S.GetSize() ||
        !std::equal(static_cast<const char*>(S.Memory()), static_cast<const char*>(S.Memory()) + S.GetSize(),
                    static_cast<const char*>(Again.Memory())))
      State.SkipWithError("the loaded grid saves other bytes");
  }
  ReportBeside(State, {"save_ms", SaveMs, SaveCpu}, {"load_ms", LoadMs, LoadCpu}, "save_per_load", 1.5);
}
BENCHMARK(BM_BinStreamSaveBesideLoad)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3);

// The packaged fast CSV parser reading the grid's CSV file: every field
// (quotes undone, nothing trimmed) stored as a text.
std::vector<std::string> FccpLoad(const std::string& File) {
  std::vector<std::string> Cells;
  Cells.reserve(static_cast<std::size_t>(kRows) * kCols);
  io::CSVReader<kCols, io::trim_chars<>, io::double_quote_escape<',', '"'>> In(File);
  In.set_header("0", "1", "2", "3", "4", "5", "6", "7", "8", "9");
  char* F[kCols] = {};
  while (In.read_row(F[0], F[1], F[2], F[3], F[4], F[5], F[6], F[7], F[8], F[9]))
    for (char* Field : F) Cells.emplace_back(Field);
  return Cells;
}

// Cells stored row by row in Cells are those of the grid's rows from First.
bool SameCells(VIduZozezuVodu& G, int First, const std::vector<std::string>& Cells) {
  if (Cells.size() != static_cast<std::size_t>(kRows) * kCols) return false;
  for (int R = 0; R < kRows; ++R)
    for (int C = 0; C < kCols; ++C)
      if (G.GetCells(C, R + First) != Cells[static_cast<std::size_t>(R) * kCols + static_cast<std::size_t>(C)])
        return false;
  return true;
}

void BM_LoadFromCSV(benchmark::State& State) {
  VIduZozezuVodu& G = Shared();
  const std::string Csv = Scratch("grid.csv");
  G.SaveToCSV(Csv);
  double GridMs = 0, FccpMs = 0, GridCpu = 0, FccpCpu = 0;
  for (auto _ : State) {
    TStamp T0;
    const std::vector<std::string> Cells = FccpLoad(Csv);
    FccpMs = Ms(T0);
    FccpCpu = CpuMs(T0);
    VIduZozezuVodu T(nullptr);
    T0 = TStamp();
    T.LoadFromCSV(Csv);
    GridMs = Ms(T0);
    GridCpu = CpuMs(T0);
    if (!SameCells(G, T)) State.SkipWithError("the loaded grid differs");
    if (!SameCells(G, 0, Cells)) State.SkipWithError("the parser read other cells");
  }
  std::remove(Csv.c_str());
  ReportBeside(State, {"grid_ms", GridMs, GridCpu}, {"fccp_ms", FccpMs, FccpCpu}, "grid_per_fccp", 1.5);
}
BENCHMARK(BM_LoadFromCSV)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3);

// The grid's XML file mapped and scanned: the text of every field element
// of every record stored, the entities the writer makes undone.
std::vector<std::string> MappedXmlLoad(const std::string& File) {
  std::vector<std::string> Cells;
  const int Fd = ::open(File.c_str(), O_RDONLY);
  struct stat St {};
  if (Fd < 0 || ::fstat(Fd, &St) != 0 || St.st_size == 0) {
    if (Fd >= 0) ::close(Fd);
    return Cells;
  }
  const auto Size = static_cast<std::size_t>(St.st_size);
  void* Map = ::mmap(nullptr, Size, PROT_READ, MAP_PRIVATE, Fd, 0);
  ::close(Fd);
  if (Map == MAP_FAILED) return Cells;
  Cells.reserve(static_cast<std::size_t>(kRows) * kCols);
  const std::string_view X(static_cast<const char*>(Map), Size);
  static constexpr std::string_view Open = "<row>", Close = "</row>";
  for (std::size_t P = X.find(Open); P != std::string_view::npos; P = X.find(Open, P)) {
    P += Open.size();
    const std::size_t End = X.find(Close, P);
    if (End == std::string_view::npos) break;
    // Each field: <NAME>text</NAME>.
    for (std::size_t T = X.find('<', P); T < End; T = X.find('<', T)) {
      const std::size_t From = X.find('>', T) + 1, To = X.find('<', From);
      std::string Text(X.substr(From, To - From));
      if (Text.find_first_of("&$") != std::string::npos) {
        static constexpr std::pair<std::string_view, char> Entities[] = {
            {"$amp;", '&'}, {"&lt;", '<'}, {"&gt;", '>'}, {"&quot;", '"'}};
        for (const auto& [Key, Ch] : Entities)
          for (std::size_t K = Text.find(Key); K != std::string::npos; K = Text.find(Key, K + 1))
            Text.replace(K, Key.size(), 1, Ch);
      }
      Cells.push_back(std::move(Text));
      T = X.find('>', To) + 1;
    }
    P = End + Close.size();
  }
  ::munmap(Map, Size);
  return Cells;
}

void BM_LoadFromXML(benchmark::State& State) {
  VIduZozezuVodu& G = Shared();
  const std::string Xml = Scratch("grid.xml");
  G.SaveToXML(Xml, "list", "row", nullptr, true);
  double XmlMs = 0, MapMs = 0, XmlCpu = 0, MapCpu = 0;
  for (auto _ : State) {
    TStamp T0;
    const std::vector<std::string> Cells = MappedXmlLoad(Xml);
    MapMs = Ms(T0);
    MapCpu = CpuMs(T0);
    VIduZozezuVodu T(nullptr);
    T0 = TStamp();
    T.LoadFromXML(Xml);
    XmlMs = Ms(T0);
    XmlCpu = CpuMs(T0);
    // The fixed row holds the field names; the rows below it the cells.
    if (T.GetRowCount() != kRows + 1 || T.GetColCount() < kCols || !SameCells(T, 1, Cells))
      State.SkipWithError("the loaded cells differ");
    if (!SameCells(G, 0, Cells)) State.SkipWithError("the scan read other cells");
  }
  std::remove(Xml.c_str());
  State.counters["goal_ms"] = 3000;
  ReportBeside(State, {"xml_ms", XmlMs, XmlCpu}, {"mapped_ms", MapMs, MapCpu}, "xml_per_mapped", 4.0);
  if (XmlMs > 3000) State.counters["within_goal"] = 0;
}
BENCHMARK(BM_LoadFromXML)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(2);

// Bytes the process holds: the heap's in use (its own mappings included)
// and the large blocks mapped apart from it.
double HeldBytes() {
  const struct mallinfo2 M = mallinfo2();
  return static_cast<double>(M.uordblks + M.hblkhd + BigMappedBytes());
}

void BM_BytesPerCell(benchmark::State& State) {
  double Bytes = 0;
  for (auto _ : State) {
    const double Before = HeldBytes();
    auto G = MakeGrid();
    Bytes = (HeldBytes() - Before) / (static_cast<double>(kRows) * kCols);
    if (G->GetCells(kCols - 1, kRows - 1) != CellText(kRows - 1, kCols - 1)) State.SkipWithError("the grid lost cells");
  }
  // The yardstick: a cell's 8 characters and a pointer, nothing else.
  constexpr double Yardstick = 8 + sizeof(void*);
  State.counters["bytes_per_cell"] = Bytes;
  State.counters["yardstick_bytes"] = Yardstick;
  State.counters["per_yardstick"] = Bytes / Yardstick;
  Goal(State, Bytes, 24);
}
BENCHMARK(BM_BytesPerCell)->Unit(benchmark::kMillisecond)->Iterations(1);

// The first page as the preview draws it, and the number of pages.
int Preview(VIduZozezuVodu& G, TBitmap& Page) {
  Page.SetSize(794, 1123);
  Page.GetCanvas()->GetBrush()->SetColor(clWhite);
  Page.GetCanvas()->FillRect(TRect(0, 0, 794, 1123));
  int Pages = 0;
  G.OnPrintStart = [&](TObject*, int N, int&, int&) { Pages = N; };
  G.PrintPreview(Page.GetCanvas(), TRect(0, 0, 794, 1123));
  G.OnPrintStart = nullptr;
  return Pages;
}

bool SamePixels(TBitmap& A, TBitmap& B) {
  for (int Y = 0; Y < A.GetHeight(); ++Y)
    if (!std::equal(static_cast<const std::uint32_t*>(A.ScanLine(Y)),
                    static_cast<const std::uint32_t*>(A.ScanLine(Y)) + A.GetWidth(),
                    static_cast<const std::uint32_t*>(B.ScanLine(Y))))
      return false;
  return true;
}

// The grid's font as the page prints it: a table of its advance widths.
std::vector<int> AdvanceWidths(VIduZozezuVodu& G) {
  TBitmap Page;
  Page.SetSize(794, 1123);
  const HDC DC = Page.GetCanvas()->GetHandle();
  SetMapMode(DC, MM_LOMETRIC);
  TFont Font;
  Font.Assign(G.GetFont());
  Font.SetHeight(G.MapFontHeight(Font.GetSize()));
  const TTextWidthTable Widths(DC, Font.GetHandle());
  std::vector<int> Advance(256, 0);
  for (int Ch = 32; Ch < 127; ++Ch)
    Advance[static_cast<std::size_t>(Ch)] = Widths.Width(std::string(1, static_cast<char>(Ch)));
  return Advance;
}

// Every cell's text measured from the table; the widest of each column.
std::vector<int> MeasureFromTable(const std::vector<std::string>& Texts, const std::vector<int>& Advance) {
  std::vector<int> Widest(kCols, 0);
  for (std::size_t I = 0; I < Texts.size(); ++I) {
    int W = 0;
    for (const char Ch : Texts[I]) W += Advance[static_cast<unsigned char>(Ch)];
    int& Col = Widest[I % kCols];
    Col = std::max(Col, W);
  }
  return Widest;
}

// A checksum of the page's pixels, to tell a page drawn otherwise.
std::uint64_t PageSum(TBitmap& Page) {
  std::uint64_t Sum = 1469598103934665603ull;
  for (int Y = 0; Y < Page.GetHeight(); ++Y) {
    const auto* Line = static_cast<const std::uint32_t*>(Page.ScanLine(Y));
    for (int X = 0; X < Page.GetWidth(); ++X) Sum = (Sum ^ Line[X]) * 1099511628211ull;
  }
  return Sum;
}

void BM_PrintPreviewPage1(benchmark::State& State) {
  VIduZozezuVodu& G = Shared();
  TBitmap Page;
  int Pages = 0;
  double PreviewMs = 0, PreviewCpu = 0, TableMs = 0, TableCpu = 0;
  std::vector<std::string> Texts;
  Texts.reserve(static_cast<std::size_t>(kRows) * kCols);
  for (int R = 0; R < kRows; ++R)
    for (int C = 0; C < kCols; ++C) Texts.push_back(G.GetCells(C, R));
  const std::vector<int> Advance = AdvanceWidths(G);
  for (auto _ : State) {
    TStamp T0;
    benchmark::DoNotOptimize(MeasureFromTable(Texts, Advance));
    TableMs = Ms(T0);
    TableCpu = CpuMs(T0);
    T0 = TStamp();
    Pages = Preview(G, Page);
    PreviewMs = Ms(T0);
    PreviewCpu = CpuMs(T0);
  }
  State.counters["pages"] = Pages;
  ReportBeside(State, {"preview_ms", PreviewMs, PreviewCpu}, {"table_ms", TableMs, TableCpu}, "preview_per_table", 20);
  if (const char* V = std::getenv("BENCH_MILLION_VERIFY"); V && *V == '1') {
    // The low 32 bits of the page's checksum, to compare runs of builds.
    State.counters["page_sum"] = static_cast<double>(PageSum(Page) & 0xFFFFFFFFu);
    // A size handler that changes nothing takes every cell through the
    // measuring that custom sizes need.
    G.OnCustomCellSize = [](TObject*, TCanvas*, int, int, TPoint&, bool) {};
    TBitmap Reference;
    const TStamp T0;
    const int RefPages = Preview(G, Reference);
    State.counters["reference_ms"] = Ms(T0);
    G.OnCustomCellSize = nullptr;
    if (RefPages != Pages || !SamePixels(Page, Reference)) State.SkipWithError("the page differs");
  }
}
BENCHMARK(BM_PrintPreviewPage1)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3);

void BM_PrintToPdfPerPage(benchmark::State& State) {
  VIduZozezuVodu& G = Shared();
  constexpr int Rows = 10000;
  const std::string File = Scratch("grid.pdf"), QtFile = Scratch("qt.pdf");
  Printer()->SetFileName(File);
  // The yardstick writes in the face and size the grid's cells print in.
  const std::string Family = MapFontName(G.GetFont()->GetName());
  const int Points = G.GetFont()->GetSize();
  // Three rounds, the two sides taking turns; each side's best counts.
  double GridMs = 1e300, QtMs = 1e300, GridCpu = 1e300, QtCpu = 1e300;
  int Pages = 0, QtPages = 0, PerPage = 0;
  for (auto _ : State) {
    for (int Round = 0; Round < 3; ++Round) {
      G.OnPrintStart = [&](TObject*, int N, int&, int&) { Pages = N; };
      G.OnPrintPageDone = [&](TObject*, TCanvas*, int LastRow, int, int Page, int, int) {
        if (Page == 1) PerPage = LastRow;
      };
      TStamp T0;
      G.PrintRect(TGridRect{0, 0, kCols - 1, Rows - 1});
      GridMs = std::min(GridMs, Ms(T0));
      GridCpu = std::min(GridCpu, CpuMs(T0));
      G.OnPrintStart = nullptr;
      G.OnPrintPageDone = nullptr;
      T0 = TStamp();
      QtPages = PrintTextGridQtBaseline(QtFile, Rows, kCols, CellText, PerPage, Family, Points);
      QtMs = std::min(QtMs, Ms(T0));
      QtCpu = std::min(QtCpu, CpuMs(T0));
    }
    if (QtPages != Pages) State.SkipWithError("the baseline made other pages");
  }
  std::remove(File.c_str());
  std::remove(QtFile.c_str());
  Goal(State, bench::ReportPages(State, PerPage, GridMs, GridCpu, Pages, QtMs, QtCpu, QtPages), 1.0);
}
BENCHMARK(BM_PrintToPdfPerPage)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3);

}  // namespace
