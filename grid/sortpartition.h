// The partition the grid's row sort runs (the middle row as pivot, the
// smaller part by recursion), over an array of digests of the sort column
// instead of the rows: the same comparisons, so the same order. The order
// of two digests is found here for plain texts; the rest is asked of the
// grid.
#pragma once

#include <cstdint>
#include <string_view>
#include <utility>

#include "grid/sortkeys.h"
#include "platform/rtl/sysbase.h"

namespace sortkeys {

// The digest of a row whose column has no numbers for the automatic style.
struct TTextKey {
  std::uint64_t Prefix;
  std::string_view Text;  // no bytes (a null data()) where not kept
  unsigned Flags;
  int Row;
};

// Rows A and B of two digests as the grid compares them: Keyed(A, B) is
// the grid's comparison of the digests, Next(A, B) that of the next
// columns, asked on a tie where they count.
template <class TKeyed, class TNext>
struct TRowOrder {
  unsigned Beyond;  // flags the grid must see (kBeyondText under the automatic style)
  bool Plain;       // no rule for blanks
  bool NoCase;
  bool NextCount;   // ties go on to the next columns
  const TKeyed& Keyed;
  const TNext& Next;

  template <class TKey>
  int operator()(const TKey& A, const TKey& B) const {
    // A row against itself: the styles without handlers all answer 0, and
    // the pivot meets its own row once per scan.
    if (A.Row == B.Row) return 0;
    int Res;
    if (Plain && !(A.Flags & Beyond)) {
      if (A.Prefix != B.Prefix) return A.Prefix < B.Prefix ? -1 : 1;
      Res = !A.Text.data() || !B.Text.data() ? Keyed(A, B)
            : NoCase                         ? NoCaseCompare(A.Text, B.Text)
                                             : ByteCompare(A.Text, B.Text);
    } else {
      Res = Keyed(A, B);
    }
    if (Res != 0 || !NextCount) return Res;
    return Next(A, B);
  }
};

// Sorts K[L .. R] so that no digest compares as F (1 ascending, -1
// descending) against one after it. The comparison need not be
// antisymmetric: the scans stay inside the range whatever it answers.
template <class TKey, class TOrder>
void PartitionSort(TKey* K, int L, int R, int F, const TOrder& Order) {
  while (L < R) {
    int i = L, j = R;
    const TKey P = K[L + (R - L) / 2];
    do {
      while (i < R && Order(P, K[i]) == F) ++i;
      while (j > L && Order(K[j], P) == F) --j;
      if (i <= j) {
        if (i != j && Order(K[i], K[j]) != 0) std::swap(K[i], K[j]);
        ++i;
        --j;
      }
    } while (i <= j);
    if (j - L < R - i) {
      if (L < j) PartitionSort(K, L, j, F, Order);
      L = i;
    } else {
      if (i < R) PartitionSort(K, i, R, F, Order);
      R = j;
    }
  }
}

}  // namespace sortkeys
