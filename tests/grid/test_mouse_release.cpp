// The release, double click and right button through the window's message
// path: header sort clicks, held cell buttons, fixed sizing, moves and the
// fixed-cell editor.
#include <algorithm>
#include <functional>

#include "grid/htmlhint.h"
#include "grid/viduzozezuvodu.h"
#include "grid/viduzozezuvodu_fixededit.h"
#include "platform/rtl/codepages.h"
#include "tests/grid/core_check.h"
#include "tests/grid/mouse_fixture.h"

namespace {

class Release : public MouseGrid {
protected:
  void SetUp() override {
    MouseGrid::SetUp();
    // Column 1 holds 3, 1, 5, 2, 4 from row 1 down: sorted it reads 1..5.
    const char* Values[] = {"3", "1", "5", "2", "4"};
    for (int r = 1; r < 6; ++r) G->SetGridCell(1, r, Values[r - 1]);
    G->GetSortSettings()->SetShow(true);
    G->OnClickSort = [this](TObject*, int C) { Log("sort", C, 0); };
  }
  std::string Column1() {
    std::string S;
    for (int r = 1; r < G->GetRowCount(); ++r) S += G->GetGridCell(1, r);
    return S;
  }
};

struct SortCase {
  const char* Name;
  int Rows;
  int PressRow;
  bool AutoSizeFirst;
  const char* Expected;
};
// Named in test output: without a printer GoogleTest dumps the case's bytes,
// padding included.
void PrintTo(const SortCase& C, std::ostream* Os) { *Os << C.Name; }

class SortClick : public Release, public ::testing::WithParamInterface<SortCase> {};

TEST_P(SortClick, SortsOnlyOnAPlainHeaderClick) {
  const SortCase& P = GetParam();
  G->SetRowCountEx(P.Rows);
  G->SetOptions(G->GetOptions() | goColSizing);
  if (P.AutoSizeFirst) {
    // A double click on the header border auto-sizes; its release must not sort.
    const TRect R = G->CellRect(1, 0);
    TestDoubleClick(At(R.right - 1, R.top + 5));
    PumpUntilIdle();
  } else {
    Down(Cell(1, P.PressRow));
    Up(Cell(1, 0));
  }
  EXPECT_EQ(Column1(), P.Expected) << P.Name;
}

INSTANTIATE_TEST_SUITE_P(Header, SortClick,
                         ::testing::Values(SortCase{"press and release in the sort row", 6, 0, false, "12345"},
                                           SortCase{"only two rows", 2, 0, false, "3"},
                                           SortCase{"pressed in another row", 6, 1, false, "31524"},
                                           SortCase{"auto-size double click", 6, 0, true, "31524"}),
                         [](const ::testing::TestParamInfo<SortCase>& I) { return "case" + std::to_string(I.index); });

// The sort settings that decide whether and how a header click sorts.
struct SortSettingCase {
  const char* Name;
  std::function<void(VIduZozezuVodu*)> Setup;
  int Col, Row;  // the header clicked
  const char* Expected;
};
void PrintTo(const SortSettingCase& C, std::ostream* Os) { *Os << C.Name; }

class SortSettingClick : public Release, public ::testing::WithParamInterface<SortSettingCase> {};

TEST_P(SortSettingClick, HeaderClickFollowsTheSettings) {
  const SortSettingCase& P = GetParam();
  // Column 0 orders the rows as column 1 does: c, a, e, b, d.
  const char* Keys[] = {"c", "a", "e", "b", "d"};
  for (int r = 1; r < 6; ++r) G->SetGridCell(0, r, Keys[r - 1]);
  P.Setup(G);
  ClickAt(Cell(P.Col, P.Row));
  EXPECT_EQ(Column1(), P.Expected) << P.Name;
}

void NoSettings(VIduZozezuVodu*) {}
void TwoFixedRows(VIduZozezuVodu* G) {
  G->SetFixedRowsEx(2);
  G->GetSortSettings()->SetRow(1);
}

INSTANTIATE_TEST_SUITE_P(
    Header, SortSettingClick,
    ::testing::Values(
        SortSettingCase{"sorting not shown", [](VIduZozezuVodu* G) { G->GetSortSettings()->SetShow(false); }, 1, 0,
                        "31524"},
        SortSettingCase{"descending first",
                        [](VIduZozezuVodu* G) { G->GetSortSettings()->InitSortDirection = sdDescending; }, 1, 0,
                        "54321"},
        SortSettingCase{"second fixed row as sort row", TwoFixedRows, 1, 1, "31245"},
        SortSettingCase{"first fixed row when the second sorts", TwoFixedRows, 1, 0, "31524"},
        SortSettingCase{"fixed column with FixedCols",
                        [](VIduZozezuVodu* G) { G->GetSortSettings()->FixedCols = true; }, 0, 0, "12345"},
        SortSettingCase{"fixed column without FixedCols", NoSettings, 0, 0, "31524"}),
    [](const ::testing::TestParamInfo<SortSettingCase>& I) { return "case" + std::to_string(I.index); });

TEST_F(Release, SecondClickFlipsAndUndoSortRestoresTheFirstOrder) {
  G->GetSortSettings()->UndoSort = true;
  ClickAt(Cell(1, 0));
  EXPECT_EQ(Column1(), "12345");
  ClickAt(Cell(1, 0));
  EXPECT_EQ(Column1(), "54321");
  ClickAt(Cell(1, 0));
  EXPECT_EQ(Column1(), "31524");
  EXPECT_EQ(G->GetSortSettings()->Column, -1);
  EXPECT_EQ(Events, (std::vector<std::string>{"click 1,0", "sort 1,0", "click 1,0", "sort 1,0", "click 1,0",
                                              "sort -1,0"}));
}

TEST_F(Release, RefusedSortLeavesTheRows) {
  G->OnCanSort = [](TObject*, int, bool& DoSort) { DoSort = false; };
  ClickAt(Cell(1, 0));
  EXPECT_EQ(Column1(), "31524");
}

TEST_F(Release, DragResizeOfAHeaderDoesNotSort) {
  G->SetOptions(G->GetOptions() | goColSizing);
  const TRect R = G->CellRect(1, 0);
  Down(At(R.right, R.top + 5));
  TestMouseMove(At(R.right + 30, R.top + 5));
  PumpUntilIdle();
  Up(At(R.right + 30, R.top + 5));
  EXPECT_GT(G->GetColWidths(1), R.right - R.left);
  EXPECT_EQ(Column1(), "31524");
}

TEST_F(Release, SizingHintGoesWithTheRelease) {
  G->SetOptions(G->GetOptions() | goColSizing);
  G->HintShowSizing = true;
  const int Edge = G->CellRect(2, 0).right;
  TestMouseMove(At(Edge, 5));
  Down(At(Edge, 5));
  TestMouseMove(At(Edge + 16, 6));
  PumpUntilIdle();
  ASSERT_NE(G->GetSizingHintWindow(), nullptr);
  ASSERT_TRUE(G->GetSizingHintWindow()->IsHintShowing());
  Up(At(Edge + 16, 6));
  EXPECT_EQ(G->GetColWidths(2), 80);
  EXPECT_FALSE(G->GetSizingHintWindow()->IsHintShowing());
}

// The first click of a double click on a header border is a sizing that
// changes nothing; the auto-size that follows ends one sizing, not two.
TEST_F(Release, DoubleClickOnABorderEndsOneSizing) {
  G->SetOptions(G->GetOptions() | goColSizing);
  G->GetMouseActions()->AutoSizeColOnDblClick = true;
  G->SetGridCell(1, 2, "a text much wider than the column");
  G->OnEndColumnSize = [this](TObject*, int C) { Log("end", C, 0); };
  const int W = G->GetColWidths(1);
  const TRect R = G->CellRect(1, 0);
  TestDoubleClick(At(R.right - 1, R.top + 5));
  PumpUntilIdle();
  EXPECT_GT(G->GetColWidths(1), W);
  // Nor does its release sort.
  EXPECT_EQ(Events, (std::vector<std::string>{"end 1,0"}));
}

// A click on an expanded node row selects its group: the node row and the
// rows its span counts after it, never the next group's first row.
TEST_F(Release, AutoSelectGroupTakesTheNodesOwnRows) {
  for (bool Disjunct : {false, true}) {
    SCOPED_TRACE(Disjunct);
    delete Form;
    SetUp();
    G->SetRowCountEx(8);
    G->AddNode(2, 3);  // rows 2 to 4
    G->GetGrouping()->AutoSelectGroup = true;
    G->GetMouseActions()->SetDisjunctRowSelect(Disjunct);
    ClickAt(Cell(2, 2));
    if (Disjunct) {
      EXPECT_TRUE(G->GetRowSelect(3));
      EXPECT_TRUE(G->GetRowSelect(4));
      EXPECT_FALSE(G->GetRowSelect(5));
    } else {
      EXPECT_EQ(G->GetSelection(), (TGridRect{1, 2, 4, 4}));
    }
  }
}

TEST_F(Release, IndexShowBuildsAMultiColumnSortWithShift) {
  G->GetSortSettings()->IndexShow = true;
  for (int r = 1; r < 6; ++r) {
    G->SetGridCell(2, r, "x");
    G->SetGridCell(3, r, std::to_string(6 - r));
  }
  ClickAt(Cell(2, 0));
  ClickAt(Cell(1, 0), tsShift);
  ClickAt(Cell(3, 0), tsShift);
  TSortIndexList* L = G->GetSortIndexes();
  ASSERT_EQ(L->GetCount(), 3);
  EXPECT_EQ(L->GetSortColumns(0), 2);
  EXPECT_EQ(L->GetSortColumns(1), 1);
  EXPECT_EQ(L->GetSortColumns(2), 3);
  EXPECT_EQ(Column1(), "12345");
  ClickAt(Cell(3, 0));
  ASSERT_EQ(L->GetCount(), 1);
  EXPECT_EQ(L->GetSortColumns(0), 3);
  EXPECT_EQ(G->GetSortSettings()->Column, 3);
  EXPECT_EQ(G->GetGridCell(3, 1), "1");
}

TEST_F(Release, ButtonReleasedOverAnotherCellIsDrawnReleasedWhereItWasPressed) {
  G->SetOptions(G->GetOptions() | goEditing);
  G->AddButton(2, 3, 30, 16, "Go", haFull, vaFull);
  G->AddButton(3, 4, 30, 16, "No", haFull, vaFull);
  G->OnButtonClick = [this](TObject*, int C, int R) { Log("button", C, R); };
  G->Repaint();
  PumpUntilIdle();
  Down(Cell(2, 3));
  Up(Cell(3, 4));
  EXPECT_FALSE(G->GetCellGraphic(2, 3)->CellBoolean);
  EXPECT_FALSE(G->GetCellGraphic(3, 4)->CellBoolean);
  EXPECT_EQ(Events, (std::vector<std::string>{"click 2,3", "button 2,3"}));
}

TEST_F(Release, FixedSizingEndedLeftOfItsStartClosesTheColumn) {
  G->SetFixedColsEx(2);
  G->GetMouseActions()->SizeFixedCol = true;
  G->OnEndColumnSize = [this](TObject*, int C) { Log("end", C, G->GetColWidths(C)); };
  const int Start = G->GetColWidths(0);
  const int Edge = Start + 1 + G->GetColWidths(1);
  // The pointer handling marks the edge as hot while it rests on it.
  G->FixedColSizeHot = true;
  G->FixedSizingCol = 1;
  Down(At(Edge - 1, 30));
  EXPECT_TRUE(G->FixedColSizing);
  Up(At(Start - 20, 30));
  EXPECT_FALSE(G->FixedColSizing);
  EXPECT_EQ(G->GetColWidths(1), 0);
  EXPECT_EQ(Events, (std::vector<std::string>{"end 1,0"}));
}

TEST_F(Release, UpdateColumnSizeAnswerIsApplied) {
  G->SetFixedColsEx(2);
  G->GetMouseActions()->SizeFixedCol = true;
  G->OnUpdateColumnSize = [](TObject*, int, int& W) { W = 80; };
  G->FixedColSizeHot = true;
  G->FixedSizingCol = 1;
  const int Edge = G->GetColWidths(0) + 1 + G->GetColWidths(1);
  Down(At(Edge - 1, 30));
  Up(At(Edge + 10, 30));
  EXPECT_EQ(G->GetColWidths(1), 80);
}

TEST_F(Release, MovingTheSortedColumnKeepsItsSortAndMovesWidthsOnce) {
  G->SetColWidths(1, 40);
  G->SetColWidths(2, 50);
  G->SetColWidths(3, 60);
  ClickAt(Cell(1, 0));
  ASSERT_EQ(G->GetSortSettings()->Column, 1);
  G->MoveColumn(1, 3);
  CheckHidden(*G);
  EXPECT_EQ(G->GetSortSettings()->Column, 3);
  EXPECT_EQ(G->GetColWidths(1), 50);
  EXPECT_EQ(G->GetColWidths(2), 60);
  EXPECT_EQ(G->GetColWidths(3), 40);
  EXPECT_EQ(G->GetGridCell(3, 1), "1");
  // Row 1 holds the row that read "1", first row 2.
  EXPECT_EQ(G->GetGridCell(1, 1), "r2c2");
}

TEST_F(Release, MovingWithAHiddenColumnMovesTheRealColumns) {
  // The hidden column stays hidden with its own cells whichever move runs,
  // and a hidden row's cells move as the shown rows' do.
  for (bool Enhanced : {true, false}) {
    SCOPED_TRACE(Enhanced);
    delete Form;
    SetUp();
    G->SetEnhRowColMove(Enhanced);
    G->SetColCountEx(6);
    for (int r = 1; r < 6; ++r) G->SetGridCell(5, r, std::string("r").append(std::to_string(r)) + "c5");
    G->HideColumn(2);
    G->HideRow(2);
    // Displayed 1, 3, 4, 5 (real); display 1 goes to display 3 (real 4).
    G->MoveColumn(1, 3);
    CheckHidden(*G);
    // Real column 1 now holds the hidden cells.
    EXPECT_TRUE(G->IsHiddenColumn(1));
    EXPECT_FALSE(G->IsHiddenColumn(2));
    G->UnHideRowsAll();
    G->UnHideColumnsAll();
    CheckHidden(*G);
    for (int r : {1, 2}) {
      const std::string Row = "r" + std::to_string(r);
      EXPECT_EQ(G->GetGridCell(1, r), Row + "c2");
      EXPECT_EQ(G->GetGridCell(2, r), Row + "c3");
      EXPECT_EQ(G->GetGridCell(3, r), Row + "c4");
    }
    EXPECT_EQ(G->GetGridCell(4, 1), "3");
    EXPECT_EQ(G->GetGridCell(4, 2), "1");
  }
}

// The header is dragged with the mouse from column 1 to column 3: the cells
// and the width move once, the picture of the column goes away, and the
// release is no sort click.
TEST_F(Release, EnhancedMoveByMouseMovesTheColumnOnce) {
  G->SetOptions(G->GetOptions() | goColMoving);
  G->SetColWidths(1, 40);
  G->SetColWidths(3, 60);
  const POINT To = Cell(3, 0);
  Down(Cell(1, 0));
  TestMouseMove(Cell(2, 0));
  PumpUntilIdle();
  TestMouseMove(To);
  PumpUntilIdle();
  EXPECT_EQ(G->GetGridState(), gsColMoving);
  EXPECT_NE(G->DragImageForm, nullptr);
  Up(To);
  CheckHidden(*G);
  EXPECT_EQ(G->GetGridState(), gsNormal);
  EXPECT_EQ(G->DragImageForm, nullptr);
  EXPECT_EQ(G->GetColWidths(3), 40);
  EXPECT_EQ(G->GetColWidths(2), 60);
  EXPECT_EQ(G->GetGridCell(3, 2), "1");
  EXPECT_EQ(std::count(Events.begin(), Events.end(), "sort 3,0") + std::count(Events.begin(), Events.end(), "sort 1,0"),
            0);
}

TEST_F(Release, PlatformMoveByMouseWithoutEnhancedMoveCarriesWidthsOnce) {
  G->SetEnhRowColMove(false);
  G->SetOptions(G->GetOptions() | goColMoving);
  G->SetColWidths(1, 40);
  G->SetColWidths(3, 60);
  Down(Cell(1, 0));
  TestMouseMove(Cell(3, 0));
  PumpUntilIdle();
  Up(Cell(3, 0));
  CheckHidden(*G);
  EXPECT_EQ(G->GetColWidths(3), 40);
  EXPECT_EQ(G->GetGridCell(3, 2), "1");
}

TEST_F(Release, RowMoveOntoTheFooterRowIsTakenBack) {
  std::vector<std::string> Moves;
  G->OnRowMoved = [&Moves](TObject*, int F, int T) { Moves.push_back(std::to_string(F) + ">" + std::to_string(T)); };
  G->SetRowHeights(1, 30);
  G->MoveRow(1, 3);
  EXPECT_EQ(G->GetRowHeights(3), 30);
  EXPECT_EQ(G->GetGridCell(1, 3), "3");
  G->GetFloatingFooter()->SetFooterStyle(fsFixedLastRow);
  G->GetFloatingFooter()->SetVisible(true);
  const AnsiString Last = G->GetGridCell(2, 5);
  G->MoveRow(2, 5);
  EXPECT_EQ(G->GetGridCell(2, 5), Last);
  EXPECT_EQ(Moves, (std::vector<std::string>{"1>3"}));
}

TEST_F(Release, SelectionHandleDragReportsTheOldAndNewSelection) {
  G->SetSelectionRectangle(true);
  G->SetSelectionResizer(true);
  G->SetSelection(TGridRect{1, 1, 2, 2});
  G->OnSelectionResize = [this](TObject*, TGridRect& O, TGridRect& N) { Log("resize", O.Right, N.Right); };
  G->OnSelectionResized = [this](TObject*, TGridRect& O, TGridRect& N) { Log("resized", O.Bottom, N.Bottom); };
  const TRect H = G->CellRect(2, 2);
  Down(At(H.right - 2, H.bottom - 2));
  EXPECT_TRUE(G->SelectionResizing);
  EXPECT_EQ(G->GetSelection(), (TGridRect{1, 1, 2, 2}));
  Up(At(H.right - 2, H.bottom - 2));
  EXPECT_FALSE(G->SelectionResizing);
  EXPECT_EQ(Events, (std::vector<std::string>{"resize 2,2", "resized 2,2"}));
}

TEST_F(Release, FixedEditOpensOnDoubleClickUnlessTheHandlerForbids) {
  G->GetMouseActions()->FixedRowsEdit = fceDblClick;
  G->SetGridCell(2, 0, "Head");
  TestDoubleClick(Cell(2, 0));
  PumpUntilIdle();
  TGridTransEdit* E = G->GetFixedEdit();
  ASSERT_NE(E, nullptr);
  EXPECT_TRUE(E->GetVisible());
  EXPECT_EQ(E->GetText(), "Head");
  TestKeyPress(VK_RETURN);
  PumpUntilIdle();
  EXPECT_TRUE(E->GetVisible());
  // Stopped while focused: the exit that hiding causes is no second stop.
  int Validated = 0, Done = 0;
  G->OnCellValidate = [&](TObject*, int, int, AnsiString&, bool&) { ++Validated; };
  G->OnEditingDone = [&](TObject*) { ++Done; };
  ASSERT_EQ(GetFocus(), E->Handle());
  E->SetText("Name");
  EXPECT_TRUE(E->StopEdit());
  EXPECT_FALSE(E->GetVisible());
  EXPECT_EQ(G->GetGridCell(2, 0), "Name");
  EXPECT_EQ(Validated, 1);
  EXPECT_EQ(Done, 1);

  G->OnCanEditCell = [](TObject*, int, int, bool& Flag) { Flag = true; };
  G->StartFixedEdit(3, 0);
  EXPECT_FALSE(E->GetVisible());
}

// A hidden column to the left shifts the display columns: the header edit
// shows and stores the header of the column clicked, never the hidden one's.
TEST_F(Release, FixedEditWorksOnTheRealColumnPastAHiddenOne) {
  G->GetMouseActions()->FixedRowsEdit = fceDblClick;
  G->SetCellEx(1, 0, "A");
  G->SetCellEx(2, 0, "B");
  G->HideColumn(1);  // display column 1 is real column 2
  int ValidatedCol = -1;
  G->OnCellValidate = [&](TObject*, int ACol, int, AnsiString&, bool&) { ValidatedCol = ACol; };
  TestDoubleClick(Cell(1, 0));
  PumpUntilIdle();
  TGridTransEdit* E = G->GetFixedEdit();
  ASSERT_NE(E, nullptr);
  EXPECT_EQ(E->GetText(), "B");
  E->SetText("Bee");
  EXPECT_TRUE(E->StopEdit());
  EXPECT_EQ(ValidatedCol, 2);
  G->UnHideColumn(1);
  EXPECT_EQ(G->GetCellEx(1, 0), "A");
  EXPECT_EQ(G->GetCellEx(2, 0), "Bee");
}

// A wide header opens with its text, not its stored form (whose first zero
// byte would end the edit's text), and keeps it when the edit stops.
TEST_F(Release, AWideHeaderKeepsItsTextThroughTheFixedEdit) {
  const WideString Head = u"Meter \u2116 1";
  G->SetWideCells(2, 0, Head);
  G->StartFixedEdit(2, 0);
  TGridTransEdit* E = G->GetFixedEdit();
  ASSERT_NE(E, nullptr);
  EXPECT_EQ(E->GetText(), WideToUtf8(Head));
  EXPECT_TRUE(E->StopEdit());
  EXPECT_EQ(G->GetWideCells(2, 0), Head);
}

TEST_F(Release, RefusedValidationKeepsTheFixedEditOpen) {
  G->OnCellValidate = [](TObject*, int, int, AnsiString&, bool& Valid) { Valid = false; };
  G->StartFixedEdit(2, 0);
  TGridTransEdit* E = G->GetFixedEdit();
  ASSERT_NE(E, nullptr);
  E->SetText("x");
  EXPECT_FALSE(E->StopEdit());
  EXPECT_TRUE(E->GetVisible());
  EXPECT_NE(G->GetGridCell(2, 0), "x");
}

// With disjunct cells a click lists the clicked cell and leaves it current;
// Ctrl adds or removes one cell; a click on a fixed cell empties the list.
TEST_F(Release, ClickListsDisjunctCellsWhereTheUserClicked) {
  G->GetMouseActions()->SetDisjunctCellSelect(true);
  G->SetSelectedCells(1, 1, true);
  auto Listed = [this] {
    std::string S;
    for (int r = 0; r < G->GetRowCount(); ++r)
      for (int c = 0; c < G->GetColCount(); ++c)
        if (G->GetSelectedCells(c, r)) S += (S.empty() ? "" : " ") + std::to_string(c) + "," + std::to_string(r);
    return S;
  };
  struct Step {
    int C, R;
    unsigned Shift;
    const char* Listed;
  } Steps[] = {{3, 4, tsNone, "3,4"}, {2, 2, tsCtrl, "2,2 3,4"}, {2, 2, tsCtrl, "3,4"}, {3, 2, tsNone, "3,2"}};
  for (const Step& S : Steps) {
    SCOPED_TRACE(std::to_string(S.C) + "," + std::to_string(S.R) + " " + std::to_string(S.Shift));
    ClickAt(Cell(S.C, S.R), S.Shift);
    EXPECT_EQ(G->GetCol(), S.C);
    EXPECT_EQ(G->GetRow(), S.R);
    EXPECT_EQ(Listed(), S.Listed);
  }
  ClickAt(Cell(0, 3));
  EXPECT_EQ(Listed(), "");
}

TEST_F(Release, DoubleClickAndRightClickReportTheirCells) {
  G->OnDblClickCell = [this](TObject*, int R, int C) { Log("dbl", C, R); };
  G->OnRightClickCell = [this](TObject*, int R, int C) { Log("right", C, R); };
  G->GetMouseActions()->SelectOnRightClick = true;
  G->SetOptions(G->GetOptions() & ~goRangeSelect);
  TestDoubleClick(Cell(2, 2));
  PumpUntilIdle();
  TestClick(Cell(3, 4), TMouseButton::Right);
  PumpUntilIdle();
  EXPECT_EQ(G->GetCol(), 3);
  EXPECT_EQ(G->GetRow(), 4);
  ASSERT_GE(Events.size(), 2u);
  EXPECT_NE(std::find(Events.begin(), Events.end(), "dbl 2,2"), Events.end());
  EXPECT_EQ(Events.back(), "right 3,4");
}

}  // namespace

