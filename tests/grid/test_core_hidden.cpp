// Hidden rows and columns: remapping between real and displayed indices,
// hiding and un-hiding with texts, objects, widths and heights restored.
#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <set>
#include <utility>
#include <vector>

#include "core_check.h"
#include "grid/cellgraphic.h"

namespace {

AnsiString Txt(int c, int r) { return std::to_string(c) + ":" + std::to_string(r); }

// 6 columns x 12 rows; real row r has height 20 + r, cell text "c:r".
class CoreHidden : public ::testing::Test {
protected:
  void SetUp() override {
    G.SetColCountEx(6);
    G.SetRowCountEx(12);
    for (int r = 0; r < 12; ++r) {
      G.SetRowHeights(r, 20 + r);
      for (int c = 0; c < 6; ++c) G.SetGridCell(c, r, Txt(c, r));
    }
  }
  void Step() { ASSERT_NO_FATAL_FAILURE(CheckHidden(G)); }
  // Displayed rows as their real indices, read back from column 0.
  std::vector<AnsiString> Column0() {
    std::vector<AnsiString> V;
    for (int r = 0; r < G.GetRowCount(); ++r) V.push_back(G.GetGridCell(0, r));
    return V;
  }
  VIduZozezuVodu G{nullptr};
};

TEST_F(CoreHidden, RowRemappingFollowsTheHiddenRows) {
  G.HideRows(2, 3);
  Step();
  EXPECT_EQ(G.RemapRow(5), 3);
  EXPECT_EQ(G.RemapRow(3), 2);  // a hidden row maps to the next visible one
  EXPECT_EQ(G.RemapRowInv(2), 4);
  EXPECT_EQ(G.GetRowCount(), 10);
  EXPECT_EQ(G.GetCellsEx(1, 5), "1:5");
  EXPECT_EQ(G.GetCellsEx(1, 3), "1:3");  // read from the hidden item
}

TEST_F(CoreHidden, HidingARangeKeepsTheStoreInOrderWithOwnCellsAndHeights) {
  G.HideRow(6);
  G.GetCellProperties(0, 5)->NodeLevel = 3;  // row 6 lies after it: still displayed 5
  G.HideRows(5, 7);
  Step();
  EXPECT_EQ(G.GetRowCount(), 9);
  TGridItems* S = G.GetHiddenRowStore();
  ASSERT_EQ(S->GetCount(), 3);
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(S->Item(i)->GetIdx(), 5 + i);
    EXPECT_EQ(S->Item(i)->GetHeight(), 25 + i);
    EXPECT_EQ(S->Item(i)->GetItems()->Get(2), Txt(2, 5 + i));
  }
  EXPECT_EQ(G.GetGridCell(0, 5), "0:8");
  EXPECT_EQ(G.GetRowHeights(5), 28);
  EXPECT_EQ(G.AsProperties(S->Item(0)->GetItems()->GetObject(0))->NodeLevel, 3);
}

TEST_F(CoreHidden, UnHidingARangePutsEachRowBackAtItsPlace) {
  G.GetCellProperties(3, 7)->NodeLevel = 9;
  G.HideRow(5);
  G.HideRow(7);
  Step();
  G.UnHideRows(5, 7);
  Step();
  EXPECT_EQ(G.NumHiddenRows(), 0);
  for (int r = 0; r < 12; ++r) {
    EXPECT_EQ(G.GetGridCell(4, r), Txt(4, r));
    EXPECT_EQ(G.GetRowHeights(r), 20 + r);
  }
  EXPECT_EQ(G.GetCellProperties(3, 7)->NodeLevel, 9);

  // Nothing comes back when the first row of the range is visible.
  G.HideRow(8);
  G.UnHideRows(7, 9);
  EXPECT_TRUE(G.IsHiddenRow(8));
  G.UnHideRow(8);
  EXPECT_FALSE(G.IsHiddenRow(8));
  EXPECT_EQ(G.GetGridCell(0, 8), "0:8");
}

