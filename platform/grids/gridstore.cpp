#include "platform/grids/gridstore.h"

#include <algorithm>

#include "platform/grids/gridstore_strings.h"

const char* const SGridIndexOutOfRange = "Grid index out of range";

void RaiseGridIndexError() { throw EListError(SGridIndexOutOfRange); }

namespace {

void CheckCount(int Value, int Max) {
  if (Value < 0 || Value > Max) RaiseGridIndexError();
}

// Index within 0 .. Limit - 1.
void CheckIndex(int Index, int Limit) {
  if (Index < 0 || Index >= Limit) RaiseGridIndexError();
}

}  // namespace

TGridStore::TGridStore(int AColCount, int ARowCount, int ADefaultColWidth, int ADefaultRowHeight)
    : FColCount(0),
      FRowCount(0),
      FColExtent(0),
      FRowExtent(0),
      FColWidths(ADefaultColWidth),
      FRowHeights(ADefaultRowHeight) {
  SetColCount(AColCount);
  SetRowCount(ARowCount);
}

TGridStore::~TGridStore() { ReleaseRows(0, FRows.size()); }

void TGridStore::ReleaseRows(std::size_t From, std::size_t To) {
  for (std::size_t r = From; r < To && r < FRows.size(); ++r) FArena.Release(FRows[r]);
}

// ---- counts ----------------------------------------------------------------

void TGridStore::SetColCount(int Value) {
  CheckCount(Value, MaxColCount);
  if (Value < FColCount) FColWidths.Truncate(Value);
  FColCount = Value;
  FColExtent = std::max(FColExtent, Value);
}

void TGridStore::SetRowCount(int Value) {
  CheckCount(Value, MaxRowCount);
  if (Value < FRowCount) FRowHeights.Truncate(Value);
  FRowCount = Value;
  FRowExtent = std::max(FRowExtent, Value);
}

// ---- cells -----------------------------------------------------------------

const TGridRow* TGridStore::FindCell(int ACol, int ARow, std::size_t& ASlot) const {
  CheckCell(ACol, ARow);
  auto r = static_cast<std::size_t>(ARow);
  if (r >= FRows.size()) return nullptr;
  const TGridRow& row = FRows[r];
  ASlot = Slot(ACol);
  return ASlot < row.Size ? &row : nullptr;
}

TGridRow& TGridStore::TouchCell(int ACol, int ARow, std::size_t& ASlot) {
  CheckCell(ACol, ARow);
  // A cell written past the extent is kept there, unseen until a count
  // reaches it: the extent grows to hold it.
  FColExtent = std::max(FColExtent, ACol + 1);
  FRowExtent = std::max(FRowExtent, ARow + 1);
  auto r = static_cast<std::size_t>(ARow);
  if (r >= FRows.size()) {
    // Room for every row up to the extent at once (only what is written is
    // touched), so a fill never copies the rows; a huge extent, or one
    // raised step by step while rows are written, grows by doubling.
    if (r >= FRows.capacity()) {
      const auto extent = static_cast<std::size_t>(FRowExtent);
      const std::size_t doubled = std::max(r + 1, FRows.capacity() * 2);
      FRows.reserve(extent <= (std::size_t{1} << 24) ? std::max(extent, std::min(doubled, extent * 2)) : doubled);
    }
    FRows.resize(r + 1);
  }
  TGridRow& row = FRows[r];
  const std::size_t slot = ASlot = Slot(ACol);
  if (slot >= row.Size) {
    if (slot >= row.Capacity) {
      // A new row first written at its left takes room for the current
      // columns at once (up to a cap, for very wide sparse grids): one
      // allocation per row while a grid is filled. A row first written
      // further right (one column of check boxes or pictures) takes room up
      // to that cell only, so a column of a million rows does not zero a
      // whole grid's width of cells. Beyond that a row grows by doubling up
      // to its full width, and by an eighth at least: a grid widened one
      // column per field (a long CSV record, a wide paste) then copies the
      // row a few dozen times, not once per column.
      const std::size_t width = std::max(FColMap.size(), static_cast<std::size_t>(FColExtent));
      const std::size_t held = row.Capacity;
      const std::size_t want =
          held != 0  ? std::min<std::size_t>(std::max(std::min(held * 2, width), held + held / 8), MaxColCount)
          : slot == 0 ? std::min<std::size_t>(static_cast<std::size_t>(FColCount), 32)
                      : slot + 1;
      FArena.Reserve(row, static_cast<std::uint32_t>(std::max(slot + 1, want)));
    }
    FArena.Extend(row, static_cast<std::uint32_t>(slot + 1));
  }
  return row;
}

