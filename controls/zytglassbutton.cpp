// The glass button's properties, states, mouse, keys, groups, hover, the
// transparent background, the shortcut hint and the action link.
#include "controls/zytglassbutton.h"

#include <memory>

#include "controls/zytglowbutton.h"

namespace ZytGlassButton {

// ---- Action link ------------------------------------------------------------------------
bool TZytGlassButtonActionLink::IsCheckedLinked() const {
  // True only when the action is a TCustomAction and the button's Down still equals the checked
  // value last seen from it. A button pressed by hand since then is not overwritten.
  return FClient && dynamic_cast<TCustomAction*>(FAction) && FSeenChecked == FClient->GetDown();
}

bool TZytGlassButtonActionLink::IsGroupIndexLinked() const {
  // Same test for the group index: it links only while the button still holds the index last seen
  // from the action.
  return FClient && dynamic_cast<TCustomAction*>(FAction) && FSeenGroupIndex == FClient->GetGroupIndex();
}

void TZytGlassButtonActionLink::SetChecked(bool Value) {
  if (IsCheckedLinked()) FClient->SetDown(Value);
}

void TZytGlassButtonActionLink::SetGroupIndex(int Value) {
  if (IsGroupIndexLinked()) FClient->SetGroupIndex(Value);
}

void TZytGlassButtonActionLink::ActionChanged(TBasicAction* Action) {
  // ChangedAction yields null for actions this link does not handle, and then nothing changes.
  TCustomAction* a = ChangedAction(Action);
  if (!a) return;
  // The group index is applied before the checked state because SetDown forces an ungrouped plain
  // button up. In the other order, a checked action moving to a new group would lose its Down.
  if (a->GetGroupIndex() != FSeenGroupIndex) SetGroupIndex(a->GetGroupIndex());
  if (a->GetChecked() != FSeenChecked) SetChecked(a->GetChecked());
  // Remember runs after both setters, since their linked checks compare against the values seen
  // before this change.
  Remember();
  // Other properties follow with CheckDefaults false, so the action overwrites caption, enabled,
  // hint and visible.
  FClient->ActionChange(a, false);
}

// ---- Construction -----------------------------------------------------------------------
TZytCustomGlassButton::TZytCustomGlassButton(TComponent* AOwner) : TCustomControl(AOwner) {
  FWidth = 100;
  FHeight = 32;
  FTabStop = false;
  GetFont()->SetName("Tahoma");  // clears ParentFont
  FIPicture = new TGDIPPicture;
  FIPictureDown = new TGDIPPicture;
  FIPictureDisabled = new TGDIPPicture;
  FIPictureHot = new TGDIPPicture;
  // Only the normal and disabled pictures repaint on change; the down and hot pictures have no
  // handler.
  FIPicture->OnChange = [this](TObject*) { Invalidate(); };
  FIPictureDisabled->OnChange = [this](TObject*) { Invalidate(); };
  FOfficeHint = new DIzoRaruZire;
  FHotTimer = new TTimer(this);
  // The timer stays off until the pointer enters. It then polls at a 1 ms interval to see when the
  // pointer leaves.
  FHotTimer->SetEnabled(false);
  FHotTimer->SetInterval(1);
  FHotTimer->SetOnTimer([this](TObject* Sender) { UnHotTimerOnTime(Sender); });
  FActionLink = new TZytGlassButtonActionLink(this);
}

TZytCustomGlassButton::~TZytCustomGlassButton() {
  // The window goes first: its last messages may still reach the handlers,
  // which use the parts freed below.
  Destroying();
  if (HandleAllocated()) DestroyHandle();
  // The hint window is freed and cleared before the other parts, matching HideShortCutHint's null
  // check.
  delete FShortCutHintWin;
  FShortCutHintWin = nullptr;
  delete FActionLink;
  delete FHotTimer;
  delete FOfficeHint;
  delete FIPictureHot;
  delete FIPictureDisabled;
  delete FIPictureDown;
  delete FIPicture;
}

// Packs the version one byte per part: 1, 2, 2 and 0 give 0x01020200, which is 16908800.
int TZytCustomGlassButton::GetVersionNr() const { return (1 << 24) | (2 << 16) | (2 << 8) | 0; }

AnsiString TZytCustomGlassButton::GetVersion() const {
  // The shifts and masks unpack it back into dotted form, so the value above reads 1.2.2.0.
  const unsigned v = static_cast<unsigned>(GetVersionNr());
  return IntToStr(v >> 24) + "." + IntToStr((v >> 16) & 0xFF) + "." + IntToStr((v >> 8) & 0xFF) + "." +
         IntToStr(v & 0xFF);
}

void TZytCustomGlassButton::Loaded() {
  TCustomControl::Loaded();
  // A Down value streamed in while loading was parked in FDownLoaded by SetDown. It is applied
  // here once loading has finished, since SetDown depends on group index, AllowAllUp and style.
  if (FDownLoaded != FDown) SetDown(FDownLoaded);
}

void TZytCustomGlassButton::Notification(TComponent* AComponent, TOperation Operation) {
  TCustomControl::Notification(AComponent, Operation);
}

// ---- Properties -------------------------------------------------------------------------
void TZytCustomGlassButton::SetCornerRadius(int Value) {
  // A negative radius, or the current one, is ignored.
  if (Value == FCornerRadius || Value < 0) return;
  // The radius is clamped to half the height only at design time: with height 32, a value of 20
  // becomes 16. At run time larger values are kept.
  if (HasState(csDesigning) && Value > GetHeight() / 2) Value = GetHeight() / 2;
  FCornerRadius = Value;
  Invalidate();
}

void TZytCustomGlassButton::SetIPicture(TGDIPPicture* Value) {
  // The picture is copied into the owned object, so the caller keeps ownership of Value.
  FIPicture->Assign(Value);
  Invalidate();
}

void TZytCustomGlassButton::SetIPictureDisabled(TGDIPPicture* Value) {
  FIPictureDisabled->Assign(Value);
  Invalidate();
}

void TZytCustomGlassButton::SetAllowAllUp(bool Value) {
  if (FAllowAllUp == Value) return;
  FAllowAllUp = Value;
  // Broadcasting lets the other buttons in the group pick up this AllowAllUp value in
  // CMButtonPressed.
  UpdateExclusive();
}

void TZytCustomGlassButton::SetGroupIndex(int Value) {
  if (FGroupIndex == Value) return;
  FGroupIndex = Value;
  UpdateExclusive();
}

void TZytCustomGlassButton::SetAction(TBasicAction* Value) { FActionLink->SetAction(Value); }

void TZytCustomGlassButton::ActionChange(TObject* Sender, bool CheckDefaults) {
  auto* a = dynamic_cast<TCustomAction*>(Sender);
  if (!a) return;
  // With CheckDefaults, each property is taken from the action only while the button still has its
  // default: empty caption, enabled, empty hint, visible.
  if (!CheckDefaults || GetCaption().empty()) SetCaption(a->GetCaption());
  if (!CheckDefaults || GetEnabled()) SetEnabled(a->GetEnabled());
  if (!CheckDefaults || GetHint().empty()) SetHint(a->GetHint());
  if (!CheckDefaults || GetVisible()) SetVisible(a->GetVisible());
  if (CheckDefaults || FGroupIndex == 0) SetGroupIndex(a->GetGroupIndex());
}

// ---- Down and groups --------------------------------------------------------------------
void TZytCustomGlassButton::SetDown(bool Value) {
  // While the form is streaming, the value is parked for Loaded to apply.
  if (HasState(csLoading)) {
    FDownLoaded = Value;
    return;
  }
  // A plain button outside any group never stays down.
  if (FGroupIndex == 0 && FStyle == tasButton) Value = false;
  // A check-style button toggles freely, with no group exclusivity and no broadcast.
  if (FStyle == tasCheck) {
    FDown = Value;
    FState = FDown ? absDown : absUp;
    Repaint();
    return;
  }
  // Nothing happens when the value is unchanged, or when the button is down and the group forbids
  // all up. In group 1 without AllowAllUp, SetDown(false) on the down button is ignored.
  if (Value == FDown || (FDown && !FAllowAllUp)) return;
  FDown = Value;
  if (Value) {
    if (FState == absUp) Invalidate();
    FState = absExclusive;
    // Pressing down tells the group, whose other down buttons then release themselves.
    UpdateExclusive();
  } else {
    FState = absUp;
    Repaint();
  }
}

void TZytCustomGlassButton::UpdateExclusive() {
  // Ungrouped buttons and buttons without a parent have no one to tell.
  if (FGroupIndex == 0 || !GetParent()) return;
  // WParam carries the group index and LParam this button, which receivers compare against
  // themselves.
  TMessage m{CM_BUTTONPRESSED, static_cast<WPARAM>(FGroupIndex), reinterpret_cast<LPARAM>(this), 0};
  GetParent()->Broadcast(m);
}

void TZytCustomGlassButton::CMButtonPressed(TMessage& Message) {
  if (static_cast<int>(Message.WParam) != FGroupIndex) return;
  auto* sender = reinterpret_cast<TControl*>(Message.LParam);
  auto* other = dynamic_cast<TZytCustomGlassButton*>(sender);
  if (!other || other == this) return;
  // A receiver releases only if both it and the sender are down. Its action is unchecked too, so
  // the two stay in step.
  if (other->FDown && FDown) {
    FDown = false;
    FState = absUp;
    if (auto* a = dynamic_cast<TCustomAction*>(GetAction())) a->SetChecked(false);
    Invalidate();
  }
  // Every grouped receiver copies the sender's AllowAllUp, even when it was not down, so the group
  // shares one setting.
  FAllowAllUp = other->FAllowAllUp;
}

// ---- Mouse ------------------------------------------------------------------------------
// Over the client area: the row under the button and the column right of
// it are outside, as for the click that the release raises.
bool TZytCustomGlassButton::InsideClient(int X, int Y) {
  // Example: at width 100, X 99 is inside and X 100 is not.
  return X >= 0 && X < GetClientWidth() && Y >= 0 && Y < GetClientHeight();
}

void TZytCustomGlassButton::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
  TCustomControl::MouseDown(Button, Shift, X, Y);
  // Only an enabled left press at run time starts tracking.
  if (Button != mbLeft || !GetEnabled() || HasState(csDesigning)) return;
  FPressed = true;
  if (!FDown) {
    FState = absDown;
    Invalidate();
  }
  // A check button shows pressed even when it is already down.
  if (FStyle == tasCheck) {
    FState = absDown;
    Repaint();
  }
  // Focus is taken on press only when TabStop is set.
  if (FTabStop && CanFocus()) SetFocus();
  FTracking = true;
}

