// The "LISTBOX" window class: a list of strings with a current item, single
// or multiple selection, keyboard and mouse, scrolling and the LB_*
// messages. Items are kept as UTF-16; LB_* texts are UTF-8.
//
// As the drop-down part of a combo box the list is a popup (WS_POPUP): it
// tracks the mouse without taking the focus and tells its owner.
//
// Owner-drawn lists have each item drawn by the parent (the owner for a
// popup) through WM_DRAWITEM; with LBS_OWNERDRAWVARIABLE every item has the
// height WM_MEASUREITEM gave it when it was added.
#include <algorithm>
#include <cstring>
#include <map>
#include <memory>

#include "platform/rtl/codepages.h"
#include "platform/graphics/graphics_color.h"
#include "platform/stdctrls/stdctrls_internal.h"
#include "platform/rtl/sysutils.h"

namespace {

// One string of the list with the value LB_SETITEMDATA stores, its selection flag and, in a
// variable-height owner-drawn list, its own height; a height of 0 makes HeightOf use the list's
// common height instead.
struct TItem {
  WideString Text;
  UINT_PTR Data = 0;
  bool Selected = false;
  int Height = 0;  // variable heights only; 0: the list's
};

// Per-window state, made at WM_NCCREATE and erased at WM_NCDESTROY. Cur and Anchor are item
// indexes or -1, and Insert and LB_DELETESTRING shift them so they keep naming the same items.
struct TListState {
  HWND Wnd = nullptr;
  std::vector<TItem> Items;
  int Cur = -1;      // the current (caret) item
  int Anchor = -1;   // extended selection: where Shift ranges start
  // Index of the first shown item; SetTop keeps it between 0 and the top that shows the last item
  // whole.
  int Top = 0;
  int ItemHeight = 0;  // 0: from the font
  HFONT Font = nullptr;
  // Set by a button press and cleared by the release or a capture change; while set, mouse moves
  // drag the selection.
  bool Tracking = false;
  // Made with WS_VSCROLL: the bar shows whenever the items overflow. The
  // style bit itself comes and goes with the bar, so it cannot tell.
  bool VBar = false;

