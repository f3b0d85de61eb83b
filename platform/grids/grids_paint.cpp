// The grid's paint loop: DrawCell once for every visible cell, fixed cells
// first, and the grid's colour beyond the last cell. With default drawing on
// the grid draws its classic look around the cells: lines first, then each
// cell's background, raised fixed cells and the focus rectangle.
#include <algorithm>
#include <vector>

#include "platform/grids/grids.h"

namespace {

// A fixed cell stands raised: highlight on its top and left, shadow on its
// bottom and right, on the sides that have fixed lines. Without the lines
// of one direction the edge reaches over their room, so the fixed cells of
// a row (or column) read as one raised band.
void DrawRaisedFixedCell(HDC DC, TRect Cell, TGridOptions Options, int ColLineWidth, int RowLineWidth) {
  UINT after = 0, before = 0;
  if (Options & goFixedVertLine) {
    after |= BF_RIGHT;
    before |= BF_LEFT;
  }
  if (Options & goFixedHorzLine) {
    after |= BF_BOTTOM;
    before |= BF_TOP;
  }
  if (!after) return;
  if (!(after & BF_RIGHT))
    Cell.right += ColLineWidth;
  else if (!(after & BF_BOTTOM))
    Cell.bottom += RowLineWidth;
  DrawEdge(DC, &Cell, BDR_RAISEDINNER, after);
  DrawEdge(DC, &Cell, BDR_RAISEDINNER, before);
}

}  // namespace

void TCustomGrid::Paint() {
  TCanvas* canvas = Canvas();
  const int cw = Extent(true), ch = Extent(false);
  TRect clip = canvas->GetClipRect();
  // The visible cells of one axis: fixed ones, then scrollable ones from the
  // first until the client area ends; hidden (zero-size) ones are skipped.
  auto visible = [this](bool horz, int ext, int lo, int hi) {
    std::vector<TGridSpan> spans;
    int lw = LineWidth(horz);
    Int64 p = 0;
    for (int i = 0; i < Fixed(horz) && p < ext; ++i) {
      int s = Size(horz, i);
      if (s > 0 && p + s > lo && p < hi) spans.push_back({i, static_cast<int>(p), s});
      p += s + lw;
    }
    p = FixedExtent(horz);
    for (int i = First(horz); i < Count(horz) && p < ext && p < hi; ++i) {
      int s = Size(horz, i);
      if (s > 0 && p + s > lo) spans.push_back({i, static_cast<int>(p), s});
      p += s + lw;
    }
    return spans;
  };
  const std::vector<TGridSpan> cols = visible(true, cw, clip.left, clip.right);
  const std::vector<TGridSpan> rows = visible(false, ch, clip.top, clip.bottom);
  const TGridRect sel = GetSelection();
  const bool active = IsActive();
  const bool editing = FEditorMode && FInplaceEdit && FInplaceEdit->Visible();
  const bool raised = FDefaultDrawing && GetCtl3D();

  if (FDefaultDrawing) PaintDefaults(cols, rows);
  for (const TGridSpan& r : rows) {
    for (const TGridSpan& c : cols) {
      TRect where(c.Start, r.Start, std::min(c.Start + c.Size, cw), std::min(r.Start + r.Size, ch));
      const TGridDrawState state = DrawStateOf(c.Index, r.Index, sel, active);
      const bool fixed = (state & gdFixed) != 0;
      if (FDefaultDrawing) {
        TColor back = (state & gdFixed) ? FFixedColor : (state & gdSelected) ? clHighlight : GetColor();
        canvas->GetBrush()->SetColor(back);
        canvas->GetFont()->Assign(GetFont());
        if (state & gdSelected) canvas->GetFont()->SetColor(clHighlightText);
        canvas->FillRect(where);
      }
      DrawCell(c.Index, r.Index, where, state);
      if (raised && fixed)
        DrawRaisedFixedCell(canvas->GetHandle(), TRect(c.Start, r.Start, c.Start + c.Size, r.Start + r.Size),
                            FOptions, LineWidth(true), LineWidth(false));
      if (FDefaultDrawing && (state & gdFocused) && !(FOptions & goRowSelect) && !editing)
        canvas->DrawFocusRect(where);
    }
  }

  // The area beyond the last cell is no cell's, whoever draws the cells:
  // rows and columns that went away must not stay on the screen there.
  const int gw = GetGridWidth(), gh = GetGridHeight();
  canvas->GetBrush()->SetStyle(bsSolid);
  canvas->GetBrush()->SetColor(GetColor());
  if (gw < cw) canvas->FillRect(TRect(gw, 0, cw, ch));
  if (gh < ch) canvas->FillRect(TRect(0, gh, std::min(gw, cw), ch));
  // A repaint while a border is dragged puts the XOR line back over the
  // fresh cells, so the next XOR still takes it away everywhere.
  if (FGridState == gsColSizing || FGridState == gsRowSizing) PaintSizingLine(canvas);
}

