#include "platform/rtl/hugepages.h"

#include <sys/mman.h>

#include <atomic>

namespace {
std::atomic<bool> AskHugePages{true};
}  // namespace

void SetHugePagesAsked(bool Asked) { AskHugePages.store(Asked, std::memory_order_relaxed); }
bool HugePagesAsked() { return AskHugePages.load(std::memory_order_relaxed); }

void AdviseHugePages(void* Start, std::size_t Bytes) {
  if (HugePagesAsked()) ::madvise(Start, Bytes, MADV_HUGEPAGE);  // refused is fine
}
