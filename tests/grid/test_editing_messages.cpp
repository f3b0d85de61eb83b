// The grid's window messages: the update lock against painting, the
// periodic timer (lookup expiry, hovering, blinking cells), the editor text
// mirrored into the cell and the combo change reports.
#include <string>
#include <vector>

#include "editing_fixture.h"

namespace {

// A fixture that adds nothing; every test here works through EditingGrid's grid G, its Form, Pump
// and the test clock.
class GridMessages : public EditingGrid {};

TEST_F(GridMessages, NestedLocksPaintOnlyAfterTheLastEnd) {
  G->BeginUpdate();
  G->BeginUpdate();
  G->BeginUpdate();
  // Paints is read only after all three locks are taken, so any paint already queued is not
  // counted.
  const int Before = G->Paints;
  G->SetCellEx(1, 1, "x");
  G->Invalidate();
  G->EndUpdate();
  G->EndUpdate();
  // Two of the three locks are released here, which leaves the depth at one, so the grid must
  // still refuse to paint.
  Pump();
  // A direct WM_PAINT at depth one must not raise Paints either.
  SendMessageA(G->Handle(), WM_PAINT, 0, 0);
  Pump();
  EXPECT_EQ(G->Paints, Before);
  EXPECT_TRUE(G->GetLockFlag());
  // Releasing the last lock paints exactly once and drops the lock flag.
  G->EndUpdate();
  Pump();
  EXPECT_EQ(G->Paints, Before + 1);
  EXPECT_FALSE(G->GetLockFlag());
  // An extra call stays at 0 and paints again.
  G->EndUpdate();
  // The extra EndUpdate keeps the count from going below 0 and still paints.
  Pump();
  EXPECT_EQ(G->GetUpdateCount(), 0);
  EXPECT_EQ(G->Paints, Before + 2);
}

// Hiding while locked: EndUpdate still brings the count to 0, and showing again paints.
TEST_F(GridMessages, AGridHiddenWhileLockedPaintsWhenShownAgain) {
  G->BeginUpdate();
  G->SetVisible(false);
  G->EndUpdate();
  EXPECT_EQ(G->GetUpdateCount(), 0);
  const int Before = G->Paints;
  G->SetVisible(true);
  Pump();
  EXPECT_GT(G->Paints, Before);
  // An invisible grid is not locked at all.
  G->SetVisible(false);
  // The count stays 0 because BeginUpdate on an invisible grid takes no lock.
  G->BeginUpdate();
  EXPECT_EQ(G->GetUpdateCount(), 0);
}

TEST_F(GridMessages, StartAndResetUpdateLeaveRedrawAlone) {
  G->StartUpdate();
  G->StartUpdate();
  EXPECT_EQ(G->GetUpdateCount(), 2);
  // The lock flag counts as one more lock on top of the two from StartUpdate, so the count goes
  // from 2 to 3.
  G->SetLockFlag(true);
  EXPECT_EQ(G->GetUpdateCount(), 3);
  // ResetUpdate clears the flag even though three locks were taken.
  G->ResetUpdate();
  EXPECT_FALSE(G->GetLockFlag());
}

TEST_F(GridMessages, LookupTextLivesThroughThreeTicksAndGoesAtTheFourth) {
  // Editing is turned off so that a typed key goes to the lookup.
  G->SetOptions(G->GetOptions() & ~static_cast<TGridOptions>(goEditing));
  G->GetNavigation()->AutoGotoWhenSorted = true;
  G->GetNavigation()->AutoGotoIncremental = true;
  G->SetCellEx(1, 3, "apple");
  char16_t K = u'a';
  G->KeyPress(K);
  EXPECT_EQ(G->GetLookupText(), "a");
  EXPECT_EQ(G->GetRow(), 3);
  // At 500 ms a tick, 1500 ms is three ticks and the text survives; the extra 500 ms brings the
  // fourth tick, which clears it.
  AdvanceTestClock(1500);
  EXPECT_EQ(G->GetLookupText(), "a");
  AdvanceTestClock(500);
  EXPECT_EQ(G->GetLookupText(), "");
}

TEST_F(GridMessages, HoveringMovesTheCurrentCellOnlyOverNormalCells) {
  G->SetHovering(true);
  G->FocusCell(1, 1);
  const TRect Fixed = G->CellRect(0, 3);
  // The point is 3 pixels inside column 0, a fixed cell, so the hover tick must leave the current
  // row at 1.
  TestMouseMove(ClientPointToScreen(G->Handle(), Fixed.left + 3, Fixed.top + 3));
  AdvanceTestClock(500);
  EXPECT_EQ(G->GetRow(), 1);
  const TRect Normal = G->CellRect(2, 3);
  TestMouseMove(ClientPointToScreen(G->Handle(), Normal.left + 3, Normal.top + 3));
  AdvanceTestClock(500);
  EXPECT_EQ(G->GetRow(), 3);
  EXPECT_EQ(G->GetCol(), 2);
}

TEST_F(GridMessages, TheBlinkTickRepaintsOnlyBlinkingCells) {
  // Records each cell the grid asks to repaint, in call order.
  struct TRepaints : TPaintCountingGrid {
    using TPaintCountingGrid::TPaintCountingGrid;
    std::vector<std::string> Cells;
    void RepaintCell(int ACol, int ARow) override {
      Cells.push_back(std::to_string(ACol) + "," + std::to_string(ARow));
      TPaintCountingGrid::RepaintCell(ACol, ARow);
    }
  };
  auto* R = new TRepaints(Form);
  R->SetBounds(0, 0, 300, 150);
  R->SetParent(Form);
  R->SetEnableBlink(true);
  R->SetCellEx(2, 2, "<bli>on</bli>");
  // Blink tags are matched whatever their case, and in fixed row 0 too.
  R->SetCellEx(1, 0, "<BLINK>head</BLINK>");
  R->SetCellEx(3, 3, "<b>bold</b>");
  // Repaints from first showing are cleared, so only the blink tick's repaints are counted.
  Pump();
  R->Cells.clear();
  const bool Phase = R->GetBlinkPhase();
  AdvanceTestClock(500);
  EXPECT_NE(R->GetBlinkPhase(), Phase);
  // The bold cell (3,3) is absent: only cells with a blink tag repaint.
  EXPECT_EQ(R->Cells, (std::vector<std::string>{"2,2", "1,0"}));
  EXPECT_EQ(R->TickCount, G->TickCount);
}

// An edit change goes back to its source: twice before the text editor
// ever opened (its own road, then the common one), once afterwards.
TEST_F(GridMessages, EditorTextIsMirroredOnlyOnceTheTextEditorOpened) {
  struct TCountingEdit : TEdit {
    using TEdit::TEdit;
    int Commands = 0;
    void WndProc(TMessage& M) override {
      if (M.Msg == WM_COMMAND) ++Commands;
      TEdit::WndProc(M);
    }
  };
  auto* Other = new TCountingEdit(Form);
  Other->SetParent(G);
  G->FocusCell(1, 1);
  G->EditActive = true;  // a control editor open, the text editor never shown
  // An EN_CHANGE from a foreign edit while a control editor is active must leave the cell alone.
  SendMessageA(G->Handle(), WM_COMMAND, MAKEWPARAM(0, EN_CHANGE), reinterpret_cast<LPARAM>(Other->Handle()));
  EXPECT_EQ(G->GetCellEx(1, 1), "");
  EXPECT_EQ(Other->Commands, 2);
  G->EditActive = false;
  G->ShowInplaceEdit();
  ASSERT_TRUE(G->TextEditorOpened);
  TInplaceEdit* Ed = G->GetInplaceEditor();
  Ed->SetText("typed");
  EXPECT_EQ(G->GetCellEx(1, 1), "typed");
  // While the mouse is down, editor changes are not mirrored into the cell.
  G->InMouseDown = true;
  Ed->SetText("while pressed");
  EXPECT_EQ(G->GetCellEx(1, 1), "typed");
  G->InMouseDown = false;
  Other->Commands = 0;
  SendMessageA(G->Handle(), WM_COMMAND, MAKEWPARAM(0, EN_CHANGE), reinterpret_cast<LPARAM>(Other->Handle()));
  EXPECT_EQ(Other->Commands, 1);
}

// Typing in the grid's combo is reported as the combo's change and once
// more as typing in any combo; both name no item.
TEST_F(GridMessages, TypingInTheGridComboIsReportedTwice) {
  int Own = 0, Any = 0;
  std::vector<std::string> Texts;
  // Every cell gets the combo editor.
  G->OnGetEditorType = [](TObject*, int, int, TEditorType& E) { E = edComboEdit; };
  G->OnComboChange = [&](TObject*, int, int, int I, const AnsiString& S) {
    (I == -1 ? Own : Any)++;
    Texts.push_back(S);
  };
  G->FocusCell(1, 1);
  G->ShowInplaceEdit();
  TCustomComboBox* C = G->Editors().Combo;
  C->SetFocus();
  TestTypeText("ab");
  Pump();
  // Each typed character is reported twice with the text so far: "a" twice, then "ab" twice.
  EXPECT_EQ(Own, 4);
  EXPECT_EQ(Any, 0);
  EXPECT_EQ(Texts, (std::vector<std::string>{"a", "a", "ab", "ab"}));
  // Another combo's typing is reported with the grid combo's text.
  TComboBox* Other = new TComboBox(Form);
  Other->SetParent(G);
  Own = 0;
  SendMessageA(G->Handle(), WM_COMMAND, MAKEWPARAM(0, CBN_EDITCHANGE), reinterpret_cast<LPARAM>(Other->Handle()));
  EXPECT_EQ(Own, 1);
}

TEST_F(GridMessages, DateTimeChangeNotificationReportsTheDate) {
  std::vector<TDateTime> Seen;
  G->OnDateTimeChange = [&](TObject*, int, int, TDateTime D) { Seen.push_back(D); };
  NMDATETIMECHANGE N{};
  N.nmhdr.code = DTN_DATETIMECHANGE;
  N.st.wYear = 2024;
  N.st.wMonth = 2;
  N.st.wDay = 29;
  SendMessageA(G->Handle(), WM_NOTIFY, 0, reinterpret_cast<LPARAM>(&N));
  // A day of 0 cannot be encoded, and it is reported as 0 rather than dropped.
  N.st.wDay = 0;
  SendMessageA(G->Handle(), WM_NOTIFY, 0, reinterpret_cast<LPARAM>(&N));
  EXPECT_EQ(Seen, (std::vector<TDateTime>{EncodeDate(2024, 2, 29), 0}));
}

TEST_F(GridMessages, APopupEditorSuppressesOnlyTheNextFocus) {
  int Shown = 0;
  G->GetNavigation()->AlwaysEdit = true;
  G->FocusCell(1, 1);
  G->ShowInplaceEdit();
  G->HideInplaceEdit();
  // The counter is installed only now, so opening the editor above is not counted.
  G->OnGetEditorType = [&](TObject*, int, int, TEditorType&) { ++Shown; };
  G->PopupEditorLeft = true;
  // The first focus after a popup editor opens nothing and clears the flag; the next focus opens
  // the editor as AlwaysEdit asks.
  SendMessageA(G->Handle(), WM_SETFOCUS, 0, 0);
  EXPECT_EQ(Shown, 0);
  EXPECT_FALSE(G->PopupEditorLeft);
  SendMessageA(G->Handle(), WM_SETFOCUS, 0, 0);
  EXPECT_EQ(Shown, 1);
}

}  // namespace
