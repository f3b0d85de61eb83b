// The wrapper classes other than the graphics object.
#include <utility>

#include "controls/zytgdip.h"
#include "controls/zytgdip_status.h"

using zytgdip::KeepFailure;
using zytgdip::QueryValue;

// ---- Pens and brushes -----------------------------------------------------
TGPPen::TGPPen(ARGB color, float width) { lastResult = GdipCreatePen1(color, width, UnitWorld, &nativePen); }
// Adopts a native pen made elsewhere, along with the status of its creation. The destructor
// deletes it, so the wrapper owns the pen from here on.
TGPPen::TGPPen(GpPen* pen, Status status) : nativePen(pen), lastResult(status) {}
TGPPen::~TGPPen() { GdipDeletePen(nativePen); }
// Records a call's result through KeepFailure against the stored lastResult. Every pen setter
// below routes its GDI+ status through here.
Status TGPPen::SetStatus(Status status) { return KeepFailure(lastResult, status); }
// Reading the status also clears it. The stored value is returned and lastResult is reset to Ok,
// so a second call straight after returns Ok.
Status TGPPen::GetLastStatus() { return std::exchange(lastResult, Ok); }

DashStyle TGPPen::GetDashStyle() { return QueryValue(lastResult, GdipGetPenDashStyle, nativePen, DashStyleSolid); }

Status TGPPen::SetDashStyle(DashStyle dashStyle) { return SetStatus(GdipSetPenDashStyle(nativePen, dashStyle)); }
// The int is cast to LineCap with no range check, so an unknown cap value is left for GDI+ to
// reject.
Status TGPPen::SetEndCap(int endCap) { return SetStatus(GdipSetPenEndCap(nativePen, static_cast<LineCap>(endCap))); }

// A bare brush starts as NotImplemented. The default constructors of the solid and linear gradient
// brushes below set lastResult to Ok themselves.
TGPBrush::TGPBrush() : lastResult(NotImplemented) {}
// Adopts an existing native brush and its creation status. The destructor deletes it through
// GdipDeleteBrush, whatever kind of brush it is.
TGPBrush::TGPBrush(GpBrush* brush, Status status) : nativeBrush(brush), lastResult(status) {}
TGPBrush::~TGPBrush() { GdipDeleteBrush(nativeBrush); }
Status TGPBrush::SetStatus(Status status) { return KeepFailure(lastResult, status); }
// As with the pen, reading the status resets it to Ok.
Status TGPBrush::GetLastStatus() { return std::exchange(lastResult, Ok); }

// The creation status is assigned to lastResult directly rather than through SetStatus, so it
// replaces whatever the member held before.
TGPSolidBrush::TGPSolidBrush(ARGB color) { lastResult = GdipCreateSolidFill(color, &nativeBrush); }
// Creates no native brush, yet reports Ok.
TGPSolidBrush::TGPSolidBrush() { lastResult = Ok; }

TGPLinearGradientBrush::TGPLinearGradientBrush(const TGPRectF& rect, ARGB color1, ARGB color2,
                                               LinearGradientMode mode) {
  // The gradient is built from a float rectangle. WrapModeTile is fixed, so the colour ramp
  // repeats beyond the rectangle.
  lastResult = GdipCreateLineBrushFromRect(&rect, color1, color2, mode, WrapModeTile, &nativeBrush);
}
TGPLinearGradientBrush::TGPLinearGradientBrush(const TGPRect& rect, ARGB color1, ARGB color2,
                                               LinearGradientMode mode) {
  lastResult = GdipCreateLineBrushFromRectI(&rect, color1, color2, mode, WrapModeTile, &nativeBrush);
}
TGPLinearGradientBrush::TGPLinearGradientBrush() { lastResult = Ok; }

TGPPathGradientBrush::TGPPathGradientBrush(TGPGraphicsPath* path) {
  // A null path is passed on as nullptr, so GDI+ itself rejects it and its status lands in
  // lastResult.
  lastResult = GdipCreatePathGradientFromPath(path ? path->GetNativePath() : nullptr, &nativeBrush);
}

