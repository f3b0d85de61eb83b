// The grid's frame: construction with its owned objects and environment
// flags, window timer, integral height, loading and assignment.
#include <gtest/gtest.h>

#include <vector>

#include "controls/zytstyleif.h"
#include "core_check.h"
#include "grid/grideditors.h"
#include "grid/grideditors2.h"
#include "grid/grideditors_types.h"
#include "grid/arrowwindow.h"
#include "grid/popupbutton.h"
#include "grid/searchpanel.h"
#include "grid/viduzozezuvodu_unit.h"
#include "platform/forms/forms.h"
#include "platform/uxtheme/uxtheme.h"
#include "platform/windows/winkernel_testing.h"

namespace {

struct THookGrid : VIduZozezuVodu {
  using VIduZozezuVodu::VIduZozezuVodu;
  int MouseChanges = 0, NavChanges = 0, Ticks = 0;
  void OnMouseActionsChanged(TObject*) override { ++MouseChanges; }
  void OnNavigationChanged(TObject*) override { ++NavChanges; }
  void WndProc(TMessage& M) override {
    if (M.Msg == WM_TIMER && M.WParam == GridTimerId) ++Ticks;
    VIduZozezuVodu::WndProc(M);
  }
};

TEST(CoreFrame, ConstructionOwnsItsObjectsAndWiresTheHooks) {
  THookGrid G(nullptr);
  EXPECT_EQ(G.GetWidth(), 400);
  EXPECT_EQ(G.GetHeight(), 250);
  EXPECT_EQ(G.GetRowCount(), 10);
  EXPECT_EQ(G.GetDisplayRowLimit(), 10);
  EXPECT_TRUE(G.GetControlStyle() & csAcceptsControls);
  ASSERT_NE(G.GetMouseActions(), nullptr);
  ASSERT_NE(G.GetNavigation(), nullptr);
  ASSERT_NE(G.GetPrintSettings(), nullptr);
  EXPECT_EQ(G.GetIgnoredColumns()->GetCount(), 0);
  // The system reports NT 6.1 with common controls 6.
  EXPECT_TRUE(G.GetIsThemed());
  EXPECT_EQ(G.GetIsVista(), IsVista());
  EXPECT_TRUE(G.GetIsComCtl6());
  EXPECT_TRUE(VIduZozezuVodu::DatePickersAvailable());
  G.GetNavigation()->SetAdvanceInsert(!G.GetNavigation()->GetAdvanceInsert());
  EXPECT_EQ(G.NavChanges, 1);
  G.GetMouseActions()->SetWheelAction(G.GetMouseActions()->GetWheelAction() == waMoveSelection ? waScroll
                                                                                             : waMoveSelection);
  EXPECT_EQ(G.MouseChanges, 1);
}

TEST(CoreFrame, TimerRunsWhileTheWindowExists) {
  TestResetKernel();
  UseTestClock();
  {
    TForm Form(nullptr);
    Form.SetBounds(0, 0, 500, 400);
    auto* G = new THookGrid(&Form);
    AdvanceTestClock(1000);
    EXPECT_EQ(G->Ticks, 0);  // no window yet
    G->SetParent(&Form);
    Form.Show();
    PumpUntilIdle();
    ASSERT_TRUE(G->HandleAllocated());
    AdvanceTestClock(1000);
    PumpUntilIdle();
    EXPECT_EQ(G->Ticks, 2);
  }
  TestResetKernel();
  UseSystemClock();
}

TEST(CoreFrame, IntegralHeightKeepsWholeRows) {
  struct Case { bool Integral; int ColCount, In, Out; };
  int S = GetSystemMetrics(SM_CYHSCROLL);
  for (Case C : {Case{true, 5, 100, 92}, Case{true, 5, 92, 92}, Case{false, 5, 100, 100},
                 // Columns that do not fit leave room for the scroll bar.
                 Case{true, 60, 100 + S, 92 + S}}) {
    VIduZozezuVodu G(nullptr);
    G.SetBorderStyle(bsSingle);
    G.SetColCountEx(C.ColCount);
    G.SetIntegralHeight(C.Integral);
    G.SetBounds(0, 0, 300, C.In);
    EXPECT_EQ(G.GetHeight(), C.Out) << C.In << " cols " << C.ColCount;
  }
}

TEST(CoreFrame, LoadedMovesTheAlwaysShownEditorToNavigation) {
  VIduZozezuVodu G(nullptr);
  G.SetOptions(G.GetOptions() | goAlwaysShowEditor);
  G.SetRowCountEx(30);
  G.SetRowCount(20);
  G.Loaded();
  EXPECT_TRUE(G.GetNavigation()->AlwaysEdit);
  EXPECT_FALSE(G.GetOptions() & goAlwaysShowEditor);
  EXPECT_EQ(G.GetMaxRowCount(), 20);
}

TEST(CoreFrame, AssignCopiesSettingsDimensionsAndCells) {
  VIduZozezuVodu Src(nullptr), Dst(nullptr);
  Src.SetColCountEx(7);
  Src.SetRowCountEx(15);
  Src.SetFixedRowsEx(2);
  Src.SetColWidths(3, 300);
  Src.SetRowHeights(4, 40);
  Src.SetCells(2, 5, "two\nlines");
  Src.SetCells(6, 14, "corner");
  Src.GetNavigation()->AlwaysEdit = true;
  Src.GetHTMLSettings()->Summary = "sum";
  Src.GetPrintSettings()->GetFont()->SetSize(13);
  Src.SetOptions(Src.GetOptions() | goEditing);
  Src.SetActiveCellShow(true);
  Src.SetActiveCellColor(0xEACAB6);
  Src.GetActiveCellFont()->SetSize(12);
  Dst.Assign(&Src);
  EXPECT_TRUE(Dst.GetActiveCellShow());
  EXPECT_EQ(Dst.GetActiveCellColor(), 0xEACAB6);
  EXPECT_EQ(Dst.GetActiveCellFont()->GetSize(), 12);
  EXPECT_EQ(Dst.GetColCount(), 7);
  EXPECT_EQ(Dst.GetRowCount(), 15);
  EXPECT_EQ(Dst.GetFixedRows(), 2);
  EXPECT_EQ(Dst.GetColWidths(3), 300);
  EXPECT_EQ(Dst.GetRowHeights(4), 40);
  EXPECT_EQ(Dst.GetCells(2, 5), "two\nlines");
  EXPECT_EQ(Dst.GetCells(6, 14), "corner");
  EXPECT_TRUE(Dst.GetNavigation()->AlwaysEdit);
  EXPECT_EQ(Dst.GetHTMLSettings()->Summary, "sum");
  EXPECT_EQ(Dst.GetPrintSettings()->GetFont()->GetSize(), 13);
  EXPECT_TRUE(Dst.GetOptions() & goEditing);

  // Anything but a grid is ignored.
  THTMLSettings Other;
  Dst.Assign(&Other);
  EXPECT_EQ(Dst.GetColCount(), 7);
  Dst.Assign(nullptr);
  Dst.AssignCells(nullptr);
  EXPECT_EQ(Dst.GetCells(6, 14), "corner");
}

// A grid placed on a form being designed shows the grid's own face once its
// window exists; a grid streamed with the form (made while the form loads)
// keeps the font it was saved with, and at run time the font is never
// touched.
TEST(CoreFrame, DesignTimeWindowsTakeTahomaUnlessTheFontWasLoaded) {
  TestResetKernel();
  UseTestClock();
  {
    TForm Form(nullptr);
    Form.SetBounds(0, 0, 500, 400);
    auto* RunTime = new VIduZozezuVodu(&Form);
    EXPECT_EQ(RunTime->GetActiveCellFont()->GetName(), "MS Sans Serif");
    auto* Streamed = new VIduZozezuVodu(&Form);
    Streamed->SetDesigning(true);
    for (VIduZozezuVodu* G : {RunTime, Streamed}) G->SetParent(&Form);
    Form.Show();
    PumpUntilIdle();
    Form.SetDesigning(true);
    RunTime->SetDesigning(false);
    auto* Placed = new VIduZozezuVodu(&Form);
    EXPECT_EQ(Placed->GetActiveCellFont()->GetName(), "Tahoma");
    Placed->SetParent(&Form);
    PumpUntilIdle();
    for (VIduZozezuVodu* G : {RunTime, Placed, Streamed}) ASSERT_TRUE(G->HandleAllocated());
    EXPECT_EQ(Placed->GetFont()->GetName(), "Tahoma");
    EXPECT_EQ(Streamed->GetFont()->GetName(), "MS Sans Serif");
    EXPECT_EQ(RunTime->GetFont()->GetName(), "MS Sans Serif");
  }
  TestResetKernel();
  UseSystemClock();
}

// Every setting of the copied list arrives; a copy that left one out would
// silently differ from its source.
TEST(CoreFrame, AssignCopiesTheWholeListedSet) {
  VIduZozezuVodu Src(nullptr), Dst(nullptr);
  Src.SetActiveCellColorTo(clRed);
  Src.GetFilterDropDown()->SetColor(clAqua);
  Src.SetAnchorHint(true);
  Src.SetAutoNumAlign(true);
  Src.SetAutoSize(true);
  Src.SetAutoFilterUpdate(false);
  Src.GetGrouping()->ShowGroupCount = true;
  Src.GetSearchFooter()->SetFindNextCaption("next one");
  Src.GetFilter()->Add()->SetCondition(">5");
  Src.GetBands()->SetPrimaryLength(3);
  Src.GetSortSettings()->SingleColumn = true;
  Src.GetSortSettings()->Column = 2;
  Src.GetDragScrollOptions()->Active = true;
  Src.GetDragDropSettings()->OleEntireRows = true;
  Src.GetProgressAppearance()->SetLevel0Color(clLime);
  Src.SetInvalidEntryTitle("Wrong");
  Src.SetInvalidEntryIcon(ieError);
  Src.SetInvalidEntryText("Not a number");
  Src.GetColumnHeaders()->SetCommaText("A,B,C");
  Src.SetScrollProportional(true);
  Src.SetScrollSynch(true);
  Src.SetScrollHints(shVertical);
  Src.SetScrollBarAlways(saVert);
  Src.SetScrollBarsEx(ssVertical);
  Src.SetScrollColor(clYellow);
  Src.SetScrollType(ssEncarta);
  Src.SetScrollWidth(12);
  Dst.Assign(&Src);
  EXPECT_EQ(Dst.ActiveCellColorTo, clRed);
  EXPECT_EQ(Dst.GetFilterDropDown()->GetColor(), clAqua);
  EXPECT_TRUE(Dst.GetAnchorHint());
  EXPECT_TRUE(Dst.GetAutoNumAlign());
  EXPECT_TRUE(Dst.GetAutoSize());
  EXPECT_FALSE(Dst.GetAutoFilterUpdate());
  EXPECT_TRUE(Dst.GetGrouping()->ShowGroupCount);
  EXPECT_EQ(Dst.GetSearchFooter()->GetFindNextCaption(), "next one");
  ASSERT_EQ(Dst.GetFilter()->GetCount(), 1);
  EXPECT_EQ(Dst.GetFilter()->GetItem(0)->GetCondition(), ">5");
  EXPECT_EQ(Dst.GetBands()->GetPrimaryLength(), 3);
  EXPECT_TRUE(Dst.GetSortSettings()->SingleColumn);
  EXPECT_EQ(Dst.GetSortSettings()->Column, 2);
  EXPECT_TRUE(Dst.GetDragScrollOptions()->Active);
  EXPECT_TRUE(Dst.GetDragDropSettings()->OleEntireRows);
  EXPECT_EQ(Dst.GetProgressAppearance()->GetLevel0Color(), clLime);
  EXPECT_EQ(Dst.GetInvalidEntryTitle(), "Wrong");
  EXPECT_EQ(Dst.GetInvalidEntryIcon(), ieError);
  EXPECT_EQ(Dst.GetInvalidEntryText(), "Not a number");
  EXPECT_EQ(Dst.GetColumnHeaders()->GetCommaText(), "A,B,C");
  EXPECT_EQ(Dst.GetCells(1, 0), "B");
  EXPECT_TRUE(Dst.GetScrollProportional());
  EXPECT_TRUE(Dst.GetScrollSynch());
  EXPECT_EQ(Dst.GetScrollHints(), shVertical);
  EXPECT_EQ(Dst.GetScrollBarAlways(), saVert);
  EXPECT_EQ(Dst.GetScrollBarsEx(), ssVertical);
  EXPECT_EQ(Dst.GetScrollColor(), clYellow);
  EXPECT_EQ(Dst.GetScrollType(), ssEncarta);
  EXPECT_EQ(Dst.GetScrollWidth(), 12);
  // Copied through its writer, which adapts the look at once.
  Src.SetAutoThemeAdapt(true);
  Dst.Assign(&Src);
  EXPECT_TRUE(Dst.GetAutoThemeAdapt());
  EXPECT_TRUE(Dst.GetSearchFooter()->GetAutoThemeAdapt());
  // Left out on purpose: the look and the selection colours.
  Src.SetSelectionColor(clRed);
  Dst.Assign(&Src);
  EXPECT_EQ(Dst.SelectionColor, 0xEACAB6);
}

// Loading finishes what streaming could not: the search panel takes the
// search footer's settings, the column sizes of the moment are recorded for
// resizing with the grid, and without themes the theme look is classic.
TEST(CoreFrame, LoadedUpdatesTheSearchPanelColumnSizesAndControlStyle) {
  TestResetKernel();
  for (bool Themes : {false, true}) {
    SetTestThemeActive(Themes);
    TForm Form(nullptr);
    Form.SetBounds(0, 0, 600, 400);
    auto* G = new VIduZozezuVodu(&Form);
    G->SetParent(&Form);
    G->SetBounds(0, 0, 300, 200);
    Form.Show();
    PumpUntilIdle();
    TSearchFooter Shown;
    Shown.SetVisible(true);
    G->GetSearchFooter()->Assign(&Shown);  // as streaming sets it: no change hook
    G->SetAutoThemeAdapt(false);
    G->GetColumnSize()->SynchWithGrid = true;
    G->SetColWidths(1, 50);
    G->Loaded();
    EXPECT_EQ(G->GetSearchPanel()->GetHeight(), 32) << Themes;
    EXPECT_EQ(G->GetControlLook()->GetControlStyle(), Themes ? csTheme : csClassic) << Themes;
    G->SetBounds(0, 0, 600, 200);
    PumpUntilIdle();
    // Twice as wide, less the border the client area loses.
    EXPECT_NEAR(G->GetColWidths(1), 100, 5) << Themes;
  }
  SetTestThemeActive(false);
  TestResetKernel();
}

TEST(CoreFrame, UnitCoordinatesAndTransparentWindows) {
  const TGridCoord C = GridCoord(3, 7);
  EXPECT_EQ(C.X, 3);
  EXPECT_EQ(C.Y, 7);
  TestResetKernel();
  {
    TForm Form(nullptr);
    Form.Show();
    const LONG Before = GetWindowLongA(Form.Handle(), GWL_EXSTYLE);
    SetTransparentExStyle(Form.Handle());
    EXPECT_EQ(GetWindowLongA(Form.Handle(), GWL_EXSTYLE), static_cast<LONG>(Before | WS_EX_TRANSPARENT));
  }
  TestResetKernel();
}

// The form a grid answers for is the nearest one up its parents, also when
// that form sits inside another.
TEST(CoreFrame, ParentFormIsTheNearestFormUpTheParents) {
  TForm Outer(nullptr);
  auto* Inner = new TForm(&Outer);
  Inner->SetParent(&Outer);
  auto* G = new VIduZozezuVodu(Inner);
  EXPECT_EQ(VIduZozezuVodu::GetParentForm(G), nullptr);
  G->SetParent(Inner);
  EXPECT_EQ(VIduZozezuVodu::GetParentForm(G), Inner);
  EXPECT_EQ(VIduZozezuVodu::GetParentForm(&Outer), &Outer);
  EXPECT_EQ(VIduZozezuVodu::GetParentForm(nullptr), nullptr);
}

// Frame hooks that stand for plain cell store work do it; the others answer
// neutrally.
TEST(CoreFrame, FrameHooksThatStandForCellWork) {
  VIduZozezuVodu G(nullptr);
  G.MergeCells(1, 1, 2, 2);
  G.SetCellEx(1, 1, "base");
  G.SetCol(2);
  G.SetRow(2);
  EXPECT_EQ(G.GetCurrentCell(), "base");
  G.SetCurrentCell("new");
  EXPECT_EQ(G.GetGridCell(1, 1), "new");
  EXPECT_EQ(G.GetVersionString(), "4.6.0.8 Jul, 2009");
  EXPECT_EQ(G.GetCellType(1, 1), ctEmpty);
  EXPECT_EQ(G.GetCheckTrue(0, 0), "Y");
  G.TabToNextRowAtEnd();
  EXPECT_EQ(G.GetRow(), 1);

  G.GetCellProperties(3, 4)->NodeLevel = 2;
  G.SetGridCell(3, 4, "x");
  G.ClearRect(0, 0, 4, 4);
  EXPECT_FALSE(G.HasCellProperties(3, 4));
  EXPECT_EQ(G.GetGridCell(3, 4), "");
  EXPECT_EQ(G.GetGridCell(1, 1), "");
}

TEST(CoreFrame, RemoveRowsExKeepsTheObjectsAndRenumbersLaterHiddenRows) {
  VIduZozezuVodu G(nullptr);
  G.SetRowCountEx(10);
  for (int r = 0; r < 10; ++r) G.SetGridCell(0, r, std::to_string(r));
  G.HideRow(3);
  G.HideRow(8);
  TCellProperties* Taken = G.GetCellProperties(1, 3);  // displayed 3 = real 4
  Taken->NodeLevel = 4;
  G.RemoveRowsEx(2, 3);  // real 2, 4 and 5 go; their objects are the caller's
  EXPECT_EQ(Taken->NodeLevel, 4);
  delete Taken;
  ASSERT_NO_FATAL_FAILURE(CheckHidden(G));
  EXPECT_EQ(G.GetRowCount(), 5);
  EXPECT_TRUE(G.IsHiddenRow(2));  // was 3: one removed row before it
  EXPECT_TRUE(G.IsHiddenRow(5));  // was 8: three before it
  EXPECT_EQ(G.GetCellsEx(0, 4), "7");
  EXPECT_EQ(G.GetCellsEx(0, 5), "8");
  G.UnHideRowsAll();
  std::vector<AnsiString> Shown;
  for (int r = 0; r < G.GetRowCount(); ++r) Shown.push_back(G.GetGridCell(0, r));
  EXPECT_EQ(Shown, (std::vector<AnsiString>{"0", "1", "3", "6", "7", "8", "9"}));
}

// The rows below move up with their own heights.
TEST(CoreFrame, RemoveRowsExMovesEachRowsHeightWithIt) {
  VIduZozezuVodu G(nullptr);
  G.SetRowCountEx(8);
  for (int r = 0; r < 8; ++r) G.SetRowHeights(r, 20 + r);
  G.RemoveRowsEx(2, 3);
  std::vector<int> Heights;
  for (int r = 0; r < G.GetRowCount(); ++r) Heights.push_back(G.GetRowHeights(r));
  EXPECT_EQ(Heights, (std::vector<int>{20, 21, 25, 26, 27}));
}

// The controls of the rows below move up with them; those of the rows
// taken out leave the list.
TEST(CoreFrame, RemoveRowsExMovesTheLaterRowsControlsWithThem) {
  VIduZozezuVodu G(nullptr);
  G.SetRowCountEx(10);
  TControl Taken(nullptr), Below(nullptr);
  G.SetCellControls(1, 3, &Taken);
  G.SetCellControls(1, 7, &Below);
  TCellProperties* Props = G.GetCellProperties(1, 3);
  G.RemoveRowsEx(2, 3);  // the taken rows' objects are the caller's
  delete Props;
  TControlList* L = G.GetControlList();
  ASSERT_EQ(L->GetCount(), 1);
  EXPECT_EQ(L->GetControl(0)->Control, &Below);
  EXPECT_EQ(L->GetControl(0)->Y, 4);
  EXPECT_EQ(G.GetCellControls(1, 4), &Below);
  Taken.SetParent(nullptr);
  Below.SetParent(nullptr);
}

}  // namespace

