// The disjunct row and column selection, the modified-row flags and the
// small repaint operations the whole grid uses.
#include <algorithm>
#include <cstdint>
#include <span>
#include <vector>

#include "grid/searchfooter.h"
#include "grid/searchpanel.h"
#include "grid/viduzozezuvodu.h"
#include "platform/windows/winuser.h"

namespace {

// The order of A and B does not matter: Between(5, 8, 3) is true, as the range is taken as 3 to 8
// with both ends included.
bool Between(int V, int A, int B) { return V >= std::min(A, B) && V <= std::max(A, B); }

template <class Flags>
void Grow(Flags& F, int Size) {
  // Only ever grows, filling new entries with 0; a list already as long as Size or longer is left
  // as it is.
  if (F.size() < static_cast<std::size_t>(Size)) F.resize(static_cast<std::size_t>(Size), 0);
}

// The entries of the ascending list Rows that the flags hold.
std::span<const int> Held(const TGapList<char>& Flags, std::span<const int> Rows) {
  // Rows must be ascending. lower_bound finds how many entries lie below the flags' size. For
  // example, with 10 flags and Rows {2, 7, 12}, the result is {2, 7}, so erasing never reaches
  // past the flags.
  return Rows.first(static_cast<std::size_t>(
      std::lower_bound(Rows.begin(), Rows.end(), static_cast<int>(Flags.size())) - Rows.begin()));
}

// The new index of an old one once rows are put in at the positions Pos:
// the rows put in before it are those with Pos[k] - k <= Old, a prefix as
// Pos[k] - k never falls.
int OpenedIndex(int Old, std::span<const int> Pos) {
  // Binary search for the count of inserted rows before Old. Pos holds ascending final positions.
  // For Pos {1, 3}, Pos[k] - k is {1, 2}, so old 0 stays at 0, old 1 becomes 2 and old 2 becomes
  // 4.
  std::size_t Lo = 0, Hi = Pos.size();
  while (Lo < Hi) {
    const std::size_t Mid = (Lo + Hi) / 2;
    if (Pos[Mid] - static_cast<int>(Mid) <= Old)
      Lo = Mid + 1;
    else
      Hi = Mid;
  }
  return Old + static_cast<int>(Lo);
}

}  // namespace

// ---- range selection ----------------------------------------------------------------------------

void VIduZozezuVodu::SetSelectionEx(const TGridRect& Value) {
  SetSelection(Value);
  // Row 0 and column 0 are repainted in full, beyond the selection itself.
  if (FActiveCellShow) {
    RepaintRow(0);
    RepaintCol(0);
  }
}

void VIduZozezuVodu::SelectRange(int FromCol, int ToCol, int FromRow, int ToRow) {
  SetRowEx(ToRow);
  SetCol(ToCol);
  // The rectangle is stored as given, after the current cell has moved to its To corner. A From
  // past To is not reordered here.
  SetSelection(TGridRect{FromCol, FromRow, ToCol, ToRow});
}

// ---- disjunct rows ------------------------------------------------------------------------------

static void CheckRowIndex(int ARow, int Limit) {
  // Limit is exclusive; a bad index throws instead of reading past the flags.
  if (ARow < 0 || ARow >= Limit) throw EDidAvovError("Invalid row accessed");
}

bool VIduZozezuVodu::GetRowSelect(int ARow) {
  CheckRowIndex(ARow, GetAllRowCount());
  if (FMouseActions->GetDisjunctRowSelect()) {
    // Reading grows the flags too, so even a query can lengthen FRowSelectFlags with zeros.
    Grow(FRowSelectFlags, ARow + 1);
    return FRowSelectFlags[static_cast<std::size_t>(ARow)] != 0;
  }
  TGridRect S = GetSelection();
  // Outside disjunct mode, a row counts as selected when it lies inside the selection's rows.
  return Between(ARow, S.Top, S.Bottom);
}

void VIduZozezuVodu::SetRowSelect(int ARow, bool Value) {
  CheckRowIndex(ARow, GetAllRowCount());
  bool Allow = true;
  // The handler can veto the change by clearing Allow, and then nothing is repainted or stored.
  if (OnRowDisjunctSelect) OnRowDisjunctSelect(this, ARow, Value, Allow);
  if (!Allow) return;
  Grow(FRowSelectFlags, ARow + 1);
  char& F = FRowSelectFlags[static_cast<std::size_t>(ARow)];
  // The flag and membership of the list go together.
  if (Value && !F) {
    RepaintRow(ARow);
    F = 1;
    // SelectedRows() applies any pending renumbering before the add, so the new row joins a list
    // that is already in current numbering. Because the flag test comes first, a row is never
    // listed twice.
    SelectedRows()->Add(ARow);
  } else if (!Value && F) {
    RepaintRow(ARow);
    F = 0;
    SelectedRows()->DeleteValue(ARow);
  }
  // Fires after every allowed call, even one that changed nothing.
  if (OnRowDisjunctSelected) OnRowDisjunctSelected(this, ARow);
}

