// The combo box: the three styles, the edit child, dropping and closing by
// keyboard and mouse, the CBN_* notifications in order and the events.
#include "platform/stdctrls/stdctrls.h"
#include "tests/platform/forms/test_controls_support.h"

namespace {

class ComboTest : public FrameworkTest {
protected:
  // Builds a combo of the given style holding COM1, COM2, COM3 and USB0, routes its four events
  // into Events, shows the form, then wraps the form's window procedure. WM_COMMAND messages whose
  // LParam is this combo's handle have their notification code (the high word of WParam) appended
  // to Notes. The handle is read after ShowForm, so the filter matches the window that exists at
  // that point.
  TComboBox* Make(TComboBoxStyle Style) {
    auto* c = new TComboBox(Form);
    c->SetStyle(Style);
    c->SetBounds(10, 10, 150, 200);
    for (const char* s : {"COM1", "COM2", "COM3", "USB0"}) c->Items()->Add(s);
    c->SetParent(Form);
    c->OnChange = [this](TObject*) { Events.push_back("change"); };
    c->OnSelect = [this](TObject*) { Events.push_back("select"); };
    c->OnDropDown = [this](TObject*) { Events.push_back("dropdown"); };
    c->OnCloseUp = [this](TObject*) { Events.push_back("closeup"); };
    ShowForm();
    HWND h = c->Handle();
    Form->SetWindowProc([this, h, old = Form->GetWindowProc()](TMessage& M) {
      if (M.Msg == WM_COMMAND && reinterpret_cast<HWND>(M.LParam) == h) Notes.push_back(HIWORD(M.WParam));
      // Passing the message on to the captured previous procedure keeps the form's own handling,
      // so the hook only observes.
      old(M);
    });
    return c;
  }
  // Asks the list for the item's rectangle with LB_GETITEMRECT and returns the screen point 5
  // pixels in from its left edge at its vertical middle, so a click there lands inside that item.
  POINT ListItemPoint(TComboBox* C, int Index) {
    RECT r{};
    SendMessageA(C->ListHandle(), LB_GETITEMRECT, static_cast<WPARAM>(Index), reinterpret_cast<LPARAM>(&r));
    return ClientPointToScreen(C->ListHandle(), r.left + 5, (r.top + r.bottom) / 2);
  }
  // Empties both logs so that a test checks only what happens after this call.
  void Clear() {
    Notes.clear();
    Events.clear();
  }
  // CBN_* codes in the order the form received them.
  std::vector<WORD> Notes;
  Lines Events;
};

TEST_F(ComboTest, DropDownHasAnEditChildWhoseTypingIsAnEditChange) {
  TComboBox* c = Make(csDropDown);
  COMBOBOXINFO info;
  ASSERT_TRUE(GetComboBoxInfo(c->Handle(), &info));
  ASSERT_NE(nullptr, info.hwndItem);
  EXPECT_EQ(c->Handle(), GetParent(info.hwndItem));
  EXPECT_LT(c->GetHeight(), 40);  // the field's height, whatever was asked
  c->SetFocus();
  PumpUntilIdle();
  EXPECT_EQ(info.hwndItem, GetFocus());
  Clear();
  // Four characters are typed, and each one raises CBN_EDITCHANGE and OnChange. The text matches
  // no item, so the index stays -1.
  TestTypeText("Порт");
  PumpUntilIdle();
  EXPECT_EQ("Порт", c->GetText());
  EXPECT_EQ(4u, std::count(Notes.begin(), Notes.end(), CBN_EDITCHANGE));
  EXPECT_EQ(4u, std::count(Events.begin(), Events.end(), "change"));
  EXPECT_EQ(-1, c->GetItemIndex());

  c->SetItemIndex(2);  // from code: no notification
  EXPECT_EQ("COM3", c->GetText());
  EXPECT_EQ(4u, std::count(Events.begin(), Events.end(), "change"));
  // CB_SETEDITSEL packs the start in the low word and the end in the high word, so 1 and 3 give
  // start 1 and length 3 - 1 = 2.
  c->Perform(CB_SETEDITSEL, 0, MAKELPARAM(1, 3));
  EXPECT_EQ(1, c->GetSelStart());
  EXPECT_EQ(2, c->GetSelLength());
}

TEST_F(ComboTest, ClosedArrowKeysSelectAndNotifyEachMove) {
  TComboBox* c = Make(csDropDownList);
  COMBOBOXINFO info;
  GetComboBoxInfo(c->Handle(), &info);
  // A drop-down list has no edit child, so hwndItem is null.
  EXPECT_EQ(nullptr, info.hwndItem);
  c->SetFocus();
  PumpUntilIdle();
  Clear();
  TestKeyPress(VK_DOWN);
  TestKeyPress(VK_DOWN);
  TestKeyPress(VK_UP);
  // Down, Down, Up leaves index 1, then typing "u" jumps to USB0 at index 3. Each of the four
  // moves gives one CBN_SELCHANGE and one select event.
  TestTypeText("u");
  PumpUntilIdle();
  EXPECT_EQ(3, c->GetItemIndex());
  EXPECT_EQ("USB0", c->GetText());
  EXPECT_EQ((std::vector<WORD>{CBN_SELCHANGE, CBN_SELCHANGE, CBN_SELCHANGE, CBN_SELCHANGE}), Notes);
  EXPECT_EQ((Lines{"select", "select", "select", "select"}), Events);
  c->SetText("COM2");  // a list shows the matching item
  EXPECT_EQ(1, c->GetItemIndex());
}

TEST_F(ComboTest, DroppingAndPickingWithTheMouseNotifiesInOrder) {
  TComboBox* c = Make(csDropDownList);
  // Set before dropping, so the list's height is sized for two items.
  c->SetDropDownCount(2);
  Clear();
  RECT wr;
  GetWindowRect(c->Handle(), &wr);
  // A point 5 pixels in from the top-right corner lies on the drop button.
  TestClick(POINT{wr.right - 5, wr.top + 5});
  PumpUntilIdle();
  ASSERT_TRUE(c->GetDroppedDown());
  EXPECT_TRUE(IsWindowVisible(c->ListHandle()));
  RECT lr;
  GetWindowRect(c->ListHandle(), &lr);
  // The list opens directly under the combo's bottom edge.
  EXPECT_EQ(wr.bottom, lr.top);
  // For example, with 16-pixel items the list is 2 * 16 + 2 = 34 pixels high.
  EXPECT_EQ(2 * c->Perform(CB_GETITEMHEIGHT, 0, 0) + 2, lr.bottom - lr.top);  // DropDownCount items
  EXPECT_EQ((std::vector<WORD>{CBN_SETFOCUS, CBN_DROPDOWN}), Notes);  // the click focuses first

  TestClick(ListItemPoint(c, 1));
  PumpUntilIdle();
  EXPECT_FALSE(c->GetDroppedDown());
  EXPECT_FALSE(IsWindowVisible(c->ListHandle()));
  EXPECT_EQ(1, c->GetItemIndex());
  // Picking sends SELENDOK, then CLOSEUP, then SELCHANGE. The events come in the same order, and
  // focus and SELENDOK have no event.
  EXPECT_EQ((std::vector<WORD>{CBN_SETFOCUS, CBN_DROPDOWN, CBN_SELENDOK, CBN_CLOSEUP, CBN_SELCHANGE}), Notes);
  EXPECT_EQ((Lines{"dropdown", "closeup", "select"}), Events);
}

TEST_F(ComboTest, KeyboardDropEscapeRestoresAndEnterKeeps) {
  TComboBox* c = Make(csDropDown);
  c->SetItemIndex(0);
  c->SetFocus();
  PumpUntilIdle();
  struct TCase {
    WORD CloseKey;
    int Index;
    const char* Text;
  };
  // Each case drops with F4 and moves down twice from index 0. Escape restores index 0, while
  // Return keeps 0 + 2 = 2. The second case starts from the index 0 that the first one restored.
  for (const TCase& t : {TCase{VK_ESCAPE, 0, "COM1"}, TCase{VK_RETURN, 2, "COM3"}}) {
    SCOPED_TRACE(t.Text);
    TestKeyPress(VK_F4);
    PumpUntilIdle();
    ASSERT_TRUE(c->GetDroppedDown());
    TestKeyPress(VK_DOWN);
    TestKeyPress(VK_DOWN);
    TestKeyPress(t.CloseKey);
    PumpUntilIdle();
    EXPECT_FALSE(c->GetDroppedDown());
    EXPECT_EQ(t.Index, c->GetItemIndex());
    EXPECT_EQ(t.Text, c->GetText());
  }
  TestKeyPress(VK_DOWN, tsAlt);  // Alt+Down drops too
  PumpUntilIdle();
  EXPECT_TRUE(c->GetDroppedDown());
  // Closing from code takes effect at once, without pumping messages.
  c->SetDroppedDown(false);
  EXPECT_FALSE(c->GetDroppedDown());
}

TEST_F(ComboTest, ItemsAndTextSurviveAStyleChangeAndMessagesAnswerAsThePlatform) {
  TComboBox* c = Make(csDropDown);
  c->SetItemIndex(1);
  // Changing the style keeps the four items and the selection.
  c->SetStyle(csDropDownList);
  EXPECT_EQ(4, c->Items()->GetCount());
  EXPECT_EQ(1, c->GetItemIndex());
  EXPECT_EQ("COM2", c->GetText());
  char buf[16] = {};
  // CB_GETLBTEXT copies the item into buf and returns its length, 4, which fits the 16-byte
  // buffer.
  EXPECT_EQ(4, c->Perform(CB_GETLBTEXT, 3, reinterpret_cast<LPARAM>(buf)));
  EXPECT_STREQ("USB0", buf);
  // Index 9 is past the four items, so the answer is CB_ERR.
  EXPECT_EQ(CB_ERR, c->Perform(CB_GETLBTEXTLEN, 9, 0));
  // WPARAM -1 searches from the first item, and the prefix match ignores case, so "com3" finds
  // index 2.
  EXPECT_EQ(2, c->Perform(CB_FINDSTRING, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>("com3")));
  // An out-of-range CB_SETCURSEL answers CB_ERR and also clears the selection.
  EXPECT_EQ(CB_ERR, c->Perform(CB_SETCURSEL, 7, 0));
  EXPECT_EQ(-1, c->GetItemIndex());
  c->Perform(CB_SETDROPPEDWIDTH, 300, 0);
  EXPECT_EQ(300, c->Perform(CB_GETDROPPEDWIDTH, 0, 0));
}

TEST_F(ComboTest, SimpleStyleShowsItsListBelowTheEdit) {
  TComboBox* c = Make(csSimple);
  HWND list = c->ListHandle();
  // In the simple style the list is a child window that is visible without being dropped.
  EXPECT_TRUE(GetWindowLongA(list, GWL_STYLE) & WS_CHILD);
  EXPECT_TRUE(IsWindowVisible(list));
  Clear();
  TestClick(ListItemPoint(c, 2));
  PumpUntilIdle();
  EXPECT_EQ(2, c->GetItemIndex());
  EXPECT_EQ("COM3", c->GetText());
  // Clicking the list sends only CBN_SELCHANGE: no focus, drop-down or close-up code.
  EXPECT_EQ((std::vector<WORD>{CBN_SELCHANGE}), Notes);
}

}  // namespace

