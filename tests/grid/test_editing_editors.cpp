// The editor table: which editor each editor type opens over the current
// cell, what the grid then names its active control and what closing the
// editor stores; cells worked in place, edNone and old common controls; the
// combo list and its selection rules; the unit split.
#include <functional>
#include <vector>

#include "editing_fixture.h"
#include "grid/viduzozezuvodu_fixededit.h"
#include "platform/rtl/codepages.h"

namespace {

enum TOpened { opNothing, opText, opControl, opControlNotActive };

struct EditorCase {
  TEditorType Type;
  const char* Text;       // the cell's text before
  TOpened Opened;
  std::function<TWinControl*(TGridEditors&)> Control;  // the control shown, when one is
  const char* Stored;     // the cell's text after closing; nullptr: checked by Check
  std::function<void(VIduZozezuVodu*)> Check = nullptr;
};

TWinControl* Combo(TGridEditors& E) { return E.Combo; }
TWinControl* Spin(TGridEditors& E) { return E.Spin; }
TWinControl* EditBtn(TGridEditors& E) { return E.EditBtn; }
TWinControl* Date(TGridEditors& E) { return E.DatePicker; }
TWinControl* DateTime(TGridEditors& E) { return E.DateTimePicker; }
TWinControl* CheckBox(TGridEditors& E) { return E.CheckBox; }
TWinControl* Button(TGridEditors& E) { return E.Button; }
TWinControl* Unit(TGridEditors& E) { return E.UnitEditBtn; }
TWinControl* Rich(TGridEditors& E) { return E.RichEdit; }
TWinControl* UniEdit(TGridEditors& E) { return E.UniEdit; }
TWinControl* UniMemo(TGridEditors& E) { return E.UniMemo; }
TWinControl* UniCombo(TGridEditors& E) { return E.UniCombo; }
TWinControl* UniEditBtn(TGridEditors& E) { return E.UniEditBtn; }

const std::vector<EditorCase>& Cases() {
  static const std::vector<EditorCase> C = {
      {edNormal, "12", opText, nullptr, "12"},
      {edSpinEdit, "12", opControl, Spin, "12"},
      {edComboEdit, "zz", opControl, Combo, "zz"},
      {edComboList, "b", opControl, Combo, "b"},
      {edEditBtn, "12", opControl, EditBtn, "12"},
      {edCheckBox, "12", opControlNotActive, CheckBox, "12"},
      {edDateEdit, "05.03.2024", opControl, Date, "05.03.2024"},
      {edDateEditUpDown, "05.03.2024", opControl, Date, "05.03.2024"},
      {edTimeEdit, "10:20:30", opControl, Date, "10:20:30"},
      {edButton, "go", opControl, Button, "go"},
      {edDataCheckBox, "12", opNothing, nullptr, "12"},
      {edNumeric, "12", opText, nullptr, "12"},
      {edPositiveNumeric, "12", opText, nullptr, "12"},
      {edFloat, "12", opText, nullptr, "12"},
      {edCapital, "12", opText, nullptr, "12"},
      {edMixedCase, "12", opText, nullptr, "12"},
      {edPassword, "12", opText, nullptr, "12"},
      {edUnitEditBtn, "10 m2", opControl, Unit, "10 m2"},
      {edLowerCase, "ab", opText, nullptr, "ab"},
      {edUpperCase, "AB", opText, nullptr, "AB"},
      {edFloatSpinEdit, "1,5", opControl, Spin, nullptr,
       [](VIduZozezuVodu* G) { EXPECT_DOUBLE_EQ(G->GetFloats(1, 1), 1.5); }},
      {edTimeSpinEdit, "10:20", opControl, Spin, "10:20"},
      {edDateSpinEdit, "05.03.2024", opControl, Spin, nullptr,
       [](VIduZozezuVodu* G) { EXPECT_EQ(G->GetDates(1, 1), EncodeDate(2024, 3, 5)); }},
      {edNumericEditBtn, "12", opControl, EditBtn, "12"},
      {edFloatEditBtn, "1,5", opControl, EditBtn, "1,5"},
      {edCustom, "12", opNothing, nullptr, "12"},  // no EditLink assigned
      {edRichEdit, "plain", opControl, Rich, nullptr,
       [](VIduZozezuVodu* G) { EXPECT_EQ(G->GetCellEx(1, 1).substr(0, 5), "{\\rtf"); }},
      {edNone, "12", opNothing, nullptr, "12"},
      {edUniEdit, "Юникод", opControl, UniEdit, "Юникод"},
      {edUniComboEdit, "Юникод", opControl, UniCombo, "Юникод"},
      {edUniComboList, "b", opControl, UniCombo, "b"},
      {edUniEditBtn, "Юникод", opControl, UniEditBtn, "Юникод"},
      {edUniMemo, "Юникод", opControl, UniMemo, "Юникод"},
      {edDateTimeEdit, "05.03.2024 10:20", opControlNotActive, DateTime, "05.03.2024 10:20"},
      {edValidChars, "12", opText, nullptr, "12"},
  };
  return C;
}

class EditorTable : public EditingGrid {};

TEST_F(EditorTable, EveryEditorTypeOpensItsEditorAndStoresBack) {
  ASSERT_EQ(Cases().size(), 35u);
  for (const EditorCase& K : Cases()) {
    SCOPED_TRACE(static_cast<int>(K.Type));
    G->SetCellEx(1, 1, K.Text);
    G->FocusCell(1, 1);
    G->ClearComboString();
    G->AddComboString("a");
    G->AddComboString("b");
    TEditLink* Link = nullptr;
    G->Editors().UniCombo->GetItems()->Clear();
    G->Editors().UniCombo->GetItems()->Add(u"a");
    G->Editors().UniCombo->GetItems()->Add(u"b");
    G->OnGetEditorType = [&](TObject*, int, int, TEditorType& E) { E = K.Type; };
    G->ShowInplaceEdit();
    Pump();
    EXPECT_EQ(G->GetEditLink(), Link);
    switch (K.Opened) {
      case opNothing:
        EXPECT_FALSE(G->GetEditorMode());
        EXPECT_EQ(G->ActiveEditControl, nullptr);
        break;
      case opText:
        EXPECT_TRUE(G->GetEditorMode());
        EXPECT_TRUE(G->EditActive);
        EXPECT_EQ(G->ActiveEditControl, nullptr);
        EXPECT_FALSE(G->GetEditFrameShown());
        break;
      case opControl:
      case opControlNotActive: {
        EXPECT_FALSE(G->GetEditorMode());
        EXPECT_TRUE(G->EditActive);
        TWinControl* Ctl = K.Control(G->Editors());
        EXPECT_TRUE(Ctl->GetVisible());
        // The paint frames the cell while a control edits it.
        EXPECT_TRUE(G->GetEditFrameShown());
        EXPECT_EQ(G->ActiveEditControl, K.Opened == opControl ? Ctl : nullptr);
        const TRect R = G->CellRect(1, 1);
        if (K.Type != edButton && K.Type != edUniEdit && K.Type != edUniMemo) {
          EXPECT_EQ(Ctl->GetLeft(), R.left);
          EXPECT_EQ(Ctl->GetTop(), R.top);
        }
        break;
      }
    }
    G->EditorStores = 0;
    G->HideInplaceEdit();
    // Hiding a focused control makes it leave, and leaving hides the edit:
    // the hide under way stores the value, the one it causes does not.
    EXPECT_LE(G->EditorStores, 1);
    if (K.Opened == opNothing && K.Type != edNone) {
      // Nothing was opened; the grid's edit state still closes.
      G->HideInplaceEdit();
    }
    if (K.Control) {
      EXPECT_FALSE(K.Control(G->Editors())->GetVisible());
    }
    EXPECT_FALSE(G->GetEditFrameShown());
    if (K.Stored) {
      EXPECT_EQ(WideToUtf8(G->GetWideCells(1, 1)), K.Stored);
    }
    if (K.Check) K.Check(G);
    G->EditActive = false;
    Pump();
  }
}

// A spin shows 0 for a text that is no number and today for one that is no
// date; opened and left without a change (Esc, Enter, a click on another
// cell), it leaves the cell as it was. A stepped value is stored.
TEST_F(EditorTable, ASpinLeftUnchangedLeavesItsCellAsItWas) {
  auto ClickCell = [](VIduZozezuVodu* Grid, int C, int R) {
    const TRect Rc = Grid->CellRect(C, R);
    // Long after the last click: no double click.
    AdvanceTestClock(1000);
    TestClick(ClientPointToScreen(Grid->Handle(), Rc.left + Rc.Width() / 2, Rc.top + Rc.Height() / 2));
  };
  struct Way {
    const char* Name;
    std::function<void()> Leave;
  } Ways[] = {
      {"Esc", [] { TestKeyPress(VK_ESCAPE); }},
      {"Enter", [] { TestKeyPress(VK_RETURN); }},
      {"a click on another cell", [&] { ClickCell(G, 2, 3); }},
  };
  for (TEditorType Ed : {edSpinEdit, edFloatSpinEdit, edTimeSpinEdit, edDateSpinEdit})
    for (const char* Text : {"n/a", ""})
      for (const Way& W : Ways) {
        SCOPED_TRACE(std::to_string(Ed) + " '" + Text + "' " + W.Name);
        G->SetDefaultEditor(Ed);
        G->SetCells(1, 1, Text);
        G->FocusCell(1, 1);
        TestKeyPress(VK_F2);
        Pump();
        ASSERT_TRUE(G->Editors().Spin->GetVisible());
        W.Leave();
        Pump();
        EXPECT_FALSE(G->EditActive);
        EXPECT_EQ(G->GetCells(1, 1), Text);
      }
  G->SetDefaultEditor(edSpinEdit);
  G->SetCells(1, 1, "n/a");
  G->FocusCell(1, 1);
  TestKeyPress(VK_F2);
  TestKeyPress(VK_UP);
  TestKeyPress(VK_RETURN);
  Pump();
  EXPECT_EQ(G->GetCells(1, 1), "1");
}

TEST_F(EditorTable, EdNoneAndCellsWorkedInPlaceOpenNothing) {
  G->OnGetEditorType = [](TObject*, int, int ARow, TEditorType& E) { E = ARow == 1 ? edNone : edComboEdit; };
  G->FocusCell(1, 1);
  G->ShowInplaceEdit();
  EXPECT_FALSE(G->EditActive);
  EXPECT_FALSE(G->GetEditorMode());
  G->AddCheckBox(1, 2, false, false);
  G->AddButton(2, 2, 20, 16, "b", haCenter, vaCenter);
  for (int C : {1, 2}) {
    G->FocusCell(C, 2);
    G->ShowInplaceEdit();
    EXPECT_FALSE(G->EditActive);
    EXPECT_FALSE(G->Editors().Combo->GetVisible());
  }
}

// A cell that the application makes fixed is asked about under the column
// shown, as its painting asks: a hidden column before it must not make the
// editing ask about the neighbour. Tab skips that cell and every other
// editable one takes the focus.
TEST_F(EditorTable, ACellMadeFixedBesideAHiddenColumnIsNotEditable) {
  G->SetOptions(G->GetOptions() | goTabs);
  G->GetNavigation()->AdvanceAutoEdit = false;
  G->HideColumn(1);
  G->OnIsFixedCell = [](TObject*, int, int ACol, bool& Fixed) { Fixed = ACol == 2; };
  ASSERT_TRUE(G->IsFixed(2, 2));
  EXPECT_TRUE(G->IsEditable(2, 2));
  EXPECT_FALSE(G->IsEditable(3, 2));
  G->FocusCell(1, 2);
  TestKeyPress(VK_TAB);
  Pump();
  EXPECT_EQ(G->GetCol(), 1);
  EXPECT_EQ(G->GetRow(), 3);
}

// Without common controls 4.70 a date or time editor opens nothing and the
// cell keeps its text: in a grid made before the check said so (its pickers
// stay unused) and in one made after, which has no pickers at all.
TEST_F(EditorTable, OldCommonControlsOpenNoDateOrTimeEditor) {
  VIduZozezuVodu::DatePickersQuery = [] { return false; };
  auto* Old = PlaceGrid<TPaintCountingGrid>(Form, 420, 200, 4, 6);
  Old->SetOptions(Old->GetOptions() | goEditing);
  Pump();
  EXPECT_EQ(Old->Editors().DatePicker, nullptr);
  EXPECT_EQ(Old->Editors().DateTimePicker, nullptr);
  for (TPaintCountingGrid* Grid : {G, Old}) {
    for (TEditorType T : {edDateEdit, edDateEditUpDown, edTimeEdit, edDateTimeEdit}) {
      SCOPED_TRACE(static_cast<int>(T));
      Grid->SetCellEx(1, 1, "05.03.2024");
      Grid->FocusCell(1, 1);
      Grid->OnGetEditorType = [T](TObject*, int, int, TEditorType& E) { E = T; };
      Grid->ShowInplaceEdit();
      EXPECT_EQ(Grid->ActiveEditControl, nullptr);
      if (Grid == G) {
        EXPECT_FALSE(G->Editors().DatePicker->GetVisible());
        EXPECT_FALSE(G->Editors().DateTimePicker->GetVisible());
      }
      Grid->HideInplaceEdit();
      EXPECT_EQ(Grid->GetCellEx(1, 1), "05.03.2024");
      Grid->EditActive = false;
    }
  }
}

// Closing the calendar of either date editor is reported to the grid.
TEST_F(EditorTable, BothDateEditorsReportTheirCalendarClosing) {
  std::vector<std::string> Ups;
  G->OnDatePickerCloseUp = [&](TObject* S, int ARow, int ACol) {
    EXPECT_EQ(S, G);
    Ups.push_back(std::to_string(ARow) + "," + std::to_string(ACol));
  };
  for (TEditorType T : {edDateEdit, edDateTimeEdit}) {
    SCOPED_TRACE(static_cast<int>(T));
    Ups.clear();
    G->SetCellEx(2, 1, "05.03.2024");
    G->FocusCell(2, 1);
    G->OnGetEditorType = [T](TObject*, int, int, TEditorType& E) { E = T; };
    G->ShowInplaceEdit();
    Pump();
    TDateTimePicker* P = T == edDateEdit ? static_cast<TDateTimePicker*>(G->Editors().DatePicker)
                                         : G->Editors().DateTimePicker;
    ASSERT_TRUE(P->GetVisible());
    P->DropDown();
    ASSERT_TRUE(P->GetDroppedDown());
    P->CloseUp();
    Pump();
    EXPECT_EQ(Ups, std::vector<std::string>{"1,2"});
    G->HideInplaceEdit();
    G->EditActive = false;
    Pump();
  }
}

// The rich text editor tells the grid when its selection moves.
TEST_F(EditorTable, TheRichEditorReportsSelectionChanges) {
  G->SetCellEx(1, 1, "plain text");
  G->FocusCell(1, 1);
  G->OnGetEditorType = [](TObject*, int, int, TEditorType& E) { E = edRichEdit; };
  std::vector<TObject*> Senders;
  G->OnRichEditSelectionChange = [&](TObject* S) { Senders.push_back(S); };
  G->ShowInplaceEdit();
  Pump();
  ASSERT_EQ(G->ActiveEditControl, G->Editors().RichEdit);
  Senders.clear();
  TestKeyPress(VK_END);
  Pump();
  ASSERT_FALSE(Senders.empty());
  EXPECT_EQ(Senders.front(), G);
  G->HideInplaceEdit();
}

struct ComboCase {
  TEditorType Type;
  const char* Text;
  int Selection;
  int ItemIndex;
  const char* Shown;
  int Changes;  // OnComboChange(col, row, 0, item 0) calls, and as many
                // OnEditChange calls with item 0 from the combo's change handling
};

TEST_F(EditorTable, ComboOpensOnItsTextOrTheSelection) {
  const ComboCase Cases[] = {
      {edComboEdit, "other", -1, -1, "other", 0},  // the text stays, no item
      {edComboEdit, "other", 1, -1, "other", 0},   // ComboSelection plays no part
      {edComboList, "two", -1, 1, "two", 0},       // the matching item
      {edComboList, "TWO", -1, 1, "two", 0},       // found ignoring case
      {edComboList, "other", 2, 2, "three", 0},    // ComboSelection in range
      {edComboList, "other", -1, 0, "one", 1},     // first item, one change
  };
  for (const ComboCase& K : Cases) {
    SCOPED_TRACE(std::string(K.Text) + " " + std::to_string(K.Selection));
    std::vector<std::string> Changes;
    int FirstItemEdits = 0;
    G->SetCellEx(2, 1, K.Text);
    G->FocusCell(2, 1);
    G->OnGetEditorType = [&](TObject*, int, int, TEditorType& E) { E = K.Type; };
    G->OnGetEditorProp = [&](TObject*, int, int, TEditLink*) {
      G->ClearComboString();
      G->AddComboString("one");
      G->AddComboString("two");
      G->AddComboString("three");
      G->SetComboSelection(K.Selection);
    };
    G->OnComboChange = [&](TObject*, int ACol, int ARow, int I, const AnsiString& S) {
      Changes.push_back(std::to_string(ACol) + "," + std::to_string(ARow) + "," + std::to_string(I) + "," + S);
    };
    G->OnEditChange = [&](TObject*, int ACol, int ARow, const AnsiString& V) {
      if (ACol == 2 && ARow == 1 && V == "one") ++FirstItemEdits;
    };
    G->ShowInplaceEdit();
    TCustomComboBox* C = G->Editors().Combo;
    EXPECT_EQ(C->GetItemIndex(), K.ItemIndex);
    EXPECT_EQ(C->GetText(), K.Shown);
    EXPECT_EQ(C->GetStyle(), K.Type == edComboEdit ? csDropDown : csDropDownList);
    Pump();
    ASSERT_EQ(static_cast<int>(Changes.size()), K.Changes);
    EXPECT_EQ(FirstItemEdits, K.Changes);
    if (K.Changes) {
      EXPECT_EQ(Changes[0], "2,1,0,one");
    }
    G->HideInplaceEdit();
    EXPECT_EQ(G->GetCellEx(2, 1), K.Shown);
    G->OnComboChange = nullptr;
    G->OnEditChange = nullptr;
    Pump();
  }
}

TEST_F(EditorTable, AUnitPickedFromTheMenuFollowsTheNumberAsWritten) {
  G->SetCellEx(1, 1, "12 kg");
  G->FocusCell(1, 1);
  G->OnGetEditorType = [](TObject*, int, int, TEditorType& E) { E = edUnitEditBtn; };
  TGridUnitEditor* U = G->Editors().UnitEditBtn;
  TStringList Units;
  Units.Add("kg");
  Units.Add("g");
  U->SetUnits(&Units);
  G->ShowInplaceEdit();
  EXPECT_EQ(U->GetText(), "12 ");
  EXPECT_EQ(U->GetUnitID(), "kg");
  SendMessageA(U->Handle(), WM_COMMAND, 2, 0);  // the menu's second unit
  G->HideInplaceEdit();
  EXPECT_EQ(G->GetCellEx(1, 1), "12 g");
}

// The edits fill their cell and leave the frame to it: no border of their
// own, the cell's height less one (the wide edit and memo inside the text
// margins), and "..." on the button of the three edits with one.
TEST_F(EditorTable, EditsFillTheirCellWithoutAFrame) {
  G->SetRowHeights(1, 40);
  struct Case {
    TEditorType Type;
    std::function<TWinControl*(TGridEditors&)> Control;
    int Height;
    const char* Caption;
  };
  const Case Cases[] = {
      {edSpinEdit, Spin, 39, nullptr},     {edEditBtn, EditBtn, 39, "..."},     {edUnitEditBtn, Unit, 39, "..."},
      {edUniEdit, UniEdit, 33, nullptr},   {edUniMemo, UniMemo, 33, nullptr},   {edUniEditBtn, UniEditBtn, 39, "..."},
  };
  for (const Case& K : Cases) {
    SCOPED_TRACE(static_cast<int>(K.Type));
    G->FocusCell(1, 1);
    G->OnGetEditorType = [&](TObject*, int, int, TEditorType& E) { E = K.Type; };
    G->ShowInplaceEdit();
    Pump();
    TWinControl* Ctl = K.Control(G->Editors());
    EXPECT_EQ(Ctl->GetBorderStyle(), bsNone);
    EXPECT_EQ(Ctl->GetHeight(), K.Height);
    if (K.Caption) {
      if (auto* B = dynamic_cast<TVzvEditBtn*>(Ctl)) {
        EXPECT_EQ(B->GetButtonCaption(), K.Caption);
      } else {
        EXPECT_EQ(dynamic_cast<TVzvUniEditBtn*>(Ctl)->GetButtonCaption(), K.Caption);
      }
    }
    G->HideInplaceEdit();
    G->EditActive = false;
    Pump();
  }
  // The fixed cells' editor too.
  G->StartFixedEdit(1, 0);
  ASSERT_NE(G->GetFixedEdit(), nullptr);
  EXPECT_EQ(G->GetFixedEdit()->GetBorderStyle(), bsNone);
}

TEST_F(EditorTable, TheWideEditButtonRaisesTheWideEllipsisClick) {
  G->SetWideCells(1, 1, u"Юж");
  G->FocusCell(1, 1);
  G->OnGetEditorType = [](TObject*, int, int, TEditorType& E) { E = edUniEditBtn; };
  std::vector<std::string> Clicks;
  G->OnWideEllipsClick = [&](TObject* S, int C, int R, WideString& T) {
    EXPECT_EQ(S, G);
    Clicks.push_back(std::to_string(C) + "," + std::to_string(R) + " " + WideToUtf8(T));
    T += u"!";
  };
  G->ShowInplaceEdit();
  Pump();
  TestKeyPress(VK_F4);
  Pump();
  EXPECT_EQ(Clicks, std::vector<std::string>{"1,1 Юж"});
  G->HideInplaceEdit();
  EXPECT_EQ(WideToUtf8(G->GetWideCells(1, 1)), "Юж!");
}

// The edit combo's field is the cell's height less 6, also right after a
// list combo edit, whose style change left the combo without a window.
TEST_F(EditorTable, TheEditComboFieldTakesTheCellHeightAfterAListCombo) {
  G->SetRowHeights(1, 40);
  G->ClearComboString();
  G->AddComboString("a");
  TGridComboEditor* C = G->Editors().Combo;
  for (TEditorType T : {edComboEdit, edComboList, edComboEdit}) {
    SCOPED_TRACE(static_cast<int>(T));
    G->FocusCell(1, 1);
    G->OnGetEditorType = [T](TObject*, int, int, TEditorType& E) { E = T; };
    G->ShowInplaceEdit();
    if (T == edComboEdit) {
      EXPECT_EQ(SendMessageA(C->Handle(), CB_GETITEMHEIGHT, static_cast<WPARAM>(-1), 0), 33);
    }
    G->HideInplaceEdit();
    G->EditActive = false;
    Pump();
  }
}

// A float spin reads the cell's number whichever decimal point it was
// written with, and what follows a number does not lose it.
TEST_F(EditorTable, AFloatSpinKeepsTheCellsNumber) {
  const struct {
    const char* Text;
    double Value;
  } Cases[] = {{"1.5", 1.5}, {"1,5", 1.5}, {"2.5e1", 25}, {"12abc", 12}, {"abc", 0}};
  G->OnGetEditorType = [](TObject*, int, int, TEditorType& E) { E = edFloatSpinEdit; };
  for (const auto& K : Cases) {
    SCOPED_TRACE(K.Text);
    G->SetCellEx(1, 1, K.Text);
    G->FocusCell(1, 1);
    G->ShowInplaceEdit();
    EXPECT_DOUBLE_EQ(G->Editors().Spin->GetFloatValue(), K.Value);
    // Left unchanged, the cell keeps its own text.
    G->HideInplaceEdit();
    EXPECT_EQ(G->GetCellEx(1, 1), K.Text);
    G->EditActive = false;
    Pump();
  }
}

TEST_F(EditorTable, ComboListOperations) {
  G->ClearComboString();
  EXPECT_EQ(G->GetComboCount(), 0);
  G->AddComboString("Основной");
  TObject Tag;
  G->AddComboStringObject("Второй", &Tag);
  EXPECT_EQ(G->GetComboCount(), 2);
  EXPECT_EQ(G->ComboSelection, -1);
  EXPECT_TRUE(G->SetComboSelectionString("Второй"));
  EXPECT_EQ(G->ComboSelection, 1);
  EXPECT_FALSE(G->SetComboSelectionString("нет"));
  EXPECT_EQ(G->ComboSelection, 1);
  EXPECT_FALSE(G->RemoveComboString("нет"));
  EXPECT_TRUE(G->RemoveComboString("Основной"));
  EXPECT_EQ(G->GetComboCount(), 1);
  EXPECT_EQ(G->Editors().Combo->GetItems()->GetObject(0), &Tag);
  G->SetComboSelection(7);  // unchecked
  EXPECT_EQ(G->ComboSelection, 7);
}

// The blank before the unit is the default locale's thousand separator and
// so part of the number; digits after the unit's first letter stay in it.
TEST(EditorUnits, SplitKeepsTheUnitAsWritten) {
  struct Case {
    const char* Text;
    const char* Number;
    const char* Unit;
  } Cases[] = {
      {"10 m2", "10 ", "m2"},       {"-3,5kg", "-3,5", "kg"},   {"1 000,25 V", "1 000,25 ", "V"},
      {"m2", "", "m2"},             {"42", "42", ""},           {"", "", ""},
      {"5,kWh", "5,", "kWh"},       {"+7 dB", "+7 ", "dB"},     {"x10", "", "x10"},
  };
  for (const Case& K : Cases) {
    AnsiString N, U;
    SplitUnitText(K.Text, N, U);
    EXPECT_EQ(N, K.Number) << K.Text;
    EXPECT_EQ(U, K.Unit) << K.Text;
    EXPECT_EQ(N + U, K.Text);
  }
}

}  // namespace
