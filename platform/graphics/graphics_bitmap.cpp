// TGraphic and TBitmap, with BMP file reading and writing.
#include <QImage>

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "platform/graphics/gdi_internal.h"
#include "platform/graphics/graphics.h"
#include "platform/graphics/resources.h"

// ---- TGraphic -------------------------------------------------------------
void TGraphic::Changed() {
  // The flag is set before the callback runs, so an OnChange handler that reads the modified state
  // already sees it set.
  FModified = true;
  if (OnChange) OnChange(this);
}
void TGraphic::SetTransparent(bool Value) {
  // Assigning the current value returns early, so no change notification fires for a no-op.
  if (Value == FTransparent) return;
  FTransparent = Value;
  Changed();
}
void TGraphic::SetModified(bool Value) {
  // Setting the flag goes through Changed, so handlers are notified; clearing it only resets the
  // flag and notifies no one.
  if (Value)
    Changed();
  else
    FModified = false;
}
void TGraphic::LoadFromFile(const AnsiString& FileName) {
  // The stream object is destroyed when this function returns or when LoadFromStream throws.
  TFileStream s(FileName, fmOpenRead | fmShareDenyWrite);
  LoadFromStream(&s);
}
void TGraphic::SaveToFile(const AnsiString& FileName) {
  TFileStream s(FileName, fmCreate);
  SaveToStream(&s);
}

// ---- TBitmap --------------------------------------------------------------
// The canvas of a bitmap draws through a memory context holding the bitmap.
class TBitmapCanvas : public TCanvas {
public:
  // The canvas holds a non-owning pointer back to its bitmap. The bitmap deletes the canvas in its
  // own destructor.
  explicit TBitmapCanvas(TBitmap* b) : FBitmap(b) {}
  // Destroying the canvas releases the bitmap's memory context through FreeCanvasDC, which also
  // detaches this canvas from that context.
  ~TBitmapCanvas() override { FBitmap->FreeCanvasDC(); }

protected:
  // HandleNeeded calls this when the canvas has no context. One memory context per bitmap is
  // created and then reused. The image is selected into it only if one exists; NewImage and
  // SetHandle select later images through Reselect.
  void CreateHandle() override {
    if (!FBitmap->FDC) {
      FBitmap->FDC = CreateCompatibleDC(nullptr);
      // The object the fresh context held is kept so FreeCanvasDC can put it back before deleting
      // the context.
      if (FBitmap->FHandle) FBitmap->FOldBitmap = SelectObject(FBitmap->FDC, FBitmap->FHandle);
    }
    FHandle = FBitmap->FDC;
  }

private:
  TBitmap* FBitmap;
  friend class TBitmap;
};

TBitmap::TBitmap() = default;

TBitmap::~TBitmap() {
  // The canvas goes first, and its destructor frees the context. The context therefore no longer
  // holds the image when the image is deleted.
  delete FCanvas;  // frees the context
  FCanvas = nullptr;
  FreeCanvasDC();
  if (FHandle) DeleteObject(FHandle);
}

void TBitmap::FreeCanvasDC() {
  if (!FDC) return;
  // Detaching the canvas first lets it restore its own pen, brush and font into the context while
  // the context still exists.
  if (FCanvas) FCanvas->SetHandle(nullptr);
  if (FOldBitmap) SelectObject(FDC, FOldBitmap);
  DeleteDC(FDC);
  FDC = nullptr;
  FOldBitmap = nullptr;
}

// Either side at 0 counts as empty even when the other is set: a 10×0 bitmap is empty, yet FWidth
// is 10.
bool TBitmap::GetEmpty() const { return !FHandle || FWidth == 0 || FHeight == 0; }

TCanvas* TBitmap::GetCanvas() {
  // The canvas is created lazily. No context exists until drawing asks the canvas for a handle.
  if (!FCanvas) FCanvas = new TBitmapCanvas(this);
  return FCanvas;
}

// Replaces the image handle, keeping the canvas's context on the new one.
static void Reselect(HDC dc, HGDIOBJ& oldBitmap, HBITMAP next) {
  // The first object displaced is recorded only when nothing is stored yet. FOldBitmap therefore
  // keeps what the context held originally, not an earlier image of this bitmap.
  if (!dc) return;
  HGDIOBJ prev = SelectObject(dc, next);
  if (!oldBitmap) oldBitmap = prev;
}

