// TImageList: equal-sized images with transparency masks.
#include <cstring>

#include "platform/graphics/gdi_internal.h"
#include "platform/graphics/graphics.h"

TImageList::TImageList(TComponent* AOwner) : TComponent(AOwner) {}
TImageList::~TImageList() { Clear(); }

// Every stored image is exactly FWidth x FHeight, so a new width drops them all. A zero, negative
// or unchanged value is ignored, and nothing is cleared then.
void TImageList::SetWidth(int Value) {
  if (Value <= 0 || Value == FWidth) return;
  FWidth = Value;
  Clear();
}
// Follows the same rule as SetWidth, for the height.
void TImageList::SetHeight(int Value) {
  if (Value <= 0 || Value == FHeight) return;
  FHeight = Value;
  Clear();
}

// A deep copy: each source icon's pixels and mask go into a newly made icon, so the two lists
// never share a handle. A source that is not an image list goes to TComponent::Assign.
void TImageList::Assign(TPersistent* Source) {
  auto* s = dynamic_cast<TImageList*>(Source);
  if (!s) {
    TComponent::Assign(Source);
    return;
  }
  if (s == this) return;
  for (HICON i : FImages) DestroyIcon(i);
  FImages.clear();
  FWidth = s->FWidth;
  FHeight = s->FHeight;
  FBkColor = s->FBkColor;
  for (HICON i : s->FImages) {
    std::vector<std::uint32_t> px(static_cast<std::size_t>(i->Width) * i->Height);
    for (int y = 0; y < i->Height; ++y)
      std::memcpy(px.data() + static_cast<std::size_t>(y) * i->Width, i->Color->Row(y), 4u * i->Width);
    FImages.push_back(gdi::NewIcon(i->Width, i->Height, px, std::vector<bool>(i->Opaque)));
  }
  if (OnChange) OnChange(this);
}

// OnChange fires only when something was removed, so clearing an empty list, as SetWidth or
// SetHeight may do, is silent.
void TImageList::Clear() {
  bool had = !FImages.empty();
  for (HICON i : FImages) DestroyIcon(i);
  FImages.clear();
  if (had && OnChange) OnChange(this);
}

// An index outside 0..Count-1 throws before anything is destroyed.
void TImageList::Delete(int Index) {
  if (Index < 0 || Index >= GetCount()) throw EInvalidOperation("Invalid ImageList Index");
  DestroyIcon(FImages[static_cast<std::size_t>(Index)]);
  FImages.erase(FImages.begin() + Index);
  if (OnChange) OnChange(this);
}

// Cuts the picture from the left into cells FWidth wide and appends each as an FWidth x FHeight
// icon, returning the index of the first. Rows below FHeight are dropped. The mask is read with a
// stride of w, so it must hold w*h entries.
int TImageList::AddPieces(HBITMAP color, const std::vector<bool>& mask, int w, int h) {
  // An image wider than the list is cut into several.
  int first = GetCount();
  // Integer division drops a partial last cell: w = 40 with FWidth = 16 gives 2 pieces covering x
  // 0..31, and x 32..39 are lost. An image narrower than FWidth still gives one piece.
  int pieces = std::max(1, w / FWidth);
  for (int p = 0; p < pieces; ++p) {
    // Cells start as opaque-alpha black but are marked transparent, so any part of the cell the
    // source does not cover draws nothing.
    std::vector<std::uint32_t> px(static_cast<std::size_t>(FWidth) * FHeight, 0xFF000000u);
    std::vector<bool> op(px.size(), false);
    for (int y = 0; y < std::min(h, FHeight); ++y)
      for (int x = 0; x < FWidth; ++x) {
        int sx = p * FWidth + x;
        if (sx >= w) continue;
        std::size_t i = static_cast<std::size_t>(y) * FWidth + x;
        px[i] = color->Row(y)[sx];
        op[i] = mask[static_cast<std::size_t>(y) * w + sx];
      }
    FImages.push_back(gdi::NewIcon(FWidth, FHeight, px, std::move(op)));
  }
  if (OnChange) OnChange(this);
  return first;
}

// A mask pixel whose low 24 bits are zero (black) makes that pixel opaque, and any other colour
// makes it transparent. Image pixels that the mask does not reach stay opaque.
int TImageList::Add(TBitmap* Image, TBitmap* Mask) {
  if (!Image || Image->GetEmpty()) return -1;
  HBITMAP c = Image->GetHandle();
  int w = Image->GetWidth(), h = Image->GetHeight();
  std::vector<bool> op(static_cast<std::size_t>(w) * h, true);
  if (Mask && !Mask->GetEmpty()) {
    HBITMAP m = Mask->GetHandle();
    for (int y = 0; y < std::min(h, m->Height); ++y)
      for (int x = 0; x < std::min(w, m->Width); ++x) op[static_cast<std::size_t>(y) * w + x] = (m->Row(y)[x] & 0xFFFFFF) == 0;
  }
  return AddPieces(c, op, w, h);
}

