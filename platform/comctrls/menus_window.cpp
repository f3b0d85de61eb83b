// The drop-down windows of open menus and the form's menu bar, painted in
// the classic flat-grey look.
#include <algorithm>

#include "platform/comctrls/comctrls.h"
#include "platform/forms/forms.h"
#include "platform/graphics/gdi.h"
#include "platform/comctrls/menus.h"
#include "platform/rtl/sysutils.h"

namespace {

constexpr int CheckColumn = 20;   // room for a check mark or an image
constexpr int ArrowColumn = 16;   // room for the submenu arrow
constexpr int SeparatorHeight = 8;
constexpr int BarItemPadding = 6;
// Each drop-down uses this id for its hover delay; Close, OpenSubmenu, Hover and HoverElapsed all
// stop it by this id.
constexpr UINT_PTR HoverTimerId = 0x4D48;

// Disabled items count as selectable, so they can be highlighted, but Choose refuses them.
bool Selectable(const TMenuItem* Item) { return Item->GetVisible() && !Item->IsLine(); }

// DrawTextA without DT_NOPREFIX draws a single '&' as an underline under the next letter. Disabled
// text that is not highlighted is drawn twice: first in the highlight colour one pixel down and
// right, then in grey on top.
void DrawCaption(TCanvas* C, const AnsiString& Text, TRect R, UINT Format, bool Enabled, bool Highlighted) {
  HDC dc = C->GetHandle();
  SetBkMode(dc, TRANSPARENT);
  if (!Enabled && !Highlighted) {
    // The classic embossed look of grey text.
    TRect e = R;
    OffsetRect(&e, 1, 1);
    SetTextColor(dc, ColorToRGB(clBtnHighlight));
    DrawTextA(dc, Text.c_str(), -1, &e, Format);
  }
  SetTextColor(dc, ColorToRGB(!Enabled ? clGrayText : Highlighted ? clHighlightText : clMenuText));
  DrawTextA(dc, Text.c_str(), -1, &R, Format);
}

}  // namespace

// ---- TMenuWindow ---------------------------------------------------------------------------------
TMenuWindow::TMenuWindow(TMenu* AMenu, int ALevel) : TCustomControl(nullptr), FMenu(AMenu), FLevel(ALevel) {
  // The window stays hidden until Open places it.
  FVisible = false;
  FColor = clMenu;
  FParentColor = false;
  FParentFont = false;
}

void TMenuWindow::CreateParams(TCreateParams& Params) {
  TCustomControl::CreateParams(Params);
  // A parentless popup that stays topmost; the tool-window style keeps it off the taskbar.
  Params.Style = WS_POPUP;
  Params.ExStyle = WS_EX_TOOLWINDOW | WS_EX_TOPMOST;
  Params.WndParent = nullptr;
}

// Hidden items get zero height, so ItemRect gives them an empty rect and hit tests and painting
// skip them. Other items are at least 18 pixels tall.
int TMenuWindow::ItemHeight(const TMenuItem* Item) const {
  if (!Item->GetVisible()) return 0;
  if (Item->IsLine()) return SeparatorHeight;
  return std::max(18, Canvas()->TextHeight("Wg") + 6);
}

TRect TMenuWindow::ItemRect(int Index) {
  if (!FParentItem || Index < 0 || Index >= FParentItem->GetCount()) return TRect();
  // Items start 3 pixels in, inside the raised edge. Each top is the sum of the heights above it:
  // heights 18 and 8 put item 2 at 3 + 18 + 8 = 29.
  int y = 3;
  for (int i = 0; i < Index; ++i) y += ItemHeight(FParentItem->GetItem(i));
  return TRect(3, y, GetClientWidth() - 3, y + ItemHeight(FParentItem->GetItem(Index)));
}

// Separators can be returned here; Hover and Choose reject them through Selectable.
int TMenuWindow::ItemAt(int Y) {
  if (!FParentItem) return -1;
  for (int i = 0; i < FParentItem->GetCount(); ++i) {
    TRect r = ItemRect(i);
    if (!IsRectEmpty(&r) && Y >= r.top && Y < r.bottom) return i;
  }
  return -1;
}

