// The cell graphic step: measuring by type, placement, check box and radio
// painters, and pixels of the painted graphics.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "grid/icellgraphic.h"
#include "grid/viduzozezuvodu.h"
#include "grid/viduzozezuvodu_graphicdraw.h"
#include "platform/forms/forms.h"
#include "platform/graphics/gdi.h"
#include "platform/graphics/graphics_color.h"
#include "platform/windows/winkernel_testing.h"

namespace {

class GraphicDraw : public ::testing::Test {
protected:
  void SetUp() override {
    TestResetKernel();
    Form = new TForm(nullptr);
    Form->SetBounds(0, 0, 500, 400);
    Grid = new VIduZozezuVodu(Form);
    Grid->SetParent(Form);
    Grid->SetColCount(4);
    Grid->SetRowCount(6);
    Bmp.SetSize(200, 60);
    Clear();
  }
  void TearDown() override {
    delete Form;
    TestResetKernel();
  }
  void Clear() {
    Bmp.GetCanvas()->GetBrush()->SetColor(clWhite);
    Bmp.GetCanvas()->FillRect(TRect(0, 0, 200, 60));
  }
  // Paints the graphic of (c, r) into R on the bitmap as the renderer would.
  void Paint(int c, int r, TRect R, bool Under = false, int TextWidth = 0) {
    TCellPaintInfo I;
    I.Canvas = Bmp.GetCanvas();
    I.ACol = I.RCol = c;
    I.ARow = r;
    I.Rect = I.CellRect = R;
    I.BrushColor = clWhite;
    I.TextWidth = TextWidth;
    I.Graphic = Grid->GetGraphicDetails(c, r, I.GraphicWidth, I.GraphicHeight, I.DrawText, I.GraphicHAlign,
                                        I.GraphicVAlign);
    Grid->DrawCellGraphic(I, Under);
  }
  TColor Px(int x, int y) { return Bmp.GetCanvas()->GetPixels(x, y); }
  TForm* Form = nullptr;
  VIduZozezuVodu* Grid = nullptr;
  TBitmap Bmp;
};

TEST_F(GraphicDraw, DetailsByType) {
  struct Row {
    std::function<void()> Add;
    int W, H;
    bool Text;
  };
  TBitmap bmp;
  bmp.SetSize(12, 7);
  const Row rows[] = {
      {[&] { Grid->AddBitmap(1, 1, &bmp, false, haRight, vaBottom); }, 12, 7, true},
      {[&] { Grid->AddCheckBox(1, 1, false, false); }, 15, 15, true},
      {[&] { Grid->AddCheckBox(1, 1, false, true); }, 15, 15, false},
      {[&] { Grid->AddProgress(1, 1, clRed, clBlue); }, 0, 0, false},
      {[&] { Grid->AddZytProgress(1, 1, 0, 10); }, 0, 0, false},
      {[&] { Grid->AddRotated(1, 1, 90, "r"); }, 0, 0, false},
      {[&] { Grid->AddButton(1, 1, 33, 17, "b", haLeft, vaTop); }, 33, 17, true},
      {[&] { Grid->AddProgressPie(1, 1, clRed, 5); }, 20, 20, true},
      {[&] { Grid->AddRadioButton(1, 1, false); }, 14, 14, true},
      {[&] { Grid->AddComment(1, 1, "c"); }, 0, 0, true},
  };
  for (const Row& row : rows) {
    row.Add();
    int W = -1, H = -1;
    bool T = !row.Text;
    TCellHAlign HA;
    TCellVAlign VA;
    EXPECT_NE(Grid->GetGraphicDetails(1, 1, W, H, T, HA, VA), nullptr);
    EXPECT_EQ(W, row.W);
    EXPECT_EQ(H, row.H);
    EXPECT_EQ(T, row.Text);
  }
  Grid->AddBitmap(1, 1, &bmp, false, haRight, vaBottom);
  int W, H;
  bool T;
  TCellHAlign HA;
  TCellVAlign VA;
  Grid->GetGraphicDetails(1, 1, W, H, T, HA, VA);
  EXPECT_EQ(HA, haRight);
  EXPECT_EQ(VA, vaBottom);
  EXPECT_EQ(Grid->GetGraphicDetails(2, 2, W, H, T, HA, VA), nullptr);
  EXPECT_EQ(W + H, 0);
  EXPECT_TRUE(T);
  EXPECT_EQ(HA, haLeft);
  EXPECT_EQ(VA, vaTop);
}

TEST(Placement, Table) {
  // A 100 x 40 cell at (10, 20); XYOffset (2, 2) takes one pixel off each side.
  struct Row {
    TCellType T;
    TCellHAlign GH;
    TCellVAlign GV;
    TAlignment HA;
    TVAlignment VA;
    int TextWidth;
    TRect Want;
  } rows[] = {
      {ctBitmap, haLeft, vaTop, taLeftJustify, vtaTop, 0, {12, 22, 22, 32}},
      {ctBitmap, haRight, vaBottom, taLeftJustify, vtaTop, 0, {98, 48, 108, 58}},
      {ctBitmap, haCenter, vaCenter, taLeftJustify, vtaTop, 0, {55, 35, 65, 45}},
      {ctBitmap, haFull, vaFull, taLeftJustify, vtaTop, 0, {11, 21, 109, 59}},
      // A recorded text width counts 2 more.
      {ctBitmap, haBeforeText, vaTop, taRightJustify, vtaTop, 30, {67, 22, 77, 32}},
      {ctBitmap, haBeforeText, vaTop, taCenter, vtaTop, 30, {39, 22, 49, 32}},
      {ctBitmap, haAfterText, vaUnderText, taLeftJustify, vtaTop, 30, {43, 49, 53, 59}},
      {ctBitmap, haAfterText, vaTop, taCenter, vtaTop, 30, {71, 22, 81, 32}},
      // Progress displays keep the whole rectangle.
      {ctProgress, haLeft, vaTop, taLeftJustify, vtaTop, 0, {11, 21, 21, 31}},
      // Check boxes follow the text alignment.
      {ctCheckBox, haBeforeText, vaTop, taRightJustify, vtaTop, 30, {66, 22, 76, 32}},
      {ctDataCheckBox, haBeforeText, vaTop, taRightJustify, vtaTop, 30, {98, 22, 108, 32}},
      {ctDataCheckBox, haBeforeText, vaTop, taCenter, vtaTop, 30, {55, 22, 65, 32}},
      {ctCheckBox, haBeforeText, vaTop, taCenter, vtaTop, 30, {34, 22, 44, 32}},
      {ctCheckBox, haBeforeText, vaTop, taCenter, vtaTop, 0, {55, 22, 65, 32}},
      // A cell aligned otherwise than the grid places the box by its own alignment.
      {ctCheckBox, haBeforeText, vaTop, taLeftJustify, vtaBottom, 0, {12, 48, 22, 58}},
      {ctCheckBox, haBeforeText, vaTop, taLeftJustify, vtaCenter, 0, {12, 35, 22, 45}},
  };
  for (const Row& r : rows) {
    TGraphicPlacement P;
    P.Rect = TRect(10, 20, 110, 60);
    P.W = P.H = 10;
    P.Type = r.T;
    P.GraphicHAlign = r.GH;
    P.GraphicVAlign = r.GV;
    P.TextHAlign = r.HA;
    P.TextVAlign = r.VA;
    P.TextWidth = r.TextWidth;
    EXPECT_EQ(PlaceCellGraphic(P), r.Want) << r.T << " " << r.GH << " " << r.GV << " " << r.HA << " " << r.VA;
  }
}

TEST(ResourceNames, ByStyleStateAndEnabled) {
  EXPECT_EQ(CheckResourceName(csWinXP, true, true), "VZVCHK05");
  EXPECT_EQ(CheckResourceName(csWinXP, true, false), "VZVCHK07");
  EXPECT_EQ(CheckResourceName(csWinXP, false, true), "VZVCHK06");
  EXPECT_EQ(CheckResourceName(csWinXP, false, false), "VZVCHK08");
  EXPECT_EQ(CheckResourceName(csZyt, true, true), "VZVCHK01");
  EXPECT_EQ(CheckResourceName(csZyt, false, false), "VZVCHK04");
  EXPECT_EQ(CheckResourceName(csClassic, true, true), "");
  EXPECT_EQ(RadioResourceName(csWinXP, true, false), "VZVRAD07");
  EXPECT_EQ(RadioResourceName(csZyt, false, true), "VZVRAD02");
  EXPECT_EQ(RadioResourceName(csBevel, false, true), "");
}

// The painters pick the same pixels as the resource they stand for.
TEST_F(GraphicDraw, CheckAlwaysActiveDrawsEnabledLook) {
  auto Draw = [&](bool enabled) {
    Clear();
    Grid->DrawCheck(Bmp.GetCanvas(), TRect(0, 0, 20, 20), true, csWinXP, enabled);
    std::vector<TColor> v;
    for (int y = 0; y < 16; ++y)
      for (int x = 0; x < 16; ++x) v.push_back(Px(x, y));
    return v;
  };
  const auto on = Draw(true), off = Draw(false);
  EXPECT_NE(on, off);
  Grid->GetControlLook()->CheckAlwaysActive = true;
  EXPECT_EQ(Draw(false), on);
}

TEST_F(GraphicDraw, BevelTick) {
  Grid->GetControlLook()->SetColor(clBlack);
  Grid->DrawCheck(Bmp.GetCanvas(), TRect(0, 0, 15, 15), true, csBevel, true);
  EXPECT_EQ(Px(2, 10), clBlack);   // the short vertical
  EXPECT_EQ(Px(12, 3), clBlack);   // near the top of the diagonal
  Clear();
  Grid->DrawCheck(Bmp.GetCanvas(), TRect(0, 0, 15, 15), false, csBevel, true);
  EXPECT_NE(Px(2, 10), clBlack);
}

TEST_F(GraphicDraw, RadioWithTextIndexChecksMatchingCaption) {
  TStringList caps;
  caps.Add("a");
  caps.Add("b");
  Grid->SetCells(1, 1, "b");
  Grid->GetControlLook()->SetColor(clRed);
  Grid->DrawRadio(Bmp.GetCanvas(), TRect(0, 0, 200, 60), 2, -1, false, false, &caps, false, 1, 1, csBevel, 1.0,
                  false);
  const int lh = std::max(16, Bmp.GetCanvas()->TextHeight("gh"));
  EXPECT_NE(Px(2 + 8, 8), clRed);       // first item not checked
  EXPECT_EQ(Px(2 + 8, lh + 8), clRed);  // second item's inner diamond
}

TEST_F(GraphicDraw, CommentTriangle) {
  Grid->AddColorComment(1, 1, "c", clBlue);
  // From 7 to 2 pixels left of the right edge, 5 down from the top, inside
  // the cell whatever the text margins.
  for (const TPoint XY : {TPoint(2, 2), TPoint(10, 6)}) {
    SCOPED_TRACE(XY.x);
    Grid->SetXYOffset(XY);
    Clear();
    Paint(1, 1, TRect(10, 10, 110, 40));
    EXPECT_EQ(Px(103, 10), clBlue);
    EXPECT_EQ(Px(108, 10), clBlue);
    EXPECT_EQ(Px(107, 13), clBlue);
    EXPECT_EQ(Px(105, 9), clWhite);
    EXPECT_EQ(Px(109, 10), clWhite);
    EXPECT_EQ(Px(102, 14), clWhite);
  }
  Grid->SetXYOffset(TPoint(2, 2));
  Clear();
  Grid->GetControlLook()->SetCommentColor(clNone);
  Paint(1, 1, TRect(10, 10, 110, 40));
  EXPECT_EQ(Px(105, 9), clWhite);
}

TEST_F(GraphicDraw, FlatNodeMinusAndBar) {
  Grid->GetCellNode()->SetNodeType(cnFlat);
  Grid->GetCellNode()->NodeColor = clBlack;
  Grid->GetCellNode()->Color = clWhite;
  Grid->AddNode(1, 2);
  Grid->SetRowCount(6);
  const TRect R(0, 0, 60, 20);
  // Box from area left + 4, centred: top = 10 - 4. In the fixed column of
  // a soft, zyt, XP or list-view grid that is not flat the area starts one
  // pixel right.
  const struct {
    TGridLook Look;
    bool Flat;
    int Shift;
  } Cases[] = {{glXP, false, 1}, {glXP, true, 0}, {glSoft, false, 1}, {glListView, false, 1},
               {glStandard, false, 0}, {glVista, false, 0}};
  for (const auto& c : Cases) {
    SCOPED_TRACE(testing::Message() << "look " << c.Look << " flat " << c.Flat);
    Grid->SetLook(c.Look);
    Grid->SetFlat(c.Flat);
    Clear();
    Paint(0, 1, R);
    const int left = c.Shift + 4, top = 6;
    EXPECT_EQ(Px(left + 3, top + 3), clBlack);  // minus
    EXPECT_EQ(Px(5, top + 3), c.Shift ? clWhite : clBlack);  // where the minus starts without the shift
    EXPECT_EQ(Px(10, top + 3), c.Shift ? clBlack : clWhite);  // and ends with it
    EXPECT_EQ(Px(left + 3, top + 1), clWhite);  // no bar while expanded
    Clear();
    Grid->ContractNode(1);
    Paint(0, 1, R);
    EXPECT_EQ(Px(left + 3, top + 1), clBlack);
    Grid->ExpandNode(1);
  }
}

TEST_F(GraphicDraw, NodeStubDownToChildren) {
  Grid->GetCellNode()->SetNodeType(cnFlat);
  Grid->GetCellNode()->SetShowTree(true);
  Grid->GetCellNode()->SetTreeColor(clRed);
  Grid->AddNode(1, 3);
  Grid->AddNode(2, 2);  // a node one level down: row 2 is indented
  Grid->GetCellNode()->NodeColor = clBlack;
  const TRect R(0, 0, 60, 20);
  Paint(0, 1, R);
  const int x = 1 + Grid->GetCellNode()->GetNodeIndent() / 2 + 2;
  EXPECT_EQ(Px(x, 19), clRed);
}

// A node and its own rows share one level: the stub runs down to an
// expanded node's children and, below a contracted node, to a sibling node;
// a contracted node followed by a row outside every node, or by none, has
// no stub.
TEST_F(GraphicDraw, NodeStubDownFollowsTheNextRowsIndent) {
  Grid->GetCellNode()->SetNodeType(cnFlat);
  Grid->GetCellNode()->SetShowTree(true);
  Grid->GetCellNode()->SetTreeColor(clRed);
  Grid->GetCellNode()->NodeColor = clBlack;
  const TRect R(0, 0, 60, 20);
  const int x = 1 + Grid->GetCellNode()->GetNodeIndent() / 2 + 2;
  const struct {
    const char* Name;
    int SiblingRows;  // a sibling node of that span right after the first; 0 none
    int Rows;         // row count
    bool Contract;
    bool Stub;
  } Cases[] = {{"expanded, children below", 0, 6, false, true},
               {"contracted, sibling node below", 2, 6, true, true},
               {"contracted, plain row below", 0, 6, true, false},
               {"contracted, last row", 0, 4, true, false}};
  for (const auto& c : Cases) {
    SCOPED_TRACE(c.Name);
    Grid->RemoveAllNodes();
    Grid->SetRowCount(c.Rows);
    Grid->AddNode(1, 3);
    if (c.SiblingRows) Grid->AddNode(4, c.SiblingRows);
    if (c.Contract) Grid->ContractNode(1);
    Clear();
    Paint(0, 1, R);
    EXPECT_EQ(Px(x, 19) == clRed, c.Stub);
    if (c.Contract) Grid->ExpandNode(1);
  }
}

// The glyph's transparent corners show the cell's background colour, the
// selection colour for a selected cell.
TEST_F(GraphicDraw, NodeGlyphTakesTheCellBackground) {
  Grid->GetCellNode()->SetNodeType(cnXP);
  Grid->AddNode(1, 2);
  const TRect R(0, 0, 60, 20);
  for (bool Selected : {false, true}) {
    Bmp.GetCanvas()->GetBrush()->SetColor(clBlue);
    Bmp.GetCanvas()->FillRect(TRect(0, 0, 200, 60));
    Bmp.GetCanvas()->GetBrush()->SetColor(clYellow);
    TCellPaintInfo I;
    I.Canvas = Bmp.GetCanvas();
    I.ARow = 1;
    I.Rect = I.CellRect = R;
    I.BrushColor = clYellow;
    I.State = 0;
    if (Selected) I.State = gdSelected;
    I.Graphic = Grid->GetGraphicDetails(0, 1, I.GraphicWidth, I.GraphicHeight, I.DrawText, I.GraphicHAlign,
                                        I.GraphicVAlign);
    Grid->DrawCellGraphic(I, false);
    // The glyph's grey frame gives its box; its corners are see-through.
    int left = 200, top = 60;
    for (int x = 0; x < 60; ++x)
      for (int y = 0; y < 20; ++y)
        if (Px(x, y) == TColor(0x808080)) {
          left = std::min(left, x);
          top = std::min(top, y);
        }
    ASSERT_LT(left, 60);
    EXPECT_EQ(Px(left, top), Selected ? Grid->SelectionColor : TColor(clYellow)) << Selected;
    EXPECT_EQ(Px(left + 9, top), clBlue) << Selected;  // outside the glyph
  }
}

// Rotated text stands where its alignments put its turned box, and a
// sorted column's rotated header gets its sort mark.
TEST_F(GraphicDraw, RotatedTextFollowsBothAlignmentsAndShowsTheSortMark) {
  Grid->AddRotated(1, 0, 90, "ABCD");
  const TRect R(20, 0, 80, 60);
  auto InkRows = [&](TVAlignment VA, TAlignment HA, int& Top, int& Bottom, int& Left) {
    Clear();
    TCellPaintInfo I;
    I.Canvas = Bmp.GetCanvas();
    I.ACol = I.RCol = 1;
    I.ARow = 0;
    I.Rect = I.CellRect = R;
    I.HA = HA;
    I.VA = VA;
    I.Graphic = Grid->GetGraphicDetails(1, 0, I.GraphicWidth, I.GraphicHeight, I.DrawText, I.GraphicHAlign,
                                        I.GraphicVAlign);
    Grid->DrawCellGraphic(I, false);
    Top = 60, Bottom = -1, Left = 200;
    for (int x = R.left; x < R.right; ++x)
      for (int y = 0; y < 60; ++y)
        if (Px(x, y) == clBlack) {
          Top = std::min(Top, y);
          Bottom = std::max(Bottom, y);
          Left = std::min(Left, x);
        }
  };
  int TopT, BottomT, LeftT, TopB, BottomB, LeftB, TopC, BottomC, LeftR;
  InkRows(vtaTop, taLeftJustify, TopT, BottomT, LeftT);
  ASSERT_GE(BottomT, 0);
  InkRows(vtaBottom, taLeftJustify, TopB, BottomB, LeftB);
  InkRows(vtaCenter, taRightJustify, TopC, BottomC, LeftR);
  // The turned text runs up the cell: near the top, near the bottom, or in
  // the middle, inside the rectangle less its 2-pixel margin.
  EXPECT_LE(TopT, R.top + 4);
  EXPECT_GE(BottomB, R.bottom - 5);
  EXPECT_GT(TopB, TopT);
  EXPECT_EQ(BottomB - TopB, BottomT - TopT);
  EXPECT_NEAR((TopC + BottomC) / 2, (R.top + R.bottom) / 2, 2);
  EXPECT_GT(LeftR, LeftT + 20);
  EXPECT_LE(LeftT, R.left + 8);

  // No mark until the column is the sort column of the sort row.
  auto MarkShown = [&] {
    Clear();
    TCellPaintInfo I;
    I.Canvas = Bmp.GetCanvas();
    I.ACol = I.RCol = 1;
    I.Rect = I.CellRect = R;
    I.Graphic = Grid->GetGraphicDetails(1, 0, I.GraphicWidth, I.GraphicHeight, I.DrawText, I.GraphicHAlign,
                                        I.GraphicVAlign);
    Grid->DrawCellGraphic(I, false);
    // The mark's grey edge around (right - 10, top + 8).
    for (int x = R.right - 15; x <= R.right - 5; ++x)
      for (int y = R.top + 3; y <= R.top + 13; ++y)
        if (Px(x, y) == TColor(0x808080)) return true;
    return false;
  };
  EXPECT_FALSE(MarkShown());
  Grid->GetSortSettings()->SetShow(true);
  Grid->GetSortSettings()->Column = 1;
  EXPECT_TRUE(MarkShown());
  Grid->GetSortSettings()->Column = 2;
  EXPECT_FALSE(MarkShown());
}

// The gauge shows the cell's place within its range; halves of a percent
// go to the even one.
TEST_F(GraphicDraw, GaugeOfRangeFillsHalf) {
  TGridProgressAppearance* A = Grid->GetProgressAppearance();
  A->SetShowGradient(false);
  A->SetShowPercentage(false);
  A->SetUnCompleteColor(clWhite);
  A->SetLevel0Color(clLime);
  A->SetLevel0ColorTo(clLime);
  struct Probe {
    int X;
    TColor Want;
  };
  struct Case {
    const char* Name;
    int From, Len;
    const char* Cell;
    std::vector<Probe> Probes;
  };
  // Inside margins 2 the smooth gauge spans 2 .. 102, its bar starting at 3.
  const Case cases[] = {
      {"half the range: half the bar is 52", 50, 150, "100", {{20, clLime}, {85, clWhite}}},
      {"an empty range draws an empty gauge", 5, 5, "100", {{20, clWhite}}},
      // 12.5 % goes to 12: a bar of 12 (not 13) of 98 pixels.
      {"1 of 0 .. 8", 0, 8, "1", {{14, clLime}, {15, clWhite}}},
  };
  int row = 1;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    Grid->AddZytProgress(1, row, c.From, c.Len);
    Grid->SetCells(1, row, c.Cell);
    Clear();
    Paint(1, row, TRect(0, 0, 105, 30));
    for (const Probe& p : c.Probes) EXPECT_EQ(Px(p.X, 15), p.Want) << p.X;
    ++row;
  }
}

