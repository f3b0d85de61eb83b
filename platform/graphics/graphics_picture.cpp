// The picture loader (global blocks, streams, OleLoadPicture), TLoadedImage
// and TPicture with its registry of graphic classes by file extension.
#include <algorithm>
#include <atomic>
#include <climits>
#include <cstring>
#include <mutex>
#include <unordered_set>

#include "platform/graphics/gdi_internal.h"
#include "platform/graphics/graphics.h"
#include "platform/graphics/graphics_ole.h"
#include "platform/graphics/jpeg.h"
#include "platform/graphics/picture_testing.h"

const TGUID IID_IStream = {0x0000000C, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};
const TGUID IID_IPicture = {0x7BF80980, 0xBF32, 0x101A, {0x8B, 0xBB, 0x00, 0xAA, 0x00, 0x30, 0x0C, 0xAB}};

// ---- Global memory --------------------------------------------------------
namespace {
// A handle is the address of one of these blocks; Data holds the bytes and Locks counts GlobalLock
// calls not yet matched by GlobalUnlock.
struct TGlobalBlock {
  std::vector<Byte> Data;
  int Locks = 0;
};
std::mutex gGlobalMutex;
// The set of live handles is allocated once and never destroyed, so it stays usable while static
// objects are torn down at exit.
std::unordered_set<const void*>& Blocks() {
  static auto* s = new std::unordered_set<const void*>;
  return *s;
}
// A handle counts as valid only while it is in the live set, so a null, unknown or freed handle
// gives nullptr and each caller fails softly instead of dereferencing it.
TGlobalBlock* Block(HGLOBAL h) {
  std::lock_guard<std::mutex> lock(gGlobalMutex);
  return h && Blocks().count(h) ? static_cast<TGlobalBlock*>(h) : nullptr;
}
}  // namespace

// The flags are ignored. On allocation failure, the block is deleted and nullptr is returned
// rather than throwing.
HGLOBAL GlobalAlloc(UINT, std::size_t bytes) {
  auto* b = new (std::nothrow) TGlobalBlock;
  if (!b) return nullptr;
  try {
    b->Data.resize(bytes);  // zero-filled whatever the flags
  } catch (const std::bad_alloc&) {
    delete b;
    return nullptr;
  }
  std::lock_guard<std::mutex> lock(gGlobalMutex);
  Blocks().insert(b);
  return b;
}
void* GlobalLock(HGLOBAL mem) {
  TGlobalBlock* b = Block(mem);
  if (!b) return nullptr;
  ++b->Locks;
  // A zero-byte block still yields a non-null pointer (the block's own address), so callers that
  // test the result for null treat an empty lock as success.
  return b->Data.empty() ? static_cast<void*>(b) : b->Data.data();
}
BOOL GlobalUnlock(HGLOBAL mem) {
  TGlobalBlock* b = Block(mem);
  if (!b || b->Locks == 0) return FALSE;
  // Nonzero means locks remain: after two locks the first unlock returns TRUE (1 > 0) and the
  // second FALSE. An unbalanced unlock returns FALSE without going below zero.
  return --b->Locks > 0;
}
std::size_t GlobalSize(HGLOBAL mem) {
  TGlobalBlock* b = Block(mem);
  return b ? b->Data.size() : 0;
}
HGLOBAL GlobalFree(HGLOBAL mem) {
  TGlobalBlock* b = Block(mem);
  // An invalid handle is handed back unchanged; nullptr signals success. The lock count is not
  // consulted.
  if (!b) return mem;
  {
    std::lock_guard<std::mutex> lock(gGlobalMutex);
    Blocks().erase(b);
  }
  delete b;
  return nullptr;
}

// ---- Streams on global blocks ---------------------------------------------
namespace {
// An IStream over a global block. The bytes live in the block, so streams on the same handle share
// data, but each keeps its own position in FPos.
class TGlobalStream : public TInterfacedObject, public IStream {
public:
  TGlobalStream(HGLOBAL mem, bool owns) : FMem(mem), FOwns(owns) {}
  ~TGlobalStream() override {
    if (FOwns) GlobalFree(FMem);
  }
  HRESULT QueryInterface(const TGUID& IID, void** Obj) override {
    if (!Obj) return E_POINTER;
    if (IID == IID_IStream) {
      *Obj = static_cast<IStream*>(this);
      AddRef();
      return S_OK;
    }
    return TInterfacedObject::QueryInterface(IID, Obj);
  }
  ULONG AddRef() override { return TInterfacedObject::AddRef(); }
  ULONG Release() override { return TInterfacedObject::Release(); }

