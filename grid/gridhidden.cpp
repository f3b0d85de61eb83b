/*
 * Keeps a grid's rows cheaply: each item of a TGridItems lives in a slot from that collection's
 * own pool, and rows can also be held as plain records, with cells, index, height, level and
 * flags, and no item made for them. Held rows point into a list of layouts that map columns to
 * cell slots, and their cells stay in the store until an item takes them or the row is dropped.
 * Nearly every collection operation first calls Settle and then turns the live held rows into
 * items, appended after the made ones, so users see one list; Clear drops them instead. A made
 * item keeps its held cells until its string list is first asked for.
 */
#include "grid/gridhidden.h"

#include <new>
#include <utility>

// The slots of one collection's items: each slot starts with the pool that
// made it (null for a heap item), so delete finds its way back. The pool
// lives while its collection or any of its items does.
class TGridItemPool {
public:
  // A slot's pointer-sized header holds the owning pool while the slot is in use, and the next
  // free slot while it is free.
  static constexpr std::size_t Head = sizeof(void*);
  // Header plus item, rounded up to a multiple of 8: with an 8-byte header and a 100-byte item, (8
  // + 100 + 7) / 8 * 8 = 112.
  static constexpr std::size_t SlotBytes = (Head + sizeof(TGridItem) + 7) / 8 * 8;

  // The most recently freed slot is reused first, otherwise a new one is carved from the chunks;
  // the caller gets the address just past the header.
  void* Take() {
    void* Slot = FFree;
    if (Slot)
      FFree = *static_cast<void**>(Slot);
    else
      Slot = FChunks.Carve(SlotBytes);
    ++FLive;
    *static_cast<TGridItemPool**>(Slot) = this;
    return static_cast<std::byte*>(Slot) + Head;
  }
  // Slot is the header's address; the header becomes the free-list link. After Disown, the last
  // slot returned deletes the pool.
  void Give(void* Slot) {
    *static_cast<void**>(Slot) = FFree;
    FFree = Slot;
    --FLive;
    if (!FOwned && FLive == 0) delete this;
  }
  // Called once the collection goes: the pool then lives only until its last item gives its slot
  // back, or ends at once when none is out.
  void Disown() {
    FOwned = false;
    if (FLive == 0) delete this;
  }

private:
  TGridChunks FChunks;
  void* FFree = nullptr;
  std::size_t FLive = 0;
  bool FOwned = true;
};

// A plain new puts a null header in front of the item, so delete sends it back to the heap.
void* TGridItem::operator new(std::size_t Size) {
  void* Slot = ::operator new(TGridItemPool::Head + Size);
  *static_cast<TGridItemPool**>(Slot) = nullptr;
  return static_cast<std::byte*>(Slot) + TGridItemPool::Head;
}

void* TGridItem::operator new(std::size_t Size, TGridItemPool* Pool) {
  // A derived item of another size takes the heap.
  if (!Pool || Size != sizeof(TGridItem)) return operator new(Size);
  // A slot was sized for exactly one TGridItem, so only an item of that size fits.
  return Pool->Take();
}

// Steps back over the header to learn who made the item; null means the heap.
void TGridItem::operator delete(void* P) {
  if (!P) return;
  void* Slot = static_cast<std::byte*>(P) - TGridItemPool::Head;
  if (TGridItemPool* Pool = *static_cast<TGridItemPool**>(Slot))
    Pool->Give(Slot);
  else
    ::operator delete(Slot);
}

// Runs when a constructor placed this way throws; the header already says whether the memory goes
// to a pool or to the heap.
void TGridItem::operator delete(void* P, TGridItemPool*) { operator delete(P); }

namespace {

// A TGridItems about to take a new item makes its held rows items first.
TCollection* ReadyToJoin(TCollection* Collection) {
  if (auto* Items = dynamic_cast<TGridItems*>(Collection)) Items->MakeItems();
  return Collection;
}

}  // namespace

// Held rows become items before this one joins, so it lands after them; inside MakeItems nothing
// is held, so this does nothing there.
TGridItem::TGridItem(TCollection* Collection) : TCollectionItem(ReadyToJoin(Collection)) {}

void TGridItem::SetCollection(TCollection* Value) {
  if (Value != GetCollection()) ReadyToJoin(Value);
  TCollectionItem::SetCollection(Value);
}

void TGridItem::SetIndex(int Value) {
  ReadyToJoin(GetCollection());
  TCollectionItem::SetIndex(Value);
}

// The base makes each new item through this factory, which places it in this collection's pool.
TGridItems::TGridItems()
    : TCollection([](TCollection* C) -> TCollectionItem* {
        return new (static_cast<TGridItems*>(C)->FPool) TGridItem(C);
      }),
      FPool(new TGridItemPool) {}

TGridItems::~TGridItems() {
  // Held rows' cells go back to their stores here, since no item will ever release them.
  DropAllHeld();
  // Items the base still frees give their slots back to the pool, which
  // goes with the last of them.
  FPool->Disown();
}

TGridItem::~TGridItem() {
  ReleaseCells();
  delete FItems;
}

