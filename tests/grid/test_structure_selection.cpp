// Disjunct selection, modified rows, repaints and the edits that read the
// selection flags.
#include <gtest/gtest.h>

#include <functional>
#include <utility>
#include <vector>

#include "core_check.h"
#include "grid/viduzozezuvodu.h"
#include "platform/forms/forms.h"
#include "platform/windows/winkernel_testing.h"
#include "platform/windows/winuser.h"

namespace {

// Records each RepaintRow and RepaintCol call instead of painting, and counts Invalidate calls, so
// a test can assert exactly which rows or columns a change repainted and in what order.
struct TCountingGrid : VIduZozezuVodu {
  using VIduZozezuVodu::VIduZozezuVodu;
  std::vector<int> RowRepaints, ColRepaints;
  int Invalidates = 0;
  void RepaintRow(int ARow) override { RowRepaints.push_back(ARow); }
  void RepaintCol(int ACol) override { ColRepaints.push_back(ACol); }
  // Counts each call and still forwards it to the base grid, so the grid's own invalidation still
  // runs.
  void Invalidate() override {
    ++Invalidates;
    VIduZozezuVodu::Invalidate();
  }
};

// Copies the list in its stored order, so tests can check the order rows were flagged in (5 before
// 2), not a sorted set.
std::vector<int> ListOf(TIntList* L) {
  std::vector<int> V;
  for (int i = 0; i < L->GetCount(); ++i) V.push_back(L->GetInteger(i));
  return V;
}

// Column 1 holds the row's number as text.
void Number(VIduZozezuVodu& G, int Rows) {
  G.SetRowCount(Rows);
  for (int r = 0; r < Rows; ++r) G.SetCells(1, r, std::to_string(r));
}

// Loops to GetRowCount, which counts only shown rows, so hidden rows drop out; after Number, the
// texts name which original rows remain and in what order.
std::vector<AnsiString> Column1(VIduZozezuVodu& G) {
  std::vector<AnsiString> V;
  for (int r = 0; r < G.GetRowCount(); ++r) V.push_back(G.GetCells(1, r));
  return V;
}

}  // namespace

TEST(StructureSelection, DisjunctRowsKeepTheirOrderAndRepaintOnChangeOnly) {
  TCountingGrid G(nullptr);
  G.GetMouseActions()->SetDisjunctRowSelect(true);
  int Selected = 0;
  G.OnRowDisjunctSelected = [&](TObject*, int) { ++Selected; };
  // The second call for row 2 changes nothing: RowRepaints stays {5, 2}, but OnRowDisjunctSelected
  // still fires, which gives three reports for three calls.
  G.SetRowSelect(5, true);
  G.SetRowSelect(2, true);
  G.SetRowSelect(2, true);  // no change: no repaint, still reported
  EXPECT_EQ(ListOf(G.GetSelectedRowList()), (std::vector<int>{5, 2}));
  EXPECT_EQ(G.GetRowSelectCount(), 2);
  EXPECT_EQ(G.RowRepaints, (std::vector<int>{5, 2}));
  EXPECT_EQ(Selected, 3);
  // Clearing a flag removes only that entry and keeps the order of the rest.
  G.SetRowSelect(5, false);
  EXPECT_EQ(ListOf(G.GetSelectedRowList()), (std::vector<int>{2}));
  EXPECT_FALSE(G.GetRowSelect(5));
  EXPECT_TRUE(G.GetRowSelect(2));
  G.ClearRowSelect();
  EXPECT_EQ(G.GetRowSelectCount(), 0);
  EXPECT_EQ(G.GetSelectedRowList()->GetCount(), 0);
}

TEST(StructureSelection, AVetoLeavesFlagAndListAlone) {
  VIduZozezuVodu G(nullptr);
  G.GetMouseActions()->SetDisjunctRowSelect(true);
  bool Reported = false;
  // The veto handler clears Allow, so neither the flag nor the list changes, and
  // OnRowDisjunctSelected never fires.
  G.OnRowDisjunctSelect = [](TObject*, int, bool, bool& Allow) { Allow = false; };
  G.OnRowDisjunctSelected = [&](TObject*, int) { Reported = true; };
  G.SetRowSelect(3, true);
  EXPECT_FALSE(G.GetRowSelect(3));
  EXPECT_EQ(G.GetSelectedRowList()->GetCount(), 0);
  EXPECT_FALSE(Reported);
}

