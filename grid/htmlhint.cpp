/*
 * Hint window that shows either mini-HTML or the grid's wide-text encoding. Measure is shared by
 * CalcHintRect and ActivateHint, and handles both kinds of text. ActivateHint keeps what Measure
 * found (FWide, FWideCaption and the text size) for Paint. Paint draws a wide text on one line and
 * hands anything else to HTMLDraw. Because a CM_TEXTCHANGED clears FWide, a text set later from
 * outside is painted as HTML.
 */
#include "grid/htmlhint.h"

#include <algorithm>

#include "grid/radoriz.h"
#include "grid/vzvhtmle.h"

void THTMLHintWindow::CreateParams(TCreateParams& Params) {
  THintWindow::CreateParams(Params);
  // The border is removed and a drop shadow added instead; Paint draws its own light and dark edge
  // inside the client area.
  Params.Style &= ~WS_BORDER;
  Params.WindowClassStyle |= CS_DROPSHADOW;
}

void THTMLHintWindow::Dispatch(TMessage& Message) {
  // ActivateHint calls SetText before Measure, so this clearing comes first and the FWide that
  // Measure sets is kept.
  if (Message.Msg == CM_TEXTCHANGED) {
    FWide = false;
    Invalidate();
    return;
  }
  THintWindow::Dispatch(Message);
}

void THTMLHintWindow::SelectHintFont(TCanvas* C, bool Wide) {
  C->GetFont()->Assign(GetFont());
  if (Wide && !HTMLHintWideFontName.empty()) C->GetFont()->SetName(HTMLHintWideFontName);
}

TSize THTMLHintWindow::Measure(int MaxWidth, const AnsiString& AHint, bool& Wide, WideString& Caption) {
  // The handle is made first so the canvas has a device context to measure with, even for a window
  // not yet shown.
  HandleNeeded();
  TCanvas* C = GetCanvas();
  // By the encoding's marker, not TextType: that takes a wide text whose
  // first character is "=" for a formula, and its encoded form drawn as
  // HTML shows only the marker.
  Wide = IsWideText(AHint);
  SelectHintFont(C, Wide);
  Caption.clear();
  if (Wide) {
    Caption = DecodeWideStr(AHint);
    RECT R{0, 0, MaxWidth, 0};
    // DT_CALCRECT only measures: R's right and bottom are moved to the extent of the single line.
    DrawTextW(C->GetHandle(), Caption.c_str(), static_cast<int>(Caption.size()), &R,
              DT_CALCRECT | DT_SINGLELINE | DT_NOPREFIX);
    return TSize{R.right - R.left, R.bottom - R.top};
  }
  THTMLDrawOptions O;
  O.Canvas = C;
  O.Text = AHint;
  // The box is made tall so the engine has room; the size it reports in Res is what is returned.
  O.Rect = TRect(0, 0, MaxWidth, 4096);
  O.CheckHeight = true;
  O.URLColor = LinkColor;
  O.ShadowColor = ShadowColor;
  THTMLDrawResults Res;
  HTMLDraw(O, Res);
  return TSize{Res.XSize, Res.YSize};
}

TRect THTMLHintWindow::CalcHintRect(int MaxWidth, const AnsiString& AHint, void*) {
  bool Wide = false;
  WideString Caption;
  TSize S = Measure(MaxWidth, AHint, Wide, Caption);
  return TRect(0, 0, S.cx, S.cy);
}

void THTMLHintWindow::ActivateHint(TRect Rect, const AnsiString& AHint) {
  SetText(AHint);
  int ExtraW = 16;
  const int ExtraH = 4;
  TSize S = Measure(MeasureWidth, AHint, FWide, FWideCaption);
  if (FWide) ExtraW = 8;
  FTextWidth = S.cx;
  FTextHeight = S.cy;
  TRect R(Rect.left, Rect.top, Rect.left + FTextWidth + ExtraW, Rect.top + FTextHeight + ExtraH);
  if (Screen) {
    if (TMonitor* M = Screen->MonitorFromPoint(TPoint(R.left, R.top))) {
      const TRect& B = M->BoundsRect;
      // Overflow moves the whole rect back: with a monitor right edge of 1920 and R.right at 1950,
      // the shift is -32, which leaves R.right at 1918.
      if (R.right > B.right) OffsetRect(&R, B.right - 2 - R.right, 0);
      if (R.bottom > B.bottom) OffsetRect(&R, 0, B.bottom - 2 - R.bottom);
    }
  }
  SetBounds(R.left, R.top, R.Width(), R.Height());
  SetWindowPos(Handle(), HWND_TOPMOST, R.left, R.top, R.Width(), R.Height(), SWP_SHOWWINDOW | SWP_NOACTIVATE);
  Invalidate();
}

void THTMLHintWindow::Paint() {
  TCanvas* C = GetCanvas();
  TRect R = GetClientRect();
  C->GetBrush()->SetStyle(bsSolid);
  C->GetBrush()->SetColor(GetColor());
  C->FillRect(R);
  C->GetPen()->SetColor(cl3DLight);
  C->MoveTo(R.left, R.bottom - 2);
  C->LineTo(R.left, R.top);
  C->LineTo(R.right - 1, R.top);
  C->GetPen()->SetColor(cl3DDkShadow);
  C->MoveTo(R.left, R.bottom - 1);
  C->LineTo(R.right - 1, R.bottom - 1);
  C->LineTo(R.right - 1, R.top - 1);
  TRect T(R.left + 4, 0, R.right - 4, 0);
  // Text is centred vertically: a client height of 20 with FTextHeight 16 puts the top at 2.
  T.top = R.top + (R.Height() - FTextHeight) / 2;
  T.bottom = T.top + FTextHeight + 8;
  C->GetBrush()->SetStyle(bsClear);
  SelectHintFont(C, FWide);
  if (FWide) {
    RECT TR = T;
    DrawTextW(C->GetHandle(), FWideCaption.c_str(), static_cast<int>(FWideCaption.size()), &TR,
              DT_SINGLELINE | DT_NOPREFIX);
    return;
  }
  THTMLDrawOptions O;
  O.Canvas = C;
  O.Text = GetText();
  O.Rect = T;
  O.URLColor = LinkColor;
  O.ShadowColor = ShadowColor;
  THTMLDrawResults Res;
  HTMLDraw(O, Res);
}
