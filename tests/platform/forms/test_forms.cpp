// Forms and the application: focus tracking with CM_EXIT/CM_ENTER, dialog
// keys, key preview, the modal loop, loading, hints, the timer and the
// client size under the desktop's frame.
#include <memory>

#include "platform/windows/winhostframe.h"
#include "platform/windows/winmetrics.h"
#include "tests/platform/forms/test_controls_support.h"

// The FocusTest fixture puts two edits on the form and a panel between them that holds inner. The
// panel is not a tab stop, so any focus move into or out of inner also crosses the panel's place
// in the parent chain.
class FocusTest : public FrameworkTest {
protected:
  // The controls are added before ShowForm, so every test starts with a shown form that already
  // holds all four.
  void SetUp() override {
    FrameworkTest::SetUp();
    edit1 = Add("edit1", TRect(10, 10, 100, 30));
    panel = Add("panel", TRect(10, 50, 200, 150));
    // Because of this, Tab passes through the panel to inner. SetFocus on the panel still works,
    // which the last focus case and the hide/disable test rely on.
    panel->SetTabStop(false);
    inner = Add("inner", TRect(5, 5, 80, 25), panel);
    edit2 = Add("edit2", TRect(10, 200, 100, 220));
    ShowForm();
  }
  // These are filled in SetUp. The name each control is given becomes the first word of its log
  // lines, as in "edit1 CM_EXIT".
  TLogControl *edit1{}, *panel{}, *inner{}, *edit2{};
};

// In every expected list, WM_KILLFOCUS on the old control comes before WM_SETFOCUS on the new one.
// Then CM_EXIT runs from the innermost control outward, and CM_ENTER runs from the outermost
// inward, each only for controls whose chain membership changes. For example, inner to edit2 exits
// inner and then panel, because the panel no longer contains the focus.
TEST_F(FocusTest, FocusChangeSendsExitAndEnterAlongTheParentChains) {
  struct TCase {
    TLogControl* From;
    TLogControl* To;
    Lines Expected;
  };
  const TCase cases[] = {
      {edit1, edit2, {"edit1 WM_KILLFOCUS edit2", "edit2 WM_SETFOCUS edit1", "edit1 CM_EXIT", "edit2 CM_ENTER"}},
      {edit1, inner,
       {"edit1 WM_KILLFOCUS inner", "inner WM_SETFOCUS edit1", "edit1 CM_EXIT", "panel CM_ENTER", "inner CM_ENTER"}},
      {inner, edit2,
       {"inner WM_KILLFOCUS edit2", "edit2 WM_SETFOCUS inner", "inner CM_EXIT", "panel CM_EXIT", "edit2 CM_ENTER"}},
      // To the parent: the parent was entered already.
      {inner, panel, {"inner WM_KILLFOCUS panel", "panel WM_SETFOCUS inner", "inner CM_EXIT"}},
  };
  for (const TCase& t : cases) {
    SCOPED_TRACE(t.To->GetName());
    t.From->SetFocus();
    // Watch is called after From already has focus, so the expected lines cover only the move to
    // To.
    Watch({WM_SETFOCUS, WM_KILLFOCUS, CM_ENTER, CM_EXIT});
    t.To->SetFocus();
    EXPECT_EQ(t.Expected, Log.Log);
    // The form, the screen and the control must all agree on the new focus.
    EXPECT_EQ(t.To, Form->GetActiveControl());
    EXPECT_EQ(t.To, Screen->GetActiveControl());
    EXPECT_TRUE(t.To->Focused());
  }
}

