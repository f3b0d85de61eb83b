// The glow button's mouse, keys, focus and messages, the glow fade and the
// repeat timer.
#include "controls/zytglowbutton.h"

namespace ZytGlowButton {

// ---- Glow fade ----------------------------------------------------------------------------
void TZytCustomGlowButton::GlowTimerNeeded() {
  // When a fade timer already exists it is kept as it is, and the caller only changes FGlowStep
  // and FGlowState after this returns. The callers here are input handlers and not the tick
  // itself, so freeing the timer that TimerProc retired cannot delete a timer whose callback is
  // still running.
  if (FGlowTimer) return;
  delete FRetiredTimer;
  FRetiredTimer = nullptr;
  FGlowTimer = new TTimer(this);
  // Each tick moves the active level by FGlowStep, so GlowSpeed sets the fade length. With a step
  // of 20, a fade from 0 needs five drawing ticks (20 to 100) and a sixth tick that clamps the
  // level and stops.
  FGlowTimer->SetInterval(static_cast<Cardinal>(GlowSpeed));
  FGlowTimer->SetOnTimer([this](TObject* Sender) { TimerProc(Sender); });
  FGlowTimer->SetEnabled(true);
}

void TZytCustomGlowButton::TimerProc(TObject* Sender) {
  if (FGlowState != gsNone) {
    // The reference picks which level this fade drives: the hover level for gsHover, otherwise the
    // push level.
    int& level = FGlowState == gsHover ? FHoverLevel : FPushLevel;
    level += FGlowStep;
    const bool up = FGlowStep > 0;
    // While the level stays within 0..100 it is only drawn. For example, 80 plus 20 gives 100,
    // which is still inside, so the button repaints. On the next tick 120 leaves the range, is
    // clamped to 100 below, and the fade ends.
    if (up ? level <= 100 : level >= 0) {
      Invalidate();
      return;
    }
    level = up ? 100 : 0;
    // A push fade that has run down to 0 ends the press. After that, leaving and re-entering no
    // longer restores a pressed state.
    if (!up && FGlowState == gsPush) {
      FMouseDown = false;
      FLeftWhilePressed = false;
    }
    FGlowState = gsNone;
  }
  // Nothing (more) to fade, as after an entry while pressed: the timer stops
  // now but is freed only after this tick has returned, its own tick still
  // runs in it.
  if (FGlowTimer && FGlowTimer == Sender) {
    // Only the timer that is current stops. A tick from an older timer that is already retired
    // changes levels but leaves the new timer alone.
    FGlowTimer->SetEnabled(false);
    // A timer retired by an earlier stop has finished its tick and can be freed now.
    delete FRetiredTimer;
    FRetiredTimer = FGlowTimer;
    FGlowTimer = nullptr;
    // The posted message lets Dispatch free the retired timer after this tick has returned.
    // Without a window handle, the timer stays until the next GlowTimerNeeded or the next stop
    // frees it.
    if (HandleAllocated()) PostMessage(FHandle, CM_GLOWTIMERDONE, 0, 0);
  }
}

// ---- Repeat -------------------------------------------------------------------------------
void TZytCustomGlowButton::TimerExpired(TObject*) {
  // A press that lost the mouse without a release reaching the button has
  // ended all the same.
  if (!GetMouseCapture()) {
    FRepeatTimer->SetEnabled(false);
    return;
  }
  // The first tick comes after FInitRepeatPause, which MouseDown sets. Every later tick uses
  // FRepeatPause. With the stream defaults of 400 and 100, that means one click after 400 ms and
  // then one every 100 ms.
  FRepeatTimer->SetInterval(static_cast<Cardinal>(FRepeatPause));
  // MouseLeaveGlow clears FMouseDown, so dragging off the button pauses the clicks while the timer
  // keeps running. Coming back while still holding sets FMouseDown again and the clicks resume.
  if (FMouseDown) {
    try {
      Click();
    } catch (...) {
      // The repeat stops before the exception passes on, so a failing click handler is not called
      // again on every tick.
      FRepeatTimer->SetEnabled(false);
      throw;
    }
  }
}

// ---- Hover --------------------------------------------------------------------------------
void TZytCustomGlowButton::UpdateTracking() {
  if (!GetEnabled()) return;
  POINT p{};
  GetCursorPos(&p);
  // The button counts as under the cursor only when it is the control found at that screen point.
  // A control lying over the button therefore counts as outside.
  const bool over = ZytControlAtScreenPoint(p) == this;
  if (over == FMouseInButton) return;
  // A message is sent only on a change, and it carries this as LParam. Dispatch treats that as the
  // button's own message and runs MouseEnterGlow or MouseLeaveGlow.
  Perform(over ? CM_MOUSEENTER : CM_MOUSELEAVE, 0, reinterpret_cast<LPARAM>(this));
}

void TZytCustomGlowButton::MouseEnterGlow() {
  // A repeated enter while FMouseInButton is already true does nothing, so the glow state is not
  // restarted.
  if (HasState(csDesigning) || FMouseInButton) return;
  FHot = true;
  // Coming back over the button while still holding a press that left it restores the pressed
  // state.
  if (FLeftWhilePressed) FMouseDown = true;
  GlowTimerNeeded();
  // During a press no hover fade is started, so the push glow keeps its state.
  if (!FMouseDown && FGlowState != gsPush) {
    FGlowStep = 20;
    FGlowState = gsHover;
  }
  Invalidate();
  FHotTrack = true;
  FMouseInButton = true;
}

void TZytCustomGlowButton::MouseLeaveGlow() {
  if (HasState(csDesigning) || !FMouseInButton) return;
  FMouseInButton = false;
  FHotTrack = false;
  FHot = false;
  FDropDownHot = false;
  // This is a leave while holding a press that began on this button. The hover fades out, and
  // FLeftWhilePressed remembers the press so that MouseEnterGlow can restore it.
  if (FMouseDown && FMouseDownInControl) {
    FMouseDown = false;
    FGlowStep = -20;
    FGlowState = gsHover;
    Invalidate();
    FLeftWhilePressed = true;
  } else {
    FMouseDown = false;
    // The hover fade always starts from full here: 100, 80, and so on down to 0.
    FHoverLevel = 100;
    FGlowStep = -20;
    FGlowState = gsHover;
    Invalidate();
  }
  GlowTimerNeeded();
}

// ---- Mouse --------------------------------------------------------------------------------
void TZytCustomGlowButton::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
  TCustomControl::MouseDown(Button, Shift, X, Y);
  if (Button != mbLeft) return;
  // The repeat timer is created once and reused. Every left press restarts it with the initial
  // pause.
  if (FRepeatClick) {
    if (!FRepeatTimer) {
      FRepeatTimer = new TTimer(this);
      FRepeatTimer->SetOnTimer([this](TObject* Sender) { TimerExpired(Sender); });
    }
    FRepeatTimer->SetEnabled(false);
    FRepeatTimer->SetInterval(static_cast<Cardinal>(FInitRepeatPause));
    FRepeatTimer->SetEnabled(true);
  }
  FMouseDown = true;
  FMouseDownInControl = true;
  // Focus is taken only by buttons that are tab stops.
  if (FTabStop && CanFocus()) SetFocus();
  GlowTimerNeeded();
  FGlowStep = 20;
  FGlowState = gsPush;

