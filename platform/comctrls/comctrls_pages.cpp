// The page control and its tab sheets.
#include <algorithm>
#include <vector>

#include "platform/comctrls/comctrls.h"
#include "platform/graphics/gdi.h"

namespace {
constexpr int TabPadding = 6;
constexpr int TabRowLeft = 2;
// Tabs start this far from the client's left edge, and TabsScroll keeps the same margin on the
// right; each tab's auto width adds TabPadding on both sides of its caption.
constexpr int ScrollArrowWidth = 16;  // each of the two
}

// ---- TTabSheet ---------------------------------------------------------------------------------
TTabSheet::TTabSheet(TComponent* AOwner) : TCustomControl(AOwner) {
  FColor = clBtnFace;
  FParentColor = false;
  // Controls dropped on a sheet become its children, so each page carries its own controls.
  FControlStyle |= csAcceptsControls;
  FVisible = false;  // the page control shows the active page only
}

// Detaching through SetPageControl lets the page control pick another active page and forget this
// pointer before the sheet is gone.
TTabSheet::~TTabSheet() { SetPageControl(nullptr); }

void TTabSheet::SetPageControl(TPageControl* Value) {
  if (FPageControl == Value) return;
  // RemovePage clears FPageControl, so the SetParent call below does not remove the sheet a second
  // time.
  if (FPageControl) FPageControl->RemovePage(this);
  SetParent(Value);
}

// Every reparenting keeps the page list in step: leaving a page control removes the sheet, and
// only a TPageControl parent inserts it, so any other parent leaves it detached.
void TTabSheet::SetParent(TWinControl* AParent) {
  if (FPageControl && FPageControl != AParent) FPageControl->RemovePage(this);
  TCustomControl::SetParent(AParent);
  if (auto* pc = dynamic_cast<TPageControl*>(AParent); pc && FPageControl != pc) pc->InsertPage(this);
}

int TTabSheet::GetPageIndex() const {
  if (!FPageControl) return -1;
  auto& p = FPageControl->FPages;
  auto it = std::find(p.begin(), p.end(), this);
  return it == p.end() ? -1 : static_cast<int>(it - p.begin());
}

// The index is clamped while the sheet is still counted, so it stays valid after the erase; with 3
// pages, moving page 0 to 5 clamps to 2, leaves 2 pages after the erase and inserts at 2, the end.
// The active page is not changed.
void TTabSheet::SetPageIndex(int Value) {
  if (!FPageControl) return;
  auto& p = FPageControl->FPages;
  Value = std::clamp(Value, 0, static_cast<int>(p.size()) - 1);
  p.erase(p.begin() + GetPageIndex());
  p.insert(p.begin() + Value, this);
  FPageControl->Invalidate();
}

void TTabSheet::SetTabVisible(bool Value) {
  if (FTabVisible == Value) return;
  FTabVisible = Value;
  // A detached sheet only records the flag.
  if (!FPageControl) return;
  // A page whose tab goes away stops being the active one.
  if (!Value && FPageControl->FActivePage == this)
    FPageControl->SetActivePage(FPageControl->FindNextPage(this, true, true));
  FPageControl->Invalidate();
}

void TTabSheet::Dispatch(TMessage& Message) {
  // The tab shows the caption: repaint the page control when it changes.
  if (Message.Msg == WM_SETTEXT && FPageControl) {
    // The base handler runs first so the new caption is in place when the tabs repaint.
    TCustomControl::Dispatch(Message);
    FPageControl->Invalidate();
    return;
  }
  TCustomControl::Dispatch(Message);
}

void TTabSheet::Paint() {
  Canvas()->GetBrush()->SetColor(GetColor());
  Canvas()->FillRect(GetClientRect());
}

// ---- TPageControl ---------------------------------------------------------------------------------
TPageControl::TPageControl(TComponent* AOwner) : TCustomControl(AOwner) {
  FColor = clBtnFace;
  FParentColor = false;
  FTabStop = true;
  FControlStyle = (FControlStyle | csAcceptsControls) & ~csSetCaption;
  SetBounds(0, 0, 289, 193);
}

TPageControl::~TPageControl() {
  // The sheets are children and go with the window; unlink them first.
  for (TTabSheet* p : FPages) p->FPageControl = nullptr;
  FPages.clear();
  FActivePage = nullptr;
  // Clearing the images drops the free notification, so a later-freed image list does not call
  // back into this control.
  SetImages(nullptr);
}

