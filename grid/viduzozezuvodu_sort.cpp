// Sorting the normal rows: by one column, by the sort-index list, inside the
// expanded nodes of a row tree, and back into the order before the first
// sort. Rows move whole through SortSwapRows; the partition compares against
// a copy of the pivot row kept in a scratch row past the last row.
#include <algorithm>
#include <cstddef>
#include <span>
#include <type_traits>
#include <typeinfo>
#include <unordered_map>

#include "grid/sortpartition.h"
#include "grid/viduzozezuvodu.h"
#include "platform/grids/gridstore_rows.h"

namespace {

const char* const SNoSortIndexes = "No indexes specified for indexed sort";

template <class F>
class TScopeExit {
public:
  explicit TScopeExit(F Fn) : FFn(std::move(Fn)) {}
  ~TScopeExit() { FFn(); }
  TScopeExit(const TScopeExit&) = delete;
  TScopeExit& operator=(const TScopeExit&) = delete;

private:
  F FFn;
};

// The in-cell control list keys its entries by real row, apart from the
// cells: a sort moves the cells (with the controls they hold) but not the
// list. Each listed control on a cell that moves notes its row's
// cross-reference entry before the sort and goes, after it, to where that
// entry went: one pass over the rows, however many exchanges were made.
class TControlsFollowRows {
public:
  // Column0Kept: the caller puts column 0 back after the sort (its cells
  // do not move).
  TControlsFollowRows(VIduZozezuVodu& G, const TSortXRefList& X, bool Column0Kept = false) : FGrid(G), FXRef(X) {
    const TControlList* L = G.GetControlList();
    // Without a cross-reference of these rows no exchange is traced.
    if (L->GetCount() == 0 || X.GetCount() != G.GetRowCount()) return;
    const TSortSettings* S = G.GetSortSettings();
    for (int i = 0; i < L->GetCount(); ++i) {
      const TControlItem* It = L->GetControl(i);
      // Only the sort column's cells move in a single-column sort.
      if (S->SingleColumn ? It->X != S->Column : It->X == 0 && Column0Kept) continue;
      if (It->Y < 0 || G.IsHiddenRow(It->Y)) continue;
      const int Row = G.RemapRow(It->Y);
      if (Row < X.GetCount()) FMoving.push_back({i, It->Control, X.GetInteger(Row)});
    }
  }
  // Also after a handler gave up halfway: the rows stay as far as they got.
  ~TControlsFollowRows() {
    if (FMoving.empty()) return;
    // Where each noted entry went, found in one pass over the rows.
    std::unordered_map<int, int> RowOf;
    for (const TMoving& M : FMoving) RowOf.emplace(M.Entry, -1);
    for (int Row = 0; Row < FXRef.GetCount(); ++Row)
      if (auto Found = RowOf.find(FXRef.GetInteger(Row)); Found != RowOf.end() && Found->second < 0)
        Found->second = Row;
    const TControlList* L = FGrid.GetControlList();
    for (const TMoving& M : FMoving) {
      // A handler may have changed the list meanwhile.
      if (M.Index >= L->GetCount() || L->GetControl(M.Index)->Control != M.Control) continue;
      if (const int Row = RowOf[M.Entry]; Row >= 0) L->GetControl(M.Index)->Y = FGrid.RemapRowInv(Row);
    }
    FGrid.CellControlsUpdate();
  }
  TControlsFollowRows(const TControlsFollowRows&) = delete;
  TControlsFollowRows& operator=(const TControlsFollowRows&) = delete;

private:
  struct TMoving {
    int Index;
    TControl* Control;
    int Entry;
  };
  VIduZozezuVodu& FGrid;
  const TSortXRefList& FXRef;
  std::vector<TMoving> FMoving;
};

}  // namespace

// ---- scratch frame --------------------------------------------------------------------------------

