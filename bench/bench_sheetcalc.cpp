// The calculation on load of workbooks made to outrun it: each kind of
// step the calculation counts, driven as hard as a file can drive it. Each
// workbook runs once; "cpu_ms" is its processor time, "work" the units it
// counted, "ns_per_unit" what a unit cost (at most about 1 where the
// weights are right), and "within_goal" whether it ended within a second
// of processor time. Set BENCH_SHEETCALC_SCALE=4 for workbooks four times
// the size (the ceiling then ends those that reach it).
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <functional>
#include <memory>
#include <string>

#include <unistd.h>

#include <fstream>
#include <iterator>

#include "bench/bench_clock.h"
#include "platform/ole/sheetformula.h"
#include "platform/ole/workbookfiles.h"
#include "platform/ole/ziparchive.h"

namespace {

using bench::CpuMs;
using bench::TStamp;

int Scale() {
  const char* S = std::getenv("BENCH_SHEETCALC_SCALE");
  const int N = S ? std::atoi(S) : 1;
  return N > 0 ? N : 1;
}

std::string Repeat(const std::string& First, const std::string& Next, std::size_t Chars) {
  std::string F = First;
  while (F.size() + Next.size() <= Chars) F += Next;
  return F;
}

// A formula written in the first cell of column 1 and shared by the Rows
// below it, or written out in each of them (Plain).
void Shared(TSheetData& S, const std::string& Formula, int Rows, bool Plain = false) {
  if (Plain) {
    for (int Row = 1; Row <= Rows; ++Row) S.SetFormula(Row, 1, ShiftFormula(Formula, Row - 1, 0));
    return;
  }
  const int Index = S.AddSharedFormula(1, 1, Formula);
  for (int Row = 1; Row <= Rows; ++Row) S.ShareFormula(Row, 1, Index);
}

void Run(benchmark::State& State, const std::function<void(TWorkbookData&, TCalcInput&)>& Make) {
  for (auto _ : State) {
    TWorkbookData Book;
    Book.Sheets.push_back(std::make_shared<TSheetData>("Data"));
    TCalcInput Input;
    Make(Book, Input);
    TCalcCounts Counts;
    const TStamp T0;
    CalculateWorkbook(Book, Input, [](const void*, int, int, int) { return false; }, nullptr, &Counts);
    const double Cpu = CpuMs(T0);
    State.counters["cpu_ms"] = Cpu;
    State.counters["work"] = static_cast<double>(Counts.Work);
    State.counters["ns_per_unit"] = Cpu * 1e6 / static_cast<double>(Counts.Work ? Counts.Work : 1);
    State.counters["within_goal"] = Cpu <= 1000 ? 1 : 0;
  }
}

#define CALC_BENCH(Name, ...)                                                         \
  void BM_##Name(benchmark::State& State) { Run(State, [&](TWorkbookData& Book, TCalcInput& Input) { \
    TSheetData& S = *Book.Sheets[0]; (void)S; (void)Input; __VA_ARGS__; }); }        \
  BENCHMARK(BM_##Name)->Unit(benchmark::kMillisecond)->Iterations(1)

// Parsing and evaluating constants: 8,191 characters shared by 11,001 cells.
CALC_BENCH(SharedSumOfOnes, Shared(S, Repeat("1", "+1", 8191), 11001 * Scale()));
CALC_BENCH(PlainSumOfOnes, Shared(S, Repeat("1", "+1", 8191), 11001 * Scale(), true));
// Each cell waits for the next: 1,501 cells of 8,182 characters.
CALC_BENCH(SharedChain, Shared(S, Repeat("A2", "+1", 8182), 1501 * Scale()));
CALC_BENCH(PlainChain, Shared(S, Repeat("A2", "+1", 8182), 1501 * Scale(), true));
// Parsed whole, then not evaluated (an unknown function).
CALC_BENCH(ParsedNotEvaluated, Shared(S, "ZZZ(" + Repeat("1", "+1", 8186) + ")", 20000 * Scale()));
// Tokenized whole, then refused (a character not evaluated here).
CALC_BENCH(TokenizedNotParsed, Shared(S, Repeat("1", "+1", 8188) + "+{", 20000 * Scale()));
// References to a value and to a formula cell.
CALC_BENCH(ValueReferences, S.Set(1, 2, 1.0); Shared(S, Repeat("$B$1", "+$B$1", 8190), 11000 * Scale()));
CALC_BENCH(FormulaReferences, S.SetFormula(1, 3, "1");
           Shared(S, Repeat("$C$1", "+$C$1", 8190), 11000 * Scale()));
// Ranges of numbers, and of formula cells, summed over and over.
CALC_BENCH(NumberRanges, for (int Row = 1; Row <= 1000000; ++Row) S.Set(Row, 2, 1.0);
           Shared(S, Repeat("SUM($B$1:$B$1000000", ",$B$1:$B$1000000", 8190) + ")", 40 * Scale()));
CALC_BENCH(FormulaRanges, for (int Row = 1; Row <= 100000; ++Row) S.SetFormula(Row, 3, "1");
           Shared(S, Repeat("SUM($C$1:$C$100000", ",$C$1:$C$100000", 8190) + ")", 40 * Scale()));
// Long texts copied, joined and compared.
CALC_BENCH(TextCopies, S.Set(1, 26, AnsiString(32000, 'x'));
           Shared(S, Repeat("$Z$1", "&\"\"&$Z$1", 8190).substr(0, 4) + "&\"\"", 100000 * Scale()));
CALC_BENCH(TextSums, for (int Row = 1; Row <= 1000; ++Row) S.Set(Row, 26, AnsiString(32000, 'x'));
           Shared(S, "SUM($Z$1:$Z$1000)", 300 * Scale()));
CALC_BENCH(TextCompares, S.Set(1, 26, AnsiString(32000, 'x')); S.Set(2, 26, AnsiString(31999, 'x') + "y");
           Shared(S, Repeat("($Z$1<$Z$2)", "+($Z$1<$Z$2)", 8190), 2000 * Scale()));
// Names sharing a long beginning, looked up by every node.
CALC_BENCH(NameLookups, const std::string Prefix(250, 'N');
           for (int I = 0; I < 10000; ++I) Input.Names.emplace(Prefix + std::to_string(I), TDefinedName{"1", -1});
           Shared(S, Repeat(Prefix + "5000", "+" + Prefix + "5000", 8190), 2000 * Scale()));
// Sheets by name: many sheets with one long beginning.
CALC_BENCH(SheetLookups, const std::string Prefix(200, 'S');
           for (int I = 0; I < 2000; ++I) Book.Sheets.push_back(std::make_shared<TSheetData>(Prefix + std::to_string(I)));
           Shared(S, Repeat("'" + Prefix + "1999'!A1", "+'" + Prefix + "1999'!A1", 8190), 20000 * Scale()));
// Cells that each wait for the one below, and cells that are not evaluated.
CALC_BENCH(Waits, Shared(S, "A2+1", 1000000 * Scale()));
CALC_BENCH(Refused, Shared(S, "ZZZ()", 1000000 * Scale()));
CALC_BENCH(Simple, S.Set(1, 2, 2.0); Shared(S, "$B$1*2+1", 1000000 * Scale()));
// Names nested as deep as they may go, each waiting for a formula cell.
CALC_BENCH(DeepNames, for (int I = 0; I < 17; ++I) {
  std::string F = std::string(60, '(') + (I == 16 ? "$C$1" : "N" + std::to_string(I + 1)) + std::string(60, ')');
  Input.Names.emplace("N" + std::to_string(I), TDefinedName{F, -1});
} S.SetFormula(1, 3, "1"); Shared(S, "N0+A2", 200000 * Scale()));

// A workbook of one sheet whose column A holds Rows formula cells made by
// Formula (of the row), asking to be calculated on opening or not.
std::string Workbook(int Rows, const std::function<std::string(int)>& Formula, bool Calculate) {
  const char* Dir = std::getenv("TMPDIR");
  const std::string File = std::string(Dir && *Dir ? Dir : "/tmp") + "/bench_sheetcalc_" + std::to_string(getpid());
  {
    TZipWriter Z(File);
    Z.Add("[Content_Types].xml",
          R"(<?xml version="1.0"?><Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types"/>)");
    Z.Add("_rels/.rels",
          R"(<?xml version="1.0"?><Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">)"
          R"(<Relationship Id="r1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument" Target="xl/workbook.xml"/></Relationships>)");
    Z.Add("xl/_rels/workbook.xml.rels",
          R"(<?xml version="1.0"?><Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">)"
          R"(<Relationship Id="a" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet" Target="worksheets/sheet1.xml"/></Relationships>)");
    Z.Add("xl/workbook.xml",
          std::string(R"(<?xml version="1.0"?><workbook xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main" )"
                      R"(xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships"><sheets>)"
                      R"(<sheet name="Data" sheetId="1" r:id="a"/></sheets>)") +
              (Calculate ? R"(<calcPr fullCalcOnLoad="1"/>)" : "") + "</workbook>");
    std::string Sheet =
        R"(<?xml version="1.0"?><worksheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main"><sheetData>)";
    for (int Row = 1; Row <= Rows; ++Row) Sheet += "<row><c><f>" + Formula(Row) + "</f></c></row>";
    Z.Add("xl/worksheets/sheet1.xml", Sheet + "</sheetData></worksheet>");
    Z.Close();
  }
  std::ifstream F(File, std::ios::binary);
  std::string Bytes((std::istreambuf_iterator<char>(F)), std::istreambuf_iterator<char>());
  std::remove(File.c_str());
  return Bytes;
}