namespace {

// With editing on double click only, the double-clicked cell's own column
// decides, also when a hidden column shifts the display columns.
TEST_F(Release, DoubleClickEditsByTheRealColumnOfTheCell) {
  struct Case {
    int ReadOnlyReal;
    bool Opens;
  } Cases[] = {{1, true}, {2, false}};
  for (const Case& K : Cases) {
    SCOPED_TRACE(K.ReadOnlyReal);
    delete Form;
    SetUp();
    G->GetMouseActions()->SetEditOnDblClickOnly(true);
    G->OnCanEditCell = [&K](TObject*, int, int ACol, bool& Value) { Value = ACol != K.ReadOnlyReal; };
    G->HideColumn(1);  // display column 1 is real column 2
    TestDoubleClick(Cell(1, 2));
    PumpUntilIdle();
    EXPECT_EQ(G->GetEditorMode(), K.Opens);
  }
}

}  // namespace

namespace {

// With column 1 hidden and real column 2 merged over rows 2 and 3, a click
// on the shown cell beside the area (shown (2, 3), real (3, 3)) makes that
// cell current, and lists it with disjunct cells.
TEST_F(Release, ClicksBesideAMergedAreaWithAHiddenColumnStayOnTheirCell) {
  G->HideColumn(1);
  G->MergeCells(2, 2, 1, 2);
  const TRect Rc = G->GetCellRect(2, 3);
  const POINT P = At((Rc.left + Rc.right) / 2, (Rc.top + Rc.bottom) / 2);
  struct Case {
    const char* Name;
    bool Disjunct, RangeSelect;
  } Cases[] = {
      {"left", false, true},
      {"left without ranges", false, false},
      {"disjunct cells", true, true},
  };
  for (const Case& C : Cases) {
    SCOPED_TRACE(C.Name);
    G->GetMouseActions()->SetDisjunctCellSelect(C.Disjunct);
    G->SetOptions(C.RangeSelect ? G->GetOptions() | goRangeSelect : G->GetOptions() & ~goRangeSelect);
    G->FocusCell(3, 5);
    PumpUntilIdle();
    AdvanceTestClock(1000);
    TestClick(P);
    PumpUntilIdle();
    EXPECT_EQ(G->GetCol(), 2);
    EXPECT_EQ(G->GetRow(), 3);
    if (C.Disjunct) {
      EXPECT_TRUE(G->GetSelectedCells(2, 3));
      EXPECT_FALSE(G->GetSelectedCells(2, 2));
    }
  }
}

}  // namespace