TEST_F(CoreHidden, RandomHidePatternsRoundTripThroughEveryRemap) {
  std::mt19937 Rng(7);
  for (int Round = 0; Round < 25; ++Round) {
    int From = static_cast<int>(Rng() % 12), To = std::min(11, From + static_cast<int>(Rng() % 3));
    if (G.GetRowCount() > 4) G.HideRows(From, To);
    Step();
    if (Round % 4 == 3) {
      G.UnHideRowsAll();
      Step();
      EXPECT_EQ(G.GetRowCount(), 12);
      for (int r = 0; r < 12; ++r) EXPECT_EQ(G.GetGridCell(5, r), Txt(5, r));
    }
  }
  for (int r = 0; r < G.GetAllRowCount(); ++r) EXPECT_EQ(G.GetCellsEx(2, r), Txt(2, r));
}

TEST_F(CoreHidden, CellsOfHiddenRowsAreReadAndWrittenByRealIndex) {
  G.HideRow(4);
  G.SetCellsEx(9, 4, "far");  // pads the hidden row's list
  EXPECT_EQ(G.HiddenRow(4)->GetCount(), 10);
  EXPECT_EQ(G.GetGridCellsEx(8, 4), "");
  EXPECT_EQ(G.GetGridCellsEx(9, 4), "far");
  G.SetWideCellsEx(1, 6, u"\u0416x");
  EXPECT_EQ(G.GetWideCellsEx(1, 6), u"\u0416x");
  EXPECT_EQ(DecodeWideStr(G.GetGridCell(1, 5)), u"\u0416x");
  EXPECT_EQ(G.HiddenRow(5), nullptr);
}

TEST_F(CoreHidden, ColumnRemappingAndItsLimits) {
  G.SetColWidths(1, 300);
  G.HideColumn(1);
  Step();
  struct Case {
    int in, remap, inv;
  };
  const Case Cases[] = {{0, 0, 0}, {1, 2, 1}, {2, 3, 1}, {600, 600, 600}, {512, 512, 512}};
  for (const Case& k : Cases) {
    EXPECT_EQ(G.RemapCol(k.in), k.remap) << k.in;
    EXPECT_EQ(G.RemapColInv(k.in), k.inv) << k.in;
  }
  EXPECT_FALSE(G.IsHiddenColumn(600));
  EXPECT_TRUE(G.IsHiddenColumn(1));
  EXPECT_EQ(G.GetColCount(), 5);
  // Past the last visible column the hidden one is still counted.
  EXPECT_EQ(G.RemapCol(5), 6);
  // The hidden column's cells stay in the store; hiding it again keeps its
  // first saved width.
  EXPECT_EQ(G.GetGridCell(1, 3), "1:3");
  G.SetColWidths(1, 40);
  G.HideColumn(1);
  EXPECT_EQ(G.GetAllColWidths(1), 300);
  G.UnHideColumn(1);
  Step();
  EXPECT_EQ(G.GetColWidths(1), 300);  // not cut to a byte or 16 bits
  EXPECT_EQ(G.GetColWidths(2), 40);
}

TEST_F(CoreHidden, ColumnsPastTheVisibilityTableCountEveryHiddenOne) {
  // With k columns hidden, the visibility table holds 512 - k visible ones.
  // In a grid wider than the table a displayed index beyond them is its real
  // index less the hidden count; where no column answers, the answer is 0.
  G.HideColumn(1);
  EXPECT_EQ(G.RemapCol(510), 511);  // still inside the table
  EXPECT_EQ(G.RemapCol(511), 0);    // past the grid's 5 displayed columns
  VIduZozezuVodu Wide(nullptr);
  Wide.SetColCountEx(600);
  Wide.HideColumn(1);
  EXPECT_EQ(Wide.RemapCol(510), 511);
  EXPECT_EQ(Wide.RemapCol(511), 512);
  Wide.HideColumns(2, 3);
  EXPECT_EQ(Wide.RemapCol(508), 511);
  EXPECT_EQ(Wide.RemapCol(509), 512);
  EXPECT_EQ(Wide.RemapCol(511), 514);
}

