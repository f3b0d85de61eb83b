// Update regions, WM_PAINT generation, window contexts and backing stores.
//
// Every window has its own backing store for its client area (and one for
// its frame when it has one), so a window's context always has device
// coordinates equal to its client coordinates and a parent's drawing never
// covers its children: the host composes a top-level window from the stores.
#include <algorithm>
#include <map>

#include "platform/rtl/syncobjs.h"
#include "platform/windows/winkernel_internal.h"

namespace {

// Contexts handed out by GetDC/GetWindowDC/BeginPaint: the window and
// whether the context draws on its frame store.
struct TWindowDC {
  HWND Wnd;
  bool Frame;
};
// The map is allocated with new and never deleted, so it is never destroyed and stays usable even
// while static objects are being torn down.
std::map<HDC, TWindowDC>& WindowDCs() {
  static auto* dcs = new std::map<HDC, TWindowDC>;
  return *dcs;
}

// Creates a 32-bit store of at least 1x1 filled with the button-face colour, then copies the old
// store's top-left part that fits. For example, an old 100x50 store resized to 80x70 keeps 80x50
// of its pixels, and the bottom 20 rows stay button face.
HBITMAP NewStore(int cx, int cy, HBITMAP old) {
  HBITMAP b = CreateBitmap(std::max(1, cx), std::max(1, cy), 1, 32, nullptr);
  SetBitmapShared(b);
  HDC dc = CreateCompatibleDC(nullptr);
  HGDIOBJ prev = SelectObject(dc, b);
  RECT all{0, 0, std::max(1, cx), std::max(1, cy)};
  FillRect(dc, &all, GetSysColorBrush(COLOR_BTNFACE));
  if (old) {
    // Keep what was drawn, so a resize does not flash.
    HDC src = CreateCompatibleDC(nullptr);
    HGDIOBJ sp = SelectObject(src, old);
    BITMAP bm;
    GetObject(old, sizeof bm, &bm);
    BitBlt(dc, 0, 0, std::min<int>(cx, bm.bmWidth), std::min<int>(cy, bm.bmHeight), src, 0, 0, SRCCOPY);
    SelectObject(src, sp);
    DeleteDC(src);
  }
  // A GDI bitmap can be selected into only one context at a time, so it is deselected before the
  // context goes, leaving the returned store free to select elsewhere.
  SelectObject(dc, prev);
  DeleteDC(dc);
  return b;
}

bool HasFrame(const TWnd& w) {
  RECT in = wk::FrameInsets(w);
  return in.left || in.top || in.right || in.bottom;
}

// Creates missing stores only and never resizes them. The client store matches the client size,
// and the frame store matches the whole window rectangle; ResizeStores handles size changes.
void EnsureStores(const PWnd& w) {
  SIZE c = wk::ClientSize(*w);
  if (!w->Store) w->Store = NewStore(c.cx, c.cy, nullptr);
  if (HasFrame(*w) && !w->FrameStore)
    w->FrameStore = NewStore(w->Rect.right - w->Rect.left, w->Rect.bottom - w->Rect.top, nullptr);
}

// Registering the context lets WinReleaseDC know its window and which store it draws on. The entry
// stays until the context is released through WinReleaseDC or EndPaint.
HDC StoreDC(HWND h, HBITMAP store, bool frame = false) {
  HDC dc = CreateCompatibleDC(nullptr);
  SelectObject(dc, store);
  WindowDCs()[dc] = TWindowDC{h, frame};
  return dc;
}

// A pending frame alone is enough to need a paint. An update region whose box is empty is not.
bool NeedsPaint(const TWnd& w) {
  if (w.RedrawOff || !wk::IsVisibleChain(w)) return false;
  RECT box{};
  return w.FrameNeeded || (w.Update && GetRgnBox(w.Update, &box) != NULLREGION);
}

// Searches depth first, parent before children, within one top-level window. A window without
// WS_VISIBLE hides its whole subtree. Only windows of the given thread that are not already
// offered can match. With a filter, only that handle matches, but the search still descends
// through other windows to reach it.
PWnd FindPaintable(HWND h, HWND filter, DWORD thread) {
  PWnd w = wk::Find(h);
  if (!w || !(w->Style & WS_VISIBLE)) return nullptr;
  if (w->Thread == thread && !w->PaintOffered && NeedsPaint(*w) && (!filter || filter == h)) return w;
  for (HWND c : w->Children)
    if (PWnd found = FindPaintable(c, filter, thread)) return found;
  return nullptr;
}

// Copies the visible part of a window and its children into dst; origin is
// where the window's (0, 0) lands, clip what its parent lets show. With
// paintFrames a frame still to be drawn is drawn first; a picture shown
// while drawing goes on takes the stores as they are.
void Compose(HDC dst, const PWnd& w, POINT origin, RECT clip, bool paintFrames) {
  EnsureStores(w);
  // The frame is drawn before its store is copied, so the picture gets the frame as it now is.
  if (paintFrames && w->FrameNeeded) wk::Send(w->Handle, WM_NCPAINT, 1, 0);
  int ww = w->Rect.right - w->Rect.left, wh = w->Rect.bottom - w->Rect.top;
  RECT whole{origin.x, origin.y, origin.x + ww, origin.y + wh}, vis;
  // A window clipped away entirely contributes nothing, and neither do its children.
  if (!IntersectRect(&vis, &whole, &clip)) return;
  // A window with a region shows (and lets its children show) only inside it.
  int saved = 0;
  if (w->Region) {
    // Saving the context lets TRestore undo the region clip on every return below, including the
    // early return after ComposeLayered.
    saved = SaveDC(dst);
    HRGN r = CreateRectRgn(0, 0, 0, 0);
    CombineRgn(r, w->Region, nullptr, RGN_COPY);
    // The region is in window coordinates and is shifted so it lands where this window is placed
    // in dst.
    OffsetRgn(r, origin.x, origin.y);
    ExtSelectClipRgn(dst, r, RGN_AND);
    DeleteObject(r);
  }
  struct TRestore {
    HDC dc;
    int level;
    ~TRestore() {
      if (level) RestoreDC(dc, level);
    }
  } restore{dst, saved};
  // When wk::ComposeLayered reports that it handled the window, neither its stores nor its
  // children are copied here.
  if (wk::ComposeLayered(dst, *w, origin)) return;
  HDC src = CreateCompatibleDC(nullptr);
  if (w->FrameStore) {
    SelectObject(src, w->FrameStore);
    BitBlt(dst, vis.left, vis.top, vis.right - vis.left, vis.bottom - vis.top, src, vis.left - origin.x,
           vis.top - origin.y, SRCCOPY);
  }
  RECT in = wk::FrameInsets(*w);
  SIZE cs = wk::ClientSize(*w);
  // This is the client's top-left in dst. For example, origin (10,20) with insets left 2 and top
  // 30 puts it at (12,50).
  POINT co{origin.x + in.left, origin.y + in.top};
  RECT client{co.x, co.y, co.x + cs.cx, co.y + cs.cy}, cvis;
  if (IntersectRect(&cvis, &client, &vis)) {
    SelectObject(src, w->Store);
    BitBlt(dst, cvis.left, cvis.top, cvis.right - cvis.left, cvis.bottom - cvis.top, src, cvis.left - co.x,
           cvis.top - co.y, SRCCOPY);
  }
  DeleteDC(src);
  // IntersectRect leaves cvis empty when the client is not visible, so children are skipped then.
  if (IsRectEmpty(&cvis)) return;
  // The list is copied because WM_NCPAINT sent while composing a child may change the children.
  // Walking it backwards draws the front entries last, so they end up on top. Each child is
  // clipped to its parent's visible client area, and its Rect is relative to that client.
  std::vector<HWND> children = w->Children;
  for (auto it = children.rbegin(); it != children.rend(); ++it) {
    PWnd c = wk::Find(*it);
    if (c && (c->Style & WS_VISIBLE))
      Compose(dst, c, POINT{co.x + c->Rect.left, co.y + c->Rect.top}, cvis, paintFrames);
  }
}

// Device coordinates of the returned context equal the window's client coordinates, because it
// draws straight on the client store.
HDC WinGetDC(HWND h) {
  PWnd w = wk::Find(h);
  if (!w) return nullptr;
  EnsureStores(w);
  return StoreDC(h, w->Store);
}

// The part of its top-level window's picture that a context of a window's
// store may have drawn on: its clip box, in the top-level window's
// coordinates.
RECT DrawnArea(HDC dc, const PWnd& w, const PWnd& top, bool frame) {
  RECT box{};
  if (GetClipBox(dc, &box) == ERROR || IsRectEmpty(&box)) return RECT{};
  POINT corners[2] = {{box.left, box.top}, {box.right, box.bottom}};
  LPtoDP(dc, corners, 2);
  POINT o = frame ? wk::WindowOrigin(*w) : wk::ClientOrigin(*w), to = wk::WindowOrigin(*top);
  const int dx = o.x - to.x, dy = o.y - to.y;
  return RECT{std::min(corners[0].x, corners[1].x) + dx, std::min(corners[0].y, corners[1].y) + dy,
              std::max(corners[0].x, corners[1].x) + dx, std::max(corners[0].y, corners[1].y) + dy};
}

// Contexts not made here are simply deleted. The entry is copied and erased first, and the drawn
// area is measured before DeleteDC, because GetClipBox needs the live context.
int WinReleaseDC(HWND, HDC dc) {
  auto it = WindowDCs().find(dc);
  if (it == WindowDCs().end()) return DeleteDC(dc);
  const TWindowDC made = it->second;
  WindowDCs().erase(it);
  PWnd w = wk::Find(made.Wnd);
  PWnd top = w ? wk::TopLevelOf(w) : nullptr;
  RECT area = top ? DrawnArea(dc, w, top, made.Frame) : RECT{};
  DeleteDC(dc);
  if (!top) return 1;
  // What was drawn shows at once, in a paint message or outside one (a
  // progress bar drawn while its caller keeps the thread busy); the whole
  // picture follows when the host next gets to it.
  if (!IsRectEmpty(&area)) wk::PresentNow(top, area);
  wk::NotifyRepaint(top);
  return 1;
}

}  // namespace

