// TControl: properties, the message path (WindowProc, WndProc, Dispatch)
// and the mouse notifications.
#include <algorithm>
#include <cstdlib>

#include "platform/forms/controls.h"
#include "platform/forms/forms.h"

// Shift and Ctrl come from the keyboard state, where GetKeyState returns a negative value while
// the key is down. Alt comes from the key message's own data bit instead.
TShiftState KeyDataToShiftState(LPARAM KeyData) {
  TShiftState s = 0;
  if (GetKeyState(VK_SHIFT) < 0) s |= ssShift;
  if (GetKeyState(VK_CONTROL) < 0) s |= ssCtrl;
  if (KeyData & KF_ALTDOWN_BIT) s |= ssAlt;
  return s;
}

// Reads all six flags from the keyboard state at the time of the call, so it reports mouse buttons
// as well as modifier keys without needing any message.
TShiftState KeyboardStateToShiftState() {
  TShiftState s = 0;
  if (GetKeyState(VK_SHIFT) < 0) s |= ssShift;
  if (GetKeyState(VK_CONTROL) < 0) s |= ssCtrl;
  if (GetKeyState(VK_MENU) < 0) s |= ssAlt;
  if (GetKeyState(VK_LBUTTON) < 0) s |= ssLeft;
  if (GetKeyState(VK_RBUTTON) < 0) s |= ssRight;
  if (GetKeyState(VK_MBUTTON) < 0) s |= ssMiddle;
  return s;
}

// Buttons, Shift and Ctrl come from the mouse message's key flags. Alt is not among those flags,
// so it is read from the keyboard state instead.
TShiftState MouseKeysToShiftState(WPARAM Keys) {
  TShiftState s = 0;
  if (Keys & MK_SHIFT) s |= ssShift;
  if (Keys & MK_CONTROL) s |= ssCtrl;
  if (Keys & MK_LBUTTON) s |= ssLeft;
  if (Keys & MK_RBUTTON) s |= ssRight;
  if (Keys & MK_MBUTTON) s |= ssMiddle;
  if (GetKeyState(VK_MENU) < 0) s |= ssAlt;
  return s;
}

// Must be called from inside a catch handler, because the bare throw rethrows the exception
// currently being handled. With an Application, that object decides what to do; without one, the
// text of a std::exception, or a fixed text for anything else, is shown in a message box.
void HandleFrameworkException(TObject* Sender) {
  if (Application) {
    Application->HandleException(Sender);
    return;
  }
  try {
    throw;
  } catch (const std::exception& e) {
    MessageBoxA(nullptr, e.what(), "", MB_OK | MB_ICONSTOP);
  } catch (...) {
    MessageBoxA(nullptr, "Unknown exception", "", MB_OK | MB_ICONSTOP);
  }
}

// Climbs to the topmost parent and returns it only if it is a form. A chain whose root is not a
// form, or a null control, gives nullptr.
TCustomForm* GetParentForm(TControl* Control) {
  while (Control && Control->GetParent()) Control = Control->GetParent();
  return dynamic_cast<TCustomForm*>(Control);
}

// ---- Construction ---------------------------------------------------------------------
TControl::TControl(TComponent* AOwner) : TComponent(AOwner), FFont(new TFont) {
  // Perform sends every message through FWindowProc. Replacing FWindowProc therefore intercepts
  // them all, and the replacement can still call WndProc to fall back.
  FWindowProc = [this](TMessage& M) { WndProc(M); };
  // Every change of the font passes through FontChangedHandler, which decides whether the control
  // stops following its parent's font.
  FFont->OnChange = [this](TObject* Sender) { FontChangedHandler(Sender); };
  // Controls made while their owner loads load with it.
  if (AOwner && AOwner->HasState(csLoading)) SetLoading(true);
}

// Clears each application and screen reference to this control before it goes, so none of them
// keeps pointing at a freed control.
TControl::~TControl() {
  DragForgetControl(this);
  if (Application) {
    if (Application->FHintControl == this) Application->CancelHint();
    if (Application->FMouseControl == this) Application->FMouseControl = nullptr;
    if (static_cast<TControl*>(Application->FHintWindow) == this) Application->FHintWindow = nullptr;
  }
  if (Screen && static_cast<TControl*>(Screen->GetActiveControl()) == this) Screen->SetActiveControl(nullptr);
  if (FParent) FParent->RemoveControl(this);
  delete FFont;
}