// Only a changed index, in a TGridItems, marks that collection's index stale.
void TGridItem::SetIdx(int Value) {
  if (Value == FIdx) return;
  FIdx = Value;
  if (auto* Items = dynamic_cast<TGridItems*>(GetCollection())) Items->SetIndexStale(true);
}

void TGridItems::Notify(TCollectionItem* Item, TCollectionNotification Action) {
  FIndexStale = true;
  TCollection::Notify(Item, Action);
}

// ---- the collection as its users see it: made items, then held rows ---------------------------

TCollectionItem* TGridItems::GetItem(int Index) const {
  // Index therefore counts the made items first, then the rows that were held.
  Settle();
  MakeItems();
  return TCollection::GetItem(Index);
}

TCollectionItem* TGridItems::Add() {
  Settle();
  MakeItems();
  return TCollection::Add();
}

TCollectionItem* TGridItems::Insert(int Index) {
  Settle();
  MakeItems();
  return TCollection::Insert(Index);
}

void TGridItems::Delete(int Index) {
  Settle();
  MakeItems();
  TCollection::Delete(Index);
}

// Held rows are dropped rather than made into items that would be freed at once.
void TGridItems::Clear() {
  Settle();
  DropAllHeld();
  FIndexStale = true;
  TCollection::Clear();
}

TCollectionItem* TGridItems::FindItemID(int ID) const {
  Settle();
  MakeItems();
  return TCollection::FindItemID(ID);
}

void TGridItems::Rearrange(const std::vector<TCollectionItem*>& Order) {
  Settle();
  MakeItems();
  TCollection::Rearrange(Order);
}

void TGridItems::SetItem(int Index, TCollectionItem* Value) {
  Settle();
  MakeItems();
  TCollection::SetItem(Index, Value);
}

void TGridItems::Assign(TPersistent* Source) {
  Settle();
  if (auto* From = dynamic_cast<TGridItems*>(Source)) From->MakeItems();  // settles it too
  MakeItems();
  TCollection::Assign(Source);
}

// ---- held rows ---------------------------------------------------------------------------------

std::uint32_t TGridItems::HeldLayout(TGridStore* Store, TGridItem::TColSlots Slots, int Cols) {
  // Only the last layout is compared: rows held with layouts A, A, B, A get entries 0, 0, 1, 2.
  if (!FLayouts.empty()) {
    const TLayout& Last = FLayouts.back();
    if (Last.Store == Store && Last.Slots == Slots && Last.Cols == Cols)
      return static_cast<std::uint32_t>(FLayouts.size() - 1);
  }
  FLayouts.push_back({Store, std::move(Slots), Cols});
  return static_cast<std::uint32_t>(FLayouts.size() - 1);
}

// The returned number stays valid while the row is live; dropped rows keep their records, so other
// numbers do not shift.
std::uint32_t TGridItems::AddHeld(const THeldRow& Row) {
  Settle();
  FHeld.push_back(Row);
  FHeld.back().Live = 1;
  ++FHeldLive;
  return static_cast<std::uint32_t>(FHeld.size() - 1);
}

std::size_t TGridItems::HeldSlot(std::uint32_t Number, int ACol) const {
  const TLayout& L = FLayouts[FHeld[Number].Layout];
  // A column outside the layout gives SIZE_MAX; without a slot map, column c is slot c.
  if (ACol < 0 || ACol >= L.Cols) return SIZE_MAX;
  return static_cast<std::size_t>(L.Slots ? (*L.Slots)[static_cast<std::size_t>(ACol)] : ACol);
}

std::string_view TGridItems::HeldText(std::uint32_t Number, int ACol) const {
  return FHeld[Number].Cells.TextAt(HeldSlot(Number, ACol));
}

TObject* TGridItems::HeldObject(std::uint32_t Number, int ACol) const {
  return FHeld[Number].Cells.ObjectAt(HeldSlot(Number, ACol));
}

void TGridItems::DropHeld(std::uint32_t Number) {
  Settle();
  THeldRow& R = FHeld[Number];
  // Dropping a row twice does nothing the second time.
  if (!R.Live) return;
  FLayouts[R.Layout].Store->ReleaseRowCells(R.Cells);
  R.Live = 0;
  --FHeldLive;
  FIndexStale = true;
}

void TGridItems::TrimHeld() {
  // With no live row left, all records go; otherwise only dead ones at the end, so live rows keep
  // their numbers: live flags 1, 0, 1, 0, 0 leave three records.
  if (FHeldLive == 0) FHeld.clear();
  while (!FHeld.empty() && !FHeld.back().Live) FHeld.pop_back();
  // Layouts go only with the last record, since records refer to them by index.
  if (FHeld.empty()) FLayouts.clear();
}

void TGridItems::DropAllHeld() {
  for (std::uint32_t i = 0; i < FHeld.size(); ++i)
    if (FHeld[i].Live) FLayouts[FHeld[i].Layout].Store->ReleaseRowCells(FHeld[i].Cells);
  FHeld.clear();
  FLayouts.clear();
  FHeldLive = 0;
}

