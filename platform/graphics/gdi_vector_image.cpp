// Pictures on the device context of a host painter (gdi_vector.h): block
// transfers put the source's pixels on the page at the source's own
// resolution; pixel-by-pixel drawing and drawing that only exists as
// pixels becomes one picture each.
#include <QImage>
#include <QPainter>

#include <algorithm>
#include <cmath>

#include "platform/graphics/gdi_vector.h"

namespace gdi {

namespace {
// A picture larger than this many pixels is sampled more coarsely.
constexpr long long kMaxPicturePixels = 16LL * 1024 * 1024;

QRect Normalised(POINT a, POINT b) {
  return QRect(QPoint(std::min(a.x, b.x), std::min(a.y, b.y)), QPoint(std::max(a.x, b.x) - 1, std::max(a.y, b.y) - 1));
}

void DrawPicture(HDC dc, const QRect& at, const QImage& picture) {
  QPainter* p = VectorReady(dc, at, nullptr);
  if (!p || picture.isNull()) return;
  p->drawImage(QRectF(at), picture);
}
}  // namespace

void VectorPaint(HDC dc, const RECT& dev, const std::function<bool(int, int, COLORREF&)>& Pixel) {
  const long long w = static_cast<long long>(dev.right) - dev.left, h = static_cast<long long>(dev.bottom) - dev.top;
  if (w <= 0 || h <= 0) return;
  const QRect at(dev.left, dev.top, static_cast<int>(w), static_cast<int>(h));
  if (!VectorReady(dc, at, nullptr)) return;
  // One sample a device pixel, or a step of several on a huge area.
  const int step = static_cast<int>(std::ceil(std::sqrt(static_cast<double>(w) * h / kMaxPicturePixels)));
  const int pw = static_cast<int>((w + step - 1) / step), ph = static_cast<int>((h + step - 1) / step);
  QImage picture(pw, ph, QImage::Format_ARGB32);
  if (picture.isNull()) return;
  picture.fill(Qt::transparent);
  for (int y = 0; y < ph; ++y) {
    auto* row = reinterpret_cast<QRgb*>(picture.scanLine(y));
    for (int x = 0; x < pw; ++x) {
      COLORREF c = 0;
      if (Pixel(x * step, y * step, c)) row[x] = DevColor(dc, c);
    }
  }
  DrawPicture(dc, at, picture);
}

BOOL VectorTransfer(HDC dst, POINT d0, POINT d1, HBITMAP sb, POINT s0, POINT s1, BYTE rop,
                    const COLORREF* key) {
  const QRect at = Normalised(d0, d1);
  if (at.isEmpty()) return TRUE;
  const std::uint32_t pattern =
      dst->S.Brush && dst->S.Brush->Style != BS_NULL ? DevColor(dst, dst->S.Brush->Color) & 0xFFFFFF : 0;
  const QImage* page = VectorPictureAt(dst, at);
  if (!sb) {
    // A pattern operation: one colour over the paper.
    if (!page) {
      VectorFill(dst, RECT{at.left(), at.top(), at.right() + 1, at.bottom() + 1},
                 0xFF000000u | Rop3(rop, pattern, 0, 0xFFFFFF), R2_COPYPEN);
      return TRUE;
    }
  }
  // The source part inside its bitmap, at the source's resolution.
  QRect from = sb ? Normalised(s0, s1) : QRect(0, 0, at.width(), at.height());
  if (sb) {
    const QRect inside = from.intersected(QRect(0, 0, sb->Width, sb->Height));
    if (inside.isEmpty()) return TRUE;
    from = inside;
  }
  const bool mirrorX = (d1.x < d0.x) != (s1.x < s0.x), mirrorY = (d1.y < d0.y) != (s1.y < s0.y);
  const std::uint32_t monoFg = DevColor(dst, dst->S.TextColor) & 0xFFFFFF, monoBg = DevColor(dst, dst->S.BkColor) & 0xFFFFFF;
  const std::uint32_t keyPx = key ? 0xFF000000u | (GetRValue(*key) << 16) | (GetGValue(*key) << 8) | GetBValue(*key) : 0;
  QImage picture(from.width(), from.height(), QImage::Format_ARGB32);
  if (picture.isNull()) return FALSE;
  for (int y = 0; y < from.height(); ++y) {
    auto* out = reinterpret_cast<QRgb*>(picture.scanLine(y));
    const std::uint32_t* in = sb ? sb->Row(from.top() + y) + from.left() : nullptr;
    // The page below this pixel: the last picture when it lies exactly
    // here, else white paper.
    const int py = mirrorY ? from.height() - 1 - y : y;
    for (int x = 0; x < from.width(); ++x) {
      std::uint32_t S = 0;
      if (in) {
        const std::uint32_t v = in[x];
        if (key && (v | 0xFF000000u) == keyPx) {
          out[x] = 0;
          continue;
        }
        S = sb->Mono ? ((v & 0xFFFFFF) ? monoBg : monoFg) : v & 0xFFFFFF;
      }
      std::uint32_t D = 0xFFFFFF;
      if (page) {
        const int px = mirrorX ? from.width() - 1 - x : x;
        const int qx = static_cast<int>(static_cast<long long>(px) * page->width() / from.width());
        const int qy = static_cast<int>(static_cast<long long>(py) * page->height() / from.height());
        D = page->pixel(qx, qy) & 0xFFFFFF;
      }
      out[x] = 0xFF000000u | (Rop3(rop, pattern, S, D) & 0xFFFFFF);
    }
  }
  if (mirrorX || mirrorY) picture = picture.mirrored(mirrorX, mirrorY);
  DrawPicture(dst, at, picture);
  if (!key) VectorKeepPicture(dst, at, picture);
  return TRUE;
}

BOOL VectorRasterise(HDC dc, RECT* rect, const std::function<BOOL(HDC, RECT*)>& Draw) {
  const RECT dev = ToDev(dc, *rect);
  const int dw = dev.right - dev.left, dh = dev.bottom - dev.top;
  if (dw <= 0 || dh <= 0) return TRUE;
  // Drawn as large as on screen, then blown up to the page's pixels, so
  // that it looks as it does on screen and stays sharp.
  const double toScreen = 96.0 / dc->DpiX;
  const int w = std::clamp(static_cast<int>(std::lround(dw * toScreen)), 1, 4096);
  const int h = std::clamp(static_cast<int>(std::lround(dh * 96.0 / dc->DpiY)), 1, 4096);
  HDC mem = CreateCompatibleDC(nullptr);
  HBITMAP bmp = CreateBitmap(w, h, 1, 32, nullptr);
  if (!bmp) {
    DeleteDC(mem);
    return FALSE;
  }
  HGDIOBJ old = SelectObject(mem, bmp);
  // Pixels the drawing leaves keep this colour and show the page through.
  constexpr COLORREF kUntouched = RGB(1, 254, 3);
  HBRUSH untouched = CreateSolidBrush(kUntouched);
  RECT all{0, 0, w, h};
  FillRect(mem, &all, untouched);
  DeleteObject(untouched);
  RECT r = all;
  const BOOL ok = Draw(mem, &r);
  QImage picture(w, h, QImage::Format_ARGB32);
  if (!picture.isNull()) {
    const std::uint32_t keyPx = 0xFF000000u | (GetRValue(kUntouched) << 16) | (GetGValue(kUntouched) << 8) | GetBValue(kUntouched);
    for (int y = 0; y < h; ++y) {
      auto* out = reinterpret_cast<QRgb*>(picture.scanLine(y));
      const std::uint32_t* in = bmp->Row(y);
      for (int x = 0; x < w; ++x) out[x] = (in[x] | 0xFF000000u) == keyPx ? 0 : (in[x] | 0xFF000000u);
    }
    // Whole screen pixels at the page's size, up to a picture of a few
    // megapixels.
    const double grow = std::min({static_cast<double>(dw) / w, static_cast<double>(dh) / h,
                                  std::sqrt(4.0 * 1024 * 1024 / (static_cast<double>(w) * h))});
    const int factor = std::max(1, static_cast<int>(grow));
    if (factor > 1) picture = picture.scaled(w * factor, h * factor, Qt::IgnoreAspectRatio, Qt::FastTransformation);
    DrawPicture(dc, QRect(dev.left, dev.top, dw, dh), picture);
  }
  if (r.left != all.left || r.top != all.top || r.right != all.right || r.bottom != all.bottom) {
    auto scaled = [](int v, int from, int to) { return static_cast<int>(std::lround(static_cast<double>(v) * to / from)); };
    POINT a = ToLog(dc, dev.left + scaled(r.left, w, dw), dev.top + scaled(r.top, h, dh));
    POINT b = ToLog(dc, dev.left + scaled(r.right, w, dw), dev.top + scaled(r.bottom, h, dh));
    // The rectangle keeps its direction in a mapping whose y runs up.
    const bool up = rect->bottom < rect->top;
    *rect = RECT{std::min(a.x, b.x), up ? std::max(a.y, b.y) : std::min(a.y, b.y), std::max(a.x, b.x),
                 up ? std::min(a.y, b.y) : std::max(a.y, b.y)};
  }
  SelectObject(mem, old);
  DeleteDC(mem);
  DeleteObject(bmp);
  return ok;
}

}  // namespace gdi
