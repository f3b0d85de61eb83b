// What a sort knows of a sort column's cell before it compares rows: the
// flags of a row's digest, and the two text orders of the alphabetic
// styles, shared by the comparison and the partition over the digests.
#pragma once

#include <string_view>

namespace sortkeys {

enum : unsigned {
  kEmpty = 1u << 0,
  kCheckBox = 1u << 1,
  kNumeric = 1u << 2,
  kNumberOk = 1u << 3,
  kDateLike = 1u << 4,
  kHasDateSep = 1u << 5,
};
// A first digest with one of these is compared by more than its text
// under the automatic style.
constexpr unsigned kBeyondText = kCheckBox | kNumeric | kDateLike;

int ByteCompare(std::string_view A, std::string_view B);
// a..z as A..Z only; equal texts then fall back to their bytes ('A' < 'a').
int NoCaseCompare(std::string_view A, std::string_view B);

}  // namespace sortkeys
