/*
 * Cell addresses and sheet storage. Addresses such as "$A$1:$D$10" are parsed to areas and written
 * back, and the sheet error texts are mapped to codes and back. TSheetData keeps values row by
 * row, each row a vector sorted by column. Formulas are kept apart from values: Set replaces a
 * cell's formula, while SetResult stores a computed value next to it. A shared formula is stored
 * once and moved to each cell only when that cell's formula is asked for.
 */
#include "platform/ole/sheetdata.h"

#include <algorithm>

#include "platform/ole/sheetformula.h"
#include "platform/ole/sheetformula_syntax.h"
#include "platform/rtl/sysutils.h"

namespace {

bool IsLetter(char C) { return (C >= 'A' && C <= 'Z') || (C >= 'a' && C <= 'z'); }
bool IsDigit(char C) { return C >= '0' && C <= '9'; }

// "$"? letters "$"? digits, inside the sheet.
bool ParseCell(std::string_view S, int& Col, int& Row) {
  std::size_t P = 0;
  if (P < S.size() && S[P] == '$') ++P;
  long long C = 0;
  const std::size_t LettersAt = P;
  while (P < S.size() && IsLetter(S[P])) {
    // Letters count in base 26 from 1, without case: "AB" gives 1*26 + 2 = 28. The checks against
    // the sheet's limits as each letter or digit is added keep the sums from overflowing.
    C = C * 26 + ((S[P] | 0x20) - 'a' + 1);
    if (C > MaxSheetCols) return false;
    ++P;
  }
  if (P == LettersAt) return false;
  if (P < S.size() && S[P] == '$') ++P;
  long long R = 0;
  const std::size_t DigitsAt = P;
  while (P < S.size() && IsDigit(S[P])) {
    R = R * 10 + (S[P] - '0');
    if (R > MaxSheetRows) return false;
    ++P;
  }
  // Row 0, missing letters or digits, and trailing text are all refused.
  if (P == DigitsAt || P != S.size() || R < 1) return false;
  Col = static_cast<int>(C);
  Row = static_cast<int>(R);
  return true;
}

struct TErrorName {
  int Number;
  const char* Text;
};
constexpr TErrorName ErrorNames[] = {{2000, "#NULL!"}, {2007, "#DIV/0!"}, {2015, "#VALUE!"}, {2023, "#REF!"},
                                     {2029, "#NAME?"}, {2036, "#NUM!"},   {2042, "#N/A"}};
// A code is ErrorBase plus an entry's number.
constexpr unsigned ErrorBase = 0x800A0000u;

}  // namespace

AnsiString ColumnName(int Col) {
  AnsiString S;
  if (Col < 1 || Col > MaxSheetCols) return S;
  // This is the inverse of ParseCell. For 28, (28-1)%26 = 1 gives "B", then N = 27/26 = 1 gives
  // "A", so the result is "AB". Out-of-range columns give "".
  for (int N = Col; N > 0; N = (N - 1) / 26) S.insert(S.begin(), static_cast<char>('A' + (N - 1) % 26));
  return S;
}

bool ParseCellArea(std::string_view Text, TCellArea& Area) {
  const std::size_t Colon = Text.find(':');
  int C1 = 0, R1 = 0, C2 = 0, R2 = 0;
  if (Colon == std::string_view::npos) {
    if (!ParseCell(Text, C1, R1)) return false;
    C2 = C1;
    R2 = R1;
  } else if (!ParseCell(Text.substr(0, Colon), C1, R1) || !ParseCell(Text.substr(Colon + 1), C2, R2)) {
    return false;
  }
  // The corners are put in order, so "C3:A1" gives the same area as "A1:C3". On failure Area is
  // left untouched.
  Area = {std::min(C1, C2), std::min(R1, R2), std::max(C1, C2), std::max(R1, R2)};
  return true;
}

AnsiString CellAreaAddress(const TCellArea& A) {
  AnsiString S;
  auto Corner = [&S](int Col, int Row) {
    S += '$';
    S += ColumnName(Col);
    S += '$';
    S += IntToStr(Row);
  };
  Corner(A.Left, A.Top);
  // A single cell is written as "$A$1" with no second corner.
  if (A.Right != A.Left || A.Bottom != A.Top) {
    S += ':';
    Corner(A.Right, A.Bottom);
  }
  return S;
}

HRESULT SheetErrorCode(std::string_view Text) {
  // Texts are compared exactly, with case, and an unknown text gives S_OK.
  for (const TErrorName& E : ErrorNames)
    if (Text == E.Text) return static_cast<HRESULT>(ErrorBase + static_cast<unsigned>(E.Number));
  return S_OK;
}

AnsiString SheetErrorText(HRESULT Code) {
  for (const TErrorName& E : ErrorNames)
    if (static_cast<unsigned>(Code) == ErrorBase + static_cast<unsigned>(E.Number)) return E.Text;
  // An unknown code is shown as "#N/A".
  return "#N/A";
}

