// Span queries over whole rows and columns, used to merge equal runs of
// cells inside the areas of a main row or column.
#include <algorithm>

#include "grid/basegrid.h"

// A cell whose properties have both span fields other than -1 (part of a merged area) is measured
// through CellRect; any other cell goes through GetCellRect. The size is that rectangle's width
// and height.
TPoint TBaseGrid::CellSize(int ACol, int ARow) {
  const TCellProperties* P = PropsOf(ACol, ARow);
  const bool Merged = P && P->CellSpanX != -1 && P->CellSpanY != -1;
  const TRect R = Merged ? CellRect(ACol, ARow) : GetCellRect(ACol, ARow);
  return TPoint(R.right - R.left, R.bottom - R.top);
}

// Only positive y spans count, so the result is the smallest of those. Example: spans 0, 2 and 1
// give 1. If no column has a positive span, the row count comes back.
int TBaseGrid::MinRowSpan(int ARow) const {
  int Min = GetRowCount();
  for (int c = 0; c < GetColCount(); ++c) {
    int Y = CellSpan(c, ARow).y;
    if (Y > 0 && Y < Min) Min = Y;
  }
  return Min;
}

// Starts at 0, so the unmerged value -1 never wins, and a row without spans gives 0.
int TBaseGrid::MaxRowSpan(int ARow) const {
  int Max = 0;
  for (int c = 0; c < GetColCount(); ++c) Max = std::max(Max, CellSpan(c, ARow).y);
  return Max;
}

// Only columns where both rows have a positive y span are compared, by base row. If no column
// qualifies, the result is false.
bool TBaseGrid::RowSpanIdentical(int ARow1, int ARow2) const {
  bool Any = false;
  for (int c = 0; c < GetColCount(); ++c) {
    if (CellSpan(c, ARow1).y <= 0 || CellSpan(c, ARow2).y <= 0) continue;
    if (BaseCell(c, ARow1).y != BaseCell(c, ARow2).y) return false;
    Any = true;
  }
  return Any;
}

// Where both x spans are positive, the base columns must match. Elsewhere the raw spans must be
// equal, so one merged cell against an unmerged one fails. At least one row must have been
// compared for true.
bool TBaseGrid::ColSpanIdentical(int ACol1, int ACol2) const {
  bool Any = false;
  for (int r = 0; r < GetRowCount(); ++r) {
    int X1 = CellSpan(ACol1, r).x, X2 = CellSpan(ACol2, r).x;
    if (X1 > 0 && X2 > 0) {
      if (BaseCell(ACol1, r).x != BaseCell(ACol2, r).x) return false;
      Any = true;
    } else if (X1 != X2) {
      return false;
    }
  }
  return Any;
}
