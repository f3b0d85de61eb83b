// Fitting column widths and row heights to the cells, fitting the columns
// into the control's width, rows of a number of text lines, and the veto of
// interactive sizing.
#include <algorithm>
#include <cmath>
#include <vector>

#include "grid/radoriz.h"
#include "grid/updatebracket.h"
#include "grid/viduzozezuvodu.h"

namespace {

// The canvas measurements are made on: a small bitmap of the grid's, so
// that no window is needed.
TCanvas* MeasureCanvas(TBitmap*& MB) {
  // Creates the measuring bitmap only on first use and keeps it in MB, so later calls reuse the
  // same 1×1 bitmap and its canvas.
  if (!MB) {
    MB = new TBitmap;
    MB->SetSize(1, 1);
  }
  return MB->GetCanvas();
}

// These cell types take the default row height in SizeToHeight, whatever their text.
bool IsCheckType(TCellType T) {
  return T == ctCheckBox || T == ctDataCheckBox || T == ctVirtCheckBox || T == ctRadioButton;
}

}  // namespace

// Turning it on fits every non-fixed column at once with 10 extra pixels each; turning it off only
// stores the flag.
void VIduZozezuVodu::SetAutoSize(bool Value) {
  FAutoSize = Value;
  if (Value) AutoSizeColumns(false, 10);
}

void VIduZozezuVodu::SetIntegralHeight(bool Value) {
  FIntegralHeight = Value;
  // Reapplying the current bounds gives SetBounds the chance to adjust the height to the new
  // setting.
  SetBounds(GetLeft(), GetTop(), GetWidth(), GetHeight());
}

void VIduZozezuVodu::SetMeasureFont(int ACol, int ARow) {
  TCanvas* C = MeasureCanvas(FTextPaint.MeasureBitmap);
  // A cell in a fixed row or a fixed column is measured with the fixed font; GetCellColor can then
  // change the brush and font for that one cell.
  bool Fixed = ACol < GetFixedCols() || ARow < GetFixedRows();
  C->GetFont()->Assign(Fixed ? FFixedFont.get() : GetFont());
  GetCellColor(ACol, ARow, 0, C->GetBrush(), C->GetFont());
}

int VIduZozezuVodu::LimitedColWidth(int Value) const { return CheckLimits(Value, FMinAutoColWidth, FMaxAutoColWidth); }

int VIduZozezuVodu::LimitedRowHeight(int Value) const {
  return CheckLimits(Value, FMinAutoRowHeight, FMaxAutoRowHeight);
}

void VIduZozezuVodu::AutoSizeCells(bool IncludeFixed, int ExtraX, int ExtraY) {
  // The bracket lives until the method returns, so it spans every width and height change below.
  TUpdateBracket<VIduZozezuVodu> U(this);
  const int FirstCol = IncludeFixed ? 0 : GetFixedCols();
  const int FirstRow = IncludeFixed ? 0 : GetFixedRows();
  const TPoint XY = FXYOffset;
  for (int i = FirstCol; i < GetColCount(); ++i) {
    const int R = RemapCol(i);
    // With GrowOnly the current width is the floor; otherwise the first measured cell always sets
    // the width, because any need above 0 wins.
    int W = FAutoSizeGrowOnly ? GetColWidths(i) : 0;
    for (int j = FirstRow; j < GetRowCount(); ++j) {
      SetMeasureFont(i, j);
      const TPoint G = GetCellGraphicSize(i, j);
      const TSize T = GetCellTextSizeInt(R, i, j, false, false);
      const int NeedW = T.cx + G.x + ExtraX + XY.x;
      const int NeedH = T.cy + G.y + ExtraY + XY.y;
      // Merged cells are skipped in the direction they span. Widths and heights only ever rise
      // here, and only to the clamped value.
      if (!IsXMergedCell(R, j) && NeedW > W) {
        int L = LimitedColWidth(NeedW);
        if (L > W) {
          SetColWidths(i, L);
          W = L;
        }
      }
      if (!IsYMergedCell(R, j) && NeedH > GetRowHeights(j)) {
        int L = LimitedRowHeight(NeedH);
        if (L > GetRowHeights(j)) SetRowHeights(j, L);
      }
    }
  }
}

void VIduZozezuVodu::AutoSizeColumns(bool IncludeFixed, int Extra) {
  for (int i = IncludeFixed ? 0 : GetFixedCols(); i < GetColCount(); ++i) {
    AutoSizeCol(i);
    // Extra is added after the fit and clamped again, so a column at the maximum auto width stays
    // there.
    if (Extra != 0) SetColWidths(i, LimitedColWidth(GetColWidths(i) + Extra));
  }
}

void VIduZozezuVodu::AutoSizeCol(int ACol) { SizeToWidth(ACol, FAutoSizeGrowOnly); }