// The checks run straight after the action, with no pumping, so the move to the panel has to
// happen synchronously. The panel gets no CM_ENTER because it was already on inner's chain.
TEST_F(FocusTest, HidingOrDisablingTheFocusedControlMovesFocusToItsParentAtOnce) {
  struct TCase {
    const char* Name;
    std::function<void(TLogControl*)> Act;
  };
  const TCase cases[] = {
      {"hide", [](TLogControl* c) { c->SetVisible(false); }},
      {"disable", [](TLogControl* c) { c->SetEnabled(false); }},
  };
  for (const TCase& t : cases) {
    SCOPED_TRACE(t.Name);
    // Each case undoes the previous one, which left inner hidden or disabled, and then refocuses
    // it.
    inner->SetVisible(true);
    inner->SetEnabled(true);
    inner->SetFocus();
    int exits = 0;
    // Counting exits shows that the CM_EXIT reaches the OnExit event exactly once.
    inner->OnExit = [&](TObject*) { ++exits; };
    Watch({WM_SETFOCUS, WM_KILLFOCUS, CM_ENTER, CM_EXIT});
    t.Act(inner);
    EXPECT_EQ((Lines{"inner WM_KILLFOCUS panel", "panel WM_SETFOCUS inner", "inner CM_EXIT"}), Log.Log);
    EXPECT_EQ(1, exits);
    EXPECT_TRUE(panel->Focused());
    EXPECT_EQ(panel, Form->GetActiveControl());
    // The handler is cleared because it captures this iteration's local exits.
    inner->OnExit = nullptr;
  }
}

// A SetFocus issued inside WM_KILLFOCUS takes over the move. WM_SETFOCUS goes to inner with edit1
// as the previous window, edit2 gets nothing, and exit/enter are worked out between edit1 and
// inner.
TEST_F(FocusTest, SetFocusInsideKillFocusWinsAndTheOvertakenTargetHearsNothing) {
  edit1->SetFocus();
  // once limits the redirect to the first WM_KILLFOCUS edit1 receives.
  bool once = true;
  edit1->Hook = [&](TMessage& M) {
    if (M.Msg == WM_KILLFOCUS && once) {
      once = false;
      inner->SetFocus();  // validation reopening an editor, say
    }
    return false;
  };
  Watch({WM_SETFOCUS, WM_KILLFOCUS, CM_ENTER, CM_EXIT});
  edit2->SetFocus();
  EXPECT_EQ((Lines{"edit1 WM_KILLFOCUS edit2", "inner WM_SETFOCUS edit1", "edit1 CM_EXIT", "panel CM_ENTER",
                   "inner CM_ENTER"}),
            Log.Log);
  EXPECT_TRUE(inner->Focused());
  EXPECT_EQ(inner, Form->GetActiveControl());
}

// Each case gives Start a dialog code, focuses it, presses Tab and pumps. With the order edit2,
// edit1, inner, Tab from inner wraps back to edit2, and Shift+Tab from edit1 goes back to edit2.
// DLGC_WANTALLKEYS without DLGC_WANTTAB does not keep Tab, so focus still moves to inner.
TEST_F(FocusTest, TabMovesFocusInTabOrderUnlessTheControlWantsIt) {
  edit2->SetTabOrder(0);  // tab order: edit2, edit1, panel(not a stop): inner
  struct TCase {
    const char* Name;
    TLogControl* Start;
    unsigned Shift;
    LRESULT DlgCode;
    TLogControl* Focus;
    Lines Keys;
  };
  const TCase cases[] = {
      {"tab", edit2, tsNone, 0, edit1, {}},
      {"tab into container", edit1, tsNone, 0, inner, {}},
      {"tab wraps", inner, tsNone, 0, edit2, {}},
      {"shift+tab", edit1, tsShift, 0, edit2, {}},
      {"wants tab", edit1, tsNone, DLGC_WANTTAB, edit1, {"edit1 WM_KEYDOWN 9", "edit1 WM_CHAR 9", "edit1 WM_KEYUP 9"}},
      {"wants all keys only", edit1, tsNone, DLGC_WANTALLKEYS, inner, {}},
  };
  for (const TCase& t : cases) {
    SCOPED_TRACE(t.Name);
    // The code is reset at the end of the case, so each case sees only its own DlgCode.
    t.Start->DlgCode = t.DlgCode;
    t.Start->SetFocus();
    Watch({WM_KEYDOWN, WM_CHAR, WM_KEYUP});
    TestKeyPress(VK_TAB, t.Shift);
    PumpUntilIdle();
    EXPECT_TRUE(t.Focus->Focused()) << Form->GetActiveControl()->GetName();
    // The consumed key leaves only its key-up for the new control.
    Lines expected = t.Keys, tabLines;
    // When focus moved, the Tab key-down was used up for navigation, so only the key-up reaches
    // the control that now has focus.
    if (expected.empty()) expected = {t.Focus->GetName() + " WM_KEYUP 9"};
    // Only VK_TAB lines (value 9) are kept. Shift+Tab also logs VK_SHIFT lines ending in 16, and
    // this filter drops them.
    for (const std::string& l : Log.Log)
      if (l.ends_with(" 9")) tabLines.push_back(l);
    EXPECT_EQ(expected, tabLines);
    t.Start->DlgCode = 0;
  }
  // Hidden and disabled controls are skipped.
  inner->SetVisible(false);
  edit2->SetEnabled(false);
  // With inner hidden and edit2 disabled, edit1 is the only tab stop left (the panel is not one),
  // so Tab from it lands back on it.
  edit1->SetFocus();
  TestKeyPress(VK_TAB);
  PumpUntilIdle();
  EXPECT_TRUE(edit1->Focused());
}

