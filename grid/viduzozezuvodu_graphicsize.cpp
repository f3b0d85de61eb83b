// Room a cell's graphic needs on screen and in print, and the print column
// layout the printing code leaves behind.
#include <algorithm>

#include "grid/icellgraphic.h"
#include "grid/viduzozezuvodu.h"
#include "platform/rtl/sysutils.h"

namespace {

bool Beside(const TCellGraphic* G) { return G->CellHAlign == haBeforeText || G->CellHAlign == haAfterText; }
bool AboveOrUnder(const TCellGraphic* G) { return G->CellVAlign == vaUnderText || G->CellVAlign == vaAboveText; }

TStrings* RadioCaptions(const TCellGraphic* G) { return dynamic_cast<TStrings*>(G->CellContent); }

int ImageCount(const TCellGraphic* G) {
  auto* L = dynamic_cast<TIntList*>(G->CellContent);
  return L ? L->GetCount() : 0;
}

// Types whose graphic needs the same room on screen and in print.
bool SharedSize(VIduZozezuVodu* Grid, const TCellGraphic* G, int& W, int& H) {
  // Check boxes, radio buttons, image strips, the progress pie and interface graphics need the
  // same room on screen and in print, so both size methods ask here first. It returns true for
  // these types even when the image list is missing or the content is not an ICellGraphic. W and H
  // then keep the caller's zeros, and the caller's own switch is skipped.
  TImageList* Images = Grid->GetGridImages();
  switch (G->CellType) {
    case ctCheckBox:
    case ctDataCheckBox:
    case ctVirtCheckBox:
    case ctRowCheckBox:
      W = H = Grid->GetControlLook()->GetCheckSize();
      return true;
    case ctRadioButton:
      W = H = Grid->GetControlLook()->GetRadioSize();
      return true;
    case ctImages:
      if (Images) {
        const int n = ImageCount(G);
        // CellBoolean lines the images up side by side; otherwise they are stacked. For example,
        // three 16x16 images give 48x16 side by side and 16x48 stacked.
        W = G->CellBoolean ? n * Images->GetWidth() : Images->GetWidth();
        H = G->CellBoolean ? Images->GetHeight() : n * Images->GetHeight();
      }
      return true;
    case ctProgressPie:
      // The progress pie has a fixed 20x20 size that does not depend on the control look.
      W = H = 20;
      return true;
    case ctInterface:
      if (auto* I = dynamic_cast<ICellGraphic*>(G->CellContent)) {
        W = I->GetWidth();
        H = I->GetHeight();
      }
      return true;
    default:
      return false;
  }
}

// Radio captions side by side (Boolean) or stacked, each line at least
// MinLine high.
void RadioSize(TCanvas* Canvas, const TCellGraphic* G, int MinLine, int& W, int& H) {
  TStrings* L = RadioCaptions(G);
  // When the content is not a string list, W and H stay as the caller passed them, which is zero
  // in both callers.
  if (!L) return;
  // Measuring "gh" gives a line height that covers both ascenders and descenders.
  const int gh = Canvas->TextHeight("gh");
  if (G->CellBoolean) {
    // Each caption adds its width plus 12 for the radio glyph, added onto the incoming W. For
    // example, captions 30 and 40 wide give 0+42+52 = 94.
    for (int i = 0; i < L->GetCount(); ++i) W += Canvas->TextWidth(L->Get(i)) + 12;
    H = gh;
  } else {
    // Stacked captions take the widest caption plus 12, and at least 12 when there are none. The
    // height is one line per caption, each line at least MinLine: 16 on screen and 0 in print.
    W = 12;
    for (int i = 0; i < L->GetCount(); ++i) W = std::max(W, Canvas->TextWidth(L->Get(i)) + 12);
    H = std::max(MinLine, gh) * L->GetCount();
  }
}

}  // namespace

TPoint VIduZozezuVodu::GetCellGraphicSize(int ACol, int ARow) {
  TCellGraphic* G = GetCellGraphic(ACol, ARow);
  if (!G) return TPoint(0, 0);
  // On screen, a bitmap or image-list graphic's width counts only when it sits beside the text,
  // and its height only when it sits above or under it. A cell with no text counts both.
  const bool noText = GetCellEx(ACol, ARow).empty();
  int W = 0, H = 0;
  bool buttonException = false;
  if (!SharedSize(this, G, W, H)) switch (G->CellType) {
    case ctBitmap:
      if (auto* B = dynamic_cast<TBitmap*>(G->CellContent)) {
        if (Beside(G) || noText) W = B->GetWidth();
        if (AboveOrUnder(G) || noText) H = B->GetHeight();
      }
      break;
    case ctIcon:
      if (auto* I = dynamic_cast<TIcon*>(G->CellExtra)) {
        if (Beside(G) || noText) W = I->GetWidth();
        // Unlike a bitmap, an icon's height always counts, whatever its vertical alignment.
        H = I->GetHeight();
      }
      break;
    case ctImageList:
    case ctDataImage:
      if (FGridImages) {
        if (Beside(G) || noText) W = FGridImages->GetWidth();
        if (AboveOrUnder(G) || noText) H = FGridImages->GetHeight();
      }
      break;
    case ctRadio:
      RadioSize(GetCanvas(), G, 16, W, H);
      break;
    case ctPicture:
    case ctFilePicture: {
      TPoint cs = CellSize(ACol, ARow);
      TPoint p = G->GetPictureSize(cs.x, cs.y, !noText);
      W = p.x;
      H = p.y;
      break;
    }
    case ctButton:
    case ctBitButton:
      // CellIndex packs the button size: the low 16 bits hold the width and the high 16 bits the
      // height. For example, 0x00140050 gives W 80 and H 20.
      W = static_cast<int>(static_cast<unsigned>(G->CellIndex) & 0xFFFF);
      H = static_cast<int>(static_cast<unsigned>(G->CellIndex) >> 16);
      if (!noText) {
        // When the cell has text, a centred button takes no width, a full-width button takes its
        // caption width plus 4, and the height counts only above or under the text.
        if (G->CellHAlign == haCenter) W = 0;
        if (G->CellHAlign == haFull) W = GetCanvas()->TextWidth(G->CellText) + 4;
        if (!AboveOrUnder(G)) H = 0;
      } else if (G->CellHAlign == haFull) {
        // The grid font is set on the canvas before the caption is measured, so that the width
        // matches what is drawn.
        GetCanvas()->SetFont(GetFont());
        W = GetCanvas()->TextWidth(G->CellText) + 4;
        // A non-empty full-width caption keeps its measured width, instead of taking the cell
        // width below.
        buttonException = !G->CellText.empty();
      }
      break;
    default:
      break;
  }
  // Full alignment replaces the measured size with the cell rectangle's height or width.
  const bool fullH = G->CellHAlign == haFull && !buttonException;
  if (G->CellVAlign == vaFull || fullH) {
    TRect R = CellRect(ACol, ARow);
    if (G->CellVAlign == vaFull) H = R.Height();
    if (fullH) W = R.Width();
  }
  return TPoint(W, H);
}

