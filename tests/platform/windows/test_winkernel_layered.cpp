// Layered windows: attributes kept for the host, pictures handed over
// whole, and the two ways excluding each other.
#include "test_winkernel_support.h"

#include "platform/graphics/graphics.h"
#include "platform/rtl/syncobjs.h"

namespace {

// Adds only a helper that reads one pixel of a top-level window's composed picture.
class LayeredTest : public KernelTest {
protected:
  // Coordinates are relative to the window, not the screen: the window moved to (100, 80) below is
  // still read from (0, 5).
  COLORREF PixelOf(HWND top, int x, int y) { return ComposedPixel(top, x, y); }
};

TEST_F(LayeredTest, AttributesNeedTheLayeredStyleAndAreReadBack) {
  HWND plain = Top("plain", RECT{0, 0, 50, 50});
  // A window created without WS_EX_LAYERED refuses attributes, and the failure sets
  // ERROR_INVALID_PARAMETER.
  EXPECT_FALSE(SetLayeredWindowAttributes(plain, 0, 128, LWA_ALPHA));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));

  HWND h = Top("layered", RECT{0, 0, 50, 50}, WS_POPUP | WS_VISIBLE, WS_EX_LAYERED);
  COLORREF key = 1;
  BYTE alpha = 1;
  DWORD flags = 1;
  // A layered window that was never given attributes has none to report, so the read fails.
  EXPECT_FALSE(GetLayeredWindowAttributes(h, &key, &alpha, &flags)) << "nothing given yet";
  // The extra 0x80 bit lies outside LWA_ALPHA and LWA_COLORKEY, yet the call succeeds; the
  // read-back below shows the bit was not stored.
  ASSERT_TRUE(SetLayeredWindowAttributes(h, RGB(1, 2, 3), 192, LWA_ALPHA | LWA_COLORKEY | 0x80));
  ASSERT_TRUE(GetLayeredWindowAttributes(h, &key, &alpha, &flags));
  EXPECT_EQ(key, RGB(1, 2, 3));
  EXPECT_EQ(alpha, 192);
  EXPECT_EQ(flags, LWA_ALPHA | LWA_COLORKEY) << "unknown flags are dropped";

  // Taking the style away forgets them.
  SetWindowLongA(h, GWL_EXSTYLE, 0);
  // Clearing WS_EX_LAYERED and setting it again drops the stored attributes, so the read below
  // fails again.
  SetWindowLongA(h, GWL_EXSTYLE, WS_EX_LAYERED);
  EXPECT_FALSE(GetLayeredWindowAttributes(h, &key, &alpha, &flags));
  BYTE shown = 0;
  bool keyed = true;
  // With no attributes the window is drawn fully opaque (255) and unkeyed; a null key pointer is
  // accepted here.
  ASSERT_TRUE(GetLayeredAppearance(h, &shown, nullptr, &keyed));
  EXPECT_EQ(shown, 255);
  EXPECT_FALSE(keyed);
}

TEST_F(LayeredTest, UpdateFailsOnAWindowGivenAttributesUntilTheStyleIsRenewed) {
  HWND h = Top("layered", RECT{0, 0, 40, 30}, WS_POPUP | WS_VISIBLE, WS_EX_LAYERED);
  ASSERT_TRUE(SetLayeredWindowAttributes(h, 0, 100, LWA_ALPHA));
  // Fields are blend op, flags, constant source alpha 50 and alpha format 0.
  BLENDFUNCTION blend{AC_SRC_OVER, 0, 50, 0};
  // Cleared so the check below proves that the refused call set the error.
  SetLastError(0);
  // Refused because attributes were set first; only the blend is given, with no position, size or
  // source.
  EXPECT_FALSE(UpdateLayeredWindow(h, nullptr, nullptr, nullptr, nullptr, nullptr, 0, &blend, ULW_ALPHA));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
  BYTE alpha = 0;
  GetLayeredWindowAttributes(h, nullptr, &alpha, nullptr);
  EXPECT_EQ(alpha, 100) << "the failed call changed nothing";

  SetWindowLongA(h, GWL_EXSTYLE, 0);
  // Without the style, the update is refused as well.
  EXPECT_FALSE(UpdateLayeredWindow(h, nullptr, nullptr, nullptr, nullptr, nullptr, 0, &blend, ULW_ALPHA))
      << "not layered";
  SetWindowLongA(h, GWL_EXSTYLE, WS_EX_LAYERED);
  // Renewing the style dropped the attributes, so the update is now accepted and its constant
  // alpha of 50 becomes the window's alpha.
  EXPECT_TRUE(UpdateLayeredWindow(h, nullptr, nullptr, nullptr, nullptr, nullptr, 0, &blend, ULW_ALPHA));
  ASSERT_TRUE(GetLayeredAppearance(h, &alpha, nullptr, nullptr));
  EXPECT_EQ(alpha, 50);
  // 0x10 is neither ULW_ALPHA nor ULW_COLORKEY, so the call fails.
  EXPECT_FALSE(UpdateLayeredWindow(h, nullptr, nullptr, nullptr, nullptr, nullptr, 0, &blend, 0x10))
      << "unknown flag";
}