namespace {

// A control that takes Enter and Esc when they go round the form, as
// default and cancel buttons do.
class TDefaultButton : public TCustomControl {
public:
  using TCustomControl::TCustomControl;
  // Out must be set before any dialog key arrives, because Dispatch writes through it directly.
  Lines* Out = nullptr;
  // CM_DIALOGKEY for Return or Escape is claimed with Result 1 and returned before the base class
  // sees it. Every other message goes on to TCustomControl::Dispatch.
  void Dispatch(TMessage& M) override {
    if (M.Msg == CM_DIALOGKEY && (M.WParam == VK_RETURN || M.WParam == VK_ESCAPE)) {
      Out->push_back(M.WParam == VK_RETURN ? "default" : "cancel");
      M.Result = 1;
      return;
    }
    TCustomControl::Dispatch(M);
  }
};

}  // namespace

// Enter and Escape pressed in edit1 are first offered around the form as dialog keys. The button
// claims them, so edit1 logs neither WM_KEYDOWN nor WM_CHAR. Once edit1 answers CM_WANTSPECIALKEY
// for Return, the key stays in edit1 and the button hears nothing.
TEST_F(FocusTest, EnterAndEscapeGoToTheButtonsUnlessTheControlAsksForThem) {
  Lines out;
  auto* button = new TDefaultButton(Form);
  button->Out = &out;
  button->SetBounds(300, 10, 60, 20);
  button->SetParent(Form);
  edit1->SetFocus();
  Watch({WM_KEYDOWN, WM_CHAR});
  TestKeyPress(VK_RETURN);
  TestKeyPress(VK_ESCAPE);
  PumpUntilIdle();
  EXPECT_EQ((Lines{"default", "cancel"}), out);
  // Only key-down and char are watched, so the key-ups that edit1 may still get do not show up
  // here.
  EXPECT_TRUE(Log.Log.empty());
  // CM_WANTSPECIALKEY or DLGC_WANTALLKEYS keep them in the control.
  out.clear();
  edit1->Hook = [](TMessage& M) {
    if (M.Msg == CM_WANTSPECIALKEY && M.WParam == VK_RETURN) {
      M.Result = 1;
      return true;
    }
    return false;
  };
  // With DlgCode at 0, only the hook's CM_WANTSPECIALKEY answer can keep Return. The log was empty
  // above and Watch is not called again, so it now holds only this Return's lines.
  edit1->DlgCode = 0;
  TestKeyPress(VK_RETURN);
  PumpUntilIdle();
  EXPECT_TRUE(out.empty());
  EXPECT_EQ((Lines{"edit1 WM_KEYDOWN 13", "edit1 WM_CHAR 13"}), Log.Log);
}

