// Measuring many texts in one font: the font's advance widths looked up
// once into a table, so a text's extent costs a sum over its characters.
// The extents are those GetTextExtentPoint32A gives with the font selected
// into the context at the mapping the table was made with.
#pragma once

#include <string_view>
#include <vector>

#include "platform/graphics/gdi.h"

struct TRealFont;

class TTextWidthTable {
public:
  // The table of Font on DC at DC's current mapping; the context and the
  // font object must outlive the table. Font is selected only while the
  // table is made.
  TTextWidthTable(HDC DC, HFONT Font);
  // The width of a UTF-8 text in logical units (never negative). A context
  // whose mapping changed since is asked the slow way.
  int Width(std::string_view Text) const;
  // The height of any text in logical units (never negative).
  int Height() const;

private:
  HDC FDC;
  HFONT FFont;
  TRealFont* FReal = nullptr;
  double FScaleX = 1, FScaleY = 1;
  // The context's mapping the scales were read from.
  int FMapMode = 0;
  SIZE FWinExt{}, FVpExt{};
  int FHeight = 0;
  int FAscii[128] = {};
  // Logical widths of the device widths below its size: the division and
  // rounding done once for every width short texts come to.
  std::vector<int> FLogical;
  bool Current() const;
  int ToLogical(int Dev) const;
};
