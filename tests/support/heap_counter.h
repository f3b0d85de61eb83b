// Replaces the global operator new and delete of the test program that
// includes it, counting the allocations and the bytes the heap hands out:
// tests check with it that a path allocates nothing, or that its memory
// grows in proportion to its input. Include it in one file of a program.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdlib>
#include <new>

namespace heap_counter {
inline std::atomic<long> Allocations{0};
inline std::atomic<std::size_t> Bytes{0};
}  // namespace heap_counter

// Out of line, so that the compiler does not pair an inlined malloc and free.
[[gnu::noinline]] void* operator new(std::size_t n) {
  ++heap_counter::Allocations;
  heap_counter::Bytes += n;
  if (void* p = std::malloc(n ? n : 1)) return p;
  throw std::bad_alloc();
}
[[gnu::noinline]] void* operator new[](std::size_t n) { return operator new(n); }
[[gnu::noinline]] void operator delete(void* p) noexcept { std::free(p); }
[[gnu::noinline]] void operator delete[](void* p) noexcept { std::free(p); }
[[gnu::noinline]] void operator delete(void* p, std::size_t) noexcept { std::free(p); }
[[gnu::noinline]] void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
