// Pictures for mini-HTML text: the cache, the container of named pictures
// and the picture control.
#include "grid/picturecontainer.h"

#include <algorithm>

#include "platform/rtl/sysutils.h"

// ---- THTMLPictureCache -------------------------------------------------------------------------

THTMLPicture* THTMLPictureCache::AddPicture() {
  // The cache owns each picture through a unique_ptr. The raw pointer returned here therefore
  // stays valid while the entry is in FItems, even when the vector reallocates, because the
  // picture object itself never moves.
  FItems.push_back(std::make_unique<THTMLPicture>());
  return FItems.back().get();
}

// Linear search that compares SourceURL with ==. The container's name lookup ignores case; this
// one does not. When two entries share a URL, the earlier one is returned; when none matches, the
// result is nullptr.
THTMLPicture* THTMLPictureCache::FindPicture(const AnsiString& URL) const {
  for (const auto& p : FItems)
    if (p->SourceURL == URL) return p.get();
  return nullptr;
}

bool THTMLPictureCache::Animate() {
  bool any = false;
  // Step() is written before || so that every picture advances on each call. With `any ||
  // p->Step()`, stepping would stop at the first picture that reported a change. The result is
  // true when at least one picture stepped.
  for (const auto& p : FItems) any = p->Step() || any;
  return any;
}

// ---- items, collection, container ----------------------------------------------------------------

TPictureItem::TPictureItem(TCollection* Collection) : TCollectionItem(Collection), FPicture(new THTMLPicture) {}

// The item owns the picture it created in its constructor and frees it here.
TPictureItem::~TPictureItem() { delete FPicture; }

void TPictureItem::Assign(TPersistent* Source) {
  auto* S = dynamic_cast<TPictureItem*>(Source);
  if (!S) {
    TCollectionItem::Assign(Source);
    return;
  }
  // Copies into the existing picture instead of swapping the pointer. Pointers already handed out
  // by GetPicture() keep pointing at this item's picture.
  FPicture->Assign(S->FPicture);
  FName = S->FName;
  FTag = S->FTag;
}

TPictureCollection::TPictureCollection(TComponent* AOwner)
    : TCollection(TCollection::ItemClass<TPictureItem>()), FOwner(AOwner) {}

bool TPictureCollection::Animate() {
  bool any = false;
  // Same pattern as THTMLPictureCache::Animate: Step() is evaluated first so no picture is
  // skipped.
  for (int i = 0; i < GetCount(); ++i) any = GetItems(i)->GetPicture()->Step() || any;
  return any;
}

TPictureContainer::TPictureContainer(TComponent* AOwner) : TComponent(AOwner), FItems(new TPictureCollection(this)) {}

// The container owns the collection created in its constructor.
TPictureContainer::~TPictureContainer() { delete FItems; }

// A name already in the collection is not refused. FindPicture then returns whichever item with
// that name comes first.
THTMLPicture* TPictureContainer::AddPicture(const AnsiString& Name) {
  TPictureItem* I = FItems->Add();
  I->SetName(Name);
  return I->GetPicture();
}

THTMLPicture* TPictureContainer::FindPicture(const AnsiString& Name) {
  // Names match case-insensitively through AnsiSameText, so "Logo" finds an item named "LOGO".
  for (int i = 0; i < FItems->GetCount(); ++i)
    if (AnsiSameText(FItems->GetItems(i)->GetName(), Name)) return FItems->GetItems(i)->GetPicture();
  return nullptr;
}

AnsiString TPictureContainer::GetVersion() const {
  const unsigned v = (1u << 24) | (0u << 16) | (0u << 8) | 0u;
  return IntToStr(static_cast<int>(v >> 24)) + "." + IntToStr(static_cast<int>((v >> 16) & 0xFF)) + "." +
         IntToStr(static_cast<int>((v >> 8) & 0xFF)) + "." + IntToStr(static_cast<int>(v & 0xFF));
}

// ---- THTMLImage --------------------------------------------------------------------------------

THTMLImage::THTMLImage(TComponent* AOwner) : TGraphicControl(AOwner), FHTMLPicture(new THTMLPicture) {
  SetWidth(100);
  SetHeight(100);
  // Any change to the picture repaints the control.
  FHTMLPicture->OnChange = [this](TObject*) { Invalidate(); };
  // The picture's download events are passed on with this control as the sender, and only when a
  // handler is assigned.
  FHTMLPicture->OnDownLoadError = [this](TObject*, const AnsiString& E) {
    if (OnDownLoadError) OnDownLoadError(this, E);
  };
  FHTMLPicture->OnDownLoadComplete = [this](TObject*) {
    if (OnDownLoadComplete) OnDownLoadComplete(this);
  };
  FHTMLPicture->OnDownLoadCancel = [this](TObject*, bool& C) {
    // C is passed by reference, so the user's handler can set it to cancel the download.
    if (OnDownLoadCancel) OnDownLoadCancel(this, C);
  };
  FHTMLPicture->OnDownLoadProgress = [this](TObject*, std::uint64_t P, std::uint64_t T) {
    if (OnDownLoadProgress) OnDownLoadProgress(this, P, T);
  };
}

THTMLImage::~THTMLImage() { delete FHTMLPicture; }

void THTMLImage::SetPicturePosition(TPicturePosition Value) {
  // Setting the same position again skips the repaint.
  if (FPicturePosition == Value) return;
  FPicturePosition = Value;
  Invalidate();
}

void THTMLImage::Loaded() {
  TGraphicControl::Loaded();
  // Once streaming is done, the picture takes the canvas font's pixels per inch for both axes.
  const int ppi = GetCanvas()->GetFont()->GetPixelsPerInch();
  FHTMLPicture->SetResolution(ppi, ppi);
}

void THTMLImage::Paint() { DrawPictureOn(GetCanvas()); }

void THTMLImage::DrawPictureOn(TCanvas* C) {
  if (!FHTMLPicture || FHTMLPicture->GetEmpty()) return;
  const int W = GetWidth(), H = GetHeight();
  const int w = FHTMLPicture->GetWidth(), h = FHTMLPicture->GetHeight();
  // Free space is clamped at zero. A picture larger than the control is therefore anchored at the
  // top-left whatever the position. For a 100x100 control and a 40x30 picture, dx = 60 and dy =
  // 70, so bpCenter draws at (30, 35).
  const int dx = std::max(0, W - w), dy = std::max(0, H - h);
  switch (FPicturePosition) {
    case bpTopLeft: C->Draw(0, 0, FHTMLPicture); break;
    case bpTopRight: C->Draw(dx, 0, FHTMLPicture); break;
    case bpBottomLeft: C->Draw(0, dy, FHTMLPicture); break;
    case bpBottomRight: C->Draw(dx, dy, FHTMLPicture); break;
    case bpCenter: C->Draw(dx / 2, dy / 2, FHTMLPicture); break;
    case bpTiled:
      // A picture without size has nothing to repeat.
      if (w <= 0 || h <= 0) break;
      // Tiles start at the origin and repeat while the start lies inside the control. With W = 100
      // and w = 40, columns begin at 0, 40 and 80.
      for (int y = 0; y < H; y += h)
        for (int x = 0; x < W; x += w) C->Draw(x, y, FHTMLPicture);
      break;
    case bpStretched: {
      // Stretch is switched on only for this draw and then restored, so other users of the picture
      // keep their setting.
      const bool was = FHTMLPicture->GetStretch();
      FHTMLPicture->SetStretch(true);
      C->StretchDraw(TRect(0, 0, W, H), FHTMLPicture);
      FHTMLPicture->SetStretch(was);
      break;
    }
  }
}
