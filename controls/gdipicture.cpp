/*
 * Keeps an image's encoded bytes in an owned memory stream and decodes them through
 * WithGPImageBytes each time the picture is measured or drawn. FIsEmpty gates every decode that
 * goes through WithImage. LoadFromStream, LoadFromFile and Assign replace the bytes, update
 * FIsEmpty and refresh FWidth and FHeight. The resource and URL loaders funnel into LoadFromStream
 * or LoadFromFile. For form streaming, the bytes are the binary property Data, and it is written
 * only while the picture is not empty.
 */
#include "controls/gdipicture.h"

#include <memory>

#include "controls/gdipimagebytes.h"
#include "platform/graphics/graphics_ole.h"
#include "platform/graphics/resources.h"
#include "platform/rtl/sysutils.h"

TGDIPPicture::TGDIPPicture() : FDataStream(new TMemoryStream) {}

TGDIPPicture::~TGDIPPicture() { delete FDataStream; }

// Returns false without decoding while the picture is empty; otherwise returns whatever
// WithGPImageBytes reports for the whole stream, from offset 0 to Size().
template <class F>
bool TGDIPPicture::WithImage(F use) {
  if (FIsEmpty) return false;
  return WithGPImageBytes(FDataStream->Memory(), static_cast<std::size_t>(FDataStream->Size()), use);
}

// FWidth and FHeight change only when the lambda runs; otherwise they keep their previous values.
bool TGDIPPicture::GetImageSizes() {
  return WithImage([this](TGPImage* image) {
    FWidth = static_cast<int>(image->GetWidth());
    FHeight = static_cast<int>(image->GetHeight());
  });
}

void TGDIPPicture::Draw(TCanvas* ACanvas, const TRect& Rect) {
  // The graphics object is made on the canvas handle before any decoding and is freed when Draw
  // returns.
  if (!ACanvas || FIsEmpty || FDataStream->Size() == 0) return;
  std::unique_ptr<TGPGraphics> graphics(new TGPGraphics(ACanvas->GetHandle()));
  WithImage([&](TGPImage* image) {
    if (image->GetFormat() == 2) {
      // A bitmap file the bitmap reader refuses (GDI+ is laxer, about the
      // size field for one) is drawn as GDI+ decoded it, never raised from
      // painting.
      TBitmap bmp;
      // The bitmap reader is given the stream from position 0, so it sees the whole file whatever
      // an earlier load left as the position.
      FDataStream->SetPosition(0);
      bool loaded = true;
      try {
        bmp.LoadFromStream(FDataStream);
      } catch (const EInvalidGraphic&) {
        loaded = false;
      }
      // A bitmap the reader accepts is drawn at Rect's top-left at its own size, not stretched,
      // and the GDI+ path below is skipped.
      if (loaded) {
        bmp.SetTransparentMode(tmAuto);
        bmp.SetTransparent(true);
        ACanvas->Draw(Rect.left, Rect.top, &bmp);
        return;
      }
    }
    // The sizes are refreshed from the decoded image, which is then stretched to fill Rect.
    FWidth = static_cast<int>(image->GetWidth());
    FHeight = static_cast<int>(image->GetHeight());
    graphics->DrawImageRect(image, Rect.left, Rect.top, Rect.Width(), Rect.Height());
  });
}

void TGDIPPicture::DrawImage(TGPGraphics* Graphics, int X, int Y) {
  if (!Graphics) return;
  WithImage([&](TGPImage* image) { Graphics->DrawImage(image, X, Y); });
}

void TGDIPPicture::Assign(TPersistent* Source) {
  // Set first so that any path which does not recompute it leaves the picture empty.
  FIsEmpty = true;
  if (!Source) {
    FDataStream->Clear();
    Changed();
    if (OnClear) OnClear(this);
    return;
  }
  if (auto* p = dynamic_cast<TGDIPPicture*>(Source)) {
    // Assigning a picture to itself keeps its bytes, and emptiness is then recomputed from their
    // size.
    if (p != this) FDataStream->LoadFromStream(p->FDataStream);
    FIsEmpty = FDataStream->Size() == 0;
    Changed();
  } else if (auto* bmp = dynamic_cast<TBitmap*>(Source)) {
    TMemoryStream ms;
    bmp->SaveToStream(&ms);
    FDataStream->LoadFromStream(&ms);
    FIsEmpty = false;
    Changed();
  } else if (auto* pic = dynamic_cast<TPicture*>(Source)) {
    // A picture without a graphic is an empty source.
    TMemoryStream ms;
    if (pic->GetGraphic()) pic->GetGraphic()->SaveToStream(&ms);
    FDataStream->LoadFromStream(&ms);
    FIsEmpty = FDataStream->Size() == 0;
    Changed();
  } else {
    // Nothing to copy: the picture is empty, so no bytes kept from before
    // may come back through a save or a copy.
    FDataStream->Clear();
  }
  // This runs for every non-null source; when the result is empty it decodes nothing and the old
  // sizes stay.
  GetImageSizes();
}

