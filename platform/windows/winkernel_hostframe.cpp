// The window manager's frame round captioned top-level windows (see
// winhostframe.h).
#include "platform/windows/winhostframe.h"
#include "platform/windows/winkernel_internal.h"

namespace {
// Main thread only, as the windows are.
RECT DefaultExtents{};
}  // namespace

bool IsHostFramed(HWND Wnd) {
  PWnd w = wk::Find(Wnd);
  return w && wk::HostFramed(*w);
}

RECT GetHostFrameExtents(HWND Wnd) {
  PWnd w = wk::Find(Wnd);
  return w && wk::HostFramed(*w) ? w->HostFrame : RECT{};
}

void SetHostFrameExtents(HWND Wnd, const RECT& Extents, const RECT* Outer) {
  // The extents become the default even when the window is unknown, not host-framed or already
  // framed by exactly these extents.
  DefaultExtents = Extents;
  PWnd w = wk::Find(Wnd);
  if (!w || !wk::HostFramed(*w) || EqualRect(&w->HostFrame, &Extents)) return;
  RECT r = Outer ? *Outer : w->Rect;
  // With no outer rectangle given, a fixed-size window, or one whose client size was stated, grows
  // by the change in total frame widths so its client area keeps its size. For example, old
  // extents all 0 and new ones 8, 30, 8, 8 give growX 16 and growY 38; a centred window also moves
  // by -8, -19.
  if (!Outer && (!(w->Style & WS_THICKFRAME) || w->HostFrameKeepsClient)) {
    const RECT& old = w->HostFrame;
    const int growX = Extents.left + Extents.right - old.left - old.right;
    const int growY = Extents.top + Extents.bottom - old.top - old.bottom;
    if (w->HostFrameKeepsCentre) OffsetRect(&r, -growX / 2, -growY / 2);
    r.right += growX;
    r.bottom += growY;
  }
  // Recorded before SetWindowPos so that its SWP_FRAMECHANGED handling applies the new frame while
  // the old one is still known.
  w->NewHostFrame = Extents;
  w->HostFrameChanging = true;
  SetWindowPos(Wnd, nullptr, r.left, r.top, r.right - r.left, r.bottom - r.top,
               SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
}

void SetHostFrameKeepsCentre(HWND Wnd, bool Keep) {
  if (PWnd w = wk::Find(Wnd)) w->HostFrameKeepsCentre = Keep;
}

void SetHostFrameKeepsClient(HWND Wnd, bool Keep) {
  if (PWnd w = wk::Find(Wnd)) w->HostFrameKeepsClient = Keep;
}

RECT GetDefaultHostFrameExtents() { return DefaultExtents; }

void ResetHostFrameExtents() { DefaultExtents = RECT{}; }