void VIduZozezuVodu::SelectRows(int RowIndex, int RCount) {
  if (!FMouseActions->GetDisjunctRowSelect()) {
    // An RCount of 0 gives Bottom = RowIndex - 1, a rectangle with no rows.
    SetSelection(TGridRect{GetFixedColsEx(), RowIndex, GetColCount() - 1, RowIndex + RCount - 1});
    return;
  }
  for (int i = RowIndex; i < RowIndex + RCount; ++i) {
    // With persistent selection, the displayed index is mapped to the real row. Rows at or past
    // GetRowCount are skipped, but a negative index reaches SetRowSelect and throws.
    int R = FMouseActions->RowSelectPersistent ? RemapRowInv(i) : i;
    if (R < GetRowCount()) SetRowSelect(R, true);
  }
}

void VIduZozezuVodu::UnSelectRows(int RowIndex, int RCount) {
  // The range selection is not shrunk here; only disjunct flags are cleared.
  if (!FMouseActions->GetDisjunctRowSelect()) return;
  for (int i = RowIndex; i < RowIndex + RCount; ++i) {
    int R = FMouseActions->RowSelectPersistent ? RemapRowInv(i) : i;
    if (R < GetRowCount()) SetRowSelect(R, false);
  }
}

void VIduZozezuVodu::ClearRowSelect() {
  for (std::size_t i = 0; i < FRowSelectFlags.size(); ++i)
    if (FRowSelectFlags[i]) {
      // Only rows that were set get repainted.
      RepaintRow(static_cast<int>(i));
      FRowSelectFlags[i] = 0;
    }
  FSelectedRows->Clear();
  // The pending removals are dropped as well, since no listed row is left for them to renumber.
  FSelectedRowsOut.clear();
}

void VIduZozezuVodu::SelectToRowSelect(bool All) {
  TGridRect S = GetSelection();
  for (int r = GetFixedRowsEx(); r < GetRowCount(); ++r) {
    bool In = Between(r, S.Top, S.Bottom);
    // With All, rows outside the selection are cleared; without it, they are left as they are.
    if (!All && !In) continue;
    SetRowSelect(FMouseActions->RowSelectPersistent ? RemapRowInv(r) : r, In);
  }
}

int VIduZozezuVodu::GetRowSelectCount() {
  if (FMouseActions->GetDisjunctRowSelect()) {
    // Flags past the row count, left over from earlier growth, are not counted.
    auto N = std::min<std::size_t>(static_cast<std::size_t>(GetAllRowCount()), FRowSelectFlags.size());
    int Count = 0;
    for (std::size_t i = 0; i < N; ++i) Count += FRowSelectFlags[i] == 1;
    return Count;
  }
  TGridRect S = GetSelection();
  // Top and Bottom may come in either order: 7 and 3 give 5 rows.
  return std::abs(S.Bottom - S.Top) + 1;
}

bool VIduZozezuVodu::RowFlagAt(int ARow) {
  return GetRowSelect(FMouseActions->RowSelectPersistent ? RemapRowInv(ARow) : ARow);
}

void VIduZozezuVodu::DropRowFlags(std::span<const int> Rows, std::span<const int> SelectRows) {
  // Flags are erased at the removed rows' positions, which shifts the rows below them up.
  FRowSelectFlags.EraseSorted(Held(FRowSelectFlags, SelectRows));
  // The list is renumbered when next read, once for a run of removals
  // walking up the grid: rows below every row noted keep their numbers.
  if (FSelectedRows->GetCount() > 0 && !SelectRows.empty()) {
    // The new batch reaches the lowest row noted so far, so its numbers are already in the shrunk
    // numbering. The pending removals are applied first. For example, noted {9, 5} plus {2, 3} are
    // just appended, giving {9, 5, 3, 2}, but {4, 6} forces a renumbering first.
    if (!FSelectedRowsOut.empty() && SelectRows.back() >= FSelectedRowsOut.back()) SelectedRows();
    FSelectedRowsOut.insert(FSelectedRowsOut.end(), SelectRows.rbegin(), SelectRows.rend());
  }
  // Modified flags follow Rows, not SelectRows, so they are dropped even when selection is
  // persistent.
  FModifiedRows.EraseSorted(Held(FModifiedRows, Rows));
}