void TZytCustomGlassButton::MouseMove(TShiftState Shift, int X, int Y) {
  TCustomControl::MouseMove(Shift, X, Y);
  if (HasState(csDesigning)) return;
  if (FTracking) {
    // While tracking, the state follows the pointer. Inside, it shows absDown, or absExclusive if
    // already down; outside, it shows absUp or absExclusive.
    TZytButtonState s = FDown ? absExclusive : absUp;
    if (InsideClient(X, Y)) s = FDown ? absExclusive : absDown;
    // A down check button keeps absDown wherever the pointer is.
    if (FStyle == tasCheck && FDown) s = absDown;
    if (s != FState) {
      FState = s;
      Invalidate();
    }
  } else if (!FMouseInside) {
    // When not tracking and not yet hot, movement is used to detect the pointer entering.
    UpdateTracking();
  }
}

void TZytCustomGlassButton::WMLButtonUpGlass(TMessage& Message) {
  if (!HasState(csDesigning)) {
    FPressed = false;
    Invalidate();
    if (FTracking) {
      FTracking = false;
      // The release point decides what happens; a press dragged off and released outside changes
      // no Down state.
      const bool inside = InsideClient(Message.XPos(), Message.YPos());
      if (FGroupIndex != 0) {
        if (inside) {
          // Grouped buttons toggle on a release inside. SetDown may refuse to lift a down button
          // when AllowAllUp is off.
          SetDown(!FDown);
          if (FDown) Repaint();
        } else {
          if (FDown) FState = absExclusive;
          Repaint();
        }
      } else {
        FState = absUp;
        FMouseInside = false;
        // Only a release over the button clicks, and only a click toggles.
        if (FStyle == tasCheck && inside) {
          SetDown(!FDown);
          // The state is set to absUp after toggling. NormaliseState in Paint turns it back to
          // absDown for a check button that is down.
          FState = absUp;
        }
        if (inside && FState != absDown && FState != absExclusive) Invalidate();
      }
      // Re-checks hover after the release, since the pointer may have left during the drag.
      UpdateTracking();
    }
  }
  // The base handler still gets the message, at design time as well.
  TCustomControl::Dispatch(Message);
  Invalidate();
}

