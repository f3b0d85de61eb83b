// Printing through the program's printer into PDF files, the print dialog
// and the printer's errors.
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <functional>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>

#include <unistd.h>

#include "grid/filepicture.h"
#include "platform/dialogs/printdialog.h"
#include "platform/graphics/printers.h"
#include "platform/graphics/printers_testing.h"
#include "platform/windows/winkernel.h"
#include "print_fixture.h"
#include "tests/support/pdf_reading.h"

namespace {

class PrintPdf : public PrintTest {
protected:
  void SetUp() override {
    PrintTest::SetUp();
    const auto* Info = ::testing::UnitTest::GetInstance()->current_test_info();
    // The process id keeps test runs of other build trees off this file.
    File = ::testing::TempDir() + "print_" + std::to_string(getpid()) + "_" + Info->name() + ".pdf";
    std::filesystem::remove(File);
    Printer()->SetFileName(File);
  }
  void TearDown() override {
    SetPrintDialogHook(nullptr);
    Printer()->SetFileName("");
    std::filesystem::remove(File);
    PrintTest::TearDown();
  }
  std::string Bytes() {
    std::ifstream F(File, std::ios::binary);
    std::stringstream S;
    S << F.rdbuf();
    return S.str();
  }
  int PdfPages() {
    const std::string B = Bytes();
    const std::regex Page("/Type\\s*/Page(?![s])");
    return static_cast<int>(std::distance(std::sregex_iterator(B.begin(), B.end(), Page), std::sregex_iterator()));
  }
  std::string File;
};

TEST_F(PrintPdf, PrintWritesAPdfWithThePagesCounted) {
  // The test face keeps its pixel size on the printer's finer page: rows
  // are low there.
  Fill(4, 700);
  G->GetPrintSettings()->RepeatFixedRows = true;
  G->GetPrintSettings()->PageNr = ppBottomCenter;
  G->GetPrintSettings()->Borders = pbAround;
  int Counted = 0;
  G->OnPrintStart = [&](TObject*, int N, int&, int&) { Counted = N; };
  G->Print();
  EXPECT_EQ(Bytes().substr(0, 4), "%PDF");
  EXPECT_GT(Counted, 1);
  EXPECT_EQ(PdfPages(), Counted);
  EXPECT_FALSE(Printer()->GetPrinting());
}

TEST_F(PrintPdf, PageRangeFromTheStartEventAndNothingForAnEmptyOne) {
  Fill(4, 150);
  G->OnPrintStart = [](TObject*, int, int& From, int& To) { From = To = 2; };
  G->Print();
  EXPECT_EQ(PdfPages(), 1);
  std::filesystem::remove(File);
  G->OnPrintStart = [](TObject*, int, int&, int& To) { To = 0; };
  G->Print();
  EXPECT_FALSE(std::filesystem::exists(File));
}

TEST_F(PrintPdf, DialogChoosesTheFileAndCancelPrintsNothing) {
  Fill(3, 5);
  TPrintDialog Dialog(nullptr);
  const std::string Chosen = File + ".chosen.pdf";
  Printer()->SetFileName("");
  SetPrintDialogHook([](TPrintDialogRequest&) { return false; });
  EXPECT_FALSE(Dialog.Execute());
  EXPECT_EQ(Printer()->GetFileName(), "");
  SetPrintDialogHook([&](TPrintDialogRequest& R) {
    R.FileName = Chosen;
    return true;
  });
  ASSERT_TRUE(Dialog.Execute());
  G->Print();
  EXPECT_TRUE(std::filesystem::exists(Chosen));
  std::filesystem::remove(Chosen);
}

TEST_F(PrintPdf, NoPrinterAndNoFileRaisesThePrintersError) {
  Fill(3, 5);
  Printer()->SetFileName("");
  Printer()->SetPrinterName("no such printer");
  try {
    G->Print();
    ADD_FAILURE() << "printed";
  } catch (const EPrinter& E) {
    EXPECT_EQ(E.Message, "There is no default printer currently selected");
  }
  Printer()->SetPrinterName("");
  EXPECT_FALSE(Printer()->GetPrinting());
  // A document open refuses another.
  Printer()->SetFileName(File);
  Printer()->BeginDoc();
  EXPECT_THROW(Printer()->BeginDoc(), EPrinter);
  Printer()->Abort();
  EXPECT_FALSE(std::filesystem::exists(File));
}

TEST_F(PrintPdf, SixHundredColumnsPrintInBands) {
  Fill(600, 3);
  G->GetPrintSettings()->PageNr = ppTopRight;
  G->GetPrintSettings()->RepeatFixedCols = true;
  G->Print();
  EXPECT_GT(PdfPages(), 10);
}

}  // namespace

