// The grid's spin, edit-with-button, check box, button and wide editors on a
// real grid: keys that end an edit, validation, the character filters, the
// cursor walk, the special-key and swallowed-character tables.
#include <functional>
#include <memory>
#include <utility>

#include "grid/grideditors2.h"
#include "platform/forms/clipbrd.h"
#include "platform/rtl/codepages.h"
#include "platform/rtl/sysutils.h"
#include "tests/platform/forms/test_controls_support.h"

namespace {

// A grid whose validation refuses one text, restoring the old cell text
// as the grid's validation does.
class TTestGrid : public VIduZozezuVodu {
public:
  using VIduZozezuVodu::VIduZozezuVodu;
  // Counts and logs each narrow validation and accepts any text but Refuse; on a refusal it first
  // writes OldText back into the current cell, so the refusal tests can expect the editor to show
  // the open-time text again (the spin refusing "7" shows "5").
  bool ValidateCell(const AnsiString& NewValue) override {
    ++Validations;
    Calls.push_back("validate " + NewValue);
    if (NewValue != Refuse) return true;
    SetCurrentCell(OldText);
    return false;
  }
  // Wide counterpart: compares against Refuse converted to wide and restores OldText through
  // SetWideCells at the remapped current column. It adds nothing to Calls, so only narrow
  // validations show up in call-order checks.
  bool ValidateCellWide(const WideString& NewValue) override {
    ++Validations;
    if (NewValue != Utf8ToWide(Refuse)) return true;
    SetWideCells(RemapCol(GetCol()), GetRow(), Utf8ToWide(OldText));
    return false;
  }
  // Logs every current-cell write before letting the base class store it, so tests can check the
  // order of writes against validations.
  void SetCurrentCell(const AnsiString& Value) override {
    Calls.push_back("set " + Value);
    VIduZozezuVodu::SetCurrentCell(Value);
  }
  // Wraps the text in brackets, so "ab" becomes "[ab]"; the F4 and button tests read this marker
  // to see that the grid's ellipsis ran.
  AnsiString EllipsClick(const AnsiString& S) override { return "[" + S + "]"; }
  // The current-cell writes and validations, in order.
  std::vector<std::string> Calls;
  // Tests that check refusal set this to the exact text they want rejected.
  AnsiString Refuse = "\x01";
  // Filled by Open from the cell text when the editor opens; ValidateCell and ValidateCellWide
  // restore it on a refusal.
  AnsiString OldText;
  // Counts narrow and wide validations together.
  int Validations = 0;
};

class GridEditorsTest : public FrameworkTest {
protected:
  // Builds a 5x5 editable grid on a shown form and puts the current cell at (1,1), which is why
  // the events and handlers below report column 1 and row 1.
  void SetUp() override {
    FrameworkTest::SetUp();
    ResetFormatSettings();
    Form->SetBounds(100, 100, 500, 300);
    G = new TTestGrid(Form);
    G->SetParent(Form);
    G->SetBounds(0, 0, 480, 200);
    G->SetColCountEx(5);
    G->SetRowCountEx(5);
    G->SetOptions(G->GetOptions() | goEditing);
    Link = TGridEditorLink::Of(G);
    ShowForm();
    G->SetFocus();
    G->SetCol(1);
    G->SetRow(1);
    PumpUntilIdle();
  }
  // Clears the hooks so a lambda that captures one test does not reach the next. The area-walk
  // test also calls this directly before rebuilding the grid with SetUp.
  void TearDown() override {
    ResetGridEditorHooks();
    ResetFormatSettings();
    FrameworkTest::TearDown();
  }
  // What the grid does when it opens a control editor on the current cell.
  void Open(TWinControl* Editor, TEditorType Type) {
    // Order matters: EditCache and OldText both take the cell text before the editor is shown, so
    // Esc and a refusal have the open-time value to go back to.
    Link->CurrentEditor = Type;
    Link->EditCache = G->GetCurrentCell();
    G->OldText = Link->EditCache;
    Link->EditActive = true;
    Link->ActiveEditControl = Editor;
    Editor->SetParent(G);
    Editor->SetBoundsRect(G->CellRect(G->GetCol(), G->GetRow()));
    auto* e = dynamic_cast<TCustomEdit*>(Editor);
    if (e) e->SetText(Link->EditCache);
    Editor->SetVisible(true);
    Editor->SetEnabled(true);
    // Focus and pumping come before the caret move, because focusing an edit can reset its
    // selection.
    Editor->SetFocus();
    PumpUntilIdle();
    // Puts the caret after the last character, counted in wide characters so a multibyte text such
    // as "ц" counts as one.
    if (e) e->SetSelStart(static_cast<int>(e->GetWideText().size()));
  }
  void Key(WORD Vk, unsigned Shift = tsNone) {
    TestKeyPress(Vk, Shift);
    PumpUntilIdle();
  }
  void Type(const char* S) {
    TestTypeText(S);
    PumpUntilIdle();
  }
  // Open means both that the link still marks an edit as active and that the control is still
  // shown.
  bool IsOpen(TWinControl* Editor) { return Link->EditActive && Editor->GetVisible(); }
  TTestGrid* G = nullptr;
  TGridEditorLink* Link = nullptr;
};

// Editors owned by the form rather than a grid must throw EInvalidCast; one owned by the grid is
// built normally, with a spin maximum of 100.
TEST_F(GridEditorsTest, EveryEditorNeedsAGridAsOwner) {
  std::vector<std::function<void()>> makers = {
      [this] { new TGridSpin(Form); },        [this] { new TGridEditBtn(Form); },
      [this] { new TGridUnitEditBtn(Form); }, [this] { new TGridCheckBox(Form); },
      [this] { new TGridButton(Form); },      [this] { new TGridUniEdit(Form); },
      [this] { new TGridUniMemo(Form); },     [this] { new TGridUniEditBtn(Form); },
  };
  for (auto& make : makers) EXPECT_THROW(make(), EInvalidCast);
  auto* spin = new TGridSpin(G);
  EXPECT_EQ(spin->GetMaxValue(), 100);
  // Asking again for the grid's link must return the link SetUp got, not a new one.
  EXPECT_EQ(TGridEditorLink::Of(G), Link) << "one link per grid";
}

TEST_F(GridEditorsTest, SpecialKeysAndSwallowedCharacters) {
  G->SetOptions(G->GetOptions() | goTabs);
  auto* spin = new TGridSpin(G);
  auto* editBtn = new TGridEditBtn(G);
  auto* unit = new TGridUnitEditBtn(G);
  auto* check = new TGridCheckBox(G);
  auto* button = new TGridButton(G);
  auto* uniEdit = new TGridUniEdit(G);
  auto* memo = new TGridUniMemo(G);
  auto* uniBtn = new TGridUniEditBtn(G);
  struct Row {
    const char* Name;
    TWinControl* Editor;
    // One digit per key in the order of keys; for example, the button's "0011" means it claims Esc
    // and Left but leaves Tab and Enter to the grid.
    const char* Claims;     // Tab, Enter, Esc, Left: 1 claimed
    // "1" means the character left the text "5" unchanged; for example, the unit editor's "01"
    // lets Tab change its text but swallows Enter. "--" marks editors that are not edits, and the
    // dynamic_cast check skips them.
    const char* Swallows;   // WM_CHAR Tab, Enter: 1 text unchanged
  };
  const Row rows[] = {
      {"spin", spin, "1110", "11"},      {"edit btn", editBtn, "1110", "11"}, {"unit", unit, "1110", "01"},
      {"check box", check, "0000", "--"}, {"button", button, "0011", "--"},    {"uni edit", uniEdit, "1110", "11"},
      {"uni memo", memo, "1110", "10"},   {"uni edit btn", uniBtn, "1110", "11"},
  };
  const WORD keys[] = {VK_TAB, VK_RETURN, VK_ESCAPE, VK_LEFT};
  for (const Row& r : rows) {
    SCOPED_TRACE(r.Name);
    r.Editor->SetParent(G);
    for (int i = 0; i < 4; ++i)
      EXPECT_EQ(r.Editor->Perform(CM_WANTSPECIALKEY, keys[i], 0), r.Claims[i] - '0') << "key " << keys[i];
    auto* e = dynamic_cast<TCustomEdit*>(r.Editor);
    if (!e) continue;
    const WPARAM chars[] = {u'\t', u'\r'};
    for (int i = 0; i < 2; ++i) {
      // The text is reset to "5" with the caret after it, so any character the edit lets through
      // changes the text and can be seen.
      e->SetText("5");
      e->SetSelStart(1);
      // The character is sent straight to the edit's window, so only the edit's own character
      // handling decides whether it is swallowed.
      SendMessageA(e->Handle(), WM_CHAR, chars[i], 0);
      EXPECT_EQ(e->GetText() == "5", r.Swallows[i] == '1') << "char " << chars[i] << " gave " << e->GetText();
    }
  }
  // Once goTabs is removed, the spin must stop claiming Tab, even though it claimed Tab in the
  // table above.
  G->SetOptions(G->GetOptions() & ~goTabs);
  EXPECT_EQ(spin->Perform(CM_WANTSPECIALKEY, VK_TAB, 0), 0) << "Tab only with goTabs";
}

TEST_F(GridEditorsTest, SpinStepsInPlaceAndHomeEndRaiseTheSpinEvent) {
  auto* spin = G->Editors().Spin;
  std::vector<std::string> events;
  Link->OnSpinClick = [&](TObject* S, int C, int R, int V, bool Up) {
    EXPECT_EQ(S, G);
    events.push_back("spin " + std::to_string(C) + "," + std::to_string(R) + " " + std::to_string(V) +
                     (Up ? " up" : " down"));
  };
  Link->OnFloatSpinClick = [&](TObject*, int, int, double V, bool Up) {
    events.push_back("float " + FloatToStr(V) + (Up ? " up" : " down"));
  };
  G->SetCurrentCell("5");
  Open(spin, edSpinEdit);
  // Up, Up, Down from "5" gives "6". These steps only change the text and raise no spin event.
  Key(VK_UP);
  Key(VK_UP);
  Key(VK_DOWN);
  EXPECT_EQ(spin->GetText(), "6");
  EXPECT_TRUE(IsOpen(spin)) << "arrows keep the editor open";
  EXPECT_TRUE(events.empty()) << "arrow keys raise no grid event";
  // Home and End jump to the maximum (100) and minimum (0), and each raises a spin event, giving
  // the first two entries in the expected event list.
  Key(VK_HOME);
  EXPECT_EQ(spin->GetText(), "100");
  Key(VK_END);
  EXPECT_EQ(spin->GetText(), "0");
  // A click 3 pixels from the top hits the upper half of the button, so the value steps up from
  // "0" to "1" ("spin 1,1 1 up").
  TestClick(ClientPointToScreen(spin->GetButton()->Handle(), 5, 3));
  PumpUntilIdle();

  spin->SetSpinType(sptFloat);
  spin->SetMaxFloatValue(2.5);
  Key(VK_HOME);
  // With the float maximum at 2.5, Home shows "2,5"; the comma is the decimal separator these
  // tests expect.
  EXPECT_EQ(spin->GetText(), "2,5");
  // A click 3 pixels above the bottom of the button steps down, and the float event reports the
  // lower value: 2.5 becomes 2.4.
  TestClick(ClientPointToScreen(spin->GetButton()->Handle(), 5, spin->GetButton()->GetHeight() - 3));
  PumpUntilIdle();
  EXPECT_EQ(events, (std::vector<std::string>{"spin 1,1 100 up", "spin 1,1 0 down", "spin 1,1 1 up",
                                              "spin 1,1 0 up", "float 2,4 down"}))
      << "a float spin reports Home with the integer reading of its text";
}

// Esc reads the cached text leniently: the number it starts with, sign and
// either decimal point kept, whatever follows it dropped.
TEST_F(GridEditorsTest, SpinEscPutsBackTheCachedValue) {
  struct Case {
    TVzvSpinType Type;
    const char* Cell;
    double Value;
  };
  const Case cases[] = {{sptFloat, "1,5", 1.5},   {sptFloat, "-3,5", -3.5}, {sptNormal, "42", 42},
                        {sptFloat, "1.5", 1.5},   {sptFloat, "-2.5x", -2.5}, {sptNormal, "12abc", 12},
                        {sptNormal, "-7 kg", -7}, {sptNormal, "abc", 0}};
  auto* spin = G->Editors().Spin;
  // Both minimums are lowered to -10 so the negative cases (-3.5, -2.5, -7) are not clamped to 0.
  spin->SetMinFloatValue(-10);
  spin->SetMinValue(-10);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Cell);
    spin->SetSpinType(c.Type);
    G->SetCurrentCell(c.Cell);
    Open(spin, c.Type == sptFloat ? edFloatSpinEdit : edSpinEdit);
    // Up first changes the value, so Esc has something to undo.
    Key(VK_UP);
    Key(VK_ESCAPE);
    EXPECT_FALSE(IsOpen(spin));
    // The spin reads the cell's number back; the cell keeps its own text.
    EXPECT_EQ(c.Type == sptFloat ? spin->GetFloatValue() : spin->GetValue(), c.Value);
    // The cell keeps its exact text, such as "12abc", even though the spin reads only 12 from it.
    EXPECT_EQ(G->GetCurrentCell(), c.Cell);
  }
}

