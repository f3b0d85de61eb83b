// String formats, font families, fonts, and text drawn and measured with the
// GUI library's fonts. As GDI+ does, text in a layout rectangle keeps a
// sixth of an em free at its left and right.
#include <QFontDatabase>
#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>

#include <cmath>

#include "platform/gdiplus/gdiplus_internal.h"
#include "platform/graphics/gdi_fontmap.h"
#include "platform/graphics/gdi_qt.h"
#include "platform/rtl/codepages.h"

namespace {

// The setters accept only these three values, so the alignment ternaries in LayoutOf and
// GdipMeasureString never see any other value.
bool ValidAlign(StringAlignment a) { return a >= StringAlignmentNear && a <= StringAlignmentFar; }

// The installed family a name stands for, or empty when there is none: the
// face the platform maps the name to, so that GDI+ text and GDI text of one
// family look alike even where a font of that very name is installed, or
// else an installed family of that name.
AnsiString FamilyFor(const AnsiString& name) {
  GdiEnsureGuiApp();
  AnsiString mapped = MapKnownFontName(name);
  if (!mapped.empty()) return mapped;
  // The name is trimmed and then compared without regard to case, so " arial " finds an installed
  // "Arial", and the result uses the font database's own spelling.
  const QString q = QString::fromStdString(name).trimmed();
  for (const QString& f : QFontDatabase::families())
    if (f.compare(q, Qt::CaseInsensitive) == 0) return f.toStdString();
  return {};
}

QFont ToQFont(const GpFont& f, bool smooth) {
  QFont q(QString::fromStdString(f.Family));
  // Rounded to whole pixels and kept at least 1: a 10-point font (13.33 px) is drawn at 13 px, and
  // a 0.2-px font at 1 px.
  q.setPixelSize(std::max(1, static_cast<int>(std::lround(f.PixelSize()))));
  q.setBold((f.Style & FontStyleBold) != 0);
  q.setItalic((f.Style & FontStyleItalic) != 0);
  q.setUnderline((f.Style & FontStyleUnderline) != 0);
  q.setStrikeOut((f.Style & FontStyleStrikeout) != 0);
  // The caller chooses smooth: drawing follows the painter's text-antialiasing hint, and measuring
  // always passes true.
  q.setStyleStrategy(smooth ? QFont::PreferAntialias : QFont::NoAntialias);
  return q;
}

// Where a call lays its text out: the painter rectangle and flags. A zero
// width or height leaves that direction unbounded, placed by the alignment
// around the layout corner.
struct TLayout {
  QRectF Rect;
  // Qt alignment and text flags for drawText and boundingRect.
  int Flags = 0;
  // A sixth of the em in pixels, kept free at the left and right.
  double Pad = 0;
  // False when the width or the height was zero or negative; such a layout never clips and never
  // elides.
  bool Bounded = true;
};

// A null format is read as a default-constructed GpStringFormat, so callers may pass a null format
// without checking it first.
TLayout LayoutOf(const GpRectF& r, const GpStringFormat* f, double em) {
  static const GpStringFormat kDefault;
  if (!f) f = &kDefault;
  TLayout l;
  // The extent that stands in for an unbounded direction, large enough that no text reaches its
  // edges.
  constexpr double kFar = 1e6;
  l.Pad = em / 6;
  double x = r.X, w = r.Width, y = r.Y, h = r.Height;
  if (w <= 0) {
    // The anchor sits at x: Near starts the text at x + Pad, Center centres the 1e6-wide box on x
    // (starting at x - 500000), and Far ends it at x - Pad.
    x = f->Align == StringAlignmentNear ? x + l.Pad : f->Align == StringAlignmentCenter ? x - kFar / 2 : x - kFar - l.Pad;
    w = kFar;
    l.Bounded = false;
  } else if (w > 2 * l.Pad) {
    x += l.Pad;
    w -= 2 * l.Pad;
  }
  if (h <= 0) {
    // The vertical direction gets no padding, only the same placement around y.
    y = f->LineAlign == StringAlignmentNear ? y : f->LineAlign == StringAlignmentCenter ? y - kFar / 2 : y - kFar;
    h = kFar;
    l.Bounded = false;
  }
  l.Rect = QRectF(x, y, w, h);
  l.Flags = f->Align == StringAlignmentCenter ? Qt::AlignHCenter : f->Align == StringAlignmentFar ? Qt::AlignRight : Qt::AlignLeft;
  l.Flags |= f->LineAlign == StringAlignmentCenter ? Qt::AlignVCenter
             : f->LineAlign == StringAlignmentFar  ? Qt::AlignBottom
                                                   : Qt::AlignTop;
  // Wrapping needs a real width, so an unbounded width always lays the text out on one line.
  if (!(f->Flags & StringFormatFlagsNoWrap) && r.Width > 0) l.Flags |= Qt::TextWordWrap;
  if (f->Hotkey == HotkeyPrefixShow) l.Flags |= Qt::TextShowMnemonic;
  if (f->Hotkey == HotkeyPrefixHide) l.Flags |= Qt::TextHideMnemonic;
  if ((f->Flags & StringFormatFlagsNoClip) || !l.Bounded) l.Flags |= Qt::TextDontClip;
  return l;
}

// One-line text cut with an ellipsis, for the ellipsis trimmings.
QString Trimmed(const QString& text, const GpStringFormat* f, const QFont& font, const TLayout& l) {
  if (!f || !l.Bounded || !(f->Flags & StringFormatFlagsNoWrap)) return text;
  Qt::TextElideMode mode = f->Trimming == StringTrimmingEllipsisPath ? Qt::ElideMiddle : Qt::ElideRight;
  // None, Character and Word leave the text whole, because only the three ellipsis trimmings
  // elide.
  if (f->Trimming < StringTrimmingEllipsisCharacter) return text;
  return QFontMetricsF(font).elidedText(text, mode, l.Rect.width(), l.Flags);
}

// These are the checks shared by drawing and measuring: the graphics must be live, the string
// non-null, the font live and the rectangle non-null, and the format either null or live.
Status CheckText(GpGraphics* g, const WCHAR* s, const GpFont* font, const GpRectF* r, const GpStringFormat* f) {
  if (!gdip::IsLive(g, gdip::TKind::Graphics) || !s || !gdip::Live<GpFont>(font) || !r) return InvalidParameter;
  if (f && !gdip::Live<GpStringFormat>(f)) return InvalidParameter;
  return Ok;
}
}  // namespace