  // The drop-down part is the last 14 pixels at the right or at the bottom. For example, with
  // dpRight and a width of 80, X from 67 to 79 counts. MouseMove uses 12 pixels for the hot
  // highlight.
  const bool onPart = FDropDownPosition == dpRight ? X > GetWidth() - 14 : Y > GetHeight() - 14;
  // Three cases open the drop-down: a menu button without a drop-down part, a split drop-down
  // pressed on its part, and an unsplit drop-down button of button style that is not in a group.
  const bool opens = (IsMenuButton() && !FDropDownButton) || (FDropDownButton && onPart && FDropDownSplit) ||
                     (FDropDownButton && !FDropDownSplit && FStyle == bsButton && FGroupIndex <= 0);
  if (opens) {
    FHotTrack = false;
    // OnDropDown fires even without a menu. The release then clicks as usual.
    if (OnDropDown) OnDropDown(this);
    if (FDropDownMenu) {
      // The release belongs to the menu, not to a click of the button;
      // without a menu the release clicks as on any button.
      FControlState &= ~csClicked;
      FLeftDown = false;
      FMouseDown = false;
      FHot = false;
      // FDroppedDown is true only around the Popup call, so the Repaint before it draws the open
      // state.
      FDroppedDown = true;
      FMouseInButton = true;
      Repaint();
      const TPoint p = MenuPoint();
      FDropDownMenu->Popup(p.x, p.y);
      FDroppedDown = false;
      POINT c{};
      GetCursorPos(&c);
      const TPoint at = ScreenToClient(TPoint(c.x, c.y));
      const TRect r = GetClientRect();
      // The rectangle's right and bottom edges are exclusive. If the cursor ended up outside after
      // the menu closed, the hover flags are cleared here.
      if (at.x < r.left || at.x >= r.right || at.y < r.top || at.y >= r.bottom) {
        FMouseInButton = false;
        FHotTrack = false;
        FHot = false;
        FDropDownHot = false;
      }
      Repaint();
    }
    Invalidate();
    return;
  }
  // A grouped button is set down by its release over it, check style or
  // not; toggling here too would undo that.
  PressLook(FGroupIndex == 0);
  // FDragging lets MouseMove and the release handler follow this press. Presses that open the
  // drop-down never set it.
  FDragging = true;
}