Status TGPPathGradientBrush::GetCenterColor(ARGB& color) {
  // The call's result is recorded through SetStatus, but the stored lastResult is what comes back,
  // not the call's own status.
  SetStatus(GdipGetPathGradientCenterColor(nativeBrush, &color));
  return lastResult;
}

Status TGPPathGradientBrush::SetCenterColor(ARGB color) {
  // Same pattern as GetCenterColor: the stored lastResult is returned.
  SetStatus(GdipSetPathGradientCenterColor(nativeBrush, color));
  return lastResult;
}

int TGPPathGradientBrush::GetPointCount() {
  // SetSurroundColors bounds its colour count by this value.
  return QueryValue(lastResult, GdipGetPathGradientPointCount, nativeBrush, INT{0});
}

// count is both capacity and result. On entry it gives how many ARGB slots colors holds; on
// success it becomes how many GDI+ wrote.
Status TGPPathGradientBrush::GetSurroundColors(PARGB colors, int& count) {
  if (!colors) return SetStatus(InvalidParameter);
  INT have = 0;
  // The brush's own surround colour count is fetched first. If that fails, its status is returned
  // at once and colors is untouched.
  if (Status s = SetStatus(GdipGetPathGradientSurroundColorCount(nativeBrush, &have)); s != Ok) return s;
  // Worked case: with 6 surround colours, count 4 gives InsufficientBuffer while count 8 goes on.
  // A brush reporting no colours also gives InsufficientBuffer.
  if (count < have || have < 1) return SetStatus(InsufficientBuffer);
  // have is passed in and out. count takes its value only when the copy succeeds, so on failure
  // the caller's count is left as it was.
  if (SetStatus(GdipGetPathGradientSurroundColorsWithCount(nativeBrush, colors, &have)) == Ok) count = have;
  return lastResult;
}

// count is in and out: the number of colours supplied, then the number GDI+ reports it took.
Status TGPPathGradientBrush::SetSurroundColors(const ARGB* colors, int& count) {
  if (!colors) return SetStatus(InvalidParameter);
  // GetPointCount also passes lastResult to QueryValue, so this lookup works on the same stored
  // status.
  const int points = GetPointCount();
  // More colours than the path has points, or a path with no points, is refused. With 4 points,
  // count 5 gives InvalidParameter, while count 3 goes on.
  if (count > points || points < 1) return SetStatus(InvalidParameter);
  INT taken = count;
  // taken is a copy, so count is rewritten only after a successful call.
  if (SetStatus(GdipSetPathGradientSurroundColorsWithCount(nativeBrush, colors, &taken)) == Ok) count = taken;
  return lastResult;
}

// The float and integer centre point overloads each call their own GDI+ variant and record the
// result through SetStatus.
Status TGPPathGradientBrush::GetCenterPoint(TGPPointF& point) {
  return SetStatus(GdipGetPathGradientCenterPoint(nativeBrush, &point));
}
Status TGPPathGradientBrush::GetCenterPoint(TGPPoint& point) {
  return SetStatus(GdipGetPathGradientCenterPointI(nativeBrush, &point));
}
Status TGPPathGradientBrush::SetCenterPoint(const TGPPointF& point) {
  return SetStatus(GdipSetPathGradientCenterPoint(nativeBrush, &point));
}
Status TGPPathGradientBrush::SetCenterPoint(const TGPPoint& point) {
  return SetStatus(GdipSetPathGradientCenterPointI(nativeBrush, &point));
}

// ---- Text -----------------------------------------------------------------
TGPStringFormat::TGPStringFormat(int formatFlags, LANGID language) {
  // Creates the native format from the flag bits and language id as given. The status goes
  // straight into lastResult.
  lastResult = GdipCreateStringFormat(formatFlags, language, &nativeFormat);
}
// Adopts an existing native format, which GdipDeleteStringFormat frees in the destructor.
TGPStringFormat::TGPStringFormat(GpStringFormat* format, Status status) : nativeFormat(format), lastResult(status) {}
TGPStringFormat::~TGPStringFormat() { GdipDeleteStringFormat(nativeFormat); }
Status TGPStringFormat::SetStatus(Status status) { return KeepFailure(lastResult, status); }
Status TGPStringFormat::GetLastStatus() { return std::exchange(lastResult, Ok); }