namespace {

// The platform grid's scroll timer armed on the grid's window.
bool ScrollTimerArmed(VIduZozezuVodu* G) {
  for (const TArmedTimer& T : TestArmedTimers())
    if (T.Wnd == G->GetHandle() && T.Id == TCustomGrid::ScrollTimerId) return true;
  return false;
}

}  // namespace

// A press arms the edge-scrolling timer; whichever way the press ends, the
// timer goes with it, and only the grid's periodic timer is left.
TEST_F(Release, ScrollTimerStopsWhenThePressEnds) {
  struct Case {
    const char* Name;
    std::function<void()> Setup;
    POINT From, To;
  };
  const Case Cases[] = {
      {"click on a cell", [] {}, Cell(2, 2), Cell(2, 2)},
      {"drag over cells", [] {}, Cell(1, 1), Cell(3, 4)},
      {"column border sized", [this] { G->SetOptions(G->GetOptions() | goColSizing); },
       At(G->CellRect(1, 0).right - 1, 5), At(G->CellRect(1, 0).right + 20, 5)},
      {"column moved", [this] { G->SetOptions(G->GetOptions() | goColMoving); }, Cell(1, 0), Cell(3, 0)},
      {"disjunct cell refused",
       [this] {
         G->GetMouseActions()->SetDisjunctCellSelect(true);
         G->OnSelectCell = [](TObject*, int, int, bool& Allow) { Allow = false; };
       },
       Cell(3, 3), Cell(3, 3)},
  };
  for (const Case& C : Cases) {
    SCOPED_TRACE(C.Name);
    delete Form;
    SetUp();
    C.Setup();
    Down(C.From);
    EXPECT_TRUE(ScrollTimerArmed(G));
    TestMouseMove(C.To);
    PumpUntilIdle();
    Up(C.To);
    EXPECT_FALSE(ScrollTimerArmed(G));
  }
}
