// The combo editors on a tariff-like grid, driven by synthetic keys and the
// wheel message: completion, lookup history, the wheel's bounds and events,
// Left/Right in the text or out of a dropped list, a refused Enter, the
// Unicode combo's Enter, Esc and exit, and the owner check.
#include "tests/grid/test_grideditors_support.h"

#include "grid/grideditors2.h"
#include "platform/rtl/codepages.h"

namespace {

class ComboEditor : public GridEditorTest {
protected:
  void SetUp() override {
    GridEditorTest::SetUp();
    Combo = new TGridCombo(G);
    for (const char* s : {"Праздник", "Рабочий", "Выходной"}) Combo->Items()->Add(s);
  }
  TGridCombo* Combo = nullptr;
};

TEST_F(ComboEditor, OwnerMustBeAGridAndButtonIs16Wide) {
  EXPECT_EQ(Combo->GetGrid(), G);
  EXPECT_EQ(Combo->GetButtonWidth(), 16);
  EXPECT_TRUE(Combo->LookupActive);
  for (TComponent* owner : {static_cast<TComponent*>(Form), static_cast<TComponent*>(nullptr)}) {
    EXPECT_THROW(TGridCombo c(owner), EInvalidCast);
    EXPECT_THROW(TGridUniCombo c(owner), EInvalidCast);
    EXPECT_THROW(TGridDatePicker c(owner), EInvalidCast);
  }
  TGridDateTimePicker unchecked(Form);  // kept without the check
  EXPECT_EQ(unchecked.GetGrid(), nullptr);
}

TEST_F(ComboEditor, TypingCompletesFromTheFirstMatchingItemAndSelectsTheTail) {
  GridEditorHooks().Lookup = [](VIduZozezuVodu*) { return true; };
  Open(Combo, 2, 1);
  Combo->SetText("");
  TestTypeText("ра");
  EXPECT_EQ(Combo->GetText(), "рабочий");  // typed characters kept as typed
  EXPECT_EQ(Combo->GetSelStart(), 2);
  EXPECT_EQ(Combo->GetSelLength(), 5);
  EXPECT_EQ(Combo->GetItemIndex(), 1);

  // Backspace deletes the tail and completes nothing.
  TestKeyPress(VK_BACK);
  EXPECT_FALSE(Combo->LookupActive);
  EXPECT_EQ(Combo->GetText(), "ра");

  // Case-sensitive: "ра" no longer matches "Рабочий"; the grid's lookup items come next.
  GridEditorHooks().LookupCaseSensitive = [](VIduZozezuVodu*) { return true; };
  G->GetLookupItems()->Add("равноденствие");
  Combo->SetText("");
  TestTypeText("рав");
  EXPECT_EQ(Combo->GetText(), "равноденствие");
  EXPECT_EQ(Combo->GetSelStart(), 3);
}

TEST_F(ComboEditor, LeavingWithLookupHistoryAddsANewTextOnly) {
  GridEditorHooks().LookupHistory = [](VIduZozezuVodu*) { return true; };
  Open(Combo, 2, 1);
  Combo->SetText("Перенос");
  G->SetFocus();
  PumpUntilIdle();
  EXPECT_EQ(Combo->Items()->IndexOf("Перенос"), 3);
  EXPECT_EQ(Log, (Lines{"hide"}));
  for (const char* t : {"", "Рабочий"}) {
    Combo->SetFocus();
    Combo->SetText(t);
    G->SetFocus();
    PumpUntilIdle();
  }
  EXPECT_EQ(Combo->Items()->Count(), 4);
}

TEST_F(ComboEditor, WheelStepsByOneNeverBelowZeroWithThreeEventsEachTurn) {
  const UINT wheel = RegisterWindowMessageA("TestGridWheel");
  GridEditorHooks().WheelMessageId = [wheel](VIduZozezuVodu*) { return wheel; };
  TObject tag;
  Combo->Items()->PutObject(0, &tag);
  Open(Combo, 2, 1);
  Combo->SetItemIndex(0);
  Combo->Perform(wheel, 120, 0);  // up on the first item: stays
  EXPECT_EQ(Log, (Lines{"edit 2,1 Праздник", "combo 2,1 0 Праздник", "object 0 obj"}));
  Log.clear();
  Combo->Perform(wheel, static_cast<WPARAM>(-120), 0);
  Combo->Perform(wheel, static_cast<WPARAM>(-120), 0);
  EXPECT_EQ(Combo->GetItemIndex(), 2);
  Log.clear();
  Combo->Perform(wheel, static_cast<WPARAM>(-120), 0);  // past the last: nothing selected
  EXPECT_EQ(Combo->GetItemIndex(), -1);
  EXPECT_EQ(Log, (Lines{"edit 2,1 ", "combo 2,1 -1 ", "object -1 nil"}));
}

TEST_F(ComboEditor, TheGridsOwnWheelMessageTurnsTheOpenCombo) {
  // No stand-in message: the combo compares with the grid's WheelMessageId.
  Open(Combo, 2, 1);
  Combo->SetItemIndex(0);
  const POINT over = ClientPointToScreen(Combo->Handle(), 10, Combo->GetHeight() / 2);
  TestWheel(over, -1);
  PumpUntilIdle();
  EXPECT_EQ(Combo->GetItemIndex(), 1);
  EXPECT_EQ(Log, (Lines{"edit 2,1 Рабочий", "combo 2,1 1 Рабочий", "object 1 nil"}));
  Log.clear();
  TestWheel(over, 1);
  PumpUntilIdle();
  EXPECT_EQ(Combo->GetItemIndex(), 0);
  EXPECT_EQ(Log, (Lines{"edit 2,1 Праздник", "combo 2,1 0 Праздник", "object 0 nil"}));
  EXPECT_EQ(G->GetTopRow(), 1) << "the turn is the combo's, the grid does not scroll";
}

TEST_F(ComboEditor, TheClickThatOpenedItPutsTheCaretUnderThePointer) {
  bool caretFromClick = false;
  GridEditorHooks().GetCaretFromClick = [&](VIduZozezuVodu*) { return caretFromClick; };
  GridEditorHooks().SetCaretFromClick = [&](VIduZozezuVodu*, bool V) { caretFromClick = V; };
  Open(Combo, 2, 1);
  Combo->SetText("Рабочий");
  HWND edit = GetWindow(Combo->Handle(), GW_CHILD);
  ASSERT_NE(edit, nullptr);
  TBitmap measure;
  measure.SetSize(1, 1);
  measure.Canvas()->SetFont(Combo->GetFont());
  struct {
    const char* Name;
    POINT At;
    bool Placed;
  } cases[] = {
      // Over the left half of the fourth character.
      {"inside", ClientPointToScreen(edit, 2 + measure.Canvas()->TextWidth("Раб"), 5), true},
      {"outside", ClientPointToScreen(Combo->Handle(), Combo->GetWidth() + 5, 5), false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    G->SetFocus();
    PumpUntilIdle();
    caretFromClick = true;
    TestMouseMove(c.At);
    Combo->SetFocus();
    PumpUntilIdle();
    EXPECT_EQ(caretFromClick, !c.Placed) << "cleared only when the caret was placed";
    if (c.Placed) {
      EXPECT_EQ(Combo->GetSelStart(), 3);
      EXPECT_EQ(Combo->GetSelLength(), 0);
    }
  }
}

TEST_F(ComboEditor, LeftAndRightMoveTheCaretOrLeaveADroppedList) {
  Open(Combo, 1, 1);
  Combo->SetText("Рабочий");
  Combo->SetSelStart(3);
  Combo->SetSelLength(0);
  TestKeyPress(VK_LEFT);
  EXPECT_EQ(Combo->GetSelStart(), 2);
  TestKeyPress(VK_RIGHT);
  EXPECT_EQ(Combo->GetSelStart(), 3);
  EXPECT_TRUE(Log.empty());

  Combo->SetDroppedDown(true);
  TestKeyPress(VK_RIGHT);
  EXPECT_EQ(Log, (Lines{"hide", "done 0"}));
  EXPECT_EQ(G->GetCol(), 2);
}

TEST_F(ComboEditor, RefusedEnterShowsTheValidatedTextSelectedAndStaysOpen) {
  Open(Combo, 2, 1);
  G->Accept = false;
  Combo->SetText("ерунда");
  TestKeyPress(VK_RETURN);
  EXPECT_EQ(G->Validated, (std::vector<AnsiString>{"ерунда"}));
  EXPECT_EQ(Combo->GetText(), "Рабочий");
  EXPECT_EQ(Combo->GetSelStart(), 0);
  EXPECT_EQ(Combo->GetSelLength(), 7);
  EXPECT_TRUE(Log.empty());  // not handed back

  G->Accept = true;
  int returns = 0;
  Combo->OnReturnKey = [&](TObject*) { ++returns; };
  TestKeyPress(VK_RETURN);
  EXPECT_EQ(Log, (Lines{"done 13"}));
  EXPECT_EQ(returns, 1);
}

TEST_F(ComboEditor, EscRestoresTheCellAndHides) {
  Open(Combo, 2, 1);
  Combo->SetText("Выходной");
  TestKeyPress(VK_ESCAPE);
  EXPECT_EQ(Combo->GetText(), "Праздник");
  EXPECT_EQ(Combo->GetItemIndex(), 0);
  EXPECT_EQ(Log, (Lines{"hide", "hide"}));  // Esc, then the exit as the grid takes the focus
}

TEST_F(ComboEditor, KeyPressTellsTheGridWithTheComboAsSenderAndAChangedIndexRaisesComboEvents) {
  Open(Combo, 2, 1);
  TObject* sender = nullptr;
  // A grid handler that picks an item stands for a key that selects one.
  G->OnKeyPress = [&](TObject* S, char16_t& Key) {
    sender = S;
    if (Key == u'в') Combo->SetItemIndex(2);
  };
  Combo->SetItemIndex(0);
  TestTypeText("в");
  EXPECT_EQ(sender, Combo);
  // The typed character then replaces the chosen item's selected text.
  EXPECT_EQ(Log, (Lines{"combo 2,1 2 Выходной", "object 2 nil", "edit 2,1 в"}));
}

// Which keys the combo hands back by its style: an edit combo gives up the
// page keys and arrows (End stays its own), a list keeps its arrows.
TEST_F(ComboEditor, KeysHandedBackByStyle) {
  struct {
    TComboBoxStyle Style;
    WORD Key;
    Lines Log;  // the keys handed back
  } cases[] = {
      {csDropDown, VK_PRIOR, {"done 33"}},
      {csDropDown, VK_NEXT, {"done 34"}},
      {csDropDown, VK_UP, {"done 38"}},
      {csDropDown, VK_END, {}},
      {csDropDownList, VK_UP, {}},
      {csDropDownList, VK_PRIOR, {}},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.Style) + " " + std::to_string(c.Key));
    Combo->SetStyle(c.Style);
    Open(Combo, 2, 1);
    Combo->SetItemIndex(1);
    G->Validated.clear();
    TestKeyPress(c.Key);
    Lines Done;  // a list's own change of selection is reported as an edit, not handed back
    for (const std::string& L : Log)
      if (L.rfind("done", 0) == 0) Done.push_back(L);
    EXPECT_EQ(Done, c.Log);
    EXPECT_EQ(G->Validated.size(), c.Key == VK_UP && c.Style == csDropDown ? 1u : 0u);
  }
  EXPECT_EQ(Combo->GetItemIndex(), 0);  // the list's Up and Page Up moved its selection
}

