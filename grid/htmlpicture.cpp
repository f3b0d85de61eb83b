// Pictures kept as their file bytes: loading, GIF frame re-cutting and
// stepping, drawing through the platform's picture loader.
#include "grid/htmlpicture.h"

#include <algorithm>
#include <cstring>

#include "platform/graphics/resources.h"
#include "platform/rtl/sysutils.h"

namespace {

// A little-endian 16-bit value, the byte order GIF fields use.
int U16(const std::uint8_t* p) { return p[0] | (p[1] << 8); }

// There are 2540 HIMETRIC units to an inch, and adding half of that rounds to the nearest pixel:
// 1000 at 96 ppi gives (96000 + 1270) / 2540 = 38.
int HimetricToPixels(long hm, int ppi) { return static_cast<int>((static_cast<long long>(hm) * ppi + 1270) / 2540); }

bool StartsWithNoCase(const AnsiString& S, const char* Prefix) {
  const std::size_t n = std::strlen(Prefix);
  // Only S is upper-cased, so Prefix must already be given in upper case.
  return S.size() >= n && UpperCase(S.substr(0, n)) == Prefix;
}

}  // namespace

// 0x21 0xF9 0x04 opens a graphic control extension with four data bytes. After its terminator, the
// image separator 0x2C sits at k + 8, and that descriptor's left and top follow at k + 9 and k +
// 11.
std::vector<std::size_t> ScanGIFFrames(const std::uint8_t* Data, std::size_t Size) {
  std::vector<std::size_t> Frames;
  // The descriptor's offsets end at k + 12: a frame cut short is no frame.
  for (std::size_t k = 0; k + 12 < Size; ++k)
    if (Data[k] == 0x21 && Data[k + 1] == 0xF9 && Data[k + 2] == 0x04 && Data[k + 8] == 0x2C) Frames.push_back(k);
  return Frames;
}

std::vector<std::uint8_t> CutGIFFrame(const std::uint8_t* Data, std::size_t Size,
                                      const std::vector<std::size_t>& Frames, int Frame) {
  // With no frames or an out-of-range Frame, the whole file is returned unchanged.
  if (Frames.empty() || Frame < 1 || Frame > static_cast<int>(Frames.size())) return {Data, Data + Size};
  const std::size_t first = Frames.front(), cur = Frames[static_cast<std::size_t>(Frame - 1)];
  // With Frames {100, 500, 900} and Frame 2, the result is bytes 0..99 followed by 500 to the end.
  // Frame 1 gives back the whole file.
  std::vector<std::uint8_t> Out(Data, Data + first);
  Out.insert(Out.end(), Data + cur, Data + Size);
  return Out;
}

// ---- THTMLPicture ------------------------------------------------------------------------------

THTMLPicture::THTMLPicture() = default;

THTMLPicture::~THTMLPicture() { ReleasePicture(); }

void THTMLPicture::ReleasePicture() {
  if (FPicture) FPicture->Release();
  FPicture = nullptr;
  FFrameXPos = FFrameYPos = 0;
  FAnimMaxX = FAnimMaxY = 0;
}

void THTMLPicture::ResetAnimation() {
  // -1 means the frame count has not been taken yet and the animation clock has not started;
  // GetFrameCount and Step fill them in lazily.
  FFrameCount = -1;
  FTickCount = -1;
  FNextCount = -1;
}

void THTMLPicture::TakeData(std::vector<std::uint8_t> Data) {
  ReleasePicture();
  FData = std::move(Data);
  FFrames = ScanGIFFrames(FData.data(), FData.size());
  FIsEmpty = false;
  // The frame stays: one chosen before the bytes came is shown.
  ResetAnimation();
}

