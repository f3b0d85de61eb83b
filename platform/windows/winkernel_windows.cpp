// The window table: classes, creation and destruction, the window tree,
// geometry, window data, and sending and posting messages.
#include <algorithm>
#include <cstring>
#include <iostream>

#include "platform/rtl/syncobjs.h"
#include "platform/windows/winkernel_internal.h"

namespace {

// Registered classes keyed by upper-cased name, so lookups ignore ASCII case. The map is allocated
// once and never deleted.
std::map<AnsiString, std::shared_ptr<TWndClassRec>>& Classes() {
  static auto* classes = new std::map<AnsiString, std::shared_ptr<TWndClassRec>>;
  return *classes;
}
// Guards the class map. FindClass hands out a shared_ptr, and each window keeps one in Class, so a
// record lives on after UnregisterClassA for the windows made from it.
std::mutex ClassLock;

// Handles are never reused, so a stale handle stays invalid.
std::map<HWND, PWnd>& Table() {
  static auto* table = new std::map<HWND, PWnd>;
  return *table;
}
// Handles start here and step by 4 under the table lock, so none is null and none repeats within a
// run.
std::uintptr_t NextHandle = 0x10010;

std::shared_ptr<TWndClassRec> FindClass(const AnsiString& name) {
  std::lock_guard guard(ClassLock);
  auto it = Classes().find(wk::Upper(name));
  return it == Classes().end() ? nullptr : it->second;
}

// The atom is 0xC000 plus the map size after insertion, so with an empty map the first class gets
// 0xC001 and the next 0xC002.
ATOM AddClass(std::shared_ptr<TWndClassRec> c) {
  if (c->Name.empty()) {
    SetLastError(static_cast<DWORD>(ERROR_INVALID_PARAMETER));
    return 0;
  }
  std::lock_guard guard(ClassLock);
  AnsiString key = wk::Upper(c->Name);
  // A name that differs only in ASCII case counts as the same class.
  if (Classes().count(key)) {
    SetLastError(static_cast<DWORD>(ERROR_CLASS_ALREADY_EXISTS));
    return 0;
  }
  Classes()[key] = std::move(c);
  return static_cast<ATOM>(0xC000 + Classes().size());
}

// Returns the z-order list a window lives in: its parent's Children, or the shared top-level list
// when it has no parent or the parent is gone. The front of a list is the top of the z-order.
std::vector<HWND>& Siblings(const TWnd& w) {
  if (w.Parent) {
    if (PWnd p = wk::Find(w.Parent)) return p->Children;
  }
  return wk::TopLevels();
}

void Unlink(const TWnd& w) {
  auto& list = Siblings(w);
  list.erase(std::remove(list.begin(), list.end(), w.Handle), list.end());
}

// New and raised windows go in front of their siblings, but top-level
// windows without WS_EX_TOPMOST stay behind the topmost ones.
void LinkInFront(const TWnd& w) {
  auto& list = Siblings(w);
  auto pos = list.begin();
  // For example, with a top-level list of [T1 topmost, T2 topmost, N1], a new non-topmost window
  // goes before N1 at index 2, while a topmost or child window goes to index 0.
  if (!w.Parent && !(w.ExStyle & WS_EX_TOPMOST)) {
    while (pos != list.end()) {
      PWnd o = wk::Find(*pos);
      if (!o || !(o->ExStyle & WS_EX_TOPMOST)) break;
      ++pos;
    }
  }
  list.insert(pos, w.Handle);
}

// Looks up a live window and sets ERROR_INVALID_WINDOW_HANDLE when there is none, for the API
// calls that report that error.
PWnd Checked(HWND h) {
  PWnd w = wk::Find(h);
  if (!w) SetLastError(static_cast<DWORD>(ERROR_INVALID_WINDOW_HANDLE));
  return w;
}

// WM_DESTROY goes top-down, parent before children. Each child is marked Destroying before its
// message, so a handler calling DestroyWindow on it returns at once. The child list is copied
// because handlers may change it.
void SendDestroyMessages(const PWnd& w) {
  wk::Call(w, WM_DESTROY, 0, 0);
  std::vector<HWND> children = w->Children;
  for (HWND c : children) {
    if (PWnd cw = wk::Find(c)) {
      cw->Destroying = true;
      SendDestroyMessages(cw);
    }
  }
}

// Bottom-up: each window gets WM_NCDESTROY only after all its descendants, then leaves the
// z-order, focus bookkeeping, stores and table. Destroyed is set under the table lock, so Find
// stops returning the window even while shared_ptrs to it remain.
void FinishDestroy(const PWnd& w) {
  std::vector<HWND> children = w->Children;
  for (HWND c : children)
    if (PWnd cw = wk::Find(c)) FinishDestroy(cw);
  wk::Call(w, WM_NCDESTROY, 0, 0);
  Unlink(*w);
  wk::ForgetWindow(w->Handle);
  wk::FreeStores(*w);
  if (w->Region) DeleteObject(w->Region);
  w->Region = nullptr;
  {
    std::lock_guard guard(wk::TableLock());
    w->Destroyed = true;
    Table().erase(w->Handle);
  }
  // The host is told only of top-level windows going away.
  if (!w->Parent && wk::Host().Destroyed) wk::Host().Destroyed(w->Handle);
}

// WM_MOVE's lParam is the client area's top-left in parent client coordinates: the window position
// plus its left and top insets.
LPARAM ClientPosParam(const TWnd& w) {
  RECT in = wk::FrameInsets(w);
  return PointToLParam(w.Rect.left + in.left, w.Rect.top + in.top);
}

}  // namespace

