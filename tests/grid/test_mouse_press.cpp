// The left button press through the window's message path: which branch a
// press takes and the events it raises, in order.
#include <algorithm>
#include <functional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "grid/viduzozezuvodu.h"
#include "platform/comctrls/menus.h"
#include "platform/forms/forms.h"
#include "platform/shell/shellapi.h"
#include "tests/grid/mouse_fixture.h"

namespace {

class Press : public MouseGrid {
protected:
  void TearDown() override {
    SetShellExecuteHook(nullptr);
    MouseGrid::TearDown();
  }
};

TEST_F(Press, PlainPressMovesTheCurrentCellAndRaisesOneClick) {
  ClickAt(Cell(3, 4));
  EXPECT_EQ(G->GetCol(), 3);
  EXPECT_EQ(G->GetRow(), 4);
  EXPECT_EQ(Events, (std::vector<std::string>{"click 3,4"}));
}

// One row per branch: the setup, where to press, and what must follow.
struct PressCase {
  const char* Name;
  std::function<void(VIduZozezuVodu*, std::vector<std::string>&)> Setup;
  int Col, Row, Dx, Dy;  // Dx / Dy -1: the middle of the cell
  unsigned Shift;
  std::vector<std::string> Expected;
  int CurCol, CurRow;  // the current cell afterwards
};
// Named in test output: without a printer GoogleTest dumps the case's bytes,
// padding included.
void PrintTo(const PressCase& C, std::ostream* Os) { *Os << C.Name; }

class PressTable : public Press, public ::testing::WithParamInterface<PressCase> {};

TEST_P(PressTable, Branch) {
  const PressCase& P = GetParam();
  P.Setup(G, Events);
  PumpUntilIdle();
  Events.clear();
  ClickAt(Cell(P.Col, P.Row, P.Dx, P.Dy), P.Shift);
  EXPECT_EQ(Events, P.Expected) << P.Name;
  EXPECT_EQ(G->GetCol(), P.CurCol) << P.Name;
  EXPECT_EQ(G->GetRow(), P.CurRow) << P.Name;
}

void Refuse(VIduZozezuVodu* G, std::vector<std::string>& Ev) {
  G->OnCanClickCell = [&Ev](TObject*, int R, int C, bool& Allow) {
    Ev.push_back("can " + std::to_string(C) + "," + std::to_string(R));
    Allow = false;
  };
  G->OnMouseDown = [&Ev](TObject*, TMouseButton, TShiftState, int, int) { Ev.push_back("down"); };
}

void ColSizing(VIduZozezuVodu* G, std::vector<std::string>&) { G->SetOptions(G->GetOptions() | goColSizing); }

void Node(VIduZozezuVodu* G, std::vector<std::string>& Ev) {
  G->AddNode(2, 3);
  G->OnMouseDown = [&Ev](TObject*, TMouseButton, TShiftState S, int, int) {
    Ev.push_back("down " + std::to_string(S & (ssShift | ssCtrl | ssAlt)));
  };
  G->OnBeforeContractNode = [&Ev](TObject*, int R, int RR, bool&) {
    Ev.push_back("before-contract " + std::to_string(R) + "," + std::to_string(RR));
  };
  G->OnContractNode = [&Ev](TObject*, int R, int RR) {
    Ev.push_back("contract " + std::to_string(R) + "," + std::to_string(RR));
  };
}

void NodeMoveRow(VIduZozezuVodu* G, std::vector<std::string>& Ev) {
  Node(G, Ev);
  G->GetMouseActions()->MoveRowOnNodeClick = true;
}

void ReadOnlyCheck(VIduZozezuVodu* G, std::vector<std::string>& Ev, bool Always) {
  G->AddCheckBox(2, 3, false, false);
  G->GetControlLook()->CheckAlwaysActive = Always;
  G->OnCheckBoxClick = [&Ev](TObject*, int C, int R, bool S) {
    Ev.push_back("check " + std::to_string(C) + "," + std::to_string(R) + " " + (S ? "on" : "off"));
  };
}

void FooterRow(VIduZozezuVodu* G, std::vector<std::string>&) {
  G->GetFloatingFooter()->SetFooterStyle(fsFixedLastRow);
  G->GetFloatingFooter()->SetVisible(true);
}

void AllSelectCorner(VIduZozezuVodu* G, std::vector<std::string>&) {
  G->GetMouseActions()->AllSelect = true;
  G->MouseZone = 3;
}

void RowStrip(VIduZozezuVodu* G, std::vector<std::string>&) {
  G->GetMouseActions()->RowSelect = true;
  G->MouseZone = 2;
}

INSTANTIATE_TEST_SUITE_P(
    Chain, PressTable,
    ::testing::Values(
        PressCase{"refused by OnCanClickCell", Refuse, 3, 4, -1, -1, tsNone, {"can 3,4"}, 1, 1},
        PressCase{"fixed edge 2 px away while sizing", ColSizing, 2, 0, 62, 5, tsNone, {}, 1, 1},
        PressCase{"fixed cell middle while sizing", ColSizing, 2, 0, -1, -1, tsNone, {"click 2,0"}, 1, 1},
        PressCase{"node glyph: one key, toggles, stays",
                  Node,
                  0,
                  2,
                  8,
                  -1,
                  tsCtrl | tsShift,
                  {"down 1", "click 0,2", "before-contract 2,2", "contract 2,2"},
                  1,
                  1},
        PressCase{"node glyph moving the row",
                  NodeMoveRow,
                  0,
                  2,
                  8,
                  -1,
                  tsNone,
                  {"down 0", "click 0,2", "before-contract 2,2", "contract 2,2"},
                  1,
                  2},
        PressCase{"check box of a read-only cell",
                  [](VIduZozezuVodu* G, std::vector<std::string>& Ev) { ReadOnlyCheck(G, Ev, false); }, 2, 3,
                  -1, -1, tsNone, {"click 2,3"}, 2, 3},
        PressCase{"check box with CheckAlwaysActive",
                  [](VIduZozezuVodu* G, std::vector<std::string>& Ev) { ReadOnlyCheck(G, Ev, true); }, 2, 3,
                  -1, -1, tsNone, {"check 2,3 on"}, 2, 3},
        PressCase{"floating footer row", FooterRow, 2, 5, -1, -1, tsNone, {}, 1, 1},
        // A strip press selects a range: its far corner becomes current.
        PressCase{"select-all corner", AllSelectCorner, 0, 0, -1, -1, tsNone, {"click 0,0"}, 4, 5},
        PressCase{"row strip", RowStrip, 0, 3, -1, -1, tsNone, {"click 0,3"}, 4, 3}),
    [](const ::testing::TestParamInfo<PressCase>& I) { return "case" + std::to_string(I.index); });

TEST_F(Press, StripsSelectWholeRowsAndAllCells) {
  G->GetMouseActions()->RowSelect = true;
  G->GetMouseActions()->AllSelect = true;
  G->MouseZone = 2;
  ClickAt(Cell(0, 2));
  G->MouseZone = 2;
  ClickAt(Cell(0, 4), tsShift);
  EXPECT_EQ(G->GetSelection(), (TGridRect{1, 2, 4, 4}));
  G->MouseZone = 3;
  ClickAt(Cell(0, 0));
  EXPECT_EQ(G->GetSelection(), (TGridRect{1, 1, 4, 5}));
}

TEST_F(Press, CellButtonPressedUntilReleaseThenClicked) {
  G->SetOptions(G->GetOptions() | goEditing);
  G->AddButton(2, 3, 30, 16, "Go", haFull, vaFull);
  G->OnButtonClick = [this](TObject*, int C, int R) { Log("button", C, R); };
  G->Repaint();
  PumpUntilIdle();
  Down(Cell(2, 3));
  EXPECT_EQ(G->PressedButtonCell, TPoint(2, 3));
  EXPECT_TRUE(G->GetCellGraphic(2, 3)->CellBoolean);
  EXPECT_EQ(Events, (std::vector<std::string>{"click 2,3"}));
  Up(Cell(2, 3));
  EXPECT_EQ(Events, (std::vector<std::string>{"click 2,3", "button 2,3"}));
  EXPECT_FALSE(G->GetCellGraphic(2, 3)->CellBoolean);
  EXPECT_EQ(G->PressedButtonCell, TPoint(-1, -1));
}

// Under a hidden column the button pressed is the one the cell shows.
TEST_F(Press, CellButtonUnderAHiddenColumnIsPressedWhereItShows) {
  G->SetOptions(G->GetOptions() | goEditing);
  G->AddButton(3, 3, 30, 16, "Go", haFull, vaFull);
  G->HideColumn(2);  // display column 2 shows real column 3
  G->OnButtonClick = [this](TObject*, int C, int R) { Log("button", C, R); };
  G->Repaint();
  PumpUntilIdle();
  Down(Cell(2, 3));
  EXPECT_EQ(G->PressedButtonCell, TPoint(2, 3));
  Up(Cell(2, 3));
  EXPECT_EQ(Events, (std::vector<std::string>{"click 2,3", "button 2,3"}));
}

TEST_F(Press, RadioGroupItemUnderThePointerIsChosen) {
  G->SetOptions(G->GetOptions() | goEditing);
  G->SetColWidths(2, 200);
  TStrings* Items = G->CreateRadio(2, 3, 1, 0);
  Items->Add("A");
  Items->Add("B");
  Items->Add("C");
  G->OnRadioClick = [this](TObject*, int C, int R, int I) { Log("radio " + std::to_string(I), C, R); };
  PumpUntilIdle();
  // Each item is its 16 px mark (or radio size) plus its text wide.
  const int Size = G->GetControlLook()->GetControlStyle() > csFlat ? 16 : G->GetControlLook()->GetRadioSize();
  G->Canvas()->GetFont()->Assign(G->GetFont());
  const int W = Size + G->Canvas()->TextWidth("A");
  ClickAt(Cell(2, 3, W + 2, 5));
  ASSERT_EQ(Events.size(), 1u);
  EXPECT_EQ(Events[0], "radio 1 2,3");
  int Idx = -1;
  G->GetRadioIdx(2, 3, Idx);
  EXPECT_EQ(Idx, 1);
}

// Right of a hidden column the group pressed takes the item; the group of
// the real column with the pressed display index keeps its own.
TEST_F(Press, ARadioGroupRightOfAHiddenColumnTakesThePress) {
  G->SetOptions(G->GetOptions() | goEditing);
  G->SetColWidths(3, 200);
  for (int C : {2, 3}) {
    TStrings* Items = G->CreateRadio(C, 3, 1, 0);
    Items->Add("A");
    Items->Add("B");
  }
  G->HideColumn(1);
  G->OnRadioClick = [this](TObject*, int C, int R, int I) { Log("radio " + std::to_string(I), C, R); };
  PumpUntilIdle();
  const int Size = G->GetControlLook()->GetControlStyle() > csFlat ? 16 : G->GetControlLook()->GetRadioSize();
  G->Canvas()->GetFont()->Assign(G->GetFont());
  ClickAt(Cell(2, 3, Size + G->Canvas()->TextWidth("A") + 2, 5));  // shown column 2: real column 3
  EXPECT_EQ(Events, std::vector<std::string>{"radio 1 2,3"});
  int Pressed = -1, Other = -1;
  G->GetRadioIdx(3, 3, Pressed);
  G->GetRadioIdx(2, 3, Other);
  EXPECT_EQ(Pressed, 1);
  EXPECT_EQ(Other, 0);
}

// A press on an item's mark, where the mark is drawn, chooses that item, in
// each drawing style and both layouts.
struct RadioMarkCase {
  const char* Name;
  TCellControlStyle Style;
  bool Horizontal;
  int Mark;  // the drawn mark's side, which steps the items
};

void PrintTo(const RadioMarkCase& C, std::ostream* Os) { *Os << C.Name; }

class RadioMarks : public Press, public ::testing::WithParamInterface<RadioMarkCase> {};

TEST_P(RadioMarks, PressOnAMarkChoosesItsItem) {
  const RadioMarkCase& P = GetParam();
  G->SetOptions(G->GetOptions() | goEditing);
  G->SetColWidths(2, 200);
  G->SetRowHeights(3, 60);
  G->GetControlLook()->SetControlStyle(P.Style);
  TStrings* Items = G->CreateRadio(2, 3, P.Horizontal ? 1 : 0, 0);
  for (const char* Caption : {"Day", "Night", "Peak"}) Items->Add(Caption);
  PumpUntilIdle();
  ASSERT_FALSE(G->GetIsThemed());  // so the theme style draws classic marks
  G->Canvas()->GetFont()->Assign(G->GetFont());
  const int Line = G->Canvas()->TextHeight("gh");
  // Side by side each mark follows the earlier marks and captions, 2 px in;
  // stacked, a classic mark sits 2 px into its text line, a 16 px one at the
  // top of a line at least 16 high.
  std::vector<POINT> Marks;
  int Captions = 0;
  for (int i = 0; i < 3; ++i) {
    if (P.Horizontal)
      Marks.push_back(Cell(2, 3, 2 + i * P.Mark + Captions + P.Mark / 2, -1));
    else if (P.Mark == 16)
      Marks.push_back(Cell(2, 3, 2 + 8, i * std::max(16, Line) + 8));
    else
      Marks.push_back(Cell(2, 3, 2 + P.Mark / 2, i * Line + 2 + P.Mark / 2));
    Captions += G->Canvas()->TextWidth(Items->Get(i));
  }
  for (int i : {2, 1, 0}) {
    ClickAt(Marks[static_cast<std::size_t>(i)]);
    int Idx = -1;
    G->GetRadioIdx(2, 3, Idx);
    EXPECT_EQ(Idx, i) << P.Name;
  }
}

INSTANTIATE_TEST_SUITE_P(Styles, RadioMarks,
                         ::testing::Values(RadioMarkCase{"theme, unthemed: classic marks", csTheme, true, 10},
                                           RadioMarkCase{"theme, unthemed, stacked", csTheme, false, 10},
                                           RadioMarkCase{"classic", csClassic, true, 10},
                                           RadioMarkCase{"XP bitmaps", csWinXP, true, 16},
                                           RadioMarkCase{"XP bitmaps, stacked", csWinXP, false, 16}),
                         [](const ::testing::TestParamInfo<RadioMarkCase>& I) {
                           return "case" + std::to_string(I.index);
                         });

TEST_F(Press, LinksOpenOnlyWebAndMailAndJumpToCells) {
  std::vector<std::string> Opened;
  SetShellExecuteHook([&Opened](HWND, const AnsiString& Op, const AnsiString& File, int) {
    Opened.push_back(Op + " " + File);
    return reinterpret_cast<HINSTANCE>(42);
  });
  G->SetURLShow(true);
  G->SetColWidths(2, 200);
  G->SetGridCell(2, 1, "http://example.org/x");
  G->SetGridCell(2, 2, "file:///bin/sh");
  G->SetGridCell(2, 3, "cell://R5C4");
  G->SetGridCell(2, 4, "mailto:someone@example.org");
  G->OnAnchorClick = [this](TObject*, int R, int C, const AnsiString& A, bool&) { Log("anchor " + A, C, R); };
  for (int r : {1, 2, 4, 3}) ClickAt(Cell(2, r, 6, 6));
  EXPECT_EQ(Opened, (std::vector<std::string>{"open http://example.org/x", "open mailto:someone@example.org"}));
  EXPECT_EQ(G->GetCol(), 4);
  EXPECT_EQ(G->GetRow(), 5);
  EXPECT_EQ(Events, (std::vector<std::string>{"anchor http://example.org/x 2,1", "anchor file:///bin/sh 2,2",
                                              "anchor mailto:someone@example.org 2,4", "anchor cell://R5C4 2,3"}));
}

TEST_F(Press, HtmlAnchorToAProgramIsReportedButNeverStarted) {
  bool Called = false;
  SetShellExecuteHook([&Called](HWND, const AnsiString&, const AnsiString&, int) {
    Called = true;
    return reinterpret_cast<HINSTANCE>(42);
  });
  G->SetEnableHTML(true);
  G->SetColWidths(2, 200);
  G->SetGridCell(2, 2, "<a href=\"notepad.exe\">run it now</a>");
  G->OnAnchorClick = [this](TObject*, int R, int C, const AnsiString& A, bool&) { Log("anchor " + A, C, R); };
  ClickAt(Cell(2, 2, 12, 8));
  EXPECT_EQ(Events, (std::vector<std::string>{"anchor notepad.exe 2,2"}));
  EXPECT_FALSE(Called);
}

TEST_F(Press, AnchorHandlerCanKeepTheLinkShut) {
  bool Called = false;
  SetShellExecuteHook([&Called](HWND, const AnsiString&, const AnsiString&, int) {
    Called = true;
    return reinterpret_cast<HINSTANCE>(42);
  });
  G->SetURLShow(true);
  G->SetGridCell(2, 1, "http://example.org");
  G->OnAnchorClick = [](TObject*, int, int, const AnsiString&, bool& Auto) { Auto = false; };
  ClickAt(Cell(2, 1, 6, 6));
  EXPECT_FALSE(Called);
}

TEST_F(Press, DirectEditOpensTheEditorOnThePressedCell) {
  G->SetOptions(G->GetOptions() | goEditing);
  G->GetMouseActions()->DirectEdit = true;
  ClickAt(Cell(3, 2));
  EXPECT_EQ(G->GetCol(), 3);
  EXPECT_EQ(G->GetRow(), 2);
  EXPECT_TRUE(G->GetEditorMode());
}

// Direct edit is for normal cells: a press on a header or a fixed column
// asks for no move toward that cell and opens no editor.
TEST_F(Press, DirectEditLeavesFixedCellsAlone) {
  G->SetOptions(G->GetOptions() | goEditing);
  G->GetMouseActions()->DirectEdit = true;
  G->OnRowChanging = [this](TObject*, int, int NewRow, bool&) { Log("row changing", NewRow, 0); };
  G->OnColChanging = [this](TObject*, int, int NewCol, bool&) { Log("col changing", NewCol, 0); };
  G->OnCellChanging = [this](TObject*, int, int, int NewRow, int NewCol, bool&) {
    Log("cell changing", NewCol, NewRow);
  };
  G->FocusCell(2, 2);
  for (auto [C, R] : {std::pair{3, 0}, std::pair{0, 3}}) {
    SCOPED_TRACE(std::to_string(C) + "," + std::to_string(R));
    Events.clear();
    ClickAt(Cell(C, R));
    EXPECT_EQ(Events, std::vector<std::string>{"click " + std::to_string(C) + "," + std::to_string(R)});
    EXPECT_EQ(G->GetCol(), 2);
    EXPECT_EQ(G->GetRow(), 2);
    EXPECT_FALSE(G->GetEditorMode());
  }
}

// Range-select-and-edit: a press on the current cell opens its editor only
// when the column it shows (its real column) is editable.
TEST_F(Press, RangeSelectAndEditAsksTheShownColumn) {
  G->GetMouseActions()->RangeSelectAndEdit = true;
  G->OnCanEditCell = [](TObject*, int, int ACol, bool& Value) {
    if (ACol == 3) Value = false;
  };
  G->HideColumn(2);  // display column 2 shows real column 3
  for (int C : {2, 1}) {
    SCOPED_TRACE(C);
    ClickAt(Cell(C, 2));
    ClickAt(Cell(C, 2));
    EXPECT_EQ(G->GetEditorMode(), C == 1);
  }
}

TEST_F(Press, CheckBoxPressCarriesTheFullKeyboardState) {
  G->SetOptions(G->GetOptions() | goEditing);
  G->AddCheckBox(2, 3, false, false);
  TShiftState Seen = 0;
  G->OnMouseDown = [&Seen](TObject*, TMouseButton, TShiftState S, int, int) { Seen = S; };
  ClickAt(Cell(2, 3), tsCtrl | tsShift);
  bool State = false;
  G->GetCheckBoxState(2, 3, State);
  EXPECT_TRUE(State);
  EXPECT_EQ(Seen & (ssShift | ssCtrl), ssShift | ssCtrl);
}

// Under a hidden row the box pressed is read at its real row.
TEST_F(Press, CheckBoxClickReportsTheBoxPressedUnderAHiddenRow) {
  G->SetOptions(G->GetOptions() | goEditing);
  G->AddCheckBox(2, 2, true, false);
  G->AddCheckBox(2, 3, true, false);
  G->HideRow(2);
  std::vector<bool> Reported;
  G->OnCheckBoxClick = [&](TObject*, int, int, bool State) { Reported.push_back(State); };
  ClickAt(Cell(2, 2));  // real row 3
  EXPECT_FALSE(G->IsChecked(2, 3));
  EXPECT_EQ(Reported, std::vector<bool>{false});
}

// A merged header is fixed: pressing it neither asks to select it nor
// makes it the current cell.
TEST_F(Press, MergedHeaderCellIsNotSelected) {
  G->MergeCells(1, 0, 2, 1);
  G->FocusCell(3, 2);
  std::vector<std::string> Asked;
  G->OnSelectCell = [&](TObject*, int C, int R, bool&) { Asked.push_back(std::to_string(C) + "," + std::to_string(R)); };
  ClickAt(Cell(1, 0, 5));
  EXPECT_EQ(G->GetCol(), 3);
  EXPECT_EQ(G->GetRow(), 2);
  EXPECT_TRUE(Asked.empty());
}

// A hovered header looks pressed while the button is held on it; the
// header of a column being moved keeps that look wherever the pointer goes.
TEST_F(Press, HeaderLooksPressedWhileHeldAndWhileItsColumnMoves) {
  G->SetLook(glOffice2007);
  G->SetHoverFixedCells(hfFixedRows);
  G->GetHoverGradient() = {0x0000C0, 0x0000C0, 0x0000C0, 0x0000C0, 0x00C000};
  G->GetDownGradient() = {0xC00000, 0xC00000, 0xC00000, 0xC00000, 0x00C0C0};
  TBitmap Shot;
  // 5 pixels inside the cell's left edge, halfway down.
  auto Px = [&](int C, int R) {
    Shot.SetSize(0, 0);
    SnapshotControl(G, &Shot);
    RECT W{};
    GetWindowRect(G->Handle(), &W);
    const POINT P = Cell(C, R, 5);
    return Shot.Canvas()->GetPixels(P.x - W.left, P.y - W.top);
  };
  auto MoveTo = [](POINT P) {
    TestMouseMove(P);
    PumpUntilIdle();
  };
  MoveTo(Cell(2, 0));
  EXPECT_EQ(Px(2, 0), 0x0000C0);
  Down(Cell(2, 0));
  MoveTo(Cell(2, 0, 10));
  EXPECT_EQ(Px(2, 0), 0xC00000);
  Up(Cell(2, 0, 10));
  EXPECT_EQ(Px(2, 0), 0x0000C0);

  G->SetOptions(G->GetOptions() | goColMoving);
  Down(Cell(2, 0));
  MoveTo(Cell(3, 0));
  ASSERT_EQ(G->GetGridState(), gsColMoving);
  EXPECT_EQ(Px(2, 0), 0xC00000);
  EXPECT_NE(Px(3, 0), 0xC00000);
  Up(Cell(2, 0));
  EXPECT_EQ(Px(2, 0), 0x0000C0);
}

// The header's drop-down menu, set as the grid's FixedDropDownMenu, opens
// on a press on the drop-down part and takes the release: once it closes,
// the header is no longer held.
TEST_F(Press, HeaderMenuEndsTheHold) {
  G->SetHoverFixedCells(hfFixedRows);
  G->GetControlLook()->FixedDropDownButton = true;
  auto* Menu = new TPopupMenu(Form);
  G->SetFixedDropDownMenu(Menu);
  TestScriptPopupMenus({0});
  const TRect R = G->CellRect(2, 0);
  Down(Cell(2, 0, R.Width() - 6));
  EXPECT_EQ(TestRecordedPopupMenus().size(), 1u);
  EXPECT_FALSE(G->FixedHover().Pressed);
  TestResetPopupMenus();
  Up(Cell(2, 0, R.Width() - 6));
}

// A press without Ctrl in disjunct row selection starts a plain-click
// selection, which the paint shows as the range until the release.
TEST_F(Press, PlainClickSelectionLastsWhileTheButtonIsDown) {
  G->GetMouseActions()->SetDisjunctRowSelect(true);
  G->SetRowSelect(4, true);
  Down(Cell(2, 2));
  EXPECT_TRUE(G->GetPlainClickSelecting());
  EXPECT_FALSE(G->GetRowSelect(4));
  Up(Cell(2, 2));
  EXPECT_FALSE(G->GetPlainClickSelecting());
  Down(Cell(2, 3), tsCtrl);
  EXPECT_FALSE(G->GetPlainClickSelecting());
  Up(Cell(2, 3), tsCtrl);
}

TEST_F(Press, DisjunctCellsKeptOnlyWithCtrlAlone) {
  G->GetMouseActions()->SetDisjunctCellSelect(true);
  // (4, 4) lies outside the range a Shift release adds to the cells.
  G->SetSelectedCells(4, 4, true);
  Down(Cell(3, 3), tsCtrl);
  Up(Cell(3, 3), tsCtrl);
  EXPECT_TRUE(G->GetSelectedCells(4, 4));
  Down(Cell(3, 3), tsCtrl | tsShift);
  Up(Cell(3, 3), tsCtrl | tsShift);
  EXPECT_FALSE(G->GetSelectedCells(4, 4));
}

// A press without Ctrl empties the disjunct cells, and nothing more: a press
// on a header or a fixed column keeps the current cell, and a press on a
// normal cell reports the move from where the current cell really was.
TEST_F(Press, DisjunctCellsEmptiedWithoutMovingTheCurrentCell) {
  G->GetMouseActions()->SetDisjunctCellSelect(true);
  G->FocusCell(3, 4);
  G->SetSelectedCells(4, 2, true);
  G->OnCellChanging = [this](TObject*, int OR, int OC, int NR, int NC, bool&) {
    Events.push_back("changing " + std::to_string(OC) + "," + std::to_string(OR) + "->" + std::to_string(NC) + "," +
                     std::to_string(NR));
  };
  for (POINT P : {Cell(2, 0), Cell(0, 2)}) {
    Events.clear();
    ClickAt(P);
    EXPECT_EQ(G->GetCol(), 3);
    EXPECT_EQ(G->GetRow(), 4);
    EXPECT_FALSE(G->GetSelectedCells(4, 2));
    G->SetSelectedCells(4, 2, true);
  }
  Events.clear();
  ClickAt(Cell(2, 3));
  EXPECT_EQ(Events, (std::vector<std::string>{"changing 3,4->2,3", "click 2,3"}));
  EXPECT_FALSE(G->GetSelectedCells(4, 2));
}

// With the precise test the click must hit the box where it is drawn: at
// the right of a number that AutoNumAlign draws right-aligned.
TEST_F(Press, PreciseCheckBoxIsHitWhereARightAlignedNumberDrawsIt) {
  G->SetOptions(G->GetOptions() | goEditing);
  G->SetColWidths(2, 160);
  G->GetMouseActions()->PreciseCheckBoxCheck = true;
  // The box comes first: the cell's own alignment stays the left one.
  G->AddCheckBox(2, 3, false, false);
  G->SetGridCell(2, 3, "123");
  G->SetAutoNumAlign(true);
  G->GetCellGraphic(2, 3)->CellVAlign = vaCenter;
  const TRect R = G->CellRect(2, 3);
  const int S = G->GetControlLook()->GetCheckSize(), Y = (R.top + R.bottom) / 2;
  const int RightBox = R.right - 2 - G->GetCanvas()->TextWidth("123") - S / 2;
  struct Case {
    int X;
    bool Toggles;
  } Cases[] = {{R.left + 2 + S / 2, false}, {RightBox, true}};
  for (const Case& K : Cases) {
    SCOPED_TRACE(K.X - R.left);
    bool Before = false, After = false;
    G->GetCheckBoxState(2, 3, Before);
    ClickAt(At(K.X, Y));
    G->GetCheckBoxState(2, 3, After);
    EXPECT_EQ(After != Before, K.Toggles);
  }
}

}  // namespace
