// The HTML hint window: sizes with their extras, the 1008-pixel measure,
// wide-text hints in one line and painted whole, the clamp to the nearest
// monitor and the repaint on a new text.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "grid/htmlhint.h"
#include "grid/radoriz.h"
#include "grid/viduzozezuvodu.h"
#include "platform/graphics/gdi.h"
#include "platform/rtl/codepages.h"
#include "platform/windows/winkernel_testing.h"
#include "tests/grid/paint_recording.h"

namespace {

struct HintFixture : ::testing::Test {
  std::unique_ptr<THTMLHintWindow> H = std::make_unique<THTMLHintWindow>(nullptr);
  std::vector<std::pair<TRect, TRect>> Saved;
  void SetUp() override {
    for (int i = 0; i < Screen->MonitorCount(); ++i)
      Saved.push_back({Screen->Monitors(i)->BoundsRect, Screen->Monitors(i)->WorkareaRect});
    // One injected monitor, away from the origin.
    Screen->SetMonitorRects({{TRect(0, 0, 1600, 1000), TRect(0, 0, 1600, 960)}});
  }
  void TearDown() override {
    H.reset();
    Screen->SetMonitorRects(Saved);
  }
  TRect Bounds() { return TRect(H->GetLeft(), H->GetTop(), H->GetLeft() + H->GetWidth(), H->GetTop() + H->GetHeight()); }
  // The text calls (no measuring) of one paint of the window.
  std::vector<TGdiCall> PaintedTexts() {
    std::vector<TGdiCall> Texts;
    for (const TGdiCall& c : RecordPaint(H.get()))
      if ((c.Func == "TextOut" || c.Func == "DrawText" || c.Func == "ExtTextOut") && !c.Text.empty() &&
          !(c.Flags & DT_CALCRECT))
        Texts.push_back(c);
    return Texts;
  }
};

}  // namespace

TEST_F(HintFixture, SizeIsTheMeasuredTextPlusExtras) {
  H->ActivateHint(TRect(100, 100, 101, 101), "<b>bold</b> hint");
  TRect M = H->CalcHintRect(THTMLHintWindow::MeasureWidth, "<b>bold</b> hint", nullptr);
  EXPECT_GT(M.Width(), 0);
  EXPECT_EQ(H->GetTextWidth(), M.Width());
  EXPECT_EQ(Bounds().Width(), M.Width() + 16);
  EXPECT_EQ(Bounds().Height(), M.Height() + 4);
  EXPECT_EQ(Bounds().left, 100);
  EXPECT_TRUE(IsWindowVisible(H->Handle()));
  EXPECT_FALSE(static_cast<DWORD>(GetWindowLongA(H->Handle(), GWL_STYLE)) & WS_BORDER);
}

TEST_F(HintFixture, LongHtmlWrapsWithin1008AndWideTextStaysOneLine) {
  AnsiString Long;
  for (int i = 0; i < 120; ++i) Long += "word" + std::to_string(i) + " ";
  H->ActivateHint(TRect(10, 10, 11, 11), "<i>x</i> " + Long);
  EXPECT_LE(H->GetTextWidth(), 1008);
  int Lines = H->GetTextHeight();
  H->ActivateHint(TRect(10, 10, 11, 11), "<i>x</i>");
  int One = H->GetTextHeight();
  EXPECT_GT(Lines, 2 * One);

  WideString W;
  for (int i = 0; i < 400; ++i) W += u"w";
  H->ActivateHint(TRect(10, 10, 11, 11), EncodeWideStr(W));
  EXPECT_GT(H->GetTextWidth(), 1008);
  EXPECT_LT(H->GetTextHeight(), 2 * One);  // one line
  EXPECT_EQ(Bounds().Width(), H->GetTextWidth() + 8);
}

TEST_F(HintFixture, KeptTwoPixelsInsideTheNearestMonitor) {
  H->ActivateHint(TRect(1590, 990, 1591, 991), "<b>near the corner</b>");
  TRect B = Bounds();
  EXPECT_EQ(B.right, 1598);
  EXPECT_EQ(B.bottom, 998);
  H->ActivateHint(TRect(200, 200, 201, 201), "<b>near the corner</b>");
  EXPECT_EQ(Bounds().left, 200);
}