void TMenuWindow::Open(TMenuItem* Item, TPoint At) {
  FParentItem = Item;
  FSelected = -1;
  // The handle is created before the canvas measures any text.
  HWND h = GetHandle();
  Canvas()->GetFont()->Assign(GetFont());
  // The 6 pixels of height are the 3-pixel border above and below the items.
  int width = 80, height = 6;
  for (int i = 0; i < Item->GetCount(); ++i) {
    TMenuItem* it = Item->GetItem(i);
    if (!it->GetVisible()) continue;
    height += ItemHeight(it);
    if (it->IsLine()) continue;
    // Each width is the check column, the caption without its '&' marks, the arrow column and 6
    // pixels; a shortcut adds its text width plus a 24-pixel gap.
    int w = CheckColumn + Canvas()->TextWidth(StripHotkey(it->GetCaption())) + ArrowColumn + 6;
    AnsiString sc = ShortCutToText(it->GetShortCut());
    if (!sc.empty()) w += Canvas()->TextWidth(sc) + 24;
    width = std::max(width, w);
  }
  // Kept on the screen.
  int sw = GetSystemMetrics(SM_CXSCREEN), sh = GetSystemMetrics(SM_CYSCREEN);
  // The window is pulled left or up until it fits, but never past 0: on a 1024-pixel screen, At.x
  // 1000 with width 150 becomes 874.
  if (sw > 0 && At.x + width > sw) At.x = std::max(0, sw - width);
  if (sh > 0 && At.y + height > sh) At.y = std::max(0, sh - height);
  SetWindowPos(h, HWND_TOPMOST, At.x, At.y, width, height, SWP_SHOWWINDOW | SWP_NOACTIVATE);
  UpdateBoundsFields(At.x, At.y, width, height);
  FVisible = true;
  ::SetFocus(h);
  Invalidate();
}

// The timer is stopped so a pending hover cannot fire on a hidden window. The handle is kept, only
// hidden.
void TMenuWindow::Close() {
  if (HandleAllocated()) KillTimer(FHandle, HoverTimerId);
  FParentItem = nullptr;
  FSelected = -1;
  FVisible = false;
  if (HandleAllocated()) ShowWindow(FHandle, SW_HIDE);
}

void TMenuWindow::Select(int Index) {
  // -1 clears the selection; an unselectable index or an unchanged one does nothing, so the hint
  // shows only on a real change.
  if (!FParentItem || Index < -1 || Index >= FParentItem->GetCount()) return;
  if (Index >= 0 && !Selectable(FParentItem->GetItem(Index))) return;
  if (FSelected == Index) return;
  FSelected = Index;
  Invalidate();
  // The highlighted item's hint goes where control hints go.
  if (Index >= 0 && !FParentItem->GetItem(Index)->GetHint().empty())
    ShowAutoHint(GetLongHint(FParentItem->GetItem(Index)->GetHint()));
}

void TMenuWindow::MoveSelection(int Step) {
  if (!FParentItem) return;
  int n = FParentItem->GetCount();
  int i = FSelected;
  for (int k = 0; k < n; ++k) {
    // Adding n keeps the modulus non-negative when stepping back from 0. From -1 the search starts
    // at 0 (forward) or n - 1 (back): n = 4, selected 3, Step 1 gives 0. At most n items are
    // tried, so with none selectable the selection stays as it was.
    i = i < 0 ? (Step > 0 ? 0 : n - 1) : (i + Step + n) % n;
    if (Selectable(FParentItem->GetItem(i))) {
      Select(i);
      return;
    }
  }
}

void TMenuWindow::Choose(int Index, bool ByKeyboard) {
  if (!FParentItem || Index < 0 || Index >= FParentItem->GetCount()) return;
  TMenuItem* item = FParentItem->GetItem(Index);
  if (!Selectable(item) || !item->GetEnabled()) return;
  Select(Index);
  // An item with sub-items opens its submenu instead of running.
  if (item->GetCount() > 0) {
    OpenSubmenu(Index, ByKeyboard);
    return;
  }
  // The menu closes before the command runs (which may free the menu).
  FMenu->FChosen = item;
  FMenu->CloseMenus();
  // Nothing of this window is touched after Click.
  item->Click();
}