// ---- Hover ------------------------------------------------------------------------------
void TZytCustomGlassButton::UpdateTracking() {
  if (!GetEnabled()) return;
  POINT p{};
  GetCursorPos(&p);
  // FMouseInside is first set to whether the control at the pointer is some other one, and that
  // value picks the message. The handlers in Dispatch then set it false on leave and true on
  // enter.
  FMouseInside = ZytControlAtScreenPoint(p) != this;
  if (FMouseInside)
    Perform(CM_MOUSELEAVE, 0, 0);
  else
    Perform(CM_MOUSEENTER, 0, 0);
}

void TZytCustomGlassButton::UnHotTimerOnTime(TObject*) {
  // Over this button as shown: a button hidden or covered under the pointer
  // is left even though the pointer still lies within its rectangle.
  POINT p{};
  GetCursorPos(&p);
  if (ZytControlAtScreenPoint(p) == this) return;
  FHotTimer->SetEnabled(false);
  FMouseInside = false;
  // A disabled button has no hot look to remove, so it skips the repaint.
  if (GetEnabled()) Invalidate();
}

// ---- Keys and focus ---------------------------------------------------------------------
void TZytCustomGlassButton::Click() {
  // OnClick wins over the action; the action runs only when no handler is set.
  if (OnClick)
    OnClick(this);
  else if (GetAction())
    GetAction()->Execute();
}

