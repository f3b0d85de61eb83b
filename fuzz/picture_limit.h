// Included by the targets that decode pictures: the decoders refuse
// pictures above a megapixel here. Their real ceiling is tested apart, and
// a few bytes declaring a huge picture would only slow a run down.
// No single allocation may pass 64 MB either, many times what a picture at
// that ceiling takes: a decoder that allocates what a file merely claims
// (a chunk length, a size) fails the run at the allocation.
#pragma once

#include <sanitizer/allocator_interface.h>
#include <unistd.h>

#include <cstdlib>

#include "platform/graphics/graphics_ole.h"

inline const bool kFuzzPictureLimitSet = (SetMaxPicturePixels(1 << 20), true);

inline void FuzzRefuseHugeAllocation(const volatile void*, std::size_t Size) {
  if (Size <= (std::size_t{64} << 20)) return;
  static const char Message[] = "property failed: a picture decoder allocated more than 64 MB at once\n";
  (void)!::write(2, Message, sizeof Message - 1);
  std::abort();
}
inline const bool kFuzzAllocationWatchSet =
    (__sanitizer_install_malloc_and_free_hooks(FuzzRefuseHugeAllocation, [](const volatile void*) {}), true);
