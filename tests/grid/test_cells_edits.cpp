// Clearing and the row and column edits, with the store checked after every step.
#include <gtest/gtest.h>

#include "core_check.h"
#include "platform/rtl/sysutils.h"

namespace {

class CellEdits : public ::testing::Test {
protected:
  void SetUp() override {
    // Every OnCellsChanged rect is recorded, so the tests can check how many notifications came
    // and what area each covered.
    G.OnCellsChanged = [this](TObject*, const TGridRect& R) { Changes.push_back(R); };
  }
  void TearDown() override { CheckHidden(G); }
  // Texts "c:r" in every cell.
  void Fill(int Cols, int Rows) {
    G.SetColCount(Cols);
    G.SetRowCount(Rows);
    for (int c = 0; c < Cols; ++c)
      for (int r = 0; r < Rows; ++r) G.SetCellEx(c, r, std::to_string(c).append(":").append(std::to_string(r)));
  }
  // Reads the column over rows 0 .. GetRowCount() - 1 through GetCellEx.
  std::vector<AnsiString> Column(int ACol) {
    std::vector<AnsiString> V;
    for (int r = 0; r < G.GetRowCount(); ++r) V.push_back(G.GetCellEx(ACol, r));
    return V;
  }
  VIduZozezuVodu G{nullptr};
  std::vector<TGridRect> Changes;
};

TEST_F(CellEdits, ClearEmptiesEverythingWithOneNotification) {
  Fill(3, 5);
  G.SetColors(1, 1, 0x0000FF);
  G.MergeCells(1, 2, 2, 2);
  G.CreateCellGraphic(2, 1)->SetCheckBox(true, false, false, haLeft, vaTop);
  Changes.clear();
  // One notification covers the whole 3x5 grid, {0, 0, 2, 4}. The row and column counts stay, and
  // no properties object is left behind.
  G.Clear();
  CheckHidden(G);
  ASSERT_EQ(Changes.size(), 1u);
  EXPECT_EQ(Changes[0], (TGridRect{0, 0, 2, 4}));
  EXPECT_EQ(G.GetRowCount(), 5);
  EXPECT_EQ(G.GetColCount(), 3);
  for (int c = 0; c < 3; ++c)
    for (int r = 0; r < 5; ++r) {
      EXPECT_EQ(G.GetCellEx(c, r), "");
      EXPECT_FALSE(G.HasCellProperties(c, r));
    }
  EXPECT_FALSE(G.GetPropertiesCreated());
  TBrush Brush;
  TFont Font;
  Brush.SetColor(0x111111);
  // A cleared cell leaves the brush colour as the caller set it.
  G.GetCellColor(1, 1, 0, &Brush, &Font);
  EXPECT_EQ(Brush.GetColor(), 0x111111);
}

TEST_F(CellEdits, ClearingPartOfAMergedAreaSplitsIt) {
  Fill(5, 6);
  G.MergeCells(1, 1, 2, 3);  // rows 1..3
  // Row 2 cuts through the area spanning rows 1 .. 3, so the area is split and the texts in rows 1
  // and 3 stay.
  G.ClearRows(2, 1);
  CheckHidden(G);
  EXPECT_FALSE(G.IsMergedCell(1, 1));
  EXPECT_FALSE(G.IsMergedCell(2, 3));
  EXPECT_EQ(G.GetCellEx(1, 1), "1:1");
  EXPECT_EQ(G.GetCellEx(2, 3), "2:3");
  EXPECT_EQ(G.GetCellEx(2, 2), "");
  // The normal clears keep the fixed cells.
  G.ClearNormalCells();
  EXPECT_EQ(G.GetCellEx(0, 3), "0:3");
  EXPECT_EQ(G.GetCellEx(3, 0), "3:0");
  EXPECT_EQ(G.GetCellEx(3, 3), "");
  // A zero count and a negative count are both accepted. Only the store check in TearDown follows
  // them.
  G.ClearRows(1, 0);
  G.ClearCols(1, -1);
}

TEST_F(CellEdits, AddRowAppendsAnEmptyRowAfterAShrink) {
  Fill(4, 12);
  G.SetRowCount(10);
  Changes.clear();
  int Row = G.GetRow();
  // Rows 10 and 11 held texts before the shrink, and the new row 10 must not bring them back. Two
  // notifications come, {0, 10, 3, 11} and then {0, 10, 3, 10}, and the current row is unchanged.
  G.AddRow();
  CheckHidden(G);
  EXPECT_EQ(G.GetRowCount(), 11);
  for (int c = 0; c < 4; ++c) EXPECT_EQ(G.GetCellEx(c, 10), "") << c;
  EXPECT_EQ(G.GetRowHeights(10), G.GetDefaultRowHeight());
  EXPECT_EQ(G.GetRow(), Row);
  ASSERT_EQ(Changes.size(), 2u);
  EXPECT_EQ(Changes[0], (TGridRect{0, 10, 3, 11}));
  EXPECT_EQ(Changes[1], (TGridRect{0, 10, 3, 10}));
}

TEST_F(CellEdits, AddRowGoesBeforeTheFooterRow) {
  Fill(3, 5);
  G.GetFloatingFooter()->SetVisible(true);
  G.SetCellEx(1, 4, "sum");
  // Row 4 is the footer, so the new row goes in before it: the footer text moves to row 5 and row
  // 4 is empty.
  G.AddRow();
  CheckHidden(G);
  EXPECT_EQ(G.GetRowCount(), 6);
  EXPECT_EQ(G.GetCellEx(1, 5), "sum");
  EXPECT_EQ(G.GetCellEx(1, 4), "");
  EXPECT_EQ(G.GetCellEx(1, 3), "1:3");
  // Inserting past the end still keeps the footer last.
  G.InsertRows(G.GetRowCount(), 2, true);
  EXPECT_EQ(G.GetCellEx(1, 7), "sum");
}

TEST_F(CellEdits, InsertRowsMovesRowsControlsAndObjectsDown) {
  Fill(4, 6);
  TControl A(nullptr), B(nullptr);
  G.SetCellControls(1, 1, &A);
  G.SetCellControls(1, 3, &B);
  G.SetColors(2, 3, 0x0000FF);
  G.SetRowHeights(3, 40);
  Changes.clear();
  // After inserting at 2, the control at row 3 moves to 4 while the one at row 1 stays. Colours
  // and row heights move down with their rows. The single notification is {0, 2, 3, 3}.
  G.InsertRows(2, 1, true);
  CheckHidden(G);
  EXPECT_EQ(G.GetRowCount(), 7);
  EXPECT_EQ(Column(1), (std::vector<AnsiString>{"1:0", "1:1", "", "1:2", "1:3", "1:4", "1:5"}));
  EXPECT_EQ(G.GetColors(2, 4), 0x0000FF);
  EXPECT_FALSE(G.HasCellProperties(2, 2));
  EXPECT_EQ(G.GetRowHeights(4), 40);
  EXPECT_EQ(G.GetRowHeights(2), G.GetDefaultRowHeight());
  TControlList* L = G.GetControlList();
  ASSERT_EQ(L->GetCount(), 2);
  for (int i = 0; i < 2; ++i) EXPECT_EQ(L->GetControl(i)->Y, L->GetControl(i)->Control == &A ? 1 : 4);
  ASSERT_EQ(Changes.size(), 1u);
  EXPECT_EQ(Changes[0], (TGridRect{0, 2, 3, 3}));
  // A hidden row below comes back below the new row.
  G.SetCellEx(1, 6, "low");
  G.HideRow(6);
  // The hidden row 6 becomes row 7 after one row goes in at 1, and row 6 now holds "1:4".
  G.InsertRows(1, 1, false);
  CheckHidden(G);
  G.UnHideRow(7);
  EXPECT_EQ(G.GetCellEx(1, 7), "low");
  EXPECT_EQ(G.GetCellEx(1, 6), "1:4");
  G.RemoveRows(1, 1);
  // Inside a merged area the area is split rather than left broken.
  G.MergeCells(2, 4, 1, 2);
  // Row 5 is the second row of the area starting at row 4, so inserting there splits the area.
  G.InsertRows(5, 1, true);
  CheckHidden(G);
  EXPECT_FALSE(G.IsMergedCell(2, 4));
  A.SetParent(nullptr);
  B.SetParent(nullptr);
}

// Selected rows keep their selection when rows go in above them, whether
// the marks are kept by displayed or by real row.
TEST_F(CellEdits, InsertRowsKeepsTheRowSelectionWithItsRows) {
  for (bool Persistent : {false, true}) {
    SCOPED_TRACE(Persistent);
    Fill(3, 10);
    G.GetMouseActions()->SetDisjunctRowSelect(true);
    G.GetMouseActions()->RowSelectPersistent = Persistent;
    G.ClearRowSelect();
    G.HideRow(1);  // displayed rows 1 .. 8 are real rows 2 .. 9
    // With row 1 hidden, displayed rows 2 and 5 are real rows 3 and 6, which is why "1:3" and
    // "1:6" are expected selected.
    G.SelectRows(2, 1);
    G.SelectRows(5, 1);
    G.InsertRows(4, 2, true);
    std::vector<AnsiString> Selected;
    for (int r = 0; r < G.GetRowCount(); ++r)
      if (G.IsSelected(1, r)) Selected.push_back(G.GetCellEx(1, r));
    EXPECT_EQ(Selected, (std::vector<AnsiString>{"1:3", "1:6"}));
    EXPECT_EQ(G.GetRowSelectCount(), 2);
    int Shift = Persistent ? 1 : 0;
    // Two rows inserted at displayed 4 move displayed 5 to 7. Kept by real row, the marks read 3
    // and 8, one more each because of the hidden row.
    EXPECT_EQ(G.GetSelectedRowList()->GetInteger(0), 2 + Shift);
    EXPECT_EQ(G.GetSelectedRowList()->GetInteger(1), 7 + Shift);
    G.UnHideRow(1);
  }
}

// Marks kept by real row: a removal takes the marks of the rows it removes,
// not of the rows at their displayed indices, whichever removal it is.
TEST_F(CellEdits, RowRemovalsTakeTheRemovedRowsMarksWhenKeptByRealRow) {
  for (int Way = 0; Way < 3; ++Way) {
    SCOPED_TRACE(Way);
    Fill(3, 10);
    G.GetMouseActions()->SetDisjunctRowSelect(true);
    G.GetMouseActions()->RowSelectPersistent = true;
    G.ClearRowSelect();
    G.HideRow(2);
    // SetRowSelect takes real rows. Removing displayed row 3 removes real row 4, whose mark goes
    // with it, and real row 7 then becomes 6.
    G.SetRowSelect(3, true);  // shown at row 2
    G.SetRowSelect(4, true);  // shown at row 3, removed below
    G.SetRowSelect(7, true);
    if (Way == 0) G.RemoveRows(3, 1);
    if (Way == 1) G.RemoveRowsInternal(3, 1);
    if (Way == 2) G.RemoveRowsEx(3, 1);
    std::vector<AnsiString> Selected;
    for (int r = 0; r < G.GetRowCount(); ++r)
      if (G.IsSelected(1, r)) Selected.push_back(G.GetCellEx(1, r));
    EXPECT_EQ(Selected, (std::vector<AnsiString>{"1:3", "1:7"}));
    ASSERT_EQ(G.GetSelectedRowList()->GetCount(), 2);
    EXPECT_EQ(G.GetSelectedRowList()->GetInteger(0), 3);
    EXPECT_EQ(G.GetSelectedRowList()->GetInteger(1), 6);
    G.UnHideRow(2);
    EXPECT_EQ(G.GetCellEx(1, 2), "1:2");
    EXPECT_FALSE(G.IsSelected(1, 2));
  }
}

TEST_F(CellEdits, InsertRowsMovesAnAreaStartingAtTheRowDownWhole) {
  Fill(4, 6);
  G.MergeCells(1, 2, 2, 2);  // columns 1..2, rows 2..3
  // The area starting at row 2 moves down whole to base (1, 3). CellSpan reads (1, 1) for an area
  // two wide and two high.
  G.InsertRows(2, 1, true);
  CheckHidden(G);
  EXPECT_FALSE(G.IsMergedCell(1, 2));
  ASSERT_TRUE(G.IsBaseCell(1, 3));
  EXPECT_EQ(G.CellSpan(1, 3), TPoint(1, 1));
  EXPECT_EQ(G.BaseCell(2, 4), TPoint(1, 3));
  // A cell inside the area answers the base cell's text: (2, 4) reads "1:2".
  EXPECT_EQ(G.GetCellEx(2, 4), "1:2");
}

TEST_F(CellEdits, RemoveRowsCutsTheCountAndKeepsSideListsInStep) {
  Fill(4, 10);
  // Removing at the row count, a count of 0 and a negative count all leave the row count at 10.
  G.RemoveRows(G.GetRowCount(), 1);
  EXPECT_EQ(G.GetRowCount(), 10);
  G.RemoveRows(3, 0);
  G.RemoveRows(3, -2);
  EXPECT_EQ(G.GetRowCount(), 10);
  TControl A(nullptr), B(nullptr);
  G.SetCellControls(1, 2, &A);
  G.SetCellControls(1, 6, &B);
  G.SetColors(2, 2, 0x0000FF);
  G.CreateCellGraphic(3, 2)->SetCheckBox(true, false, false, haLeft, vaTop);
  G.SetCellEx(1, 8, "hidden");
  G.HideRow(8);
  CheckHidden(G);
  Changes.clear();
  // Rows 2 and 3 go. A's row is removed, so A is hidden and dropped from the list, and B moves
  // from row 6 to row 4. The hidden row 8 is skipped by Column and becomes real row 6.
  G.RemoveRows(2, 2);
  CheckHidden(G);
  EXPECT_EQ(G.GetRowCount(), 7);
  EXPECT_EQ(Column(1), (std::vector<AnsiString>{"1:0", "1:1", "1:4", "1:5", "1:6", "1:7", "1:9"}));
  ASSERT_EQ(G.GetControlList()->GetCount(), 1);
  EXPECT_EQ(G.GetControlList()->GetControl(0)->Control, &B);
  EXPECT_EQ(G.GetControlList()->GetControl(0)->Y, 4);
  EXPECT_FALSE(A.GetVisible());
  EXPECT_EQ(G.GetCellControlCount(), 1);
  ASSERT_EQ(Changes.size(), 1u);
  EXPECT_EQ(Changes[0], (TGridRect{0, 2, 3, 4}));
  G.UnHideRow(6);
  EXPECT_EQ(G.GetCellEx(1, 6), "hidden");
  EXPECT_EQ(G.GetCellEx(1, 7), "1:9");
  // Past the end: only the rows that exist go.
  G.RemoveRows(5, 100);
  CheckHidden(G);
  EXPECT_EQ(G.GetRowCount(), 5);
  A.SetParent(nullptr);
  B.SetParent(nullptr);
}

TEST_F(CellEdits, RemovingTheLastNormalRowMovesTheCurrentRowUp) {
  Fill(4, 8);
  G.SetRow(7);
  // The current row was the last one, so it moves up to the new last row, 6. Removing a row above
  // it with RemoveRowsInternal leaves it at 3.
  G.RemoveRows(7, 1);
  EXPECT_EQ(G.GetRowCount(), 7);
  EXPECT_EQ(G.GetRow(), 6);
  G.SetRow(3);
  G.RemoveRowsInternal(1, 1);
  EXPECT_EQ(G.GetRow(), 3);
  // Never onto the footer row, whichever removal takes the row.
  G.GetFloatingFooter()->SetVisible(true);  // row 5 is the footer row
  G.SetRow(4);
  G.RemoveRows(4, 1);
  EXPECT_EQ(G.GetRow(), 3);
  G.RemoveRowsInternal(3, 1);
  EXPECT_EQ(G.GetRow(), 2);
  EXPECT_EQ(G.GetFixedFooters(), 1);
}

// With no normal row left the selection is hidden, but nothing stays on
// record that would keep a later click from selecting.
TEST_F(CellEdits, RemovingTheOnlyNormalRowAboveAFooterLeavesNoHiddenRecord) {
  Fill(3, 3);
  G.SetFixedFooters(1);
  // The rows are fixed row 0, normal row 1 and footer row 2, so this removal leaves no normal row.
  G.SetRow(1);
  G.RemoveRows(1, 1);
  EXPECT_EQ(G.GetRowCount(), 2);
  EXPECT_FALSE(G.GetSelectionHidden());
}

// A grid whose row layout hook fails while rows are being taken out.
struct TFailingGrid : VIduZozezuVodu {
  using VIduZozezuVodu::VIduZozezuVodu;
  // When set, the row layout hook raises during removal, so the tests can check what the grid
  // restores after a failed step.
  bool Fail = false;
  void RowHeightsChanged() override {
    if (Fail) throw Exception("no");
    VIduZozezuVodu::RowHeightsChanged();
  }
};

TEST(CellEditFailures, RemovalRestoresFooterAndUpdateBracketWhenAStepThrows) {
  TFailingGrid F(nullptr);
  F.SetRowCount(8);
  F.GetFloatingFooter()->SetVisible(true);
  F.SetOptions(F.GetOptions() | goRowSelect);
  F.GetMouseActions()->SetDisjunctRowSelect(true);
  F.Fail = true;
  // After the failure the update count, the footer and its fixed-footer count are as they were
  // before the call.
  EXPECT_THROW(F.RemoveRows(2, 1), Exception);
  EXPECT_EQ(F.GetUpdateCount(), 0);
  EXPECT_TRUE(F.GetFloatingFooter()->GetVisible());
  EXPECT_EQ(F.GetFixedFooters(), 1);
  EXPECT_THROW(F.RemoveRowsInternal(2, 1), Exception);
  EXPECT_EQ(F.GetUpdateCount(), 0);
  EXPECT_TRUE(F.GetFloatingFooter()->GetVisible());
  EXPECT_EQ(F.GetFixedFooters(), 1);
  // RemoveRowsInternal also puts back the row-select option and disjunct row selection after the
  // failure.
  EXPECT_TRUE(F.GetOptions() & goRowSelect);
  EXPECT_TRUE(F.GetMouseActions()->GetDisjunctRowSelect());
  F.Fail = false;
  CheckHidden(F);
}

TEST_F(CellEdits, RemoveDuplicatesIgnoresCaseAndMatchesTheRowByRowRemoval) {
  const std::vector<AnsiString> Texts = {"a", "A", "b", "a", "Б", "б", "c", "B", "c"};
  VIduZozezuVodu Ref(nullptr);
  std::vector<TGridRect> RefChanges;
  Ref.OnCellsChanged = [&](TObject*, const TGridRect& R) { RefChanges.push_back(R); };
  for (VIduZozezuVodu* X : {&G, &Ref}) {
    X->SetColCount(3);
    X->SetRowCount(static_cast<int>(Texts.size()) + 1);
    for (std::size_t i = 0; i < Texts.size(); ++i) {
      X->SetCellEx(1, static_cast<int>(i) + 1, Texts[i]);
      X->SetCellEx(2, static_cast<int>(i) + 1, std::to_string(i));
    }
    X->SetColors(2, 4, 0x0000FF);
    // The hidden row, "Б" at row 5, is not compared, but the rows after it are renumbered, so the
    // "б" after it is kept when the list is shown again.
    X->HideRow(5);  // hidden rows are not visited, but renumbered
  }
  Changes.clear();
  RefChanges.clear();
  G.RemoveDuplicates(1, true);
  CheckHidden(G);
  // The same removal, one row at a time.
  std::vector<AnsiString> Seen;
  // r advances only when a row is kept, because a removal moves the next row into r.
  for (int r = 1; r < Ref.GetRowCount();) {
    AnsiString U = AnsiUpperCase(Ref.GetCellEx(1, r));
    if (std::find(Seen.begin(), Seen.end(), U) != Seen.end()) {
      Ref.RemoveRowsInternal(r, 1);
    } else {
      Seen.push_back(U);
      ++r;
    }
  }
  EXPECT_EQ(Column(1), (std::vector<AnsiString>{"", "a", "b", "б", "c"}));
  G.UnHideRowsAll();
  Ref.UnHideRowsAll();
  CheckHidden(G);
  EXPECT_EQ(Column(1), (std::vector<AnsiString>{"", "a", "b", "Б", "б", "c"}));
  ASSERT_EQ(G.GetRowCount(), Ref.GetRowCount());
  for (int r = 0; r < G.GetRowCount(); ++r) EXPECT_EQ(G.GetCellEx(2, r), Ref.GetCellEx(2, r));
  // Both ways must leave the same rows, the same index texts in column 2 and the same
  // notifications.
  EXPECT_EQ(Changes, RefChanges);
}

TEST_F(CellEdits, ColumnEditsKeepWidthsAndHiddenColumns) {
  Fill(6, 4);
  G.SetColWidths(2, 33);
  G.SetColWidths(4, 44);
  G.HideColumn(3);
  CheckHidden(G);
  // Two columns go in at 2, so real columns 2, 3 and 4 move to 4, 5 and 6. Their widths and the
  // hidden state go with them, and the new columns get the default width.
  G.InsertCols(2, 2);
  CheckHidden(G);
  EXPECT_EQ(G.GetAllColCount(), 8);
  EXPECT_EQ(G.GetCellEx(4, 1), "2:1");
  EXPECT_EQ(G.GetCellEx(2, 1), "");
  EXPECT_TRUE(G.IsHiddenColumn(5));
  EXPECT_EQ(G.GetAllColWidths(4), 33);
  EXPECT_EQ(G.GetAllColWidths(6), 44);
  EXPECT_EQ(G.GetAllColWidths(2), G.GetDefaultColWidth());
  G.UnHideColumn(5);
  EXPECT_EQ(G.GetCellEx(5, 1), "3:1");
  G.HideColumn(5);
  // More than exist: only the existing columns go.
  Changes.clear();
  // Only the 8 columns that exist count, so 6 remain. The last notification covers {6, 0, 8, 3}.
  G.RemoveCols(6, 100);
  CheckHidden(G);
  EXPECT_EQ(G.GetAllColCount(), 6);
  EXPECT_TRUE(G.IsHiddenColumn(5));
  ASSERT_FALSE(Changes.empty());
  EXPECT_EQ(Changes.back(), (TGridRect{6, 0, 8, 3}));
  G.AddColumn();
  EXPECT_EQ(G.GetAllColCount(), 7);
  // The texts are joined with the separator, fixed row 0 keeps its own text, and one column goes:
  // 7 becomes 6.
  G.MergeCols(1, 4, " + ");
  EXPECT_EQ(G.GetCellEx(1, 2), "1:2 + 2:2");
  EXPECT_EQ(G.GetCellEx(1, 0), "1:0");
  EXPECT_EQ(G.GetAllColCount(), 6);
}

// Selected columns keep their selection when columns go in or out beside
// them, so that removing the selected columns removes those.
TEST_F(CellEdits, ColumnEditsKeepTheColumnSelectionWithItsColumns) {
  Fill(7, 3);
  G.GetMouseActions()->SetDisjunctColSelect(true);
  G.HideColumn(5);
  G.SetColSelect(2, true);
  G.SetColSelect(4, true);
  auto Selected = [this] {
    std::vector<AnsiString> V;
    for (int c = 0; c < G.GetColCount(); ++c)
      if (G.GetColSelect(c)) V.push_back(G.GetCellEx(G.RemapCol(c), 1));
    return V;
  };
  G.InsertCols(1, 2);
  EXPECT_EQ(Selected(), (std::vector<AnsiString>{"2:1", "4:1"}));
  G.RemoveCols(3, 1);  // "1:1"
  G.RemoveCols(6, 1);  // the hidden column
  EXPECT_EQ(Selected(), (std::vector<AnsiString>{"2:1", "4:1"}));
  G.RemoveCols(3, 1);  // "2:1", selected
  EXPECT_EQ(Selected(), (std::vector<AnsiString>{"4:1"}));
  G.RemoveSelectedCols();
  std::vector<AnsiString> Left;
  for (int c = 0; c < G.GetColCount(); ++c) Left.push_back(G.GetCellEx(G.RemapCol(c), 1));
  // The two selected columns are gone, and the empty columns inserted at the start remain.
  EXPECT_EQ(Left, (std::vector<AnsiString>{"0:1", "", "", "3:1", "6:1"}));
  EXPECT_EQ(G.GetColSelectCount(), 0);
}

TEST_F(CellEdits, ManyColumnsInsertedStayVisiblePastTheTable) {
  Fill(4, 3);
  G.HideColumn(2);
  // The hidden column is pushed to index 602, past the visibility table, and shows again. No
  // column is hidden and all 604 are displayed.
  G.InsertCols(1, 600);
  CheckHidden(G);
  EXPECT_EQ(G.GetAllColCount(), 604);
  // The hidden column was pushed past the visibility table: it shows again.
  EXPECT_EQ(G.NumHiddenColumns(), 0);
  EXPECT_EQ(G.GetColCount(), 604);
  EXPECT_EQ(G.GetCellEx(602, 1), "2:1");
  EXPECT_EQ(G.GetCellEx(603, 2), "3:2");
  G.RemoveCols(1, 600);
  CheckHidden(G);
  EXPECT_EQ(G.GetCellEx(2, 1), "2:1");
}

TEST_F(CellEdits, MergingRunsOfEqualCells) {
  G.SetColCount(4);
  G.SetRowCount(6);
  const char* Col[] = {"", "x", "x", "y", "y", "y"};
  for (int r = 0; r < 6; ++r) G.SetCellEx(1, r, Col[r]);
  // Column 2 has only empty texts, and merging without main areas does nothing.
  G.MergeColumnCells(2, false);  // empty texts, no main areas: nothing
  G.MergeColumnCells(1, false);
  CheckHidden(G);
  EXPECT_FALSE(G.IsMergedCell(1, 1));
  // Merging as main column joins runs of equal non-empty texts: "x" over rows 1 .. 2 and "y" over
  // rows 3 .. 5. Row 0 is empty and stays single.
  G.MergeColumnCells(1, true);
  CheckHidden(G);
  EXPECT_EQ(G.FullCell(1, 2), (TGridRect{1, 1, 1, 2}));
  EXPECT_EQ(G.FullCell(1, 4), (TGridRect{1, 3, 1, 5}));
  // A secondary column merges only inside the main column's areas.
  for (int r = 1; r < 6; ++r) G.SetCellEx(2, r, "z");
  // Column 2 is all "z", yet it merges only inside the main areas: rows 1 .. 2 and rows 3 .. 5.
  G.MergeColumnCells(2, false);
  CheckHidden(G);
  EXPECT_EQ(G.FullCell(2, 2), (TGridRect{2, 1, 2, 2}));
  EXPECT_EQ(G.FullCell(2, 5), (TGridRect{2, 3, 2, 5}));
  G.MergeColumnCells(1, true);  // again: the same areas
  CheckHidden(G);
  // Splitting column 1 leaves column 2's areas in place.
  G.SplitColumnCells(1);
  CheckHidden(G);
  EXPECT_FALSE(G.IsMergedCell(1, 1));
  EXPECT_FALSE(G.IsMergedCell(1, 4));
  EXPECT_TRUE(G.IsMergedCell(2, 4));
  G.SetCellEx(1, 0, "h");
  G.SetCellEx(2, 0, "h");
  G.SetCellEx(3, 0, "k");
  // Row 0 reads "", "h", "h", "k", so only columns 1 .. 2 merge. The empty column 0 and the lone
  // "k" stay single.
  G.MergeRowCells(0, true);
  CheckHidden(G);
  EXPECT_EQ(G.FullCell(1, 0), (TGridRect{1, 0, 2, 0}));
  EXPECT_FALSE(G.IsMergedCell(3, 0));
  G.SplitRowCells(0);
  EXPECT_FALSE(G.IsMergedCell(1, 0));
  G.SplitAllCells();
  CheckHidden(G);
  for (int r = 0; r < 6; ++r)
    for (int c = 0; c < 4; ++c) EXPECT_FALSE(G.IsMergedCell(c, r));
}

}  // namespace