struct Recorder : TPersistent, ICellGraphic {
  explicit Recorder(bool Under) : Under(Under) {}
  void Draw(TCanvas*, const TRect& R, VIduZozezuVodu*, bool, int ARow, int ACol) override {
    Calls.push_back({R, ARow, ACol});
  }
  int GetWidth() override { return 7; }
  int GetHeight() override { return 9; }
  bool IsBackground() override { return Under; }
  struct Call {
    TRect R;
    int Row, Col;
  };
  bool Under;
  std::vector<Call> Calls;
};

TEST_F(GraphicDraw, InterfaceBeforeOrAfterText) {
  Recorder under(true), over(false);
  Grid->AddInterfacedCell(1, 1, &under);
  Grid->AddInterfacedCell(2, 1, &over);
  Paint(1, 1, TRect(10, 10, 50, 30), false);
  EXPECT_TRUE(under.Calls.empty());
  Paint(1, 1, TRect(10, 10, 50, 30), true);
  ASSERT_EQ(under.Calls.size(), 1u);
  EXPECT_EQ(under.Calls[0].R, TRect(9, 9, 51, 31));
  EXPECT_EQ(under.Calls[0].Row, 1);
  Paint(2, 1, TRect(10, 10, 50, 30), true);
  EXPECT_TRUE(over.Calls.empty());
  Paint(2, 1, TRect(10, 10, 50, 30), false);
  ASSERT_EQ(over.Calls.size(), 1u);
  EXPECT_EQ(over.Calls[0].Col, 2);
  int W, H;
  bool T;
  TCellHAlign HA;
  TCellVAlign VA;
  Grid->GetGraphicDetails(2, 1, W, H, T, HA, VA);
  EXPECT_EQ(W, 7);
  EXPECT_EQ(H, 9);
}