TEST_F(ComboEditor, AHandedBackKeyReopensTheEditorWithAdvanceAutoEdit) {
  G->GetNavigation()->AdvanceOnEnter = true;
  G->GetNavigation()->AdvanceAutoEdit = true;
  Open(Combo, 2, 1);
  Combo->SetText("Выходной");
  TestKeyPress(VK_DOWN);
  EXPECT_EQ(G->Validated, (std::vector<AnsiString>{"Выходной"}));
  EXPECT_EQ(Log, (Lines{"done 40", "show"}));
}

// Tab with the grid taking it: validated first; refused, the validated text
// stays with the caret after it; accepted, the edit leaves by Tab.
TEST_F(ComboEditor, TabIsValidatedThenLeavesByTab) {
  GridEditorHooks().ShouldHandleTab = [](VIduZozezuVodu*) { return true; };
  G->SetOptions(G->GetOptions() | goTabs);
  Open(Combo, 2, 1);
  G->Accept = false;
  Combo->SetText("ерунда");
  TestKeyPress(VK_TAB);
  EXPECT_EQ(Combo->GetText(), "Рабочий");
  EXPECT_EQ(Combo->GetSelStart(), 7);
  EXPECT_EQ(Combo->GetSelLength(), 0);
  EXPECT_TRUE(Log.empty());

  G->Accept = true;
  TestKeyPress(VK_TAB, tsShift);
  EXPECT_EQ(G->Validated.size(), 2u);
  ASSERT_FALSE(Log.empty());
  EXPECT_EQ(Log.front(), "hide");
  EXPECT_EQ(Log.back(), "tab back");
}