TEST_F(GridEditorsTest, SpinValidatesOnEnterAndTab) {
  auto* spin = G->Editors().Spin;
  G->SetCurrentCell("5");
  // Two Up presses from "5" give "7", which is refused; ValidateCell then writes "5" back, and the
  // spin keeps it with the caret after it at position 1.
  G->Refuse = "7";
  Open(spin, edSpinEdit);
  Key(VK_UP);
  Key(VK_UP);
  Key(VK_RETURN);
  EXPECT_TRUE(IsOpen(spin)) << "a refused value keeps the editor open";
  EXPECT_EQ(spin->GetText(), "5");
  EXPECT_EQ(spin->GetSelStart(), 1);
  // One Up from the restored "5" gives "6", which is accepted, so Enter closes the editor and
  // gives the focus back to the grid.
  Key(VK_UP);
  Key(VK_RETURN);
  EXPECT_FALSE(IsOpen(spin));
  EXPECT_EQ(G->GetCurrentCell(), "6");
  EXPECT_TRUE(G->Focused());

  G->SetOptions(G->GetOptions() | goTabs);
  Open(spin, edSpinEdit);
  Key(VK_TAB);
  EXPECT_FALSE(IsOpen(spin));
  EXPECT_EQ(G->GetCol(), 2) << "Tab leaves the cell";
}

