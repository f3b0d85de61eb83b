/*
 * Describes what a cell draws besides its text. CellType says how to read the shared fields
 * CellContent, CellExtra, CellIndex, CellAngle, CellBoolean and CellText. Each setter switches the
 * type and fills the fields that type uses. OwnsContent and OwnsExtra decide, from the type and
 * CellCreated, which pointers the destructor and Assign delete. Instances come from one fixed-size
 * pool through the class's own operator new and delete.
 */
#include "grid/cellgraphic.h"

#include <algorithm>
#include <cmath>

#include "grid/cellpool.h"
#include "grid/filepicture.h"

// Only pointers the ownership checks claim are deleted; all others belong to the caller.
TCellGraphic::~TCellGraphic() {
  if (OwnsContent()) delete CellContent;
  if (OwnsExtra()) delete CellExtra;
}

// These five types own their content only when CellCreated is set. Image lists and balloons own
// theirs unconditionally. Every other type owns none.
bool TCellGraphic::OwnsContent() const {
  switch (CellType) {
    case ctBitmap:
    case ctRadio:
    case ctPicture:
    case ctFilePicture:
    case ctBitButton:
      return CellCreated;
    case ctImages:
    case ctBalloon:
      return true;
    default:
      return false;
  }
}

bool TCellGraphic::OwnsExtra() const { return CellType == ctIcon && CellCreated; }

// Copies every scalar field and the CellCreated flag but neither pointer. The target is left with
// null content until a setter fills it.
void TCellGraphic::Assign(TPersistent* Source) {
  auto* S = dynamic_cast<TCellGraphic*>(Source);
  if (!S) {
    TPersistent::Assign(Source);
    return;
  }
  // Returning here keeps self-assignment from deleting this graphic's own content.
  if (S == this) return;
  // What this graphic owned goes now: under the copied type and ownership
  // flag the old references would be freed wrongly, or never.
  if (OwnsContent()) delete CellContent;
  if (OwnsExtra()) delete CellExtra;
  CellContent = nullptr;
  CellExtra = nullptr;
  CellType = S->CellType;
  CellVAlign = S->CellVAlign;
  CellHAlign = S->CellHAlign;
  CellIndex = S->CellIndex;
  CellTransparent = S->CellTransparent;
  CellValue = S->CellValue;
  CellAngle = S->CellAngle;
  CellBoolean = S->CellBoolean;
  CellErrFrom = S->CellErrFrom;
  CellErrLen = S->CellErrLen;
  CellText = S->CellText;
  CellCreated = S->CellCreated;
}

// CellCreated is left unchanged, so whether this bitmap is deleted later follows that flag.
void TCellGraphic::SetBitmap(TBitmap* ABitmap, bool Transparent, TCellHAlign HAlign, TCellVAlign VAlign) {
  CellType = ctBitmap;
  CellContent = ABitmap;
  CellTransparent = Transparent;
  SetAligns(HAlign, VAlign);
}

void TCellGraphic::SetIcon(TIcon* AIcon, TCellHAlign HAlign, TCellVAlign VAlign) {
  CellType = ctIcon;
  CellExtra = AIcon;
  SetAligns(HAlign, VAlign);
}

void TCellGraphic::SetImageIdx(int Index, TCellHAlign HAlign, TCellVAlign VAlign) {
  CellType = ctImageList;
  CellIndex = Index;
  SetAligns(HAlign, VAlign);
}

void TCellGraphic::SetDataImage(int Index, TCellHAlign HAlign, TCellVAlign VAlign) {
  CellType = ctDataImage;
  CellIndex = Index;
  SetAligns(HAlign, VAlign);
}

// CellBoolean records whether Dir was 0. The list is created here and owned, and the notifier is
// moved into its OnChange.
void TCellGraphic::SetMultiImage(int ACol, int ARow, int Dir, TCellHAlign HAlign, TCellVAlign VAlign,
                                 TIntListChangeEvent Notifier) {
  CellType = ctImages;
  SetAligns(HAlign, VAlign);
  CellBoolean = Dir == 0;
  auto* L = new TIntList(ACol, ARow);
  L->OnChange = std::move(Notifier);
  CellContent = L;
  CellCreated = true;
}

// The stretch mode is stored in CellAngle and the padding in CellIndex; GetPictureSize reads both
// back.
void TCellGraphic::SetPicture(TPicture* APicture, bool Transparent, TStretchMode StretchMode, int Padding,
                              TCellHAlign HAlign, TCellVAlign VAlign) {
  CellType = ctPicture;
  CellContent = APicture;
  CellTransparent = Transparent;
  CellAngle = static_cast<int>(StretchMode);
  CellIndex = Padding;
  SetAligns(HAlign, VAlign);
}

void TCellGraphic::SetFilePicture(TFilePicture* APicture, bool Transparent, TStretchMode StretchMode, int Padding,
                                  TCellHAlign HAlign, TCellVAlign VAlign) {
  // Goes through SetPicture, with no picture, to fill the shared fields, then retypes and stores
  // the file picture.
  SetPicture(nullptr, Transparent, StretchMode, Padding, HAlign, VAlign);
  CellType = ctFilePicture;
  CellContent = APicture;
}

