// What the grid answers about its selection: which cells are selected in
// each selection mode, the selection as text (tabs and line breaks, RTF,
// multi-line and wide cells), the disjunct cell list, the counts of
// selected columns and rows, the current cell's text views, the rich edit
// conversions and the add and insert row questions.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "grid/radoriz.h"
#include "grid/viduzozezuvodu.h"
#include "platform/comctrls/comctrls_richedit.h"
#include "platform/forms/forms.h"
#include "platform/windows/winkernel_testing.h"
#include "platform/windows/winuser.h"
#include "tests/grid/counting_grid.h"
#include "tests/grid/shown_grid.h"

namespace {

struct TCellCountingGrid : TCountingGrid {
  using TCountingGrid::TCountingGrid;
  std::vector<std::pair<int, int>> CellRepaints;
  void RepaintCell(int ACol, int ARow) override {
    CellRepaints.emplace_back(ACol, ARow);
    VIduZozezuVodu::RepaintCell(ACol, ARow);
  }
};

// A 5 x 6 grid (one fixed row and column), "r<row>c<col>" in every cell.
class Selection : public ::testing::Test {
protected:
  void SetUp() override {
    G.SetColCount(5);
    G.SetRowCount(6);
    for (int r = 0; r < 6; ++r)
      for (int c = 0; c < 5; ++c) G.SetGridCell(c, r, "r" + std::to_string(r) + "c" + std::to_string(c));
  }
  void Select(int L, int T, int R, int B) { G.SetSelectionEx(TGridRect{L, T, R, B}); }
  std::set<std::pair<int, int>> CellList() {
    std::set<std::pair<int, int>> S;
    const int N = G.GetSelectedCellsCount();
    for (int i = 0; i < N; ++i) S.emplace(G.GetSelectedCell(i).X, G.GetSelectedCell(i).Y);
    return S;
  }
  TCellCountingGrid G{nullptr};
};

using Cells = std::set<std::pair<int, int>>;

}  // namespace

TEST_F(Selection, IsSelectedInEachMode) {
  Select(1, 2, 2, 3);
  EXPECT_TRUE(G.IsSelected(1, 2));
  EXPECT_TRUE(G.IsSelected(2, 3));
  EXPECT_FALSE(G.IsSelected(3, 3));
  EXPECT_FALSE(G.IsSelected(1, 4));

  // Whole rows: the fixed column is still not selected.
  G.SetOptions(G.GetOptions() | goRowSelect);
  Select(1, 2, 4, 2);
  EXPECT_TRUE(G.IsSelected(4, 2));
  EXPECT_FALSE(G.IsSelected(0, 2));
  G.SetOptions(G.GetOptions() & ~goRowSelect);

  G.GetMouseActions()->SetDisjunctRowSelect(true);
  G.SetRowSelect(4, true);
  EXPECT_TRUE(G.IsSelected(1, 4));
  EXPECT_FALSE(G.IsSelected(0, 4));
  EXPECT_FALSE(G.IsSelected(1, 2));  // the rectangle no longer counts
  G.GetMouseActions()->SetDisjunctRowSelect(false);

  G.GetMouseActions()->SetDisjunctColSelect(true);
  G.SetColSelect(3, true);
  EXPECT_TRUE(G.IsSelected(3, 5));
  EXPECT_FALSE(G.IsSelected(3, 0));
  EXPECT_FALSE(G.IsSelected(2, 5));
}

// With persistent row selection the flags belong to real rows: a hidden row
// above shifts the displayed row that shows as selected.
TEST_F(Selection, PersistentRowSelectionFollowsRealRows) {
  G.GetMouseActions()->SetDisjunctRowSelect(true);
  G.GetMouseActions()->RowSelectPersistent = true;
  G.HideRow(2);
  G.SetRowSelect(4, true);  // real row 4, shown as row 3
  EXPECT_TRUE(G.IsSelected(1, 3));
  EXPECT_FALSE(G.IsSelected(1, 4));
  Select(1, 1, 2, 1);
  EXPECT_EQ(G.SelectedText(), "r4c1\tr4c2");
}

TEST_F(Selection, SelectedTextJoinsCellsWithTabsAndRowsWithLineBreaks) {
  G.SetGridCell(1, 1, "a");
  G.SetGridCell(2, 1, "b");
  G.SetGridCell(1, 2, "c");
  G.SetGridCell(2, 2, "d");
  Select(1, 1, 2, 2);
  EXPECT_EQ(G.SelectedText(), "a\tb\r\nc\td");
  Select(2, 2, 1, 1);  // dragged backwards
  EXPECT_EQ(G.SelectedText(), "a\tb\r\nc\td");
  Select(3, 4, 3, 4);
  EXPECT_EQ(G.SelectedText(), "r4c3");

  // Entire rows include the fixed column.
  G.SetOptions(G.GetOptions() | goRowSelect);
  G.GetDragDropSettings()->OleEntireRows = true;
  Select(1, 3, 4, 3);
  EXPECT_EQ(G.SelectedText(), "r3c0\tr3c1\tr3c2\tr3c3\tr3c4");
}

