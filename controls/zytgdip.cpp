/*
 * Wraps the GDI+ flat API in classes and starts GDI+ with a static object that lives from static
 * initialisation until program exit. Objects derived from TGdiplusBase take their memory from the
 * GDI+ heap. TGPGraphics owns a native graphics handle and a lastResult field: each drawing or
 * setting call records the call's status through SetStatus, and GetLastStatus hands that result
 * out once and resets it. A null wrapper pointer reaches GDI+ as a null native handle. Colour,
 * point and rectangle helpers and an encoder-quality parameter block complete the file.
 */
#include "controls/zytgdip.h"

#include <algorithm>
#include <utility>

#include "controls/zytgdip_status.h"
#include "platform/rtl/codepages.h"

// These are shared by the startup object and by the retry in operator new, which reuses the same
// input and token.
GdiplusStartupInput StartupInput;
GdiplusStartupOutput StartupOutput;
ULONG_PTR gdiplusToken = 0;
int GlowSpeed = 30;

namespace {
// GDI+ runs from before the first form is made until after the last one is
// gone; the program answers GDI+'s background work itself (never needed).
struct TGdiplusUnit {
  TGdiplusUnit() {
    StartupInput.GdiplusVersion = 1;
    StartupInput.DebugEventCallback = nullptr;
    StartupInput.SuppressBackgroundThread = -1;
    StartupInput.SuppressExternalCodecs = 0;
    // The output is zeroed before GdiplusStartup fills it.
    StartupOutput = GdiplusStartupOutput{};
    GdiplusStartup(&gdiplusToken, &StartupInput, &StartupOutput);
  }
  ~TGdiplusUnit() { GdiplusShutdown(gdiplusToken); }
};
// It is constructed during static initialisation of this file and destroyed at exit; C++ leaves
// its order relative to statics in other files unspecified.
TGdiplusUnit gUnit;
}  // namespace

// A failed allocation is retried once after starting GDI+ again, which covers objects made while
// GDI+ is not running. If the retry also fails, EOutOfMemory is thrown, so the result is never
// null.
void* TGdiplusBase::operator new(std::size_t size) {
  void* p = GdipAlloc(size);
  if (!p) {
    GdiplusStartup(&gdiplusToken, &StartupInput, &StartupOutput);
    p = GdipAlloc(size);
  }
  if (!p) throw EOutOfMemory("Out of memory");
  return p;
}

// Memory from GdipAlloc has to go back through GdipFree, not the global heap.
void TGdiplusBase::operator delete(void* ptr) { GdipFree(ptr); }

// ---- TGPGraphics ----------------------------------------------------------
TGPGraphics::TGPGraphics(HDC hdc) { lastResult = GdipCreateFromHDC(hdc, &nativeGraphics); }

TGPGraphics::TGPGraphics(TGPImage* image) {
  // With a null image, no native graphics is created and lastResult is not set here.
  if (image) lastResult = GdipGetImageGraphicsContext(image->GetNativeImage(), &nativeGraphics);
}

TGPGraphics::~TGPGraphics() { GdipDeleteGraphics(nativeGraphics); }

// The caller owns the returned object and must delete it.
TGPGraphics* TGPGraphics::FromImage(TGPImage* image) { return new TGPGraphics(image); }

Status TGPGraphics::SetStatus(Status status) { return zytgdip::KeepFailure(lastResult, status); }
// Returns the stored result and resets it to Ok, so each recorded result is reported once.
Status TGPGraphics::GetLastStatus() { return std::exchange(lastResult, Ok); }

void TGPGraphics::Flush(FlushIntention intention) { GdipFlush(nativeGraphics, intention); }

// The getters pass lastResult and a fallback value of the result type to zytgdip::QueryValue.
HDC TGPGraphics::GetHDC() { return zytgdip::QueryValue(lastResult, GdipGetDC, nativeGraphics, HDC{}); }

Status TGPGraphics::ReleaseHDC(HDC hdc) { return SetStatus(GdipReleaseDC(nativeGraphics, hdc)); }

Status TGPGraphics::SetTextRenderingHint(TextRenderingHint newMode) {
  return SetStatus(GdipSetTextRenderingHint(nativeGraphics, newMode));
}

TextRenderingHint TGPGraphics::GetTextRenderingHint() {
  return zytgdip::QueryValue(lastResult, GdipGetTextRenderingHint, nativeGraphics, TextRenderingHintSystemDefault);
}

Status TGPGraphics::SetSmoothingMode(int smoothingMode) {
  // The int is cast to SmoothingMode unchecked, and GDI+'s status for it is recorded.
  return SetStatus(GdipSetSmoothingMode(nativeGraphics, static_cast<SmoothingMode>(smoothingMode)));
}

int TGPGraphics::GetSmoothingMode() {
  return zytgdip::QueryValue(lastResult, GdipGetSmoothingMode, nativeGraphics, SmoothingModeInvalid);
}

