// The spreadsheet server's calculation on load, on formula texts. Each
// line of the input puts something in the next row of a sheet:
//   =FORMULA        a formula in column A
//   *COUNT:FORMULA  a formula in column A shared by the COUNT rows below
//   vVALUE          a value in column B (a number where it reads as one)
//   NNAME=FORMULA   a defined name of the workbook (no row)
// A second sheet "Rates" holds 1 to 10 in A1:A10. Property: the
// calculation ends, and a shared formula moved along as tokens gives each
// cell what the cell's own moved text gives it.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "fuzz/fuzz_support.h"
#include "platform/ole/sheetformula.h"
#include "platform/ole/sheetformula_syntax.h"
#include "platform/rtl/sysutils.h"

namespace {

constexpr int MaxSharing = 100000;

struct TShare {
  int Row, Count;
  std::string Formula;
};

bool NoDates(const void*, int, int, int) { return false; }

TWorkbookData Book(const std::string& Input, TCalcInput& Calc, std::vector<TShare>& Shares, bool Plain) {
  TWorkbookData B;
  B.Sheets.push_back(std::make_shared<TSheetData>("Data"));
  B.Sheets.push_back(std::make_shared<TSheetData>("Rates"));
  for (int Row = 1; Row <= 10; ++Row) B.Sheets[1]->Set(Row, 1, static_cast<double>(Row));
  TSheetData& S = *B.Sheets[0];
  int Row = 0;
  std::size_t At = 0;
  while (At < Input.size() && Row < MaxSheetRows) {
    std::size_t End = Input.find('\n', At);
    if (End == std::string::npos) End = Input.size();
    const std::string Line = Input.substr(At, End - At);
    At = End + 1;
    if (Line.empty()) continue;
    const std::string Rest = Line.substr(1);
    switch (Line[0]) {
      case '=': S.SetFormula(++Row, 1, Rest); break;
      case 'v': {
        double D = 0;
        if (sheetformula::TryStrToFloatC(Rest, D))
          S.Set(++Row, 2, D);
        else
          S.Set(++Row, 2, AnsiString(Rest));
        break;
      }
      case 'N': {
        const std::size_t Eq = Rest.find('=');
        if (Eq == std::string::npos) break;
        std::string Name = Rest.substr(0, Eq);
        for (char& C : Name)
          if (C >= 'a' && C <= 'z') C = static_cast<char>(C - 32);
        Calc.Names.emplace(Name, TDefinedName{Rest.substr(Eq + 1), -1});
        break;
      }
      case '*': {
        const std::size_t Colon = Rest.find(':');
        if (Colon == std::string::npos || Colon > 6) break;
        const int Count = std::min(MaxSharing, std::atoi(Rest.substr(0, Colon).c_str()));
        const int First = ++Row;
        const std::string Formula = Rest.substr(Colon + 1);
        if (!Plain) {
          const int Index = S.AddSharedFormula(First, 1, Formula);
          S.ShareFormula(First, 1, Index);
          for (int I = 0; I < Count && Row < MaxSheetRows; ++I) S.ShareFormula(++Row, 1, Index);
        } else {
          Row = std::min(MaxSheetRows, Row + std::max(0, Count));
        }
        Shares.push_back({First, Row - First, Formula});
        break;
      }
      default: break;
    }
  }
  return B;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* Data, std::size_t Size);

// What the calculation sets up once, before the first input: a first input
// would otherwise run twice, as libFuzzer runs again any whose allocations
// and frees do not match.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
  const std::string Warm = "v2\n=SUM(B1,Rates!A1:A2)&\"x\"\n*2:A1+1\nNX=1\n=X\n";
  LLVMFuzzerTestOneInput(reinterpret_cast<const std::uint8_t*>(Warm.data()), Warm.size());
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* Data, std::size_t Size) {
  const std::string Input(reinterpret_cast<const char*>(Data), Size);
  TCalcInput Calc;
  std::vector<TShare> Shares;
  TWorkbookData Shared = Book(Input, Calc, Shares, false);
  TCalcCounts Counts;
  CalculateWorkbook(Shared, Calc, NoDates, nullptr, &Counts);
  if (Shares.empty() || Counts.PastCeiling) return 0;
  // The comparison moves each cell's text along: a few megabytes at most.
  std::size_t Moved = 0;
  for (const TShare& Sh : Shares) Moved += Sh.Formula.size() * static_cast<std::size_t>(Sh.Count);
  if (Moved > (4u << 20)) return 0;

  // The same workbook with each cell's moved text written out.
  TCalcInput PlainCalc;
  std::vector<TShare> Unused;
  TWorkbookData Plain = Book(Input, PlainCalc, Unused, true);
  std::vector<int> Compared;
  for (const TShare& Sh : Shares) {
    // A formula too long to move gives the other cells no text.
    const bool Movable = sheetformula::WithinLengthLimit(Sh.Formula);
    for (int Row = Sh.Row; Row <= Sh.Row + Sh.Count; ++Row) {
      const std::string Text = Row == Sh.Row ? Sh.Formula : Movable ? ShiftFormula(Sh.Formula, Row - Sh.Row, 0) : "";
      // A moved text may grow past the limit its first cell kept within.
      if (Movable && !sheetformula::WithinLengthLimit(Text)) return 0;
      Plain.Sheets[0]->SetFormula(Row, 1, Text);
      Compared.push_back(Row);
    }
  }
  TCalcCounts PlainCounts;
  CalculateWorkbook(Plain, PlainCalc, NoDates, nullptr, &PlainCounts);
  if (PlainCounts.PastCeiling) return 0;
  for (const int Row : Compared) {
    const Variant* A = Shared.Sheets[0]->Get(Row, 1);
    const Variant* B = Plain.Sheets[0]->Get(Row, 1);
    FUZZ_CHECK((A == nullptr) == (B == nullptr));
    if (!A || !B) continue;
    FUZZ_CHECK(A->Type() == B->Type());
    if (A->Type() == varError)
      FUZZ_CHECK(A->ErrorCode() == B->ErrorCode());
    else
      FUZZ_CHECK_EQ(std::string(VarToStr(*A)), std::string(VarToStr(*B)));
  }
  return 0;
}