void VIduZozezuVodu::DetachRows(int FromRow, int ToRow) {
  // The objects belong to real rows (or to nobody any more): dropped, never freed.
  int Cols = std::max(GetAllColCount(), FSortCols);
  for (int r = FromRow; r <= ToRow; ++r)
    for (int c = 0; c < Cols; ++c) {
      FStore.SetObject(c, r, nullptr);
      FStore.SetCell(c, r, AnsiString());
    }
}

VIduZozezuVodu::TSortFrame VIduZozezuVodu::OpenSortFrame() {
  TSortFrame F{GetRowCount(), GetDisplayRowLimit(), FSortPivot, FSortCols};
  // The plain count: a footer row must not move for the scratch rows.
  SetRowCount(F.N + 3);
  // Rows past the count may still hold what a longer grid left there.
  DetachRows(F.N, F.N + 2);
  SetDisplayRowLimit(std::min(F.Limit, F.N));
  FSortPivot = F.N + 1;
  FSortCols = GetAllColCount();
  return F;
}

void VIduZozezuVodu::CloseSortFrame(const TSortFrame& F, bool Notify) {
  DetachRows(F.N, F.N + 2);
  if (Notify) CellsChanged(TGridRect{0, F.N, GetColCount() - 1, F.N + 2});
  SetRowCount(F.N);
  SetDisplayRowLimit(F.Limit);
  FSortPivot = F.Pivot;
  FSortCols = F.Cols;
}

std::vector<std::pair<AnsiString, TObject*>> VIduZozezuVodu::SaveSortColumn0() {
  std::vector<std::pair<AnsiString, TObject*>> Saved;
  if (!FSortSettings->NormalCellsOnly || GetFixedCols() <= 0) return Saved;
  int Rows = GetRowCount();
  Saved.reserve(static_cast<std::size_t>(Rows));
  for (int r = 0; r < Rows; ++r) Saved.emplace_back(FStore.GetCell(0, r), FStore.GetObject(0, r));
  return Saved;
}

void VIduZozezuVodu::RestoreSortColumn0(const std::vector<std::pair<AnsiString, TObject*>>& Saved) {
  int Rows = std::min(GetRowCount(), static_cast<int>(Saved.size()));
  for (int r = 0; r < Rows; ++r) {
    FStore.SetCell(0, r, Saved[static_cast<std::size_t>(r)].first);
    FStore.SetObject(0, r, Saved[static_cast<std::size_t>(r)].second);
  }
}

void VIduZozezuVodu::CopyPivotRow(int ARow) {
  const int P = FSortPivot;
  const bool Hook = static_cast<bool>(OnGetDisplText);
  const bool Virtual = FSortSettings->SortOnVirtualCells;
  // Shares the row's property objects; the scratch row never owns them.
  for (int c = 0; c < FSortCols; ++c) {
    if (Hook && Virtual)
      FStore.SetCell(c, P, GetCellEx(c, ARow));
    else
      FStore.SetCell(c, P, AnsiString(FStore.CellText(c, ARow)));
    FStore.SetObject(c, P, FStore.GetObject(c, ARow));
  }
}

// ---- partition sorts ------------------------------------------------------------------------------

