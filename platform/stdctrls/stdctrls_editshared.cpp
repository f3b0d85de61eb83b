/*
 * Shared helpers for the edit, list box and combo box window classes: parent notification,
 * horizontal scroll arithmetic, scroll bar setup, font fallback, text measuring and word-character
 * tests. TMeasure selects the control's font into a screen DC for its whole lifetime and puts the
 * old object back in its destructor, so each instance should cover one measuring pass.
 * RegisterStdControlClasses registers all three classes.
 */
#include "platform/stdctrls/stdctrls_internal.h"

#include <algorithm>
#include <cwctype>

namespace stdctl {

void NotifyParent(HWND Wnd, WORD Code) {
  HWND parent = GetParent(Wnd);
  // Only windows with WS_CHILD notify, because GetParent can also return the owner of a top-level
  // window.
  if (!parent || !(GetWindowLongA(Wnd, GWL_STYLE) & WS_CHILD)) return;
  auto id = static_cast<WORD>(GetWindowLongPtrA(Wnd, GWL_ID));
  SendMessageA(parent, WM_COMMAND, MAKEWPARAM(id, Code), reinterpret_cast<LPARAM>(Wnd));
}

int HorzScrollTarget(WPARAM Request, int X, int Page, int Last, int Line) {
  switch (LOWORD(Request)) {
    case SB_LINELEFT: return std::clamp(X - Line, 0, Last);
    case SB_LINERIGHT: return std::clamp(X + Line, 0, Last);
    case SB_PAGELEFT: return std::clamp(X - Page, 0, Last);
    case SB_PAGERIGHT: return std::clamp(X + Page, 0, Last);
    case SB_THUMBTRACK:
    // The thumb position comes from the high word, e.g. 300 with Last 200 gives 200.
    case SB_THUMBPOSITION: return std::clamp(static_cast<int>(HIWORD(Request)), 0, Last);
    case SB_LEFT: return 0;
    case SB_RIGHT: return Last;
    // Callers take -1 as "leave the scroll position unchanged", e.g. for SB_ENDSCROLL.
    default: return -1;
  }
}

void SetTextScrollBar(HWND Wnd, int Bar, int Max, int Page, int Pos) {
  SCROLLINFO si{};
  si.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
  si.nMin = 0;
  si.nMax = Max;
  // nPage is unsigned, so a negative page becomes 0 instead of wrapping to a huge value.
  si.nPage = static_cast<UINT>(std::max(0, Page));
  si.nPos = Pos;
  SetScrollInfo(Wnd, Bar, &si, TRUE);
}

DWORD ScrollBarsAsCreated(LPARAM CreateStruct) {
  const auto* cs = reinterpret_cast<const CREATESTRUCTA*>(CreateStruct);
  return cs ? cs->style & (WS_HSCROLL | WS_VSCROLL) : 0;
}

HFONT ControlFont(HFONT Font) { return Font ? Font : static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT)); }

TMeasure::TMeasure(HFONT Font) : FDC(GetDC(nullptr)) {
  FOld = SelectObject(FDC, ControlFont(Font));
  TEXTMETRICA tm;
  // If the metrics fail or the height is not positive, FLineHeight keeps its default of 13.
  if (GetTextMetricsA(FDC, &tm) && tm.tmHeight > 0) FLineHeight = tm.tmHeight;
}

TMeasure::~TMeasure() {
  SelectObject(FDC, FOld);
  ReleaseDC(nullptr, FDC);
}

int TMeasure::Width(const char16_t* Text, int Count) {
  if (Count <= 0) return 0;
  SIZE s{};
  GetTextExtentPoint32W(FDC, Text, Count, &s);
  return s.cx;
}

bool IsWordChar(char16_t C) {
  // Characters in U+0400..U+04FF count as word characters even when the C locale's iswalnum
  // rejects them.
  return C == u'_' || std::iswalnum(static_cast<wint_t>(C)) || (C >= 0x0400 && C <= 0x04FF);
}

}  // namespace stdctl

void RegisterStdControlClasses() {
  stdctl::RegisterEditClass();
  stdctl::RegisterListBoxClass();
  stdctl::RegisterComboBoxClass();
}