void THTMLPicture::LoadPicture() {
  ReleasePicture();
  std::vector<std::uint8_t> Bytes;
  if (IsGIFFile() && !FFrames.empty()) {
    // The logical screen width and height sit at bytes 6 to 9 of the GIF header.
    if (FData.size() >= 10) {
      FAnimMaxX = U16(&FData[6]);
      FAnimMaxY = U16(&FData[8]);
    }
    // A frame outside the range is drawn as the nearest one: FFrame 5 with three frames loads
    // frame 3.
    const int f = std::clamp(FFrame, 1, static_cast<int>(FFrames.size()));
    Bytes = CutGIFFrame(FData.data(), FData.size(), FFrames, f);
    const std::size_t cur = FFrames[static_cast<std::size_t>(f - 1)];
    FFrameXPos = U16(&FData[cur + 9]);
    FFrameYPos = U16(&FData[cur + 11]);
  } else {
    Bytes = FData;
  }
  // At least one byte is allocated, so empty data still gets a block to wrap in a stream.
  HGLOBAL mem = GlobalAlloc(GMEM_MOVEABLE, std::max<std::size_t>(Bytes.size(), 1));
  if (!mem) throw Exception("Could not allocate memory for image");
  if (void* p = GlobalLock(mem)) {
    if (!Bytes.empty()) std::memcpy(p, Bytes.data(), Bytes.size());
    GlobalUnlock(mem);
  }
  IStream* stream = nullptr;
  // With TRUE the stream owns mem and frees it when released, so mem is freed here only when no
  // stream was made.
  if (FAILED(CreateStreamOnHGlobal(mem, TRUE, &stream))) {
    GlobalFree(mem);
    throw Exception("Could not create image stream");
  }
  if (!stream) throw Exception("Empty image stream created");
  void* pic = nullptr;
  const HRESULT hr = OleLoadPicture(stream, static_cast<LONG>(Bytes.size()), FALSE, IID_IPicture, &pic);
  stream->Release();
  if (FAILED(hr)) throw Exception("Could not load image. Invalid format");
  if (!pic) throw Exception("Could not load image");
  FPicture = static_cast<IPicture*>(pic);
}

void THTMLPicture::Assign(TPersistent* Source) {
  // Emptying first would leave a picture assigned to itself empty.
  if (Source == this) return;
  // Clearing happens before OnFrameChange fires, and the handler only fires when there were bytes
  // to show.
  FIsEmpty = true;
  ReleasePicture();
  ResetAnimation();
  // Back to frame 1, without building a picture of bytes about to go.
  FFrame = 1;
  if (!FData.empty() && OnFrameChange) OnFrameChange(this);
  if (!Source) {
    FData.clear();
    FFrames.clear();
    return;
  }
  auto* S = dynamic_cast<THTMLPicture*>(Source);
  if (!S) {
    // Any other graphic is left to the base class.
    TGraphic::Assign(Source);
    return;
  }
  FStretch = S->FStretch;
  SourceURL = S->SourceURL;
  FData = S->FData;
  FFrames = S->FFrames;
  FIsEmpty = S->FIsEmpty;
  FFrame = S->FFrame;
  // Since FData and FFrame now match the source, its decoded picture is taken over rather than
  // decoded again.
  SharePicture(*S);
  Changed();
}

void THTMLPicture::SharePicture(const THTMLPicture& Source) {
  ReleasePicture();
  FPicture = Source.FPicture;
  // The extra reference lets both pictures release it independently in ReleasePicture.
  if (FPicture) FPicture->AddRef();
  FFrameXPos = Source.FFrameXPos;
  FFrameYPos = Source.FFrameYPos;
  FAnimMaxX = Source.FAnimMaxX;
  FAnimMaxY = Source.FAnimMaxY;
}

void THTMLPicture::Draw(TCanvas* ACanvas, const TRect& Rect) {
  if (FIsEmpty || !FPicture || !ACanvas) return;
  OLE_XSIZE_HIMETRIC hmW = 0;
  OLE_YSIZE_HIMETRIC hmH = 0;
  FPicture->get_Width(&hmW);
  FPicture->get_Height(&hmH);
  HDC dc = ACanvas->GetHandle();
  int cx = Rect.right - Rect.left, cy = Rect.bottom - Rect.top;
  if (!FStretch) {
    // When not stretched, the picture is drawn at its natural size for the device's resolution;
    // when stretched, it fills Rect.
    cx = HimetricToPixels(hmW, GetDeviceCaps(dc, LOGPIXELSX));
    cy = HimetricToPixels(hmH, GetDeviceCaps(dc, LOGPIXELSY));
  }
  // The source starts at the bottom (hmH) with a negative height because HIMETRIC y runs upward,
  // which makes the picture come out upright.
  FPicture->Render(dc, Rect.left, Rect.top, cx, cy, 0, hmH, hmW, -hmH, nullptr);
}