Status TGPStringFormat::SetAlignment(StringAlignment align) {
  return SetStatus(GdipSetStringFormatAlign(nativeFormat, align));
}
StringAlignment TGPStringFormat::GetAlignment() {
  return QueryValue(lastResult, GdipGetStringFormatAlign, nativeFormat, StringAlignmentNear);
}
Status TGPStringFormat::SetLineAlignment(StringAlignment align) {
  return SetStatus(GdipSetStringFormatLineAlign(nativeFormat, align));
}
StringAlignment TGPStringFormat::GetLineAlignment() {
  return QueryValue(lastResult, GdipGetStringFormatLineAlign, nativeFormat, StringAlignmentNear);
}
Status TGPStringFormat::SetTrimming(StringTrimming trimming) {
  return SetStatus(GdipSetStringFormatTrimming(nativeFormat, trimming));
}
StringTrimming TGPStringFormat::GetTrimming() {
  return QueryValue(lastResult, GdipGetStringFormatTrimming, nativeFormat, StringTrimmingNone);
}
Status TGPStringFormat::SetHotkeyPrefix(HotkeyPrefix hotkeyPrefix) {
  return SetStatus(GdipSetStringFormatHotkeyPrefix(nativeFormat, hotkeyPrefix));
}
HotkeyPrefix TGPStringFormat::GetHotkeyPrefix() {
  // The flat GDI+ getter writes an INT, so the query runs on INT and the result is cast back to
  // HotkeyPrefix.
  return static_cast<HotkeyPrefix>(
      QueryValue(lastResult, GdipGetStringFormatHotkeyPrefix, nativeFormat, INT{HotkeyPrefixNone}));
}

void TGPStringFormat::Assign(TGPStringFormat* source) {
  // A null source raises EAssertionFailed; it is not a no-op.
  if (!source) throw EAssertionFailed("Assertion failure");
  if (source == this) return;  // the clone would be of a format just deleted
  // The old format is deleted and the pointer cleared before cloning, so the member never points
  // at the deleted format, even if the clone writes nothing.
  GdipDeleteStringFormat(nativeFormat);
  nativeFormat = nullptr;
  // The clone's status replaces lastResult outright, dropping any earlier stored status.
  lastResult = GdipCloneStringFormat(source->nativeFormat, &nativeFormat);
}

// Unlike the other wrappers, the font collection stores each status outright instead of going
// through KeepFailure.
Status TGPFontCollection::SetStatus(Status status) { return lastResult = status; }
Status TGPFontCollection::GetLastStatus() { return std::exchange(lastResult, Ok); }

TGPFontFamily::TGPFontFamily(const WideString& name, TGPFontCollection* fontCollection) {
  // A null collection is passed as nullptr, which GDI+ takes as the installed system fonts.
  lastResult = GdipCreateFontFamilyFromName(
      name.c_str(), fontCollection ? fontCollection->GetNativeFontCollection() : nullptr, &nativeFamily);
}
TGPFontFamily::TGPFontFamily(GpFontFamily* family, Status status) : nativeFamily(family), lastResult(status) {}
TGPFontFamily::~TGPFontFamily() { GdipDeleteFontFamily(nativeFamily); }
Status TGPFontFamily::SetStatus(Status status) { return KeepFailure(lastResult, status); }
Status TGPFontFamily::GetLastStatus() { return std::exchange(lastResult, Ok); }

TGPFont::TGPFont(TGPFontFamily* family, float emSize, int style, Unit_ unit) {
  // A null family reaches GDI+ as nullptr and fails there. Style bits and unit are passed
  // unchecked.
  lastResult = GdipCreateFont(family ? family->GetNativeFamily() : nullptr, emSize, style, unit, &nativeFont);
}
TGPFont::TGPFont(GpFont* font, Status status) : nativeFont(font), lastResult(status) {}
TGPFont::~TGPFont() { GdipDeleteFont(nativeFont); }
Status TGPFont::SetStatus(Status status) { return KeepFailure(lastResult, status); }
Status TGPFont::GetLastStatus() { return std::exchange(lastResult, Ok); }