  HRESULT Read(void* pv, ULONG cb, ULONG* read) override {
    TGlobalBlock* b = Block(FMem);
    if (!b || (!pv && cb)) return E_POINTER;
    // Reads are clamped to what remains. With 10 bytes, FPos 8 and cb 5, n is 2 and the result is
    // S_FALSE. A position past the end reads nothing.
    std::size_t n = FPos < b->Data.size() ? std::min<std::size_t>(cb, b->Data.size() - FPos) : 0;
    if (n) std::memcpy(pv, b->Data.data() + FPos, n);
    FPos += n;
    if (read) *read = static_cast<ULONG>(n);
    return n == cb ? S_OK : S_FALSE;
  }
  HRESULT Write(const void* pv, ULONG cb, ULONG* written) override {
    TGlobalBlock* b = Block(FMem);
    if (!b || (!pv && cb)) return E_POINTER;
    // Writing past the end grows the block. A gap left by seeking beyond the end is zero-filled by
    // resize.
    if (FPos + cb > b->Data.size()) b->Data.resize(FPos + cb);
    if (cb) std::memcpy(b->Data.data() + FPos, pv, cb);
    FPos += cb;
    if (written) *written = cb;
    return S_OK;
  }
  HRESULT Seek(Int64 move, DWORD origin, UInt64* newPos) override {
    TGlobalBlock* b = Block(FMem);
    if (!b) return E_POINTER;
    // An origin other than SET or CUR is measured from the end, but an origin past STREAM_SEEK_END
    // is then rejected on the next line.
    Int64 base = origin == STREAM_SEEK_SET ? 0 : origin == STREAM_SEEK_CUR ? static_cast<Int64>(FPos) : static_cast<Int64>(b->Data.size());
    // Only positions before the start are refused; seeking beyond the end is allowed and a later
    // Write fills the gap.
    if (origin > STREAM_SEEK_END || base + move < 0) return E_INVALIDARG;
    FPos = static_cast<std::size_t>(base + move);
    if (newPos) *newPos = FPos;
    return S_OK;
  }
  HRESULT GetSize(UInt64* size) override {
    TGlobalBlock* b = Block(FMem);
    if (!b || !size) return E_POINTER;
    *size = b->Data.size();
    return S_OK;
  }

private:
  HGLOBAL FMem;
  bool FOwns;
  std::size_t FPos = 0;
};
}  // namespace

// A null handle gets a fresh empty block. deleteOnRelease decides whether the stream frees the
// block when it is destroyed. The caller receives the reference taken below.
HRESULT CreateStreamOnHGlobal(HGLOBAL mem, BOOL deleteOnRelease, IStream** stream) {
  if (!stream) return E_POINTER;
  *stream = nullptr;
  if (!mem) {
    mem = GlobalAlloc(GMEM_MOVEABLE, 0);
    if (!mem) return E_OUTOFMEMORY;
  } else if (!Block(mem)) {
    return E_INVALIDARG;
  }
  auto* s = new TGlobalStream(mem, deleteOnRelease != 0);
  s->AddRef();
  *stream = s;
  return S_OK;
}

// ---- Decoding -------------------------------------------------------------
namespace gdi {
HBITMAP DecodeDib(const BYTE* p, std::size_t size, std::size_t bitsOffset);
}

namespace {
// Only a count read by tests, so relaxed atomic operations suffice.
std::atomic<long long> gPictureDecodes{0};
}  // namespace

long long PictureDecodeCount() { return gPictureDecodes.load(std::memory_order_relaxed); }

