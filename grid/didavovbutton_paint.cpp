// Painting of the grid button: face by state, glyph, shade and caption.
#include <algorithm>

#include "grid/didavovbutton.h"
#include "grid/radoriz_draw.h"
#include "grid/zytxpvs.h"
#include "platform/rtl/codepages.h"
#include "platform/settings/fileversion.h"

namespace {

// Outlines R in Color with a clear brush, so the inside keeps whatever was painted before. It then
// sets the brush back to solid, which the later fills of the face expect. Rounded frames use 8 by
// 8 corner ellipses.
void Frame(TCanvas* C, const TRect& R, TColor Color, bool Rounded) {
  C->GetPen()->SetColor(Color);
  C->GetBrush()->SetStyle(bsClear);
  if (Rounded)
    C->RoundRect(R.left, R.top, R.right, R.bottom, 8, 8);
  else
    C->Rectangle(R);
  C->GetBrush()->SetStyle(bsSolid);
}

void DrawGlyph(TCanvas* C, TBitmap* B, int X, int Y) {
  B->SetTransparent(true);
  C->Draw(X, Y, B);
}

}  // namespace

// Steps is clamped to at least 1, so a zero or negative count still draws the gradient. A
// BorderColor of clNone draws the gradient with no outline.
void DrawButtonGradient(TCanvas* Canvas, TColor FromColor, TColor ToColor, TColor BorderColor, int Steps,
                        const TRect& R, bool Horizontal) {
  Canvas->GetPen()->SetStyle(psSolid);
  DrawGradient(Canvas, FromColor, ToColor, std::max(Steps, 1), R, Horizontal);
  if (BorderColor != clNone) Frame(Canvas, R, BorderColor, false);
}

// There are two paths. Mouse outside, disabled or design time paints the normal or checked colours
// and returns early. Otherwise the hot, checked or down colours are chosen, and the drop-down
// separator may be added.
void TDidAvovButton::PaintFace(TCanvas* C, TRect R) {
  const bool Designing = GetComponentState() & csDesigning;
  TRect F = R;
  // The one-pixel inset leaves room for a rounded frame, which is drawn one pixel outside F.
  if (FBorderDownColor == clNone || FRounded) F = TRect(R.left + 1, R.top + 1, R.right - 1, R.bottom - 1);
  const bool Down = FState == bsDown || FState == bsExclusive;
  if (!FMouseInControl || !GetEnabled() || Designing) {
    if (FStyle == tasCheck && FDown) {
      DrawButtonGradient(C, FColorChecked, FColorCheckedTo, FBorderDownColor, 16, F, false);
    } else {
      // A rounded face gets no square border from the gradient, and a normal face only gets one
      // when pressed or exclusive.
      TColor Border = FRounded ? clNone : Down ? FBorderDownColor : FBorderColor;
      DrawButtonGradient(C, GetColor(), FColorTo, Border, 16, F, false);
    }
    if (FBorderColor != clNone) {
      if (FRounded)
        Frame(C, TRect(F.left - 1, F.top - 1, F.right + 1, F.bottom + 1), FBorderColor, true);
      else
        Frame(C, F, FBorderColor, false);
    }
    return;
  }
  TColor From = FColorHot, To = FColorHotTo, Border = FBorderHotColor;
  // Checked colours win over the down colours, but not while dragging. A pressed button with no
  // check takes the down colours; anything else keeps the hot colours.
  if (FStyle == tasCheck && FDown && !FDragging) {
    From = FColorChecked;
    To = FColorCheckedTo;
    Border = FBorderDownColor;
  } else if (FState == bsDown) {
    From = FColorDown;
    To = FColorDownTo;
    Border = FBorderDownColor;
  }
  // With no second colour the face is a flat fill. The pen falls back to the fill colour, so a
  // missing border shows no outline.
  if (To == clNone) {
    C->GetBrush()->SetStyle(bsSolid);
    C->GetBrush()->SetColor(From);
    C->GetPen()->SetColor(Border == clNone ? From : Border);
    C->Rectangle(F);
  } else {
    DrawButtonGradient(C, From, To, Border, 16, F, false);
  }
  if (FRounded && Border != clNone) Frame(C, TRect(F.left - 1, F.top - 1, F.right + 1, F.bottom + 1), Border, true);
  // The separator runs the full height of R, not F, at DropDownWidth from the right edge.
  if (FDropDownButton) {
    C->GetPen()->SetColor(Border == clNone ? GetColor() : Border);
    C->MoveTo(R.right - DropDownWidth, R.top);
    C->LineTo(R.right - DropDownWidth, R.bottom);
  }
}

