// Header lists, the merged-columns list and the looks that repaint only on
// a change.
#include <gtest/gtest.h>

#include <vector>

#include "grid/radoriz.h"
#include "grid/viduzozezuvodu.h"
#include "tests/grid/counting_grid.h"

namespace {

// Replaces the whole list with the given lines.
void SetLines(TStringList& L, std::initializer_list<const char*> V) {
  L.Clear();
  for (const char* S : V) L.Add(S);
}

}  // namespace

// The literal backslash-n in the list entry becomes a real line break in the cell. Columns past
// the end of the list are emptied, so their "old" text is gone.
TEST(HeaderLists, ColumnHeadersFillRowZero) {
  VIduZozezuVodu G(nullptr);
  G.SetColCount(5);
  for (int c = 0; c < 5; ++c) G.SetCells(c, 0, "old");
  TStringList L;
  SetLines(L, {"a", "b", "two\\nlines"});
  G.SetColumnHeaders(&L);
  EXPECT_EQ(G.GetCells(0, 0), "a");
  EXPECT_EQ(G.GetCells(2, 0), CLFToLF("two\\nlines"));  // two lines
  EXPECT_EQ(G.GetCells(2, 0).find("\\n"), AnsiString::npos);
  EXPECT_EQ(G.GetCells(3, 0), "");
  EXPECT_EQ(G.GetCells(4, 0), "");
  // Seven entries for five columns: the extra entries are ignored and ColCount stays 5.
  SetLines(L, {"1", "2", "3", "4", "5", "6", "7"});
  G.SetColumnHeaders(&L);
  EXPECT_EQ(G.GetCells(4, 0), "5");
  EXPECT_EQ(G.GetColCount(), 5);
  G.GetColumnHeaders()->Strings(0);
  G.GetColumnHeaders()->Add("x");  // a change of the list shows it again
  // A direct write to the cell lasts only until the next change of the list, which brings back
  // "1".
  G.SetCells(0, 0, "changed");
  G.GetColumnHeaders()->Add("y");
  EXPECT_EQ(G.GetCells(0, 0), "1");

  VIduZozezuVodu Hidden(nullptr);  // hidden columns take their headers too
  Hidden.SetColCount(5);
  Hidden.HideColumn(4);
  SetLines(L, {"1", "2", "3", "4", "5"});
  Hidden.SetColumnHeaders(&L);
  Hidden.UnHideColumn(4);
  EXPECT_EQ(Hidden.GetCells(4, 0), "5");

  // With no fixed row, the column headers are not written at all.
  VIduZozezuVodu NoFixed(nullptr);
  NoFixed.SetFixedRows(0);
  NoFixed.SetCells(1, 0, "keep");
  NoFixed.SetColumnHeaders(&L);
  EXPECT_EQ(NoFixed.GetCells(1, 0), "keep");
}

// Rewritten while a column is hidden, the shorter list leaves no column its
// old header.
TEST(HeaderLists, AShorterListEmptiesTheHiddenColumnsToo) {
  // The hidden column 1 is emptied along with the others, so after UnHideColumn it shows "y" and
  // not its old "b".
  VIduZozezuVodu G(nullptr);
  G.SetColCount(5);
  TStringList L;
  SetLines(L, {"a", "b", "c", "d", "e"});
  G.SetColumnHeaders(&L);
  G.HideColumn(1);
  SetLines(L, {"x", "y"});
  G.SetColumnHeaders(&L);
  G.UnHideColumn(1);
  std::vector<AnsiString> Row;
  for (int c = 0; c < 5; ++c) Row.push_back(G.GetCells(c, 0));
  EXPECT_EQ(Row, (std::vector<AnsiString>{"x", "y", "", "", ""}));
}

// At run time only the rows the list covers are written, so row 4 keeps its text. At design time
// the same list also empties the rows beyond it.
TEST(HeaderLists, RowHeadersAtRunTimeKeepTheRowsBeyondTheList) {
  VIduZozezuVodu G(nullptr);
  G.SetRowCount(5);
  G.SetCells(0, 4, "kept");
  TStringList L;
  SetLines(L, {"r0", "r1"});
  G.SetRowHeaders(&L);
  EXPECT_EQ(G.GetCells(0, 1), "r1");
  EXPECT_EQ(G.GetCells(0, 4), "kept");
  G.SetDesigning(true);
  G.SetRowHeaders(&L);
  EXPECT_EQ(G.GetCells(0, 4), "");
}

