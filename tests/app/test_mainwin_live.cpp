// The window as the screen shows it while an operation keeps the main thread
// busy: the exchange progress bar reaches the screen as it is drawn.
#include <chrono>
#include <vector>

#include "platform/forms/qthost.h"
#include "platform/rtl/threads.h"
#include "tests/app/test_ops_fixture.h"

namespace {

class LiveWindowTest : public MeterOperationTest {
protected:
  void SetUp() override {
    MeterOperationTest::SetUp();
    ASSERT_TRUE(QtHostStart());
    Form->Show();
    ASSERT_TRUE(Serve([&] { return Shown(BarPoint(0)); }));
  }
  void TearDown() override {
    QtHostWatchPresents(nullptr);
    QtHostStop();
    MeterOperationTest::TearDown();
  }
  // Serves the loop and synchronised calls until Done holds. The bound only
  // keeps a broken run from hanging: a loaded machine may take far longer than
  // the exchange's own pace, so it is generous and counts real time, not turns.
  static bool Serve(const std::function<bool()>& Done) {
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::minutes(3);
    while (std::chrono::steady_clock::now() < giveUp) {
      if (Done()) return true;
      CheckSynchronize(1);
      Application->ProcessMessages();
    }
    return Done();
  }
  // A point of the bar's middle row, X pixels in, in window coordinates.
  POINT BarPoint(int X) {
    TZytProgressBar* bar = Form->ProgressBar1;
    TPoint p = bar->ClientToScreen(TPoint(X, 2 + (bar->GetHeight() - 4) / 2));
    RECT w;
    GetWindowRect(Form->GetHandle(), &w);
    return POINT{p.x - w.left, p.y - w.top};
  }
  bool Shown(POINT P) { return QtHostProbePixel(Form->GetHandle(), P.x, P.y, &Seen); }
  COLORREF Seen = 0;
};

TEST_F(LiveWindowTest, ProgressBarMovesOnTheScreenDuringAnExchange) {
  // What the screen shows at a quarter and at three quarters of the bar
  // each time a drawn area is shown at once.
  const int width = Form->ProgressBar1->GetWidth();
  const POINT quarter = BarPoint(width / 4), threeQuarters = BarPoint(width * 3 / 4);
  struct TShown {
    bool Quarter, ThreeQuarters;
  };
  std::vector<TShown> shown;
  QtHostWatchPresents([&](HWND, const RECT& Area) {
    if (Area.left > quarter.x || Area.right <= threeQuarters.x || Area.top > quarter.y || Area.bottom <= quarter.y)
      return;
    // The bar fills in blocks with gaps between them: a point counts as
    // filled when lime shows within a block's width of it.
    auto filled = [&](POINT P) {
      for (int dx = -4; dx <= 4; ++dx)
        if (Shown(POINT{P.x + dx, P.y}) && Seen == RGB(0, 255, 0)) return true;
      return false;
    };
    TShown s{};
    s.Quarter = filled(quarter);
    s.ThreeQuarters = filled(threeQuarters);
    shown.push_back(s);
  });
  // The clock read: two exchanges, started with a click on the toolbar.
  TestClick(Form->ToolButton4->ClientToScreen(TPoint(8, 8)));
  ASSERT_TRUE(Serve([&] { return Status() == "  Дата/Время прочитаны"; }));
  EXPECT_EQ(Commands(), (std::vector<int>{0x10, 0x0E})) << "the clock, then the summer-time flag";

  // The first exchange empties the full bar the window starts with; the
  // second fills it step by step and empties it again.
  auto at = [&](auto Pred, size_t From) {
    for (size_t i = From; i < shown.size(); ++i)
      if (Pred(shown[i])) return i;
    return shown.size();
  };
  const size_t emptied = at([](TShown s) { return !s.Quarter && !s.ThreeQuarters; }, 0);
  const size_t partly = at([](TShown s) { return s.Quarter && !s.ThreeQuarters; }, emptied);
  const size_t full = at([](TShown s) { return s.Quarter && s.ThreeQuarters; }, partly);
  EXPECT_LT(emptied, shown.size());
  EXPECT_LT(partly, shown.size()) << "a quarter filled";
  EXPECT_LT(full, shown.size()) << "then three quarters";
  ASSERT_FALSE(shown.empty());
  EXPECT_FALSE(shown.back().Quarter) << "and empty after the exchange";
}

}  // namespace