// RequestAlign does nothing while csLoading is set. So once loading ends, the parent font and
// colour are pulled again and the parent is realigned here.
void TControl::Loaded() {
  TComponent::Loaded();
  if (FParent) {
    if (FParentFont) Perform(CM_PARENTFONTCHANGED, 0, 0);
    if (FParentColor) Perform(CM_PARENTCOLORCHANGED, 0, 0);
    FParent->Realign();
  }
}

void TControl::Notification(TComponent* AComponent, TOperation Operation) {
  TComponent::Notification(AComponent, Operation);
  // The popup menu and the removed component have different static types, so they are compared as
  // raw addresses.
  if (Operation == opRemove && reinterpret_cast<void*>(AComponent) == reinterpret_cast<void*>(FPopupMenu))
    FPopupMenu = nullptr;
}

// ---- Messages ---------------------------------------------------------------------------
LRESULT TControl::Perform(UINT Msg, WPARAM WParam, LPARAM LParam) {
  // Result starts at 0, so a message nobody answers returns 0, as it does when there is no window
  // procedure.
  TMessage m{Msg, WParam, LParam, 0};
  // Running a copy keeps the callable alive even if the handler assigns a new FWindowProc during
  // the call.
  TWndMethod proc = FWindowProc;  // a handler may replace it
  if (proc) proc(m);
  return m.Result;
}

// Steps run in this order: the design-time filter, the automatic drag, then hint tracking and
// mouse-enter, and finally Dispatch. Each early return skips everything after it.
void TControl::WndProc(TMessage& Message) {
  if (Message.Msg >= WM_MOUSEFIRST && Message.Msg <= WM_MOUSELAST && Message.Msg != WM_MOUSEWHEEL &&
      (GetComponentState() & csDesigning)) {
    // While designed, a control gets only the mouse messages it claims; the
    // rest are the form designer's.
    if (!Perform(CM_DESIGNHITTEST, Message.WParam, Message.LParam)) {
      // An unclaimed design-time mouse message goes to the form's DesignerHook and never reaches
      // Dispatch. Without a form or hook it is simply dropped.
      TCustomForm* form = GetParentForm(this);
      if (form && form->DesignerHook) form->DesignerHook(this, Message);
      return;
    }
  }
  // In automatic drag mode, a left press or double click starts a drag instead. No MouseDown,
  // capture or Click follows.
  if ((Message.Msg == WM_LBUTTONDOWN || Message.Msg == WM_LBUTTONDBLCLK) && FDragMode == dmAutomatic &&
      !(GetComponentState() & csDesigning)) {
    BeginDrag(false);
    return;
  }
  if (Message.Msg >= WM_MOUSEFIRST && Message.Msg <= WM_MOUSELAST) {
    // Every move is reported for hint tracking, not only the first one over the control.
    if (Message.Msg == WM_MOUSEMOVE && Application) Application->HintMouseMessage(this, Message);
    // Entering is told on the first move over the control.
    if (Message.Msg == WM_MOUSEMOVE && !FMouseInControl && GetEnabled()) {
      // The flag is set before CM_MOUSEENTER goes out, so a move arriving during the enter
      // handlers does not announce a second enter. CMMouseLeave clears it again. A disabled
      // control gets no enter at all.
      FMouseInControl = true;
      Perform(CM_MOUSEENTER, 0, reinterpret_cast<LPARAM>(this));
    }
  }
  Dispatch(Message);
}