  // The style is read from the window on each call, so Multi, Popup, Variable and OwnerDraw follow
  // later style changes.
  DWORD Style() const { return static_cast<DWORD>(GetWindowLongA(Wnd, GWL_STYLE)); }
  bool Multi() const { return (Style() & (LBS_MULTIPLESEL | LBS_EXTENDEDSEL)) != 0; }
  bool Popup() const { return (Style() & WS_POPUP) != 0; }
  bool Variable() const { return (Style() & LBS_OWNERDRAWVARIABLE) != 0; }
  bool OwnerDraw() const { return (Style() & (LBS_OWNERDRAWFIXED | LBS_OWNERDRAWVARIABLE)) != 0; }
  int Count() const { return static_cast<int>(Items.size()); }
};

// Keyed by window handle and thread_local, so a list's state is found only on the thread that
// created the window.
thread_local std::map<HWND, std::unique_ptr<TListState>> States;

// The common row height: the value LB_SETITEMHEIGHT stored, or else the line height of the current
// font.
int Height(const TListState& l) {
  return l.ItemHeight > 0 ? l.ItemHeight : stdctl::TMeasure(l.Font).LineHeight();
}

// An item's own height counts only in a variable list, for an index in range, when it is nonzero;
// any other index, -1 included, gets the common height.
int HeightOf(const TListState& l, int i) {
  if (l.Variable() && i >= 0 && i < l.Count() && l.Items[static_cast<std::size_t>(i)].Height > 0)
    return l.Items[static_cast<std::size_t>(i)].Height;
  return Height(l);
}

int ClientHeight(const TListState& l) {
  RECT r;
  GetClientRect(l.Wnd, &r);
  return r.bottom - r.top;
}

// Items from the top one that fit whole (at least one).
int Visible(const TListState& l) {
  // With fixed heights this is a division: a 100-pixel client with 16-pixel rows gives 6, and a
  // partly shown seventh row does not count.
  const int height = ClientHeight(l);
  if (!l.Variable()) return std::max(1, height / Height(l));
  // With variable heights the rows from Top are added up until the sum passes the client height.
  int y = 0, n = 0;
  for (int i = l.Top; i < l.Count(); ++i) {
    y += HeightOf(l, i);
    if (y > height) break;
    ++n;
  }
  return std::max(1, n);
}

// The top item that shows item Last at the bottom.
int TopShowingLast(const TListState& l, int last) {
  // Fixed heights: with 6 whole rows, last 20 gives top 15; a list shorter than a page gives 0.
  if (!l.Variable()) return std::max(0, last - std::max(1, ClientHeight(l) / Height(l)) + 1);
  const int height = ClientHeight(l);
  // Walks upward while the item above still fits whole; item last itself always counts, even when
  // taller than the client, so the result is never past last.
  int top = last, y = HeightOf(l, last);
  while (top > 0 && y + HeightOf(l, top - 1) <= height) y += HeightOf(l, --top);
  return top;
}

// Client y of item i's top (negative above the top item).
int ItemTop(const TListState& l, int i) {
  // Fixed heights: Top 5, 16-pixel rows, item 3 gives -32.
  if (!l.Variable()) return (i - l.Top) * Height(l);
  int y = 0;
  // At most one of the two loops runs: the first when i is below Top, the second when it is above.
  for (int k = l.Top; k < i; ++k) y += HeightOf(l, k);
  for (int k = i; k < l.Top; ++k) y -= HeightOf(l, k);
  return y;
}

void Notify(const TListState& l, WORD code) {
  // A popup list tells its owner; a child tells its parent when asked to.
  if (l.Popup()) {
    // For a popup GetParent gives the owner; the low word of wParam carries 0 in place of a
    // control id, the high word the code, and lParam the list.
    if (HWND owner = GetParent(l.Wnd))
      SendMessageA(owner, WM_COMMAND, MAKEWPARAM(0, code), reinterpret_cast<LPARAM>(l.Wnd));
    return;
  }
  if (l.Style() & LBS_NOTIFY) stdctl::NotifyParent(l.Wnd, code);
}

void UpdateScroll(TListState& l) {
  // Lists made without WS_VSCROLL leave the bar alone. Range, page and position are all counted in
  // items, even with variable heights.
  if (!l.VBar) return;
  SCROLLINFO si;
  si.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
  si.nMax = std::max(0, l.Count() - 1);
  si.nPage = static_cast<UINT>(Visible(l));
  si.nPos = l.Top;
  SetScrollInfo(l.Wnd, SB_VERT, &si, TRUE);
}

void SetTop(TListState& l, int top) {
  // Every scroll passes through here, so the list never scrolls past the point where the last item
  // is at the bottom; an empty list gets 0. Size, font and height changes call it only to clamp
  // Top again and repaint.
  l.Top = std::clamp(top, 0, l.Count() > 0 ? TopShowingLast(l, l.Count() - 1) : 0);
  UpdateScroll(l);
  InvalidateRect(l.Wnd, nullptr, TRUE);
}

void ScrollIntoView(TListState& l, int i) {
  // -1 leaves the scroll unchanged; an item above the view becomes the top one, an item below the
  // last whole row becomes the bottom one.
  if (i < 0) return;
  if (i < l.Top) SetTop(l, i);
  else if (i >= l.Top + Visible(l)) SetTop(l, TopShowingLast(l, i));
}

// Client y to item index; -1 above the client or below the last item. Fixed heights: Top 5,
// 16-pixel rows, y 40 gives 5 + 2 = 7.
int ItemAt(const TListState& l, int y) {
  if (y < 0) return -1;
  if (!l.Variable()) {
    int i = l.Top + y / Height(l);
    return i < l.Count() ? i : -1;
  }
  // Adds up item bottoms from Top and returns the first item whose bottom lies below y.
  for (int i = l.Top, top = 0; i < l.Count(); ++i) {
    top += HeightOf(l, i);
    if (y < top) return i;
  }
  return -1;
}

HWND Owner(const TListState& l) { return GetParent(l.Wnd); }  // a popup's owner too

// A new item of a variable list asks its owner for its height.
void MeasureItem(TListState& l, int i) {
  // Runs from Insert after the item is in Items, so the owner gets its index and its data, still 0
  // at that time. itemWidth is the client width; itemHeight starts at the common height, which an
  // owner can leave as it is.
  if (!l.Variable()) return;
  HWND owner = Owner(l);
  if (!owner) return;
  RECT c;
  GetClientRect(l.Wnd, &c);
  MEASUREITEMSTRUCT mis{ODT_LISTBOX, static_cast<UINT>(GetWindowLongA(l.Wnd, GWL_ID)), static_cast<UINT>(i),
                        static_cast<UINT>(c.right), static_cast<UINT>(Height(l)),
                        l.Items[static_cast<std::size_t>(i)].Data};
  SendMessageA(owner, WM_MEASUREITEM, mis.CtlID, reinterpret_cast<LPARAM>(&mis));
  // The answer is clamped to 1..255, the range LB_SETITEMHEIGHT accepts, so a measured item never
  // has height 0.
  l.Items[static_cast<std::size_t>(i)].Height = std::clamp(static_cast<int>(mis.itemHeight), 1, 255);
}

// Makes i the only selected item (single selection) and the current one.
bool Select(TListState& l, int i) {
  // An index past the end becomes -1, which clears every selection and the caret.
  if (i >= l.Count()) i = -1;
  // True when the caret moved or any flag flipped; callers send LBN_SELCHANGE only then.
  bool changed = l.Cur != i;
  for (int k = 0; k < l.Count(); ++k) {
    bool s = k == i;
    changed |= l.Items[static_cast<std::size_t>(k)].Selected != s;
    l.Items[static_cast<std::size_t>(k)].Selected = s;
  }
  l.Cur = i;
  // The anchor follows, so a later Shift range in an extended list starts here.
  l.Anchor = i;
  ScrollIntoView(l, i);
  InvalidateRect(l.Wnd, nullptr, TRUE);
  return changed;
}

int Insert(TListState& l, int at, const WideString& text) {
  // A negative index or one past the end appends.
  if (at < 0 || at > l.Count()) at = l.Count();
  l.Items.insert(l.Items.begin() + at, TItem{text, 0, false, 0});
  // The caret and anchor at or after the new slot move down with their items.
  if (l.Cur >= at) ++l.Cur;
  if (l.Anchor >= at) ++l.Anchor;
  MeasureItem(l, at);
  UpdateScroll(l);
  InvalidateRect(l.Wnd, nullptr, TRUE);
  return at;
}

// Returns the slot before the first item that compares greater without regard to case; equal texts
// go after the existing ones, so "b" into "a", "B", "c" lands at 2.
int SortedPlace(const TListState& l, const WideString& text) {
  int i = 0;
  while (i < l.Count() && WideCompareText(l.Items[static_cast<std::size_t>(i)].Text, text) <= 0) ++i;
  return i;
}

// Case-insensitive search that starts after the given index and wraps round once; an index of -1
// or out of range starts at 0. Items "A", "Bx", "By": a prefix search for "b" after 1 finds 2, and
// after 2 it wraps to 1.
int Find(const TListState& l, int after, const WideString& s, bool exact) {
  int n = l.Count();
  if (n == 0) return -1;
  WideString key = WideUpperCase(s);
  int start = (after < 0 || after >= n) ? 0 : after + 1;
  for (int k = 0; k < n; ++k) {
    int i = (start + k) % n;
    WideString t = WideUpperCase(l.Items[static_cast<std::size_t>(i)].Text);
    if (exact ? t == key : t.compare(0, key.size(), key) == 0) return i;
  }
  return -1;
}

LRESULT CopyText(const WideString& w, LPARAM lp) {
  // The return is the UTF-8 byte count without the terminator, so LB_GETTEXTLEN reports bytes; a
  // buffer passed in lp must take that count plus one.
  AnsiString s = WideToUtf8(w);
  if (lp) std::memcpy(reinterpret_cast<char*>(lp), s.c_str(), s.size() + 1);
  return static_cast<LRESULT>(s.size());
}

void Paint(TListState& l, HDC given) {
  PAINTSTRUCT ps{};
  // A DC handed in through wParam is drawn into without BeginPaint or EndPaint.
  HDC dc = given ? given : BeginPaint(l.Wnd, &ps);
  if (!dc) return;
  RECT client;
  GetClientRect(l.Wnd, &client);
  SetTextColor(dc, GetSysColor(COLOR_WINDOWTEXT));
  SetBkColor(dc, GetSysColor(COLOR_WINDOW));
  HBRUSH bg = nullptr;
  // Only a child list asks its parent for a background brush; a popup always uses the window
  // colour.
  if (HWND parent = GetParent(l.Wnd); parent && !l.Popup())
    bg = reinterpret_cast<HBRUSH>(SendMessageA(parent, WM_CTLCOLORLISTBOX, reinterpret_cast<WPARAM>(dc), reinterpret_cast<LPARAM>(l.Wnd)));
  if (!bg) bg = GetSysColorBrush(COLOR_WINDOW);
  // Read after WM_CTLCOLORLISTBOX, so a text colour the parent set there is kept for unselected
  // rows; a disabled list uses the gray text colour.
  COLORREF text = IsWindowEnabled(l.Wnd) ? GetTextColor(dc) : GetSysColor(COLOR_GRAYTEXT);
  FillRect(dc, &client, bg);
  HGDIOBJ old = SelectObject(dc, stdctl::ControlFont(l.Font));
  SetBkMode(dc, TRANSPARENT);
  bool focused = GetFocus() == l.Wnd;
  const bool enabled = IsWindowEnabled(l.Wnd) != 0;
  // y moves in step with i from 0 at Top; a row is drawn if its top is inside the client, so a
  // partial last row is drawn too.
  for (int i = l.Top, y = 0; i < l.Count(); y += HeightOf(l, i), ++i) {
    RECT r{0, y, client.right, y + HeightOf(l, i)};
    if (r.top >= client.bottom) break;
    const TItem& it = l.Items[static_cast<std::size_t>(i)];
    if (l.OwnerDraw()) {
      HWND owner = Owner(l);
      if (!owner) continue;
      UINT state = (it.Selected ? ODS_SELECTED : 0) | (focused && i == l.Cur ? ODS_FOCUS : 0) |
                   (enabled ? 0 : ODS_DISABLED);
      UINT id = static_cast<UINT>(GetWindowLongA(l.Wnd, GWL_ID));
      DRAWITEMSTRUCT dis{ODT_LISTBOX, id, static_cast<UINT>(i), ODA_DRAWENTIRE, state, l.Wnd, dc, r, it.Data};
      // The owner's changes to the DC are undone before the next row and before the font is
      // restored.
      int saved = SaveDC(dc);
      SendMessageA(owner, WM_DRAWITEM, id, reinterpret_cast<LPARAM>(&dis));
      RestoreDC(dc, saved);
      continue;
    }
    if (it.Selected) {
      FillRect(dc, &r, GetSysColorBrush(COLOR_HIGHLIGHT));
      SetTextColor(dc, GetSysColor(COLOR_HIGHLIGHTTEXT));
    } else {
      // Set on every unselected row, because a selected row before it left the highlight text
      // colour in the DC.
      SetTextColor(dc, text);
    }
    TextOutW(dc, r.left + 2, r.top, it.Text.data(), static_cast<int>(it.Text.size()));
    if (focused && i == l.Cur) DrawFocusRect(dc, &r);
  }
  SelectObject(dc, old);
  if (!given) EndPaint(l.Wnd, &ps);
}

void MoveTo(TListState& l, int i, bool shift, bool ctrl) {
  // Nothing happens without items. A single-selection list notifies only on a change; the
  // multi-selection paths below always notify.
  if (l.Count() == 0) return;
  i = std::clamp(i, 0, l.Count() - 1);
  if (!l.Multi()) {
    if (Select(l, i)) Notify(l, LBN_SELCHANGE);
    return;
  }
  if (l.Style() & LBS_EXTENDEDSEL) {
    if (shift) {
      // An extended list with no anchor yet starts the range at the target item.
      if (l.Anchor < 0) l.Anchor = i;
      int a = std::min(l.Anchor, i), b = std::max(l.Anchor, i);
      // The range replaces all other selections: anchor 2 and target 5 select items 2 to 5 and
      // clear the rest.
      for (int k = 0; k < l.Count(); ++k) l.Items[static_cast<std::size_t>(k)].Selected = k >= a && k <= b;
      l.Cur = i;
    } else if (ctrl) {
      l.Cur = i;  // Ctrl moves the caret only
    } else {
      // A plain move selects only i, which also becomes the anchor.
      int anchor = i;
      Select(l, i);
      l.Anchor = anchor;
    }
  } else {
    l.Cur = i;  // multiple selection: Space toggles
  }
  ScrollIntoView(l, i);
  InvalidateRect(l.Wnd, nullptr, TRUE);
  Notify(l, LBN_SELCHANGE);
}

void Click(TListState& l, int i, WPARAM keys) {
  // A click below the last item does nothing. LBS_MULTIPLESEL toggles the clicked item whatever
  // the modifiers; an extended list with Ctrl alone toggles it and moves caret and anchor there;
  // all other clicks go through MoveTo without Ctrl.
  if (i < 0) return;
  bool shift = keys & MK_SHIFT, ctrl = keys & MK_CONTROL;
  if (l.Style() & LBS_MULTIPLESEL) {
    TItem& it = l.Items[static_cast<std::size_t>(i)];
    it.Selected = !it.Selected;
    l.Cur = i;
    InvalidateRect(l.Wnd, nullptr, TRUE);
    Notify(l, LBN_SELCHANGE);
    return;
  }
  if ((l.Style() & LBS_EXTENDEDSEL) && ctrl && !shift) {
    TItem& it = l.Items[static_cast<std::size_t>(i)];
    it.Selected = !it.Selected;
    l.Cur = l.Anchor = i;
    InvalidateRect(l.Wnd, nullptr, TRUE);
    Notify(l, LBN_SELCHANGE);
    return;
  }
  MoveTo(l, i, shift, false);
}

LRESULT ListProc(HWND h, UINT msg, WPARAM wp, LPARAM lp) {
  if (msg == WM_NCCREATE) {
    auto st = std::make_unique<TListState>();
    st->Wnd = h;
    // VBar comes from the creation style, since the WS_VSCROLL bit changes later with the bar.
    if (auto* cs = reinterpret_cast<const CREATESTRUCTA*>(lp)) st->VBar = (cs->style & WS_VSCROLL) != 0;
    States[h] = std::move(st);
    return DefWindowProcA(h, msg, wp, lp);
  }
  auto found = States.find(h);
  if (found == States.end()) return DefWindowProcA(h, msg, wp, lp);
  TListState& l = *found->second;
  // wParam as a signed int, so an index of -1 sent in wParam arrives as -1.
  const int idx = static_cast<int>(static_cast<std::intptr_t>(wp));
  switch (msg) {
    case WM_NCDESTROY:
      States.erase(h);
      return DefWindowProcA(h, msg, wp, lp);
    case WM_PAINT:
      Paint(l, reinterpret_cast<HDC>(wp));
      return 0;
    case WM_ERASEBKGND:
      // Erasing is skipped because Paint fills the whole client area itself.
      return 1;
    case WM_SIZE:
      // The number of whole rows changes with the height, so Top is clamped again.
      SetTop(l, l.Top);
      return 0;
    case WM_SETFONT:
      l.Font = reinterpret_cast<HFONT>(wp);
      SetTop(l, l.Top);
      return 0;
    case WM_GETFONT:
      return reinterpret_cast<LRESULT>(l.Font);
    case WM_GETDLGCODE:
      return DLGC_WANTARROWS | DLGC_WANTCHARS;
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
      InvalidateRect(h, nullptr, FALSE);
      Notify(l, msg == WM_SETFOCUS ? LBN_SETFOCUS : LBN_KILLFOCUS);
      return 0;
    case WM_MOUSEACTIVATE:
      // A click does not activate a popup, so the focus stays where it was.
      if (l.Popup()) return MA_NOACTIVATE;
      break;
    case WM_LBUTTONDOWN: {
      // Only a child list takes the focus. Capture is taken even for a click below the items, so
      // moves and the release come here.
      if (!l.Popup() && GetFocus() != h) SetFocus(h);
      Click(l, ItemAt(l, GET_Y_LPARAM(lp)), wp);
      l.Tracking = true;
      SetCapture(h);
      return 0;
    }
    case WM_MOUSEMOVE: {
      // A popup follows the pointer; a child list drags its selection.
      if (!l.Popup() && !(l.Tracking && GetCapture() == h)) return 0;
      // Lists with multiple selection never drag; tracking moves only a single selection.
      if (l.Multi()) return 0;
      int i = ItemAt(l, GET_Y_LPARAM(lp));
      if (i >= 0 && i != l.Cur && Select(l, i)) Notify(l, LBN_SELCHANGE);
      return 0;
    }
    case WM_LBUTTONUP:
      if (l.Tracking) {
        l.Tracking = false;
        if (GetCapture() == h) ReleaseCapture();
        if (l.Popup()) Notify(l, LBN_DBLCLK);  // the combo takes the pick
      }
      return 0;
    case WM_CAPTURECHANGED:
      // A capture lost elsewhere ends the drag, so a later release sends no pick from a popup.
      l.Tracking = false;
      return 0;
    case WM_LBUTTONDBLCLK:
      // Double clicks arrive because the class has CS_DBLCLKS, and count only over an item.
      if (ItemAt(l, GET_Y_LPARAM(lp)) >= 0) Notify(l, LBN_DBLCLK);
      return 0;
    case WM_MOUSEWHEEL:
      // One notch of 120 scrolls three items, upward for a positive delta; integer division makes
      // a partial notch scroll nothing.
      SetTop(l, l.Top - GET_WHEEL_DELTA_WPARAM(wp) / WHEEL_DELTA * 3);
      return 0;
    case WM_VSCROLL: {
      int top = l.Top;
      switch (LOWORD(wp)) {
        case SB_LINEUP: --top; break;
        case SB_LINEDOWN: ++top; break;
        case SB_PAGEUP: top -= Visible(l); break;
        case SB_PAGEDOWN: top += Visible(l); break;
        case SB_THUMBTRACK:
        case SB_THUMBPOSITION: top = HIWORD(wp); break;
        case SB_TOP: top = 0; break;
        // Count is past the last valid top; SetTop clamps it to the last page.
        case SB_BOTTOM: top = l.Count(); break;
      }
      SetTop(l, top);
      return 0;
    }
    case WM_KEYDOWN: {
      // A negative GetKeyState value means the key is down.
      bool shift = GetKeyState(VK_SHIFT) < 0, ctrl = GetKeyState(VK_CONTROL) < 0;
      // Without a caret, Up and Down go to item 0 and the page keys count from 0.
      int cur = std::max(l.Cur, 0);
      switch (wp) {
        case VK_UP: MoveTo(l, l.Cur < 0 ? 0 : cur - 1, shift, ctrl); break;
        case VK_DOWN: MoveTo(l, l.Cur < 0 ? 0 : cur + 1, shift, ctrl); break;
        // Page moves keep one row in common: 6 whole rows and caret 10 go to 15 with Page Down;
        // MoveTo clamps the result.
        case VK_PRIOR: MoveTo(l, cur - Visible(l) + 1, shift, ctrl); break;
        case VK_NEXT: MoveTo(l, cur + Visible(l) - 1, shift, ctrl); break;
        case VK_HOME: MoveTo(l, 0, shift, ctrl); break;
        case VK_END: MoveTo(l, l.Count() - 1, shift, ctrl); break;
      }
      return 0;
    }
    case WM_CHAR: {
      // Space toggles the caret item in both multi-selection styles without moving the anchor.
      if (wp == VK_SPACE && l.Multi() && l.Cur >= 0) {
        TItem& it = l.Items[static_cast<std::size_t>(l.Cur)];
        it.Selected = !it.Selected;
        InvalidateRect(h, nullptr, TRUE);
        Notify(l, LBN_SELCHANGE);
        return 0;
      }
      // Control characters are ignored.
      if (wp < 0x20) return 0;
      // The next item starting with the typed character.
      int i = Find(l, l.Cur, WideString(1, static_cast<char16_t>(wp)), false);
      if (i >= 0) MoveTo(l, i, false, false);
      return 0;
    }
    // ---- LB_* ----
    case LB_ADDSTRING: {
      // A null lParam adds an empty item; a sorted list places the item with SortedPlace. The
      // index used is returned.
      WideString t = Utf8ToWide(lp ? reinterpret_cast<const char*>(lp) : "");
      return Insert(l, (l.Style() & LBS_SORT) ? SortedPlace(l, t) : l.Count(), t);
    }
    case LB_INSERTSTRING:
      // -1 appends through Insert; only an index past the end is an error.
      if (idx > l.Count()) return LB_ERR;
      return Insert(l, idx, Utf8ToWide(lp ? reinterpret_cast<const char*>(lp) : ""));
    case LB_DELETESTRING:
      if (idx < 0 || idx >= l.Count()) return LB_ERR;
      l.Items.erase(l.Items.begin() + idx);
      // Deleting the caret item leaves no caret; a caret further down moves up one. The anchor is
      // reset only when it now lies past the end.
      if (l.Cur == idx) l.Cur = -1;
      else if (l.Cur > idx) --l.Cur;
      if (l.Anchor >= l.Count()) l.Anchor = -1;
      SetTop(l, l.Top);
      // The count of remaining items.
      return l.Count();
    case LB_RESETCONTENT:
      l.Items.clear();
      l.Cur = l.Anchor = -1;
      SetTop(l, 0);
      return 0;
    case LB_GETCOUNT:
      return l.Count();
    case LB_SETCURSEL:
      // Only for single selection; -1 clears the selection and still returns LB_ERR.
      if (l.Multi()) return LB_ERR;
      Select(l, idx);
      return idx < 0 || idx >= l.Count() ? LB_ERR : idx;
    case LB_GETCURSEL:
      // A single-selection list reports its caret only while that item is selected, as after
      // LB_SETCARETINDEX moved the caret away.
      if (l.Multi()) return l.Cur;
      return l.Cur >= 0 && l.Items[static_cast<std::size_t>(l.Cur)].Selected ? l.Cur : LB_ERR;
    case LB_SETSEL: {
      // The index comes in lParam; -1 sets or clears every item and leaves the caret. No
      // LBN_SELCHANGE is sent for this message.
      int i = static_cast<int>(lp);
      if (!l.Multi() || i >= l.Count()) return LB_ERR;
      for (int k = 0; k < l.Count(); ++k)
        if (i < 0 || k == i) l.Items[static_cast<std::size_t>(k)].Selected = wp != 0;
      if (i >= 0) {
        l.Cur = i;
        ScrollIntoView(l, i);
      }
      InvalidateRect(h, nullptr, TRUE);
      return 0;
    }
    case LB_GETCARETINDEX:
      return l.Cur;
    case LB_SETCARETINDEX:
      if (idx < 0 || idx >= l.Count()) return LB_ERR;
      l.Cur = idx;
      ScrollIntoView(l, idx);
      InvalidateRect(h, nullptr, TRUE);
      return 0;
    case LB_GETSEL:
      if (idx < 0 || idx >= l.Count()) return LB_ERR;
      return l.Items[static_cast<std::size_t>(idx)].Selected ? 1 : 0;
    case LB_GETSELCOUNT:
      if (!l.Multi()) return LB_ERR;
      return std::count_if(l.Items.begin(), l.Items.end(), [](const TItem& i) { return i.Selected; });
    case LB_GETTEXT:
      if (idx < 0 || idx >= l.Count()) return LB_ERR;
      return CopyText(l.Items[static_cast<std::size_t>(idx)].Text, lp);
    case LB_GETTEXTLEN:
      if (idx < 0 || idx >= l.Count()) return LB_ERR;
      return CopyText(l.Items[static_cast<std::size_t>(idx)].Text, 0);
    case LB_GETITEMDATA:
      if (idx < 0 || idx >= l.Count()) return LB_ERR;
      return static_cast<LRESULT>(l.Items[static_cast<std::size_t>(idx)].Data);
    case LB_SETITEMDATA:
      if (idx < 0 || idx >= l.Count()) return LB_ERR;
      l.Items[static_cast<std::size_t>(idx)].Data = static_cast<UINT_PTR>(lp);
      return 0;
    case LB_FINDSTRING:
    case LB_FINDSTRINGEXACT:
      // wParam is the item to search after; -1 searches from the start.
      return Find(l, idx, Utf8ToWide(lp ? reinterpret_cast<const char*>(lp) : ""), msg == LB_FINDSTRINGEXACT);
    case LB_GETTOPINDEX:
      return l.Top;
    case LB_SETTOPINDEX:
      // An empty list accepts any index from 0; SetTop then clamps it to 0.
      if (idx < 0 || (idx >= l.Count() && l.Count() > 0)) return LB_ERR;
      SetTop(l, idx);
      return 0;
    case LB_SETITEMHEIGHT:
      // The height is in the low word of lParam and must be 1..255.
      if (LOWORD(lp) == 0 || LOWORD(lp) > 255) return LB_ERR;
      if (l.Variable()) {
        // A variable list's item has its own height (index 0 of an empty
        // list sets the default).
        if (idx < 0 || (idx >= l.Count() && l.Count() > 0)) return LB_ERR;
        if (idx < l.Count()) l.Items[static_cast<std::size_t>(idx)].Height = LOWORD(lp);
        else l.ItemHeight = LOWORD(lp);
      } else {
        l.ItemHeight = LOWORD(lp);
      }
      SetTop(l, l.Top);
      InvalidateRect(h, nullptr, TRUE);
      return 0;
    case LB_GETITEMHEIGHT:
      // A variable list with items rejects an index out of range; an empty one, or a fixed list,
      // returns the common height for any index.
      if (l.Variable() && l.Count() > 0 && (idx < 0 || idx >= l.Count())) return LB_ERR;
      return HeightOf(l, idx);
    case LB_GETITEMRECT: {
      if (idx < 0 || idx >= l.Count() || !lp) return LB_ERR;
      RECT c;
      GetClientRect(h, &c);
      // Measured from Top, so an item scrolled out of view gets a rectangle above or below the
      // client area.
      int top = ItemTop(l, idx);
      *reinterpret_cast<RECT*>(lp) = RECT{0, top, c.right, top + HeightOf(l, idx)};
      return 1;
    }
    case LB_ITEMFROMPOINT: {
      int i = ItemAt(l, GET_Y_LPARAM(lp));
      RECT c;
      GetClientRect(h, &c);
      // The high word flags a point outside: no item there, or x outside the client width. Then
      // the index falls back to the last item, so y below three items gives index 2 with the flag
      // set.
      bool outside = i < 0 || GET_X_LPARAM(lp) < 0 || GET_X_LPARAM(lp) >= c.right;
      if (i < 0) i = std::max(0, l.Count() - 1);
      return MAKELRESULT(static_cast<WORD>(i), outside ? 1 : 0);
    }
  }
  return DefWindowProcA(h, msg, wp, lp);
}

}  // namespace

namespace stdctl {

void RegisterListBoxClass() {
  WNDCLASSA existing;
  // A class already registered is left as it is, so a second call does nothing.
  if (GetClassInfoA(nullptr, "LISTBOX", &existing)) return;
  TWindowClass c;
  c.Name = "LISTBOX";
  // CS_DBLCLKS makes WM_LBUTTONDBLCLK arrive, which sends LBN_DBLCLK.
  c.Style = CS_DBLCLKS;
  c.Proc = ListProc;
  c.Cursor = LoadCursor(nullptr, MAKEINTRESOURCE(IDC_ARROW));
  RegisterWindowClass(c);
}

}  // namespace stdctl
