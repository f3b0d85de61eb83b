/*
 * Implements the per-cell properties object. It registers with its owning grid on construction and
 * unregisters on destruction. It takes its default word wrap from the grid and asks the grid to
 * repaint its cell whenever a repainting setter runs. Objects come from a shared pool sized to the
 * class.
 */
#include "grid/cellproperties.h"

#include "grid/basegrid.h"
#include "grid/cellpool.h"

TCellProperties::TCellProperties(TBaseGrid* AOwner, int ACol, int ARow)
    : OwnerGrid(AOwner), OwnerCol(ACol), OwnerRow(ARow), FWordWrap(AOwner ? AOwner->GetDefaultWordWrap() : true) {
  if (AOwner) AOwner->RegisterProperties(this);
}

TCellProperties::~TCellProperties() {
  if (OwnerGrid) OwnerGrid->UnregisterProperties(this);
}

TPoint TCellProperties::GetBaseCell(int ACol, int ARow) const {
  // A non-base cell of an area stores its offset from the base. Example: cell (5,7) holding (2,1)
  // gives base (3,6). Base and unmerged cells return their own coordinates.
  if (!IsBaseCell && CellSpanX != -1 && CellSpanY != -1) return TPoint(ACol - CellSpanX, ARow - CellSpanY);
  return TPoint(ACol, ARow);
}

// OwnerGrid and GraphicObject are not copied. OwnerCol and OwnerRow are copied before the four
// repainting setters run, so those repaints hit the source's coordinates in this object's grid.
void TCellProperties::Assign(TPersistent* Source) {
  auto* S = dynamic_cast<TCellProperties*>(Source);
  if (!S) {
    TPersistent::Assign(Source);
    return;
  }
  IsBaseCell = S->IsBaseCell;
  CellSpanX = S->CellSpanX;
  CellSpanY = S->CellSpanY;
  OwnerCol = S->OwnerCol;
  OwnerRow = S->OwnerRow;
  SetAlignment(S->GetAlignment());
  BorderColor = S->BorderColor;
  BorderWidth = S->BorderWidth;
  SetBrushColor(S->GetBrushColor());
  SetBrushColorTo(S->GetBrushColorTo());
  BrushStyle = S->BrushStyle;
  CellObject = S->CellObject;
  FontColor = S->FontColor;
  FontName = S->FontName;
  FontSize = S->FontSize;
  FontStyle = S->FontStyle;
  Editor = S->Editor;
  GradientDirection = S->GradientDirection;
  ReadOnly = S->ReadOnly;
  SetVAlignment(S->GetVAlignment());
  SetWordWrap(S->GetWordWrap());
  NodeLevel = S->NodeLevel;
  Control = S->Control;
  CalcType = S->CalcType;
}

void TCellProperties::Repaint() {
  // Without a grid, changes are only stored.
  if (OwnerGrid) OwnerGrid->RepaintCell(OwnerCol, OwnerRow);
}

void TCellProperties::SetVAlignment(TVAlignment Value) {
  FVAlignment = Value;
  Repaint();
}

void TCellProperties::SetBrushColor(TColor Value) {
  FBrushColor = Value;
  Repaint();
}

void TCellProperties::SetBrushColorTo(TColor Value) {
  FBrushColorTo = Value;
  Repaint();
}

void TCellProperties::SetWordWrap(bool Value) {
  FWordWrap = Value;
  Repaint();
}

namespace {
TCellPool& TCellPropertiesPool() {
  static TCellPool Pool(sizeof(TCellProperties));
  return Pool;
}
}  // namespace

void* TCellProperties::operator new(std::size_t Size) { return TCellPropertiesPool().Take(Size); }
void TCellProperties::operator delete(void* Block, std::size_t Size) { TCellPropertiesPool().Give(Block, Size); }