TIntList* VIduZozezuVodu::SelectedRows() const {
  // Everything in FSelectedRowsOut is in one numbering and in descending order, so reversing it
  // gives an ascending list to search.
  if (FSelectedRowsOut.empty()) return FSelectedRows;
  std::vector<int> Out(FSelectedRowsOut.rbegin(), FSelectedRowsOut.rend());
  FSelectedRowsOut.clear();
  std::vector<int> Kept;
  for (int i = 0; i < FSelectedRows->GetCount(); ++i) {
    int R = FSelectedRows->GetInteger(i);
    auto It = std::lower_bound(Out.begin(), Out.end(), R);
    if (It != Out.end() && *It == R) continue;
    // Each kept row moves up by the number of removed rows below it. For the list {2, 6, 9} with
    // removals {5, 6}, 2 stays, 6 goes and 9 becomes 7.
    Kept.push_back(R - static_cast<int>(It - Out.begin()));
  }
  FSelectedRows->Clear();
  for (int R : Kept) FSelectedRows->Add(R);
  return FSelectedRows;
}

void VIduZozezuVodu::HideRowFlags(std::span<const int> Rows, std::vector<char>& Marks) {
  Marks.clear();
  if (!FModifiedRows.empty()) {
    // Marks are read before the flags are dropped, one per row in Rows, so that ShowRowFlags can
    // put them back. They stay empty when no row is modified.
    Marks.resize(Rows.size());
    for (std::size_t i = 0; i < Rows.size(); ++i) Marks[i] = GetRowModified(Rows[i]);
  }
  // There is nothing to drop: no modified flags, and selection flags are either absent or kept by
  // real row.
  if (FModifiedRows.empty() && (FMouseActions->RowSelectPersistent || FRowSelectFlags.empty())) return;
  // Hiding changes no real index: flags kept by real row stay.
  DropRowFlags(Rows, FMouseActions->RowSelectPersistent ? std::span<const int>() : Rows);
}

void VIduZozezuVodu::ShowRowFlags(std::span<const int> Pos, const std::vector<char>& Marks) {
  if (Pos.empty()) return;
  const bool AnyMark = std::find(Marks.begin(), Marks.end(), 1) != Marks.end();
  // When the list ends at or before the first insert position and no mark is set, inserting would
  // shift nothing held, so this step is skipped.
  if (AnyMark || FModifiedRows.size() > static_cast<std::size_t>(Pos.front())) {
    FModifiedRows.InsertSorted(Pos, 0);
    // Past the old entries the list reaches as far as the last mark set.
    const std::size_t N = std::min(Pos.size(), Marks.size());
    for (std::size_t p = N; p-- > 0;)
      if (Marks[p]) {
        // Growing to the last set mark lets the writes below land inside the list.
        Grow(FModifiedRows, Pos[p] + 1);
        break;
      }
    for (std::size_t p = 0; p < N; ++p)
      if (Marks[p]) FModifiedRows[static_cast<std::size_t>(Pos[p])] = 1;
  }
  // Flags by displayed row make room for the rows shown, which come back
  // unselected.
  if (FMouseActions->RowSelectPersistent) return;
  FRowSelectFlags.InsertSorted(Pos, 0);
  // Pending removals are applied first, so OpenedIndex maps indices that are current.
  TIntList* Selected = SelectedRows();
  if (Selected->GetCount() > 0) {
    std::vector<int> Kept;
    for (int i = 0; i < Selected->GetCount(); ++i) Kept.push_back(OpenedIndex(Selected->GetInteger(i), Pos));
    Selected->Clear();
    for (int R : Kept) Selected->Add(R);
  }
}

// ---- disjunct columns ---------------------------------------------------------------------------

static void CheckColIndex(int ACol, int Limit) {
  if (ACol < 0 || ACol >= Limit) throw EDidAvovError("Invalid column accessed");
}

bool VIduZozezuVodu::GetColSelect(int ACol) {
  CheckColIndex(ACol, GetColCount());
  // As with rows, reading grows the column flags.
  Grow(FColSelectFlags, ACol + 1);
  return FColSelectFlags[static_cast<std::size_t>(ACol)] != 0;
}

void VIduZozezuVodu::SetColSelect(int ACol, bool Value) {
  CheckColIndex(ACol, GetColCount());
  Grow(FColSelectFlags, ACol + 1);
  char& F = FColSelectFlags[static_cast<std::size_t>(ACol)];
  // A repaint happens only when the flag changes.
  if (static_cast<bool>(F) != Value) RepaintCol(ACol);
  F = Value ? 1 : 0;
}

