// Text on the device context of a host painter (gdi_vector.h): a run of
// glyphs of the realised font at the advances measuring gave, so that the
// page holds text in an embedded font, and it stands where it was measured.
#include <QGlyphRun>
#include <QPainter>
#include <QRawFont>
#include <QTransform>

#include <cmath>

#include "platform/graphics/gdi_vector.h"

namespace gdi {

int VectorRun(HDC dc, TRealFont* f, const char16_t* s, int n, int x, int y, const int* dx, const RECT* clip) {
  thread_local QList<quint32> glyphs;
  thread_local QList<QPointF> positions;
  glyphs.clear();
  positions.clear();
  int pen = 0;
  for (int i = 0; i < n; ++i) {
    const TRealFont::Glyph& g = f->Get(s[i]);
    if (g.Index) {
      glyphs.push_back(g.Index);
      positions.push_back(QPointF(pen, 0));
    }
    pen += dx ? dx[i] : g.Advance;
  }
  // The run's box from its baseline origin: the operation's extent, so that
  // a text that fits its clip is not cut by it.
  const QRectF box(0, -f->Ascent, pen, f->Height);
  QTransform turn;
  turn.translate(x, y);
  if (f->Escapement) turn.rotate(-f->Escapement / 10.0);
  QPainter* p = VectorReady(dc, turn.mapRect(box).toAlignedRect(), clip);
  if (!p) return pen;
  const QColor color = QColor::fromRgb(DevColor(dc, dc->S.TextColor));
  if (f->Escapement) p->setTransform(turn);
  if (!glyphs.isEmpty()) {
    if (f->Raw) {
      QGlyphRun run;
      run.setRawFont(*f->Raw);
      run.setGlyphIndexes(glyphs);
      run.setPositions(positions);
      VectorUsePen(dc, QPen(color));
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
