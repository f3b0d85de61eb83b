// Room for large arrays (an entry per row of a million-row grid, the nodes
// of a big document): 1 MiB and more is mapped apart, aligned to 2 MiB and
// offered to the system for huge pages, since filling fresh memory one
// small page at a time costs far more than the work done on it; smaller
// blocks come from the heap.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

void* BigAlloc(std::size_t Bytes);
void BigFree(void* P, std::size_t Bytes);
// Bytes now mapped apart for large blocks (here and by the grid's row
// chunks), which the heap's own statistics do not see: for measuring the
// memory a structure holds. Mappers count what they map and unmap.
std::size_t BigMappedBytes();
void CountBigMapped(std::ptrdiff_t Bytes);
// Asks for the writable pages of the whole pages in [Start, Start + Bytes)
// at once, for memory about to be written: faulting them in one at a time
// costs several times as much. Refused (older kernels) is fine: the writes
// fault them in.
void PrefaultPages(void* Start, std::size_t Bytes);

template <class T>
struct TBigAllocator {
  using value_type = T;
  TBigAllocator() = default;
  template <class U>
  TBigAllocator(const TBigAllocator<U>&) {}
  T* allocate(std::size_t N) { return static_cast<T*>(BigAlloc(N * sizeof(T))); }
  void deallocate(T* P, std::size_t N) { BigFree(P, N * sizeof(T)); }
  template <class U>
  bool operator==(const TBigAllocator<U>&) const { return true; }
};

template <class T>
using TBigVector = std::vector<T, TBigAllocator<T>>;
using TBigString = std::basic_string<char, std::char_traits<char>, TBigAllocator<char>>;
