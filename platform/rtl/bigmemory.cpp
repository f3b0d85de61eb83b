/*
 * Large blocks bypass the heap: BigAlloc maps them whole, aligned to 2 MiB, and BigFree unmaps
 * them, both keeping MappedBytes in step. Smaller blocks go to operator new and delete. BigFree
 * must get the same Bytes as BigAlloc, so that it picks the same path and size.
 */
#include "platform/rtl/bigmemory.h"

#include <sys/mman.h>
#include <unistd.h>

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <new>

#include "platform/rtl/hugepages.h"

namespace {
constexpr std::size_t BigBytes = std::size_t{1} << 20;
constexpr std::size_t HugePage = std::size_t{2} << 20;
std::atomic<std::ptrdiff_t> MappedBytes{0};
}  // namespace

std::size_t BigMappedBytes() { return static_cast<std::size_t>(MappedBytes.load(std::memory_order_relaxed)); }
void CountBigMapped(std::ptrdiff_t Bytes) { MappedBytes.fetch_add(Bytes, std::memory_order_relaxed); }

void PrefaultPages(void* Start, std::size_t Bytes) {
#ifdef MADV_POPULATE_WRITE
  const auto Page = static_cast<std::uintptr_t>(::sysconf(_SC_PAGESIZE));
  const auto From = (reinterpret_cast<std::uintptr_t>(Start) + Page - 1) & ~(Page - 1);
  const auto To = (reinterpret_cast<std::uintptr_t>(Start) + Bytes) & ~(Page - 1);
  // Only whole pages are asked for: with 4 KiB pages, Start 0x1010 and 0x3000 bytes give 0x2000 to
  // 0x4000.
  if (To > From) ::madvise(reinterpret_cast<void*>(From), To - From, MADV_POPULATE_WRITE);
#else
  (void)Start;
  (void)Bytes;
#endif
}

void* BigAlloc(std::size_t Bytes) {
  if (Bytes < BigBytes) return ::operator new(Bytes);
  const std::size_t size = (Bytes + HugePage - 1) / HugePage * HugePage;
  // One spare huge page is mapped so that a 2 MiB-aligned start lies inside; the slack before and
  // after is unmapped. Example: 3 MiB rounds up to 4 MiB, and 6 MiB is mapped.
  void* map = ::mmap(nullptr, size + HugePage, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (map == MAP_FAILED) throw std::bad_alloc();
  auto* raw = static_cast<std::byte*>(map);
  const auto addr = reinterpret_cast<std::uintptr_t>(raw);
  std::byte* start = raw + ((HugePage - addr % HugePage) % HugePage);
  if (start > raw) ::munmap(raw, static_cast<std::size_t>(start - raw));
  if (std::byte* end = start + size; end < raw + size + HugePage)
    ::munmap(end, static_cast<std::size_t>(raw + size + HugePage - end));
  AdviseHugePages(start, size);
  CountBigMapped(static_cast<std::ptrdiff_t>(size));
  return start;
}

void BigFree(void* P, std::size_t Bytes) {
  if (!P) return;
  if (Bytes < BigBytes) {
    ::operator delete(P);
    return;
  }
  const std::size_t size = (Bytes + HugePage - 1) / HugePage * HugePage;
  ::munmap(P, size);
  CountBigMapped(-static_cast<std::ptrdiff_t>(size));
}