TEST_F(CoreHidden, TotalCountsAndRawWritesByRealRow) {
  G.HideColumn(1);
  G.HideRows(4, 5);
  EXPECT_EQ(G.TotalColCount(), 6);
  EXPECT_EQ(G.TotalRowCount(), 12);
  // A hidden row's text is stored without display hooks or padding.
  G.OnGetDisplText = [](TObject*, int, int, AnsiString& V) { V = "shown"; };
  G.SetGridCellsEx(3, 4, "raw");
  EXPECT_EQ(G.GetGridCellsEx(3, 4), "raw");
  EXPECT_EQ(G.HiddenRow(4)->GetCount(), 6);
  EXPECT_THROW(G.SetGridCellsEx(9, 4, "far"), Exception);
  EXPECT_EQ(G.HiddenRow(4)->GetCount(), 6);
  // A visible row is written raw at its displayed position: no base-cell
  // redirection, no display hook.
  G.MergeCells(2, 4, 2, 1);
  G.SetGridCellsEx(3, 6, "own");
  EXPECT_EQ(G.GetGridCell(3, 4), "own");
  EXPECT_EQ(G.GetGridCell(2, 4), "2:6");
  EXPECT_EQ(G.GetGridCellsEx(3, 6), "own");
  Step();
}

// Setters that create the properties of a cell on the last real columns
// while a column is hidden: the cell's look is resolved for its displayed
// position.
TEST_F(CoreHidden, PropertySettersReachTheLastRealColumns) {
  G.HideColumn(1);
  const std::function<void(int)> Setters[] = {
      [&](int r) { G.SetColors(5, r, clRed); },       [&](int r) { G.SetReadOnly(5, r, true); },
      [&](int r) { G.SetFontColors(5, r, clBlue); },  [&](int r) { G.SetAlignments(5, r, taCenter); },
      [&](int r) { G.SetWordWraps(5, r, false); },    [&](int r) { G.SetColorsTo(4, r, clGreen); },
  };
  int r = 1;
  for (const auto& Set : Setters) {
    EXPECT_NO_THROW(Set(r)) << "row " << r;
    EXPECT_TRUE(G.HasCellProperties(r == 6 ? 4 : 5, r)) << "row " << r;
    ++r;
  }
  EXPECT_EQ(G.GetColors(5, 1), clRed);
  EXPECT_TRUE(G.GetReadOnly(5, 2));
  // The displayed last column is a right fixed one: its new properties keep
  // the background open, as any fixed cell's do.
  G.SetFixedRightCols(1);
  G.SetFontColors(5, 8, clRed);
  EXPECT_EQ(G.GetColors(5, 8), clNone);
  G.SetFontColors(4, 8, clRed);
  EXPECT_EQ(G.GetColors(4, 8), G.GetColor());
  Step();
}

// What exports take: every cell with the fixed ones saved, else only the
// normal cells (footers and right fixed columns left out).
TEST_F(CoreHidden, SaveRangeFollowsTheSaveFixedCellsSwitch) {
  G.SetRowCountEx(10);
  G.SetFixedColsEx(1);
  G.SetFixedRightCols(1);
  G.SetFixedFooters(1);
  EXPECT_TRUE(G.GetSaveFixedCells());
  struct {
    bool SaveFixed;
    int StartCol, StartRow, EndCol, EndRow, Cols, Rows;
  } Cases[] = {
      {true, 0, 0, 5, 9, 6, 10},
      {false, 1, 1, 4, 8, 4, 8},
  };
  for (auto& C : Cases) {
    G.SetSaveFixedCells(C.SaveFixed);
    EXPECT_EQ(G.GetSaveStartCol(), C.StartCol) << C.SaveFixed;
    EXPECT_EQ(G.GetSaveStartRow(), C.StartRow) << C.SaveFixed;
    EXPECT_EQ(G.GetSaveEndCol(), C.EndCol) << C.SaveFixed;
    EXPECT_EQ(G.GetSaveEndRow(), C.EndRow) << C.SaveFixed;
    EXPECT_EQ(G.GetSaveColCount(), C.Cols) << C.SaveFixed;
    EXPECT_EQ(G.GetSaveRowCount(), C.Rows) << C.SaveFixed;
  }
}