namespace {

TEST_F(ComboTest, TabMovesThroughTheEditChildAndEnterExitComeOnce) {
  auto* before = new TEdit(Form);
  before->SetParent(Form);
  before->SetBounds(10, 100, 100, 21);
  // Placed first in the tab order, so one Tab from it reaches the combo.
  before->SetTabOrder(0);
  TComboBox* c = Make(csDropDown);
  auto* after = new TEdit(Form);
  after->SetParent(Form);
  after->SetBounds(10, 130, 100, 21);
  Lines seen;
  c->OnEnter = [&](TObject*) { seen.push_back("enter"); };
  c->OnExit = [&](TObject*) { seen.push_back("exit"); };
  before->SetFocus();
  PumpUntilIdle();
  TestKeyPress(VK_TAB);
  PumpUntilIdle();
  // The keyboard focus sits on the edit child, while the form's active control is the combo
  // itself.
  EXPECT_EQ(c->EditHandle(), GetFocus());
  EXPECT_EQ(c, Form->GetActiveControl());
  TestKeyPress(VK_TAB);
  PumpUntilIdle();
  EXPECT_TRUE(after->Focused());
  // Moving focus from the edit child into the combo's own handling raises no extra OnEnter or
  // OnExit. Each is seen exactly once.
  EXPECT_EQ((Lines{"enter", "exit"}), seen);
}

}  // namespace

