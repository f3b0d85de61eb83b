// Advance tables for measuring many texts in one font (textwidths.h): the
// same sums and the same rounding as the text extent of gdi_text.cpp.
#include "platform/graphics/textwidths.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/graphics/gdi_internal.h"

using namespace gdi;

namespace {
// Device widths up to this one are turned into logical ones by lookup.
constexpr int kLogicalTable = 2048;

bool ExtentsMap(int Mode) { return Mode == MM_ISOTROPIC || Mode == MM_ANISOTROPIC; }
}  // namespace

TTextWidthTable::TTextWidthTable(HDC DC, HFONT Font) : FDC(DC), FFont(Font) {
  if (!IsLiveDC(DC) || !Font) return;
  HGDIOBJ Old = SelectObject(DC, Font);
  FReal = Realise(DC);
  FScaleX = ScaleX(DC);
  FScaleY = ScaleY(DC);
  FMapMode = DC->S.MapMode;
  FWinExt = DC->S.WinExt;
  FVpExt = DC->S.VpExt;
  for (int C = 0; C < 128; ++C) FAscii[C] = FReal->Advance(static_cast<char16_t>(C));
  FHeight = std::abs(ToLogY(DC, FReal->Height));
  SelectObject(DC, Old);
  FLogical.resize(kLogicalTable);
  for (int D = 0; D < kLogicalTable; ++D) FLogical[static_cast<std::size_t>(D)] = ToLogical(D);
}

bool TTextWidthTable::Current() const {
  // The context outlives the table: its mapping is read without asking
  // whether it still lives. The scales come from the mode alone, or from
  // the extents too: while those are as they were, so are the scales.
  if (!FReal) return false;
  const TDCState& S = FDC->S;
  if (S.MapMode == FMapMode &&
      (!ExtentsMap(FMapMode) || (S.WinExt.cx == FWinExt.cx && S.WinExt.cy == FWinExt.cy &&
                                 S.VpExt.cx == FVpExt.cx && S.VpExt.cy == FVpExt.cy)))
    return true;
  return ScaleX(FDC) == FScaleX && ScaleY(FDC) == FScaleY;
}

int TTextWidthTable::ToLogical(int Dev) const {
  // |lround|, rounding half away from zero, without the library call.
  const double Log = std::abs(Dev / std::abs(FScaleX));
  const double Whole = std::floor(Log);
  return static_cast<int>(Whole) + (Log - Whole >= 0.5 ? 1 : 0);
}

int TTextWidthTable::Width(std::string_view Text) const {
  if (!Current()) {
    // Measured with the font selected, as the table would have measured.
    if (!IsLiveDC(FDC)) return 0;
    HGDIOBJ Old = SelectObject(FDC, FFont);
    SIZE S{};
    GetTextExtentPoint32A(FDC, Text.data(), static_cast<int>(Text.size()), &S);
    SelectObject(FDC, Old);
    return std::abs(static_cast<int>(S.cx));
  }
  int Dev = 0;
  std::size_t I = 0;
  // Eight characters a step while none of them lies past ASCII.
  for (; I + 8 <= Text.size(); I += 8) {
    std::uint64_t Word;
    std::memcpy(&Word, Text.data() + I, 8);
    if (Word & 0x8080808080808080ull) break;
    const auto* C = reinterpret_cast<const unsigned char*>(Text.data() + I);
    Dev += FAscii[C[0]] + FAscii[C[1]] + FAscii[C[2]] + FAscii[C[3]] + FAscii[C[4]] + FAscii[C[5]] + FAscii[C[6]] +
           FAscii[C[7]];
  }
  for (; I < Text.size(); ++I) {
    const unsigned char C = static_cast<unsigned char>(Text[I]);
    if (C >= 0x80) break;
    Dev += FAscii[C];
  }
  if (I < Text.size()) {
    thread_local std::u16string Wide;
    Utf8To16(Text.data() + I, static_cast<int>(Text.size() - I), Wide);
    for (char16_t U : Wide) Dev += FReal->Advance(U);
  }
  if (Dev >= 0 && Dev < kLogicalTable) return FLogical[static_cast<std::size_t>(Dev)];
  return ToLogical(Dev);
}

int TTextWidthTable::Height() const {
  if (Current()) return FHeight;
  if (!IsLiveDC(FDC)) return 0;
  HGDIOBJ Old = SelectObject(FDC, FFont);
  SIZE S{};
  GetTextExtentPoint32A(FDC, "gh", 2, &S);
  SelectObject(FDC, Old);
  return std::abs(static_cast<int>(S.cy));
}