// With KeyPreview set, the form's OnKeyDown and OnKeyPress run before edit1's. 'A' without Shift
// gives key 65 and character 97. For Shift+B, the form zeroes key 66 so edit1 never gets it, but
// the character 66 was already produced and still reaches both. Ctrl+C gives character 3, which is
// 67 minus 64.
TEST_F(FocusTest, KeyPreviewSeesKeysFirstAndACharFollowsASwallowedKeyDown) {
  Lines out;
  Form->SetKeyPreview(true);
  WORD formKey = 0;
  Form->OnKeyDown = [&](TObject*, WORD& Key, TShiftState) {
    out.push_back("form down " + std::to_string(Key));
    // formKey is 0 until the second press, so the first press passes through untouched.
    if (Key == formKey) Key = 0;
  };
  Form->OnKeyPress = [&](TObject*, char16_t& Key) { out.push_back("form press " + std::to_string(Key)); };
  edit1->OnKeyDown = [&](TObject*, WORD& Key, TShiftState) { out.push_back("edit down " + std::to_string(Key)); };
  edit1->OnKeyPress = [&](TObject*, char16_t& Key) { out.push_back("edit press " + std::to_string(Key)); };
  edit1->SetFocus();
  TestKeyPress('A');
  PumpUntilIdle();
  EXPECT_EQ((Lines{"form down 65", "edit down 65", "form press 97", "edit press 97"}), out);
  // The form swallows the key-down; the character was made before.
  out.clear();
  formKey = 'B';
  TestKeyPress('B', tsShift);
  PumpUntilIdle();
  EXPECT_EQ((Lines{"form down 16", "edit down 16", "form down 66", "form press 66", "edit press 66"}), out);
  // Without preview the control hears alone; Ctrl+C gives char 3.
  out.clear();
  Form->SetKeyPreview(false);
  TestKeyPress('C', tsCtrl);
  PumpUntilIdle();
  EXPECT_EQ((Lines{"edit down 17", "edit down 67", "edit press 3"}), out);
}

// The injected Y down/up pair stays queued until ShowModal's own loop delivers it to the dialog's
// active control. That control's OnKeyDown sets mrYes, which ends the loop. The dialog is then
// hidden, closed once and unowned, and the form is enabled and active again.
TEST_F(FrameworkTest, ShowModalRunsItsOwnLoopUntilModalResultAndReenablesTheOwner) {
  ShowForm();
  auto* dialog = new TForm(nullptr);
  dialog->SetFormBorderStyle(bsDialog);
  dialog->SetBounds(150, 150, 200, 100);
  auto* edit = new TLogControl(dialog, dialog, "answer", &Log, TRect(10, 10, 100, 30));
  // The edit is made the active control before showing, so the queued key goes to it.
  dialog->SetActiveControl(edit);
  edit->OnKeyDown = [&](TObject*, WORD& Key, TShiftState) {
    if (Key == 'Y') dialog->SetModalResult(mrYes);
  };
  bool ownerDisabled = false;
  HWND lentOwner = nullptr;
  // OnShow records the owner window the dialog has while it is up.
  dialog->OnShow = [&](TObject*) {
    ownerDisabled = true;
    lentOwner = GetWindow(dialog->GetHandle(), GW_OWNER);
  };
  int closes = 0;
  dialog->OnClose = [&](TObject*, TCloseAction&) { ++closes; };
  // The key is queued now (not pumped) and reaches the dialog's focused
  // control from the modal loop.
  for (bool down : {true, false}) {
    TKeyInput k;
    k.Vk = 'Y';
    k.Down = down;
    InjectKey(k);
  }
  TModalResult r = dialog->ShowModal();
  EXPECT_EQ(mrYes, r);
  EXPECT_TRUE(ownerDisabled);
  EXPECT_EQ(1, closes);
  EXPECT_FALSE(dialog->GetVisible());
  EXPECT_TRUE(IsWindowEnabled(Form->GetHandle()));
  EXPECT_EQ(Form->GetHandle(), GetActiveWindow());
  // Owned by the window it was opened from while it was up, so the desktop
  // kept it in front; free again afterwards.
  EXPECT_EQ(Form->GetHandle(), lentOwner);
  EXPECT_EQ(nullptr, GetWindow(dialog->GetHandle(), GW_OWNER));
  EXPECT_THROW(Form->ShowModal(), EInvalidOperation);  // already visible
  // The dialog was created with no owner component, so the test deletes it itself.
  delete dialog;
}