Status TGPGraphics::SetCompositingQuality(int compositingQuality) {
  return SetStatus(GdipSetCompositingQuality(nativeGraphics, static_cast<CompositingQuality>(compositingQuality)));
}

int TGPGraphics::GetCompositingQuality() {
  return zytgdip::QueryValue(lastResult, GdipGetCompositingQuality, nativeGraphics, CompositingQualityInvalid);
}

Status TGPGraphics::DrawPath(TGPPen* pen, TGPGraphicsPath* path) {
  // A null pen or path reaches GDI+ as a null handle, and the status it returns is recorded like
  // any other.
  return SetStatus(GdipDrawPath(nativeGraphics, pen ? pen->GetNativePen() : nullptr,
                                path ? path->GetNativePath() : nullptr));
}

Status TGPGraphics::FillPath(TGPBrush* brush, TGPGraphicsPath* path) {
  return SetStatus(GdipFillPath(nativeGraphics, brush ? brush->GetNativeBrush() : nullptr,
                                path ? path->GetNativePath() : nullptr));
}

Status TGPGraphics::FillRectangle(TGPBrush* brush, const TGPRectF& rect) {
  return FillRectangle(brush, rect.X, rect.Y, rect.Width, rect.Height);
}

Status TGPGraphics::FillRectangle(TGPBrush* brush, float x, float y, float width, float height) {
  return SetStatus(GdipFillRectangle(nativeGraphics, brush ? brush->GetNativeBrush() : nullptr, x, y, width, height));
}

Status TGPGraphics::DrawRectangle(TGPPen* pen, const TGPRectF& rect) {
  return DrawRectangle(pen, rect.X, rect.Y, rect.Width, rect.Height);
}

Status TGPGraphics::DrawRectangle(TGPPen* pen, float x, float y, float width, float height) {
  return SetStatus(GdipDrawRectangle(nativeGraphics, pen ? pen->GetNativePen() : nullptr, x, y, width, height));
}

Status TGPGraphics::DrawString(const AnsiString& string, int length, TGPFont* font, const TGPRectF& layoutRect,
                               TGPStringFormat* stringFormat, TGPBrush* brush) {
  // -1 goes to GDI+ as it is: the text ends at its first zero. Otherwise
  // the length counts characters of the text, and more than there are takes
  // all of it, so the conversion never reads past the text.
  const WideString all = Utf8ToWide(string);
  // Example for the loop below: with text a, then a character outside the basic plane, then b, the
  // conversion gives 4 UTF-16 units. A length of 2 counts a as 1 unit and the surrogate pair as 2,
  // so 3 units are drawn; a length of 10 stops at 4. A high surrogate in the last unit counts as
  // 1.
  if (length < 0) return DrawString(all, length, font, layoutRect, stringFormat, brush);
  std::size_t units = 0;
  for (int n = 0; n < length && units < all.size(); ++n)
    units += (all[units] >= 0xD800 && all[units] <= 0xDBFF && units + 1 < all.size()) ? 2 : 1;
  return DrawString(all.substr(0, units), static_cast<int>(units), font, layoutRect, stringFormat, brush);
}

Status TGPGraphics::DrawString(const WideString& string, int length, TGPFont* font, const TGPRectF& layoutRect,
                               TGPStringFormat* stringFormat, TGPBrush* brush) {
  // A length past the end is cut to the string's size, while -1 and other negatives pass through
  // unchanged.
  if (length > static_cast<int>(string.size())) length = static_cast<int>(string.size());
  return SetStatus(GdipDrawString(nativeGraphics, string.c_str(), length, font ? font->GetNativeFont() : nullptr,
                                  &layoutRect, stringFormat ? stringFormat->GetNativeFormat() : nullptr,
                                  brush ? brush->GetNativeBrush() : nullptr));
}

Status TGPGraphics::MeasureString(const WideString& string, int length, TGPFont* font, const TGPRectF& layoutRect,
                                  TGPStringFormat* stringFormat, TGPRectF& boundingBox, int* codepointsFitted,
                                  int* linesFilled) {
  // The same length clamp as DrawString; GDI+ writes boundingBox and the two counters.
  if (length > static_cast<int>(string.size())) length = static_cast<int>(string.size());
  return SetStatus(GdipMeasureString(nativeGraphics, string.c_str(), length, font ? font->GetNativeFont() : nullptr,
                                     &layoutRect, stringFormat ? stringFormat->GetNativeFormat() : nullptr,
                                     &boundingBox, codepointsFitted, linesFilled));
}

Status TGPGraphics::DrawImage(TGPImage* image, int x, int y) {
  return SetStatus(GdipDrawImageI(nativeGraphics, image ? image->GetNativeImage() : nullptr, x, y));
}

