// Column edits and the merging and splitting of runs of equal cells.
#include <algorithm>
#include <vector>

#include "grid/viduzozezuvodu.h"
#include "platform/rtl/sysutils.h"

// Walks every real column c while d counts the shown ones. A shown column takes its width from
// display index d, and a hidden one from FSavedWidths at its real index. For example, with columns
// 0..2 and column 1 hidden, the widths come from display 0, saved[1] and display 1.
VIduZozezuVodu::TColumnLayout VIduZozezuVodu::ReadColumnLayout() const {
  TColumnLayout L;
  for (int c = 0, d = 0; c < GetAllColCount(); ++c) {
    bool Vis = !IsHiddenColumn(c);
    L.Visible.push_back(Vis);
    L.Widths.push_back(Vis ? GetColWidths(d++) : FSavedWidths[static_cast<std::size_t>(c)]);
  }
  return L;
}

void VIduZozezuVodu::ApplyColumnLayout(const TColumnLayout& L) {
  const std::vector<int>& Widths = L.Widths;
  const std::vector<bool>& Visible = L.Visible;
  int Total = static_cast<int>(Visible.size());
  // Columns past the visibility table count as visible.
  int Hidden = 0;
  // The loop runs through MaxRemapCol inclusive. Entries at or past Total, and the MaxRemapCol
  // entry itself, are marked visible, so only real columns can add to the hidden count.
  for (int c = 0; c <= MaxRemapCol; ++c) {
    FVisibleCols[static_cast<std::size_t>(c)] = c >= Total || c >= MaxRemapCol || Visible[static_cast<std::size_t>(c)];
    if (!FVisibleCols[static_cast<std::size_t>(c)]) ++Hidden;
  }
  FHiddenCols = Hidden;
  // The display count is Total minus the hidden ones, but never below one. With every column
  // hidden the grid still keeps one display column.
  SetColCountEx(std::max(Total - Hidden, 1));
  // Hidden columns keep their width in FSavedWidths by real index. Shown columns set the width at
  // display index d, as long as d is still inside the display count.
  for (int c = 0, d = 0; c < Total; ++c) {
    int W = Widths[static_cast<std::size_t>(c)];
    if (IsHiddenColumn(c))
      FSavedWidths[static_cast<std::size_t>(c)] = W;
    else if (d < GetColCount())
      SetColWidths(d++, W);
  }
  Invalidate();
}

void VIduZozezuVodu::InsertCols(int ACol, int ACount) {
  int Total = GetAllColCount();
  if (ACount <= 0 || ACol < 0) return;
  // An insert past the end is clamped to Total, so it appends.
  ACol = std::min(ACol, Total);
  // Merged areas crossing the border at ACol are split first. This only happens for an insert
  // strictly inside the grid, where there is a column on both sides.
  if (GetPropertiesCreated() && ACol > 0 && ACol < Total) SplitAreasCrossing(ACol, 0, Total - 1, GetRowCount() - 1);
  // The layout is read before the store changes, so widths and visibility still line up by real
  // index. The new columns then enter it at ACol, shown and at the default width.
  TColumnLayout L = ReadColumnLayout();
  // Selected columns stay selected, not the columns moving onto their places.
  if (std::size_t D = static_cast<std::size_t>(RemapColInv(ACol)); D < FColSelectFlags.size())
    FColSelectFlags.insert(FColSelectFlags.begin() + static_cast<std::ptrdiff_t>(D), static_cast<std::size_t>(ACount), 0);
  int OldVisible = GetColCount();
  // The store is widened to all real columns so the insert works on real indices. It is then set
  // back, and ApplyColumnLayout sets the final display count.
  FStore.SetColCount(Total);
  FStore.InsertCols(ACol, ACount);
  FStore.SetColCount(OldVisible);
  L.Widths.insert(L.Widths.begin() + ACol, static_cast<std::size_t>(ACount), GetDefaultColWidth());
  L.Visible.insert(L.Visible.begin() + ACol, static_cast<std::size_t>(ACount), true);
  // Controls at or right of ACol move right with their cells.
  for (int i = 0; i < Controls()->GetCount(); ++i)
    if (TControlItem* It = Controls()->GetControl(i); It->X >= ACol) It->X += ACount;
  ApplyColumnLayout(L);
}