void TBitmap::NewImage(int w, int h) {
  HBITMAP next = nullptr;
  if (w > 0 && h > 0) {
    // The depth is 1 for pf1bit and 32 otherwise. Rows are still copied as 32-bit words below.
    next = CreateBitmap(w, h, 1, FPixelFormat == pf1bit ? 1 : 32, nullptr);
    if (!next) throw EOutOfMemory("Out of system resources");
    // Every pixel starts as opaque white (all bits set), so any area the old image does not cover
    // stays white.
    next->Image->fill(0xFFFFFFFFu);
    if (FHandle) {
      // Keep the overlapping pixels.
      int cw = std::min(w, FWidth), ch = std::min(h, FHeight);
      // Only the top-left overlap is copied. Growing 4×3 to 6×2 copies 2 rows of 4 pixels, and
      // columns 4–5 stay white.
      for (int y = 0; y < ch; ++y) std::memcpy(next->Row(y), FHandle->Row(y), sizeof(std::uint32_t) * cw);
    }
  }
  // The context must let go of the old image before it is deleted. When the new size has no image,
  // the original object goes back and FOldBitmap is cleared, so a later Reselect records afresh.
  if (FDC) {
    if (next) {
      Reselect(FDC, FOldBitmap, next);
    } else if (FOldBitmap) {
      SelectObject(FDC, FOldBitmap);
      FOldBitmap = nullptr;
    }
  }
  if (FHandle) DeleteObject(FHandle);
  FHandle = next;
  // Each side is kept as set: a bitmap sized one side at a time has no
  // image until both are above 0.
  FWidth = w;
  FHeight = h;
}

void TBitmap::SetSize(int AWidth, int AHeight) {
  // Negative sizes clamp to 0. For example, SetSize(-5, 3) on a 0×3 bitmap becomes (0, 3) and
  // returns without reallocating or notifying.
  AWidth = std::max(0, AWidth);
  AHeight = std::max(0, AHeight);
  if (AWidth == FWidth && AHeight == FHeight) return;
  NewImage(AWidth, AHeight);
  Changed();
}

void TBitmap::SetPixelFormat(TPixelFormat Value) {
  if (Value == FPixelFormat) return;
  bool mono = Value == pf1bit;
  FPixelFormat = Value;
  // Only a change toward monochrome rewrites pixels. Going back to colour just clears the flag.
  if (FHandle && FHandle->Mono != mono) {
    FHandle->Mono = mono;
    if (mono)
      for (int y = 0; y < FHeight; ++y) {
        std::uint32_t* row = FHandle->Row(y);
        for (int x = 0; x < FWidth; ++x) {
          std::uint32_t p = row[x];
          // The channel sum ranges from 0 to 765, and 384 or more gives white. For example,
          // 0x808080 sums to 384 and becomes white, while 0x7F7F7F sums to 381 and becomes black.
          int lum = ((p >> 16) & 0xFF) + ((p >> 8) & 0xFF) + (p & 0xFF);
          row[x] = lum >= 384 ? 0xFFFFFFFFu : 0xFF000000u;
        }
      }
  }
  Changed();
}

void TBitmap::SetMonochrome(bool Value) {
  // Leaving monochrome always selects pfDevice, whatever format was used before.
  if (Value != GetMonochrome()) SetPixelFormat(Value ? pf1bit : pfDevice);
}

TColor TBitmap::GetTransparentColor() {
  // A fixed mode whose colour is clDefault falls through to the automatic rule. That rule takes
  // the first pixel of the last row (the bottom-left pixel, since rows are saved from the last row
  // up), and an empty bitmap gives clDefault.
  if (FTransparentMode == tmFixed && FTransparentColor != clDefault) return FTransparentColor;
  if (GetEmpty()) return clDefault;
  return static_cast<TColor>(gdi::FromDev(FHandle->Row(FHeight - 1)[0]));
}
void TBitmap::SetTransparentColor(TColor Value) {
  if (Value == FTransparentColor) return;
  FTransparentColor = Value;
  // The colour chooses the mode: clDefault means automatic, and any other value means fixed.
  FTransparentMode = Value == clDefault ? tmAuto : tmFixed;
  Changed();
}
void TBitmap::SetTransparentMode(TTransparentMode Value) {
  if (Value == FTransparentMode) return;
  FTransparentMode = Value;
  // Forgetting the fixed colour means that a later switch to tmFixed without a colour still reads
  // the pixel.
  if (Value == tmAuto) FTransparentColor = clDefault;
  Changed();
}

HBITMAP TBitmap::GetHandle() { return FHandle; }