// The integer rectangle is converted to REAL, and the image is scaled to width by height.
Status TGPGraphics::DrawImageRect(TGPImage* image, int x, int y, int width, int height) {
  return SetStatus(GdipDrawImageRect(nativeGraphics, image ? image->GetNativeImage() : nullptr, static_cast<REAL>(x),
                                     static_cast<REAL>(y), static_cast<REAL>(width), static_cast<REAL>(height)));
}

Status TGPGraphics::DrawImage(TGPImage* image, const TGPRectF& destRect, float srcx, float srcy, float srcwidth,
                              float srcheight, Unit_ srcUnit, TGPImageAttributes* imageAttributes,
                              DrawImageAbort callback, void* callbackData) {
  // The source rectangle is measured in srcUnit, and the attributes may be null.
  return SetStatus(GdipDrawImageRectRect(nativeGraphics, image ? image->GetNativeImage() : nullptr, destRect.X,
                                         destRect.Y, destRect.Width, destRect.Height, srcx, srcy, srcwidth, srcheight,
                                         srcUnit, imageAttributes ? imageAttributes->GetNativeImageAttr() : nullptr,
                                         callback, callbackData));
}

Status TGPGraphics::ExcludeClip(const TGPRectF& rect) {
  // The rectangle is removed from the current clip rather than replacing it; SetClip instead
  // combines the region with the mode given.
  return SetStatus(GdipSetClipRect(nativeGraphics, rect.X, rect.Y, rect.Width, rect.Height, CombineModeExclude));
}

Status TGPGraphics::ExcludeClip(TGPRegion* region) {
  return SetStatus(GdipSetClipRegion(nativeGraphics, region ? region->GetNativeRegion() : nullptr, CombineModeExclude));
}

Status TGPGraphics::SetClip(TGPRegion* region, CombineMode combineMode) {
  return SetStatus(GdipSetClipRegion(nativeGraphics, region ? region->GetNativeRegion() : nullptr, combineMode));
}

// Returns the graphics to no clipping.
Status TGPGraphics::ResetClip() { return SetStatus(GdipResetClip(nativeGraphics)); }

// ---- Colours, points and rectangles ---------------------------------------
ARGB ColorToARGB(TColor color) {
  // ColorToRGB resolves the colour first; COLORREF keeps red in its low byte, so 0x0000FF becomes
  // r 0xFF, g 0, b 0, which gives 0xFFFF0000, always fully opaque.
  const COLORREF rgb = ColorToRGB(color);
  return MakeColor(255, static_cast<Byte>(rgb & 0xFF), static_cast<Byte>((rgb >> 8) & 0xFF),
                   static_cast<Byte>((rgb >> 16) & 0xFF));
}

ARGB MakeColor(Byte a, Byte r, Byte g, Byte b) {
  // Packs the bytes as alpha, red, green, blue from the high byte down; for example,
  // MakeColor(128, 1, 2, 3) gives 0x80010203.
  return (static_cast<ARGB>(a) << 24) | (static_cast<ARGB>(r) << 16) | (static_cast<ARGB>(g) << 8) | b;
}

ARGB MakeColor(Byte r, Byte g, Byte b) { return MakeColor(255, r, g, b); }

TGPPoint MakePoint(int x, int y) { return TGPPoint{x, y}; }
TGPPointF MakePoint(float x, float y) { return TGPPointF{x, y}; }
TGPRectF MakeRect(float x, float y, float width, float height) { return TGPRectF{x, y, width, height}; }

// Quality is clamped to 0..100, so -5 becomes 0 and 250 becomes 100. Parameter[0].Value points at
// this object's own FQuality, so the block stays valid only while this object lives.
TEncoderQualityParameters::TEncoderQualityParameters(int quality)
    : FQuality(static_cast<ULONG>(std::clamp(quality, 0, 100))) {
  FParams.Count = 1;
  FParams.Parameter[0].Guid = EncoderQuality;
  FParams.Parameter[0].NumberOfValues = 1;
  FParams.Parameter[0].Type = EncoderParameterValueTypeLong;
  FParams.Parameter[0].Value = &FQuality;
}

TEncoderQualityParameters::TEncoderQualityParameters(const TEncoderQualityParameters& other)
    : FParams(other.FParams), FQuality(other.FQuality) {
  // Value is repointed at the copy's own FQuality; otherwise the copy would point into the source
  // and dangle once the source is gone.
  FParams.Parameter[0].Value = &FQuality;
}

TEncoderQualityParameters& TEncoderQualityParameters::operator=(const TEncoderQualityParameters& other) {
  FParams = other.FParams;
  FQuality = other.FQuality;
  FParams.Parameter[0].Value = &FQuality;
  return *this;
}

// Whether the return is elided or copied, Value points at the returned object's FQuality, so the
// caller must keep that object alive while GDI+ reads the parameters.
TEncoderQualityParameters GetEncoderQualityParameters(int quality) { return TEncoderQualityParameters(quality); }