// Messages not listed fall to DefaultHandler. An override of Dispatch handles its own messages and
// passes the rest here.
void TControl::Dispatch(TMessage& Message) {
  switch (Message.Msg) {
    case WM_LBUTTONDOWN: WMLButtonDown(Message); return;
    case WM_RBUTTONDOWN: WMRButtonDown(Message); return;
    case WM_MBUTTONDOWN: WMMButtonDown(Message); return;
    case WM_LBUTTONDBLCLK: WMLButtonDblClk(Message); return;
    case WM_RBUTTONDBLCLK: WMRButtonDblClk(Message); return;
    case WM_MBUTTONDBLCLK: WMMButtonDblClk(Message); return;
    case WM_LBUTTONUP: WMLButtonUp(Message); return;
    case WM_RBUTTONUP: WMRButtonUp(Message); return;
    case WM_MBUTTONUP: WMMButtonUp(Message); return;
    case WM_MOUSEMOVE: WMMouseMove(Message); return;
    case WM_MOUSEWHEEL: WMMouseWheel(Message); return;
    case WM_CANCELMODE: WMCancelMode(Message); return;
    case WM_WINDOWPOSCHANGED: WMWindowPosChanged(Message); return;
    case CM_MOUSEWHEEL: CMMouseWheel(Message); return;
    case CM_MOUSEENTER: CMMouseEnter(Message); return;
    case CM_MOUSELEAVE: CMMouseLeave(Message); return;
    case CM_HINTSHOW: CMHintShow(Message); return;
    case CM_PARENTFONTCHANGED: CMParentFontChanged(Message); return;
    case CM_PARENTCOLORCHANGED: CMParentColorChanged(Message); return;
    case CM_PARENTSHOWHINTCHANGED: CMParentShowHintChanged(Message); return;
    case CM_PARENTBIDIMODECHANGED: CMParentBiDiModeChanged(Message); return;
    case CM_BIDIMODECHANGED: CMBiDiModeChanged(Message); return;
    case CM_COLORCHANGED: CMColorChanged(Message); return;
    case CM_FONTCHANGED: CMFontChanged(Message); return;
    case CM_ENABLEDCHANGED: CMEnabledChanged(Message); return;
    case CM_VISIBLECHANGED: CMVisibleChanged(Message); return;
    case CM_DRAG: CMDrag(Message); return;
  }
  DefaultHandler(Message);
}

// A windowless control answers only the three text messages, from FText. Any other message keeps
// the Result it came with.
void TControl::DefaultHandler(TMessage& Message) {
  // A control without a window keeps its text itself.
  switch (Message.Msg) {
    case WM_GETTEXT: {
      auto* buf = reinterpret_cast<char*>(Message.LParam);
      int n = static_cast<int>(Message.WParam);
      // A null buffer or a size of zero or less writes nothing, and Result stays unchanged.
      if (!buf || n <= 0) return;
      // The size counts room for the terminator. With FText "Hello" and size 4, three characters
      // "Hel" are copied, buf[3] gets 0, and Result is 3.
      int len = std::min<int>(static_cast<int>(FText.size()), n - 1);
      FText.copy(buf, static_cast<std::size_t>(len));
      buf[len] = 0;
      Message.Result = len;
      return;
    }
    case WM_GETTEXTLENGTH:
      Message.Result = static_cast<LRESULT>(FText.size());
      return;
    case WM_SETTEXT:
      // A null text pointer sets an empty text. The message always reports success.
      FText = Message.LParam ? reinterpret_cast<const char*>(Message.LParam) : "";
      Message.Result = 1;
      return;
  }
}

// ---- Mouse ------------------------------------------------------------------------------
void TControl::DoMouseDown(TMessage& Message, TMouseButton Button, TShiftState Shift) {
  // The Shift passed in, such as ssDouble, is combined with the message's own key flags. X and Y
  // are taken from the message.
  MouseDown(Button, Shift | MouseKeysToShiftState(Message.Keys()), Message.XPos(), Message.YPos());
}

void TControl::DoMouseUp(TMessage& Message, TMouseButton Button) {
  MouseUp(Button, MouseKeysToShiftState(Message.Keys()), Message.XPos(), Message.YPos());
}

// Cancel mode first tells the form, so other controls drop any capture or click in progress. The
// control then captures the mouse and marks the press so that the release can decide whether it
// counts as a Click.
void TControl::WMLButtonDown(TMessage& Message) {
  SendCancelMode(this);
  DefaultHandler(Message);
  if (FControlStyle & csCaptureMouse) SetMouseCapture(true);
  if (FControlStyle & csClickEvents) FControlState |= csClicked;
  DoMouseDown(Message, mbLeft, 0);
}