void TGridItems::MakeItems() const {
  Settle();
  if (FHeld.empty()) return;
  auto* Self = const_cast<TGridItems*>(this);
  // Taken out first: the items made here join a collection holding none.
  TBigVector<THeldRow> Rows;
  std::swap(Rows, FHeld);
  std::vector<TLayout> Layouts;
  std::swap(Layouts, FLayouts);
  FHeldLive = 0;
  Self->BeginUpdate();
  for (THeldRow& R : Rows) {
    if (!R.Live) continue;
    // The base's Add, not this class's, so MakeItems is not entered again; the item's constructor
    // calls it but finds nothing held.
    auto* It = static_cast<TGridItem*>(Self->TCollection::Add());
    It->Place(R.Idx, R.Height, R.Level, R.Listed != 0);
    It->SetModified(R.Modified != 0);
    const TLayout& L = Layouts[R.Layout];
    // From here the item returns the row's cells to the store itself.
    It->HoldCells(L.Store, R.Cells, L.Slots, L.Cols);
  }
  Self->EndUpdate();
  // The records' room serves the next rows held.
  Rows.clear();
  std::swap(Rows, FHeld);
  Self->FIndexStale = true;
}

void TGridItems::ForEachObject(const std::function<void(TObject*&)>& Fn) {
  // Made items come first, then live held rows; Fn gets a reference into the cells, so it can
  // replace an object in place, and slots past a row's size are skipped.
  for (int i = 0; i < MadeCount(); ++i) MadeItem(i)->ForEachObject(Fn);
  for (std::uint32_t n = 0; n < FHeld.size(); ++n) {
    const TGridRow& Cells = FHeld[n].Cells;
    if (!FHeld[n].Live || !Cells.Objects) continue;
    for (int c = 0; c < FLayouts[FHeld[n].Layout].Cols; ++c)
      if (const std::size_t Slot = HeldSlot(n, c); Slot < Cells.Size) Fn(Cells.Objects[Slot]);
  }
}

void TGridItems::Renumber(const std::function<int(int)>& Fn) {
  Settle();
  // SetIdx flags the index stale only on a change; held rows follow the same rule below.
  for (int i = 0; i < MadeCount(); ++i) MadeItem(i)->SetIdx(Fn(MadeItem(i)->GetIdx()));
  for (THeldRow& R : FHeld) {
    if (!R.Live) continue;
    const int Idx = Fn(R.Idx);
    if (Idx == R.Idx) continue;
    R.Idx = Idx;
    FIndexStale = true;
  }
}

void TGridItem::ReleaseCells() {
  // A second call finds no store and only clears the row record.
  if (FCellStore) FCellStore->ReleaseRowCells(FCells);
  FCellStore = nullptr;
  FCells = TGridRow{};
}

TStringList* TGridItem::GetItems() const {
  if (!FItems) FItems = new TStringList;
  if (!FCellStore) return FItems;
  // First asked for: the held block becomes the list, by the columns as
  // they were when the row was hidden.
  FItems->SetCapacity(FHeldCols);
  // With slot map {2, 0}, list entry 0 takes slot 2's text and object, entry 1 takes slot 0's.
  for (int c = 0; c < FHeldCols; ++c) {
    auto Slot = static_cast<std::uint32_t>(FColSlots ? (*FColSlots)[static_cast<std::size_t>(c)] : c);
    FItems->AddObject(AnsiString(FCells.TextAt(Slot)), FCells.ObjectAt(Slot));
  }
  // The cells are released once copied, so later calls return the list as it stands.
  const_cast<TGridItem*>(this)->ReleaseCells();
  return FItems;
}

void TGridItem::SetItems(TStringList* Value) {
  // A list set from outside replaces any held cells, released unread; setting the current list
  // keeps it.
  ReleaseCells();
  if (Value == FItems) return;
  delete FItems;
  FItems = Value;
}

void TGridItem::HoldCells(TGridStore* Store, TGridRow Cells, TColSlots Slots, int Cols) {
  ReleaseCells();
  // The old list is emptied so that GetItems builds it from these cells alone.
  if (FItems) FItems->Clear();
  FCellStore = Store;
  FCells = Cells;
  FColSlots = std::move(Slots);
  FHeldCols = Cols;
}

TGridRow TGridItem::TakeCells() {
  // With the store cleared, neither ReleaseCells nor the destructor gives these cells back; the
  // caller now answers for them.
  TGridRow Cells = Take(FCells);
  FCellStore = nullptr;
  return Cells;
}

void TGridItem::ForEachObject(const std::function<void(TObject*&)>& Fn) {
  if (FCellStore) {
    if (!FCells.Objects) return;
    for (int c = 0; c < FHeldCols; ++c) {
      auto Slot = static_cast<std::uint32_t>(FColSlots ? (*FColSlots)[static_cast<std::size_t>(c)] : c);
      if (Slot < FCells.Size) Fn(FCells.Objects[Slot]);
    }
    return;
  }
  if (!FItems) return;
  for (int c = 0; c < FItems->GetCount(); ++c) {
    TObject* O = FItems->GetObject(c);
    TObject* Was = O;
    Fn(O);
    // Only a replaced object is written back into the list.
    if (O != Was) FItems->PutObject(c, O);
  }
}