void TSheetData::Set(int Row, int Col, Variant Value) {
  // A written value replaces the cell's formula.
  if (!FFormulas.empty()) FFormulas.erase({Row, Col});
  Store(Row, Col, std::move(Value));
}

// Row is counted from 1. An empty Variant removes the cell, and clearing a cell that has no stored
// value, even in a row that does not exist yet, changes nothing.
void TSheetData::Store(int Row, int Col, Variant Value) {
  const bool Clear = Value.IsEmpty();
  if (static_cast<std::size_t>(Row) > FRows.size()) {
    if (Clear) return;
    FRows.resize(static_cast<std::size_t>(Row));
  }
  auto& Cells = FRows[static_cast<std::size_t>(Row - 1)];
  // Cells mostly come in column order: appending is the common case.
  if (Cells.empty() || Cells.back().Col < Col) {
    if (Clear) return;
    Cells.push_back({Col, std::move(Value)});
    ++FCells;
    return;
  }
  // Inserting at lower_bound keeps the row sorted for Get's binary search, and FCells follows
  // every insert and erase.
  auto It = std::lower_bound(Cells.begin(), Cells.end(), Col, [](const TCell& C, int V) { return C.Col < V; });
  if (It != Cells.end() && It->Col == Col) {
    if (Clear) {
      Cells.erase(It);
      --FCells;
    } else {
      It->Value = std::move(Value);
    }
  } else if (!Clear) {
    Cells.insert(It, {Col, std::move(Value)});
    ++FCells;
  }
}

// The cell's formula is kept.
void TSheetData::SetResult(int Row, int Col, Variant Value) { Store(Row, Col, std::move(Value)); }

// The result is the formula's index among the shared formulas. A formula over the length limit is
// not movable, so only its anchor cell reports it.
int TSheetData::AddSharedFormula(int Row, int Col, AnsiString Formula) {
  const bool Movable = sheetformula::WithinLengthLimit(Formula);
  FSharedFormulas.push_back({std::move(Formula), Row, Col, Movable});
  return static_cast<int>(FSharedFormulas.size()) - 1;
}

const Variant* TSheetData::Get(int Row, int Col) const {
  if (Row < 1 || static_cast<std::size_t>(Row) > FRows.size()) return nullptr;
  const auto& Cells = FRows[static_cast<std::size_t>(Row - 1)];
  auto It = std::lower_bound(Cells.begin(), Cells.end(), Col, [](const TCell& C, int V) { return C.Col < V; });
  return It != Cells.end() && It->Col == Col ? &It->Value : nullptr;
}

// A cell of a shared formula gets its offset from the anchor: with the anchor at B2, cell B5 gets
// DRow 3 and DCol 0.
TSheetData::TFormulaSource TSheetData::FormulaSource(int Row, int Col) const {
  auto It = FFormulas.find({Row, Col});
  if (It == FFormulas.end()) return {};
  if (It->second.Shared < 0) return {&It->second.Text};
  const TSharedFormula& S = FSharedFormulas[static_cast<std::size_t>(It->second.Shared)];
  if (Row == S.Row && Col == S.Col) return {&S.Text, 0, 0, true};
  if (!S.Movable) return {};
  return {&S.Text, Row - S.Row, Col - S.Col, true};
}

std::optional<AnsiString> TSheetData::Formula(int Row, int Col) const {
  const TFormulaSource F = FormulaSource(Row, Col);
  if (!F.Text) return std::nullopt;
  // Moved along only when asked for: each cell's copy would cost the
  // shared text again.
  if (F.DRow == 0 && F.DCol == 0) return *F.Text;
  return ShiftFormula(*F.Text, F.DRow, F.DCol);
}

// Rows are scanned in order, so Top is the first non-empty row and Bottom the last. Formulas then
// widen the area: values at A1 and C3 with a formula at E2 give A1:E3.
bool TSheetData::UsedArea(TCellArea& Area) const {
  bool Any = false;
  for (std::size_t R = 0; R < FRows.size(); ++R) {
    const auto& Cells = FRows[R];
    if (Cells.empty()) continue;
    const int Row = static_cast<int>(R) + 1;
    if (!Any) {
      Area = {Cells.front().Col, Row, Cells.back().Col, Row};
      Any = true;
    }
    Area.Left = std::min(Area.Left, Cells.front().Col);
    Area.Right = std::max(Area.Right, Cells.back().Col);
    Area.Bottom = Row;
  }
  // A formula without a value (not evaluated, or past the calculation's
  // work) is still a cell of the sheet: its column must not be cut off.
  for (const auto& Entry : FFormulas) {
    const auto [Row, Col] = Entry.first;
    if (!Any) {
      Area = {Col, Row, Col, Row};
      Any = true;
    }
    Area.Left = std::min(Area.Left, Col);
    Area.Top = std::min(Area.Top, Row);
    Area.Right = std::max(Area.Right, Col);
    Area.Bottom = std::max(Area.Bottom, Row);
  }
  return Any;
}