void TControl::WMRButtonDown(TMessage& Message) {
  DefaultHandler(Message);
  DoMouseDown(Message, mbRight, 0);
}

void TControl::WMMButtonDown(TMessage& Message) {
  DefaultHandler(Message);
  DoMouseDown(Message, mbMiddle, 0);
}

void TControl::WMLButtonDblClk(TMessage& Message) {
  SendCancelMode(this);
  DefaultHandler(Message);
  if (FControlStyle & csCaptureMouse) SetMouseCapture(true);
  // DblClick runs before MouseDown. A double click does not set csClicked, so the release that
  // follows fires no Click.
  if (FControlStyle & csClickEvents) DblClick();
  DoMouseDown(Message, mbLeft, ssDouble);
}

void TControl::WMRButtonDblClk(TMessage& Message) {
  DefaultHandler(Message);
  DoMouseDown(Message, mbRight, ssDouble);
}

void TControl::WMMButtonDblClk(TMessage& Message) {
  DefaultHandler(Message);
  DoMouseDown(Message, mbMiddle, ssDouble);
}

// Click fires only if the press started on this control and the release lies inside the client
// rect, whose right and bottom edges are exclusive. With width 100, a release at x=100 gives no
// Click. MouseUp fires in every case.
void TControl::WMLButtonUp(TMessage& Message) {
  DefaultHandler(Message);
  if (FControlStyle & csCaptureMouse) SetMouseCapture(false);
  if (FControlState & csClicked) {
    FControlState &= ~csClicked;
    TRect r = GetClientRect();
    POINT p{Message.XPos(), Message.YPos()};
    if (p.x >= r.left && p.x < r.right && p.y >= r.top && p.y < r.bottom) Click();
  }
  DoMouseUp(Message, mbLeft);
}

void TControl::WMRButtonUp(TMessage& Message) {
  // MouseUp is called before the default handling, so it runs ahead of the context menu.
  DoMouseUp(Message, mbRight);
  // The default handling turns it into WM_CONTEXTMENU (the popup menu).
  DefaultHandler(Message);
}

void TControl::WMMButtonUp(TMessage& Message) {
  DefaultHandler(Message);
  DoMouseUp(Message, mbMiddle);
}

void TControl::WMMouseMove(TMessage& Message) {
  DefaultHandler(Message);
  MouseMove(MouseKeysToShiftState(Message.Keys()), Message.XPos(), Message.YPos());
}

// The wheel message is packed into CM_MOUSEWHEEL and sent straight to Dispatch, not through
// FWindowProc. A nonzero result marks it handled.
void TControl::WMMouseWheel(TMessage& Message) {
  TMessage cm{CM_MOUSEWHEEL, Message.WParam, Message.LParam, 0};
  Dispatch(cm);
  if (cm.Result == 0) DefaultHandler(Message);  // unhandled: up to the parent
  else Message.Result = 1;
}

void TControl::CMMouseWheel(TMessage& Message) {
  // The low word of WParam carries the key flags, and the high word carries the signed wheel
  // delta.
  TShiftState shift = MouseKeysToShiftState(LOWORD(Message.WParam));
  int delta = GET_WHEEL_DELTA_WPARAM(Message.WParam);
  TPoint pos(GET_X_LPARAM(Message.LParam), GET_Y_LPARAM(Message.LParam));
  Message.Result = DoMouseWheel(shift, delta, pos) ? 1 : 0;
}

// OnMouseWheel first sees the raw delta. If it does not handle it, the delta is added to
// FWheelAccumulator, and each full WHEEL_DELTA step fires one down or up event. For example,
// deltas of +60 and +60 fire one Up on the second call, while -250 fires two Downs and keeps -10
// for later calls.
bool TControl::DoMouseWheel(TShiftState Shift, int WheelDelta, TPoint MousePos) {
  bool handled = false;
  if (OnMouseWheel) OnMouseWheel(this, Shift, WheelDelta, MousePos, handled);
  if (handled) return true;
  FWheelAccumulator += WheelDelta;
  while (std::abs(FWheelAccumulator) >= WHEEL_DELTA) {
    bool down = FWheelAccumulator < 0;
    FWheelAccumulator += down ? WHEEL_DELTA : -WHEEL_DELTA;
    bool h = down ? DoMouseWheelDown(Shift, MousePos) : DoMouseWheelUp(Shift, MousePos);
    // All steps run even after one of them is handled. The result is true if any step handled its
    // event.
    handled = handled || h;
  }
  return handled;
}

