// The drawing surface of a context: the logical-to-device mapping, clip
// rectangles, pixel fills with pen modes and brushes, the QPainter used for
// curves and rotated text, and the call recorder's log.
#include <QImage>
#include <QPainter>
#include <QRawFont>
#include <QRegion>

#include <algorithm>
#include <atomic>
#include <cmath>

#include "platform/graphics/gdi_internal.h"
#include "platform/graphics/gdi_vector.h"

namespace gdi {

// ---- Mapping --------------------------------------------------------------
namespace {
// Device pixels per logical unit for the fixed mapping modes at the
// device's pixels per inch.
double FixedScale(int mode, double dpi) {
  // Example: MM_LOMETRIC units are 0.1 mm, 254 to the inch, so at 96 dpi one unit is 96 / 254 ≈
  // 0.378 pixels. MM_TEXT and unlisted modes get 1.0.
  switch (mode) {
    case MM_LOMETRIC: return dpi / 254.0;
    case MM_HIMETRIC: return dpi / 2540.0;
    case MM_LOENGLISH: return dpi / 100.0;
    case MM_HIENGLISH: return dpi / 1000.0;
    case MM_TWIPS: return dpi / 1440.0;
    default: return 1.0;
  }
}

// std::lround without the library call, for the sizes coordinates have
// (every drawing call maps its points): halves go away from zero.
long RoundHalfAway(double v) {
  // Magnitudes of 2^52 and above, and NaN, take the library call; at that size a double has no
  // fraction left to round.
  if (!(std::fabs(v) < 0x1p52)) return std::lround(v);
  const long whole = static_cast<long>(v);              // towards zero
  const double rest = v - static_cast<double>(whole);  // exact below 2^52
  // Examples: 2.5 gives whole 2, rest 0.5, result 3; -2.5 gives whole -2, rest -0.5, result -3;
  // 2.4 stays 2.
  return rest >= 0.5 ? whole + 1 : rest <= -0.5 ? whole - 1 : whole;
}
}  // namespace

// Refreshes dc->Scales from the current state and returns it. The variable modes scale by viewport
// extent over window extent, and a zero window extent gives 1.0; for example, window 1000 and
// viewport 500 give 0.5. MM_TEXT gets 1 on both axes.
const HDC__::TMapScales& FindScales(HDC dc) {
  const TDCState& s = dc->S;
  HDC__::TMapScales& m = dc->Scales;
  m.Mode = s.MapMode;
  m.DpiX = dc->DpiX;
  m.DpiY = dc->DpiY;
  m.WinExt = s.WinExt;
  m.VpExt = s.VpExt;
  if (s.MapMode == MM_ISOTROPIC || s.MapMode == MM_ANISOTROPIC) {
    m.X = s.WinExt.cx ? static_cast<double>(s.VpExt.cx) / s.WinExt.cx : 1.0;
    m.Y = s.WinExt.cy ? static_cast<double>(s.VpExt.cy) / s.WinExt.cy : 1.0;
  } else {
    m.X = FixedScale(s.MapMode, dc->DpiX);
    // The metric and English modes have y growing upwards.
    m.Y = s.MapMode == MM_TEXT ? 1.0 : -FixedScale(s.MapMode, dc->DpiY);
  }
  return m;
}
POINT ToDev(HDC dc, int x, int y) {
  const TDCState& s = dc->S;
  if (s.MapMode == MM_TEXT)
    return POINT{x - s.WinOrg.x + s.VpOrg.x, y - s.WinOrg.y + s.VpOrg.y};
  const HDC__::TMapScales& m = Scales(dc);
  // Example: MM_LOMETRIC at 96 dpi with zero origins maps (100, 100) to (38, -38), since 37.8
  // rounds to 38 and -37.8 to -38.
  return POINT{static_cast<LONG>(RoundHalfAway((x - s.WinOrg.x) * m.X)) + s.VpOrg.x,
               static_cast<LONG>(RoundHalfAway((y - s.WinOrg.y) * m.Y)) + s.VpOrg.y};
}
RECT ToDev(HDC dc, const RECT& r) {
  POINT a = ToDev(dc, r.left, r.top);
  POINT b = ToDev(dc, r.right, r.bottom);
  // The corners are reordered because a negative scale, such as the fixed modes' y, swaps top and
  // bottom.
  return RECT{std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)};
}
POINT ToLog(HDC dc, int x, int y) {
  const TDCState& s = dc->S;
  if (s.MapMode == MM_TEXT)
    return POINT{x - s.VpOrg.x + s.WinOrg.x, y - s.VpOrg.y + s.WinOrg.y};
  // Inverts ToDev: offsets from the viewport origin are divided by the scales and rounded half
  // away from zero.
  return POINT{static_cast<LONG>(RoundHalfAway((x - s.VpOrg.x) / ScaleX(dc))) + s.WinOrg.x,
               static_cast<LONG>(RoundHalfAway((y - s.VpOrg.y) / ScaleY(dc))) + s.WinOrg.y};
}

