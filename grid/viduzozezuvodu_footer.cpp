// The footer row's calculation: each column's type is kept in the
// properties of its cell in the last row.
#include "grid/viduzozezuvodu.h"

TColumnCalcType TFloatingFooter::GetColumnCalc(int ACol) const {
  int F = FGrid->GetRowCount() - 1;
  if (F < 0 || !FGrid->HasCellProperties(ACol, F)) return acNONE;
  return FGrid->GetCellProperties(ACol, F)->CalcType;
}

void TFloatingFooter::SetColumnCalc(int ACol, TColumnCalcType Value) {
  int F = FGrid->GetRowCount() - 1;
  if (F < 0) return;
  FGrid->GetCellProperties(ACol, F)->CalcType = Value;
  FGrid->UpdateCell(ACol, F);
}

void VIduZozezuVodu::DoCalcFooter(int ACol) {
  if (!FFloatingFooter->IsFixedLastRow() || !FFloatingFooter->GetEnableCalculation()) return;
  int From = ACol == -1 ? 0 : ACol, To = ACol == -1 ? GetAllColCount() - 1 : ACol;
  int F = GetRowCount() - 1;
  int H = FFloatingFooter->CalculateHiddenRows ? NumHiddenRows() : 0;
  int First = GetFixedRowsEx(), Last = GetRowCount() + H - 2;
  // With hidden rows counted the range is always one of real rows: read as
  // displayed rows, one hidden row would end it at the footer row itself.
  const bool All = H > 0;
  for (int c = From; c <= To; ++c) {
    if (F < 0 || !HasCellProperties(c, F)) continue;
    switch (const TColumnCalcType Kind = GetCellProperties(c, F)->CalcType) {
      case acSUM:
      case acAVG:
      case acMIN:
      case acMAX:
        SetFloats(c, F, ColumnAggregate(Kind, c, First, Last, All));
        break;
      case acCOUNT:
        SetInts(c, F, GetRowCount() + H - First - 1);
        break;
      case acCUSTOM: {
        AnsiString Value;
        if (OnFooterCalc)
          OnFooterCalc(this, c, GetRowCount() + H - 1, Value);
        else if (FFloatingFooter->OnCalcFooter)
          FFloatingFooter->OnCalcFooter(this, c, GetRowCount() + H - 1, Value);
        SetCellEx(c, F, Value);
        break;
      }
      case acNONE:
      case acSPREAD:
        break;
    }
  }
}