TEST_F(GraphicDraw, ButtonRecordsItsOffset) {
  Grid->AddButton(1, 1, 30, 12, "Go", haRight, vaBottom);
  Paint(1, 1, TRect(10, 10, 110, 40));
  // Box ends at right - 1 inside the shrunk rectangle: 108 - 30 = 78, 38 - 12 = 26.
  const long long v = static_cast<long long>(Grid->GetCellGraphic(1, 1)->CellValue);
  EXPECT_EQ(v & 0xFFFF, 78 - 10);
  EXPECT_EQ(v >> 16, 26 - 10);
}

// The caption is written over the button face without a box of the cell's
// background behind it, whatever the canvas was left with.
TEST_F(GraphicDraw, ButtonCaptionKeepsTheFaceAroundIt) {
  Grid->AddButton(1, 1, 80, 24, "Press", haLeft, vaTop);
  TCanvas* C = Bmp.GetCanvas();
  C->GetBrush()->SetColor(clLime);  // as a cell's background leaves it
  C->FillRect(TRect(0, 0, 1, 1));
  Paint(1, 1, TRect(10, 10, 110, 40));
  const long long v = static_cast<long long>(Grid->GetCellGraphic(1, 1)->CellValue);
  const int x = 10 + static_cast<int>(v & 0xFFFF), y = 10 + static_cast<int>(v >> 16);
  int Lime = 0;
  for (int py = y + 3; py < y + 24 - 3; ++py)
    for (int px = x + 3; px < x + 80 - 3; ++px) Lime += ColorToRGB(Px(px, py)) == ColorToRGB(clLime);
  EXPECT_EQ(Lime, 0);
}