namespace {

// Counts the cells whose text changed through the Cells writer and the
// footer row's updates.
struct TTextChangeGrid : VIduZozezuVodu {
  using VIduZozezuVodu::VIduZozezuVodu;
  // Counts each CellTextChange call.
  int Changes = 0;
  void CellTextChange(int ACol, int ARow) override {
    ++Changes;
    VIduZozezuVodu::CellTextChange(ACol, ARow);
  }
  // Counts each FloatFooterUpdate call.
  int FooterUpdates = 0;
  void FloatFooterUpdate() override {
    ++FooterUpdates;
    VIduZozezuVodu::FloatFooterUpdate();
  }
};

}  // namespace

TEST(HeaderLists, HeadersAreWrittenAsTheCellsPropertyWrites) {
  TStringList L;
  {
    // A merged header area shows the last entry written into it.
    TTextChangeGrid G(nullptr);
    // Columns 1 and 2 of row 0 are merged. "B" and "C" both land in the merged cell, so "C" is
    // what stays there.
    G.MergeCells(1, 0, 2, 1);
    G.Changes = 0;
    SetLines(L, {"A", "B", "C"});
    G.SetColumnHeaders(&L);
    EXPECT_EQ(G.GetCells(1, 0), "C");
    EXPECT_EQ(G.GetCells(2, 0), "");
    // The count of 8 is the clears plus the three writes.
    EXPECT_EQ(G.Changes, 5 + 3);  // cleared, then shown
  }
  {
    TTextChangeGrid G(nullptr);
    G.SetRowCount(5);
    // Rows 2 and 3 of column 0 are merged, so "r3" overwrites "r2" there. At run time there is no
    // clearing, which leaves exactly four changes.
    G.MergeCells(0, 2, 1, 2);
    G.Changes = 0;
    SetLines(L, {"r0", "r1", "r2", "r3"});
    G.SetRowHeaders(&L);
    EXPECT_EQ(G.GetCells(0, 2), "r3");
    EXPECT_EQ(G.GetCells(0, 3), "");
    EXPECT_EQ(G.Changes, 4);
    // Clearing goes the same way.
    G.SetDesigning(true);
    SetLines(L, {});
    G.SetRowHeaders(&L);
    EXPECT_EQ(G.GetCells(0, 2), "");
    // An empty list at design time empties all five rows, one change each: 4 + 5.
    EXPECT_EQ(G.Changes, 4 + 5);
  }
  {
    // The footer row's header reaches the floating footer.
    TTextChangeGrid G(nullptr);
    G.SetRowCount(3);
    G.GetFloatingFooter()->SetVisible(true);
    G.FooterUpdates = 0;
    SetLines(L, {"a", "b", "total"});
    G.SetRowHeaders(&L);
    // Row 2 is the last of three rows, so writing "total" into it brings exactly one footer
    // update.
    EXPECT_EQ(G.FooterUpdates, 1);
    EXPECT_EQ(G.GetCells(0, 2), "total");
  }
}

TEST(MergedColumns, AddingAColumnMergesItsRunsAndRemovingSplitsThem) {
  VIduZozezuVodu G(nullptr);
  G.SetColCount(4);
  G.SetRowCount(6);
  for (int r = 1; r < 6; ++r) G.SetCells(2, r, r < 4 ? "same" : "other");
  // Rows 1 to 3 hold the same text, so adding column 2 merges that run; CellSpan's y is 2 for it.
  G.GetMergedColumns()->Add(2);
  EXPECT_TRUE(G.IsMergedCell(2, 1));
  EXPECT_EQ(G.CellSpan(2, 1).y, 2);
  // Delete(0) removes the only entry, column 2, which splits its runs.
  G.GetMergedColumns()->Delete(0);
  EXPECT_FALSE(G.IsMergedCell(2, 1));
  // The last column, taken off the list while a column before it is hidden.
  for (int r = 1; r < 6; ++r) G.SetCells(3, r, "same");
  G.GetMergedColumns()->Add(3);
  ASSERT_TRUE(G.IsMergedCell(3, 1));
  G.HideColumn(1);
  // Column 3 is removed while column 1 is hidden, yet after UnHideColumn the real column 3 is
  // split.
  G.GetMergedColumns()->Delete(0);
  G.UnHideColumn(1);
  EXPECT_FALSE(G.IsMergedCell(3, 1));
}