TEST_F(LayeredTest, UpdateShowsThePictureGivenAtItsPlaceAndSize) {
  HWND h = Top("layered", RECT{0, 0, 10, 10}, WS_POPUP | WS_VISIBLE, WS_EX_LAYERED);
  // This white WM_PAINT fill is not what the window shows after the update; only the attributes
  // set at the end bring it back.
  Handlers[h] = [h](UINT m, WPARAM, LPARAM) -> std::optional<LRESULT> {
    if (m != WM_PAINT) return std::nullopt;
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(h, &ps);
    HBRUSH b = CreateSolidBrush(RGB(255, 255, 255));
    FillRect(dc, &ps.rcPaint, b);
    DeleteObject(b);
    EndPaint(h, &ps);
    return 0;
  };
  // Source: red left half, blue right half, from (5, 0) on.
  HBITMAP src = CreateBitmap(50, 20, 1, 32, nullptr);
  HDC sdc = CreateCompatibleDC(nullptr);
  HGDIOBJ old = SelectObject(sdc, src);
  RECT left{0, 0, 25, 20}, right{25, 0, 50, 20};
  HBRUSH red = CreateSolidBrush(RGB(255, 0, 0)), blue = CreateSolidBrush(RGB(0, 0, 255));
  FillRect(sdc, &left, red);
  FillRect(sdc, &right, blue);
  // The window moves to (100, 80) at 40x20 and is drawn from source x 5 on. Window x 0..19 reads
  // source x 5..24 (red), and window x 20 reads source x 25 (blue).
  POINT at{100, 80}, from{5, 0};
  SIZE size{40, 20};
  BLENDFUNCTION blend{AC_SRC_OVER, 0, 192, 0};
  // The picture is taken at this call: the DC, bitmap and brushes are deleted right after, yet the
  // pixels read later still come from it.
  ASSERT_TRUE(UpdateLayeredWindow(h, nullptr, &at, &size, sdc, &from, RGB(0, 0, 255), &blend,
                                  ULW_ALPHA | ULW_COLORKEY));
  SelectObject(sdc, old);
  DeleteDC(sdc);
  DeleteObject(src);
  DeleteObject(red);
  DeleteObject(blue);

  RECT r;
  // The window rectangle follows the given point and size, not the 10x10 it was created with.
  GetWindowRect(h, &r);
  EXPECT_EQ(r.left, 100);
  EXPECT_EQ(r.top, 80);
  EXPECT_EQ(r.right - r.left, 40);
  EXPECT_EQ(r.bottom - r.top, 20);
  PumpUntilIdle();
  // Pumping first lets any pending paint run, which shows that WM_PAINT does not cover the updated
  // picture.
  EXPECT_EQ(PixelOf(h, 0, 5), RGB(255, 0, 0));
  EXPECT_EQ(PixelOf(h, 19, 5), RGB(255, 0, 0));
  EXPECT_EQ(PixelOf(h, 20, 5), RGB(0, 0, 255)) << "the source point shifts the picture";
  BYTE alpha = 0;
  COLORREF key = 0;
  bool keyed = false;
  ASSERT_TRUE(GetLayeredAppearance(h, &alpha, &key, &keyed));
  EXPECT_EQ(alpha, 192);
  // The color key and alpha from the update are kept for the host, read back through the same call
  // as attributes.
  EXPECT_TRUE(keyed);
  EXPECT_EQ(key, RGB(0, 0, 255));

  // Attributes bring painting back.
  ASSERT_TRUE(SetLayeredWindowAttributes(h, 0, 255, LWA_ALPHA));
  // A fresh invalidation makes the white painter run; after it, the composed pixel is white again.
  InvalidateRect(h, nullptr, TRUE);
  PumpUntilIdle();
  EXPECT_EQ(PixelOf(h, 0, 5), RGB(255, 255, 255));
}

}  // namespace