namespace {

TEST_F(ComboTest, KeysTypedIntoTheEditChildAreTheCombosKeyEvents) {
  TComboBox* c = Make(csDropDown);
  Lines keys;
  c->OnKeyDown = [&](TObject*, WORD& Key, TShiftState) {
    keys.push_back("down " + std::to_string(Key));
    if (Key == VK_DOWN) Key = 0;  // eaten: the selection stays
  };
  // Rewrites the character before the edit child stores it.
  c->OnKeyPress = [&](TObject*, char16_t& Key) {
    if (Key == u'x') Key = u'y';
  };
  c->SetFocus();
  PumpUntilIdle();
  TestTypeText("x");
  TestKeyPress(VK_DOWN);
  PumpUntilIdle();
  EXPECT_EQ("y", c->GetText());
  EXPECT_EQ(-1, c->GetItemIndex());
  // OnKeyDown gets virtual-key codes, so the typed "x" arrives as 'X'. Setting VK_DOWN to 0 keeps
  // the index at -1.
  EXPECT_EQ((Lines{"down " + std::to_string('X'), "down " + std::to_string(VK_DOWN)}), keys);
}

}  // namespace

namespace {

// Owner-drawn combos: the field and the dropped items come to OnDrawItem with
// their states, variable items get the heights OnMeasureItem gives, and the
// list's geometry and hit-testing follow those heights.
TEST_F(ComboTest, OwnerDrawnCombosDrawFieldAndItemsThroughTheirEvents) {
  auto* c = new TComboBox(Form);
  c->SetStyle(csOwnerDrawVariable);
  c->SetBounds(10, 10, 150, 200);
  std::vector<int> measured;
  c->OnMeasureItem = [&](TWinControl*, int Index, int& Height) {
    measured.push_back(Index);
    Height = 12 + 6 * Index;  // 12, 18, 24, 30
  };
  struct TDrawn {
    int Index;
    TRect Rect;
    TOwnerDrawState State;
  };
  std::vector<TDrawn> drawn;
  c->OnDrawItem = [&](TWinControl* Control, int Index, const TRect& Rect, TOwnerDrawState State) {
    drawn.push_back({Index, Rect, State});
    auto* combo = static_cast<TComboBox*>(Control);
    // Selected items are filled red and others lime, so a snapshot shows which state the field was
    // drawn in.
    combo->Canvas()->GetBrush()->SetColor(State & odSelected ? clRed : clLime);
    combo->Canvas()->FillRect(Rect);
  };
  for (const char* s : {"a", "b", "c", "d"}) c->Items()->Add(s);
  c->SetParent(Form);
  ShowForm();
  // Each of the four items was measured once, in index order, by the time the form was shown.
  EXPECT_EQ((std::vector<int>{0, 1, 2, 3}), measured);
  for (int i = 0; i < 4; ++i) EXPECT_EQ(12 + 6 * i, c->Perform(CB_GETITEMHEIGHT, i, 0)) << i;

  c->SetItemIndex(2);
  c->SetFocus();
  // Cleared just before pumping, so only drawing caused by the selection and focus is recorded.
  drawn.clear();
  PumpUntilIdle();
  ASSERT_FALSE(drawn.empty());
  EXPECT_EQ(2, drawn.back().Index);
  EXPECT_TRUE(drawn.back().State & odComboBoxEdit);
  EXPECT_TRUE(drawn.back().State & odSelected);  // focused field
  EXPECT_TRUE(drawn.back().State & odFocused);
  TBitmap shot;
  SnapshotControl(c, &shot);
  // The pixel at x = 10, mid-height, is red because the focused field is drawn as selected.
  EXPECT_EQ(clRed, shot.Canvas()->GetPixels(10, shot.GetHeight() / 2));

  // Dropped: the list is as high as its first DropDownCount items, and a
  // click lands on the item under the pointer whatever the heights.
  c->SetDropDownCount(3);
  drawn.clear();
  c->SetDroppedDown(true);
  PumpUntilIdle();
  RECT lr;
  GetWindowRect(c->ListHandle(), &lr);
  // The first three heights are 12 + 18 + 24 = 54, plus 2, giving 56. The fourth item's 30 pixels
  // are left out.
  EXPECT_EQ(12 + 18 + 24 + 2, lr.bottom - lr.top);
  std::vector<int> items;
  for (const TDrawn& d : drawn)
    if (!(d.State & odComboBoxEdit)) items.push_back(d.Index);
  EXPECT_EQ((std::vector<int>{0, 1, 2}), items);  // the fourth does not fit
  for (const TDrawn& d : drawn) {
    if (d.Index == 1 && !(d.State & odComboBoxEdit)) {
      // Item 1 starts below item 0's 12 pixels and ends at 12 + 18 = 30.
      EXPECT_EQ(TRect(0, 12, d.Rect.right, 30), d.Rect);
    }
  }
  // Item 1 covers rows 12 to 29, so y = 29 must select 1 and not 2.
  TestClick(ClientPointToScreen(c->ListHandle(), 5, 12 + 17));  // the last pixel row of item 1
  PumpUntilIdle();
  EXPECT_EQ(1, c->GetItemIndex());

  // Fixed: one height for every item from a single measure of the field and one of the items.
  measured.clear();
  c->SetStyle(csOwnerDrawFixed);
  c->SetItemHeight(20);
  c->RecreateWnd();  // a form loads it so: the height before the window
  EXPECT_TRUE(measured.empty());  // OnMeasureItem is for variable items only
  EXPECT_EQ(20, c->Perform(CB_GETITEMHEIGHT, 3, 0));
  // WPARAM -1 asks for the selection field's height, which is also 20.
  EXPECT_EQ(20, c->Perform(CB_GETITEMHEIGHT, static_cast<WPARAM>(-1), 0));
}

}  // namespace

