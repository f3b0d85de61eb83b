// Column widths and row heights kept in step with the user and the
// container: the stretched column, columns scaled with the grid, all columns
// or rows scaled with the one the mouse sized, the grid following its form,
// and the selection parked outside the grid.
#include <cmath>

#include "grid/footerpanel.h"
#include "grid/grideditors.h"
#include "grid/htmlhint.h"
#include "grid/searchpanel.h"
#include "grid/viduzozezuvodu.h"
#include "platform/forms/forms.h"

namespace {

// True while the component is loading or reading its properties from a stream.
bool Loading(const TComponent* C) { return (C->GetComponentState() & (csLoading | csReading)) != 0; }

// Halves go to the even neighbour.
int RoundEven(double V) { return static_cast<int>(std::nearbyint(V)); }

}  // namespace

void VIduZozezuVodu::StretchColumn(int ACol) {
  if ((GetComponentState() & csLoading) || GetDestroying()) return;
  // An empty grid turns -1 into -1, which passes the range check and then leaves at the count
  // test.
  if (ACol == -1) ACol = GetColCount() - 1;
  // Below -1 is as far out of range as past the last column.
  if (ACol >= GetColCount() || ACol < -1) throw Exception("Stretch column index out of range");
  if (GetColCount() == 0 || !FColumnSize->GetStretch() || Stretching) return;
  // SetColWidths reports back through ColWidthsChanged, which calls this method again; the flag
  // stops that nested call and is cleared even when an exception passes through.
  Stretching = true;
  try {
    const int CW = GetClientWidth();
    if (GetColCount() == 1) {
      SetColWidths(ACol, CW);
    } else {
      int Others = 0;
      for (int c = 0; c < GetColCount(); ++c)
        if (c != ACol) Others += GetColWidths(c);
      // A client width of 500 with other columns of 120 and 130 gives the stretched column 500 -
      // 250 - 1 = 249. When the others fill the width, the column falls back to the default width,
      // but only while the view is scrolled fully left.
      if (Others < CW) SetColWidths(ACol, CW - Others - 1);
      else if (GetLeftCol() == GetFixedCols()) SetColWidths(ACol, GetDefaultColWidth());
    }
  } catch (...) {
    Stretching = false;
    throw;
  }
  Stretching = false;
  if (GetColCount() > 1 && FFloatingFooter->GetVisible() && FFooterPanel) {
    // Setting the alignment to none and then back to bottom makes the footer panel lay itself out
    // again against the new widths.
    FFooterPanel->SetAlign(alNone);
    FFooterPanel->SetAlign(alBottom);
  }
}

void VIduZozezuVodu::UpdateColSize(int ACol, int& AWidth) {
  if (OnUpdateColumnSize) OnUpdateColumnSize(this, ACol, AWidth);
}

void VIduZozezuVodu::UpdateAutoColSize(int ACol, int& AWidth) {
  if (OnUpdateColumnSize) OnUpdateColumnSize(this, ACol, AWidth);
}

void VIduZozezuVodu::UpdateColHeaders() {}

// WMSize scales from this snapshot, not from the current widths, so repeated resizes do not
// compound their truncation.
void VIduZozezuVodu::InitOrigColSizes() {
  OrigColWidths.Clear();
  for (int c = 0; c < GetColCount(); ++c) OrigColWidths.Add(GetColWidths(c));
  OrigGridWidth = GetWidth();
}

void VIduZozezuVodu::SizeChanged(int OldColCount, int OldRowCount) {
  if (!GetParent() || Loading(this)) return;
  if (FColumnSize->GetStretch()) StretchColumn(FColumnSize->StretchColumn);
  TBaseGrid::SizeChanged(OldColCount, OldRowCount);
  // No flat scroll bars here: the standard bars follow the platform's rules.
  UpdateVScrollBar();
}