bool TControl::DoMouseWheelDown(TShiftState Shift, TPoint MousePos) {
  bool handled = false;
  if (OnMouseWheelDown) OnMouseWheelDown(this, Shift, MousePos, handled);
  return handled;
}

bool TControl::DoMouseWheelUp(TShiftState Shift, TPoint MousePos) {
  bool handled = false;
  if (OnMouseWheelUp) OnMouseWheelUp(this, Shift, MousePos, handled);
  return handled;
}

void TControl::WMCancelMode(TMessage& Message) {
  DefaultHandler(Message);
  // Only a control that holds the capture releases it. The csClicked and csLButtonDown flags are
  // cleared afterwards in every case.
  if (GetMouseCapture()) {
    SetMouseCapture(false);
    // The synthetic release at (-1,-1) lies outside any client rect, so the left-button-up handler
    // clears csClicked without firing Click.
    if (FControlState & csLButtonDown) Perform(WM_LBUTTONUP, 0, PointToLParam(-1, -1));
  }
  FControlState &= ~(csClicked | csLButtonDown);
}

// Does nothing without a parent form, or when that form is itself the sender.
void TControl::SendCancelMode(TControl* Sender) {
  TCustomForm* f = GetParentForm(this);
  if (f && f != Sender) f->Perform(CM_CANCELMODE, 0, reinterpret_cast<LPARAM>(Sender));
}

void TControl::WMWindowPosChanged(TMessage& Message) { DefaultHandler(Message); }

void TControl::CMMouseEnter(TMessage& Message) {
  // The enter message climbs through every parent with the original control in LParam. Only the
  // control named there fires OnMouseEnter, so parents learn about a child's enter without raising
  // their own event.
  if (FParent) FParent->Perform(CM_MOUSEENTER, 0, Message.LParam);
  if (Message.LParam == reinterpret_cast<LPARAM>(this) && OnMouseEnter) OnMouseEnter(this);
}

void TControl::CMMouseLeave(TMessage& Message) {
  // Only the control that actually left clears its in-control flag. Ancestors merely pass the
  // message upward.
  if (Message.LParam == reinterpret_cast<LPARAM>(this)) FMouseInControl = false;
  if (FParent) FParent->Perform(CM_MOUSELEAVE, 0, Message.LParam);
  if (Message.LParam == reinterpret_cast<LPARAM>(this) && OnMouseLeave) OnMouseLeave(this);
}

void TControl::CMHintShow(TMessage& Message) { Message.Result = 0; }

// A windowed control holds the capture when the capture window is its own handle. A graphic
// control holds it when its parent's window has the capture and csLButtonDown marks this control
// as the one that asked for it.
bool TControl::GetMouseCapture() const {
  HWND cap = GetCapture();
  if (!cap) return false;
  if (auto* w = dynamic_cast<const TWinControl*>(this)) return w->FHandle == cap;
  return FParent && FParent->FHandle == cap && (FControlState & csLButtonDown);
}

void TControl::SetMouseCapture(bool Value) {
  // Does nothing when the capture is already in the requested state, so releasing twice does not
  // release another control's capture.
  if (GetMouseCapture() == Value) return;
  if (auto* w = dynamic_cast<TWinControl*>(this)) {
    if (Value) ::SetCapture(w->GetHandle());
    else ReleaseCapture();
    return;
  }
  // A graphic control captures through its parent window.
  if (Value) {
    // The flag records which graphic child of the parent window owns the capture, and the parent
    // uses it to route captured mouse messages to that child.
    FControlState |= csLButtonDown;
    if (FParent) ::SetCapture(FParent->GetHandle());
  } else {
    FControlState &= ~csLButtonDown;
    ReleaseCapture();
  }
}