TEST(StructureSelection, IndicesOutsideTheGridRaise) {
  VIduZozezuVodu G(nullptr);
  G.SetRowCount(10);
  // Hiding row 4 leaves 9 shown rows, but selection indices are real rows, so 9 is still valid and
  // 10 is the first invalid one.
  G.HideRow(4);  // 9 shown + 1 hidden: rows 0..9 are valid
  G.GetMouseActions()->SetDisjunctRowSelect(true);
  EXPECT_NO_THROW(G.GetRowSelect(9));
  struct {
    std::function<void()> Call;
    const char* Message;
  } Cases[] = {
      {[&] { G.GetRowSelect(10); }, "Invalid row accessed"},
      {[&] { G.SetRowSelect(-1, true); }, "Invalid row accessed"},
      {[&] { G.GetColSelect(-1); }, "Invalid column accessed"},
      {[&] { G.SetColSelect(G.GetColCount(), true); }, "Invalid column accessed"},
  };
  // Each call must raise EDidAvovError with exactly the listed message; returning normally records
  // a failure that names the expected message.
  for (auto& C : Cases) {
    try {
      C.Call();
      ADD_FAILURE() << C.Message;
    } catch (const EDidAvovError& E) {
      EXPECT_EQ(E.Message, C.Message);
    }
  }
}

TEST(StructureSelection, WithoutDisjunctModeTheRangeAnswers) {
  VIduZozezuVodu G(nullptr);
  // Selects two rows starting at row 3 (rows 3 and 4), across columns 1 to ColCount - 1.
  G.SelectRows(3, 2);
  TGridRect S = G.GetSelectionEx();
  EXPECT_EQ(S.Left, 1);
  EXPECT_EQ(S.Right, G.GetColCount() - 1);
  EXPECT_TRUE(G.GetRowSelect(4));
  EXPECT_FALSE(G.GetRowSelect(5));
  EXPECT_EQ(G.GetRowSelectCount(), 2);
  G.SelectCols(2, 2);
  EXPECT_EQ(G.GetColSelectCount(), 2);
  // The results show the arguments are left, right, top and bottom: Left 1, Right 3, Top 2, Bottom
  // 5, with the current cell left at the bottom-right corner (3, 5).
  G.SelectRange(1, 3, 2, 5);
  S = G.GetSelectionEx();
  EXPECT_EQ(TPoint(S.Left, S.Top), TPoint(1, 2));
  EXPECT_EQ(TPoint(S.Right, S.Bottom), TPoint(3, 5));
  EXPECT_EQ(TPoint(G.GetCol(), G.GetRow()), TPoint(3, 5));  // the range ends at the current cell
  // SetRowEx copies the range into the flags once the mode is on.
  G.GetMouseActions()->SetDisjunctRowSelect(true);
  // With the disjunct mode on, moving to row 6 leaves only that row flagged, so the count is 1.
  G.SetRowEx(6);
  EXPECT_TRUE(G.GetRowSelect(6));
  EXPECT_EQ(G.GetRowSelectCount(), 1);
}

TEST(StructureSelection, DisjunctColumns) {
  TCountingGrid G(nullptr);
  G.GetMouseActions()->SetDisjunctColSelect(true);
  // Three columns are counted from a start of 2, so the default grid here has 5 columns and only
  // columns 2 to 4 are flagged.
  G.SelectCols(2, 10);  // stops at ColCount
  EXPECT_EQ(G.GetColSelectCount(), 3);
  // Unflagging column 3 leaves columns 2 and 4; ClearColSelect then repaints just those two, in
  // ascending order.
  G.UnSelectCols(3, 1);
  EXPECT_EQ(G.GetColSelectCount(), 2);
  G.ColRepaints.clear();
  G.ClearColSelect();
  EXPECT_EQ(G.ColRepaints, (std::vector<int>{2, 4}));
  EXPECT_EQ(G.GetColSelectCount(), 0);
}

