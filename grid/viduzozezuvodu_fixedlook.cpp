// The looks of fixed cells: gradients of the modern looks with their hover,
// pressed and drop-down states, the active-cell and sorted-column headers,
// the list-view header, the 3D edges of the classic looks and the lines of
// right fixed columns in flat grids.
#include "grid/radoriz.h"
#include "grid/radoriz_draw.h"
#include "grid/viduzozezuvodu.h"
#include "grid/zytxpvs.h"

namespace {

// Draws a fixed-cell gradient set, with the set's border only when Frame is true and no border
// otherwise.
void Gradient(TCanvas* C, const TRect& R, const TFixedGradientSet& S, bool Frame) {
  DrawVistaGradient(C, R, S.From, S.To, S.MirrorFrom, S.MirrorTo, true, Frame ? S.Border : clNone, false, true);
}

// Leaves the canvas pen solid, 1 pixel wide and in Color, which callers that continue with LineTo
// rely on.
void Line(TCanvas* C, TColor Color, int X1, int Y1, int X2, int Y2) {
  C->GetPen()->SetStyle(psSolid);
  C->GetPen()->SetWidth(1);
  C->GetPen()->SetColor(Color);
  C->MoveTo(X1, Y1);
  C->LineTo(X2, Y2);
}

}  // namespace

// Picks one face in order: hover or pressed, then the active-cell header, then the sorted column's
// header, then the normal gradient. Each earlier case returns before the later ones.
void VIduZozezuVodu::DrawFixedLook(TCellPaintInfo& I, const TCellColors& Colors) {
  TCanvas* C = I.Canvas;
  TRect& R = I.Rect;
  const TFixedHover& H = FFixedHover;
  // While a column is being dragged, the moved column is the one drawn as under the mouse.
  const bool moving = GetGridState() == gsColMoving && H.MovedColumn != -1;
  const bool designing = (GetComponentState() & csDesigning) != 0;
  const bool underMouse = (!moving && H.Cell.x == I.ACol && H.Cell.y == I.ARow) || (moving && H.MovedColumn == I.ACol);
  if (!designing && underMouse && HoverFixedCell(I.ACol, I.ARow)) {
    // R refers to I.Rect, so both the extra pixel at the bottom and the narrowing for a drop-down
    // button reach the caller.
    R.bottom += 1;
    const bool pressed = H.Pressed || moving;
    const bool dropDown = FControlLook->FixedDropDownButton;
    if (!pressed) {
      Gradient(C, R, FHoverGradient, true);
    } else if (!dropDown) {
      Gradient(C, R, FDownGradient, true);
    } else {
      // Only the part under the mouse looks pressed.
      const TRect part(R.right - 16, R.top, R.right, R.bottom), rest(R.left, R.top, R.right - 16, R.bottom);
      Gradient(C, part, H.OnDropDown ? FDownGradient : FHoverGradient, true);
      Gradient(C, rest, H.OnDropDown ? FHoverGradient : FDownGradient, true);
    }
    if (dropDown) {
      const TColor sep = H.Pressed ? FDownGradient.Border : FHoverGradient.Border;
      if (sep != clNone) Line(C, sep, R.right - 16, R.top, R.right - 16, R.bottom);
      DrawTriangle(C, R.right - 8, R.top + 8, clBlack);
      // The caller is left only the area to the left of the button.
      R.right -= 16;
    }
    return;
  }

  const int fixedCols = GetFixedColsEx(), fixedRows = GetFixedRowsEx();
  // The last fixed column is lit on the cursor's row, and the last fixed row is lit in the
  // cursor's column.
  if (FActiveCellShow && ((fixedCols > 0 && I.ACol == fixedCols - 1 && I.ARow == GetRow()) ||
                          (fixedRows > 0 && I.ARow == fixedRows - 1 && I.ACol == GetCol()))) {
    DrawVistaGradient(C, R, FActiveCellColor, ActiveCellColorTo, clNone, clNone, true, clNone, false, true);
    return;
  }

  const TSortSettings* S = FSortSettings;
  // The sorted column's header is only in the last fixed row, matched by real column. A fixed
  // column gets it only when the sort settings allow FixedCols.
  if (S->Column != -1 && S->GetHeaderColor() != clNone && I.RCol == S->Column && I.ARow == fixedRows - 1 &&
      (I.ACol >= fixedCols || S->FixedCols)) {
    DrawVistaGradient(C, R, S->GetHeaderColor(), S->GetHeaderColorTo(), S->GetHeaderMirrorColor(),
                      S->GetHeaderMirrorColorTo(), true, clNone, false, true);
    return;
  }

  // Only the Vista look frames the normal face, in white.
  DrawVistaGradient(C, R, Colors.From, Colors.To, Colors.MirrorFrom, Colors.MirrorTo, true,
                    FLook == glVista ? clWhite : clNone, true, true);
}