void VIduZozezuVodu::ColWidthsChanged() {
  if (!Stretching) StretchColumn(FColumnSize->StretchColumn);
  if ((GetComponentState() & csDesigning) && FSizingHint) FSizingHint->ReleaseHandle();
  TBaseGrid::ColWidthsChanged();
  ColWidthsTouched = true;
  const int SC = SizingCell.Col;
  const bool Valid = SC >= 0 && SC < GetColCount();
  // When AllColumnSize is on, every non-fixed column scales by the mouse-sized column's new-to-old
  // ratio. Sizing it from 100 to 150 gives 1.5, so a 65 becomes 97.5 and rounds to 98. The flag is
  // cleared meanwhile so the inner notification skips this branch.
  if (ColSizedByMouse && Valid && FMouseActions->AllColumnSize && SizingCell.Width > 0) {
    ColSizedByMouse = false;
    const double Ratio = static_cast<double>(GetColWidths(SC)) / SizingCell.Width;
    // Into the store directly, then one notification: no pass per column.
    for (int c = GetFixedCols(); c < GetColCount(); ++c)
      if (c != SC) FStore.SetColWidth(c, RoundEven(GetColWidths(c) * Ratio));
    TBaseGrid::ColWidthsChanged();
    ColSizedByMouse = true;
  }
  if (ColSizedByMouse && Valid) {
    if (OnEndColumnSize) OnEndColumnSize(this, SC);
    int W = GetColWidths(SC);
    UpdateColSize(SC, W);
    // A width changed by the handler is applied with the flag cleared, so the nested notification
    // fires no second end event.
    if (W != GetColWidths(SC)) {
      ColSizedByMouse = false;
      SetColWidths(SC, W);
    }
  }
  if (ColSizedByMouse) SizingCell = TSizingCell{};
  if (EditActive && ActiveEditControl) {
    const TRect R = CellRect(GetCol(), GetRow());
    ActiveEditControl->SetBounds(R.left, R.top, R.Width(), R.Height());
    if (auto* P = dynamic_cast<TGridDatePicker*>(ActiveEditControl)) FitDateEditor(P, GetClientWidth());
  }
  ColSizedByMouse = false;
  if (HasCheckBox(RemapCol(GetCol()), GetRow()) && GetInplaceEditor()) HideEditor();
  UpdateFooter();
  CellControlsUpdate();
  if (FColumnSize->GetStretch() && GetScrollProportional()) UpdateVScroller();
}

void VIduZozezuVodu::RowHeightsChanged() {
  if ((GetComponentState() & csDesigning) && FSizingHint) FSizingHint->ReleaseHandle();
  TBaseGrid::RowHeightsChanged();
  const int SR = SizingCell.Row;
  const bool Valid = SR >= 0 && SR < GetRowCount();
  // The same scaling for rows: a row sized from 20 to 30 makes a 15 become 22.5, which rounds to
  // the even 22. Fixed rows keep their heights.
  if (RowSizedByMouse && Valid && FMouseActions->AllRowSize && SizingCell.Height > 0) {
    RowSizedByMouse = false;
    const double Ratio = static_cast<double>(GetRowHeights(SR)) / SizingCell.Height;
    // A million rows: one pass over the store, then one notification.
    for (int r = GetFixedRows(); r < GetRowCount(); ++r)
      if (r != SR) FStore.SetRowHeight(r, RoundEven(GetRowHeights(r) * Ratio));
    TBaseGrid::RowHeightsChanged();
    RowSizedByMouse = true;
  }
  if (RowSizedByMouse && Valid) {
    if (OnEndRowSize) OnEndRowSize(this, SR);
    SizingCell = TSizingCell{};
  }
  RowSizedByMouse = false;
  if (HasCheckBox(RemapCol(GetCol()), GetRow()) && GetInplaceEditor()) HideEditor();
  CellControlsUpdate();
}

void VIduZozezuVodu::WMSize(TMessage& Msg) {
  if (FSearchPanel && FSearchPanel->GetVisible()) {
    FSearchPanel->SetAlign(alNone);
    FSearchPanel->SetAlign(alBottom);
  }
  if (!FColumnSize) {
    TBaseGrid::Dispatch(Msg);
    return;
  }
  // The low word of LParam carries the new width.
  const int NewWidth = static_cast<int>(Msg.LParamLo());
  if (OrigGridWidth > 0 && FColumnSize->SynchWithGrid) {
    HideInplaceEdit();
    // With a single border, 2 is added to the new width: with OrigGridWidth 400, a new width of
    // 598 gives a factor of 600 / 400 = 1.5, and a column that was 80 becomes 120, truncated.
    // Columns past the snapshot keep their widths.
    const double Factor =
        GetBorderStyle() == bsSingle ? (NewWidth + 2.0) / OrigGridWidth : static_cast<double>(NewWidth) / OrigGridWidth;
    int From = 0, To = GetColCount() - 1;
    if (FColumnSize->SynchNormalCellsOnly) {
      From = GetFixedCols();
      To = GetColCount() - GetFixedRightCols() - 1;
    }
    for (int c = From; c <= To; ++c)
      if (c < OrigColWidths.GetCount()) SetColWidths(c, static_cast<int>(OrigColWidths.GetInteger(c) * Factor));
  }
  bool Stretched = false;
  const TScrollBarAlways Always = GetScrollBarAlways();
  // The stretch is only tried when the horizontal bar is not forced, and only when the other
  // columns are narrower than the grid's full width.
  if (FColumnSize->GetStretch() && (Always == saNone || Always == saVert) && GetColCount() > 0) {
    int S = FColumnSize->StretchColumn;
    if (S == -1) S = GetColCount() - 1;
    int Others = 0;
    for (int c = 0; c < GetColCount(); ++c)
      if (c != S) Others += GetColWidths(c);
    if (Others < GetWidth() && S >= 0 && S < GetColCount()) {
      StretchColumn(FColumnSize->StretchColumn);
      Stretched = true;
    }
  }
  // The platform's bookkeeping (bounds, alignment, OnResize) runs either way:
  // skipping it would leave the grid's size behind its window's.
  TBaseGrid::Dispatch(Msg);
  if (Stretched && Always == saNone) return;
  // Without a stretch, both scroll bars are updated; the flag stops a resize caused by that update
  // from doing it again.
  if (!Stretched && !WMSizeRunning) {
    WMSizeRunning = true;
    UpdateVScrollBar();
    UpdateHScrollBar();
    WMSizeRunning = false;
  }
}

