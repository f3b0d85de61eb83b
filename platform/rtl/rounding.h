// Rounding of a quotient of integers, exact where a floating-point quotient
// is not: 109 / 200 * 100 is 54.5 exactly and goes to 54.
#pragma once

#include "platform/rtl/sysbase.h"

// Num / Den rounded to the nearest integer, halves to the even neighbour
// (as Round does). Den must not be 0.
constexpr Int64 RoundDiv(Int64 Num, Int64 Den) {
  if (Den < 0) {
    Num = -Num;
    Den = -Den;
  }
  Int64 q = Num / Den;
  const Int64 r = Num % Den;
  const Int64 twice = 2 * (r < 0 ? -r : r);
  if (twice > Den || (twice == Den && q % 2 != 0)) q += Num < 0 ? -1 : 1;
  return q;
}
