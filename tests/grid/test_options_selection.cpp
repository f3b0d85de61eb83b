// Selection queries: what is selected, the selection as text, the disjunct
// cell list, the counts and the rich text conversions.
#include <gtest/gtest.h>

#include <vector>

#include "grid/viduzozezuvodu.h"
#include "platform/comctrls/comctrls_richedit.h"

namespace {

// Every test starts with 5 columns and 6 rows; the checks treat column 0 and row 0 as fixed.
struct SelFixture : ::testing::Test {
  VIduZozezuVodu G{nullptr};
  void SetUp() override {
    G.SetColCount(5);
    G.SetRowCount(6);
  }
};

}  // namespace

TEST_F(SelFixture, FixedCellsAreNeverSelected) {
  G.SetOptions(G.GetOptions() | goRowSelect);
  G.SetSelectionEx(TGridRect{1, 2, 4, 2});
  // With row select, the fixed column of a selected row still does not count as selected.
  EXPECT_FALSE(G.IsSelected(0, 2));
  EXPECT_TRUE(G.IsSelected(1, 2));
  EXPECT_FALSE(G.IsSelected(1, 0));
  EXPECT_FALSE(G.IsSelected(1, 3));
  G.GetMouseActions()->SetDisjunctRowSelect(true);
  G.SetRowSelect(4, true);
  EXPECT_TRUE(G.IsSelected(2, 4));
  EXPECT_FALSE(G.IsSelected(0, 4));
  // Once disjunct row select is on, only rows marked with SetRowSelect count, and the earlier
  // rectangle row 2 no longer does.
  EXPECT_FALSE(G.IsSelected(2, 2));
}

TEST_F(SelFixture, SelectedTextJoinsCellsWithTabsAndRowsWithCrLf) {
  G.SetCells(1, 1, "a");
  G.SetCells(2, 1, "b");
  G.SetCells(1, 2, "c");
  G.SetCells(2, 2, "d");
  G.SetSelectionEx(TGridRect{1, 1, 2, 2});
  EXPECT_EQ(G.SelectedText(), "a\tb\r\nc\td");
  G.SetCells(2, 2, "{\\rtf1\\ansi rich d}");
  // A rich text cell is copied as its plain words.
  EXPECT_EQ(G.SelectedText(), "a\tb\r\nc\trich d");
  G.SetCells(1, 1, "two\r\nlines");
  G.SetSelectionEx(TGridRect{1, 1, 1, 1});
  // A single cell's own line breaks are copied unchanged.
  EXPECT_EQ(G.SelectedText(), "two\r\nlines");
  G.CopyLineFeedsAsCSV = true;
  G.SetMultilinecells(true);
  // CopyLineFeedsAsCSV together with multiline cells changes how embedded line breaks are written.
  EXPECT_NE(G.SelectedText(), "two\r\nlines");
}

TEST_F(SelFixture, DisjunctRowsAreSeparatedWhateverTheRectangleBottom) {
  for (int r = 1; r < 6; ++r) G.SetCells(1, r, std::string("r").append(std::to_string(r)));
  G.GetMouseActions()->SetDisjunctRowSelect(true);
  G.SetRowSelect(2, true);
  G.SetRowSelect(5, true);
  G.SetRowSelect(3, true);
  for (int Bottom : {1, 3, 5}) {
    G.SetSelectionEx(TGridRect{1, 1, 1, Bottom});
    // Rows come out in ascending order, not in the order they were marked, and the rectangle's
    // bottom plays no part.
    EXPECT_EQ(G.SelectedText(), "r2\r\nr3\r\nr5") << Bottom;
  }
}