// Picks a decoder from the first bytes and returns an icon-style image, or nullptr. Every call
// with at least 4 bytes is counted, including ones that fail to decode.
HICON DecodePicture(const BYTE* d, std::size_t n) {
  if (!d || n < 4) return nullptr;
  gPictureDecodes.fetch_add(1, std::memory_order_relaxed);
  // The decoded bitmap becomes the icon's own: a picture is held once.
  auto opaqueIcon = [](HBITMAP b) -> HICON {
    if (!b) return nullptr;
    // One mask entry per pixel, all true, so bitmaps and JPEGs draw fully opaque.
    return gdi::AdoptIcon(b, std::vector<bool>(static_cast<std::size_t>(b->Width) * b->Height, true));
  };
  if (d[0] == 'B' && d[1] == 'M' && n > 14) {
    // The 14-byte file header stores the pixel offset little-endian in bytes 10 to 13. It is made
    // relative to the data after the header: an offset of 54 becomes 40, and anything under 14
    // becomes 0.
    DWORD off = d[10] | (d[11] << 8) | (d[12] << 16) | (static_cast<DWORD>(d[13]) << 24);
    return opaqueIcon(gdi::DecodeDib(d + 14, n - 14, off >= 14 ? off - 14 : 0));
  }
  if (d[0] == 0xFF && d[1] == 0xD8) {
    AnsiString error;
    // The decoder's error text is discarded; a failed decode ends as nullptr through opaqueIcon.
    return opaqueIcon(JpegDecode(d, n, 1, false, error));
  }
  // This header form goes straight to DecodeIco and keeps the file's own transparency instead of
  // the all-opaque mask.
  if (d[0] == 0 && d[1] == 0 && (d[2] == 1 || d[2] == 2) && d[3] == 0) return gdi::DecodeIco(d, n, 0, 0);
  const char* format = nullptr;
  // GIF needs at least 6 bytes and PNG 8; any other leading bytes give nullptr.
  if (n >= 6 && std::memcmp(d, "GIF8", 4) == 0) format = "GIF";
  if (n >= 8 && std::memcmp(d, "\x89PNG\r\n\x1a\n", 8) == 0) format = "PNG";
  if (!format) return nullptr;
  return gdi::DecodeImageIcon(d, n, format);
}

