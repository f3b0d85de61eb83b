// One bit a pixel for a page of black and white (printers_page.h).
#include "platform/graphics/printers_page.h"

namespace {
constexpr std::uint32_t kRgb = 0xFFFFFFu;
}  // namespace

bool PackBlackAndWhite(const std::uint32_t* Bits, int Width, int Height, int Stride, std::uint8_t* Out,
                       int OutStride) {
  for (int Y = 0; Y < Height; ++Y) {
    const std::uint32_t* Row = Bits + static_cast<std::ptrdiff_t>(Y) * Stride;
    std::uint8_t* To = Out + static_cast<std::ptrdiff_t>(Y) * OutStride;
    // Eight pixels a byte; a pixel neither black nor white shows as a
    // colour whose next value is above 1 (white wraps to 0).
    std::uint32_t Odd = 0;
    int X = 0;
    for (; X + 8 <= Width; X += 8) {
      unsigned Byte = 0;
      for (int K = 0; K < 8; ++K) {
        const std::uint32_t C = Row[X + K] & kRgb;
        Odd |= ((C + 1) & kRgb) > 1;
        Byte = (Byte << 1) | (C != 0);
      }
      *To++ = static_cast<std::uint8_t>(Byte);
    }
    if (X < Width) {
      unsigned Byte = 0;
      for (int K = 0; K < 8; ++K) {
        const std::uint32_t C = X + K < Width ? Row[X + K] & kRgb : 0;
        Odd |= ((C + 1) & kRgb) > 1;
        Byte = (Byte << 1) | (C != 0);
      }
      *To = static_cast<std::uint8_t>(Byte);
    }
    if (Odd) return false;
  }
  return true;
}
