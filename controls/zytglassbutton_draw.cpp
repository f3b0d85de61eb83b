// How a glass button draws itself: the glass shape through GDI+, then the
// focus outline, the caption and the picture. Every GDI+ object lives for
// one call.
#include <algorithm>
#include <cmath>
#include <memory>

#include "controls/zytglassbutton.h"

namespace ZytGlassButton {

namespace {

// Painters round halves to even.
int Round(double V) { return static_cast<int>(std::nearbyint(V)); }

// A colour drawn with an alpha takes the red, green and blue bytes of the
// value as stored: unlike the opaque outlines, a system colour is not
// resolved here.
ARGB AlphaColor(TColor Color, Byte Alpha) {
  // Only the low three bytes are used, taken as red, green and blue from low to high. For example,
  // Color 0x0000FF with Alpha 127 gives ARGB 0x7FFF0000.
  const auto v = static_cast<COLORREF>(Color);
  return MakeColor(Alpha, GetRValue(v), GetGValue(v), GetBValue(v));
}

// The points are copied into a dynamic array because AddPolygon takes a pointer and a count. The
// polygon is closed and filled as a path, and the path is freed on return.
void FillPolygon(TGPGraphics* G, TGPBrush* Brush, std::initializer_list<TGPPoint> Points) {
  TPointDynArray pts(Points);
  TGPGraphicsPath path;
  path.AddPolygon(pts.data(), static_cast<int>(pts.size()));
  G->FillPath(Brush, &path);
}

// Strokes one segment through a path, so the pen's end cap is applied; the arrow symbols depend on
// this for their anchor heads.
void DrawLine(TGPGraphics* G, TGPPen* Pen, float X1, float Y1, float X2, float Y2) {
  TGPGraphicsPath path;
  path.AddLine(X1, Y1, X2, Y2);
  G->DrawPath(Pen, &path);
}

// Draws a box and a cone as one six-point outline, shifted left by k = w/15, with a pen w/20 wide.
// With w=60 and h=40: k=4 and m=30, so the box runs from x 16 to 26 and y 14 to 26, and the cone
// widens to x 38 over y 10 to 30.
void DrawSpeaker(TGPGraphics* G, int w, int h, ARGB Color, bool Crossed) {
  TGPPen pen(Color, w / 20.0f);
  const int k = w / 15, m = w / 2;
  TPointDynArray pts{{m - w / 6 - k, h / 10 + h / 4}, {m - k, h / 10 + h / 4},          {w / 5 + m - k, h / 4},
                     {w / 5 + m - k, 3 * h / 4},      {m - k, 3 * h / 4 - h / 10},       {m - w / 6 - k, 3 * h / 4 - h / 10}};
  TGPGraphicsPath outline;
  outline.AddPolygon(pts.data(), static_cast<int>(pts.size()));
  G->DrawPath(&pen, &outline);
  // a sets the vertical seam between box and cone: with w=60 and h=40, a=15.5, so the seam at x=26
  // runs from y 15.5 to 24.5.
  const float a = h / 4.0f + h / 10.0f + w / 40.0f;
  DrawLine(G, &pen, w / 2.0f - w / 15.0f, a, w / 2.0f - w / 15.0f, h - a);
  // The cross stroke rises from lower left to upper right. With w=60 and h=40 it runs from (9, 26)
  // to (46, about 14.8); its start x is the rounded value of 8.86.
  if (Crossed)
    DrawLine(G, &pen, static_cast<float>(Round(w / 2.0 - w / 3.5 - w / 15.0)), 3.0f * h / 4 - h / 10.0f,
             w / 2.0f + w / 3.0f - w / 15.0f, h / 4.0f + h / 12.0f + w / 40.0f);
}

// w and h are the button's size less one. Every shape is placed by integer or float fractions of
// them, so a symbol scales with the button; integer divisions truncate.
void DrawSymbol(TGPGraphics* G, TBackGroundSymbol Symbol, int w, int h, ARGB Color) {
  TGPSolidBrush brush(Color);
  TGPPen arrow(Color, h / 4.0f);
  arrow.SetEndCap(LineCapArrowAnchor);
  switch (Symbol) {
    // The arrow pen is h/4 thick with an anchor cap at the end point. With w=80 the left arrow
    // runs from x 64 to x 10.
    case bsArrowLeft: DrawLine(G, &arrow, w - w / 5.0f, h / 2.0f, w / 8.0f, h / 2.0f); break;
    case bsArrowRight: DrawLine(G, &arrow, w / 6.0f, h / 2.0f, w - w / 8.0f, h / 2.0f); break;
    case bsArrowUp: DrawLine(G, &arrow, w / 2.0f, h - h / 5.0f, w / 2.0f, h / 8.0f); break;
    case bsArrowDown: DrawLine(G, &arrow, w / 2.0f, h / 5.0f, w / 2.0f, h - h / 8.0f); break;
    case bsPlay: {
      // The triangle is moved right by w/20. With w=80 and h=40: d=4, giving points (24,10),
      // (64,20) and (24,30).
      const int d = w / 20;
      FillPolygon(G, &brush, {{d + w / 4, h / 4}, {d + w - w / 4, h / 2}, {d + w / 4, h - h / 4}});
      break;
    }
    case bsPause: {
      // Two bars of width bw with a gap of w/20 plus whatever the bar widths leave. With w=80 and
      // h=40: bw=16, and the bars sit at x 20 and x 44, each 20 high from y=10.
      const float bw = (w / 2.0f - w / 10.0f) / 2;
      G->FillRectangle(&brush, w / 4.0f, h / 4.0f, bw, h / 2.0f);
      G->FillRectangle(&brush, w / 2.0f + w / 20.0f, h / 4.0f, bw, h / 2.0f);
      break;
    }
    case bsStop:
      // With w=80 and h=40 the square is placed at (24,12) and is 32 wide and 16 high.
      G->FillRectangle(&brush, w / 4.0f + w / 20.0f, h / 4.0f + h / 20.0f, w / 2.0f - w / 10.0f, h / 2.0f - h / 10.0f);
      break;
    // Two triangles meeting at w/2, followed by a bar w/12 wide that starts at 3w/4.
    case bsFastForward:
      FillPolygon(G, &brush, {{w / 4, h / 4}, {w / 2, h / 2}, {w / 4, h - h / 4}});
      FillPolygon(G, &brush, {{w / 2, h / 4}, {3 * w / 4, h / 2}, {w / 2, h - h / 4}});
      G->FillRectangle(&brush, 3.0f * w / 4, h / 4.0f, w / 12.0f, h / 2.0f);
      break;
    case bsForward: {
      // The same two triangles as fast forward, moved right by w/12 and without the bar.
      const int d = w / 12;
      FillPolygon(G, &brush, {{d + w / 4, h / 4}, {d + w / 2, h / 2}, {d + w / 4, h - h / 4}});
      FillPolygon(G, &brush, {{d + w / 2, h / 4}, {d + 3 * w / 4, h / 2}, {d + w / 2, h - h / 4}});
      break;
    }
    case bsBackward: {
      const int d = w / 12;
      // Mirrors the forward symbol: the points face left and are moved left by w/12.
      FillPolygon(G, &brush, {{w / 4 - d, h / 2}, {w / 2 - d, h / 4}, {w / 2 - d, h - h / 4}});
      FillPolygon(G, &brush, {{w / 2 - d, h / 2}, {3 * w / 4 - d, h / 4}, {3 * w / 4 - d, h - h / 4}});
      break;
    }
    case bsFastBackward:
      FillPolygon(G, &brush, {{w / 4, h / 2}, {w / 2, h / 4}, {w / 2, h - h / 4}});
      FillPolygon(G, &brush, {{w / 2, h / 2}, {3 * w / 4, h / 4}, {3 * w / 4, h - h / 4}});
      // The bar is w/12 wide and ends where the first triangle begins, at w/4.
      G->FillRectangle(&brush, w / 4.0f - w / 12.0f, h / 4.0f, w / 12.0f, h / 2.0f);
      break;
    case bsSpeaker: DrawSpeaker(G, w, h, Color, false); break;
    case bsNoSpeaker: DrawSpeaker(G, w, h, Color, true); break;
    case bsRecord: {
      // A circle half the smaller side across, centred. With w=80 and h=40: d=20, placed at
      // (30,10).
      const float d = std::min(w, h) / 2.0f;
      TGPGraphicsPath circle;
      circle.AddEllipse((w - d) / 2, (h - d) / 2, d, d);
      G->FillPath(&brush, &circle);
      break;
    }
    // Nothing is drawn, although DrawButtonBackground already skips this case.
    case bsNone: break;
  }
}

}  // namespace

// ---- Shapes -----------------------------------------------------------------------------
TGPGraphicsPath* CreateRoundRectPath(float X, float Y, float W, float H, float R) {
  // Each corner is a 90-degree arc in a 2R square, joined by straight edges. With X=1, Y=1, W=97
  // and R=4, the first arc's box is (1,1,8,8) and the top edge runs from x 5 to 94.
  auto* p = new TGPGraphicsPath;
  p->AddArc(X, Y, 2 * R, 2 * R, 180, 90);
  p->AddLine(X + R, Y, X + W - R, Y);
  p->AddArc(X + W - 2 * R, Y, 2 * R, 2 * R, 270, 90);
  p->AddLine(X + W, Y + R, X + W, Y + H - R);
  p->AddArc(X + W - 2 * R, Y + H - 2 * R, 2 * R, 2 * R, 0, 90);
  p->AddLine(X + W - R, Y + H, X + R, Y + H);
  p->AddArc(X, Y + H - 2 * R, 2 * R, 2 * R, 90, 90);
  p->AddLine(X, Y + H - R, X, Y + R);
  p->CloseFigure();
  return p;
}

// Only the two top corners are rounded; the bottom edge is square because the shine filled with
// this path ends halfway down the body.
TGPGraphicsPath* CreateTopRoundRectPath(float X, float Y, float W, float H, float R) {
  auto* p = new TGPGraphicsPath;
  p->AddArc(X, Y, 2 * R, 2 * R, 180, 90);
  p->AddLine(X + R, Y, X + W - R, Y);
  p->AddArc(X + W - 2 * R, Y, 2 * R, 2 * R, 270, 90);
  p->AddLine(X + W, Y + R, X + W, Y + H);
  p->AddLine(X + W, Y + H, X, Y + H);
  p->AddLine(X, Y + H, X, Y + R);
  p->CloseFigure();
  return p;
}

// For bdRight, the left edge is a five-point curve that bows inward, and the right end is a half
// circle of diameter h. With H=28 the curve goes through x offsets 0, 4, 6, 4, 0 at y offsets 0,
// 7, 14, 21, 28.
TGPGraphicsPath* CreateCurvedPath(int X, int Y, int W, int H, TButtonDirection Direction) {
  auto* p = new TGPGraphicsPath;
  const float x = static_cast<float>(X), y = static_cast<float>(Y), w = static_cast<float>(W), h = static_cast<float>(H);
  if (Direction == bdRight) {
    TPointDynArray pts{{X, Y},
                       {X + H / 6, Y + H / 4},
                       {Round(X + H / 4.85), Y + H / 2},
                       {X + H / 6, Y + 3 * H / 4},
                       {X, Y + H}};
    p->AddCurve(pts.data(), static_cast<int>(pts.size()));
    p->AddLine(x, y + h, x + w - h, y + h);
    p->AddArc(x + w - h, y, h, h, 90, -180);
    p->AddLine(x + w - h, y, x, y);
  } else {
    // For bdLeft the half circle is on the left, and the right edge bows inward by H/4.7 rather
    // than H/4.85.
    p->AddArc(x, y, h, h, 90, 180);
    p->AddLine(x + h, y, x + w, y);
    TPointDynArray pts{{X + W, Y},
                       {X + W - H / 6, Y + H / 4},
                       {Round(X + W - H / 4.7), Y + H / 2},
                       {X + W - H / 6, Y + 3 * H / 4},
                       {X + W, Y + H}};
    p->AddCurve(pts.data(), static_cast<int>(pts.size()));
    p->AddLine(x + h, y + h, x + w, y + h);
  }
  p->CloseFigure();
  return p;
}

// The shine's left edge is a three-point curve that ends at H/2.35 along the bottom, and its right
// end is a quarter circle of radius h that rises from the bottom-right corner to the top. With
// H=14 the curve passes (X+4, Y+7) and ends at (X+6, Y+14).
TGPGraphicsPath* CreateCurvedShinePath(int X, int Y, int W, int H, TButtonDirection Direction) {
  auto* p = new TGPGraphicsPath;
  const float x = static_cast<float>(X), y = static_cast<float>(Y), w = static_cast<float>(W), h = static_cast<float>(H);
  if (Direction == bdRight) {
    const TGPPoint last{Round(X + H / 2.35), Y + H};
    TPointDynArray pts{{X, Y}, {X + H / 3, Y + H / 2}, last};
    p->AddCurve(pts.data(), static_cast<int>(pts.size()));
    p->AddLine(static_cast<float>(last.X), static_cast<float>(last.Y), x + w - h, y + h);
    p->AddArc(x + w - 2 * h, y, 2 * h, 2 * h, 0, -90);
  } else {
    // For bdLeft a quarter circle of radius h forms the upper-left corner, and the curve forms the
    // right edge.
    p->AddArc(x, y, 2 * h, 2 * h, 180, 90);
    p->AddLine(x + h, y, x + w, y);
    TPointDynArray pts{{X + W, Y}, {X + W - H / 3, Y + H / 2}, {Round(X + W - H / 2.35), Y + H}};
    p->AddCurve(pts.data(), static_cast<int>(pts.size()));
  }
  p->CloseFigure();
  return p;
}

// The given box is stretched 1.7 times wide and 2.3 times high and moved left and up.
// DrawButtonBackground passes (1,1,W-3,H-3): with W=100 and H=30 the ellipse spans x -32.6 to
// 130.6 and y -2.9 to 56.9, so its centre (49,27) lies near the bottom middle and the glow rises
// from there.
TGPGraphicsPath* CreateGlowEllipsePath(float Left, float Top, float Right, float Bottom) {
  float x = Left, y = Top, w = Right - Left, h = Bottom - Top;
  x -= 0.35f * w;
  y -= 0.15f * h;
  w *= 1.7f;
  h *= 2.3f;
  auto* p = new TGPGraphicsPath;
  p->AddEllipse(x, y, w, h);
  p->CloseFigure();
  return p;
}

// A one-pixel outline whose colour goes through ColorToARGB. The path is freed when the unique_ptr
// leaves scope.
void DrawRoundRect(TGPGraphics* Graphics, float X, float Y, float W, float H, float R, TColor Color) {
  std::unique_ptr<TGPGraphicsPath> path(CreateRoundRectPath(X, Y, W, H, R));
  TGPPen pen(ColorToARGB(Color), 1);
  Graphics->DrawPath(&pen, path.get());
}

void DrawCurvedRect(TGPGraphics* Graphics, int X, int Y, int W, int H, TButtonDirection Direction, TColor Color) {
  std::unique_ptr<TGPGraphicsPath> path(CreateCurvedPath(X, Y, W, H, Direction));
  TGPPen pen(ColorToARGB(Color), 1);
  Graphics->DrawPath(&pen, path.get());
}

// ---- The button -------------------------------------------------------------------------
void TZytCustomGlassButton::DrawButton(TCanvas* ACanvas) {
  // A picture variant is used only when it is non-empty. The order of choice is disabled, then
  // down (pressed with the mouse inside, or Down), then hot, then the normal picture.
  const TRect r(0, 0, GetWidth(), GetHeight());
  TGDIPPicture* pic = FIPicture;
  if (!GetEnabled() && !FIPictureDisabled->GetEmpty())
    pic = FIPictureDisabled;
  else if (((FPressed && FMouseInside) || FDown) && !FIPictureDown->GetEmpty())
    pic = FIPictureDown;
  else if (FMouseInside && !FIPictureHot->GetEmpty())
    pic = FIPictureHot;

  auto graphics = std::make_unique<TGPGraphics>(ACanvas->GetHandle());
  graphics->SetSmoothingMode(SmoothingModeAntiAlias);
  // The glass is drawn first, so the caption and picture are painted over it.
  DrawButtonBackground(graphics.get());
  // The focus outline is drawn only while the window handle exists and has keyboard focus, and
  // ShowFocusRect is set.
  const bool focused = HandleAllocated() && GetFocus() == FHandle && FShowFocusRect;
  DrawPictureAndCaption(ACanvas, r, GetCaption(), focused, pic);
}

void TZytCustomGlassButton::DrawButtonBackground(TGPGraphics* G) {
  // Drawing order: outer border at W-1 by H-1, translucent body inset by one, glow, shine, symbol,
  // and last the inner border over the fills. With W=100 the outer border spans x 0 to 99 and the
  // inner border x 1 to 98.
  const int W = GetWidth(), H = GetHeight();
  const bool curved = FButtonShape == btsCurvedRectangle;
  if (curved)
    DrawCurvedRect(G, 0, 0, W - 1, H - 1, FButtonDirection, FOuterBorderColor);
  else
    DrawRoundRect(G, 0, 0, W - 1, H - 1, FCornerRadius, FOuterBorderColor);

  // Each call returns a new body path, because the fill and the clip region each take their own.
  auto bodyPath = [&] {
    return std::unique_ptr<TGPGraphicsPath>(curved ? CreateCurvedPath(1, 1, W - 3, H - 3, FButtonDirection)
                                                   : CreateRoundRectPath(1, 1, W - 3, H - 3, FCornerRadius));
  };
  {
    auto body = bodyPath();
    // An alpha of 127 out of 255 lets the parent's background show through about half.
    TGPSolidBrush brush(AlphaColor(FBackColor, 127));
    G->FillPath(&brush, body.get());
  }

  // The glow is clipped to the body, so the oversized ellipse paints only inside the button.
  // Resetting the clip afterwards keeps the shine and borders from being cut. The glow fades from
  // alpha 173 at the centre to 0 at the ellipse edge.
  if (FPressed || FDown || FState == absDown || FState == absExclusive) {
    auto body = bodyPath();
    TGPRegion clip(body.get());
    G->SetClip(&clip, CombineModeReplace);
    std::unique_ptr<TGPGraphicsPath> ellipse(CreateGlowEllipsePath(1, 1, W - 3, H - 3));
    TGPPathGradientBrush glow(ellipse.get());
    glow.SetCenterColor(AlphaColor(FGlowColor, 173));
    const ARGB surround = AlphaColor(FGlowColor, 0);
    // A single surround colour is passed, so the whole edge of the ellipse shares it.
    int count = 1;
    glow.SetSurroundColors(&surround, count);
    G->FillPath(&glow, ellipse.get());
    G->ResetClip();
  }

  // A button lower than 3 pixels has no room for a shine.
  const int s = H >= 3 ? (H - 3) / 2 : 0;
  // With H=30: s=13, so the shine is 14 high from y=1 and covers the body's upper half. Its
  // gradient runs vertically from alpha 153 at the top to 51.
  if (W - 3 > 0 && s > 0) {
    std::unique_ptr<TGPGraphicsPath> shine(curved ? CreateCurvedShinePath(1, 1, W - 3, s + 1, FButtonDirection)
                                                  : CreateTopRoundRectPath(1, 1, W - 3, s + 1, FCornerRadius));
    TGPLinearGradientBrush brush(MakeRect(1, 1, W - 4.0f, s + 1.0f), AlphaColor(FShineColor, 153),
                                 AlphaColor(FShineColor, 51), LinearGradientModeVertical);
    G->FillPath(&brush, shine.get());
  }

  // The symbol is laid out on W-1 by H-1 and drawn at alpha 160.
  if (FBackGroundSymbolColor != clNone && FBackGroundSymbol != bsNone)
    DrawSymbol(G, FBackGroundSymbol, W - 1, H - 1, AlphaColor(FBackGroundSymbolColor, 160));

  if (curved)
    DrawCurvedRect(G, 1, 1, W - 3, H - 3, FButtonDirection, FInnerBorderColor);
  else
    DrawRoundRect(G, 1, 1, W - 3, H - 3, FCornerRadius, FInnerBorderColor);
}

void AlignCaptionByLayout(TGPStringFormat& Format, TButtonLayout Layout) {
  // The horizontal and vertical alignments are set separately. For example, blGlyphTopAdjusted
  // centres the text across and puts it at the top.
  Format.SetAlignment(Layout == blGlyphLeftAdjusted    ? StringAlignmentNear
                      : Layout == blGlyphRightAdjusted ? StringAlignmentFar
                                                       : StringAlignmentCenter);
  Format.SetLineAlignment(Layout == blGlyphTopAdjusted      ? StringAlignmentNear
                          : Layout == blGlyphBottomAdjusted ? StringAlignmentFar
                                                            : StringAlignmentCenter);
}

void TZytCustomGlassButton::DrawPictureAndCaption(TCanvas* ACanvas, const TRect& R, const AnsiString& ACaption,
                                                  bool Focused, TGDIPPicture* Picture) {
  const int W = R.Width(), H = R.Height();
  const bool curved = FButtonShape == btsCurvedRectangle;
  // With the caption hidden, the picture is centred in the whole button.
  AnsiString caption = FShowCaption ? ACaption : AnsiString();
  auto graphics = std::make_unique<TGPGraphics>(ACanvas->GetHandle());
  graphics->SetSmoothingMode(SmoothingModeAntiAlias);

  // The grey outline sits inside the borders. On a rounded shape its radius is reduced by 2 so the
  // corners follow the border.
  if (Focused) {
    if (curved)
      DrawCurvedRect(graphics.get(), 6, 5, W - 12, H - 10, FButtonDirection, static_cast<TColor>(0x808080));
    else
      DrawRoundRect(graphics.get(), 4, 4, W - 8, H - 8, FCornerRadius - 2, static_cast<TColor>(0x808080));
  }

  TFont* font = GetFont();
  TGPFontFamily family(Utf8ToWide(font->GetName()));
  // Only bold, italic and underline are carried over to the GDI+ font style.
  int style = 0;
  if (font->GetStyle().Contains(fsBold)) style |= FontStyleBold;
  if (font->GetStyle().Contains(fsItalic)) style |= FontStyleItalic;
  if (font->GetStyle().Contains(fsUnderline)) style |= FontStyleUnderline;

  int pw = 0, ph = 0;
  if (Picture && !Picture->GetEmpty()) {
    Picture->GetImageSizes();
    pw = Picture->GetWidth();
    ph = Picture->GetHeight();
  }
  // Adds a 2-pixel gap between the picture and the caption.
  if (!caption.empty() && pw > 0) pw += 2;

  int pX = 0, pY = 0;
  if (!caption.empty()) {
    // A literal backslash followed by n in the caption becomes a line break, in any letter case.
    caption = StringReplace(caption, "\\n", "\n\r", rfReplaceAll | rfIgnoreCase);
    // Text goes through GDI+ only when ZytCanUseGdipText allows it for this canvas and font and
    // anti-aliasing is on; otherwise it is measured and drawn with DrawTextA.
    const bool gdip = ZytCanUseGdipText(ACanvas, font) && FAntiAlias != aaNone;
    TGPFont gpFont(&family, static_cast<float>(font->GetSize()), style, UnitPoint);
    double tX = 0, tY = 0, tW = W, tH = H;
    TGPStringFormat format(0, 0);
    AlignCaptionByLayout(format, FLayout);
    format.SetHotkeyPrefix(HotkeyPrefixShow);
    format.SetTrimming(StringTrimmingNone);
    // Disabled text is drawn in the fixed colour 0x808080 instead of the font colour.
    TGPSolidBrush textBrush(GetEnabled() ? ColorToARGB(font->GetColor()) : ColorToARGB(static_cast<TColor>(0x808080)));
    if (FAntiAlias == aaClearType)
      graphics->SetTextRenderingHint(TextRenderingHintClearTypeGridFit);
    else if (FAntiAlias == aaAntiAlias)
      graphics->SetTextRenderingHint(TextRenderingHintAntiAlias);

    const WideString wide = Utf8ToWide(caption);
    // The measured text's left, width and height (its top places nothing).
    double tx = 0, tw = 0, th = 0;
    // The measurement uses the whole button and the layout's alignment, so box.X is already the
    // left of the aligned text.
    if (gdip) {
      TGPRectF box{};
      graphics->MeasureString(wide, -1, &gpFont, MakeRect(0, 0, static_cast<float>(W), static_cast<float>(H)), &format,
                              box);
      tx = box.X;
      tw = box.Width;
      th = box.Height;
    } else {
      ACanvas->GetFont()->Assign(font);
      ACanvas->RequireState(false, false, true);
      RECT m{0, 0, 0, 0};
      // DrawTextA with DT_CALCRECT returns the single-line height and widens m to the text width.
      // For blGlyphLeft, tx centres text and picture together: with W=100, tw=40 and pw=18, tx=21.
      th = DrawTextA(ACanvas->GetHandle(), caption.c_str(), -1, &m, DT_CALCRECT | DT_SINGLELINE);
      tw = m.right - m.left;
      if (FLayout == blGlyphLeft) tx = (W - static_cast<int>(tw) - pw) / 2;
    }

    switch (FLayout) {
      case blGlyphLeft:
        // In GDI+ mode the text is centred in the space after the picture, and the picture sits
        // pw/2 left of the measured text. With W=100, pw=18 and tw=40: tx=30, so pX=21 and the
        // text starts at 40.
        tX = gdip ? pw + 2 : tx + pw;
        tW = W - pw - 2;
        pX = std::max(2, gdip ? Round(tx - pw / 2) : static_cast<int>(tx));
        pY = std::max(0, (H - ph) / 2);
        break;
      case blGlyphTop:
        tY = ph;
        tH = H - ph - 2;
        pX = std::max(0, (W - pw) / 2);
        // In effect, half the free text height, less 4 under GDI. With H=60, ph=16 and th=14 under
        // GDI+: tH=42 and pY=14, so the picture ends at 30, where the centred text starts.
        pY = static_cast<int>(tY) + std::max(0, Round(tH - th) / 2) - ph - (gdip ? 0 : 4);
        pY = std::max(2, pY);
        break;
      case blGlyphRight:
        tX = 2;
        tW = W - pw - 4;
        // The picture goes 4 pixels after the centred text. With W=100, pw=18 and tw=40: tW=78 and
        // pX=63, so the text ends at 61.
        pX = std::max(0, Round(tW - tw) / 2) + Round(tw) + 4;
        if (W - pw < pX) pX = W - pw - 2;
        pY = std::max(0, (H - ph) / 2);
        break;
      case blGlyphBottom:
        tY = 2;
        tH = H - ph - 2;
        pX = std::max(0, (W - pw) / 2);
        // The picture goes below the centred text. With H=60, ph=16 and th=14 under GDI+: pY=30,
        // so the text spans 16 to 30 and the picture 30 to 46.
        pY = std::max(0, Round(tH - th) / 2) + (gdip ? Round(th + 2) : Round(th + 5));
        if (H - ph < pY) pY = H - ph - 2;
        break;
      case blGlyphLeftAdjusted:
        // A curved shape moves the text a further H/4 right whatever its direction. With H=28 and
        // pw=18: tX=27 and pX=9.
        tX = pw + 2 + (curved ? H / 4 : 0);
        tW = W - pw - 2;
        pX = std::max(2, Round(tX - pw));
        pY = std::max(0, (H - ph) / 2);
        break;
      case blGlyphRightAdjusted:
        tX = 2;
        tW = W - pw - 4 - (curved ? H / 4 : 0);
        // The picture sits 2 pixels from the right edge, or H/4 further in on a curved shape.
        pX = W - pw - 2 - (curved ? H / 4 : 0);
        pY = std::max(0, (H - ph) / 2);
        break;
      case blGlyphTopAdjusted:
        tY = ph;
        tH = H - ph - 2;
        pX = std::max(0, (W - pw) / 2);
        pY = 2;
        break;
      case blGlyphBottomAdjusted:
        tY = 2;
        tH = gdip ? H - ph - 2 : H - ph - 4;
        pX = std::max(0, (W - pw) / 2);
        if (gdip) {
          // Under GDI+ the picture starts at mid-height plus the text height plus 2, limited so it
          // stays inside the button.
          pY = H / 2 + Round(th + 2);
          if (H - ph < pY) pY = H - ph - 2;
        } else {
          pY = H - ph - 2;
        }
        break;
    }

    if (gdip) {
      graphics->DrawString(wide, -1, &gpFont,
                           MakeRect(static_cast<float>(tX), static_cast<float>(tY), static_cast<float>(tW),
                                    static_cast<float>(tH)),
                           &format, &textBrush);
    } else {
      RECT tr{Round(tX), Round(tY), Round(tX) + Round(tW), Round(tY) + Round(tH)};
      // A clear brush keeps DrawTextA from filling a box behind the text over the glass.
      ACanvas->GetBrush()->SetStyle(bsClear);
      ACanvas->RequireState(false, true, true);
      UINT flags = 0;
      switch (FLayout) {
        case blGlyphLeft: flags = DT_VCENTER; break;
        case blGlyphTop:
        case blGlyphRight:
        case blGlyphBottom: flags = DT_VCENTER | DT_CENTER; break;
        case blGlyphLeftAdjusted:
          flags = DT_VCENTER;
          tr.left += 2;
          break;
        case blGlyphRightAdjusted: flags = DT_VCENTER | DT_RIGHT; break;
        case blGlyphTopAdjusted: flags = DT_CENTER; break;
        case blGlyphBottomAdjusted: flags = DT_CENTER | DT_BOTTOM; break;
      }
      RECT calc = tr;
      // The measuring pass works on a copy, because DT_CALCRECT overwrites the rectangle it is
      // given; the text height is returned in th2.
      const int th2 = DrawTextA(ACanvas->GetHandle(), caption.c_str(), -1, &calc, flags | DT_CALCRECT);
      // blGlyphTop centres the text in the space below the picture, and bottom-adjusted puts the
      // text th2 above the bottom. The remaining layouts except top-adjusted set the top to half
      // the free height: with tr 0 to 30 and th2=13, the top becomes 8.
      if (FLayout == blGlyphTop)
        tr.top = (pY + ph) + (tr.bottom - (pY + ph) - th2) / 2;
      else if (FLayout == blGlyphBottomAdjusted)
        tr.top = tr.bottom - th2;
      else if (FLayout != blGlyphTopAdjusted)
        tr.top = (tr.bottom - tr.top - th2) / 2;
      DrawTextA(ACanvas->GetHandle(), caption.c_str(), -1, &tr, flags);
    }
  }

  // The picture is drawn after the text, at the position worked out above, or centred when there
  // is no caption.
  if (Picture && !Picture->GetEmpty()) {
    if (!caption.empty())
      ACanvas->Draw(pX, pY, Picture);
    else
      ACanvas->Draw(std::max(0, (W - pw) / 2), std::max(0, (H - ph) / 2), Picture);
  }
  ACanvas->GetBrush()->SetStyle(bsClear);
}

}  // namespace ZytGlassButton
