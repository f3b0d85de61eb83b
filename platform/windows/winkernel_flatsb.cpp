// Flat scroll bars: the look, track colour and thickness a window's own bars
// take once InitializeFlatSB made them flat bars. Their scroll state stays
// the window's, so the standard scroll functions and these move one thumb.
#include "platform/windows/winflatsb.h"

#include <algorithm>

#include "platform/windows/winkernel_internal.h"

namespace {

int BarIndex(int bar) { return bar == SB_VERT ? 1 : 0; }

// Repaints the bars; a new thickness also changes the client area.
void Refresh(const PWnd& w, bool resized) {
  if (resized) {
    wk::FrameChanged(w);
    wk::Invalidate(w, nullptr, true);
  }
  wk::InvalidateFrame(w);
}

}  // namespace

namespace wk {

int ScrollBarThickness(const TWnd& w, int bar) {
  const int own = w.Flat.Active ? w.Flat.Thickness[BarIndex(bar)] : 0;
  if (own > 0) return own;
  return GetSystemMetrics(bar == SB_VERT ? SM_CXVSCROLL : SM_CYHSCROLL);
}

// Flat parts are framed by a shadow line; Encarta parts have a thin raised
// edge (light above and left, shadow below and right).
void DrawFlatThumb(HDC dc, const RECT& r, int flatStyle) {
  RECT part = r;
  FillRect(dc, &part, GetSysColorBrush(COLOR_BTNFACE));
  if (flatStyle == FSB_FLAT_MODE) DrawEdge(dc, &part, BDR_RAISEDOUTER, BF_RECT | BF_FLAT);
  else DrawEdge(dc, &part, BDR_RAISEDINNER, BF_RECT);
}

void DrawFlatArrow(HDC dc, const RECT& r, UINT arrow, bool enabled, int flatStyle) {
  RECT part = r;
  // The flat frame control draws the face, the shadow frame and the glyph.
  DrawFrameControl(dc, &part, DFC_SCROLL, arrow | DFCS_FLAT | (enabled ? 0 : DFCS_INACTIVE));
  if (flatStyle != FSB_FLAT_MODE) DrawEdge(dc, &part, BDR_RAISEDINNER, BF_RECT);
}

}  // namespace wk

BOOL InitializeFlatSB(HWND hWnd) {
  PWnd w = wk::Find(hWnd);
  if (!w) return FALSE;
  if (w->Flat.Active) return TRUE;
  w->Flat = TFlatScrollBars{};
  w->Flat.Active = true;
  Refresh(w, false);
  return TRUE;
}

HRESULT UninitializeFlatSB(HWND hWnd) {
  PWnd w = wk::Find(hWnd);
  if (!w) return E_FAIL;
  if (!w->Flat.Active) return S_OK;
  const bool resized = w->Flat.Thickness[0] > 0 || w->Flat.Thickness[1] > 0;
  w->Flat = TFlatScrollBars{};
  Refresh(w, resized);
  return S_OK;
}

int FlatSB_SetScrollInfo(HWND hWnd, int nBar, SCROLLINFO* lpsi, BOOL redraw) {
  return SetScrollInfo(hWnd, nBar, lpsi, redraw);
}

BOOL FlatSB_ShowScrollBar(HWND hWnd, int nBar, BOOL show) { return ShowScrollBar(hWnd, nBar, show); }

BOOL FlatSB_SetScrollProp(HWND hWnd, UINT index, std::intptr_t newValue, BOOL redraw) {
  PWnd w = wk::Find(hWnd);
  if (!w || !w->Flat.Active) return FALSE;
  TFlatScrollBars& f = w->Flat;
  const int i = (index == WSB_PROP_VBKGCOLOR || index == WSB_PROP_VSTYLE || index == WSB_PROP_CXVSCROLL) ? 1 : 0;
  bool resized = false;
  switch (index) {
    case WSB_PROP_VSTYLE:
    case WSB_PROP_HSTYLE:
      if (newValue != FSB_REGULAR_MODE && newValue != FSB_ENCARTA_MODE && newValue != FSB_FLAT_MODE) return FALSE;
      f.Style[i] = static_cast<int>(newValue);
      break;
    case WSB_PROP_VBKGCOLOR:
    case WSB_PROP_HBKGCOLOR:
      f.HasTrack[i] = true;
      f.Track[i] = static_cast<COLORREF>(newValue) & 0x00FFFFFF;
      break;
    case WSB_PROP_CXVSCROLL:
    case WSB_PROP_CYHSCROLL: {
      // A bar is at least one pixel and at most a screenful thick.
      const int thickness = static_cast<int>(std::max<std::intptr_t>(1, std::min<std::intptr_t>(newValue, 4096)));
      resized = thickness != wk::ScrollBarThickness(*w, i == 1 ? SB_VERT : SB_HORZ);
      f.Thickness[i] = thickness;
      break;
    }
    default:
      return FALSE;
  }
  if (resized) Refresh(w, true);
  else if (redraw) Refresh(w, false);
  return TRUE;
}