// A button's caption is centred in the face (2 in, 3 when pressed), one
// pixel to the right, after a bit button's glyph; a caption with a carriage
// return breaks into lines.
TEST_F(GraphicDraw, ButtonCaptionPlaceAndLines) {
  TBitmap Glyph;
  Glyph.SetSize(12, 10);
  Grid->AddButton(1, 1, 80, 24, "Press", haLeft, vaTop);
  Grid->AddBitButton(1, 2, 80, 24, "Go", &Glyph, haLeft, vaTop);
  Grid->AddButton(1, 3, 80, 30, "a\rb", haLeft, vaTop);
  TCanvas* C = Bmp.GetCanvas();
  auto Caption = [&](int Row) {
    GdiStartRecording(C->GetHandle());
    GdiClearRecording(C->GetHandle());
    Paint(1, Row, TRect(10, 10, 110, 50));
    TGdiCall Found;
    for (const TGdiCall& k : GdiRecordedCalls(C->GetHandle()))
      if (k.Func == "DrawText" && !k.Text.empty()) Found = k;
    GdiStopRecording(C->GetHandle());
    return Found;
  };
  auto BoxLeft = [&](int Row) {
    return 10 + static_cast<int>(static_cast<long long>(Grid->GetCellGraphic(1, Row)->CellValue) & 0xFFFF);
  };
  TGdiCall K = Caption(1);
  EXPECT_EQ(K.Text, "Press");
  EXPECT_EQ(K.Rect.left, BoxLeft(1) + 2 + 1);
  EXPECT_EQ(K.Rect.right, BoxLeft(1) + 80 - 2 + 1);
  EXPECT_TRUE(K.Flags & DT_CENTER);
  EXPECT_TRUE(K.Flags & DT_SINGLELINE);
  Grid->PushButton(1, 1, true);
  K = Caption(1);
  EXPECT_EQ(K.Rect.left, BoxLeft(1) + 3 + 1);
  K = Caption(2);
  EXPECT_EQ(K.Text, "Go");
  EXPECT_EQ(K.Rect.left, BoxLeft(2) + 2 + 12 + 2 + 1);
  K = Caption(3);
  EXPECT_TRUE(K.Flags & DT_WORDBREAK);
  EXPECT_FALSE(K.Flags & DT_SINGLELINE);
}

