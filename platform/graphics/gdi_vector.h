// A device context that draws on a host painter (a PDF writer's or a
// desktop printer's page) instead of a raster: text goes out as glyph runs
// of its font, lines and fills as paths, pictures as images at their own
// resolution. Its pixels are the device's own (600 per inch for a PDF
// file), so the metric mapping modes and GetDeviceCaps answer the paper.
//
// The context keeps the platform's state (mapping, clip, objects) as every
// context does; the drawing primitives of the GDI files hand their device
// coordinates to the functions below when the context has a device. Without
// a painter (between documents) the context measures and draws nothing.
// Shared by the GDI implementation files only.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "platform/graphics/gdi_internal.h"

class QColor;
class QImage;
class QPen;
class QPointF;
class QRect;

namespace gdi {

// The page a device context stands for, in device pixels.
struct TVectorPage {
  int DpiX = 600;
  int DpiY = 600;
  int Width = 0;  // the printable area
  int Height = 0;
  int PhysicalWidth = 0;  // the paper
  int PhysicalHeight = 0;
  int OffsetX = 0;  // of the printable area on the paper
  int OffsetY = 0;
};

// A context for the page; DeleteDC frees it (through FreeVectorDevice).
HDC NewVectorDC(const TVectorPage& Page);
void FreeVectorDevice(HDC dc);
// The painter drawing goes to from now on (nullptr: none). The painter is
// the caller's and must stay active while it is set.
void SetVectorPainter(HDC dc, QPainter* Painter);
// A new sheet: what the painter had of the last one (clip, colours, the
// pictures drawn) is forgotten.
void VectorNewPage(HDC dc);
// Draws what the context holds back (lines, drawn together once something
// else is drawn); before the device turns the sheet or the painter ends.
void VectorFlush(HDC dc);

// ---- Hooks of the drawing primitives (device coordinates) ----------------
// The printable page, for Bounds.
RECT VectorBounds(HDC dc);
// GetDeviceCaps of a device context.
int VectorDeviceCaps(HDC dc, int index);
// A pen's width in device pixels on the device (logical units scaled, at
// least one pixel).
double VectorPenWidth(HDC dc);

void VectorFill(HDC dc, const RECT& dev, std::uint32_t color, int rop2);
void VectorFillBrush(HDC dc, const RECT& dev, HBRUSH brush);
void VectorLine(HDC dc, POINT a, POINT b);
void VectorRectangle(HDC dc, const RECT& dev);
void VectorGradient(HDC dc, const RECT& dev, COLORREF from, COLORREF to, bool vertical);
// The painter with the context's clip, for shapes the caller sets up.
QPainter* VectorPainter(HDC dc);
// A run of text drawn later, in its turn, when the context may hold it
// back: n glyphs of the font (one with a face of its own) at their
// positions from origin, drawn unclipped on the page within extent (their
// boxes), their ink reaching up to ink pixels past them; false when it
// must be drawn now.
bool VectorHoldText(HDC dc, const QRect& extent, int ink, const QPointF& origin, TRealFont& font,
                    const std::uint32_t* glyphs, const QPointF* positions, int n, const QColor& color);
// A glyph run with its baseline origin at (x, y); as DrawRun.
int VectorRun(HDC dc, TRealFont* f, const char16_t* s, int n, int x, int y, const int* dx, const RECT* clip);
// VectorPaint (gdi_internal.h) puts the pixels PaintVisible asks for on
// the page as one picture.
// A block transfer onto the device: the source bitmap's pixels from (s0) to
// (s1) into the device corners d0 to d1 (either may run backwards, which
// mirrors), combined by the ternary raster operation with the brush and
// with the page, which reads as white paper unless a picture was put at
// the same place before. Key: pixels of that colour are left out.
BOOL VectorTransfer(HDC dst, POINT d0, POINT d1, HBITMAP sb, POINT s0, POINT s1, BYTE rop,
                    const COLORREF* key);
// Drawing that only exists as pixels (frame controls, 3-D edges) is done
// on a raster at the screen's scale, then put on the page as a picture of
// the logical rectangle; Draw gets the raster's context and its rectangle
// and may move it, as BF_ADJUST does: the move comes back in logical units.
BOOL VectorRasterise(HDC dc, RECT* rect, const std::function<BOOL(HDC, RECT*)>& Draw);

// A font realised on the page measures as the same font on the screen
// measures, so that a printout lays out as its preview: the heights and
// the advances of the font realised for a screen context of the same
// mapping, in logical units, become the font's in device pixels. Lines are
// never lower than the face needs, as the screen rounds them up to whole
// pixels; VectorRun spreads the face's own glyphs over the advances.
void VectorScreenMetrics(HDC dc, HFONT font, TRealFont& f);

// ---- Shared by the device's files -----------------------------------------
// The painter ready for an operation covering the device rectangle extent,
// kept inside opClip when given and inside the context's clip: clipped
// only when the clip cuts the operation. nullptr when there is no painter
// or nothing of the operation shows.
QPainter* VectorReady(HDC dc, const QRect& extent, const RECT* opClip);
// Pen and brush of the next operation; the painter hears only of changes.
void VectorUsePen(HDC dc, const QPen& pen);
void VectorUseBrush(HDC dc, const QColor* color);  // nullptr: none
void VectorUseFill(HDC dc, const QColor& color);   // no pen, a solid brush
// Text takes its colour from the pen, whatever the pen's width: a pen of
// the colour stays.
void VectorUseTextColor(HDC dc, const QColor& color);
// The painter's brush was set to something else.
void VectorForgetBrush(HDC dc);
// The picture last put on the page when it covers exactly `at`, to read
// the page from (nullptr otherwise), and keeping the one put now.
const QImage* VectorPictureAt(HDC dc, const QRect& at);
void VectorKeepPicture(HDC dc, const QRect& at, const QImage& picture);

}  // namespace gdi
