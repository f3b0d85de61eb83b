// The size of the screen that GetSystemMetrics (SM_CXSCREEN, SM_CYSCREEN)
// and SystemParametersInfo (SPI_GETWORKAREA) answer. The host sets it from
// the primary screen when it starts; without a host (and under the test
// platform, which has no real screen) it stays at 1920 x 1080 with the work
// area the whole screen. Tests set it to see how windows place themselves
// on other screens, and set it back.
#pragma once

#include "platform/windows/winuser.h"

inline constexpr RECT kDefaultScreenRect{0, 0, 1920, 1080};

// Screen is the primary screen's rectangle (its left and top are 0 on the
// platform); WorkArea the part of it not taken by panels. An empty
// rectangle is ignored.
void SetScreenMetrics(const RECT& Screen, const RECT& WorkArea);
RECT GetScreenWorkArea();
