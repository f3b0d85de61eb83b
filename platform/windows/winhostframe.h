// The frame a desktop's window manager draws round a captioned top-level
// window. As on the platform the programs were written for, a window's
// rectangle (GetWindowRect, a form's Left, Top, Width and Height) is its
// outer one, frame included; the host learns the frame's widths once the
// window manager has framed a window and hands them in here.
#pragma once

#include "platform/windows/winkernel.h"

// Whether the host frames the window: a top-level window with a caption or
// a sizing border.
bool IsHostFramed(HWND Wnd);
// The frame's left, top, right and bottom widths round the window (all 0
// until the host knows them, and always for other windows).
RECT GetHostFrameExtents(HWND Wnd);
// Sets them. A sizeable window keeps its outer rectangle (its client area
// changes), a fixed one its client area (what it holds was laid out for
// it), and so does one whose client area was stated (see below); all keep
// their top-left corner (their centre when placed centred, see below).
// With Outer the window takes that rectangle with the new frame instead
// (the window manager changed both, as when it maximises a window and
// drops its borders).
void SetHostFrameExtents(HWND Wnd, const RECT& Extents, const RECT* Outer = nullptr);
// A window placed centred (on the screen or on its owner) keeps its centre
// when its frame becomes known, which may differ from the widths it was
// placed with; until it is moved.
void SetHostFrameKeepsCentre(HWND Wnd, bool Keep);
// A window whose client area's size was stated (a form's ClientWidth and
// ClientHeight) keeps that size when its frame becomes known, as a fixed
// one does, until it is sized otherwise (by the program or the user).
void SetHostFrameKeepsClient(HWND Wnd, bool Keep);
// The widths given last, which the host gives a window it shows before the
// window manager has framed it; all 0 again for tests.
RECT GetDefaultHostFrameExtents();
void ResetHostFrameExtents();