void VIduZozezuVodu::QuickSortRows(int ACol, int ALeft, int ARight) {
  if (FSortPivot < 0) return;
  FSortFactor = FSortSettings->Direction == sdDescending ? -1 : 1;
  if (FSortKeyCol >= 0 || ALeft >= ARight || !SortKeysUsable(ACol)) {
    QuickSortRowsLoop(ACol, ALeft, ARight);
    return;
  }
  // A grid of a derived class may watch each swap: it gets them all, and
  // its keys hold no texts (a swap of its own may write the store).
  if (typeid(*this) != typeid(VIduZozezuVodu)) {
    FSortKeys.resize(static_cast<std::size_t>(ARight - ALeft + 1));
    for (int r = ALeft; r <= ARight; ++r) FSortKeys[static_cast<std::size_t>(r - ALeft)] = MakeSortKey(ACol, r);
    FSortKeyBase = ALeft;
    FSortKeyCol = ACol;
    TScopeExit Drop([this] {
      FSortKeyCol = -1;
      FSortKeys.clear();
    });
    QuickSortRowsLoop(ACol, ALeft, ARight);
    return;
  }
  // Otherwise the partition moves the digests, each with its row, while the
  // rows stay where they are, and the rows move once at the end. A column
  // without numbers for the automatic style needs no numbers in its
  // digests, which are then smaller.
  const int N = ARight - ALeft + 1;
  const bool Auto = FSortSettings->AutoFormat;
  // Work arrays of a million rows: mapped apart, for huge pages.
  TBigVector<sortkeys::TTextKey> Texts;
  TBigVector<TSortKey> Keys;
  Texts.reserve(static_cast<std::size_t>(N));
  for (int r = ALeft; r <= ARight; ++r) {
    if (!Keys.empty()) {
      Keys.push_back(MakeSortKey(ACol, r, true));
      continue;
    }
    const TSortKey K = MakeSortKey(ACol, r, true, false);
    if (Auto && (K.Flags & sortkeys::kNumeric)) {
      TBigVector<sortkeys::TTextKey>().swap(Texts);
      Keys.reserve(static_cast<std::size_t>(N));
      for (int q = ALeft; q <= r; ++q) Keys.push_back(MakeSortKey(ACol, q, true));
      continue;
    }
    Texts.push_back({K.Prefix, K.Text, K.Flags, K.Row});
  }
  auto Keyed = [&](const auto& A, const auto& B) {
    if constexpr (std::is_same_v<std::decay_t<decltype(A)>, TSortKey>)
      return CompareKeyed(ACol, A, A.Row, B, B.Row);
    else
      return CompareKeyed(ACol, TSortKey{A.Prefix, 0, A.Text, A.Flags, A.Row}, A.Row,
                          TSortKey{B.Prefix, 0, B.Text, B.Flags, B.Row}, B.Row);
  };
  auto Next = [&](const auto& A, const auto& B) { return CompareLine(ACol + 1, A.Row, B.Row); };
  const sortkeys::TRowOrder<decltype(Keyed), decltype(Next)> Order{Auto ? sortkeys::kBeyondText : 0u,
                                                                   !FSortSettings->IgnoreBlanks,
                                                                   FSortSettings->IgnoreCase,
                                                                   FSortSettings->Full && ACol <= FSortCols - 2,
                                                                   Keyed,
                                                                   Next};
  auto Run = [&](auto& K) {
    sortkeys::PartitionSort(K.data(), 0, N - 1, FSortFactor, Order);
    // The digests are read for the last time: their room takes the rows in
    // their new order (Rows[p]: the row that position ALeft + p takes; each
    // write lands on digests already read) and lends the rest to the moves.
    std::byte* const Room = reinterpret_cast<std::byte*>(K.data());
    int* const Rows = reinterpret_cast<int*>(Room);
    for (int p = 0; p < N; ++p) {
      const int R = K[static_cast<std::size_t>(p)].Row;
      Rows[p] = R;
    }
    const std::size_t Used = (static_cast<std::size_t>(N) * sizeof(int) + 15) / 16 * 16;
    const std::span<std::byte> Rest(Room + Used, K.size() * sizeof(K[0]) - Used);
    const std::span<const int> NewOrder(Rows, static_cast<std::size_t>(N));
    // The cross-reference takes the new order in one pass where it covers
    // the range, and so do the rows where nothing but their cells moves
    // with them; otherwise the rows follow along the cycles of the
    // permutation, at most N - 1 swaps.
    const bool Whole = ARight < FSortXRef->GetCount();
    if (Whole) {
      FSortXRef->Permute(ALeft, NewOrder, Rest);
      if (OnlyCellsMove(ALeft, ARight)) {
        FStore.PermuteRowCells(ALeft, NewOrder, Rest);
        if (FTrackedRow >= ALeft && FTrackedRow <= ARight)
          FTrackedRow = ALeft + static_cast<int>(std::find(Rows, Rows + N, FTrackedRow) - Rows);
        return;
      }
    }
    for (int Start = 0; Start < N; ++Start) {
      // Position Cur holds the row first at ALeft + Start until the cycle closes.
      int Cur = Start;
      for (int To = Rows[Cur] - ALeft; To != Start; To = Rows[Cur] - ALeft) {
        if (Whole)
          SortSwapRowData(ALeft + Cur, ALeft + To);
        else
          VIduZozezuVodu::SortSwapRows(ALeft + Cur, ALeft + To);
        Rows[Cur] = ALeft + Cur;
        Cur = To;
      }
      Rows[Cur] = ALeft + Cur;
    }
  };
  if (Keys.empty())
    Run(Texts);
  else
    Run(Keys);
}