TEST_F(GridEditorsTest, EditBtnFiltersCharactersByEditorType) {
  struct Case {
    TEditorType Type;
    const char* Typed;
    const char* Expected;
    int Beeps;
  };
  const Case cases[] = {
      {edEditBtn, "a-1,.", "a-1,.", 0},
      {edNumericEditBtn, "-12-a", "-12", 2},
      {edFloatEditBtn, "-1,2,3 x", "-1,23", 0},
      {edFloatEditBtn, "1-", "1", 1},
  };
  auto* edit = G->Editors().EditBtn;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Typed);
    G->SetCurrentCell("");
    Open(edit, c.Type);
    // The beep count is reset after Open, so only the typed characters count. Numeric "-12-a"
    // beeps for the second '-' and for 'a'. Float "-1,2,3 x" drops the second comma, the blank and
    // 'x' without a beep. In "1-", the minus after a digit beeps once.
    TestResetBeeps();
    Type(c.Typed);
    EXPECT_EQ(edit->GetText(), c.Expected);
    EXPECT_EQ(TestBeepCount(), c.Beeps);
  }
}

TEST_F(GridEditorsTest, EditBtnButtonEscAndValidation) {
  auto* edit = G->Editors().EditBtn;
  G->SetCurrentCell("ab");
  Open(edit, edEditBtn);
  // F4 replaces "ab" with "[ab]" and selects all 4 characters.
  Key(VK_F4);
  EXPECT_EQ(edit->GetText(), "[ab]") << "F4 runs the grid's ellipsis";
  EXPECT_EQ(edit->GetSelLength(), 4);
  Key(VK_ESCAPE);
  EXPECT_FALSE(IsOpen(edit));
  EXPECT_EQ(G->GetCurrentCell(), "ab");

  // Typing "x" after the caret Open placed at the end gives "abx", the refused text. It stays in
  // the editor, fully selected, so typing "y" replaces it with "y", which is accepted.
  G->Refuse = "abx";
  Open(edit, edEditBtn);
  Type("x");
  Key(VK_RETURN);
  EXPECT_TRUE(IsOpen(edit));
  EXPECT_EQ(edit->GetSelLength(), 3) << "the refused text stays, selected";
  Type("y");
  Key(VK_RETURN);
  EXPECT_FALSE(IsOpen(edit));
  EXPECT_EQ(G->GetCurrentCell(), "y");
}