// The texts of the cells: the display hook applies, RTF gives its plain
// text, wide cells their characters, and multi-line texts go in the CSV
// form only when both switches ask for it.
TEST_F(Selection, SelectedTextOfEachKindOfCell) {
  EXPECT_FALSE(G.CopyLineFeedsAsCSV);
  struct Case {
    const char* Name;
    AnsiString Cell;
    bool Multi, CSV;
    AnsiString Text;
  } Cases[] = {
      {"rtf", "{\\rtf1\\ansi Hello \\b world\\b0}", false, false, "Hello world"},
      {"wide Cyrillic", EncodeWideStr(u"\u043f\u0440\u0438"), false, false, "\xD0\xBF\xD1\x80\xD0\xB8"},
      {"wide ASCII", EncodeWideStr(u"ab c"), false, false, "ab c"},
      {"wide starting with =", EncodeWideStr(u"=A1"), false, false, "=A1"},
      // A wide text is characters, never RTF.
      {"wide holding {\\", EncodeWideStr(u"a{\\b c}"), false, false, "a{\\b c}"},
      {"multi-line kept", "x\r\ny", true, false, "x\r\ny"},
      {"csv", "x\r\ny", true, true, "\"x\x0By\""},
      {"one-line cells: no csv", "x\r\ny", false, true, "x\r\ny"},
      {"wide multi-line csv", EncodeWideStr(u"x\r\ny"), true, true, "\"x\x0By\""},
  };
  for (const Case& C : Cases) {
    SCOPED_TRACE(C.Name);
    G.SetMultilinecells(C.Multi);
    G.CopyLineFeedsAsCSV = C.CSV;
    G.SetGridCell(2, 3, C.Cell);
    Select(2, 3, 2, 3);
    EXPECT_EQ(G.SelectedText(), C.Text);
  }
  G.SetMultilinecells(false);
  G.CopyLineFeedsAsCSV = false;
  G.OnGetDisplText = [](TObject*, int, int, AnsiString& V) { V += "!"; };
  Select(1, 1, 2, 1);
  EXPECT_EQ(G.SelectedText(), "r1c1!\tr1c2!");
}

// Shown columns: a hidden column's text stays out, also of entire rows.
TEST_F(Selection, SelectedTextSkipsHiddenColumns) {
  G.HideColumn(2);
  Select(1, 1, 2, 2);  // shown columns 1 and 2 are real columns 1 and 3
  EXPECT_EQ(G.SelectedText(), "r1c1\tr1c3\r\nr2c1\tr2c3");
  G.SetOptions(G.GetOptions() | goRowSelect);
  G.GetDragDropSettings()->OleEntireRows = true;
  Select(1, 4, 3, 4);
  EXPECT_EQ(G.SelectedText(), "r4c0\tr4c1\tr4c3\tr4c4");
}

// Disjunct rows give the selected rows, columns as the rectangle says, with
// a line break between rows and none after the last, wherever the
// rectangle's bottom lies.
TEST_F(Selection, SelectedTextOfDisjunctRows) {
  G.GetMouseActions()->SetDisjunctRowSelect(true);
  G.SetRowSelect(2, true);
  G.SetRowSelect(4, true);
  for (int Bottom : {1, 2, 4, 5}) {
    SCOPED_TRACE(Bottom);
    Select(2, Bottom, 3, Bottom);
    EXPECT_EQ(G.SelectedText(), "r2c2\tr2c3\r\nr4c2\tr4c3");
  }
}