// The border style and icons give the frame's buttons and whether it sizes.
TEST_F(FrameworkTest, BorderStyleAndIconsMakeTheFrameStyle) {
  // Only these four style bits are compared. For example, bsSizeable without biSystemMenu keeps
  // just WS_THICKFRAME, bsDialog keeps only WS_SYSMENU, and bsNone keeps none of them.
  constexpr DWORD kButtons = WS_SYSMENU | WS_MINIMIZEBOX | WS_MAXIMIZEBOX | WS_THICKFRAME;
  struct TCase {
    TFormBorderStyle Style;
    TBorderIcons Icons;
    DWORD Want;
  } cases[] = {
      {bsSizeable, biSystemMenu | biMinimize | biMaximize, kButtons},
      {bsSizeable, biSystemMenu | biMinimize, WS_SYSMENU | WS_MINIMIZEBOX | WS_THICKFRAME},
      {bsSizeable, biMinimize | biMaximize, WS_THICKFRAME},  // no system menu, no buttons
      {bsSingle, biSystemMenu | biMaximize, WS_SYSMENU | WS_MAXIMIZEBOX},
      {bsDialog, biSystemMenu | biMinimize | biMaximize, WS_SYSMENU},
      {bsToolWindow, biSystemMenu | biMinimize, WS_SYSMENU},
      {bsNone, biSystemMenu | biMinimize | biMaximize, 0},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(std::to_string(c.Style) + " " + std::to_string(c.Icons));
    auto* f = new TForm(nullptr);
    f->SetFormBorderStyle(c.Style);
    f->SetBorderIcons(c.Icons);
    EXPECT_EQ(c.Want, static_cast<DWORD>(GetWindowLongA(f->GetHandle(), GWL_STYLE)) & kButtons);
    delete f;
  }
  TForm plain(nullptr);
  // A new form starts with all three border icons.
  EXPECT_EQ(biSystemMenu | biMinimize | biMaximize, plain.GetBorderIcons());
  plain.HandleNeeded();
  plain.SetBorderIcons(biSystemMenu);  // the window is made anew
  EXPECT_EQ(0u, static_cast<DWORD>(GetWindowLongA(plain.GetHandle(), GWL_STYLE)) & WS_MAXIMIZEBOX);
}

namespace {

// This child records whether csLoading was set while the form was being constructed, and counts
// the Loaded calls it receives.
class TLoadingChild : public TCustomControl {
public:
  using TCustomControl::TCustomControl;
  bool LoadingInConstructor = false;
  int LoadedCalls = 0;
  void Loaded() override {
    TCustomControl::Loaded();
    ++LoadedCalls;
  }
};

class TBuiltForm : public TForm {
public:
  // The child is created, checked for csLoading, parented and aligned entirely inside the form's
  // constructor. The test expects csLoading to be set at that point.
  explicit TBuiltForm(TComponent* Owner) : TForm(Owner) {
    Child = new TLoadingChild(this);
    Child->LoadingInConstructor = Child->HasState(csLoading);
    Child->SetParent(this);
    Child->SetAlign(alClient);
  }
  TLoadingChild* Child;
};

}  // namespace

// After CreateForm returns, csLoading is clear on the form and its child, Loaded has run once, and
// the form is the main form. A later Show does not run Loaded again. The alClient child fills the
// client width, and deleting the form clears the main form.
TEST_F(FrameworkTest, FormBuiltInCodeLoadsThenRunsLoadedOnce) {
  TBuiltForm* built = nullptr;
  Application->CreateForm(built);
  ASSERT_NE(nullptr, built);
  EXPECT_TRUE(built->Child->LoadingInConstructor);
  EXPECT_FALSE(built->HasState(csLoading));
  EXPECT_FALSE(built->Child->HasState(csLoading));
  EXPECT_EQ(1, built->Child->LoadedCalls);
  EXPECT_EQ(built, static_cast<TBuiltForm*>(Application->GetMainForm()));
  built->Show();  // loading is not repeated
  EXPECT_EQ(1, built->Child->LoadedCalls);
  EXPECT_EQ(built->GetClientWidth(), built->Child->GetWidth());
  delete built;
  EXPECT_EQ(nullptr, Application->GetMainForm());
}

namespace {

// This class adds nothing. It exists only so the dynamic_cast further down can tell the control's
// chosen hint class apart.
class TMarkedHint : public THintWindow {
public:
  using THintWindow::THintWindow;
};

}  // namespace