TPoint VIduZozezuVodu::GetPrintGraphicSize(int ACol, int ARow, int AWidth, int AHeight, double AScale) {
  TCellGraphic* G = GetCellGraphic(ACol, ARow);
  if (!G) return TPoint(0, 0);
  const bool noText = GetCellEx(ACol, ARow).empty();
  int W = 0, H = 0;
  // In print, the shared types return at once, so full alignment never stretches them.
  if (SharedSize(this, G, W, H)) return TPoint(W, H);
  switch (G->CellType) {
    case ctBitmap:
      if (auto* B = dynamic_cast<TBitmap*>(G->CellContent)) {
        W = B->GetWidth();
        H = B->GetHeight();
      }
      break;
    case ctIcon:
      if (auto* I = dynamic_cast<TIcon*>(G->CellExtra)) {
        W = I->GetWidth();
        H = I->GetHeight();
      }
      break;
    case ctImageList:
      if (FGridImages) {
        if (Beside(G) || noText) W = FGridImages->GetWidth();
        // In print, the image-list height always counts; the width counts only beside the text or
        // when the cell has no text.
        H = FGridImages->GetHeight();
      }
      break;
    case ctDataImage:
      if (FGridImages) {
        W = FGridImages->GetWidth();
        H = FGridImages->GetHeight();
      }
      break;
    case ctRadio:
      RadioSize(GetCanvas(), G, 0, W, H);
      break;
    case ctPicture:
    case ctFilePicture: {
      TPoint p = G->GetPictureSize(AWidth, AHeight, !noText);
      // A picture sized for the print area is scaled back by AScale, and a non-positive scale
      // counts as 1. For example, 200 wide at scale 2 gives 100.
      const double s = AScale > 0 ? AScale : 1;
      W = static_cast<int>(Round(p.x / s));
      H = static_cast<int>(Round(p.y / s));
      break;
    }
    case ctProgress:
    case ctXPProgress:
      // Progress bars take the whole column width and row height.
      W = GetColWidths(ACol);
      H = GetRowHeights(ARow);
      break;
    case ctButton:
    case ctBitButton:
      W = static_cast<int>(static_cast<unsigned>(G->CellIndex) & 0xFFFF);
      H = static_cast<int>(static_cast<unsigned>(G->CellIndex) >> 16);
      break;
    default:
      break;
  }
  return TPoint(W, H);
}

namespace {
void CheckPrintCol(int Index, const std::vector<int>& Table) {
  // Each accessor checks its index against its own table, so widths and offsets may differ in
  // length. An index outside the table throws EDidAvovError.
  if (Index < 0 || Index >= static_cast<int>(Table.size())) throw EDidAvovError("Columns is not in valid range");
}
}  // namespace

int VIduZozezuVodu::GetPrintColWidth(int Index) const {
  CheckPrintCol(Index, FPrintColWidths);
  return FPrintColWidths[static_cast<std::size_t>(Index)];
}
int VIduZozezuVodu::GetPrintColOffset(int Index) const {
  CheckPrintCol(Index, FPrintColOffsets);
  return FPrintColOffsets[static_cast<std::size_t>(Index)];
}
void VIduZozezuVodu::SetPrintColWidth(int Index, int Value) {
  CheckPrintCol(Index, FPrintColWidths);
  FPrintColWidths[static_cast<std::size_t>(Index)] = Value;
}
void VIduZozezuVodu::SetPrintColOffset(int Index, int Value) {
  CheckPrintCol(Index, FPrintColOffsets);
  FPrintColOffsets[static_cast<std::size_t>(Index)] = Value;
}

void VIduZozezuVodu::SetZytGradFrom(TColor Value) {
  // The colour is stored already turned to RGB, and Invalidate repaints the fixed cells with it.
  FFixedGradient.From = static_cast<TColor>(ColorToRGB(Value));
  Invalidate();
}
void VIduZozezuVodu::SetZytGradTo(TColor Value) {
  FFixedGradient.To = static_cast<TColor>(ColorToRGB(Value));
  Invalidate();
}
void VIduZozezuVodu::SetZytGradMirrorFrom(TColor Value) {
  FFixedGradient.MirrorFrom = static_cast<TColor>(ColorToRGB(Value));
  Invalidate();
}
void VIduZozezuVodu::SetZytGradMirrorTo(TColor Value) {
  FFixedGradient.MirrorTo = static_cast<TColor>(ColorToRGB(Value));
  Invalidate();
}