void TBitmap::SetHandle(HBITMAP Value) {
  // The bitmap takes ownership: the old handle is deleted now, and Value will be deleted by this
  // bitmap later. Invalid handles, and handles selected into another context, throw before any
  // state changes.
  if (Value == FHandle) return;
  BITMAP bm;
  if (Value && GetObject(Value, sizeof bm, &bm) != static_cast<int>(sizeof bm))
    throw EInvalidGraphic("Invalid bitmap handle");
  if (FDC) {
    if (Value) {
      // A handle already selected into a different context cannot also be selected into this
      // canvas's context.
      if (Value->SelectedIn && Value->SelectedIn != FDC) throw EInvalidGraphicOperation("Bitmap is in use");
      Reselect(FDC, FOldBitmap, Value);
    } else if (FOldBitmap) {
      SelectObject(FDC, FOldBitmap);
      FOldBitmap = nullptr;
    }
  }
  if (FHandle) DeleteObject(FHandle);
  FHandle = Value;
  FWidth = Value ? bm.bmWidth : 0;
  FHeight = Value ? bm.bmHeight : 0;
  // A monochrome handle forces pf1bit. A colour handle turns pf1bit into pfDevice and keeps any
  // other format, so a pf24bit bitmap stays pf24bit.
  if (Value) FPixelFormat = Value->Mono ? pf1bit : (FPixelFormat == pf1bit ? pfDevice : FPixelFormat);
  Changed();
}

HBITMAP TBitmap::ReleaseHandle() {
  // The caller now owns the returned handle. The context gets its original object back so the
  // handle is not left selected there, and no change notification fires.
  HBITMAP h = FHandle;
  if (FDC && FOldBitmap) {
    SelectObject(FDC, FOldBitmap);
    FOldBitmap = nullptr;
  }
  FHandle = nullptr;
  FWidth = FHeight = 0;
  return h;
}

void* TBitmap::ScanLine(int Row) {
  // Valid rows run from 0 to FHeight−1. Any other row, or a missing image, throws instead of
  // returning null.
  if (!FHandle || Row < 0 || Row >= FHeight) throw EInvalidGraphicOperation("Scan line index out of range");
  return FHandle->Row(Row);
}

void TBitmap::Changed() { TGraphic::Changed(); }

void TBitmap::Assign(TPersistent* Source) {
  if (Source == nullptr) {
    // Assigning null drops the image and sets both sides to 0.
    NewImage(0, 0);
    Changed();
    return;
  }
  if (auto* b = dynamic_cast<TBitmap*>(Source)) {
    if (b == this) return;
    FPixelFormat = b->FPixelFormat;
    FTransparent = b->FTransparent;
    FTransparentColor = b->FTransparentColor;
    FTransparentMode = b->FTransparentMode;
    HBITMAP copy = nullptr;
    if (b->FHandle) {
      // This is a deep copy, so the two bitmaps own separate handles. SetHandle then takes the
      // size from the copy and notifies.
      copy = CreateBitmap(b->FWidth, b->FHeight, 1, b->FHandle->Mono ? 1 : 32, nullptr);
      for (int y = 0; y < b->FHeight; ++y) std::memcpy(copy->Row(y), b->FHandle->Row(y), sizeof(std::uint32_t) * b->FWidth);
    }
    SetHandle(copy);
    // An imageless source may still have one side set.
    if (!copy) {
      FWidth = b->FWidth;
      FHeight = b->FHeight;
    }
    return;
  }
  if (auto* g = dynamic_cast<TGraphic*>(Source)) {
    // Any other graphic is drawn onto a white bitmap of its size.
    NewImage(0, 0);
    NewImage(g->GetWidth(), g->GetHeight());
    // Drawing happens only when both sides are above 0.
    if (!GetEmpty()) GetCanvas()->Draw(0, 0, g);
    Changed();
    return;
  }
  TGraphic::Assign(Source);
}