// ---- Paths and regions ----------------------------------------------------
TGPGraphicsPath::TGPGraphicsPath(FillMode fillMode) { lastResult = GdipCreatePath(fillMode, &nativePath); }
// Adopts an existing native path. No status is given, so lastResult is not assigned here.
TGPGraphicsPath::TGPGraphicsPath(GpPath* path) : nativePath(path) {}
TGPGraphicsPath::~TGPGraphicsPath() { GdipDeletePath(nativePath); }
Status TGPGraphicsPath::SetStatus(Status status) { return KeepFailure(lastResult, status); }
Status TGPGraphicsPath::GetLastStatus() { return std::exchange(lastResult, Ok); }

// Each path method records its GDI+ status through SetStatus and returns what SetStatus returns.
Status TGPGraphicsPath::CloseFigure() { return SetStatus(GdipClosePathFigure(nativePath)); }
Status TGPGraphicsPath::AddLine(float x1, float y1, float x2, float y2) {
  return SetStatus(GdipAddPathLine(nativePath, x1, y1, x2, y2));
}
// Point overloads forward to the coordinate form, so the status is recorded exactly once.
Status TGPGraphicsPath::AddLine(const TGPPointF& pt1, const TGPPointF& pt2) {
  return AddLine(pt1.X, pt1.Y, pt2.X, pt2.Y);
}
// Only an integer-point form is wrapped. count points add count minus one connected segments.
Status TGPGraphicsPath::AddLines(const TGPPoint* points, int count) {
  return SetStatus(GdipAddPathLine2I(nativePath, points, count));
}
Status TGPGraphicsPath::AddArc(float x, float y, float width, float height, float startAngle, float sweepAngle) {
  return SetStatus(GdipAddPathArc(nativePath, x, y, width, height, startAngle, sweepAngle));
}
Status TGPGraphicsPath::AddArc(const TGPRectF& rect, float startAngle, float sweepAngle) {
  return AddArc(rect.X, rect.Y, rect.Width, rect.Height, startAngle, sweepAngle);
}
Status TGPGraphicsPath::AddEllipse(float x, float y, float width, float height) {
  return SetStatus(GdipAddPathEllipse(nativePath, x, y, width, height));
}
Status TGPGraphicsPath::AddEllipse(const TGPRectF& rect) { return AddEllipse(rect.X, rect.Y, rect.Width, rect.Height); }
Status TGPGraphicsPath::AddPie(float x, float y, float width, float height, float startAngle, float sweepAngle) {
  return SetStatus(GdipAddPathPie(nativePath, x, y, width, height, startAngle, sweepAngle));
}
Status TGPGraphicsPath::AddPie(const TGPRectF& rect, float startAngle, float sweepAngle) {
  return AddPie(rect.X, rect.Y, rect.Width, rect.Height, startAngle, sweepAngle);
}
Status TGPGraphicsPath::AddPolygon(const TGPPointF* points, int count) {
  return SetStatus(GdipAddPathPolygon(nativePath, points, count));
}
Status TGPGraphicsPath::AddPolygon(const TGPPoint* points, int count) {
  return SetStatus(GdipAddPathPolygonI(nativePath, points, count));
}
Status TGPGraphicsPath::AddCurve(const TGPPointF* points, int count) {
  return SetStatus(GdipAddPathCurve(nativePath, points, count));
}
Status TGPGraphicsPath::AddCurve(const TGPPoint* points, int count) {
  return SetStatus(GdipAddPathCurveI(nativePath, points, count));
}
// This overload passes an explicit tension through GdipAddPathCurve2I. The two overloads above use
// GDI+'s default tension.
Status TGPGraphicsPath::AddCurve(const TGPPoint* points, int count, float tension) {
  return SetStatus(GdipAddPathCurve2I(nativePath, points, count, tension));
}
Status TGPGraphicsPath::AddBezier(float x1, float y1, float x2, float y2, float x3, float y3, float x4, float y4) {
  return SetStatus(GdipAddPathBezier(nativePath, x1, y1, x2, y2, x3, y3, x4, y4));
}
Status TGPGraphicsPath::AddBezier(const TGPPointF& pt1, const TGPPointF& pt2, const TGPPointF& pt3,
                                  const TGPPointF& pt4) {
  return AddBezier(pt1.X, pt1.Y, pt2.X, pt2.Y, pt3.X, pt3.Y, pt4.X, pt4.Y);
}
Status TGPGraphicsPath::AddBezier(const TGPPoint& pt1, const TGPPoint& pt2, const TGPPoint& pt3,
                                  const TGPPoint& pt4) {
  // Integer points are widened to float because only the float Bezier call is wrapped. Ints above
  // 16777216 in magnitude may round.
  auto f = [](int v) { return static_cast<float>(v); };
  return AddBezier(f(pt1.X), f(pt1.Y), f(pt2.X), f(pt2.Y), f(pt3.X), f(pt3.Y), f(pt4.X), f(pt4.Y));
}