void VIduZozezuVodu::RemoveCols(int ACol, int ACount) {
  int Total = GetAllColCount();
  if (ACol < 0 || ACol >= Total || ACount <= 0) return;
  // The count is clamped to the columns that exist; for example, Total 5, ACol 3 and ACount 10
  // remove 2.
  ACount = std::min(ACount, Total - ACol);
  ClearCols(ACol, ACount);
  // The select flags of the shown columns that go leave with them.
  for (int c = ACol + ACount - 1; c >= ACol; --c)
    if (std::size_t D = static_cast<std::size_t>(RemapColInv(c)); !IsHiddenColumn(c) && D < FColSelectFlags.size())
      FColSelectFlags.erase(FColSelectFlags.begin() + static_cast<std::ptrdiff_t>(D));
  // The layout is read after the select flags are trimmed and before the store deletes, so it is
  // erased by the same real indices.
  TColumnLayout L = ReadColumnLayout();
  int OldVisible = GetColCount();
  FStore.SetColCount(Total);
  FStore.DeleteCols(ACol, ACount);
  FStore.SetColCount(OldVisible);
  L.Widths.erase(L.Widths.begin() + ACol, L.Widths.begin() + ACol + ACount);
  L.Visible.erase(L.Visible.begin() + ACol, L.Visible.begin() + ACol + ACount);
  // The loop runs backwards because RemoveControl(i) shifts the later entries. Controls inside the
  // removed range are hidden and dropped, and those past it move left.
  for (int i = Controls()->GetCount() - 1; i >= 0; --i) {
    TControlItem* It = Controls()->GetControl(i);
    if (It->X >= ACol + ACount) {
      It->X -= ACount;
    } else if (It->X >= ACol) {
      if (It->Control) It->Control->SetVisible(false);
      Controls()->RemoveControl(i);
      if (FCellControlCount > 0) --FCellControlCount;
    }
  }
  ApplyColumnLayout(L);
  // Notifiers hear of the removed span over all rows only after layout and controls match the new
  // columns.
  CellsChanged(TGridRect{ACol, 0, ACol + ACount, GetRowCount() - 1});
}

// Each row from the fixed rows down gets ACol1 text, separator and ACol2 text, trimmed; "a", " "
// and "" give "a". Then ACol2 goes.
void VIduZozezuVodu::MergeCols(int ACol1, int ACol2, const AnsiString& Separator) {
  for (int r = GetFixedRows(); r < GetRowCount(); ++r)
    SetCellEx(ACol1, r, Trim(GetCellEx(ACol1, r) + Separator + GetCellEx(ACol2, r)));
  RemoveCols(ACol2, 1);
}

// ---- merging and splitting runs -------------------------------------------------------------------

void VIduZozezuVodu::MergeColumnCells(int ACol, bool MainMerge) {
  // Footer rows are left out. A run grows while the next cell has the same text and either
  // MainMerge is set or RowSpanIdentical holds. Equal texts in rows 1..3 become one area three
  // cells high after any areas crossing it are split.
  int Last = GetRowCount() - FFixedFooters - 1;
  for (int r = GetFixedRows(); r <= Last;) {
    AnsiString Text = GetCellEx(ACol, r);
    int e = r;
    while (e < Last && GetCellEx(ACol, e + 1) == Text && (MainMerge || RowSpanIdentical(e, e + 1))) ++e;
    if (e > r) {
      SplitAreasCrossing(ACol, r, ACol, e);
      MergeCells(ACol, r, 1, e - r + 1);
    }
    r = e + 1;
  }
}

void VIduZozezuVodu::MergeRowCells(int ARow, bool MainMerge) {
  // Fixed right columns are left out; otherwise this works as MergeColumnCells does, across a row.
  int Last = GetColCount() - FFixedRightCols - 1;
  for (int c = GetFixedCols(); c <= Last;) {
    AnsiString Text = GetCellEx(c, ARow);
    int e = c;
    while (e < Last && GetCellEx(e + 1, ARow) == Text && (MainMerge || ColSpanIdentical(e, e + 1))) ++e;
    // A single cell stays as it is.
    if (e > c) {
      SplitAreasCrossing(c, ARow, e, ARow);
      MergeCells(c, ARow, e - c + 1, 1);
    }
    c = e + 1;
  }
}

void VIduZozezuVodu::SplitColumnCells(int ACol) {
  for (int r = 0; r <= GetRowCount() - FFixedFooters - 2;) {
    if (IsYMergedCell(ACol, r)) {
      // The area is read before SplitCells, since after the split the cell is no longer merged.
      // The scan resumes below the area's old bottom.
      TGridRect A = FullCell(ACol, r);
      SplitCells(ACol, r);
      r = A.Bottom + 1;
    } else {
      ++r;
    }
  }
}

void VIduZozezuVodu::SplitRowCells(int ARow) {
  for (int c = 0; c <= GetColCount() - FFixedRightCols - 2;) {
    if (IsMergedCell(c, ARow)) {
      // The area is read before splitting, and the scan resumes right of its old edge.
      TGridRect A = FullCell(c, ARow);
      SplitCells(c, ARow);
      c = A.Right + 1;
    } else {
      ++c;
    }
  }
}

void VIduZozezuVodu::SplitAllCells() {
  // Without created properties there is no merge data to split.
  if (!GetPropertiesCreated()) return;
  for (int r = 0; r < GetRowCount(); ++r)
    for (int c = 0; c < GetColCount(); ++c)
      if (IsMergedCell(c, r)) SplitCells(c, r);
}
