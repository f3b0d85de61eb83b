// The grid's text editor: the typed-character filter by editor type, the
// length limit, pasting, lookup completion and the window it makes.
#include "keyboard_fixture.h"

#include <functional>

#include "platform/forms/clipbrd.h"
#include "platform/rtl/codepages.h"
#include "platform/rtl/sysutils.h"
#include "platform/stdctrls/stdctrls.h"
#include "platform/stdctrls/stdctrls_consts.h"

namespace {

using EditorKeys = KeyboardGrid;

TEST_F(EditorKeys, GridMakesItsOwnEditor) {
  ASSERT_NE(Open(), nullptr);
  EXPECT_EQ(E->GetText(), "r1c1");
  EXPECT_EQ(GetFocus(), E->Handle());
  // Placed one pixel inside the cell.
  const TRect R = G->CellRect(1, 1);
  EXPECT_EQ(E->GetWidth(), R.Width() - 1);
  EXPECT_EQ(E->GetHeight(), R.Height() - 1);
  EXPECT_TRUE(GetWindowLongA(E->Handle(), GWL_STYLE) & ES_WANTRETURN);
}

TEST_F(EditorKeys, PasswordEditorMasksWithTheGridsCharacter) {
  G->SetPasswordChar('#');
  Open(edPassword);
  EXPECT_EQ(SendMessageA(E->Handle(), EM_GETPASSWORDCHAR, 0, 0), '#');
  EXPECT_FALSE(GetWindowLongA(E->Handle(), GWL_STYLE) & ES_MULTILINE);
}

// Each case types one character into an editor holding Text with the
// caret (and selection) given, then reads the text and the beeps.
TEST_F(EditorKeys, CharacterFilterByType) {
  struct Case {
    TEditorType Ed;
    const char* Text;
    int SelStart, SelLength;
    char16_t Ch;
    bool Ctrl;
    const char* Out;
    int Beeps;
  } Cases[] = {
      {edNormal, "ab", 2, 0, u'x', false, "abx", 0},
      {edNumeric, "12", 2, 0, u'3', false, "123", 0},
      {edNumeric, "12", 0, 0, u'-', false, "-12", 0},
      {edNumeric, "-12", 0, 0, u'-', false, "-12", 1},
      {edNumeric, "12", 1, 0, u'-', false, "12", 1},
      {edNumeric, "12", 2, 0, u'a', false, "12", 1},
      {edPositiveNumeric, "12", 0, 0, u'-', false, "12", 1},
      {edPositiveNumeric, "12", 2, 0, u'7', false, "127", 0},
      // the comma is this system's decimal separator
      {edFloat, "1", 1, 0, u',', false, "1,", 0},
      {edFloat, "1,5", 3, 0, u',', false, "1,5", 0},
      {edFloat, "1,5", 1, 1, u',', false, "1,5", 0},
      {edFloat, "15", 2, 0, u' ', false, "15", 0},
      {edFloat, "15", 0, 0, u'-', false, "-15", 0},
      {edFloat, "15", 1, 0, u'-', false, "15", 1},
      {edFloat, "-15", 0, 1, u'-', false, "-15", 0},
      {edFloat, "15", 2, 0, u'x', false, "15", 0},
      {edFloat, "15", 2, 0, u'x', true, "15x", 0},
      {edUpperCase, "A", 1, 0, u'b', false, "AB", 0},
      {edCapital, "", 0, 0, u'ж', false, "Ж", 0},
      {edLowerCase, "a", 1, 0, u'B', false, "ab", 0},
      {edMixedCase, "", 0, 0, u'h', false, "H", 0},
      {edValidChars, "a", 1, 0, u'b', false, "ab", 0},
      {edValidChars, "a", 1, 0, u'z', false, "a", 1},
      {edValidChars, "ab", 2, 0, u'\b', false, "a", 0},
      {edNone, "a", 1, 0, u'b', false, "a", 0},
  };
  G->SetValidChars("abc");
  for (const Case& K : Cases) {
    SCOPED_TRACE(std::to_string(K.Ed) + " " + K.Text + " " + WideToUtf8(WideString(1, K.Ch)));
    G->HideEditor();
    Open(K.Ed);
    SetEditText(K.Text, K.SelStart, K.SelLength);
    TestResetBeeps();
    if (K.Ctrl) TestKeyDown(VK_CONTROL);
    SendMessageA(E->Handle(), WM_CHAR, K.Ch, 0);
    if (K.Ctrl) TestKeyUp(VK_CONTROL);
    PumpUntilIdle();
    EXPECT_EQ(E->GetText(), K.Out);
    EXPECT_EQ(TestBeepCount(), K.Beeps);
  }
}

TEST_F(EditorKeys, TypedThroughTheKeyboard) {
  Open(edNumeric);
  SetEditText("");
  TestTypeText("-1-2a");
  EXPECT_EQ(E->GetText(), "-12");
  EXPECT_EQ(TestBeepCount(), 2);
}

TEST_F(EditorKeys, LengthLimit) {
  Open();
  E->SetLengthLimit(3);
  SetEditText("abc");
  TestTypeText("d");
  EXPECT_EQ(E->GetText(), "abc");
  Key(VK_BACK);
  EXPECT_EQ(E->GetText(), "ab");
  TestTypeText("x");
  EXPECT_EQ(E->GetText(), "abx");
  SetEditText("abc", 1, 1);
  TestTypeText("Z");
  EXPECT_EQ(E->GetText(), "aZc");
}

TEST_F(EditorKeys, KeypadDecimalKey) {
  // The keypad key types the locale's separator only when asked to.
  Open();
  SetEditText("1");
  Key(VK_OEM_PERIOD, tsNone, true);
  EXPECT_EQ(E->GetText(), "1.");
  G->SetExcelStyleDecimalSeparator(true);
  Key(VK_OEM_PERIOD, tsNone, true);
  EXPECT_EQ(E->GetText(), "1.,");
  Key(VK_OEM_PERIOD);
  EXPECT_EQ(E->GetText(), "1.,.");
}

TEST_F(EditorKeys, CtrlEnterWithoutAllowCtrlEnterIsSwallowed) {
  G->GetNavigation()->AllowCtrlEnter = false;
  Open();
  SetEditText("ab");
  Key(VK_RETURN, tsCtrl);
  EXPECT_EQ(E->GetText(), "ab");
  EXPECT_TRUE(G->GetEditorMode());
}

TEST_F(EditorKeys, Paste) {
  struct Case {
    TEditorType Ed;
    const char* Clip;
    const char* Out;
  } Cases[] = {
      {edNumeric, "12\r\n", "12"},  {edNumeric, "1a", ""},     {edFloat, "1,5", "1,5"},
      {edFloat, "x", ""},           {edUpperCase, "ab", "AB"}, {edNormal, "a\r\nb", "a\r\nb"},
      {edValidChars, "ab", "ab"},   {edValidChars, "az", ""},
  };
  G->SetValidChars("abc");
  for (const Case& K : Cases) {
    SCOPED_TRACE(K.Clip);
    G->HideEditor();
    Open(K.Ed);
    SetEditText("");
    Clipboard()->SetAsText(K.Clip);
    SendMessageA(E->Handle(), WM_PASTE, 0, 0);
    EXPECT_EQ(E->GetText(), K.Out);
    // What was accepted is in the cell at once.
    if (*K.Out) {
      EXPECT_EQ(G->GetGridCell(1, 1), K.Out);
    }
  }
}

TEST_F(EditorKeys, PasteEventsAndLimit) {
  Open();
  SetEditText("ab", 1, 0);
  Clipboard()->SetAsText("XY");
  G->OnClipboardPaste = [this](TObject* Sender, bool& Allow) {
    Events.push_back(Sender == E ? "paste by editor" : "paste");
    Allow = false;
  };
  SendMessageA(E->Handle(), WM_PASTE, 0, 0);
  EXPECT_EQ(E->GetText(), "ab");
  G->OnClipboardPaste = nullptr;
  G->OnClipboardBeforePasteCell = [this](TObject*, int ACol, int ARow, AnsiString& Value, bool&) {
    Events.push_back("before " + std::to_string(ACol) + "," + std::to_string(ARow));
    Value = "Q";
  };
  SendMessageA(E->Handle(), WM_PASTE, 0, 0);
  EXPECT_EQ(E->GetText(), "aQb");
  EXPECT_EQ(E->GetSelStart(), 2);
  E->SetLengthLimit(3);
  SendMessageA(E->Handle(), WM_PASTE, 0, 0);
  EXPECT_EQ(E->GetText(), "aQb");
  EXPECT_EQ(Events, (std::vector<std::string>{"paste by editor", "before 1,1", "before 1,1"}));
}

TEST_F(EditorKeys, CopyAndCutAskFirst) {
  Open();
  SetEditText("abc", 0, 3);
  Clipboard()->SetAsText("old");
  bool Allow = false;
  G->OnClipboardCopy = [&Allow](TObject*, bool& A) { A = Allow; };
  G->OnClipboardCut = [&Allow](TObject*, bool& A) { A = Allow; };
  SendMessageA(E->Handle(), WM_COPY, 0, 0);
  SendMessageA(E->Handle(), WM_CUT, 0, 0);
  EXPECT_EQ(Clipboard()->GetAsText(), "old");
  EXPECT_EQ(E->GetText(), "abc");
  Allow = true;
  SendMessageA(E->Handle(), WM_CUT, 0, 0);
  EXPECT_EQ(Clipboard()->GetAsText(), "abc");
  EXPECT_EQ(E->GetText(), "");
}

TEST_F(EditorKeys, LookupCompletion) {
  G->SetLookup(true);
  G->GetLookupItems()->Add("Alpha");
  G->GetLookupItems()->Add("Beta");
  Open();
  SetEditText("");
  TestTypeText("a");
  EXPECT_EQ(E->GetText(), "alpha");
  TestTypeText("l");
  EXPECT_EQ(E->GetText(), "alpha");
  EXPECT_EQ(E->GetSelStart(), 2);
  EXPECT_EQ(E->GetSelLength(), 3);
  // Backspace takes the completed part away and does not complete again.
  Key(VK_BACK);
  EXPECT_EQ(E->GetText(), "al");
  // Case-sensitive lookup: "b" does not find "Beta".
  G->SetLookupCaseSensitive(true);
  SetEditText("");
  TestTypeText("b");
  EXPECT_EQ(E->GetText(), "b");
  TestTypeText("\bB");
  EXPECT_EQ(E->GetText(), "Beta");
}

TEST_F(EditorKeys, EditChangeIsSilentWhileLoading) {
  Open();
  G->OnEditChange = [this](TObject*, int ACol, int ARow, const AnsiString& V) {
    Events.push_back(std::to_string(ACol) + "," + std::to_string(ARow) + " " + V);
  };
  G->EditTextLoading = true;
  E->SetText("quiet");
  G->EditTextLoading = false;
  E->SetText("loud");
  EXPECT_EQ(Events, (std::vector<std::string>{"1,1 loud"}));
}

TEST_F(EditorKeys, EscapeLeavesTheCellAsItWas) {
  Open();
  TestTypeText("zz");
  Key(VK_ESCAPE);
  EXPECT_FALSE(G->GetEditorMode());
  EXPECT_EQ(G->GetGridCell(1, 1), "r1c1");
}

TEST_F(EditorKeys, DoubleClickRaisesTheCellEvent) {
  G->OnDblClickCell = [this](TObject*, int ARow, int ACol) {
    Events.push_back(std::to_string(ARow) + "," + std::to_string(ACol));
  };
  G->SetCol(2);
  Open();
  SendMessageA(E->Handle(), WM_LBUTTONDBLCLK, 0, PointToLParam(3, 3));
  EXPECT_EQ(Events, (std::vector<std::string>{"1,2"}));
}

TEST_F(EditorKeys, CursorWalkLeavesAtTheEdges) {
  G->GetNavigation()->CursorWalkEditor = true;
  G->SetCol(2);
  Open();
  SetEditText("ab", 0);
  Key(VK_LEFT);
  EXPECT_EQ(G->GetCol(), 1);
  Open();
  SetEditText("xy");
  Key(VK_RIGHT);
  EXPECT_EQ(G->GetCol(), 2);
  EXPECT_EQ(G->GetGridCell(1, 1), "xy");
}

// Runs a step or a count over a merged area: Act returns the count (-1 for
// a step); the editor is closed and the current cell is where it ends.
void ExpectActEndsAt(VIduZozezuVodu* G, const std::function<int()>& Act, int Count, int EndCol, int EndRow) {
  int Got = -1;
  EXPECT_NO_THROW(Got = Act());
  EXPECT_EQ(Got, Count);
  if (G->GetInplaceEditor() && G->GetInplaceEditor()->GetVisible()) G->HideInplaceEdit();
  PumpUntilIdle();
  EXPECT_EQ(G->GetCol(), EndCol);
  EXPECT_EQ(G->GetRow(), EndRow);
}

// Merged areas cut by a lower column or row count keep their merges (they
// come back with the count): the steps and counts over them take only the
// part that remains, so nothing aims at a column or row past the last.
TEST_F(EditorKeys, StepsAndCountsOverAnAreaCutByTheCount) {
  G->GetNavigation()->CursorWalkEditor = true;
  G->SetOptions(G->GetOptions() | goTabs);
  // Columns 3..5 of row 1 and rows 4..7 of column 1, with a check box past
  // the first; the counts then leave columns 3..4 and rows 4..5.
  auto Scene = [&] {
    G->SetColCount(8);
    G->SetRowCount(8);
    G->SplitCells(3, 1);
    G->SplitCells(1, 4);
    G->MergeCells(3, 1, 3, 1);
    G->MergeCells(1, 4, 1, 4);
    G->AddCheckBox(6, 1, false, false);
    G->SetColCount(5);
    G->SetRowCount(6);
    G->FocusCell(1, 1, true);
    PumpUntilIdle();
  };
  struct Case {
    const char* Name;
    int Col, Row;                  // the current cell before
    std::function<int()> Act;      // a count, or -1
    int Count, EndCol, EndRow;
  } Cases[] = {
      // The step over the area lands past it, where the walk goes on.
      {"Right at the end of the text", 3, 1, [&] {
         Open();
         SetEditText("ab");
         Key(VK_RIGHT);
         return -1;
       },
       -1, 1, 2},
      {"Tab", 3, 1, [&] {
         Key(VK_TAB);
         return -1;
       },
       -1, 1, 2},
      {"selected columns", 3, 1, [&] { return G->GetSelectedColCount(); }, 2, 3, 1},
      {"selected rows", 1, 4, [&] { return G->GetSelectedRowCount(); }, 2, 1, 4},
      {"selection widened to the areas", 3, 1, [&] {
         G->CorrectSelection();
         const TGridRect S = G->GetSelection();
         return S.Right * 10 + S.Bottom;
       },
       41, 4, 1},
  };
  for (const Case& C : Cases) {
    SCOPED_TRACE(C.Name);
    Scene();
    G->FocusCell(C.Col, C.Row, true);
    PumpUntilIdle();
    ExpectActEndsAt(G, C.Act, C.Count, C.EndCol, C.EndRow);
  }
}

// A hidden column inside a merged area is not counted when a step or a
// count goes over the area in shown columns: real columns 2..4 merged with
// column 3 hidden show as shown columns 2..3, and the next is 4.
TEST_F(EditorKeys, StepsAndCountsOverAnAreaWithAHiddenColumnInside) {
  G->GetNavigation()->CursorWalkEditor = true;
  G->SetOptions(G->GetOptions() | goTabs);
  struct Case {
    const char* Name;
    std::function<int()> Act;  // a count, or -1
    int Count, EndCol, EndRow;
  } Cases[] = {
      {"Right at the end of the text", [&] {
         Open();
         SetEditText("ab");
         Key(VK_RIGHT);
         return -1;
       },
       -1, 4, 1},
      {"Tab", [&] {
         Key(VK_TAB);
         return -1;
       },
       -1, 4, 1},
      {"selected columns", [&] { return G->GetSelectedColCount(); }, 2, 2, 1},
  };
  for (const Case& C : Cases) {
    SCOPED_TRACE(C.Name);
    G->UnHideColumnsAll();
    G->SetColCount(8);
    G->SetRowCount(4);
    G->SplitCells(2, 1);
    G->MergeCells(2, 1, 3, 1);
    G->HideColumn(3);
    G->FocusCell(2, 1, true);
    PumpUntilIdle();
    ExpectActEndsAt(G, C.Act, C.Count, C.EndCol, C.EndRow);
  }
}

// Every way out of the editor ends the edit through the grid: the current
// cell goes through the grid's cell selection again (OnSelectCell) before
// any move the key makes, and the edit is over.
TEST_F(EditorKeys, LeavingTheEditorEndsTheEditThroughTheGrid) {
  G->GetNavigation()->CursorWalkEditor = true;
  G->SetOptions(G->GetOptions() | goTabs);
  G->AddCheckBox(3, 1, false, false);
  auto* Other = new TEdit(Form);
  Other->SetBounds(0, 280, 50, 20);
  Other->SetParent(Form);
  G->SetHeight(270);
  std::vector<std::string> Selected;
  G->OnSelectCell = [&](TObject*, int ACol, int ARow, bool&) {
    Selected.push_back(std::to_string(ACol) + "," + std::to_string(ARow));
  };
  struct Case {
    const char* Name;
    int Col;
    std::function<void()> Leave;
    std::vector<std::string> Selected;
    bool EditsOn;  // Tab goes on editing in the next cell
  } Cases[] = {
      {"Esc", 1, [&] { Key(VK_ESCAPE); }, {"1,1"}, false},
      {"Tab", 1, [&] { Key(VK_TAB); }, {"1,1", "2,1"}, true},
      {"Shift+Right at the end", 1, [&] { Key(VK_RIGHT, tsShift); }, {"1,1"}, false},
      {"Right onto a check box", 2, [&] { Key(VK_RIGHT); }, {"2,1", "3,1"}, false},
      {"focus elsewhere", 1, [&] {
         Other->SetFocus();
         PumpUntilIdle();
       },
       {"1,1", "1,1"}, false},
  };
  for (const Case& K : Cases) {
    SCOPED_TRACE(K.Name);
    G->SetFocus();
    G->FocusCell(K.Col, 1);
    ASSERT_NE(Open(), nullptr);
    SetEditText(E->GetText());
    Selected.clear();
    K.Leave();
    EXPECT_EQ(Selected, K.Selected);
    EXPECT_EQ(G->EditActive, K.EditsOn);
    EXPECT_EQ(G->GetEditorMode(), K.EditsOn);
    G->HideInplaceEdit();
  }
}

// The text editor lets the application prepare it as a control editor does.
TEST_F(EditorKeys, OpeningRaisesOnGetEditorProp) {
  G->OnGetEditorProp = [this](TObject* Sender, int ACol, int ARow, TEditLink* Link) {
    EXPECT_EQ(Sender, G);
    EXPECT_EQ(Link, nullptr);
    Events.push_back(std::to_string(ACol) + "," + std::to_string(ARow));
  };
  G->FocusCell(2, 3);
  Key(VK_F2);
  ASSERT_TRUE(G->GetEditorMode());
  EXPECT_EQ(Events, (std::vector<std::string>{"2,3"}));
}

// Esc goes back to the text the editor opened with, which after an edit
// committed with Enter is that edit's text.
TEST_F(EditorKeys, EscapeRestoresTheTextOfTheLatestOpening) {
  Key(VK_F2);
  TestTypeText("A");
  Key(VK_RETURN);
  const AnsiString Committed = G->GetGridCell(1, 1);
  ASSERT_NE(Committed, "r1c1");
  Key(VK_F2);
  TestTypeText("B");
  ASSERT_NE(G->GetGridCell(1, 1), Committed);
  Key(VK_ESCAPE);
  EXPECT_FALSE(G->GetEditorMode());
  EXPECT_EQ(G->GetGridCell(1, 1), Committed);
}

// Left at the start or Right at the end of the text goes on to the
// previous or next editable cell, across the rows, and edits there.
TEST_F(EditorKeys, CursorWalkCrossesRowsAndSkipsReadOnlyCells) {
  G->GetNavigation()->CursorWalkEditor = true;
  G->SetReadOnly(3, 1, true);
  struct Case {
    WORD Vk;
    int FromCol, FromRow, ToCol, ToRow;
  } Cases[] = {
      {VK_RIGHT, 2, 1, 4, 1},
      {VK_RIGHT, 4, 1, 1, 2},
      {VK_LEFT, 1, 2, 4, 1},
      {VK_LEFT, 4, 1, 2, 1},
  };
  for (const Case& K : Cases) {
    SCOPED_TRACE(std::to_string(K.Vk) + " from " + std::to_string(K.FromCol) + "," + std::to_string(K.FromRow));
    G->HideInplaceEdit();
    G->FocusCell(K.FromCol, K.FromRow);
    Open();
    ASSERT_NE(E, nullptr);
    SetEditText(E->GetText(), K.Vk == VK_LEFT ? 0 : -1);
    Key(K.Vk);
    EXPECT_EQ(G->GetCol(), K.ToCol);
    EXPECT_EQ(G->GetRow(), K.ToRow);
    EXPECT_TRUE(G->GetEditorMode());
  }
}

// Left validates before it walks, so a refused text keeps the editor open
// in its cell on the old text. Right walks without asking: the walk's own
// cell change validates once, its refusal keeps the old text in the cell
// and the walk goes on.
TEST_F(EditorKeys, CursorWalkAndARefusedText) {
  G->GetNavigation()->CursorWalkEditor = true;
  int Asked = 0;
  G->OnCellValidate = [&](TObject*, int, int, AnsiString& Value, bool& Valid) {
    ++Asked;
    Valid = Value != "bad";
  };
  for (WORD Vk : {VK_LEFT, VK_RIGHT}) {
    SCOPED_TRACE(Vk == VK_LEFT ? "left" : "right");
    Asked = 0;
    G->HideInplaceEdit();
    G->FocusCell(2, 2);
    Open();
    ASSERT_NE(E, nullptr);
    SetEditText("bad", Vk == VK_LEFT ? 0 : -1);
    Key(Vk);
    EXPECT_EQ(Asked, 1);
    EXPECT_EQ(G->GetCol(), Vk == VK_LEFT ? 2 : 3);
    EXPECT_EQ(G->GetRow(), 2);
    EXPECT_TRUE(G->GetEditorMode());
    EXPECT_EQ(G->GetGridCell(2, 2), "r2c2");
  }
}

// The whole text opens selected only under EditSelectAll; otherwise the
// editor's own focus handling leaves the caret after the text.
TEST_F(EditorKeys, OpeningSelectsAllOnlyUnderEditSelectAll) {
  for (bool All : {true, false}) {
    SCOPED_TRACE(All ? "select all" : "caret at the end");
    G->HideInplaceEdit();
    G->GetNavigation()->EditSelectAll = All;
    G->FocusCell(1, 1);
    Open();
    ASSERT_NE(E, nullptr);
    EXPECT_EQ(E->GetSelStart(), All ? 0 : 4);
    EXPECT_EQ(E->GetSelLength(), All ? 4 : 0);
  }
}

// A cell holding wide text opens in the text editor with its characters,
// not its stored form (cut at its first zero byte), and keeps them when the
// edit ends, even with the wide validation refusing every text.
TEST_F(EditorKeys, AWideCellKeepsItsTextInTheTextEditor) {
  G->OnCellValidateWide = [](TObject*, int, int, WideString&, bool& Valid) { Valid = false; };
  for (const WideString& Text : {WideString(u"ab\u0416"), WideString(u"\u042E\u0436")}) {
    SCOPED_TRACE(WideToUtf8(Text));
    G->HideInplaceEdit();
    G->SetWideCells(2, 2, Text);
    G->FocusCell(2, 2);
    Key(VK_F2);
    E = dynamic_cast<TZytInplaceEdit*>(G->GetInplaceEditor());
    ASSERT_NE(E, nullptr);
    EXPECT_EQ(E->GetWideText(), Text);
    Key(VK_DOWN);
    EXPECT_EQ(G->GetRow(), 3);
    EXPECT_EQ(G->GetWideCells(2, 2), Text);
  }
}

// Every way an edit of a wide cell ends puts back its text, never its
// stored form, whose first zero byte would end the editor's text: Esc, and
// a text the validation refuses on Enter (the editor stays open on it) or
// when the focus goes elsewhere.
TEST_F(EditorKeys, AWideCellKeepsItsTextWhereverItsEditEnds) {
  auto* Other = new TEdit(Form);
  Other->SetBounds(0, 280, 50, 20);
  Other->SetParent(Form);
  G->SetHeight(270);
  const WideString Text = u"Meter \u042E\u041D\u0422 3";
  struct Way {
    const char* Name;
    bool Refused;
    std::function<void()> Leave;
  } Ways[] = {
      {"Esc", false, [&] { Key(VK_ESCAPE); }},
      // An unchanged text is not checked: the refused ways change it first.
      {"Enter refused", true, [&] {
         Key(VK_END);
         TestTypeText("x");
         Key(VK_RETURN);
         // The editor stays open on the refused text.
         char Shown[64] = {};
         GetWindowTextA(GetFocus(), Shown, sizeof Shown);
         EXPECT_EQ(AnsiString(Shown), WideToUtf8(Text) + "x");
       }},
      {"focus elsewhere refused", true, [&] {
         Key(VK_END);
         TestTypeText("x");
         Other->SetFocus();
         PumpUntilIdle();
       }},
  };
  for (TEditorType Ed : {edNormal, edComboEdit, edEditBtn})
    for (const Way& W : Ways) {
      SCOPED_TRACE(std::string(W.Name) + " in editor " + std::to_string(Ed));
      G->OnCellValidate = nullptr;
      if (W.Refused) G->OnCellValidate = [](TObject*, int, int, AnsiString&, bool& Valid) { Valid = false; };
      G->SetFocus();
      G->HideInplaceEdit();
      G->FocusCell(1, 1);
      G->SetDefaultEditor(Ed);
      G->SetWideCells(2, 2, Text);
      G->FocusCell(2, 2);
      Key(VK_F2);
      W.Leave();
      G->SetFocus();
      Key(VK_ESCAPE);
      EXPECT_EQ(G->GetWideCells(2, 2), Text);
      fprintf(stderr, "ZZSTEP %s ed %d: leaving\n", W.Name, (int)Ed);
      Key(VK_DOWN);
      fprintf(stderr, "ZZSTEP row %d pend %d\n", G->GetRow(), (int)G->ValidatePending);
      EXPECT_EQ(G->GetWideCells(2, 2), Text);
    }
}

// The combo's edit of a wide cell that the cell check refuses, its own text
// included (a number check on a text loaded from elsewhere, say), is still
// pending when the current cell moves on: the edit is the cell's own text,
// not the wide text that only the Unicode editors leave behind (none here),
// so the cell keeps it. The move comes from a click on a cell with a check
// box, which leaves the combo open, or from the program after Enter and Esc
// were both refused.
TEST_F(EditorKeys, AWideCellKeepsItsTextWhenAPendingComboEditMovesOn) {
  const WideString Text = u"Meter \u042E\u041D\u0422 3";
  G->OnCellValidate = [](TObject*, int, int, AnsiString& V, bool& Valid) {
    Valid = !V.empty() && V.find_first_not_of("0123456789") == AnsiString::npos;
  };
  G->AddCheckBox(3, 3, false, false);
  G->SetDefaultEditor(edComboEdit);
  struct Move {
    const char* Name;
    std::function<void()> Go;
  } Moves[] = {
      {"a click on a check box cell", [&] {
         const TRect R = G->CellRect(3, 3);
         TestClick(ClientPointToScreen(G->Handle(), R.left + 3, R.top + 3));
         PumpUntilIdle();
       }},
      {"refused Enter and Esc, then the program", [&] {
         SetWindowTextA(GetFocus(), "bad");
         Key(VK_RETURN);
         Key(VK_ESCAPE);
         G->FocusCell(3, 3);
         PumpUntilIdle();
       }},
  };
  for (const Move& M : Moves) {
    SCOPED_TRACE(M.Name);
    G->SetWideCells(2, 2, Text);
    G->FocusCell(2, 2);
    Key(VK_F2);
    ASSERT_NE(GetFocus(), G->Handle());
    M.Go();
    EXPECT_EQ(G->GetRow(), 3);
    EXPECT_EQ(G->GetWideCells(2, 2), Text);
    G->HideInplaceEdit();
  }
}

// A wide cell left unchanged is unchanged, whatever editor showed it and
// whether Esc or Enter closed it: no check runs (one that refuses the
// cell's own text cannot keep the editor open), the cell keeps its wide
// form and its row is not marked modified.
TEST_F(EditorKeys, AnUnchangedWideCellStaysAsItWas) {
  const WideString Text = u"Meter \u042E\u041D\u0422 3";
  int Checks = 0;
  bool Refuse = false;
  G->OnCellValidate = [&](TObject*, int, int, AnsiString&, bool& Valid) {
    ++Checks;
    Valid = !Refuse;
  };
  for (TEditorType Ed : {edNormal, edComboEdit, edEditBtn})
    for (WORD Way : {VK_ESCAPE, VK_RETURN})
      for (bool R : {true, false}) {
        SCOPED_TRACE(std::to_string(Ed) + (Way == VK_ESCAPE ? " Esc" : " Enter") + (R ? " refusing" : " accepting"));
        G->SetDefaultEditor(Ed);
        G->SetWideCells(2, 2, Text);
        G->SetRowModified(2, false);
        G->FocusCell(2, 2);
        Refuse = R;
        Checks = 0;
        Key(VK_F2);
        ASSERT_TRUE(G->EditActive);
        Key(Way);
        EXPECT_FALSE(G->EditActive);
        EXPECT_FALSE(G->GetEditorMode());
        EXPECT_TRUE(G->IsWideCell(2, 2));
        EXPECT_EQ(G->GetWideCells(2, 2), Text);
        EXPECT_FALSE(G->GetRowModified(2));
        EXPECT_EQ(Checks, 0);
        Refuse = false;
        G->HideInplaceEdit();
      }
  G->OnCellValidate = nullptr;
}

// A text the check refused stays in the open editor (and the cell mirrors
// it while the edit lasts). With the focus then on the grid, Esc there puts
// the cell's text back, into the editor too, so nothing stores the refused
// text once the current cell moves on, by a key or by a click on a check
// box cell. A click on a check box cell that the pending edit keeps the
// current cell from reaching leaves Esc with the edited cell's own text.
TEST_F(EditorKeys, ARefusedTextNeverReachesTheCellUnchecked) {
  G->AddCheckBox(3, 4, false, false);
  G->OnCellValidate = [](TObject*, int, int, AnsiString& V, bool& Valid) { Valid = V != "bad"; };
  const TRect Box = G->CellRect(3, 4);
  const POINT BesideTheBox = ClientPointToScreen(G->Handle(), Box.right - 4, Box.top + Box.Height() / 2);
  auto ClickBesideTheBox = [&] {
    TestClick(BesideTheBox);
    PumpUntilIdle();
  };
  struct Way {
    const char* Name;
    std::function<void()> Then;
  } Ways[] = {
      {"Esc on the grid, then Down", [&] {
         Key(VK_ESCAPE);
         Key(VK_DOWN);
       }},
      {"Esc on the grid, then a check box cell", [&] {
         Key(VK_ESCAPE);
         ClickBesideTheBox();
       }},
      {"a check box cell, then Esc", [&] {
         ClickBesideTheBox();
         Key(VK_ESCAPE);
       }},
  };
  for (const Way& W : Ways) {
    SCOPED_TRACE(W.Name);
    G->FocusCell(2, 2);
    Key(VK_F2);
    E = dynamic_cast<TZytInplaceEdit*>(G->GetInplaceEditor());
    ASSERT_NE(E, nullptr);
    E->SelectAll();
    TestTypeText("bad");
    Key(VK_RETURN);
    ASSERT_TRUE(G->GetEditorMode());
    // The focus goes to the grid; the editor stays open.
    G->SetFocus();
    PumpUntilIdle();
    W.Then();
    EXPECT_EQ(G->GetCells(2, 2), "r2c2");
    EXPECT_EQ(G->GetCells(3, 4), "r4c3");
    // Whatever is still open closes before the next way.
    G->SetFocus();
    G->HideInplaceEdit();
    G->HideEditor();
    G->ValidatePending = false;
    G->SetCells(2, 2, "r2c2");
  }
  G->OnCellValidate = nullptr;
}

// The editor shows its text where the cell draws it.
TEST_F(EditorKeys, EditorTakesTheCellsRightAlignment) {
  G->SetAlignments(2, 1, taRightJustify);
  G->SetGridCell(3, 1, "125");
  G->SetGridCell(4, 1, "125");
  G->SetAlignments(4, 1, taLeftJustify);
  struct Case {
    int Col;
    bool AutoNum, Right;
  } Cases[] = {{1, false, false}, {2, false, true}, {3, true, true}, {3, false, false}, {1, true, false}};
  for (const Case& K : Cases) {
    SCOPED_TRACE(std::to_string(K.Col) + (K.AutoNum ? " numbers right" : ""));
    G->HideInplaceEdit();
    G->SetAutoNumAlign(K.AutoNum);
    G->FocusCell(K.Col, 1);
    Open();
    ASSERT_NE(E, nullptr);
    EXPECT_EQ((GetWindowLongA(E->Handle(), GWL_STYLE) & ES_RIGHT) != 0, K.Right);
    const int X = static_cast<short>(LOWORD(SendMessageA(E->Handle(), EM_POSFROMCHAR, 0, 0)));
    if (K.Right) {
      EXPECT_GT(X, E->GetWidth() / 2);
    } else {
      EXPECT_LT(X, E->GetWidth() / 2);
    }
  }
}

// The editor takes the look of its cell as painted: the colour query sees
// the state the cell is painted with, focused and selected as it shows.
TEST_F(EditorKeys, TheEditorAsksForTheColoursWithTheCellsPaintedState) {
  std::vector<TGridDrawState> Seen;
  TGridDrawState EditorState = 0xFFFF;
  G->OnGetCellColor = [&](TObject*, int ARow, int ACol, TGridDrawState S, TBrush*, TFont*) {
    if (ACol == 2 && ARow == 3) Seen.push_back(S);
  };
  // Raised right after the editor asked for its cell's look.
  G->OnGetEditorProp = [&](TObject*, int, int, TEditLink*) { EditorState = Seen.empty() ? 0xFFFF : Seen.back(); };
  struct Case {
    const char* Name;
    TGridOptions Extra;
    TGridDrawState Painted;
  } Cases[] = {{"current cell", 0, gdFocused}, {"focus drawn selected", goDrawFocusSelected, gdFocused | gdSelected}};
  for (const Case& K : Cases) {
    SCOPED_TRACE(K.Name);
    G->SetOptions(G->GetOptions() | K.Extra);
    G->FocusCell(2, 3);
    Seen.clear();
    G->Invalidate();
    PumpUntilIdle();
    ASSERT_FALSE(Seen.empty());
    EXPECT_EQ(Seen.front(), K.Painted);
    Seen.clear();
    Key(VK_F2);
    ASSERT_TRUE(G->GetEditorMode());
    EXPECT_EQ(EditorState, K.Painted);
    Key(VK_ESCAPE);
    G->SetOptions(G->GetOptions() & ~K.Extra);
  }
}

// Typing "=" makes clicks pick cells: each click puts the cell's name into
// the text and neither moves the current cell nor ends the edit.
TEST_F(EditorKeys, EqualsSignPicksCellsByClicking) {
  Open();
  SetEditText("");
  TestTypeText("=");
  EXPECT_TRUE(G->CellSelectMode);
  auto Click = [this](int C, int R) {
    const TRect Rc = G->CellRect(C, R);
    AdvanceTestClock(1000);
    TestClick(ClientPointToScreen(G->Handle(), (Rc.left + Rc.right) / 2, (Rc.top + Rc.bottom) / 2));
    PumpUntilIdle();
  };
  Click(3, 2);
  TestTypeText("+");
  Click(4, 5);
  EXPECT_EQ(E->GetText(), "=R2C3+R5C4");
  EXPECT_TRUE(G->GetEditorMode());
  EXPECT_EQ(G->GetCol(), 1);
  EXPECT_EQ(G->GetRow(), 1);
  EXPECT_EQ(G->GetGridCell(1, 1), "=R2C3+R5C4");

  // Without the "=" a click moves the current cell again.
  SetEditText("x");
  Key(VK_END);
  EXPECT_FALSE(G->CellSelectMode);
  TestTypeText("=");
  EXPECT_FALSE(G->CellSelectMode);
  SetEditText("=");
  Key(VK_END);
  ASSERT_TRUE(G->CellSelectMode);
  // Leaving the editor ends the mode.
  G->HideInplaceEdit();
  PumpUntilIdle();
  EXPECT_FALSE(G->CellSelectMode);
  Click(3, 2);
  EXPECT_EQ(G->GetCol(), 3);
  EXPECT_EQ(G->GetRow(), 2);
}

}  // namespace