// The dropped list is as wide as its widest item: 8 more without a scroll
// bar, 25 more when the items outnumber DropDownCount.
TEST_F(ComboEditor, DropDownWidthFollowsTheWidestItem) {
  Open(Combo, 2, 1);
  Combo->SetWidth(40);
  const AnsiString Wide(30, 'W');
  Combo->Items()->Clear();
  Combo->Items()->Add(Wide);
  const int T = G->Canvas()->TextWidth(Wide);
  Combo->SizeDropDownWidth();
  EXPECT_EQ(static_cast<int>(Combo->Perform(CB_GETDROPPEDWIDTH, 0, 0)), T + 8);
  Combo->SetDropDownCount(2);
  for (int i = 0; i < 2; ++i) Combo->Items()->Add("a");
  Combo->SizeDropDownWidth();
  EXPECT_EQ(static_cast<int>(Combo->Perform(CB_GETDROPPEDWIDTH, 0, 0)), T + 25);
}

TEST_F(GridEditorTest, CheckBoxEnterHidesGoesToTheGridAndAsksItToAdvance) {
  auto* check = new TGridCheckBox(G);
  for (bool advance : {false, true}) {
    SCOPED_TRACE(advance);
    G->GetNavigation()->AdvanceOnEnter = advance;
    Open(check, 1, 1);
    TestKeyPress(VK_RETURN);
    PumpUntilIdle();
    // Enter, the exit as the grid takes the focus, then the grid's advance
    // (which moves only with AdvanceOnEnter).
    EXPECT_EQ(Log, (Lines{"hide", "hide", "advance 1,1"}));
    EXPECT_TRUE(G->Focused());
  }
}

