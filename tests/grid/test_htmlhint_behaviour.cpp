// The grid's hint window as its users see it: the size it takes for
// mini-HTML and wide texts, where it lands near a monitor's edges, what it
// paints (frame, text place, wide texts from the caption kept at showing,
// link and shadow colours) and the font of wide hints.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "grid/htmlhint.h"
#include "grid/radoriz.h"
#include "grid/viduzozezuvodu.h"
#include "platform/forms/forms.h"
#include "platform/graphics/gdi.h"
#include "platform/graphics/gdi_testfont.h"
#include "platform/graphics/graphics_color.h"
#include "platform/windows/winkernel_testing.h"
#include "platform/windows/winuser.h"
#include "tests/grid/paint_recording.h"

namespace {

// Opens the protected parts the checks need and counts paints.
struct TProbeHint : THTMLHintWindow {
  using THTMLHintWindow::THTMLHintWindow;
  int Paints = 0;
  void Paint() override {
    ++Paints;
    THTMLHintWindow::Paint();
  }
  TCreateParams Params() {
    TCreateParams P;
    CreateParams(P);
    return P;
  }
};

class HintWindow : public ::testing::Test {
protected:
  void SetUp() override {
    TestResetKernel();
    UseTestClock();
    for (int i = 0; i < Screen->MonitorCount(); ++i)
      SavedMonitors.emplace_back(Screen->Monitors(i)->BoundsRect, Screen->Monitors(i)->WorkareaRect);
    // Two monitors side by side.
    Screen->SetMonitorRects({{TRect(0, 0, 1280, 1024), TRect(0, 0, 1280, 1024)},
                             {TRect(1280, 0, 2560, 1024), TRect(1280, 0, 2560, 1024)}});
    SavedWideFont = HTMLHintWideFontName;
    HTMLHintWideFontName = kTestFixedFontName;
    H = new TProbeHint(nullptr);
    H->GetFont()->SetName(kTestFixedFontName);
    H->SetColor(static_cast<TColor>(0x00E0FFFF));
  }
  void TearDown() override {
    delete H;
    HTMLHintWideFontName = SavedWideFont;
    Screen->SetMonitorRects(SavedMonitors);
    TestResetKernel();
    UseSystemClock();
  }
  void Show(int X, int Y, const AnsiString& Text) {
    H->ActivateHint(TRect(X, Y, X + 10, Y + 10), Text);
    PumpUntilIdle();
  }
  std::vector<TGdiCall> PaintHint() { return RecordPaint(H); }
  // The text drawn, measuring calls left out.
  static std::vector<TGdiCall> TextCalls(const std::vector<TGdiCall>& Calls) {
    std::vector<TGdiCall> R;
    for (const auto& C : Calls)
      if (!C.Text.empty() && !(C.Func == "DrawText" && (C.Flags & DT_CALCRECT))) R.push_back(C);
    return R;
  }
  static std::string Texts(const std::vector<TGdiCall>& Calls) {
    std::string S;
    for (const auto& C : TextCalls(Calls)) S += C.Text;
    return S;
  }
  TProbeHint* H = nullptr;
  std::vector<std::pair<TRect, TRect>> SavedMonitors;
  AnsiString SavedWideFont;
};

AnsiString Wide(const std::u16string& S) { return EncodeWideStr(S); }

}  // namespace

// The window takes the measured text plus 16 x 4 pixels (8 x 4 for a wide
// text), placed at the rectangle's top left; CalcHintRect gives the same
// measure from (0, 0). The test face is 8 pixels a character, 16 high.
TEST_F(HintWindow, SizeIsTheMeasuredTextPlusItsMargins) {
  struct Case {
    const char* Name;
    AnsiString Text;
    int TextWidth, TextHeight, ExtraWidth;
  } Cases[] = {
      {"plain", "abcd", 32, 16, 16},
      {"wide Cyrillic", Wide(u"\u043f\u0440\u0438"), 24, 16, 8},
      // Every second byte of an ASCII wide text is zero.
      {"wide ASCII", Wide(u"hello!"), 48, 16, 8},
      // No prefix handling: the ampersand is measured as a character.
      {"wide ampersand", Wide(u"a&b"), 24, 16, 8},
      // TextType takes this one for a formula; it is a wide text all the same.
      {"wide starting with =", Wide(u"=1+2"), 32, 16, 8},
  };
  for (const Case& C : Cases) {
    SCOPED_TRACE(C.Name);
    const TRect R = H->CalcHintRect(THTMLHintWindow::MeasureWidth, C.Text, nullptr);
    EXPECT_EQ(R, TRect(0, 0, C.TextWidth, C.TextHeight));
    Show(200, 300, C.Text);
    EXPECT_EQ(H->GetTextWidth(), C.TextWidth);
    EXPECT_EQ(H->GetTextHeight(), C.TextHeight);
    EXPECT_EQ(H->GetBoundsRect(), TRect(200, 300, 200 + C.TextWidth + C.ExtraWidth, 300 + C.TextHeight + 4));
    EXPECT_TRUE(H->IsHintShowing());
  }
}