void TCellGraphic::SetCheckBox(bool Value, bool Data, bool Transparent, TCellHAlign HAlign, TCellVAlign VAlign) {
  CellType = Data ? ctDataCheckBox : ctCheckBox;
  CellBoolean = Value;
  CellTransparent = Transparent;
  SetAligns(HAlign, VAlign);
}

void TCellGraphic::SetRadioButton(bool Value, bool Transparent, TCellHAlign HAlign, TCellVAlign VAlign) {
  CellType = ctRadioButton;
  CellBoolean = Value;
  CellTransparent = Transparent;
  SetAligns(HAlign, VAlign);
}

void TCellGraphic::SetButton(int BWidth, int BHeight, const AnsiString& Caption, TCellHAlign HAlign,
                             TCellVAlign VAlign) {
  CellType = ctButton;
  // Height goes in the high 16 bits and width in the low 16. Example: width 75, height 23 gives
  // 23·65536 + 75 = 1507403. Widths wider than 16 bits are cut off by the mask.
  CellIndex = static_cast<int>((static_cast<unsigned>(BHeight) << 16) | (static_cast<unsigned>(BWidth) & 0xFFFFu));
  CellBoolean = false;
  CellText = Caption;
  SetAligns(HAlign, VAlign);
}

void TCellGraphic::SetBitButton(int BWidth, int BHeight, const AnsiString& Caption, TBitmap* Glyph,
                                TCellHAlign HAlign, TCellVAlign VAlign) {
  // Reuses the button packing, then retypes the cell and keeps the glyph pointer.
  SetButton(BWidth, BHeight, Caption, HAlign, VAlign);
  CellType = ctBitButton;
  CellContent = Glyph;
}

void TCellGraphic::SetAngle(short AAngle) {
  // Folds the angle into 0..360. Example: -90 becomes 270 and 450 becomes 90; 360 itself stays
  // 360.
  int A = AAngle;
  while (A < 0) A += 360;
  while (A > 360) A -= 360;
  CellType = ctRotated;
  CellAngle = A;
}

void TCellGraphic::SetInterfacedCell(TPersistent* AObject) {
  CellType = ctInterface;
  CellContent = AObject;
}

// Non-picture types give 0,0. Content of the wrong class leaves a natural size of 0,0. The padding
// in CellIndex is taken off each dimension once.
TPoint TCellGraphic::GetPictureSize(int Width, int Height, bool) const {
  int NW = 0, NH = 0;
  if (CellType == ctPicture) {
    if (auto* P = dynamic_cast<TPicture*>(CellContent)) {
      NW = P->GetWidth();
      NH = P->GetHeight();
    }
  } else if (CellType == ctFilePicture) {
    if (auto* P = dynamic_cast<TFilePicture*>(CellContent)) {
      NW = P->GetWidth();
      NH = P->GetHeight();
    }
  } else {
    return TPoint(0, 0);
  }
  // A padding wider than the box leaves nothing to draw in, never less.
  int BW = std::max(Width - CellIndex, 0), BH = std::max(Height - CellIndex, 0);
  // A zero natural size gives ratio 1.0, so there is no division by zero.
  auto Ratio = [](int Box, int Natural) { return Natural > 0 ? static_cast<double>(Box) / Natural : 1.0; };
  auto Scaled = [](int Natural, double R) { return static_cast<int>(std::lrint(Natural * R)); };
  // The axis with the smaller ratio fills the box and the other is scaled by that ratio. Example:
  // box 100x50 with natural 200x50 gives RX 0.5 and RY 1.0, so the result is (100, 25).
  auto Aspect = [&](double RX, double RY) {
    return RX < RY ? TPoint(BW, Scaled(NH, RX)) : TPoint(Scaled(NW, RY), BH);
  };
  bool Fits = NW <= BW && NH <= BH;
  switch (static_cast<TStretchMode>(CellAngle)) {
    case Stretch:
      return TPoint(BW, BH);
    case Shrink:
      return Fits ? TPoint(NW, NH) : TPoint(BW, BH);
    case StretchWithAspectRatio:
      return Aspect(Ratio(BW, NW), Ratio(BH, NH));
    case ShrinkWithAspectRatio:
      if (Fits) return TPoint(NW, NH);
      // Capping both ratios at 1 means the picture is never enlarged. Example: natural 200x50 in a
      // box 100x80 gives (100, 25).
      return Aspect(std::min(Ratio(BW, NW), 1.0), std::min(Ratio(BH, NH), 1.0));
    default:
      // An unknown mode draws at natural size.
      return TPoint(NW, NH);
  }
}

namespace {
// One pool for every graphic, built on first use as a function-local static.
TCellPool& TCellGraphicPool() {
  static TCellPool Pool(sizeof(TCellGraphic));
  return Pool;
}
}  // namespace

// The sized delete passes the size back, so blocks larger than the pool's block size return to the
// global heap.
void* TCellGraphic::operator new(std::size_t Size) { return TCellGraphicPool().Take(Size); }
void TCellGraphic::operator delete(void* Block, std::size_t Size) { TCellGraphicPool().Give(Block, Size); }