bool THTMLPicture::GetEmpty() const { return FIsEmpty; }

int THTMLPicture::GetWidth() const {
  if (!FPicture) return 0;
  LONG hm = 0;
  FPicture->get_Width(&hm);
  // This uses the resolution from SetResolution (96 by default), not that of any device.
  return HimetricToPixels(hm, FLogPixX);
}

int THTMLPicture::GetHeight() const {
  if (!FPicture) return 0;
  LONG hm = 0;
  FPicture->get_Height(&hm);
  return HimetricToPixels(hm, FLogPixY);
}

int THTMLPicture::GetMaxWidth() const {
  if (!FPicture) return 0;
  return FAnimMaxX ? FAnimMaxX : GetWidth();
}

int THTMLPicture::GetMaxHeight() const {
  if (!FPicture) return 0;
  return FAnimMaxY ? FAnimMaxY : GetHeight();
}

void THTMLPicture::LoadFromStream(TStream* Stream) {
  if (!Stream) return;
  std::vector<std::uint8_t> Bytes(static_cast<std::size_t>(std::max<Int64>(0, Stream->GetSize())));
  Stream->SetPosition(0);
  // The buffer is cut to the bytes actually read, in case the stream gives fewer than its size.
  if (!Bytes.empty()) Bytes.resize(static_cast<std::size_t>(Stream->Read(Bytes.data(), static_cast<int>(Bytes.size()))));
  // TakeData marks the picture non-empty before LoadPicture can throw; LoadFromFile relies on this
  // order and resets everything on failure.
  TakeData(std::move(Bytes));
  LoadPicture();
  Changed();
}

void THTMLPicture::LoadFromFile(const AnsiString& FileName) {
  try {
    TFileStream F(FileName, fmOpenRead | fmShareDenyNone);
    LoadFromStream(&F);
  } catch (const Exception&) {
    ReleasePicture();
    FData.clear();
    FFrames.clear();
    FIsEmpty = true;
    ResetAnimation();
  }
}

void THTMLPicture::SaveToStream(TStream* Stream) {
  if (Stream && !FData.empty()) Stream->WriteBuffer(FData.data(), static_cast<int>(FData.size()));
}

void THTMLPicture::LoadFromResourceName(HINSTANCE Instance, const AnsiString& ResName) {
  HRSRC res = FindResource(Instance, ResName.c_str(), RT_RCDATA);
  if (!res) return;
  HGLOBAL h = LoadResource(Instance, res);
  const auto* p = static_cast<const std::uint8_t*>(LockResource(h));
  const DWORD n = SizeofResource(Instance, res);
  TMemoryStream M;
  // The resource bytes are copied into the memory stream before FreeResource, so the stream does
  // not depend on the resource staying loaded.
  if (p && n) M.WriteBuffer(p, static_cast<int>(n));
  FreeResource(h);
  LoadFromStream(&M);
}

void THTMLPicture::LoadFromResourceID(HINSTANCE Instance, int ResID) {
  HRSRC res = FindResource(Instance, MAKEINTRESOURCE(ResID), RT_RCDATA);
  if (!res) return;
  HGLOBAL h = LoadResource(Instance, res);
  const auto* p = static_cast<const std::uint8_t*>(LockResource(h));
  const DWORD n = SizeofResource(Instance, res);
  TMemoryStream M;
  if (p && n) M.WriteBuffer(p, static_cast<int>(n));
  FreeResource(h);
  LoadFromStream(&M);
}