AnsiString TGridStore::GetCell(int ACol, int ARow) const { return AnsiString(CellText(ACol, ARow)); }

std::string_view TGridStore::CellText(int ACol, int ARow) const {
  std::size_t slot = 0;
  const TGridRow* row = FindCell(ACol, ARow, slot);
  return row ? row->Cells[slot].View() : std::string_view();
}

TGridStore::TRowReader TGridStore::ReadRow(int ARow) const {
  CheckIndex(ARow, MaxRowCount);
  TRowReader reader;
  reader.FStore = this;
  const auto r = static_cast<std::size_t>(ARow);
  if (r < FRows.size()) reader.FRow = &FRows[r];
  return reader;
}

void TGridStore::SetCell(int ACol, int ARow, const AnsiString& Value) {
  std::size_t slot = 0;
  // An empty text needs no storage where there is none yet.
  if (Value.empty() && !FindCell(ACol, ARow, slot)) return;
  TouchCell(ACol, ARow, slot).Cells[slot].Assign(Value);
}

TObject* TGridStore::GetObject(int ACol, int ARow) const {
  std::size_t slot = 0;
  const TGridRow* row = FindCell(ACol, ARow, slot);
  return row ? row->ObjectAt(slot) : nullptr;
}

void TGridStore::SetObject(int ACol, int ARow, TObject* Value) {
  std::size_t slot = 0;
  if (!Value) {
    // Clearing a slot the row never made changes nothing.
    const TGridRow* row = FindCell(ACol, ARow, slot);
    if (row && row->Objects) FRows[static_cast<std::size_t>(ARow)].Objects[slot] = nullptr;
    return;
  }
  TGridRow& row = TouchCell(ACol, ARow, slot);
  FArena.AddObjects(row);
  row.Objects[slot] = Value;
}

std::vector<TGridStore::TCellObject> TGridStore::ObjectsIn(int ACol1, int ARow1, int ACol2, int ARow2) const {
  std::vector<TCellObject> found;
  ACol1 = std::max(ACol1, 0);
  ARow1 = std::max(ARow1, 0);
  ACol2 = std::min(ACol2, FColExtent - 1);
  ARow2 = std::min({ARow2, FRowExtent - 1, static_cast<int>(FRows.size()) - 1});
  if (ACol1 > ACol2 || ARow1 > ARow2) return found;
  // Slot -> column: the inverse of the map, the identity beyond it.
  std::vector<int> colOf(FColMap.size());
  for (std::size_t c = 0; c < FColMap.size(); ++c) colOf[static_cast<std::size_t>(FColMap[c])] = static_cast<int>(c);
  for (int r = ARow1; r <= ARow2; ++r) {
    const TGridRow& row = FRows[static_cast<std::size_t>(r)];
    if (!row.Objects) continue;
    for (std::size_t slot = 0; slot < row.Size; ++slot) {
      TObject* object = row.Objects[slot];
      if (!object) continue;
      int col = slot < colOf.size() ? colOf[slot] : static_cast<int>(slot);
      if (col >= ACol1 && col <= ACol2) found.push_back(TCellObject{col, r, object});
    }
  }
  return found;
}

// ---- views -----------------------------------------------------------------

TStrings* TGridStore::Rows(int ARow) {
  CheckIndex(ARow, FRowExtent);
  auto& view = FRowViews[ARow];
  if (!view) view = std::make_unique<TGridStrings>(this, TGridStrings::gkRow, ARow);
  return view.get();
}