// HTML wraps within the 1008 pixels it is measured in; a wide text stays one
// line however long.
TEST_F(HintWindow, LongHintsWrapUnlessWide) {
  std::string Long;
  for (int i = 0; i < 40; ++i) Long += "word ";  // 200 characters, 1600 pixels
  Show(10, 10, Long);
  EXPECT_LE(H->GetTextWidth(), THTMLHintWindow::MeasureWidth);
  EXPECT_GT(H->GetTextHeight(), 16);
  EXPECT_LE(H->GetWidth(), THTMLHintWindow::MeasureWidth + 16);

  Show(10, 10, Wide(std::u16string(200, u'w')));
  EXPECT_EQ(H->GetTextWidth(), 1600);
  EXPECT_EQ(H->GetTextHeight(), 16);
  EXPECT_EQ(H->CalcHintRect(300, Wide(std::u16string(200, u'w')), nullptr), TRect(0, 0, 1600, 16));
}

// A window that would cross the right or bottom edge of the monitor nearest
// to its top left ends 2 pixels inside it; elsewhere it stays put.
TEST_F(HintWindow, KeptTwoPixelsInsideTheNearestMonitor) {
  const AnsiString T = "abcdefghij";  // 80 + 16 by 16 + 4
  struct Case {
    const char* Name;
    int X, Y;
    TRect Expected;
  } Cases[] = {
      {"inside", 100, 100, TRect(100, 100, 196, 120)},
      {"right edge of the first", 1250, 100, TRect(1278 - 96, 100, 1278, 120)},
      {"bottom edge of the first", 100, 1015, TRect(100, 1022 - 20, 196, 1022)},
      {"corner of the second", 2550, 1020, TRect(2558 - 96, 1022 - 20, 2558, 1022)},
      // Inside the second monitor though past the first one's right edge.
      {"left part of the second", 1290, 100, TRect(1290, 100, 1386, 120)},
  };
  for (const Case& C : Cases) {
    SCOPED_TRACE(C.Name);
    Show(C.X, C.Y, T);
    EXPECT_EQ(H->GetBoundsRect(), C.Expected);
  }
}

TEST_F(HintWindow, BorderlessWithADropShadowAndTopmost) {
  const TCreateParams P = H->Params();
  EXPECT_EQ(P.Style & WS_BORDER, 0u);
  EXPECT_NE(P.WindowClassStyle & CS_DROPSHADOW, 0u);
  Show(100, 100, "abc");
  EXPECT_NE(GetWindowLongA(H->Handle(), GWL_EXSTYLE) & WS_EX_TOPMOST, 0);
  EXPECT_TRUE(IsWindowVisible(H->Handle()));
}

