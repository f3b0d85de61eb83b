// The base cell painter: background or selection, grid lines, then the
// cell's content through DrawGridCell. A merged area is painted once per
// paint pass from its base cell; areas scrolled under the fixed cells are
// clipped so they never paint over them.
#include <algorithm>

#include "grid/basegrid.h"
#include "grid/radoriz_draw.h"

namespace {

struct TSelectionSet {
  TColor From, To, MirrorFrom, MirrorTo, Border, Corner, InnerTop, InnerBottom;
};

const TSelectionSet VistaFocused{0xFDF8F1, 0xFCEFD5, clNone, clNone, 0xFDDE99, 0xFCEDCB, 0xFDFBF6, 0xFDF5E7};
const TSelectionSet Win7Focused{0xFCEBDC, 0xFCDBC1, clNone, clNone, 0xCEA27D, 0xE0C5AE, 0xFDF4EB, 0xFDEADB};
const TSelectionSet Office2007Focused{0xD7FFFD, 0x58D4FC, 0x58D4FC, 0xB3F1FC, 0x8DD7D3, 0xC3D9DF, 0xF4FEFF, 0xCAF8FF};
const TSelectionSet Unfocused{0xF8F8F8, 0xE5E5E5, clNone, clNone, 0xD9D9D9, 0xEFEFEF, 0xFBFAFA, 0xF0F0F0};

const TSelectionSet& SelectionSet(TGridSelectionStyle Style, bool Focused) {
  if (!Focused) return Unfocused;
  switch (Style) {
    case ssWin7:
      return Win7Focused;
    case ssOffice2007:
      return Office2007Focused;
    default:
      return VistaFocused;
  }
}

// Keeps drawing inside a rectangle and gives the canvas its own clip back.
class TClipScope {
public:
  // Remembers whether the DC already had a clip region (GetClipRgn returns 1 only then), so that
  // the destructor can restore it, or remove clipping when there was none; the new clip is the
  // intersection of the old one with R.
  TClipScope(HDC DC, const TRect& R) : FDC(DC), FOld(CreateRectRgn(0, 0, 0, 0)) {
    FHad = GetClipRgn(FDC, FOld) == 1;
    IntersectClipRect(FDC, R.left, R.top, R.right, R.bottom);
  }
  // SelectClipRgn selects a copy of the region, so FOld can be deleted right after it is restored.
  ~TClipScope() {
    SelectClipRgn(FDC, FHad ? FOld : nullptr);
    DeleteObject(FOld);
  }
  // A copy would restore and delete the same saved region twice.
  TClipScope(const TClipScope&) = delete;
  TClipScope& operator=(const TClipScope&) = delete;

private:
  HDC FDC;
  HRGN FOld;
  bool FHad = false;
};

}  // namespace

// Raising the pass after painting makes every PaintPassId stamped in this pass stale, so each
// merged area is painted again in the next pass.
void TBaseGrid::Paint() {
  TStringGrid::Paint();
  ++FPaintPass;
}

void TBaseGrid::DrawCell(int ACol, int ARow, const TRect& ARect, TGridDrawState AState) {
  TCanvas* C = Canvas();
  if (FFooterRow && ARow == GetRowCount() - 1) {
    // The floating footer panel covers this row.
    C->GetBrush()->SetStyle(bsSolid);
    C->GetBrush()->SetColor(GetColor());
    C->GetPen()->SetColor(GetColor());
    C->FillRect(ARect);
    return;
  }
  const int RC = RealColIndex(ACol);
  int BaseCol = RC, BaseRow = ARow;
  const bool IsBase = IsBaseCellEx(RC, ARow, BaseCol, BaseRow);
  TCellProperties* BP = PropsOf(BaseCol, BaseRow);
  // A non-base cell is never painted itself: it paints its area through the base, unless the area
  // was already painted in this pass.
  if (!IsBase) {
    if (BP && BP->PaintPassId == FPaintPass) return;
    const int D = DisplColIndex(BaseCol);
    // The base column is shown, so this recurses as the base cell, which stamps the area.
    if (RealColIndex(D) == BaseCol) {
      DrawCell(D, BaseRow, ARect, AState);
      return;
    }
    // A hidden base: the area is painted from its first shown column.
    if (BP) BP->PaintPassId = FPaintPass;
    PaintCellArea(D, BaseRow, AState);
    return;
  }
  // Only a real area is stamped; a plain cell with properties paints on every visit.
  if (BP && (BP->CellSpanX > 0 || BP->CellSpanY > 0)) {
    // The area's base visited directly counts as its one paint too.
    if (BP->PaintPassId == FPaintPass) return;
    BP->PaintPassId = FPaintPass;
  }
  PaintCellArea(ACol, ARow, AState);
}