TEST_F(CoreHidden, SavedColumnWidthsKeepFullIntegers) {
  G.SetColWidths(2, 70000);
  G.HideColumn(2);
  EXPECT_EQ(G.GetAllColWidths(2), 70000);
  G.UnHideColumn(2);
  EXPECT_EQ(G.GetColWidths(2), 70000);
  G.SetAllColWidths(3, 131072 + 5);
  G.HideColumn(3);
  G.UnHideColumnsAll();
  EXPECT_EQ(G.GetColWidths(3), 131077);
}

TEST_F(CoreHidden, HiddenColumnsMoveWithTheirRowsAndTheLastVisibleStays) {
  G.HideColumns(0, 5);  // the last visible column cannot go
  EXPECT_EQ(G.GetColCount(), 1);
  EXPECT_EQ(G.RemapCol(0), 5);
  Step();
  G.HideRow(2);
  G.UnHideColumnsAll();
  Step();
  G.UnHideRow(2);
  for (int c = 0; c < 6; ++c) EXPECT_EQ(G.GetGridCell(c, 2), Txt(c, 2));
}

// Hiding and showing rows report the displayed rows that left or came
// back, as removing and inserting them does.
TEST_F(CoreHidden, HidingAndShowingRowsReportTheRowsThatMoved) {
  std::vector<std::pair<int, int>> Changes;
  G.OnCellsChanged = [&](TObject*, const TGridRect& R) {
    EXPECT_EQ(R.Left, 0);
    EXPECT_EQ(R.Right, G.GetColCount() - 1);
    Changes.emplace_back(R.Top, R.Bottom);
  };
  using TChanges = std::vector<std::pair<int, int>>;
  const struct {
    const char* Name;
    std::function<void()> Run;
    TChanges Want;
  } Cases[] = {
      {"HideRows", [&] { G.HideRows(3, 5); }, {{3, 6}}},
      {"UnHideRows", [&] { G.UnHideRows(3, 5); }, {{3, 6}}},
      {"HideRowsEx", [&] { G.HideRowsEx(7, 8); }, {{7, 9}}},
      {"UnHideRows after HideRowsEx", [&] { G.UnHideRows(7, 8); }, {{7, 9}}},
      {"HideRow", [&] { G.HideRow(2); }, {{2, 3}}},
      {"UnHideRow", [&] { G.UnHideRow(2); }, {{2, 3}}},
      // The rows of the range still shown keep their place between them.
      {"HideRow twice", [&] { G.HideRow(4), G.HideRow(6); }, {{4, 5}, {5, 6}}},
      {"UnHideRows around a shown row", [&] { G.UnHideRows(4, 6); }, {{4, 5}, {6, 7}}},
      {"HideRows of hidden rows", [&] { G.HideRow(9), G.HideRows(9, 9); }, {{9, 10}}},
      {"UnHideRowsAll", [&] { G.HideRow(1), G.UnHideRowsAll(); }, {{1, 2}, {1, 2}, {9, 10}}},
      // A range given backwards shows nothing (and raises nothing).
      {"UnHideRows backwards", [&] { G.HideRow(5), G.UnHideRows(5, 3); }, {{5, 6}}},
  };
  for (const auto& C : Cases) {
    Changes.clear();
    C.Run();
    Step();
    EXPECT_EQ(Changes, C.Want) << C.Name;
  }
  EXPECT_TRUE(G.IsHiddenRow(5));
}

