#include "platform/grids/gridstore_sizes.h"

#include <algorithm>

void TGridSizes::SetDefault(int Value) {
  FDefault = Value;
  FSizes.clear();
  FTree.clear();
  FDirty = false;
}

int TGridSizes::Get(int Index) const {
  auto i = static_cast<std::size_t>(Index);
  return i < FSizes.size() ? FSizes[i] : FDefault;
}

void TGridSizes::Set(int Index, int Value) {
  auto i = static_cast<std::size_t>(Index);
  if (i >= FSizes.size()) {
    if (Value == FDefault) return;
    FSizes.resize(i + 1, FDefault);
  }
  Int64 change = Effective(Value) - Effective(FSizes[i]);
  FSizes[i] = Value;
  AddDelta(FSizes.Phys(i), change);
}

Int64 TGridSizes::SlotDelta(std::size_t Slot) const {
  if (Slot >= FSizes.Slots()) return 0;
  return FSizes.InGap(Slot) ? -Effective(FDefault) : Delta(FSizes.AtSlot(Slot));
}

void TGridSizes::AddDelta(std::size_t Slot, Int64 Change) {
  if (FDirty || Change == 0) return;
  for (std::size_t k = Slot + 1; k < FTree.size(); k += k & (~k + 1)) FTree[k] += Change;
}

void TGridSizes::Expect(std::size_t Span) {
  if (Span * 32 >= FTree.size()) FDirty = true;
}

void TGridSizes::Changing(std::size_t From, std::size_t To) {
  Expect(To - From);
  if (FDirty) return;
  for (std::size_t p = From; p < To; ++p) AddDelta(p, -SlotDelta(p));
}

void TGridSizes::Changed(std::size_t From, std::size_t To) {
  if (FDirty) return;
  for (std::size_t p = From; p < To; ++p) AddDelta(p, SlotDelta(p));
}

void TGridSizes::Insert(int Index, int Count) {
  auto i = static_cast<std::size_t>(Index);
  if (Count <= 0 || i >= FSizes.size()) return;  // only defaults move
  FSizes.Insert(i, static_cast<std::size_t>(Count), FDefault);
}

void TGridSizes::Delete(int Index, int Count) {
  auto i = static_cast<std::size_t>(Index);
  if (Count <= 0 || i >= FSizes.size()) return;
  std::size_t end = std::min(FSizes.size(), i + static_cast<std::size_t>(Count));
  if (end == FSizes.size()) {  // nothing shifts
    Truncate(Index);
    return;
  }
  FSizes.Erase(i, end);
}

void TGridSizes::Move(int From, int To) {
  if (From == To) return;
  auto hi = static_cast<std::size_t>(std::max(From, To));
  auto lo = static_cast<std::size_t>(std::min(From, To));
  if (lo >= FSizes.size()) return;  // both carry the default
  if (hi >= FSizes.size()) FSizes.resize(hi + 1, FDefault);
  // A short move (a drag by a few rows) patches the tree in place.
  Expect(hi - lo + 1);
  auto put = [this](std::size_t k, int v) {
    AddDelta(FSizes.Phys(k), Effective(v) - Effective(FSizes[k]));
    FSizes[k] = v;
  };
  // The sizes between shift by one towards From.
  const int moved = FSizes[static_cast<std::size_t>(From)];
  if (From < To)
    for (std::size_t k = lo; k < hi; ++k) put(k, FSizes[k + 1]);
  else
    for (std::size_t k = hi; k > lo; --k) put(k, FSizes[k - 1]);
  put(static_cast<std::size_t>(To), moved);
}

void TGridSizes::Truncate(int Count) {
  auto n = static_cast<std::size_t>(std::max(Count, 0));
  if (n >= FSizes.size()) return;
  // The dropped indices return to the default; dropping a few at the end
  // (lowering a count by one) patches the tree.
  FSizes.resize(n);
}

namespace {

// The slots a gap standing at Gap passes over on its way to edits at
// First .. Last.
std::size_t Walk(std::size_t Gap, std::size_t First, std::size_t Last, std::size_t Count) {
  return std::max(Gap, Last) - std::min(Gap, First) + Count;
}

}  // namespace

