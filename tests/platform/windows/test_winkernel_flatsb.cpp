// Flat scroll bars: the look, the track colour and the thickness that a
// window's bars take, probed on the composed picture, and the bars still
// scrolling as before.
#include "test_winkernel_support.h"

#include "platform/graphics/graphics.h"
#include "platform/windows/winflatsb.h"

namespace {

class FlatBars : public KernelTest {
protected:
  void SetUp() override {
    KernelTest::SetUp();
    form = Top("form", RECT{0, 0, 200, 200});
    list = Child("list", form, RECT{10, 20, 110, 140}, WS_CHILD | WS_VISIBLE | WS_VSCROLL);
    SCROLLINFO si{};
    si.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
    si.nMax = 99;
    si.nPage = 10;
    SetScrollInfo(list, SB_VERT, &si, TRUE);
    PumpUntilIdle();
  }
  COLORREF Pixel(int x, int y) {
    PumpUntilIdle();
    return ComposedPixel(form, x, y);
  }
  int ClientWidth() {
    RECT r{};
    GetClientRect(list, &r);
    return r.right;
  }
  HWND form{}, list{};
};

TEST_F(FlatBars, EachLookDrawsTheThumbsEdgeItsOwnWay) {
  // The thumb starts under the top arrow at the bar's left edge.
  const int barLeft = 110 - GetSystemMetrics(SM_CXVSCROLL), thumbTop = 20 + GetSystemMetrics(SM_CYVSCROLL);
  const COLORREF regular = Pixel(barLeft, thumbTop);
  EXPECT_FALSE(FlatSB_SetScrollProp(list, WSB_PROP_VSTYLE, FSB_FLAT_MODE, TRUE));  // not flat bars yet
  ASSERT_TRUE(InitializeFlatSB(list));
  EXPECT_EQ(Pixel(barLeft, thumbTop), regular);  // the regular look is the start
  struct Case {
    int Style;
    int SysColor;
  } cases[] = {{FSB_FLAT_MODE, COLOR_BTNSHADOW}, {FSB_ENCARTA_MODE, COLOR_BTNHIGHLIGHT}, {FSB_REGULAR_MODE, -1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Style);
    EXPECT_TRUE(FlatSB_SetScrollProp(list, WSB_PROP_VSTYLE, c.Style, TRUE));
    const COLORREF edge = Pixel(barLeft, thumbTop);
    EXPECT_EQ(edge, c.SysColor < 0 ? regular : GetSysColor(c.SysColor));
  }
  EXPECT_NE(GetSysColor(COLOR_BTNSHADOW), regular);
  EXPECT_NE(GetSysColor(COLOR_BTNHIGHLIGHT), regular);
  EXPECT_FALSE(FlatSB_SetScrollProp(list, WSB_PROP_VSTYLE, 7, TRUE));
  EXPECT_FALSE(FlatSB_SetScrollProp(list, 0x4000, 1, TRUE));
}

TEST_F(FlatBars, TrackColourAndThicknessShowAndGoWithTheFlatBars) {
  const int x = 110 - GetSystemMetrics(SM_CXVSCROLL) / 2, nearBottom = 140 - GetSystemMetrics(SM_CYVSCROLL) - 5;
  const COLORREF track = Pixel(x, nearBottom);
  const int standardClient = ClientWidth();
  ASSERT_TRUE(InitializeFlatSB(list));
  EXPECT_TRUE(FlatSB_SetScrollProp(list, WSB_PROP_VBKGCOLOR, RGB(255, 0, 0), TRUE));
  EXPECT_EQ(Pixel(x, nearBottom), RGB(255, 0, 0));

  EXPECT_TRUE(FlatSB_SetScrollProp(list, WSB_PROP_CXVSCROLL, 8, TRUE));
  EXPECT_EQ(ClientWidth(), 100 - 8);
  EXPECT_EQ(Pixel(110 - 4, nearBottom), RGB(255, 0, 0));  // the bar, 8 wide
  EXPECT_NE(Pixel(110 - 10, nearBottom), RGB(255, 0, 0));  // the client area

  // The narrow bar still scrolls: a press on its lower arrow steps down.
  Watch({WM_VSCROLL});
  TestClick(POINT{110 - 4, 138});
  PumpUntilIdle();
  ASSERT_FALSE(Log.empty());
  EXPECT_EQ(Log.front(), "list WM_VSCROLL 1,0");

  EXPECT_EQ(UninitializeFlatSB(list), S_OK);
  EXPECT_EQ(ClientWidth(), standardClient);
  EXPECT_EQ(Pixel(x, nearBottom), track);
  EXPECT_FALSE(FlatSB_SetScrollProp(list, WSB_PROP_VBKGCOLOR, RGB(0, 0, 255), TRUE));
}

}  // namespace