void TMenuWindow::OpenSubmenu(int Index, bool ByKeyboard) {
  if (HandleAllocated()) KillTimer(FHandle, HoverTimerId);
  TMenuItem* item = FParentItem->GetItem(Index);
  // The next level is reused if it already shows this item's sub-items; otherwise OpenLevel
  // replaces it.
  TMenuWindow* sub = FMenu->OpenLevelCount() > FLevel + 1 ? FMenu->OpenWindow(FLevel + 1) : nullptr;
  if (!sub || sub->GetParentItem() != item) {
    TRect r = ItemRect(Index);
    // The submenu opens against this window's right border, 3 pixels higher than the item, so its
    // first item (3 pixels inside) lines up with the item.
    sub = FMenu->OpenLevel(item, ClientToScreen(TPoint(GetClientWidth() - 3, r.top - 3)), FLevel + 1);
  }
  // Opened from the keyboard, the submenu highlights its first selectable item unless something is
  // already selected.
  if (ByKeyboard && sub->GetSelected() < 0) sub->MoveSelection(1);
}

void TMenuWindow::Hover(int Index) {
  // The pointer reached this level through the levels below: each of them
  // keeps the item whose submenu leads here, whatever it passed on the way.
  for (int k = 0; k < FLevel && k + 1 < FMenu->OpenLevelCount(); ++k) {
    TMenuWindow* below = FMenu->OpenWindow(k);
    if (below->HandleAllocated()) KillTimer(below->FHandle, HoverTimerId);
    // Each lower level's selection is found as the index of the item whose sub-items the next
    // level shows.
    below->Select(below->FParentItem->IndexOf(FMenu->OpenWindow(k + 1)->GetParentItem()));
  }
  if (!FParentItem || Index < 0 || Index == FSelected || !Selectable(FParentItem->GetItem(Index))) return;
  Select(Index);
  // What shows beside this level changes once the pointer rests.
  TMenuItem* item = FParentItem->GetItem(Index);
  TMenuWindow* sub = FMenu->OpenLevelCount() > FLevel + 1 ? FMenu->OpenWindow(FLevel + 1) : nullptr;
  bool opens = item->GetCount() > 0 && item->GetEnabled();
  // A deeper level showing another item's sub-items starts the timer so it can be replaced or
  // closed. With none open, only an enabled item with sub-items starts it; anything else stops the
  // timer.
  if (sub ? sub->GetParentItem() != item : opens)
    SetTimer(GetHandle(), HoverTimerId, MenuShowDelay, nullptr);
  else
    KillTimer(GetHandle(), HoverTimerId);
}

// When the delay ends, the selected item's sub-items open, or every level above this one closes if
// the selection has no enabled sub-items.
void TMenuWindow::HoverElapsed() {
  KillTimer(GetHandle(), HoverTimerId);
  if (!FParentItem) return;
  TMenuItem* item = FSelected >= 0 ? FParentItem->GetItem(FSelected) : nullptr;
  if (item && item->GetCount() > 0 && item->GetEnabled())
    OpenSubmenu(FSelected, false);
  else
    FMenu->CloseLevelsAbove(FLevel);
}

void TMenuWindow::KeyDownMenu(WORD Key) {
  // main is null when the menu is not a main menu, so the bar moves below are skipped.
  auto* main = dynamic_cast<TMainMenu*>(FMenu);
  switch (Key) {
    case VK_UP: MoveSelection(-1); break;
    case VK_DOWN: MoveSelection(1); break;
    case VK_HOME:
      // Clearing the selection first makes MoveSelection start from the first (Home) or last (End)
      // selectable item.
      FSelected = -1;
      MoveSelection(1);
      break;
    case VK_END:
      FSelected = -1;
      MoveSelection(-1);
      break;
    case VK_RETURN: Choose(FSelected, true); break;
    case VK_ESCAPE:
    case VK_LEFT:
      if (FLevel > 0) {
        // In a submenu, Left and Escape close this level and every level above it, so the level
        // below keeps the keyboard.
        FMenu->CloseLevelsAbove(FLevel - 1);
      } else if (Key == VK_LEFT && main && main->GetDroppedIndex() >= 0) {
        // Left at the first level drops the previous visible, enabled bar item, wrapping: with 4
        // items and item 0 dropped, it tries 3, then 2, then 1.
        int n = main->GetItems()->GetCount();
        for (int k = 1; k < n; ++k) {
          int i = (main->GetDroppedIndex() - k + n) % n;
          TMenuItem* top = main->GetItems()->GetItem(i);
          if (top->GetVisible() && top->GetEnabled()) {
            main->DropDown(i);
            break;
          }
        }
      } else if (Key == VK_ESCAPE) {
        // Out of a main menu's drop-down the keyboard stays on the bar.
        int dropped = main ? main->GetDroppedIndex() : -1;
        FMenu->CloseMenus();
        if (dropped >= 0) main->SelectBar(dropped);
      }
      break;
    case VK_RIGHT:
      // Right opens the highlighted item's sub-items, or else moves on to the next visible,
      // enabled bar item, wrapping as Left does.
      if (FSelected >= 0 && FParentItem->GetItem(FSelected)->GetCount() > 0) {
        Choose(FSelected, true);
      } else if (main && main->GetDroppedIndex() >= 0) {
        int n = main->GetItems()->GetCount();
        for (int k = 1; k < n; ++k) {
          int i = (main->GetDroppedIndex() + k) % n;
          TMenuItem* top = main->GetItems()->GetItem(i);
          if (top->GetVisible() && top->GetEnabled()) {
            main->DropDown(i);
            break;
          }
        }
      }
      break;
  }
}