TEST_F(SelFixture, CountsOfRowsAndColumns) {
  // The rectangle is given bottom up; the counts and GetSelectedRow still run from row 2 to row 4.
  G.SetSelectionEx(TGridRect{1, 4, 3, 2});
  EXPECT_EQ(G.GetSelectedRowCount(), 3);
  EXPECT_EQ(G.GetSelectedColCount(), 3);
  EXPECT_EQ(G.GetSelectedRow(0), 2);
  EXPECT_EQ(G.GetSelectedRow(2), 4);
  // An index past the selected rows gives -1.
  EXPECT_EQ(G.GetSelectedRow(3), -1);
  // The merged cell at 1,1 covers three columns and two rows, so selecting that one cell counts as
  // 3 by 2.
  G.MergeCells(1, 1, 3, 2);
  G.SetSelectionEx(TGridRect{1, 1, 1, 1});
  EXPECT_EQ(G.GetSelectedColCount(), 3);
  EXPECT_EQ(G.GetSelectedRowCount(), 2);
  G.GetMouseActions()->SetDisjunctRowSelect(true);
  G.SetRowSelect(4, true);
  G.SetRowSelect(2, true);
  EXPECT_EQ(G.GetSelectedRowCount(), 2);
  // Disjunct rows are indexed in the order they were marked, so row 4 comes first.
  EXPECT_EQ(G.GetSelectedRow(0), 4);
  EXPECT_EQ(G.GetSelectedRow(2), -1);
}

TEST_F(SelFixture, DisjunctCellList) {
  G.SetSelectionEx(TGridRect{2, 3, 2, 3});
  // The current cell is set to the selected cell, so the list holds that one cell.
  G.SetCol(2);
  G.SetRow(3);
  EXPECT_EQ(G.GetSelectedCellsCount(), 1);
  EXPECT_EQ(G.GetSelectedCell(0).X, 2);
  EXPECT_EQ(G.GetSelectedCell(0).Y, 3);
  G.SetSelectionEx(TGridRect{1, 1, 2, 2});
  EXPECT_EQ(G.GetSelectedCellsCount(), 4);  // cleared first without DisjunctCellSelect

  G.GetMouseActions()->SetDisjunctCellSelect(true);
  G.SetSelectedCells(4, 5, true);
  G.SetSelectedCells(4, 5, true);
  // The four cells of the earlier rectangle stay, and the repeated add of 4,5 counts once.
  EXPECT_EQ(G.GetSelectedCellsCount(), 5);  // keeps earlier entries, adds none twice
  EXPECT_TRUE(G.GetSelectedCells(4, 5));
  EXPECT_FALSE(G.GetSelectedCells(3, 5));
  G.SetSelectedCells(4, 5, false);
  EXPECT_FALSE(G.GetSelectedCells(4, 5));
  G.ClearSelectedCells();
  // Clearing resets the selection to start at the first normal column.
  EXPECT_EQ(G.GetSelectionEx().Left, G.GetFixedCols());
  EXPECT_FALSE(G.GetSelectedCells(1, 1));
}

TEST_F(SelFixture, RichTextRoundTrip) {
  TRichEdit Rich(nullptr);
  // Even an empty rich edit stores a value that starts with the rich text header.
  G.RichToCell(1, 1, &Rich);
  AnsiString Empty = G.GetCells(1, 1);
  EXPECT_EQ(Empty.rfind("{\\rtf", 0), 0u) << Empty;
  Rich.GetLines()->SetText("hello");
  G.RichToCell(2, 1, &Rich);
  AnsiString Stored = G.GetCells(2, 1);
  EXPECT_EQ(Stored.rfind("{\\rtf", 0), 0u);
  G.SetSelectionEx(TGridRect{2, 1, 2, 1});
  // The stored rich text comes back as plain words when copied.
  EXPECT_EQ(G.SelectedText(), "hello");
}

TEST_F(SelFixture, CursorAndModifiedRows) {
  G.SetCursorEx(-11);
  EXPECT_EQ(G.GetCursorEx(), -11);
  // SetCursorEx also sets the plain cursor.
  EXPECT_EQ(G.GetCursor(), -11);
  G.GetShowModified()->Enabled = true;
  G.SetRowModified(3, true);
  G.ClearModifiedRows();
  EXPECT_EQ(G.ModifiedRowCount(), 0);
}

