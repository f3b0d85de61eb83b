// The grid's text editor and the validation of an edited cell, driven as a
// user drives them: F2 or typing opens the editor, keys and the clipboard
// change its text, and leaving it stores the text through the validation.
#include <string>
#include <vector>

#include "grid/undoredo.h"
#include "grid/vzvcheck.h"
#include "grid/zytinplaceedit.h"
#include "platform/forms/clipbrd.h"
#include "platform/stdctrls/stdctrls_consts.h"
#include "platform/stdctrls/stdctrls_edit.h"
#include "tests/grid/shown_grid.h"

namespace {

// Records every change the undo list is told of.
struct TRecordingUndo : TDidAvovUndoRedo {
  using TDidAvovUndoRedo::TDidAvovUndoRedo;
  // Writes each change as "col,row old>new" and then hands it to the base class, so the undo list
  // still records it. Undo->Undo() in the correction test depends on that.
  void RegisterChange(int ACol, int ARow, const AnsiString& OrigValue, const AnsiString& NewValue) override {
    Changes.push_back(std::to_string(ACol) + "," + std::to_string(ARow) + " " + std::string(OrigValue) + ">" +
                      std::string(NewValue));
    TDidAvovUndoRedo::RegisterChange(ACol, ARow, OrigValue, NewValue);
  }
  // Entries in call order, e.g. "3,2 r2c3>[new!]" for column 3, row 2.
  std::vector<std::string> Changes;
};

// Marks its errors with brackets and corrects to upper case, reporting each call.
struct TBracketCheck : VIduZozezuVoduCheck {
  using VIduZozezuVoduCheck::VIduZozezuVoduCheck;
  // Logs the value and wraps it in brackets. Correct runs first, so "new" becomes "new!" and then
  // "[new!]".
  AnsiString MarkError(int, int, const AnsiString& V) override {
    Calls.push_back("mark " + std::string(V));
    return "[" + V + "]";
  }
  // Appends "!" to the value and logs the value it was given.
  AnsiString Correct(int, int, const AnsiString& V) override {
    Calls.push_back("correct " + std::string(V));
    return V + "!";
  }
  std::vector<std::string> Calls;
};

class TextEditing : public ::testing::Test {
protected:
  // FillNumbered leaves cell (col, row) holding "r<row>c<col>", e.g. (2,1) holds "r1c2". goEditing
  // is what lets F2 open the editor. The TEdit is a second control that focus can move to, and the
  // beep count starts at zero for each test.
  void SetUp() override {
    Form = OpenTestForm(500, 300);
    G = PlaceGrid(Form, 500, 220, 5, 6);
    FillNumbered(G);
    G->SetOptions(G->GetOptions() | goEditing);
    Other = new TEdit(Form);
    Other->SetParent(Form);
    Other->SetBounds(0, 240, 100, 24);
    ShowTestForm(Form, G);
    TestResetBeeps();
  }
  void TearDown() override { CloseTestForm(Form); }
  // F2 on cell (ACol, ARow) with the editor type Ed.
  TZytInplaceEdit* Open(int ACol, int ARow, TEditorType Ed = edNormal) {
    // The editor type is set before the cell is focused and F2 is sent, so it applies to the
    // editor that F2 opens. The result is null when the grid's in-place editor is not a
    // TZytInplaceEdit.
    G->SetDefaultEditor(Ed);
    G->FocusCell(ACol, ARow);
    PumpUntilIdle();
    Key(VK_F2);
    E = dynamic_cast<TZytInplaceEdit*>(G->GetInplaceEditor());
    return E;
  }
  // An editor counts as open only if it is visible and has the keyboard focus, so one that is
  // hidden or has lost focus counts as closed.
  bool EditorOpen() const { return E && E->GetVisible() && GetFocus() == E->Handle(); }
  // A negative SelStart puts the caret after the text: Text("abc") leaves it at 3, and Text("xy",
  // 1) puts it between x and y.
  void Text(const AnsiString& S, int SelStart = -1, int SelLength = 0) {
    E->SetText(S);
    E->SetSelStart(SelStart < 0 ? static_cast<int>(S.size()) : SelStart);
    E->SetSelLength(SelLength);
  }
  void Key(WORD Vk, unsigned Shift = tsNone, bool Keypad = false) {
    // The message queue is pumped after each key so the grid has fully handled it before the next
    // assertion.
    TestKeyPress(Vk, Shift, Keypad);
    PumpUntilIdle();
  }
  void Type(const AnsiString& S) {
    TestTypeText(S);
    PumpUntilIdle();
  }
  // Starts a validation of (ACol, ARow) as an opened edit does.
  void Arm(int ACol, int ARow) {
    G->FocusCell(ACol, ARow);
    G->InitValidate(ACol, ARow);
    // Validation must be pending. Once a ValidateCell call has disarmed it, a further call accepts
    // without calling any handler.
    G->ValidatePending = true;
  }
  TForm* Form = nullptr;
  VIduZozezuVodu* G = nullptr;
  TEdit* Other = nullptr;
  TZytInplaceEdit* E = nullptr;
  // Shared by the event handlers that each test installs. It keeps the order in which the events
  // fired.
  std::vector<std::string> Events;
  // Read by the paste handler at the moment of each paste, so one handler can serve both a refused
  // paste and an allowed one.
  bool Refuse = false;
};

// ---- the character filters ---------------------------------------------------------------

struct FilterCase {
  TEditorType Ed;
  const char* Start;
  int Caret;  // -1: at the end
  const char* Typed;
  const char* Result;
  // How many beeps the typed text should cause.
  int Beeps;
};

TEST_F(TextEditing, TypedCharactersPassTheFilterOfTheEditorType) {
  // Several cases depend on ',' being the decimal separator and ' ' the thousand separator, so the
  // test stops if the locale differs.
  ASSERT_EQ(DecimalSeparator, ',');
  ASSERT_EQ(ThousandSeparator, ' ');
  const FilterCase Cases[] = {
      {edNumeric, "", 0, "-1-2a", "-12", 2},     // one sign at the start; a second one and letters beep
      {edNumeric, "5", 1, "-", "5", 1},          // a sign after the start beeps
      {edPositiveNumeric, "", 0, "-7x", "7", 2},  // no sign at all
      {edFloat, "1,5", -1, ",2", "1,52", 0},     // a second decimal separator is dropped silently
      {edFloat, "12", -1, " 3", "123", 0},        // the thousand separator too
      {edFloat, "12", -1, "-", "12", 1},          // a sign after the start beeps
      {edFloat, "", 0, "-1.5", "-1.5", 0},        // '.' passes (the decimal separator is ',')
      {edFloat, "1", -1, "ab", "1", 0},           // letters are dropped without a beep
      {edCapital, "", 0, "ab", "AB", 0},
      {edUpperCase, "", 0, "aé", "AÉ", 0},
      {edLowerCase, "", 0, "AB", "ab", 0},
      {edMixedCase, "", 0, "mcdonald", "McDonald", 0},
      {edPassword, "", 0, "a1", "a1", 0},
  };
  // Each case opens a fresh editor on (1,1) and ends it with Escape, which restores the cell, so
  // no case sees another's text.
  for (const FilterCase& C : Cases) {
    SCOPED_TRACE(std::string(C.Typed) + " into " + C.Start + " (editor " + std::to_string(C.Ed) + ")");
    ASSERT_TRUE(Open(1, 1, C.Ed));
    Text(C.Start, C.Caret);
    // Reset after the start text is loaded, so only beeps caused by typing are counted.
    TestResetBeeps();
    Type(C.Typed);
    EXPECT_EQ(std::string(E->GetText()), C.Result);
    EXPECT_EQ(TestBeepCount(), C.Beeps);
    Key(VK_ESCAPE);
  }
}

TEST_F(TextEditing, ValidCharsAcceptOnlyTheirCharactersAndASignOverASelectedSignPasses) {
  G->SetValidChars("abc");
  Open(1, 1, edValidChars);
  Text("");
  // 'x' is not in "abc", so it is dropped with a single beep and "abc" remains.
  Type("abxc");
  EXPECT_EQ(E->GetText(), "abc");
  EXPECT_EQ(TestBeepCount(), 1);
  Key(VK_ESCAPE);

  Open(1, 2, edFloat);
  Text("-12", 0, 1);  // the selection covers the sign
  TestResetBeeps();
  // Typing '-' replaces the selected sign, so it is still at the start and does not beep.
  Type("-");
  EXPECT_EQ(E->GetText(), "-12");
  EXPECT_EQ(TestBeepCount(), 0);
}

// ---- the clipboard -----------------------------------------------------------------------

TEST_F(TextEditing, APasteIsFilteredByTypeAndLengthAndStoredInTheCell) {
  struct PasteCase {
    TEditorType Ed;
    int Limit;
    const char* Clip;
    const char* Result;
  };
  const PasteCase Cases[] = {
      {edNumeric, 0, "12\r\n", "12"},       // the closing line break goes
      {edNumeric, 0, "1a", ""},             // not a number: nothing changes
      {edFloat, 0, "1,5", "1,5"},
      {edUpperCase, 0, "ab", "AB"},
      {edNormal, 3, "abcd", ""},            // longer than the limit
      {edNormal, 0, "a\r\nb", "a\r\nb"},    // a line break inside stays
  };
  for (const PasteCase& C : Cases) {
    SCOPED_TRACE(C.Clip);
    // With the limit 0 every paste here passes, while the limit 3 turns away the four-character
    // "abcd".
    G->SetMaxEditLength(C.Limit);
    Open(1, 1, C.Ed);
    Text("");
    Clipboard()->SetAsText(C.Clip);
    E->Perform(WM_PASTE, 0, 0);
    PumpUntilIdle();
    EXPECT_EQ(std::string(E->GetText()), C.Result);
    // A paste that changed the text is also written to cell (1,1) while the editor is open.
    if (*C.Result) EXPECT_EQ(std::string(G->GetCells(1, 1)), C.Result);
    Key(VK_ESCAPE);
  }
}

TEST_F(TextEditing, PasteEventsMayRefuseOrChangeThePastedText) {
  Open(1, 1);
  Text("x", 0, 1);
  Clipboard()->SetAsText("abc");
  G->OnClipboardPaste = [this](TObject* S, bool& Allow) {
    Events.push_back(S == E ? "paste editor" : "paste other");
    // When not refusing, the handler keeps the Allow value it was given.
    Allow = Refuse ? false : Allow;
  };
  G->OnClipboardBeforePasteCell = [this](TObject*, int C, int R, AnsiString& V, bool&) {
    Events.push_back("before " + std::to_string(C) + "," + std::to_string(R) + " " + std::string(V));
    // The cell handler replaces the clipboard's "abc", so the editor receives "zz".
    V = "zz";
  };
  Refuse = true;
  E->Perform(WM_PASTE, 0, 0);
  EXPECT_EQ(E->GetText(), "x");
  Refuse = false;
  // Second paste, allowed this time: the "zz" from the cell handler replaces the selected "x".
  E->Perform(WM_PASTE, 0, 0);
  EXPECT_EQ(E->GetText(), "zz");
  EXPECT_EQ(E->GetSelStart(), 0);  // what was pasted over a selection is selected
  EXPECT_EQ(E->GetSelLength(), 2);
  ASSERT_GE(Events.size(), 2u);
  EXPECT_EQ(Events.front(), "paste editor");
  // OnClipboardPaste fires before OnClipboardBeforePasteCell, and the latter sees the raw
  // clipboard text with the editor's cell as (1,1).
  EXPECT_EQ(std::vector<std::string>(Events.end() - 2, Events.end()),
            (std::vector<std::string>{"paste editor", "before 1,1 abc"}));
}

// ---- keys that end or leave the edit ------------------------------------------------------

TEST_F(TextEditing, EscTakesBackTheTextTheEditorOpenedWith) {
  Open(2, 1);
  Text("changed");
  Key(VK_ESCAPE);
  EXPECT_FALSE(E->GetVisible());
  // Escape brings back the original "r1c2" even though the cell showed "changed" while the editor
  // was open.
  EXPECT_EQ(G->GetCells(2, 1), "r1c2");
}

TEST_F(TextEditing, EnterValidatesAndARefusalKeepsTheEditorOpen) {
  // While the editor is open the cell mirrors its text; Esc takes back
  // the text the editor opened with.
  struct EnterCase {
    bool Valid;
    // Case "" means the handler leaves V as it was typed.
    const char* Replace;  // the handler's value, "" to keep the typed one
    // The editor's text after a refused Enter.
    const char* Shown;
    // The cell's content right after Enter.
    const char* Stored;
  };
  const EnterCase Cases[] = {
      {true, "", "", "new"},
      {false, "", "new", "new"},         // refused: the editor keeps the typed text
      {false, "fixed", "fixed", "fixed"},  // refused with a change: the editor shows the change
  };
  for (const EnterCase& C : Cases) {
    SCOPED_TRACE(C.Replace);
    // Resets the cell each time, because the accepted first case stores "new".
    G->SetGridCell(1, 1, "r1c1");
    // Captures the loop's current case by reference and replaces the handler on each pass.
    G->OnCellValidate = [&](TObject*, int, int, AnsiString& V, bool& Valid) {
      Valid = C.Valid;
      if (*C.Replace) V = C.Replace;
    };
    Open(1, 1);
    Text("new");
    Key(VK_RETURN);
    EXPECT_EQ(G->GetCells(1, 1), C.Stored);
    // Enter closes the editor only when the validation accepts.
    EXPECT_EQ(EditorOpen(), !C.Valid);
    if (!C.Valid) {
      EXPECT_EQ(std::string(E->GetText()), C.Shown);
      EXPECT_FALSE(G->LastEditValid);
      Key(VK_ESCAPE);
      // Even after a refusal that changed the text, Escape restores "r1c1".
      EXPECT_EQ(G->GetCells(1, 1), "r1c1");
    }
    // A refusal leaves LastEditValid false, so it is set back before the next case.
    G->LastEditValid = true;
  }
}

TEST_F(TextEditing, CtrlEnterIsSwallowedUnlessAllowedAndLineFeedOnEnterMakesANewLine) {
  G->GetNavigation()->AllowCtrlEnter = false;
  Open(1, 1);
  Text("ab");
  // With AllowCtrlEnter off, Ctrl+Enter changes neither the text nor the edit state.
  Key(VK_RETURN, tsCtrl);
  EXPECT_TRUE(EditorOpen());
  EXPECT_EQ(E->GetText(), "ab");
  Key(VK_ESCAPE);

  G->GetNavigation()->AllowCtrlEnter = true;
  G->GetNavigation()->LineFeedOnEnter = true;
  Open(1, 1);
  Text("ab");
  // With LineFeedOnEnter, a plain Enter adds "\r\n" at the caret instead of validating.
  Key(VK_RETURN);
  EXPECT_TRUE(EditorOpen());
  EXPECT_EQ(E->GetText(), "ab\r\n");
}

TEST_F(TextEditing, TabWithGoTabsValidatesAndMovesToTheNextCell) {
  G->SetOptions(G->GetOptions() | goTabs);
  int Calls = 0;
  G->OnCellValidate = [&](TObject*, int, int, AnsiString&, bool&) { ++Calls; };
  Open(1, 1);
  // With goTabs the editor claims Tab as a special key, so Tab reaches it instead of moving the
  // focus.
  EXPECT_NE(E->Perform(CM_WANTSPECIALKEY, VK_TAB, 0), 0);
  Text("t");
  Key(VK_TAB);
  EXPECT_EQ(Calls, 1);
  EXPECT_EQ(G->GetCells(1, 1), "t");
  // After the validation, Tab moves from column 1 to column 2.
  EXPECT_EQ(G->GetCol(), 2);
}

TEST_F(TextEditing, TheArrowKeysWalkOutOfTheEditorAtTheEndsOfTheText) {
  G->GetNavigation()->CursorWalkEditor = true;
  Open(2, 1);
  Text("abc");  // caret at the end
  // With the caret at the end of the text, Right stores "abc" in (2,1) and moves to column 3.
  Key(VK_RIGHT);
  EXPECT_EQ(G->GetCol(), 3);
  EXPECT_EQ(G->GetCells(2, 1), "abc");
  EXPECT_TRUE(EditorOpen());  // CursorWalkAlwaysEdit reopens it there
  Text("xy", 1);
  Key(VK_RIGHT);  // caret inside: only the caret moves
  EXPECT_EQ(G->GetCol(), 3);
  // With the caret at 1 of "xy", Right only moves the caret, to 2.
  EXPECT_EQ(E->GetSelStart(), 2);
  Text("xy", 0);
  // With the caret at 0, Left stores "xy" into (3,1) and goes back to column 2.
  Key(VK_LEFT);
  EXPECT_EQ(G->GetCol(), 2);
  EXPECT_EQ(G->GetCells(3, 1), "xy");

  // Shift+Left at the start leaves the edit after a validation, to the grid.
  Text("q", 0);
  Key(VK_LEFT, tsShift);
  EXPECT_EQ(G->GetCells(2, 1), "q");
  // After Shift+Left the grid window itself holds the focus, not the editor.
  EXPECT_EQ(GetFocus(), G->Handle());
}

TEST_F(TextEditing, UpOnTheFirstLineIsRefusedWhenTheValidationRefuses) {
  G->OnCellValidate = [](TObject*, int, int, AnsiString&, bool& Valid) { Valid = false; };
  Open(1, 2);
  Text("bad");
  Key(VK_UP);
  // The refusal blocks the move: the row stays 2 and the editor keeps "bad".
  EXPECT_EQ(G->GetRow(), 2);
  EXPECT_TRUE(EditorOpen());
  EXPECT_EQ(E->GetText(), "bad");
  Key(VK_ESCAPE);
  EXPECT_EQ(G->GetCells(1, 2), "r2c1");
}

TEST_F(TextEditing, LeavingForAnotherControlValidatesStoresAndClosesTheEdit) {
  int Calls = 0;
  G->OnCellValidate = [&](TObject*, int, int, AnsiString&, bool&) { ++Calls; };
  // With lookup history on, a stored value is added to the lookup items, as the last assertion
  // checks.
  G->SetLookupHistory(true);
  Open(1, 1);
  Text("hist");
  Other->SetFocus();
  PumpUntilIdle();
  // Moving the focus to the other control runs the validation exactly once.
  EXPECT_EQ(Calls, 1);
  EXPECT_EQ(G->GetCells(1, 1), "hist");
  EXPECT_FALSE(G->EditActive);
  EXPECT_FALSE(E->GetVisible());
  EXPECT_GE(G->GetLookupItems()->IndexOf("hist"), 0);
}

// ---- completion and events ----------------------------------------------------------------

TEST_F(TextEditing, TypingCompletesFromTheLookupItemsUntilBackspace) {
  G->SetLookup(true);
  G->GetLookupItems()->Add("Alpha");
  G->GetLookupItems()->Add("Beta");
  Open(1, 1);
  Text("");
  Type("al");
  // "al" matches "Alpha" whatever the case. The editor shows "alpha" with the completed tail "pha"
  // selected (start 2, length 3), so further typing replaces that tail.
  EXPECT_EQ(E->GetText(), "alpha");
  EXPECT_EQ(E->GetSelStart(), 2);
  EXPECT_EQ(E->GetSelLength(), 3);
  // Backspace removes only the selected tail, which leaves "al" with no selection.
  Key(VK_BACK);
  EXPECT_EQ(E->GetText(), "al");
  EXPECT_EQ(E->GetSelLength(), 0);

  // Now case counts, so "al" no longer matches "Alpha" and nothing is completed.
  G->SetLookupCaseSensitive(true);
  Text("");
  Type("al");
  EXPECT_EQ(E->GetText(), "al");
}

TEST_F(TextEditing, EditorEventsNameTheCellAndLoadingRaisesNoChange) {
  G->OnEditChange = [this](TObject*, int C, int R, const AnsiString& V) {
    Events.push_back("change " + std::to_string(C) + "," + std::to_string(R) + " " + std::string(V));
  };
  G->OnGetEditorProp = [this](TObject*, int C, int R, TEditLink* L) {
    Events.push_back("prop " + std::to_string(C) + "," + std::to_string(R) + (L ? " link" : " nil"));
  };
  // For the cell at column 2, row 3, this event's first int is 3 and its second is 2.
  G->OnDblClickCell = [this](TObject*, int R, int C) {
    Events.push_back("dbl " + std::to_string(R) + "," + std::to_string(C));
  };
  Open(2, 3);
  Type("x");
  TestDoubleClick(ClientPointToScreen(E->Handle(), 5, 5));
  PumpUntilIdle();
  // Opening raises the property event with a null link and no change event. Typing "x" raises
  // exactly one change, and the double-click comes last.
  EXPECT_EQ(Events, (std::vector<std::string>{"prop 2,3 nil", "change 2,3 x", "dbl 3,2"}));
}

// ---- validation ------------------------------------------------------------------------------

TEST_F(TextEditing, AnUnchangedOrUnarmedValidationAcceptsWithoutAnyReport) {
  // Owned by the form, which frees it when the form closes.
  auto* Undo = new TRecordingUndo(Form);
  G->SetUndoRedo(Undo);
  // Needed for row-modified marking; the test without fixed columns shows that no row is then
  // marked.
  G->SetFixedCols(1);
  int Calls = 0, Changed = 0;
  G->OnCellValidate = [&](TObject*, int, int, AnsiString&, bool&) { ++Calls; };
  G->OnCellsChanged = [&](TObject*, const TGridRect&) { ++Changed; };
  Arm(2, 2);
  // The text equals the stored "r2c2", so it is accepted without calling the handler, changing
  // anything or recording an undo entry.
  EXPECT_TRUE(G->ValidateCell("r2c2"));
  EXPECT_TRUE(G->ValidateCell("other"));  // the first validation disarmed it
  EXPECT_EQ(Calls, 0);
  EXPECT_EQ(Changed, 0);
  EXPECT_TRUE(Undo->Changes.empty());
  EXPECT_FALSE(G->GetRowModified(2));
  EXPECT_EQ(G->GetCells(2, 2), "r2c2");
}

TEST_F(TextEditing, AChangedTextIsCorrectedReportedMarkedRecordedAndStored) {
  auto* Undo = new TRecordingUndo(Form);
  G->SetUndoRedo(Undo);
  auto* Check = new TBracketCheck(Form);
  Check->SetAutoCorrect(true);
  Check->SetAutoMarkError(true);
  G->SetCellChecker(Check);
  G->SetFixedCols(1);
  G->HideColumn(2);  // display column 2 is real column 3
  G->GetNavigation()->AdvanceOnEnter = true;
  std::vector<std::string> Seen;
  G->OnCellValidate = [&](TObject*, int C, int R, AnsiString& V, bool&) {
    Seen.push_back(std::to_string(C) + "," + std::to_string(R) + " " + std::string(V) +
                   (G->GetNavigation()->AdvanceOnEnter ? " advance" : " no-advance"));
  };
  TGridRect Rect{};
  G->OnCellsChanged = [&](TObject*, const TGridRect& R) { Rect = R; };
  Arm(2, 2);
  // Arming display column 2 reads real column 3, so the old text is "r2c3".
  EXPECT_EQ(G->ValidateOldText, "r2c3");
  EXPECT_TRUE(G->ValidateCell("new"));
  // The handler gets the real column and the corrected "new!". AdvanceOnEnter reads false while it
  // runs and is true again afterwards.
  EXPECT_EQ(Seen, std::vector<std::string>{"3,2 new! no-advance"});
  // Correction runs before marking, and marking works on the corrected text.
  EXPECT_EQ(Check->Calls, (std::vector<std::string>{"correct new", "mark new!"}));
  EXPECT_EQ(G->GetGridCell(3, 2), "[new!]");
  EXPECT_EQ(G->ValidatedText, "[new!]");
  // The undo entry pairs the old text with the final bracketed value.
  EXPECT_EQ(Undo->Changes, std::vector<std::string>{"3,2 r2c3>[new!]"});
  Undo->Undo();  // the recorded change takes the cell back
  EXPECT_EQ(G->GetGridCell(3, 2), "r2c3");
  // The changed rectangle covers only the real cell (3,2).
  EXPECT_EQ(Rect.Left, 3);
  EXPECT_EQ(Rect.Top, 2);
  EXPECT_EQ(Rect.Right, 3);
  EXPECT_EQ(Rect.Bottom, 2);
  EXPECT_TRUE(G->GetRowModified(2));
  EXPECT_TRUE(G->GetNavigation()->AdvanceOnEnter);
  EXPECT_FALSE(G->Validating);
}

TEST_F(TextEditing, WithoutFixedColumnsNoRowIsMarkedModified) {
  G->SetFixedCols(0);
  Arm(2, 2);
  EXPECT_TRUE(G->ValidateCell("new"));
  EXPECT_FALSE(G->GetRowModified(2));
}

TEST_F(TextEditing, ARefusedValidationRestoresOrKeepsTheHandlersTextAndReopensTheEditor) {
  G->OnCellValidate = [&](TObject*, int, int, AnsiString& V, bool& Valid) {
    Valid = false;
    // Changes only the text "change"; any other refused value is left as it is.
    if (V == "change") V = "changed";
  };
  Arm(1, 3);
  EXPECT_FALSE(G->ValidateCell("bad"));
  // The first refusal puts back the cell's old text "r3c1".
  EXPECT_EQ(G->GetCells(1, 3), "r3c1");
  EXPECT_FALSE(G->LastEditValid);
  // The validation stays pending, and pumping then reopens the editor on the cell.
  EXPECT_TRUE(G->ValidatePending);
  PumpUntilIdle();
  E = dynamic_cast<TZytInplaceEdit*>(G->GetInplaceEditor());
  EXPECT_TRUE(E && E->GetVisible());
  Key(VK_ESCAPE);

  Arm(1, 3);
  EXPECT_FALSE(G->ValidateCell("change"));
  // A refusal whose handler changed the value stores that value, and it also becomes the old text.
  EXPECT_EQ(G->GetCells(1, 3), "changed");
  EXPECT_EQ(G->ValidateOldText, "changed");
}

TEST_F(TextEditing, ARefusalShowsTheBalloonOnlyWithATitleOrText) {
  // Looks for a visible top-level window of the edit balloon class and returns null when there is
  // none.
  auto Balloon = [] {
    for (HWND W : TopLevelWindows()) {
      char Cls[64] = {};
      GetClassNameA(W, Cls, sizeof Cls);
      if (std::string(Cls) == EditBalloonClassName && IsWindowVisible(W)) return W;
    }
    return HWND(nullptr);
  };
  G->OnCellValidate = [](TObject*, int, int, AnsiString&, bool& Valid) { Valid = false; };
  Open(1, 1);
  Text("bad");
  Key(VK_RETURN);
  // The default icon alone shows no balloon.
  EXPECT_EQ(Balloon(), nullptr);
  Key(VK_ESCAPE);
  EXPECT_EQ(G->GetInvalidEntryIcon(), ieWarning);
  // Once an invalid-entry text is set, a refusal shows a balloon whose window text is that string.
  G->SetInvalidEntryText("Только цифры");
  Open(1, 1);
  Text("bad");
  Key(VK_RETURN);
  HWND B = Balloon();
  ASSERT_NE(B, nullptr);
  char Buf[64] = {};
  GetWindowTextA(B, Buf, sizeof Buf);
  EXPECT_EQ(std::string(Buf), "Только цифры");
}

TEST_F(TextEditing, AValueForAMergedCellReachesItsBaseCell) {
  // Makes (1,4) the base cell of a merge that also covers (2,4).
  G->MergeCells(1, 4, 2, 1);
  // (2,4) is emptied, so the "m" read back through it can only come from the base cell.
  G->SetGridCell(2, 4, "");
  G->FocusCell(1, 4);
  G->InitValidate(2, 4);
  G->ValidatePending = true;
  // Validation is started for (2,4), yet the value is written to the base cell (1,4).
  EXPECT_TRUE(G->ValidateCell("m"));
  EXPECT_EQ(G->GetGridCell(1, 4), "m");
  EXPECT_EQ(G->GetCellEx(2, 4), "m");
}

TEST_F(TextEditing, AHandlerThatThrowsOrValidatesAgainLeavesNoValidationRunning) {
  int Nested = 0;
  G->OnCellValidate = [&](TObject*, int, int, AnsiString& V, bool&) {
    ++Nested;
    // Re-arms from inside the handler to show that a nested ValidateCell call returns true at
    // once.
    G->ValidatePending = true;
    EXPECT_TRUE(G->ValidateCell("inner"));  // refused at once while one runs
    // While a validation runs, the editor cannot be shown.
    EXPECT_FALSE(G->CanEditShow());
    if (V == "throw") throw Exception("stop");
  };
  Arm(2, 1);
  EXPECT_TRUE(G->ValidateCell("x"));
  EXPECT_EQ(Nested, 1);
  G->FocusCell(3, 1);
  G->InitValidate(2, 1);
  G->ValidatePending = true;
  // An exception from the handler reaches the caller, and Validating is still cleared.
  EXPECT_THROW(G->ValidateCell("throw"), Exception);
  EXPECT_FALSE(G->Validating);
  EXPECT_EQ(G->ValidateCol, 3);  // InitValidate ran for the current cell
  EXPECT_EQ(G->ValidateOldText, "r1c3");
}

TEST_F(TextEditing, WideValidationComparesReportsAndStoresWideText) {
  auto* Undo = new TRecordingUndo(Form);
  G->SetUndoRedo(Undo);
  auto* Check = new TBracketCheck(Form);
  Check->SetAutoCorrect(true);
  G->SetCellChecker(Check);
  G->SetFixedCols(1);
  // Turned on so the wide path has a modified-row display to mark.
  G->GetShowModified()->Enabled = true;
  G->SetWideCells(2, 2, u"Ёж");
  std::vector<std::u16string> Seen;
  bool Accept = true;
  G->OnCellValidateWide = [&](TObject*, int, int, WideString& V, bool& Valid) {
    Seen.push_back(V);
    Valid = Accept;
  };
  Arm(2, 2);
  // The unchanged wide text is accepted without calling the wide handler.
  EXPECT_TRUE(G->ValidateCellWide(u"Ёж"));
  EXPECT_TRUE(Seen.empty());
  Arm(2, 2);
  EXPECT_TRUE(G->ValidateCellWide(u"Ёжик"));
  EXPECT_EQ(Seen, std::vector<std::u16string>{u"Ёжик"});
  EXPECT_EQ(G->GetWideCells(2, 2), u"Ёжик");
  // The wide path does not call the checker and records no undo entry, but it still marks the row
  // modified.
  EXPECT_TRUE(Check->Calls.empty());
  EXPECT_TRUE(Undo->Changes.empty());
  EXPECT_TRUE(G->GetRowModified(2));
  Accept = false;
  Arm(2, 2);
  EXPECT_FALSE(G->ValidateCellWide(u"нет"));
  // A refused wide value leaves "Ёжик" both in the cell and as the old wide text.
  EXPECT_EQ(G->GetWideCells(2, 2), u"Ёжик");
  EXPECT_EQ(G->ValidateOldWideText, u"Ёжик");
}

}  // namespace
