// Lines inside and around cells that the application or the node tree asks
// for: the per-cell borders and the tree lines of node rows.
#include "grid/viduzozezuvodu.h"

namespace {

void Line(TCanvas* C, int X1, int Y1, int X2, int Y2) {
  C->MoveTo(X1, Y1);
  C->LineTo(X2, Y2);
}

}  // namespace

void VIduZozezuVodu::DrawCellBorders(TCellPaintInfo& I) {
  TCanvas* C = I.Canvas;
  TPen saved;
  saved.Assign(C->GetPen());
  TCellBorders borders = 0;
  // GetCellBorder sets the cell pen and chooses which sides get a line.
  GetCellBorder(I.RCol, I.ARow, C->GetPen(), borders);
  // Without borders the pens are only made for an application that asks.
  if (borders == 0 && !OnGetCellBorderProp) {
    C->GetPen()->Assign(&saved);
    return;
  }
  // Each side starts as a copy of the cell pen, so OnGetCellBorderProp can change one side without
  // touching the others.
  TPen left, top, right, bottom;
  left.Assign(C->GetPen());
  top.Assign(C->GetPen());
  right.Assign(C->GetPen());
  bottom.Assign(C->GetPen());
  if (OnGetCellBorderProp) OnGetCellBorderProp(this, I.ARow, I.RCol, &left, &top, &right, &bottom);

  TRect R = I.Rect;
  const TGridOptions opts = GetOptions();
  // When grid lines are drawn, the rectangle is moved in by half the pen width, rounded up: a pen
  // of width 3 moves each edge 2 pixels.
  const int half = (C->GetPen()->GetWidth() + 1) / 2;
  if (opts & goVertLine) {
    R.left += half;
    R.right -= half;
  }
  if (opts & goHorzLine) {
    R.top += half;
    R.bottom -= half;
  }
  const int lw = GetGridLineWidth();
  if ((borders & cbLeft)) {
    C->GetPen()->Assign(&left);
    Line(C, R.left, R.top, R.left, R.bottom);
  }
  if ((borders & cbRight)) {
    C->GetPen()->Assign(&right);
    Line(C, R.right - 1, R.top, R.right - 1, R.bottom);
  }
  if ((borders & cbTop)) {
    C->GetPen()->Assign(&top);
    // The top line sits on the grid line above the cell when there is one; otherwise it is drawn
    // one pixel inside.
    const int y = lw > 0 ? R.top - lw : R.top + 1;
    Line(C, R.left, y, R.right, y);
  }
  if ((borders & cbBottom)) {
    C->GetPen()->Assign(&bottom);
    // The bottom line starts lw + 1 pixels left of the cell, which covers the vertical grid line.
    Line(C, R.left - lw - 1, R.bottom - 1, R.right, R.bottom - 1);
  }
  // The pen is restored, so drawing after this sees the pen as it was before.
  C->GetPen()->Assign(&saved);
}

// 12 pixels per level plus 4: a row at level 2 needs 28.
int VIduZozezuVodu::NodeGraphicWidth(int ARow) const { return NodeLevelOf(ARow) * 12 + 4; }

void VIduZozezuVodu::DrawTreeLines(TCellPaintInfo& I) {
  // Tree lines are drawn only in the first real column of non-fixed rows, and only when nodes
  // exist and the tree is shown.
  if (I.RCol != 0 || I.ARow < GetFixedRowsEx() || !HasNodes() || !FCellNode->GetShowTree()) return;
  TCanvas* C = I.Canvas;
  const TRect& R = I.Rect;
  TPen saved;
  saved.Assign(C->GetPen());
  C->GetPen()->SetStyle(psSolid);
  C->GetPen()->SetWidth(1);
  C->GetPen()->SetColor(FCellNode->GetTreeColor());

  const int ind = FCellNode->GetNodeIndent();
  const int rowIndent = NodeIndent(I.ARow);
  // x is the line for this row's own level, half an indent inside the previous indent step.
  const int x = R.left + rowIndent + ind / 2 - ind + 2;
  const int mid = (R.top + R.bottom) / 2;
  const int level = NodeLevelOf(I.ARow);
  if (level > 0) {
    // The horizontal arm goes to the cell's right edge for a full tree, otherwise to 4 pixels past
    // the row's indent.
    Line(C, x, mid, FCellNode->GetShowTreeFull() ? R.right : R.left + rowIndent + 4, mid);
    switch (GetNodeSpanType(I.ARow)) {
      // Type 1 stops the vertical line at the middle of the row; type 2 runs 4 pixels past the
      // bottom so it meets the line in the next row.
      case 1:
        Line(C, x, R.top, x, mid);
        break;
      case 2:
        Line(C, x, R.top, x, R.bottom + 4);
        break;
      default:
        break;
    }
  }
  const bool nextIndented = I.ARow + 1 < GetRowCount() && NodeLevelOf(I.ARow + 1) > 0;
  for (int i = 1; i <= level; ++i) {
    const int xi = x - i * ind;
    // Each ancestor level runs through the whole row when the next row is indented; otherwise it
    // stops at the middle and joins the next inner level.
    if (nextIndented) {
      Line(C, xi, R.top, xi, R.bottom + 4);
    } else {
      Line(C, xi, R.top, xi, mid);
      if (i < level) Line(C, xi, mid, x - (i - 1) * ind, mid);
    }
  }
  C->GetPen()->Assign(&saved);
}
