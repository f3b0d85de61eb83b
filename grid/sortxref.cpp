// The sort's cross-reference list and its inverse.
#include "grid/sortxref.h"

#include "platform/grids/gridstore_rows.h"

// Every change notified by the base list marks the inverse out of date.
void TSortXRefList::Notify(void* Ptr, TListNotification Action) {
  FStale = true;
  TIntList::Notify(Ptr, Action);
}

// Values inside FAt's range are stored by index; any other value goes to the map.
void TSortXRefList::Place(int Value, int Index) const {
  if (Value >= 0 && static_cast<std::size_t>(Value) < FAt.size())
    FAt[static_cast<std::size_t>(Value)] = Index;
  else
    FOther[Value] = Index;
}

// Records the first position of each value: the list [2, 0, 2] gives FAt [1, -1, 0] and sets
// FDuplicates.
void TSortXRefList::Rebuild() const {
  const int N = GetCount();
  FAt.assign(static_cast<std::size_t>(N), -1);
  FOther.clear();
  FDuplicates = false;
  for (int i = 0; i < N; ++i) {
    const int V = GetInteger(i);
    if (V >= 0 && V < N) {
      int& At = FAt[static_cast<std::size_t>(V)];
      if (At >= 0)
        FDuplicates = true;
      else
        At = i;
    } else if (!FOther.emplace(V, i).second) {
      FDuplicates = true;
    }
  }
  // The count is kept so that a later change in length is noticed even without a notice.
  FCount = N;
  FStale = false;
}

void TSortXRefList::Identity(int Count) {
  Clear();
  SetCapacity(Count);
  for (int i = 0; i < Count; ++i) Add(i);
  // Most sorts never look a row up: the inverse waits for the first lookup.
  std::vector<int>().swap(FAt);
  FOther.clear();
  FDuplicates = false;
  FStale = true;
}

void TSortXRefList::Swap(int I, int J) {
  // Staleness is taken before the writes, so only the earlier state and duplicates decide whether
  // the inverse can be patched.
  const bool WasStale = FStale || FCount != GetCount();
  const int A = GetInteger(I), B = GetInteger(J);
  SetInteger(I, B);
  SetInteger(J, A);
  FStale = WasStale || FDuplicates;
  // Equal values leave the inverse unchanged.
  if (FStale || A == B) return;
  Place(A, J);
  Place(B, I);
}

void TSortXRefList::Permute(int Left, std::span<const int> Order, std::span<std::byte> Scratch) {
  const bool WasStale = FStale || FCount != GetCount();
  const int N = static_cast<int>(Order.size());
  TBigVector<int> Own;
  // Uses the caller's scratch when it yields room for N entries, else a local buffer.
  int* Old = LentRoom<int>(Scratch, Order.size());
  if (!Old) {
    Own.resize(Order.size());
    Old = Own.data();
  }
  for (int p = 0; p < N; ++p) Old[p] = GetInteger(Left + p);
  for (int p = 0; p < N; ++p) {
    // With Left 4 and Order [5, 4], entries 4 and 5 trade places.
    const int V = Old[Order[static_cast<std::size_t>(p)] - Left];
    SetInteger(Left + p, V);
  }
  FStale = WasStale || FDuplicates;
  if (FStale) return;
  for (int p = 0; p < N; ++p) Place(GetInteger(Left + p), Left + p);
}

int TSortXRefList::IndexOfValue(int Value) const {
  // A stale inverse or a changed count triggers a full rebuild before the lookup.
  if (FStale || FCount != GetCount()) Rebuild();
  auto Lookup = [this](int V) {
    if (V >= 0 && static_cast<std::size_t>(V) < FAt.size()) return FAt[static_cast<std::size_t>(V)];
    auto It = FOther.find(V);
    return It == FOther.end() ? -1 : It->second;
  };
  int I = Lookup(Value);
  // Exchange, Move and Sort of the base list reorder without a notice; they
  // keep the values, so only a found entry can be out of place.
  if (I >= 0 && (I >= GetCount() || GetInteger(I) != Value)) {
    Rebuild();
    I = Lookup(Value);
  }
  return I;
}