TEST_F(Selection, DisjunctCellList) {
  // Without disjunct cells the list is the rectangle, rebuilt each time.
  Select(2, 3, 2, 3);
  EXPECT_EQ(CellList(), (Cells{{2, 3}}));
  EXPECT_EQ(G.GetSelectedCellsCount(), 1);
  Select(1, 1, 2, 3);
  EXPECT_EQ(CellList(), (Cells{{1, 1}, {2, 1}, {1, 2}, {2, 2}, {1, 3}, {2, 3}}));
  EXPECT_TRUE(G.GetSelectedCells(2, 2));
  EXPECT_FALSE(G.GetSelectedCells(3, 2));

  // With them, entries stay and the current cell joins them once.
  G.GetMouseActions()->SetDisjunctCellSelect(true);
  G.ClearSelectedCells();
  EXPECT_EQ(G.GetSelectionEx(), (TGridRect{1, 1, 1, 1}));
  G.CellRepaints.clear();
  G.SetSelectedCells(3, 4, true);
  G.SetSelectedCells(3, 4, true);
  EXPECT_EQ(G.CellRepaints.front(), std::make_pair(3, 4));
  EXPECT_TRUE(G.GetSelectedCells(3, 4));
  EXPECT_FALSE(G.GetSelectedCells(2, 2));  // the rectangle no longer counts
  Select(2, 5, 2, 5);
  EXPECT_EQ(G.GetSelectedCellsCount(), 2);
  EXPECT_EQ(G.GetSelectedCellsCount(), 2);
  EXPECT_EQ(CellList(), (Cells{{3, 4}, {2, 5}}));
  G.SetSelectedCells(3, 4, false);
  EXPECT_FALSE(G.GetSelectedCells(3, 4));
  const int Before = G.Invalidates;
  G.ClearSelectedCells();
  EXPECT_GT(G.Invalidates, Before);
  EXPECT_FALSE(G.GetSelectedCells(2, 5));
}

// Rows past 32767 read back unsigned from the packed entries.
TEST_F(Selection, PackedCellsReadBackUnsigned) {
  G.SetRowCount(40010);
  G.GetMouseActions()->SetDisjunctCellSelect(true);
  G.SetSelectedCells(4, 40005, true);
  EXPECT_TRUE(G.GetSelectedCells(4, 40005));
  EXPECT_EQ(G.GetSelectedCell(0), (TGridCoord{4, 40005}));
}

TEST_F(Selection, SelectedColumnAndRowCounts) {
  struct Case {
    const char* Name;
    TGridRect Sel;
    int Cols, Rows;
  } Cases[] = {
      {"one cell", {2, 2, 2, 2}, 1, 1},
      {"block", {1, 2, 3, 4}, 3, 3},
      {"dragged backwards", {3, 4, 1, 2}, 3, 3},
  };
  for (const Case& C : Cases) {
    SCOPED_TRACE(C.Name);
    G.SetSelectionEx(C.Sel);
    EXPECT_EQ(G.GetSelectedColCount(), C.Cols);
    EXPECT_EQ(G.GetSelectedRowCount(), C.Rows);
  }
  Select(1, 2, 1, 4);
  EXPECT_EQ((std::vector<int>{G.GetSelectedRow(0), G.GetSelectedRow(2), G.GetSelectedRow(3)}),
            (std::vector<int>{2, 4, -1}));

  G.GetMouseActions()->SetDisjunctRowSelect(true);
  G.SetRowSelect(5, true);
  G.SetRowSelect(2, true);
  EXPECT_EQ(G.GetSelectedRowCount(), 2);
  EXPECT_EQ((std::vector<int>{G.GetSelectedRow(0), G.GetSelectedRow(1), G.GetSelectedRow(2)}),
            (std::vector<int>{5, 2, -1}));
  G.GetMouseActions()->SetDisjunctRowSelect(false);
  G.GetMouseActions()->SetDisjunctColSelect(true);
  G.SetColSelect(1, true);
  G.SetColSelect(3, true);
  EXPECT_EQ(G.GetSelectedColCount(), 2);
}

// A merged cell at the selection's corner counts its whole span.
TEST_F(Selection, CountsOverMergedCells) {
  G.MergeCells(1, 1, 3, 2);  // columns 1 to 3, rows 1 and 2
  Select(1, 1, 1, 1);
  EXPECT_EQ(G.GetSelectedColCount(), 3);
  EXPECT_EQ(G.GetSelectedRowCount(), 2);
  G.SplitCells(1, 1);
  G.MergeCells(3, 3, 2, 2);  // columns 3 and 4, rows 3 and 4
  Select(1, 3, 3, 3);        // ends on the merged cell's left edge
  EXPECT_EQ(G.GetSelectedColCount(), 4);
  G.SplitCells(3, 3);
  G.MergeCells(1, 4, 1, 2);  // rows 4 and 5 of column 1
  Select(1, 2, 1, 4);        // ends on the merged cell's top
  EXPECT_EQ(G.GetSelectedRowCount(), 4);
}

// The area between the two corner cells is invalidated, nothing else.
TEST(SelectionRepaint, InvalidateGridRectCoversTheCornerCells) {
  TForm* Form = OpenTestForm(400, 300);
  VIduZozezuVodu* G = PlaceGrid(Form, 400, 300, 5, 6);
  ShowTestForm(Form, G);
  RECT U;
  ASSERT_FALSE(GetUpdateRect(G->Handle(), &U, FALSE));
  G->InvalidateGridRect(TGridRect{1, 2, 3, 4});
  ASSERT_TRUE(GetUpdateRect(G->Handle(), &U, FALSE));
  const TRect A = G->CellRect(1, 2), B = G->CellRect(3, 4);
  EXPECT_EQ(U, (RECT{A.left, A.top, B.right, B.bottom}));
  CloseTestForm(Form);
}