namespace wk {

std::mutex& TableLock() {
  static auto* lock = new std::mutex;
  return *lock;
}

// A window marked Destroyed counts as absent. A null handle returns null without taking the lock.
PWnd Find(HWND h) {
  if (!h) return nullptr;
  std::lock_guard guard(TableLock());
  auto it = Table().find(h);
  return it == Table().end() || it->second->Destroyed ? nullptr : it->second;
}

// Returns a snapshot in handle order, so callers may destroy windows while walking it and must
// check each entry again with Find.
std::vector<PWnd> AllWindows() {
  std::lock_guard guard(TableLock());
  std::vector<PWnd> out;
  for (auto& [h, w] : Table()) out.push_back(w);
  return out;
}

std::vector<HWND>& TopLevels() {
  static auto* list = new std::vector<HWND>;
  return *list;
}

// Upper-cases ASCII letters only; other bytes, such as UTF-8 sequences, are left as they are.
AnsiString Upper(const AnsiString& s) {
  AnsiString r = s;
  for (char& c : r)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return r;
}

// With no procedure the message goes to DefWindowProcA. An exception never leaves a window
// procedure: it goes to ReportException, and the message returns 0.
LRESULT Call(const PWnd& w, UINT msg, WPARAM wp, LPARAM lp) {
  TWindowProc proc = w->Proc;  // a handler may replace the procedure
  try {
    return proc ? proc(w->Handle, msg, wp, lp) : DefWindowProcA(w->Handle, msg, wp, lp);
  } catch (const std::exception& e) {
    ReportException(w->Handle, &e);
  } catch (...) {
    ReportException(w->Handle, nullptr);
  }
  return 0;
}

// Sends only to windows of the calling thread. A window on another thread gets 0 and
// ERROR_INVALID_THREAD_ID, with no cross-thread send.
LRESULT Send(HWND h, UINT msg, WPARAM wp, LPARAM lp) {
  PWnd w = Find(h);
  if (!w) {
    SetLastError(static_cast<DWORD>(ERROR_INVALID_WINDOW_HANDLE));
    return 0;
  }
  if (w->Thread != GetCurrentThreadId()) {
    SetLastError(static_cast<DWORD>(ERROR_INVALID_THREAD_ID));
    return 0;
  }
  return Call(w, msg, wp, lp);
}

// For example, a child with WS_BORDER and WS_EX_CLIENTEDGE gets 3. A host-framed top-level window
// skips the WS_BORDER pixel and counts only its edges.
static int BorderWidth(const TWnd& w) {
  int b = 0;
  if (!HostFramed(w) && (w.Style & WS_BORDER)) b += 1;
  if (w.ExStyle & WS_EX_CLIENTEDGE) b += 2;
  if (w.ExStyle & WS_EX_STATICEDGE) b += 1;
  return b;
}

// The border's widths: the window's own, inside the window manager's frame.
static RECT BorderInsets(const TWnd& w) {
  // The same width adds to every side of the host frame. For example, HostFrame {4,30,4,4} with
  // width 1 gives {5,31,5,5}.
  const int b = BorderWidth(w);
  const RECT& f = w.HostFrame;
  return RECT{f.left + b, f.top + b, f.right + b, f.bottom + b};
}

// Only top-level, non-WS_CHILD windows with a full caption or a sizing frame count as framed by
// the host.
bool HostFramed(const TWnd& w) {
  return !w.Parent && !(w.Style & WS_CHILD) && ((w.Style & WS_CAPTION) == WS_CAPTION || (w.Style & WS_THICKFRAME));
}

// The rectangle is in parent client coordinates and arrives less the
// border; what the window takes off it stays non-client (inside the border,
// outside the scroll bars).
void QueryNcExtra(const PWnd& w) {
  const RECT b = BorderInsets(*w);
  RECT given{w->Rect.left + b.left, w->Rect.top + b.top, w->Rect.right - b.right, w->Rect.bottom - b.bottom};
  RECT r = given;
  // Cleared before the call, so a handler that reads the window's geometry during WM_NCCALCSIZE
  // sees no stale extra.
  w->NcExtra = RECT{};
  Call(w, WM_NCCALCSIZE, FALSE, reinterpret_cast<LPARAM>(&r));
  // Only shrinking counts: a side the handler moved outward is clamped to 0. For example, given
  // {10,10,210,110} returned as {10,30,210,110}, NcExtra becomes {0,20,0,0}.
  w->NcExtra = RECT{std::max<LONG>(0, r.left - given.left), std::max<LONG>(0, r.top - given.top),
                    std::max<LONG>(0, given.right - r.right), std::max<LONG>(0, given.bottom - r.bottom)};
}

// The insets from the window rectangle to the client area: border and host frame, the handler's
// extra, then scroll bars on the right and bottom.
RECT FrameInsets(const TWnd& w) {
  const RECT b = BorderInsets(w);
  RECT in{b.left + w.NcExtra.left, b.top + w.NcExtra.top, b.right + w.NcExtra.right, b.bottom + w.NcExtra.bottom};
  if (w.Style & WS_VSCROLL) in.right += ScrollBarThickness(w, SB_VERT);
  if (w.Style & WS_HSCROLL) in.bottom += ScrollBarThickness(w, SB_HORZ);
  // A window too small for its frame has an empty client area.
  LONG width = w.Rect.right - w.Rect.left, height = w.Rect.bottom - w.Rect.top;
  // For example, a width of 20 with left 12 and right 15 cuts right to 8, so the client width is 0
  // rather than negative.
  if (in.left + in.right > width) in.right = std::max<LONG>(0, width - in.left);
  if (in.top + in.bottom > height) in.bottom = std::max<LONG>(0, height - in.top);
  return in;
}

SIZE ClientSize(const TWnd& w) {
  RECT in = FrameInsets(w);
  return SIZE{std::max<LONG>(0, w.Rect.right - w.Rect.left - in.left - in.right),
              std::max<LONG>(0, w.Rect.bottom - w.Rect.top - in.top - in.bottom)};
}

// A child's rectangle is relative to its parent's client area, so this recurses up through
// ClientOrigin to screen coordinates. A child whose parent is gone uses its rectangle as it
// stands.
POINT WindowOrigin(const TWnd& w) {
  if (w.Parent) {
    if (PWnd p = Find(w.Parent)) {
      POINT o = ClientOrigin(*p);
      return POINT{o.x + w.Rect.left, o.y + w.Rect.top};
    }
  }
  return POINT{w.Rect.left, w.Rect.top};
}

POINT ClientOrigin(const TWnd& w) {
  POINT o = WindowOrigin(w);
  RECT in = FrameInsets(w);
  return POINT{o.x + in.left, o.y + in.top};
}

// Follows parents, not owners, to the top-level window. It stops at the last live window if a
// parent is gone.
PWnd TopLevelOf(const PWnd& w) {
  PWnd cur = w;
  while (cur && cur->Parent) {
    PWnd p = Find(cur->Parent);
    if (!p) break;
    cur = p;
  }
  return cur;
}

// Visible only if this window and every ancestor have WS_VISIBLE; a missing parent counts as not
// visible.
bool IsVisibleChain(const TWnd& w) {
  if (!(w.Style & WS_VISIBLE)) return false;
  if (!w.Parent) return true;
  PWnd p = Find(w.Parent);
  return p && IsVisibleChain(*p);
}

// The same walk for WS_DISABLED: any disabled ancestor disables the window, and a missing parent
// counts as disabled.
bool IsEnabledChain(const TWnd& w) {
  if (w.Style & WS_DISABLED) return false;
  if (!w.Parent) return true;
  PWnd p = Find(w.Parent);
  return p && IsEnabledChain(*p);
}

// Also true when h is the ancestor itself; IsChild checks that case apart.
bool IsDescendant(HWND ancestor, HWND h) {
  for (PWnd w = Find(h); w; w = Find(w->Parent))
    if (w->Handle == ancestor) return true;
  return false;
}

// Finds the deepest window under a screen point. It takes the frontmost visible, non-minimised
// top-level window whose rectangle and region hold the point, then goes down through its children
// in z-order.
HWND HitTest(POINT pt) {
  for (HWND t : TopLevels()) {
    PWnd w = Find(t);
    // A minimised window keeps its rectangle but is not on the screen.
    if (!w || !(w->Style & WS_VISIBLE) || (w->Style & WS_MINIMIZE)) continue;
    RECT r = w->Rect;
    if (!PtInRect(&r, pt)) continue;
    if (!InWindowRegion(*w, POINT{pt.x - r.left, pt.y - r.top})) continue;
    // Descend into the children under the point; disabled ones leave the
    // input to their parent.
    for (;;) {
      POINT co = ClientOrigin(*w);
      SIZE cs = ClientSize(*w);
      POINT local{pt.x - co.x, pt.y - co.y};
      // A point on the frame or scroll bars, outside the client area, belongs to the window
      // itself.
      if (local.x < 0 || local.y < 0 || local.x >= cs.cx || local.y >= cs.cy) return w->Handle;
      PWnd next;
      // Children are tested front to back and the first hit wins. Hidden children are skipped, so
      // the point falls through to the next sibling or to the parent.
      for (HWND c : w->Children) {
        PWnd cw = Find(c);
        if (cw && (cw->Style & WS_VISIBLE) && PtInRect(&cw->Rect, local) &&
            InWindowRegion(*cw, POINT{local.x - cw->Rect.left, local.y - cw->Rect.top})) {
          next = cw;
          break;
        }
      }
      // A disabled child stops the descent and its parent gets the point; windows behind the
      // disabled child are not tried.
      if (!next || (next->Style & WS_DISABLED)) return w->Handle;
      w = next;
    }
  }
  return nullptr;
}

// Runs WM_NCCALCSIZE again and repaints the frame through SetWindowPos, without moving, sizing or
// restacking the window.
void FrameChanged(const PWnd& w) {
  SetWindowPos(w->Handle, nullptr, 0, 0, 0, 0,
               SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
}

}  // namespace wk

// ---- Classes ------------------------------------------------------------------

ATOM RegisterClassA(const WNDCLASSA* c) {
  // RawProc is kept for GetClassInfoA. A callable Proc is set only when a procedure was given;
  // without one, windows of the class reach DefWindowProcA through wk::Call.
  if (!c || !c->lpszClassName) {
    SetLastError(static_cast<DWORD>(ERROR_INVALID_PARAMETER));
    return 0;
  }
  auto rec = std::make_shared<TWndClassRec>();
  rec->Name = c->lpszClassName;
  rec->Style = c->style;
  rec->RawProc = c->lpfnWndProc;
  if (c->lpfnWndProc) rec->Proc = c->lpfnWndProc;
  rec->Cursor = c->hCursor;
  rec->Background = c->hbrBackground;
  return AddClass(std::move(rec));
}

// Only Proc is filled from the function object, not RawProc.
ATOM RegisterWindowClass(const TWindowClass& c) {
  auto rec = std::make_shared<TWndClassRec>();
  rec->Name = c.Name;
  rec->Style = c.Style;
  rec->Proc = c.Proc;
  rec->Cursor = c.Cursor;
  rec->Background = c.Background;
  return AddClass(std::move(rec));
}

// Windows already made from the class keep their record through their own shared pointer.
BOOL UnregisterClassA(LPCSTR name, HINSTANCE) {
  if (!name) return FALSE;
  std::lock_guard guard(ClassLock);
  return Classes().erase(wk::Upper(name)) ? TRUE : FALSE;
}

BOOL GetClassInfoA(HINSTANCE, LPCSTR name, WNDCLASSA* out) {
  if (!name || !out) return FALSE;
  auto c = FindClass(name);
  if (!c) {
    SetLastError(static_cast<DWORD>(ERROR_CANNOT_FIND_WND_CLASS));
    return FALSE;
  }
  *out = WNDCLASSA{};
  out->style = c->Style;
  out->lpfnWndProc = c->RawProc;
  out->hCursor = c->Cursor;
  out->hbrBackground = c->Background;
  // The name returned is the caller's pointer, not the registered spelling.
  out->lpszClassName = name;
  return TRUE;
}

TWindowProc GetClassWindowProc(const AnsiString& name) {
  wk::EnsureKernel();
  auto c = FindClass(name);
  return c ? c->Proc : TWindowProc{};
}

int GetClassNameA(HWND h, LPSTR buf, int n) {
  PWnd w = Checked(h);
  if (!w || !buf || n <= 0) return 0;
  // Copies at most n-1 bytes and always terminates. For example, a 9-byte name with n = 5 gives 4
  // bytes and returns 4.
  int len = std::min<int>(static_cast<int>(w->Class->Name.size()), n - 1);
  std::memcpy(buf, w->Class->Name.data(), static_cast<std::size_t>(len));
  buf[len] = 0;
  return len;
}

// ---- Creation and destruction ---------------------------------------------------

HWND CreateWindowFromParams(const TWindowCreateParams& p) {
  // The order is: enter the window in the table, link it in front, send WM_NCCREATE, measure the
  // non-client extra, send WM_CREATE, then WM_SIZE and WM_MOVE, and only then show it when
  // WS_VISIBLE was asked.
  wk::EnsureKernel();
  wk::EnsureThreadQueue();
  auto cls = FindClass(p.ClassName);
  if (!cls) {
    SetLastError(static_cast<DWORD>(ERROR_CANNOT_FIND_WND_CLASS));
    return nullptr;
  }
  PWnd parent = p.Parent ? wk::Find(p.Parent) : nullptr;
  // A parent handle must be live, and a WS_CHILD window must have one.
  if ((p.Parent && !parent) || ((p.Style & WS_CHILD) && !parent)) {
    SetLastError(static_cast<DWORD>(ERROR_INVALID_WINDOW_HANDLE));
    return nullptr;
  }
  auto w = std::make_shared<TWnd>();
  w->Thread = GetCurrentThreadId();
  w->Class = cls;
  w->Text = p.Caption;
  // The window is made hidden; WS_VISIBLE is applied at the end through ShowWindow, so the show
  // runs after WM_CREATE.
  w->Style = p.Style & ~WS_VISIBLE;
  w->ExStyle = p.ExStyle;
  // For a non-child window the parent argument becomes its owner, and the window goes in the
  // top-level list.
  if (p.Style & WS_CHILD)
    w->Parent = p.Parent;
  else
    w->Owner = p.Parent;
  w->Id = p.Id;
  // CW_USEDEFAULT gives position 0,0 and a size of 400 by 300; negative sizes become 0.
  int x = p.X == CW_USEDEFAULT ? 0 : p.X, y = p.Y == CW_USEDEFAULT ? 0 : p.Y;
  int cx = p.Width == CW_USEDEFAULT ? 400 : std::max(0, p.Width);
  int cy = p.Height == CW_USEDEFAULT ? 300 : std::max(0, p.Height);
  w->Rect = RECT{x, y, x + cx, y + cy};
  w->Proc = p.WndProc ? p.WndProc : cls->Proc;
  {
    // The handle is assigned and entered in the table before any message, so handlers can call the
    // API with the handle they receive.
    std::lock_guard guard(wk::TableLock());
    w->Handle = reinterpret_cast<HWND>(NextHandle);
    NextHandle += 4;
    Table()[w->Handle] = w;
  }
  LinkInFront(*w);
  HWND h = w->Handle;

  // CREATESTRUCTA carries the style as passed, WS_VISIBLE included, and the clamped size.
  CREATESTRUCTA cs{p.CreateParam, nullptr, p.Id, p.Parent, cy, cx, y, x, static_cast<LONG>(p.Style),
                   p.Caption.c_str(), p.ClassName.c_str(), p.ExStyle};
  // WM_NCCREATE returning 0, WM_CREATE returning -1, or the window vanishing in between each
  // aborts creation. The half-made window is destroyed and null returned.
  bool created = wk::Call(w, WM_NCCREATE, 0, reinterpret_cast<LPARAM>(&cs)) != 0;
  if (created) {
    wk::QueryNcExtra(w);
    created = wk::Find(h) && wk::Call(w, WM_CREATE, 0, reinterpret_cast<LPARAM>(&cs)) != -1;
  }
  if (!created) {
    DestroyWindow(h);
    SetLastError(static_cast<DWORD>(ERROR_INVALID_WINDOW_HANDLE));
    return nullptr;
  }
  if (!wk::Find(h)) return nullptr;  // destroyed by its own handler
  SIZE c = wk::ClientSize(*w);
  // Every later step checks Find again, as any handler may destroy the window.
  wk::Call(w, WM_SIZE, SIZE_RESTORED, MAKELPARAM(static_cast<WORD>(c.cx), static_cast<WORD>(c.cy)));
  wk::Call(w, WM_MOVE, 0, ClientPosParam(*w));
  if ((p.Style & WS_VISIBLE) && wk::Find(h)) ShowWindow(h, SW_SHOW);
  return wk::Find(h) ? h : nullptr;
}

HWND CreateWindowExA(DWORD exStyle, LPCSTR className, LPCSTR windowName, DWORD style, int x, int y, int width,
                     int height, HWND parent, HMENU menu, HINSTANCE, LPVOID param) {
  TWindowCreateParams p;
  p.ClassName = className ? className : "";
  p.Caption = windowName ? windowName : "";
  p.Style = style;
  p.ExStyle = exStyle;
  p.Parent = parent;
  p.X = x;
  p.Y = y;
  p.Width = width;
  p.Height = height;
  p.Id = menu;
  p.CreateParam = param;
  return CreateWindowFromParams(p);
}

// Refuses windows of another thread. The Destroying flag makes a re-entered call return TRUE
// without doing anything.
BOOL DestroyWindow(HWND h) {
  PWnd w = Checked(h);
  if (!w) return FALSE;
  if (w->Thread != GetCurrentThreadId()) {
    SetLastError(static_cast<DWORD>(ERROR_ACCESS_DENIED));
    return FALSE;
  }
  if (w->Destroying) return TRUE;  // already on its way (a handler re-entered)
  w->Destroying = true;
  // Owned top-level windows are destroyed first, each through its own DestroyWindow. The list is
  // copied because destruction edits it.
  for (HWND t : std::vector<HWND>(wk::TopLevels()))
    if (PWnd o = wk::Find(t); o && o->Owner == h) DestroyWindow(t);
  // A visible window is hidden through SetWindowPos before any destroy message, so the hide steps,
  // such as the host notice and focus moving away, still apply.
  if (w->Style & WS_VISIBLE)
    SetWindowPos(h, nullptr, 0, 0, 0, 0,
                 SWP_HIDEWINDOW | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  wk::FocusLeaving(w);
  wk::ActivationLeaving(w);
  // A destroyed child leaves a gap in its top-level window, which is asked to repaint.
  if (PWnd top = wk::TopLevelOf(w); top && top != w) wk::NotifyRepaint(top);
  SendDestroyMessages(w);
  FinishDestroy(w);
  return TRUE;
}

BOOL IsWindow(HWND h) { return wk::Find(h) ? TRUE : FALSE; }

DWORD GetWindowThreadProcessId(HWND h, DWORD* pid) {
  // Every window reports process id 1. The return is the creating thread's id, or 0 for an unknown
  // handle.
  if (pid) *pid = 1;
  PWnd w = wk::Find(h);
  return w ? w->Thread : 0;
}

// ---- Tree ---------------------------------------------------------------------------

HWND GetParent(HWND h) {
  PWnd w = Checked(h);
  if (!w) return nullptr;
  // The parent for a child, the owner for a top-level window.
  return w->Parent ? w->Parent : w->Owner;
}

HWND SetParent(HWND h, HWND newParent) {
  PWnd w = Checked(h);
  if (!w) return nullptr;
  PWnd np = newParent ? wk::Find(newParent) : nullptr;
  // Refuses a dead new parent, and a new parent that is the window itself or one of its
  // descendants, which would make a cycle.
  if ((newParent && !np) || (np && wk::IsDescendant(h, newParent))) {
    SetLastError(static_cast<DWORD>(ERROR_INVALID_PARAMETER));
    return nullptr;
  }
  HWND old = w->Parent;
  PWnd oldTop = wk::TopLevelOf(w);
  bool wasTop = !w->Parent;
  Unlink(*w);
  w->Parent = newParent;
  // Becoming a child drops the owner.
  if (newParent) w->Owner = nullptr;
  LinkInFront(*w);
  // To the host, a visible window that leaves the top level is a hide, and one that joins it is a
  // show.
  if (wasTop && newParent && (w->Style & WS_VISIBLE) && wk::Host().Hidden) wk::Host().Hidden(h);
  if (!wasTop && !newParent && (w->Style & WS_VISIBLE) && wk::Host().Shown) wk::Host().Shown(h);
  if (oldTop && oldTop != w) wk::NotifyRepaint(oldTop);
  if (wk::IsVisibleChain(*w)) wk::Invalidate(w, nullptr, true);
  return old;
}

namespace {

// Walks a copy of the list, so callbacks may create or destroy windows; windows already gone are
// skipped. With deep set, each window's children follow it. A false from the callback stops the
// whole walk, outer levels included.
bool EnumTree(const std::vector<HWND>& list, WNDENUMPROC fn, LPARAM lp, bool deep) {
  for (HWND h : std::vector<HWND>(list)) {
    PWnd w = wk::Find(h);
    if (!w) continue;
    if (!fn(h, lp)) return false;
    if (deep && !EnumTree(w->Children, fn, lp, true)) return false;
  }
  return true;
}

}  // namespace

// Only the thread's top-level windows, not their children.
BOOL EnumThreadWindows(DWORD thread, WNDENUMPROC fn, LPARAM lp) {
  if (!fn) return FALSE;
  for (HWND h : std::vector<HWND>(wk::TopLevels())) {
    PWnd w = wk::Find(h);
    if (w && w->Thread == thread && !fn(h, lp)) return FALSE;
  }
  return TRUE;
}

// Top-level windows only; their children are not visited.
BOOL EnumWindows(WNDENUMPROC fn, LPARAM lp) {
  return fn && EnumTree(wk::TopLevels(), fn, lp, false) ? TRUE : FALSE;
}

BOOL EnumChildWindows(HWND parent, WNDENUMPROC fn, LPARAM lp) {
  PWnd w = Checked(parent);
  return w && fn && EnumTree(w->Children, fn, lp, true) ? TRUE : FALSE;
}

BOOL IsChild(HWND parent, HWND h) {
  // Strict: a window is not its own child, and ownership does not count.
  return parent && h && parent != h && wk::IsDescendant(parent, h) ? TRUE : FALSE;
}

HWND GetAncestor(HWND h, UINT flags) {
  PWnd w = Checked(h);
  if (!w) return nullptr;
  switch (flags) {
    case GA_PARENT:
      return w->Parent;
    case GA_ROOT:
      return wk::TopLevelOf(w)->Handle;
    // Climbs in turns to the root and to that root's owner, until a window has no live owner.
    case GA_ROOTOWNER: {
      PWnd top = wk::TopLevelOf(w);
      while (top->Owner) {
        PWnd o = wk::Find(top->Owner);
        if (!o) break;
        top = wk::TopLevelOf(o);
      }
      return top->Handle;
    }
  }
  return nullptr;
}

HWND GetWindow(HWND h, UINT cmd) {
  PWnd w = Checked(h);
  if (!w) return nullptr;
  // GW_OWNER and GW_CHILD read the window itself; the other commands move through its sibling
  // list, front first.
  if (cmd == GW_OWNER) return w->Owner;
  if (cmd == GW_CHILD) return w->Children.empty() ? nullptr : w->Children.front();
  auto& list = Siblings(*w);
  auto it = std::find(list.begin(), list.end(), h);
  switch (cmd) {
    case GW_HWNDFIRST:
      return list.empty() ? nullptr : list.front();
    case GW_HWNDLAST:
      return list.empty() ? nullptr : list.back();
    case GW_HWNDNEXT:
      // A window missing from its sibling list has no next or previous window.
      return (it == list.end() || it + 1 == list.end()) ? nullptr : *(it + 1);
    case GW_HWNDPREV:
      return (it == list.end() || it == list.begin()) ? nullptr : *(it - 1);
  }
  return nullptr;
}

HWND GetTopWindow(HWND h) {
  // With no window given, returns the frontmost top-level window.
  if (!h) return wk::TopLevels().empty() ? nullptr : wk::TopLevels().front();
  return GetWindow(h, GW_CHILD);
}

// ---- Geometry -------------------------------------------------------------------------

BOOL SetWindowPos(HWND h, HWND after, int x, int y, int cx, int cy, UINT flags) {
  PWnd w = Checked(h);
  if (!w) return FALSE;
  // Sizes are clamped to 0 before WM_WINDOWPOSCHANGING. With NOMOVE or NOSIZE the handler sees the
  // current position or size in place of the arguments.
  WINDOWPOS wp{h, after, x, y, std::max(0, cx), std::max(0, cy), flags};
  if (flags & SWP_NOMOVE) {
    wp.x = w->Rect.left;
    wp.y = w->Rect.top;
  }
  if (flags & SWP_NOSIZE) {
    wp.cx = w->Rect.right - w->Rect.left;
    wp.cy = w->Rect.bottom - w->Rect.top;
  }
  if (!(flags & SWP_NOSENDCHANGING)) wk::Call(w, WM_WINDOWPOSCHANGING, 0, reinterpret_cast<LPARAM>(&wp));
  if (!wk::Find(h)) return FALSE;
  // The flags are taken from wp after the handler, which may have changed them. The two client
  // flags are dropped here and set again before WM_WINDOWPOSCHANGED.
  flags = wp.flags & ~(SWP_NOCLIENTSIZE | SWP_NOCLIENTMOVE);

  PWnd top = wk::TopLevelOf(w);
  RECT oldRect = w->Rect;
  // The client size and insets from before the change are kept to decide later whether the client
  // area moved or resized.
  SIZE oldClient = wk::ClientSize(*w);
  RECT oldInsets = wk::FrameInsets(*w);
  RECT newRect{wp.x, wp.y, wp.x + std::max(0, wp.cx), wp.y + std::max(0, wp.cy)};
  // Because the flags are re-read, a NOMOVE or NOSIZE the handler added keeps the old position or
  // size.
  if (flags & SWP_NOMOVE) OffsetRect(&newRect, oldRect.left - newRect.left, oldRect.top - newRect.top);
  if (flags & SWP_NOSIZE) {
    newRect.right = newRect.left + (oldRect.right - oldRect.left);
    newRect.bottom = newRect.top + (oldRect.bottom - oldRect.top);
  }
  w->Rect = newRect;
  // A frame change while HostFrameChanging is set applies NewHostFrame. A move or resize made that
  // way does not clear the keep-centre or keep-client flags.
  const bool hostFrameApplied = (flags & SWP_FRAMECHANGED) && w->HostFrameChanging;
  // Moved by the program or the user: no longer where it was centred.
  if (!hostFrameApplied && (newRect.left != oldRect.left || newRect.top != oldRect.top))
    w->HostFrameKeepsCentre = false;
  // Sized by the program or the user: its outer size is the one asked for.
  if (!hostFrameApplied && (newRect.right - newRect.left != oldRect.right - oldRect.left ||
                            newRect.bottom - newRect.top != oldRect.bottom - oldRect.top))
    w->HostFrameKeepsClient = false;
  if (flags & SWP_FRAMECHANGED) {
    if (hostFrameApplied) {
      w->HostFrame = w->NewHostFrame;
      w->HostFrameChanging = false;
    }
    // WM_NCCALCSIZE runs after the rectangle is updated, so the handler measures the new size.
    wk::QueryNcExtra(w);
    if (!wk::Find(h)) return FALSE;
  }

  if (!(flags & SWP_NOZORDER)) {
    // HWND_TOPMOST and HWND_NOTOPMOST set or clear WS_EX_TOPMOST, then restack as HWND_TOP does.
    // The window goes in front of the windows that share its topmost state.
    if (after == HWND_TOPMOST) w->ExStyle |= WS_EX_TOPMOST;
    if (after == HWND_NOTOPMOST) w->ExStyle &= ~WS_EX_TOPMOST;
    Unlink(*w);
    auto& list = Siblings(*w);
    if (after == HWND_BOTTOM) {
      list.push_back(h);
    } else if (after == HWND_TOP || after == HWND_TOPMOST || after == HWND_NOTOPMOST) {
      LinkInFront(*w);
    } else {
      auto it = std::find(list.begin(), list.end(), after);
      // After a handle not in the list, the window goes to the front; otherwise it goes directly
      // behind that handle.
      list.insert(it == list.end() ? list.begin() : it + 1, h);
    }
    // Restacking a top-level window also calls RaiseOwned on it.
    if (!w->Parent) wk::RaiseOwned(h);
  }

  bool wasVisible = (w->Style & WS_VISIBLE) != 0;
  bool show = (flags & SWP_SHOWWINDOW) && !wasVisible;
  bool hide = (flags & SWP_HIDEWINDOW) && wasVisible;
  if (show) w->Style |= WS_VISIBLE;
  if (hide) w->Style &= ~WS_VISIBLE;

  SIZE newClient = wk::ClientSize(*w);
  RECT newInsets = wk::FrameInsets(*w);
  // sized compares client sizes and moved compares client origins. A frame change that shifts the
  // client area therefore counts as a move even when the rectangle stays.
  bool sized = newClient.cx != oldClient.cx || newClient.cy != oldClient.cy;
  bool moved = newRect.left + newInsets.left != oldRect.left + oldInsets.left ||
               newRect.top + newInsets.top != oldRect.top + oldInsets.top;
  // Any change of outer size, or a frame change, resizes the stores and repaints the frame; the
  // client area is repainted only when its size changed.
  if (sized || (flags & SWP_FRAMECHANGED) || newRect.right - newRect.left != oldRect.right - oldRect.left ||
      newRect.bottom - newRect.top != oldRect.bottom - oldRect.top) {
    wk::ResizeStores(w);
    wk::InvalidateFrame(w);
    if (sized) wk::Invalidate(w, nullptr, true);
  }
  if (show) {
    // Everything newly visible paints afresh.
    std::function<void(const PWnd&)> all = [&](const PWnd& x) {
      if (!(x->Style & WS_VISIBLE)) return;
      wk::InvalidateFrame(x);
      wk::Invalidate(x, nullptr, true);
      for (HWND c : x->Children)
        if (PWnd cw = wk::Find(c)) all(cw);
    };
    all(w);
  }
  // WM_WINDOWPOSCHANGED gets the final rectangle and the recomputed client flags. For example, a
  // pure move sets SWP_NOCLIENTSIZE but not SWP_NOCLIENTMOVE.
  if (!sized) wp.flags |= SWP_NOCLIENTSIZE;
  if (!moved) wp.flags |= SWP_NOCLIENTMOVE;
  wp.x = newRect.left;
  wp.y = newRect.top;
  wp.cx = newRect.right - newRect.left;
  wp.cy = newRect.bottom - newRect.top;
  wk::Call(w, WM_WINDOWPOSCHANGED, 0, reinterpret_cast<LPARAM>(&wp));
  // If the handler destroyed the window, the call returns TRUE and skips the remaining notices.
  if (!wk::Find(h)) return TRUE;

  // Focus leaves a hidden window; only a top-level window also gives up activation.
  if (hide) {
    wk::FocusLeaving(w);
    if (!w->Parent) wk::ActivationLeaving(w);
  }
  if (!w->Parent) {
    if (hide && wk::Host().Hidden) wk::Host().Hidden(h);
    if (show && wk::Host().Shown) wk::Host().Shown(h);
    // The host hears of moves and resizes only for windows that were visible and stay so; a show
    // or hide is a notice of its own.
    if ((moved || sized) && wasVisible && !hide && wk::Host().Moved) wk::Host().Moved(h);
    // A shown top-level window is activated unless SWP_NOACTIVATE or WS_EX_NOACTIVATE says
    // otherwise.
    if (show && !(flags & SWP_NOACTIVATE) && !(w->ExStyle & WS_EX_NOACTIVATE)) SetActiveWindow(h);
  } else if (top && (show || hide || moved || sized || !(flags & SWP_NOZORDER))) {
    // Changes to a child reach the host as a repaint of its top-level window.
    wk::NotifyRepaint(top);
  }
  return TRUE;
}

BOOL IsIconic(HWND h) {
  PWnd w = wk::Find(h);
  return w && (w->Style & WS_MINIMIZE) ? TRUE : FALSE;
}

BOOL IsZoomed(HWND h) {
  PWnd w = wk::Find(h);
  return w && (w->Style & WS_MAXIMIZE) ? TRUE : FALSE;
}

BOOL ShowWindow(HWND h, int cmd) {
  PWnd w = Checked(h);
  if (!w) return FALSE;
  // Minimised and maximised state is kept only for top-level windows. A state change of a visible
  // window reaches the host as a move.
  if (!w->Parent) {
    DWORD state = w->Style & (WS_MINIMIZE | WS_MAXIMIZE);
    if (cmd == SW_MINIMIZE || cmd == SW_SHOWMINIMIZED) state = WS_MINIMIZE;
    if (cmd == SW_SHOWMAXIMIZED) state = WS_MAXIMIZE;
    // Commands not named here, such as SW_SHOW, keep the current state.
    if (cmd == SW_RESTORE || cmd == SW_SHOWNORMAL) state = 0;
    if (state != (w->Style & (WS_MINIMIZE | WS_MAXIMIZE))) {
      w->Style = (w->Style & ~(WS_MINIMIZE | WS_MAXIMIZE)) | state;
      if ((w->Style & WS_VISIBLE) && wk::Host().Moved) wk::Host().Moved(h);
    }
  }
  bool was = (w->Style & WS_VISIBLE) != 0;
  bool show = cmd != SW_HIDE;
  // Only top-level windows are activated, and never by the no-activate, hide or minimise commands.
  bool activate = !w->Parent && cmd != SW_SHOWNA && cmd != SW_SHOWNOACTIVATE && cmd != SW_HIDE &&
                  cmd != SW_MINIMIZE && cmd != SW_SHOWMINIMIZED;
  // When visibility does not change, no WM_SHOWWINDOW is sent, but a visible top-level window may
  // still be activated.
  if (show == was) {
    if (show && activate && !(w->ExStyle & WS_EX_NOACTIVATE)) SetActiveWindow(h);
    return was ? TRUE : FALSE;
  }
  wk::Call(w, WM_SHOWWINDOW, show ? TRUE : FALSE, 0);
  if (!wk::Find(h)) return was ? TRUE : FALSE;
  UINT flags = SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | (show ? SWP_SHOWWINDOW : SWP_HIDEWINDOW);
  if (!activate) flags |= SWP_NOACTIVATE;
  SetWindowPos(h, nullptr, 0, 0, 0, 0, flags);
  // Returns whether the window was visible before the call, not whether the call succeeded.
  return was ? TRUE : FALSE;
}

// Checks the whole parent chain, while IsWindowEnabled checks only the window's own style.
BOOL IsWindowVisible(HWND h) {
  PWnd w = wk::Find(h);
  return w && wk::IsVisibleChain(*w) ? TRUE : FALSE;
}

BOOL EnableWindow(HWND h, BOOL enable) {
  PWnd w = Checked(h);
  if (!w) return FALSE;
  bool wasDisabled = (w->Style & WS_DISABLED) != 0;
  if (enable && wasDisabled) {
    w->Style &= ~WS_DISABLED;
    wk::Call(w, WM_ENABLE, TRUE, 0);
  } else if (!enable && !wasDisabled) {
    // WM_CANCELMODE goes out while the window is still enabled. Then capture held by it or a
    // descendant is released, focus moves out, and WM_ENABLE comes last.
    wk::Call(w, WM_CANCELMODE, 0, 0);
    w->Style |= WS_DISABLED;
    HWND cap = GetCapture();
    if (cap && wk::IsDescendant(h, cap)) ReleaseCapture();
    wk::FocusLeaving(w);
    wk::Call(w, WM_ENABLE, FALSE, 0);
  }
  // Returns the previous state: TRUE when the window was disabled.
  return wasDisabled ? TRUE : FALSE;
}

BOOL IsWindowEnabled(HWND h) {
  PWnd w = wk::Find(h);
  return w && !(w->Style & WS_DISABLED) ? TRUE : FALSE;
}

BOOL MoveWindow(HWND h, int x, int y, int cx, int cy, BOOL repaint) {
  return SetWindowPos(h, nullptr, x, y, cx, cy, SWP_NOZORDER | SWP_NOACTIVATE | (repaint ? 0 : SWP_NOREDRAW));
}

BOOL BringWindowToTop(HWND h) {
  return SetWindowPos(h, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
}

// Screen coordinates come from WindowOrigin, so a child's rectangle is moved through every
// ancestor's client origin.
BOOL GetWindowRect(HWND h, RECT* r) {
  PWnd w = Checked(h);
  if (!w || !r) return FALSE;
  POINT o = wk::WindowOrigin(*w);
  *r = RECT{o.x, o.y, o.x + (w->Rect.right - w->Rect.left), o.y + (w->Rect.bottom - w->Rect.top)};
  return TRUE;
}

BOOL GetClientRect(HWND h, RECT* r) {
  PWnd w = Checked(h);
  if (!w || !r) return FALSE;
  SIZE s = wk::ClientSize(*w);
  *r = RECT{0, 0, s.cx, s.cy};
  return TRUE;
}

BOOL ClientToScreen(HWND h, POINT* p) {
  PWnd w = Checked(h);
  if (!w || !p) return FALSE;
  POINT o = wk::ClientOrigin(*w);
  p->x += o.x;
  p->y += o.y;
  return TRUE;
}

BOOL ScreenToClient(HWND h, POINT* p) {
  PWnd w = Checked(h);
  if (!w || !p) return FALSE;
  POINT o = wk::ClientOrigin(*w);
  p->x -= o.x;
  p->y -= o.y;
  return TRUE;
}

// Moves points by the difference of the two client origins; a null window stands for the screen at
// 0,0. For example, from a client at 100,50 to one at 30,20 adds 70,30. The return packs dx in the
// low word and dy in the high word.
int MapWindowPoints(HWND from, HWND to, POINT* pts, UINT count) {
  POINT a{0, 0}, b{0, 0};
  if (from) {
    PWnd w = Checked(from);
    if (!w) return 0;
    a = wk::ClientOrigin(*w);
  }
  if (to) {
    PWnd w = Checked(to);
    if (!w) return 0;
    b = wk::ClientOrigin(*w);
  }
  int dx = a.x - b.x, dy = a.y - b.y;
  for (UINT i = 0; pts && i < count; ++i) {
    pts[i].x += dx;
    pts[i].y += dy;
  }
  return static_cast<int>(MAKELPARAM(static_cast<WORD>(dx), static_cast<WORD>(dy)));
}

// HitTest already passes a disabled child's point to its parent, so null comes back only when the
// window hit is itself disabled, such as a disabled top-level window.
HWND WindowFromPoint(POINT pt) {
  HWND h = wk::HitTest(pt);
  PWnd w = wk::Find(h);
  return w && !(w->Style & WS_DISABLED) ? h : nullptr;
}

// Tests direct children by rectangle alone, in z-order, hidden and disabled ones included. A point
// inside the client area but on no child returns the parent; outside it, null.
HWND ChildWindowFromPoint(HWND parent, POINT pt) {
  PWnd w = Checked(parent);
  if (!w) return nullptr;
  SIZE s = wk::ClientSize(*w);
  if (pt.x < 0 || pt.y < 0 || pt.x >= s.cx || pt.y >= s.cy) return nullptr;
  for (HWND c : w->Children)
    if (PWnd cw = wk::Find(c); cw && PtInRect(&cw->Rect, pt)) return c;
  return parent;
}

// ---- Window data -------------------------------------------------------------------------

LONG_PTR GetWindowLongPtrA(HWND h, int index) {
  PWnd w = Checked(h);
  if (!w) return 0;
  switch (index) {
    case GWL_STYLE:
      return static_cast<LONG>(w->Style);
    case GWL_EXSTYLE:
      return static_cast<LONG>(w->ExStyle);
    case GWL_ID:
      return static_cast<LONG_PTR>(w->Id);
    case GWL_USERDATA:
      return w->UserData;
    case GWL_HWNDPARENT:
      // The parent for a child and the owner otherwise, as GetParent reports.
      return reinterpret_cast<LONG_PTR>(w->Parent ? w->Parent : w->Owner);
  }
  SetLastError(static_cast<DWORD>(ERROR_INVALID_PARAMETER));
  return 0;
}

LONG_PTR SetWindowLongPtrA(HWND h, int index, LONG_PTR value) {
  PWnd w = Checked(h);
  if (!w) return 0;
  // The previous value is read first; for an unknown index that read has already set
  // ERROR_INVALID_PARAMETER.
  LONG_PTR old = GetWindowLongPtrA(h, index);
  switch (index) {
    case GWL_STYLE:
      // Stored as given: no message is sent and the frame is not recomputed here.
      w->Style = static_cast<DWORD>(value);
      break;
    case GWL_EXSTYLE:
      w->ExStyle = static_cast<DWORD>(value);
      // Clearing WS_EX_LAYERED drops the window's layered state.
      if (!(w->ExStyle & WS_EX_LAYERED)) wk::ForgetLayered(*w);
      break;
    case GWL_ID:
      w->Id = static_cast<UINT_PTR>(value);
      break;
    case GWL_USERDATA:
      w->UserData = value;
      break;
    case GWL_HWNDPARENT: {
      // A top-level window's owner; a window cannot own itself or its owners.
      HWND owner = reinterpret_cast<HWND>(value);
      if (w->Parent || (owner && !wk::Find(owner))) {
        SetLastError(static_cast<DWORD>(ERROR_INVALID_PARAMETER));
        return 0;
      }
      // Walks up the owner chain from the new owner's root. Meeting h means h already owns it: if
      // A owns B, B cannot become A's owner.
      for (PWnd o = owner ? wk::Find(GetAncestor(owner, GA_ROOT)) : nullptr; o; o = wk::Find(o->Owner))
        if (o->Handle == h) {
          SetLastError(static_cast<DWORD>(ERROR_INVALID_PARAMETER));
          return 0;
        }
      // The stored owner is always the new owner's top-level root, so passing a child handle makes
      // its top-level window the owner.
      w->Owner = owner ? GetAncestor(owner, GA_ROOT) : nullptr;
      break;
    }
    default:
      SetLastError(static_cast<DWORD>(ERROR_INVALID_PARAMETER));
      return 0;
  }
  return old;
}

TWindowProc GetWindowProc(HWND h) {
  PWnd w = Checked(h);
  return w ? w->Proc : TWindowProc{};
}

TWindowProc SetWindowProc(HWND h, TWindowProc proc) {
  PWnd w = Checked(h);
  if (!w) return {};
  // Returns the previous procedure, so a subclass can chain to it with CallWindowProc.
  TWindowProc old = std::move(w->Proc);
  w->Proc = std::move(proc);
  return old;
}

LRESULT CallWindowProc(const TWindowProc& proc, HWND h, UINT msg, WPARAM wp, LPARAM lp) {
  return proc ? proc(h, msg, wp, lp) : DefWindowProcA(h, msg, wp, lp);
}

BOOL SetWindowTextA(HWND h, LPCSTR text) {
  // Goes through WM_SETTEXT so the window procedure stores the text; null is sent as an empty
  // string.
  return wk::Send(h, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text ? text : "")) ? TRUE : FALSE;
}

int GetWindowTextA(HWND h, LPSTR buf, int n) {
  if (!buf || n <= 0) return 0;
  // The buffer is emptied first, so it holds a valid string even when the send fails, for example
  // for a window of another thread.
  buf[0] = 0;
  return static_cast<int>(wk::Send(h, WM_GETTEXT, static_cast<WPARAM>(n), reinterpret_cast<LPARAM>(buf)));
}

int GetWindowTextLengthA(HWND h) { return static_cast<int>(wk::Send(h, WM_GETTEXTLENGTH, 0, 0)); }

BOOL SetPropA(HWND h, LPCSTR name, HANDLE data) {
  PWnd w = Checked(h);
  if (!w || !name) return FALSE;
  // Names match with ASCII case ignored; setting an existing name replaces its value.
  w->Props[wk::Upper(name)] = data;
  return TRUE;
}

HANDLE GetPropA(HWND h, LPCSTR name) {
  PWnd w = wk::Find(h);
  if (!w || !name) return nullptr;
  auto it = w->Props.find(wk::Upper(name));
  return it == w->Props.end() ? nullptr : it->second;
}

HANDLE RemovePropA(HWND h, LPCSTR name) {
  PWnd w = wk::Find(h);
  if (!w || !name) return nullptr;
  auto it = w->Props.find(wk::Upper(name));
  if (it == w->Props.end()) return nullptr;
  HANDLE v = it->second;
  w->Props.erase(it);
  return v;
}

// ---- Messages --------------------------------------------------------------------------

LRESULT SendMessageA(HWND h, UINT msg, WPARAM wp, LPARAM lp) { return wk::Send(h, msg, wp, lp); }

BOOL PostMessageA(HWND h, UINT msg, WPARAM wp, LPARAM lp) {
  // A null window posts a thread message to the calling thread.
  if (!h) return PostThreadMessageA(GetCurrentThreadId(), msg, wp, lp);
  PWnd w = Checked(h);
  if (!w) return FALSE;
  // Posted to the queue of the window's own thread, with time and point left at 0.
  return PostQueuedMessage(w->Thread, MSG{h, msg, wp, lp, 0, {0, 0}});
}

