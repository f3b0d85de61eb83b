// The glow button as a control: defaults, the glow fade on the test clock,
// presses through the test input, groups, the split drop-down, repeat
// clicks, focus looks, dialog keys, autosize and the shortcut hint.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "controls/zytglowbutton.h"
#include "form_stream.h"
#include "gdip_images.h"
#include "platform/stdctrls/stdctrls_edit.h"
#include "platform/windows/winkernel_testing.h"

namespace {

using namespace ZytGlowButton;
using Calls = std::vector<TGdipCall>;

TColor C(unsigned V) { return static_cast<TColor>(V); }

// Notes where it would pop up instead of showing.
class TRecordingMenu : public TPopupMenu {
public:
  using TPopupMenu::TPopupMenu;
  void Popup(int X, int Y) override { At.push_back(TPoint(X, Y)); }
  std::vector<TPoint> At;
};

class GlowButtonTest : public ::testing::Test {
protected:
  void SetUp() override {
    TestResetKernel();
    UseTestClock();
    Application->OnException = nullptr;
    Application->InstallKernelHooks();
    Form = new TForm(nullptr);
    Form->SetFormBorderStyle(::bsNone);
    Form->SetBounds(100, 100, 420, 200);
    Form->SetColor(clWhite);
    A = Make(10, 10);
    B = Make(120, 10);
    Form->Show();
    PumpUntilIdle();
  }
  void TearDown() override {
    delete Form;
    TestResetKernel();
    UseSystemClock();
  }
  TZytGlowButton* Make(int X, int Y) {
    auto* b = new TZytGlowButton(Form);
    b->SetBounds(X, Y, 100, 41);
    b->SetParent(Form);
    b->GetFont()->SetName("DejaVu Sans");
    b->GetAppearance()->SetSystemFont(false);  // keep the face set here
    b->OnClick = [this](TObject* S) { Clicks.push_back(static_cast<TZytGlowButton*>(S)); };
    return b;
  }
  POINT At(TControl* Ctl, int X, int Y) {
    return ClientPointToScreen(Ctl->GetParent()->Handle(), Ctl->GetLeft() + X, Ctl->GetTop() + Y);
  }
  void MoveTo(TControl* Ctl, int X = 40, int Y = 20) {
    TestMouseMove(At(Ctl, X, Y));
    PumpUntilIdle();
  }
  void MoveAway() {
    TestMouseMove(At(Form->Controls(0), 380, 150));
    PumpUntilIdle();
  }
  void Press(TControl* Ctl, int X = 40, int Y = 20) {
    TestMouseDown(At(Ctl, X, Y));
    PumpUntilIdle();
  }
  void Release(TControl* Ctl, int X = 40, int Y = 20) {
    TestMouseUp(At(Ctl, X, Y));
    PumpUntilIdle();
  }
  // Apart in time: two quick presses at one spot make a double click.
  void ClickOn(TControl* Ctl, int X = 40, int Y = 20) {
    AdvanceTestClock(1000);
    Press(Ctl, X, Y);
    Release(Ctl, X, Y);
  }
  Calls RecordPaint(TZytGlowButton* Btn) {
    GdipClearRecording();
    GdipStartRecording();
    Btn->Repaint();
    GdipStopRecording();
    return GdipRecordedCalls();
  }
  static bool HasSolid(const Calls& Cs, TColor Colour) {
    for (const auto& c : Cs)
      if (c.Func == "GdipCreateSolidFill" && !c.Args.empty() && static_cast<ARGB>(c.Args[0]) == ColorToARGB(Colour))
        return true;
    return false;
  }
  static bool HasPen(const Calls& Cs, TColor Colour) {
    for (const auto& c : Cs)
      if (c.Func == "GdipCreatePen1" && !c.Args.empty() && static_cast<ARGB>(c.Args[0]) == ColorToARGB(Colour))
        return true;
    return false;
  }
  TForm* Form = nullptr;
  TZytGlowButton* A = nullptr;
  TZytGlowButton* B = nullptr;
  std::vector<TZytGlowButton*> Clicks;
};

TEST(ZytGlowButtonDefaults, PropertiesVersionAndStyle) {
  TestResetKernel();
  TZytGlowButton b(nullptr);
  EXPECT_EQ(100, b.GetWidth());
  EXPECT_EQ(41, b.GetHeight());
  EXPECT_EQ("1.8.4.7", b.GetVersion());
  b.SetVersion("9.9.9.9");
  EXPECT_EQ("1.8.4.7", b.GetVersion());
  EXPECT_TRUE(b.GetDoubleBuffered());
  EXPECT_EQ(aaClearType, b.GetAntiAlias());
  EXPECT_EQ(bsSingle, b.GetBorderStyle());
  EXPECT_EQ(-1, b.GetImageIndex());
  EXPECT_EQ(ftBorder, b.GetFocusType());
  EXPECT_EQ(1, b.GetMarginVert());
  EXPECT_EQ("Tahoma", b.GetNotesFont()->GetName());
  EXPECT_EQ(8, b.GetNotesFont()->GetSize());
  EXPECT_EQ(400, b.GetInitRepeatPause());
  EXPECT_EQ(100, b.GetRepeatPause());
  EXPECT_TRUE(b.GetRounded());
  EXPECT_EQ(shpTop, b.GetShortCutHintPos());
  EXPECT_TRUE(b.GetShowCaption());
  EXPECT_TRUE(b.GetShowDisabled());
  EXPECT_EQ(2, b.GetSpacing());
  EXPECT_TRUE(b.GetWordWrap());
  EXPECT_TRUE(b.GetParentFont());
  EXPECT_EQ(blGlyphLeft, b.GetLayout());
  EXPECT_EQ(bsButton, b.GetStyle());
  EXPECT_EQ(bsLarge, b.GetMaxButtonSizeState());
  EXPECT_EQ(bsGlyph, b.GetMinButtonSizeState());
  EXPECT_EQ(dpRight, b.GetDropDownPosition());
  EXPECT_EQ(ddDown, b.GetDropDownDirection());
  EXPECT_TRUE(b.GetDropDownSplit());
  EXPECT_EQ(C(0xF5D8CA), b.GetAppearance()->GetColorDown());

  // The style interface, and a style without a preset changes no colour.
  auto style = ZytStyleOf(&b);
  ASSERT_TRUE(style);
  style->SetComponentStyle(tsWindows7);
  EXPECT_EQ(C(0xFFFFFF), b.GetAppearance()->GetColor());
  style->SetComponentStyle(tsOffice2007Luna);
  EXPECT_EQ(C(0xEEDBC8), b.GetAppearance()->GetColor());
  EXPECT_EQ(C(0x45667B), b.GetAppearance()->GetBorderColorChecked());
}

// Every border style the setter takes is written and read back by name
// (writing one past the two plain styles raised before).
TEST(ZytGlowButtonDefaults, EveryBorderStyleStreams) {
  TestResetKernel();
  for (TBorderStyle Style : {bsNone, bsSizeable, bsDialog, bsToolWindow, bsSizeToolWin}) {
    TZytGlowButton b(nullptr);
    b.SetBorderStyle(Style);
    TZytGlowButton c(nullptr);
    ASSERT_NO_THROW(LoadInto(&c, Streamed(&b))) << static_cast<int>(Style);
    EXPECT_EQ(Style, c.GetBorderStyle());
  }
}

// Only properties away from their declared default are written, the
// appearance's among them; loading applies them through the setters, and
// Down once GroupIndex is in.
TEST(ZytGlowButtonDefaults, FormStream) {
  TestResetKernel();
  TZytGlowButton plain(nullptr);
  const std::string none = Streamed(&plain);
  EXPECT_TRUE(Writes(none, "Version"));
  for (const char* name : {"Caption", "AntiAlias", "AutoSize", "BorderStyle", "ImageIndex", "Spacing", "Rounded",
                           "Enabled", "Layout", "Down", "GroupIndex", "DropDownSplit", "Appearance.Color"})
    EXPECT_FALSE(Writes(none, name)) << name;

  TZytGlowButton b(nullptr);
  b.SetCaption("Тариф 1");
  b.GetAppearance()->SetColor(clRed);
  b.GetAppearance()->SetGradientMirror(ggDiagonalForward);
  b.SetLayout(blGlyphTop);
  b.SetAntiAlias(aaNone);
  b.SetGroupIndex(3);
  b.SetDown(true);
  b.SetDropDownSplit(false);
  b.SetTrimming(StringTrimmingWord);
  b.SetShortCutHintPos(shpBottom);
  b.SetSpacing(5);
  b.SetModalResult(mrOk);
  b.GetNotes()->Add("note");
  b.SetEnabled(false);
  TZytGlowButton c(nullptr);
  LoadInto(&c, Streamed(&b));
  EXPECT_EQ("Тариф 1", c.GetCaption());
  EXPECT_EQ(clRed, c.GetAppearance()->GetColor());
  EXPECT_EQ(ggDiagonalForward, c.GetAppearance()->GetGradientMirror());
  EXPECT_EQ(blGlyphTop, c.GetLayout());
  EXPECT_EQ(aaNone, c.GetAntiAlias());
  EXPECT_EQ(3, c.GetGroupIndex());
  EXPECT_TRUE(c.GetDown());
  EXPECT_FALSE(c.GetDropDownSplit());
  EXPECT_EQ(StringTrimmingWord, c.GetTrimming());
  EXPECT_EQ(shpBottom, c.GetShortCutHintPos());
  EXPECT_EQ(5, c.GetSpacing());
  EXPECT_EQ(mrOk, c.GetModalResult());
  ASSERT_EQ(1, c.GetNotes()->Count());
  EXPECT_EQ("note", c.GetNotes()->Strings(0));
  EXPECT_FALSE(c.GetEnabled());
}

TEST_F(GlowButtonTest, StyleInvalidatesAndRecoloursTheHint) {
  A->SetShortCutHint("K");
  A->ShowShortCutHint();
  PumpUntilIdle();
  ASSERT_NE(nullptr, A->GetShortCutHintWindow());
  EXPECT_EQ(clWhite, A->GetShortCutHintWindow()->GetColor());
  EXPECT_EQ(C(0xFFFFFF), A->GetShortCutHintWindow()->GetColorTo());
  A->SetComponentStyle(tsOffice2003Olive);
  EXPECT_EQ(C(0xCFF0EA), A->GetShortCutHintWindow()->GetColorTo());
  // Unchanged colours still repaint the button.
  PumpUntilIdle();
  RECT r{};
  EXPECT_FALSE(GetUpdateRect(A->Handle(), &r, FALSE));
  A->SetComponentStyle(tsWindows7);
  EXPECT_TRUE(GetUpdateRect(A->Handle(), &r, FALSE));
  A->HideShortCutHint();
  EXPECT_FALSE(IsWindowVisible(A->GetShortCutHintWindow()->Handle()));
}

TEST_F(GlowButtonTest, HoverFadesInStepsThenTheTimerGoes) {
  MoveTo(A);
  ASSERT_TRUE(A->GlowTimerRunning());
  EXPECT_TRUE(A->GetHot());
  std::vector<int> levels;
  for (int i = 0; i < 5; ++i) {
    AdvanceTestClock(30);
    PumpUntilIdle();
    levels.push_back(A->GetHoverLevel());
  }
  EXPECT_EQ((std::vector<int>{20, 40, 60, 80, 100}), levels);
  EXPECT_TRUE(A->GlowTimerRunning());
  AdvanceTestClock(30);
  PumpUntilIdle();
  EXPECT_FALSE(A->GlowTimerRunning());
  EXPECT_EQ(100, A->GetHoverLevel());
  // The last tick stopped its timer; the timer itself went after the tick.
  int timers = 0;
  for (int i = 0; i < A->ComponentCount(); ++i) timers += dynamic_cast<TTimer*>(A->Components(i)) != nullptr;
  EXPECT_EQ(0, timers);
  EXPECT_EQ(gsNone, A->GetGlowState());
  AdvanceTestClock(300);  // the stopped timer ticks no more
  PumpUntilIdle();
  EXPECT_EQ(100, A->GetHoverLevel());

  // Leaving fades down to nothing.
  MoveAway();
  for (int i = 0; i < 6; ++i) {
    AdvanceTestClock(30);
    PumpUntilIdle();
  }
  EXPECT_EQ(0, A->GetHoverLevel());
  EXPECT_FALSE(A->GlowTimerRunning());
  EXPECT_FALSE(A->GetHot());
}

TEST_F(GlowButtonTest, LeavingDuringAHoverFadesFromTheTop) {
  MoveTo(A);
  AdvanceTestClock(60);
  PumpUntilIdle();
  EXPECT_EQ(40, A->GetHoverLevel());
  MoveAway();
  EXPECT_EQ(100, A->GetHoverLevel());
  AdvanceTestClock(30);
  PumpUntilIdle();
  EXPECT_EQ(80, A->GetHoverLevel());
}

TEST_F(GlowButtonTest, PressHeldWhileLeavingAndReentering) {
  MoveTo(A);
  Press(A);
  EXPECT_TRUE(A->GetMouseDownNow());
  EXPECT_EQ(absDown, A->GetState());
  TestMouseMove(At(A, 200, 20));  // over B, still held
  PumpUntilIdle();
  EXPECT_FALSE(A->GetMouseDownNow());
  EXPECT_FALSE(A->GetHot());
  EXPECT_EQ(absUp, A->GetState());
  TestMouseMove(At(A, 50, 20));
  PumpUntilIdle();
  EXPECT_TRUE(A->GetMouseDownNow());
  EXPECT_EQ(absDown, A->GetState());
  Release(A, 50, 20);
  EXPECT_EQ(1u, Clicks.size());
  // The push fades back and ends the press.
  for (int i = 0; i < 8; ++i) {
    AdvanceTestClock(30);
    PumpUntilIdle();
  }
  EXPECT_FALSE(A->GetMouseDownNow());
  EXPECT_EQ(0, A->GetPushLevel());
}

// Held, led out until its glow has faded, then back in: the entry has
// nothing to fade while the button stays pressed, and its timer goes at
// once instead of ticking on until the release.
TEST_F(GlowButtonTest, EntryWhilePressedLeavesNoGlowTimerTicking) {
  MoveTo(A);
  Press(A);
  TestMouseMove(At(A, 200, 20));
  PumpUntilIdle();
  AdvanceTestClock(300);
  ASSERT_FALSE(A->GlowTimerRunning());
  TestMouseMove(At(A, 50, 20));
  PumpUntilIdle();
  EXPECT_TRUE(A->GetMouseDownNow());
  AdvanceTestClock(300);
  EXPECT_FALSE(A->GlowTimerRunning());
  Release(A, 50, 20);
  EXPECT_TRUE(A->GlowTimerRunning());  // the push fades back
  AdvanceTestClock(300);
  EXPECT_FALSE(A->GlowTimerRunning());
}

TEST_F(GlowButtonTest, DownNeedsAGroupOrCheckStyle) {
  A->SetDown(true);
  EXPECT_FALSE(A->GetDown());
  ClickOn(A);
  EXPECT_FALSE(A->GetDown());
  EXPECT_EQ(absUp, A->GetState());

  A->SetStyle(bsCheck);
  ClickOn(A);
  EXPECT_TRUE(A->GetDown());
  EXPECT_EQ(absDown, A->GetState());
  ClickOn(A);
  EXPECT_FALSE(A->GetDown());
}

// A check button pressed and released away from it stays as it was,
// checked or not: no click came.
TEST_F(GlowButtonTest, CheckPressReleasedOutsideChangesNothing) {
  A->SetStyle(bsCheck);
  for (bool Down : {false, true}) {
    SCOPED_TRACE(Down ? "checked" : "unchecked");
    A->SetDown(Down);
    AdvanceTestClock(1000);
    Press(A);
    EXPECT_NE(Down, A->GetDown());  // toggled on the press
    Release(A, 300, 150);
    EXPECT_EQ(Down, A->GetDown());
    EXPECT_TRUE(Clicks.empty());
  }
}

TEST_F(GlowButtonTest, ThreeGroupedButtons) {
  TZytGlowButton* Cb = Make(230, 10);
  for (auto* b : {A, B, Cb}) b->SetGroupIndex(1);
  ClickOn(A);
  EXPECT_TRUE(A->GetDown());
  EXPECT_EQ(absExclusive, A->GetState());
  ClickOn(B);
  EXPECT_FALSE(A->GetDown());
  EXPECT_TRUE(B->GetDown());
  EXPECT_FALSE(Cb->GetDown());
  ClickOn(B);  // the down one stays down without AllowAllUp
  EXPECT_TRUE(B->GetDown());
  Cb->SetDown(true);
  EXPECT_FALSE(B->GetDown());
  EXPECT_TRUE(Cb->GetDown());
  Cb->SetAllowAllUp(true);
  ClickOn(Cb);
  EXPECT_FALSE(Cb->GetDown());
  EXPECT_EQ((std::vector<TZytGlowButton*>{A, B, B, Cb}), Clicks);
}

// Check buttons of one group: checking one raises the others, whether
// Down is set by code or by a click.
TEST_F(GlowButtonTest, GroupedCheckButtons) {
  for (auto* b : {A, B}) {
    b->SetGroupIndex(1);
    b->SetStyle(bsCheck);
  }
  A->SetDown(true);
  B->SetDown(true);
  EXPECT_FALSE(A->GetDown());
  EXPECT_EQ(absUp, A->GetState());
  EXPECT_EQ(absDown, B->GetState());
  B->SetDown(false);  // a check button unchecks, AllowAllUp or not
  EXPECT_FALSE(B->GetDown());

  // Each click toggles once: the release sets the state, not the press too.
  ClickOn(A);
  EXPECT_TRUE(A->GetDown());
  ClickOn(B);
  EXPECT_TRUE(B->GetDown());
  EXPECT_FALSE(A->GetDown());
  ClickOn(B);
  EXPECT_FALSE(B->GetDown());
  EXPECT_EQ((std::vector<TZytGlowButton*>{A, B, B}), Clicks);
}

// The pixel row just under a grouped button is outside it, for the
// pressed look and for the release that sets it down, as for the click.
TEST_F(GlowButtonTest, RowUnderTheButtonIsOutside) {
  A->SetGroupIndex(1);
  const int H = A->GetClientHeight();
  Press(A);
  TestMouseMove(At(A, 40, H - 1));
  PumpUntilIdle();
  EXPECT_EQ(absDown, A->GetState());
  TestMouseMove(At(A, 40, H));
  PumpUntilIdle();
  EXPECT_EQ(absUp, A->GetState());
  Release(A, 40, H);
  EXPECT_FALSE(A->GetDown());
  EXPECT_TRUE(Clicks.empty());
  AdvanceTestClock(1000);
  Press(A);
  Release(A, 40, H - 1);
  EXPECT_TRUE(A->GetDown());
  EXPECT_EQ(1u, Clicks.size());
}

TEST_F(GlowButtonTest, SplitDropDownOpensItsMenuOnlyOverTheStrip) {
  auto* menu = new TPopupMenu(Form);
  auto* item = new TMenuItem(menu);
  item->SetCaption("Item");
  menu->GetItems()->Add(item);
  int popups = 0, dropDowns = 0;
  menu->OnPopup = [&](TObject*) { ++popups; };
  A->SetDropDownButton(true);
  A->SetDropDownMenu(menu);
  A->OnDropDown = [&](TObject*) { ++dropDowns; };

  ClickOn(A, 100 - 20);
  EXPECT_EQ(0, popups);
  EXPECT_EQ(1u, Clicks.size());

  ClickOn(A, 100 - 10);
  EXPECT_EQ(1, popups);
  EXPECT_EQ(1, dropDowns);
  EXPECT_EQ(1u, Clicks.size());
  menu->CloseMenus();
  PumpUntilIdle();

  // Not split: the whole button opens it.
  A->SetDropDownSplit(false);
  ClickOn(A, 20);
  EXPECT_EQ(2, popups);
  EXPECT_EQ(1u, Clicks.size());
  menu->CloseMenus();
}

TEST_F(GlowButtonTest, DropDownWithoutAMenuRaisesOnDropDownThenClicksOnRelease) {
  int dropDowns = 0;
  A->SetDropDownButton(true);
  A->SetDropDownSplit(false);
  A->OnDropDown = [&](TObject*) {
    ++dropDowns;
    EXPECT_TRUE(Clicks.empty());  // on the press, before the click
  };
  ClickOn(A, 20);
  EXPECT_EQ(1, dropDowns);
  EXPECT_EQ((std::vector<TZytGlowButton*>{A}), Clicks);
}

TEST_F(GlowButtonTest, RepeatClickAfter400ThenEvery100) {
  A->SetRepeatClick(true);
  Press(A);
  AdvanceTestClock(399);
  PumpUntilIdle();
  EXPECT_EQ(0u, Clicks.size());
  AdvanceTestClock(1);
  PumpUntilIdle();
  EXPECT_EQ(1u, Clicks.size());
  AdvanceTestClock(100);
  PumpUntilIdle();
  EXPECT_EQ(2u, Clicks.size());
  AdvanceTestClock(300);
  PumpUntilIdle();
  EXPECT_EQ(5u, Clicks.size());
  Release(A);
  EXPECT_EQ(6u, Clicks.size());  // the release's own click
  AdvanceTestClock(1000);
  PumpUntilIdle();
  EXPECT_EQ(6u, Clicks.size());
}

// A press whose mouse is taken away without a release (another window
// captures it) ends its repeat: the timer stops at its next tick.
TEST_F(GlowButtonTest, RepeatTimerStopsWhenThePressLosesTheMouse) {
  A->SetRepeatClick(true);
  Press(A);
  AdvanceTestClock(500);
  EXPECT_EQ(2u, Clicks.size());
  ReleaseCapture();
  PumpUntilIdle();
  AdvanceTestClock(100);
  EXPECT_EQ(2u, Clicks.size());
  EXPECT_FALSE(A->RepeatTimerRunning());
}

TEST_F(GlowButtonTest, HotFocusLooksHotWithoutAFrame) {
  A->SetTabStop(true);
  A->SetFocusType(ftHot);
  A->SetFocus();
  PumpUntilIdle();
  Calls hot = RecordPaint(A);
  EXPECT_TRUE(HasSolid(hot, A->GetAppearance()->GetColorHot()));
  EXPECT_FALSE(HasPen(hot, C(0xE4AD89)));
  EXPECT_TRUE(HasPen(hot, A->GetAppearance()->GetBorderColorHot()));

  A->SetFocusType(ftBorder);
  Calls framed = RecordPaint(A);
  EXPECT_FALSE(HasSolid(framed, A->GetAppearance()->GetColorHot()));
  EXPECT_TRUE(HasSolid(framed, A->GetAppearance()->GetColor()));
  EXPECT_TRUE(HasPen(framed, C(0xE4AD89)));
  EXPECT_TRUE(HasPen(framed, C(0x808080)));
}

TEST_F(GlowButtonTest, DisabledLooksAndText) {
  A->SetCaption("Off");
  A->SetEnabled(false);
  Calls off = RecordPaint(A);
  EXPECT_EQ(absDisabled, A->GetState());
  EXPECT_TRUE(HasSolid(off, A->GetAppearance()->GetColorDisabled()));
  EXPECT_TRUE(HasSolid(off, C(0x808080)));  // the caption's brush
  A->SetShowDisabled(false);
  Calls shown = RecordPaint(A);
  EXPECT_FALSE(HasSolid(shown, A->GetAppearance()->GetColorDisabled()));
  A->SetEnabled(true);
  RecordPaint(A);
  EXPECT_EQ(absUp, A->GetState());
}

TEST_F(GlowButtonTest, DefaultAndCancelThroughDialogKeys) {
  auto* edit = new TEdit(Form);
  edit->SetBounds(10, 120, 100, 22);
  edit->SetParent(Form);
  A->SetDefault(true);
  A->SetModalResult(mrOk);
  B->SetCancel(true);
  B->SetModalResult(mrCancel);
  PumpUntilIdle();
  edit->SetFocus();
  PumpUntilIdle();
  TestKeyPress(VK_RETURN);
  PumpUntilIdle();
  EXPECT_EQ(mrOk, Form->GetModalResult());
  ASSERT_EQ(1u, Clicks.size());
  EXPECT_EQ(A, Clicks[0]);
  TestKeyPress(VK_ESCAPE);
  PumpUntilIdle();
  EXPECT_EQ(mrCancel, Form->GetModalResult());
  ASSERT_EQ(2u, Clicks.size());
  EXPECT_EQ(B, Clicks[1]);
  // A shifted Enter is not the dialog's.
  TestKeyPress(VK_RETURN, tsShift);
  PumpUntilIdle();
  EXPECT_EQ(2u, Clicks.size());
}

// Space presses the focused button and clicks it once; Enter belongs to
// the focused glow button before the default one, and clicks a check
// button down as a click does.
TEST_F(GlowButtonTest, KeysClickTheFocusedButton) {
  A->SetDefault(true);
  B->SetTabStop(true);
  B->SetModalResult(mrOk);
  B->SetFocus();
  PumpUntilIdle();
  TestKeyDown(VK_SPACE);
  PumpUntilIdle();
  EXPECT_EQ(absDown, B->GetState());
  EXPECT_TRUE(B->GetMouseDownNow());
  TestKeyUp(VK_SPACE);
  PumpUntilIdle();
  EXPECT_EQ(absUp, B->GetState());
  EXPECT_EQ((std::vector<TZytGlowButton*>{B}), Clicks);
  EXPECT_EQ(mrOk, Form->GetModalResult());

  B->SetStyle(bsCheck);
  TestKeyPress(VK_RETURN);
  PumpUntilIdle();
  EXPECT_EQ((std::vector<TZytGlowButton*>{B, B}), Clicks);
  EXPECT_TRUE(B->GetDown());
}

// The menu pops up under the button's bottom-left corner (ddDown) or at
// its top-right corner (ddRight), from F4, the caption's accelerator or the
// dialog key of a button that is only a menu.
TEST_F(GlowButtonTest, DropDownMenuFromKeysAndCode) {
  int dropDowns = 0;
  A->OnDropDown = [&](TObject*) { ++dropDowns; };
  A->DoDropDown();  // no menu: nothing
  EXPECT_EQ(0, dropDowns);
  auto* menu = new TRecordingMenu(Form);
  A->SetDropDownMenu(menu);
  A->SetCaption("&Go");
  const TPoint o = A->ClientToScreen(TPoint(0, 0));
  TestKeyPress('G', tsAlt);
  PumpUntilIdle();
  A->SetDropDownDirection(ddRight);
  A->SetTabStop(true);
  A->SetFocus();
  PumpUntilIdle();
  TestKeyPress(VK_F4);
  PumpUntilIdle();
  EXPECT_EQ((std::vector<TPoint>{TPoint(o.x, o.y + 41), TPoint(o.x + 100, o.y)}), menu->At);
  EXPECT_EQ(2, dropDowns);
  EXPECT_EQ(absUp, A->GetState());
  EXPECT_TRUE(Clicks.empty());

  A->SetDropDownButton(true);
  A->SetDropDownSplit(false);
  A->InternalClick();
  EXPECT_EQ(3u, menu->At.size());
  A->SetDropDownSplit(true);  // split: the body clicks
  A->InternalClick();
  EXPECT_EQ(3u, menu->At.size());
  EXPECT_EQ(1u, Clicks.size());
  delete menu;
  EXPECT_EQ(nullptr, A->GetDropDownMenu());
}

// An autosized button in a small size state takes the glyph-left layout
// with the drop-down on the right, and gets back its own in the large one.
TEST_F(GlowButtonTest, SizeStatesKeepTheLargeLayout) {
  A->SetCaption("Cap");
  A->SetAutoSize(true);
  A->SetLayout(blGlyphTop);
  A->SetDropDownPosition(dpBottom);
  A->SetButtonSizeState(bsLabel);
  EXPECT_EQ(blGlyphLeft, A->GetLayout());
  EXPECT_EQ(dpRight, A->GetDropDownPosition());
  A->SetButtonSizeState(bsLarge);
  EXPECT_EQ(blGlyphTop, A->GetLayout());
  EXPECT_EQ(dpBottom, A->GetDropDownPosition());
  B->SetLayout(blGlyphTop);  // not autosized: kept
  B->SetButtonSizeState(bsGlyph);
  EXPECT_EQ(blGlyphTop, B->GetLayout());

  // The largest state is taken at once; the least only when above it.
  B->SetMinButtonSizeState(bsLabel);
  EXPECT_EQ(bsLabel, B->GetButtonSizeState());
  B->SetMinButtonSizeState(bsGlyph);
  B->SetMaxButtonSizeState(bsGlyph);
  EXPECT_EQ(bsGlyph, B->GetButtonSizeState());

  // The drop-down strip adds 14 to its side.
  int w = 0, h = 0, wb = 0, hb = 0;
  A->SetDropDownButton(false);
  A->GetButtonSize(bsLarge, w, h);
  A->SetDropDownButton(true);
  A->GetButtonSize(bsLarge, wb, hb);
  EXPECT_EQ(w, wb);
  EXPECT_EQ(h + 14, hb);
}

TEST_F(GlowButtonTest, AutoSizeMeasuresTheContent) {
  A->SetCaption("Autosized caption");
  A->SetAutoSize(true);
  PumpUntilIdle();
  int w = 0, h = 0;
  A->GetButtonSize(bsLarge, w, h);
  EXPECT_EQ(w, A->GetWidth());
  EXPECT_EQ(h, A->GetHeight());
  // The measured content plus Spacing * 3 + MarginHorz * 2 + 2.
  TBitmap bmp;
  bmp.SetSize(10, 10);
  TStringList notes;
  TBitmap tool;
  tool.SetSize(1, 1);
  int cw = 0, ch = 0;
  DrawGlowButton(bmp.GetCanvas(), TRect(0, 0, 10, 10), clWhite, clWhite, clWhite, clWhite, clWhite, ggVertical,
                 ggVertical, "Autosized caption", WideString(), A->GetFont(), nullptr, -1, true, blGlyphLeft, false,
                 false, true, false, dpRight, A->GetPicture(), 0, 0, aaClearType, &tool, 0, false, false,
                 bpStandalone, true, true, true, true, true, true, 2, StringTrimmingNone, &notes, A->GetNotesFont(),
                 false, cw, ch);
  EXPECT_EQ(cw + 2 * 3 + 1 * 2 + 2, A->GetWidth());
  EXPECT_EQ(ch + 2 * 2 + 1 * 2, A->GetHeight());
  const int plain = A->GetWidth();
  A->SetDropDownButton(true);
  PumpUntilIdle();
  EXPECT_EQ(plain + 14, A->GetWidth());

  // In the label state a line break becomes a blank.
  A->SetDropDownButton(false);
  A->SetCaption("One\\nTwo");
  A->SetButtonSizeState(bsLabel);
  Calls c = RecordPaint(A);
  bool oneLine = false;
  for (const auto& k : c) oneLine = oneLine || (k.Func == "GdipDrawString" && k.Text == "One Two");
  EXPECT_TRUE(oneLine);
  // The glyph state drops the caption.
  A->SetButtonSizeState(bsGlyph);
  Calls g = RecordPaint(A);
  for (const auto& k : g) EXPECT_NE("GdipDrawString", k.Func);
}

// A picture loaded in place resizes an autosized button as setting it does:
// 40 x 30 plus Spacing * 3 + MarginHorz * 2 + 2 by Spacing * 2 + MarginVert * 2.
TEST_F(GlowButtonTest, AutoSizeFollowsPicturesSetOrChangedInPlace) {
  const std::vector<Byte> Png = PngBytes(40, 30, 0xFF0000FF);
  for (bool Disabled : {false, true})
    for (bool InPlace : {false, true}) {
      SCOPED_TRACE(std::string(Disabled ? "disabled picture" : "picture") + (InPlace ? " loaded in place" : " set"));
      TZytGlowButton* Btn = Make(10, 60);
      Btn->SetCaption("");
      Btn->SetEnabled(!Disabled);
      Btn->SetAutoSize(true);
      PumpUntilIdle();
      TMemoryStream Ms;
      Ms.Write(Png.data(), static_cast<int>(Png.size()));
      Ms.SetPosition(0);
      TGDIPPicture Source;
      TGDIPPicture* Target = InPlace ? (Disabled ? Btn->GetDisabledPicture() : Btn->GetPicture()) : &Source;
      Target->LoadFromStream(&Ms);
      if (!InPlace) Disabled ? Btn->SetDisabledPicture(&Source) : Btn->SetPicture(&Source);
      PumpUntilIdle();
      EXPECT_EQ(50, Btn->GetWidth());
      EXPECT_EQ(36, Btn->GetHeight());
      delete Btn;
    }
}

TEST_F(GlowButtonTest, ShortCutHintPositions) {
  A->SetShortCutHint("Q");
  struct Case {
    TShortCutHintPos Pos;
    int Left, Top;  // in terms of X, Y, W, H, w, h below
  };
  A->ShowShortCutHint();
  PumpUntilIdle();
  TShortCutHintWindow* hint = A->GetShortCutHintWindow();
  ASSERT_NE(nullptr, hint);
  const TPoint o = A->ClientToScreen(TPoint(0, 0));
  const int X = o.x, Y = o.y, W = 100, H = 41, w = hint->GetWidth(), h = hint->GetHeight();
  const std::vector<Case> cases = {
      {shpLeft, X + 6, Y + (H - h) / 2},           {shpTop, X + (W - w) / 2, Y - h / 2},
      {shpAuto, X + (W - w) / 2, Y - h / 2},       {shpRight, X + W - w / 2, Y + (H - h) / 2},
      {shpBottom, X + (W - w) / 2, Y + H - h / 2}, {shpCenter, X + (W - w) / 2, Y + (H - h) / 2},
      {shpTopRight, X + W - w + 1, Y - h / 2},     {shpAboveTopLeft, X + 6, Y - h},
      {shpBottomRight, X + W - w + 1, Y + H - h / 2}, {shpBelowBottomCenter, X + (W - w) / 2, Y + H},
      {shpBelowBottomRight, X + W - w + 1, Y + H},    {shpTopLeft, X + 6, Y - h / 2},
      {shpAboveTop, X + (W - w) / 2, Y - h},          {shpAboveTopRight, X + W - w + 1, Y - h},
      {shpBottomLeft, X + 6, Y + H - h / 2},          {shpBelowBottom, X + (W - w) / 2, Y + H},
      {shpBelowBottomLeft, X + 6, Y + H},
  };
  for (const auto& k : cases) {
    A->SetShortCutHintPos(k.Pos);
    A->ShowShortCutHint();
    PumpUntilIdle();
    EXPECT_EQ(k.Left, hint->GetLeft()) << k.Pos;
    EXPECT_EQ(k.Top, hint->GetTop()) << k.Pos;
  }
  // The event decides last, and is told the size state.
  A->SetShortCutHintPos(shpTop);
  TButtonSizeState told = bsGlyph;
  A->OnGetShortCutHintPos = [&](TObject*, TButtonSizeState S, TShortCutHintPos& P) {
    told = S;
    P = shpBelowBottomLeft;
  };
  A->ShowShortCutHint();
  EXPECT_EQ(bsLarge, told);
  EXPECT_EQ(X + 6, hint->GetLeft());
  EXPECT_EQ(Y + H, hint->GetTop());
}

TEST_F(GlowButtonTest, AssignNotificationAndActionLink) {
  auto* images = new TImageList(Form);
  A->SetImages(images);
  A->SetImageIndex(0);
  A->SetCaption("Source");
  A->SetSpacing(5);
  A->SetRounded(false);
  A->SetFocusType(ftHotBorder);
  A->SetShortCutHintPos(shpBottomLeft);
  A->GetNotes()->Add("note");
  B->Assign(A);
  EXPECT_EQ("Source", B->GetCaption());
  EXPECT_EQ(images, B->GetImages());
  EXPECT_EQ(0, B->GetImageIndex());
  EXPECT_EQ(5, B->GetSpacing());
  EXPECT_FALSE(B->GetRounded());
  EXPECT_EQ(ftHotBorder, B->GetFocusType());
  EXPECT_EQ(shpBottomLeft, B->GetShortCutHintPos());
  EXPECT_EQ(1, B->GetNotes()->GetCount());
  B->Assign(Form);  // not a glow button: nothing
  EXPECT_EQ("Source", B->GetCaption());
  // A target with lists of its own gets copies of the source's images in them.
  {
    TBitmap picture;
    picture.SetSize(32, 16);
    images->Add(&picture, nullptr);
    auto* hot = new TImageList(Form);
    A->SetHotImages(hot);
    hot->Add(&picture, nullptr);
    TZytGlowButton target(nullptr);
    TImageList own(nullptr), ownHot(nullptr), ownDisabled(nullptr);
    target.SetImages(&own);
    target.SetHotImages(&ownHot);
    target.SetDisabledImages(&ownDisabled);
    target.Assign(A);
    EXPECT_EQ(&own, target.GetImages());
    EXPECT_EQ(&ownHot, target.GetHotImages());
    EXPECT_EQ(&ownDisabled, target.GetDisabledImages());  // the source has none: kept
    EXPECT_EQ(2, own.GetCount());
    EXPECT_EQ(2, ownHot.GetCount());
    images->Clear();
    EXPECT_EQ(2, own.GetCount());  // copies, not the source's list
    A->SetHotImages(nullptr);
    delete hot;
  }
  delete images;
  EXPECT_EQ(nullptr, A->GetImages());
  EXPECT_EQ(nullptr, B->GetImages());
  PumpUntilIdle();  // paints without the list

  auto* action = new TAction(Form);
  action->SetCaption("Act");
  action->SetGroupIndex(3);
  B->SetAction(action);
  EXPECT_EQ("Act", B->GetCaption());
  EXPECT_EQ(3, B->GetGroupIndex());
  action->SetChecked(true);
  EXPECT_TRUE(B->GetDown());
  action->SetChecked(false);
  EXPECT_TRUE(B->GetDown());  // a group keeps one down unless all may be up
  B->SetAllowAllUp(true);
  action->SetChecked(true);
  action->SetChecked(false);
  EXPECT_FALSE(B->GetDown());
}

// A grouped button whose action is gone, taken off or freed, toggles and
// groups on its own again: nothing of the old link holds its clicks back.
TEST_F(GlowButtonTest, GroupWorksAgainOnceTheActionIsGone) {
  for (bool Freed : {false, true}) {
    SCOPED_TRACE(Freed ? "action freed" : "action taken off");
    auto* action = new TAction(Form);
    action->SetGroupIndex(1);
    A->SetGroupIndex(1);
    B->SetGroupIndex(1);
    A->SetAction(action);
    action->SetCaption("Act");  // the link looks at the action again
    if (Freed)
      delete action;
    else
      A->SetAction(nullptr);
    A->SetAllowAllUp(true);
    A->SetDown(false);
    B->SetDown(true);
    ClickOn(A);
    EXPECT_TRUE(A->GetDown());
    EXPECT_FALSE(B->GetDown());
    B->SetDown(true);
    A->SetDown(true);
    EXPECT_FALSE(B->GetDown());
    if (!Freed) delete action;
    A->SetDown(false);
    B->SetDown(false);
  }
}

}  // namespace
