// Drawing on a printer's page: clipping that cuts only what runs past the
// clip, pen widths in the page's pixels, pictures at their own resolution,
// raster operations on pictures, gradients and frame controls. Each case
// draws one PDF page and reads it back rendered.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "platform/graphics/graphics.h"
#include "platform/graphics/printers.h"
#include "tests/support/pdf_reading.h"

namespace {

class VectorPage : public ::testing::Test {
protected:
  void SetUp() override {
    const auto* Info = ::testing::UnitTest::GetInstance()->current_test_info();
    File = ::testing::TempDir() + "vector_" + std::to_string(getpid()) + "_" + Info->name() + ".pdf";
    Printer()->SetFileName(File);
  }
  void TearDown() override {
    if (Printer()->GetPrinting()) Printer()->Abort();
    Printer()->SetFileName("");
    std::filesystem::remove(File);
  }
  // One page drawn in MM_LOMETRIC (0.1 mm, y up), rendered at Dpi.
  pdftest::TGrey Page(const std::function<void(TCanvas*, HDC)>& Draw, int Dpi = 254) {
    Printer()->BeginDoc();
    TCanvas* C = Printer()->GetCanvas();
    HDC DC = C->GetHandle();
    SetMapMode(DC, MM_LOMETRIC);
    Draw(C, DC);
    Printer()->EndDoc();
    pdftest::TGrey G = pdftest::Render(File, 1, Dpi);
    EXPECT_GT(G.Width, 0) << "poppler-utils missing? scripts/setup.sh installs them";
    return G;
  }
  // Dark pixels of a rendered row between two x (at 254 dpi a pixel is
  // 0.1 mm, the logical unit).
  static int DarkInRow(const pdftest::TGrey& G, int Y, int X0, int X1) {
    int N = 0;
    for (int X = X0; X < X1; ++X) N += G.Dark(X, Y);
    return N;
  }
  std::string File;
};

TEST_F(VectorPage, TextIsCutOnlyWhereItRunsPastItsRectangle) {
  // The same line twice: in a rectangle of its own width and in one that
  // ends in the middle of it.
  int Width = 0;
  const auto G = Page([&](TCanvas* C, HDC DC) {
    C->GetFont()->SetName("Arial");
    C->GetFont()->SetHeight(-60);
    Width = C->TextWidth("MMMMMMMM");
    C->GetBrush()->SetStyle(bsClear);
    RECT Fits{100, -100, 100 + Width, -200};
    C->RequireState(false, true, true);
    DrawTextA(DC, "MMMMMMMM", -1, &Fits, DT_SINGLELINE | DT_NOPREFIX);
    RECT Cut{100, -300, 100 + Width / 2, -400};
    DrawTextA(DC, "MMMMMMMM", -1, &Cut, DT_SINGLELINE | DT_NOPREFIX);
  });
  ASSERT_GT(Width, 100);
  // Ink across the whole first line, up to its last letter.
  EXPECT_GT(DarkInRow(G, 130, 100 + Width * 3 / 4, 100 + Width), 3);
  // None past the middle of the second, some before it.
  EXPECT_GT(DarkInRow(G, 330, 100, 100 + Width / 2), 3);
  EXPECT_EQ(DarkInRow(G, 330, 100 + Width / 2 + 1, 100 + Width + 20), 0);
}

TEST_F(VectorPage, PenWidthsAreLogicalUnitsOnThePaper) {
  const auto G = Page([](TCanvas* C, HDC) {
    for (int W : {1, 3, 10}) {
      C->GetPen()->SetWidth(W);
      const int X = 100 + W * 100;
      C->MoveTo(X, -100);
      C->LineTo(X, -500);
    }
  });
  // At 254 pixels per inch a logical unit is a pixel: 1, 3 and 10 pixels.
  for (int W : {1, 3, 10}) {
    const int X = 100 + W * 100;
    const int Dark = DarkInRow(G, 300, X - 20, X + 20);
    EXPECT_GE(Dark, W) << W;
    EXPECT_LE(Dark, W + 2) << W;
  }
}

// Texts and lines may go to the page later than drawn, together: what is
// drawn after them still covers them where it falls on them, pieces of a
// line that meet still make one unbroken line, and nothing moves to the
// next sheet.
TEST_F(VectorPage, LaterDrawingCoversEarlierAsDrawn) {
  auto Draw = [](TCanvas* C, HDC DC, bool Cover) {
    C->GetFont()->SetName("Arial");
    C->GetFont()->SetHeight(-60);
    C->GetBrush()->SetStyle(bsClear);
    C->RequireState(false, true, true);
    for (int Y : {-100, -300}) {
      RECT R{100, Y, 1000, Y - 100};
      DrawTextA(DC, "MMMM", -1, &R, DT_SINGLELINE | DT_NOPREFIX);
    }
    // White boxes: one beside the first text, one over the second, and
    // below one over the middle of the last line.
    auto White = [&](const TRect& R) {
      if (!Cover) return;
      C->GetBrush()->SetStyle(bsSolid);
      C->GetBrush()->SetColor(clWhite);
      C->GetPen()->SetColor(clWhite);
      C->Rectangle(R);
      C->GetPen()->SetColor(clBlack);
    };
    White(TRect(1100, -100, 1300, -200));
    White(TRect(50, -280, 1000, -420));
    C->GetPen()->SetWidth(3);
    for (int X = 100; X < 700; X += 100) {
      C->MoveTo(X, -600);
      C->LineTo(X + 100, -600);
    }
    C->MoveTo(100, -800);
    C->LineTo(700, -800);
    White(TRect(300, -750, 500, -850));
  };
  const auto G = Page([&](TCanvas* C, HDC DC) { Draw(C, DC, true); });
  EXPECT_GT(DarkInRow(G, 130, 100, 1000), 3);
  EXPECT_EQ(DarkInRow(G, 330, 50, 1000), 0);
  EXPECT_EQ(DarkInRow(G, 600, 110, 690), 580);
  EXPECT_EQ(DarkInRow(G, 800, 310, 490), 0);
  EXPECT_EQ(DarkInRow(G, 800, 110, 290), 180);
  // A sheet turned right after them: all of it on the first.
  Printer()->BeginDoc();
  HDC DC = Printer()->GetCanvas()->GetHandle();
  SetMapMode(DC, MM_LOMETRIC);
  Draw(Printer()->GetCanvas(), DC, false);
  Printer()->NewPage();
  Printer()->EndDoc();
  const pdftest::TGrey First = pdftest::Render(File, 1, 254), Second = pdftest::Render(File, 2, 254);
  for (int Y : {130, 330, 600, 800}) {
    EXPECT_GT(DarkInRow(First, Y, 100, 1000), 3) << Y;
    EXPECT_EQ(DarkInRow(Second, Y, 0, 1200), 0) << Y;
  }
}

// Lines stay held back while fills and texts go to the page before them:
// a fill still hides what it falls on of lines drawn earlier, except where
// a later line inks it again, and a text that falls on a held line does not
// come out under it.
TEST_F(VectorPage, FillsDrawnBeforeHeldLinesStillHideThem) {
  const auto G = Page([](TCanvas* C, HDC DC) {
    C->GetPen()->SetWidth(3);
    auto Line = [&](int X0, int Y0, int X1, int Y1) {
      C->MoveTo(X0, Y0);
      C->LineTo(X1, Y1);
    };
    auto Fill = [&](const TRect& R, TColor Colour) {
      const TColor Was = C->GetPen()->GetColor();
      C->GetBrush()->SetStyle(bsSolid);
      C->GetBrush()->SetColor(Colour);
      C->GetPen()->SetColor(Colour);
      C->Rectangle(R);
      C->GetPen()->SetColor(Was);
    };
    Line(100, -600, 700, -600);
    Line(450, -500, 450, -650);
    Line(430, -550, 800, -550);
    // Falls on the lower half of the line and the foot of the upright.
    Fill(TRect(300, -600, 600, -700), clWhite);
    // Beside the lines: held back with them.
    C->GetFont()->SetName("Arial");
    C->GetFont()->SetHeight(-60);
    C->GetBrush()->SetStyle(bsClear);
    C->RequireState(false, true, true);
    RECT Beside{100, -300, 1000, -400};
    DrawTextA(DC, "MMMM", -1, &Beside, DT_SINGLELINE | DT_NOPREFIX);
    // Inks part of what the fill hid again.
    Line(100, -600, 400, -600);
    // A black fill over part of the white one, then a white one on the
    // upper line's right end.
    Fill(TRect(500, -650, 600, -700), clBlack);
    Fill(TRect(650, -590, 750, -610), clWhite);
    // White text on the line through it: on top of it.
    C->GetFont()->SetColor(clWhite);
    C->GetFont()->SetHeight(-100);
    C->GetBrush()->SetStyle(bsClear);
    C->RequireState(false, true, true);
    RECT Over{430, -500, 800, -600};
    DrawTextA(DC, "MMMM", -1, &Over, DT_SINGLELINE | DT_NOPREFIX);
  });
  EXPECT_GT(DarkInRow(G, 330, 100, 1000), 3);
  // Above the fill's top edge the line is whole up to the last fill.
  EXPECT_EQ(DarkInRow(G, 599, 110, 640), 530);
  EXPECT_EQ(DarkInRow(G, 599, 660, 740), 0);
  // Below it: hidden past the later line, black where the black fill is.
  EXPECT_EQ(DarkInRow(G, 600, 110, 390), 280);
  EXPECT_EQ(DarkInRow(G, 600, 410, 590), 0);
  EXPECT_EQ(DarkInRow(G, 660, 400, 490), 0);
  EXPECT_EQ(DarkInRow(G, 660, 510, 590), 80);
  // The upright shows above the fill only.
  for (int Y = 503; Y < 515; ++Y) EXPECT_TRUE(G.Dark(450, Y)) << Y;
  for (int Y = 610; Y < 650; ++Y) EXPECT_FALSE(G.Dark(450, Y)) << Y;
  // The text's strokes break the line through it.
  const int Through = DarkInRow(G, 550, 460, 790);
  EXPECT_GT(Through, 0);
  EXPECT_LT(Through, 300);
}

// A line held after a fill inks again what the fill took of an earlier
// line, wherever the two lie across the page: the fill's place starting a
// little or a long way left of the later line, or reaching far past it.
TEST_F(VectorPage, LaterLinesShowOverFillsWhereverTheyLie) {
  const struct {
    int FillLeft, FillRight, Upright;
  } Cases[] = {{254, 466, 460}, {100, 700, 400}, {440, 1400, 1390}, {1600, 1800, 1610}};
  const auto G = Page([&](TCanvas* C, HDC) {
    C->GetPen()->SetWidth(3);
    int Y = -200;
    for (const auto& K : Cases) {
      C->GetPen()->SetColor(clBlack);
      C->MoveTo(50, Y);
      C->LineTo(1900, Y);
      C->GetBrush()->SetStyle(bsSolid);
      C->GetBrush()->SetColor(clWhite);
      C->GetPen()->SetColor(clWhite);
      C->Rectangle(TRect(K.FillLeft, Y, K.FillRight, Y - 100));
      C->GetPen()->SetColor(clBlack);
      C->MoveTo(K.Upright, Y + 50);
      C->LineTo(K.Upright, Y - 50);
      Y -= 200;
    }
  });
  int Y = 200;
  for (const auto& K : Cases) {
    // The upright shows where it crosses the line's lower half, which the
    // fill took, and down the fill; the rest of that half does not.
    for (int Dy = 0; Dy < 45; ++Dy) EXPECT_TRUE(G.Dark(K.Upright, Y + Dy)) << K.Upright << " " << Y + Dy;
    EXPECT_EQ(DarkInRow(G, Y + 1, K.FillLeft + 5, K.Upright - 5), 0) << K.Upright;
    EXPECT_EQ(DarkInRow(G, Y - 1, 60, 1890), 1830) << K.Upright;
    Y += 200;
  }
}

// What waits to go to the page together keeps what it was drawn with:
// texts their own face, size, colour, place and words (those in turn of
// one face, size and colour going out together), lines their own pen's
// colour as it lands on the paper.
TEST_F(VectorPage, HeldTextsAndLinesKeepTheirOwnLook) {
  const struct {
    const char* Word;
    const char* Face;
    int Height;
    TColor Colour;
  } Texts[] = {
      {"Alpha", "Arial", -60, clBlack},        {"Bravo", "Arial", -60, clBlack},
      {"Charlie", "Courier New", -60, clBlack}, {"Delta", "Courier New", -60, clMaroon},
      {"Echo", "Arial", -90, clMaroon},          {"Foxtrot", "Arial", -60, clMaroon},
  };
  const auto G = Page([&](TCanvas* C, HDC DC) {
    C->GetBrush()->SetStyle(bsClear);
    int Y = -100;
    for (const auto& T : Texts) {
      C->GetFont()->SetName(T.Face);
      C->GetFont()->SetHeight(T.Height);
      C->GetFont()->SetColor(T.Colour);
      C->RequireState(false, true, true);
      RECT R{100, Y, 1500, Y - 100};
      DrawTextA(DC, T.Word, -1, &R, DT_SINGLELINE | DT_NOPREFIX);
      Y -= 100;
    }
    C->GetPen()->SetWidth(3);
    C->MoveTo(100, -900);
    C->LineTo(700, -900);
    // The same width in white, then black turned white on the paper.
    C->GetPen()->SetColor(clWhite);
    C->MoveTo(300, -900);
    C->LineTo(400, -900);
    C->GetPen()->SetColor(clBlack);
    C->GetPen()->SetMode(pmNotCopy);
    C->MoveTo(500, -900);
    C->LineTo(600, -900);
    C->GetPen()->SetMode(pmCopy);
  });
  EXPECT_EQ(DarkInRow(G, 900, 110, 290), 180);
  EXPECT_EQ(DarkInRow(G, 900, 310, 390), 0);
  EXPECT_EQ(DarkInRow(G, 900, 410, 490), 80);
  EXPECT_EQ(DarkInRow(G, 900, 510, 590), 0);
  // Each word on a line of its own, in turn, where it was drawn.
  std::istringstream Lines(pdftest::Text(File));
  std::vector<std::string> Read;
  for (std::string Line; std::getline(Lines, Line);) {
    Line.erase(0, Line.find_first_not_of(" \f"));
    if (!Line.empty()) Read.push_back(Line);
  }
  std::vector<std::string> Drawn;
  for (const auto& T : Texts) Drawn.push_back(T.Word);
  EXPECT_EQ(Read, Drawn);
  for (int I = 0; I < 6; ++I) EXPECT_GT(DarkInRow(G, 130 + 100 * I, 100, 1500), 3) << Texts[I].Word;
  // Black and dark red ink where the colours were.
  auto Darkest = [&](int Y0) {
    int Min = 255;
    for (int Y = Y0; Y < Y0 + 100; ++Y)
      for (int X = 100; X < 1000; ++X) Min = std::min<int>(Min, G.At(X, Y));
    return Min;
  };
  EXPECT_LT(Darkest(200), 20);
  for (int Y : {400, 500, 600}) {
    EXPECT_GT(Darkest(Y), 20) << Y;
    EXPECT_LT(Darkest(Y), 80) << Y;
  }
  std::vector<std::string> Faces;
  for (const pdftest::TFont& F : pdftest::Fonts(File)) Faces.push_back(F.Name);
  EXPECT_EQ(Faces.size(), 2u);
}

// Texts of one look that go out together still come after a text of
// another look drawn between them where they fall on it: black words over
// white ones show whole.
TEST_F(VectorPage, TextsOfOneLookStayOverTextsDrawnBeforeThem) {
  auto Draw = [](TCanvas* C, HDC DC, bool Under) {
    C->GetBrush()->SetStyle(bsClear);
    auto Word = [&](const char* Face, int Height, TColor Colour, int Y) {
      C->GetFont()->SetName(Face);
      C->GetFont()->SetHeight(Height);
      C->GetFont()->SetColor(Colour);
      C->RequireState(false, true, true);
      RECT R{100, Y, 1500, Y - 150};
      DrawTextA(DC, "MWMWMW", -1, &R, DT_SINGLELINE | DT_NOPREFIX);
    };
    Word("Arial", -60, clBlack, -100);
    if (Under) Word("Courier New", -90, clWhite, -300);
    Word("Arial", -60, clBlack, -300);
    Word("Courier New", -90, clWhite, -600);
    Word("Arial", -60, clBlack, -800);
  };
  auto Dark = [&](const pdftest::TGrey& G, int Y0) {
    int N = 0;
    for (int Y = Y0; Y < Y0 + 150; ++Y) N += DarkInRow(G, Y, 100, 1500);
    return N;
  };
  const auto Alone = Page([&](TCanvas* C, HDC DC) { Draw(C, DC, false); });
  const auto Over = Page([&](TCanvas* C, HDC DC) { Draw(C, DC, true); });
  ASSERT_GT(Dark(Alone, 300), 100);
  EXPECT_EQ(Dark(Over, 300), Dark(Alone, 300));
  EXPECT_EQ(Dark(Over, 100), Dark(Alone, 100));
  EXPECT_EQ(Dark(Over, 800), Dark(Alone, 800));
}

TEST_F(VectorPage, PicturesKeepTheirPixelsAndRasterOperationsCombineThem) {
  // An 8 x 8 bitmap blown up to 2 cm; then an icon's mask copied and its
  // colour image put over it with XOR, as icons print.
  TBitmap Small, Mask, Colour;
  Small.SetSize(8, 8);
  Small.GetCanvas()->GetBrush()->SetColor(clBlack);
  Small.GetCanvas()->FillRect(TRect(0, 0, 8, 8));
  Small.GetCanvas()->GetBrush()->SetColor(clWhite);
  Small.GetCanvas()->FillRect(TRect(0, 0, 4, 8));
  Mask.SetSize(4, 4);
  Mask.GetCanvas()->GetBrush()->SetColor(clWhite);
  Mask.GetCanvas()->FillRect(TRect(0, 0, 4, 4));
  Mask.GetCanvas()->GetBrush()->SetColor(clBlack);
  Mask.GetCanvas()->FillRect(TRect(1, 1, 3, 3));
  Colour.SetSize(4, 4);
  Colour.GetCanvas()->GetBrush()->SetColor(clBlack);
  Colour.GetCanvas()->FillRect(TRect(0, 0, 4, 4));
  Colour.GetCanvas()->GetBrush()->SetColor(clBlue);
  Colour.GetCanvas()->FillRect(TRect(1, 1, 3, 3));
  const auto G = Page([&](TCanvas* C, HDC DC) {
    C->StretchDraw(TRect(100, -100, 300, -300), &Small);
    StretchBlt(DC, 400, -100, 400, -400, Mask.GetCanvas()->GetHandle(), 0, 0, 4, 4, SRCCOPY);
    StretchBlt(DC, 400, -100, 400, -400, Colour.GetCanvas()->GetHandle(), 0, 0, 4, 4, SRCINVERT);
  });
  const auto Images = pdftest::Images(File);
  ASSERT_FALSE(Images.empty());
  EXPECT_EQ(Images.front().Width, 8);
  EXPECT_EQ(Images.front().Height, 8);
  // The left half white, the right half black.
  EXPECT_FALSE(G.Dark(150, 200));
  EXPECT_TRUE(G.Dark(250, 200));
  // The icon: blue in its middle (dark in grey), white paper at its rim.
  EXPECT_LT(G.At(600, 300), 100);
  EXPECT_GT(G.At(420, 120), 200);
}

TEST_F(VectorPage, GradientsAreShadedAndCheckBoxesDrawnAsOnScreen) {
  const auto G = Page([](TCanvas*, HDC DC) {
    RECT R{100, -100, 1100, -200};
    GradientFillRect(DC, &R, RGB(0, 0, 0), RGB(255, 255, 255), GRADIENT_FILL_RECT_H);
    RECT Box{100, -400, 140, -440};
    DrawFrameControl(DC, &Box, DFC_BUTTON, DFCS_BUTTONCHECK | DFCS_CHECKED);
  });
  // Dark to light from left to right, with no picture of it.
  EXPECT_LT(G.At(150, 150), G.At(600, 150));
  EXPECT_LT(G.At(600, 150), G.At(1050, 150));
  // The check box: a frame and a check mark inside its 4 mm.
  int Ink = 0;
  for (int Y = 400; Y < 440; ++Y) Ink += DarkInRow(G, Y, 100, 140);
  EXPECT_GT(Ink, 40);
  EXPECT_EQ(DarkInRow(G, 420, 150, 300), 0);
}

}  // namespace