void TPageControl::InsertPage(TTabSheet* Page) {
  FPages.push_back(Page);
  Page->FPageControl = this;
  // The first page with a visible tab becomes active; every later page starts hidden behind it.
  if (!FActivePage && Page->FTabVisible)
    SetActivePage(Page);
  else
    Page->SetVisible(false);
  // The tab row may have just appeared, which moves the display rectangle down.
  Realign();
  Invalidate();
}

void TPageControl::RemovePage(TTabSheet* Page) {
  // The successor is found before the erase because FindNextPage locates the page by its position
  // in FPages.
  TTabSheet* next = FActivePage == Page ? FindNextPage(Page, true, true) : FActivePage;
  // FindNextPage returns the page itself when its tab is the only visible one, leaving no
  // successor.
  if (next == Page) next = nullptr;
  std::erase(FPages, Page);
  Page->FPageControl = nullptr;
  if (FActivePage == Page) {
    // With FActivePage cleared, SetActivePage sees no old page and does not try to move focus out
    // of the removed sheet.
    FActivePage = nullptr;
    SetActivePage(next);
  }
  Invalidate();
}

int TPageControl::GetActivePageIndex() const { return FActivePage ? FActivePage->GetPageIndex() : -1; }

void TPageControl::SetActivePage(TTabSheet* Page) {
  // Pages of another control are ignored. This path raises no OnChanging or OnChange;
  // ChangeActivePage does.
  if (Page && Page->FPageControl != this) return;
  if (FActivePage == Page) return;
  TTabSheet* old = FActivePage;
  FActivePage = Page;
  // A page that held the focus gives it to the page control.
  if (old && HandleAllocated() && old->HandleAllocated()) {
    HWND f = GetFocus();
    // Focus moves to the page control only when it sat on the old page or inside it, so a focused
    // control is not left hidden.
    if (f && (f == old->GetHandle() || IsChild(old->GetHandle(), f)) && CanFocus()) SetFocus();
  }
  ShowActive();
  if (Page) ScrollTabIntoView(Page->GetPageIndex());
  Invalidate();
}

void TPageControl::SetActivePageIndex(int Value) {
  // -1 is allowed and means no active page; with 3 pages, 3 or -2 throw.
  if (Value < -1 || Value >= GetPageCount())
    throw EListError("List index out of bounds (" + std::to_string(Value) + ")");
  SetActivePage(Value < 0 ? nullptr : GetPage(Value));
}

void TPageControl::ShowActive() {
  // The active page is sized and shown before the others are hidden.
  if (FActivePage) {
    TRect r = DisplayRect();
    FActivePage->SetBoundsRect(r);
    FActivePage->SetVisible(true);
    FActivePage->BringToFront();
  }
  for (TTabSheet* p : FPages)
    if (p != FActivePage) p->SetVisible(false);
}

// The user's path: null or the current page returns false with no events; OnChanging can veto by
// clearing allow, and OnChange follows a switch.
bool TPageControl::ChangeActivePage(TTabSheet* Page) {
  if (!Page || Page == FActivePage) return false;
  bool allow = true;
  if (OnChanging) OnChanging(this, allow);
  if (!allow) return false;
  SetActivePage(Page);
  if (OnChange) OnChange(this);
  return true;
}

TTabSheet* TPageControl::FindNextPage(TTabSheet* CurrentPage, bool GoForward, bool CheckTabVisible) const {
  int n = GetPageCount();
  if (n == 0) return nullptr;
  auto it = std::find(FPages.begin(), FPages.end(), CurrentPage);
  // An unknown current page starts one step before the first candidate: forward from n - 1 lands
  // on 0, backward from 0 lands on n - 1.
  int start = it == FPages.end() ? (GoForward ? n - 1 : 0) : static_cast<int>(it - FPages.begin());
  // The loop ends on the start itself at k == n, so a lone visible tab finds itself; nullptr means
  // no tab qualifies.
  for (int k = 1; k <= n; ++k) {
    int i = GoForward ? (start + k) % n : (start - k + n) % n;
    TTabSheet* p = FPages[static_cast<std::size_t>(i)];
    if (!CheckTabVisible || p->FTabVisible) return p;
  }
  return nullptr;
}