void VIduZozezuVodu::QuickSortRowsLoop(int ACol, int ALeft, int ARight) {
  const int P = FSortPivot;
  const int F = FSortFactor;
  const bool Keyed = FSortKeyCol == ACol;
  const bool Full = FSortSettings->Full;
  auto Key = [this](int R) -> TSortKey& { return FSortKeys[static_cast<std::size_t>(R - FSortKeyBase)]; };
  // CompareLine, from the digests for the sort column where there are some.
  auto Line = [&](int R1, const TSortKey* K1, int R2, const TSortKey* K2) {
    if (!Keyed) return CompareLine(ACol, R1, R2);
    int Res = CompareKeyed(ACol, *K1, R1, *K2, R2);
    if (Res != 0 || !Full || ACol > FSortCols - 2) return Res;
    return CompareLine(ACol + 1, R1, R2);
  };
  // The comparison need not be antisymmetric (display hooks, handlers):
  // the scans stay inside the range whatever it answers.
  while (ALeft < ARight) {
    int i = ALeft, j = ARight;
    int M = ALeft + (ARight - ALeft) / 2;
    CopyPivotRow(M);
    if (Keyed) FPivotKey = Key(M);
    const TSortKey* PK = Keyed ? &FPivotKey : nullptr;
    do {
      while (i < ARight && Line(P, PK, i, Keyed ? &Key(i) : nullptr) == F) ++i;
      while (j > ALeft && Line(j, Keyed ? &Key(j) : nullptr, P, PK) == F) --j;
      if (i <= j) {
        if (i != j && Line(i, Keyed ? &Key(i) : nullptr, j, Keyed ? &Key(j) : nullptr) != 0) {
          SortSwapRows(i, j);
          if (Keyed) std::swap(Key(i), Key(j));
        }
        ++i;
        --j;
      }
    } while (i <= j);
    // The smaller part by recursion, the larger by the loop: the stack stays O(log n).
    if (j - ALeft < ARight - i) {
      if (ALeft < j) QuickSortRowsLoop(ACol, ALeft, j);
      ALeft = i;
    } else {
      if (i < ARight) QuickSortRowsLoop(ACol, i, ARight);
      ARight = j;
    }
  }
}

void VIduZozezuVodu::QuickSortRowsIndexed(int AIdx, int ALeft, int ARight) {
  if (FSortPivot < 0) return;
  const int P = FSortPivot;
  FSortFactor = FSortSettings->Direction == sdDescending ? -1 : 1;
  // The entries carry their own directions: 1 always means "sorts after".
  while (ALeft < ARight) {
    int i = ALeft, j = ARight;
    CopyPivotRow(ALeft + (ARight - ALeft) / 2);
    do {
      while (i < ARight && CompareLineIndexed(AIdx, P, i) == 1) ++i;
      while (j > ALeft && CompareLineIndexed(AIdx, j, P) == 1) --j;
      if (i <= j) {
        if (i != j) SortSwapRows(i, j);
        ++i;
        --j;
      }
    } while (i <= j);
    if (j - ALeft < ARight - i) {
      if (ALeft < j) QuickSortRowsIndexed(AIdx, ALeft, j);
      ALeft = i;
    } else {
      if (i < ARight) QuickSortRowsIndexed(AIdx, i, ARight);
      ARight = j;
    }
  }
}

