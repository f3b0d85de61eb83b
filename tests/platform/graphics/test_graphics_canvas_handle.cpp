// Reading a canvas's handle: the canvas's font, pen and brush come selected
// (with their colours and modes) where they changed or the context is new;
// what a caller set on the context itself stays until then.
#include <gtest/gtest.h>

#include <functional>
#include <optional>

#include "platform/graphics/gdi_testfont.h"
#include "platform/graphics/graphics.h"

namespace {

constexpr std::nullopt_t kNotChecked = std::nullopt;

// "abcd" is 32 pixels wide in the test face, 36 in its bold.
int WidthOfAbcd(HDC dc) {
  SIZE s{};
  GetTextExtentPoint32A(dc, "abcd", 4, &s);
  return s.cx;
}

// What a case acts on: a fresh bitmap's canvas, and a font to select by
// hand in place of the canvas's.
struct TScene {
  TScene() {
    Bold.SetName(kTestFixedFontName);
    Bold.SetStyle(TFontStyles{fsBold});
  }
  // Sets a background mode, raster op and text colour on the context
  // itself, each differing from what the canvas's objects give.
  void SetModesByHand() {
    HDC dc = C->GetHandle();
    SetBkMode(dc, TRANSPARENT);
    SetROP2(dc, R2_XORPEN);
    SetTextColor(dc, 0x0000FF);
  }
  TCanvas* C = nullptr;
  TFont Bold;
};

TEST(CanvasHandle, ReadingTheHandleSelectsOnlyWhatChanged) {
  const struct {
    const char* Name;
    std::function<void(TScene&)> Act;
    int Width;  // of "abcd", measured on a fresh read of the handle
    std::optional<int> BkMode, Rop2;
    std::optional<COLORREF> TextColor;
  } Cases[] = {
      {"the canvas font, right after setting it", [](TScene&) {}, 32, OPAQUE, R2_COPYPEN, 0},
      {"a font selected by hand stays",
       [](TScene& t) { SelectObject(t.C->GetHandle(), t.Bold.GetHandle()); }, 36, kNotChecked, kNotChecked,
       kNotChecked},
      {"a font selected by hand gives way to a changed canvas font",
       [](TScene& t) {
         SelectObject(t.C->GetHandle(), t.Bold.GetHandle());
         t.C->GetFont()->SetHeight(-20);
       },
       32, kNotChecked, kNotChecked, kNotChecked},
      {"a bold canvas font set after the first read",
       [](TScene& t) {
         t.C->GetHandle();
         t.C->GetFont()->SetStyle(TFontStyles{fsBold});
       },
       36, kNotChecked, kNotChecked, kNotChecked},
      {"modes and colours set by hand stay",
       [](TScene& t) { t.SetModesByHand(); }, 32, TRANSPARENT, R2_XORPEN, 0x0000FF},
      {"each changed object sets its own again",
       [](TScene& t) {
         t.SetModesByHand();
         t.C->GetBrush()->SetColor(clYellow);
         t.C->GetPen()->SetMode(pmNot);
         t.C->GetFont()->SetColor(clLime);
       },
       32, OPAQUE, R2_NOT, 0x00FF00},
      {"a clear brush makes the background transparent",
       [](TScene& t) {
         t.C->GetHandle();
         t.C->GetBrush()->SetStyle(bsClear);
       },
       32, TRANSPARENT, kNotChecked, kNotChecked},
      {"Refresh drops what the caller selected",
       [](TScene& t) {
         HDC dc = t.C->GetHandle();
         SelectObject(dc, t.Bold.GetHandle());
         SetBkMode(dc, TRANSPARENT);
         t.C->Refresh();
       },
       32, OPAQUE, kNotChecked, kNotChecked},
      {"drawing sets the brush's background mode again",
       [](TScene& t) {
         SetBkMode(t.C->GetHandle(), TRANSPARENT);
         t.C->TextOut(0, 0, AnsiString("a"));
       },
       32, OPAQUE, kNotChecked, kNotChecked},
  };
  for (const auto& K : Cases) {
    SCOPED_TRACE(K.Name);
    TScene S;  // outlives the bitmap's context, which may hold its font
    TBitmap B;
    B.SetSize(40, 20);
    S.C = B.GetCanvas();
    S.C->GetFont()->SetName(kTestFixedFontName);
    S.C->GetFont()->SetColor(clBlack);
    K.Act(S);
    HDC dc = S.C->GetHandle();
    EXPECT_EQ(K.Width, WidthOfAbcd(dc));
    if (K.BkMode) {
      EXPECT_EQ(*K.BkMode, GetBkMode(dc));
    }
    if (K.Rop2) {
      EXPECT_EQ(*K.Rop2, GetROP2(dc));
    }
    if (K.TextColor) {
      EXPECT_EQ(*K.TextColor, GetTextColor(dc));
    }
  }
}

TEST(CanvasHandle, ANewContextGetsTheObjectsAndTheOldOneGetsItsOwnBack) {
  HDC First = CreateCompatibleDC(nullptr);
  HDC Second = CreateCompatibleDC(nullptr);
  const HGDIOBJ OwnFont = GetCurrentObject(First, OBJ_FONT);
  const int OwnWidth = WidthOfAbcd(First);
  ASSERT_NE(32, OwnWidth);
  {
    TCanvas Canvas;
    Canvas.GetFont()->SetName(kTestFixedFontName);
    Canvas.SetHandle(First);
    EXPECT_EQ(32, WidthOfAbcd(Canvas.GetHandle()));
    SetBkMode(First, TRANSPARENT);
    Canvas.SetHandle(Second);
    EXPECT_EQ(OwnFont, GetCurrentObject(First, OBJ_FONT));
    EXPECT_EQ(OwnWidth, WidthOfAbcd(First));
    HDC dc = Canvas.GetHandle();
    EXPECT_EQ(Second, dc);
    EXPECT_EQ(32, WidthOfAbcd(dc));
    EXPECT_EQ(OPAQUE, GetBkMode(dc));
    Canvas.SetHandle(nullptr);
  }
  DeleteDC(Second);
  DeleteDC(First);
}

}  // namespace
