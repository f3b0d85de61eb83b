// Finished pages of the printer's raster: a page of black and white goes
// out at one bit a pixel with the same pixels, any other page in colour.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

#include "platform/graphics/graphics.h"
#include "platform/graphics/printers.h"
#include "platform/graphics/printers_page.h"

namespace {

constexpr std::uint32_t kBlack = 0xFF000000u, kWhite = 0xFFFFFFFFu;

TEST(PrinterPage, PacksBlackAndWhiteBitForPixel) {
  // Widths around a byte's edge, rows of a stride wider than the page, and
  // a top byte that does not count.
  for (int W : {1, 7, 8, 9, 17}) {
    const int H = 3, Stride = W + 5, OutStride = (W + 7) / 8 + 2;
    std::vector<std::uint32_t> Bits(static_cast<std::size_t>(Stride * H), 0x12345678u);
    for (int Y = 0; Y < H; ++Y)
      for (int X = 0; X < W; ++X)
        Bits[static_cast<std::size_t>(Y * Stride + X)] = (X * 7 + Y * 3) % 5 < 2 ? kBlack : (kWhite & 0x00FFFFFFu);
    std::vector<std::uint8_t> Out(static_cast<std::size_t>(OutStride * H), 0xAA);
    ASSERT_TRUE(PackBlackAndWhite(Bits.data(), W, H, Stride, Out.data(), OutStride)) << W;
    for (int Y = 0; Y < H; ++Y)
      for (int X = 0; X < W; ++X) {
        const bool White = (Out[static_cast<std::size_t>(Y * OutStride + X / 8)] >> (7 - X % 8)) & 1;
        EXPECT_EQ(White, (X * 7 + Y * 3) % 5 >= 2) << W << " " << X << "," << Y;
      }
  }
  // One pixel of another colour anywhere, the last one included.
  for (std::uint32_t Other : {0xFF808080u, 0xFF000001u, 0xFFFFFFFEu}) {
    std::vector<std::uint32_t> Bits(9 * 2, kWhite);
    Bits.back() = Other;
    std::vector<std::uint8_t> Out(4);
    EXPECT_FALSE(PackBlackAndWhite(Bits.data(), 9, 2, 9, Out.data(), 2)) << std::hex << Other;
  }
}

class PrinterPdf : public ::testing::Test {
protected:
  void SetUp() override {
    File = ::testing::TempDir() + "printer_page.pdf";
    std::filesystem::remove(File);
    Printer()->SetFileName(File);
  }
  void TearDown() override {
    Printer()->SetFileName("");
    std::filesystem::remove(File);
  }
  std::string Bytes() const {
    std::ifstream F(File, std::ios::binary);
    std::stringstream S;
    S << F.rdbuf();
    return S.str();
  }
  std::string File;
};

TEST_F(PrinterPdf, BlackAndWhitePagesGoAtOneBitAndColourPagesInColour) {
  TPrinter* P = Printer();
  P->BeginDoc();
  TCanvas* C = P->GetCanvas();
  C->GetFont()->SetColor(clBlack);
  C->TextOut(100, 100, "black on white");
  C->GetPen()->SetColor(clBlack);
  C->MoveTo(50, 50);
  C->LineTo(700, 50);
  P->NewPage();
  C->GetBrush()->SetColor(clRed);
  C->FillRect(TRect(100, 100, 200, 200));
  P->EndDoc();
  const std::string B = Bytes();
  const std::size_t One = B.find("/BitsPerComponent 1"), Eight = B.find("/BitsPerComponent 8");
  ASSERT_NE(One, std::string::npos);
  ASSERT_NE(Eight, std::string::npos);
  EXPECT_EQ(B.find("/BitsPerComponent 1", One + 1), std::string::npos);
  EXPECT_EQ(B.find("/BitsPerComponent 8", Eight + 1), std::string::npos);
}

}  // namespace