TEST_F(HintFixture, NewTextRepaints) {
  H->ActivateHint(TRect(100, 100, 101, 101), "first");
  PumpUntilIdle();
  RECT R{};
  ASSERT_FALSE(GetUpdateRect(H->Handle(), &R, FALSE));
  H->SetText("second");
  EXPECT_TRUE(GetUpdateRect(H->Handle(), &R, FALSE));
}

// The painted hint: its colour, a 3D frame light at the top and left and
// dark at the bottom and right, the text 4 pixels in and centred for its
// height, links in blue.
TEST_F(HintFixture, PaintFrameAndTextPlace) {
  H->SetColor(0x00FFFF);
  H->ActivateHint(TRect(100, 100, 101, 101), "ab <a href=\"x\">cd</a>");
  PumpUntilIdle();
  TBitmap Shot;
  SnapshotControl(H.get(), &Shot);
  const int W = Shot.GetWidth(), Ht = Shot.GetHeight();
  const TColor Light = ColorToRGB(cl3DLight), Dark = ColorToRGB(cl3DDkShadow);
  EXPECT_EQ(Shot.GetCanvas()->GetPixels(0, Ht / 2), Light);
  EXPECT_EQ(Shot.GetCanvas()->GetPixels(W / 2, 0), Light);
  EXPECT_EQ(Shot.GetCanvas()->GetPixels(W / 2, Ht - 1), Dark);
  EXPECT_EQ(Shot.GetCanvas()->GetPixels(W - 1, Ht / 2), Dark);
  EXPECT_EQ(Shot.GetCanvas()->GetPixels(2, 2), 0x00FFFF);

  int Left = W, Top = Ht;
  bool Link = false;
  for (const TGdiCall& c : PaintedTexts()) {
    Left = std::min<int>(Left, c.Rect.left);
    Top = std::min<int>(Top, c.Rect.top);
    if (c.Text == "cd") Link = c.TextColor == 0xFF0000;
  }
  EXPECT_EQ(Left, 4 + 1);  // the HTML engine starts one pixel into its rectangle
  EXPECT_EQ(Top, (H->GetClientHeight() - H->GetTextHeight()) / 2);
  EXPECT_TRUE(Link);
}

// A wide hint holds zero bytes in its encoded form (every character below
// U+0100 has a zero high byte), which the window text does not keep: the
// whole caption is painted all the same, in one line, 4 pixels in. A text
// set afterwards is painted as it is.
TEST_F(HintFixture, WideHintIsPaintedWhole) {
  const WideString Caption = u"Meter ЮНТ3 № 42";
  H->ActivateHint(TRect(100, 100, 101, 101), EncodeWideStr(Caption));
  PumpUntilIdle();
  std::vector<TGdiCall> Texts = PaintedTexts();
  ASSERT_EQ(Texts.size(), 1u);
  EXPECT_EQ(Texts[0].Text, WideToUtf8(Caption));
  EXPECT_EQ(Texts[0].Rect.left, 4);
  EXPECT_TRUE(Texts[0].Flags & DT_SINGLELINE);

  H->SetText("<b>plain</b>");
  Texts = PaintedTexts();
  ASSERT_EQ(Texts.size(), 1u);
  EXPECT_EQ(Texts[0].Text, "plain");
}

TEST(HintClass, UseHTMLHintsSwitchesTheApplicationHintWindow) {
  VIduZozezuVodu G(nullptr);
  G.SetUseHTMLHints(true);
  std::unique_ptr<THintWindow> W(HintWindowClass(nullptr));
  EXPECT_NE(dynamic_cast<THTMLHintWindow*>(W.get()), nullptr);
  G.SetUseHTMLHints(false);
  std::unique_ptr<THintWindow> P(HintWindowClass(nullptr));
  EXPECT_EQ(dynamic_cast<THTMLHintWindow*>(P.get()), nullptr);
}
