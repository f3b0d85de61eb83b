// Which editor a cell gets and what each control editor is filled with and
// stores when it closes: the editable and fixed predicates, the refusals of
// the opening step, the combo item list, the spin, date, unit, wide and
// custom editors, with a hidden column so that real and shown columns differ.
#include "editing_fixture.h"

#include <algorithm>
#include <vector>

#include "grid/editlink.h"
#include "grid/floatingfooter.h"
#include "grid/gridoptions2.h"
#include "platform/rtl/codepages.h"
#include "platform/rtl/sysutils.h"

namespace {

using Lines = std::vector<std::string>;

// Checks which editor each cell gets and what each control editor is filled with and stores on
// close. The EditorChoice fixture logs every type, property, combo and done event, then overrides
// the proposed editor type with its own Type field. Open writes a cell through its real column,
// moves to the shown column and clears the log, so the log holds only what ShowEditor caused.
// Column 1 is often hidden so that real and shown columns differ. The assertion pins the editor
// enum values, because the logged strings hold their numbers; "type 2,2 0", for example, relies on
// edNormal being 0.
static_assert(edNormal == 0 && edDataCheckBox == 10 && edUnitEditBtn == 17 && edCustom == 25 && edNone == 27 &&
              edValidChars == 34);

class EditorChoice : public EditingGrid {
protected:
  void SetUp() override {
    EditingGrid::SetUp();
    ResetFormatSettings();
    // Date pickers are reported as available, so the date kinds are not refused;
    // RefusalsOpenNothing sets this to false to get the refusal.
    VIduZozezuVodu::DatePickersQuery = [] { return true; };
    // Logs the type the grid proposes before replacing it with Type, so the log shows the grid's
    // default and the cell it asked about.
    G->OnGetEditorType = [this](TObject*, int C, int R, TEditorType& E) {
      Log.push_back("type " + std::to_string(C) + "," + std::to_string(R) + " " + std::to_string(E));
      E = Type;
    };
    // The " link" suffix records whether the grid passed an edit link; only the custom editor test
    // expects it.
    G->OnGetEditorProp = [this](TObject*, int C, int R, TEditLink* L) {
      Log.push_back("prop " + std::to_string(C) + "," + std::to_string(R) + (L ? " link" : ""));
    };
    G->OnComboChange = [this](TObject*, int C, int R, int I, const AnsiString& S) {
      Log.push_back("change " + std::to_string(C) + "," + std::to_string(R) + " " + std::to_string(I) + " " + S);
    };
    G->OnComboObjectChange = [this](TObject*, int, int, int I, const AnsiString&, TObject* O) {
      Log.push_back("object " + std::to_string(I) + (O ? " obj" : " nil"));
    };
    G->OnEditingDone = [this](TObject*) { Log.push_back("done"); };
  }
  void TearDown() override {
    ResetFormatSettings();
    EditingGrid::TearDown();
  }
  // Column 1 hidden: shown column 1 is real column 2.
  void HideFirstColumn() {
    G->HideColumn(1);
    Pump();
  }
  // Opens the editor of Kind on shown cell (C, R) of a cell holding Text.
  void Open(TEditorType Kind, const AnsiString& Text, int C = 1, int R = 1) {
    // Type must be set before ShowEditor, because the OnGetEditorType handler reads it when the
    // editor opens.
    Type = Kind;
    // The text goes to the real column while the cursor uses the shown one; with column 1 hidden,
    // shown (1, 1) is written at real (2, 1).
    G->SetCellEx(G->RemapCol(C), R, Text);
    G->SetCol(C);
    G->SetRow(R);
    Pump();
    // Cleared after the move, so events raised by SetCol and SetRow never reach the test's
    // expected logs.
    Log.clear();
    G->ShowEditor();
    Pump();
  }
  void Close() {
    G->HideCellEdit();
    Pump();
  }
  TGridEditors& Ed() { return G->Editors(); }
  // The editor control on view, nil when none is.
  TWinControl* ShownEditor() {
    TGridEditors& e = Ed();
    TWinControl* All[] = {e.Combo, e.DatePicker, e.DateTimePicker, e.Spin,   e.EditBtn,    e.UnitEditBtn, e.CheckBox,
                          e.Button, e.UniEdit,   e.UniMemo,        e.UniCombo, e.UniEditBtn, e.RichEdit};
    // Returns the first visible control in array order, or nil when no control editor is showing.
    for (TWinControl* c : All)
      if (c && c->GetVisible()) return c;
    return nullptr;
  }
  TEditorType Type = edNormal;
  Lines Log;
};

// Defaults before any edit: no selection index, no link, no typed start character, and the last
// edit counted as valid.
TEST_F(EditorChoice, FreshGridHasNoEditOpen) {
  EXPECT_FALSE(G->EditActive);
  EXPECT_EQ(G->CurrentEditor, edNormal);
  EXPECT_EQ(G->ComboSelection, -1);
  EXPECT_EQ(G->GetEditLink(), nullptr);
  EXPECT_EQ(G->EditStartChar, 0);
  EXPECT_TRUE(G->LastEditValid);
  EXPECT_FALSE(G->ValidatePending);
}

TEST_F(EditorChoice, ComboItemListFindsIgnoringCaseAndLivesOn) {
  G->ClearComboString();
  // A Cyrillic item sits at index 0, so the later indices are 1 to 3 and matching is tested past a
  // non-ASCII entry.
  G->AddComboString("Рабочий");
  G->AddComboString("Alpha");
  G->AddComboString("beta");
  G->AddComboString("alpha");
  EXPECT_EQ(G->GetComboCount(), 4);
  // Matching ignores case: "BETA" finds "beta" at index 2.
  EXPECT_TRUE(G->SetComboSelectionString("BETA"));
  EXPECT_EQ(G->ComboSelection, 2);
  // A failed lookup returns false and leaves the earlier selection as it was.
  EXPECT_FALSE(G->SetComboSelectionString("gamma"));
  EXPECT_EQ(G->ComboSelection, 2);
  G->SetComboSelection(17);  // unchecked
  EXPECT_EQ(G->ComboSelection, 17);
  // "ALPHA" equals both "Alpha" (1) and "alpha" (3); the lower index, 1, is chosen.
  EXPECT_TRUE(G->SetComboSelectionString("ALPHA"));
  EXPECT_EQ(G->ComboSelection, 1);
  // The first equal item goes.
  EXPECT_TRUE(G->RemoveComboString("ALPHA"));
  EXPECT_EQ(G->GetComboCount(), 3);
  // The list lives in the combo control's items; after "Alpha" is removed, the items are Рабочий,
  // beta, alpha.
  EXPECT_EQ(Ed().Combo->GetItems()->Strings(1), "beta");
  EXPECT_EQ(Ed().Combo->GetItems()->Strings(2), "alpha");
  EXPECT_FALSE(G->RemoveComboString("gamma"));
  EXPECT_EQ(G->GetComboCount(), 3);
  // An edit neither empties the list nor resets the selection index.
  G->SetComboSelection(1);
  Open(edComboList, "beta");
  Close();
  EXPECT_EQ(G->GetComboCount(), 3);
  EXPECT_EQ(G->ComboSelection, 1);
}

TEST_F(EditorChoice, IsEditableNeedsEditingAndAnEditableUnfixedBaseCell) {
  bool FixedAsked = false;
  // The event takes the row before the column; this one marks cell (column 3, row 4) as fixed and
  // records that it was asked.
  G->OnIsFixedCell = [&FixedAsked](TObject*, int R, int C, bool& F) {
    if (R == 4 && C == 3) F = true;
    FixedAsked = true;
  };
  G->SetReadOnly(2, 2, true);
  // The merged area spans two columns from (1, 3). Only the base is set read-only, so (2, 3) shows
  // whether the base cell is the one checked.
  G->MergeCells(1, 3, 2, 1);  // (2, 3) lies in the area based at (1, 3)
  G->SetReadOnly(1, 3, true);
  struct Case {
    TGridOptions Options;
    bool RangeSelectAndEdit, Suspended;
    int C, R;
    // The cases with goEditing off show that either RangeSelectAndEdit or EditingSuspended alone
    // is enough to make a cell editable.
    bool Editable;
  } Cases[] = {
      {G->GetOptions(), false, false, 1, 1, true},
      {G->GetOptions() & ~goEditing, false, false, 1, 1, false},
      {G->GetOptions() & ~goEditing, true, false, 1, 1, true},
      {G->GetOptions() & ~goEditing, false, true, 1, 1, true},
      {G->GetOptions(), false, false, 2, 2, false},  // read-only
      {G->GetOptions(), false, false, 2, 3, false},  // base cell read-only
      {G->GetOptions(), false, false, 3, 4, false},  // fixed by the event
      {G->GetOptions(), false, false, 3, 3, true},
  };
  // The options are saved so they can be restored after the loop; fixture teardown and later steps
  // expect goEditing to be set.
  TGridOptions Old = G->GetOptions();
  for (const Case& c : Cases) {
    G->SetOptions(c.Options);
    G->GetMouseActions()->RangeSelectAndEdit = c.RangeSelectAndEdit;
    G->EditingSuspended = c.Suspended;
    EXPECT_EQ(G->IsEditable(c.C, c.R), c.Editable) << c.C << "," << c.R;
  }
  // Resets the two flags the cases changed.
  G->EditingSuspended = false;
  G->GetMouseActions()->RangeSelectAndEdit = false;
  G->SetOptions(Old);
  EXPECT_TRUE(FixedAsked);
}

TEST_F(EditorChoice, IsFixedForFootersRightFixedColumnsAndTheEventOnTheBaseCell) {
  G->SetColCountEx(6);
  G->SetRowCountEx(8);
  // With 6 columns and 8 rows, the right fixed column is 5 and the footer row is 7; these are the
  // cases {5, 1} and {1, 7}.
  G->SetFixedRightCols(1);
  G->SetFixedFooters(1);
  Lines Asked;
  // The lambda pushes column before row even though the event passes the row first, so Asked reads
  // "column,row".
  G->OnIsFixedCell = [&Asked](TObject*, int R, int C, bool& F) {
    Asked.push_back(std::to_string(C) + "," + std::to_string(R));
    if (C == 2 && R == 2) F = true;
  };
  // The merge covers columns 2 to 3 and rows 2 to 3. (3, 3) is fixed only through the base (2, 2)
  // that the event marks; (4, 3) lies outside it.
  G->MergeCells(2, 2, 2, 2);
  struct Case {
    int C, R;
    bool Fixed;
  } Cases[] = {{1, 1, false}, {5, 1, true}, {1, 7, true}, {2, 2, true}, {3, 3, true}, {4, 3, false}};
  for (const Case& c : Cases) EXPECT_EQ(G->IsFixed(c.C, c.R), c.Fixed) << c.C << "," << c.R;
  // A merged cell is asked about as its base cell.
  Asked.clear();
  G->IsFixed(3, 3);
  // Exactly one question, about the base cell, and none about (3, 3) itself.
  EXPECT_EQ(Asked, (Lines{"2,2"}));
}

TEST_F(EditorChoice, OpeningAsksTheTypeOfTheRealCellStartingFromTheDefault) {
  HideFirstColumn();
  G->SetDefaultEditor(edFloat);
  // This handler leaves E untouched, so the editor stays the grid's default, edFloat.
  G->OnGetEditorType = [this](TObject*, int C, int R, TEditorType& E) {
    Log.push_back("type " + std::to_string(C) + "," + std::to_string(R) + " " + std::to_string(E));
  };
  G->SetCellEx(3, 3, "shown");
  G->SetCol(2);
  G->SetRow(3);
  Pump();
  Log.clear();
  G->ShowEditor();
  Pump();
  // The text editor reports itself with the shown column.
  EXPECT_EQ(Log, (Lines{"type 3,3 13", "prop 2,3"}));
  EXPECT_TRUE(G->GetEditorMode());
  EXPECT_TRUE(G->EditActive);
  EXPECT_TRUE(G->ValidatePending);
  EXPECT_TRUE(G->EditStarted);
  EXPECT_EQ(G->CurrentEditor, edFloat);
  EXPECT_EQ(G->EditCache, "shown");
  // The text editor is not a control editor, so no control is active even though editing is on.
  EXPECT_EQ(G->ActiveEditControl, nullptr);
}

TEST_F(EditorChoice, RefusalsOpenNothing) {
  // edNone, a data check box, a static check box cell, validation running,
  // and the date kinds without the pickers.
  G->AddCheckBox(3, 2, false, false);
  struct Case {
    TEditorType Kind;
    int C, R;
    bool Validating, Pickers;
  } Cases[] = {{edNone, 1, 1, false, true},      {edDataCheckBox, 1, 1, false, true}, {edNormal, 3, 2, false, true},
               {edComboEdit, 3, 2, false, true}, {edNormal, 1, 1, true, true},        {edDateEdit, 1, 1, false, false},
               {edTimeEdit, 1, 1, false, false}, {edDateTimeEdit, 1, 1, false, false}};
  for (const Case& c : Cases) {
    SCOPED_TRACE(std::to_string(c.Kind) + " at " + std::to_string(c.C) + "," + std::to_string(c.R));
    // The capture is by reference to the current case, and the query is called only inside this
    // iteration.
    VIduZozezuVodu::DatePickersQuery = [&c] { return c.Pickers; };
    G->Validating = c.Validating;
    G->SetCol(c.C);
    G->SetRow(c.R);
    Pump();
    Type = c.Kind;
    // CanEditShow itself must refuse; the later checks make sure no control appeared anyway.
    EXPECT_FALSE(G->CanEditShow());
    Pump();
    EXPECT_FALSE(G->GetEditorMode());
    EXPECT_EQ(G->ActiveEditControl, nullptr);
    EXPECT_EQ(ShownEditor(), nullptr);
    G->Validating = false;
    // Resets validation and the edit state so the next case starts with nothing open.
    G->HideCellEdit();
    G->EditActive = false;
    Pump();
    // A refused opening must not write to the cell.
    EXPECT_EQ(G->GetGridCell(1, 1), "");
  }
}

TEST_F(EditorChoice, AnEditableComboTakesTheCellTextAndIgnoresTheSelectionIndex) {
  HideFirstColumn();
  G->AddComboString("one");
  G->AddComboString("two");
  G->SetComboSelection(1);
  G->SetMaxComboLength(12);
  Open(edComboEdit, "three", 1, 2);
  auto* Combo = Ed().Combo;
  // A control editor reports the real column (2) in both events, unlike the text editor in the
  // earlier test; 0 is the proposed edNormal.
  EXPECT_EQ(Log, (Lines{"type 2,2 0", "prop 2,2"}));
  EXPECT_EQ(G->ActiveEditControl, Combo);
  EXPECT_TRUE(Combo->GetVisible());
  EXPECT_EQ(Combo->GetStyle(), csDropDown);
  EXPECT_EQ(Combo->GetText(), "three");
  // An editable combo shows the cell text and selects nothing, even with the selection index set
  // to 1.
  EXPECT_EQ(Combo->GetItemIndex(), -1);
  EXPECT_EQ(Combo->GetMaxLength(), 12);
  EXPECT_FALSE(Combo->GetDroppedDown());
  TRect R = G->CellRect(1, 2);
  EXPECT_EQ(Combo->GetLeft(), R.left);
  EXPECT_EQ(Combo->GetTop(), R.top);
  // The combo starts at the cell's top-left corner and is one pixel narrower than the cell.
  EXPECT_EQ(Combo->GetWidth(), R.Width() - 1);
  Combo->SetText("two");
  Log.clear();
  Close();
  EXPECT_EQ(G->GetCellEx(2, 2), "two");
  // Closing raises only OnEditingDone; typing into an editable combo raises no change event.
  EXPECT_EQ(Log, (Lines{"done"}));
  EXPECT_FALSE(G->EditActive);
  EXPECT_FALSE(Combo->GetVisible());
}

TEST_F(EditorChoice, AListComboSelectsTheEqualItemOrTheSelectionIndexOrTheFirstItemItself) {
  HideFirstColumn();
  struct Case {
    const char* Text;
    int Selection;
    int Items;
    int Index;
    // Events lists what is expected after the type and prop entries. Only the first-item fallback
    // raises the change and object events.
    Lines Events;
  } Cases[] = {
      {"two", -1, 3, 1, {}},
      {"two", 2, 3, 1, {}},
      {"zzz", 2, 3, 2, {}},
      {"zzz", -1, 3, 0, {"change 2,1 0 one", "object 0 obj"}},
      {"zzz", -1, 0, -1, {}},
  };
  TObject Obj;
  for (const Case& c : Cases) {
    SCOPED_TRACE(std::string(c.Text) + " " + std::to_string(c.Selection));
    G->ClearComboString();
    const char* Items[] = {"one", "two", "three"};
    for (int i = 0; i < c.Items; ++i) G->AddComboStringObject(Items[i], &Obj);
    G->SetComboSelection(c.Selection);
    Open(edComboList, c.Text);
    auto* Combo = Ed().Combo;
    EXPECT_EQ(Combo->GetStyle(), csDropDownList);
    EXPECT_EQ(Combo->GetItemIndex(), c.Index);
    // Log[0] is the type entry and Log[1] the prop entry; the rest are the combo events.
    Lines Events(Log.begin() + 2, Log.end());
    EXPECT_EQ(Log[1], "prop 2,1");
    EXPECT_EQ(Events, c.Events);
    Close();
    // The cell then holds the selected item's text, so "zzz" becomes "one" in the fallback case.
    if (c.Index >= 0) {
      EXPECT_EQ(G->GetCellEx(2, 1), Items[c.Index]);
    }
  }
}

TEST_F(EditorChoice, SpinKindsReadTheCellAndStoreTheirValueOnlyWhenChanged) {
  HideFirstColumn();
  // Integer: read, stepped once by SpinUpOnShow, stored through SetInts.
  G->SpinUpOnShow = true;
  Open(edSpinEdit, "41");
  G->SpinUpOnShow = false;
  auto* Spin = Ed().Spin;
  EXPECT_EQ(Log, (Lines{"type 2,1 0", "prop 2,1"}));
  EXPECT_EQ(G->ActiveEditControl, Spin);
  EXPECT_EQ(Spin->GetSpinType(), sptNormal);
  EXPECT_EQ(Spin->GetValue(), 42);
  Close();
  EXPECT_EQ(G->GetCellEx(2, 1), "42");
  // A spin left alone keeps its cell as it was, even a text no number.
  for (const char* Text : {"abc", "007", ""}) {
    Open(edSpinEdit, Text);
    Close();
    EXPECT_EQ(G->GetCellEx(2, 1), Text);
  }
  // Float: thousand separators dropped before reading.
  Spin->SetMaxFloatValue(1e6);
  // "1 234,5" opens as 1234.5: the separator is dropped before reading.
  Open(edFloatSpinEdit, "1 234,5");
  EXPECT_EQ(Spin->GetSpinType(), sptFloat);
  EXPECT_DOUBLE_EQ(Spin->GetFloatValue(), 1234.5);
  Spin->SetFloatValue(2.25);
  Close();
  EXPECT_DOUBLE_EQ(G->GetFloats(2, 1), 2.25);
  // Date: the cell's date, or today for a text that is no date.
  Open(edDateSpinEdit, "01.05.2026");
  EXPECT_EQ(Spin->GetSpinType(), sptDate);
  EXPECT_EQ(static_cast<int>(Spin->GetDateValue()), static_cast<int>(EncodeDate(2026, 5, 1)));
  Spin->SetDateValue(EncodeDate(2026, 5, 3));
  Close();
  // The date is stored back in the dd.mm.yyyy form it was read in.
  EXPECT_EQ(G->GetCellEx(2, 1), "03.05.2026");
  Open(edDateSpinEdit, "не дата");
  // Text that is not a date opens on today; only the day part is compared.
  EXPECT_EQ(static_cast<int>(Spin->GetDateValue()), static_cast<int>(Date()));
  Close();
  // Time: the text as it stands.
  Open(edTimeSpinEdit, "12:30");
  EXPECT_EQ(Spin->GetSpinType(), sptTime);
  EXPECT_EQ(Spin->GetText(), "12:30");
  Close();
  EXPECT_EQ(G->GetCellEx(2, 1), "12:30");
}

TEST_F(EditorChoice, EditWithButtonTakesTheTextAndTheEditLimit) {
  HideFirstColumn();
  G->SetMaxEditLength(9);
  for (TEditorType Kind : {edEditBtn, edNumericEditBtn, edFloatEditBtn}) {
    Open(Kind, "12");
    auto* E = Ed().EditBtn;
    EXPECT_EQ(G->ActiveEditControl, E);
    EXPECT_EQ(E->GetText(), "12");
    // SetMaxEditLength sets the length limit of the edit-with-button for all three kinds in the
    // loop.
    EXPECT_EQ(E->GetMaxLength(), 9);
    TRect R = G->CellRect(1, 1);
    EXPECT_EQ(E->GetLeft(), R.left);
    EXPECT_EQ(E->GetTop(), R.top);
    EXPECT_EQ(E->GetWidth(), R.Width() - 1);
    EXPECT_EQ(E->GetHeight(), R.Height() - 1);
    E->SetText("345");
    Close();
    EXPECT_EQ(G->GetCellEx(2, 1), "345");
  }
}

TEST_F(EditorChoice, AnEditorHandedBackUnchangedLeavesTheCellsStoredForm) {
  for (TEditorType Kind : {edEditBtn, edComboEdit}) {
    SCOPED_TRACE(std::to_string(Kind));
    // The editor shows the tagged cell as plain text; an unchanged close keeps the tags in the
    // cell.
    Open(Kind, "<b>жирный</b>");
    TWinControl* E = G->ActiveEditControl;
    ASSERT_NE(E, nullptr);
    EXPECT_EQ(E->GetText(), "жирный");
    Close();
    EXPECT_EQ(G->GetCellEx(1, 1), "<b>жирный</b>");
    // A wide cell's text goes to the editor decoded and stays wide.
    G->SetWideCells(1, 1, u"Ωμέγα");
    // The cell becomes wide; it reopens decoded and remains wide after an unchanged close.
    G->ShowEditor();
    Pump();
    EXPECT_EQ(G->ActiveEditControl->GetText(), "Ωμέγα");
    Close();
    EXPECT_TRUE(G->IsWideCell(1, 1));
    EXPECT_EQ(WideToUtf8(G->GetWideCells(1, 1)), "Ωμέγα");
    // A changed text is stored as typed.
    G->ShowEditor();
    Pump();
    // A changed text replaces the stored form, tags included.
    G->ActiveEditControl->SetText("курсив");
    Close();
    EXPECT_EQ(G->GetCellEx(1, 1), "курсив");
  }
}

// The program writes the current cell after it became current; a refused
// edit then gives the cell back the program's text, not the one before it.
TEST_F(EditorChoice, AnEditIsCheckedAgainstTheTextTheCellHeldWhenItOpened) {
  Lines Checks;
  G->OnCellValidate = [&Checks](TObject*, int C, int R, AnsiString& V, bool& Valid) {
    Checks.push_back(std::to_string(C) + "," + std::to_string(R) + " " + V);
    if (V == "bad") Valid = false;
  };
  // Rows 1 to 5 start as "old", so "программа" below is known to come from the program's write
  // after the move.
  for (int r = 1; r < 6; ++r) G->SetCellEx(1, r, "old");
  // The text editor, opened by typing.
  TestKeyPress(VK_DOWN);
  Pump();
  ASSERT_EQ(G->GetRow(), 2);
  G->SetCellEx(1, 2, "программа");
  // Typing opens the text editor with "bad"; Enter validates it once and the refusal keeps the
  // edit open.
  TestTypeText("bad");
  TestKeyPress(VK_RETURN);
  Pump();
  EXPECT_EQ(Checks, (Lines{"1,2 bad"}));
  // Escape gives back the text the cell held when the edit opened, the program's write, not the
  // earlier "old".
  TestKeyPress(VK_ESCAPE);
  Pump();
  EXPECT_FALSE(G->GetEditorMode());
  EXPECT_EQ(G->GetCellEx(1, 2), "программа");
  // A combo editor, checked as the current cell is to move on.
  TestKeyPress(VK_DOWN);
  Pump();
  ASSERT_EQ(G->GetRow(), 3);
  G->SetCellEx(1, 3, "программа");
  Type = edComboEdit;
  G->ShowEditor();
  Pump();
  Ed().Combo->SetText("bad");
  // The refused combo value makes SelectCell return false, and the cell keeps the program's text.
  EXPECT_FALSE(G->SelectCell(2, 3));
  Pump();
  EXPECT_EQ(G->GetCellEx(1, 3), "программа");
  // Handed back as it was, the program's text is no change to check.
  Checks.clear();
  Ed().Combo->SetText("программа");
  // A value equal to the text the edit opened with is not validated, so Checks stays empty and the
  // move is allowed.
  EXPECT_TRUE(G->SelectCell(2, 3));
  EXPECT_TRUE(Checks.empty());
  EXPECT_EQ(G->GetCellEx(1, 3), "программа");
}

TEST_F(EditorChoice, CheckBoxAndButtonShowTheTextAndStoreNothing) {
  Open(edCheckBox, "Да");
  auto* Check = Ed().CheckBox;
  EXPECT_TRUE(Check->GetVisible());
  EXPECT_EQ(Check->GetCaption(), "Да");
  EXPECT_FALSE(Check->GetChecked());
  EXPECT_EQ(Check->GetState(), cbUnchecked);
  Check->SetChecked(true);
  Close();
  EXPECT_FALSE(Check->GetVisible());
  EXPECT_FALSE(G->EditActive);
  EXPECT_EQ(G->GetCellEx(1, 1), "Да");
  // The check box and the button show the cell text as a caption, and closing them stores nothing:
  // the store count stays 0 even after the check box was ticked.
  EXPECT_EQ(G->EditorStores, 0);

  Open(edButton, "Нажми");
  auto* Button = Ed().Button;
  TRect R = G->CellRect(1, 1);
  EXPECT_EQ(G->ActiveEditControl, Button);
  EXPECT_EQ(Button->GetCaption(), "Нажми");
  // The button is placed one pixel outside the cell on the left and top and is one pixel wider and
  // taller than it.
  EXPECT_EQ(Button->GetLeft(), R.left - 1);
  EXPECT_EQ(Button->GetTop(), R.top - 1);
  EXPECT_EQ(Button->GetWidth(), R.Width() + 1);
  EXPECT_EQ(Button->GetHeight(), R.Height() + 1);
  Close();
  EXPECT_FALSE(Button->GetVisible());
  EXPECT_EQ(G->GetCellEx(1, 1), "Нажми");
  EXPECT_EQ(G->EditorStores, 0);
}

TEST_F(EditorChoice, DatePickerOpensOnTheCellsDateOrTodayAndStoresItsText) {
  HideFirstColumn();
  struct Case {
    TEditorType Kind;
    const char* Text;
    TDateTime Expected;
    TDTDateMode Mode;
  } Cases[] = {{edDateEdit, "01.05.2026", EncodeDate(2026, 5, 1), dmComboBox},
               {edDateEditUpDown, "31.12.1999", EncodeDate(1999, 12, 31), dmUpDown},
               {edDateEdit, "", Date(), dmComboBox},
               {edDateEdit, "не дата", Date(), dmComboBox}};
  for (const Case& c : Cases) {
    SCOPED_TRACE(c.Text);
    Open(c.Kind, c.Text);
    auto* P = Ed().DatePicker;
    EXPECT_EQ(G->ActiveEditControl, P);
    EXPECT_EQ(static_cast<int>(P->GetDate()), static_cast<int>(c.Expected));
    EXPECT_EQ(P->GetKind(), dtkDate);
    EXPECT_EQ(P->GetDateMode(), c.Mode);
    EXPECT_TRUE(P->GetVisible());
    P->SetDate(EncodeDate(2027, 2, 3));
    Close();
    EXPECT_EQ(G->GetCellEx(2, 1), "03.02.2027");
    EXPECT_FALSE(P->GetVisible());
  }
  // Unchecked: an empty text.
  Open(edDateEdit, "01.05.2026");
  Ed().DatePicker->SetShowCheckbox(true);
  Ed().DatePicker->SetChecked(false);
  Close();
  EXPECT_EQ(G->GetCellEx(2, 1), "");
  // The application's conversion, starting from now.
  TDateTime Given = 0;
  // The conversion event gets D set to today before it is called; it replaces D only for its own
  // word.
  G->OnCustomStrToDate = [&Given](TObject*, const AnsiString& V, TDateTime& D) {
    Given = D;
    if (V == "завтра") D = EncodeDate(2030, 1, 2);
  };
  Open(edDateEdit, "завтра");
  EXPECT_EQ(static_cast<int>(Given), static_cast<int>(Date()));
  EXPECT_EQ(static_cast<int>(Ed().DatePicker->GetDate()), static_cast<int>(EncodeDate(2030, 1, 2)));
  Close();
}

TEST_F(EditorChoice, TimeAndDateTimePickersReadAndStoreTheirForms) {
  HideFirstColumn();
  Open(edTimeEdit, "12:34");
  auto* P = Ed().DatePicker;
  EXPECT_EQ(P->GetKind(), dtkTime);
  EXPECT_EQ(G->ActiveEditControl, P);
  TDateTime T = P->GetTime();
  // Only the time part is compared: 12:34 is 754/1440 of a day, about 0.52361.
  EXPECT_NEAR(T - static_cast<int>(T), (12 * 60 + 34) / 1440.0, 1e-6);
  Close();
  EXPECT_FALSE(P->GetVisible());
  EXPECT_FALSE(G->EditActive);

  Open(edDateTimeEdit, "01.05.2026 7:05");
  auto* DT = Ed().DateTimePicker;
  // The date-time editor's value is read from the grid's DateTimeEditValue; here it is 1 May 2026
  // plus 425/1440 of a day.
  EXPECT_NEAR(G->DateTimeEditValue, EncodeDate(2026, 5, 1) + (7 * 60 + 5) / 1440.0, 1e-6);
  EXPECT_TRUE(DT->GetVisible());
  DT->SetDateTimeEx(EncodeDate(2026, 6, 2) + (13 * 60 + 45) / 1440.0);
  Close();
  // Stored as date then 24-hour time, giving "02.06.2026 13:45".
  EXPECT_EQ(G->GetCellEx(2, 1), "02.06.2026 13:45");
  EXPECT_FALSE(DT->GetVisible());
  Open(edDateTimeEdit, "не дата");
  EXPECT_EQ(static_cast<int>(G->DateTimeEditValue), static_cast<int>(Date()));
  Close();
}

TEST_F(EditorChoice, UnitEditSplitsTheNumberFromTheUnit) {
  HideFirstColumn();
  struct Case {
    const char* Text;
    const char* Number;
    const char* Unit;
  } Cases[] = {{"12,5cm", "12,5", "cm"}, {"-1 000,25kW", "-1 000,25", "kW"}, {"mm", "", "mm"}, {"7", "7", ""}};
  for (const Case& c : Cases) {
    SCOPED_TRACE(c.Text);
    Open(edUnitEditBtn, c.Text);
    auto* U = Ed().UnitEditBtn;
    EXPECT_EQ(G->ActiveEditControl, U);
    EXPECT_EQ(U->GetText(), c.Number);
    EXPECT_EQ(U->GetUnitID(), c.Unit);
    U->SetText("3");
    Close();
    // On close the typed number is joined with the unit that was split off, so "12,5cm" edited to
    // 3 becomes "3cm".
    EXPECT_EQ(G->GetCellEx(2, 1), std::string("3") + c.Unit);
  }
}

TEST_F(EditorChoice, WideEditorsAreFilledAndStoredThroughTheWideEvents) {
  HideFirstColumn();
  G->OnGetEditWideText = [this](TObject*, int C, int R, WideString& V) {
    Log.push_back("get " + std::to_string(C) + "," + std::to_string(R) + " " + WideToUtf8(V));
    // Whatever the handler leaves in V is what the editor shows, so the cell "Ωмега" opens as
    // "Ωмега!".
    V += u"!";
  };
  G->OnSetEditWideText = [this](TObject*, int C, int R, const WideString& V) {
    Log.push_back("set " + std::to_string(C) + "," + std::to_string(R) + " " + WideToUtf8(V) + " cell " +
                  WideToUtf8(G->GetWideCells(C, R)));
  };
  G->SetWideCells(2, 1, u"Ωмега");
  Type = edUniEdit;
  G->SetCol(1);
  G->SetRow(1);
  Pump();
  Log.clear();
  G->ShowEditor();
  Pump();
  auto* U = Ed().UniEdit;
  EXPECT_EQ(G->ActiveEditControl, U);
  EXPECT_EQ(WideToUtf8(U->GetText()), "Ωмега!");
  // The wide edit raises no OnGetEditorProp; the wide get event follows the type entry directly.
  EXPECT_EQ(Log, (Lines{"type 2,1 0", "get 2,1 Ωмега"}));
  U->SetText(u"Ζήτα");
  Log.clear();
  Close();
  // The set event sees the new value while the cell still holds the old text; the cell changes
  // after it returns and before done.
  EXPECT_EQ(Log, (Lines{"set 2,1 Ζήτα cell Ωмега", "done"}));
  EXPECT_EQ(WideToUtf8(G->GetWideCells(2, 1)), "Ζήτα");
  // The wide combos raise no OnGetEditorProp.
  Type = edUniComboList;
  Log.clear();
  G->ShowEditor();
  Pump();
  EXPECT_EQ(std::count_if(Log.begin(), Log.end(), [](const std::string& s) { return s.rfind("prop", 0) == 0; }),
            0);
  EXPECT_EQ(G->ActiveEditControl, Ed().UniCombo);
  Close();
}

// A link without a control of its own that records what the grid asks.
class TRecordingLink : public TEditLink {
public:
  using TEditLink::TEditLink;
  // Records each call the grid makes on the link so the order of placing, showing and filling can
  // be checked; it makes no control.
  void CreateEditor(TWinControl* Parent) override { Calls.push_back(Parent ? "create" : "create nil"); }
  void SetRect(TRect R) override {
    Calls.push_back("rect " + std::to_string(R.left) + "," + std::to_string(R.top) + "," + std::to_string(R.right) +
                    "," + std::to_string(R.bottom));
  }
  void SetVisible(bool V) override { Calls.push_back(V ? "visible" : "hidden"); }
  void SetEditorValue(const AnsiString& V) override { Calls.push_back("value " + V); }
  // A fixed value, so the close step shows that the cell is stored from the link and not from the
  // cached text.
  AnsiString GetEditorValue() override { return "из редактора"; }
  Lines Calls;
};

TEST_F(EditorChoice, CustomEditorIsPlacedFilledAndReadBack) {
  HideFirstColumn();
  // The link lives on the stack, so it is detached from the grid at the end of the test before it
  // is destroyed.
  TRecordingLink Link(nullptr);
  G->SetEditLink(&Link);
  Open(edCustom, "исходный", 1, 2);
  TRect R = G->CellRect(1, 2);
  EXPECT_EQ(Log, (Lines{"type 2,2 0", "prop 2,2 link"}));
  EXPECT_EQ(Link.GetGrid(), G);
  // The link is given the real column 2 for shown column 1.
  EXPECT_EQ(Link.EditCol, 2);
  EXPECT_EQ(Link.EditRow, 2);
  // Only the first three calls and the last one are pinned: create, the cell rect, visible, and
  // finally the value.
  ASSERT_GE(Link.Calls.size(), 4u);
  EXPECT_EQ(Link.Calls[0], "create");
  EXPECT_EQ(Link.Calls[1], "rect " + std::to_string(R.left) + "," + std::to_string(R.top) + "," +
                               std::to_string(R.right) + "," + std::to_string(R.bottom));
  EXPECT_EQ(Link.Calls[2], "visible");
  EXPECT_EQ(Link.Calls.back(), "value исходный");
  Close();
  EXPECT_EQ(G->GetCellEx(2, 2), "из редактора");
  EXPECT_FALSE(G->EditActive);
  G->SetEditLink(nullptr);
}

TEST_F(EditorChoice, ControlEditorTakesTheCellColourAndTheTypedCharacter) {
  G->OnGetCellColor = [](TObject*, int, int, TGridDrawState, TBrush* B, TFont*) { B->SetColor(0x00C0FFEE); };
  // A pending typed character is consumed on opening, reset to 0, and becomes the editor's text.
  G->EditStartChar = u'7';
  Open(edEditBtn, "");
  EXPECT_EQ(G->EditStartChar, 0);
  // The editor takes the brush colour the OnGetCellColor handler set for the cell.
  EXPECT_EQ(Ed().EditBtn->GetColor(), static_cast<TColor>(0x00C0FFEE));
  EXPECT_EQ(Ed().EditBtn->GetText(), "7");
  Close();
  EXPECT_EQ(G->GetCellEx(1, 1), "7");
}

TEST_F(EditorChoice, CacheStoreAndThePickerEvents) {
  HideFirstColumn();
  G->SetCol(2);
  G->SetRow(3);
  G->EditCache = "кэш";
  // RestoreCache writes the cache into the current cell's real column, 3 for shown column 2.
  G->RestoreCache();
  EXPECT_EQ(G->GetCellEx(3, 3), "кэш");
  G->SetCellEx(1, 4, "скрытая");
  // UpdateEditingCell writes to the column as given, so real column 2 changes and the hidden
  // column 1 keeps its text.
  G->UpdateEditingCell(2, 4, "новое");
  EXPECT_EQ(G->GetCellEx(2, 4), "новое");
  EXPECT_EQ(G->GetCellEx(1, 4), "скрытая");

  Lines Events;
  // The first value is the row and the second the shown column, so cell shown (2, 3) logs "3,2".
  G->OnDatePickerCloseUp = [&Events](TObject*, int R, int C) {
    Events.push_back("closeup " + std::to_string(R) + "," + std::to_string(C));
  };
  G->OnDateTimeChange = [&Events](TObject*, int C, int R, TDateTime D) {
    Events.push_back("change " + std::to_string(C) + "," + std::to_string(R) + " " + DateToStr(D));
  };
  Open(edDateEdit, "01.05.2026", 2, 3);
  // Without DirectDateClose, a close-up only raises the event and leaves the picker open.
  G->DatePickerCloseUp(Ed().DatePicker);
  EXPECT_TRUE(Ed().DatePicker->GetVisible());
  G->GetMouseActions()->DirectDateClose = true;
  // With DirectDateClose set, the close-up also ends the edit and hides the picker.
  G->DatePickerCloseUp(Ed().DatePicker);
  Pump();
  EXPECT_FALSE(Ed().DatePicker->GetVisible());
  EXPECT_FALSE(G->EditActive);
  Open(edDateTimeEdit, "04.07.2026 10:00", 2, 3);
  G->DateTimePickerChange(Ed().DateTimePicker);
  Close();
  // Both close-ups raise the event; the change event gives column then row and the date part of
  // the picker's value.
  EXPECT_EQ(Events, (Lines{"closeup 3,2", "closeup 3,2", "change 2,3 04.07.2026"}));
}

TEST_F(EditorChoice, ShowCellEditOpensAsF2Does) {
  Type = edNormal;
  G->SetGridCell(2, 2, "abc");
  G->SetCol(2);
  G->SetRow(2);
  Pump();
  // ShowCellEdit opens the in-place text editor with the cell's text, as F2 does.
  G->ShowCellEdit();
  Pump();
  EXPECT_TRUE(G->GetEditorMode());
  ASSERT_NE(G->GetInplaceEditor(), nullptr);
  EXPECT_EQ(G->GetInplaceEditor()->GetText(), "abc");
}

}  // namespace