// The raw bytes are written with no length prefix, and nothing is written while the stream is
// empty.
void TGDIPPicture::WriteBytes(TStream* Stream) {
  if (Stream && FDataStream->Size() > 0)
    Stream->WriteBuffer(FDataStream->Memory(), static_cast<int>(FDataStream->Size()));
}

// Form loading sets the bytes and clears the empty flag, but neither measures the image nor calls
// Changed.
void TGDIPPicture::ReadData(TStream* Stream) {
  if (!Stream) return;
  FDataStream->LoadFromStream(Stream);
  FIsEmpty = false;
}

void TGDIPPicture::WriteData(TStream* Stream) { WriteBytes(Stream); }

void TGDIPPicture::SaveToStream(TStream* Stream) { WriteBytes(Stream); }

void TGDIPPicture::DefineProperties(TFiler* Filer) {
  TGraphic::DefineProperties(Filer);
  Filer->DefineBinaryProperty(
      "Data", [this](TStream* s) { ReadData(s); }, [this](TStream* s) { WriteData(s); }, !FIsEmpty);
}

// The order is bytes, then flag, then sizes, then Changed, so listeners notified by Changed see
// the new sizes.
void TGDIPPicture::LoadFromStream(TStream* Stream) {
  if (!Stream) return;
  FDataStream->LoadFromStream(Stream);
  FIsEmpty = false;
  GetImageSizes();
  Changed();
}

void TGDIPPicture::LoadFromFile(const AnsiString& FileName) {
  // On success, OnClear fires before the sizes are measured; on a std::exception the picture ends
  // up empty and Changed is not called.
  try {
    FDataStream->LoadFromFile(FileName);
    FIsEmpty = false;
    if (OnClear) OnClear(this);
    GetImageSizes();
    Changed();
  } catch (const std::exception&) {
    // An image kept from before would come back through a copy or a save.
    FDataStream->Clear();
    FIsEmpty = true;
  }
}

void TGDIPPicture::LoadFromClipboardFormat(Word, HANDLE, HPALETTE) {}
void TGDIPPicture::SaveToClipboardFormat(Word&, HANDLE&, HPALETTE&) {}

namespace {
// The RCDATA resource's bytes in a memory stream, or nullptr.
std::unique_ptr<TMemoryStream> ResourceStream(HINSTANCE Instance, LPCSTR name) {
  // Returns nullptr only when the resource is not found; a zero-size resource gives an empty
  // stream, and the stream is rewound so readers start at its first byte.
  HRSRC res = FindResource(Instance, name, RT_RCDATA);
  if (!res) return nullptr;
  auto ms = std::make_unique<TMemoryStream>();
  const DWORD size = SizeofResource(Instance, res);
  if (size) ms->WriteBuffer(LockResource(LoadResource(Instance, res)), static_cast<int>(size));
  ms->SetPosition(0);
  return ms;
}
}  // namespace

void TGDIPPicture::LoadFromResourceName(HINSTANCE Instance, const AnsiString& ResName) {
  // A missing name is ignored silently, while LoadFromResourceID throws EResNotFound for a missing
  // ID.
  if (auto ms = ResourceStream(Instance, ResName.c_str())) LoadFromStream(ms.get());
}

void TGDIPPicture::LoadFromResourceID(HINSTANCE Instance, int ResID) {
  auto ms = ResourceStream(Instance, MAKEINTRESOURCE(ResID));
  if (!ms) throw EResNotFound("Resource " + std::to_string(ResID) + " not found");
  LoadFromStream(ms.get());
}

void TGDIPPicture::LoadFromURL(const AnsiString& url) {
  const AnsiString upper = UpperCase(url);
  if (upper.rfind("RES://", 0) == 0) {
    if (url.size() > 6) LoadFromResourceName(HInstance, url.substr(6));
  } else if (upper.rfind("FILE://", 0) == 0) {
    if (url.size() > 7) LoadFromFile(url.substr(7));
  }
}