TEST(StoredLooks, RepaintOnlyOnAChange) {
  TCountingGrid G(nullptr);
  // Defaults: an offset of 2 on both axes and the design helper shown.
  EXPECT_EQ(G.GetXYOffset().x, 2);
  EXPECT_EQ(G.GetXYOffset().y, 2);
  EXPECT_TRUE(G.GetShowDesignHelper());
  G.Invalidates = 0;
  // Setting each look to the value it already has does not repaint.
  G.SetSelectionRectangle(false);
  G.SetShowDesignHelper(true);
  G.SetSelectionResizer(false);
  EXPECT_EQ(G.Invalidates, 0);
  G.SetSelectionRectangle(true);
  G.SetSelectionResizer(true);
  G.SetShowDesignHelper(false);
  EXPECT_EQ(G.Invalidates, 3);
  // UpdateXYOffset never repaints; SetXYOffset adds one repaint.
  G.UpdateXYOffset(4, 5);
  EXPECT_EQ(G.Invalidates, 3);
  G.SetXYOffset(TPoint(4, 5));
  EXPECT_EQ(G.Invalidates, 4);
  TStringList L;
  L.Add("item");
  G.SetLookupItems(&L);
  // A null list leaves the stored lookup items in place.
  G.SetLookupItems(nullptr);
  EXPECT_EQ(G.GetLookupItems()->GetCount(), 1);
}

TEST(StoredLooks, RepaintsHeldBackByAnUpdateOrLoading) {
  TCountingGrid G(nullptr);
  G.Invalidates = 0;
  // During BeginUpdate the new value is stored but not painted.
  G.BeginUpdate();
  G.SetVAlignment(vtaBottom);
  EXPECT_EQ(G.GetVAlignment(), vtaBottom);
  EXPECT_EQ(G.Invalidates, 0);
  G.EndUpdate();
  G.SetVAlignment(vtaCenter);
  // EndUpdate followed by one change comes to a single repaint in total.
  EXPECT_EQ(G.Invalidates, 1);

  // While loading, changes are held back from repainting in the same way.
  G.SetLoading(true);
  G.SetFlat(true);
  EXPECT_TRUE(G.GetFlat());
  EXPECT_EQ(G.Invalidates, 1);
  G.SetLoading(false);
  G.SetFlat(false);
  EXPECT_EQ(G.Invalidates, 2);

  // Selection colours repaint on a change, the active-cell colour always.
  G.SetSelectionColor(G.SelectionColor);
  EXPECT_EQ(G.Invalidates, 2);
  G.SetActiveCellColor(G.GetActiveCellColor());
  EXPECT_EQ(G.Invalidates, 3);
}

TEST(StoredLooks, ABackgroundCopyRepaintsOnlyThroughTheGridsWriter) {
  TCountingGrid G(nullptr);
  TBackGround B(nullptr);
  B.SetColor(clRed);
  G.Invalidates = 0;
  // Assign on the grid's background object changes it without a repaint. Only SetBackground
  // repaints, and it copies both the display and the colour.
  G.GetBackGround()->Assign(&B);
  EXPECT_EQ(G.Invalidates, 0);
  B.SetDisplay(bdGradientHorz);
  G.SetBackground(&B);
  EXPECT_EQ(G.Invalidates, 1);
  EXPECT_EQ(G.GetBackGround()->GetDisplay(), bdGradientHorz);
  EXPECT_EQ(G.GetBackGround()->GetColor(), clRed);
}