TGPRegion::TGPRegion(const TGPRectF& rect) { lastResult = GdipCreateRegionRect(&rect, &nativeRegion); }
TGPRegion::TGPRegion(TGPGraphicsPath* path) {
  // A null path is passed as nullptr, and GDI+ reports the failure into lastResult.
  lastResult = GdipCreateRegionPath(path ? path->GetNativePath() : nullptr, &nativeRegion);
}
TGPRegion::~TGPRegion() { GdipDeleteRegion(nativeRegion); }
Status TGPRegion::SetStatus(Status status) { return KeepFailure(lastResult, status); }
Status TGPRegion::GetLastStatus() { return std::exchange(lastResult, Ok); }
Status TGPRegion::Exclude(TGPGraphicsPath* path) {
  // Removes the path's area from this region in place. The path itself is unchanged.
  return SetStatus(GdipCombineRegionPath(nativeRegion, path ? path->GetNativePath() : nullptr, CombineModeExclude));
}
Status TGPRegion::Union(TGPRegion* region) {
  // Combines the other region into this one by union. The argument region is not modified.
  return SetStatus(
      GdipCombineRegionRegion(nativeRegion, region ? region->GetNativeRegion() : nullptr, CombineModeUnion));
}

// ---- Images ---------------------------------------------------------------
TGPImage::TGPImage(const WideString& filename, bool useEmbeddedColorManagement) {
  // The flag picks either the ICM loader, which applies colour management embedded in the file, or
  // the plain loader.
  lastResult = useEmbeddedColorManagement ? GdipLoadImageFromFileICM(filename.c_str(), &nativeImage)
                                          : GdipLoadImageFromFile(filename.c_str(), &nativeImage);
}

TGPImage::TGPImage(IStream* stream, bool useEmbeddedColorManagement) {
  // The stream is held for the call.
  if (stream) stream->AddRef();
  lastResult = useEmbeddedColorManagement ? GdipLoadImageFromStreamICM(stream, &nativeImage)
                                          : GdipLoadImageFromStream(stream, &nativeImage);
  // A null stream skips both reference calls and goes to GDI+ as null.
  if (stream) stream->Release();
}

TGPImage::TGPImage(GpImage* image, Status status) : nativeImage(image), lastResult(status) {}
// Images are freed with GdipDisposeImage. TGPBitmap objects come through this destructor too,
// since they keep their bitmap in nativeImage.
TGPImage::~TGPImage() { GdipDisposeImage(nativeImage); }
Status TGPImage::SetStatus(Status status) { return KeepFailure(lastResult, status); }
Status TGPImage::GetLastStatus() { return std::exchange(lastResult, Ok); }

Status TGPImage::Save(const WideString& filename, const CLSID& clsidEncoder, const EncoderParameters* encoderParams) {
  // encoderParams may be nullptr to save with the encoder's defaults. The encoder itself is chosen
  // by clsidEncoder.
  return SetStatus(GdipSaveImageToFile(nativeImage, filename.c_str(), &clsidEncoder, encoderParams));
}

int TGPImage::GetFormat() {
  // The raw-format call's status is neither checked nor stored in lastResult.
  GUID format = ImageFormatUndefined;
  GdipGetImageRawFormat(nativeImage, &format);
  // Table order fixes the returned codes as position plus one: ImageFormatMemoryBMP gives 1,
  // ImageFormatPNG gives 6 and ImageFormatIcon gives 10.
  const GUID* codes[] = {&ImageFormatMemoryBMP, &ImageFormatBMP, &ImageFormatEMF,  &ImageFormatWMF,
                         &ImageFormatJPEG,      &ImageFormatPNG, &ImageFormatGIF,  &ImageFormatTIFF,
                         &ImageFormatEXIF,      &ImageFormatIcon};
  // The bound 10 must match the table's length. A GUID not in the table falls through to 0.
  for (int i = 0; i < 10; ++i)
    if (format == *codes[i]) return i + 1;
  return 0;
}