// In "Short|Long text", the part before the bar goes into the hint window and the part after it
// becomes Application's hint. CM_HINTSHOW has not come at 400 ms but has by 600 ms. The hook
// copies the offered THintInfo, whose CursorPos is in the control's client coordinates (20,30). In
// the second round it swaps in another window class and text.
TEST_F(FrameworkTest, HintShowsAfterThePauseThroughCmHintShowAndCancels) {
  TLogControl* c = Add("cell", TRect(10, 10, 110, 60));
  c->SetHint("Short|Long text");
  c->SetShowHint(true);
  THintInfo seen;
  bool useMarked = false;
  c->Hook = [&](TMessage& M) {
    if (M.Msg == CM_HINTSHOW) {
      // LParam carries the THintInfo the control may edit. seen keeps the values as they were
      // offered, before any changes.
      auto* info = reinterpret_cast<THintInfo*>(M.LParam);
      seen = *info;
      if (useMarked) {
        info->HintWindowClass = &NewHintWindow<TMarkedHint>;
        info->HintStr = "Changed";
      }
    }
    return false;
  };
  ShowForm();
  TestMouseMove(ClientPointToScreen(c->GetHandle(), 20, 30));
  PumpUntilIdle();
  AdvanceTestClock(400);
  EXPECT_EQ(nullptr, seen.HintControl);
  AdvanceTestClock(200);
  EXPECT_EQ(c, seen.HintControl);
  EXPECT_EQ(20, seen.CursorPos.x);
  EXPECT_EQ(30, seen.CursorPos.y);
  EXPECT_EQ("Short", seen.HintStr);
  THintWindow* hint = Application->GetHintWindow();
  ASSERT_NE(nullptr, hint);
  EXPECT_TRUE(hint->IsHintShowing());
  EXPECT_EQ("Short", hint->GetText());
  EXPECT_EQ("Long text", Application->GetHint());
  Application->CancelHint();
  EXPECT_FALSE(hint->IsHintShowing());
  // The control picks another window class and text.
  useMarked = true;
  TestMouseMove(ClientPointToScreen(c->GetHandle(), 25, 30));
  PumpUntilIdle();
  AdvanceTestClock(600);
  ASSERT_NE(nullptr, dynamic_cast<TMarkedHint*>(Application->GetHintWindow()));
  EXPECT_EQ("Changed", Application->GetHintWindow()->GetText());
  EXPECT_TRUE(Application->GetHintWindow()->IsHintShowing());
  // It hides by itself after the hide pause.
  AdvanceTestClock(static_cast<DWORD>(Application->GetHintHidePause()) + 100);
  EXPECT_FALSE(Application->GetHintWindow()->IsHintShowing());
  Application->CancelHint();
}

// A hint sized by CalcHintRect shows its whole text on one line, drawn over
// the hint colour (no opaque text background, nothing cut at the bottom).
TEST_F(FrameworkTest, HintWindowPaintsItsWholeTextOverTheHintColour) {
  // CalcHintRect with a width limit of 400 sizes the window for the text. The rectangle is then
  // moved to 50,50 before activation.
  THintWindow hint(nullptr);
  const AnsiString text = "Тариф для строки 7";
  TRect r = hint.CalcHintRect(400, text, nullptr);
  OffsetRect(&r, 50, 50);
  hint.ActivateHint(r, text);
  PumpUntilIdle();
  HBITMAP bmp = ComposeWindowBitmap(hint.GetHandle());
  ASSERT_NE(nullptr, bmp);
  int w = 0, h = 0, stride = 0;
  const std::uint32_t* bits = GdiBitmapBits(bmp, &w, &h, &stride);
  ASSERT_NE(nullptr, bits);
  const std::uint32_t back = static_cast<std::uint32_t>(ColorToRGB(clInfoBk));
  // This swaps red and blue so the pixel compares in the same byte order as ColorToRGB's value.
  // For example, red stored as 0xFF0000 becomes 0x0000FF.
  const auto Pixel = [&](int x, int y) {
    const std::uint32_t p = bits[y * stride + x] & 0xFFFFFF;  // 0xRRGGBB
    return static_cast<std::uint32_t>(((p & 0xFF) << 16) | (p & 0xFF00) | ((p >> 16) & 0xFF));
  };
  int whites = 0, inkRight = 0, inkLowRows = 0;
  // The loops skip the one-pixel edge. White counts as a fault only when the hint colour is not
  // white. Ink is any pixel that is neither the hint colour nor white. For w = 200, ink at x above
  // 150 shows the last word is still on the line, and ink below half the height shows the lower
  // halves of the glyphs.
  for (int y = 1; y < h - 1; ++y)
    for (int x = 1; x < w - 1; ++x) {
      const std::uint32_t p = Pixel(x, y);
      if (p == 0xFFFFFF && back != 0xFFFFFF) ++whites;
      const bool ink = p != back && p != 0xFFFFFF;
      if (ink && x > w * 3 / 4) ++inkRight;
      if (ink && y > h / 2) ++inkLowRows;
    }
  DeleteObject(bmp);
  EXPECT_EQ(whites, 0);
  EXPECT_GT(inkRight, 0) << "the last word stays on the line";
  EXPECT_GT(inkLowRows, 0) << "the lower half of the glyphs shows";
  hint.ReleaseHandle();
}

