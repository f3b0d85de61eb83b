// Text output and measuring: TextOut, ExtTextOut, text extents and
// metrics. Unrotated text is put together from cached glyph masks; rotated
// text goes through QPainter.
#include <QGlyphRun>
#include <QPainter>
#include <QRawFont>
#include <QRegion>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/graphics/gdi_internal.h"
#include "platform/graphics/gdi_vector.h"
#include "platform/rtl/codepages.h"

using namespace gdi;

namespace gdi {
namespace {
// A device point at offset (ox, oy) from a reference point, the offset
// turned with the font's escapement (counter-clockwise on screen).
QPointF RotatedPoint(TRealFont* f, double refX, double refY, double ox, double oy) {
  double a = -f->Escapement / 10.0 * M_PI / 180.0;  // screen rotation (y down)
  double ca = std::cos(a), sa = std::sin(a);
  return QPointF(refX + ox * ca - oy * sa, refY + ox * sa + oy * ca);
}
}  // namespace

// UTF-8 to UTF-16 into a reused buffer; invalid bytes become U+FFFD.
void Utf8To16(const char* s, int n, std::u16string& out, std::vector<bool>* second) {
  out.clear();
  if (second) second->clear();
  if (n < 0) n = static_cast<int>(std::strlen(s));
  const std::string_view text(s, static_cast<std::size_t>(n));
  for (std::size_t i = 0; i < text.size();) {
    char32_t cp = Utf8DecodeNext(text, i);
    if (cp >= 0x10000) {
      cp -= 0x10000;
      out.push_back(static_cast<char16_t>(0xD800 + (cp >> 10)));
      out.push_back(static_cast<char16_t>(0xDC00 + (cp & 0x3FF)));
      if (second) {
        second->resize(out.size(), false);
        second->back() = true;
      }
    } else {
      out.push_back(static_cast<char16_t>(cp));
    }
  }
  if (second) second->resize(out.size(), false);
}

int Width(TRealFont* f, const char16_t* s, int n) {
  int w = 0;
  for (int i = 0; i < n; ++i) w += f->Advance(s[i]);
  return w;
}

TClipScope::TClipScope(HDC d, const RECT& r) : dc(d), old(d->S.Clip), oldId(d->S.ClipId) {
  QRegion q(QRect(r.left, r.top, std::max(0, static_cast<int>(r.right - r.left)), std::max(0, static_cast<int>(r.bottom - r.top))));
  if (old) q &= *old;
  SetClipRegion(dc, std::make_shared<QRegion>(q));
}
TClipScope::~TClipScope() {
  dc->S.Clip = old;
  dc->S.ClipId = oldId;
}

namespace {
// Where each glyph of an unrotated run starts, in quarter pixels from the
// run's origin, and the run's width. Given advances are kept as they are;
// otherwise the glyphs keep the proportions of the drawn face's advances
// and span the measured width, so no gap opens where one advance was
// rounded up and the next one down.
int GlyphStarts(TRealFont* f, const char16_t* s, int n, const int* dx, std::vector<int>& starts) {
  starts.resize(static_cast<std::size_t>(n));
  int width = 0;
  double design = 0;
  for (int i = 0; i < n; ++i) {
    const TRealFont::Glyph& g = f->Get(s[i]);
    width += dx ? dx[i] : g.Advance;
    design += g.Design;
  }
  const bool spread = !dx && f->Drawn && design > 0;
  const double scale = spread ? width / design : 1;
  int pen = 0;
  double at = 0;
  for (int i = 0; i < n; ++i) {
    const TRealFont::Glyph& g = f->Get(s[i]);
    starts[static_cast<std::size_t>(i)] =
        spread ? static_cast<int>(std::lround(at * scale * TRealFont::kPhases)) : pen * TRealFont::kPhases;
    at += g.Design;
    pen += dx ? dx[i] : g.Advance;
  }
  return width;
}

// The text colour over a pixel, by how much of it the glyph covers; where
// text is not antialiased the pixel takes the colour when the glyph covers
// half of it or more.
inline std::uint32_t Blend(std::uint32_t under, std::uint32_t color, unsigned cover, bool mono) {
  if (cover >= 255 || (mono && cover >= 128)) return color;
  if (mono) return under;
  const unsigned keep = 255 - cover;
  auto mix = [&](int shift) {
    const unsigned a = (under >> shift) & 0xFF, b = (color >> shift) & 0xFF;
    return ((a * keep + b * cover + 127) / 255) << shift;
  };
  return 0xFF000000u | mix(16) | mix(8) | mix(0);
}
}  // namespace

// Draws a run of glyphs with its baseline origin at device (x, y), kept
// inside `clip` when given; dx gives per-character device advances when not
// null. Returns the run's width. Unrotated text is put together from cached
// glyph coverage masks; rotated text goes through QPainter.
int DrawRun(HDC dc, TRealFont* f, const char16_t* s, int n, int x, int y, const int* dx, const RECT* clip) {
  if (dc->Vector) return VectorRun(dc, f, s, n, x, y, dx, clip);
  HBITMAP bmp = dc->S.Bitmap;
  if (!bmp) return 0;
  std::uint32_t color = DevColor(dc, dc->S.TextColor);
  if (f->Escapement == 0) {
    thread_local std::vector<int> starts;
    const int pen = GlyphStarts(f, s, n, dx, starts);
    const std::vector<RECT>& clips = ClipRects(dc);
    const bool aliased = bmp->Mono || dc->AliasedText;
    for (int i = 0; i < n; ++i) {
      const TRealFont::Glyph& g = f->Get(s[i]);
      if (!g.Index) continue;
      const int at = starts[static_cast<std::size_t>(i)];
      const int gx0 = x + at / TRealFont::kPhases;
      const TRealFont::Mask& m = f->GetMask(g.Index, at % TRealFont::kPhases);
      if (m.W <= 0) continue;
      const int gx = gx0 + m.Left, gy = y + m.Top;
      RECT box{gx, gy, gx + m.W, gy + m.H};
      if (clip && !IntersectRect(&box, &box, clip)) continue;
      for (const RECT& c : clips) {
        RECT r;
        if (!IntersectRect(&r, &box, &c)) continue;
        for (int py = r.top; py < r.bottom; ++py) {
          std::uint32_t* row = bmp->Row(py);
          const std::uint8_t* bits = m.Bits.data() + static_cast<std::size_t>(py - gy) * m.W;
          for (int px = r.left; px < r.right; ++px)
            if (const unsigned cover = bits[px - gx]) row[px] = Blend(row[px], color, cover, aliased);
        }
      }
    }
    if (f->Underline) FillDevClip(dc, RECT{x, y + f->UnderlineOffset, x + pen, y + f->UnderlineOffset + f->LineWidth}, color, clip);
    if (f->StrikeOut) FillDevClip(dc, RECT{x, y - f->StrikeOffset, x + pen, y - f->StrikeOffset + f->LineWidth}, color, clip);
    return pen;
  }
  if (!f->Raw) return Width(f, s, n);  // the test face is not drawn turned
  std::unique_ptr<TClipScope> scope;
  if (clip) scope = std::make_unique<TClipScope>(dc, *clip);
  QPainter* p = Painter(dc);
  if (!p) return 0;
  thread_local QList<quint32> glyphs;
  thread_local QList<QPointF> pos;
  glyphs.clear();
  pos.clear();
  int pen = 0;
  for (int i = 0; i < n; ++i) {
    const TRealFont::Glyph& g = f->Get(s[i]);
    if (g.Index) {
      glyphs.push_back(g.Index);
      pos.push_back(QPointF(pen, 0));
    }
    pen += dx ? dx[i] : g.Advance;
  }
  QColor qc = QColor::fromRgb(color);
  p->translate(x, y);
  p->rotate(-f->Escapement / 10.0);
  if (!glyphs.isEmpty()) {
    QGlyphRun run;
    run.setRawFont(*f->Raw);
    run.setGlyphIndexes(glyphs);
    run.setPositions(pos);
    p->setPen(qc);
    p->drawGlyphRun(QPointF(0, 0), run);
    if (f->Emboldened) p->drawGlyphRun(QPointF(1, 0), run);
  }
  if (f->Underline) p->fillRect(QRectF(0, f->UnderlineOffset, pen, f->LineWidth), qc);
  if (f->StrikeOut) p->fillRect(QRectF(0, -f->StrikeOffset, pen, f->LineWidth), qc);
  p->resetTransform();
  return pen;
}

void FillTextBox(HDC dc, TRealFont* f, int refX, int refY, double ox, double oy, int w, int h,
                 std::uint32_t color, const RECT* clip) {
  if (f->Escapement == 0) {
    auto l = static_cast<LONG>(refX + ox), t = static_cast<LONG>(refY + oy);
    FillDevClip(dc, RECT{l, t, l + w, t + h}, color, clip);
    return;
  }
  std::unique_ptr<TClipScope> scope;
  if (clip) scope = std::make_unique<TClipScope>(dc, *clip);
  QPainter* p = Painter(dc);
  if (!p) return;
  p->translate(refX, refY);
  p->rotate(-f->Escapement / 10.0);
  p->fillRect(QRectF(ox, oy, w, h), QColor::fromRgb(color));
  p->resetTransform();
}

void DrawRunAt(HDC dc, TRealFont* f, const char16_t* s, int n, int refX, int refY, double ox, double oy,
               const int* dx, const RECT* clip) {
  if (f->Escapement == 0) {
    DrawRun(dc, f, s, n, static_cast<int>(refX + ox), static_cast<int>(refY + oy + f->Ascent), dx, clip);
    return;
  }
  // The baseline origin, rotated about the reference point.
  QPointF base = RotatedPoint(f, refX, refY, ox, oy + f->Ascent);
  DrawRun(dc, f, s, n, static_cast<int>(std::lround(base.x())), static_cast<int>(std::lround(base.y())), dx, clip);
}

}  // namespace gdi

