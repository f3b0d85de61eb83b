// Menu items, menus and popup menus; the main menu is in menus_main.cpp.
#include <algorithm>

#include "platform/comctrls/actnlist.h"
#include "platform/forms/forms.h"
#include "platform/comctrls/menus.h"

// ---- TMenuItem ------------------------------------------------------------------------------
TMenuItem::TMenuItem(TComponent* AOwner) : TComponent(AOwner) {}

// Unlinks the action first so it stops calling back into a dying item. Clear then frees the
// sub-items; each is removed before it is deleted, so its own destructor finds FParent null and
// skips this step. Last, the item leaves its parent.
TMenuItem::~TMenuItem() {
  SetAction(nullptr);
  Clear();
  if (FParent) FParent->Remove(this);
}

// Walks up to the root to find the menu. An item whose tree has no menu yet notifies nobody, so
// building a detached tree costs no repaints.
void TMenuItem::Changed() {
  if (TMenu* m = GetParentMenu()) m->MenuChanged();
}

void TMenuItem::SetCaption(const AnsiString& Value) {
  if (FCaption == Value) return;
  FCaption = Value;
  Changed();
}

// Affects only direct siblings under the same parent, with RadioItem set and the same GroupIndex.
// It writes FChecked directly, so it does not recurse or call Changed per sibling; the caller's
// single Changed covers the repaint. A linked action is unchecked too, so it stays in step.
void TMenuItem::UncheckGroupSiblings() {
  if (!FParent) return;
  for (TMenuItem* s : FParent->FItems)
    if (s != this && s->FRadioItem && s->FGroupIndex == FGroupIndex && s->FChecked) {
      s->FChecked = false;
      if (auto* a = dynamic_cast<TCustomAction*>(s->FAction)) a->SetChecked(false);
    }
}

// FChecked is set before the siblings are cleared. Example: radio items A and B in group 1, with A
// checked. B.SetChecked(true) leaves B checked, A unchecked, and A's action unchecked.
void TMenuItem::SetChecked(bool Value) {
  if (FChecked == Value) return;
  FChecked = Value;
  if (Value && FRadioItem) UncheckGroupSiblings();
  if (auto* a = dynamic_cast<TCustomAction*>(FAction)) a->SetChecked(Value);
  Changed();
}

void TMenuItem::SetEnabled(bool Value) {
  if (FEnabled == Value) return;
  FEnabled = Value;
  Changed();
}

void TMenuItem::SetVisible(bool Value) {
  if (FVisible == Value) return;
  FVisible = Value;
  Changed();
}

// Turning an already checked item into a radio item enforces a single check in its group at once.
void TMenuItem::SetRadioItem(bool Value) {
  if (FRadioItem == Value) return;
  FRadioItem = Value;
  if (Value && FChecked) UncheckGroupSiblings();
  Changed();
}

// Moving a checked radio item into another group unchecks the radio items already checked there.
void TMenuItem::SetGroupIndex(int Value) {
  if (FGroupIndex == Value) return;
  FGroupIndex = Value;
  if (FRadioItem && FChecked) UncheckGroupSiblings();
  Changed();
}

void TMenuItem::SetShortCut(TShortCut Value) {
  if (FShortCut == Value) return;
  FShortCut = Value;
  Changed();
}

void TMenuItem::SetImageIndex(int Value) {
  if (FImageIndex == Value) return;
  FImageIndex = Value;
  Changed();
}

void TMenuItem::SetAction(TBasicAction* Value) { LinkAction(FAction, Value); }

// A null action means the link is going away, so only the pointer is dropped. Otherwise the fields
// are copied directly, bypassing the setters: no group unchecking, no write-back to the action,
// and one Changed for all of them. Actions other than TCustomAction are ignored.
void TMenuItem::ActionChanged(TBasicAction* Action) {
  if (!Action) {
    FAction = nullptr;  // the action is going away
    return;
  }
  auto* a = dynamic_cast<TCustomAction*>(Action);
  if (!a) return;
  FCaption = a->GetCaption();
  FHint = a->GetHint();
  FImageIndex = a->GetImageIndex();
  FShortCut = a->GetShortCut();
  FEnabled = a->GetEnabled();
  FVisible = a->GetVisible();
  FChecked = a->GetChecked();
  Changed();
}

void TMenuItem::Notification(TComponent* AComponent, TOperation Operation) {
  TComponent::Notification(AComponent, Operation);
}

// Valid indexes run from 0 to Count-1; anything else throws EListError.
TMenuItem* TMenuItem::GetItem(int Index) const {
  if (Index < 0 || Index >= GetCount()) throw EListError("Menu index out of bounds (" + std::to_string(Index) + ")");
  return FItems[static_cast<std::size_t>(Index)];
}

void TMenuItem::Add(TMenuItem* Item) { Insert(GetCount(), Item); }