void TDidAvovButton::PaintContent(TCanvas* C, TRect R, bool Down) {
  const bool Designing = GetComponentState() & csDesigning;
  const bool Enabled = GetEnabled();
  TBitmap* G = FGlyph;
  // Precedence is: disabled glyph (only when disabled and present), then hot, then down, else the
  // normal glyph. An empty choice falls back to FGlyph.
  if (!Enabled) {
    if (!FGlyphDisabled->GetEmpty()) G = FGlyphDisabled;
  } else if (FMouseInControl && !FGlyphHot->GetEmpty() && !Designing) {
    G = FGlyphHot;
  } else if (Down && !FGlyphDown->GetEmpty()) {
    G = FGlyphDown;
  }
  // The shade is drawn two pixels right and down of the glyph, before it, so it sits behind. It is
  // skipped while pressed.
  const bool ShowShade = FMouseInControl && FShaded && Enabled && FState != bsDown && !FShade->GetEmpty();
  const AnsiString Caption = FShowCaption ? GetCaption() : AnsiString();
  C->SetFont(FFont);
  const WideString WCaption = Utf8ToWide(Caption);
  HDC DC = C->GetHandle();
  TSize TS{0, 0};
  if (!Caption.empty()) {
    // Measures the caption as one line with DT_CALCRECT, starting from the content width. TS stays
    // 0 by 0 for an empty caption.
    RECT M{0, 0, R.Width(), 0};
    DrawTextW(DC, WCaption.c_str(), static_cast<int>(WCaption.size()), &M, DT_CALCRECT | DT_SINGLELINE);
    TS = TSize{M.right - M.left, M.bottom - M.top};
  }
  const int GW = G->GetEmpty() ? 0 : G->GetWidth(), GH = G->GetEmpty() ? 0 : G->GetHeight();
  // With no caption there is no layout: the glyph is drawn at the canvas origin, not at R.
  if (Caption.empty()) {
    if (ShowShade) DrawGlyph(C, FShade, 2, 2);
    if (GW) DrawGlyph(C, G, 0, 0);
    return;
  }
  TButtonLayout L = FLayout;
  // Right-to-left swaps only the left and right layouts; top and bottom stay as they are.
  if (UseRightToLeftAlignment()) L = L == blGlyphLeft ? blGlyphRight : L == blGlyphRight ? blGlyphLeft : L;
  const bool Horz = L == blGlyphLeft || L == blGlyphRight;
  const int Avail = Horz ? R.Width() : R.Height();
  const int GlyphExt = Horz ? GW : GH, TextExt = Horz ? TS.cx : TS.cy;
  int Margin = FMargin, Spacing = FSpacing;
  // With only a glyph or only text there is no gap. The text-only case then centres through the
  // margin formula.
  if (GlyphExt == 0 || TextExt == 0) Spacing = 0;
  // A value of -1 means automatic. Example: Avail 100, glyph 16, text 44. With both automatic,
  // margin and spacing are (100-16-44)/3 = 13 each. With margin automatic and spacing 4, the
  // margin is (100-16-4-44)/2 = 18.
  if (Margin == -1) {
    if (Spacing == -1) {
      Margin = (Avail - GlyphExt - TextExt) / 3;
      Spacing = Margin;
    } else {
      Margin = (Avail - GlyphExt - Spacing - TextExt) / 2;
    }
  } else if (Spacing == -1) {
    Spacing = (Avail - Margin - GlyphExt - TextExt) / 2;
  }
  TPoint GP(R.left, R.top), TP(R.left, R.top);  // every layout sets both below
  switch (L) {
    case blGlyphLeft:
      GP = TPoint(R.left + Margin, R.top + (R.Height() - GH) / 2);
      TP = TPoint(GP.x + GW + Spacing, R.top + (R.Height() - TS.cy) / 2);
      break;
    case blGlyphRight:
      GP = TPoint(R.right - Margin - GW, R.top + (R.Height() - GH) / 2);
      TP = TPoint(GP.x - Spacing - TS.cx, R.top + (R.Height() - TS.cy) / 2);
      break;
    case blGlyphTop:
      GP = TPoint(R.left + (R.Width() - GW) / 2, R.top + Margin);
      TP = TPoint(R.left + (R.Width() - TS.cx) / 2, GP.y + GH + Spacing);
      break;
    case blGlyphBottom:
      GP = TPoint(R.left + (R.Width() - GW) / 2, R.bottom - Margin - GH);
      TP = TPoint(R.left + (R.Width() - TS.cx) / 2, GP.y - Spacing - TS.cy);
      break;
  }
  if (ShowShade) DrawGlyph(C, FShade, GP.x + 2, GP.y + 2);
  if (GW) DrawGlyph(C, G, GP.x, GP.y);
  RECT TR{TP.x, TP.y, TP.x + TS.cx, TP.y + TS.cy};
  // A flat button hovered with shade moves only the caption one pixel back down and right.
  if (FFlat && FMouseInControl && FShaded && FState != bsDown) OffsetRect(&TR, 1, 1);
  SetBkMode(DC, TRANSPARENT);
  const UINT Flags = DT_CENTER | DT_VCENTER | DT_SINGLELINE;
  // Disabled text is embossed: a highlight copy one pixel down and right, then the shadow colour
  // at TR.
  if (!Enabled) {
    RECT Hi = TR;
    OffsetRect(&Hi, 1, 1);
    SetTextColor(DC, ColorToRGB(clBtnHighlight));
    DrawTextW(DC, WCaption.c_str(), static_cast<int>(WCaption.size()), &Hi, Flags);
    SetTextColor(DC, ColorToRGB(clBtnShadow));
  } else {
    SetTextColor(DC, ColorToRGB(FFont->GetColor()));
  }
  DrawTextW(DC, WCaption.c_str(), static_cast<int>(WCaption.size()), &TR, Flags);
}

