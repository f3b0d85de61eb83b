// Per-cell property accessors (column real, row displayed) and the row-wide
// colour setters. Setters repaint the cell where it is shown.
#include "grid/viduzozezuvodu.h"

TColor VIduZozezuVodu::GetColors(int ACol, int ARow) const {
  // Getters use PropsOf and return a default when it yields null. Setters dereference
  // GetCellProperties directly.
  const TCellProperties* P = PropsOf(ACol, ARow);
  return P ? P->GetBrushColor() : clNone;
}

void VIduZozezuVodu::SetColors(int ACol, int ARow, TColor Value) {
  GetCellProperties(ACol, ARow)->SetBrushColor(Value);
  // Only SetColors waits for FUpdateCount to reach 0 before repainting; the other setters always
  // repaint. DisplColIndex turns the real column into the shown one.
  if (FUpdateCount == 0) RepaintCell(DisplColIndex(ACol), ARow);
}

TColor VIduZozezuVodu::GetColorsTo(int ACol, int ARow) const {
  const TCellProperties* P = PropsOf(ACol, ARow);
  return P ? P->GetBrushColorTo() : clNone;
}

void VIduZozezuVodu::SetColorsTo(int ACol, int ARow, TColor Value) {
  GetCellProperties(ACol, ARow)->SetBrushColorTo(Value);
  RepaintCell(DisplColIndex(ACol), ARow);
}

TCellGradientDirection VIduZozezuVodu::GetGradientDir(int ACol, int ARow) const {
  const TCellProperties* P = PropsOf(ACol, ARow);
  return P ? P->GradientDirection : GradientVertical;
}

void VIduZozezuVodu::SetGradientDir(int ACol, int ARow, TCellGradientDirection Value) {
  GetCellProperties(ACol, ARow)->GradientDirection = Value;
  RepaintCell(DisplColIndex(ACol), ARow);
}

TColor VIduZozezuVodu::GetFontColors(int ACol, int ARow) const {
  const TCellProperties* P = PropsOf(ACol, ARow);
  return P ? P->FontColor : clNone;
}

void VIduZozezuVodu::SetFontColors(int ACol, int ARow, TColor Value) {
  GetCellProperties(ACol, ARow)->FontColor = Value;
  RepaintCell(DisplColIndex(ACol), ARow);
}

TFontStyles VIduZozezuVodu::GetFontStyles(int ACol, int ARow) const {
  const TCellProperties* P = PropsOf(ACol, ARow);
  return P ? P->FontStyle : TFontStyles();
}

void VIduZozezuVodu::SetFontStyles(int ACol, int ARow, TFontStyles Value) {
  GetCellProperties(ACol, ARow)->FontStyle = Value;
  RepaintCell(DisplColIndex(ACol), ARow);
}

AnsiString VIduZozezuVodu::GetFontNames(int ACol, int ARow) const {
  const TCellProperties* P = PropsOf(ACol, ARow);
  return P ? P->FontName : AnsiString();
}

void VIduZozezuVodu::SetFontNames(int ACol, int ARow, const AnsiString& Value) {
  GetCellProperties(ACol, ARow)->FontName = Value;
  RepaintCell(DisplColIndex(ACol), ARow);
}

int VIduZozezuVodu::GetFontSizes(int ACol, int ARow) const {
  const TCellProperties* P = PropsOf(ACol, ARow);
  return P ? P->FontSize : 0;
}

void VIduZozezuVodu::SetFontSizes(int ACol, int ARow, int Value) {
  GetCellProperties(ACol, ARow)->FontSize = Value;
  RepaintCell(DisplColIndex(ACol), ARow);
}

TAlignment VIduZozezuVodu::GetAlignments(int ACol, int ARow) const {
  const TCellProperties* P = PropsOf(ACol, ARow);
  return P ? P->GetAlignment() : taLeftJustify;
}

void VIduZozezuVodu::SetAlignments(int ACol, int ARow, TAlignment Value) {
  GetCellProperties(ACol, ARow)->SetAlignment(Value);
  RepaintCell(DisplColIndex(ACol), ARow);
}

// This getter goes through GetCellProperties rather than PropsOf; the setter below does not
// repaint.
bool VIduZozezuVodu::GetWordWraps(int ACol, int ARow) { return GetCellProperties(ACol, ARow)->GetWordWrap(); }

void VIduZozezuVodu::SetWordWraps(int ACol, int ARow, bool Value) {
  GetCellProperties(ACol, ARow)->SetWordWrap(Value);
}