namespace {
// Drop-down combos have the sunken 3-D border an edit has, with the button
// inside it; the simple style draws none of its own.
TEST_F(ComboTest, DropDownStylesHaveTheEditBorderAroundFieldAndButton) {
  for (TComboBoxStyle Style : {csDropDown, csDropDownList}) {
    SCOPED_TRACE(Style);
    TComboBox* c = Make(Style);
    TBitmap shot;
    SnapshotControl(c, &shot);
    TCanvas* s = shot.Canvas();
    const int w = shot.GetWidth(), h = shot.GetHeight(), mid = h / 2;
    // The left edge is shadow then dark shadow, the top is shadow, and the right and bottom edges
    // are highlight, giving a two-pixel sunken frame.
    EXPECT_EQ(ColorToRGB(clBtnShadow), ColorToRGB(s->GetPixels(0, mid)));
    EXPECT_EQ(ColorToRGB(cl3DDkShadow), ColorToRGB(s->GetPixels(1, mid)));
    EXPECT_EQ(ColorToRGB(clBtnShadow), ColorToRGB(s->GetPixels(w / 2, 0)));
    EXPECT_EQ(ColorToRGB(clBtnHighlight), ColorToRGB(s->GetPixels(w - 1, mid)));
    EXPECT_EQ(ColorToRGB(clBtnHighlight), ColorToRGB(s->GetPixels(w / 2, h - 1)));
    COMBOBOXINFO info;
    ASSERT_TRUE(GetComboBoxInfo(c->Handle(), &info));
    // The button sits 2 pixels inside the right and top edges, and the field ends where the button
    // begins.
    EXPECT_EQ(w - 2, info.rcButton.right);
    EXPECT_EQ(2, info.rcButton.top);
    EXPECT_EQ(info.rcButton.left, info.rcItem.right);
    // Deleted so the next style's combo is the only one the snapshot sees.
    delete c;
  }
}
}  // namespace