// Copying the range into the flags visits the normal rows and columns of the
// range, or all of them (clearing those outside) with the all flag.
TEST(StructureSelection, RangeCopiedIntoTheFlags) {
  VIduZozezuVodu G(nullptr);
  G.SetColCount(6);
  G.GetMouseActions()->SetDisjunctRowSelect(true);
  G.GetMouseActions()->SetDisjunctColSelect(true);
  // Rows 0 and 8 and columns 0 and 5 are flagged first, all outside the range, to show whether the
  // copy keeps or clears them.
  for (int r : {0, 8}) G.SetRowSelect(r, true);
  for (int c : {0, 5}) G.SetColSelect(c, true);
  // Covers columns 1 to 3 and rows 2 to 3.
  G.SetSelection(TGridRect{1, 2, 3, 3});
  // With false, the range is added to the existing flags: rows 2 and 3 are appended after 0 and 8,
  // and columns 1 to 3 join 0 and 5 for a count of 5.
  G.SelectToRowSelect(false);
  G.SelectToColSelect(false);
  EXPECT_EQ(ListOf(G.GetSelectedRowList()), (std::vector<int>{0, 8, 2, 3}));
  EXPECT_EQ(G.GetColSelectCount(), 5);
  // With true, every normal row and column is visited and those outside the range are cleared: row
  // 8 and column 5 go, while fixed row 0 and fixed column 0 keep their flags, which leaves 4
  // columns.
  G.SelectToRowSelect(true);
  G.SelectToColSelect(true);
  EXPECT_EQ(ListOf(G.GetSelectedRowList()), (std::vector<int>{0, 2, 3}));  // fixed row 0 left alone
  EXPECT_TRUE(G.GetColSelect(0));
  EXPECT_FALSE(G.GetColSelect(5));
  EXPECT_EQ(G.GetColSelectCount(), 4);
}

namespace {

// Records each repainted cell as a pair and only counts row and column repaints, so header-cell
// repaints can be checked on their own.
struct TCellRepaintGrid : VIduZozezuVodu {
  using VIduZozezuVodu::VIduZozezuVodu;
  std::vector<std::pair<int, int>> Cells;
  int Rows = 0, Cols = 0;
  void RepaintCell(int ACol, int ARow) override { Cells.push_back({ACol, ARow}); }
  void RepaintRow(int) override { ++Rows; }
  void RepaintCol(int) override { ++Cols; }
};

}  // namespace

TEST(StructureSelection, ActiveCellHeaderRepaints) {
  TCellRepaintGrid G(nullptr);
  G.SetColCount(6);
  G.SetRowCount(6);
  G.SetFixedRows(2);
  G.SetFixedCols(2);
  // With two fixed rows and columns, the cells (3, 4) and (5, 2) repaint their headers in the last
  // fixed row (row 1) and the last fixed column (column 1).
  G.UpdateActiveCells(3, 4, 5, 2);
  using PV = std::vector<std::pair<int, int>>;
  EXPECT_EQ(G.Cells, (PV{{3, 1}, {5, 1}, {1, 4}, {1, 2}}));
  // Without the active-cell display, a selection change repaints no row or column.
  G.SetSelectionEx(TGridRect{2, 2, 3, 3});
  EXPECT_EQ(G.Rows + G.Cols, 0);
  G.SetActiveCellShow(true);
  // With the display on, growing the selection from 2..3 to 2..4 repaints one row and one column.
  G.SetSelectionEx(TGridRect{2, 2, 4, 4});
  EXPECT_EQ(G.Rows, 1);
  EXPECT_EQ(G.Cols, 1);
  G.SetFixedRows(0);
  G.SetFixedCols(0);
  G.Cells.clear();
  // Without fixed rows or columns there is no header to repaint.
  G.UpdateActiveCells(3, 4, 5, 2);
  EXPECT_TRUE(G.Cells.empty());
}

TEST(StructureSelection, ModifiedRows) {
  VIduZozezuVodu G(nullptr);
  EXPECT_FALSE(G.GetRowModified(7));
  G.SetRowModified(7, true);
  EXPECT_TRUE(G.GetRowModified(7));
  EXPECT_EQ(G.ModifiedRowCount(), 1);
  // A negative row is ignored both when set and when read, so the count stays 1.
  G.SetRowModified(-1, true);  // ignored
  EXPECT_FALSE(G.GetRowModified(-1));
  EXPECT_EQ(G.ModifiedRowCount(), 1);
  // The flag follows its row when rows above it go.
  G.RemoveRows(2, 2);
  EXPECT_TRUE(G.GetRowModified(5));
  EXPECT_FALSE(G.GetRowModified(7));
  TShowModified M;
  M.SetColor(0x123456);
  M.Enabled = true;
  G.SetShowModified(&M);
  EXPECT_EQ(G.GetShowModified()->GetColor(), 0x123456);
  EXPECT_TRUE(G.GetShowModified()->Enabled);
}

