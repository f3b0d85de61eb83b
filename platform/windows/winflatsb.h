// Flat scroll bars: a window's own scroll bars drawn in the regular, flat or
// Encarta look, with their own track colour and thickness. The bars keep the
// window's scroll state, so SetScrollInfo and the FlatSB_ calls move the
// same thumb; only the look and the thickness are the flat bars' own. The
// common-controls module ("COMCTL32.DLL") exports these functions by name.
#pragma once

#include "platform/rtl/sysbase.h"
#include "platform/windows/winuser.h"

// Properties (FlatSB_SetScrollProp).
inline constexpr UINT WSB_PROP_CYHSCROLL = 0x0004;  // height of the horizontal bar
inline constexpr UINT WSB_PROP_CXVSCROLL = 0x0008;  // width of the vertical bar
inline constexpr UINT WSB_PROP_VBKGCOLOR = 0x0040;  // track colour of the vertical bar
inline constexpr UINT WSB_PROP_HBKGCOLOR = 0x0080;  // track colour of the horizontal bar
inline constexpr UINT WSB_PROP_VSTYLE = 0x0100;
inline constexpr UINT WSB_PROP_HSTYLE = 0x0200;

// Looks (WSB_PROP_VSTYLE, WSB_PROP_HSTYLE).
inline constexpr int FSB_REGULAR_MODE = 0;  // the standard raised parts
inline constexpr int FSB_ENCARTA_MODE = 1;  // parts with a thin raised edge
inline constexpr int FSB_FLAT_MODE = 2;     // parts framed flat

// Makes the window's bars flat bars in the regular look; FALSE for an
// unknown window.
BOOL InitializeFlatSB(HWND hWnd);
// Back to standard bars (S_OK; E_FAIL for an unknown window).
HRESULT UninitializeFlatSB(HWND hWnd);
int FlatSB_SetScrollInfo(HWND hWnd, int nBar, SCROLLINFO* lpsi, BOOL redraw);
// FALSE for a window without flat bars or an unknown property.
BOOL FlatSB_SetScrollProp(HWND hWnd, UINT index, std::intptr_t newValue, BOOL redraw);
BOOL FlatSB_ShowScrollBar(HWND hWnd, int nBar, BOOL show);
