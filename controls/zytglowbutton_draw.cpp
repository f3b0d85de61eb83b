// How a glow button draws (or measures) itself: the two gradient halves,
// the border for its place in a row of buttons, the focus frame, glyph and
// caption by layout, and the drop-down arrow. One GDI+ graphics object per
// call.
#include <algorithm>
#include <cmath>
#include <memory>

#include "controls/gdipimagebytes.h"
#include "controls/zytglowbutton.h"
#include "platform/graphics/graphics_ole.h"

namespace ZytGlowButton {

namespace {

// Painters round halves to even.
int Round(double V) { return static_cast<int>(std::nearbyint(V)); }

ARGB Argb(TColor C) { return ColorToARGB(C); }

// A straight line is drawn as a one-segment path through the same pen.
void Line(TGPGraphics* G, TGPPen* Pen, float X1, float Y1, float X2, float Y2) {
  TGPGraphicsPath path;
  path.AddLine(X1, Y1, X2, Y2);
  G->DrawPath(Pen, &path);
}

// The closed rounded outline of DrawRoundedBorder and DrawFocusBorder.
void RoundedPath(TGPGraphicsPath& P, float x, float y, float w, float h, float r) {
  // d is the corner diameter. Each arc is a quarter of an ellipse in a d×d box, with angles going
  // clockwise from the positive x axis: top-right at 270, bottom-right at 0, bottom-left at 90 and
  // top-left at 180.
  const float d = 2 * r;
  P.AddLine(x + r, y, x + w - d, y);
  P.AddArc(x + w - d, y, d, d, 270, 90);
  P.AddLine(x + w, y + r, x + w, y + h - d);
  P.AddArc(x + w - d, y + h - d, d, d, 0, 90);
  P.AddLine(x + w - d, y + h, x + r, y + h);
  P.AddArc(x, y + h - d, d, d, 90, 90);
  P.AddLine(x, y + h - d, x, y + r);
  P.AddArc(x, y, d, d, 180, 90);
  // Closing the figure joins the last arc back to the start of the top line.
  P.CloseFigure();
}

// Draws the separator on a button's left edge. When lit, it spans the full height in a shade of
// the button colour; otherwise it is a shade of white inset 2 px at the top and bottom.
void LeftSeparator(TGPGraphics* G, TColor Color, int X, int Y, int H, bool Lit) {
  if (Lit) {
    TGPPen pen(Argb(ShadeColor(Color, -5)));
    Line(G, &pen, static_cast<float>(X), static_cast<float>(Y), static_cast<float>(X), static_cast<float>(Y + H));
  } else {
    TGPPen pen(Argb(ShadeColor(clWhite, -10)));
    Line(G, &pen, static_cast<float>(X), static_cast<float>(Y + 2), static_cast<float>(X),
         static_cast<float>(Y + H - 2));
  }
}

// The right edge is a vertical line at X+W in a shade of the border colour, so neighbouring
// buttons in a row read as separated.
void RightEdgeShaded(TGPGraphics* G, TColor Color, int X, int Y, int W, int H) {
  TGPPen pen(Argb(ShadeColor(Color, -5)));
  Line(G, &pen, static_cast<float>(X + W), static_cast<float>(Y), static_cast<float>(X + W),
       static_cast<float>(Y + H));
}

int FontStyleOf(TFont* F) {
  int s = FontStyleRegular;
  if (F->GetStyle().Contains(fsBold)) s |= FontStyleBold;
  if (F->GetStyle().Contains(fsItalic)) s |= FontStyleItalic;
  if (F->GetStyle().Contains(fsUnderline)) s |= FontStyleUnderline;
  return s;
}

// A family by name, "Arial" when GDI+ does not know the name.
std::unique_ptr<TGPFontFamily> FamilyOf(TFont* F) {
  auto family = std::make_unique<TGPFontFamily>(Utf8ToWide(F->GetName()));
  const Status s = family->GetLastStatus();
  // The fallback is decided from the created family's status rather than by checking the name
  // beforehand.
  if (s == FontFamilyNotFound || s == FontStyleNotFound) family = std::make_unique<TGPFontFamily>(u"Arial");
  return family;
}

// The picture's image, decoded by GDI+, with the bytes it came from.
template <class F>
void WithPictureImage(TGDIPPicture* Picture, F Use) {
  // The picture is serialised again on every call. The callback also receives the stream, so
  // DrawPictureStretched can reload the same bytes as a bitmap; the image is only valid inside the
  // callback.
  TMemoryStream bytes;
  Picture->SaveToStream(&bytes);
  WithGPImageBytes(bytes.Memory(), static_cast<std::size_t>(bytes.Size()),
                   [&](TGPImage* image) { Use(image, bytes); });
}

// Draws with the bottom-left pixel's colour keyed out.
void DrawKeyed(TGPGraphics* G, TGPImage* Image, int X, int Y) {
  const int w = static_cast<int>(Image->GetWidth()), h = static_cast<int>(Image->GetHeight());
  // A zero-sized image draws nothing.
  if (w <= 0 || h <= 0) return;
  // The image is first drawn into a fresh bitmap, so the key pixel can be read whatever the
  // image's own pixel format.
  TGPBitmap probe(w, h);
  {
    // The scope ends the probe graphics before the pixel is read, so the drawing has completed.
    TGPGraphics pg(&probe);
    pg.DrawImage(Image, 0, 0);
  }
  ARGB key = 0;
  probe.GetPixel(0, h - 1, key);
  TGPImageAttributes attr;
  // Using the same colour as the low and high key makes only that exact colour transparent.
  attr.SetColorKey(key, key);
  // Drawn at its own size with the key attributes applied.
  G->DrawImage(Image, MakeRect(static_cast<float>(X), static_cast<float>(Y), static_cast<float>(w),
                               static_cast<float>(h)),
               0, 0, static_cast<float>(w), static_cast<float>(h), UnitPixel, &attr);
}

}  // namespace

// ---- Companion routines -------------------------------------------------------------------
void DrawGradientPart(TGPGraphics* G, const TRect& Rect, bool Upper, TGDIPGradient Kind, TColor C1, TColor C2) {
  const int L = Rect.left, T = Rect.top, R = Rect.right, B = Rect.bottom;
  // h2 is half the part's height; only the radial case uses it, to lift the ellipse.
  const int h2 = (B - T) / 2;
  // The fill's size is the right and bottom coordinates: the part past the
  // control's edge is clipped away.
  const TGPRectF fill = MakeRect(static_cast<float>(L), static_cast<float>(T), static_cast<float>(R),
                                 static_cast<float>(B));
  {
    // A solid base in the gradient's outer colour fills the area the radial ellipse leaves out,
    // such as the corners.
    TGPSolidBrush solid(Argb(Upper ? C1 : C2));
    G->FillRectangle(&solid, fill);
  }
  if (Kind == ggRadial) {
    TGPGraphicsPath path;
    // For the upper half the ellipse starts h2−2 above the top. With T=0 and B=20, h2 is 10, so
    // the ellipse spans y from −8 to 12 and its bright centre sits at the top edge.
    path.AddEllipse(static_cast<float>(L), static_cast<float>(Upper ? T - h2 + 2 : T), static_cast<float>(R),
                    static_cast<float>(B));
    TGPPathGradientBrush brush(&path);
    brush.SetCenterPoint(MakePoint(L + (R - L) / 2, Upper ? T : B));
    // The colours are swapped between halves: the upper centre is C2, the lower centre is C1.
    brush.SetCenterColor(Argb(Upper ? C2 : C1));
    const ARGB surround = Argb(Upper ? C1 : C2);
    // A single surround colour applies to the whole outline.
    int count = 1;
    brush.SetSurroundColors(&surround, count);
    G->FillRectangle(&brush, fill);
    return;
  }
  // Any kind other than radial, vertical or forward diagonal gets the backward diagonal mode.
  const LinearGradientMode mode = Kind == ggVertical          ? LinearGradientModeVertical
                                  : Kind == ggDiagonalForward ? LinearGradientModeForwardDiagonal
                                                              : LinearGradientModeBackwardDiagonal;
  // The gradient uses the true width and height, unlike the fill rectangle.
  TGPLinearGradientBrush brush(MakeRect(static_cast<float>(L), static_cast<float>(T), static_cast<float>(R - L),
                                        static_cast<float>(B - T)),
                               Argb(C1), Argb(C2), mode);
  G->FillRectangle(&brush, fill);
}

namespace {

// Radius 0 draws a plain rectangle; any other radius draws the rounded outline from RoundedPath.
void ClosedBorder(TGPGraphics* G, TColor Color, int X, int Y, int W, int H, int Radius, bool Dotted) {
  TGPPen pen(Argb(Color));
  if (Dotted) pen.SetDashStyle(DashStyleDot);
  if (Radius == 0) {
    G->DrawRectangle(&pen, static_cast<float>(X), static_cast<float>(Y), static_cast<float>(W),
                     static_cast<float>(H));
    return;
  }
  TGPGraphicsPath path;
  RoundedPath(path, static_cast<float>(X), static_cast<float>(Y), static_cast<float>(W), static_cast<float>(H),
              static_cast<float>(Radius));
  G->DrawPath(&pen, &path);
}

}  // namespace

void DrawRoundedBorder(TGPGraphics* G, TColor Color, int X, int Y, int W, int H, int Radius) {
  ClosedBorder(G, Color, X, Y, W, H, Radius, false);
}

void DrawFocusBorder(TGPGraphics* G, TColor Color, int X, int Y, int W, int H, int Radius) {
  ClosedBorder(G, Color, X, Y, W, H, Radius, true);
}

// An open path runs from the bottom-right along the bottom, up the left side and back along the
// top. Radius 0 makes d 0, so the lines meet at square corners. The right side comes from
// RightEdgeShaded.
void DrawLeftBorder(TGPGraphics* G, TColor Color, int X, int Y, int W, int H, int Radius) {
  const float x = static_cast<float>(X), y = static_cast<float>(Y), w = static_cast<float>(W),
              h = static_cast<float>(H), r = static_cast<float>(Radius), d = 2 * r;
  TGPPen pen(Argb(Color));
  TGPGraphicsPath path;
  path.AddLine(x + w, y + h, x + r, y + h);
  if (Radius > 0) path.AddArc(x, y + h - d, d, d, 90, 90);
  path.AddLine(x, y + h - d, x, y + r);
  if (Radius > 0) path.AddArc(x, y, d, d, 180, 90);
  path.AddLine(x + r, y, x + w, y);
  G->DrawPath(&pen, &path);
  RightEdgeShaded(G, Color, X, Y, W, H);
}

// Radius is ignored. The top and bottom lines start at X−1, so they overlap the left neighbour's
// edge and the row's outline has no gap.
void DrawMiddleBorder(TGPGraphics* G, TColor Color, int X, int Y, int W, int H, int, bool Lit) {
  TGPPen pen(Argb(Color));
  Line(G, &pen, static_cast<float>(X - 1), static_cast<float>(Y + H), static_cast<float>(X + W),
       static_cast<float>(Y + H));
  Line(G, &pen, static_cast<float>(X - 1), static_cast<float>(Y), static_cast<float>(X + W), static_cast<float>(Y));
  RightEdgeShaded(G, Color, X, Y, W, H);
  LeftSeparator(G, Color, X, Y, H, Lit);
}

// The mirror of DrawLeftBorder: the path runs along the top, down the right side and back along
// the bottom, with the left side drawn as a separator.
void DrawRightBorder(TGPGraphics* G, TColor Color, int X, int Y, int W, int H, int Radius, bool Lit) {
  const float x = static_cast<float>(X), y = static_cast<float>(Y), w = static_cast<float>(W),
              h = static_cast<float>(H), r = static_cast<float>(Radius), d = 2 * r;
  TGPPen pen(Argb(Color));
  TGPGraphicsPath path;
  path.AddLine(x, y, x + w - d, y);
  if (Radius > 0) path.AddArc(x + w - d, y, d, d, 270, 90);
  path.AddLine(x + w, y + r, x + w, y + h - d);
  if (Radius > 0) path.AddArc(x + w - d, y + h - d, d, d, 0, 90);
  path.AddLine(x + w, y + h, x, y + h);
  G->DrawPath(&pen, &path);
  LeftSeparator(G, Color, X, Y, H, Lit);
}

// The arrow is drawn pixel by pixel as a triangle 5, 3 and 1 pixels wide, with light pixels along
// its slanted edges. Pointing down, for example, row y covers x..x+4, row y+1 covers x+1..x+3, and
// row y+2 covers x+2; light pixels sit at (x,y+1), (x+4,y+1), (x+1,y+2), (x+3,y+2) and (x+2,y+3).
// The whole arrow fits in 5×4 pixels.
void DrawDropDownArrow(TCanvas* C, TPoint P, TColor Color, TColor Light, bool Down) {
  const int x = P.x, y = P.y;
  // (along, across) in the arrow's own axes: rows for down, columns for right.
  auto put = [&](int a, int b, TColor c) {
    // When Down is false the coordinates are swapped, so the same shape points right.
    if (Down)
      C->SetPixels(x + a, y + b, c);
    else
      C->SetPixels(x + b, y + a, c);
  };
  for (int i = 0; i <= 4; ++i) put(i, 0, Color);
  for (int i = 1; i <= 3; ++i) put(i, 1, Color);
  put(2, 2, Color);
  put(0, 1, Light);
  put(4, 1, Light);
  put(1, 2, Light);
  put(3, 2, Light);
  put(2, 3, Light);
}

// An empty or null picture draws nothing. One image format is drawn through DrawKeyed and every
// other format as is.
void DrawPicture(TGPGraphics* G, TPoint P, TGDIPPicture* Picture) {
  if (!Picture || Picture->GetEmpty()) return;
  WithPictureImage(Picture, [&](TGPImage* image, TMemoryStream&) {
    if (image->GetFormat() == 2)
      DrawKeyed(G, image, P.x, P.y);
    else
      G->DrawImage(image, P.x, P.y);
  });
}

// For that same format, the bytes are reloaded as a VCL bitmap with automatic transparency and
// stretched by GDI. If the bitmap load throws EInvalidGraphic, GDI+ stretches the image instead.
void DrawPictureStretched(TCanvas* Canvas, TGPGraphics* G, const TRect& R, TGDIPPicture* Picture) {
  if (!Picture || Picture->GetEmpty()) return;
  WithPictureImage(Picture, [&](TGPImage* image, TMemoryStream& bytes) {
    if (image->GetFormat() == 2) {
      TBitmap bmp;
      // SaveToStream left the position at the end, so the stream is rewound before loading.
      bytes.SetPosition(0);
      try {
        bmp.LoadFromStream(&bytes);
      } catch (const EInvalidGraphic&) {
        G->DrawImageRect(image, R.left, R.top, R.Width(), R.Height());
        return;
      }
      bmp.SetTransparentMode(tmAuto);
      bmp.SetTransparent(true);
      // GDI+ may hold pixels back: what it drew goes out before GDI draws.
      G->Flush();
      Canvas->StretchDraw(R, &bmp);
      return;
    }
    G->DrawImageRect(image, R.left, R.top, R.Width(), R.Height());
  });
}

// The list image is rendered onto a bitmap prefilled with a fixed colour, then round-tripped
// through a stream into a TGDIPPicture to get a GDI+ image. DrawKeyed then removes the bottom-left
// pixel's colour, which is the fill wherever the image leaves that pixel uncovered. An
// out-of-range index draws nothing.
void DrawImageListImageKeyed(TGPGraphics* G, TPoint P, TImageList* Images, int Index, bool Enabled) {
  if (!Images || Index < 0 || Index >= Images->GetCount()) return;
  TBitmap bmp;
  bmp.SetSize(Images->GetWidth(), Images->GetHeight());
  bmp.GetCanvas()->GetBrush()->SetColor(static_cast<TColor>(0xFF00FF));
  bmp.GetCanvas()->FillRect(TRect(0, 0, Images->GetWidth(), Images->GetHeight()));
  Images->Draw(bmp.GetCanvas(), 0, 0, Index, Enabled);
  TMemoryStream ms;
  bmp.SaveToStream(&ms);
  TGDIPPicture pic;
  ms.SetPosition(0);
  pic.LoadFromStream(&ms);
  WithPictureImage(&pic, [&](TGPImage* image, TMemoryStream&) { DrawKeyed(G, image, P.x, P.y); });
}

// ---- The button ---------------------------------------------------------------------------
void DrawGlowButton(TCanvas* Canvas, TRect R, TColor CC, TColor CCTo, TColor CCM, TColor CCMTo, TColor BC,
                    TGDIPGradient Gradient, TGDIPGradient GradientMirror, const AnsiString& Caption,
                    const WideString& WideCaption, TFont* AFont, TImageList* Images, int ImageIndex,
                    bool EnabledImage, TButtonLayout Layout, bool DropDownButton, bool DrawDwLine, bool Enabled,
                    bool Focus, TDropDownPosition DropDownPos, TGDIPPicture* Picture, int ForcedGlyphW,
                    int ForcedGlyphH, TAntiAlias AntiAlias, TBitmap* ToolImage, int DropDownPart, bool Transparent,
                    bool InButton, TButtonPosition Position, bool DropDownSplit, bool CanDrawBorder, bool WordWrap,
                    bool Measure, bool Rounded, bool DropDownDown, int Spacing, StringTrimming Trimming,
                    TStrings* Notes, TFont* NotesFont, bool Down, int& ContentW, int& ContentH, TControl* Parent) {
  const int W = R.Width(), H = R.Height();
  // The corner radius is 3 px for rounded buttons and 0 for square ones.
  const int r = Rounded ? 3 : 0;
  // The lower gradient starts at half−1 and is drawn first, and the upper one covers H−half rows
  // over it. With H=21, half is 10, so the upper part covers rows 0 to 11 and the lower part rows
  // 9 to 21.
  const int half = H / 2;
  const bool forced = ForcedGlyphW > 0 && ForcedGlyphH > 0;
  const bool hasNotes = Notes && Notes->GetCount() > 0;

  // 1. The drop-down strip; the content ends where it starts.
  TRect strip = DropDownPos == dpRight ? TRect(W - 14, 0, W, H) : TRect(0, H - 14, W, H);
  TRect content(0, 0, W, H);
  if (DropDownButton) {
    if (DropDownPos == dpRight)
      content.right = W - 14;
    else
      content.bottom = H - 14;
  }
  // Wc and Hc bound the caption layout, so text never runs into the drop-down strip.
  const int Wc = content.Width(), Hc = content.Height();
  // 2.
  if (hasNotes) Layout = blGlyphLeftAdjusted;

  // A single GDI+ object draws on the canvas's DC. Every later GDI drawing on the same DC is
  // preceded by Flush, so GDI+ output lands first.
  auto graphics = std::make_unique<TGPGraphics>(Canvas->GetHandle());
  TGPGraphics* G = graphics.get();

  // 3. Background.
  auto upper = [&](const TRect& Part, TGDIPGradient Kind, TColor C1, TColor C2) {
    DrawGradientPart(G, Part, true, Kind, C1, C2);
  };
  // The lower half always uses GradientMirror, with its colour pair given as (to, from) relative
  // to the upper half.
  auto lower = [&](const TRect& Part, TColor C1, TColor C2) { DrawGradientPart(G, Part, false, GradientMirror, C1, C2); };
  if (!Transparent) {
    if (DropDownButton && DropDownSplit && DrawDwLine) {
      const TColor s1 = ShadeColor(CC, -10), s2 = ShadeColor(CCTo, -10), s3 = ShadeColor(CCM, -10),
                   s4 = ShadeColor(CCMTo, -10);
      // One part keeps the given colours while the other gets them shaded by −10. DropDownPart 2
      // gives the main part the given colours and lets the drop-down part use Gradient instead of
      // radial.
      const bool overPart = DropDownPart == 2;
      // Main part colours, then the drop-down part's.
      const TColor m1 = overPart ? CC : s1, m2 = overPart ? CCTo : s2, m3 = overPart ? CCM : s3,
                   m4 = overPart ? CCMTo : s4;
      const TColor d1 = overPart ? s1 : CC, d2 = overPart ? s2 : CCTo, d3 = overPart ? s3 : CCM,
                   d4 = overPart ? s4 : CCMTo;
      const TGDIPGradient dKind = overPart ? Gradient : ggRadial;
      if (DropDownPos == dpRight) {
        // With the strip on the right, the main area is W−12 wide, and each area gets its own
        // lower and upper halves.
        lower(TRect(0, half - 1, W - 12, H), m4, m3);
        upper(TRect(0, 0, W - 12, H - half), Gradient, m1, m2);
        lower(TRect(W - 12, half - 1, W, H), d4, d3);
        upper(TRect(W - 12, 0, W, H - half), dKind, d1, d2);
      } else {
        // With the strip at the bottom, the main area's H−12 rows are split in halves. For
        // example, H=40 gives m=14, so the lower half covers 13 to 28 and the upper half 0 to 14.
        // The drop-down area gets only one upper fill over its full height.
        const int m = (H - 12) / 2;
        lower(TRect(0, m - 1, W, H - 12), m4, m3);
        upper(TRect(0, 0, W, H - 12 - m), Gradient, m1, m2);
        upper(TRect(0, H - 12, W, H), dKind, d1, d2);
      }
    } else {
      lower(TRect(0, half - 1, W, H), CCMTo, CCM);
      upper(TRect(0, 0, W, H - half), Gradient, CC, CCTo);
    }
  }

  // 4. Border.
  G->SetSmoothingMode(SmoothingModeAntiAlias);
  // A button that is hovered or pressed gets the full-height lit separator.
  const bool lit = InButton || Down;
  if (!Transparent && CanDrawBorder) {
    switch (Position) {
      // W−1 and H−1 keep the 1-px pen inside the control's pixels.
      case bpStandalone: DrawRoundedBorder(G, BC, 0, 0, W - 1, H - 1, r); break;
      case bpLeft: DrawLeftBorder(G, BC, 0, 0, W - 1, H - 1, r); break;
      case bpMiddle: DrawMiddleBorder(G, BC, 0, 0, W - 1, H - 1, r, lit); break;
      case bpRight: DrawRightBorder(G, BC, 0, 0, W - 1, H - 1, r, lit); break;
    }
  }
  // 5. Focus frame.
  if (Focus) {
    // The focus frame is a solid outline 1 px inside the edge, with a dotted one 1 px further in.
    DrawRoundedBorder(G, static_cast<TColor>(0xE4AD89), 1, 1, W - 3, H - 3, r);
    DrawFocusBorder(G, static_cast<TColor>(0x808080), 2, 2, W - 5, H - 5, r);
  }

  // 6. Fonts.
  auto family = FamilyOf(AFont);
  // The font size is taken in points, matching the VCL font size.
  TGPFont font(family.get(), static_cast<float>(AFont->GetSize()), FontStyleOf(AFont), UnitPoint);
  // Notes use the button's font when no notes font is given.
  TFont* nf = NotesFont ? NotesFont : AFont;
  auto notesFamily = FamilyOf(nf);
  TGPFont notesFont(notesFamily.get(), static_cast<float>(nf->GetSize()), FontStyleOf(nf), UnitPoint);

  // 7. Glyph size.
  const bool hasTool = ToolImage && ToolImage->GetWidth() >= 2 && ToolImage->GetHeight() >= 2;
  const bool hasPicture = Picture && !Picture->GetEmpty();
  const bool hasListImage = Images && ImageIndex != -1;
  int Gw = 0, Fh = 0;
  if (hasTool) {
    Gw = ToolImage->GetWidth();
    Fh = ToolImage->GetHeight();
  } else if (hasPicture) {
    Picture->GetImageSizes();
    Gw = Picture->GetWidth();
    Fh = Picture->GetHeight();
  } else if (hasListImage) {
    Gw = Images->GetWidth();
    Fh = Images->GetHeight();
  }
  // The forced size applies only to a tool image or picture; list images keep the list's size.
  if (forced && (hasTool || hasPicture)) {
    Gw = ForcedGlyphW;
    Fh = ForcedGlyphH;
  }
  // glyphW and glyphH are the drawn size, while Gw and Fh grow by Spacing below for layout only.
  const int glyphW = Gw, glyphH = Fh;  // the size drawn
  const bool hasCaption = !Caption.empty() || !WideCaption.empty();
  const bool hasGlyph = Gw > 0 && Fh > 0;
  // Spacing is added only when both a caption and a glyph exist. For example, a 16×16 glyph with
  // Spacing 4 and a left layout gives Gw 20 and Fh 16.
  if (hasCaption && hasGlyph) {
    if (Layout == blGlyphLeft || Layout == blGlyphRight || Layout == blGlyphLeftAdjusted ||
        Layout == blGlyphRightAdjusted)
      Gw += Spacing;
    if (Layout == blGlyphTop || Layout == blGlyphTopAdjusted) Fh += Spacing;
  }
  // Without a caption these values stay the glyph's size alone.
  ContentW = Gw;
  ContentH = Fh;

  int gx = 0, gy = 0;
  int textBottom = 0;
  if (hasCaption) {
    // 8. Caption preparation.
    // Only a lower-case n: a path such as C:\New keeps its backslash.
    AnsiString caption = StringReplace(Caption, "\\n", forced ? " " : "\n\r", rfReplaceAll);
    // A non-empty Caption wins over WideCaption.
    const WideString text = !caption.empty() ? Utf8ToWide(caption) : WideCaption;
    // GDI+ text is used only when anti-aliasing is requested and ZytCanUseGdipText allows it;
    // otherwise GDI's DrawTextA draws the text.
    const bool gdip = AntiAlias != aaNone && ZytCanUseGdipText(Canvas, AFont);

    // 9. Layout rectangle and format.
    const TGPRectF layout = Measure ? MakeRect(0.0f, 0.0f, 4096.0f, 4096.0f)
                                    : MakeRect(0.0f, 0.0f, static_cast<float>(Wc), static_cast<float>(Hc));
    TGPStringFormat format(WordWrap ? 0 : StringFormatFlagsNoWrap, 0);
    ZytGlassButton::AlignCaptionByLayout(format, Layout);
    format.SetHotkeyPrefix(HotkeyPrefixShow);
    format.SetTrimming(Trimming);
    // Disabled text uses a fixed colour instead of the font colour.
    TGPSolidBrush textBrush(Enabled ? Argb(AFont->GetColor()) : Argb(static_cast<TColor>(0x808080)));
    TGPSolidBrush notesBrush(Argb(nf->GetColor()));
    if (AntiAlias == aaClearType)
      G->SetTextRenderingHint(TextRenderingHintClearTypeGridFit);
    else if (AntiAlias == aaAntiAlias)
      G->SetTextRenderingHint(TextRenderingHintAntiAliasGridFit);
    const WideString notesText = hasNotes ? Utf8ToWide(Notes->GetText()) : WideString();
    const AnsiString notesAnsi = hasNotes ? Notes->GetText() : AnsiString();

    // 10. Measuring.
    double x = 0, y = 0, tw = 0, th = 0, nw = 0, nh = 0;
    HDC dc = Canvas->GetHandle();
    if (gdip) {
      TGPRectF box{};
      // The measured box's X and Y reflect the format's alignment within the layout rectangle; X
      // later places the left glyph.
      G->MeasureString(text, -1, &font, layout, &format, box);
      x = box.X;
      y = box.Y;
      tw = box.Width;
      th = box.Height;
      TGPRectF notesRect = layout;
      if (hasGlyph) notesRect.Width -= static_cast<float>(Gw + Spacing);
      if (hasNotes) {
        TGPRectF nbox{};
        G->MeasureString(notesText, -1, &notesFont, notesRect, &format, nbox);
        nw = nbox.Width;
        nh = nbox.Height;
      }
      // textBottom positions the drop-down arrow when the strip is on the right.
      textBottom = Round(y + th);
    } else {
      Canvas->GetFont()->Assign(AFont);
      Canvas->RequireState(false, false, true);
      // Without wrapping, DT_SINGLELINE with DT_CALCRECT widens the right edge to fit the text;
      // with wrapping, the 4096 width bounds the lines. DrawTextA returns the text height.
      RECT m{0, 0, WordWrap ? 4096 : 2, 0};
      const AnsiString a = !caption.empty() ? caption : WideToUtf8(WideCaption);
      th = DrawTextA(dc, a.c_str(), -1, &m, DT_CALCRECT | (WordWrap ? DT_WORDBREAK : DT_SINGLELINE));
      tw = m.right - m.left;
      if (hasNotes) {
        Canvas->GetFont()->Assign(nf);
        Canvas->RequireState(false, false, true);
        RECT n{0, 0, 4096, 0};
        nh = DrawTextA(dc, notesAnsi.c_str(), -1, &n, DT_CALCRECT | DT_WORDBREAK);
        nw = n.right - n.left;
        Canvas->GetFont()->Assign(AFont);
        Canvas->RequireState(false, false, true);
      }
      // On the GDI path only the left and top layouts compute an offset; the others leave x and y
      // at 0.
      if (Layout == blGlyphLeft) x = (Wc - static_cast<int>(tw) - Gw) / 2;
      if (Layout == blGlyphTop) y = (Hc - static_cast<int>(th) - Fh - 2) / 2;
      // This estimates the bottom of vertically centred text. For example, Hc=24 and th=13 give
      // 18.
      textBottom = (Hc + static_cast<int>(th)) / 2;
    }
    // Vertical layouts stack text and glyph. For example, tw=50, th=13, Gw=16, Fh=20 and Spacing 4
    // give ContentW = max(54, 20) = 54 and ContentH = 13+20+4 = 37.
    switch (Layout) {
      case blGlyphTop:
      case blGlyphBottom:
      case blGlyphTopAdjusted:
      case blGlyphBottomAdjusted:
        ContentW = std::max(Round(tw) + Spacing, Gw + Spacing);
        ContentH = Round(th) + Fh + Spacing;
        break;
      default:
        // With notes or GDI+ text, the width is the wider of caption and notes, and the heights of
        // both are stacked.
        if (Layout == blGlyphLeftAdjusted || gdip) {
          ContentW = std::max(Round(nw), Round(tw)) + Gw + Spacing;
          ContentH = std::max(Round(th) + Spacing + Round(nh), Fh + Spacing);
        } else {
          ContentW = Round(tw) + Gw + Spacing;
          ContentH = std::max(Round(th) + Spacing, Fh + Spacing);
        }
        break;
    }

    if (!Measure) {
      // 11. Text rectangle and glyph position.
      double tx = 0, ty = 0, twr = Wc, thr = Hc;
      // cx and cy centre the glyph in the content area and never go negative.
      const int cx = std::max(0, (Wc - Gw) / 2), cy = std::max(0, (Hc - Fh) / 2);
      switch (Layout) {
        case blGlyphLeft:
          tx = Gw + 2;
          twr = Wc - Gw - 2;
          // GDI+ places the glyph half its width left of the measured text start, and never closer
          // than 2 px to the edge. For example, x=30 and Gw=20 give gx=20.
          gx = std::max(2, gdip ? Round(x - Gw / 2) : static_cast<int>(x));
          gy = cy;
          break;
        case blGlyphLeftAdjusted:
          tx = Gw + 2;
          twr = Wc - Gw - 2;
          gx = std::max(2, Round(x - Gw / 2));
          gy = cy;
          break;
        case blGlyphTop:
          ty = Fh;
          thr = Hc - Fh - 2;
          gx = cx;
          // For example, on the GDI+ path Hc=60, Fh=20 and th=14 give Round(24)/2 = 12; GDI
          // subtracts 4 to give 8. The line after keeps at least 2 px.
          gy = std::max(0, Round(Hc - Fh - 2 - th) / 2) - (gdip ? 0 : 4);
          gy = std::max(2, gy);
          break;
        case blGlyphTopAdjusted:
          ty = Fh;
          thr = Hc - Fh - 2;
          gx = cx;
          gy = 2;
          break;
        case blGlyphBottom:
          ty = 2;
          thr = Hc - Fh - 2;
          gx = cx;
          // For example, on the GDI+ path Hc=60, Fh=20 and th=14 give thr=38, then 12+16=28, which
          // is below the cap of Hc−Fh=40.
          gy = std::max(0, Round(thr - th) / 2) + (gdip ? Round(th + 2) : Round(th + 5));
          // Clamped so the glyph stays inside the content area.
          if (gy > Hc - Fh) gy = Hc - Fh - 2;
          break;
        case blGlyphBottomAdjusted:
          ty = 2;
          thr = gdip ? Hc - Fh - 2 : Hc - Fh - 4;
          gx = cx;
          if (gdip) {
            gy = std::max(0, Hc / 2) + Round(th + 2);
            if (gy > Hc - Fh) gy = Hc - Fh - 2;
          } else {
            gy = Hc - Fh - 2;
          }
          break;
        case blGlyphRight:
          tx = 2;
          twr = Wc - Gw - 4;
          // The glyph follows the centred text. For example, Wc=100, Gw=20, tw=40 and Spacing 4
          // give twr=76, then 18+40+4=62, min(62, 78)=62, plus 4 gives 66.
          gx = std::max(0, Round(twr - tw) / 2) + Round(tw) + 4;
          gx = std::min(gx, Wc - Gw - 2) + Spacing;
          gy = cy;
          break;
        case blGlyphRightAdjusted:
          tx = 2;
          twr = Wc - Gw - 4;
          // Right-adjusted layouts pin the glyph to the right edge, shifted by Spacing.
          gx = Wc - Gw - 2 + Spacing;
          gy = cy;
          break;
      }

      if (gdip) {
        // 12.
        if (hasNotes) {
          // With notes, both texts are laid out from the top and the pair is centred by shifting
          // ty. For example, thr=40, th=14 and nh=12 give ty += 7.
          format.SetLineAlignment(StringAlignmentNear);
          ty += (thr - Round(th) - Round(nh)) / 2;
        }
        // The text rectangle is shifted 1 px left of tx.
        G->DrawString(text, -1, &font,
                      MakeRect(static_cast<float>(tx - 1), static_cast<float>(ty), static_cast<float>(twr),
                               static_cast<float>(thr)),
                      &format, &textBrush);
        if (hasNotes) {
          // The notes start below the caption's measured height, in the same rectangle width.
          ty += Round(th);
          G->DrawString(notesText, -1, &notesFont,
                        MakeRect(static_cast<float>(tx - 1), static_cast<float>(ty), static_cast<float>(twr),
                                 static_cast<float>(thr)),
                        &format, &notesBrush);
        }
      } else {
        // 13.
        G->Flush();
        // The GDI text rectangle reuses the same tx, ty, twr and thr, rounded to pixels, after
        // GDI+ output has been flushed to the DC.
        RECT tr{Round(tx), Round(ty), Round(tx) + Round(twr), Round(ty) + Round(thr)};
        Canvas->GetBrush()->SetStyle(bsClear);
        Canvas->GetFont()->Assign(AFont);
        if (!Enabled) Canvas->GetFont()->SetColor(static_cast<TColor>(0x808080));
        Canvas->RequireState(false, true, true);
        UINT flags = WordWrap ? DT_WORDBREAK : DT_SINGLELINE;
        switch (Layout) {
          case blGlyphLeft:
          case blGlyphRight:
          case blGlyphBottom: flags |= DT_CENTER | DT_VCENTER; break;
          case blGlyphTop:
          case blGlyphTopAdjusted: flags |= DT_CENTER; break;
          case blGlyphLeftAdjusted:
            tr.left += 2;
            // With notes, the top is computed so the caption and notes are centred together;
            // otherwise DT_VCENTER centres the single caption.
            if (hasNotes)
              tr.top = (tr.bottom - tr.top - static_cast<int>(th) - static_cast<int>(nh)) / 2;
            else
              flags |= DT_VCENTER;
            break;
          case blGlyphRightAdjusted: flags |= DT_VCENTER | DT_RIGHT; break;
          case blGlyphBottomAdjusted: flags |= DT_CENTER | DT_BOTTOM; break;
        }
        const AnsiString a = !caption.empty() ? caption : WideToUtf8(WideCaption);
        // DT_VCENTER only works for single lines, so wrapped text is measured with DT_CALCRECT and
        // its top is set by hand per layout.
        if (WordWrap && !(Layout == blGlyphLeftAdjusted && hasNotes)) {
          // Measuring a copy leaves tr unchanged for the real draw.
          RECT calc = tr;
          const int h = DrawTextA(dc, a.c_str(), -1, &calc, flags | DT_CALCRECT);
          if (Layout == blGlyphTop)
            tr.top = gy + Fh;
          else if (Layout == blGlyphBottomAdjusted)
            tr.top = tr.bottom - h;
          else if (Layout != blGlyphTopAdjusted)
            tr.top = (tr.bottom - tr.top - h) / 2;
        }
        DrawTextA(dc, a.c_str(), -1, &tr, flags);
        if (hasNotes) {
          Canvas->GetFont()->Assign(nf);
          Canvas->RequireState(false, true, true);
          // The notes rectangle sits directly below the caption, as tall as the measured notes.
          RECT nr{tr.left, tr.top + Round(th), tr.right, tr.top + Round(th) + Round(nh)};
          DrawTextA(dc, notesAnsi.c_str(), -1, &nr, flags);
        }
      }
    }
  }
  // Measuring ends here, with ContentW and ContentH set; no glyph or arrow is drawn.
  if (Measure) return;

  // 14. Glyph.
  if (!hasCaption) {
    // Without a caption the glyph is centred in the button minus 8 px on the drop-down side. For
    // example, W=40, a 16-px glyph and a right strip give gx=(32−16)/2=8.
    const int w = DropDownButton && DropDownPos == dpRight ? W - 8 : W;
    const int h = DropDownButton && DropDownPos == dpBottom ? H - 8 : H;
    gx = std::max(0, (w - glyphW) / 2);
    gy = std::max(0, (h - glyphH) / 2);
  }
  // Tool images are drawn through the canvas, so GDI+ output is flushed first.
  if (hasTool) {
    G->Flush();
    ToolImage->SetTransparent(true);
    if (forced)
      Canvas->StretchDraw(TRect(gx, gy, gx + glyphW, gy + glyphH), ToolImage);
    else
      Canvas->Draw(gx, gy, ToolImage);
  } else if (hasPicture) {
    if (forced)
      DrawPictureStretched(Canvas, G, TRect(gx, gy, gx + glyphW, gy + glyphH), Picture);
    else
      DrawPicture(G, TPoint(gx, gy), Picture);
  } else if (hasListImage) {
    // Only a parent of this class name gets the keyed GDI+ route for list images; every other
    // parent uses the list's own draw after a flush.
    if (Parent && Parent->ClassName() == "TZytQuickAccessToolBar") {
      DrawImageListImageKeyed(G, TPoint(gx, gy), Images, ImageIndex, EnabledImage);
    } else {
      G->Flush();
      Images->Draw(Canvas, gx, gy, ImageIndex, EnabledImage);
    }
  }

  // 15. Drop-down arrow.
  if (DropDownButton) {
    // The arrow is drawn with canvas pixels, so pending GDI+ drawing is flushed first.
    G->Flush();
    Canvas->GetBrush()->SetStyle(bsClear);
    // The split line is drawn in the border colour along the strip's inner edge.
    if (DrawDwLine && DropDownSplit) {
      TGPPen pen(Argb(BC));
      if (DropDownPos == dpBottom)
        Line(G, &pen, static_cast<float>(strip.left), static_cast<float>(strip.top), static_cast<float>(strip.right),
             static_cast<float>(strip.top));
      else
        Line(G, &pen, static_cast<float>(strip.left), static_cast<float>(strip.top), static_cast<float>(strip.left),
             static_cast<float>(strip.bottom));
      G->Flush();
    }
    // The 5-px arrow is centred across the strip; a 14-px strip puts it 4 px in from the strip's
    // left edge.
    const int ax = strip.left + (strip.Width() - 5) / 2;
    // With the strip at the bottom, or with no caption, the arrow is centred in the strip's height
    // plus 1. For example, a 30-px-high right strip gives 13+1=14. Otherwise it is tied to
    // textBottom−8.
    const int ay = DropDownPos == dpBottom || !hasCaption ? strip.top + (strip.Height() - 3) / 2 + 1 : textBottom - 8;
    // DropDownDown selects a downward arrow; false draws it pointing right.
    DrawDropDownArrow(Canvas, TPoint(ax, ay), Enabled ? clBlack : static_cast<TColor>(0x808080), clWhite,
                      DropDownDown);
  }
}

}  // namespace ZytGlowButton