TEST_F(GridEditorsTest, EditBtnTabValidatesTwiceEachTimeThroughTheCurrentCell) {
  // The hook logs "hide" and then runs the real hide, so that step shows up in the call log
  // without changing behaviour.
  GridEditorHooks().HideInplaceEdit = [this](VIduZozezuVodu* g) {
    G->Calls.push_back("hide");
    g->HideInplaceEdit();
  };
  G->SetOptions(G->GetOptions() | goTabs);
  auto* edit = G->Editors().EditBtn;
  G->SetCurrentCell("");
  Open(edit, edEditBtn);
  Type("ab");
  // The log is cleared after typing, so only the calls made by Tab remain.
  G->Calls.clear();
  Key(VK_TAB);
  // This guard makes sure there are at least five entries before the first five are copied out for
  // comparison.
  ASSERT_GE(G->Calls.size(), 5u);
  EXPECT_EQ(std::vector<std::string>(G->Calls.begin(), G->Calls.begin() + 5),
            (std::vector<std::string>{"set ab", "validate ab", "set ab", "validate ab", "hide"}));
  EXPECT_EQ(G->GetCol(), 2);
}

TEST_F(GridEditorsTest, EditBtnCursorWalkLeavesAtTheEndOfTheText) {
  G->GetNavigation()->CursorWalkEditor = true;
  G->GetNavigation()->CursorWalkAlwaysEdit = false;
  auto* edit = G->Editors().EditBtn;
  G->SetCurrentCell("abc");
  Open(edit, edEditBtn);
  // Starting from caret position 1 in "abc", the first Right moves to 2 inside the text. The
  // second Right reaches position 3, the end, and leaves the editor for column 2.
  edit->SetSelStart(1);
  Key(VK_RIGHT);
  EXPECT_TRUE(IsOpen(edit)) << "inside the text Right only moves the caret";
  EXPECT_EQ(edit->GetSelStart(), 2);
  EXPECT_EQ(G->GetCol(), 1);
  // The Right that brings the caret to the end leaves.
  Key(VK_RIGHT);
  EXPECT_FALSE(IsOpen(edit));
  EXPECT_EQ(G->GetCol(), 2);
  EXPECT_EQ(G->GetNavigation()->GetAdvanceDirection(), adLeftRight);
  // The walk opened the next cell's text editor; it closes first.
  G->HideInplaceEdit();
  PumpUntilIdle();

  G->SetCurrentCell("cd");
  Open(edit, edEditBtn);
  // With the caret at position 0, Left leaves the editor and goes back to column 1.
  edit->SetSelStart(0);
  Key(VK_LEFT);
  EXPECT_FALSE(IsOpen(edit));
  EXPECT_EQ(G->GetCol(), 1);
}