namespace {
// Draws part of an icon-style image into a device rectangle, skipping its
// transparent pixels; only the visible part of the rectangle is visited.
// sh < 0 or sw < 0 mirror, and so do h < 0 or w < 0 (the rectangle then
// runs left or up from x, y).
void DrawMasked(HDC dc, int x, int y, int w, int h, HICON img, int sx, int sy, int sw, int sh) {
  if (!gdi::IsLiveDC(dc) || w == 0 || h == 0 || sw == 0 || sh == 0) return;
  const long long aw = std::llabs(static_cast<long long>(w)), ah = std::llabs(static_cast<long long>(h));
  // A negative extent runs back from the anchor: x 100 with w -30 gives left 70 and columns 70 to
  // 99.
  const long long left = w > 0 ? x : x - aw, top = h > 0 ? y : y - ah;
  // Edges are clamped to int range so left + aw cannot overflow the RECT fields.
  auto clampInt = [](long long v) { return static_cast<LONG>(std::clamp<long long>(v, INT_MIN, INT_MAX)); };
  const RECT dev{clampInt(left), clampInt(top), clampInt(left + aw), clampInt(top + ah)};
  gdi::PaintVisible(dc, dev, [&](int dx, int dy, COLORREF& colour) {
    // px and py are the destination pixel's place counted from the side where x, y lies, which
    // mirrors the image for negative w or h.
    const long long py = h > 0 ? dy : ah - 1 - dy, px = w > 0 ? dx : aw - 1 - dx;
    // Samples are taken at pixel centres. With ah 2, sy 0 and sh 4, rows give fy 0.25 and 0.75, so
    // source rows 1 and 3.
    const double fy = (py + 0.5) / ah, fx = (px + 0.5) / aw;
    // A negative sh reads from sy + sh upward in reverse. With sy 4 and sh -4, fy 0.25 gives 0 +
    // (int)(0.75 * 4), which is row 3.
    const int srcY = sh > 0 ? sy + static_cast<int>(fy * sh) : sy + sh + static_cast<int>((1 - fy) * -sh);
    const int srcX = sw > 0 ? sx + static_cast<int>(fx * sw) : sx + sw + static_cast<int>((1 - fx) * -sw);
    // Source pixels outside the image, or transparent ones, leave the destination unchanged.
    if (srcY < 0 || srcY >= img->Height || srcX < 0 || srcX >= img->Width) return false;
    if (!img->Opaque[static_cast<std::size_t>(srcY) * img->Width + srcX]) return false;
    colour = gdi::FromDev(img->Color->Row(srcY)[srcX]);
    return true;
  });
}

// Converts at 96 pixels per inch and 2540 HIMETRIC units per inch: 96 px gives 2540.
LONG ToHimetric(int px) { return MulDiv(px, 2540, 96); }

// Owns the decoded image and destroys it with the object.
class TPictureObj : public TInterfacedObject, public IPicture {
public:
  explicit TPictureObj(HICON img) : FImg(img) {}
  ~TPictureObj() override { DestroyIcon(FImg); }
  HRESULT QueryInterface(const TGUID& IID, void** Obj) override {
    if (!Obj) return E_POINTER;
    if (IID == IID_IPicture) {
      *Obj = static_cast<IPicture*>(this);
      AddRef();
      return S_OK;
    }
    return TInterfacedObject::QueryInterface(IID, Obj);
  }
  ULONG AddRef() override { return TInterfacedObject::AddRef(); }
  ULONG Release() override { return TInterfacedObject::Release(); }
  HRESULT get_Width(OLE_XSIZE_HIMETRIC* w) override {
    if (!w) return E_POINTER;
    *w = ToHimetric(FImg->Width);
    return S_OK;
  }
  HRESULT get_Height(OLE_YSIZE_HIMETRIC* h) override {
    if (!h) return E_POINTER;
    *h = ToHimetric(FImg->Height);
    return S_OK;
  }
  HRESULT get_Type(SHORT* t) override {
    if (!t) return E_POINTER;
    *t = PICTYPE_BITMAP;
    return S_OK;
  }
  // The source rectangle is in HIMETRIC. The bounds RECT is ignored and the picture type is always
  // reported as a bitmap.
  HRESULT Render(HDC dc, LONG x, LONG y, LONG cx, LONG cy, OLE_XPOS_HIMETRIC xSrc, OLE_YPOS_HIMETRIC ySrc,
                 OLE_XSIZE_HIMETRIC cxSrc, OLE_YSIZE_HIMETRIC cySrc, const RECT*) override {
    if (!gdi::IsLiveDC(dc)) return E_INVALIDARG;
    LONG hmW = ToHimetric(FImg->Width), hmH = ToHimetric(FImg->Height);
    if (hmW == 0 || hmH == 0) return S_OK;
    // HIMETRIC y runs up from the bottom of the picture.
    auto pxX = [&](LONG v) { return static_cast<int>(static_cast<long long>(v) * FImg->Width / hmW); };
    // For a 100 px high image hmH is 2646, so ySrc 2646 maps to row 0 and ySrc 0 to row 100. A
    // ySrc of hmH with cySrc -hmH draws the image upright.
    auto pxY = [&](LONG v) { return static_cast<int>(static_cast<long long>(hmH - v) * FImg->Height / hmH); };
    int sx0 = pxX(xSrc), sx1 = pxX(xSrc + cxSrc), sy0 = pxY(ySrc), sy1 = pxY(ySrc + cySrc);
    // Corners are mapped through the current mapping before it is reset below.
    POINT a = gdi::ToDev(dc, x, y), b = gdi::ToDev(dc, x + cx, y + cy);
    // One Render entry is recorded; recording is switched off while drawing, so this entry alone
    // stands for the call.
    if (dc->Recording) gdi::Record(dc, "Render", RECT{x, y, x + cx, y + cy});
    // Drawing happens in device units; the mapping is put aside meanwhile.
    TDCState keep = dc->S;
    dc->S.MapMode = MM_TEXT;
    dc->S.WinOrg = dc->S.VpOrg = POINT{0, 0};
    bool rec = dc->Recording;
    dc->Recording = false;
    DrawMasked(dc, a.x, a.y, b.x - a.x, b.y - a.y, FImg, sx0, sy0, sx1 - sx0, sy1 - sy0);
    dc->Recording = rec;
    dc->S.MapMode = keep.MapMode;
    dc->S.WinOrg = keep.WinOrg;
    dc->S.VpOrg = keep.VpOrg;
    return S_OK;
  }
  HICON Image() const { return FImg; }

private:
  HICON FImg;
};
}  // namespace

// A positive size reads at most that many bytes; otherwise the stream is read until a read yields
// nothing. Read results are judged only by the byte count. Both IID_IPicture and IID_IInterface
// are accepted.
HRESULT OleLoadPicture(IStream* stream, LONG size, BOOL, const TGUID& iid, void** picture) {
  if (!picture) return E_POINTER;
  *picture = nullptr;
  if (!stream) return E_POINTER;
  if (!(iid == IID_IPicture) && !(iid == IID_IInterface)) return E_NOINTERFACE;
  std::vector<Byte> data;
  if (size > 0) {
    data.resize(static_cast<std::size_t>(size));
    ULONG got = 0;
    stream->Read(data.data(), static_cast<ULONG>(size), &got);
    // Shrinks the buffer to the bytes actually delivered.
    data.resize(got);
  } else {
    Byte buf[16384];
    for (;;) {
      ULONG got = 0;
      stream->Read(buf, sizeof buf, &got);
      if (got == 0) break;
      data.insert(data.end(), buf, buf + got);
    }
  }
  HICON img = DecodePicture(data.data(), data.size());
  // On failure, *picture stays nullptr.
  if (!img) return CTL_E_INVALIDPICTURE;
  auto* p = new TPictureObj(img);
  p->AddRef();
  *picture = static_cast<IPicture*>(p);
  return S_OK;
}