void TPageControl::SelectNextPage(bool GoForward) {
  TTabSheet* p = FindNextPage(FActivePage, GoForward, true);
  // When the active tab is the only visible one it is found again, and ChangeActivePage does
  // nothing.
  if (p) ChangeActivePage(p);
}

void TPageControl::SetTabWidth(int Value) {
  // 0 sizes each tab to its caption; negative widths are ignored. The width leaves DisplayRect
  // unchanged, so no Realign is needed.
  if (FTabWidth == Value || Value < 0) return;
  FTabWidth = Value;
  Invalidate();
}

void TPageControl::SetTabHeight(int Value) {
  if (FTabHeight == Value || Value < 0) return;
  FTabHeight = Value;
  Realign();
  Invalidate();
}

void TPageControl::SetImages(TImageList* Value) {
  if (FImages == Value) return;
  if (FImages) FImages->RemoveFreeNotification(this);
  FImages = Value;
  // The registration makes Notification clear FImages when the image list is freed.
  if (FImages) FImages->FreeNotification(this);
  Invalidate();
}

void TPageControl::Notification(TComponent* AComponent, TOperation Operation) {
  TCustomControl::Notification(AComponent, Operation);
  if (Operation == opRemove && AComponent == FImages) FImages = nullptr;
}

int TPageControl::TabWidthOf(TTabSheet* Page) {
  // The canvas takes the control's font so the caption is measured as it is drawn.
  Canvas()->GetFont()->Assign(GetFont());
  int w = FTabWidth > 0 ? FTabWidth : Canvas()->TextWidth(StripHotkey(Page->GetCaption())) + 2 * TabPadding;
  // An image adds only to auto widths: a 40-pixel caption gives 52, or 71 with 16-pixel images.
  if (FImages && FTabWidth == 0 && Page->GetImageIndex() >= 0) w += FImages->GetWidth() + 3;
  return w;
}

int TPageControl::TabsWidth() {
  int w = 0;
  for (TTabSheet* p : FPages)
    if (p->FTabVisible) w += TabWidthOf(p);
  return w;
}

// Example: client width 200 and tabs summing to 197 give 2 + 197 > 198, so the row scrolls.
bool TPageControl::TabsScroll() { return TabRowLeft + TabsWidth() > GetClientWidth() - TabRowLeft; }

TRect TPageControl::ScrollArrowsRect() {
  // An empty rectangle means no arrows; callers test for it.
  if (!TabsScroll()) return TRect();
  int h = FTabHeight > 0 ? FTabHeight : 20;
  int right = GetClientWidth();
  return TRect(std::max(0, right - 2 * ScrollArrowWidth), 2, right, std::max(2, h));
}

void TPageControl::ScrollTabs(int Step) {
  // The row stops once the last tab shows whole left of the arrows.
  int room = ScrollArrowsRect().left - TabRowLeft;
  // Walking back from the end, last becomes the lowest first tab from which the remaining tabs
  // fit; room 100 and four 40-pixel tabs give last 2, since tabs 2 and 3 take 80. When all tabs
  // fit it stays 0 and the row cannot scroll.
  int last = 0, rest = 0;
  for (int i = GetPageCount() - 1; i >= 0; --i) {
    TTabSheet* p = GetPage(i);
    if (!p->FTabVisible) continue;
    rest += TabWidthOf(p);
    if (rest > room && last == 0) last = i + 1;
  }
  int first = std::clamp(FFirstTab + Step, 0, std::min(last, GetPageCount() - 1));
  // Skip hidden tabs in the direction of the step.
  while (first > 0 && first < GetPageCount() - 1 && !GetPage(first)->FTabVisible) first += Step < 0 ? -1 : 1;
  // A clamped step that changes nothing skips the repaint.
  if (first == FFirstTab) return;
  FFirstTab = first;
  Invalidate();
}