namespace {
HDC Valid(HDC dc) { return IsLiveDC(dc) ? dc : nullptr; }
}  // namespace

int gdi::ToLogX(HDC dc, int devLen) { return static_cast<int>(std::lround(devLen / std::abs(ScaleX(dc)))); }
int gdi::ToLogY(HDC dc, int devLen) { return static_cast<int>(std::lround(devLen / std::abs(ScaleY(dc)))); }

namespace {
// Text output at logical (x, y) with the context's text alignment; dx, when
// given, holds one logical advance per UTF-16 unit of s.
BOOL OutText(HDC dc, int x, int y, UINT options, const RECT* r, const char16_t* s, int n, const INT* dx,
             const char* name) {
  TRealFont* f = Realise(dc);
  if (dc->Recording) Record(dc, name, r ? *r : RECT{x, y, x, y}, ToUtf8(s, n), options);
  UINT align = dc->S.TextAlign;
  if (align & TA_UPDATECP) {
    x = dc->S.Cur.x;
    y = dc->S.Cur.y;
  }
  std::vector<int> devDx;
  if (dx) {
    devDx.resize(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) devDx[static_cast<std::size_t>(i)] = static_cast<int>(std::lround(dx[i] * std::abs(ScaleX(dc))));
  }
  int w = 0;
  for (int i = 0; i < n; ++i) w += dx ? devDx[static_cast<std::size_t>(i)] : f->Advance(s[i]);
  POINT ref = ToDev(dc, x, y);
  // Offsets of the text box from the reference point, before rotation.
  double ox = 0, oy = 0;
  if ((align & TA_CENTER) == TA_CENTER)
    ox = -w / 2;
  else if (align & TA_RIGHT)
    ox = -w;
  if ((align & TA_BASELINE) == TA_BASELINE)
    oy = -f->Ascent;
  else if (align & TA_BOTTOM)
    oy = -f->Height;
  RECT clipRect{};
  const RECT* clip = nullptr;
  if (r && (options & ETO_OPAQUE)) FillDev(dc, ToDev(dc, *r), DevColor(dc, dc->S.BkColor), R2_COPYPEN);
  if (r && (options & ETO_CLIPPED)) {
    clipRect = ToDev(dc, *r);
    clip = &clipRect;
  }
  if (dc->S.BkMode == OPAQUE && !(r && (options & ETO_OPAQUE)))
    FillTextBox(dc, f, ref.x, ref.y, ox, oy, w, f->Height, DevColor(dc, dc->S.BkColor), clip);
  DrawRunAt(dc, f, s, n, ref.x, ref.y, ox, oy, dx ? devDx.data() : nullptr, clip);
  if (align & TA_UPDATECP) {
    // The current position moves along the baseline, rotated with the font:
    // to the end of left-aligned text, to the start of right-aligned text;
    // centred text leaves it where it was.
    if ((align & TA_CENTER) != TA_CENTER) {
      QPointF end = gdi::RotatedPoint(f, ref.x, ref.y, (align & TA_RIGHT) ? -w : w, 0);
      dc->S.Cur = ToLog(dc, static_cast<int>(std::lround(end.x())), static_cast<int>(std::lround(end.y())));
    }
  }
  return TRUE;
}

thread_local std::u16string tBuf;
}  // namespace

