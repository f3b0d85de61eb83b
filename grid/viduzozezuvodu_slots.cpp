// Small bodies of the grid's virtual operations: the current cell's text,
// the hooks a descendant fills in (most do nothing here), the footer
// recalculation after cell changes and loads, picking cells while an edited
// text starts with "=", and the version.
#include <algorithm>
#include <string>
#include <vector>

#include "grid/viduzozezuvodu.h"

// ---- cells and the current cell ------------------------------------------------------------

void VIduZozezuVodu::UpdateOnSelection(TGridRect&) {}

AnsiString VIduZozezuVodu::GetCurrentCell() {
  TPoint B = BaseCell(RemapCol(GetCol()), GetRow());
  return GetGridCell(B.x, B.y);
}

void VIduZozezuVodu::SetCurrentCell(const AnsiString& Value) { SetCellEx(RemapCol(GetCol()), GetRow(), Value); }

AnsiString VIduZozezuVodu::GetCurrentDisplCell() { return GetCellEx(RemapCol(GetCol()), GetRow()); }

void VIduZozezuVodu::SetEditCell(const AnsiString& Value) {
  TPoint B = BaseCell(RemapCol(GetCol()), GetRow());
  SetEditText(RemapColInv(B.x), B.y, Value);
}

// ---- notifications and hooks --------------------------------------------------------------------

void VIduZozezuVodu::PasteStart() {}
void VIduZozezuVodu::PasteDone() {}
void VIduZozezuVodu::UpdateCell(int ACol, int) { CalcFooter(ACol); }
void VIduZozezuVodu::CellsLoaded() { CalcFooter(-1); }

// ---- rows, interaction, exchange --------------------------------------------------------------

void VIduZozezuVodu::DirectWheelChange(int, bool&) {}
// A click while the edited text starts with "=" picks the cell: its name
// in the R1C1 form goes into the text editor in place of the selection.
void VIduZozezuVodu::CellSelect(int ACol, int ARow) {
  TInplaceEdit* Ed = GetInplaceEditor();
  if (ACol < 0 || ARow < 0 || !Ed || !Ed->HandleAllocated() || !GetEditorMode()) return;
  Ed->SetSelText("R" + std::to_string(ARow) + "C" + std::to_string(ACol));
}

void VIduZozezuVodu::SetCellSelectMode(bool Value) { CellSelectMode = Value; }
void VIduZozezuVodu::UpdateSelectionRect(TGridRect&) {}
void VIduZozezuVodu::EditKeyDown(WORD&, TShiftState) {}
void VIduZozezuVodu::Edit_WMKeyDown(TWMKey&) {}

void VIduZozezuVodu::TabToNextRowAtEnd() {
  if (GetFixedRows() < GetRowCount()) SetRow(GetFixedRows());
}

bool VIduZozezuVodu::DoAllowFmtPaste() { return FNavigation->AllowFmtClipboard; }

int VIduZozezuVodu::GetVersionNr() { return (4 << 24) | (6 << 16) | (0 << 8) | 8; }

AnsiString VIduZozezuVodu::GetVersionString() { return GetVersion() + " Jul, 2009"; }


// ---- selection, in-cell controls and nodes ----------------------------------------------------------


