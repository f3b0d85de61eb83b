// Replaces the global operator new and delete of the test program that
// includes it, counting the allocations and the bytes the heap hands out:
// tests check with it that a path allocates nothing, or that its memory
// grows in proportion to its input. Include it in one file of a program.
#pragma once

#include <malloc.h>

#include <atomic>
#include <cstddef>
#include <cstdlib>
#include <new>

namespace heap_counter {
inline std::atomic<long> Allocations{0};
inline std::atomic<std::size_t> Bytes{0};
// What the heap holds for operator new now, and the most it held since
// Peak was last set (to Live, before the work measured).
inline std::atomic<std::size_t> Live{0};
inline std::atomic<std::size_t> Peak{0};
inline void Release(void* p) noexcept {
  if (p) Live -= malloc_usable_size(p);
  std::free(p);
}
}  // namespace heap_counter

// Out of line, so that the compiler does not pair an inlined malloc and free.
[[gnu::noinline]] void* operator new(std::size_t n) {
  ++heap_counter::Allocations;
  heap_counter::Bytes += n;
  if (void* p = std::malloc(n ? n : 1)) {
    const std::size_t Now = heap_counter::Live += malloc_usable_size(p);
    for (std::size_t Most = heap_counter::Peak; Now > Most && !heap_counter::Peak.compare_exchange_weak(Most, Now);) {
    }
    return p;
  }
  throw std::bad_alloc();
}
[[gnu::noinline]] void* operator new[](std::size_t n) { return operator new(n); }
[[gnu::noinline]] void operator delete(void* p) noexcept { heap_counter::Release(p); }
[[gnu::noinline]] void operator delete[](void* p) noexcept { heap_counter::Release(p); }
[[gnu::noinline]] void operator delete(void* p, std::size_t) noexcept { heap_counter::Release(p); }
[[gnu::noinline]] void operator delete[](void* p, std::size_t) noexcept { heap_counter::Release(p); }