void VIduZozezuVodu::SelectCols(int ColIndex, int CCount) {
  if (!FMouseActions->GetDisjunctColSelect()) {
    // The selection spans from the first non-fixed row to the last row. The disjunct loop below
    // stops at the last column.
    SetSelection(TGridRect{ColIndex, GetFixedRowsEx(), ColIndex + CCount - 1, GetRowCount() - 1});
    return;
  }
  for (int i = ColIndex; i < ColIndex + CCount && i < GetColCount(); ++i) SetColSelect(i, true);
}

void VIduZozezuVodu::UnSelectCols(int ColIndex, int CCount) {
  if (!FMouseActions->GetDisjunctColSelect()) return;
  for (int i = ColIndex; i < ColIndex + CCount && i < GetColCount(); ++i) SetColSelect(i, false);
}

void VIduZozezuVodu::ClearColSelect() {
  for (std::size_t i = 0; i < FColSelectFlags.size(); ++i)
    if (FColSelectFlags[i]) {
      RepaintCol(static_cast<int>(i));
      FColSelectFlags[i] = 0;
    }
}

void VIduZozezuVodu::SelectToColSelect(bool All) {
  TGridRect S = GetSelection();
  for (int c = GetFixedColsEx(); c < GetColCount(); ++c) {
    bool In = Between(c, S.Left, S.Right);
    if (All || In) SetColSelect(c, In);
  }
}

int VIduZozezuVodu::GetColSelectCount() {
  if (FMouseActions->GetDisjunctColSelect())
    return static_cast<int>(std::count(FColSelectFlags.begin(), FColSelectFlags.end(), 1));
  TGridRect S = GetSelection();
  // For example, Left 2 and Right 4 count 3 columns.
  return S.Right - S.Left + 1;
}

// ---- modified rows ------------------------------------------------------------------------------

bool VIduZozezuVodu::GetRowModified(int ARow) const {
  // An index out of range reads as unmodified; the list is not grown here, which keeps the method
  // const.
  return ARow >= 0 && static_cast<std::size_t>(ARow) < FModifiedRows.size() &&
         FModifiedRows[static_cast<std::size_t>(ARow)] == 1;
}

void VIduZozezuVodu::SetRowModified(int ARow, bool Value) {
  if (ARow < 0) return;
  Grow(FModifiedRows, ARow + 1);
  FModifiedRows[static_cast<std::size_t>(ARow)] = Value ? 1 : 0;
  // Only column 0 of the row is repainted.
  RepaintCell(0, ARow);
}

// The marks hidden rows took with them, items and held rows alike.
template <class Fn>
static void ForHiddenMarks(TGridItems* Hidden, Fn Visit) {
  for (int i = 0; i < Hidden->MadeCount(); ++i) {
    TGridItem* It = Hidden->MadeItem(i);
    bool M = It->GetModified();
    // Visit may change the mark; it is written back to the item or held row it came from.
    Visit(M);
    It->SetModified(M);
  }
  for (std::uint32_t n = 0; n < Hidden->HeldCount(); ++n) {
    THeldRow& H = Hidden->Held(n);
    // Held rows that are not live are skipped.
    if (!H.Live) continue;
    bool M = H.Modified;
    Visit(M);
    H.Modified = M;
  }
}

// Hidden rows count too: they bring their marks back.
int VIduZozezuVodu::ModifiedRowCount() const {
  int N = 0;
  for (std::size_t i = 0; i < FModifiedRows.size(); ++i) N += FModifiedRows[i] == 1;
  ForHiddenMarks(FHiddenRows, [&N](bool& M) { N += M; });
  return N;
}

void VIduZozezuVodu::ClearModifiedRows() {
  FModifiedRows.clear();
  // Hidden rows lose their marks too, so showing them later brings back none.
  ForHiddenMarks(FHiddenRows, [](bool& M) { M = false; });
  Invalidate();
}

// ---- repaints -----------------------------------------------------------------------------------

void VIduZozezuVodu::RepaintCell(int ACol, int ARow) {
  // Cells out of range, or a window without a handle, are ignored. TRUE erases the background.
  if (!HandleAllocated() || ACol < 0 || ARow < 0 || ACol >= GetColCount() || ARow >= GetRowCount()) return;
  TRect R = CellRect(ACol, ARow);
  InvalidateRect(GetHandle(), &R, TRUE);
}