// Index may equal Count, which appends. A null item is ignored, and an item that already has a
// parent throws. Inserting a checked radio item unchecks the group members already present.
void TMenuItem::Insert(int Index, TMenuItem* Item) {
  if (!Item) return;
  if (Item->FParent) throw EMenuError("Menu inserted twice");
  if (Index < 0 || Index > GetCount()) throw EListError("Menu index out of bounds (" + std::to_string(Index) + ")");
  FItems.insert(FItems.begin() + Index, Item);
  Item->FParent = this;
  if (Item->FRadioItem && Item->FChecked) Item->UncheckGroupSiblings();
  Changed();
}

// Remove runs before delete, so the item's destructor sees no parent and does not search this list
// again.
void TMenuItem::Delete(int Index) {
  TMenuItem* item = GetItem(Index);
  Remove(item);
  delete item;
}

// An item that is not a direct child is ignored. Open drop-downs are closed before the erase, so
// no open window still shows the item.
void TMenuItem::Remove(TMenuItem* Item) {
  auto it = std::find(FItems.begin(), FItems.end(), Item);
  if (it == FItems.end()) return;
  // An open level showing the item (or its sub-items) closes first.
  if (TMenu* m = GetParentMenu(); m && m->IsOpen()) m->CloseMenus();
  FItems.erase(it);
  Item->FParent = nullptr;
  Changed();
}

// Deleting from the end avoids shifting the vector on each erase.
void TMenuItem::Clear() {
  while (!FItems.empty()) Delete(GetCount() - 1);
}

int TMenuItem::IndexOf(const TMenuItem* Item) const {
  auto it = std::find(FItems.begin(), FItems.end(), Item);
  return it == FItems.end() ? -1 : static_cast<int>(it - FItems.begin());
}

// Searches direct children only, comparing captions with their "&" marks removed, case included.
// The first match wins.
TMenuItem* TMenuItem::Find(const AnsiString& ACaption) const {
  AnsiString want = StripHotkey(ACaption);
  for (TMenuItem* i : FItems)
    if (StripHotkey(i->FCaption) == want) return i;
  return nullptr;
}

// Only the root item carries FMenu, so any item reaches its menu by climbing parents.
TMenu* TMenuItem::GetParentMenu() const {
  const TMenuItem* i = this;
  while (i->FParent) i = i->FParent;
  return i->FMenu;
}

// With AutoCheck on, a radio item always ends up checked (clearing its group), while another item
// toggles. OnClick, when set, replaces the action's Execute.
void TMenuItem::Click() {
  if (!FEnabled) return;
  if (FAutoCheck) SetChecked(FRadioItem ? true : !FChecked);
  if (OnClick)
    OnClick(this);
  else if (FAction)
    FAction->Execute();
}

// ---- TMenu ----------------------------------------------------------------------------------
TMenu::TMenu(TComponent* AOwner) : TComponent(AOwner), FItems(new TMenuItem(nullptr)) {
  // The root item has no owner; the menu alone frees it.
  FItems->FMenu = this;
  InstallFormMenuSupport();
}

// Windows close before the pool is freed. FMenu is cleared before the root is deleted, so the
// items' Changed calls during teardown reach no menu.
TMenu::~TMenu() {
  CloseMenus();
  for (TMenuWindow* w : FWindowPool) delete w;
  FWindowPool.clear();
  FItems->FMenu = nullptr;
  delete FItems;
  SetImages(nullptr);
}

// The free notification lets Notification clear FImages when the image list is freed first.
void TMenu::SetImages(TImageList* Value) {
  if (FImages == Value) return;
  if (FImages) FImages->RemoveFreeNotification(this);
  FImages = Value;
  if (FImages) FImages->FreeNotification(this);
  MenuChanged();
}

void TMenu::Notification(TComponent* AComponent, TOperation Operation) {
  TComponent::Notification(AComponent, Operation);
  if (Operation == opRemove && AComponent == FImages) FImages = nullptr;
}

namespace {

// Depth-first, in item order. Hidden items and their subtrees are skipped, and lines never match.
// A disabled item can still match itself, but its sub-items are not searched.
TMenuItem* FindByShortCut(const TMenuItem* Parent, TShortCut Sc) {
  for (int i = 0; i < Parent->GetCount(); ++i) {
    TMenuItem* item = Parent->GetItem(i);
    if (!item->GetVisible()) continue;
    if (item->GetShortCut() == Sc && !item->IsLine()) return item;
    if (item->GetEnabled())
      if (TMenuItem* sub = FindByShortCut(item, Sc)) return sub;
  }
  return nullptr;
}

// The action of an item decides its state before its shortcut runs.
void UpdateFromAction(TMenuItem* Item) {
  if (Item->GetAction()) Item->GetAction()->Update();
}

}  // namespace