// The step over a merged area takes the columns the area shows, and never
// leaves the normal columns: not past the last column, where a check box
// of columns cut by a lower column count (their merges come back with the
// count) still stands, nor into a fixed right column beside the area.
TEST_F(GridEditorsTest, EditBtnCursorWalkOverAnAreaAtTheEndOfTheRow) {
  const std::pair<const char*, std::function<void(VIduZozezuVodu*)>> Cases[] = {
      {"area cut by the column count",
       [](VIduZozezuVodu* G) {
         G->SetColCountEx(8);
         G->MergeCells(2, 1, 3, 1);
         G->AddCheckBox(5, 1, false, false);
         G->SetColCountEx(4);
       }},
      {"fixed right column beside the area",
       [](VIduZozezuVodu* G) {
         G->SetFixedRightCols(1);
         G->MergeCells(2, 1, 2, 1);
         G->AddCheckBox(4, 1, false, false);
       }},
  };
  for (const auto& [Name, Setup] : Cases) {
    SCOPED_TRACE(Name);
    // TearDown and then SetUp give each case a fresh grid, so one case's merges and checkbox do
    // not carry over to the next.
    TearDown();
    SetUp();
    G->GetNavigation()->CursorWalkEditor = true;
    G->GetNavigation()->CursorWalkAlwaysEdit = false;
    // The case setup runs before the column is set to 2, so the merge already exists when that
    // cell becomes current.
    Setup(G);
    G->SetCol(2);
    PumpUntilIdle();
    auto* edit = G->Editors().EditBtn;
    G->SetCurrentCell("ab");
    Open(edit, edEditBtn);
    edit->SetSelStart(2);
    EXPECT_NO_THROW(Key(VK_RIGHT));
    EXPECT_FALSE(IsOpen(edit));
    // After the step, the column must lie before any fixed right columns and within the column
    // count.
    EXPECT_LT(G->GetCol(), G->GetColCount() - G->GetFixedRightCols());
    EXPECT_EQ(G->GetRow(), 2) << "the walk goes on in the next row";
  }
}