void TControl::Click() {
  if (OnClick) OnClick(this);
}
void TControl::DblClick() {
  if (OnDblClick) OnDblClick(this);
}
void TControl::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
  if (OnMouseDown) OnMouseDown(this, Button, Shift, X, Y);
}
void TControl::MouseMove(TShiftState Shift, int X, int Y) {
  if (OnMouseMove) OnMouseMove(this, Shift, X, Y);
}
void TControl::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
  if (OnMouseUp) OnMouseUp(this, Button, Shift, X, Y);
}
void TControl::Resize() {
  if (OnResize) OnResize(this);
}

// ---- Parent, bounds, alignment -----------------------------------------------------------
void TControl::SetParent(TWinControl* AParent) {
  // A parent equal to the current one is ignored, and the control itself as parent throws. FParent
  // is set by InsertControl and cleared by RemoveControl, so a null parent just detaches the
  // control.
  if (FParent == AParent) return;
  if (AParent == this) throw EInvalidOperation("A control cannot have itself as its parent");
  if (FParent) FParent->RemoveControl(this);
  if (AParent) AParent->InsertControl(this);
}

// Stores the bounds without invalidating, realigning or calling Resize. A windowed control uses
// this when window messages will do those steps.
void TControl::UpdateBoundsFields(int ALeft, int ATop, int AWidth, int AHeight) {
  FLeft = ALeft;
  FTop = ATop;
  FWidth = AWidth;
  FHeight = AHeight;
}

// Invalidating before and after the change repaints both the old area and the new one. Anchor
// distances are then taken from the new position. Resize fires only when the size changed, so a
// pure move gives none.
void TControl::SetBounds(int ALeft, int ATop, int AWidth, int AHeight) {
  if (ALeft == FLeft && ATop == FTop && AWidth == FWidth && AHeight == FHeight) return;
  bool sized = AWidth != FWidth || AHeight != FHeight;
  Invalidate();
  FLeft = ALeft;
  FTop = ATop;
  FWidth = AWidth;
  FHeight = AHeight;
  Invalidate();
  UpdateAnchorRules();
  RequestAlign();
  if (sized) Resize();
}

// The client area covers the whole control in its own coordinates.
TRect TControl::GetClientRect() { return TRect(0, 0, FWidth, FHeight); }

// Keeps the difference between the outer and client size. For example, with width 100 and client
// width 96, asking for 200 sets width 204.
void TControl::SetClientWidth(int Value) { SetWidth(FWidth + Value - GetClientWidth()); }
void TControl::SetClientHeight(int Value) { SetHeight(FHeight + Value - GetClientHeight()); }

// Adds each Left and Top up the parent chain. A control without a parent uses its own position.
TPoint TControl::ClientOrigin() {
  if (!FParent) return TPoint(FLeft, FTop);
  TPoint p = FParent->ClientOrigin();
  return TPoint(p.x + FLeft, p.y + FTop);
}

TPoint TControl::ClientToScreen(const TPoint& P) {
  TPoint o = ClientOrigin();
  return TPoint(P.x + o.x, P.y + o.y);
}

TPoint TControl::ScreenToClient(const TPoint& P) {
  TPoint o = ClientOrigin();
  return TPoint(P.x - o.x, P.y - o.y);
}

void TControl::SetAlign(TAlign Value) {
  if (FAlign == Value) return;
  FAlign = Value;
  // Any real alignment resets the anchors to left and top. alNone and alCustom keep whatever
  // anchors were set.
  if (Value != alNone && Value != alCustom) FAnchors = akLeft | akTop;
  RequestAlign();
}

void TControl::SetAnchors(TAnchors Value) {
  FAnchors = Value;
  UpdateAnchorRules();
}

void TControl::RequestAlign() {
  // Skipped while loading. Loaded realigns the parent once loading ends.
  if (FParent && !HasState(csLoading)) FParent->Realign();
}

void TControl::UpdateAnchorRules() {
  // Records the distances to the parent's client edges as left, top, right gap and bottom gap. For
  // example, a parent client of 300x200 with the control at (10,20) sized 100x50 gives
  // (10,20,190,130). Nothing is recorded during the parent's alignment pass, so moves made by
  // alignment do not replace these distances.
  if (!FParent || FParent->FAlignLevel > 0) return;
  TRect pc = FParent->GetClientRect();
  FAnchorRules = TRect(FLeft, FTop, pc.Width() - (FLeft + FWidth), pc.Height() - (FTop + FHeight));
  FAnchorRulesSet = true;
}

