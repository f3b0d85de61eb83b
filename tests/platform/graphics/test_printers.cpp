// The program's printer: the page and resolution its context answers for a
// PDF file and for a desktop printer (the host's print-to-file printer),
// text that stays text, and a PDF file written whole or not at all.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/graphics/graphics.h"
#include "platform/graphics/printers.h"
#include "platform/graphics/printers_testing.h"
#include "tests/support/pdf_reading.h"

namespace {

class PrinterTest : public ::testing::Test {
protected:
  void SetUp() override {
    const auto* Info = ::testing::UnitTest::GetInstance()->current_test_info();
    File = ::testing::TempDir() + "printer_" + std::to_string(getpid()) + "_" + Info->name() + ".pdf";
    std::filesystem::remove(File);
    Printer()->SetFileName(File);
    Printer()->SetOrientation(poPortrait);
  }
  void TearDown() override {
    if (Printer()->GetPrinting()) Printer()->Abort();
    TestPrintToFilePrinter("");
    Printer()->SetFileName("");
    std::filesystem::remove(File);
  }
  static std::string Read(const std::string& Name) {
    std::ifstream F(Name, std::ios::binary);
    std::stringstream S;
    S << F.rdbuf();
    return S.str();
  }
  // One page with a line of text in a real face, at 1 cm from the top left.
  static void PrintHello(const char* Text) {
    Printer()->BeginDoc();
    TCanvas* C = Printer()->GetCanvas();
    SetMapMode(C->GetHandle(), MM_LOMETRIC);
    C->GetFont()->SetName("Arial");
    C->GetFont()->SetHeight(-50);
    C->GetBrush()->SetStyle(bsClear);
    C->TextOut(100, -100, Text);
    Printer()->EndDoc();
  }
  std::string File;
};

TEST_F(PrinterTest, APdfPageIsA4AtSixHundredPixelsPerInch) {
  HDC DC = Printer()->GetHandle();
  EXPECT_EQ(GetDeviceCaps(DC, LOGPIXELSX), 600);
  EXPECT_EQ(GetDeviceCaps(DC, LOGPIXELSY), 600);
  // A4 in the PDF's points: 595 x 842.
  EXPECT_EQ(GetDeviceCaps(DC, HORZRES), 4958);
  EXPECT_EQ(GetDeviceCaps(DC, VERTRES), 7017);
  EXPECT_EQ(GetDeviceCaps(DC, PHYSICALWIDTH), 4958);
  EXPECT_EQ(GetDeviceCaps(DC, PHYSICALOFFSETX), 0);
  EXPECT_EQ(Printer()->GetPageWidth(), 4958);
  // The metric mapping measures the paper: 210 x 297 mm.
  SetMapMode(DC, MM_LOMETRIC);
  POINT P{2100, -2970};
  LPtoDP(DC, &P, 1);
  EXPECT_NEAR(P.x, 4958, 3);
  EXPECT_NEAR(P.y, 7017, 3);
  SetMapMode(DC, MM_TEXT);
  // A font's size counts the page's pixels.
  EXPECT_EQ(Printer()->GetCanvas()->GetFont()->GetPixelsPerInch(), 600);
  Printer()->SetOrientation(poLandscape);
  EXPECT_EQ(GetDeviceCaps(Printer()->GetHandle(), HORZRES), 7017);
  EXPECT_EQ(Printer()->GetPageHeight(), 4958);
}

TEST_F(PrinterTest, TextIsTextInAnEmbeddedFontAndNoPictureOfThePage) {
  PrintHello("Hello, printer");
  EXPECT_EQ(pdftest::Pages(File), 1);
  EXPECT_NE(pdftest::Text(File).find("Hello, printer"), std::string::npos) << pdftest::Text(File);
  const auto Fonts = pdftest::Fonts(File);
  ASSERT_FALSE(Fonts.empty()) << "poppler-utils missing? scripts/setup.sh installs them";
  // Named, so that a viewer can show or substitute it by its name.
  for (const auto& F : Fonts) {
    EXPECT_TRUE(F.Embedded) << F.Name;
    EXPECT_FALSE(F.Name.empty());
  }
  EXPECT_TRUE(pdftest::Images(File).empty());
}

TEST_F(PrinterTest, AnAbortedOrFailedDocumentLeavesTheEarlierFile) {
  { std::ofstream(File) << "the earlier file"; }
  Printer()->BeginDoc();
  Printer()->GetCanvas()->TextOut(10, 10, "gone");
  Printer()->Abort();
  EXPECT_TRUE(Printer()->GetAborted());
  EXPECT_EQ(Read(File), "the earlier file");
  // A folder that is not there: the file's own error, and no document.
  Printer()->SetFileName(File + ".missing/out.pdf");
  try {
    Printer()->BeginDoc();
    ADD_FAILURE() << "began";
  } catch (const EPrinter& E) {
    EXPECT_FALSE(E.Message.empty());
  }
  EXPECT_FALSE(Printer()->GetPrinting());
  EXPECT_EQ(Read(File), "the earlier file");
  // Written whole, it takes the name's place.
  Printer()->SetFileName(File);
  PrintHello("new");
  EXPECT_EQ(Read(File).substr(0, 4), "%PDF");
}

TEST_F(PrinterTest, ADesktopPrinterJobGoesThroughTheSameDevice) {
  // The host's print-to-file printer stands for a desktop printer: the
  // context answers its own resolution and the job comes out as text.
  Printer()->SetFileName("");
  TestPrintToFilePrinter(File);
  HDC DC = Printer()->GetHandle();
  const int Dpi = GetDeviceCaps(DC, LOGPIXELSX);
  EXPECT_GE(Dpi, 300);
  EXPECT_NE(Dpi, 600);
  // A4 paper, and a printable area on it.
  EXPECT_NEAR(GetDeviceCaps(DC, PHYSICALWIDTH) * 254.0 / Dpi, 2100, 3);
  EXPECT_LE(GetDeviceCaps(DC, HORZRES) + GetDeviceCaps(DC, PHYSICALOFFSETX), GetDeviceCaps(DC, PHYSICALWIDTH));
  PrintHello("Desktop job");
  EXPECT_EQ(pdftest::Pages(File), 1);
  EXPECT_NE(pdftest::Text(File).find("Desktop job"), std::string::npos);
  EXPECT_FALSE(pdftest::Fonts(File).empty());
}

}  // namespace