// A running grid has its inplace editors from construction: hidden children
// it owns, which finish loading with it when its form loads; a grid on a
// form being designed makes none.
TEST(CoreFrame, RunningGridsOwnTheirEditorsFromConstruction) {
  TestResetKernel();
  UseTestClock();
  {
    TForm Form(nullptr);  // loading until its first Show
    auto* Running = new VIduZozezuVodu(&Form);
    Running->SetParent(&Form);
    const int Made = Running->GetComponentCount();
    Form.SetDesigning(true);
    auto* Designed = new VIduZozezuVodu(&Form);
    Form.SetDesigning(false);
    EXPECT_GE(Made - Designed->GetComponentCount(), 13);
    TGridEditors& E = Running->Editors();
    EXPECT_EQ(Running->GetComponentCount(), Made) << "nothing more is made on first use";
    for (TControl* C : std::initializer_list<TControl*>{E.Combo, E.Spin, E.EditBtn, E.UnitEditBtn, E.CheckBox,
                                                        E.Button, E.UniEdit, E.UniMemo, E.UniCombo, E.UniEditBtn,
                                                        E.RichEdit, E.DatePicker, E.DateTimePicker}) {
      EXPECT_EQ(C->GetOwner(), Running);
      EXPECT_FALSE(C->GetVisible());
      EXPECT_TRUE(C->HasState(csLoading));
    }
    Form.Show();
    PumpUntilIdle();
    for (int i = 0; i < Running->GetComponentCount(); ++i)
      EXPECT_FALSE(Running->GetComponent(i)->HasState(csLoading)) << i;
  }
  TestResetKernel();
  UseSystemClock();
}