// ---- Visibility and state ------------------------------------------------------------------
void TControl::SetVisible(bool Value) {
  if (FVisible == Value) return;
  // VisibleChanging runs while the old value is still in place. CM_VISIBLECHANGED then carries the
  // new value in WParam.
  VisibleChanging();
  FVisible = Value;
  Perform(CM_VISIBLECHANGED, Value ? 1 : 0, 0);
  RequestAlign();
}

void TControl::CMVisibleChanged(TMessage&) {
  // Only a graphic control is handled here: it has no window of its own, so its area is repainted
  // in the parent's window. Windowed controls handle this message in their own Dispatch.
  if (!dynamic_cast<TWinControl*>(this)) {
    if (FParent && FParent->HandleAllocated()) {
      TRect r = GetBoundsRect();
      InvalidateRect(FParent->FHandle, &r, TRUE);
    }
  }
}

void TControl::SetEnabled(bool Value) {
  if (FEnabled == Value) return;
  FEnabled = Value;
  Perform(CM_ENABLEDCHANGED, 0, 0);
}

void TControl::CMEnabledChanged(TMessage&) { Invalidate(); }

// Any hidden control in the chain gives false. At the root, a form counts as showing, and so does
// a windowed control with a parent window or a visible window.
bool TControl::IsShowing() const {
  const TControl* c = this;
  while (c) {
    if (!c->FVisible) return false;
    if (!c->FParent) {
      // A windowed control with a parent window (a hosted frame) counts.
      auto* w = dynamic_cast<const TWinControl*>(c);
      return dynamic_cast<const TCustomForm*>(c) != nullptr || (w && w->FParentWindow) ||
             (w && w->FHandle && IsWindowVisible(w->FHandle));
    }
    c = c->FParent;
  }
  return false;
}

// ---- Appearance -------------------------------------------------------------------------
void TControl::SetColor(TColor Value) {
  if (FColor == Value) return;
  FColor = Value;
  // An explicit colour stops the control following its parent's colour.
  FParentColor = false;
  Perform(CM_COLORCHANGED, 0, 0);
}

void TControl::SetParentColor(bool Value) {
  if (FParentColor == Value) return;
  FParentColor = Value;
  // Switching the flag on pulls the parent's colour at once. Switching it off keeps the current
  // colour.
  if (Value && FParent) Perform(CM_PARENTCOLORCHANGED, 0, 0);
}

void TControl::CMParentColorChanged(TMessage&) {
  if (!FParentColor || !FParent) return;
  if (FColor != FParent->FColor) {
    FColor = FParent->FColor;
    Perform(CM_COLORCHANGED, 0, 0);
  }
  FParentColor = true;
}

void TControl::CMColorChanged(TMessage&) { Invalidate(); }

void TControl::SetParentFont(bool Value) {
  if (FParentFont == Value) return;
  FParentFont = Value;
  if (Value && FParent) Perform(CM_PARENTFONTCHANGED, 0, 0);
}

void TControl::CMParentFontChanged(TMessage&) {
  if (!FParentFont || !FParent) return;
  // The flag brackets Assign, so the font's change handler keeps FParentFont true during the copy.
  // Any other font change clears FParentFont.
  FSettingParentFont = true;
  FFont->Assign(FParent->FFont);
  FSettingParentFont = false;
}

void TControl::FontChangedHandler(TObject*) {
  if (!FSettingParentFont) FParentFont = false;
  FontChanged();
}

void TControl::FontChanged() { Perform(CM_FONTCHANGED, 0, 0); }

void TControl::CMFontChanged(TMessage&) { Invalidate(); }

void TControl::SetCursor(TCursor Value) {
  if (FCursor == Value) return;
  FCursor = Value;
  Perform(CM_CURSORCHANGED, 0, 0);
}