// A rectangle dragged backwards selects the same cells as dragged forwards.
TEST_F(SelFixture, BackwardsRectangleSelectsItsCells) {
  // The corners are swapped in both directions, yet columns 1 to 3 and rows 2 to 4 are selected.
  G.SetSelectionEx(TGridRect{3, 4, 1, 2});
  EXPECT_TRUE(G.GetSelectedCells(2, 3));
  EXPECT_FALSE(G.GetSelectedCells(4, 3));
  EXPECT_TRUE(G.IsSelected(2, 3));
  EXPECT_FALSE(G.IsSelected(2, 5));
  G.SetSelectionEx(TGridRect{1, 4, 3, 2});
  EXPECT_EQ(G.GetSelectedRow(0), 2);
  EXPECT_EQ(G.GetSelectedRow(3), -1);
}

TEST_F(SelFixture, CountsWidenByAMergedCellAtTheEnd) {
  G.SetColCount(6);
  G.MergeCells(2, 1, 3, 1);  // columns 2..4
  G.SetSelectionEx(TGridRect{1, 1, 2, 1});
  // The selection ends in the merged cell at column 2, so the count runs on to column 4: 1 to 4
  // gives 4.
  EXPECT_EQ(G.GetSelectedColCount(), 4);
  G.MergeCells(1, 3, 1, 3);  // rows 3..5
  G.SetSelectionEx(TGridRect{1, 2, 1, 3});
  // Rows 2 to 3 end in the merged cell, so the count runs on to row 5: 4 rows.
  EXPECT_EQ(G.GetSelectedRowCount(), 4);
  G.SetSelectionEx(TGridRect{1, 3, 1, 5});
  // When the merged cell already lies inside the selection, nothing is added.
  EXPECT_EQ(G.GetSelectedRowCount(), 3);
}

TEST_F(SelFixture, RowSelectTextTakesEntireRowsForOle) {
  for (int r = 0; r < 6; ++r)
    for (int c = 0; c < 5; ++c) G.SetCells(c, r, std::to_string(c) + std::to_string(r));
  G.SetOptions(G.GetOptions() | goRowSelect);
  G.GetDragDropSettings()->OleEntireRows = true;
  G.SetSelectionEx(TGridRect{1, 2, 4, 2});
  // With OLE entire rows, the text also takes fixed column 0, so it begins with "02".
  EXPECT_EQ(G.SelectedText(), "02\t12\t22\t32\t42");
}

TEST_F(SelFixture, CurrentCellInAMergedAreaAndRowQueries) {
  G.SetCells(1, 1, "base");
  G.SetCells(2, 2, "inner");
  G.MergeCells(1, 1, 2, 2);
  G.SetCol(2);
  G.SetRow(2);
  // Cell 2,2 lies inside the merged area, so the current cell reads the base cell at 1,1.
  EXPECT_EQ(G.GetCurrentCell(), "base");
  EXPECT_EQ(G.GetCurrentDisplCell(), "base");
  G.SetCurrentCell("new");
  EXPECT_EQ(G.GetCells(1, 1), "new");
  // GetGridCell reads the covered cell's own stored text, which the merge left untouched.
  EXPECT_EQ(G.GetGridCell(2, 2), "inner");
  G.SetCells(3, 3, "<b>bo</b>ld &amp;");
  // The tags are stripped, but the entity stays as written.
  EXPECT_EQ(G.GetStrippedCell(3, 3), "bold &amp;");
  TRichEdit Rich(nullptr);
  Rich.GetLines()->SetText("hello");
  G.CellToRich(4, 4, &Rich);
  // Loading an empty cell into the rich edit clears its earlier text.
  EXPECT_EQ(Rich.GetLines()->GetCount(), 0);
  bool Can = false;
  G.QueryAddRow(Can);
  // Without a handler, QueryAddRow leaves Can false as it came in.
  EXPECT_FALSE(Can);
  G.OnCanInsertRow = [](TObject*, int ARow, bool& C) { C = ARow == 3; };
  Can = false;
  G.QueryInsertRow(3, Can);
  EXPECT_TRUE(Can);
  G.ClearSelectedCells();
  TGridRect S = G.GetSelectionEx();
  // The selection collapses to the single cell 1,1, which is both the first normal cell and the
  // base of the merged current cell.
  EXPECT_EQ(S.Left, 1);
  EXPECT_EQ(S.Right, 1);
  EXPECT_EQ(S.Top, 1);
  EXPECT_EQ(S.Bottom, 1);
}