// A running grid's controls wait hidden and disabled until the grid opens
// one (the HTML form-control editors excepted, which stay enabled); the
// buttons of the spin and button edits and the combos take the themed look
// when the system the grid was made on has themes. The move arrows are made
// with it, one per direction.
TEST(CoreFrame, RunningGridsControlsWaitDisabledWithTheSystemsLook) {
  TestResetKernel();
  {
    TForm Form(nullptr);
    auto* G = new VIduZozezuVodu(&Form);
    G->SetParent(&Form);
    ASSERT_TRUE(G->GetIsThemed());  // the test system is NT 6.1
    TGridEditors& E = G->Editors();
    struct Case {
      const char* Name;
      TWinControl* Control;
      bool Enabled;
    };
    const Case Cases[] = {
        {"Combo", E.Combo, false},         {"Spin", E.Spin, false},
        {"UniEdit", E.UniEdit, false},     {"UniMemo", E.UniMemo, false},
        {"UniEditBtn", E.UniEditBtn, false}, {"UniCombo", E.UniCombo, false},
        {"DatePicker", E.DatePicker, false}, {"DateTimePicker", E.DateTimePicker, false},
        {"CheckBox", E.CheckBox, false},   {"EditBtn", E.EditBtn, false},
        {"UnitEditBtn", E.UnitEditBtn, false}, {"Button", E.Button, false},
        {"RichEdit", E.RichEdit, false},   {"MoveButton", G->MoveButton, false},
        {"ControlEdit", reinterpret_cast<TWinControl*>(G->GetControlEdit()), true},
        {"ControlCombo", reinterpret_cast<TWinControl*>(G->GetControlCombo()), true},
    };
    for (const Case& K : Cases) {
      SCOPED_TRACE(K.Name);
      ASSERT_NE(K.Control, nullptr);
      EXPECT_FALSE(K.Control->GetVisible());
      EXPECT_EQ(K.Control->GetEnabled(), K.Enabled);
    }
    EXPECT_TRUE(E.Spin->GetIsWinXP());
    EXPECT_TRUE(E.EditBtn->GetIsWinXP());
    EXPECT_TRUE(E.UniEditBtn->GetIsWinXP());
    EXPECT_TRUE(E.Combo->IsWinXP);
    EXPECT_TRUE(E.UniCombo->IsWinXP);
    const TArrowDirection Directions[] = {arrUp, arrDown, arrLeft, arrRight};
    for (int i = 0; i < 4; ++i) {
      ASSERT_NE(G->MoveArrows[i], nullptr) << i;
      EXPECT_EQ(G->MoveArrows[i]->GetDirection(), Directions[i]);
      EXPECT_FALSE(G->MoveArrows[i]->GetVisible());
    }
  }
  TestResetKernel();
}