// Converts EmSize to pixels at 96 per inch: 12 points give 16 px, and 300 document units give 96
// px; UnitWorld, UnitPixel and any other unit count as pixels.
REAL GpFont::PixelSize() const {
  switch (Unit) {
    case UnitPoint: return EmSize * 96.0f / 72.0f;
    case UnitInch: return EmSize * 96.0f;
    case UnitDocument: return EmSize * 96.0f / 300.0f;
    case UnitMillimeter: return EmSize * 96.0f / 25.4f;
    default: return EmSize;
  }
}

// ---- String formats -------------------------------------------------------
Status GdipCreateStringFormat(INT formatAttributes, LANGID language, GpStringFormat** format) {
  // The call is recorded before any check, so calls that fail are recorded as well.
  gdip::Record("GdipCreateStringFormat", {static_cast<double>(formatAttributes), static_cast<double>(language)});
  if (!format) return InvalidParameter;
  *format = nullptr;
  // The out pointer is cleared before this check, so the caller sees null on
  // GdiplusNotInitialized.
  if (!gdip::Started()) return GdiplusNotInitialized;
  auto* f = new GpStringFormat;
  // The attribute bits are stored unchecked; only NoWrap and NoClip change what this file draws.
  f->Flags = formatAttributes;
  f->Language = language;
  // Registering the format is what lets gdip::Live accept this pointer in the other calls; the
  // object is freed only by GdipDeleteStringFormat.
  gdip::Register(f);
  *format = f;
  return Ok;
}

Status GdipDeleteStringFormat(GpStringFormat* format) {
  gdip::Record("GdipDeleteStringFormat", {});
  GpStringFormat* f = gdip::Live<GpStringFormat>(format);
  if (!f) return InvalidParameter;
  // The format is unregistered before it is deleted, so later calls with this pointer are refused
  // instead of reading freed memory.
  gdip::Unregister(f);
  delete f;
  return Ok;
}