void VIduZozezuVodu::DrawListViewHeader(TCellPaintInfo& I) {
  TCanvas* C = I.Canvas;
  TRect& R = I.Rect;
  if (FIsThemed) {
    R.bottom += 1;
    // The cell the mouse code tracks for this look, whatever HoverFixedCells says.
    const bool inside = LookHoverCol == I.ACol && LookHoverRow == I.ARow;
    // The part and state numbers go to the theme call as they are. Only the hovered cell changes
    // them, with its state following LeftButtonDown.
    int part = 3, state = 1;
    if (inside) {
      part = 1;
      state = LeftButtonDown ? 3 : 2;
    }
    const RECT r = R;
    if (zytxpvs::DrawThemePart(Handle(), u"header", C->GetHandle(), part, state, &r)) {
      Line(C, clWhite, R.left, R.top, R.right, R.top);
      return;
    }
    R.bottom -= 1;  // the theme drew nothing: the classic face
  }
  C->GetBrush()->SetStyle(bsSolid);
  C->GetBrush()->SetColor(clBtnFace);
  C->GetPen()->SetColor(clWhite);
  C->Rectangle(R);
}

void VIduZozezuVodu::DrawFixedEdges(TCellPaintInfo& I) {
  // Flat grids get no 3D edges, and only fixed cells are drawn on.
  if (FFlat) return;
  if (!(I.ACol < GetFixedColsEx() || I.ARow < GetFixedRowsEx() || IsFixed(I.ACol, I.ARow))) return;
  TCanvas* C = I.Canvas;
  TRect& R = I.Rect;
  const TGridOptions opts = GetOptions();
  // Draws a dark line along the bottom and a white line along the top, then continues from the
  // top-left down the left side with the white pen that Line left set.
  auto lightAndShade = [&] {
    Line(C, DarkenColor(GetFixedColor()), R.left, R.bottom - 1, R.right - 1, R.bottom - 1);
    Line(C, clWhite, R.right, R.top + 1, R.left + 1, R.top + 1);
    C->LineTo(R.left + 1, R.bottom - 1);
  };
  switch (FLook) {
    // The classic look shifts the rect one pixel right and down, draws raised edges, and closes it
    // with black lines on the right and bottom.
    case glClassic: {
      R.left += 1;
      R.top += 1;
      R.bottom += 1;
      HDC dc = C->GetHandle();
      RECT r = R;
      DrawEdge(dc, &r, BDR_RAISEDINNER, BF_LEFT);
      DrawEdge(dc, &r, BDR_RAISEDINNER, BF_TOP);
      DrawEdge(dc, &r, EDGE_RAISED, BF_RIGHT | BF_BOTTOM);
      Line(C, clBlack, R.right - 1, R.top, R.right - 1, R.bottom - 1);
      C->LineTo(R.left - 1, R.bottom - 1);
      break;
    }
    case glZyt:
    case glXP:
      R.bottom += 1;
      if (opts & goFixedHorzLine) lightAndShade();
      break;
    case glSoft:
      R.right += 1;
      R.bottom += 1;
      if (opts & goFixedHorzLine) lightAndShade();
      if (opts & goFixedVertLine) {
        Line(C, DarkenColor(GetFixedColor()), R.right - 2, R.top, R.right - 2, R.bottom - 1);
        Line(C, clWhite, R.right - 1, R.top, R.right - 1, R.bottom - 1);
      }
      break;
    // Other looks add no edges.
    default:
      break;
  }
}

void VIduZozezuVodu::DrawRightFixedLines(TCellPaintInfo& I) {
  if (FFixedRightCols <= 0 || FLook == glClassic || !FFlat) return;
  // Only the right fixed columns are drawn, by real index. Example: GetColCountEx 10, FHiddenCols
  // 2 and 1 right fixed column give real column 11 and up.
  if (I.RCol < GetColCountEx() + FHiddenCols - FFixedRightCols) return;
  TCanvas* C = I.Canvas;
  const TRect& R = I.Rect;
  const TGridOptions opts = GetOptions();
  // The grey lines are drawn one pixel outside the cell rect on each side they frame.
  const TColor grey = static_cast<TColor>(0x808080);
  if (opts & goFixedHorzLine) {
    Line(C, grey, R.left - 1, R.top - 1, R.right + 1, R.top - 1);
    Line(C, grey, R.left - 1, R.bottom, R.right + 1, R.bottom);
  }
  if (opts & goFixedVertLine) {
    Line(C, grey, R.left - 1, R.top - 1, R.left - 1, R.bottom + 1);
    Line(C, grey, R.right, R.top - 1, R.right, R.bottom + 1);
  }
}
