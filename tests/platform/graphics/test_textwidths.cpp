// Advance tables: widths and heights read from a font's table are those the
// context measures with the font selected, under the mapping the table was
// made at and under any the context has been given since.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "platform/graphics/gdi.h"
#include "platform/graphics/textwidths.h"

namespace {

SIZE Extent(HDC DC, HFONT Font, const std::string& S) {
  HGDIOBJ Old = SelectObject(DC, Font);
  SIZE E{};
  GetTextExtentPoint32A(DC, S.data(), static_cast<int>(S.size()), &E);
  SelectObject(DC, Old);
  return SIZE{std::abs(E.cx), std::abs(E.cy)};
}

struct TMapping {
  int Mode;
  SIZE Win, Vp;
};

void Map(HDC DC, const TMapping& M) {
  SetMapMode(DC, M.Mode);
  if (M.Mode != MM_ANISOTROPIC) return;
  SetWindowExtEx(DC, M.Win.cx, M.Win.cy, nullptr);
  SetViewportExtEx(DC, M.Vp.cx, M.Vp.cy, nullptr);
}

TEST(TextWidthTable, MeasuresWhatTheContextMeasuresUnderEveryMapping) {
  HDC DC = CreateCompatibleDC(nullptr);
  HFONT Font = CreateFont(-37, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, "DejaVu Serif");
  // Runs of narrow letters with a wide one cross the rounding of device to
  // logical widths at many points; the long line lies past any lookup of
  // short widths.
  // Past eight ASCII characters a text may turn to others.
  std::vector<std::string> Texts = {"",         "gh",           "Привет, мир",     "a€𝄞b",
                                    "tab\there", "abcdefgh€ijk", "abcdefghijkl𝄞mn", std::string(900, 'W')};
  for (int N = 1; N <= 120; ++N) Texts.push_back(std::string(static_cast<std::size_t>(N), 'i') + "W");
  const TMapping Mappings[] = {
      {MM_LOMETRIC, {1, 1}, {1, 1}},    {MM_TEXT, {1, 1}, {1, 1}},        {MM_HIMETRIC, {1, 1}, {1, 1}},
      {MM_ANISOTROPIC, {7, 3}, {3, 7}}, {MM_ANISOTROPIC, {7, 3}, {3, 9}}, {MM_ANISOTROPIC, {5, 5}, {2, 9}},
      {MM_LOMETRIC, {1, 1}, {1, 1}},
  };
  // Tables made at a fixed mapping and at one of extents.
  for (int Made : {0, 3}) {
    Map(DC, Mappings[Made]);
    const TTextWidthTable Table(DC, Font);
    for (const TMapping& M : Mappings) {
      SCOPED_TRACE(testing::Message() << Made << ": " << M.Mode << " " << M.Win.cx << "," << M.Win.cy << " "
                                      << M.Vp.cx << "," << M.Vp.cy);
      Map(DC, M);
      for (const std::string& T : Texts) ASSERT_EQ(Table.Width(T), Extent(DC, Font, T).cx) << T.substr(0, 20);
      EXPECT_EQ(Table.Height(), Extent(DC, Font, "gh").cy);
    }
  }
  DeleteObject(Font);
  DeleteDC(DC);
}

}  // namespace