// Radio groups: where the boxes and captions of each item stand, for the
// classic painter and the 16-pixel bitmap styles, in a row and stacked.
TEST_F(GraphicDraw, RadioItemGeometry) {
  TStringList caps;
  caps.Add("ab");
  caps.Add("cd");
  TCanvas* C = Bmp.GetCanvas();
  const int tw = C->TextWidth("ab"), lh = C->TextHeight("gh");
  const TRect R(10, 4, 190, 56);
  auto Draw = [&](TCellControlStyle Style, bool Horizontal, std::vector<TRect>& Boxes, std::vector<TPoint>& Texts) {
    Boxes.clear();
    Texts.clear();
    GdiStartRecording(C->GetHandle());
    GdiClearRecording(C->GetHandle());
    Grid->DrawRadio(C, R, 2, 0, Horizontal, false, &caps, false, 1, 1, Style, 1.0, false);
    for (const TGdiCall& k : GdiRecordedCalls(C->GetHandle())) {
      if (k.Func == "DrawFrameControl" || k.Func == "TransparentBlt" || k.Func == "BitBlt" ||
          k.Func == "StretchBlt")
        Boxes.push_back(TRect(k.Rect.left, k.Rect.top, k.Rect.right, k.Rect.bottom));
      if (k.Func == "TextOut") Texts.push_back(TPoint(k.Rect.left, k.Rect.top));
    }
    GdiStopRecording(C->GetHandle());
  };
  std::vector<TRect> B;
  std::vector<TPoint> T;
  const int RS = Grid->GetControlLook()->GetRadioSize();
  // Classic in a row: each box after the previous caption, centred for a
  // RadioSize box; its caption RadioSize on, 2 pixels higher.
  Draw(csClassic, true, B, T);
  ASSERT_EQ(B.size(), 2u);
  ASSERT_EQ(T.size(), 2u);
  const int cy = R.top + (R.Height() - RS) / 2;
  EXPECT_EQ(B[0].left, R.left + 2);
  EXPECT_EQ(B[0].top, cy);
  EXPECT_EQ(B[0].Width(), RS);
  EXPECT_EQ(B[1].left, R.left + 2 + RS + tw);
  EXPECT_EQ(T[0], TPoint(R.left + 2 + RS, cy - 2));
  // Classic stacked: one text line apart.
  Draw(csClassic, false, B, T);
  ASSERT_EQ(B.size(), 2u);
  EXPECT_EQ(TPoint(B[0].left, B[0].top), TPoint(R.left + 2, R.top + 2));
  EXPECT_EQ(TPoint(B[1].left, B[1].top), TPoint(R.left + 2, R.top + lh + 2));
  EXPECT_EQ(T[1], TPoint(R.left + 2 + RS + 4, R.top + lh));
  // A bitmap style in a row: 16-pixel boxes at left + 16 i - 14 plus the
  // earlier captions, the caption right after the box, 1 pixel lower.
  Draw(csWinXP, true, B, T);
  ASSERT_EQ(B.size(), 2u);
  ASSERT_EQ(T.size(), 2u);
  const int by = R.top + (R.Height() - 16) / 2;
  EXPECT_EQ(TPoint(B[0].left, B[0].top), TPoint(R.left + 2, by));
  EXPECT_EQ(B[1].left, R.left + 32 - 14 + tw);
  EXPECT_EQ(T[0], TPoint(R.left + 2 + 16, by + 1));
  // Stacked: line height at least 16, caption at left + 18, one pixel lower.
  Draw(csWinXP, false, B, T);
  const int slh = std::max(16, lh);
  EXPECT_EQ(TPoint(B[1].left, B[1].top), TPoint(R.left + 2, R.top + slh));
  EXPECT_EQ(T[1], TPoint(R.left + 18, R.top + slh + 1));
}