TStrings* TGridStore::Cols(int ACol) {
  CheckIndex(ACol, FColExtent);
  auto& view = FColViews[ACol];
  if (!view) view = std::make_unique<TGridStrings>(this, TGridStrings::gkCol, ACol);
  return view.get();
}

// ---- whole rows and columns --------------------------------------------------

void TGridStore::MapColumns(std::size_t Count) {
  // Extend the map with the identity: those slots are the columns' own.
  for (std::size_t c = FColMap.size(); c < Count; ++c) FColMap.push_back(static_cast<int>(c));
}

void TGridStore::MoveRow(int FromIndex, int ToIndex, bool WithSize) {
  CheckIndex(FromIndex, FRowCount);
  CheckIndex(ToIndex, FRowCount);
  if (FromIndex == ToIndex) return;
  auto lo = static_cast<std::size_t>(std::min(FromIndex, ToIndex));
  auto hi = static_cast<std::size_t>(std::max(FromIndex, ToIndex));
  if (lo < FRows.size()) {
    if (hi >= FRows.size()) FRows.resize(hi + 1);
    const TGridRow moved = FRows[static_cast<std::size_t>(FromIndex)];
    if (FromIndex < ToIndex)
      for (std::size_t r = lo; r < hi; ++r) FRows[r] = FRows[r + 1];
    else
      for (std::size_t r = hi; r > lo; --r) FRows[r] = FRows[r - 1];
    FRows[static_cast<std::size_t>(ToIndex)] = moved;
  }
  if (WithSize) FRowHeights.Move(FromIndex, ToIndex);
}

void TGridStore::SwapRowCells(int ARow1, int ARow2) {
  CheckIndex(ARow1, FRowCount);
  CheckIndex(ARow2, FRowCount);
  auto hi = static_cast<std::size_t>(std::max(ARow1, ARow2));
  if (static_cast<std::size_t>(std::min(ARow1, ARow2)) >= FRows.size()) return;  // both empty
  if (hi >= FRows.size()) FRows.resize(hi + 1);
  std::swap(FRows[static_cast<std::size_t>(ARow1)], FRows[static_cast<std::size_t>(ARow2)]);
}

void TGridStore::PermuteRowCells(int First, std::span<const int> Order, std::span<std::byte> Scratch) {
  if (Order.empty()) return;
  const auto N = static_cast<int>(Order.size());
  CheckIndex(First, FRowCount);
  CheckIndex(First + N - 1, FRowCount);
  const auto Begin = static_cast<std::size_t>(First), End = Begin + Order.size();
  if (Begin >= FRows.size()) return;  // all empty
  if (End > FRows.size()) FRows.resize(End);
  // Gathered apart, then put back: every read is independent of the one
  // before, so the scattered rows are fetched side by side.
  TBigVector<TGridRow> Own;
  TGridRow* Moved = LentRoom<TGridRow>(Scratch, Order.size());
  if (!Moved) {
    Own.resize(Order.size());
    Moved = Own.data();
  }
  constexpr std::size_t Ahead = 16;
  for (std::size_t p = 0; p < Order.size(); ++p) {
    if (p + Ahead < Order.size()) __builtin_prefetch(&FRows[static_cast<std::size_t>(Order[p + Ahead])]);
    Moved[p] = FRows[static_cast<std::size_t>(Order[p])];
  }
  for (std::size_t p = 0; p < Order.size(); ++p) FRows[Begin + p] = Moved[p];
}

void TGridStore::MoveCol(int FromIndex, int ToIndex, bool WithSize) {
  CheckIndex(FromIndex, FColCount);
  CheckIndex(ToIndex, FColCount);
  if (FromIndex == ToIndex) return;
  MapColumns(static_cast<std::size_t>(std::max(FromIndex, ToIndex)) + 1);
  auto first = FColMap.begin();
  if (FromIndex < ToIndex)
    std::rotate(first + FromIndex, first + FromIndex + 1, first + ToIndex + 1);
  else
    std::rotate(first + ToIndex, first + FromIndex, first + FromIndex + 1);
  if (WithSize) FColWidths.Move(FromIndex, ToIndex);
}