void TBitmap::Draw(TCanvas* ACanvas, const TRect& Rect) {
  if (GetEmpty() || !ACanvas) return;
  HDC dst = ACanvas->GetHandle();
  // Brush and font colours are applied with their modes. For a monochrome source, StretchBlt takes
  // the destination's text and background colours.
  ACanvas->RequireState(false, true, true);
  HDC src = CreateCompatibleDC(nullptr);
  // A bitmap already selected into its canvas context is blitted from that context, because it
  // cannot also be selected into a second one. Otherwise a temporary context is used and deleted
  // afterwards.
  bool own = !FDC;
  HGDIOBJ old = nullptr;
  if (own)
    old = SelectObject(src, FHandle);
  else {
    DeleteDC(src);
    src = FDC;
  }
  // The whole FWidth×FHeight image is scaled into Rect. With transparency on, pixels of the
  // transparent colour are left out.
  if (FTransparent)
    TransparentBlt(dst, Rect.left, Rect.top, Rect.Width(), Rect.Height(), src, 0, 0, FWidth, FHeight,
                   ColorToRGB(GetTransparentColor()));
  else
    StretchBlt(dst, Rect.left, Rect.top, Rect.Width(), Rect.Height(), src, 0, 0, FWidth, FHeight,
               ACanvas->GetCopyMode());
  if (own) {
    SelectObject(src, old);
    DeleteDC(src);
  }
}

// ---- BMP files ------------------------------------------------------------
namespace {
// The top byte is cast to DWORD before shifting, so the shift stays in unsigned arithmetic.
DWORD Le32(const Byte* p) { return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<DWORD>(p[3]) << 24); }
WORD Le16(const Byte* p) { return static_cast<WORD>(p[0] | (p[1] << 8)); }
void Put32(std::vector<Byte>& v, DWORD x) {
  // The low byte is written first (little-endian).
  for (int i = 0; i < 4; ++i) v.push_back(static_cast<Byte>(x >> (8 * i)));
}
void Put16(std::vector<Byte>& v, WORD x) {
  v.push_back(static_cast<Byte>(x));
  v.push_back(static_cast<Byte>(x >> 8));
}

std::vector<Byte> ReadRest(TStream* s) {
  std::vector<Byte> data;
  Byte buf[65536];
  for (;;) {
    // Reads continue in 64 KiB chunks until a read returns 0 or less.
    int n = s->Read(buf, sizeof buf);
    if (n <= 0) break;
    data.insert(data.end(), buf, buf + n);
  }
  return data;
}
}  // namespace

namespace gdi {
// Decodes a DIB (header, colour table, bits) as stored in BMP files and
// resources; nullptr when it is not valid.
HBITMAP DecodeDib(const Byte* p, std::size_t size, std::size_t bitsOffset) {
  // Fewer than 12 bytes cannot hold even the smallest header.
  if (size < 12) return nullptr;
  DWORD hsize = Le32(p);
  BITMAPINFOHEADER h;
  std::size_t palEntry = 4;
  // The 12-byte header has 16-bit width and height and 3-byte colour entries.
  if (hsize == 12) {
    h.biWidth = Le16(p + 4);
    h.biHeight = Le16(p + 6);
    h.biPlanes = Le16(p + 8);
    h.biBitCount = Le16(p + 10);
    palEntry = 3;
  } else if (hsize >= 40 && hsize <= size) {
    h.biWidth = static_cast<LONG>(Le32(p + 4));
    h.biHeight = static_cast<LONG>(Le32(p + 8));
    h.biPlanes = Le16(p + 12);
    h.biBitCount = Le16(p + 14);
    h.biCompression = Le32(p + 16);
    h.biClrUsed = Le32(p + 32);
  } else {
    return nullptr;
  }
  std::size_t pos = hsize;
  std::vector<RGBQUAD> colors;
  // The three bitfield masks are passed to DibToBitmap as colour entries. After a 40-byte header
  // they follow it and advance pos by 12; in larger headers they sit at bytes 40–51 inside the
  // header.
  if (h.biCompression == 3) {
    // Masks follow a 40-byte header and are inside the larger ones.
    std::size_t at = hsize == 40 ? pos : 40;
    if (at + 12 > size) return nullptr;
    for (int i = 0; i < 3; ++i) {
      const Byte* m = p + at + 4 * i;
      colors.push_back(RGBQUAD{m[0], m[1], m[2], m[3]});
    }
    if (hsize == 40) pos += 12;
  } else if (h.biBitCount <= 8) {
    // biClrUsed is capped at 256, and 0 means 2^bits. A 4-bit DIB gives 16 entries, which is 64
    // bytes after a 40-byte header, so pos becomes 104.
    std::size_t n = h.biClrUsed ? std::min<DWORD>(h.biClrUsed, 256) : (1u << h.biBitCount);
    if (pos + n * palEntry > size) return nullptr;
    for (std::size_t i = 0; i < n; ++i) {
      const Byte* e = p + pos + i * palEntry;
      colors.push_back(RGBQUAD{e[0], e[1], e[2], 0});
    }
    pos += n * palEntry;
  }
  // An offset of 0, or one that points into the header or palette or past the end, is replaced by
  // the end of the palette.
  if (bitsOffset == 0 || bitsOffset < pos || bitsOffset > size) bitsOffset = pos;
  // The product is taken in 64 bits, and its absolute value allows a negative (top-down) height.
  if (std::llabs(static_cast<long long>(h.biWidth) * h.biHeight) > MaxPicturePixels()) return nullptr;
  return DibToBitmap(h, colors.data(), static_cast<int>(colors.size()), p + bitsOffset, size - bitsOffset);
}
}  // namespace gdi

