// The kernel's free-block table (/proc/buddyinfo) as the huge-page offer
// reads it.
// Property: for every order the count is -1 (no table, or no such order)
// or not negative; the sanitizers catch a sum past its range.
#include <string_view>

#include "fuzz/fuzz_support.h"
#include "platform/rtl/hugepages.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* Data, std::size_t Size) {
  const std::string_view Table(reinterpret_cast<const char*>(Data), Size);
  for (int Order = -1; Order <= 21; ++Order) FUZZ_CHECK(FreeHugeBlocks(Table, Order) >= -1);
  return 0;
}