TEST_F(GridEditorsTest, EditBtnCompletesFromTheLookupItems) {
  TStringList items;
  items.Add("banana");
  items.Add("Apple");
  items.Add("apricot");
  // "ap" matches "Apple" when case is ignored. The two typed characters stay as typed and "ple" is
  // appended and selected: start 2, length 3.
  G->SetLookupItems(&items);
  G->SetLookup(true);
  auto* edit = G->Editors().EditBtn;
  std::vector<std::string> keys;
  G->OnKeyPress = [&](TObject* S, char16_t& K) {
    EXPECT_EQ(S, G);
    keys.push_back(std::string(1, static_cast<char>(K)));
  };
  G->SetCurrentCell("");
  Open(edit, edEditBtn);
  Type("ap");
  EXPECT_EQ(edit->GetText(), "apple") << "the typed characters stay as typed";
  EXPECT_EQ(edit->GetSelStart(), 2);
  EXPECT_EQ(edit->GetSelLength(), 3);
  // Backspace removes the selected completion, leaving "ap", and does not complete again.
  Key(VK_BACK);
  EXPECT_EQ(edit->GetText(), "ap") << "Backspace does not complete again";
  // With case sensitivity on, "apr" can match only "apricot". Every character, Backspace included,
  // also reaches the grid's OnKeyPress with the grid as sender.
  G->SetLookupCaseSensitive(true);
  Type("r");
  EXPECT_EQ(edit->GetText(), "apricot");
  EXPECT_EQ(keys, (std::vector<std::string>{"a", "p", "\b", "r"}));
}