// A radio group and a turned text keep to the cell's text margins less one
// pixel, as the other graphics do: a wide margin moves the radio boxes, the
// turned text's clip and its sort mark inwards.
TEST_F(GraphicDraw, RadioGroupAndTurnedTextKeepTheMargins) {
  TStringList caps;
  caps.Add("ab");
  caps.Add("cd");
  Grid->AddRadio(1, 1, 0, 0, &caps);
  Grid->GetControlLook()->SetControlStyle(csClassic);
  Grid->AddRotated(1, 0, 90, "ABCD");
  Grid->GetSortSettings()->SetShow(true);
  Grid->GetSortSettings()->Column = 1;
  TCanvas* C = Bmp.GetCanvas();
  const TRect R(10, 4, 190, 56);
  const int lh = C->TextHeight("gh");
  for (const TPoint XY : {TPoint(2, 2), TPoint(8, 5)}) {
    SCOPED_TRACE(XY.x);
    Grid->SetXYOffset(XY);
    const int dx = XY.x - 1, dy = XY.y - 1;
    Clear();
    GdiStartRecording(C->GetHandle());
    GdiClearRecording(C->GetHandle());
    Paint(1, 1, R);
    std::vector<TRect> Boxes;
    for (const TGdiCall& k : GdiRecordedCalls(C->GetHandle()))
      if (k.Func == "DrawFrameControl") Boxes.push_back(TRect(k.Rect.left, k.Rect.top, k.Rect.right, k.Rect.bottom));
    ASSERT_EQ(Boxes.size(), 2u);
    EXPECT_EQ(TPoint(Boxes[0].left, Boxes[0].top), TPoint(R.left + dx + 2, R.top + dy + 2));
    EXPECT_EQ(TPoint(Boxes[1].left, Boxes[1].top), TPoint(R.left + dx + 2, R.top + dy + lh + 2));

    GdiClearRecording(C->GetHandle());
    Paint(1, 0, R);
    int Clips = 0;
    std::vector<TPoint> MarkEnds;
    for (const TGdiCall& k : GdiRecordedCalls(C->GetHandle())) {
      if (k.Func == "ExtTextOut" && (k.Flags & ETO_CLIPPED)) {
        ++Clips;
        EXPECT_EQ(k.Rect.left, R.left + dx + 2);
        EXPECT_EQ(k.Rect.top, R.top + dy + 2);
        EXPECT_EQ(k.Rect.right, R.right - dx - 2);
      }
      if (k.Func == "LineTo") MarkEnds.push_back(TPoint(k.Rect.right, k.Rect.bottom));
    }
    GdiStopRecording(C->GetHandle());
    EXPECT_EQ(Clips, 1);
    // The mark's apex stands 4 above (ascending) or below its centre.
    const TPoint Centre(R.right - dx - 10, R.top + dy + 8);
    const int Apex = Grid->GetSortSettings()->Direction == sdAscending ? -4 : 4;
    EXPECT_NE(std::find(MarkEnds.begin(), MarkEnds.end(), TPoint(Centre.x, Centre.y + Apex)), MarkEnds.end());
  }
}