void TGridSizes::TakeOut(std::span<const int> Indices, int Count) {
  if (Indices.empty()) return;
  const std::size_t stored = FSizes.size();
  std::size_t end = std::min(stored, static_cast<std::size_t>(Count));
  const auto held = static_cast<std::size_t>(std::lower_bound(Indices.begin(), Indices.end(),
                                                              static_cast<int>(end)) - Indices.begin());
  if (held == 0) return;  // only defaults move
  Expect(Walk(FSizes.GapAt(), static_cast<std::size_t>(Indices.front()),
              static_cast<std::size_t>(Indices[held - 1]), held));
  FSizes.EraseSorted(Indices.first(held));
  // The sizes from the count on keep their places.
  if (stored > end) FSizes.Insert(end - held, held, FDefault);
}

void TGridSizes::Open(const std::vector<int>& Positions) {
  if (Positions.empty()) return;
  if (static_cast<std::size_t>(Positions.front()) >= FSizes.size()) return;  // only defaults move
  Expect(Walk(FSizes.GapAt(), static_cast<std::size_t>(Positions.front()),
              std::min(FSizes.size(), static_cast<std::size_t>(Positions.back())), Positions.size()));
  // Openings with every explicit size before them only add trailing
  // defaults: the list leaves them out.
  FSizes.InsertSorted(Positions, FDefault);
}

void TGridSizes::Rebuild() const {
  std::size_t n = FSizes.SlotCapacity();
  FTree.assign(n + 1, 0);
  for (std::size_t p = 0; p < FSizes.Slots(); ++p) FTree[p + 1] = SlotDelta(p);
  // Linear construction: each node hands its sum to its parent.
  for (std::size_t k = 1; k <= n; ++k) {
    std::size_t parent = k + (k & (~k + 1));
    if (parent <= n) FTree[parent] += FTree[k];
  }
  FDirty = false;
}

Int64 TGridSizes::PrefixDelta(std::size_t Count) const {
  Int64 sum = 0;
  for (std::size_t k = Count; k > 0; k -= k & (~k + 1)) sum += FTree[k];
  return sum;
}

Int64 TGridSizes::Offset(int Index) const {
  if (Index <= 0) return 0;
  const Int64 def = Effective(FDefault);
  if (FSizes.empty()) return static_cast<Int64>(Index) * def;
  if (FDirty || FTree.empty()) Rebuild();
  // Over slots: the gap's slots before the index hold no pixel.
  std::size_t slot = FSizes.Phys(static_cast<std::size_t>(Index));
  std::size_t reach = std::min(slot, FTree.size() - 1);
  return static_cast<Int64>(slot) * def + PrefixDelta(reach);
}

int TGridSizes::IndexAt(Int64 Pos, int Count) const {
  if (Pos < 0 || Count <= 0 || Pos >= Offset(Count)) return -1;
  Int64 def = Effective(FDefault);
  if (FSizes.empty()) return static_cast<int>(Pos / def);  // def > 0 here
  // Offset() above has rebuilt the tree. Descend to the largest slot k with
  // an offset <= Pos; offsets never fall, so the descent is valid, and it
  // steps over zero-size slots (the gap's among them) to the one that
  // really holds Pos.
  std::size_t n = FTree.size() - 1;
  std::size_t step = 1;
  while (step * 2 <= n) step *= 2;
  std::size_t k = 0;
  Int64 acc = 0;
  for (; step > 0; step /= 2) {
    std::size_t next = k + step;
    if (next <= n && static_cast<Int64>(next) * def + acc + FTree[next] <= Pos) {
      k = next;
      acc += FTree[next];
    }
  }
  Int64 result = static_cast<Int64>(k);
  if (k == n && def > 0) result += (Pos - (static_cast<Int64>(n) * def + acc)) / def;
  // Slots after the gap sit its length further on than their indices.
  if (k >= FSizes.GapAt() + FSizes.GapLen()) result -= static_cast<Int64>(FSizes.GapLen());
  return static_cast<int>(std::min<Int64>(result, Count - 1));
}
