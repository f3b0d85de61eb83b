// A sequence held around a gap: taking elements out or putting new ones in
// moves only the elements between the gap and the edit, so a run of edits
// walking up or down the sequence (rows removed one at a time from the
// bottom) costs one pass over the elements in all instead of one per edit.
// Elements move as raw bytes. The grid's rows, their heights and the flags
// kept per row all sit in one.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <span>
#include <type_traits>
#include <vector>

// Told of every change of a gap list's layout, by slot (an element's place
// in the storage, see TGapList::Phys), for an owner that keeps sums by slot.
// Slot ranges are half-open; each Changing is followed by its Changed once
// the slots hold their new state.
class TGapWatch {
public:
  virtual void Changing(std::size_t From, std::size_t To) = 0;
  virtual void Changed(std::size_t From, std::size_t To) = 0;
  // The storage was laid out anew: whatever is kept by slot is void.
  virtual void Relaid() = 0;

protected:
  ~TGapWatch() = default;
};

template <class T>
class TGapList {
  static_assert(std::is_trivially_copyable_v<T>, "elements move as raw bytes");

public:
  std::size_t size() const { return FData.size() - FGapLen; }
  bool empty() const { return size() == 0; }
  std::size_t capacity() const { return FData.capacity() - FGapLen; }
  void reserve(std::size_t N) { Relay([&] { FData.reserve(N + FGapLen); }); }
  T& operator[](std::size_t I) { return FData[Phys(I)]; }
  const T& operator[](std::size_t I) const { return FData[Phys(I)]; }

  void clear() {
    FData.clear();
    FGapAt = FGapLen = 0;
    if (FWatch) FWatch->Relaid();
  }
  // Elements added at the end take Value; those cut off are dropped as
  // they are.
  void resize(std::size_t N, const T& Value = T{}) {
    if (N >= FGapAt) {
      Resize(N + FGapLen, [&] { FData.resize(N + FGapLen, Value); });
      return;
    }
    // Everything from the gap on is cut off.
    Resize(N, [&] {
      FData.resize(N);
      FGapAt = N;
      FGapLen = 0;
    });
  }
  // Elements From .. To - 1 leave and the later ones close up. With the gap
  // at From or at To nothing else moves.
  void Erase(std::size_t From, std::size_t To) {
    if (From >= To) return;
    // The gap moves up to the erased elements from its side, then takes
    // them in.
    MoveGap(From >= FGapAt ? From : To);
    const std::size_t P = Phys(From);
    Span(P, P + (To - From), [&] {
      FGapAt = From;
      FGapLen += To - From;
    });
  }
  // The listed elements (ascending, distinct, below size) leave, from the
  // last up, so that the gap walks over them once.
  void EraseSorted(std::span<const int> Indices) {
    for (std::size_t j = Indices.size(); j-- > 0;) {
      const auto I = static_cast<std::size_t>(Indices[j]);
      std::size_t From = j;  // a run of adjacent elements leaves at once
      while (From > 0 && static_cast<std::size_t>(Indices[From - 1]) == I - (j - From) - 1) --From;
      Erase(I - (j - From), I + 1);
      j = From;
    }
  }
  // Count elements of Value before element Index (0 .. size).
  void Insert(std::size_t Index, std::size_t Count, const T& Value = T{}) {
    if (Count == 0) return;
    Widen(Count);
    MoveGap(Index);
    Span(FGapAt, FGapAt + Count, [&] {
      std::fill_n(FData.data() + FGapAt, Count, Value);
      FGapAt += Count;
      FGapLen -= Count;
    });
  }
  // Elements of Value put in at the ascending, distinct final positions, as
  // Insert at each of them in turn; a position at or past the end at its
  // turn (no element would follow it) is left out, and so are the later ones.
  void InsertSorted(std::span<const int> Positions, const T& Value = T{}) {
    const std::size_t Old = size();
    std::size_t K = 0;
    while (K < Positions.size() && static_cast<std::size_t>(Positions[K]) - K < Old) ++K;
    if (K == 0) return;
    Widen(K);
    for (std::size_t j = 0; j < K;) {
      std::size_t To = j + 1;  // a run of adjacent positions goes in at once
      while (To < K && Positions[To] == Positions[To - 1] + 1) ++To;
      Insert(static_cast<std::size_t>(Positions[j]), To - j, Value);
      j = To;
    }
  }