// Before painting, the state is normalised. Disabled forces bsDisabled and ends any drag.
// Re-enabling returns to bsExclusive if down within a group, else to bsUp. A checked check-style
// button always paints as bsDown.
void TDidAvovButton::Paint() {
  const bool Designing = GetComponentState() & csDesigning;
  if (!GetEnabled()) {
    FState = bsDisabled;
    FDragging = false;
  } else if (FState == bsDisabled) {
    FState = FDown && FGroupIndex != 0 ? bsExclusive : bsUp;
  }
  if (FStyle == tasCheck && FDown) FState = bsDown;
  TCanvas* C = GetCanvas();
  C->RequireState(true, true, true);
  TRect R(0, 0, FWidth, FHeight);
  if (FFlat) {
    PaintFace(C, R);
  } else {
    RECT W{0, 0, FWidth, FHeight};
    HDC DC = C->GetHandle();
    bool Themed = false;
    // The themed face needs auto XP style, common controls 6, active themes and an OS version
    // above 5.0. Theme state 3 is pressed, 2 is hovered and 1 is normal. If themed drawing fails
    // or does not apply, the classic push-button frame is drawn.
    if (FAutoXPStyle && FIsComCtl6 && zytxpvs::ThemesActive()) {
      OSVERSIONINFOA V{};
      V.dwOSVersionInfoSize = sizeof(V);
      if (GetVersionExA(&V) && (V.dwMajorVersion > 5 || (V.dwMajorVersion == 5 && V.dwMinorVersion > 0))) {
        int StateId = FState == bsDown || FState == bsExclusive ? 3 : FMouseInControl ? 2 : 1;
        Themed = zytxpvs::DrawThemePart(FParent ? FParent->Handle() : nullptr, u"button", DC, 1, StateId, &W);
      }
    }
    if (!Themed)
      DrawFrameControl(DC, &W, DFC_BUTTON,
                       DFCS_BUTTONPUSH | (FState == bsDown || FState == bsExclusive ? DFCS_PUSHED : 0));
  }
  const bool Down = FState == bsDown || FState == bsExclusive;
  // An exclusive button not hovered in flat mode is covered by the checked gradient, one pixel
  // past every edge and with no border.
  if (FState == bsExclusive && !(FFlat && FMouseInControl))
    DrawButtonGradient(C, FColorChecked, FColorCheckedTo, clNone, 16, TRect(-1, -1, FWidth + 1, FHeight + 1), false);
  TRect Content = R;
  // A pressed raised button shifts its content one pixel down and right. A hovered, shaded flat
  // button lifts it one pixel up and left.
  if (!FFlat && Down) OffsetRect(&Content, 1, 1);
  if (FFlat && FMouseInControl && FShaded && FState != bsDown && !Designing) OffsetRect(&Content, -1, -1);
  // The drop-down arrow is a small triangle near the right edge, vertically centred, in the font
  // colour. The content loses DropDownWidth, so the caption avoids the arrow.
  if (FDropDownButton) {
    const int Y = FHeight / 2;
    C->GetPen()->SetColor(FFont->GetColor());
    C->GetBrush()->SetColor(FFont->GetColor());
    C->Polygon(std::vector<TPoint>{TPoint(FWidth - 8, Y - 1), TPoint(FWidth - 4, Y - 1), TPoint(FWidth - 6, Y + 1)});
    Content.right -= DropDownWidth;
  }
  PaintContent(C, Content, Down);
}
