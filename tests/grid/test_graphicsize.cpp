// Room a cell graphic needs on screen and in print.
#include <gtest/gtest.h>

#include "grid/viduzozezuvodu.h"
#include "platform/forms/forms.h"
#include "platform/windows/winkernel_testing.h"

namespace {

// The grid measures text on its canvas, so it sits on a form.
class Sizes : public ::testing::Test {
protected:
  // The kernel is reset before the form is built so each test starts from fresh kernel state; a 4
  // by 4 grid gives cells 1 to 3 in each direction besides the fixed row and column.
  void SetUp() override {
    TestResetKernel();
    Form = new TForm(nullptr);
    Form->SetBounds(0, 0, 400, 300);
    Grid = new VIduZozezuVodu(Form);
    Grid->SetParent(Form);
    Grid->SetColCount(4);
    Grid->SetRowCount(4);
  }
  void TearDown() override {
    // Only the form is deleted; the grid was created with the form as owner and is not deleted on
    // its own.
    delete Form;
    TestResetKernel();
  }
  // Each call creates the cell's graphic anew, so a test can call it again on the same cell to
  // replace the previous setup.
  TCellGraphic* Graphic(int c, int r) { return Grid->CreateCellGraphic(c, r); }
  TForm* Form = nullptr;
  VIduZozezuVodu* Grid = nullptr;
};

TEST_F(Sizes, BitmapBesideTextOrAlone) {
  auto* bmp = new TBitmap;
  bmp->SetSize(16, 16);
  Graphic(1, 1)->SetBitmap(bmp, false, haBeforeText, vaTop);
  Grid->GetCellGraphic(1, 1)->CellCreated = true;
  Grid->SetCells(1, 1, "text");
  // Beside text, the bitmap claims only its width of 16 on screen; print still asks for the full
  // 16 by 16.
  EXPECT_EQ(Grid->GetCellGraphicSize(1, 1), (POINT{16, 0}));
  EXPECT_EQ(Grid->GetPrintGraphicSize(1, 1, 50, 20, 1), (POINT{16, 16}));
  Grid->SetCells(1, 1, "");
  EXPECT_EQ(Grid->GetCellGraphicSize(1, 1), (POINT{16, 16}));
  // A cell without a graphic needs no room.
  EXPECT_EQ(Grid->GetCellGraphicSize(2, 2), (POINT{0, 0}));  // no graphic
}

TEST_F(Sizes, ButtonsProgressPieAndControls) {
  Grid->SetCells(1, 1, "x");
  Graphic(1, 1)->SetButton(20, 75, "Go", haCenter, vaTop);
  // The button size is packed into one index: width 20 in the low part plus height 75 times 65536,
  // which is 4915220.
  EXPECT_EQ(Grid->GetCellGraphic(1, 1)->CellIndex, 20 + 75 * 65536);
  // A vaTop button over text reserves nothing on screen, while print reports its whole 20 by 75.
  EXPECT_EQ(Grid->GetCellGraphicSize(1, 1), (POINT{0, 0}));
  EXPECT_EQ(Grid->GetPrintGraphicSize(1, 1, 50, 20, 1), (POINT{20, 75}));
  Grid->GetCellGraphic(1, 1)->CellVAlign = vaUnderText;
  // Under the text only the height of 75 is reserved.
  EXPECT_EQ(Grid->GetCellGraphicSize(1, 1), (POINT{0, 75}));
  // haFull beside a text takes the whole cell; without a text the caption's
  // width (the button exception).
  const int CellW = Grid->CellRect(1, 1).right - Grid->CellRect(1, 1).left;
  Grid->GetCellGraphic(1, 1)->CellHAlign = haFull;
  EXPECT_EQ(Grid->GetCellGraphicSize(1, 1).x, CellW);
  Grid->SetCells(1, 1, "");
  // With the cell empty, the width becomes the caption's text width plus 4.
  EXPECT_EQ(Grid->GetCellGraphicSize(1, 1).x, Grid->GetCanvas()->TextWidth("Go") + 4);
  // The text is the cell's as the Cells property shows it.
  Grid->OnGetDisplText = [](TObject*, int, int, AnsiString& V) { V = "shown"; };
  // The stored text is still empty, but the displayed text counts, so haFull again takes the whole
  // cell width.
  EXPECT_EQ(Grid->GetCellGraphicSize(1, 1).x, CellW);
  Grid->OnGetDisplText = nullptr;

  Graphic(2, 1)->CellType = ctProgress;
  EXPECT_EQ(Grid->GetCellGraphicSize(2, 1), (POINT{0, 0}));
  // A progress bar prints over the full cell, its column's width by its row's height.
  EXPECT_EQ(Grid->GetPrintGraphicSize(2, 1, 50, 20, 1), (POINT{Grid->GetColWidths(2), Grid->GetRowHeights(1)}));
  Graphic(3, 1)->CellType = ctProgressPie;
  EXPECT_EQ(Grid->GetCellGraphicSize(3, 1), (POINT{20, 20}));
  Graphic(1, 2)->SetCheckBox(true, false, false, haLeft, vaTop);
  EXPECT_EQ(Grid->GetCellGraphicSize(1, 2), (POINT{15, 15}));
  Graphic(2, 2)->SetRadioButton(true, false, haLeft, vaFull);
  // vaFull stretches the radio button to the cell height on screen; print keeps it at 10 by 10.
  EXPECT_EQ(Grid->GetCellGraphicSize(2, 2), (POINT{10, Grid->CellRect(2, 2).bottom - Grid->CellRect(2, 2).top}));
  EXPECT_EQ(Grid->GetPrintGraphicSize(2, 2, 50, 20, 1), (POINT{10, 10}));
}

TEST_F(Sizes, StackedRadioGroup) {
  TCellGraphic* g = Graphic(1, 1);
  auto* captions = new TStringList;
  captions->Add("a");
  captions->Add("bb");
  captions->Add("c");
  g->CellType = ctRadio;
  g->CellContent = captions;
  g->CellCreated = true;
  const int gh = Grid->GetCanvas()->TextHeight("gh");
  // The width is the widest caption plus 12, never below 12; on screen each of the three lines
  // takes at least 16, in print only the text height.
  const int w = std::max(12, Grid->GetCanvas()->TextWidth("bb") + 12);
  EXPECT_EQ(Grid->GetCellGraphicSize(1, 1), (POINT{w, std::max(16, gh) * 3}));
  EXPECT_EQ(Grid->GetPrintGraphicSize(1, 1, 50, 20, 1), (POINT{w, gh * 3}));
}

TEST_F(Sizes, PictureScaledInPrint) {
  auto* pic = new TPicture;
  TBitmap b;
  b.SetSize(100, 50);
  pic->Assign(&b);
  Graphic(1, 1)->SetPicture(pic, false, noStretch, 0, haLeft, vaTop);
  Grid->GetCellGraphic(1, 1)->CellCreated = true;
  // A scale of 2 halves the 100 by 50 picture to 50 by 25.
  EXPECT_EQ(Grid->GetPrintGraphicSize(1, 1, 200, 100, 2), (POINT{50, 25}));
  // Halves go to the even neighbour: 12.5 and 7.5.
  b.SetSize(25, 15);
  pic->Assign(&b);
  EXPECT_EQ(Grid->GetPrintGraphicSize(1, 1, 200, 100, 2), (POINT{12, 8}));
  // A scale of 0 or less prints the picture at its own size.
  for (double Scale : {0.0, -2.0})
    EXPECT_EQ(Grid->GetPrintGraphicSize(1, 1, 200, 100, Scale), (POINT{25, 15})) << Scale;
}

// The image list decides the height in print whatever the alignment; a
// data image prints whole.
TEST_F(Sizes, ImageListAndDataImageOnScreenAndInPrint) {
  TImageList Images(nullptr);
  Images.SetWidth(20);
  Images.SetHeight(12);
  struct Case {
    const char* Name;
    TCellType Type;
    TCellHAlign H;
    TCellVAlign V;
    const char* Text;
    bool WithImages;
    POINT Screen, Print;
  } Cases[] = {
      {"list beside", ctImageList, haBeforeText, vaTop, "x", true, {20, 0}, {20, 12}},
      {"list under", ctImageList, haLeft, vaUnderText, "x", true, {0, 12}, {0, 12}},
      {"list over text", ctImageList, haLeft, vaTop, "x", true, {0, 0}, {0, 12}},
      {"list alone", ctImageList, haLeft, vaTop, "", true, {20, 12}, {20, 12}},
      {"list without images", ctImageList, haLeft, vaTop, "", false, {0, 0}, {0, 0}},
      {"data over text", ctDataImage, haLeft, vaTop, "x", true, {0, 0}, {20, 12}},
      {"data beside", ctDataImage, haAfterText, vaTop, "x", true, {20, 0}, {20, 12}},
  };
  for (const Case& C : Cases) {
    SCOPED_TRACE(C.Name);
    // The images are set per case, so the case without images measures with no list at all.
    Grid->SetGridImages(C.WithImages ? &Images : nullptr);
    TCellGraphic* g = Graphic(1, 1);
    if (C.Type == ctImageList)
      g->SetImageIdx(0, C.H, C.V);
    else
      g->SetDataImage(0, C.H, C.V);
    Grid->SetCells(1, 1, C.Text);
    EXPECT_EQ(Grid->GetCellGraphicSize(1, 1), C.Screen);
    EXPECT_EQ(Grid->GetPrintGraphicSize(1, 1, 50, 20, 1), C.Print);
  }
  // The images pointer is cleared so the grid no longer refers to the local list after it goes out
  // of scope.
  Grid->SetGridImages(nullptr);
}

TEST_F(Sizes, PrintColumnTable) {
  // Column 511 is the last index accepted; 512 and -1 are out of range below.
  Grid->SetPrintColWidth(511, 42);
  EXPECT_EQ(Grid->GetPrintColWidth(511), 42);
  EXPECT_EQ(Grid->GetPrintColOffset(0), 0);
  for (int bad : {512, -1}) {
    try {
      Grid->GetPrintColWidth(bad);
      // This is reached only when the call did not throw.
      FAIL() << bad;
    } catch (const EDidAvovError& e) {
      EXPECT_EQ(e.Message, "Columns is not in valid range");
    }
    EXPECT_THROW(Grid->GetPrintColOffset(bad), EDidAvovError);
  }
}

}  // namespace