void TPageControl::ScrollTabIntoView(int Index) {
  if (Index < 0 || !TabsScroll()) return;
  // A tab left of the row's start is brought in by making it the first.
  if (Index < FFirstTab) {
    FFirstTab = Index;
    Invalidate();
    return;
  }
  int limit = ScrollArrowsRect().left;
  // ScrollTabs can stop at its limit without moving, so the guard bounds the loop at one step per
  // page.
  for (int guard = 0; guard < GetPageCount(); ++guard) {
    TRect r = TabRect(Index);
    if (IsRectEmpty(&r) || r.right <= limit || FFirstTab >= Index) return;
    ScrollTabs(1);
  }
}

TRect TPageControl::TabRect(int Index) {
  if (Index < 0 || Index >= GetPageCount() || !GetPage(Index)->FTabVisible) return TRect();
  // Without scrolling the row starts at page 0 whatever FFirstTab holds.
  const int first = TabsScroll() ? FFirstTab : 0;
  if (Index < first) return TRect();
  int h = FTabHeight > 0 ? FTabHeight : 20;
  int x = TabRowLeft;
  for (int i = first; i <= Index; ++i) {
    TTabSheet* p = GetPage(i);
    if (!p->FTabVisible) continue;
    int w = TabWidthOf(p);
    // Tabs run from y 2 to height + 2; rectangles past the arrows are still returned, and Paint
    // clips them.
    if (i == Index) return TRect(x, 2, x + w, h + 2);
    x += w;
  }
  return TRect();
}

int TPageControl::IndexOfTabAt(int X, int Y) {
  TRect arrows = ScrollArrowsRect();
  // Points on the arrows never hit a tab, even one drawn under them.
  if (!IsRectEmpty(&arrows) && X >= arrows.left) return -1;
  for (int i = 0; i < GetPageCount(); ++i) {
    TRect r = TabRect(i);
    if (!IsRectEmpty(&r) && X >= r.left && X < r.right && Y >= r.top && Y < r.bottom) return i;
  }
  return -1;
}

TRect TPageControl::DisplayRect() {
  TRect c = GetClientRect();
  int h = FTabHeight > 0 ? FTabHeight : 20;
  bool tabs = std::any_of(FPages.begin(), FPages.end(), [](TTabSheet* p) { return p->FTabVisible; });
  int top = tabs ? h + 2 : 0;
  // Example: client 289 by 193 with height 20 gives (4, 26, 285, 189); the max calls keep a tiny
  // control from getting a negative size.
  return TRect(4, top + 4, std::max(4, c.right - 4), std::max(top + 4, c.bottom - 4));
}

void TPageControl::AlignControls(TControl* AControl, TRect& Rect) {
  TCustomControl::AlignControls(AControl, Rect);
  if (FActivePage) FActivePage->SetBoundsRect(DisplayRect());
}

void TPageControl::Dispatch(TMessage& Message) {
  switch (Message.Msg) {
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK: {
      // A quick second press on an arrow scrolls again.
      TRect arrows = ScrollArrowsRect();
      if (!IsRectEmpty(&arrows) && Message.XPos() >= arrows.left && Message.YPos() >= arrows.top &&
          Message.YPos() < arrows.bottom) {
        // The left arrow takes the first ScrollArrowWidth pixels and scrolls back.
        ScrollTabs(Message.XPos() < arrows.left + ScrollArrowWidth ? -1 : 1);
        break;
      }
      // A double click off the arrows does nothing more; its first press already switched the
      // page.
      if (Message.Msg == WM_LBUTTONDBLCLK) break;
      int i = IndexOfTabAt(Message.XPos(), Message.YPos());
      if (i >= 0) {
        if (CanFocus()) SetFocus();
        ChangeActivePage(GetPage(i));
      }
      break;
    }
    // Asking for the arrow keys keeps dialog navigation from taking Left and Right.
    case WM_GETDLGCODE: Message.Result = DLGC_WANTARROWS; return;
    case WM_KEYDOWN:
      if (Message.CharCode() == VK_LEFT || Message.CharCode() == VK_RIGHT) {
        SelectNextPage(Message.CharCode() == VK_RIGHT);
        return;
      }
      break;
    case CM_DIALOGKEY:
      // Ctrl+Tab and Ctrl+Shift+Tab from anywhere on the page turn the page
      // (the innermost page control that holds the focus does).
      if (Message.CharCode() == VK_TAB && GetKeyState(VK_CONTROL) < 0 && FActivePage) {
        HWND f = GetFocus();
        if (f && HandleAllocated() && (f == FHandle || IsChild(FHandle, f))) {
          // A nested page control holding the focus turns first.
          Broadcast(Message);
          if (Message.Result) return;
          // Shift held reverses the direction.
          SelectNextPage(GetKeyState(VK_SHIFT) >= 0);
          Message.Result = 1;
          return;
        }
      }
      break;
  }
  TCustomControl::Dispatch(Message);
}