// clDefault takes the bitmap's own transparent colour. clNone leaves every pixel opaque. Otherwise
// each pixel whose colour equals the key is made transparent.
int TImageList::AddMasked(TBitmap* Image, TColor MaskColor) {
  if (!Image || Image->GetEmpty()) return -1;
  HBITMAP c = Image->GetHandle();
  int w = Image->GetWidth(), h = Image->GetHeight();
  if (MaskColor == clDefault) MaskColor = Image->GetTransparentColor();
  COLORREF key = ColorToRGB(MaskColor) & 0xFFFFFF;
  std::vector<bool> op(static_cast<std::size_t>(w) * h, true);
  if (MaskColor != clNone)
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) op[static_cast<std::size_t>(y) * w + x] = gdi::FromDev(c->Row(y)[x]) != key;
  return AddPieces(c, op, w, h);
}

// The icon's own opacity mask is reused, and a wide icon is cut into cells like a bitmap.
int TImageList::AddIcon(TIcon* Icon) {
  if (!Icon || Icon->GetEmpty()) return -1;
  HICON s = Icon->GetHandle();
  return AddPieces(s->Color, s->Opaque, s->Width, s->Height);
}

// The bitmap is resized to the cell size and receives only the colour pixels; the transparency
// mask is not carried over.
void TImageList::GetBitmap(int Index, TBitmap* Image) {
  if (!Image || Index < 0 || Index >= GetCount()) return;
  HICON s = FImages[static_cast<std::size_t>(Index)];
  Image->SetSize(FWidth, FHeight);
  for (int y = 0; y < FHeight; ++y) std::memcpy(Image->ScanLine(y), s->Color->Row(y), 4u * FWidth);
  Image->SetModified(true);
}

// Enabled images are drawn with their mask at their natural size. Disabled images emboss their
// dark pixels: the highlight pass runs first, one pixel down and right, and the shadow pass then
// overwrites it, so the shadow stays on top where the two overlap.
void TImageList::Draw(HDC dc, int X, int Y, int Index, bool Enabled) {
  if (Index < 0 || Index >= GetCount() || !gdi::IsLiveDC(dc)) return;
  HICON s = FImages[static_cast<std::size_t>(Index)];
  if (Enabled) {
    DrawIconEx(dc, X, Y, s, 0, 0, 0, nullptr, DI_NORMAL);
    return;
  }
  // Disabled: the dark pixels embossed, highlight below-right, shadow on top.
  COLORREF hi = GetSysColor(COLOR_BTNHIGHLIGHT), sh = GetSysColor(COLOR_BTNSHADOW);
  auto dark = [&](int x, int y) {
    if (!s->Opaque[static_cast<std::size_t>(y) * s->Width + x]) return false;
    std::uint32_t p = s->Color->Row(y)[x];
    // A pixel counts as dark when it is opaque and its channel sum is below 576, an average under
    // 192. For example, (200, 200, 100) sums to 500 and is dark.
    return ((p >> 16) & 0xFF) + ((p >> 8) & 0xFF) + (p & 0xFF) < 3 * 192;
  };
  for (int y = 0; y < s->Height; ++y)
    for (int x = 0; x < s->Width; ++x)
      if (dark(x, y)) SetPixel(dc, X + x + 1, Y + y + 1, hi);
  for (int y = 0; y < s->Height; ++y)
    for (int x = 0; x < s->Width; ++x)
      if (dark(x, y)) SetPixel(dc, X + x, Y + y, sh);
}

void TImageList::Draw(TCanvas* Canvas, int X, int Y, int Index, bool Enabled) {
  if (Canvas) Draw(Canvas->GetHandle(), X, Y, Index, Enabled);
}

// The style flags are ignored and the image is always drawn enabled. FALSE is returned for a bad
// index, which TImageList::Draw itself would pass over silently.
BOOL ImageList_Draw(HIMAGELIST list, int index, HDC dc, int x, int y, UINT) {
  if (!list || index < 0 || index >= list->GetCount()) return FALSE;
  list->Draw(dc, x, y, index, true);
  return TRUE;
}

// Reports the cell size, which every stored image has.
BOOL ImageList_GetIconSize(HIMAGELIST list, int* cx, int* cy) {
  if (!list) return FALSE;
  if (cx) *cx = list->GetWidth();
  if (cy) *cy = list->GetHeight();
  return TRUE;
}
