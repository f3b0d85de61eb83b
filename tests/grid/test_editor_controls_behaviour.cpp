// The grid's editor controls as a user meets them: the editor type of a cell
// opens a combo, date picker, spin, edit with button, check box, button or
// wide-text editor over it, and the keys, the wheel and the loss of the
// focus end or move the edit and store (or keep) the cell's text.
#include <algorithm>
#include <string>
#include <vector>

#include "grid/grideditorlink.h"
#include "grid/grideditors.h"
#include "grid/grideditors2.h"
#include "platform/forms/clipbrd.h"
#include "platform/rtl/codepages.h"
#include "platform/stdctrls/stdctrls_consts.h"
#include "platform/stdctrls/stdctrls_edit.h"
#include "tests/grid/shown_grid.h"

namespace {

// Counts the validations the editors ask for.
struct TCountingGrid : VIduZozezuVodu {
  using VIduZozezuVodu::VIduZozezuVodu;
  // Counters of narrow and wide validations; Open zeroes both after the editor has opened.
  int Validations = 0, WideValidations = 0;
  // Counts the call and then hands it to the base class, so validation itself is unchanged.
  bool ValidateCell(const AnsiString& V) override {
    ++Validations;
    return VIduZozezuVodu::ValidateCell(V);
  }
  bool ValidateCellWide(const WideString& V) override {
    ++WideValidations;
    return VIduZozezuVodu::ValidateCellWide(V);
  }
};

using Lines = std::vector<std::string>;

// Each test gets a new form with a grid filled by FillNumbered, so cell (2,1) starts as "r1c2",
// plus an edit to move the focus to.
class EditorControls : public ::testing::Test {
protected:
  void SetUp() override {
    Form = OpenTestForm(520, 300);
    G = PlaceGrid<TCountingGrid>(Form, 520, 220, 5, 6);
    FillNumbered(G);
    // Columns 100 wide, so the combo test can have an item wider than its column.
    G->SetDefaultColWidth(100);
    // goEditing is needed for F2 to open an editor at all.
    G->SetOptions(G->GetOptions() | goEditing);
    // Sits below the grid at y=240; giving it the focus is how the tests make an editor lose the
    // focus.
    Other = new TEdit(Form);
    Other->SetParent(Form);
    Other->SetBounds(0, 240, 100, 24);
    // Runs as an editor opens: the combo's items are refilled with the same three each time, and
    // with SpinMin the spin's minimum drops to -10 so negative values fit.
    G->OnGetEditorProp = [this](TObject*, int, int, TEditLink*) {
      G->ClearComboString();
      for (const char* S : {"Alpha", "Beta", "Gamma"}) G->AddComboString(S);
      if (SpinMin) G->Editors().Spin->SetMinValue(-10);
    };
    ShowTestForm(Form, G);
    // Beeps from showing the form are cleared so the filter test counts only its own.
    TestResetBeeps();
  }
  void TearDown() override { CloseTestForm(Form); }
  // F2 on (ACol, ARow) with editor type Ed; the control editor shown.
  template <class T>
  T* Open(TEditorType Ed, int ACol, int ARow) {
    // Every cell gets Ed as its editor, so the column and row do not matter for the kind.
    G->SetDefaultEditor(Ed);
    G->FocusCell(ACol, ARow);
    // The focus change is handled before F2, or the key could reach the cell before it is current.
    PumpUntilIdle();
    Key(VK_F2);
    // Zeroed after F2 so the counts cover only what the test does after opening.
    G->Validations = G->WideValidations = 0;
    // Null when the active control is not a T, including editors that leave ActiveEditControl
    // empty; callers assert on it.
    return dynamic_cast<T*>(G->ActiveEditControl);
  }
  void Key(WORD Vk, unsigned Shift = tsNone) {
    TestKeyPress(Vk, Shift);
    PumpUntilIdle();
  }
  void Type(const AnsiString& S) {
    TestTypeText(S);
    PumpUntilIdle();
  }
  // Both the narrow and the wide validation refuse every value, so Enter cannot store anything
  // until the handlers are cleared.
  void Refuse() {
    G->OnCellValidate = [](TObject*, int, int, AnsiString&, bool& Valid) { Valid = false; };
    G->OnCellValidateWide = [](TObject*, int, int, WideString&, bool& Valid) { Valid = false; };
  }
  // Walks up the parents of the focused window, so focus inside a child window of C still counts
  // as C having it.
  bool Focused(TWinControl* C) const {
    for (HWND W = GetFocus(); W; W = GetParent(W))
      if (W == C->Handle()) return true;
    return false;
  }
  std::string Cell(int ACol, int ARow) { return G->GetCells(ACol, ARow); }
  TForm* Form = nullptr;
  TCountingGrid* G = nullptr;
  TEdit* Other = nullptr;
  // Read by the editor-prop handler each time an editor opens.
  bool SpinMin = false;
  // Shared event record; tests clear it where they need a fresh count.
  Lines Log;
};

// ---- construction ------------------------------------------------------------------------

TEST_F(EditorControls, EditorsBelongToAGridAndStartWithTheirSettings) {
  // Made with a form as owner instead of a grid, these editors throw EInvalidCast, while the
  // date-time picker accepts it.
  EXPECT_THROW(new TGridCombo(Form), EInvalidCast);
  EXPECT_THROW(new TGridSpin(Form), EInvalidCast);
  EXPECT_THROW(new TGridCheckBox(Form), EInvalidCast);
  EXPECT_NO_THROW(new TGridDateTimePicker(Form));
  TGridEditors& Ed = G->Editors();
  // The starting settings: 16 wide button, lookup on, spin from 0 to 100 in steps of 1.
  EXPECT_EQ(Ed.Combo->GetButtonWidth(), 16);
  EXPECT_TRUE(Ed.Combo->LookupActive);
  EXPECT_TRUE(Ed.EditBtn->GetLookupActive());
  EXPECT_EQ(Ed.Spin->GetMaxValue(), 100);
  EXPECT_EQ(Ed.Spin->GetMinValue(), 0);
  EXPECT_EQ(Ed.Spin->GetIncrement(), 1);
}

// ---- the combo ---------------------------------------------------------------------------

TEST_F(EditorControls, ComboEscTakesBackTheCellsTextAndEnterValidates) {
  // Esc restores the cell's text "r1c2" in the combo, hides it and gives the grid the focus,
  // leaving the cell unchanged.
  auto* C = Open<TGridCombo>(edComboEdit, 2, 1);
  ASSERT_TRUE(C);
  C->SetText("Beta");
  Key(VK_ESCAPE);
  EXPECT_FALSE(C->GetVisible());
  EXPECT_EQ(C->GetText(), "r1c2");
  EXPECT_TRUE(Focused(G));
  EXPECT_EQ(Cell(2, 1), "r1c2");

  // With validation refused, Enter keeps the combo open with "Beta" fully selected, start 0 and
  // length 4, and stores nothing.
  Refuse();
  C = Open<TGridCombo>(edComboEdit, 2, 1);
  C->SetText("Beta");
  Key(VK_RETURN);
  EXPECT_TRUE(C->GetVisible());
  EXPECT_EQ(C->GetText(), "Beta");  // the validated text, selected
  EXPECT_EQ(C->GetSelStart(), 0);
  EXPECT_EQ(C->GetSelLength(), 4);
  EXPECT_EQ(Cell(2, 1), "r1c2");
  // Closes the refused edit before the next open.
  Key(VK_ESCAPE);

  // Validation allowed and advance on: Enter stores "Beta", moves to column 3 and reopens the
  // combo there on "r1c3".
  G->OnCellValidate = nullptr;
  G->GetNavigation()->AdvanceOnEnter = true;
  C = Open<TGridCombo>(edComboEdit, 2, 1);
  C->SetText("Beta");
  Key(VK_RETURN);
  EXPECT_EQ(Cell(2, 1), "Beta");
  EXPECT_EQ(G->GetCol(), 3);     // advancing left to right
  EXPECT_TRUE(C->GetVisible());  // AdvanceAutoEdit opens it on the next cell
  EXPECT_EQ(C->GetText(), "r1c3");
}

TEST_F(EditorControls, ComboLeftAndRightMoveTheCaretUnlessTheListIsDown) {
  auto* C = Open<TGridCombo>(edComboEdit, 2, 1);
  C->SetText("Beta");
  // A caret at 2 with nothing selected; Left moves it to 1 and keeps the edit open.
  C->SetSelStart(2);
  C->SetSelLength(0);
  Key(VK_LEFT);
  EXPECT_TRUE(C->GetVisible());
  EXPECT_EQ(C->GetSelStart(), 1);
  // With the list down the same kind of key no longer moves the caret: Right ends the edit and the
  // grid moves to column 3.
  C->SetDroppedDown(true);
  Key(VK_RIGHT);
  EXPECT_FALSE(C->GetVisible());
  EXPECT_EQ(G->GetCol(), 3);
}

TEST_F(EditorControls, ComboKeysReachTheGridsEventsAndTabLeavesWithGoTabs) {
  G->SetOptions(G->GetOptions() | goTabs);
  auto* C = Open<TGridCombo>(edComboEdit, 2, 1);
  // Records whether the grid's OnKeyPress came from the combo itself or from the grid.
  G->OnKeyPress = [&](TObject* S, char16_t& K) { Log.push_back(std::string(S == C ? "self " : "grid ") + char(K)); };
  C->OnReturnKey = [&](TObject*) { Log.push_back("return"); };
  // Non-zero answers mean the combo takes Tab and Return itself instead of letting the form use
  // them.
  EXPECT_NE(C->Perform(CM_WANTSPECIALKEY, VK_TAB, 0), 0);
  EXPECT_NE(C->Perform(CM_WANTSPECIALKEY, VK_RETURN, 0), 0);
  C->SetText("");
  // The typed "q" is reported first with the combo as sender, and Tab then stores it and moves to
  // column 3 under goTabs.
  Type("q");
  Key(VK_TAB);
  EXPECT_EQ(Cell(2, 1), "q");
  EXPECT_EQ(G->GetCol(), 3);
  ASSERT_FALSE(Log.empty());
  EXPECT_EQ(Log.front(), "self q");
  // Reopened on row 2; Return must reach the combo's own OnReturnKey.
  C = Open<TGridCombo>(edComboEdit, 2, 2);
  Log.clear();
  Key(VK_RETURN);
  EXPECT_NE(std::find(Log.begin(), Log.end(), "return"), Log.end());
}

TEST_F(EditorControls, ComboTypingCompletesFromItsItemsThenTheLookupItems) {
  // Lookup on, with "Zulu" as a lookup item that is not among the combo's items.
  G->SetLookup(true);
  G->GetLookupItems()->Add("Zulu");
  auto* C = Open<TGridCombo>(edComboEdit, 2, 1);
  C->SetText("");
  // "ga" completes to the third item: five letters, the two typed kept at the start and the three
  // added selected, start 2 and length 3.
  Type("ga");
  EXPECT_EQ(C->GetText(), "gamma");  // the typed letters stay as typed
  EXPECT_EQ(C->GetItemIndex(), 2);
  EXPECT_EQ(C->GetSelStart(), 2);
  EXPECT_EQ(C->GetSelLength(), 3);
  // Backspace removes only the added letters, leaving "ga", and turns the lookup off.
  Key(VK_BACK);
  EXPECT_EQ(C->GetText(), "ga");
  EXPECT_FALSE(C->LookupActive);
  C->SetText("");
  C->SetItemIndex(-1);
  // "zu" matches no combo item, so it completes from the lookup items and no item is selected.
  Type("zu");
  EXPECT_EQ(C->GetText(), "zulu");
  EXPECT_EQ(C->GetItemIndex(), -1);
}

TEST_F(EditorControls, ComboWheelStepsTheItemAndReportsEveryTurn) {
  // Opening display column 1 edits real column 2, which is why every report below says column 2.
  G->HideColumn(1);  // display column 1 is real column 2
  G->OnComboChange = [&](TObject*, int Col, int Row, int I, const AnsiString& S) {
    Log.push_back("combo " + std::to_string(Col) + "," + std::to_string(Row) + " " + std::to_string(I) + " " +
                  std::string(S));
  };
  G->OnEditChange = [&](TObject*, int Col, int, const AnsiString& S) {
    Log.push_back("edit " + std::to_string(Col) + " " + std::string(S));
  };
  int Objects = 0;
  // Counts object reports; the opening already raised one, so it is reset after Open.
  G->OnComboObjectChange = [&](TObject*, int, int, int, const AnsiString&, TObject*) { ++Objects; };
  auto* C = Open<TGridCombo>(edComboList, 1, 1);
  ASSERT_TRUE(C);
  Objects = 0;  // the opening chose the first item itself and said so
  // The wheel message is asked of the hooks instead of a fixed constant; 0 would mean there is
  // none to send.
  const UINT Wheel = GridEditorHooks().WheelMessageId(G);
  ASSERT_NE(Wheel, 0u);
  // Each turn clears the log and sends one wheel message straight to the combo, expecting 0 back.
  auto Turn = [&](int Delta) {
    Log.clear();
    EXPECT_EQ(SendMessageA(C->Handle(), Wheel, static_cast<WPARAM>(Delta), 0), 0);
  };
  C->SetItemIndex(0);
  // Delta 120 turns up, -120 down; up from item 0 keeps it and still raises an edit change and a
  // combo change.
  Turn(120);  // up on the first item: stays, still reported
  EXPECT_EQ(C->GetItemIndex(), 0);
  EXPECT_EQ(Log, (Lines{"edit 2 Alpha", "combo 2,1 0 Alpha"}));
  Turn(-120);
  EXPECT_EQ(C->GetItemIndex(), 1);
  C->SetItemIndex(2);
  // Down from item 2, the last of three, gives -1 and an empty text in the report.
  Turn(-120);  // down past the last item: nothing selected
  EXPECT_EQ(C->GetItemIndex(), -1);
  EXPECT_EQ(Log.back(), "combo 2,1 -1 ");
  // Three turns, three object reports.
  EXPECT_EQ(Objects, 3);
}

TEST_F(EditorControls, LeavingAComboAddsANewTextToItsItemsWithLookupHistory) {
  // With lookup history, a new text left in the combo joins its items.
  G->SetLookupHistory(true);
  auto* C = Open<TGridCombo>(edComboEdit, 2, 1);
  C->SetText("Delta");
  Other->SetFocus();
  PumpUntilIdle();
  EXPECT_FALSE(C->GetVisible());
  EXPECT_GE(C->GetItems()->IndexOf("Delta"), 0);
  EXPECT_EQ(Cell(2, 1), "Delta");
  G->SetFocus();
  // The editor-prop handler clears and refills the items on opening, so "Delta" is gone and three
  // remain.
  C = Open<TGridCombo>(edComboEdit, 2, 2);  // its items filled anew: three
  C->SetText("");
  Other->SetFocus();
  PumpUntilIdle();
  EXPECT_EQ(C->GetItems()->GetCount(), 3);
}

TEST_F(EditorControls, TheDroppedListIsWidenedToItsLongestItem) {
  auto* C = Open<TGridCombo>(edComboEdit, 1, 1);
  const AnsiString Long = "an item far wider than the column it drops from";
  C->GetItems()->Add(Long);
  // T is the item's width on the grid's canvas; the assert shows the combo is narrower than that,
  // so the list must be widened, to T plus 8.
  C->SizeDropDownWidth();
  const int T = G->GetCanvas()->TextWidth(Long);
  ASSERT_LT(C->GetWidth() - 5, T);
  EXPECT_EQ(C->Perform(CB_GETDROPPEDWIDTH, 0, 0), T + 8);
}

TEST_F(EditorControls, TheWideComboClosesOnEnterWithoutValidationAndEscTakesBackTheWideText) {
  G->SetWideCells(2, 1, u"Ёлка");
  // The wide combo opens on the cell's wide text.
  auto* C = Open<TGridUniCombo>(edUniComboEdit, 2, 1);
  ASSERT_TRUE(C);
  EXPECT_EQ(C->GetText(), u"Ёлка");
  C->SetText(u"Дуб");
  // Esc hides it with no item selected, leaves its text as a single blank and the cell unchanged.
  Key(VK_ESCAPE);
  EXPECT_FALSE(C->GetVisible());
  EXPECT_EQ(C->GetItemIndex(), -1);
  EXPECT_EQ(C->GetText(), u" ");  // what a wide editor leaves when it loses the focus
  EXPECT_EQ(G->GetWideCells(2, 1), u"Ёлка");
  C = Open<TGridUniCombo>(edUniComboEdit, 2, 1);
  C->SetText(u"Дуб");
  // Enter closes the wide combo without a single wide validation.
  Key(VK_RETURN);
  EXPECT_FALSE(C->GetVisible());
  EXPECT_EQ(G->WideValidations, 0);
}

// ---- the date editors --------------------------------------------------------------------

TEST_F(EditorControls, DatePickerArrowsChangeTheDateEnterClosesAndEscReadsANonDateAsToday) {
  // "01.05.2024" opens as 1 May 2024; the second row holds text that is not a date.
  G->SetGridCell(1, 1, "01.05.2024");
  G->SetGridCell(1, 2, "не дата");
  Lines Senders;
  // Records whether each key press is reported with the grid as sender.
  G->OnKeyPress = [&](TObject* S, char16_t&) { Senders.push_back(S == G ? "grid" : "other"); };
  auto* P = Open<TGridDatePicker>(edDateEdit, 1, 1);
  ASSERT_TRUE(P);
  EXPECT_EQ(P->GetDate(), EncodeDate(2024, 5, 1));
  // Up changes the date and keeps the picker open.
  Key(VK_UP);
  EXPECT_TRUE(P->GetVisible());
  EXPECT_NE(P->GetDate(), EncodeDate(2024, 5, 1));
  // The typed key reaches OnKeyPress with the grid as sender.
  Type("1");
  EXPECT_FALSE(Senders.empty());
  EXPECT_EQ(Senders.front(), "grid");
  P->SetDate(EncodeDate(2024, 6, 2));
  // Enter stores the new date as "02.06.2024", closes the picker and keeps row 1.
  Key(VK_RETURN);
  EXPECT_FALSE(P->GetVisible());
  EXPECT_EQ(Cell(1, 1), "02.06.2024");
  EXPECT_EQ(G->GetRow(), 1);

  P = Open<TGridDatePicker>(edDateEdit, 1, 2);
  Key(VK_ESCAPE);
  EXPECT_FALSE(P->GetVisible());
  // Casting to int keeps only the day, so this checks today's date whatever the time.
  EXPECT_EQ(static_cast<int>(P->GetDate()), static_cast<int>(Now()));
}

// Esc cancels: a picker that cannot show the cell's text shows today, but
// neither today nor the picker's own spelling of a date reaches the cell.
TEST_F(EditorControls, EscInADatePickerLeavesTheCellAsItWas) {
  struct EscCase {
    TEditorType Ed;
    const char* Text;
  };
  for (const EscCase& C : {EscCase{edDateEdit, "не дата"}, EscCase{edDateEdit, ""},
                           EscCase{edDateEdit, "1.5.2024"}, EscCase{edTimeEdit, "ночь"},
                           EscCase{edDateTimeEdit, "не дата"}, EscCase{edDateTimeEdit, "1.5.2024 9:05"}}) {
    SCOPED_TRACE(C.Text);
    G->SetGridCell(1, 2, C.Text);
    // Opened as TWinControl because the check only needs the edit to be active, whatever control
    // the kind uses.
    Open<TWinControl>(C.Ed, 1, 2);
    ASSERT_TRUE(G->EditActive);
    Key(VK_ESCAPE);
    EXPECT_FALSE(G->EditActive);
    EXPECT_TRUE(Focused(G));
    EXPECT_EQ(Cell(1, 2), C.Text);
  }
}

TEST_F(EditorControls, DateTimePickerEscTakesBackTheOpeningValueAndEnterCloses) {
  G->SetGridCell(1, 1, "01.05.2024 10:30");
  Open<TWinControl>(edDateTimeEdit, 1, 1);
  // Taken from Editors() because this picker leaves ActiveEditControl null, as checked next.
  TGridDateTimePicker* P = G->Editors().DateTimePicker;
  ASSERT_TRUE(P && P->GetVisible());
  EXPECT_EQ(G->ActiveEditControl, nullptr);
  // The value the picker opened with; Esc brings its day back and the cell keeps "01.05.2024
  // 10:30".
  const TDateTime Opened = G->DateTimeEditValue;
  P->SetDate(EncodeDate(2025, 1, 1));
  Key(VK_ESCAPE);
  EXPECT_FALSE(P->GetVisible());
  EXPECT_EQ(static_cast<int>(P->GetDate()), static_cast<int>(Opened));
  EXPECT_TRUE(Focused(G));
  EXPECT_EQ(Cell(1, 1), "01.05.2024 10:30");
  // A plain Enter also closes and returns the focus to the grid.
  Open<TWinControl>(edDateTimeEdit, 1, 1);
  Key(VK_RETURN);
  EXPECT_FALSE(P->GetVisible());
  EXPECT_TRUE(Focused(G));
}

// ---- the spin ---------------------------------------------------------------------------

TEST_F(EditorControls, SpinArrowsStepQuietlyAndHomeEndJumpAndReport) {
  G->SetGridCell(2, 1, "5");
  // Records sender, column, row, value and direction of each spin report.
  G->OnSpinClick = [&](TObject* S, int Col, int Row, int V, bool Up) {
    Log.push_back(std::string(S == G ? "grid " : "other ") + std::to_string(Col) + "," + std::to_string(Row) + " " +
                  std::to_string(V) + (Up ? " up" : " down"));
  };
  auto* S = Open<TGridSpin>(edSpinEdit, 2, 1);
  ASSERT_TRUE(S);
  // An arrow steps 5 to 6 with no report; Home jumps to 100 and End to 0, each reported once.
  Key(VK_UP);
  EXPECT_EQ(S->GetText(), "6");
  EXPECT_TRUE(S->GetVisible());
  EXPECT_TRUE(Log.empty());
  Key(VK_HOME);
  EXPECT_EQ(S->GetValue(), 100);
  Key(VK_END);
  EXPECT_EQ(S->GetValue(), 0);
  EXPECT_EQ(Log, (Lines{"grid 2,1 100 up", "grid 2,1 0 down"}));
  Key(VK_ESCAPE);

  G->SetGridCell(2, 2, "5");
  Log.clear();
  // The float spin on row 2: Home reaches its float maximum and gives one upward report.
  S = Open<TGridSpin>(edFloatSpinEdit, 2, 2);
  Key(VK_HOME);
  EXPECT_DOUBLE_EQ(S->GetFloatValue(), S->GetMaxFloatValue());
  ASSERT_EQ(Log.size(), 1u);  // a float spin reports through OnSpinClick too
  EXPECT_NE(Log[0].find(" up"), std::string::npos);
}

TEST_F(EditorControls, SpinButtonsRaiseTheEventOfTheSpinType) {
  G->SetGridCell(2, 1, "5");
  auto Note = [&](const char* Kind, bool Up) { Log.push_back(std::string(Kind) + (Up ? "+" : "-")); };
  G->OnSpinClick = [&](TObject*, int, int, int, bool Up) { Note("int", Up); };
  G->OnFloatSpinClick = [&](TObject*, int, int, double, bool Up) { Note("float", Up); };
  G->OnDateSpinClick = [&](TObject*, int, int, TDateTime, bool Up) { Note("date", Up); };
  G->OnTimeSpinClick = [&](TObject*, int, int, TDateTime, bool Up) { Note("time", Up); };
  for (TEditorType Ed : {edSpinEdit, edFloatSpinEdit, edDateSpinEdit, edTimeSpinEdit}) {
    auto* S = Open<TGridSpin>(Ed, 2, 1);
    ASSERT_TRUE(S);
    // The up and down clicks are called directly with a null sender; each kind must raise only its
    // own event, in the order of the loop.
    S->UpClick(nullptr);
    S->DownClick(nullptr);
    Key(VK_ESCAPE);
  }
  EXPECT_EQ(Log, (Lines{"int+", "int-", "float+", "float-", "date+", "date-", "time+", "time-"}));
}

TEST_F(EditorControls, SpinEscTakesBackTheOpeningTextKeepingItsSignAndDecimalComma) {
  // With the minimum at -10, "-3" fits the spin.
  SpinMin = true;
  struct EscCase {
    TEditorType Ed;
    const char* Cell;
    double Value;
  };
  for (const EscCase& C : {EscCase{edSpinEdit, "-3", -3}, EscCase{edFloatSpinEdit, "1,5", 1.5},
                           EscCase{edSpinEdit, "7", 7}}) {
    SCOPED_TRACE(C.Cell);
    G->SetGridCell(2, 1, C.Cell);
    auto* S = Open<TGridSpin>(C.Ed, 2, 1);
    ASSERT_TRUE(S);
    // The typed "42" is thrown away by Esc: the value goes back to what the cell held and the cell
    // keeps its spelling, such as "1,5".
    S->SetText("42");
    Key(VK_ESCAPE);
    EXPECT_FALSE(S->GetVisible());
    EXPECT_DOUBLE_EQ(C.Ed == edSpinEdit ? S->GetValue() : S->GetFloatValue(), C.Value);
    EXPECT_EQ(Cell(2, 1), C.Cell);
  }
}

// Whatever was typed, Esc leaves the cell with the text it had, even one
// the spin cannot show as it is.
TEST_F(EditorControls, SpinEscAfterTypingLeavesTheCellAsItWas) {
  // Five texts, each under both spin kinds, ten openings in all.
  for (const char* Text : {"abc", "-3", "007", "1,50", ""}) {
    SCOPED_TRACE(Text);
    for (TEditorType Ed : {edSpinEdit, edFloatSpinEdit}) {
      G->SetGridCell(2, 1, Text);
      auto* S = Open<TGridSpin>(Ed, 2, 1);
      ASSERT_TRUE(S);
      // Selecting all first makes the typed "5" replace the whole text.
      S->SelectAll();
      Type("5");
      Key(VK_ESCAPE);
      EXPECT_FALSE(S->GetVisible());
      EXPECT_EQ(Cell(2, 1), Text);
    }
  }
}

TEST_F(EditorControls, SpinEnterValidatesAChangeAndStoresNothingWhenLeftAlone) {
  G->SetGridCell(2, 1, "007");
  auto* S = Open<TGridSpin>(edSpinEdit, 2, 1);
  ASSERT_TRUE(S);
  // Non-zero: the spin keeps Return for itself.
  EXPECT_NE(S->Perform(CM_WANTSPECIALKEY, VK_RETURN, 0), 0);
  // Enter with no change stores nothing: "007" is not rewritten as 7 and no validation runs.
  Key(VK_RETURN);
  EXPECT_FALSE(S->GetVisible());
  EXPECT_EQ(Cell(2, 1), "007");  // left alone: the cell keeps its form
  EXPECT_EQ(G->Validations, 0);

  Refuse();
  S = Open<TGridSpin>(edSpinEdit, 2, 1);
  // Up then Enter refused: the spin stays open, back to "007" with the caret at its end, position
  // 3.
  Key(VK_UP);
  Key(VK_RETURN);
  EXPECT_TRUE(S->GetVisible());  // refused: back to the cell's text
  EXPECT_EQ(S->GetText(), "007");
  EXPECT_EQ(S->GetSelStart(), 3);
  Key(VK_ESCAPE);

  G->OnCellValidate = nullptr;
  Lines Changes;
  G->OnEditChange = [&](TObject*, int Col, int Row, const AnsiString& V) {
    Changes.push_back(std::to_string(Col) + "," + std::to_string(Row) + " " + std::string(V));
  };
  // Up changes 7 to 8, reported at once as an edit change of cell 2,1; Enter stores "8" after one
  // validation.
  S = Open<TGridSpin>(edSpinEdit, 2, 1);
  Key(VK_UP);
  EXPECT_EQ(Changes.back(), "2,1 8");
  Key(VK_RETURN);
  EXPECT_EQ(Cell(2, 1), "8");
  EXPECT_EQ(G->Validations, 1);
}

// ---- the edit with button -------------------------------------------------------------------

TEST_F(EditorControls, EditWithButtonFiltersNumbersLikeTheTextEditor) {
  struct FilterCase {
    TEditorType Ed;
    const char* Start;
    const char* Typed;
    const char* Result;
    int Beeps;
  };
  // For "-1-a", the leading minus and 1 are kept and the second minus and the letter each beep:
  // "-1" and 2 beeps; a float takes ",2 3" as "1,523" without a beep.
  const FilterCase Cases[] = {
      {edNumericEditBtn, "", "-1-a", "-1", 2},
      {edFloatEditBtn, "1,5", ",2 3", "1,523", 0},
      {edFloatEditBtn, "1", "xy", "1", 0},
      {edFloatEditBtn, "1", "-", "1", 1},
      {edEditBtn, "", "x-,", "x-,", 0},
  };
  for (const FilterCase& C : Cases) {
    SCOPED_TRACE(C.Typed);
    auto* B = Open<TGridEditBtn>(C.Ed, 2, 1);
    ASSERT_TRUE(B);
    B->SetText(C.Start);
    // The caret goes to the end of the start text, so the typed text is appended.
    B->SetSelStart(static_cast<int>(std::string(C.Start).size()));
    // Reset after SetText so only the beeps of the typing are counted.
    TestResetBeeps();
    Type(C.Typed);
    EXPECT_EQ(std::string(B->GetText()), C.Result);
    EXPECT_EQ(TestBeepCount(), C.Beeps);
    Key(VK_ESCAPE);
  }
}

TEST_F(EditorControls, EditWithButtonKeysEventsEllipsisAndPaste) {
  Lines Events;
  auto From = [&](TObject* S) { return std::string(S == G ? "grid " : "other "); };
  G->OnKeyPress = [&](TObject* S, char16_t& K) { Events.push_back(From(S) + "press " + char(K)); };
  G->OnKeyDown = [&](TObject* S, WORD& K, TShiftState) {
    // Matched against 'K' because the key-down code of the typed letter is the upper-case letter.
    if (K == 'K') Events.push_back(From(S) + "down");
  };
  G->OnKeyUp = [&](TObject* S, WORD& K, TShiftState) {
    if (K == 'K') Events.push_back(From(S) + "up");
  };
  G->OnEllipsClick = [](TObject*, int, int, AnsiString& S) { S = "picked " + S; };
  auto* B = Open<TGridEditBtn>(edEditBtn, 2, 1);
  ASSERT_TRUE(B);
  B->SetText("");
  Type("k");
  EXPECT_EQ(Events, (Lines{"grid down", "grid press k", "grid up"}));
  // The ellipsis turns "k" into "picked k" and selects all 8 characters.
  B->ExtClick(nullptr);
  EXPECT_EQ(B->GetText(), "picked k");
  EXPECT_EQ(B->GetSelLength(), 8);

  bool Allow = false;
  // Each paste asks this handler; with Allow false the selected text stays, with true "pasted"
  // replaces it.
  G->OnClipboardPaste = [&](TObject*, bool& A) { A = Allow; };
  Clipboard()->SetAsText("pasted");
  B->SetSelStart(0);
  B->SetSelLength(static_cast<int>(B->GetText().size()));
  B->Perform(WM_PASTE, 0, 0);
  EXPECT_EQ(B->GetText(), "picked k");
  Allow = true;
  B->Perform(WM_PASTE, 0, 0);
  EXPECT_EQ(B->GetText(), "pasted");

  Key(VK_ESCAPE);  // back to the text the edit opened with
  EXPECT_FALSE(B->GetVisible());
  EXPECT_EQ(Cell(2, 1), "r1c2");
}

TEST_F(EditorControls, EditWithButtonEnterRefusedKeepsTheValidatedTextSelected) {
  Refuse();
  auto* B = Open<TGridEditBtn>(edEditBtn, 2, 1);
  B->SetText("bad");
  // Refused, the edit stays open with "bad" kept and all 3 letters selected, and the cell stays
  // "r1c2".
  Key(VK_RETURN);
  EXPECT_TRUE(B->GetVisible());
  EXPECT_EQ(B->GetText(), "bad");
  EXPECT_EQ(B->GetSelLength(), 3);
  EXPECT_EQ(Cell(2, 1), "r1c2");
}

TEST_F(EditorControls, EditWithButtonWalksOutAtTheEndsOfItsText) {
  // With walking on, arrows leave the edit only at the ends of its text.
  G->GetNavigation()->CursorWalkEditor = true;
  auto* B = Open<TGridEditBtn>(edEditBtn, 2, 1);
  B->SetText("abc");
  B->SetSelStart(1);
  B->SetSelLength(0);
  // From position 1, Right only moves the caret to 2; from 3, the end of "abc", it moves the grid
  // to column 3 and stores "abc".
  Key(VK_RIGHT);
  EXPECT_EQ(G->GetCol(), 2);
  EXPECT_EQ(B->GetSelStart(), 2);
  B->SetSelStart(3);
  Key(VK_RIGHT);
  EXPECT_EQ(G->GetCol(), 3);
  EXPECT_EQ(Cell(2, 1), "abc");
  // The new cell has its own edit open, fetched anew from the grid.
  B = dynamic_cast<TGridEditBtn*>(G->ActiveEditControl);
  ASSERT_TRUE(B && B->GetVisible());  // CursorWalkAlwaysEdit
  B->SetSelStart(0);
  B->SetSelLength(0);
  // Left from position 0 walks back to column 2.
  Key(VK_LEFT);
  EXPECT_EQ(G->GetCol(), 2);
}

TEST_F(EditorControls, AnUnchangedEditStoresNothingAndKeepsTheCellsTags) {
  G->SetGridCell(2, 1, "<b>bold</b>");
  auto* B = Open<TGridEditBtn>(edEditBtn, 2, 1);
  ASSERT_TRUE(B);
  // The editor shows the text without its tags; an unchanged Enter leaves the cell's tagged text
  // as it was.
  EXPECT_EQ(B->GetText(), "bold");
  Key(VK_RETURN);
  EXPECT_FALSE(B->GetVisible());
  EXPECT_EQ(Cell(2, 1), "<b>bold</b>");
}

TEST_F(EditorControls, UnitEditEnterRefusedRestoresTheCellAndEscClearsTheUnit) {
  G->SetGridCell(2, 1, "5kg");
  Refuse();
  auto* U = Open<TGridUnitEditBtn>(edUnitEditBtn, 2, 1);
  ASSERT_TRUE(U);
  // Refused, Enter brings back the cell's text instead of "7" and the cell keeps "5kg".
  U->SetText("7");
  Key(VK_RETURN);
  EXPECT_TRUE(U->GetVisible());
  EXPECT_NE(U->GetText(), "7");  // back to the cell's text
  EXPECT_EQ(Cell(2, 1), "5kg");
  // Esc clears the unit set here, closes and still leaves "5kg".
  U->SetUnitID("g");
  Key(VK_ESCAPE);
  EXPECT_EQ(U->GetUnitID(), "");
  EXPECT_FALSE(U->GetVisible());
  EXPECT_EQ(Cell(2, 1), "5kg");
}

// ---- check box and button --------------------------------------------------------------------

TEST_F(EditorControls, CheckBoxSpaceAndClickToggleOnceAndArrowsMoveTheGrid) {
  Open<TWinControl>(edCheckBox, 2, 2);
  // Taken from Editors() because the check box leaves ActiveEditControl null; its caption is the
  // cell's text.
  TGridCheckBox* C = G->Editors().CheckBox;
  ASSERT_TRUE(C->GetVisible());
  EXPECT_EQ(G->ActiveEditControl, nullptr);
  EXPECT_EQ(C->GetCaption(), "r2c2");
  EXPECT_FALSE(C->GetChecked());
  // Space checks it and one click inside it unchecks it, so each toggles exactly once.
  Key(VK_SPACE);
  EXPECT_TRUE(C->GetChecked());
  TestClick(ClientPointToScreen(C->Handle(), 4, 4));
  PumpUntilIdle();
  EXPECT_FALSE(C->GetChecked());
  // Down closes it, moves to row 3 and gives the grid the focus.
  Key(VK_DOWN);
  EXPECT_FALSE(C->GetVisible());
  EXPECT_EQ(G->GetRow(), 3);
  EXPECT_TRUE(Focused(G));
}

TEST_F(EditorControls, ButtonReleaseStoresTheEllipsisTextAndArrowsOrEscGoBackToTheGrid) {
  G->OnEllipsClick = [](TObject*, int, int, AnsiString& S) { S = "pressed"; };
  auto* B = Open<TGridButton>(edButton, 2, 2);
  ASSERT_TRUE(B);
  // The click runs the ellipsis, and "pressed" goes to both the caption and the cell.
  TestClick(ClientPointToScreen(B->Handle(), 4, 4));
  PumpUntilIdle();
  EXPECT_EQ(B->GetCaption(), "pressed");
  EXPECT_EQ(Cell(2, 2), "pressed");
  Key(VK_DOWN);
  EXPECT_FALSE(B->GetVisible());
  EXPECT_FALSE(G->EditActive);
  EXPECT_EQ(G->GetRow(), 3);

  // Esc on a fresh button leaves "r3c2" in the cell.
  B = Open<TGridButton>(edButton, 2, 3);
  Key(VK_ESCAPE);
  EXPECT_FALSE(B->GetVisible());
  EXPECT_FALSE(G->EditActive);
  EXPECT_EQ(Cell(2, 3), "r3c2");
}

// ---- wide-text editors -------------------------------------------------------------------------

TEST_F(EditorControls, WideEditorsValidateWideTextAndEscTakesItBack) {
  // Without select-all the caret sits after the 2 letters of the text.
  G->GetNavigation()->EditSelectAll = false;
  for (TEditorType Ed : {edUniEdit, edUniEditBtn}) {
    SCOPED_TRACE(Ed);
    // Cleared at the start of each kind because Refuse below leaves the refusing handler set.
    G->OnCellValidateWide = nullptr;
    G->SetWideCells(2, 1, u"Ёж");
    auto* U = dynamic_cast<TCustomUNIEdit*>(Open<TWinControl>(Ed, 2, 1));
    ASSERT_TRUE(U);
    EXPECT_EQ(U->GetText(), u"Ёж");
    EXPECT_EQ(U->GetSelStart(), 2);  // caret after the text
    U->SetText(u"Ёжик");
    // Enter validates the wide text at least once and stores it.
    Key(VK_RETURN);
    EXPECT_GE(G->WideValidations, 1);
    EXPECT_FALSE(U->GetVisible());
    EXPECT_EQ(G->GetWideCells(2, 1), u"Ёжик");

    Refuse();
    U = dynamic_cast<TCustomUNIEdit*>(Open<TWinControl>(Ed, 2, 1));
    U->SetText(u"нет");
    // Refused, the editor stays open with the stored text back; Esc then leaves the cell as
    // stored.
    Key(VK_RETURN);
    EXPECT_TRUE(U->GetVisible());
    EXPECT_EQ(U->GetText(), u"Ёжик");
    U->SetText(u"нет");
    Key(VK_ESCAPE);
    EXPECT_FALSE(U->GetVisible());
    EXPECT_EQ(G->GetWideCells(2, 1), u"Ёжик");
  }
}

TEST_F(EditorControls, WideMemoTakesEnterAsANewLineAndTabCommits) {
  G->SetWideCells(2, 1, u"Ёж");
  auto* M = Open<TGridUniMemo>(edUniMemo, 2, 1);
  ASSERT_TRUE(M);
  M->SetText(u"а");
  M->SetSelStart(1);
  // Enter inserts a line break after the single letter: 1 + CR + LF = 3 characters, and the memo
  // stays open.
  Key(VK_RETURN);
  EXPECT_TRUE(M->GetVisible());
  EXPECT_EQ(M->GetText().size(), 3u);  // "а" CR LF
  // Tab ends the edit, validates and stores the text with its line break.
  Key(VK_TAB);
  EXPECT_GE(G->WideValidations, 1);
  EXPECT_EQ(G->GetWideCells(2, 1), u"а\r\n");
}

TEST_F(EditorControls, LeavingAWideEditorStoresItsTextThroughTheGrid) {
  G->SetWideCells(2, 1, u"Ёж");
  auto* U = Open<TGridUniEdit>(edUniEdit, 2, 1);
  ASSERT_TRUE(U);
  U->SetText(u"Ёлка");
  // Moving the focus away closes the editor, leaves a single blank in it and stores the new text
  // through the grid.
  Other->SetFocus();
  PumpUntilIdle();
  EXPECT_FALSE(U->GetVisible());
  EXPECT_EQ(U->GetText(), u" ");
  EXPECT_EQ(G->GetWideCells(2, 1), u"Ёлка");
}

TEST_F(EditorControls, AWideCellReachesEveryEditorWhole) {
  // Latin letters encode with zero high bytes.
  struct Case {
    TEditorType Ed;
    const char16_t* Wide;
  };
  for (const Case& C : {Case{edNormal, u"AB"}, Case{edEditBtn, u"AB"}, Case{edComboEdit, u"AB"},
                        Case{edSpinEdit, u"12"}, Case{edUniEdit, u"AB"}, Case{edCheckBox, u"AB"}}) {
    SCOPED_TRACE(C.Ed);
    G->SetWideCells(2, 1, C.Wide);
    G->SetDefaultEditor(C.Ed);
    G->FocusCell(2, 1);
    PumpUntilIdle();
    Key(VK_F2);
    std::u16string Shown;
    // Each kind shows the cell differently: the inplace editor, a wide edit, the check box caption
    // or the control's text; narrow texts are widened from UTF-8 before comparing.
    if (C.Ed == edNormal)
      Shown = Utf8ToWide(G->GetInplaceEditor()->GetText());
    else if (auto* U = dynamic_cast<TCustomUNIEdit*>(G->ActiveEditControl))
      Shown = U->GetText();
    else if (C.Ed == edCheckBox)
      Shown = Utf8ToWide(G->Editors().CheckBox->GetCaption());
    else if (G->ActiveEditControl)
      Shown = Utf8ToWide(G->ActiveEditControl->GetText());
    EXPECT_EQ(Shown, C.Wide) << C.Ed;
    // Esc must leave the wide cell exactly as it was set.
    Key(VK_ESCAPE);
    EXPECT_EQ(G->GetWideCells(2, 1), C.Wide);
  }
}

}  // namespace