void TGridStore::InsertRows(int Index, int Count) {
  CheckIndex(Index, FRowCount + 1);
  if (Count < 0 || Count > MaxRowCount - FRowExtent) RaiseGridIndexError();
  if (Count == 0) return;
  auto i = static_cast<std::size_t>(Index);
  if (i < FRows.size()) {
    FRows.Insert(i, static_cast<std::size_t>(Count));
  }
  FRowHeights.Insert(Index, Count);
  FRowCount += Count;
  FRowExtent += Count;  // the rows pushed past the extent stay reachable
}

void TGridStore::DeleteRows(int Index, int Count) {
  CheckIndex(Index, FRowCount);
  if (Count < 0 || Count > FRowCount - Index) RaiseGridIndexError();
  if (Count == 0) return;
  auto i = static_cast<std::size_t>(Index);
  if (i < FRows.size()) {
    std::size_t end = std::min(FRows.size(), i + static_cast<std::size_t>(Count));
    ReleaseRows(i, end);
    FRows.Erase(i, end);
  }
  FRowHeights.Delete(Index, Count);
  FRowCount -= Count;
}

namespace {

// Ascending, distinct and within 0 .. Limit - 1.
void CheckRowList(std::span<const int> Rows, int Limit) {
  int prev = -1;
  for (int r : Rows) {
    if (r <= prev || r >= Limit) RaiseGridIndexError();
    prev = r;
  }
}

}  // namespace

bool TGridStore::RowEmpty(std::size_t Row) const {
  if (Row >= FRows.size()) return true;
  const TGridRow& row = FRows[Row];
  for (std::uint32_t c = 0; c < row.Size; ++c)
    if (!row.Cells[c].empty() || row.ObjectAt(c)) return false;
  return true;
}

void TGridStore::TakeOutRows(const std::vector<int>& Rows) { TakeOutRowsInto(Rows, nullptr); }

std::vector<TGridRow> TGridStore::TakeOutRowCells(const std::vector<int>& Rows) {
  std::vector<TGridRow> taken(Rows.size());
  TakeOutRowsInto(Rows, taken.data());
  return taken;
}

void TGridStore::TakeOutRowCells(std::span<const int> Rows,
                                 const std::function<void(std::size_t, TGridRow)>& Sink) {
  CheckRowList(Rows, FRowCount);
  // Rows past the stored ones have no cells: handed over empty.
  const auto end = static_cast<int>(std::min(FRows.size(), static_cast<std::size_t>(FRowCount)));
  for (auto i = static_cast<std::size_t>(std::lower_bound(Rows.begin(), Rows.end(), end) - Rows.begin());
       i < Rows.size(); ++i)
    Sink(i, TGridRow{});
  TakeOutRowsInto(Rows, nullptr, &Sink);
}

void TGridStore::TakeOutRowsInto(std::span<const int> Rows, TGridRow* Taken,
                                 const std::function<void(std::size_t, TGridRow)>* Sink) {
  CheckRowList(Rows, FRowCount);
  if (Rows.empty()) return;
  const std::size_t stored = FRows.size();
  const std::size_t end = std::min(stored, static_cast<std::size_t>(FRowCount));
  const auto held = static_cast<std::size_t>(std::lower_bound(Rows.begin(), Rows.end(), end) - Rows.begin());
  for (std::size_t j = 0; j < held; ++j) {
    TGridRow& row = FRows[static_cast<std::size_t>(Rows[j])];
    if (Sink)
      (*Sink)(j, Take(row));
    else if (Taken)
      Taken[j] = Take(row);
    else
      FArena.Release(row);
  }
  FRows.EraseSorted(Rows.first(held));
  // The rows from the count on keep their places; without any, the rows
  // past the stored ones are empty already.
  if (stored > end) FRows.Insert(end - held, held);
  FRowHeights.TakeOut(Rows, FRowCount);
}

