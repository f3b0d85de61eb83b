// Text on the device context of a host painter (gdi_vector.h): fonts
// measured as the screen measures them, and runs of the face's glyphs
// spread over the measured advances, so that the page holds text in an
// embedded font that stands where the layout put it.
#include <QGlyphRun>
#include <QPainter>
#include <QRawFont>
#include <QTransform>

#include <algorithm>
#include <cmath>
#include <limits>
#include <numeric>
#include <vector>

#include "platform/graphics/gdi_vector.h"

namespace gdi {

namespace {
// A screen context whose mapping has the page context's logical units:
// its pixels are the screen's.
HDC ScreenLike(HDC dc) {
  static HDC Screen = CreateCompatibleDC(nullptr);
  const TDCState& s = dc->S;
  if (s.MapMode != MM_TEXT && s.MapMode != MM_ISOTROPIC && s.MapMode != MM_ANISOTROPIC) {
    SetMapMode(Screen, s.MapMode);
    return Screen;
  }
  // Extents that turn a logical unit into the page's pixels, over the
  // page's pixels per screen pixel.
  const int gx = std::gcd(96, dc->DpiX), gy = std::gcd(96, dc->DpiY);
  const bool text = s.MapMode == MM_TEXT;
  const long long wx = (text ? 1LL : s.WinExt.cx) * (dc->DpiX / gx), wy = (text ? 1LL : s.WinExt.cy) * (dc->DpiY / gy);
  const long long vx = (text ? 1LL : s.VpExt.cx) * (96 / gx), vy = (text ? 1LL : s.VpExt.cy) * (96 / gy);
  auto fits = [](long long v) { return std::llabs(v) <= std::numeric_limits<int>::max(); };
  SetMapMode(Screen, MM_ANISOTROPIC);
  if (fits(wx) && fits(wy) && fits(vx) && fits(vy)) {
    SetWindowExtEx(Screen, static_cast<int>(wx), static_cast<int>(wy), nullptr);
    SetViewportExtEx(Screen, static_cast<int>(vx), static_cast<int>(vy), nullptr);
  }
  return Screen;
}
}  // namespace

void VectorScreenMetrics(HDC dc, HFONT font, TRealFont& f) {
  if (!f.Raw) return;
  HDC screen = ScreenLike(dc);
  HGDIOBJ old = SelectObject(screen, font);
  TRealFont* s = Realise(screen);
  SelectObject(screen, old);
  if (!s || !s->Raw) return;
  // Heights go through logical units, as measuring takes them.
  const double sy = std::abs(ScaleY(screen)), dy = std::abs(ScaleY(dc));
  auto height = [&](int screenPx) { return static_cast<int>(std::lround(std::lround(screenPx / sy) * dy)); };
  f.Height = height(s->Height);
  f.Ascent = height(s->Ascent);
  f.Descent = f.Height - f.Ascent;
  f.ExternalLeading = height(s->ExternalLeading);
  // The page's pixels for a screen pixel across.
  const double kx = std::abs(ScaleX(dc) / ScaleX(screen));
  for (std::size_t c = 0; c < f.Low.size(); ++c) {
    f.Get(static_cast<char16_t>(c));  // the face's own glyph
    f.Low[c].Advance = static_cast<int>(std::lround(s->Advance(static_cast<char16_t>(c)) * kx));
  }
  f.AveCharWidth = f.Advance(u'x');
  f.MaxCharWidth = std::max(f.AveCharWidth, static_cast<int>(std::lround(s->MaxCharWidth * kx)));
}

int VectorRun(HDC dc, TRealFont* f, const char16_t* s, int n, int x, int y, const int* dx, const RECT* clip) {
  thread_local std::vector<quint32> glyphs;
  thread_local std::vector<QPointF> positions;
  // The face's own advance of each glyph drawn.
  thread_local std::vector<float> own;
  glyphs.clear();
  positions.clear();
  own.clear();
  int pen = 0;
  // The face's own advances of the glyphs drawn, in all.
  double total = 0;
  for (int i = 0; i < n; ++i) {
    const TRealFont::Glyph& g = f->Get(s[i]);
    if (g.Index) {
      glyphs.push_back(g.Index);
      positions.push_back(QPointF(pen, 0));
      own.push_back(g.Own);
      total += g.Own;
    }
    pen += dx ? dx[i] : g.Advance;
  }
  const int count = static_cast<int>(glyphs.size());
  if (!dx && f->Raw && count > 0) {
    // The advances are the screen's: the face's own glyphs, at their own
    // advances, are spread evenly over the run's measured width.
    const double start = positions.front().x();
    if (total > 0 && pen > start) {
      const double spread = (pen - start) / total;
      double x = start;
      // On a fine device (a PDF page has 600 pixels an inch) each glyph
      // stands at the whole pixel nearest its place, no visible move: the
      // page description then holds whole numbers.
      const bool whole = dc->DpiX >= 600;
      for (std::size_t k = 0; k < positions.size(); ++k) {
        positions[k].setX(whole ? std::nearbyint(x) : x);
        x += own[k] * spread;
      }
    }
  }
  // The run's box from its baseline origin: the operation's extent, so that
  // a text that fits its clip is not cut by it.
  const QRectF box(0, -f->Ascent, pen, f->Height);
  QTransform turn;
  turn.translate(x, y);
  if (f->Escapement) turn.rotate(-f->Escapement / 10.0);
  const QRect extent = turn.mapRect(box).toAlignedRect();
  const QColor color = QColor::fromRgb(DevColor(dc, dc->S.TextColor));
  if (f->Raw && count > 0 && !f->Escapement && !f->Emboldened && !f->Underline && !f->StrikeOut &&
      (!clip || QRect(QPoint(clip->left, clip->top), QPoint(clip->right - 1, clip->bottom - 1)).contains(extent))) {
    // A plain run inside its clip may wait for the fills after it; its
    // room grows by a quarter of the line for ink past the glyphs' boxes.
    const int ink = std::max(1, f->Height / 4);
    if (VectorHoldText(dc, extent, ink, QPointF(x, y), *f, glyphs.data(), positions.data(), count, color))
      return pen;
  }
  QPainter* p = VectorReady(dc, extent, clip);
  if (!p) return pen;
  if (f->Escapement) p->setTransform(turn);
  if (count > 0) {
    if (f->Raw) {
      QGlyphRun run;
      run.setRawFont(*f->Raw);
      run.setRawData(glyphs.data(), positions.data(), count);
      VectorUseTextColor(dc, color);
      const QPointF origin = f->Escapement ? QPointF(0, 0) : QPointF(x, y);
      p->drawGlyphRun(origin, run);
      if (f->Emboldened) p->drawGlyphRun(origin + QPointF(1, 0), run);
    } else {
      // The fixed-metrics test face: every glyph is its box.
      const TRealFont::Mask& m = f->GetMask(1);
      VectorUseFill(dc, color);
      const QPointF origin = f->Escapement ? QPointF(0, 0) : QPointF(x, y);
      for (const QPointF& at : positions) p->drawRect(QRectF(origin + at + QPointF(m.Left, m.Top), QSizeF(m.W, m.H)));
    }
  }
  if (f->Underline || f->StrikeOut) {
    VectorUseFill(dc, color);
    const QPointF origin = f->Escapement ? QPointF(0, 0) : QPointF(x, y);
    if (f->Underline) p->drawRect(QRectF(origin + QPointF(0, f->UnderlineOffset), QSizeF(pen, f->LineWidth)));
    if (f->StrikeOut) p->drawRect(QRectF(origin + QPointF(0, -f->StrikeOffset), QSizeF(pen, f->LineWidth)));
  }
  if (f->Escapement) p->resetTransform();
  return pen;
}

}  // namespace gdi