// Check boxes look enabled only in cells the user may edit, or when the
// control look asks for the enabled look always.
TEST_F(GraphicDraw, CheckBoxLooksDisabledInACellThatCannotBeEdited) {
  Grid->GetControlLook()->SetControlStyle(csWinXP);
  Grid->AddCheckBox(1, 1, true, false);
  const TRect R(0, 0, 60, 20);
  auto Pixels = [&] {
    std::vector<TColor> v;
    for (int y = 0; y < 20; ++y)
      for (int x = 0; x < 60; ++x) v.push_back(Px(x, y));
    return v;
  };
  auto Painted = [&] {
    Clear();
    Paint(1, 1, R);
    return Pixels();
  };
  auto Direct = [&](bool Enabled) {
    Clear();
    TGraphicPlacement P;
    P.Rect = R;
    bool DrawText;
    Grid->GetGraphicDetails(1, 1, P.W, P.H, DrawText, P.GraphicHAlign, P.GraphicVAlign);
    P.Type = ctCheckBox;
    Grid->DrawCheck(Bmp.GetCanvas(), PlaceCellGraphic(P), true, csWinXP, Enabled);
    return Pixels();
  };
  const auto On = Direct(true), Off = Direct(false);
  ASSERT_NE(On, Off);
  Grid->SetOptions(Grid->GetOptions() & ~TGridOptions(goEditing));
  EXPECT_EQ(Painted(), Off);
  Grid->SetOptions(Grid->GetOptions() | goEditing);
  EXPECT_EQ(Painted(), On);
  Grid->OnCanEditCell = [](TObject*, int, int, bool& Can) { Can = false; };
  EXPECT_EQ(Painted(), Off);
  Grid->GetControlLook()->SetNoDisabledCheckRadioLook(true);
  EXPECT_EQ(Painted(), On);
}

