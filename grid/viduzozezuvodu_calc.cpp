// Column and row aggregates and auto-numbering. Non-numeric cells inside a
// range add nothing; they are recognised without raising per cell.
#include <algorithm>

#include "grid/viduzozezuvodu.h"

bool VIduZozezuVodu::AllRowsMode(int ToRow) const {
  // A ToRow past the last row switches to counting hidden rows. With 10 rows that takes 10 when a
  // floating footer is shown and 11 when it is not.
  return FFloatingFooter->GetVisible() ? ToRow > GetRowCount() - 1 : ToRow > GetRowCount();
}

bool VIduZozezuVodu::CountedRow(int R, int D, bool AllRows) {
  // Without a group column every row counts; otherwise node and summary rows are skipped, except
  // hidden rows in all-rows mode.
  if (FGroupColumn == -1) return true;
  if (AllRows && IsHiddenRow(R)) return true;
  return !IsNode(D) && !IsSummary(D);
}

template <class Step>
void VIduZozezuVodu::ForCountedCells(int ACol, int FromRow, int ToRow, bool All, Step OnValue) {
  ExportNotification(esExportStart, -1);
  for (int r = FromRow; r <= ToRow; ++r) {
    // In all-rows mode D is the displayed index, which node and merge checks need.
    int D = All ? DisplRowIndex(r) : r;
    if (!CountedRow(r, D, All)) continue;
    // A hidden row has no displayed cell to ask about merging.
    if (!(All && IsHiddenRow(r)) && !IsBaseCell(ACol, D)) continue;
    ExportNotification(esExportNewRow, r);
    double V = 0;
    // Cells that do not parse as numbers are skipped and add nothing.
    if (TryCellFloat(All ? GetCellsEx(ACol, r) : GetCellEx(ACol, r), V)) OnValue(V);
  }
  ExportNotification(esExportDone, -1);
}

double VIduZozezuVodu::ColumnAggregate(TColumnCalcType Kind, int ACol, int FromRow, int ToRow, bool All) {
  double R = 0;
  switch (Kind) {
    case acSUM:
      ForCountedCells(ACol, FromRow, ToRow, All, [&](double V) { R += V; });
      break;
    case acAVG:
      if (ToRow < FromRow) return 0;
      ForCountedCells(ACol, FromRow, ToRow, All, [&](double V) { R += V; });
      // The average divides by every row in the range, whether or not it was counted: 2, 4, "x"
      // and 6 give 12 / 4 = 3.
      R /= ToRow - FromRow + 1;
      break;
    case acMIN:
      // MIN and MAX start from the value of the first row in the range.
      R = GetFloats(ACol, FromRow);
      ForCountedCells(ACol, FromRow, ToRow, All, [&](double V) { R = std::min(R, V); });
      break;
    case acMAX:
      R = GetFloats(ACol, FromRow);
      ForCountedCells(ACol, FromRow, ToRow, All, [&](double V) { R = std::max(R, V); });
      break;
    default:
      break;
  }
  return R;
}

double VIduZozezuVodu::ColumnSum(int ACol, int FromRow, int ToRow) {
  return ColumnAggregate(acSUM, ACol, FromRow, ToRow, AllRowsMode(ToRow));
}

double VIduZozezuVodu::ColumnAvg(int ACol, int FromRow, int ToRow) {
  return ColumnAggregate(acAVG, ACol, FromRow, ToRow, AllRowsMode(ToRow));
}

double VIduZozezuVodu::ColumnMin(int ACol, int FromRow, int ToRow) {
  return ColumnAggregate(acMIN, ACol, FromRow, ToRow, AllRowsMode(ToRow));
}

double VIduZozezuVodu::ColumnMax(int ACol, int FromRow, int ToRow) {
  return ColumnAggregate(acMAX, ACol, FromRow, ToRow, AllRowsMode(ToRow));
}

double VIduZozezuVodu::ColumnCustomCalc(int ACol, int FromRow, int ToRow) {
  double Res = 0;
  // Returns 0 when no handler is assigned.
  if (OnGroupCalc) OnGroupCalc(this, ACol, FromRow, ToRow, Res);
  return Res;
}

template <class Step>
void VIduZozezuVodu::ForRowCells(int ARow, int FromCol, int ToCol, Step OnValue) {
  for (int c = FromCol; c <= ToCol; ++c) {
    double V = 0;
    if (IsBaseCell(c, ARow) && TryCellFloat(GetCellEx(c, ARow), V)) OnValue(V);
  }
}

double VIduZozezuVodu::RowSum(int ARow, int FromCol, int ToCol) {
  double Sum = 0;
  ForRowCells(ARow, FromCol, ToCol, [&](double V) { Sum += V; });
  return Sum;
}

double VIduZozezuVodu::RowAvg(int ARow, int FromCol, int ToCol) {
  // An empty range has no average, as for columns.
  if (ToCol < FromCol) return 0;
  return RowSum(ARow, FromCol, ToCol) / (ToCol - FromCol + 1);
}

double VIduZozezuVodu::RowMin(int ARow, int FromCol, int ToCol) {
  // The minimum and maximum start from the first column's value.
  double M = GetFloats(FromCol, ARow);
  ForRowCells(ARow, FromCol, ToCol, [&](double V) { M = std::min(M, V); });
  return M;
}

double VIduZozezuVodu::RowMax(int ARow, int FromCol, int ToCol) {
  double M = GetFloats(FromCol, ARow);
  ForRowCells(ARow, FromCol, ToCol, [&](double V) { M = std::max(M, V); });
  return M;
}

void VIduZozezuVodu::AutoNumberCol(int ACol) {
  if (GetRowCount() <= 0) return;
  // Normal rows: a header kept by FixedRowAlways is not numbered.
  const int Fixed = GetFixedRowsEx();
  int F = Fixed + AutoNumberSkip, L = GetRowCount() - FFixedFooters - 1;
  for (int r = F; r <= L; ++r) {
    // With 1 fixed row, 5 rows, no skip, no footers and base 0, rows 1–4 get 1–4. Backward
    // counting writes to 5 - r instead, so row 4 gets 1 and row 1 gets 4.
    int N = r - Fixed + 1 + AutoNumberBase;
    SetInts(ACol, AutoNumberBackward ? Fixed + GetRowCount() - FFixedFooters - 1 - r : r, N);
  }
}

void VIduZozezuVodu::AutoNumberRow(int ARow) {
  if (GetColCount() <= 0) return;
  const int Fixed = GetFixedColsEx();
  // Columns are numbered the same way, with the right-hand fixed columns left out at the end.
  int F = Fixed + AutoNumberSkip, L = GetColCount() - FFixedRightCols - 1;
  for (int c = F; c <= L; ++c) {
    int N = c - Fixed + 1 + AutoNumberBase;
    SetInts(AutoNumberBackward ? GetColCount() + Fixed - FFixedRightCols - c - 1 : c, ARow, N);
  }
}