void TBitmap::LoadFromStream(TStream* Stream) {
  if (!Stream) return;
  // The file header's size says how much of the stream is the bitmap.
  std::vector<Byte> data(14);
  // The 14-byte file header must start with "BM".
  if (Stream->Read(data.data(), 14) != 14 || data[0] != 'B' || data[1] != 'M')
    throw EInvalidGraphic("Bitmap image is not valid");
  DWORD fileSize = Le32(&data[2]);
  // A size no larger than 26 (file header plus the smallest info header) is not trusted, and the
  // rest of the stream is read instead. A larger size must fit in what the stream still holds plus
  // the 14 bytes already read: at position 14 in a 1000-byte stream, up to 1000 is accepted.
  if (fileSize > 14 + 12) {
    if (fileSize > Stream->GetSize() - Stream->GetPosition() + 14) throw EInvalidGraphic("Bitmap image is not valid");
    data.resize(fileSize);
    Stream->ReadBuffer(&data[14], static_cast<int>(fileSize - 14));
  } else {
    std::vector<Byte> rest = ReadRest(Stream);
    data.insert(data.end(), rest.begin(), rest.end());
  }
  if (data.size() < 14 + 12) throw EInvalidGraphic("Bitmap image is not valid");
  std::size_t off = Le32(&data[10]);
  // The file's bits offset counts from the start of the file, so 14 is subtracted. An offset below
  // 14 becomes 0, and DecodeDib then uses the end of the palette.
  HBITMAP b = gdi::DecodeDib(&data[14], data.size() - 14, off >= 14 ? off - 14 : 0);
  if (!b) throw EInvalidGraphic("Bitmap image is not valid");
  // Byte 28 holds the bit count when the info header is 40 bytes or larger. Values not listed
  // become pf32bit.
  WORD bpp = Le16(&data[28]);
  FPixelFormat = bpp == 1 ? pf1bit : bpp == 4 ? pf4bit : bpp == 8 ? pf8bit : bpp == 16 ? pf16bit : bpp == 24 ? pf24bit : pf32bit;
  if (FPixelFormat == pf1bit) {
    // A black-and-white palette makes a monochrome bitmap (with the platform's
    // blit rules); other two-colour palettes keep their colours.
    bool bw = true;
    // Every pixel is checked with alpha ignored. One pixel that is neither pure black nor pure
    // white keeps the colours under pfDevice.
    for (int y = 0; y < b->Height && bw; ++y)
      for (int x = 0; x < b->Width && bw; ++x) {
        std::uint32_t p = b->Row(y)[x] & 0xFFFFFF;
        bw = p == 0 || p == 0xFFFFFF;
      }
    if (bw)
      b->Mono = true;
    else
      FPixelFormat = pfDevice;
  }
  SetHandle(b);
}