namespace {

TEST_F(PrintPdf, APreviewAfterAPrintDrawsOnlyTheFirstPageOfTheRange) {
  Fill(3, 25);
  G->Print();  // pages 1..3
  std::vector<std::string> Texts;
  for (const TGdiCall& K : Record([&] { G->PrintPreview(C, TRect(0, 0, 794, 242)); }))
    if (K.Func == "DrawText" && !(K.Flags & DT_CALCRECT)) Texts.push_back(K.Text);
  ASSERT_FALSE(Texts.empty());
  EXPECT_EQ(Texts.front(), "c0r0");
  EXPECT_EQ(std::count(Texts.begin(), Texts.end(), "c0r10"), 0);
}

}  // namespace

namespace {

TEST_F(PrintPdf, AMissingFilePictureEndsThePrintAndClosesTheDocument) {
  Fill(3, 5);
  G->GetPrintSettings()->PrintGraphics = true;
  const std::string Picture = File + ".bmp";
  {
    TBitmap Bmp;
    Bmp.SetSize(8, 8);
    Bmp.SaveToFile(Picture);
  }
  G->CreateFilePicture(1, 1, false, noStretch, 0, haLeft, vaTop)->SetFileName(Picture);
  std::filesystem::remove(Picture);
  EXPECT_ANY_THROW(G->Print());
  EXPECT_FALSE(Printer()->GetPrinting());
}

// An error while the pages are counted ends the job begun for counting:
// no document stays open and no file is written.
TEST_F(PrintPdf, AnErrorWhileCountingAbortsTheJob) {
  Fill(3, 5);
  G->OnPrintSetColumnWidth = [](TObject*, int, int&) { throw Exception("refused"); };
  EXPECT_THROW(G->Print(), Exception);
  EXPECT_FALSE(Printer()->GetPrinting());
  EXPECT_FALSE(std::filesystem::exists(File));
}

}  // namespace