void VIduZozezuVodu::SizeToWidth(int ACol, bool GrowOnly) {
  const int R = RemapCol(ACol);
  const int LW = GetGridLineWidth();
  const TPoint XY = FXYOffset;
  const bool Combos = FControlLook->GetDropDownAlwaysVisible();
  int Widest = 0;
  for (int Row = 0; Row < GetRowCount(); ++Row) {
    if (IsXMergedCell(R, Row)) continue;
    const TPoint G = GetCellGraphicSize(R, Row);
    int W = G.x + GetCellTextSizeInt(R, ACol, Row, false, false).cx;
    if (Combos && HasCombo(ACol, Row)) W += 16;
    // A full-width graphic gives W = G.x - 2*LW - XY.x - 2, so the width below becomes exactly
    // G.x; for example G.x 80 gives a width of 80.
    if (TCellGraphic* CG = GetCellGraphic(R, Row); CG && CG->CellHAlign == haFull) W = G.x - 2 * LW - XY.x - 2;
    Widest = std::max(Widest, W);
  }
  int Width = 2 * LW + Widest + XY.x + 2;
  if (!GrowOnly || Width > GetColWidths(ACol)) {
    UpdateAutoColSize(ACol, Width);
    SetColWidths(ACol, LimitedColWidth(Width));
  }
}

void VIduZozezuVodu::AutoSizeRows(bool IncludeFixed, int Extra) {
  // An empty grid returns before any export notification is sent.
  if (GetRowCount() == 0) return;
  ExportNotification(esExportStart, -1);
  for (int r = IncludeFixed ? 0 : GetFixedRows(); r < GetRowCount(); ++r) {
    ExportNotification(esExportNewRow, r);
    // With word wrap each row is measured cell by cell; otherwise it gets its largest line count
    // times the line height.
    if (GetWordWrapEx()) {
      AutoSizeRow(r, 0);
      if (Extra != 0) SetRowHeights(r, LimitedRowHeight(GetRowHeights(r) + Extra));
    } else {
      SizeToLines(r, MaxLinesInRow(r), Extra);
    }
  }
  UpdateScrollBars();
  ExportNotification(esExportDone, -1);
}

void VIduZozezuVodu::AutoSizeRow(int ARow, int Extra) {
  SizeToHeight(ARow, FAutoSizeGrowOnly);
  if (Extra != 0) SetRowHeights(ARow, LimitedRowHeight(GetRowHeights(ARow) + Extra));
}

void VIduZozezuVodu::SizeToHeight(int ARow, bool GrowOnly) {
  // Resizing while typing is tracked only when every row is visible, the editor is open and the
  // FSizeWhileTyping height flag is set.
  const bool Typing =
      GetVisibleRowCount() == GetRowCount() && GetEditorMode() && FSizeWhileTyping && FSizeWhileTyping->Height;
  const int DRH = GetDefaultRowHeight();
  int Highest = 0;
  for (int i = 0; i < GetColCount(); ++i) {
    const int R = RemapCol(i);
    if (IsYMergedCell(R, ARow) || IsIgnoredColumn(i)) continue;
    int H;
    // The non-base part of a merged cell adds no height.
    if (IsMergedNonBaseCell(R, ARow)) {
      H = 0;
    } else if (IsCheckType(GetCellType(R, ARow))) {
      H = DRH;
    } else {
      int TH = GetCellTextSizeInt(R, i, ARow, GetWordWrapEx(), false).cy;
      int GH = GetCellGraphicSize(R, ARow).y;
      if (TCellGraphic* CG = GetCellGraphic(R, ARow)) {
        // A full-height graphic adds nothing next to text, and the default row height when the
        // cell has no text.
        if (CG->CellVAlign == vaFull) GH = TH != 0 ? 0 : DRH;
        // A data or virtual check box that has a graphic drops its text height, so the row fits
        // the box.
        if ((CG->CellType == ctDataCheckBox || CG->CellType == ctVirtCheckBox) && GH > 0) TH = 0;
      }
      H = TH + GH;
    }
    Highest = std::max(Highest, H);
  }
  int Height = 2 * GetGridLineWidth() + Highest + FXYOffset.y;
  if (!GrowOnly || Height > GetRowHeights(ARow)) SetRowHeights(ARow, LimitedRowHeight(Height));
  // When the new height leaves rows out of view, the editor is shown again with the caret after
  // the last character.
  if (Typing && GetVisibleRowCount() != GetRowCount()) {
    ShowEditor();
    if (TInplaceEdit* Ed = GetInplaceEditor()) Ed->SetSelStart(static_cast<int>(Ed->GetText().size()));
  }
}

void VIduZozezuVodu::SizeToLines(int ARow, int Lines, int Extra) {
  SetMeasureFont(GetFixedCols(), ARow);
  // "gh" covers the ascender and the descender. Each line gets an eighth more: with H 16 a line is
  // 18, so 3 lines and Extra 4 give 58.
  const int H = MeasureCanvas(FTextPaint.MeasureBitmap)->TextHeight("gh");
  SetRowHeights(ARow, LimitedRowHeight(Extra + Lines * (H + H / 8)));
}

