// The spreadsheet server's workbooks in memory: sheets of cell values
// (texts, numbers, Booleans, error values), the formulas behind some of
// them, the active sheet and cell, and cell addresses ("B3", "$A$1:$D$10").
#pragma once

#include <algorithm>
#include <map>
#include <memory>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/ole/variants.h"

// The largest sheet a workbook file can hold.
inline constexpr int MaxSheetRows = 1048576;
inline constexpr int MaxSheetCols = 16384;

// Columns and rows from 1.
struct TCellArea {
  int Left = 1, Top = 1, Right = 1, Bottom = 1;
  long long CellCount() const { return static_cast<long long>(Right - Left + 1) * (Bottom - Top + 1); }
};

// "A" for 1, "AA" for 27; empty for a column outside the sheet.
AnsiString ColumnName(int Col);
// "B3", "$B$3", "A1:C5", "$A$1:$C$5" (any "$" left out); false for anything
// else or an area outside the sheet. Corners may come in any order.
bool ParseCellArea(std::string_view Text, TCellArea& Area);
// "$A$1" for one cell, "$A$1:$D$10" for more.
AnsiString CellAreaAddress(const TCellArea& Area);

// Spreadsheet error values travel as automation error values with these
// codes (0x800A0000 + the spreadsheet's number).
HRESULT SheetErrorCode(std::string_view Text);  // "#DIV/0!" ...; S_OK when unknown
AnsiString SheetErrorText(HRESULT Code);         // "#N/A" for unknown codes

class TSheetData {
public:
  explicit TSheetData(AnsiString AName) : Name(std::move(AName)) {}

  AnsiString Name;
  int ActiveRow = 1, ActiveCol = 1;
  // The blank first sheet of a new workbook, left out of the file when it
  // was never written and the workbook has other sheets.
  bool Placeholder = false;

  // An empty value clears the cell (and its formula).
  void Set(int Row, int Col, Variant Value);
  // Keeps the value and its formula, as a file read them. A formula may
  // stand without a value (one whose result is not known).
  void SetFormula(int Row, int Col, AnsiString Formula) { FFormulas[{Row, Col}] = {std::move(Formula), -1}; }
  // A formula many cells share is kept once, as written in its first cell
  // (Row, Col); each cell given it holds it moved along by its distance
  // from there. One longer than the format allows is not moved along: the
  // other cells sharing it hold a formula without a text.
  int AddSharedFormula(int Row, int Col, AnsiString Formula);
  void ShareFormula(int Row, int Col, int Index) { FFormulas[{Row, Col}] = {AnsiString(), Index}; }
  // A formula's result: the value changes (an empty one clears it), the
  // formula stays.
  void SetResult(int Row, int Col, Variant Value);
  const Variant* Get(int Row, int Col) const;
  bool HasFormula(int Row, int Col) const { return FFormulas.count({Row, Col}) != 0; }
  // The cell's formula text, a shared one moved along to the cell; none
  // for a cell without a formula or one sharing a formula too long to move.
  std::optional<AnsiString> Formula(int Row, int Col) const;
  // Where a cell's formula comes from, without moving it along: the text
  // it is written in (null as for Formula), how far the cell lies from the
  // cell that text was written for, and whether other cells share it.
  struct TFormulaSource {
    const AnsiString* Text = nullptr;
    int DRow = 0, DCol = 0;
    bool Shared = false;
  };
  TFormulaSource FormulaSource(int Row, int Col) const;
  // The smallest area holding every cell with a value or a formula; false
  // when none.
  bool UsedArea(TCellArea& Area) const;
  bool Empty() const { return FCells == 0; }
  long long CellCount() const { return FCells; }

  // Cells with values, row by row and by column within a row.
  template <class F>
  void ForEach(F&& Visit) const {
    for (std::size_t R = 0; R < FRows.size(); ++R)
      for (const TCell& C : FRows[R]) Visit(static_cast<int>(R) + 1, C.Col, C.Value);
  }

  // The cells with formulas, row by row and by column within a row.
  template <class F>
  void ForEachFormula(F&& Visit) const {
    for (const auto& Entry : FFormulas) Visit(Entry.first.first, Entry.first.second);
  }

  // The cells with formulas inside Area, as ForEachFormula: the cost
  // follows the rows of the area that hold formulas, not the formulas of
  // the sheet. Step is called for each formula looked at, inside the area
  // or not.
  template <class F, class S>
  void ForEachFormulaIn(const TCellArea& Area, F&& Visit, S&& Step) const {
    auto It = FFormulas.lower_bound({Area.Top, Area.Left});
    while (It != FFormulas.end() && It->first.first <= Area.Bottom) {
      Step();
      const auto [Row, Col] = It->first;
      if (Col < Area.Left) {
        It = FFormulas.lower_bound({Row, Area.Left});
      } else if (Col > Area.Right) {
        It = FFormulas.lower_bound({Row + 1, Area.Left});
      } else {
        Visit(Row, Col);
        ++It;
      }
    }
  }

  // Cells with values and formulas without one (Value null), in order.
  template <class F>
  void ForEachCell(F&& Visit) const {
    auto Next = FFormulas.begin();
    auto Formulas = [&](int Row, int Col) {  // those before (Row, Col)
      for (; Next != FFormulas.end() && Next->first < std::pair<int, int>(Row, Col); ++Next)
        if (!Get(Next->first.first, Next->first.second)) Visit(Next->first.first, Next->first.second, nullptr);
    };
    ForEach([&](int Row, int Col, const Variant& V) {
      Formulas(Row, Col);
      Visit(Row, Col, &V);
    });
    Formulas(MaxSheetRows + 1, 0);
  }

  // Cells with values inside Area, as ForEach; Step is called for each
  // row looked at.
  template <class F, class S>
  void ForEachIn(const TCellArea& Area, F&& Visit, S&& Step) const {
    const std::size_t Last = std::min(FRows.size(), static_cast<std::size_t>(Area.Bottom));
    for (std::size_t R = static_cast<std::size_t>(Area.Top) - 1; R < Last; ++R) {
      Step();
      const auto& Cells = FRows[R];
      auto It = std::lower_bound(Cells.begin(), Cells.end(), Area.Left, [](const TCell& C, int V) { return C.Col < V; });
      for (; It != Cells.end() && It->Col <= Area.Right; ++It) Visit(static_cast<int>(R) + 1, It->Col, It->Value);
    }
  }
  template <class F>
  void ForEachIn(const TCellArea& Area, F&& Visit) const {
    ForEachIn(Area, std::forward<F>(Visit), [] {});
  }

private:
  // Sets or clears the value alone.
  void Store(int Row, int Col, Variant Value);

  struct TCell {
    int Col;
    Variant Value;
  };
  std::vector<std::vector<TCell>> FRows;  // index row - 1; cells by column
  // A cell's formula: its own text, or an index into FSharedFormulas.
  struct TFormula {
    AnsiString Text;
    int Shared = -1;
  };
  struct TSharedFormula {
    AnsiString Text;
    int Row, Col;
    bool Movable;  // within the format's length limit
  };
  std::map<std::pair<int, int>, TFormula> FFormulas;
  std::vector<TSharedFormula> FSharedFormulas;
  long long FCells = 0;
};

using TSheetRef = std::shared_ptr<TSheetData>;

struct TWorkbookData {
  std::vector<TSheetRef> Sheets;
  int ActiveSheet = 0;  // index into Sheets
};