namespace wk {

void InstallPaintHooks() { SetWindowDCHooks(WinGetDC, WinReleaseDC); }

// r is in client coordinates and is clipped to the client; a rectangle outside it invalidates
// nothing. A null r means the whole client.
void Invalidate(const PWnd& w, const RECT* r, bool erase) {
  SIZE cs = ClientSize(*w);
  RECT full{0, 0, cs.cx, cs.cy}, part = full;
  if (r && !IntersectRect(&part, r, &full)) return;
  HRGN add = CreateRectRgnIndirect(&part);
  InvalidateRegion(w, add, erase);
  DeleteObject(add);
}

// rgn stays owned by the caller; only its part inside the client is ORed into the lazily created
// update region. Clearing PaintOffered lets TakePaint offer WM_PAINT again. A window with redraw
// off or a hidden ancestor drops the invalidation rather than keeping it.
void InvalidateRegion(const PWnd& w, HRGN rgn, bool erase) {
  if (w->RedrawOff || !IsVisibleChain(*w)) return;
  SIZE cs = ClientSize(*w);
  HRGN add = CreateRectRgn(0, 0, cs.cx, cs.cy);
  RECT box{};
  if (CombineRgn(add, add, rgn, RGN_AND) == NULLREGION || GetRgnBox(add, &box) == NULLREGION) {
    DeleteObject(add);
    return;
  }
  if (!w->Update) w->Update = CreateRectRgn(0, 0, 0, 0);
  CombineRgn(w->Update, w->Update, add, RGN_OR);
  DeleteObject(add);
  if (erase) w->EraseNeeded = true;
  w->PaintOffered = false;
  WakeMessageQueue(w->Thread);
}

void InvalidateFrame(const PWnd& w) {
  if (!HasFrame(*w) || w->RedrawOff || !IsVisibleChain(*w)) return;
  w->FrameNeeded = true;
  w->PaintOffered = false;
  WakeMessageQueue(w->Thread);
}

// The client store keeps its pixels across the resize. The frame store is recreated blank, or
// dropped when the window no longer has a frame. Stores not yet created stay absent until
// EnsureStores needs them.
void ResizeStores(const PWnd& w) {
  SIZE c = ClientSize(*w);
  if (w->Store) {
    HBITMAP old = w->Store;
    w->Store = NewStore(c.cx, c.cy, old);
    DeleteObject(old);
  }
  if (w->FrameStore) {
    HBITMAP old = w->FrameStore;
    w->FrameStore = HasFrame(*w) ? NewStore(w->Rect.right - w->Rect.left, w->Rect.bottom - w->Rect.top, nullptr)
                                 : nullptr;
    DeleteObject(old);
  }
}

void FreeStores(TWnd& w) {
  for (HGDIOBJ o : {static_cast<HGDIOBJ>(w.Store), static_cast<HGDIOBJ>(w.FrameStore),
                    static_cast<HGDIOBJ>(w.Update)})
    if (o) DeleteObject(o);
  w.Store = w.FrameStore = nullptr;
  w.Update = nullptr;
}

// As with a message filter, lo and hi both zero accept any message. A filter of -1 never yields
// WM_PAINT. The first paintable window found in top-level order wins. Peeking without remove
// leaves it to be offered again.
bool TakePaint(MSG& out, HWND filter, UINT lo, UINT hi, bool remove) {
  if ((lo || hi) && (WM_PAINT < lo || WM_PAINT > hi)) return false;
  if (filter == reinterpret_cast<HWND>(-1)) return false;
  DWORD thread = GetCurrentThreadId();
  for (HWND t : std::vector<HWND>(TopLevels())) {
    PWnd w = FindPaintable(t, filter, thread);
    if (!w) continue;
    out = MSG{w->Handle, WM_PAINT, 0, 0, GetTickCount(), {0, 0}};
    if (remove) w->PaintOffered = true;
    return true;
  }
  return false;
}

void DrawFrame(const PWnd& w) {
  // The flag is cleared even when there is no frame, so a frameless window does not keep asking
  // for WM_NCPAINT.
  w->FrameNeeded = false;
  if (!HasFrame(*w)) return;
  EnsureStores(w);
  HDC dc = CreateCompatibleDC(nullptr);
  SelectObject(dc, w->FrameStore);
  RECT r{0, 0, w->Rect.right - w->Rect.left, w->Rect.bottom - w->Rect.top};
  const bool hostFramed = HostFramed(*w);
  // The window manager draws its own frame round the rest.
  const RECT& host = w->HostFrame;
  // BF_ADJUST shrinks r after each edge, so client edge, static edge and border nest inward inside
  // the host's frame.
  r = RECT{r.left + host.left, r.top + host.top, r.right - host.right, r.bottom - host.bottom};
  if (w->ExStyle & WS_EX_CLIENTEDGE) DrawEdge(dc, &r, EDGE_SUNKEN, BF_RECT | BF_ADJUST);
  if (w->ExStyle & WS_EX_STATICEDGE) DrawEdge(dc, &r, BDR_SUNKENOUTER, BF_RECT | BF_ADJUST);
  if ((w->Style & WS_BORDER) && !hostFramed) {
    FrameRect(dc, &r, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    InflateRect(&r, -1, -1);
  }
  for (int bar : {SB_VERT, SB_HORZ}) {
    RECT sb = ScrollBarRect(*w, bar);
    if (IsRectEmpty(&sb)) continue;
    const TScrollBarState& st = bar == SB_VERT ? w->VScroll : w->HScroll;
    // The flat arrays are indexed 1 for the vertical bar and 0 for the horizontal one. Flat style
    // 0 and CLR_INVALID select the regular look and the default track.
    const int i = bar == SB_VERT ? 1 : 0;
    const TFlatScrollBars& flat = w->Flat;
    wk::DrawScrollBarBody(dc, sb, bar == SB_VERT, st.Info, !st.Disabled, flat.Active ? flat.Style[i] : 0,
                          flat.Active && flat.HasTrack[i] ? flat.Track[i] : CLR_INVALID);
  }
  if ((w->Style & WS_VSCROLL) && (w->Style & WS_HSCROLL)) {
    RECT v = ScrollBarRect(*w, SB_VERT), hz = ScrollBarRect(*w, SB_HORZ);
    // The square where both bars meet takes its columns from the vertical bar and its rows from
    // the horizontal one.
    RECT corner{v.left, hz.top, v.right, hz.bottom};
    FillRect(dc, &corner, GetSysColorBrush(COLOR_BTNFACE));
  }
  DeleteDC(dc);
  if (PWnd top = TopLevelOf(w)) {
    POINT o = WindowOrigin(*w), to = WindowOrigin(*top);
    const int x = o.x - to.x, y = o.y - to.y;
    // Only this window's own rectangle, in top-level coordinates, is shown at once.
    PresentNow(top, RECT{x, y, x + w->Rect.right - w->Rect.left, y + w->Rect.bottom - w->Rect.top});
  }
}

void NotifyRepaint(const PWnd& top) {
  if (!top || !Host().Repaint) return;
  Host().Repaint(top->Handle, RECT{0, 0, top->Rect.right - top->Rect.left, top->Rect.bottom - top->Rect.top});
}

void PresentNow(const PWnd& top, const RECT& area) {
  if (top && Host().Present) Host().Present(top->Handle, area);
}

}  // namespace wk

BOOL InvalidateRect(HWND h, const RECT* r, BOOL erase) {
  PWnd w = wk::Find(h);
  if (!w) return FALSE;
  wk::Invalidate(w, r, erase != 0);
  return TRUE;
}

// A null region invalidates the whole client.
BOOL InvalidateRgn(HWND h, HRGN rgn, BOOL erase) {
  PWnd w = wk::Find(h);
  if (!w) return FALSE;
  if (rgn)
    wk::InvalidateRegion(w, rgn, erase != 0);
  else
    wk::Invalidate(w, nullptr, erase != 0);
  return TRUE;
}

// With a null r, the region and the erase flag are dropped. With r, in client coordinates, only
// that rectangle is subtracted, and the erase flag stays.
BOOL ValidateRect(HWND h, const RECT* r) {
  PWnd w = wk::Find(h);
  if (!w) return FALSE;
  if (!w->Update) return TRUE;
  if (!r) {
    DeleteObject(w->Update);
    w->Update = nullptr;
    w->EraseNeeded = false;
    return TRUE;
  }
  HRGN sub = CreateRectRgnIndirect(r);
  CombineRgn(w->Update, w->Update, sub, RGN_DIFF);
  DeleteObject(sub);
  return TRUE;
}

// The third argument is ignored. An unknown window yields FALSE and an all-zero rectangle.
BOOL GetUpdateRect(HWND h, RECT* r, BOOL) {
  PWnd w = wk::Find(h);
  RECT box{};
  bool any = w && w->Update && GetRgnBox(w->Update, &box) != NULLREGION;
  if (r) *r = any ? box : RECT{};
  return any ? TRUE : FALSE;
}

// rgn is filled with a copy, so the window keeps its own update region.
int GetUpdateRgn(HWND h, HRGN rgn, BOOL) {
  PWnd w = wk::Find(h);
  if (!w || !rgn) return ERROR;
  if (!w->Update) {
    SetRectRgn(rgn, 0, 0, 0, 0);
    return NULLREGION;
  }
  return CombineRgn(rgn, w->Update, nullptr, RGN_COPY);
}

BOOL UpdateWindow(HWND h) {
  PWnd w = wk::Find(h);
  if (!w) return FALSE;
  // Marking the window offered before the synchronous send keeps TakePaint from also returning it
  // while the paint runs.
  if (NeedsPaint(*w)) {
    w->PaintOffered = true;
    wk::Send(h, WM_PAINT, 0, 0);
  }
  // Children are updated whether or not the parent painted. The list is copied and each child
  // rechecked, since painting may create or destroy windows.
  for (HWND c : std::vector<HWND>(w->Children))
    if (wk::Find(c)) UpdateWindow(c);
  return TRUE;
}

BOOL RedrawWindow(HWND h, const RECT* r, HRGN rgn, UINT flags) {
  PWnd w = wk::Find(h);
  if (!w) return FALSE;
  if (flags & RDW_INVALIDATE) {
    if (rgn)
      InvalidateRgn(h, rgn, (flags & RDW_ERASE) != 0);
    else
      wk::Invalidate(w, r, (flags & RDW_ERASE) != 0);
    if (flags & RDW_FRAME) wk::InvalidateFrame(w);
    // The whole subtree is invalidated, each child over its whole client, without UpdateNow. The
    // single UpdateWindow below reaches the children anyway.
    if (flags & RDW_ALLCHILDREN)
      for (HWND c : std::vector<HWND>(w->Children)) RedrawWindow(c, nullptr, nullptr, flags & ~RDW_UPDATENOW);
  }
  if (flags & RDW_VALIDATE) ValidateRect(h, r);
  if (flags & (RDW_UPDATENOW | RDW_ERASENOW)) UpdateWindow(h);
  return TRUE;
}

HDC BeginPaint(HWND h, PAINTSTRUCT* ps) {
  PWnd w = wk::Find(h);
  if (!w || !ps) return nullptr;
  *ps = PAINTSTRUCT{};
  EnsureStores(w);
  // WM_NCPAINT may destroy the window, hence the check that follows.
  if (w->FrameNeeded) wk::Send(h, WM_NCPAINT, 1, 0);
  if (!wk::Find(h)) return nullptr;
  HDC dc = StoreDC(h, w->Store);
  RECT box{};
  // SelectClipRgn selects a copy of the region, so the update region can be deleted right after.
  // rcPaint is its bounding box, and it is empty when nothing was invalid.
  if (w->Update && GetRgnBox(w->Update, &box) != NULLREGION)
    SelectClipRgn(dc, w->Update);
  else
    box = RECT{};
  if (w->Update) {
    DeleteObject(w->Update);
    w->Update = nullptr;
  }
  ps->hdc = dc;
  ps->rcPaint = box;
  if (w->EraseNeeded) {
    w->EraseNeeded = false;
    // A nonzero reply to WM_ERASEBKGND means the background was erased, so fErase is then FALSE.
    ps->fErase = wk::Send(h, WM_ERASEBKGND, reinterpret_cast<WPARAM>(dc), 0) ? FALSE : TRUE;
  }
  w->PaintOffered = false;
  return dc;
}

BOOL EndPaint(HWND h, const PAINTSTRUCT* ps) {
  if (!ps || !ps->hdc) return FALSE;
  // Releasing through WinReleaseDC shows the painted area at once.
  WinReleaseDC(h, ps->hdc);
  return TRUE;
}

HDC GetWindowDC(HWND h) {
  PWnd w = wk::Find(h);
  if (!w) return nullptr;
  EnsureStores(w);
  // The frame context uses window coordinates. A frameless window gets its client store, recorded
  // as not a frame so DrawnArea uses the client origin.
  return w->FrameStore ? StoreDC(h, w->FrameStore, true) : StoreDC(h, w->Store);
}

BOOL ScrollWindow(HWND h, int dx, int dy, const RECT* r, const RECT*) {
  PWnd w = wk::Find(h);
  if (!w) return FALSE;
  // Repaint the scrolled area rather than move pixels: simple and exact.
  wk::Invalidate(w, r, true);
  // Children move by dx and dy only when the whole client scrolls.
  if (!r) {
    for (HWND c : std::vector<HWND>(w->Children))
      if (PWnd cw = wk::Find(c))
        SetWindowPos(c, nullptr, cw->Rect.left + dx, cw->Rect.top + dy, 0, 0,
                     SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  }
  return TRUE;
}

HBITMAP ComposeWindowBitmap(HWND h) {
  PWnd w = wk::Find(h);
  if (!w) return nullptr;
  int ww = std::max<int>(1, w->Rect.right - w->Rect.left), wh = std::max<int>(1, w->Rect.bottom - w->Rect.top);
  HBITMAP b = CreateBitmap(ww, wh, 1, 32, nullptr);
  HDC dc = CreateCompatibleDC(nullptr);
  HGDIOBJ prev = SelectObject(dc, b);
  // The caller owns the returned bitmap. Pending frames are drawn first.
  Compose(dc, w, POINT{0, 0}, RECT{0, 0, ww, wh}, true);
  SelectObject(dc, prev);
  DeleteDC(dc);
  return b;
}

HBITMAP ComposeWindowArea(HWND h, const RECT& Area) {
  PWnd w = wk::Find(h);
  if (!w || IsRectEmpty(&Area)) return nullptr;
  const int aw = Area.right - Area.left, ah = Area.bottom - Area.top;
  HBITMAP b = CreateBitmap(aw, ah, 1, 32, nullptr);
  HDC dc = CreateCompatibleDC(nullptr);
  HGDIOBJ prev = SelectObject(dc, b);
  // Area is in window coordinates. For example, Area (30,40)-(130,90) gives a 100x50 bitmap with
  // the window's (0,0) at (-30,-40). The stores are taken as they are, without drawing frames.
  Compose(dc, w, POINT{-Area.left, -Area.top}, RECT{0, 0, aw, ah}, false);
  SelectObject(dc, prev);
  DeleteDC(dc);
  return b;
}