void TGridStore::PutRowCells(int ARow, TGridRow Cells) {
  CheckIndex(ARow, FRowCount);
  auto r = static_cast<std::size_t>(ARow);
  if (r >= FRows.size()) {
    if (!Cells.Cells) return;
    FRows.resize(r + 1);
  }
  FArena.Release(FRows[r]);
  FRows[r] = Cells;
}

void TGridStore::OpenRows(const std::vector<int>& Positions) {
  auto k = static_cast<int>(Positions.size());
  if (k > MaxRowCount - FRowCount) RaiseGridIndexError();
  CheckRowList(Positions, FRowCount + k);
  if (k == 0) return;
  // Openings after every stored row change nothing stored.
  FRows.InsertSorted(Positions);
  FRowHeights.Open(Positions);
  FRowCount += k;
  // Rows pushed past the old extent stay reachable; empty ones need not.
  int extent = FRowExtent + k;
  int keep = std::max(FRowExtent, FRowCount);
  while (extent > keep && RowEmpty(static_cast<std::size_t>(extent - 1))) --extent;
  if (FRows.size() > static_cast<std::size_t>(extent)) {
    ReleaseRows(static_cast<std::size_t>(extent), FRows.size());
    FRows.resize(static_cast<std::size_t>(extent));
  }
  FRowExtent = extent;
}

void TGridStore::InsertCols(int Index, int Count) {
  CheckIndex(Index, FColCount + 1);
  if (Count < 0 || Count > MaxColCount - FColExtent) RaiseGridIndexError();
  if (Count == 0) return;
  MapColumns(static_cast<std::size_t>(FColExtent));
  // Slots from the map's size on are empty in every row (see FColMap).
  int fresh = static_cast<int>(FColMap.size());
  std::vector<int> slots(static_cast<std::size_t>(Count));
  for (int k = 0; k < Count; ++k) slots[static_cast<std::size_t>(k)] = fresh + k;
  FColMap.insert(FColMap.begin() + Index, slots.begin(), slots.end());
  FColWidths.Insert(Index, Count);
  FColCount += Count;
  FColExtent += Count;
}

void TGridStore::DeleteCols(int Index, int Count) {
  CheckIndex(Index, FColCount);
  if (Count < 0 || Count > FColCount - Index) RaiseGridIndexError();
  if (Count == 0) return;
  MapColumns(static_cast<std::size_t>(FColExtent));
  auto first = FColMap.begin() + Index;
  auto last = first + Count;
  // Empty the removed columns' slots and hand them to the end of the map,
  // where they serve as the empty columns at the end of the extent.
  for (auto it = first; it != last; ++it) {
    auto slot = static_cast<std::size_t>(*it);
    for (std::size_t r = 0; r < FRows.size(); ++r)
      if (TGridRow& row = FRows[r]; slot < row.Size) {
        row.Cells[slot].Clear();
        if (row.Objects) row.Objects[slot] = nullptr;
      }
  }
  std::rotate(first, last, FColMap.end());
  FColWidths.Delete(Index, Count);
  FColCount -= Count;
}

// ---- sizes and geometry --------------------------------------------------------

int TGridStore::GetColWidth(int ACol) const {
  CheckIndex(ACol, FColCount);
  return FColWidths.Get(ACol);
}

void TGridStore::SetColWidth(int ACol, int Value) {
  CheckIndex(ACol, FColCount);
  FColWidths.Set(ACol, Value);
}

int TGridStore::GetRowHeight(int ARow) const {
  CheckIndex(ARow, FRowCount);
  return FRowHeights.Get(ARow);
}

void TGridStore::SetRowHeight(int ARow, int Value) {
  CheckIndex(ARow, FRowCount);
  FRowHeights.Set(ARow, Value);
}

Int64 TGridStore::ColOffset(int ACol) const {
  CheckIndex(ACol, FColCount + 1);
  return FColWidths.Offset(ACol);
}

Int64 TGridStore::RowOffset(int ARow) const {
  CheckIndex(ARow, FRowCount + 1);
  return FRowHeights.Offset(ARow);
}
