// The device context on a host painter (gdi_vector.h): the device, its
// clip and paint state on the painter, fills, lines, rectangles and
// gradients.
//
// A page description grows with every state change, so the painter is
// told of a new clip, pen or brush only when an operation needs it: an
// operation that lies inside the context's clip is drawn unclipped.
#include "platform/graphics/gdi_vector.h"

#include <QGlyphRun>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QRawFont>
#include <QRegion>

#include <algorithm>
#include <map>
#include <cmath>
#include <vector>

struct TVectorDevice {
  gdi::TVectorPage Page;
  QPainter* Painter = nullptr;
  // What the painter has now.
  bool Clipped = false;
  QRegion Clip;
  bool PenKnown = false;
  QPen Pen;
  bool BrushKnown = false;
  bool NoBrush = false;
  QColor BrushColor;
  // The painter was lent out for a shape: its transform, pen and brush are
  // whatever the borrower left.
  bool HandedOut = false;
  // The last picture put on the page and where.
  QRect LastImageRect;
  QImage LastImage;
  // Solid lines of one pen held back until something falls on them, drawn
  // together: straight ones that meet or overlap on one row or column of
  // pixels become one (a row's cell borders run on from cell to cell, a
  // column's from row to row down the page).
  QPen LinesPen;
  // What LinesPen was made of, to tell the next line's pen without making it.
  QRgb LinesColor = 0;
  double LinesWidth = 0;
  std::vector<QLineF> Lines;
  // Which of them lie on a row of pixels (by its y), on a column (by its
  // x), neither: for finding those near a place.
  std::map<double, std::vector<std::size_t>> Across, Down;
  std::vector<std::size_t> Slanted;
  // Fills drawn before lines held back that they fall on: where a fill
  // lies on a line drawn before it, the line must not show, unless a line
  // held after the fill covers the place again. Those places are filled
  // once more after the lines.
  struct TUncovered {
    QRectF Area;
    QColor Color;
  };
  // By the strip of kStrip columns of pixels their left edges lie in, for
  // those no wider than a strip on the first kStrips of the page; the rest
  // in the last list. A place meets only those of the strips it spans and
  // of the one before, and of the last list.
  static constexpr int kStrip = 512, kStrips = 32;
  std::vector<TUncovered> Uncovered[kStrips + 1];
  std::size_t UncoveredCount = 0;
  // Holds all of them (and may be larger), so that most places are found
  // to miss them without looking at each.
  QRectF UncoveredBounds;
  // Fills held back, in order, before the texts and lines: one that goes
  // on from the last one in its colour joins it (a row's cell backgrounds
  // make one, the rows' one for the page).
  std::vector<TUncovered> Fills;
  // Runs of text held back, in order: a fill that misses them all may be
  // drawn first, so that fills and texts do not take turns at the
  // painter's pen (each turn restates the painter's state in the page
  // description). Texts held after lines miss them.
  struct THeldText {
    QRawFont Font;
    std::size_t First = 0;  // of its glyphs in Glyphs and Positions
    QColor Color;
    QRect Extent;
  };
  std::vector<THeldText> Texts;
  // The held runs' glyphs one after another, at their places on the page:
  // runs of one font and colour go to the painter as one (FlushTexts),
  // which the page description states once instead of for each run.
  std::vector<std::uint32_t> Glyphs;
  std::vector<QPointF> Positions;
  // Which texts reach into each band of kTextBand rows of pixels.
  static constexpr int kTextBand = 128;
  std::vector<std::vector<std::size_t>> TextBands;
};

