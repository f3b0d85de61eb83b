// The glow button's properties, construction, groups, drop-down menu,
// shortcut hint, size states, style presets and the action link.
#include <memory>

#include "controls/zytglowbutton.h"

namespace ZytGlowButton {

// ---- Action link ------------------------------------------------------------------------
void TZytGlowButtonActionLink::Remember() {
  // After the base records its state, keeps the action's image index, which IsImageIndexLinked
  // later compares with. An action that is not a TCustomAction leaves the kept index as it was.
  TZytButtonActionLink::Remember();
  if (auto* a = dynamic_cast<TCustomAction*>(FAction)) FImageIndex = a->GetImageIndex();
}

// The checked state counts as linked only while the action's Checked equals the button's Down, and
// it is false with no action or no client. The answer is also stored on the button, where SetDown
// reads it to skip the group broadcast.
bool TZytGlowButtonActionLink::IsCheckedLinked() {
  auto* a = dynamic_cast<TCustomAction*>(FAction);
  const bool linked = FClient && a && a->GetChecked() == FClient->GetDown();
  if (FClient) FClient->FCheckedLinked = linked;
  return linked;
}

// Linked only while the button's group index equals the action's. As with the checked test, every
// call stores the result on the button.
bool TZytGlowButtonActionLink::IsGroupIndexLinked() {
  auto* a = dynamic_cast<TCustomAction*>(FAction);
  const bool linked = FClient && a && a->GetGroupIndex() == FClient->GetGroupIndex();
  if (FClient) FClient->FGroupIndexLinked = linked;
  return linked;
}

// Compares with the index kept by Remember or SetImageIndex and, unlike the other two tests,
// stores nothing.
bool TZytGlowButtonActionLink::IsImageIndexLinked() {
  auto* a = dynamic_cast<TCustomAction*>(FAction);
  return FClient && a && a->GetImageIndex() == FImageIndex;
}

// Passes the action's new Checked to the button only while the two still agree. A button pressed
// or raised on its own since then stays as it is.
void TZytGlowButtonActionLink::SetChecked(bool Value) {
  if (IsCheckedLinked()) FClient->SetDown(Value);
}

void TZytGlowButtonActionLink::SetGroupIndex(int Value) {
  if (IsGroupIndexLinked()) FClient->SetGroupIndex(Value);
}

// Once the group-index test at the top passes, the kept index is updated and the button repaints.
// The button's own image index changes only at design time, and only when the action belongs to a
// list that has images.
void TZytGlowButtonActionLink::SetImageIndex(int Value) {
  if (!IsGroupIndexLinked()) return;
  FImageIndex = Value;
  FClient->Invalidate();
  auto* a = dynamic_cast<TContainedAction*>(FAction);
  if (FClient->HasState(csDesigning) && a && a->GetActionList() && a->GetActionList()->GetImages())
    FClient->SetImageIndex(Value);
}

// What the link last reported goes with the action: a button whose action
// is gone toggles and groups on its own again, and a new action has told
// nothing yet.
void TZytGlowButtonActionLink::Forget() {
  if (!FClient) return;
  FClient->FCheckedLinked = false;
  FClient->FGroupIndexLinked = false;
}

// Compares the action's new values with the ones seen at the last change, and moves a button
// property only when the button still held the old value. With 2 seen and the action now at 3, a
// button at group 2 goes to 3, while a button at 5 stays at 5. When no action comes back and none
// is set, the cached link flags are cleared.
void TZytGlowButtonActionLink::ActionChanged(TBasicAction* Action) {
  TCustomAction* a = ChangedAction(Action);
  if (!a) {
    if (!FAction) Forget();
    return;
  }
  // A property follows the action only while the button agreed with its
  // old value.
  const int group = a->GetGroupIndex(), image = a->GetImageIndex();
  const bool checked = a->GetChecked();
  if (group != FSeenGroupIndex && FClient->GetGroupIndex() == FSeenGroupIndex) FClient->SetGroupIndex(group);
  if (checked != FSeenChecked && FClient->GetDown() == FSeenChecked) FClient->SetDown(checked);
  if (image != FImageIndex) SetImageIndex(image);
  // The seen values are updated only after the comparisons above, so the next change is judged
  // against this one.
  FSeenChecked = checked;
  FSeenGroupIndex = group;
  // These calls are made for their side effect of refreshing the link flags stored on the button.
  IsCheckedLinked();
  IsGroupIndexLinked();
  // With CheckDefaults false, the caption, enabled state, hint and visibility are copied
  // unconditionally, and the group index only when the button has none.
  FClient->ActionChange(a, false);
}

// ---- Construction -----------------------------------------------------------------------
TZytCustomGlowButton::TZytCustomGlowButton(TComponent* AOwner) : TCustomControl(AOwner) {
  // Sets the size fields directly rather than through the sizing path, before any window exists.
  FWidth = 100;
  FHeight = 41;
  SetDoubleBuffered(true);
  // The three pictures, the appearance, the hint object, the notes, their font and the action link
  // are created here and freed in the destructor.
  FIPicture = new TGDIPPicture;
  FIDisabledPicture = new TGDIPPicture;
  FIHotPicture = new TGDIPPicture;
  // A picture changed in place (LoadFromStream, LoadFromFile...) sizes an
  // autosized button as setting it does.
  FIPicture->OnChange = [this](TObject*) { PerformResize(); };
  FIDisabledPicture->OnChange = [this](TObject*) { PerformResize(); };
  FAppearance = new TGlowButtonAppearance;
  // Any change the appearance reports repaints the button and recolours the shortcut hint.
  FAppearance->OnChange = [this](TObject* Sender) { AppearanceChanged(Sender); };
  FOfficeHint = new DIzoRaruZire;
  FNotes = new TStringList;
  FNotesFont = new TFont;
  FNotesFont->SetName("Tahoma");
  FNotesFont->SetSize(8);
  // The link is created with this button as its client, before any action is set.
  FActionLink = new TZytGlowButtonActionLink(this);
}

TZytCustomGlowButton::~TZytCustomGlowButton() {
  // The window goes first: its last messages may still reach the handlers,
  // which use the parts freed below.
  Destroying();
  if (HandleAllocated()) DestroyHandle();
  // The hint window, the timers and the image list are made on demand and may still be null here.
  // Deleting a null pointer does nothing, and each pointer is cleared after.
  delete FShortCutHintWindow;
  FShortCutHintWindow = nullptr;
  delete FActionLink;
  delete FGlowTimer;
  FGlowTimer = nullptr;
  delete FRetiredTimer;
  FRetiredTimer = nullptr;
  delete FRepeatTimer;
  FRepeatTimer = nullptr;
  delete FIImageList;
  FIImageList = nullptr;
  delete FNotesFont;
  delete FNotes;
  delete FOfficeHint;
  delete FAppearance;
  delete FIHotPicture;
  delete FIDisabledPicture;
  delete FIPicture;
}

// Packs four byte-wide parts, highest first, into one integer: 0x01080407.
int TZytCustomGlowButton::GetVersionNr() const { return (1 << 24) | (8 << 16) | (4 << 8) | 7; }

// A null out-pointer gives E_POINTER. Otherwise the pointer is cleared first, so any IID other
// than IZytStyle and IInterface returns E_NOINTERFACE with it null.
HRESULT TZytCustomGlowButton::QueryInterface(const TGUID& IID, void** Obj) {
  if (!Obj) return E_POINTER;
  *Obj = nullptr;
  if (IID == IID_IZytStyle)
    *Obj = static_cast<IZytStyle*>(this);
  else if (IID == IID_IInterface)
    *Obj = static_cast<IInterface*>(this);
  return *Obj ? S_OK : E_NOINTERFACE;
}

// Applies the preset for AStyle, which changes nothing for an unlisted style, then repaints. An
// existing hint window is recoloured from white to the appearance's base colour.
void TZytCustomGlowButton::SetComponentStyle(TZytStyle AStyle) {
  ApplyGlowStylePreset(FAppearance, AStyle);
  Invalidate();
  if (FShortCutHintWindow) {
    FShortCutHintWindow->SetColor(clWhite);
    FShortCutHintWindow->SetColorTo(FAppearance->GetColor());
  }
}

// Keeps the hint window's end colour in step with the appearance's base colour. Its start colour
// is set only when a style is applied or the window is made.
void TZytCustomGlowButton::AppearanceChanged(TObject*) {
  Invalidate();
  if (FShortCutHintWindow) FShortCutHintWindow->SetColorTo(FAppearance->GetColor());
}

// SetDown records each value it gets while loading. Once loading is over, the last recorded value
// is applied again if the button's state ended up different, and the flag is cleared so a later
// load starts fresh.
void TZytCustomGlowButton::Loaded() {
  TCustomControl::Loaded();
  FIsVista = IsVista();
  if (FDownLoadedSet && FDownLoaded != FDown) SetDown(FDownLoaded);
  FDownLoadedSet = false;
}

// Each new window refreshes the cached parent form and resets the active flag to the Default
// setting.
void TZytCustomGlowButton::CreateWnd() {
  TCustomControl::CreateWnd();
  FParentForm = GetParentForm(this);
  FActive = FDefault;
}

// Clears each reference to a component being freed; the setters register with FreeNotification so
// that this call arrives. Only removals matter.
void TZytCustomGlowButton::Notification(TComponent* AComponent, TOperation Operation) {
  TCustomControl::Notification(AComponent, Operation);
  if (Operation != opRemove) return;
  if (AComponent == FImages) FImages = nullptr;
  if (AComponent == FDisabledImages) FDisabledImages = nullptr;
  if (AComponent == FHotImages) FHotImages = nullptr;
  if (AComponent == FDropDownMenu) FDropDownMenu = nullptr;
}

namespace {

// The contents of the source's list go into the target's own list; a target
// without a list of its own shares the source's (there is nothing to copy
// into), and a source without one leaves the target's as it is.
template <class Set>
void AssignImageList(TImageList* Own, TImageList* From, Set SetList) {
  if (!From || Own == From) return;
  if (Own)
    Own->Assign(From);
  else
    SetList(From);
}

}  // namespace

// Copies only from another glow button, and any other source is ignored without calling the base
// class. Pictures, notes, the font and the notes font are copied by content, image lists go
// through AssignImageList, and everything else goes through the setters in this order.
void TZytCustomGlowButton::Assign(TPersistent* Source) {
  auto* s = dynamic_cast<TZytCustomGlowButton*>(Source);
  if (!s) return;
  SetAlign(s->GetAlign());
  SetAction(s->GetAction());
  SetAnchors(s->GetAnchors());
  SetAntiAlias(s->GetAntiAlias());
  SetAutoSize(s->GetAutoSize());
  SetBorderStyle(s->GetBorderStyle());
  SetCancel(s->GetCancel());
  SetCaption(s->GetCaption());
  SetDefault(s->GetDefault());
  GetFont()->Assign(s->GetFont());
  SetImageIndex(s->GetImageIndex());
  AssignImageList(FImages, s->GetImages(), [this](TImageList* L) { SetImages(L); });
  AssignImageList(FDisabledImages, s->GetDisabledImages(), [this](TImageList* L) { SetDisabledImages(L); });
  SetDisabledPicture(s->GetDisabledPicture());
  SetDragMode(s->GetDragMode());
  SetDragKind(s->GetDragKind());
  SetFocusType(s->GetFocusType());
  AssignImageList(FHotImages, s->GetHotImages(), [this](TImageList* L) { SetHotImages(L); });
  SetHotPicture(s->GetHotPicture());
  SetMarginVert(s->GetMarginVert());
  SetMarginHorz(s->GetMarginHorz());
  SetModalResult(s->GetModalResult());
  SetNotes(s->GetNotes());
  SetNotesFont(s->GetNotesFont());
  SetOfficeHint(s->GetOfficeHint());
  SetParentFont(s->GetParentFont());
  SetPicture(s->GetPicture());
  SetPopupMenu(s->GetPopupMenu());
  SetPosition(s->GetPosition());
  SetInitRepeatPause(s->GetInitRepeatPause());
  SetRepeatPause(s->GetRepeatPause());
  SetRepeatClick(s->GetRepeatClick());
  SetRounded(s->GetRounded());
  SetShortCutHint(s->GetShortCutHint());
  SetShortCutHintPos(s->GetShortCutHintPos());
  SetShowCaption(s->GetShowCaption());
  SetShowDisabled(s->GetShowDisabled());
  SetSpacing(s->GetSpacing());
  SetTransparent(s->GetTransparent());
  SetTrimming(s->GetTrimming());
  SetVersion(s->GetVersion());
  SetWordWrap(s->GetWordWrap());
  SetShowHint(s->GetShowHint());
  SetParentShowHint(s->GetParentShowHint());
  SetTabOrder(s->GetTabOrder());
  SetTabStop(s->GetTabStop());
  SetVisible(s->GetVisible());
}

// ---- Properties -------------------------------------------------------------------------
void TZytCustomGlowButton::SetAutoSize(bool Value) {
  // The guard keeps a repeated value from forcing a measuring repaint.
  if (FAutoSize == Value) return;
  FAutoSize = Value;
  PerformResize();
}

// Has no guard, so every call repaints, even with the same value.
void TZytCustomGlowButton::SetBorderStyle(TBorderStyle Value) {
  FGlowBorderStyle = Value;
  Invalidate();
}

// The resize step repaints either way, and measures again when autosized.
void TZytCustomGlowButton::SetImageIndex(int Value) {
  FImageIndex = Value;
  PerformResize();
}

// FreeNotification makes Notification clear this pointer when the list is freed.
void TZytCustomGlowButton::SetImages(TImageList* Value) {
  FImages = Value;
  if (Value) Value->FreeNotification(this);
  Invalidate();
}

void TZytCustomGlowButton::SetDisabledImages(TImageList* Value) {
  FDisabledImages = Value;
  if (Value) Value->FreeNotification(this);
  Invalidate();
}

// Unlike the other two lists, setting the hot list does not repaint.
void TZytCustomGlowButton::SetHotImages(TImageList* Value) {
  FHotImages = Value;
  if (Value) Value->FreeNotification(this);
}

// The picture's change event runs the resize step.
void TZytCustomGlowButton::SetPicture(TGDIPPicture* Value) { FIPicture->Assign(Value); }

void TZytCustomGlowButton::SetDisabledPicture(TGDIPPicture* Value) { FIDisabledPicture->Assign(Value); }

void TZytCustomGlowButton::SetNotes(TStrings* Value) {
  FNotes->Assign(Value);
  Invalidate();
}

void TZytCustomGlowButton::SetNotesFont(TFont* Value) {
  FNotesFont->Assign(Value);
  Invalidate();
}

void TZytCustomGlowButton::SetPosition(TButtonPosition Value) {
  FPosition = Value;
  Invalidate();
}

// PerformResize already invalidates a button that is not autosized, so the extra Invalidate is
// what covers the autosized one.
void TZytCustomGlowButton::SetShowCaption(bool Value) {
  FShowCaption = Value;
  PerformResize();
  Invalidate();
}

void TZytCustomGlowButton::SetShowDisabled(bool Value) {
  FShowDisabled = Value;
  Invalidate();
}

// An autosized button is measured again for the new caption, and any other only repaints.
void TZytCustomGlowButton::SetWideCaption(const WideString& Value) {
  if (FWideCaption == Value) return;
  FWideCaption = Value;
  if (FAutoSize)
    PerformResize();
  else
    Invalidate();
}

// Broadcasts this button to its group, so any other member down at the same time as this one is
// raised.
void TZytCustomGlowButton::SetAllowAllUp(bool Value) {
  if (FAllowAllUp == Value) return;
  FAllowAllUp = Value;
  UpdateExclusive();
}

void TZytCustomGlowButton::SetAppearance(TGlowButtonAppearance* Value) {
  FAppearance->Assign(Value);
  if (FShortCutHintWindow) FShortCutHintWindow->SetColorTo(FAppearance->GetColor());
}

// The new group hears of this button at once, and any member down at the same time as this one is
// raised.
void TZytCustomGlowButton::SetGroupIndex(int Value) {
  if (FGroupIndex == Value) return;
  FGroupIndex = Value;
  UpdateExclusive();
}

void TZytCustomGlowButton::SetLayout(TButtonLayout Value) {
  FLayout = Value;
  Invalidate();
}

// Setting the maximum also moves the current size state straight to it.
void TZytCustomGlowButton::SetMaxButtonSizeState(TButtonSizeState Value) {
  if (FMaxButtonSizeState == Value) return;
  FMaxButtonSizeState = Value;
  SetButtonSizeState(Value);
}

// The current state is raised to the new minimum, by enum order, only when it is below it. A state
// already above stays.
void TZytCustomGlowButton::SetMinButtonSizeState(TButtonSizeState Value) {
  if (FMinButtonSizeState == Value) return;
  FMinButtonSizeState = Value;
  if (FButtonSizeState < Value) SetButtonSizeState(Value);
}

void TZytCustomGlowButton::SetDropDownButton(bool Value) {
  if (FDropDownButton == Value) return;
  FDropDownButton = Value;
  PerformResize();
  Invalidate();
}

// The position affects the size only while the drop-down part is shown.
void TZytCustomGlowButton::SetDropDownPosition(TDropDownPosition Value) {
  if (FDropDownPosition == Value) return;
  FDropDownPosition = Value;
  if (FDropDownButton) PerformResize();
  Invalidate();
}

void TZytCustomGlowButton::SetDropDownMenu(TPopupMenu* Value) {
  FDropDownMenu = Value;
  if (Value) Value->FreeNotification(this);
}

// The cached link flags are dropped only for a different action, so setting the same action again
// keeps them.
void TZytCustomGlowButton::SetAction(TBasicAction* Value) {
  if (Value != FActionLink->GetAction()) FActionLink->Forget();
  FActionLink->SetAction(Value);
}

// With CheckDefaults true, a property follows the action only where the button still holds its
// default: an empty caption or hint, or enabled or visible still true. The group index follows
// when CheckDefaults is set or the button has no group. The image index follows only when the
// action has one and its list has images.
void TZytCustomGlowButton::ActionChange(TObject* Sender, bool CheckDefaults) {
  auto* a = dynamic_cast<TCustomAction*>(Sender);
  if (!a) return;
  if (!CheckDefaults || GetCaption().empty()) SetCaption(a->GetCaption());
  if (!CheckDefaults || GetEnabled()) SetEnabled(a->GetEnabled());
  if (!CheckDefaults || GetHint().empty()) SetHint(a->GetHint());
  if (!CheckDefaults || GetVisible()) SetVisible(a->GetVisible());
  if (CheckDefaults || FGroupIndex == 0) SetGroupIndex(a->GetGroupIndex());
  if (a->GetImageIndex() >= 0 && a->GetActionList() && a->GetActionList()->GetImages())
    SetImageIndex(a->GetImageIndex());
}

// The resize step: an autosized button measures itself by painting.
void TZytCustomGlowButton::PerformResize() {
  if (!FAutoSize) {
    Invalidate();
    return;
  }
  // The flag is set only around these repaints and cleared after, so only they do the measuring.
  FSizeRecalc = true;
  Repaint();
  // At run time, with a parent and a window, the button is painted a second time. At design or
  // load time the single pass is all it gets.
  if (GetParent() && HandleAllocated() && !HasState(csDesigning) && !HasState(csLoading)) Repaint();
  FSizeRecalc = false;
}

// ---- Down and groups --------------------------------------------------------------------
void TZytCustomGlowButton::SetDown(bool Value) {
  // The value is recorded for Loaded and then still applied now.
  if (HasState(csLoading)) {
    FDownLoaded = Value;
    FDownLoadedSet = true;
  }
  // A plain button outside any group cannot stay down, so every value becomes false.
  if (FGroupIndex == 0 && FStyle == bsButton) Value = false;
  // Check buttons take any value at once, with no AllowAllUp rule.
  if (FStyle == bsCheck) {
    FDown = Value;
    FState = FDown ? absDown : absUp;
    Repaint();
    // A checked button of a group raises the others as any grouped one.
    if (Value && !FCheckedLinked) UpdateExclusive();
    return;
  }
  // A down button with AllowAllUp off cannot be raised here. In group 1 with the flag off,
  // SetDown(false) on the down button changes nothing, and only another member's press raises it.
  if (Value == FDown || (FDown && !FAllowAllUp)) return;
  FDown = Value;
  if (Value) {
    // Going from up to down repaints, and the state then becomes exclusive whatever it was.
    if (FState == absUp) Invalidate();
    FState = absExclusive;
    // The group hears of the press unless the action's checked state is linked.
    if (!FCheckedLinked) UpdateExclusive();
  } else {
    FState = absUp;
    Repaint();
  }
}

// Sends the group index and this button to every control on the parent. Nothing happens without a
// group or a parent.
void TZytCustomGlowButton::UpdateExclusive() {
  if (FGroupIndex == 0 || !GetParent()) return;
  TMessage m{CM_BUTTONPRESSED, static_cast<WPARAM>(FGroupIndex), reinterpret_cast<LPARAM>(this), 0};
  GetParent()->Broadcast(m);
}

// Raises this button only when it is in the sender's group and both it and the sender are down.
// The sender must be a glow button other than this one. FDown is cleared directly, not through
// SetDown, so no further broadcast follows.
void TZytCustomGlowButton::CMButtonPressed(TMessage& Message) {
  if (static_cast<int>(Message.WParam) != FGroupIndex) return;
  auto* other = dynamic_cast<TZytCustomGlowButton*>(reinterpret_cast<TControl*>(Message.LParam));
  if (!other || other == this) return;
  if (other->FDown && FDown) {
    FDown = false;
    FState = absUp;
    Invalidate();
  }
}

// ---- Clicks and the drop-down menu ------------------------------------------------------
void TZytCustomGlowButton::Click() {
  // The parent form's modal result is set on every click, before any handler runs.
  if (TCustomForm* form = GetParentForm(this)) form->SetModalResult(FModalResult);
  if (OnInternalClick) OnInternalClick(this);
  // OnInternalClick runs first in either case. The action runs only when there is no OnClick.
  if (OnClick)
    OnClick(this);
  else if (GetAction())
    GetAction()->Execute();
}

// A menu button without a drop-down part, or an unsplit drop-down plain button outside any group,
// opens its menu instead of pressing, or just clicks when it has no menu. Any other button looks
// pressed and then clicks.
void TZytCustomGlowButton::InternalClick() {
  if ((IsMenuButton() && !FDropDownButton) ||
      (FDropDownButton && FStyle == bsButton && FGroupIndex <= 0 && !FDropDownSplit)) {
    if (FDropDownMenu)
      DoDropDown();
    else
      Click();
    return;
  }
  PressLook(true);
  Click();
}

// A press: a check button toggles when Toggle; the button looks pressed.
void TZytCustomGlowButton::PressLook(bool Toggle) {
  // A toggle moves a check button through SetDown, which may raise its group. For an up check
  // button, SetDown(true) sets FDown, so the next block is skipped and only the last one paints it
  // down.
  if (Toggle && FStyle == bsCheck) SetDown(!FDown);
  if (!FDown) {
    FState = absDown;
    Invalidate();
  }
  // A check button is always painted in the pressed state here, even one just raised by the
  // toggle.
  if (FStyle == bsCheck) {
    FState = absDown;
    Repaint();
  }
}

// ddDown opens the menu under the button's bottom-left corner, and any other direction at its
// top-right. A 100 by 41 button uses client points (0, 41) or (100, 0).
TPoint TZytCustomGlowButton::MenuPoint() {
  return FDropDownDirection == ddDown ? ClientToScreen(TPoint(0, GetHeight())) : ClientToScreen(TPoint(GetWidth(), 0));
}

// A menu button without a menu only repaints. With a menu, the button shows down while the menu is
// up and is painted up again once Popup returns.
void TZytCustomGlowButton::DoDropDown() {
  if (!IsMenuButton() && !FDropDownMenu) return;
  if (FDropDownMenu) {
    FState = absDown;
    if (OnDropDown) OnDropDown(this);
    Invalidate();
    const TPoint p = MenuPoint();
    FDropDownMenu->Popup(p.x, p.y);
    FState = absUp;
    Repaint();
  }
  Invalidate();
}

// ---- Size states ------------------------------------------------------------------------
void TZytCustomGlowButton::SetButtonSizeState(TButtonSizeState Value) {
  if (FButtonSizeState == Value) return;
  if (FButtonSizeState == bsLarge) {
    FLargeLayout = FLayout;
    FLargeDropDownPosition = FDropDownPosition;
  }
  if (FAutoSize) {
    if (Value == bsLarge) {
      FLayout = FLargeLayout;
      FDropDownPosition = FLargeDropDownPosition;
    } else {
      FLayout = blGlyphLeft;
      FDropDownPosition = dpRight;
    }
  }
  FButtonSizeState = Value;
  // FInitialSize is set on every real change, followed by an immediate repaint.
  FInitialSize = true;
  Repaint();
}

// ---- Shortcut hint ----------------------------------------------------------------------
void TZytCustomGlowButton::ShowShortCutHint() {
  if (!FShortCutHintWindow) {
    FShortCutHintWindow = new TShortCutHintWindow(this);
    FShortCutHintWindow->SetVisible(false);
    FShortCutHintWindow->SetParentWindow(GetParent() ? GetParent()->Handle() : Handle());
    FShortCutHintWindow->SetColor(clWhite);
    FShortCutHintWindow->SetColorTo(FAppearance->GetColor());
  }
  // The caption is refreshed on every show, so a changed ShortCutHint appears the next time.
  FShortCutHintWindow->SetCaption(FShortCutHint);
  const TPoint o = ClientToScreen(TPoint(0, 0));
  const int X = o.x, Y = o.y, W = GetWidth(), H = GetHeight();
  const int w = FShortCutHintWindow->GetWidth(), h = FShortCutHintWindow->GetHeight();
  TShortCutHintPos pos = FShortCutHintPos;
  // The handler may replace the position and is told the current size state.
  if (OnGetShortCutHintPos) OnGetShortCutHintPos(this, FButtonSizeState, pos);
  // Positions are in screen coordinates. For a button at (200, 100), 100 by 41, and a 20 by 16
  // hint, the default is left 240 and top 92, centred across the top edge.
  int left = X + (W - w) / 2, top = Y - h / 2;  // shpTop, and shpAuto with it
  switch (pos) {
    case shpLeft: left = X + 6; top = Y + (H - h) / 2; break;
    case shpTop:
    case shpAuto: break;
    // Half the hint hangs past the right edge: with the numbers above, left is 290 and top is 112.
    case shpRight: left = X + W - w / 2; top = Y + (H - h) / 2; break;
    case shpBottom: top = Y + H - h / 2; break;
    case shpCenter: top = Y + (H - h) / 2; break;
    case shpTopLeft: left = X + 6; break;
    case shpTopRight: left = X + W - w + 1; break;
    case shpAboveTop: top = Y - h; break;
    case shpAboveTopLeft: left = X + 6; top = Y - h; break;
    case shpAboveTopRight: left = X + W - w + 1; top = Y - h; break;
    case shpBottomLeft: left = X + 6; top = Y + H - h / 2; break;
    case shpBottomRight: left = X + W - w + 1; top = Y + H - h / 2; break;
    case shpBelowBottom:
    // Sits below the bottom edge without overlap, centred: top 141, left 240.
    case shpBelowBottomCenter: top = Y + H; break;
    case shpBelowBottomLeft: left = X + 6; top = Y + H; break;
    case shpBelowBottomRight: left = X + W - w + 1; top = Y + H; break;
  }
  FShortCutHintWindow->MoveTo(left, top);
  FShortCutHintWindow->ShowHint();
}

// Does nothing if the hint was never shown.
void TZytCustomGlowButton::HideShortCutHint() {
  if (FShortCutHintWindow) FShortCutHintWindow->HideHint();
}

}  // namespace ZytGlowButton