// At 100 ms, 350 ms gives ticks at 100, 200 and 300. Changing to 200 at 370 ms moves the next tick
// to 570 ms, so 520 ms has none and 570 ms has the fourth. Re-enabling also restarts the count:
// 199 ms gives none, 200 ms gives one. The throwing handler over 400 ms ticks twice, and each
// exception adds one recorded message box.
TEST_F(FrameworkTest, TimerFiresOnTheTestClockAndRestartsWhenChanged) {
  auto* timer = new TTimer(Form);
  int ticks = 0;
  timer->SetInterval(100);
  timer->SetOnTimer([&](TObject*) { ++ticks; });
  AdvanceTestClock(350);
  EXPECT_EQ(3, ticks);
  // A new interval starts counting again from now.
  AdvanceTestClock(20);
  timer->SetInterval(200);
  AdvanceTestClock(150);
  EXPECT_EQ(3, ticks);
  AdvanceTestClock(50);
  EXPECT_EQ(4, ticks);
  timer->SetEnabled(false);
  AdvanceTestClock(1000);
  EXPECT_EQ(4, ticks);
  timer->SetEnabled(true);
  AdvanceTestClock(199);
  EXPECT_EQ(4, ticks);
  AdvanceTestClock(1);
  EXPECT_EQ(5, ticks);
  // An exception in OnTimer is reported and the timer goes on.
  TestScriptMessageBoxes({});
  timer->SetOnTimer([&](TObject*) {
    ++ticks;
    throw Exception("timer failed");
  });
  AdvanceTestClock(400);
  EXPECT_EQ(7, ticks);
  EXPECT_EQ(2u, TestRecordedMessageBoxes().size());
}

// Once Screen's cursor is set, it shows at once and keeps winning over the control's IBeam on the
// next move. Setting it back to crDefault brings the control's cursor back on the following move.
TEST_F(FrameworkTest, ScreenCursorOverridesControlCursorsOnTheNextMove) {
  TLogControl* c = Add("cell", TRect(10, 10, 110, 60));
  c->SetCursor(crIBeam);
  ShowForm();
  POINT p = ClientPointToScreen(c->GetHandle(), 5, 5);
  TestMouseMove(p);
  PumpUntilIdle();
  EXPECT_EQ(IDC_IBEAM, TestCurrentCursorId());
  Screen->SetCursor(crHSplit);
  EXPECT_EQ(FrameworkCursorId(crHSplit), TestCurrentCursorId());
  TestMouseMove(POINT{p.x + 1, p.y});
  PumpUntilIdle();
  EXPECT_EQ(Screen->GetCursors(crHSplit), TestCurrentCursor());
  Screen->SetCursor(crDefault);
  TestMouseMove(p);
  PumpUntilIdle();
  EXPECT_EQ(IDC_IBEAM, TestCurrentCursorId());
  // The point at x = -50 lies outside the screen. By default the lookup gives Monitors(0), and
  // with mdNull it gives no monitor.
  EXPECT_EQ(Screen->Monitors(0), Screen->MonitorFromPoint(TPoint(-50, 10)));
  EXPECT_EQ(nullptr, Screen->MonitorFromPoint(TPoint(-50, 10), mdNull));
}