BOOL TextOutW(HDC dc, int x, int y, const char16_t* text, int count) {
  if (!Valid(dc) || (!text && count > 0) || count < 0) return FALSE;
  return OutText(dc, x, y, 0, nullptr, text, count, nullptr, "TextOut");
}
BOOL TextOutA(HDC dc, int x, int y, LPCSTR text, int count) {
  if (!Valid(dc) || (!text && count > 0) || count < 0) return FALSE;
  Utf8To16(text ? text : "", count, tBuf);
  std::u16string s = tBuf;
  return OutText(dc, x, y, 0, nullptr, s.data(), static_cast<int>(s.size()), nullptr, "TextOut");
}

BOOL ExtTextOutW(HDC dc, int x, int y, UINT options, const RECT* r, const char16_t* text, UINT count, const INT* dx) {
  if (!Valid(dc) || (!text && count > 0)) return FALSE;
  return OutText(dc, x, y, options, r, text ? text : u"", static_cast<int>(count), dx, "ExtTextOut");
}
BOOL ExtTextOutA(HDC dc, int x, int y, UINT options, const RECT* r, LPCSTR text, UINT count, const INT* dx) {
  if (!Valid(dc) || (!text && count > 0)) return FALSE;
  thread_local std::vector<bool> second;
  Utf8To16(text ? text : "", static_cast<int>(count), tBuf, dx ? &second : nullptr);
  std::u16string s = tBuf;
  if (!dx) return OutText(dc, x, y, options, r, s.data(), static_cast<int>(s.size()), nullptr, "ExtTextOut");
  // dx holds one advance per character; a character written as a surrogate
  // pair puts its advance on the first half.
  std::vector<INT> unitDx(s.size());
  std::size_t k = 0;
  for (std::size_t i = 0; i < s.size(); ++i) unitDx[i] = second[i] ? 0 : dx[k++];
  return OutText(dc, x, y, options, r, s.data(), static_cast<int>(s.size()), unitDx.data(), "ExtTextOut");
}