Status GdipSetStringFormatAlign(GpStringFormat* format, StringAlignment align) {
  gdip::Record("GdipSetStringFormatAlign", {static_cast<double>(align)});
  GpStringFormat* f = gdip::Live<GpStringFormat>(format);
  if (!f || !ValidAlign(align)) return InvalidParameter;
  f->Align = align;
  return Ok;
}

Status GdipGetStringFormatAlign(const GpStringFormat* format, StringAlignment* align) {
  gdip::Record("GdipGetStringFormatAlign", {});
  GpStringFormat* f = gdip::Live<GpStringFormat>(format);
  if (!f || !align) return InvalidParameter;
  *align = f->Align;
  return Ok;
}

Status GdipSetStringFormatLineAlign(GpStringFormat* format, StringAlignment align) {
  gdip::Record("GdipSetStringFormatLineAlign", {static_cast<double>(align)});
  GpStringFormat* f = gdip::Live<GpStringFormat>(format);
  if (!f || !ValidAlign(align)) return InvalidParameter;
  f->LineAlign = align;
  return Ok;
}

Status GdipGetStringFormatLineAlign(const GpStringFormat* format, StringAlignment* align) {
  gdip::Record("GdipGetStringFormatLineAlign", {});
  GpStringFormat* f = gdip::Live<GpStringFormat>(format);
  if (!f || !align) return InvalidParameter;
  *align = f->LineAlign;
  return Ok;
}

Status GdipSetStringFormatTrimming(GpStringFormat* format, StringTrimming trimming) {
  gdip::Record("GdipSetStringFormatTrimming", {static_cast<double>(trimming)});
  GpStringFormat* f = gdip::Live<GpStringFormat>(format);
  // The accepted range is 0 (None) to 5 (EllipsisPath).
  if (!f || trimming < StringTrimmingNone || trimming > StringTrimmingEllipsisPath) return InvalidParameter;
  f->Trimming = trimming;
  return Ok;
}

Status GdipGetStringFormatTrimming(const GpStringFormat* format, StringTrimming* trimming) {
  gdip::Record("GdipGetStringFormatTrimming", {});
  GpStringFormat* f = gdip::Live<GpStringFormat>(format);
  if (!f || !trimming) return InvalidParameter;
  *trimming = f->Trimming;
  return Ok;
}

Status GdipSetStringFormatHotkeyPrefix(GpStringFormat* format, INT hotkeyPrefix) {
  gdip::Record("GdipSetStringFormatHotkeyPrefix", {static_cast<double>(hotkeyPrefix)});
  GpStringFormat* f = gdip::Live<GpStringFormat>(format);
  // The accepted range is 0 (None) to 2 (Hide).
  if (!f || hotkeyPrefix < HotkeyPrefixNone || hotkeyPrefix > HotkeyPrefixHide) return InvalidParameter;
  f->Hotkey = hotkeyPrefix;
  return Ok;
}

Status GdipGetStringFormatHotkeyPrefix(const GpStringFormat* format, INT* hotkeyPrefix) {
  gdip::Record("GdipGetStringFormatHotkeyPrefix", {});
  GpStringFormat* f = gdip::Live<GpStringFormat>(format);
  if (!f || !hotkeyPrefix) return InvalidParameter;
  *hotkeyPrefix = f->Hotkey;
  return Ok;
}

Status GdipCloneStringFormat(const GpStringFormat* format, GpStringFormat** newFormat) {
  gdip::Record("GdipCloneStringFormat", {});
  if (!newFormat) return InvalidParameter;
  *newFormat = nullptr;
  GpStringFormat* f = gdip::Live<GpStringFormat>(format);
  if (!f) return InvalidParameter;
  // The clone copies every field and is registered on its own, so it must be deleted separately
  // from its source.
  auto* c = new GpStringFormat(*f);
  gdip::Register(c);
  *newFormat = c;
  return Ok;
}