// ---- The Unicode combo ----------------------------------------------------------------------
class UniComboEditor : public GridEditorTest {
protected:
  void SetUp() override {
    GridEditorTest::SetUp();
    Combo = new TGridUniCombo(G);
    for (const char16_t* s : {u"Праздник", u"\U0001F600 особый"}) Combo->Items()->Add(s);
  }
  TGridUniCombo* Combo = nullptr;
};

TEST_F(UniComboEditor, EnterHandsBackWithoutWideValidationAndEscRestoresTheWideCell) {
  Open(Combo, 2, 1);
  Combo->SetText(u"\U0001F600 другой");
  TestKeyPress(VK_RETURN);
  EXPECT_EQ(G->WideValidations, 0);
  EXPECT_EQ(Log, (Lines{"done 13"}));

  Log.clear();
  WideString pending;
  GridEditorHooks().SetPendingWideText = [&](VIduZozezuVodu*, const WideString& T) { pending = T; };
  G->SetWideCells(2, 1, u"\U0001F600 ячейка");
  Combo->SetItemIndex(1);
  TestKeyPress(VK_ESCAPE);
  // The restored cell text is what the exit leaves pending for the grid.
  EXPECT_EQ(pending, u"\U0001F600 ячейка");
  EXPECT_EQ(Combo->GetItemIndex(), -1);
  EXPECT_EQ(Log, (Lines{"hide", "hide"}));
}

// A key that changes the selection reports it with the combo as sender; a
// selection change notification reports it with the grid as sender.
TEST_F(UniComboEditor, SelectionChangesAreReported) {
  Open(Combo, 2, 1);
  Combo->SetItemIndex(0);
  Combo->OnKeyPress = [&](TObject*, char16_t&) { Combo->SetItemIndex(1); };
  TestTypeText("x");
  ASSERT_FALSE(Log.empty());
  EXPECT_EQ(Log[0], "combo self 2,1 1 \xF0\x9F\x98\x80 особый");
  Log.clear();
  Combo->OnKeyPress = nullptr;
  Combo->SetItemIndex(0);
  Combo->Perform(WM_COMMAND, MAKEWPARAM(0, CBN_SELCHANGE), 0);
  ASSERT_GE(Log.size(), 2u);
  EXPECT_EQ(Log[0], "combo 2,1 0 Праздник");
  EXPECT_EQ(Log[1], "object 0 nil");
}

// Page Up goes back to the grid unvalidated; a list combo keeps its text
// when it loses the focus.
TEST_F(UniComboEditor, PageKeysHandBackAndAListKeepsItsText) {
  Open(Combo, 2, 1);
  TestKeyPress(VK_PRIOR);
  EXPECT_EQ(Log, (Lines{"done 33"}));
  EXPECT_EQ(G->WideValidations, 0);
  Combo->SetStyle(csDropDownList);
  Open(Combo, 2, 1);
  Combo->SetItemIndex(0);
  G->SetFocus();
  PumpUntilIdle();
  EXPECT_EQ(Combo->GetItemIndex(), 0);
  EXPECT_EQ(Combo->GetText(), u"Праздник");
}

TEST_F(UniComboEditor, ExitLeavesTheWideTextPendingAndABlank) {
  WideString pending;
  GridEditorHooks().SetPendingWideText = [&](VIduZozezuVodu*, const WideString& T) { pending = T; };
  GridEditorHooks().Lookup = [](VIduZozezuVodu*) { return true; };
  Open(Combo, 2, 1);
  Combo->SetText(u"");
  TestTypeText("\xF0\x9F\x98\x80");
  EXPECT_EQ(Combo->GetText(), u"\U0001F600 особый");  // completed through the wide items
  G->SetFocus();
  PumpUntilIdle();
  EXPECT_EQ(pending, u"\U0001F600 особый");
  EXPECT_EQ(Combo->GetText(), u" ");
  EXPECT_EQ(Log, (Lines{"hide"}));
}

}  // namespace