// ---- TLoadedImage ---------------------------------------------------------
struct TLoadedImage::TDecoded {
  TDecoded(HICON AImage, std::vector<Byte> ABytes) : Image(AImage), Bytes(std::move(ABytes)) {}
  ~TDecoded() { DestroyIcon(Image); }
  TDecoded(const TDecoded&) = delete;
  TDecoded& operator=(const TDecoded&) = delete;
  HICON Image;
  std::vector<Byte> Bytes;
};

TLoadedImage::TLoadedImage() = default;
TLoadedImage::~TLoadedImage() = default;
bool TLoadedImage::GetEmpty() const { return !FDecoded; }
int TLoadedImage::GetWidth() const { return FDecoded ? FDecoded->Image->Width : 0; }
int TLoadedImage::GetHeight() const { return FDecoded ? FDecoded->Image->Height : 0; }

// Reads from the stream's current position to its end. If decoding fails, it throws and the
// previously loaded image stays.
void TLoadedImage::LoadFromStream(TStream* Stream) {
  if (!Stream) return;
  std::vector<Byte> data;
  Byte buf[16384];
  for (;;) {
    int n = Stream->Read(buf, sizeof buf);
    if (n <= 0) break;
    data.insert(data.end(), buf, buf + n);
  }
  HICON img = DecodePicture(data.data(), data.size());
  if (!img) throw EInvalidGraphic("Could not load image. Invalid format");
  // Held as shared const data, so Assign shares it without copying; the icon is destroyed with the
  // last holder.
  FDecoded = std::make_shared<const TDecoded>(img, std::move(data));
  Changed();
}

void TLoadedImage::SaveToStream(TStream* Stream) {
  // Writes the stored original bytes; an empty image writes nothing.
  if (Stream && FDecoded) Stream->WriteBuffer(FDecoded->Bytes.data(), static_cast<int>(FDecoded->Bytes.size()));
}

void TLoadedImage::Assign(TPersistent* Source) {
  if (auto* l = dynamic_cast<TLoadedImage*>(Source)) {
    // Self-assignment returns without firing Changed.
    if (l == this) return;
    FDecoded = l->FDecoded;
    Changed();
    return;
  }
  TGraphic::Assign(Source);
}

void TLoadedImage::Draw(TCanvas* ACanvas, const TRect& Rect) {
  if (!FDecoded || !ACanvas) return;
  // Stretches the image to Rect and honours its transparency.
  DrawIconEx(ACanvas->GetHandle(), Rect.left, Rect.top, FDecoded->Image, Rect.Width(), Rect.Height(), 0, nullptr,
             DI_NORMAL);
}

// ---- TPicture -------------------------------------------------------------
namespace {
struct TFormat {
  AnsiString Description;
  TGraphicClassFactory Factory;
};
std::mutex gFormatMutex;
// The registry is keyed by lower-case extension without a dot. PNG and GIF both load through
// TLoadedImage.
std::map<AnsiString, TFormat>& Formats() {
  static auto* m = new std::map<AnsiString, TFormat>{
      {"bmp", {"Bitmaps", [] { return static_cast<TGraphic*>(new TBitmap); }}},
      {"ico", {"Icons", [] { return static_cast<TGraphic*>(new TIcon); }}},
      {"jpg", {"JPEG Image File", [] { return static_cast<TGraphic*>(new TJPEGImage); }}},
      {"jpeg", {"JPEG Image File", [] { return static_cast<TGraphic*>(new TJPEGImage); }}},
      {"png", {"Portable Network Graphics", [] { return static_cast<TGraphic*>(new TLoadedImage); }}},
      {"gif", {"GIF Image", [] { return static_cast<TGraphic*>(new TLoadedImage); }}},
  };
  return *m;
}
AnsiString Ext(const AnsiString& s) {
  AnsiString e = s;
  // Strips one leading dot and lower-cases only ASCII letters: ".PNG" becomes "png".
  if (!e.empty() && e[0] == '.') e.erase(0, 1);
  for (char& c : e)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return e;
}
AnsiString FileExt(const AnsiString& name) {
  std::size_t dot = name.find_last_of('.'), slash = name.find_last_of("/\\");
  // A dot before the last slash belongs to a directory: "dir.v2/readme" yields an empty extension,
  // while "a/b.JPG" yields "jpg".
  if (dot == AnsiString::npos || (slash != AnsiString::npos && dot < slash)) return {};
  return Ext(name.substr(dot + 1));
}
}  // namespace