TEST_F(Selection, ClearModifiedRows) {
  G.SetRowModified(2, true);
  const int Before = G.Invalidates;
  G.ClearModifiedRows();
  EXPECT_FALSE(G.GetRowModified(2));
  EXPECT_GT(G.Invalidates, Before);
}

// The current cell's text views: raw or through the display hook, of the
// real column under a hidden one, of the base cell inside a merged area.
TEST_F(Selection, CurrentCellViews) {
  G.OnGetDisplText = [](TObject*, int, int, AnsiString& V) { V += "!"; };
  G.SetCol(2);
  G.SetRow(3);
  EXPECT_EQ(G.GetCurrentCell(), "r3c2");
  EXPECT_EQ(G.GetCurrentDisplCell(), "r3c2!");
  G.HideColumn(1);
  G.SetCol(1);  // shows real column 2
  EXPECT_EQ(G.GetCurrentCell(), "r3c2");
  EXPECT_EQ(G.GetCurrentDisplCell(), "r3c2!");
  G.UnHideColumn(1);
  G.OnGetDisplText = nullptr;

  G.MergeCells(2, 2, 2, 2);
  G.SetCol(3);
  G.SetRow(3);
  EXPECT_EQ(G.GetCurrentCell(), "r2c2");
  G.SetCurrentCell("set");
  EXPECT_EQ(G.GetGridCell(2, 2), "set");
  G.SetEditCell("edit");
  EXPECT_EQ(G.GetGridCell(2, 2), "edit");
  G.SetCol(4);
  G.SetRow(4);
  G.SetEditCell("plain");
  EXPECT_EQ(G.GetGridCell(4, 4), "plain");
}

TEST_F(Selection, StrippedCellDropsTags) {
  G.SetGridCell(1, 1, "<B>bold</B> and <FONT color=\"clred\">red</FONT>");
  EXPECT_EQ(G.GetStrippedCell(1, 1), "bold and red");
}

TEST_F(Selection, RichEditConversions) {
  TRichEdit Edit(nullptr);
  TRichEdit* RE = &Edit;
  RE->GetLines()->SetTextStr("text");
  G.SetGridCell(1, 1, "");
  G.CellToRich(1, 1, RE);
  EXPECT_EQ(RE->GetLines()->GetCount(), 0);
  G.RichToCell(1, 1, RE);  // an empty document is still RTF
  EXPECT_EQ(G.GetGridCell(1, 1).rfind("{\\rtf", 0), 0u) << G.GetGridCell(1, 1);
  Select(1, 1, 1, 1);
  EXPECT_EQ(G.SelectedText(), "");

  G.SetGridCell(1, 2, "{\\rtf1\\ansi round \\i trip\\i0}");
  G.CellToRich(1, 2, RE);
  EXPECT_EQ(RE->GetLines()->GetTextStr().substr(0, 10), "round trip");
  const AnsiString Rtf = G.RichToString(RE);
  EXPECT_EQ(Rtf.rfind("{\\rtf", 0), 0u);
  G.SetGridCell(1, 3, Rtf);
  Select(1, 3, 1, 3);
  EXPECT_EQ(G.SelectedText(), "round trip");
}

TEST_F(Selection, CursorAndRowQuestions) {
  G.SetCursorEx(crHandPoint);
  EXPECT_EQ(G.GetCursorEx(), crHandPoint);
  EXPECT_EQ(G.GetCursor(), crHandPoint);

  for (bool Start : {true, false}) {
    bool CanAdd = Start;
    G.QueryAddRow(CanAdd);
    EXPECT_EQ(CanAdd, Start);
  }
  TObject* From = nullptr;
  G.OnCanAddRow = [&](TObject* S, bool& CanAdd) {
    From = S;
    CanAdd = false;
  };
  bool CanAdd = true;
  G.QueryAddRow(CanAdd);
  EXPECT_FALSE(CanAdd);
  EXPECT_EQ(From, &G);

  int Asked = -1;
  G.OnCanInsertRow = [&](TObject*, int ARow, bool& CanInsert) {
    Asked = ARow;
    CanInsert = false;
  };
  bool CanInsert = true;
  G.QueryInsertRow(3, CanInsert);
  EXPECT_EQ(Asked, 3);
  EXPECT_FALSE(CanInsert);
}