void VIduZozezuVodu::QuickSortRowsRef(int ACol, int ALeft, int ARight) {
  ALeft = std::max(ALeft, 0);
  ARight = std::min(ARight, static_cast<int>(FSortRef.size()) - 1);
  while (ALeft < ARight) {
    int i = ALeft, j = ARight;
    const int Pivot = FSortRef[static_cast<std::size_t>(ALeft + (ARight - ALeft) / 2)];
    do {
      while (i < ARight && FSortRef[static_cast<std::size_t>(i)] < Pivot) ++i;
      while (j > ALeft && FSortRef[static_cast<std::size_t>(j)] > Pivot) --j;
      if (i <= j) {
        if (i != j && FSortRef[static_cast<std::size_t>(i)] != FSortRef[static_cast<std::size_t>(j)]) {
          SortSwapRows(i, j);
          std::swap(FSortRef[static_cast<std::size_t>(i)], FSortRef[static_cast<std::size_t>(j)]);
        }
        ++i;
        --j;
      }
    } while (i <= j);
    if (j - ALeft < ARight - i) {
      if (ALeft < j) QuickSortRowsRef(ACol, ALeft, j);
      ALeft = i;
    } else {
      if (i < ARight) QuickSortRowsRef(ACol, i, ARight);
      ARight = j;
    }
  }
}

// ---- entry points ---------------------------------------------------------------------------------

void VIduZozezuVodu::InitSortXRef() {
  FSortXRef->Identity(GetRowCount());
}

void VIduZozezuVodu::QSortFramed(bool Indexed, bool Grouped) {
  const bool Plain = !Indexed && !Grouped;
  auto Col0 = SaveSortColumn0();
  TControlsFollowRows Follow(*this, *FSortXRef, !Col0.empty());
  const int SavedTop = GetTopRow();
  BeginUpdate();
  TScopeExit Finally([&] {
    RestoreSortColumn0(Col0);
    if (FNavigation->KeepScrollOnSort) SetTopRow(std::min(SavedTop, GetRowCount() - 1));
    EndUpdate();
  });
  const int SavedRow = GetRow();
  const bool Move = FNavigation->MoveRowOnSort;
  TSortFrame F = OpenSortFrame();
  try {
    FTrackedRow = SavedRow;
    if (Move) SetRow(F.N);
    const int First = GetFixedRows(), Last = F.N - FFixedFooters - 1;
    if (Grouped) {
      int Level = -1;
      for (int r = First; r <= Last; ++r)
        if (IsNode(r)) Level = std::max(Level, GetNodeLevel(r));
      for (int r = First; r <= Last && Level >= 0; ++r) {
        if (!IsNode(r) || GetNodeState(r) || GetNodeLevel(r) != Level) continue;
        int Span = GetNodeSpan(r);
        if (Span <= 2) continue;
        int To = std::min(r + Span - 1, Last);
        if (Indexed)
          QuickSortIndexed(r + 1, To);
        else
          QuickSortRows(FSortSettings->Column, r + 1, To);
      }
    } else if (Indexed) {
      QuickSortRowsIndexed(0, First, Last);
    } else {
      QuickSortRows(FSortSettings->Column, First, Last);
    }
    if (!Plain || !FMouseActions->GetDisjunctRowSelect()) {
      if (Move) {
        SetRow(FTrackedRow);
        FLastRowUpdate = -1;
      } else {
        SetRow(SavedRow);
      }
    }
  } catch (...) {
    // A handler gave up halfway: the rows stay as far as they got, the
    // scratch rows go without freeing what they share with real rows.
    if (GetRow() >= F.N) SetRow(std::min(SavedRow, F.N - 1));
    CloseSortFrame(F, false);
    throw;
  }
  CloseSortFrame(F, !Plain);
  if (Plain && OnRowUpdate && !Move) OnRowUpdate(this, SavedRow, GetRow());
}