// The lines after each cell, drawn before the cells, area by area: black
// in the fixed rows and columns, silver between the other cells (grey on a
// silver grid, where silver would not show). A line whose option is off
// keeps its room in its area's background; those go first, so the lines
// that are on stay whole where the two cross.
void TCustomGrid::PaintDefaults(const std::vector<TGridSpan>& cols, const std::vector<TGridSpan>& rows) {
  TCanvas* canvas = Canvas();
  const int cw = Extent(true), ch = Extent(false);
  const int fx = static_cast<int>(std::min<Int64>(FixedExtent(true), cw));
  const int fy = static_cast<int>(std::min<Int64>(FixedExtent(false), ch));
  const TColor normalLine = ColorToRGB(GetColor()) == ColorToRGB(clSilver) ? clGray : clSilver;
  canvas->GetBrush()->SetStyle(bsSolid);
  for (bool fixedCols : {true, false}) {
    for (bool fixedRows : {true, false}) {
      const TRect area(fixedCols ? 0 : fx, fixedRows ? 0 : fy, fixedCols ? fx : cw, fixedRows ? fy : ch);
      if (area.left >= area.right || area.top >= area.bottom) continue;
      const bool fixed = fixedCols || fixedRows;
      const bool vertOn = FOptions & (fixed ? goFixedVertLine : goVertLine);
      const bool horzOn = FOptions & (fixed ? goFixedHorzLine : goHorzLine);
      for (bool drawOn : {false, true}) {
        canvas->GetBrush()->SetColor(drawOn ? (fixed ? clBlack : normalLine) : (fixed ? FFixedColor : GetColor()));
        for (bool horz : {true, false}) {
          const int lw = LineWidth(horz);
          if (lw == 0 || (horz ? vertOn : horzOn) != drawOn) continue;
          const bool fixedSpans = horz ? fixedCols : fixedRows;
          for (const TGridSpan& s : horz ? cols : rows) {
            if ((s.Index < Fixed(horz)) != fixedSpans) continue;
            const int at = s.Start + s.Size;
            canvas->FillRect(horz ? TRect(at, area.top, at + lw, area.bottom) : TRect(area.left, at, area.right, at + lw));
          }
        }
      }
    }
  }
}

TGridDrawState TCustomGrid::CellDrawState(int ACol, int ARow) { return DrawStateOf(ACol, ARow, GetSelection(), IsActive()); }

// The current cell shows the focus rather than the selection, unless the
// options ask for both or the grid is not active.
TGridDrawState TCustomGrid::DrawStateOf(int ACol, int ARow, const TGridRect& Sel, bool Active) const {
  if (ACol < FFixedCols || ARow < FFixedRows) return gdFixed;
  TGridDrawState state = 0;
  const bool current = ACol == FCurrent.X && ARow == FCurrent.Y;
  const bool inSel = ACol >= Sel.Left && ACol <= Sel.Right && ARow >= Sel.Top && ARow <= Sel.Bottom;
  const bool focusSelected = (FOptions & (goDrawFocusSelected | goRowSelect)) != 0;
  if (current && Active) state |= gdFocused;
  if (inSel && (focusSelected || !current || !Active)) state |= gdSelected;
  return state;
}

// The grid draws its focus while it or its editor has the focus.
bool TCustomGrid::IsActive() {
  if (!HandleAllocated()) return false;
  HWND focus = GetFocus();
  return focus == FHandle || (FInplaceEdit && FInplaceEdit->HandleAllocated() && focus == FInplaceEdit->Handle());
}