void TZytCustomGlowButton::MouseMove(TShiftState Shift, int X, int Y) {
  TCustomControl::MouseMove(Shift, X, Y);
  if (HasState(csDesigning)) return;
  UpdateTracking();
  // The hot drop-down area is the last 12 pixels. Repainting happens only when the flag flips.
  const bool hot = FDropDownButton && (FDropDownPosition == dpRight ? X > GetWidth() - 12 : Y > GetHeight() - 12);
  if (hot != FDropDownHot) {
    FDropDownHot = hot;
    Invalidate();
  }
  if (FDragging) {
    // A button that is down shows as exclusive. A press inside shows as down, and outside as up. A
    // check button that is down stays down.
    TZytButtonState s = FDown ? absExclusive : absUp;
    if (InsideClient(X, Y)) s = FDown ? absExclusive : absDown;
    if (FStyle == bsCheck && FDown) s = absDown;
    if (s != FState) {
      FState = s;
      Invalidate();
    }
  }
}

// Over the client area: the row under the button and the column right of
// it are outside, as for the click that the release raises.
bool TZytCustomGlowButton::InsideClient(int X, int Y) {
  // For a client width of 80, X from 0 to 79 is inside and 80 is outside.
  return X >= 0 && X < GetClientWidth() && Y >= 0 && Y < GetClientHeight();
}

void TZytCustomGlowButton::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
  TCustomControl::MouseUp(Button, Shift, X, Y);
  // Any release stops the repeat, whatever button was released.
  if (FRepeatTimer) FRepeatTimer->SetEnabled(false);
}