RECT Bounds(HDC dc) {
  if (dc->Vector) return VectorBounds(dc);
  HBITMAP b = dc->S.Bitmap;
  return b ? RECT{0, 0, b->Width, b->Height} : RECT{};
}

const std::vector<RECT>& ClipRects(HDC dc) {
  // The cache stays valid while neither the clip id nor the selected bitmap's serial changes.
  // Keying on the serial rather than the address catches a new bitmap at a reused address.
  std::uint64_t bmp = dc->S.Bitmap ? dc->S.Bitmap->Serial : 0;
  if (dc->ClipCacheId == dc->S.ClipId && dc->ClipCacheBitmap == bmp) return dc->ClipCache;
  RECT bounds = Bounds(dc);
  std::vector<RECT>& out = dc->ClipCache;
  out.clear();
  dc->ClipCacheId = dc->S.ClipId;
  dc->ClipCacheBitmap = bmp;
  // With no clip region, the whole surface is one rectangle, or none when it is empty.
  if (!dc->S.Clip) {
    if (!IsRectEmpty(&bounds)) out.push_back(bounds);
    return out;
  }
  for (const QRect& q : *dc->S.Clip) {
    // QRect's right and bottom are inclusive, hence the + 1 to get exclusive RECT edges.
    RECT r{q.left(), q.top(), q.right() + 1, q.bottom() + 1}, c;
    if (IntersectRect(&c, &r, &bounds)) out.push_back(c);
  }
  return out;
}

std::uint32_t DevColor(HDC dc, COLORREF c) {
  // COLORREF keeps red in its low byte; the device pixel is opaque 0xAARRGGBB.
  std::uint32_t px = 0xFF000000u | (GetRValue(c) << 16) | (GetGValue(c) << 8) | GetBValue(c);
  if (dc->S.Bitmap && dc->S.Bitmap->Mono && !dc->Vector) {
    // Monochrome: white only for colours brighter than mid-grey.
    int lum = GetRValue(c) + GetGValue(c) + GetBValue(c);
    // Example: RGB(128, 128, 128) sums to 384 and turns white; RGB(127, 127, 127) sums to 381 and
    // turns black.
    px = lum >= 384 ? 0xFFFFFFFFu : 0xFF000000u;
  }
  return px;
}

std::uint32_t ApplyRop2(int rop2, std::uint32_t p, std::uint32_t d) {
  std::uint32_t r;
  // The operators act on all 32 bits, and the result is masked to colour and forced opaque. For
  // R2_XORPEN, a white pen 0xFFFFFFFF on black 0xFF000000 gives 0x00FFFFFF, stored as opaque
  // white. Unlisted codes, R2_COPYPEN among them, copy the pen.
  switch (rop2) {
    case R2_BLACK: r = 0; break;
    case R2_NOTMERGEPEN: r = ~(p | d); break;
    case R2_MASKNOTPEN: r = ~p & d; break;
    case R2_NOTCOPYPEN: r = ~p; break;
    case R2_MASKPENNOT: r = p & ~d; break;
    case R2_NOT: r = ~d; break;
    case R2_XORPEN: r = p ^ d; break;
    case R2_NOTMASKPEN: r = ~(p & d); break;
    case R2_MASKPEN: r = p & d; break;
    case R2_NOTXORPEN: r = ~(p ^ d); break;
    case R2_NOP: r = d; break;
    case R2_MERGENOTPEN: r = ~p | d; break;
    case R2_MERGEPEN: r = p | d; break;
    case R2_MERGEPENNOT: r = p | ~d; break;
    case R2_WHITE: r = 0xFFFFFF; break;
    default: r = p; break;
  }
  return 0xFF000000u | (r & 0xFFFFFFu);
}