// ---- Font families and fonts ----------------------------------------------
Status GdipCreateFontFamilyFromName(const WCHAR* name, GpFontCollection* fontCollection,
                                    GpFontFamily** fontFamily) {
  gdip::Record("GdipCreateFontFamilyFromName", {}, name ? WideToUtf8(name) : AnsiString());
  (void)fontCollection;  // only the installed fonts are known
  if (!name || !fontFamily) return InvalidParameter;
  *fontFamily = nullptr;
  if (!gdip::Started()) return GdiplusNotInitialized;
  AnsiString n = WideToUtf8(name);
  AnsiString family = FamilyFor(n);
  // The call fails only when neither the name map nor the installed families know the name.
  if (family.empty()) return FontFamilyNotFound;
  auto* f = new GpFontFamily;
  // Name keeps the caller's spelling, while Family holds the installed family that fonts made from
  // this object are drawn with.
  f->Name = n;
  f->Family = family;
  gdip::Register(f);
  *fontFamily = f;
  return Ok;
}

Status GdipDeleteFontFamily(GpFontFamily* fontFamily) {
  gdip::Record("GdipDeleteFontFamily", {});
  GpFontFamily* f = gdip::Live<GpFontFamily>(fontFamily);
  if (!f) return InvalidParameter;
  gdip::Unregister(f);
  delete f;
  return Ok;
}

Status GdipCreateFont(const GpFontFamily* fontFamily, REAL emSize, INT style, INT unit, GpFont** font) {
  gdip::Record("GdipCreateFont", {emSize, static_cast<double>(style), static_cast<double>(unit)});
  if (!font) return InvalidParameter;
  *font = nullptr;
  GpFontFamily* fam = gdip::Live<GpFontFamily>(fontFamily);
  // The parameter checks come before the startup check, so bad arguments give InvalidParameter
  // even before startup. A NaN size fails !(emSize > 0), and UnitDisplay is refused even though it
  // lies in the range.
  if (!fam || !(emSize > 0) || unit < UnitWorld || unit > UnitMillimeter || unit == UnitDisplay)
    return InvalidParameter;
  if (!gdip::Started()) return GdiplusNotInitialized;
  auto* f = new GpFont;
  // The family name is copied into the font, so the font stays usable after its family is deleted.
  f->Family = fam->Family;
  f->EmSize = emSize;
  f->Style = style;
  f->Unit = static_cast<Unit_>(unit);
  gdip::Register(f);
  *font = f;
  return Ok;
}

Status GdipDeleteFont(GpFont* font) {
  gdip::Record("GdipDeleteFont", {});
  GpFont* f = gdip::Live<GpFont>(font);
  if (!f) return InvalidParameter;
  gdip::Unregister(f);
  delete f;
  return Ok;
}

// ---- Drawing and measuring ------------------------------------------------
Status GdipDrawString(GpGraphics* graphics, const WCHAR* string, INT length, const GpFont* font,
                      const GpRectF* layoutRect, const GpStringFormat* format, const GpBrush* brush) {
  const WideString text = gdip::TextOf(string, length);
  // The text is converted to UTF-8 only while recording.
  if (gdip::Recording())
    gdip::Record("GdipDrawString",
                 {static_cast<double>(length), layoutRect ? layoutRect->X : 0.0, layoutRect ? layoutRect->Y : 0.0,
                  layoutRect ? layoutRect->Width : 0.0, layoutRect ? layoutRect->Height : 0.0},
                 WideToUtf8(text));
  if (Status s = CheckText(graphics, string, font, layoutRect, format); s != Ok) return s;
  if (!gdip::IsLive(brush, gdip::TKind::Brush)) return InvalidParameter;
  // Empty text succeeds after validation without painting anything.
  if (text.empty()) return Ok;
  gdip::TPaintScope scope(graphics);
  // When no painter can be had, the call reports Ok and draws nothing.
  if (!scope) return Ok;
  QPainter* p = scope.Painter();
  const bool smooth = p->testRenderHint(QPainter::TextAntialiasing);
  QFont qf = ToQFont(*font, smooth);
  TLayout l = LayoutOf(*layoutRect, format, font->PixelSize());
  QBrush qb;
  gdip::ToQBrush(*brush, qb);
  if (brush->BrushKind == TBrushKind::PathGradient) {
    QPainterPath own;
    gdip::ToPainterPath(brush->PathPoints, brush->PathTypes, brush->PathFill, own);
    // A path-gradient brush also clips the text to the brush's own path, so glyphs outside that
    // shape are not painted.
    scope.IntersectClip(own);
  }
  p->setFont(qf);
  // A pen of width 0 that carries the brush: the painter fills glyphs with the pen's brush, so
  // gradient brushes colour the text too.
  p->setPen(QPen(qb, 0));
  const QString q = QString::fromUtf16(text.data(), static_cast<qsizetype>(text.size()));
  p->drawText(l.Rect, l.Flags, Trimmed(q, format, qf, l));
  return Ok;
}