void TMenuWindow::CharMenu(char16_t Ch) {
  if (!FParentItem) return;
  // Both sides are upper-cased, so the letter matches either case. The first matching item is
  // chosen; a disabled match stops the search without running.
  char16_t want = WideUpperCase(WideString(1, Ch))[0];
  for (int i = 0; i < FParentItem->GetCount(); ++i) {
    TMenuItem* item = FParentItem->GetItem(i);
    if (Selectable(item) && GetHotkey(item->GetCaption()) == want) {
      Choose(i, true);
      return;
    }
  }
}

void TMenuWindow::Dispatch(TMessage& Message) {
  switch (Message.Msg) {
    // Asking for every key keeps arrows, Tab and Enter from being taken for dialog moves.
    case WM_GETDLGCODE: Message.Result = DLGC_WANTALLKEYS | DLGC_WANTARROWS | DLGC_WANTCHARS | DLGC_WANTTAB; return;
    // A click does not activate the popup, so the form keeps its active state.
    case WM_MOUSEACTIVATE: Message.Result = MA_NOACTIVATE; return;
    case WM_KEYDOWN: KeyDownMenu(Message.CharCode()); return;
    case WM_CHAR: CharMenu(static_cast<char16_t>(Message.WParam)); return;
    case WM_SYSCOMMAND:
      // Alt + a letter picks like the letter; F10 or a lone Alt closes.
      if ((Message.WParam & 0xFFF0) == SC_KEYMENU) {
        // LParam carries the character typed with Alt; it is zero for F10 or a lone Alt.
        if (Message.LParam)
          CharMenu(static_cast<char16_t>(Message.LParam));
        else
          FMenu->CloseMenus();
        return;
      }
      break;
    case WM_MOUSEMOVE: Hover(ItemAt(Message.YPos())); return;
    case WM_TIMER:
      if (Message.WParam == HoverTimerId) {
        HoverElapsed();
        return;
      }
      break;
    // The press is consumed here so the base control does not act on it.
    case WM_LBUTTONDOWN: return;  // the release chooses, as in a real menu
    case WM_LBUTTONUP: Choose(ItemAt(Message.YPos()), false); return;
    case WM_KILLFOCUS: {
      // Focus leaving for anything but another level of this menu closes it
      // without taking the focus back from where it went.
      HWND to = reinterpret_cast<HWND>(Message.WParam);
      bool ours = false;
      for (int i = 0; i < FMenu->OpenLevelCount(); ++i)
        if (FMenu->OpenWindow(i)->FHandle == to) ours = true;
      // Focus changes made by this menu's own opening or closing are ignored.
      if (!ours && !FMenu->FClosing && !FMenu->FOpening && FMenu->IsOpen()) {
        FMenu->FSavedFocus = nullptr;
        FMenu->CloseMenus();
      }
      break;
    }
  }
  TCustomControl::Dispatch(Message);
}