void VIduZozezuVodu::ChainFormResize() {
  auto* Form = dynamic_cast<TCustomForm*>(GetOwner());
  if (!Form || (GetComponentState() & csDesigning)) return;
  // The form's own handler and its size are saved; GridResize forwards to that handler and
  // measures the form's growth from that size.
  ChainedFormResize = Form->OnResize;
  FormPrevWidth = Form->GetWidth();
  FormPrevHeight = Form->GetHeight();
  // The link dies with the grid: the form then calls the handler it had.
  FFormResizeLink = std::make_shared<bool>(true);
  std::weak_ptr<bool> Link = FFormResizeLink;
  TNotifyEvent Chained = ChainedFormResize;
  Form->OnResize = [this, Link, Chained](TObject* Sender) {
    if (auto L = Link.lock(); L && *L) GridResize(Sender);
    else if (Chained) Chained(Sender);
  };
}

void VIduZozezuVodu::UnchainFormResize() {
  // The form keeps the installed handler, which from then on only forwards to the one it replaced.
  if (FFormResizeLink) *FFormResizeLink = false;
  FFormResizeLink.reset();
}

void VIduZozezuVodu::GridResize(TObject* Sender) {
  if ((GetComponentState() & csDesigning) || GetDestroying()) return;
  if (auto* Form = dynamic_cast<TCustomForm*>(Sender); Form && FSizeWithForm) {
    // The grid grows by as much as the form did since the last recorded size: a form going from
    // 800 to 900 wide takes a 500-wide grid to 600. The recorded size only moves when both results
    // are positive.
    const int W = Form->GetWidth() + GetWidth() - FormPrevWidth;
    const int H = Form->GetHeight() + GetHeight() - FormPrevHeight;
    if (W > 0 && H > 0) {
      SetWidth(W);
      SetHeight(H);
      FormPrevWidth = Form->GetWidth();
      FormPrevHeight = Form->GetHeight();
    }
  }
  if (ChainedFormResize) try {
      ChainedFormResize(Sender);
    } catch (...) {
      // The form's own handler does not stop the grid's resizing.
    }
  StretchColumn(FColumnSize->StretchColumn);
}

// The selection goes just past the last cell, where no cell shows it.
void VIduZozezuVodu::HideSelection() {
  SavedSelection = GetSelection();
  ParkSelection();
  FSelectionHidden = true;
}

void VIduZozezuVodu::UnHideSelection() {
  FSelectionHidden = false;
  Invalidate();
  const TGridRect S = SavedSelection;
  // The saved selection comes back when its top-left cell still exists, with its far edges
  // clamped: rows 5 to 9 in a 7-row grid become rows 5 to 6.
  if (S.Top >= 0 && S.Left >= 0 && S.Top < GetRowCount() && S.Left < GetColCount()) {
    TGridRect N = S;
    N.Bottom = std::min(N.Bottom, GetRowCount() - 1);
    N.Right = std::min(N.Right, GetColCount() - 1);
    SetSelection(N);
    return;
  }
  // Otherwise the first normal cell is selected, or cell 0 when the Always flag is set and every
  // row or column is fixed. A grid with no rows or columns ends with nothing selected.
  int R = FFixedRowAlways && GetFixedRows() >= GetRowCount() ? 0 : GetFixedRows();
  int C = FFixedColAlways && GetFixedCols() >= GetColCount() ? 0 : GetFixedCols();
  // A grid without normal cells keeps its last cell selected.
  R = std::min(R, GetRowCount() - 1);
  C = std::min(C, GetColCount() - 1);
  if (R < 0 || C < 0) return;
  TGridRect N;
  N.Left = N.Right = C;
  N.Top = N.Bottom = R;
  SetSelection(N);
}
