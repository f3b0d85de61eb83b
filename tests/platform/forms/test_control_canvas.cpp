// A control's canvas makes its context when first read, outside painting and
// during it; each new context comes with the canvas's font selected.
#include <gtest/gtest.h>

#include <vector>

#include "platform/graphics/gdi_testfont.h"
#include "tests/platform/forms/test_controls_support.h"

namespace {

// "abcd" is 32 pixels wide in the test face.
int WidthOfAbcd(HDC dc) {
  SIZE s{};
  GetTextExtentPoint32A(dc, "abcd", 4, &s);
  return s.cx;
}

class TMeasuringControl : public TCustomControl {
public:
  using TCustomControl::TCustomControl;
  void Paint() override { Widths.push_back(WidthOfAbcd(Canvas()->GetHandle())); }
  std::vector<int> Widths;
};

TEST_F(FrameworkTest, AControlCanvasSelectsItsFontIntoEachContextItMakes) {
  auto* C = new TMeasuringControl(Form);
  C->SetBounds(10, 10, 80, 40);
  C->SetParent(Form);
  C->Canvas()->GetFont()->SetName(kTestFixedFontName);
  ShowForm();
  ASSERT_FALSE(C->Widths.empty());
  EXPECT_EQ(32, C->Widths.back());

  // Outside painting: a window context, and after it is given back another.
  auto* Canvas = static_cast<TControlCanvas*>(C->Canvas());
  for (int Round = 0; Round < 2; ++Round) {
    EXPECT_EQ(32, WidthOfAbcd(Canvas->GetHandle()));
    Canvas->FreeHandle();
  }

  C->Canvas()->GetFont()->SetStyle(TFontStyles{fsBold});
  C->Widths.clear();
  C->Repaint();
  PumpUntilIdle();
  ASSERT_FALSE(C->Widths.empty());
  EXPECT_EQ(36, C->Widths.back());
}

}  // namespace