// A rect with a negative coordinate returns without invalidating anything.
TEST(StructureSelection, RepaintRectWithANegativeCoordinateDoesNothing) {
  TCountingGrid G(nullptr);
  int Before = G.Invalidates;
  G.RepaintRect(TGridRect{-1, 1, 2, 2});
  EXPECT_EQ(G.Invalidates, Before);
  G.RepaintRect(TGridRect{1, 1, 2, 2});  // no window: the whole grid
  EXPECT_EQ(G.Invalidates, Before + 1);
}

// Scrolled sideways without fixed columns, a row's repaint still covers
// that row.
TEST(StructureSelection, RowRepaintOfAGridScrolledSideways) {
  // Resets the test window kernel before and after, so windows from this test do not carry into
  // others.
  TestResetKernel();
  TForm Form(nullptr);
  Form.SetBounds(0, 0, 400, 300);
  auto* G = new VIduZozezuVodu(&Form);
  G->SetParent(&Form);
  G->SetBounds(0, 0, 380, 280);
  G->SetFixedCols(0);
  G->SetColCount(20);
  G->SetRowCount(10);
  G->SetLeftCol(5);
  Form.Show();
  // Processes pending paints, so the update region is empty before the row repaint; the following
  // assert checks this.
  PumpUntilIdle();
  ASSERT_FALSE(GetUpdateRect(G->Handle(), nullptr, FALSE));
  G->RepaintRow(6);
  RECT U{};
  ASSERT_TRUE(GetUpdateRect(G->Handle(), &U, FALSE));
  // The update rect must cover row 6 at the scrolled left column vertically and start at or left
  // of it, so the repaint follows the horizontal scroll.
  const TRect Row = G->CellRect(G->GetLeftCol(), 6);
  EXPECT_LE(U.top, Row.top);
  EXPECT_GE(U.bottom, Row.bottom);
  EXPECT_LE(U.left, Row.left);
  TestResetKernel();
}

TEST(StructureSelection, SwapCellsMovesTextAndProperties) {
  VIduZozezuVodu G(nullptr);
  G.SetCells(1, 1, "checked");
  // Makes cell (1, 1) a checkbox, so the swap must move the cell type along with the text.
  G.CreateCellGraphic(1, 1)->SetCheckBox(true, false, false, haLeft, vaTop);
  G.SetCells(2, 2, "plain");
  G.SwapCells(TPoint(1, 1), TPoint(2, 2));
  EXPECT_EQ(G.GetCells(1, 1), "plain");
  EXPECT_EQ(G.GetCells(2, 2), "checked");
  EXPECT_EQ(G.GetCellType(2, 2), ctCheckBox);
  EXPECT_NE(G.GetCellType(1, 1), ctCheckBox);
  CheckMerges(G);
}

// Rows 1, 2, 3 and 5 selected in a grid of 8 rows.
struct TSelEditCase {
  const char* Name;
  bool Disjunct;
  std::function<void(VIduZozezuVodu&)> Edit;
  std::vector<AnsiString> Expect;
  int Hidden;
};

TEST(StructureSelection, EditsByTheSelection) {
  const TSelEditCase Cases[] = {
      {"remove selected", true, [](VIduZozezuVodu& G) { G.RemoveSelectedRows(); }, {"0", "4", "6", "7"}, 0},
      {"remove unselected", true, [](VIduZozezuVodu& G) { G.RemoveUnSelectedRows(); }, {"0", "1", "2", "3", "5"}, 0},
      {"hide selected", true, [](VIduZozezuVodu& G) { G.HideSelectedRows(); }, {"0", "4", "6", "7"}, 4},
      {"hide unselected", true, [](VIduZozezuVodu& G) { G.HideUnSelectedRows(); }, {"0", "1", "2", "3", "5"}, 3},
      {"clear selected", true, [](VIduZozezuVodu& G) { G.ClearSelection(); },
       {"0", "", "", "", "4", "", "6", "7"}, 0},
      // The range 1..3 stands for the selection without the disjunct mode.
      {"remove range", false, [](VIduZozezuVodu& G) { G.RemoveSelectedRows(); }, {"0", "4", "5", "6", "7"}, 0},
      {"hide range", false, [](VIduZozezuVodu& G) { G.HideSelectedRows(); }, {"0", "4", "5", "6", "7"}, 3},
      {"clear range", false, [](VIduZozezuVodu& G) { G.ClearSelection(); },
       {"0", "", "", "", "4", "5", "6", "7"}, 0},
  };
  for (const auto& C : Cases) {
    SCOPED_TRACE(C.Name);
    VIduZozezuVodu G(nullptr);
    Number(G, 8);
    if (C.Disjunct) {
      G.GetMouseActions()->SetDisjunctRowSelect(true);
      for (int r : {1, 2, 3, 5}) G.SetRowSelect(r, true);
    } else {
      // The range covers rows 1 to 3 only, so row 5 takes part in no range edit; the clear empties
      // columns 1 to 4 of those rows.
      G.SetSelection(TGridRect{1, 1, 4, 3});
    }
    C.Edit(G);
    EXPECT_EQ(Column1(G), C.Expect);
    EXPECT_EQ(G.NumHiddenRows(), C.Hidden);
    CheckHidden(G);
  }
}