TEST_F(GridEditorsTest, EditBtnPastesWhatTheHandlerLeaves) {
  auto* edit = G->Editors().EditBtn;
  Open(edit, edEditBtn);
  Clipboard()->SetAsText("12");
  // The handler wraps the pasted "12" as "<12>". The sender is the editor, and the cell is (1,1).
  Link->OnClipboardBeforePasteCell = [&](TObject* S, int C, int R, AnsiString& V, bool&) {
    EXPECT_EQ(S, edit);
    EXPECT_EQ(C, 1);
    EXPECT_EQ(R, 1);
    V = "<" + V + ">";
  };
  Key('V', tsCtrl);
  EXPECT_EQ(edit->GetText(), "<12>");
  // Once the paste handler sets Allow to false, the second Ctrl+V leaves the text "<12>"
  // unchanged.
  Link->OnClipboardPaste = [](TObject*, bool& Allow) { Allow = false; };
  Key('V', tsCtrl);
  EXPECT_EQ(edit->GetText(), "<12>");
}

TEST_F(GridEditorsTest, UnitEditRefusalKeepsTheEditorAndEscClearsTheUnit) {
  auto* unit = G->Editors().UnitEditBtn;
  G->SetCurrentCell("10");
  G->Refuse = "105";
  Open(unit, edUnitEditBtn);
  // Typing "5" after "10" gives "105", which is refused, so the editor shows "10" again. Esc then
  // closes the editor and clears the unit " m2".
  unit->SetUnitID(" m2");
  Type("5");
  Key(VK_RETURN);
  EXPECT_TRUE(IsOpen(unit));
  EXPECT_EQ(unit->GetText(), "10") << "the cell text comes back";
  Key(VK_ESCAPE);
  EXPECT_FALSE(IsOpen(unit));
  EXPECT_EQ(unit->GetUnitID(), "");
}

TEST_F(GridEditorsTest, CheckBoxTogglesOnceAndLeavesByArrowsNotTab) {
  auto* other = new TEdit(Form);
  other->SetParent(Form);
  other->SetBounds(10, 220, 100, 21);
  auto* check = G->Editors().CheckBox;
  Open(check, edCheckBox);
  // The click lands 5 pixels from the left, on the box at half height. The box must toggle exactly
  // once, and so must Space after it.
  TestClick(ClientPointToScreen(check->Handle(), 5, check->GetHeight() / 2));
  PumpUntilIdle();
  EXPECT_TRUE(check->GetChecked()) << "a click toggles once";
  Key(VK_SPACE);
  EXPECT_FALSE(check->GetChecked()) << "Space toggles once";
  EXPECT_TRUE(IsOpen(check));
  // Down closes the checkbox editor and moves the grid to row 2.
  Key(VK_DOWN);
  EXPECT_FALSE(IsOpen(check));
  EXPECT_EQ(G->GetRow(), 2) << "Down goes to the grid";
  EXPECT_TRUE(G->Focused());

  Open(check, edCheckBox);
  // Tab is not claimed: the checkbox leaves Tab to itself.
  EXPECT_EQ(check->Perform(CM_WANTSPECIALKEY, VK_TAB, 0), 0) << "Tab is the check box's own";
}