void TZytCustomGlassButton::KeyPress(char16_t& Key) {
  TCustomControl::KeyPress(Key);
  // Checked after the base handler, which runs OnKeyPress and can change Key to stop the click.
  if (Key == u' ') Click();
}

void TZytCustomGlassButton::DoEnter() {
  TCustomControl::DoEnter();
  // FHasFocus gates the Enter key in Dispatch.
  FHasFocus = true;
  Repaint();
}

void TZytCustomGlassButton::DoExit() {
  TCustomControl::DoExit();
  FHasFocus = false;
  Repaint();
}

// ---- Shortcut hint ----------------------------------------------------------------------
void TZytCustomGlassButton::ShowShortCutHint() {
  if (!GetParent()) return;
  if (!FShortCutHintWin) {
    // The hint window is made on first use, hidden and parented to the parent's window.
    FShortCutHintWin = new TShortCutHintWindow(this);
    FShortCutHintWin->SetVisible(false);
    FShortCutHintWin->SetParentWindow(GetParent()->Handle());
  }
  FShortCutHintWin->SetCaption(FShortCutHint);
  const TPoint o = ClientToScreen(TPoint(0, 0));
  const int w = FShortCutHintWin->GetWidth(), h = FShortCutHintWin->GetHeight();
  // Each position centres the hint on that edge, with half of it overlapping the button. For a
  // button at screen (200,100), 100 wide, with a 20 by 16 hint, shpTop gives (240,92).
  switch (FShortCutHintPos) {
    case shpLeft: FShortCutHintWin->MoveTo(o.x - w / 2, o.y + (GetHeight() - h) / 2); break;
    case shpTop: FShortCutHintWin->MoveTo(o.x + (GetWidth() - w) / 2, o.y - h / 2); break;
    case shpRight: FShortCutHintWin->MoveTo(o.x + GetWidth() - w / 2, o.y + (GetHeight() - h) / 2); break;
    case shpBottom: FShortCutHintWin->MoveTo(o.x + (GetWidth() - w) / 2, o.y + GetHeight() - h / 2); break;
    default: break;  // stays where it is
  }
  FShortCutHintWin->ShowHint();
}