void TZytCustomGlowButton::WMLButtonUpGlow(TMessage& Message) {
  // Every left release starts the push fade-out, whether or not a drag was tracked.
  FGlowStep = -20;
  FGlowState = gsPush;
  FMouseDownInControl = false;
  FLeftWhilePressed = false;
  GlowTimerNeeded();

  bool inheritedRan = false;
  // A menu button without a drop-down part skips this block, because its press opened the menu and
  // never set FDragging.
  if (FDragging && !(IsMenuButton() && !FDropDownButton)) {
    FDragging = false;
    const int x = Message.XPos(), y = Message.YPos();
    const bool inside = InsideClient(x, y);
    if (FGroupIndex != 0) {
      // A button whose Down is linked to an action leaves the release to the inherited handler. It
      // skips the clicked flag below and the repaints.
      if (FCheckedLinked || FGroupIndexLinked) {
        TCustomControl::Dispatch(Message);
        return;
      }
      if (inside) {
        // A grouped button released inside toggles Down. Released outside, it keeps its exclusive
        // look if it is down.
        SetDown(!FDown);
        if (FDown) Repaint();
      } else {
        if (FDown) FState = absExclusive;
        Repaint();
      }
    } else {
      FState = absUp;
      FHotTrack = false;
      if (FStyle == bsCheck && GetAction()) {
        if (FLeftDown) FControlState |= csClicked;
        FLeftDown = false;
        // The inherited handler runs here so the action sees the release before the check toggle
        // below. inheritedRan stops a second dispatch at the end.
        TCustomControl::Dispatch(Message);
        inheritedRan = true;
        if (FCheckedLinked || FGroupIndexLinked) return;
      }
      // The press toggled a check button; a release away from it takes
      // that back, checked or not, as no click follows.
      if (FStyle == bsCheck && !inside) SetDown(!FDown);
      Repaint();
    }
    if (inside && FState != absDown && FState != absExclusive) Invalidate();
    UpdateTracking();
  }
  // The control is marked clicked only when the WM_LBUTTONDOWN reached Dispatch. So only a press
  // that started on this button lets the inherited release raise a click.
  if (FLeftDown) FControlState |= csClicked;
  FLeftDown = false;
  if (!inheritedRan) TCustomControl::Dispatch(Message);
  if (FStyle == bsCheck || FGroupIndex > 0) Repaint();
  Invalidate();
}

// ---- Keys and focus -----------------------------------------------------------------------
void TZytCustomGlowButton::KeyDown(WORD& Key, TShiftState Shift) {
  TCustomControl::KeyDown(Key, Shift);
  // Enter or Space shows the pressed look. KeyUp releases it for any key.
  if (Key == VK_RETURN || Key == VK_SPACE) {
    FMouseDown = true;
    FState = absDown;
    Repaint();
  }
  if (Key == VK_F4) DoDropDown();
  if (OnInternalKeyDown) OnInternalKeyDown(this, Key, Shift);
}

void TZytCustomGlowButton::KeyUp(WORD& Key, TShiftState Shift) {
  TCustomControl::KeyUp(Key, Shift);
  // Any key release resets the press look, not only Enter or Space.
  FMouseDown = false;
  FState = absUp;
  Repaint();
}

void TZytCustomGlowButton::KeyPress(char16_t& Key) {
  TCustomControl::KeyPress(Key);
  if (Key == u' ' || Key == u'\r') {
    // The parent form gets the modal result first. OnClick is then called directly rather than
    // through Click.
    if (TCustomForm* form = GetParentForm(this)) form->SetModalResult(FModalResult);
    if (OnClick) OnClick(this);
  }
}

void TZytCustomGlowButton::DoEnter() {
  TCustomControl::DoEnter();
  Invalidate();
  FFocused = true;
}

void TZytCustomGlowButton::DoExit() {
  TCustomControl::DoExit();
  // Losing focus drops any press shown from the keyboard.
  FMouseDown = false;
  FState = absUp;
  FFocused = false;
  Invalidate();
}

bool TZytCustomGlowButton::CanDrawFocused() {
  return FFocused && (FFocusType == ftBorder || FFocusType == ftHotBorder);
}

// Whether Enter belongs to this button: the focused glow button's, else
// the default button's. The framework tells no focus change, so it is
// asked when the key comes.
bool TZytCustomGlowButton::IsActive() {
  // Only glow buttons compete for Enter. When any other control has focus, Enter goes to the
  // default button.
  TControl* focused = TWinControl::FindControl(GetFocus());
  if (dynamic_cast<TZytCustomGlowButton*>(focused)) return focused == this;
  return FDefault;
}