// The background in Color, a 3D frame, the text 4 pixels in from each side
// and centred for its height; a wide text in one line without prefix
// handling, whatever zero bytes its encoded form holds.
TEST_F(HintWindow, PaintsFrameAndWideTextFromTheKeptCaption) {
  struct Case {
    const char* Name;
    std::u16string Text;
    const char* Utf8;
  } Cases[] = {
      {"ASCII", u"Hint & more", "Hint & more"},
      {"Cyrillic", u"\u041f\u0440\u0438\u0432\u0435\u0442", "\xD0\x9F\xD1\x80\xD0\xB8\xD0\xB2\xD0\xB5\xD1\x82"},
      {"zero low byte", std::u16string(u"\u0100x"), "\xC4\x80x"},
      // Its 4th byte is "=" and its 5th zero, yet it is a wide text.
      {"starts with =", u"=1+2", "=1+2"},
  };
  for (const Case& C : Cases) {
    SCOPED_TRACE(C.Name);
    Show(100, 100, Wide(C.Text));
    const int W = H->GetWidth(), Hh = H->GetHeight(), TH = H->GetTextHeight();
    auto Calls = PaintHint();
    ASSERT_FALSE(Calls.empty());
    EXPECT_EQ(Calls[0].Func, "FillRect");
    EXPECT_EQ(Calls[0].Rect, (RECT{0, 0, W, Hh}));
    EXPECT_EQ(Calls[0].BrushColor, ColorToRGB(H->GetColor()));
    std::vector<std::pair<RECT, COLORREF>> Lines;
    for (const auto& Cl : Calls)
      if (Cl.Func == "LineTo") Lines.emplace_back(Cl.Rect, Cl.PenColor);
    const COLORREF Light = ColorToRGB(cl3DLight), Dark = ColorToRGB(cl3DDkShadow);
    EXPECT_EQ(Lines, (std::vector<std::pair<RECT, COLORREF>>{{{0, Hh - 2, 0, 0}, Light},
                                                              {{0, 0, W - 1, 0}, Light},
                                                              {{0, Hh - 1, W - 1, Hh - 1}, Dark},
                                                              {{W - 1, Hh - 1, W - 1, -1}, Dark}}));
    auto T = TextCalls(Calls);
    ASSERT_EQ(T.size(), 1u);
    EXPECT_EQ(T[0].Text, C.Utf8);
    const int Top = (Hh - TH) / 2;
    EXPECT_EQ(T[0].Rect, (RECT{4, Top, W - 4, Top + TH + 8}));
    EXPECT_NE(T[0].Flags & DT_SINGLELINE, 0u);
    EXPECT_NE(T[0].Flags & DT_NOPREFIX, 0u);
    EXPECT_EQ(T[0].Flags & DT_WORDBREAK, 0u);
  }
}

// Mini-HTML is drawn by the HTML engine: tags apply, anchors in the link
// colour 0xFF0000, shadowed text first in 0x808080.
TEST_F(HintWindow, PaintsHTMLWithLinkAndShadowColours) {
  Show(100, 100, "<B>bold</B> <A href=\"x\">link</A> <SHAD>dark</SHAD>");
  auto Calls = PaintHint();
  const std::string All = Texts(Calls);
  EXPECT_EQ(All, "bold link darkdark");
  bool Link = false, Shadow = false;
  for (const auto& C : TextCalls(Calls)) {
    if (C.Text.find("link") != std::string::npos) Link = Link || C.TextColor == 0xFF0000;
    if (C.Text.find("dark") != std::string::npos) Shadow = Shadow || C.TextColor == 0x808080;
    EXPECT_GE(C.Rect.left, 4) << C.Text;
  }
  EXPECT_TRUE(Link);
  EXPECT_TRUE(Shadow);
}

// A new text repaints the window; a plain text set after a wide hint is
// painted as the new text, not from the wide caption kept before.
TEST_F(HintWindow, NewTextRepaintsAndReplacesAWideCaption) {
  Show(100, 100, Wide(u"wide"));
  const int Before = H->Paints;
  H->SetText("<B>plain</B>");
  PumpUntilIdle();
  EXPECT_GT(H->Paints, Before);
  EXPECT_EQ(Texts(PaintHint()), "plain");
}

// Wide hints are measured and drawn in the wide-text font, not the window's.
TEST_F(HintWindow, WideHintsUseTheWideTextFont) {
  H->GetFont()->SetName("DejaVu Sans");
  H->GetFont()->SetSize(14);
  Show(100, 100, "abcd");
  ASSERT_NE(H->GetTextWidth(), 32);  // the window's own face differs
  Show(100, 100, Wide(u"abcd"));
  EXPECT_EQ(H->GetTextWidth(), 32);
  EXPECT_EQ(H->GetTextHeight(), 16);
  EXPECT_EQ(Texts(PaintHint()), "abcd");
}

// The grid's hint preparation hands its font to wide hints.
TEST_F(HintWindow, GridHintPreparationSetsTheWideFont) {
  HTMLHintWideFontName = "";
  VIduZozezuVodu G(nullptr);
  G.GetFont()->SetName("Some Face");
  AnsiString S = "x";
  bool CanShow = true;
  THintInfo Info;
  G.ShowHintProc(S, CanShow, Info);
  EXPECT_EQ(HTMLHintWideFontName, "Some Face");
}