namespace {

// A grid printed in a real face, read back as a reader of the PDF file sees
// it.
class PrintPdfText : public PrintPdf {
protected:
  void SetUp() override {
    PrintPdf::SetUp();
    TPrintSettings* PS = G->GetPrintSettings();
    for (TFont* F : {G->GetFont(), G->GetFixedFont(), PS->GetFont(), PS->GetFixedFont(), PS->GetHeaderFont(),
                     PS->GetFooterFont()})
      F->SetName("Arial");
  }
  // The x of the dark columns crossing row Y of a page: a line's middle
  // each, left to right.
  static std::vector<double> VerticalLines(const std::function<bool(int, int)>& Dark, int Width, int Y) {
    std::vector<double> Lines;
    for (int X = 0; X < Width;) {
      if (!Dark(X, Y)) {
        ++X;
        continue;
      }
      const int From = X;
      while (X < Width && Dark(X, Y)) ++X;
      Lines.push_back((From + X - 1) / 2.0);
    }
    return Lines;
  }
};

TEST_F(PrintPdfText, EveryCellTextInPageOrderInAnEmbeddedFontAndNoPictures) {
  Fill(4, 120);
  G->GetPrintSettings()->PageNr = ppBottomRight;
  int Counted = 0;
  G->OnPrintStart = [&](TObject*, int N, int&, int&) { Counted = N; };
  G->Print();
  ASSERT_GT(Counted, 1);
  EXPECT_EQ(pdftest::Pages(File), Counted);
  const auto Fonts = pdftest::Fonts(File);
  ASSERT_FALSE(Fonts.empty()) << "poppler-utils missing? scripts/setup.sh installs them";
  for (const auto& F : Fonts) EXPECT_TRUE(F.Embedded) << F.Name;
  EXPECT_TRUE(pdftest::Images(File).empty());
  // Row after row, page after page; each page numbered in its footer.
  const std::string Text = pdftest::Text(File);
  std::size_t At = 0;
  for (int R = 0; R < 120; ++R)
    for (int Cl = 0; Cl < 4; ++Cl) {
      const std::string Cell = "c" + std::to_string(Cl) + "r" + std::to_string(R);
      const std::size_t Next = Text.find(Cell + " ", At) != std::string::npos ? Text.find(Cell + " ", At)
                                                                                : Text.find(Cell + "\n", At);
      ASSERT_NE(Next, std::string::npos) << Cell << " after " << At;
      At = Next + Cell.size();
    }
  std::size_t PageStart = 0;
  for (int P = 1; P <= Counted; ++P) {
    const std::size_t PageEnd = Text.find('\f', PageStart);
    ASSERT_NE(PageEnd, std::string::npos);
    EXPECT_NE(Text.substr(PageStart, PageEnd - PageStart).find(std::to_string(P) + "/" + std::to_string(Counted)),
              std::string::npos)
        << P;
    PageStart = PageEnd + 1;
  }
}

TEST_F(PrintPdfText, PagesHoldTheRowsThePreviewShows) {
  // Measured at the page's resolution, the face's lines are as high as on
  // the screen: each page ends at the row its preview ends.
  Fill(4, 300);
  G->GetPrintSettings()->PageNr = ppBottomRight;
  G->GetPrintSettings()->Title = ppTopCenter;
  G->GetPrintSettings()->TitleText = "Rows";
  std::vector<int> Ends;
  G->OnPrintPageDone = [&](TObject*, TCanvas*, int LastRow, int, int, int, int) { Ends.push_back(LastRow); };
  int Shown = 0;
  G->OnPrintStart = [&](TObject*, int N, int&, int&) { Shown = N; };
  // A preview lays out every page and draws the first.
  G->PrintPreview(C, TRect(0, 0, 794, 1123));
  const std::vector<int> Previewed = Ends;
  Ends.clear();
  int Printed = 0;
  G->OnPrintStart = [&](TObject*, int N, int&, int&) { Printed = N; };
  G->Print();
  ASSERT_GT(Shown, 2);
  EXPECT_EQ(Printed, Shown);
  EXPECT_EQ(Ends, Previewed);
}

TEST_F(PrintPdfText, GridLinesAreStraightAndStandWhereThePreviewHasThem) {
  // Screen sizes for columns and rows: the page and its preview then lay
  // out alike. Empty cells: nothing but lines crosses a row.
  G->SetColCount(5);
  G->SetRowCount(20);
  G->GetPrintSettings()->NoAutoSize = true;
  G->GetPrintSettings()->NoAutoSizeRow = true;
  G->PrintPreview(C, TRect(0, 0, 794, 1123));
  G->Print();
  const pdftest::TGrey Paper = pdftest::Render(File, 1, 150);
  ASSERT_GT(Paper.Width, 0) << "poppler-utils missing? scripts/setup.sh installs them";
  // Across the middle of the first row: the preview at 96 pixels an inch,
  // the paper at 150.
  const int RowMid = G->GetRowHeights(0) / 2;
  auto OnScreen = [&](int X, int Y) { return (C->GetPixels(X, Y) & 0xFF) < 128; };
  auto OnPaper = [&](int X, int Y) { return Paper.Dark(X, Y); };
  const std::vector<double> Shown = VerticalLines(OnScreen, 794, RowMid);
  const int PaperRow = RowMid * 150 / 96;
  const std::vector<double> Printed = VerticalLines(OnPaper, Paper.Width, PaperRow);
  ASSERT_EQ(Shown.size(), 6u);
  ASSERT_EQ(Printed.size(), 6u);
  for (double X : Shown) {
    const double Want = X * 150.0 / 96.0;
    const auto Near = std::min_element(Printed.begin(), Printed.end(),
                                       [&](double A, double B) { return std::abs(A - Want) < std::abs(B - Want); });
    ASSERT_NE(Near, Printed.end());
    EXPECT_NEAR(*Near, Want, 2.5) << X;
    // Straight and whole: the same pixels dark from the first row's top
    // to the last row's bottom, and thin: 0.3 mm is under 2 pixels, and
    // between two cells the left cell's right line lies beside the right
    // cell's left line.
    const int Column = static_cast<int>(*Near);
    int Left = Column, Right = Column;
    while (OnPaper(Left - 1, PaperRow)) --Left;
    while (OnPaper(Right + 1, PaperRow)) ++Right;
    EXPECT_LE(Right - Left + 1, 4) << X;
    for (int Y = PaperRow - 3; Y < PaperRow + 19 * G->GetRowHeights(0) * 150 / 96; ++Y)
      ASSERT_TRUE(OnPaper(Column, Y)) << X << " breaks at " << Y;
  }
}

TEST_F(PrintPdfText, ADesktopPrinterPrintsTheSamePages) {
  Fill(4, 120);
  G->GetPrintSettings()->PageNr = ppBottomRight;
  int Counted = 0;
  G->OnPrintStart = [&](TObject*, int N, int&, int&) { Counted = N; };
  Printer()->SetFileName("");
  TestPrintToFilePrinter(File);
  G->Print();
  TestPrintToFilePrinter("");
  EXPECT_EQ(pdftest::Pages(File), Counted);
  EXPECT_NE(pdftest::Text(File).find("c3r119"), std::string::npos);
}

}  // namespace
