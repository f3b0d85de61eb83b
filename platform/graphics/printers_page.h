// How a finished page of the printer's raster goes to the output: a page
// of black and white alone at one bit a pixel, a 24th of the bytes of a
// colour page to compress and send, with the same pixels.
#pragma once

#include <cstdint>

// Packs a page of 0xRRGGBB pixels (the top byte ignored), Stride pixels
// apart from row to row, at one bit a pixel into Out, OutStride bytes a
// row, the first pixel in the top bit: 1 for white, 0 for black. False
// (Out left partly written) when any pixel is neither.
bool PackBlackAndWhite(const std::uint32_t* Bits, int Width, int Height, int Stride, std::uint8_t* Out,
                       int OutStride);