// Graphics that read a number from their cell text paint a text that is
// no number as 0 (no image for a data image) instead of failing the paint.
TEST_F(GraphicDraw, NumberReadingGraphicsPaintTextThatIsNoNumber) {
  TImageList Images(nullptr);
  Images.SetWidth(16);
  Images.SetHeight(16);
  TBitmap Img;
  Img.SetSize(16, 16);
  Img.GetCanvas()->GetBrush()->SetColor(clRed);
  Img.GetCanvas()->FillRect(TRect(0, 0, 16, 16));
  Images.Add(&Img, nullptr);
  Grid->SetImages(&Images);
  Grid->AddDataImage(1, 1, 0, haLeft, vaTop);
  Grid->AddRangeIndicator(1, 2, 100, clRed, clGreen, true);
  Grid->AddZytProgress(1, 3, 0, 100);
  for (int r = 1; r <= 3; ++r) {
    SCOPED_TRACE(r);
    Grid->SetCells(1, r, "abc");
    Clear();
    EXPECT_NO_THROW(Paint(1, r, TRect(0, 0, 120, 40)));
  }
  auto RedPixels = [&] {
    Clear();
    Paint(1, 1, TRect(0, 0, 120, 40));
    int n = 0;
    for (int y = 0; y < 40; ++y)
      for (int x = 0; x < 120; ++x) n += Px(x, y) == clRed;
    return n;
  };
  EXPECT_EQ(RedPixels(), 0);  // no image for a text that is no number
  Grid->SetCells(1, 1, "0");
  EXPECT_GT(RedPixels(), 0);
  Grid->SetImages(nullptr);
}

}  // namespace