void VIduZozezuVodu::AutoFitColumns(bool IncludeFixed) {
  const int Cols = GetColCount();
  // Empty grids return; a single column then takes the whole width less the scroll bar and 5
  // pixels.
  if (Cols <= 0) return;
  int S = 0;
  // The vertical scroll bar's width is taken off when it is always shown, or when scroll bars are
  // on and rows run beyond the visible ones.
  if (FScrollBarAlways == saVert ||
      (GetScrollBars() != ssNone && GetVisibleRowCount() + GetFixedRows() < GetRowCount()))
    S = GetSystemMetrics(SM_CXVSCROLL);
  int B = 0;
  if (GetBorderStyle() == bsSingle) B = GetCtl3D() ? 4 : 2;
  if (Cols <= 1) {
    SetColWidths(0, GetWidth() - S - 5);
    return;
  }
  const int FR = GetFixedRightCols();
  int From = 0, To = Cols - 1, A = GetWidth();
  // Leaving fixed columns out keeps their widths and subtracts them from the space being shared.
  if (!IncludeFixed) {
    From = GetFixedCols();
    To = Cols - FR - 1;
    for (int c = 0; c < From; ++c) A -= GetColWidths(c);
    for (int c = To + 1; c < Cols; ++c) A -= GetColWidths(c);
  }
  if (To < From) return;
  int L = 0;
  if (GetOptions() & goVertLine) L = GetGridLineWidth() * (Cols - GetFixedCols() - FR);
  if ((GetOptions() & goFixedVertLine) && IncludeFixed) L += GetFixedCols() + FR;
  long long Sum = 0;
  for (int c = From; c <= To; ++c) Sum += GetColWidths(c);
  // When every width is 0 nothing is scaled; only the leftover below is handed out.
  if (Sum > 0) {
    // F scales the columns to the free space. For widths 50 and 100 with 300 free, F is 2, T is
    // 300, and the columns become 100 and 200.
    const double F = static_cast<double>(A - S - B - L) / static_cast<double>(Sum);
    double T = 0;
    for (int c = From; c <= To; ++c) T += std::nearbyint(GetColWidths(c) * F);
    // Halves to the even integer, as nearbyint rounds by default.
    std::vector<int> W;
    for (int c = From; c <= To; ++c)
      W.push_back(static_cast<int>(std::nearbyint(GetColWidths(c) * T / static_cast<double>(Sum))));
    for (int c = From; c <= To; ++c) SetColWidths(c, W[static_cast<std::size_t>(c - From)]);
  }
  int Now = 0;
  for (int c = From; c <= To; ++c) Now += GetColWidths(c);
  int Rest = A - (Now + S + B);
  const int N = To - From + 1;
  // Leftover space is spread evenly when there is more than one pixel per column, and the
  // remainder goes to the widest column. Rest 7 over 3 columns gives each 2, and the widest gets 1
  // more.
  if (N < Rest && N > 1) {
    for (int c = From; c <= To; ++c) SetColWidths(c, GetColWidths(c) + Rest / N);
    Rest %= N;
  }
  int Widest = From;
  for (int c = From + 1; c <= To; ++c)
    if (GetColWidths(c) > GetColWidths(Widest)) Widest = c;
  SetColWidths(Widest, GetColWidths(Widest) + Rest);
}

void VIduZozezuVodu::CalcSizingState(int X, int Y, TGridState& State, int& Index, int& SizingPos, int& SizingOfs,
                                     TGridDrawInfo& FixedInfo) {
  TStringGrid::CalcSizingState(X, Y, State, Index, SizingPos, SizingOfs, FixedInfo);
  int C = 0, R = 0;
  // The probe 6 pixels to the left lands in the column whose right edge is being dragged; only
  // drags in the fixed rows ask OnColumnSize.
  MouseToCell(X - 6, Y, C, R);
  if (R < GetFixedRows() && C >= 0 && OnColumnSize) {
    bool Allow = true;
    OnColumnSize(this, C, Allow);
    // A handler that clears Allow turns the drag back into normal mouse handling.
    if (!Allow) State = gsNormal;
  }
  // Rows are probed 6 pixels up in the same way, and only drags in the fixed columns ask
  // OnRowSize.
  MouseToCell(X, Y - 6, C, R);
  if (C < GetFixedCols() && OnRowSize) {
    bool Allow = true;
    OnRowSize(this, R, Allow);
    if (!Allow) State = gsNormal;
  }
}

void VIduZozezuVodu::CellTextChange(int ACol, int ARow) {
  if (!HasAutoRangeScrollBar(ACol, ARow)) return;
  TScrollProp P = GetScrollProp(ACol, ARow);
  // The cell's scroll bar shows one row height per page over the full text height.
  P.PageSize = GetRowHeights(ARow);
  P.Range = GetCellTextSize(ACol, ARow, true, true).cy;
  SetScrollProp(ACol, ARow, P);
}