Status GdipMeasureString(GpGraphics* graphics, const WCHAR* string, INT length, const GpFont* font,
                         const GpRectF* layoutRect, const GpStringFormat* format, GpRectF* boundingBox,
                         INT* codepointsFitted, INT* linesFilled) {
  const WideString text = gdip::TextOf(string, length);
  gdip::Record("GdipMeasureString",
               {static_cast<double>(length), layoutRect ? layoutRect->X : 0.0, layoutRect ? layoutRect->Y : 0.0,
                layoutRect ? layoutRect->Width : 0.0, layoutRect ? layoutRect->Height : 0.0},
               gdip::Recording() ? WideToUtf8(text) : AnsiString());
  if (Status s = CheckText(graphics, string, font, layoutRect, format); s != Ok) return s;
  if (!boundingBox) return InvalidParameter;
  // Measuring uses no painter, but font metrics still need the GUI application object.
  GdiEnsureGuiApp();
  const double em = font->PixelSize();
  QFont qf = ToQFont(*font, true);
  TLayout l = LayoutOf(*layoutRect, format, em);
  const QString q = QString::fromUtf16(text.data(), static_cast<qsizetype>(text.size()));
  QFontMetricsF fm(qf);
  // The text is measured at the origin with the alignment bits cleared, so only the size of inner
  // matters; place() applies the alignment below. Empty text gives an empty rectangle.
  QRectF inner = q.isEmpty() ? QRectF() : fm.boundingRect(QRectF(0, 0, l.Rect.width(), l.Rect.height()),
                                                         l.Flags & ~(Qt::AlignHorizontal_Mask | Qt::AlignVertical_Mask),
                                                         Trimmed(q, format, qf, l));
  const GpRectF& r = *layoutRect;
  // Both pads are added back: inner width 50 at em 12 gives w = 50 + 2*2 = 54; empty text gives
  // width 0.
  double w = q.isEmpty() ? 0 : inner.width() + 2 * l.Pad, h = inner.height();
  // Each bounded direction is clamped to the layout rectangle, while an unbounded one keeps the
  // measured size.
  if (r.Width > 0) w = std::min(w, static_cast<double>(r.Width));
  if (r.Height > 0) h = std::min(h, static_cast<double>(r.Height));
  static const GpStringFormat kDefault;
  const GpStringFormat* f = format ? format : &kDefault;
  // With a real extent, the size is placed inside it: origin 10, extent 100, size 54 and Center
  // give 10 + 23 = 33. With no extent, it is placed around the origin: Far gives origin - size.
  auto place = [](double origin, double extent, double size, StringAlignment a) {
    if (extent > 0)
      return a == StringAlignmentNear ? origin : a == StringAlignmentCenter ? origin + (extent - size) / 2 : origin + extent - size;
    return a == StringAlignmentNear ? origin : a == StringAlignmentCenter ? origin - size / 2 : origin - size;
  };
  boundingBox->X = static_cast<REAL>(place(r.X, r.Width, w, f->Align));
  boundingBox->Y = static_cast<REAL>(place(r.Y, r.Height, h, f->LineAlign));
  boundingBox->Width = static_cast<REAL>(w);
  boundingBox->Height = static_cast<REAL>(h);
  // Always the whole text length in UTF-16 units, even when the text was clipped or elided.
  if (codepointsFitted) *codepointsFitted = static_cast<INT>(text.size());
  if (linesFilled)
    *linesFilled = q.isEmpty() ? 0 : std::max(1, static_cast<int>(std::lround(inner.height() / fm.lineSpacing())));
  return Ok;
}