UINT TGPImage::GetWidth() { return QueryValue(lastResult, GdipGetImageWidth, nativeImage, UINT{0}); }
UINT TGPImage::GetHeight() { return QueryValue(lastResult, GdipGetImageHeight, nativeImage, UINT{0}); }
float TGPImage::GetHorizontalResolution() {
  return QueryValue(lastResult, GdipGetImageHorizontalResolution, nativeImage, REAL{0});
}
float TGPImage::GetVerticalResolution() {
  return QueryValue(lastResult, GdipGetImageVerticalResolution, nativeImage, REAL{0});
}

Status TGPImage::RotateFlip(RotateFlipType rotateFlipType) {
  // Rotates or flips the pixel data in place. Width and height swap for 90 and 270 degree turns.
  return SetStatus(GdipImageRotateFlip(nativeImage, rotateFlipType));
}

TGPBitmap::TGPBitmap(IStream* stream, bool useEmbeddedColorManagement) {
  if (stream) stream->AddRef();
  // Holds the stream the same way as the image constructor, but creates a bitmap rather than a
  // general image.
  lastResult = useEmbeddedColorManagement ? GdipCreateBitmapFromStreamICM(stream, &nativeImage)
                                          : GdipCreateBitmapFromStream(stream, &nativeImage);
  if (stream) stream->Release();
}

TGPBitmap::TGPBitmap(int width, int height, int format) {
  // Stride 0 with a null scan0 has GDI+ allocate and own the pixel memory. format is the pixel
  // format value, passed through as an int.
  lastResult = GdipCreateBitmapFromScan0(width, height, 0, format, nullptr, &nativeImage);
}

// Adopts a native bitmap and records Ok without checking it.
TGPBitmap::TGPBitmap(GpBitmap* bitmap) : TGPImage(bitmap, Ok) {}

TGPBitmap* TGPBitmap::FromStream(IStream* stream, bool useEmbeddedColorManagement) {
  // Returns a new heap object that the caller must delete. A construction failure shows only in
  // its GetLastStatus, never as nullptr.
  return new TGPBitmap(stream, useEmbeddedColorManagement);
}

// Pixel access by coordinates goes straight to GDI+, and range checking is left to it.
Status TGPBitmap::GetPixel(int x, int y, ARGB& color) { return SetStatus(GdipBitmapGetPixel(nativeImage, x, y, &color)); }
Status TGPBitmap::SetPixel(int x, int y, ARGB color) { return SetStatus(GdipBitmapSetPixel(nativeImage, x, y, color)); }
Status TGPBitmap::SetResolution(float xdpi, float ydpi) {
  return SetStatus(GdipBitmapSetResolution(nativeImage, xdpi, ydpi));
}

TGPImageAttributes::TGPImageAttributes() { lastResult = GdipCreateImageAttributes(&nativeImageAttr); }
TGPImageAttributes::~TGPImageAttributes() { GdipDisposeImageAttributes(nativeImageAttr); }
Status TGPImageAttributes::SetStatus(Status status) { return KeepFailure(lastResult, status); }
Status TGPImageAttributes::GetLastStatus() { return std::exchange(lastResult, Ok); }

Status TGPImageAttributes::SetColorKey(ARGB colorLow, ARGB colorHigh, ColorAdjustType type) {
  // The enable flag -1 is non-zero, so the key from colorLow to colorHigh is switched on for the
  // given adjust type.
  return SetStatus(GdipSetImageAttributesColorKeys(nativeImageAttr, type, -1, colorLow, colorHigh));
}

Status TGPImageAttributes::ClearColorKey(ColorAdjustType type) {
  // Flag 0 turns the key off; the zero colour arguments are unused.
  return SetStatus(GdipSetImageAttributesColorKeys(nativeImageAttr, type, 0, 0, 0));
}