BOOL GetTextExtentPoint32W(HDC dc, const char16_t* text, int count, SIZE* size) {
  if (!Valid(dc) || !size || count < 0 || (!text && count > 0)) return FALSE;
  TRealFont* f = Realise(dc);
  size->cx = ToLogX(dc, Width(f, text, count));
  size->cy = ToLogY(dc, f->Height);
  return TRUE;
}
BOOL GetTextExtentPoint32A(HDC dc, LPCSTR text, int count, SIZE* size) {
  if (!Valid(dc) || !size || count < 0 || (!text && count > 0)) return FALSE;
  Utf8To16(text ? text : "", count, tBuf);
  TRealFont* f = Realise(dc);
  size->cx = ToLogX(dc, Width(f, tBuf.data(), static_cast<int>(tBuf.size())));
  size->cy = ToLogY(dc, f->Height);
  return TRUE;
}

BOOL GetTextMetricsA(HDC dc, TEXTMETRICA* tm) {
  if (!Valid(dc) || !tm) return FALSE;
  TRealFont* f = Realise(dc);
  const LOGFONTA& lf = (dc->S.Font ? dc->S.Font : static_cast<HFONT>(GetStockObject(SYSTEM_FONT)))->Lf;
  *tm = TEXTMETRICA{};
  tm->tmHeight = ToLogY(dc, f->Height);
  tm->tmAscent = ToLogY(dc, f->Ascent);
  tm->tmDescent = tm->tmHeight - tm->tmAscent;
  tm->tmInternalLeading = ToLogY(dc, std::max(0, f->Height - f->Em));
  tm->tmExternalLeading = ToLogY(dc, f->ExternalLeading);
  tm->tmAveCharWidth = ToLogX(dc, f->AveCharWidth);
  tm->tmMaxCharWidth = ToLogX(dc, f->MaxCharWidth);
  tm->tmWeight = lf.lfWeight ? lf.lfWeight : FW_NORMAL;
  tm->tmItalic = lf.lfItalic;
  tm->tmUnderlined = lf.lfUnderline;
  tm->tmStruckOut = lf.lfStrikeOut;
  HFONT cur = dc->S.Font ? dc->S.Font : static_cast<HFONT>(GetStockObject(SYSTEM_FONT));
  const AnsiString& fam = cur->Family;
  bool fixed = fam.find("Mono") != AnsiString::npos;
  // The platform's flag is set for variable pitch fonts.
  // Outline fonts carry the vector bit beside the TrueType bit.
  tm->tmPitchAndFamily = static_cast<BYTE>((fixed ? 0 : 1) | 0x02 /* vector */ | 0x04 /* TrueType */ |
                                           (fixed ? FF_MODERN : fam.find("Serif") != AnsiString::npos ? FF_ROMAN : FF_SWISS));
  tm->tmCharSet = lf.lfCharSet;
  return TRUE;
}

int GetTextFaceA(HDC dc, int count, LPSTR face) {
  if (!Valid(dc)) return 0;
  const LOGFONTA& lf = (dc->S.Font ? dc->S.Font : static_cast<HFONT>(GetStockObject(SYSTEM_FONT)))->Lf;
  int len = static_cast<int>(std::strlen(lf.lfFaceName));
  if (!face) return len + 1;
  if (count <= 0) return 0;
  int n = std::min(len, count - 1);
  std::memcpy(face, lf.lfFaceName, static_cast<std::size_t>(n));
  face[n] = 0;
  return n;
}