void TMenuWindow::Paint() {
  TCanvas* c = Canvas();
  TRect client = GetClientRect();
  c->GetBrush()->SetColor(clMenu);
  c->FillRect(client);
  RECT edge = client;
  DrawEdge(c->GetHandle(), &edge, EDGE_RAISED, BF_RECT);
  if (!FParentItem) return;
  TImageList* images = FMenu->GetImages();
  for (int i = 0; i < FParentItem->GetCount(); ++i) {
    TMenuItem* item = FParentItem->GetItem(i);
    TRect r = ItemRect(i);
    if (IsRectEmpty(&r)) continue;
    if (item->IsLine()) {
      // A separator is two one-pixel lines, shadow over highlight, across the middle of its rect.
      int y = r.top + r.Height() / 2 - 1;
      c->GetPen()->SetColor(clBtnShadow);
      c->MoveTo(r.left + 1, y);
      c->LineTo(r.right - 1, y);
      c->GetPen()->SetColor(clBtnHighlight);
      c->MoveTo(r.left + 1, y + 1);
      c->LineTo(r.right - 1, y + 1);
      continue;
    }
    bool hot = i == FSelected;
    if (hot) {
      c->GetBrush()->SetColor(clHighlight);
      c->FillRect(r);
    }
    // Marks take the same colour as the caption text.
    TColor mark = !item->GetEnabled() ? clGrayText : hot ? clHighlightText : clMenuText;
    int cx = r.left + CheckColumn / 2, cy = r.top + r.Height() / 2;
    // An image in range takes the check column and hides any check mark; an out-of-range index
    // falls back to the check.
    if (images && item->GetImageIndex() >= 0 && item->GetImageIndex() < images->GetCount()) {
      images->Draw(c, r.left + 2, r.top + (r.Height() - images->GetHeight()) / 2, item->GetImageIndex(), item->GetEnabled());
    } else if (item->GetChecked() && item->GetRadioItem()) {
      c->GetBrush()->SetColor(mark);
      c->GetPen()->SetColor(mark);
      // A checked radio item shows a filled circle 6 pixels wide.
      c->Ellipse(cx - 3, cy - 3, cx + 3, cy + 3);
    } else if (item->GetChecked()) {
      c->GetPen()->SetColor(mark);
      // The tick is drawn three times, each one pixel lower, to make it three pixels thick.
      for (int d = 0; d < 3; ++d) {
        c->MoveTo(cx - 3, cy - 1 + d);
        c->LineTo(cx - 1, cy + 1 + d);
        c->LineTo(cx + 4, cy - 4 + d);
      }
    }
    // The caption and the right-aligned shortcut share this rect, between the check column and the
    // arrow column.
    TRect text(r.left + CheckColumn, r.top, r.right - ArrowColumn, r.bottom);
    DrawCaption(c, item->GetCaption(), text, DT_LEFT | DT_SINGLELINE | DT_VCENTER, item->GetEnabled(), hot);
    AnsiString sc = ShortCutToText(item->GetShortCut());
    if (!sc.empty())
      DrawCaption(c, sc, text, DT_RIGHT | DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX, item->GetEnabled(), hot);
    if (item->GetCount() > 0) {
      // The submenu arrow: a small solid triangle.
      c->GetBrush()->SetColor(mark);
      c->GetPen()->SetColor(mark);
      // The arrow is a 4-pixel-wide triangle pointing right, centred on the item.
      int ax = r.right - ArrowColumn / 2 - 2;
      TPoint tri[3] = {TPoint(ax, cy - 4), TPoint(ax + 4, cy), TPoint(ax, cy + 4)};
      c->Polygon(tri, 3);
    }
  }
}

// ---- TMenuBar ----------------------------------------------------------------------------------------
TMenuBar::TMenuBar(TMainMenu* AMenu) : FMenu(AMenu), FCanvas(new TCanvas) {}

// The bar owns its canvas, which borrows a device context only while measuring or painting.
TMenuBar::~TMenuBar() { delete FCanvas; }

TRect TMenuBar::GetBoundsRect() const {
  TCustomForm* form = FMenu->GetForm();
  // The form's bar rect is relative to the form's outer window; ItemScreenRect adds the window's
  // position to it.
  return form ? form->GetMenuBarRect() : TRect();
}

int TMenuBar::ItemWidth(const TMenuItem* Item) {
  return FCanvas->TextWidth(StripHotkey(Item->GetCaption())) + 2 * BarItemPadding;
}

int TMenuBar::Arrange(int Width, int Index, TRect& Item) {
  Item = TRect();
  TMenuItem* root = FMenu->GetItems();
  // Measuring outside painting needs a context of its own.
  HDC own = nullptr;
  // Arrange is also called while painting; the canvas's existing handle is then used and left
  // alone.
  if (!FCanvas->HandleAllocated()) {
    own = CreateCompatibleDC(nullptr);
    FCanvas->SetHandle(own);
  }
  // An item that does not fit in the rest of a line starts the next one; a
  // line holds at least one item, however narrow the bar.
  constexpr int Margin = 2;
  int x = Margin, line = 0;
  for (int i = 0; i < root->GetCount(); ++i) {
    TMenuItem* item = root->GetItem(i);
    if (!item->GetVisible()) continue;
    int w = ItemWidth(item);
    // "x > Margin" keeps the first item of a line on that line even when it is wider than the bar.
    if (x > Margin && x + w > Width - Margin) {
      x = Margin;
      ++line;
    }
    if (i == Index) Item = TRect(x, line * Height + 1, x + w, (line + 1) * Height - 1);
    x += w;
  }
  if (own) {
    FCanvas->SetHandle(nullptr);
    DeleteDC(own);
  }
  return line + 1;
}