// A grid shrunk to the header it always keeps has no normal row: the
// header survives every edit of normal rows, selected or not.
TEST(StructureSelection, EditsOfNormalRowsLeaveTheKeptHeader) {
  const std::pair<const char*, std::function<void(VIduZozezuVodu&)>> Cases[] = {
      {"remove selected", [](VIduZozezuVodu& G) { G.RemoveSelectedRows(); }},
      {"remove unselected", [](VIduZozezuVodu& G) { G.RemoveUnSelectedRows(); }},
      {"hide selected", [](VIduZozezuVodu& G) { G.HideSelectedRows(); }},
      {"hide unselected", [](VIduZozezuVodu& G) { G.HideUnSelectedRows(); }},
      {"clear selected", [](VIduZozezuVodu& G) { G.ClearSelection(); }},
      {"auto number", [](VIduZozezuVodu& G) { G.AutoNumberCol(1); }},
  };
  for (const auto& [Name, Edit] : Cases) {
    for (bool Selected : {false, true}) {
      SCOPED_TRACE(testing::Message() << Name << (Selected ? " (header flagged)" : ""));
      VIduZozezuVodu G(nullptr);
      // The grid keeps its header row, and SetRowCountEx(1) leaves that header as the only row;
      // each edit, with the header flagged or not, must keep one row, hide nothing and keep its
      // text.
      G.SetFixedRowAlways(true);
      G.SetRowCountEx(1);
      G.SetCells(1, 0, "hdr");
      G.GetMouseActions()->SetDisjunctRowSelect(true);
      G.SetRowSelect(0, Selected);
      Edit(G);
      EXPECT_EQ(G.GetRowCount(), 1);
      EXPECT_EQ(G.NumHiddenRows(), 0);
      EXPECT_EQ(G.GetCells(1, 0), "hdr");
    }
  }
}

TEST(StructureSelection, RemovedRowsTakeTheirFlagsAlong) {
  VIduZozezuVodu G(nullptr);
  Number(G, 8);
  G.GetMouseActions()->SetDisjunctRowSelect(true);
  G.SetRowSelect(6, true);
  G.SetRowSelect(3, true);
  // Removes rows 1 and 2: the flag on 6 moves to 4 and the flag on 3 moves to 1, in their original
  // list order.
  G.RemoveRows(1, 2);
  EXPECT_TRUE(G.GetRowSelect(4));
  EXPECT_TRUE(G.GetRowSelect(1));
  EXPECT_EQ(ListOf(G.GetSelectedRowList()), (std::vector<int>{4, 1}));
  // Row 1 goes with its flag, and the remaining flag moves from 4 to 3.
  G.RemoveRows(1, 1);
  EXPECT_EQ(ListOf(G.GetSelectedRowList()), (std::vector<int>{3}));
}

TEST(StructureSelection, ColumnEditsByTheSelection) {
  VIduZozezuVodu G(nullptr);
  G.SetColCount(6);
  for (int c = 0; c < 6; ++c) G.SetCells(c, 0, std::to_string(c));
  G.GetMouseActions()->SetDisjunctColSelect(true);
  G.SetColSelect(2, true);
  G.SetColSelect(4, true);
  // Columns 0, 1, 3 and 5 remain, so column 2 now holds "3", and no flags are left.
  G.RemoveSelectedCols();
  ASSERT_EQ(G.GetColCount(), 4);
  EXPECT_EQ(G.GetCells(2, 0), "3");
  EXPECT_EQ(G.GetColSelectCount(), 0);
  G.SetColSelect(2, true);
  // Only column 2 ("3") is flagged, yet two columns remain: fixed column 0 stays, and "3" moves to
  // column 1.
  G.RemoveUnSelectedCols();
  ASSERT_EQ(G.GetColCount(), 2);
  EXPECT_EQ(G.GetCells(1, 0), "3");
  EXPECT_EQ(G.GetColSelectCount(), 0);
}