TEST_F(GridEditorsTest, UniMemoTakesEnterAsANewLineAndTabLeaves) {
  G->SetOptions(G->GetOptions() | goTabs);
  auto* memo = G->Editors().UniMemo;
  Open(memo, edUniMemo);
  Type("ab");
  // Enter inserts a CR LF pair instead of closing the editor. Tab then stores the wide text in
  // cell (1,1) and moves to column 2.
  Key(VK_RETURN);
  Type("ц");
  EXPECT_TRUE(IsOpen(memo));
  EXPECT_EQ(memo->GetText(), Utf8ToWide("ab\r\nц")) << "Enter makes a new line";
  Key(VK_TAB);
  EXPECT_EQ(G->GetCol(), 2);
  EXPECT_FALSE(memo->GetVisible());
  EXPECT_EQ(G->GetWideCells(1, 1), Utf8ToWide("ab\r\nц"));

  auto* edit = G->Editors().UniEdit;
  G->SetCol(1);
  G->SetCurrentCell("old");
  Open(edit, edUniEdit);
  // Open already recorded "old" as OldText, so refusing "x" restores "old" in the wide edit.
  G->Refuse = "x";
  edit->SetText(u"x");
  Key(VK_RETURN);
  EXPECT_TRUE(IsOpen(edit));
  EXPECT_EQ(WideToUtf8(edit->GetText()), G->OldText);
}

TEST_F(GridEditorsTest, ButtonActsOnlyOnAGridParent) {
  auto* b = G->Editors().Button;
  b->SetCaption("go");
  G->SetCurrentCell("cell");
  Open(b, edButton);
  // A click while the button is inside the grid runs the grid's ellipsis on the caption, so both
  // the caption and the cell become "[go]".
  TestClick(ClientPointToScreen(b->Handle(), 5, 5));
  PumpUntilIdle();
  EXPECT_EQ(b->GetCaption(), "[go]");
  EXPECT_EQ(G->GetCurrentCell(), "[go]");

  // Reparented to the form, the button is clicked again; both the caption and the cell must stay
  // "[go]".
  b->SetParent(Form);
  b->SetBounds(10, 220, 60, 24);
  b->SetVisible(true);
  b->SetEnabled(true);
  PumpUntilIdle();
  TestClick(ClientPointToScreen(b->Handle(), 5, 5));
  PumpUntilIdle();
  EXPECT_EQ(b->GetCaption(), "[go]") << "outside a grid a release does nothing";
  EXPECT_EQ(G->GetCurrentCell(), "[go]");

  b->SetParent(G);
  Open(b, edButton);
  // Down hides and disables the button, ends the edit and gives the focus back to the grid.
  Key(VK_DOWN);
  EXPECT_FALSE(b->GetVisible());
  EXPECT_FALSE(b->GetEnabled());
  EXPECT_FALSE(Link->EditActive);
  EXPECT_TRUE(G->Focused());
}

}  // namespace

namespace {
TEST_F(GridEditorsTest, UniEditBtnStoresThenRereadsAndTheCaretFollowsEditSelectAll) {
  auto* edit = G->Editors().UniEditBtn;
  G->SetWideCells(1, 1, u"ab");
  G->GetNavigation()->EditSelectAll = false;
  // The editor is opened by hand, without Open's caret placement, so the caret position comes only
  // from the editor and EditSelectAll.
  Link->CurrentEditor = edUniEditBtn;
  Link->EditActive = true;
  Link->ActiveEditControl = edit;
  edit->SetParent(G);
  edit->SetBoundsRect(G->CellRect(1, 1));
  edit->SetWideText(u"ab");
  edit->SetVisible(true);
  edit->SetEnabled(true);  // as the grid opens it
  edit->SetFocus();
  PumpUntilIdle();
  EXPECT_EQ(edit->GetSelStart(), 2) << "without EditSelectAll the caret goes to the end";
  EXPECT_EQ(edit->GetSelLength(), 0);
  // "ab" plus the typed "ж" is stored in the wide cell as "abж" and left in PendingWideText. Down
  // then moves the grid to row 2.
  Type("ж");
  Key(VK_DOWN);
  EXPECT_FALSE(IsOpen(edit));
  EXPECT_EQ(G->GetWideCells(1, 1), Utf8ToWide("abж")) << "stored before validation";
  EXPECT_EQ(G->GetRow(), 2) << "Down is handed back to the grid";
  EXPECT_EQ(Link->PendingWideText, Utf8ToWide("abж"));
}
}  // namespace