void TZytCustomGlassButton::HideShortCutHint() {
  if (!FShortCutHintWin) return;
  FShortCutHintWin->HideHint();
  // The window is freed on every hide and built again on the next show.
  delete FShortCutHintWin;
  FShortCutHintWin = nullptr;
}

void TZytCustomGlassButton::CMHintShowGlass(TMessage& Message) {
  // WParam 1 is the shortcut-hint request: LParam 0 hides, any other value shows, and the message
  // is marked handled.
  if (Message.WParam == 1) {
    if (Message.LParam == 0)
      HideShortCutHint();
    else
      ShowShortCutHint();
    Message.Result = 1;
  }
  const LRESULT result = Message.Result;
  TCustomControl::Dispatch(Message);
  // The base handler runs too, but for that request its result is replaced by the saved one.
  if (Message.WParam == 1) Message.Result = result;
}

// ---- Painting ---------------------------------------------------------------------------
void TZytCustomGlassButton::NormaliseState() {
  // Disabled wins over every other state and ends any tracking.
  if (!GetEnabled()) {
    FState = absDisabled;
    FTracking = false;
  } else if (FState == absDisabled) {
    // On re-enabling, a grouped down button shows absExclusive and anything else absUp.
    FState = FDown && FGroupIndex != 0 ? absExclusive : absUp;
  }
  // A down check button always paints as absDown, overriding the lines above.
  if (FStyle == tasCheck && FDown) FState = absDown;
}

void TZytCustomGlassButton::PaintParentBackground() {
  if (!GetParent()) return;
  // The clip covers the whole client area, and the region is freed after use.
  HRGN clip = CreateRectRgn(0, 0, GetClientWidth(), GetClientHeight());
  ZytPaintParentPart(this, clip);
  DeleteObject(clip);
}

void TZytCustomGlassButton::PaintOverlappingSiblings() {
  TWinControl* parent = GetParent();
  // Only buttons forced transparent redraw their siblings over themselves.
  if (!FForceTransparent || !parent) return;
  const TRect mine = GetBoundsRect();
  for (int i = 0; i < parent->ControlCount(); ++i) {
    // Only other glass buttons are drawn; other controls are skipped.
    auto* sib = dynamic_cast<TZytCustomGlassButton*>(parent->Controls(i));
    if (!sib || sib == this) continue;
    const TRect theirs = sib->GetBoundsRect();
    RECT both{};
    // Example: mine (0,0,100,32) and theirs (80,10,180,42) overlap in (80,10,100,32), 20 wide and
    // 22 high.
    if (!IntersectRect(&both, &mine, &theirs)) continue;
    auto bmp = std::make_unique<TBitmap>();
    bmp->SetSize(sib->GetWidth(), sib->GetHeight());
    const int w = both.right - both.left, h = both.bottom - both.top;
    HDC own = GetCanvas()->GetHandle();
    HDC pic = bmp->GetCanvas()->GetHandle();
    // Our background for the overlap goes into the bitmap at the sibling's own coordinates, (0,0)
    // in the example, read from ours at (80,10).
    BitBlt(pic, both.left - theirs.left, both.top - theirs.top, w, h, own, both.left - mine.left,
           both.top - mine.top, SRCCOPY);
    // The sibling draws itself over that background, and the overlap is then copied back onto this
    // canvas.
    sib->DrawButton(bmp->GetCanvas());
    BitBlt(own, both.left - mine.left, both.top - mine.top, w, h, pic, both.left - theirs.left,
           both.top - theirs.top, SRCCOPY);
  }
}

