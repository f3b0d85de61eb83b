// The drawing-call recorder, pixel access for display, and PNG output.
#include <QImage>
#include <QString>

#include "platform/graphics/gdi_internal.h"

using namespace gdi;

namespace {
// Every entry point below does nothing, or returns empty, for a context that is no longer
// registered.
HDC Valid(HDC dc) { return IsLiveDC(dc) ? dc : nullptr; }
}  // namespace

// ---- Recorder and PNG -----------------------------------------------------
void GdiStartRecording(HDC dc) {
  if (Valid(dc)) dc->Recording = true;
}
void GdiStopRecording(HDC dc) {
  if (Valid(dc)) dc->Recording = false;
}
// Returns a copy, so later recording does not change it.
std::vector<TGdiCall> GdiRecordedCalls(HDC dc) { return Valid(dc) ? dc->Calls : std::vector<TGdiCall>{}; }
std::vector<TGdiTextFace> GdiRecordedTextFaces(HDC dc) {
  return Valid(dc) ? dc->TextFaces : std::vector<TGdiTextFace>{};
}
void GdiClearRecording(HDC dc) {
  if (!Valid(dc)) return;
  dc->Calls.clear();
  dc->TextFaces.clear();
}

// Stride is in 32-bit pixels, not bytes. A deleted or non-bitmap handle gives null and leaves the
// outputs untouched.
const std::uint32_t* GdiBitmapBits(HBITMAP bmp, int* width, int* height, int* stride) {
  TGdiObj* o = AsObj(bmp);
  if (!o || o->Kind != OBJ_BITMAP) return nullptr;
  if (width) *width = bmp->Width;
  if (height) *height = bmp->Height;
  if (stride) *stride = static_cast<int>(bmp->Stride);
  return bmp->Bits;
}

bool GdiSaveBitmapPNG(HBITMAP bmp, const AnsiString& fileName) {
  if (!AsObj(bmp) || bmp->Kind != OBJ_BITMAP) return false;
  // Cropped to Width by Height, the size GdiBitmapBits reports.
  QImage copy = bmp->Image->copy(0, 0, bmp->Width, bmp->Height);
  return copy.save(QString::fromStdString(fileName), "PNG");
}
bool GdiSavePNG(HDC dc, const AnsiString& fileName) {
  // A context with no bitmap selected fails at the AsObj check in GdiSaveBitmapPNG.
  return Valid(dc) && GdiSaveBitmapPNG(dc->S.Bitmap, fileName);
}