void TPicture::RegisterFileFormat(const AnsiString& Extension, const AnsiString& Description,
                                  TGraphicClassFactory Factory) {
  std::lock_guard<std::mutex> lock(gFormatMutex);
  // Registering an extension already present replaces its entry.
  Formats()[Ext(Extension)] = TFormat{Description, std::move(Factory)};
}
void TPicture::UnregisterFileFormat(const AnsiString& Extension) {
  std::lock_guard<std::mutex> lock(gFormatMutex);
  Formats().erase(Ext(Extension));
}
bool TPicture::SupportsExtension(const AnsiString& Extension) {
  std::lock_guard<std::mutex> lock(gFormatMutex);
  return Formats().count(Ext(Extension)) != 0;
}

TPicture::~TPicture() { delete FGraphic; }

void TPicture::Changed() {
  if (OnChange) OnChange(this);
}

// Takes ownership of g after deleting the old graphic. It hooks g's changes through to the picture
// and fires Changed, even for nullptr.
void TPicture::Take(TGraphic* g) {
  delete FGraphic;
  FGraphic = g;
  if (FGraphic) FGraphic->OnChange = [this](TObject*) { Changed(); };
  Changed();
}

void TPicture::SetGraphic(TGraphic* Value) {
  if (!Value) {
    Take(nullptr);
    return;
  }
  // A copy of the same class, made through the registry when possible.
  TGraphic* copy = nullptr;
  // The checks run in this order and the first matching class wins; any class not listed is copied
  // into a TBitmap.
  if (dynamic_cast<TJPEGImage*>(Value))
    copy = new TJPEGImage;
  else if (dynamic_cast<TBitmap*>(Value))
    copy = new TBitmap;
  else if (dynamic_cast<TIcon*>(Value))
    copy = new TIcon;
  else if (dynamic_cast<TLoadedImage*>(Value))
    copy = new TLoadedImage;
  else
    copy = new TBitmap;
  // If copying throws, the copy is deleted and the current graphic stays.
  try {
    copy->Assign(Value);
  } catch (...) {
    delete copy;
    throw;
  }
  Take(copy);
}

void TPicture::Assign(TPersistent* Source) {
  if (Source == nullptr) {
    SetGraphic(nullptr);
  } else if (auto* p = dynamic_cast<TPicture*>(Source)) {
    // Assigning a picture to itself changes nothing.
    if (p != this) SetGraphic(p->FGraphic);
  } else if (auto* g = dynamic_cast<TGraphic*>(Source)) {
    SetGraphic(g);
  } else {
    TPersistent::Assign(Source);
  }
}

// When the graphic is not a TBitmap (for example a TIcon), that graphic is deleted and replaced by
// an empty TBitmap.
TBitmap* TPicture::GetBitmap() {
  auto* b = dynamic_cast<TBitmap*>(FGraphic);
  if (!b) {
    b = new TBitmap;
    Take(b);
  }
  return b;
}

TIcon* TPicture::GetIcon() {
  auto* i = dynamic_cast<TIcon*>(FGraphic);
  if (!i) {
    i = new TIcon;
    Take(i);
  }
  return i;
}

// The factory is copied under the lock and called after it is released, so a factory may itself
// use the registry without deadlocking on the non-recursive mutex.
void TPicture::LoadFromFile(const AnsiString& FileName) {
  TGraphicClassFactory factory;
  {
    std::lock_guard<std::mutex> lock(gFormatMutex);
    auto it = Formats().find(FileExt(FileName));
    if (it == Formats().end()) throw EInvalidGraphic(AnsiString("Unknown picture file extension (.").append(FileExt(FileName)).append(")"));
    factory = it->second.Factory;
  }
  std::unique_ptr<TGraphic> g(factory());
  // If loading throws, unique_ptr deletes the new graphic and the current one stays.
  g->LoadFromFile(FileName);
  Take(g.release());
}

void TPicture::SaveToFile(const AnsiString& FileName) {
  // Nothing is written while the picture is empty.
  if (FGraphic) FGraphic->SaveToFile(FileName);
}