void FillDev(HDC dc, const RECT& dev, std::uint32_t color, int rop2) {
  if (dc->Vector) return VectorFill(dc, dev, color, rop2);
  ForVisibleSpans(dc, dev, [&](std::uint32_t* row, int, int left, int right) {
    // Plain copies fill each visible span at once; other modes combine pixel by pixel with what is
    // already there.
    if (rop2 == R2_COPYPEN) {
      std::fill(row + left, row + right, color);
    } else {
      for (int x = left; x < right; ++x) row[x] = ApplyRop2(rop2, color, row[x]);
    }
  });
}

void FillDevClip(HDC dc, RECT dev, std::uint32_t color, const RECT* extra) {
  if (extra && !IntersectRect(&dev, &dev, extra)) return;
  FillDev(dc, dev, color, R2_COPYPEN);
}

// The 8 x 8 hatch patterns of the platform, one byte a row, the leftmost
// pixel in the high bit; a set bit is drawn in the brush colour.
bool HatchBit(int hatch, int x, int y) {
  static const std::uint8_t patterns[6][8] = {
      {0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0xFF},  // HS_HORIZONTAL
      {0x08, 0x08, 0x08, 0x08, 0x08, 0x08, 0x08, 0x08},  // HS_VERTICAL
      {0x80, 0x40, 0x20, 0x10, 0x08, 0x04, 0x02, 0x01},  // HS_FDIAGONAL
      {0x01, 0x02, 0x04, 0x08, 0x10, 0x20, 0x40, 0x80},  // HS_BDIAGONAL
      {0x08, 0x08, 0x08, 0x08, 0x08, 0x08, 0x08, 0xFF},  // HS_CROSS
      {0x81, 0x42, 0x24, 0x18, 0x18, 0x24, 0x42, 0x81},  // HS_DIAGCROSS
  };
  if (hatch < HS_HORIZONTAL || hatch > HS_DIAGCROSS) return false;
  // Rows repeat every 8 pixels: y picks the byte by y & 7, and x picks bit 7 - (x & 7). Example: x
  // = 10 tests bit 5 of its row. Hatch codes outside the table draw nothing.
  return (patterns[hatch][y & 7] >> (7 - (x & 7))) & 1;
}

void FillDevBrush(HDC dc, const RECT& dev, HBRUSH brush) {
  if (!brush || brush->Style == BS_NULL) return;
  if (dc->Vector) return VectorFillBrush(dc, dev, brush);
  if (brush->Style == BS_SOLID) {
    FillDev(dc, dev, DevColor(dc, brush->Color), R2_COPYPEN);
    return;
  }
  HBITMAP bmp = dc->S.Bitmap;
  if (!bmp) return;
  // Set pattern bits get the brush colour. Clear bits get the background colour only in OPAQUE
  // mode and are left unchanged otherwise.
  std::uint32_t fg = DevColor(dc, brush->Color), bg = DevColor(dc, dc->S.BkColor);
  bool opaque = dc->S.BkMode == OPAQUE;
  for (const RECT& c : ClipRects(dc)) {
    RECT r;
    if (!IntersectRect(&r, &dev, &c)) continue;
    for (int y = r.top; y < r.bottom; ++y) {
      std::uint32_t* row = bmp->Row(y);
      for (int x = r.left; x < r.right; ++x) {
        // The brush origin shifts the pattern, so adjacent fills with the same origin line up.
        if (HatchBit(brush->Hatch, x - dc->S.BrushOrg.x, y - dc->S.BrushOrg.y))
          row[x] = fg;
        else if (opaque)
          row[x] = bg;
      }
    }
  }
}

void PutPixel(HDC dc, int x, int y, std::uint32_t color, int rop2) {
  if (dc->Vector) return VectorFill(dc, RECT{x, y, x + 1, y + 1}, color, rop2);
  HBITMAP bmp = dc->S.Bitmap;
  if (!bmp || x < 0 || y < 0 || x >= bmp->Width || y >= bmp->Height) return;
  if (dc->S.Clip && !dc->S.Clip->contains(QPoint(x, y))) return;
  std::uint32_t* p = bmp->Row(y) + x;
  *p = rop2 == R2_COPYPEN ? color : ApplyRop2(rop2, color, *p);
}