int TMenuBar::HeightFor(int Width) {
  TRect unused;
  // The bar's height is its line count times the line height: two lines give 2 * Height.
  return Arrange(Width, -1, unused) * Height;
}

TRect TMenuBar::ItemRect(int Index) {
  TMenuItem* root = FMenu->GetItems();
  TRect bar = GetBoundsRect();
  // A form without a bar, or a bad or hidden index, gives an empty rect.
  if (IsRectEmpty(&bar) || Index < 0 || Index >= root->GetCount() || !root->GetItem(Index)->GetVisible())
    return TRect();
  TRect r;
  Arrange(bar.Width(), Index, r);
  OffsetRect(&r, bar.left, bar.top);
  return r;
}

TRect TMenuBar::ItemScreenRect(int Index) {
  TRect r = ItemRect(Index);
  TCustomForm* form = FMenu->GetForm();
  // Without the form's window there is no screen position, so the rect is empty.
  if (IsRectEmpty(&r) || !form || !form->HandleAllocated()) return TRect();
  RECT w;
  GetWindowRect(form->GetHandle(), &w);
  OffsetRect(&r, w.left, w.top);
  return r;
}

int TMenuBar::ItemAtScreen(TPoint P) {
  for (int i = 0; i < FMenu->GetItems()->GetCount(); ++i) {
    TRect r = ItemScreenRect(i);
    if (!IsRectEmpty(&r) && P.x >= r.left && P.x < r.right && P.y >= r.top && P.y < r.bottom) return i;
  }
  return -1;
}

void TMenuBar::MouseDown(TPoint P) {
  int i = ItemAtScreen(P);
  // Clicking the item whose drop-down is open closes it; clicking another opens that one.
  if (i >= 0 && i == FMenu->GetDroppedIndex())
    FMenu->CloseMenus();
  else if (i >= 0)
    FMenu->DropDown(i, false);
}

void TMenuBar::MouseMove(TPoint P) {
  // With a drop-down open, moving along the bar opens the item under the
  // pointer.
  int i = ItemAtScreen(P);
  if (FMenu->GetDroppedIndex() >= 0 && i >= 0 && i != FMenu->GetDroppedIndex()) FMenu->DropDown(i, false);
}

void TMenuBar::Invalidate() {
  TCustomForm* form = FMenu->GetForm();
  if (!form || !form->HandleAllocated()) return;
  // Only the frame: the client area keeps its pixels.
  RECT none{0, 0, 0, 0};
  RedrawWindow(form->GetHandle(), &none, nullptr, RDW_INVALIDATE | RDW_FRAME);
}

void TMenuBar::Paint(HDC WindowDC) {
  TRect bar = GetBoundsRect();
  if (IsRectEmpty(&bar)) return;
  // The window context is borrowed for this paint only and released at the end.
  FCanvas->SetHandle(WindowDC);
  FCanvas->GetBrush()->SetColor(clMenu);
  FCanvas->FillRect(bar);
  FCanvas->RequireState(false, false, true);
  TMenuItem* root = FMenu->GetItems();
  for (int i = 0; i < root->GetCount(); ++i) {
    TRect r = ItemRect(i);
    if (IsRectEmpty(&r)) continue;
    TMenuItem* item = root->GetItem(i);
    // The keyboard selection is filled with the highlight colour; the dropped item, when not
    // selected, gets a sunken edge.
    bool hot = i == FMenu->GetBarSelected();
    if (hot) {
      FCanvas->GetBrush()->SetColor(clHighlight);
      FCanvas->FillRect(r);
    } else if (i == FMenu->GetDroppedIndex()) {
      RECT e = r;
      DrawEdge(WindowDC, &e, BDR_SUNKENOUTER, BF_RECT);
    }
    DrawCaption(FCanvas, item->GetCaption(), r, DT_CENTER | DT_SINGLELINE | DT_VCENTER, item->GetEnabled(), hot);
  }
  FCanvas->SetHandle(nullptr);
}