  // The storage layout. Element I sits in slot Phys(I); the slots from
  // GapAt() to GapAt() + GapLen() - 1 hold none; Slots() are in use and
  // SlotCapacity() fit before the storage is laid out anew.
  std::size_t Phys(std::size_t I) const { return I < FGapAt ? I : I + FGapLen; }
  std::size_t GapAt() const { return FGapAt; }
  std::size_t GapLen() const { return FGapLen; }
  bool InGap(std::size_t Slot) const { return Slot >= FGapAt && Slot < FGapAt + FGapLen; }
  std::size_t Slots() const { return FData.size(); }
  std::size_t SlotCapacity() const { return FData.capacity(); }
  const T& AtSlot(std::size_t Slot) const { return FData[Slot]; }
  void SetWatch(TGapWatch* Watch) { FWatch = Watch; }

  // Puts the gap before element At (0 .. size).
  void MoveGap(std::size_t At) {
    if (At == FGapAt) return;
    if (FGapLen == 0) {
      FGapAt = At;
      return;
    }
    // The elements between leave their slots for as many on the gap's
    // other side; with a short gap the two ranges meet.
    const std::size_t Lo = std::min(At, FGapAt), N = std::max(At, FGapAt) - Lo;
    const bool Joined = N >= FGapLen;
    if (FWatch) {
      if (Joined) {
        FWatch->Changing(Lo, Lo + N + FGapLen);
      } else {
        FWatch->Changing(Lo, Lo + N);
        FWatch->Changing(Lo + FGapLen, Lo + FGapLen + N);
      }
    }
    if (At < FGapAt)
      std::memmove(static_cast<void*>(FData.data() + At + FGapLen), FData.data() + At, N * sizeof(T));
    else
      std::memmove(static_cast<void*>(FData.data() + FGapAt), FData.data() + FGapAt + FGapLen, N * sizeof(T));
    FGapAt = At;
    if (FWatch) {
      if (Joined) {
        FWatch->Changed(Lo, Lo + N + FGapLen);
      } else {
        FWatch->Changed(Lo, Lo + N);
        FWatch->Changed(Lo + FGapLen, Lo + FGapLen + N);
      }
    }
  }

private:
  // A gap of at least Count slots. Widened at the end, a gap of some spare
  // slots serves the next insertions too.
  void Widen(std::size_t Count) {
    if (Count <= FGapLen) return;
    MoveGap(size());
    const std::size_t New = FData.size() + Count - FGapLen + std::min<std::size_t>(size() / 64, 4096);
    Resize(New, [&] {
      FData.resize(New);
      FGapLen = New - FGapAt;
    });
  }
  // Edit takes the storage to New slots.
  template <class F>
  void Resize(std::size_t New, F Edit) {
    const std::size_t Old = FData.size();
    if (New > FData.capacity())
      Relay(Edit);
    else
      Span(std::min(Old, New), std::max(Old, New), Edit);
  }
  template <class F>
  void Span(std::size_t From, std::size_t To, F Edit) {
    if (FWatch && From < To) FWatch->Changing(From, To);
    Edit();
    if (FWatch && From < To) FWatch->Changed(From, To);
  }
  template <class F>
  void Relay(F Edit) {
    const std::size_t Cap = FData.capacity();
    Edit();
    if (FWatch && FData.capacity() != Cap) FWatch->Relaid();
  }

  std::vector<T> FData;
  // Elements from FGapAt on sit FGapLen slots further on in FData.
  std::size_t FGapAt = 0;
  std::size_t FGapLen = 0;
  TGapWatch* FWatch = nullptr;
};