// Read through GetCellProperties like GetWordWraps; the setter below does not repaint either.
bool VIduZozezuVodu::GetReadOnly(int ACol, int ARow) { return GetCellProperties(ACol, ARow)->ReadOnly; }

void VIduZozezuVodu::SetReadOnly(int ACol, int ARow, bool Value) { GetCellProperties(ACol, ARow)->ReadOnly = Value; }

// ---- in-cell controls ---------------------------------------------------------------------------

TControl* VIduZozezuVodu::GetCellControls(int ACol, int ARow) const {
  const TCellProperties* P = PropsOf(ACol, ARow);
  return P ? P->Control : nullptr;
}

void VIduZozezuVodu::SetCellControls(int ACol, int ARow, TControl* Value) {
  // The list keys controls by real row, so that hiding rows moves no entry.
  int Real = RemapRowInv(ARow);
  // Idx is -1 when the list has no entry for this cell.
  int Idx = Controls()->ControlIndex(ACol, Real);
  TCellProperties* P = GetCellProperties(ACol, ARow);
  if (Value) {
    if (Idx >= 0) Controls()->RemoveControl(Idx);
    // FCellControlCount counts cells holding a control. It rises only when the cell had none, so
    // replacing a control keeps the count.
    if (!P->Control) ++FCellControlCount;
    Controls()->AddControl(ACol, Real, Value);
    P->Control = Value;
    Value->SetParent(this);
    // Over the cell where it is shown: the column may have hidden ones before it.
    TRect R = CellRect(DisplColIndex(ACol), ARow);
    // One pixel smaller than the cell in each direction, so the grid lines stay visible. A cell
    // rect (10,20,110,40) gives bounds 10,20,99,19.
    Value->SetBounds(R.left, R.top, R.right - R.left - 1, R.bottom - R.top - 1);
    return;
  }
  if (P->Control) {
    if (Idx >= 0) Controls()->RemoveControl(Idx);
    // The count never goes below zero.
    if (FCellControlCount > 0) --FCellControlCount;
  }
  P->Control = nullptr;
}

// ---- row-wide colours ---------------------------------------------------------------------------

namespace {

// What a cell holds besides its looks: the application's object goes, and
// the grid's graphic unless it is a node or summary marker.
void DropCellContent(TCellProperties* P) {
  if (!P) return;
  P->CellObject = nullptr;
  auto* G = dynamic_cast<TCellGraphic*>(P->GraphicObject);
  // A node or summary graphic stays attached, but the application's object has already been
  // cleared.
  if (G && (G->CellType == ctNode || G->CellType == ctSummary)) return;
  P->GraphicObject = nullptr;
  // Check-box graphics of these two types are detached but not deleted.
  if (G && G->CellType != ctVirtCheckBox && G->CellType != ctRowCheckBox) delete G;
}

}  // namespace

void VIduZozezuVodu::RowColorStep(int ARow, TColor Value, bool FontColor) {
  // Fixed columns are skipped; hidden columns are included.
  for (int c = GetFixedCols(); c < GetAllColCount(); ++c) {
    // A colour sets the brush or the font colour of each cell. clNone resets cells: always for
    // brush colour, and for font colour only in cells without a brush colour of their own.
    if (Value != clNone) {
      TCellProperties* P = GetCellProperties(c, ARow);
      if (FontColor)
        P->FontColor = Value;
      else
        P->SetBrushColor(Value);
    } else if (!FontColor || GetColors(c, ARow) == clNone) {
      // Every per-cell setting goes; merges, nodes and controls stay.
      DropCellContent(PropsOf(c, ARow));
      ResetCellLooks(c, ARow);
    }
  }
}

void VIduZozezuVodu::SetRowColor(int ARow, TColor Value) {
  RowColorStep(ARow, Value, false);
  RepaintRow(ARow);
}

void VIduZozezuVodu::SetRowColorTo(int ARow, TColor Value) {
  // Clearing the end colour resets the row just as SetRowColor(clNone) does.
  if (Value == clNone) {
    RowColorStep(ARow, Value, false);
  } else {
    for (int c = GetFixedCols(); c < GetAllColCount(); ++c) GetCellProperties(c, ARow)->SetBrushColorTo(Value);
  }
  RepaintRow(ARow);
}

void VIduZozezuVodu::SetRowFontColor(int ARow, TColor Value) {
  RowColorStep(ARow, Value, true);
  RepaintRow(ARow);
}