TGridDrawState TBaseGrid::FixedCellState(int ACol, int ARow, TGridDrawState AState) {
  return IsFixed(ACol, ARow) ? (AState & ~gdSelected) | gdFixed : AState;
}

// ACol is a shown column; AState loses gdSelected and gains gdFixed when IsFixed says so.
void TBaseGrid::PaintCellArea(int ACol, int ARow, TGridDrawState AState) {
  TCanvas* C = Canvas();
  AState = FixedCellState(ACol, ARow, AState);
  TRect r = CellRect(ACol, ARow);
  const bool fixedCol = ACol < GetFixedCols(), fixedRow = ARow < GetFixedRows();
  const int w = fixedCol ? 0 : FixedColsWidth();
  const int h = fixedRow ? 0 : FixedRowsHeight();
  std::unique_ptr<TClipScope> clip;
  // Clips a scrollable cell whose rectangle starts under the fixed strip, e.g. with FixedColsWidth
  // 64 and r.left 20, drawing begins at x 64; clip lives until the function ends, so the content
  // is clipped too.
  if ((!fixedCol && GetFixedCols() > 0 && r.left < w) || (!fixedRow && GetFixedRows() > 0 && r.top < h))
    clip = std::make_unique<TClipScope>(C->GetHandle(), TRect(w, h, GetWidth(), GetHeight()));

  C->GetPen()->SetWidth(1);
  C->GetPen()->SetStyle(psSolid);
  C->GetBrush()->SetStyle(bsSolid);
  C->GetFont()->Assign(GetFont());
  TColor ColorTo = clNone, MirrorColor = clNone, MirrorColorTo = clNone;
  TAlignment HA = taLeftJustify;
  TVAlignment VA = vtaTop;
  bool WW = false;
  TCellGradientDirection GD = GradientVertical;
  GetVisualProperties(ACol, ARow, AState, false, true, true, C->GetBrush(), ColorTo, MirrorColor, MirrorColorTo,
                      C->GetFont(), HA, VA, WW, GD);
  // With the pen in the brush colour, Rectangle below fills without a visible border.
  C->GetPen()->SetColor(C->GetBrush()->GetColor());

  // Every cell of the current row gets the active-row colour, except the current cell while the
  // selection is shown.
  if (FActiveRowShow && ARow == GetRow() && (ACol != GetCol() || !GetShowSelection())) {
    C->GetBrush()->SetColor(FActiveRowColor);
    C->GetPen()->SetColor(FActiveRowColor);
  }

  const TGridOptions opts = GetOptions();
  const bool fixed = (AState & gdFixed) != 0;
  if ((AState & gdSelected) && FSelectionStyle != ssDefault) {
    const TGridRect sel = GetSelection();
    const bool wide = sel.Right > sel.Left;
    TGradientPart part = gpFull;
    // With selection columns 2 to 5, column 2 gets gpLeft, 5 gpRight, 3 and 4 gpMiddle; a
    // one-column selection stays gpFull.
    if (wide && ACol == sel.Left)
      part = gpLeft;
    else if (wide && ACol == sel.Right)
      part = gpRight;
    else if (ACol > sel.Left && ACol < sel.Right)
      part = gpMiddle;
    TRect a = r;
    // Without grid lines the gradient also covers the pixel a line would take.
    if (!(opts & goHorzLine)) a.bottom += 1;
    if (!(opts & goVertLine)) a.right += 1;
    if (HasCustomCellBorder()) {
      a.left += 1;
      a.right -= 1;
      a.bottom -= 1;
    }
    const bool focused = Focused() || (opts & goDrawFocusSelected);
    const TSelectionSet& s = SelectionSet(FSelectionStyle, focused);
    DrawSelectionGradient(C, s.From, s.To, s.MirrorFrom, s.MirrorTo, s.InnerTop, s.InnerBottom, s.Border, s.Corner,
                          GetColor(), a, part);
  } else if (ColorTo == clNone) {
    C->Rectangle(r);
  } else if (MirrorColorTo == clNone) {
    DrawGradient(C, C->GetBrush()->GetColor(), ColorTo, 64, r, GD == GradientHorizontal);
  } else {
    DrawVistaGradient(C, r, C->GetBrush()->GetColor(), ColorTo, MirrorColor, MirrorColorTo, true, clNone, false, true);
  }

  int o = 1;
  if (fixed) {
    C->GetPen()->SetColor(FGridFixedLineColor);
    C->GetPen()->SetWidth(1);
  } else {
    // A width of 0 leaves the pen in the fill colour.
    if (FBaseGridLineWidth > 0) C->GetPen()->SetColor(FGridLineColor);
    C->GetPen()->SetWidth(FBaseGridLineWidth);
    // Line offset from the right and bottom edges: width 1 gives 1, width 3 gives 2.
    o = (FBaseGridLineWidth + 1) / 2;
  }
  int BaseCol = ACol, BaseRow = ARow;
  IsBaseCellEx(RealColIndex(ACol), ARow, BaseCol, BaseRow);
  const bool horz = fixed ? (opts & goFixedHorzLine) != 0 : (opts & goHorzLine) != 0;
  const bool vert = fixed ? (opts & goFixedVertLine) != 0 : (opts & goVertLine) != 0;
  // No horizontal line is drawn for cells based in column 0 of a grid with nodes.
  if (horz && !(BaseCol == 0 && HasNodes())) {
    C->MoveTo(r.left - o + 1, r.bottom - o);
    C->LineTo(r.right - o + 1, r.bottom - o);
  }
  if (vert) {
    // Right-to-left drawing moves the vertical line one pixel right.
    const int x = r.right - o + (UseRightToLeftAlignment() ? 1 : 0);
    C->MoveTo(x, r.bottom - o);
    C->LineTo(x, r.top - o);
  }
  C->GetPen()->SetWidth(1);

  TRect content = r;
  // The content rectangle excludes the lines: fixed cells lose one pixel right and two at the
  // bottom, others are inset by the line width on every side.
  if (fixed) {
    content.right -= 1;
    content.bottom -= 2;
  } else {
    InflateRect(&content, -FBaseGridLineWidth, -FBaseGridLineWidth);
  }
  DrawGridCell(C, ACol, ARow, content, AState);
}

// Default content: the text of the base cell via GetCellEx, centred both ways, drawn with a clear
// brush so the painted background shows; the solid brush is set back afterwards.
void TBaseGrid::DrawGridCell(TCanvas* Canvas, int ACol, int ARow, TRect ARect, TGridDrawState) {
  const AnsiString Text = GetCellEx(ACol, ARow);
  if (!Text.empty()) {
    const TSize ext = Canvas->TextExtent(Text);
    Canvas->GetBrush()->SetStyle(bsClear);
    Canvas->TextRect(ARect, ARect.left + (ARect.Width() - ext.cx) / 2, ARect.top + (ARect.Height() - ext.cy) / 2,
                     Text);
    Canvas->GetBrush()->SetStyle(bsSolid);
  }
}
