#include "platform/rtl/bigmemory.h"

#include <sys/mman.h>

#include <cstdint>
#include <new>

#include "platform/rtl/hugepages.h"

namespace {
constexpr std::size_t BigBytes = std::size_t{1} << 20;
constexpr std::size_t HugePage = std::size_t{2} << 20;
}  // namespace

void* BigAlloc(std::size_t Bytes) {
  if (Bytes < BigBytes) return ::operator new(Bytes);
  const std::size_t size = (Bytes + HugePage - 1) / HugePage * HugePage;
  void* map = ::mmap(nullptr, size + HugePage, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (map == MAP_FAILED) throw std::bad_alloc();
  auto* raw = static_cast<std::byte*>(map);
  const auto addr = reinterpret_cast<std::uintptr_t>(raw);
  std::byte* start = raw + ((HugePage - addr % HugePage) % HugePage);
  if (start > raw) ::munmap(raw, static_cast<std::size_t>(start - raw));
  if (std::byte* end = start + size; end < raw + size + HugePage)
    ::munmap(end, static_cast<std::size_t>(raw + size + HugePage - end));
  AdviseHugePages(start, size);
  return start;
}

void BigFree(void* P, std::size_t Bytes) {
  if (!P) return;
  if (Bytes < BigBytes) {
    ::operator delete(P);
    return;
  }
  ::munmap(P, (Bytes + HugePage - 1) / HugePage * HugePage);
}