// Reading a workbook of many small formulas, calculated on opening, beside
// reading the same workbook without the calculation: "ratio" is what the
// calculation adds, in times the reading.
void ReadBeside(benchmark::State& State, const std::function<std::string(int)>& Formula) {
  const int Rows = 200000 * Scale();
  const std::string Plain = Workbook(Rows, Formula, false), Calculated = Workbook(Rows, Formula, true);
  for (auto _ : State) {
    TStamp T0;
    ReadXlsxWorkbook(Plain);
    const double ReadMs = CpuMs(T0);
    T0 = TStamp();
    ReadXlsxWorkbook(Calculated);
    const double BothMs = CpuMs(T0);
    State.counters["read_ms"] = ReadMs;
    State.counters["calculated_ms"] = BothMs;
    State.counters["ratio"] = (BothMs - ReadMs) / ReadMs;
  }
}
void BM_ReadSimple(benchmark::State& State) {
  ReadBeside(State, [](int) { return std::string("$B$1*2+1"); });
}
void BM_ReadRefused(benchmark::State& State) {
  ReadBeside(State, [](int) { return std::string("ZZZ()"); });
}
void BM_ReadWaits(benchmark::State& State) {
  ReadBeside(State, [](int Row) { return "A" + std::to_string(Row + 1) + "+1"; });
}
BENCHMARK(BM_ReadSimple)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_ReadRefused)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_ReadWaits)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