namespace gdi {

HDC NewVectorDC(const TVectorPage& Page) {
  // A screen-like context: colour, whatever it is asked for.
  HDC dc = GetDC(nullptr);
  dc->Vector = new TVectorDevice;
  dc->Vector->Page = Page;
  dc->DpiX = Page.DpiX > 0 ? Page.DpiX : 96;
  dc->DpiY = Page.DpiY > 0 ? Page.DpiY : 96;
  return dc;
}

namespace {
void FlushLines(HDC dc);
// VectorReady without drawing what is held back first.
QPainter* Prepared(HDC dc, const QRect& extent, const RECT* opClip);
}  // namespace

void FreeVectorDevice(HDC dc) {
  // The context is no longer live: what it held back goes out all the same.
  FlushLines(dc);
  delete dc->Vector;
  dc->Vector = nullptr;
}

void SetVectorPainter(HDC dc, QPainter* Painter) {
  if (!IsLiveDC(dc) || !dc->Vector) return;
  VectorFlush(dc);
  TVectorDevice& v = *dc->Vector;
  const TVectorPage Page = v.Page;
  v = TVectorDevice();
  v.Page = Page;
  v.Painter = Painter;
}

namespace {
void Unclip(TVectorDevice& v);

// Held back only while the context had no clip and the painter was in its
// hands; drawn so again.
void FlushFills(HDC dc) {
  TVectorDevice& v = *dc->Vector;
  if (v.Painter && !v.Fills.empty()) {
    Unclip(v);
    for (const TVectorDevice::TUncovered& f : v.Fills) {
      VectorUseFill(dc, f.Color);
      v.Painter->drawRect(f.Area);
    }
  }
  v.Fills.clear();
}

// Texts held before a fill miss it, texts after it come after it. Texts of
// one font and colour go to the painter as one run: a text joins the last
// run of its look when it misses the texts of the runs begun since, which
// it goes before (a row whose first column has a font of its own would
// otherwise make two runs a row, the page description stating each).
void FlushTexts(HDC dc) {
  FlushFills(dc);
  TVectorDevice& v = *dc->Vector;
  if (v.Painter && !v.Texts.empty()) {
    Unclip(v);
    const std::size_t n = v.Texts.size();
    // Each text's run, the runs by their first texts, in turn.
    thread_local std::vector<std::size_t> runOf, firsts;
    runOf.assign(n, 0);
    firsts.clear();
    auto sameLook = [&](const TVectorDevice::THeldText& a, const TVectorDevice::THeldText& b) {
      return a.Font == b.Font && a.Color == b.Color;
    };
    for (std::size_t j = 0; j < n; ++j) {
      const TVectorDevice::THeldText& t = v.Texts[j];
      std::size_t run = firsts.size();
      for (std::size_t k = firsts.size(); k-- > 0;)
        if (sameLook(v.Texts[firsts[k]], t)) {
          run = k;
          break;
        }
      if (run + 1 < firsts.size()) {
        // Texts of later runs that it would go before: those near it, by
        // the bands it reaches into.
        const std::size_t since = firsts[run];
        const int last = std::max(0, t.Extent.bottom()) / TVectorDevice::kTextBand;
        for (int b = std::max(0, t.Extent.top()) / TVectorDevice::kTextBand; run < firsts.size() && b <= last; ++b)
          for (const std::size_t i : v.TextBands[static_cast<std::size_t>(b)])
            if (i > since && i < j && runOf[i] > run && v.Texts[i].Extent.intersects(t.Extent)) {
              run = firsts.size();
              break;
            }
      }
      if (run == firsts.size()) firsts.push_back(j);
      runOf[j] = run;
    }
    thread_local std::vector<std::uint32_t> glyphs;
    thread_local std::vector<QPointF> positions;
    QGlyphRun out;
    for (std::size_t run = 0; run < firsts.size(); ++run) {
      glyphs.clear();
      positions.clear();
      for (std::size_t j = firsts[run]; j < n; ++j) {
        if (runOf[j] != run) continue;
        const std::size_t from = v.Texts[j].First, to = j + 1 < n ? v.Texts[j + 1].First : v.Glyphs.size();
        glyphs.insert(glyphs.end(), v.Glyphs.begin() + static_cast<std::ptrdiff_t>(from),
                      v.Glyphs.begin() + static_cast<std::ptrdiff_t>(to));
        positions.insert(positions.end(), v.Positions.begin() + static_cast<std::ptrdiff_t>(from),
                         v.Positions.begin() + static_cast<std::ptrdiff_t>(to));
      }
      const TVectorDevice::THeldText& t = v.Texts[firsts[run]];
      VectorUseTextColor(dc, t.Color);
      out.setRawFont(t.Font);
      out.setRawData(glyphs.data(), positions.data(), static_cast<int>(glyphs.size()));
      v.Painter->drawGlyphRun(QPointF(0, 0), out);
    }
  }
  v.Texts.clear();
  v.Glyphs.clear();
  v.Positions.clear();
  for (std::vector<std::size_t>& b : v.TextBands) b.clear();
}

// Texts before the lines that came after them.
void FlushLines(HDC dc) {
  FlushTexts(dc);
  TVectorDevice& v = *dc->Vector;
  if (v.Lines.empty()) return;
  if (v.Painter) {
    Unclip(v);
    VectorUsePen(dc, v.LinesPen);
    VectorUseBrush(dc, nullptr);
    // Held in whole pixels and drawn through the pixels' middles: the
    // page description then writes whole numbers.
    const QTransform was = v.Painter->transform();
    v.Painter->setTransform(QTransform(was).translate(0.5, 0.5));
    v.Painter->drawLines(v.Lines.data(), static_cast<int>(v.Lines.size()));
    v.Painter->setTransform(was);
    for (const std::vector<TVectorDevice::TUncovered>& strip : v.Uncovered)
      for (const TVectorDevice::TUncovered& u : strip) {
        VectorUseFill(dc, u.Color);
        v.Painter->drawRect(u.Area);
      }
  }
  v.Lines.clear();
  v.Across.clear();
  v.Down.clear();
  v.Slanted.clear();
  for (std::vector<TVectorDevice::TUncovered>& strip : v.Uncovered) strip.clear();
  v.UncoveredCount = 0;
  v.UncoveredBounds = QRectF();
}

// The pixels a held line inks: square caps reach half the pen's width past
// its ends.
QRectF InkOf(const TVectorDevice& v, const QLineF& l) {
  const double h = v.LinesPen.widthF() / 2;
  return QRectF(QPointF(std::min(l.x1(), l.x2()) + 0.5 - h, std::min(l.y1(), l.y2()) + 0.5 - h),
                QPointF(std::max(l.x1(), l.x2()) + 0.5 + h, std::max(l.y1(), l.y2()) + 0.5 + h));
}

// Open rectangles: touching edges do not overlap.
bool Overlap(const QRectF& a, const QRectF& b) {
  return a.left() < b.right() && b.left() < a.right() && a.top() < b.bottom() && b.top() < a.bottom();
}

// Bounds grown to hold r, which has room; as QRectF's | without the call.
void Extend(QRectF& bounds, const QRectF& r) {
  if (bounds.isNull()) {
    bounds = r;
    return;
  }
  bounds = QRectF(QPointF(std::min(bounds.left(), r.left()), std::min(bounds.top(), r.top())),
                  QPointF(std::max(bounds.right(), r.right()), std::max(bounds.bottom(), r.bottom())));
}

// Calls f with the held lines that may ink r, until it answers true.
template <class F>
bool AnyLineNear(const TVectorDevice& v, const QRectF& r, F&& f) {
  const double reach = v.LinesPen.widthF() / 2 + 1;
  auto scan = [&](const std::map<double, std::vector<std::size_t>>& by, double from, double till) {
    for (auto it = by.lower_bound(from - reach); it != by.end() && it->first <= till + reach; ++it)
      for (const std::size_t i : it->second)
        if (f(v.Lines[i])) return true;
    return false;
  };
  if (scan(v.Across, r.top(), r.bottom()) || scan(v.Down, r.left(), r.right())) return true;
  for (const std::size_t i : v.Slanted)
    if (f(v.Lines[i])) return true;
  return false;
}

// The lists of places to fill again that may hold one overlapping r: the
// strips from first to last, and the last list.
void UncoveredStrips(const QRectF& r, int& first, int& last) {
  constexpr int n = TVectorDevice::kStrips, w = TVectorDevice::kStrip;
  first = r.left() < w ? 0 : static_cast<int>(std::min<double>(n, std::floor(r.left() / w) - 1));
  last = r.right() < 0 ? -1 : static_cast<int>(std::min<double>(n - 1, std::floor(r.right() / w)));
}

void AddUncovered(TVectorDevice& v, const QRectF& area, const QColor& color) {
  constexpr int n = TVectorDevice::kStrips, w = TVectorDevice::kStrip;
  const int strip = area.left() >= 0 && area.left() < n * w && area.width() <= w ? static_cast<int>(area.left()) / w : n;
  v.Uncovered[strip].push_back({area, color});
  ++v.UncoveredCount;
  Extend(v.UncoveredBounds, area);
}

bool MissesHeldLines(const TVectorDevice& v, const QRectF& r) {
  if (AnyLineNear(v, r, [&](const QLineF& l) { return Overlap(InkOf(v, l), r); })) return false;
  if (!v.UncoveredCount || !Overlap(v.UncoveredBounds, r)) return true;
  int first = 0, last = 0;
  UncoveredStrips(r, first, last);
  auto misses = [&](const std::vector<TVectorDevice::TUncovered>& strip) {
    for (const TVectorDevice::TUncovered& u : strip)
      if (Overlap(u.Area, r)) return false;
    return true;
  };
  for (int s = first; s <= last; ++s)
    if (!misses(v.Uncovered[s])) return false;
  return misses(v.Uncovered[TVectorDevice::kStrips]);
}

// Where a run's glyphs may ink, a little past their outlines' boxes for
// hinting and smoothing.
QRectF OutlinesOf(const QPointF& origin, TRealFont& font, const std::uint32_t* glyphs, const QPointF* at, int n) {
  double left = 0, top = 0, right = 0, bottom = 0;
  bool any = false;
  for (int i = 0; i < n; ++i) {
    const TRealFont::Box& b = font.GetBox(glyphs[i]);
    // A glyph without an outline (a blank) inks nothing.
    if (b.Left == b.Right && b.Top == b.Bottom) continue;
    const double x = origin.x() + at[i].x(), y = origin.y() + at[i].y();
    if (!any) {
      left = b.Left + x, top = b.Top + y, right = b.Right + x, bottom = b.Bottom + y;
      any = true;
      continue;
    }
    left = std::min(left, b.Left + x);
    top = std::min(top, b.Top + y);
    right = std::max(right, b.Right + x);
    bottom = std::max(bottom, b.Bottom + y);
  }
  return QRectF(QPointF(left, top), QPointF(right, bottom)).adjusted(-2, -2, 2, 2);
}

// What is drawn over places to fill again after the lines takes them.
// Places of other colours never overlap (a fill takes what it covers
// first), so their order does not matter.
void Cover(TVectorDevice& v, const QRectF& r) {
  if (!v.UncoveredCount || !Overlap(v.UncoveredBounds, r)) return;
  // Those r falls on come out; what they have outside r goes back in.
  thread_local std::vector<TVectorDevice::TUncovered> hit;
  hit.clear();
  auto take = [&](std::vector<TVectorDevice::TUncovered>& strip) {
    for (std::size_t i = 0; i < strip.size();) {
      if (!Overlap(strip[i].Area, r)) {
        ++i;
        continue;
      }
      hit.push_back(strip[i]);
      strip[i] = strip.back();
      strip.pop_back();
      --v.UncoveredCount;
    }
  };
  int first = 0, last = 0;
  UncoveredStrips(r, first, last);
  for (int s = first; s <= last; ++s) take(v.Uncovered[s]);
  take(v.Uncovered[TVectorDevice::kStrips]);
  for (const TVectorDevice::TUncovered& u : hit) {
    // What lies outside r: bands above and below, pieces beside.
    const QRectF& a = u.Area;
    const double top = std::max(a.top(), r.top()), bottom = std::min(a.bottom(), r.bottom());
    const QRectF pieces[] = {QRectF(QPointF(a.left(), a.top()), QPointF(a.right(), top)),
                             QRectF(QPointF(a.left(), bottom), QPointF(a.right(), a.bottom())),
                             QRectF(QPointF(a.left(), top), QPointF(std::max(a.left(), r.left()), bottom)),
                             QRectF(QPointF(std::min(a.right(), r.right()), top), QPointF(a.right(), bottom))};
    for (const QRectF& p : pieces)
      if (p.width() > 0 && p.height() > 0) AddUncovered(v, p, u.Color);
  }
  if (!v.UncoveredCount) v.UncoveredBounds = QRectF();
}
}  // namespace

bool VectorHoldText(HDC dc, const QRect& extent, int ink, const QPointF& origin, TRealFont& font,
                    const std::uint32_t* glyphs, const QPointF* positions, int n, const QColor& color) {
  TVectorDevice& v = *dc->Vector;
  if (!v.Painter || v.HandedOut || v.Clipped || dc->S.Clip ||
      !QRect(QPoint(0, 0), QSize(v.Page.Width, v.Page.Height)).contains(extent))
    return false;
  const QRect inked = extent.adjusted(-ink, -ink, ink, ink);
  // Drawn before the lines held back, so it must miss them: the glyphs'
  // own outlines, when the room given to the run does not.
  if (!MissesHeldLines(v, QRectF(inked)) && !MissesHeldLines(v, OutlinesOf(origin, font, glyphs, positions, n)))
    FlushLines(dc);
  if (v.Texts.size() >= 256) FlushTexts(dc);
  const std::size_t at = v.Texts.size();
  v.Texts.push_back({*font.Raw, v.Glyphs.size(), color, inked});
  v.Glyphs.insert(v.Glyphs.end(), glyphs, glyphs + n);
  for (int i = 0; i < n; ++i) v.Positions.push_back(origin + positions[i]);
  const int last = std::max(0, inked.bottom()) / TVectorDevice::kTextBand;
  if (static_cast<int>(v.TextBands.size()) <= last) v.TextBands.resize(static_cast<std::size_t>(last) + 1);
  for (int b = std::max(0, inked.top()) / TVectorDevice::kTextBand; b <= last; ++b)
    v.TextBands[static_cast<std::size_t>(b)].push_back(at);
  return true;
}

void VectorFlush(HDC dc) {
  if (IsLiveDC(dc) && dc->Vector) FlushLines(dc);
}

void VectorNewPage(HDC dc) {
  if (!IsLiveDC(dc) || !dc->Vector) return;
  VectorFlush(dc);
  TVectorDevice& v = *dc->Vector;
  // The painter keeps its state over the sheet break, the page has none of
  // the pictures.
  v.LastImage = QImage();
  v.LastImageRect = QRect();
}

RECT VectorBounds(HDC dc) { return RECT{0, 0, dc->Vector->Page.Width, dc->Vector->Page.Height}; }

int VectorDeviceCaps(HDC dc, int index) {
  const TVectorPage& p = dc->Vector->Page;
  switch (index) {
    case LOGPIXELSX: return dc->DpiX;
    case LOGPIXELSY: return dc->DpiY;
    case HORZRES: return p.Width;
    case VERTRES: return p.Height;
    case HORZSIZE: return MulDiv(p.Width, 254, dc->DpiX * 10);
    case VERTSIZE: return MulDiv(p.Height, 254, dc->DpiY * 10);
    case BITSPIXEL: return 32;
    case PLANES: return 1;
    case NUMCOLORS: return -1;
    case PHYSICALWIDTH: return p.PhysicalWidth;
    case PHYSICALHEIGHT: return p.PhysicalHeight;
    case PHYSICALOFFSETX: return p.OffsetX;
    case PHYSICALOFFSETY: return p.OffsetY;
    default: return 0;
  }
}

double VectorPenWidth(HDC dc) {
  const HPEN pen = dc->S.Pen;
  // Width 0 is the thinnest line the device draws; any other width is in
  // logical units, as geometric pens are.
  if (!pen || pen->Width <= 0) return 1.0;
  return std::max(1.0, pen->Width * std::abs(ScaleX(dc)));
}

// ---- Painter state ------------------------------------------------------

namespace {
bool Covers(const QRegion& r, const QRect& e) {
  if (r.rectCount() == 1) return r.boundingRect().contains(e);
  return QRegion(e).subtracted(r).isEmpty();
}

void Unclip(TVectorDevice& v) {
  if (!v.Clipped) return;
  v.Painter->setClipping(false);
  v.Clipped = false;
}

void ClipTo(TVectorDevice& v, const QRegion& clip) {
  if (v.Clipped && v.Clip == clip) return;
  v.Painter->setClipRegion(clip);
  v.Clip = clip;
  v.Clipped = true;
}

QRect ToQ(const RECT& r) {
  return QRect(QPoint(r.left, r.top), QPoint(r.right - 1, r.bottom - 1));
}
}  // namespace

QPainter* VectorReady(HDC dc, const QRect& extent, const RECT* opClip) {
  VectorFlush(dc);
  return Prepared(dc, extent, opClip);
}

namespace {
QPainter* Prepared(HDC dc, const QRect& extent, const RECT* opClip) {
  TVectorDevice& v = *dc->Vector;
  QPainter* p = v.Painter;
  if (!p || extent.isEmpty()) return nullptr;
  if (v.HandedOut) {
    // Someone set the painter up as they needed.
    p->resetTransform();
    p->setCompositionMode(QPainter::CompositionMode_SourceOver);
    v.PenKnown = v.BrushKnown = false;
    v.HandedOut = false;
  }
  const QRegion* dcClip = dc->S.Clip.get();
  if (!dcClip && !opClip) {
    Unclip(v);
    return p;
  }
  QRegion clip = dcClip ? *dcClip : QRegion(ToQ(VectorBounds(dc)));
  if (opClip) clip &= ToQ(*opClip);
  if (Covers(clip, extent)) {
    // A clip the painter has may stay when it does not cut the operation.
    if (v.Clipped && !Covers(v.Clip, extent)) Unclip(v);
    return p;
  }
  if (!clip.intersects(extent)) return nullptr;
  ClipTo(v, clip);
  return p;
}
}  // namespace

void VectorUsePen(HDC dc, const QPen& pen) {
  TVectorDevice& v = *dc->Vector;
  if (v.PenKnown && v.Pen == pen) return;
  v.Painter->setPen(pen);
  v.Pen = pen;
  v.PenKnown = true;
}

void VectorUseBrush(HDC dc, const QColor* color) {
  TVectorDevice& v = *dc->Vector;
  const bool none = !color;
  if (v.BrushKnown && v.NoBrush == none && (none || v.BrushColor == *color)) return;
  if (none)
    v.Painter->setBrush(Qt::NoBrush);
  else
    v.Painter->setBrush(*color);
  v.NoBrush = none;
  if (color) v.BrushColor = *color;
  v.BrushKnown = true;
}

void VectorUseFill(HDC dc, const QColor& color) {
  VectorUsePen(dc, QPen(Qt::NoPen));
  VectorUseBrush(dc, &color);
}

void VectorUseTextColor(HDC dc, const QColor& color) {
  const TVectorDevice& v = *dc->Vector;
  if (v.PenKnown && v.Pen.style() == Qt::SolidLine && v.Pen.color() == color) return;
  VectorUsePen(dc, QPen(color));
}

void VectorForgetBrush(HDC dc) { dc->Vector->BrushKnown = false; }

const QImage* VectorPictureAt(HDC dc, const QRect& at) {
  const TVectorDevice& v = *dc->Vector;
  return !v.LastImage.isNull() && v.LastImageRect == at ? &v.LastImage : nullptr;
}

void VectorKeepPicture(HDC dc, const QRect& at, const QImage& picture) {
  dc->Vector->LastImage = picture;
  dc->Vector->LastImageRect = at;
}

namespace {
// A pen colour combined with the page below, which reads as white paper.
QRgb PaperRgb(std::uint32_t color, int rop2) {
  return rop2 == R2_COPYPEN ? color : ApplyRop2(rop2, color, 0xFFFFFFFFu);
}
QColor PaperColor(std::uint32_t color, int rop2) { return QColor::fromRgb(PaperRgb(color, rop2)); }
}  // namespace

QPainter* VectorPainter(HDC dc) {
  VectorFlush(dc);
  TVectorDevice& v = *dc->Vector;
  if (!v.Painter) return nullptr;
  if (dc->S.Clip)
    ClipTo(v, *dc->S.Clip);
  else
    Unclip(v);
  v.Painter->resetTransform();
  v.HandedOut = true;
  v.PenKnown = v.BrushKnown = false;
  return v.Painter;
}

// ---- Fills, lines, rectangles -------------------------------------------

namespace {
// Two rectangles that make one.
bool Joins(const QRectF& a, const QRectF& b, QRectF& both) {
  if (a.top() == b.top() && a.bottom() == b.bottom() && (a.right() == b.left() || b.right() == a.left())) {
    both = a | b;
    return true;
  }
  if (a.left() == b.left() && a.right() == b.right() && (a.bottom() == b.top() || b.bottom() == a.top())) {
    both = a | b;
    return true;
  }
  return false;
}
}  // namespace

void VectorFill(HDC dc, const RECT& dev, std::uint32_t color, int rop2) {
  if (rop2 == R2_NOP) return;
  const QRect r = ToQ(dev);
  TVectorDevice& v = *dc->Vector;
  // Held back with the texts and lines when it misses the texts held and
  // not too many places are to be filled again.
  bool keep = v.Painter && !dc->S.Clip && !v.HandedOut && v.UncoveredCount < 4096;
  const int lastBand = std::min(std::max(0, r.bottom()) / TVectorDevice::kTextBand,
                                static_cast<int>(v.TextBands.size()) - 1);
  for (int b = std::max(0, r.top()) / TVectorDevice::kTextBand; keep && b <= lastBand; ++b)
    for (const std::size_t i : v.TextBands[static_cast<std::size_t>(b)]) {
      // QRect's intersects, without the call for rectangles with room.
      const QRect& e = v.Texts[i].Extent;
      if (r.isEmpty() || e.isEmpty() ? e.intersects(r)
                      : e.left() <= r.right() && r.left() <= e.right() && e.top() <= r.bottom() && r.top() <= e.bottom()) {
        keep = false;
        break;
      }
    }
  const QColor c = PaperColor(color, rop2);
  const QRectF area(r);
  if (!keep) {
    QPainter* p = VectorReady(dc, r, nullptr);
    if (!p) return;
    VectorUseFill(dc, c);
    p->drawRect(area);
    return;
  }
  if (r.isEmpty()) return;
  if (!v.Lines.empty()) {
    // The lines held go to the page after the fill: where they fall in it
    // it is filled again, as far as later lines do not cover it anew.
    Cover(v, area);
    AnyLineNear(v, area, [&](const QLineF& l) {
      // What of the line's ink the fill takes, if anything.
      const QRectF ink = InkOf(v, l);
      const double left = std::max(ink.left(), area.left()), right = std::min(ink.right(), area.right());
      const double top = std::max(ink.top(), area.top()), bottom = std::min(ink.bottom(), area.bottom());
      if (right > left && bottom > top) AddUncovered(v, QRectF(left, top, right - left, bottom - top), c);
      return false;
    });
  }
  v.Fills.push_back({area, c});
  // Consecutive fills of one colour that make one rectangle are one.
  QRectF both;
  while (v.Fills.size() >= 2 && v.Fills[v.Fills.size() - 2].Color == c &&
         Joins(v.Fills[v.Fills.size() - 2].Area, v.Fills.back().Area, both)) {
    v.Fills.pop_back();
    v.Fills.back().Area = both;
  }
  if (v.Fills.size() >= 1024) FlushFills(dc);
}

namespace {
Qt::BrushStyle HatchStyle(int hatch) {
  switch (hatch) {
    case HS_HORIZONTAL: return Qt::HorPattern;
    case HS_VERTICAL: return Qt::VerPattern;
    case HS_FDIAGONAL: return Qt::FDiagPattern;
    case HS_BDIAGONAL: return Qt::BDiagPattern;
    case HS_CROSS: return Qt::CrossPattern;
    case HS_DIAGCROSS: return Qt::DiagCrossPattern;
    default: return Qt::NoBrush;
  }
}
}  // namespace

void VectorFillBrush(HDC dc, const RECT& dev, HBRUSH brush) {
  if (!brush || brush->Style == BS_NULL) return;
  if (brush->Style == BS_SOLID) {
    VectorFill(dc, dev, DevColor(dc, brush->Color), R2_COPYPEN);
    return;
  }
  if (dc->S.BkMode == OPAQUE) VectorFill(dc, dev, DevColor(dc, dc->S.BkColor), R2_COPYPEN);
  const QRect r = ToQ(dev);
  QPainter* p = VectorReady(dc, r, nullptr);
  if (!p) return;
  // The pattern as large on paper as on screen.
  QBrush b(QColor::fromRgb(DevColor(dc, brush->Color)), HatchStyle(brush->Hatch));
  b.setTransform(QTransform::fromScale(dc->DpiX / 96.0, dc->DpiY / 96.0));
  VectorUsePen(dc, QPen(Qt::NoPen));
  p->setBrush(b);
  VectorForgetBrush(dc);
  p->drawRect(QRectF(r));
}

namespace {
// The dashes of a styled pen in pen widths, as long on paper as the
// screen's are in pixels.
QList<qreal> DashesOf(int style, double scale, double width) {
  QList<qreal> on;
  switch (style) {
    case PS_DASH: on = {18, 6}; break;
    case PS_DOT: on = {3, 3}; break;
    case PS_DASHDOT: on = {9, 6, 3, 6}; break;
    case PS_DASHDOTDOT: on = {9, 3, 3, 3, 3, 3}; break;
    case PS_ALTERNATE: on = {1, 1}; break;
    default: break;
  }
  for (qreal& d : on) d = d * scale / width;
  return on;
}

QPen LinePen(QColor color, double width, const QList<qreal>& dashes) {
  QPen pen(color, width, Qt::SolidLine, dashes.isEmpty() ? Qt::SquareCap : Qt::FlatCap, Qt::MiterJoin);
  if (!dashes.isEmpty()) pen.setDashPattern(dashes);
  return pen;
}

// A solid line joins one held back that lies on the same row or column of
// pixels and meets or overlaps it: square caps make the two cover what the
// one covers, in an opaque colour painted once or twice alike.
void HoldLine(TVectorDevice& v, QPointF from, QPointF to) {
  const bool across = from.y() == to.y(), down = from.x() == to.x();
  if (!across && !down) {
    v.Slanted.push_back(v.Lines.size());
    v.Lines.emplace_back(from, to);
    return;
  }
  auto span = [&](const QLineF& l, double& lo, double& hi) {
    lo = across ? std::min(l.x1(), l.x2()) : std::min(l.y1(), l.y2());
    hi = across ? std::max(l.x1(), l.x2()) : std::max(l.y1(), l.y2());
  };
  double lo = 0, hi = 0;
  span(QLineF(from, to), lo, hi);
  std::vector<std::size_t>& same = across ? v.Across[from.y()] : v.Down[from.x()];
  for (const std::size_t i : same) {
    QLineF& l = v.Lines[i];
    double a = 0, b = 0;
    span(l, a, b);
    if (b < lo || a > hi) continue;
    a = std::min(a, lo);
    b = std::max(b, hi);
    l = across ? QLineF(a, from.y(), b, from.y()) : QLineF(from.x(), a, from.x(), b);
    return;
  }
  same.push_back(v.Lines.size());
  v.Lines.emplace_back(from, to);
}
}  // namespace

void VectorLine(HDC dc, POINT a, POINT b) {
  HPEN pen = dc->S.Pen;
  if (!pen || pen->Style == PS_NULL || (a.x == b.x && a.y == b.y)) return;
  const double w = VectorPenWidth(dc);
  // Styles apply to thin pens; wider ones draw solid, as on screen.
  const QList<qreal> dashes = pen->Width <= 1 ? DashesOf(pen->Style, dc->DpiX / 96.0, w) : QList<qreal>{};
  const int reach = static_cast<int>(std::ceil(w / 2)) + 1;
  const QRect extent = QRect(QPoint(std::min(a.x, b.x), std::min(a.y, b.y)), QPoint(std::max(a.x, b.x), std::max(a.y, b.y)))
                           .adjusted(-reach, -reach, reach, reach);
  // A device pixel's line runs through the pixel's middle.
  const QPointF from(a.x + 0.5, a.y + 0.5), to(b.x + 0.5, b.y + 0.5);
  TVectorDevice& v = *dc->Vector;
  if (dashes.isEmpty() && v.Painter && !dc->S.Clip && !v.HandedOut) {
    // Held back with the lines of the same pen before it.
    const QRgb color = PaperRgb(DevColor(dc, pen->Color), dc->S.Rop2);
    // LinesWidth starts at 0, which no pen is: the first line makes the pen.
    const bool samePen = v.LinesColor == color && v.LinesWidth == w;
    // A long run of lines is drawn in parts, so that joining stays cheap.
    if ((!samePen && !v.Lines.empty()) || v.Lines.size() >= 512) VectorFlush(dc);
    if (!samePen) {
      v.LinesPen = LinePen(QColor::fromRgb(color), w, {});
      v.LinesColor = color;
      v.LinesWidth = w;
    }
    const QPointF at(a.x, a.y), till(b.x, b.y);
    HoldLine(v, at, till);
    Cover(v, InkOf(v, QLineF(at, till)));
    return;
  }
  QPainter* p = VectorReady(dc, extent, nullptr);
  if (!p) return;
  VectorUseBrush(dc, nullptr);
  if (!dashes.isEmpty() && dc->S.BkMode == OPAQUE) {
    VectorUsePen(dc, LinePen(QColor::fromRgb(DevColor(dc, dc->S.BkColor)), w, {}));
    p->drawLine(from, to);
  }
  VectorUsePen(dc, LinePen(PaperColor(DevColor(dc, pen->Color), dc->S.Rop2), w, dashes));
  p->drawLine(from, to);
}

void VectorRectangle(HDC dc, const RECT& d) {
  HPEN pen = dc->S.Pen;
  HBRUSH brush = dc->S.Brush;
  if (!pen || pen->Style == PS_NULL) {
    // Without a pen the platform fills a pixel less on the right and bottom.
    VectorFillBrush(dc, RECT{d.left, d.top, d.right - 1, d.bottom - 1}, brush);
    return;
  }
  const double w = std::min({VectorPenWidth(dc), (d.right - d.left) / 2.0, (d.bottom - d.top) / 2.0});
  const std::uint32_t penColor = DevColor(dc, pen->Color);
  const bool solid = pen->Style == PS_SOLID || pen->Style == PS_INSIDEFRAME || pen->Width > 1;
  if (solid && brush && brush->Style == BS_SOLID && DevColor(dc, brush->Color) == penColor) {
    // One fill: the usual background of a cell, framed in its own colour.
    VectorFill(dc, d, penColor, dc->S.Rop2);
    return;
  }
  const int inset = static_cast<int>(std::floor(w));
  if (d.right - d.left > 2 * inset && d.bottom - d.top > 2 * inset)
    VectorFillBrush(dc, RECT{d.left + inset, d.top + inset, d.right - inset, d.bottom - inset}, brush);
  // The outline lies inside the rectangle.
  const QRect r = ToQ(d);
  QPainter* p = VectorReady(dc, r, nullptr);
  if (!p) return;
  const QList<qreal> dashes = solid ? QList<qreal>{} : DashesOf(pen->Style, dc->DpiX / 96.0, w);
  QPen qp = LinePen(PaperColor(penColor, dc->S.Rop2), w, dashes);
  qp.setCapStyle(Qt::FlatCap);
  VectorUsePen(dc, qp);
  VectorUseBrush(dc, nullptr);
  p->drawRect(QRectF(d.left, d.top, d.right - d.left, d.bottom - d.top).adjusted(w / 2, w / 2, -w / 2, -w / 2));
}

void VectorGradient(HDC dc, const RECT& dev, COLORREF from, COLORREF to, bool vertical) {
  const QRect r = ToQ(dev);
  QPainter* p = VectorReady(dc, r, nullptr);
  if (!p) return;
  QLinearGradient g(QPointF(dev.left, dev.top), vertical ? QPointF(dev.left, dev.bottom) : QPointF(dev.right, dev.top));
  g.setColorAt(0, QColor::fromRgb(DevColor(dc, from)));
  g.setColorAt(1, QColor::fromRgb(DevColor(dc, to)));
  VectorUsePen(dc, QPen(Qt::NoPen));
  p->setBrush(g);
  VectorForgetBrush(dc);
  p->drawRect(QRectF(r));
}

}  // namespace gdi