TMenuItem* TMenu::FindItemByShortCut(TShortCut Sc) const {
  if (Sc == scNone) return nullptr;
  return FindByShortCut(FItems, Sc);
}

// The shift state is masked to the three modifiers that shortcuts encode. The action updates
// before the enabled check, so it can veto the shortcut.
bool TMenu::IsShortCut(WORD Key, TShiftState Shift) {
  TMenuItem* item = FindItemByShortCut(ShortCut(Key, Shift & (ssShift | ssCtrl | ssAlt)));
  if (!item) return false;
  UpdateFromAction(item);
  if (!item->GetEnabled()) return false;
  item->Click();
  return true;
}

// Focus is saved only when the first level opens. FOpening is restored rather than cleared,
// because this nests with CloseLevelsAbove. The pool grows lazily with one window per level,
// reused across openings. Example: levels 0 and 1 are open and OpenLevel(..., 1) runs; nothing
// closes, and window 1 is refilled in place.
TMenuWindow* TMenu::OpenLevel(TMenuItem* Item, TPoint At, int Level) {
  // Hiding and showing our own windows moves the focus between them; that
  // must not read as the user leaving the menu.
  bool outer = FOpening;
  FOpening = true;
  if (FOpenWindows.empty()) FSavedFocus = GetFocus();
  // A level open already shows the new items where it stands: hidden and
  // shown again with the keyboard in it, it would lose the desktop's focus
  // to the form, which closes the menu.
  CloseLevelsAbove(Level);
  while (static_cast<int>(FOpenWindows.size()) > Level + 1) {
    FOpenWindows.back()->Close();
    FOpenWindows.pop_back();
  }
  while (static_cast<int>(FWindowPool.size()) <= Level)
    FWindowPool.push_back(new TMenuWindow(this, static_cast<int>(FWindowPool.size())));
  TMenuWindow* w = FWindowPool[static_cast<std::size_t>(Level)];
  if (static_cast<int>(FOpenWindows.size()) == Level) FOpenWindows.push_back(w);
  w->Open(Item, At);
  FOpening = outer;
  return w;
}

// Nothing happens when Level is already the topmost open level or beyond it.
void TMenu::CloseLevelsAbove(int Level) {
  if (OpenLevelCount() <= Level + 1) return;
  // Focused before the levels above hide, so the focus never leaves the menu.
  bool outer = FOpening;
  FOpening = true;
  ::SetFocus(OpenWindow(Level)->GetHandle());
  while (OpenLevelCount() > Level + 1) {
    FOpenWindows.back()->Close();
    FOpenWindows.pop_back();
  }
  FOpening = outer;
}

// FClosing stops re-entry, such as the focus change below triggering another close. Focus returns
// before the windows hide, and only if the saved window still exists.
void TMenu::CloseMenus() {
  if (FOpenWindows.empty() || FClosing) return;
  FClosing = true;
  HWND back = FSavedFocus;
  FSavedFocus = nullptr;
  if (back && IsWindow(back)) SetFocus(back);
  while (!FOpenWindows.empty()) {
    FOpenWindows.back()->Close();
    FOpenWindows.pop_back();
  }
  FClosing = false;
  if (auto* mm = dynamic_cast<TMainMenu*>(this)) {
    mm->FDropped = -1;
    if (mm->FBar) mm->FBar->Invalidate();
  }
}

// ---- TPopupMenu -----------------------------------------------------------------------------------
TPopupMenu::TPopupMenu(TComponent* AOwner) : TMenu(AOwner) {}

// Unregisters from the old component and registers with the new, so Notification can clear a freed
// one.
void TPopupMenu::SetPopupComponent(TComponent* Value) {
  if (FPopupComponent == Value) return;
  if (FPopupComponent) FPopupComponent->RemoveFreeNotification(this);
  FPopupComponent = Value;
  if (FPopupComponent) FPopupComponent->FreeNotification(this);
}

void TPopupMenu::Notification(TComponent* AComponent, TOperation Operation) {
  TMenu::Notification(AComponent, Operation);
  if (Operation == opRemove && AComponent == FPopupComponent) FPopupComponent = nullptr;
}

// Open menus close first. OnPopup may change the items, and only top-level actions update here.
// Nothing opens when no top-level item is visible.
void TPopupMenu::Popup(int X, int Y) {
  CloseMenus();
  if (OnPopup) OnPopup(this);
  // Actions decide their items' states before they are shown.
  for (int i = 0; i < GetItems()->GetCount(); ++i) UpdateFromAction(GetItems()->GetItem(i));
  bool any = false;
  for (int i = 0; i < GetItems()->GetCount(); ++i) any = any || GetItems()->GetItem(i)->GetVisible();
  if (!any) return;
  OpenLevel(GetItems(), TPoint(X, Y), 0);
}