void TBitmap::SaveToStream(TStream* Stream) {
  if (!Stream) return;
  // pf1bit writes 1 bit, pf32bit writes 32, and every other format writes 24.
  int bpp = FPixelFormat == pf1bit ? 1 : FPixelFormat == pf32bit ? 32 : 24;
  // A bitmap with one side 0 has no pixels to write.
  int w = FHandle ? FWidth : 0, h = FHandle ? FHeight : 0;
  std::size_t stride = gdi::DibStride(w, bpp);
  DWORD palSize = bpp == 1 ? 8 : 0;
  // The bits start at byte 54, or at 62 with the two-entry palette.
  DWORD off = 14 + 40 + palSize;
  DWORD imageSize = static_cast<DWORD>(stride * static_cast<std::size_t>(h));
  std::vector<Byte> out;
  out.reserve(off + imageSize);
  out.push_back('B');
  out.push_back('M');
  Put32(out, off + imageSize);
  Put32(out, 0);
  Put32(out, off);
  Put32(out, 40);
  Put32(out, static_cast<DWORD>(w));
  Put32(out, static_cast<DWORD>(h));
  Put16(out, 1);
  Put16(out, static_cast<WORD>(bpp));
  Put32(out, 0);
  Put32(out, imageSize);
  Put32(out, 3780);  // 96 dpi
  Put32(out, 3780);
  Put32(out, bpp == 1 ? 2 : 0);
  Put32(out, 0);
  if (bpp == 1) {
    // Entry 0 is black and entry 1 is white. Only pixels whose low 24 bits are all set get bit 1.
    Put32(out, 0x00000000);
    Put32(out, 0x00FFFFFF);
  }
  std::vector<Byte> row(stride);
  // BMP stores the bottom row first.
  for (int y = h - 1; y >= 0; --y) {
    std::fill(row.begin(), row.end(), Byte{0});
    const std::uint32_t* src = FHandle->Row(y);
    for (int x = 0; x < w; ++x) {
      std::uint32_t p = src[x];
      if (bpp == 1) {
        // The most significant bit comes first: x=0 sets 0x80 of byte 0, and x=9 sets 0x40 of byte
        // 1.
        if ((p & 0xFFFFFF) == 0xFFFFFF) row[x >> 3] |= static_cast<Byte>(0x80 >> (x & 7));
      } else if (bpp == 24) {
        // 24-bit output drops the top byte and writes the low byte first.
        row[x * 3] = static_cast<Byte>(p);
        row[x * 3 + 1] = static_cast<Byte>(p >> 8);
        row[x * 3 + 2] = static_cast<Byte>(p >> 16);
      } else {
        // The 32-bit word is copied in host byte order.
        std::memcpy(&row[x * 4], &p, 4);
      }
    }
    out.insert(out.end(), row.begin(), row.end());
  }
  Stream->WriteBuffer(out.data(), static_cast<int>(out.size()));
}

void TBitmap::LoadFromResourceName(HINSTANCE, const AnsiString& ResName) {
  // The instance argument is ignored, and the name is looked up with a null instance.
  HBITMAP b = LoadBitmapA(nullptr, ResName.c_str());
  if (!b) throw EResNotFound(AnsiString("Resource ").append(ResName).append(" not found"));
  // SetHandle changes this to pf1bit if the loaded handle is monochrome.
  FPixelFormat = pfDevice;
  SetHandle(b);
}

void TBitmap::LoadFromResourceID(HINSTANCE Instance, int ResID) {
  // The ID becomes "#" plus its decimal digits; 101 becomes "#101".
  LoadFromResourceName(Instance, AnsiString("#").append(std::to_string(ResID)));
}

// ---- Device-independent copies --------------------------------------------
void GetDIBSizes(HBITMAP Bitmap, unsigned& InfoHeaderSize, unsigned& ImageSize) {
  InfoHeaderSize = sizeof(BITMAPINFOHEADER);
  ImageSize = 0;
  TGdiObj* o = gdi::AsObj(Bitmap);
  // The size is the 32-bit stride times the height. It is 0 for a handle that is not a bitmap.
  if (o && o->Kind == OBJ_BITMAP) ImageSize = static_cast<unsigned>(gdi::DibStride(Bitmap->Width, 32) * Bitmap->Height);
}

bool GetDIB(HBITMAP Bitmap, HPALETTE, void* BitmapInfo, void* Bits) {
  TGdiObj* o = gdi::AsObj(Bitmap);
  if (!o || o->Kind != OBJ_BITMAP || !BitmapInfo || !Bits) return false;
  BITMAPINFOHEADER h;
  h.biWidth = Bitmap->Width;
  h.biHeight = Bitmap->Height;
  h.biBitCount = 32;
  h.biSizeImage = static_cast<DWORD>(gdi::DibStride(Bitmap->Width, 32) * Bitmap->Height);
  std::memcpy(BitmapInfo, &h, sizeof h);
  auto* out = static_cast<Byte*>(Bits);
  // Rows are written bottom-up, each packed at Width×4 bytes. The palette argument is not used.
  for (int y = 0; y < Bitmap->Height; ++y)
    std::memcpy(out + static_cast<std::size_t>(Bitmap->Height - 1 - y) * Bitmap->Width * 4, Bitmap->Row(y), 4u * Bitmap->Width);
  return true;
}

bool SaveToPNG(TBitmap* Bitmap, const AnsiString& FileName) {
  // Returns false for a null or empty bitmap, or when the PNG writer fails.
  return Bitmap && !Bitmap->GetEmpty() && GdiSaveBitmapPNG(Bitmap->GetHandle(), FileName);
}