// A form centred on the screen is centred on the screen the host has, not on
// a fixed size; the work-area metric follows the host's work area.
TEST_F(FrameworkTest, ScreenCentredFormIsCentredOnTheHostScreen) {
  struct Case {
    RECT Screen, Work;
  };
  // The first work area loses 30 rows at the bottom, and the second loses 24 at the top.
  const Case Cases[] = {{RECT{0, 0, 1280, 1024}, RECT{0, 0, 1280, 994}}, {RECT{0, 0, 800, 600}, RECT{0, 24, 800, 600}}};
  for (const Case& K : Cases) {
    SCOPED_TRACE(K.Screen.right);
    SetScreenMetrics(K.Screen, K.Work);
    EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN), K.Screen.right);
    EXPECT_EQ(GetSystemMetrics(SM_CYSCREEN), K.Screen.bottom);
    RECT work{};
    ASSERT_TRUE(SystemParametersInfoA(SPI_GETWORKAREA, 0, &work, 0));
    EXPECT_TRUE(EqualRect(&work, &K.Work));
    auto* Centred = new TForm(nullptr);
    Centred->SetBounds(0, 0, 300, 200);
    Centred->SetPosition(poScreenCenter);
    Centred->Show();
    PumpUntilIdle();
    RECT w{};
    GetWindowRect(Centred->GetHandle(), &w);
    // Centring uses the whole screen, not the work area. A 300 by 200 form on 1280 by 1024 sits at
    // 490,412, with its middle at 640,512. On 800 by 600 its middle y is 300, even though the work
    // area starts at 24.
    EXPECT_EQ(w.left + (w.right - w.left) / 2, K.Screen.right / 2);
    EXPECT_EQ(w.top + (w.bottom - w.top) / 2, K.Screen.bottom / 2);
    delete Centred;
  }
  // The default metrics are restored so that later tests see the usual screen.
  SetScreenMetrics(kDefaultScreenRect, kDefaultScreenRect);
}

// A form's Width and Height are its outer size: a sizeable form sized so
// keeps it when the desktop's frame becomes known, and its client area
// gives. One given its client size keeps that instead, with or without a
// window yet, whatever frame comes, until it is sized by its outer size.
TEST_F(FrameworkTest, StatedClientSizeIsKeptWhenTheFrameBecomesKnown) {
  enum TSizing { ByOuterSize, ByClientSize, ByClientSizeShown, ByClientThenOuterSize };
  struct TCase {
    const char* Name;
    TSizing Sizing;
    bool KeepsClient;
  } cases[] = {
      {"outer size", ByOuterSize, false},
      {"client size", ByClientSize, true},
      {"client size of a shown form", ByClientSizeShown, true},
      {"client, then outer size", ByClientThenOuterSize, false},
  };
  // Each case starts with the frame unknown, so the frame widths set below are the first this form
  // learns.
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    ResetHostFrameExtents();
    std::unique_ptr<TForm> f(new TForm(nullptr));
    // This case shows the form first, so its client size is set while a window already exists.
    if (c.Sizing == ByClientSizeShown) f->Show();
    if (c.Sizing == ByOuterSize) {
      f->SetBounds(0, 0, 400, 300);
    } else if (c.Sizing == ByClientThenOuterSize) {
      f->SetClientWidth(200);
      f->SetClientHeight(100);
      f->SetBounds(0, 0, 400, 300);
    } else {
      f->SetClientWidth(400);
      f->SetClientHeight(300);
    }
    f->Show();
    PumpUntilIdle();
    // The widths Qt guesses first, then the ones the window manager tells.
    for (const RECT& frame : {RECT{4, 30, 4, 4}, RECT{1, 20, 1, 5}}) {
      SetHostFrameExtents(f->GetHandle(), frame);
      const int across = frame.left + frame.right, down = frame.top + frame.bottom;
      // The first frame adds 8 across and 34 down, and the second adds 2 and 25. Forms sized by
      // outer size keep 400 by 300 outside, with clients of 392 by 266 and then 398 by 275. Forms
      // sized by client size keep 400 by 300 inside, growing to 408 by 334 and then 402 by 325.
      EXPECT_EQ(c.KeepsClient ? 400 : 400 - across, f->GetClientWidth());
      EXPECT_EQ(c.KeepsClient ? 300 : 300 - down, f->GetClientHeight());
      EXPECT_EQ(f->GetClientWidth() + across, f->GetWidth());
      EXPECT_EQ(f->GetClientHeight() + down, f->GetHeight());
    }
  }
}