void TPageControl::Paint() {
  TCanvas* c = Canvas();
  TRect client = GetClientRect();
  c->GetBrush()->SetColor(clBtnFace);
  c->FillRect(client);
  c->GetFont()->Assign(GetFont());
  // The captions are drawn straight on the context: it takes the font now,
  // also when fixed-width tabs measure nothing.
  c->RequireState(false, false, true);
  HDC dc = c->GetHandle();
  TRect display = DisplayRect();
  // The frame starts just below the tabs; with height 20 the tabs span 2 to 22 and the frame's top
  // is 24, which the active tab's lower edge at 25 covers, joining it to its page.
  RECT frame{display.left - 4 + 0, display.top - 2, client.right, client.bottom};
  DrawEdge(dc, &frame, EDGE_RAISED, BF_RECT);
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, ColorToRGB(clBtnText));
  // The other tabs first, a little lower; the active one last, on top of its
  // neighbours' edges, standing out and joined to its page.
  std::vector<int> order;
  for (int i = 0; i < GetPageCount(); ++i)
    if (GetPage(i) != FActivePage) order.push_back(i);
  if (FActivePage) order.push_back(FActivePage->GetPageIndex());
  TRect arrows = ScrollArrowsRect();
  // The saved state lets the arrow exclusion be undone before the arrows are drawn.
  int saved = SaveDC(dc);
  // The exclusion reaches two pixels below the arrows so the enlarged active tab cannot paint
  // under them.
  if (!IsRectEmpty(&arrows)) ExcludeClipRect(dc, arrows.left, 0, client.right, arrows.bottom + 2);
  for (int i : order) {
    TRect r = TabRect(i);
    if (IsRectEmpty(&r)) continue;
    bool active = GetPage(i) == FActivePage;
    if (active) {
      InflateRect(&r, 2, 2);
      r.bottom += 1;
    } else {
      r.top += 2;
    }
    c->GetBrush()->SetColor(clBtnFace);
    c->FillRect(r);
    RECT e = r;
    DrawEdge(dc, &e, EDGE_RAISED, BF_LEFT | BF_TOP | BF_RIGHT | BF_SOFT);
    TTabSheet* p = GetPage(i);
    TRect tr = r;
    // Only an index inside the image list draws, and the caption then starts right of the image.
    if (FImages && p->GetImageIndex() >= 0 && p->GetImageIndex() < FImages->GetCount()) {
      FImages->Draw(c, tr.left + 4, tr.top + (tr.Height() - FImages->GetHeight()) / 2, p->GetImageIndex());
      tr.left += FImages->GetWidth() + 3;
    }
    AnsiString text = p->GetCaption();
    // Without DT_NOPREFIX, an ampersand in the caption underlines the next letter.
    DrawTextA(dc, text.c_str(), -1, &tr, DT_CENTER | DT_SINGLELINE | DT_VCENTER);
    if (active && Focused()) {
      TRect fr = tr;
      InflateRect(&fr, -3, -3);
      c->DrawFocusRect(fr);
    }
  }
  RestoreDC(dc, saved);
  if (!IsRectEmpty(&arrows)) {
    // Left and right, each greyed when there is nothing more that way.
    TRect last = TabRect(GetPageCount() - 1);
    for (int k = 0; k < 2; ++k) {
      RECT b{arrows.left + k * ScrollArrowWidth, arrows.top, arrows.left + (k + 1) * ScrollArrowWidth, arrows.bottom};
      // The left arrow is live once the row has scrolled; the right one is live while the last
      // page's tab has no rectangle or still reaches under the arrows.
      bool more = k == 0 ? FFirstTab > 0 : (IsRectEmpty(&last) || last.right > arrows.left);
      DrawFrameControl(dc, &b, DFC_SCROLL, (k == 0 ? DFCS_SCROLLLEFT : DFCS_SCROLLRIGHT) | (more ? 0 : DFCS_INACTIVE));
    }
  }
}