void VIduZozezuVodu::RepaintRow(int ARow) {
  if (!HandleAllocated()) return;
  if (ARow < 0 || ARow >= GetRowCount() || GetColCount() == 0) return;
  // The column after the last visible one, or the last column.
  TRect A = CellRect(ColInView(), ARow);
  // For example, LeftCol 3 and 5 visible columns give column 8; with 7 columns in all, it is
  // clamped to column 6.
  TRect B = CellRect(std::min(GetLeftCol() + GetVisibleColCount(), GetColCount() - 1), ARow);
  TRect R(A.left, A.top, B.right, A.bottom);
  InvalidateRect(GetHandle(), &R, FALSE);
}

void VIduZozezuVodu::RepaintCol(int ACol) {
  if (!HandleAllocated()) return;
  if (ACol < 0 || ACol >= GetColCount() || GetRowCount() == 0) return;
  // The column is repainted from the top row to the row after the last visible one, clamped to the
  // last row.
  TRect A = CellRect(ACol, GetTopRow()), B = CellRect(ACol, std::min(GetTopRow() + GetVisibleRowCount(), GetRowCount() - 1));
  TRect R(A.left, A.top, A.right, B.bottom);
  InvalidateRect(GetHandle(), &R, FALSE);
}

void VIduZozezuVodu::RepaintRect(const TGridRect& G) {
  if (G.Left < 0 || G.Top < 0 || G.Right < 0 || G.Bottom < 0) return;
  // A rectangle reaching past the grid repaints the whole control.
  if (G.Right >= GetColCount() || G.Bottom >= GetRowCount()) {
    Invalidate();
    return;
  }
  TRect A = CellRect(G.Left, G.Top), B = CellRect(G.Right, G.Bottom);
  // An empty corner rectangle means that cell is out of view, so the whole control is repainted
  // instead.
  if (IsRectEmpty(&A) || IsRectEmpty(&B) || !HandleAllocated()) {
    Invalidate();
    return;
  }
  TRect R;
  UnionRect(&R, &A, &B);
  InvalidateRect(GetHandle(), &R, TRUE);
}

void VIduZozezuVodu::UpdateActiveCells(int ACol1, int ARow1, int ACol2, int ARow2) {
  if (GetFixedRows() > 0) {
    // Both columns are repainted in the last fixed row, and both rows in the last fixed column.
    RepaintCell(ACol1, GetFixedRows() - 1);
    RepaintCell(ACol2, GetFixedRows() - 1);
  }
  if (GetFixedCols() > 0) {
    RepaintCell(GetFixedCols() - 1, ARow1);
    RepaintCell(GetFixedCols() - 1, ARow2);
  }
}

// The lowest bottom the last row may have while the search panel shows:
// its bottom line may sit 2 pixels under the panel.
int VIduZozezuVodu::SearchPanelLimit() {
  // For example, a client height of 400 with a 30-pixel panel gives 372.
  return GetClientHeight() - (FSearchPanel ? FSearchPanel->GetHeight() : 0) + 2;
}

bool VIduZozezuVodu::IsScrolledToLastRow() {
  if (!FSearchFooter->GetVisible() || GetRowCount() == 0) return false;
  // The last row cannot show while the visible rows end before it.
  if (GetTopRow() + GetVisibleRowCount() < GetRowCount() - 1) return false;
  return CellRect(GetCol(), GetRowCount() - 1).bottom <= SearchPanelLimit();
}

void VIduZozezuVodu::ScrollToLastRow() {
  if (!FSearchFooter->GetVisible()) return;
  const int Last = GetRowCount() - 1;
  // A last row out of view has no bottom to keep clear (CellRect gives its
  // bare size): the grid scrolls only a last row that shows.
  while (Last >= 0 && CellRect(GetCol(), Last).bottom > SearchPanelLimit() && GetTopRow() < Last) {
    const int Top = GetTopRow();
    // Past the last full page: the rows below the last one are the panel's.
    SetTopRowPastLastPage(Top + 1);
    // The top row has stopped moving, so the loop ends instead of spinning.
    if (GetTopRow() == Top) break;
  }
}

void VIduZozezuVodu::SwapCells(TPoint A, TPoint B) {
  // Both the text and the object are swapped. When A equals B, the cell is left as it was.
  AnsiString T = GetGridCell(A.x, A.y);
  SetGridCell(A.x, A.y, GetGridCell(B.x, B.y));
  SetGridCell(B.x, B.y, T);
  TObject* O = GetGridObject(A.x, A.y);
  SetGridObject(A.x, A.y, GetGridObject(B.x, B.y));
  SetGridObject(B.x, B.y, O);
}