void VIduZozezuVodu::QSort() {
  if (FSortSettings->Column < 0) return;
  if (FSortXRef->GetCount() != GetRowCount()) InitSortXRef();
  FSortIndexes->Clear();
  QSortFramed(false, false);
}

void VIduZozezuVodu::QSortIndexed() {
  if (FSortXRef->GetCount() != GetRowCount()) InitSortXRef();
  if (FSortIndexes->GetCount() == 0) throw EDidAvovError(SNoSortIndexes);
  QSortFramed(true, false);
}

void VIduZozezuVodu::QSortGroupInt(bool Indexed) {
  if (FSortXRef->GetCount() != GetRowCount()) InitSortXRef();
  QSortFramed(Indexed, true);
}

void VIduZozezuVodu::QSortGroup() {
  if (FSortSettings->Column < 0) return;
  QSortGroupInt(false);
}

void VIduZozezuVodu::QSortGroupIndexed() {
  // Nothing to sort by: the partition would still exchange rows blindly.
  if (FSortIndexes->GetCount() == 0) return;
  QSortGroupInt(true);
}

void VIduZozezuVodu::QUnSort() {
  const int Rows = GetRowCount();
  // A cross-reference of another row count no longer describes these rows.
  if (FSortXRef->GetCount() != Rows) return;
  FSortRef.resize(static_cast<std::size_t>(Rows));
  for (int i = 0; i < Rows; ++i) FSortRef[static_cast<std::size_t>(i)] = FSortXRef->GetInteger(i);
  auto Col0 = SaveSortColumn0();
  TControlsFollowRows Follow(*this, *FSortXRef, !Col0.empty());
  BeginUpdate();
  const int SavedCols = FSortCols;
  FSortCols = GetAllColCount();
  TScopeExit Finally([&] {
    FSortCols = SavedCols;
    RestoreSortColumn0(Col0);
    FSortRef.clear();
    EndUpdate();
  });
  // Fixed rows too: they carry their own indices and stay.
  QuickSortRowsRef(0, 0, Rows - 1);
}

void VIduZozezuVodu::QuickSort(int ACol, int ALeft, int ARight) {
  ALeft = std::max(ALeft, 0);
  ARight = std::min(ARight, GetRowCount() - 1);
  TControlsFollowRows Follow(*this, *FSortXRef);
  TSortFrame F = OpenSortFrame();
  try {
    QuickSortRows(ACol, ALeft, ARight);
  } catch (...) {
    CloseSortFrame(F, false);
    throw;
  }
  CloseSortFrame(F, false);
}

void VIduZozezuVodu::QuickSortIndexed(int ALeft, int ARight) {
  if (FSortIndexes->GetCount() == 0) return;
  ALeft = std::max(ALeft, 0);
  ARight = std::min(ARight, GetRowCount() - 1);
  TControlsFollowRows Follow(*this, *FSortXRef);
  TSortFrame F = OpenSortFrame();
  try {
    QuickSortRowsIndexed(0, ALeft, ARight);
  } catch (...) {
    CloseSortFrame(F, false);
    throw;
  }
  CloseSortFrame(F, false);
}

void VIduZozezuVodu::Sort(int ACol, TSortDirection ADirection) {
  FSortSettings->Column = ACol;
  FSortSettings->Direction = ADirection;
  QSort();
}

void VIduZozezuVodu::SortByColumn(int ACol) {
  if (GetRowCount() < 2) return;
  FSortSettings->Column = ACol;
  QSort();
}

bool VIduZozezuVodu::SortLine(int ACol, int ARow1, int ARow2) {
  const int Cols = GetAllColCount();
  TControlsFollowRows Follow(*this, *FSortXRef);
  for (;;) {
    int Res = Compare(ACol, ARow1, ARow2, FSortSettings->Direction);
    if (Res == FSortFactor) {
      SortSwapRows(ARow1, ARow2);
      return true;
    }
    if (Res != 0 || ACol >= Cols - 1) return false;
    ++ACol;
  }
}