void TControl::SetShowHint(bool Value) {
  // No equality check here: the value always clears ParentShowHint and always sends the
  // notification.
  FShowHint = Value;
  FParentShowHint = false;
  Perform(CM_SHOWHINTCHANGED, 0, 0);
}

void TControl::SetParentShowHint(bool Value) {
  if (FParentShowHint == Value) return;
  FParentShowHint = Value;
  if (Value && FParent) Perform(CM_PARENTSHOWHINTCHANGED, 0, 0);
}

void TControl::CMParentShowHintChanged(TMessage&) {
  if (FParentShowHint && FParent) {
    FShowHint = FParent->FShowHint;
    Perform(CM_SHOWHINTCHANGED, 0, 0);
  }
}

void TControl::SetBiDiMode(TBiDiMode Value) {
  if (FBiDiMode == Value) return;
  FBiDiMode = Value;
  FParentBiDiMode = false;
  Perform(CM_BIDIMODECHANGED, 0, 0);
}

void TControl::SetParentBiDiMode(bool Value) {
  if (FParentBiDiMode == Value) return;
  FParentBiDiMode = Value;
  if (Value && FParent) Perform(CM_PARENTBIDIMODECHANGED, 0, 0);
}

void TControl::CMParentBiDiModeChanged(TMessage&) {
  if (!FParentBiDiMode || !FParent) return;
  // SetBiDiMode clears FParentBiDiMode, so the flag is set back afterwards to keep following the
  // parent.
  SetBiDiMode(FParent->FBiDiMode);
  FParentBiDiMode = true;
}

void TControl::CMBiDiModeChanged(TMessage&) { Invalidate(); }

AnsiString TControl::GetText() {
  // The length is asked for first, and the buffer gets one more byte for the terminator. The
  // string is then cut to the count actually copied. A length of zero returns an empty string
  // without sending WM_GETTEXT.
  int len = static_cast<int>(Perform(WM_GETTEXTLENGTH, 0, 0));
  if (len <= 0) return {};
  AnsiString s(static_cast<std::size_t>(len) + 1, '\0');
  int got = static_cast<int>(Perform(WM_GETTEXT, s.size(), reinterpret_cast<LPARAM>(s.data())));
  s.resize(static_cast<std::size_t>(std::max(0, got)));
  return s;
}

void TControl::SetText(const AnsiString& Value) {
  // Comparing first means CM_TEXTCHANGED goes out only when the text really changes.
  if (GetText() == Value) return;
  Perform(WM_SETTEXT, 0, reinterpret_cast<LPARAM>(Value.c_str()));
  Perform(CM_TEXTCHANGED, 0, 0);
}

// ---- Painting and z-order ----------------------------------------------------------------
void TControl::Invalidate() {
  // The control's area is invalidated in the parent's window, with the background erased unless
  // the control is csOpaque. A hidden control, one without a parent, or one whose parent has no
  // window invalidates nothing.
  if (FVisible && FParent && FParent->HandleAllocated()) {
    TRect r = GetBoundsRect();
    InvalidateRect(FParent->FHandle, &r, !(FControlStyle & csOpaque));
  }
}

void TControl::Update() {
  if (FParent) FParent->Update();
}

void TControl::Repaint() {
  Invalidate();
  Update();
}

// Moves the control to the end of the parent's list. ControlAtPos scans from the end, so the
// control becomes the first hit. A windowed control's window is also raised, without activating
// it.
void TControl::BringToFront() {
  if (!FParent) return;
  auto& list = FParent->FControls;
  list.erase(std::find(list.begin(), list.end(), this));
  list.push_back(this);
  if (auto* w = dynamic_cast<TWinControl*>(this); w && w->FHandle)
    SetWindowPos(w->FHandle, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  Invalidate();
}

// Moves the control to the start of the list, the last place ControlAtPos looks. A windowed
// control's window is also lowered to the bottom.
void TControl::SendToBack() {
  if (!FParent) return;
  auto& list = FParent->FControls;
  list.erase(std::find(list.begin(), list.end(), this));
  list.insert(list.begin(), this);
  if (auto* w = dynamic_cast<TWinControl*>(this); w && w->FHandle)
    SetWindowPos(w->FHandle, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  Invalidate();
}