void THTMLPicture::LoadFromURL(const AnsiString& URL) {
  if (StartsWithNoCase(URL, "RES://")) {
    SourceURL = URL;
    LoadFromResourceName(HInstance, URL.substr(6));
  } else if (StartsWithNoCase(URL, "FILE://")) {
    SourceURL = URL;
    LoadFromFile(URL.substr(7));
  } else if (!FAsynch) {
    PendingURL = URL;
    SourceURL = URL;
  } else if (!FBusy) {
    PendingURL = URL;
    FBusy = true;
    new TDownLoadThread(this);
  }
}

bool THTMLPicture::IsGIFFile() const {
  // "GIF8" matches both the 87a and 89a signatures.
  return FData.size() > 4 && std::memcmp(FData.data(), "GIF8", 4) == 0;
}

int THTMLPicture::GetFrameCount() {
  // Only a GIF's count is cached; other files return -1 each time.
  if (FFrameCount != -1) return FFrameCount;
  if (!IsGIFFile()) return -1;
  FFrameCount = static_cast<int>(FFrames.size());
  return FFrameCount;
}

int THTMLPicture::GetFrameTime(int n) {
  if (!IsGIFFile() || n < 1 || n > static_cast<int>(FFrames.size())) return -1;
  // The delay is at bytes 4 and 5 of the frame's extension.
  return U16(&FData[FFrames[static_cast<std::size_t>(n - 1)] + 4]);
}

void THTMLPicture::SetFrame(int Value) {
  // A GIF has no frames outside 1 .. its count; a still one, without frame
  // headers, has its one image as frame 1. The frames are looked at
  // directly: counting here would cache the count of bytes Assign is about
  // to replace.
  if (IsGIFFile() && (Value < 1 || Value > std::max<int>(1, static_cast<int>(FFrames.size())))) return;
  FFrame = Value;
  if (!FData.empty()) {
    LoadPicture();
    if (OnFrameChange) OnFrameChange(this);
  }
}

void THTMLPicture::FrameNext() {
  const int n = GetFrameCount();
  // After the last frame the sequence wraps to frame 1.
  SetFrame(FFrame < n ? FFrame + 1 : 1);
}

void THTMLPicture::FramePrev() {
  const int n = GetFrameCount();
  SetFrame(FFrame > 1 ? FFrame - 1 : n);
}

bool THTMLPicture::Step() {
  // A still image or a non-GIF (count -1) never animates.
  if (GetFrameCount() < 2 || FIsEmpty) return false;
  if (FNextCount == -1) FNextCount = GetFrameTime(FFrame);
  bool Changed = false;
  // A tick is 10 hundredths of a second. With a delay of 10, ticks -1 and 0 fail the test and tick
  // 1 (10 >= 10) advances the frame; the next delay is then added to FNextCount.
  if (FTickCount * 10 >= FNextCount) {
    FrameNext();
    FNextCount += GetFrameTime(FFrame);
    Changed = true;
  }
  ++FTickCount;
  return Changed;
}

void THTMLPicture::DownLoadCancel(bool& Cancel) {
  if (OnDownLoadCancel) OnDownLoadCancel(this, Cancel);
}

void THTMLPicture::DownLoadComplete() {
  if (OnDownLoadComplete) OnDownLoadComplete(this);
}

void THTMLPicture::DownLoadError(const AnsiString& Err) {
  if (OnDownLoadError) OnDownLoadError(this, Err);
}

void THTMLPicture::DownLoadProgress(std::uint64_t Pos, std::uint64_t Total) {
  if (OnDownLoadProgress) OnDownLoadProgress(this, Pos, Total);
}

// ---- TDownLoadThread ---------------------------------------------------------------------------

TDownLoadThread::TDownLoadThread(THTMLPicture* Picture) : TThread(true), FPicture(Picture) {
  // Free-on-terminate is set before Start, so the thread deletes itself once done; LoadFromURL
  // keeps no pointer to it.
  SetFreeOnTerminate(true);
  Start();
}