bool TZytCustomGlowButton::CMDialogKey(TMessage& Message) {
  const WORD key = Message.CharCode();
  // Both the key data and the current keyboard state must be free of shift keys. Shift+Enter, for
  // example, is not handled and goes on to the base class.
  const bool noShift = KeyDataToShiftState(Message.LParam) == 0 && KeyboardStateToShiftState() == 0;
  if (((key == VK_RETURN && IsActive()) || (key == VK_ESCAPE && FCancel)) && noShift && CanFocus()) {
    InternalClick();
    // InternalClick may have shown the press, so the state is set back to up.
    FState = absUp;
    Message.Result = 1;
    return true;
  }
  return false;
}

bool TZytCustomGlowButton::CMDialogChar(TMessage& Message) {
  // When Caption is empty, the wide caption converted to UTF-8 supplies the hotkey.
  const AnsiString caption = !GetCaption().empty() ? GetCaption() : WideToUtf8(FWideCaption);
  const char16_t hot = GetHotkey(caption);
  const WideString typed = WideUpperCase(WideString(1, static_cast<char16_t>(Message.WParam)));
  if (!hot || typed.size() != 1 || typed[0] != hot || !CanFocus()) return false;
  // Menu buttons and buttons with a drop-down menu open it instead of clicking.
  if (IsMenuButton() || FDropDownMenu)
    DoDropDown();
  else
    Click();
  Message.Result = 1;
  return true;
}

// ---- Messages -----------------------------------------------------------------------------
void TZytCustomGlowButton::Dispatch(TMessage& Message) {
  // Enter and leave messages that carry another control's pointer still reach the base class, but
  // they leave this button's glow alone.
  const bool mine = Message.LParam == reinterpret_cast<LPARAM>(this) || Message.LParam == 0;
  switch (Message.Msg) {
    case CM_MOUSEENTER:
      TCustomControl::Dispatch(Message);
      if (mine) MouseEnterGlow();
      return;
    case CM_MOUSELEAVE:
      TCustomControl::Dispatch(Message);
      if (mine) MouseLeaveGlow();
      return;
    case CM_GLOWTIMERDONE:
      // The timer retired in TimerProc is freed here, after its tick has returned.
      delete FRetiredTimer;
      FRetiredTimer = nullptr;
      return;
    case CM_BUTTONPRESSED: CMButtonPressed(Message); return;
    case CM_DIALOGKEY:
      if (CMDialogKey(Message)) return;
      break;
    case CM_DIALOGCHAR:
      if (CMDialogChar(Message)) return;
      break;
    case CM_FOCUSCHANGED: {
      auto* c = reinterpret_cast<TControl*>(Message.LParam);
      // This applies the same rule as IsActive, but to the control that now has focus.
      FActive = dynamic_cast<TZytCustomGlowButton*>(c) ? c == this : FDefault;
      break;
    }
    case CM_ENABLEDCHANGED:
    case CM_TEXTCHANGED:
      TCustomControl::Dispatch(Message);
      Invalidate();
      return;
    case CN_COMMAND:
      // A notification code of 0 is BN_CLICKED; other notifications are dropped.
      if (HIWORD(Message.WParam) == 0) Click();
      return;
    case WM_GETDLGCODE:
      if (OnInternalKeyDown) {
        // With a key handler attached, the button asks for arrow keys so OnInternalKeyDown sees
        // them.
        Message.Result = DLGC_WANTARROWS;
        return;
      }
      break;
    case WM_SETTEXT:
      TCustomControl::Dispatch(Message);
      // A new caption resizes an auto-sized button.
      if (FAutoSize) PerformResize();
      return;
    case WM_LBUTTONDOWN:
      // The flag records that the left press reached this button; WMLButtonUpGlow reads it.
      FLeftDown = true;
      break;
    case WM_LBUTTONUP: WMLButtonUpGlow(Message); return;
    // Background erasing is skipped and reported as done.
    case WM_ERASEBKGND: Message.Result = 1; return;
  }
  TCustomControl::Dispatch(Message);
}

}  // namespace ZytGlowButton