void TZytCustomGlassButton::Paint() {
  // State is normalised first so the drawing sees disabled and down correctly. The parent
  // background goes under the siblings, and this button goes on top.
  NormaliseState();
  PaintParentBackground();
  PaintOverlappingSiblings();
  DrawButton(GetCanvas());
}

// ---- Messages ---------------------------------------------------------------------------
void TZytCustomGlassButton::Dispatch(TMessage& Message) {
  const bool designing = HasState(csDesigning);
  switch (Message.Msg) {
    // Entering turns the hot look on and starts the timer that notices leaving. These mouse
    // messages do not reach the base handler.
    case CM_MOUSEENTER:
      if (!designing) {
        FMouseInside = true;
        FHotTimer->SetEnabled(true);
        if (OnMouseEnter) OnMouseEnter(this);
      }
      return;
    case CM_MOUSELEAVE:
      if (!designing) {
        FHotTimer->SetEnabled(false);
        // The framework tells the leave before the timer could see it, so
        // the hot look goes here.
        if (FMouseInside && GetEnabled()) Invalidate();
        FMouseInside = false;
        FMouseInControl = false;
        if (OnMouseLeave) OnMouseLeave(this);
      }
      return;
    case CM_BUTTONPRESSED: CMButtonPressed(Message); return;
    case CM_HINTSHOW: CMHintShowGlass(Message); return;
    case CM_DIALOGCHAR: {
      // The typed character is upper-cased before it is compared with the hotkey taken from the
      // caption. A zero hotkey never matches.
      const char16_t hot = GetHotkey(GetCaption());
      const WideString typed = WideUpperCase(WideString(1, static_cast<char16_t>(Message.WParam)));
      if (hot && typed.size() == 1 && typed[0] == hot && CanFocus()) {
        Click();
        Message.Result = 1;
        return;
      }
      break;
    }
    case CM_DIALOGKEY:
      // Enter clicks only while the button is focused and with no shift state, checked both in the
      // key data and in the keyboard state.
      if (Message.WParam == VK_RETURN && FHasFocus && KeyDataToShiftState(Message.LParam) == 0 &&
          KeyboardStateToShiftState() == 0 && CanFocus()) {
        Click();
        Message.Result = 1;
        return;
      }
      break;
    case CM_FOCUSCHANGED:
      // Focus is tracked from the focus change, and the message still goes on to the base handler.
      FHasFocus = reinterpret_cast<TControl*>(Message.LParam) == this;
      break;
    case CM_ENABLEDCHANGED:
    case CM_FONTCHANGED:
      // The base handler runs first, then the button repaints with its new enabled state or font.
      TCustomControl::Dispatch(Message);
      Invalidate();
      return;
    case CM_TEXTCHANGED:
      // A caption change only repaints; the base handler is not called.
      Invalidate();
      return;
    case CN_COMMAND:
      // Notification code 0 is BN_CLICKED, the only code that clicks.
      if (HIWORD(Message.WParam) == 0) Click();
      return;
    case WM_LBUTTONUP: WMLButtonUpGlass(Message); return;
    case WM_ERASEBKGND:
      // Result is set to 1 before the base handler runs, since Paint draws the parent background
      // itself.
      Message.Result = 1;
      TCustomControl::Dispatch(Message);
      return;
  }
  TCustomControl::Dispatch(Message);
}

}  // namespace ZytGlassButton