// The flags kept by displayed row stay with their rows while others are
// hidden and shown: disjunct row marks (unless kept by real row) and the
// modified marks, which hidden rows take with them and bring back.
TEST_F(CoreHidden, RowMarksStayWithTheirRowsWhileRowsHide) {
  for (bool Persistent : {false, true}) {
    VIduZozezuVodu G(nullptr);
    G.SetRowCountEx(10);
    G.GetMouseActions()->SetDisjunctRowSelect(true);
    G.GetMouseActions()->RowSelectPersistent = Persistent;
    G.GetShowModified()->Enabled = true;
    G.SetRowSelect(3, true);
    G.SetRowSelect(5, true);
    G.SetRowModified(5, true);
    G.SetRowModified(7, true);
    auto Marked = [&] {
      std::vector<int> Sel, Mod;
      for (int r = 0; r < G.GetRowCount(); ++r) {
        if (G.GetRowSelect(Persistent ? G.RemapRowInv(r) : r)) Sel.push_back(G.RemapRowInv(r));
        if (G.GetRowModified(r)) Mod.push_back(G.RemapRowInv(r));
      }
      return std::make_pair(Sel, Mod);
    };
    using TMarks = std::pair<std::vector<int>, std::vector<int>>;
    G.HideRows(2, 2);
    EXPECT_EQ(Marked(), (TMarks{{3, 5}, {5, 7}})) << Persistent;
    G.HideRow(7);
    EXPECT_EQ(Marked(), (TMarks{{3, 5}, {5}})) << Persistent;
    EXPECT_EQ(G.ModifiedRowCount(), 2);  // the hidden row's mark counts
    G.UnHideRowsAll();
    EXPECT_EQ(Marked(), (TMarks{{3, 5}, {5, 7}})) << Persistent;
    // The selected rows' own marks leave with them; a filter level hides
    // and shows the same way.
    G.HideSelectedRows();
    EXPECT_EQ(Marked(), (TMarks{{}, {7}})) << Persistent;
    EXPECT_EQ(G.GetRowSelectCount(), Persistent ? 2 : 0);
    TIntList List(-1, -1);
    List.Add(5);  // real row 7
    G.HideRowList(&List);
    EXPECT_EQ(Marked(), (TMarks{{}, {}})) << Persistent;
    G.UnHideRowList();
    G.UnHideRowsAll();
    EXPECT_EQ(Marked(), (TMarks{Persistent ? std::vector<int>{3, 5} : std::vector<int>{}, {5, 7}})) << Persistent;
    // Clearing the marks reaches the hidden rows too.
    G.HideRow(7);
    G.ClearModifiedRows();
    EXPECT_EQ(G.ModifiedRowCount(), 0);
    G.UnHideRow(7);
    EXPECT_EQ(Marked().second, std::vector<int>{}) << Persistent;
    if (!Persistent) {
      G.SetRowSelect(8, true);
      G.HideRow(1);
      EXPECT_EQ(G.GetSelectedRow(0), 7);
      G.UnHideRow(1);
      EXPECT_EQ(G.GetSelectedRow(0), 8);
    }
  }
}

// The current row after a hide follows the row removals: kept while it is
// still a normal row, else the last normal row (HideRows) or the first one
// (HideRowsEx), never the footer row.
TEST(CoreHiddenCurrentRow, EndsOnANormalRow) {
  const struct {
    int Row;
    std::function<void(VIduZozezuVodu&)> Hide;
    int Want;
  } Cases[] = {
      {8, [](VIduZozezuVodu& G) { G.HideRows(7, 8); }, 6},
      {3, [](VIduZozezuVodu& G) { G.HideRows(1, 2); }, 3},
      {8, [](VIduZozezuVodu& G) { G.HideRowsEx(6, 8); }, 1},
      {5, [](VIduZozezuVodu& G) { G.HideRowsEx(1, 2); }, 5},
  };
  for (const auto& C : Cases) {
    VIduZozezuVodu G(nullptr);
    G.SetFixedFooters(1);
    G.SetRow(C.Row);
    C.Hide(G);
    EXPECT_EQ(G.GetRow(), C.Want) << C.Row;
  }
}

TEST(CoreHiddenLifetime, DestructionFreesPropertiesOfHiddenRows) {
  auto* G = new VIduZozezuVodu(nullptr);
  G->MergeCells(1, 2, 2, 2);
  G->GetCellProperties(1, 5)->GraphicObject = new TCellGraphic;
  G->HideRows(2, 5);
  EXPECT_EQ(G->NumHiddenRows(), 4);
  delete G;  // the sanitizer build reports leaks
}

}  // namespace