QPainter* Painter(HDC dc) {
  if (dc->Vector) return VectorPainter(dc);
  HBITMAP bmp = dc->S.Bitmap;
  if (!bmp || !bmp->Image) return nullptr;
  // A painter still bound to a previously selected bitmap's image is ended before a new one
  // starts.
  if (dc->Painter && dc->PainterImage != bmp->Image) EndPainter(dc);
  if (!dc->Painter) {
    // One painter per image at a time: another context drawing on a shared
    // bitmap before hands it over.
    if (bmp->PainterOwner && bmp->PainterOwner != dc) EndPainter(bmp->PainterOwner);
    EnsureGuiApp();
    dc->Painter = new QPainter;
    if (!dc->Painter->begin(bmp->Image)) {
      delete dc->Painter;
      dc->Painter = nullptr;
      return nullptr;
    }
    dc->Painter->setRenderHint(QPainter::Antialiasing, false);
    dc->Painter->setRenderHint(QPainter::TextAntialiasing, false);
    dc->PainterImage = bmp->Image;
    dc->PainterBitmap = bmp;
    bmp->PainterOwner = dc;
    // All ones matches no clip id, so the clip below is applied on this first use.
    dc->PainterClipId = ~std::uint64_t{0};
  }
  QPainter* p = dc->Painter;
  if (dc->PainterClipId != dc->S.ClipId) {
    if (dc->S.Clip)
      p->setClipRegion(*dc->S.Clip);
    else
      p->setClipping(false);
    dc->PainterClipId = dc->S.ClipId;
  }
  // Transform and composition mode are reset on every call, so each caller starts from the same
  // painter state whatever the last one set.
  p->resetTransform();
  p->setCompositionMode(QPainter::CompositionMode_SourceOver);
  return p;
}

void EndPainter(HDC dc) {
  if (!dc->Painter) return;
  if (dc->Painter->isActive()) dc->Painter->end();
  delete dc->Painter;
  dc->Painter = nullptr;
  dc->PainterImage = nullptr;
  // The bitmap's owner is cleared only if it still names this context, since another context may
  // have taken it over.
  if (dc->PainterBitmap && dc->PainterBitmap->PainterOwner == dc) dc->PainterBitmap->PainterOwner = nullptr;
  dc->PainterBitmap = nullptr;
  dc->PainterClipId = ~std::uint64_t{0};
}

void SetClipRegion(HDC dc, std::shared_ptr<QRegion> clip) {
  static std::atomic<std::uint64_t> next{0};
  dc->S.Clip = std::move(clip);
  // Ids come from one counter shared by all contexts, starting at 1. So 0 always means no clip,
  // and any new region, even an equal one, makes ClipRects and Painter refresh.
  dc->S.ClipId = dc->S.Clip ? ++next : 0;
}

void Record(HDC dc, const char* func, const RECT& r, const AnsiString& text, UINT flags) {
  if (!dc->Recording) return;
  TGdiCall c;
  c.Func = func;
  c.Rect = r;
  c.Text = text;
  c.Flags = flags;
  // Colours and pen width are captured as selected at call time; a missing brush or pen logs 0.
  c.TextColor = dc->S.TextColor;
  c.BkColor = dc->S.BkColor;
  c.BrushColor = dc->S.Brush ? dc->S.Brush->Color : 0;
  c.PenColor = dc->S.Pen ? dc->S.Pen->Color : 0;
  c.PenWidth = dc->S.Pen ? dc->S.Pen->Width : 0;
  dc->Calls.push_back(std::move(c));
  if (text.empty()) return;
  const TRealFont* f = Realise(dc);
  // With no font selected, the stock system font's face name and weight are logged; a weight of
  // 600 or more counts as bold.
  const HFONT font = dc->S.Font ? dc->S.Font : static_cast<HFONT>(GetStockObject(SYSTEM_FONT));
  dc->TextFaces.push_back({text, font->Lf.lfFaceName, f->Raw ? f->Raw->familyName().toStdString() : font->Family,
                           f->Em, font->Lf.lfWeight >= 600});
}

AnsiString ToUtf8(const char16_t* s, int n) {
  return QString::fromUtf16(s, n).toStdString();
}
std::u16string FromUtf8(const char* s, int n) {
  QString q = QString::fromUtf8(s, n);
  // Copies the UTF-16 code units straight out of the QString; n is the input length in bytes.
  return std::u16string(reinterpret_cast<const char16_t*>(q.utf16()), static_cast<std::size_t>(q.size()));
}

}  // namespace gdi
