// Printed cells as recorded drawing calls in 0.1 mm (y upward from the page
// top): texts, backgrounds, graphics and cell lines of a small grid in the
// fixed-metrics face (8 x 16 pixels a character: 21 x 42 units).
#include <algorithm>
#include <tuple>

#include "grid/icellgraphic.h"
#include "print_fixture.h"

namespace {

class PrintCells : public PrintTest {
protected:
  void SetUp() override {
    PrintTest::SetUp();
    G->SetColCount(3);
    G->SetRowCount(2);
    G->SetFixedRows(0);
    G->SetFixedCols(0);
    const char* Texts[2][3] = {{"ab", "cd", "ef"}, {"gh", "ij", "kl"}};
    for (int R = 0; R < 2; ++R)
      for (int Cl = 0; Cl < 3; ++Cl) G->SetCellEx(Cl, R, Texts[R][Cl]);
  }
  std::vector<TGdiCall> Preview() {
    return Record([&] { G->PrintPreview(C, TRect(0, 0, 794, 1123)); });
  }
  // The calls of the first row: everything before the second row's
  // background.
  static std::vector<TGdiCall> FirstRow(const std::vector<TGdiCall>& Calls) {
    std::vector<TGdiCall> Out;
    for (const TGdiCall& K : Calls) {
      if (K.Func == "Rectangle" && K.Rect.top < 0) break;
      Out.push_back(K);
    }
    return Out;
  }
};

// Columns 42 + 20 units wide, centred on the 2101 units of the page; rows
// 42 + 1/8 + 2 gaps of 5 = 57 units high.
TEST_F(PrintCells, PlainCellsWithSingleLinesCloseAGrid) {
  EXPECT_EQ(Log(FirstRow(Preview())),
            "Rectangle 957,0,1019,-57\n"
            "DrawText 961,0,1019,-57 \"ab\" f2820\n"
            "Rectangle 1019,0,1081,-57\n"
            "DrawText 1023,0,1081,-57 \"cd\" f2820\n"
            "Rectangle 1081,0,1143,-57\n"
            "DrawText 1085,0,1143,-57 \"ef\" f2820\n"
            // Each cell: left, right (one pen width in but on the last
            // column), top, bottom.
            "LineTo 957,0,957,-57\n"
            "LineTo 1018,0,1018,-57\n"
            "LineTo 957,0,1019,0\n"
            "LineTo 957,-57,1019,-57\n"
            "LineTo 1019,0,1019,-57\n"
            "LineTo 1080,0,1080,-57\n"
            "LineTo 1019,0,1081,0\n"
            "LineTo 1019,-57,1081,-57\n"
            "LineTo 1081,0,1081,-57\n"
            "LineTo 1143,0,1143,-57\n"
            "LineTo 1081,0,1143,0\n"
            "LineTo 1081,-57,1143,-57\n");
}

// A hidden column takes no part: the right line lies on the edge only for
// the last column shown, the lines of the others one pen width inside.
TEST_F(PrintCells, TheLastShownColumnClosesTheRowWithHiddenColumns) {
  const std::string Shown = Log(FirstRow(Preview()), "LineTo");
  G->SetColCount(4);
  const char* Texts[4] = {"ab", "hid", "cd", "ef"};
  for (int Cl = 0; Cl < 4; ++Cl) G->SetCellEx(Cl, 0, Texts[Cl]);
  G->HideColumn(1);
  ASSERT_EQ(G->GetColCount(), 3);
  EXPECT_EQ(Log(FirstRow(Preview()), "LineTo"), Shown);
}

// A merged area with a hidden column prints as the same area without it:
// it ends at its last shown column, not over the next column's cell.
TEST_F(PrintCells, AMergedAreaWithAHiddenColumnPrintsAsTheAreaWithoutIt) {
  G->SetCellEx(1, 0, "ef");
  G->SetCellEx(2, 0, "ij");
  G->MergeCells(0, 0, 2, 1);
  const std::string Without = Log(FirstRow(Preview()));
  ASSERT_NE(Without.find("Rectangle 957,0,1081,-57\n"), std::string::npos) << Without;
  G->SplitCells(0, 0);
  G->SetColCount(4);
  const char* Texts[4] = {"ab", "hid", "ef", "ij"};
  for (int Cl = 0; Cl < 4; ++Cl) G->SetCellEx(Cl, 0, Texts[Cl]);
  G->MergeCells(0, 0, 3, 1);
  G->HideColumn(1);
  EXPECT_EQ(Log(FirstRow(Preview())), Without);
}

// The bar of a progress cell is taken in by 2 pixels (5 units) at the top
// and 4 (11 units) at the bottom of its graphic's 58 units.
TEST_F(PrintCells, ProgressBarTakenInByPixelsInPageUnits) {
  G->GetPrintSettings()->PrintGraphics = true;
  G->SetCellEx(0, 0, "50");
  G->AddProgress(0, 0, clRed, clWhite);
  std::string Frames;
  for (const TGdiCall& K : FirstRow(Preview()))
    if (K.Func == "FrameRect") Frames += Line(K) + "\n";
  EXPECT_EQ(Frames, "FrameRect 961,-4,1018,-48\nFrameRect 960,-5,1019,-47\n");
}

// An RTF cell takes the room of the text it shows, not of its source, and
// a line for each of its paragraphs.
TEST_F(PrintCells, RtfCellsMeasureTheTextTheyShow) {
  G->SetCellEx(0, 0, "{\\rtf1\\ansi Hello}");
  G->SetCellEx(0, 1, "");
  G->SetCellEx(1, 0, "Hello");
  G->SetCellEx(2, 1, "{\\rtf1\\ansi one\\par two}");
  const auto Calls = Preview();
  EXPECT_EQ(G->GetPrintColWidth(0), G->GetPrintColWidth(1));
  // Row 1 starts one plain row (57) down and is two lines of 42, plus an
  // eighth and two gaps of 5, high.
  std::vector<std::string> Backgrounds;
  for (const TGdiCall& K : Calls)
    if (K.Func == "Rectangle") Backgrounds.push_back(Line(K));
  ASSERT_EQ(Backgrounds.size(), 6u);
  EXPECT_EQ(Backgrounds[3].substr(Backgrounds[3].rfind(',')), ",-161");
}

TEST_F(PrintCells, MergedCellsPrintOneFrameWithoutInnerLines) {
  G->MergeCells(0, 0, 3, 1);
  const auto Calls = FirstRow(Preview());
  EXPECT_EQ(Log(Calls),
            "Rectangle 957,0,1143,-57\n"
            "DrawText 961,0,1143,-57 \"ab\" f2820\n"
            "LineTo 957,0,957,-57\n"
            "LineTo 957,0,1143,0\n"
            "LineTo 957,-57,1143,-57\n"
            "LineTo 1019,0,1143,0\n"
            "LineTo 1019,-57,1143,-57\n"
            "LineTo 1143,0,1143,-57\n"
            "LineTo 1081,0,1143,0\n"
            "LineTo 1081,-57,1143,-57\n");
}

TEST_F(PrintCells, WrappedTextKeepsScreenWidthsAndBreaksLines) {
  G->SetWordWrapEx(true);
  G->GetPrintSettings()->NoAutoSize = true;
  G->SetCellEx(0, 0, "one two three four");
  const auto Calls = FirstRow(Preview());
  // 64-pixel columns are 169 units; three wrapped lines make the row 152.
  ASSERT_GE(Calls.size(), 3u);
  std::vector<std::string> Texts;
  for (const TGdiCall& K : Calls)
    if (K.Func == "DrawText" && !(K.Flags & DT_CALCRECT)) Texts.push_back(Line(K));
  ASSERT_EQ(Texts.size(), 3u);
  EXPECT_EQ(Texts[0], "DrawText 776,0,956,-152 \"one two three four\" f2850");

  // A right-to-left grid measures and wraps in its reading order.
  G->SetBiDiMode(bdRightToLeft);
  int Wrapped = 0, RightToLeft = 0;
  for (const TGdiCall& K : Preview())
    if (K.Func == "DrawText" && (K.Flags & DT_WORDBREAK)) {
      ++Wrapped;
      if (K.Flags & DT_RTLREADING) ++RightToLeft;
    }
  EXPECT_GT(Wrapped, 6);  // measured and drawn
  EXPECT_EQ(RightToLeft, Wrapped);
}

TEST_F(PrintCells, RotatedTextStartsAtTheLeftEdgeItsWidthBelowTheTop) {
  G->AddRotated(0, 0, 90, "abcd");
  const auto Calls = FirstRow(Preview());
  // "abcd" is 85 units: the turned text is 85 high, the row 85 + 1/8 + 10.
  ASSERT_GE(Calls.size(), 2u);
  EXPECT_EQ(Line(Calls[0]), "Rectangle 957,0,1019,-105");
  // Clipped to the text rectangle, written from (957, -85) upward.
  EXPECT_EQ(Line(Calls[1]), "ExtTextOut 957,0,1019,-105 \"abcd\" f4");
}

// Turned text on the page, in a face that is drawn turned: it runs
// counter-clockwise from where it is placed, so it shows inside its cell
// at every angle. A text with a line break in a grid without multi-line
// cells shows its first line only, and is placed by that line's width.
TEST_F(PrintCells, RotatedTextShowsInsideItsCell) {
  struct TInk {
    int Left = 9999, Top = 9999, Right = -1, Bottom = -1;
  };
  auto PrintTurned = [&](int Angle, const char* Text, TRect& Cell) {
    TearDown();
    SetUp();
    for (TFont* F : {G->GetFont(), G->GetPrintSettings()->GetFont()}) F->SetName("DejaVu Sans Mono");
    for (int R = 0; R < 2; ++R)
      for (int Cl = 0; Cl < 3; ++Cl) G->SetCellEx(Cl, R, "");
    G->GetPrintSettings()->Borders = pbNoborder;
    G->AddRotated(0, 0, Angle, Text);
    const auto Calls = FirstRow(Preview());
    // The cell in pixels: 96 pixels are 254 units.
    const RECT& R = Calls.at(0).Rect;
    Cell = TRect(R.left * 96 / 254, -R.top * 96 / 254, R.right * 96 / 254 + 1, -R.bottom * 96 / 254 + 1);
    TInk Ink;
    for (int Y = 0; Y < 100; ++Y)
      for (int X = 0; X < 794; ++X)
        if (C->GetPixels(X, Y) != clWhite) {
          Ink.Left = std::min(Ink.Left, X);
          Ink.Top = std::min(Ink.Top, Y);
          Ink.Right = std::max(Ink.Right, X);
          Ink.Bottom = std::max(Ink.Bottom, Y);
        }
    return Ink;
  };
  for (int Angle : {45, 90, 135, 270}) {
    SCOPED_TRACE(Angle);
    TRect Cell;
    const TInk Ink = PrintTurned(Angle, "abcdef", Cell);
    ASSERT_GE(Ink.Right, 0) << "no text on the page";
    EXPECT_GE(Ink.Left, Cell.left);
    EXPECT_LE(Ink.Right, Cell.right);
    EXPECT_GE(Ink.Top, Cell.top);
    EXPECT_LE(Ink.Bottom, Cell.bottom);
  }
  TRect Cell;
  const TInk One = PrintTurned(90, "abcd", Cell);
  const TInk Broken = PrintTurned(90, "abcd\r\nxyz", Cell);
  EXPECT_EQ(std::make_tuple(One.Left, One.Top, One.Right, One.Bottom),
            std::make_tuple(Broken.Left, Broken.Top, Broken.Right, Broken.Bottom));
}

TEST_F(PrintCells, CheckBoxesCentredWithoutTextAndAtTheirOwnPlaceWithText) {
  G->SetCellEx(0, 0, "");
  G->AddCheckBox(0, 0, true, false);
  G->AddCheckBox(1, 0, false, false);
  G->SetAlignments(0, 0, taCenter);
  G->GetPrintSettings()->PrintGraphics = true;
  std::vector<std::string> Boxes, Texts;
  for (const TGdiCall& K : FirstRow(Preview())) {
    if (K.Func == "DrawFrameControl") Boxes.push_back(Line(K));
    if (K.Func == "DrawText" && !K.Text.empty()) Texts.push_back(Line(K));
  }
  // Columns of 40 (the box) + 42 + 20; the box 40 units high from the top.
  EXPECT_EQ(Boxes, (std::vector<std::string>{"DrawFrameControl 948,0,988,-40 f40004",
                                             "DrawFrameControl 1022,0,1062,-40 f4"}));
  // The text of the second cell starts after its box.
  EXPECT_EQ(Texts.front(), "DrawText 1066,0,1121,-57 \"cd\" f2820");

  G->GetPrintSettings()->PrintGraphics = false;
  for (const TGdiCall& K : Preview()) EXPECT_NE(K.Func, "DrawFrameControl");
}

// The graphic area by the graphic's alignments: one pixel factor in from
// the cell's left, against its right edge, at its top or bottom; a check box
// is as high as itself also in an area that fills the cell. The cell
// (0, 0) is 957..1019 wide and 57 high, 936..1040 when its graphic (a
// 16-pixel picture of 42 units or a check box of 40) sits beside the text.
TEST_F(PrintCells, GraphicsTakeTheirPlaceByTheirAlignments) {
  struct TCase {
    const char* Name;
    bool Box;
    TCellHAlign HA;
    TCellVAlign VA;
    const char* Expected;
  };
  const TCase Cases[] = {
      {"left, top", false, haLeft, vaTop, "StretchDIBits 960,0,1002,-42"},
      {"right, top", false, haRight, vaTop, "StretchDIBits 977,0,1019,-42"},
      {"after the text, bottom", false, haAfterText, vaBottom, "StretchDIBits 998,-15,1040,-57"},
      {"check box filling the height", true, haLeft, vaFull, "DrawFrameControl 940,0,980,-40"},
  };
  TBitmap Picture;
  Picture.SetSize(16, 16);
  for (const TCase& K : Cases) {
    SCOPED_TRACE(K.Name);
    TearDown();
    SetUp();
    G->GetPrintSettings()->PrintGraphics = true;
    if (K.Box) {
      G->AddCheckBox(0, 0, true, false);
      G->GetCellGraphic(0, 0)->CellHAlign = K.HA;
      G->GetCellGraphic(0, 0)->CellVAlign = K.VA;
    } else {
      G->AddBitmap(0, 0, &Picture, false, K.HA, K.VA);
    }
    std::string Drawn;
    for (const TGdiCall& Call : FirstRow(Preview()))
      if (Call.Func == "StretchDIBits" || Call.Func == "DrawFrameControl") Drawn = Line(Call);
    EXPECT_EQ(Drawn.substr(0, Drawn.find(" f")), K.Expected);
  }
}

TEST_F(PrintCells, LinesOneUnitInPreviewAndThreeOnPaper) {
  auto Widths = [](const std::vector<TGdiCall>& Calls) {
    std::set<int> W;
    for (const TGdiCall& K : Calls)
      if (K.Func == "LineTo") W.insert(K.PenWidth);
    return W;
  };
  EXPECT_EQ(Widths(Preview()), std::set<int>{1});
  // Paper: 1 pixel x 254 / 96 = 2.65 units.
  EXPECT_EQ(Widths(Record([&] { G->PrintDraw(C, TRect(0, 0, 794, 1123)); })), std::set<int>{3});
}

TEST_F(PrintCells, MultiLineBottomAlignedEndsAtTheBottomOfThePitch) {
  G->SetMultilinecells(true);
  G->SetCellEx(1, 0, "one\r\ntwo");
  G->SetCellEx(2, 0, "x\r\ny\r\nz");
  G->SetVAlignment(vtaBottom);
  Preview();
  // Three lines of 47 make the pitch 151 units (57 pixels); the two lines
  // of column 1 (from x 1012 units, 382 pixels) start 151 - 94 = 57 units
  // down: the boxes of the face lie 3..13 pixels below each line's top.
  auto Dark = [&](int X, int Y) { return C->GetPixels(X, Y) != clWhite; };
  EXPECT_FALSE(Dark(385, 10));  // above the first line
  EXPECT_TRUE(Dark(385, 30));   // "one" (top 21.5 pixels)
  EXPECT_TRUE(Dark(385, 50));   // "two" (top 39.3 pixels), ending above 57
  // Column 2's three lines start 10 units (4 pixels) down.
  EXPECT_FALSE(Dark(417, 5));
  EXPECT_TRUE(Dark(417, 12));
}

}  // namespace

namespace {

TEST_F(PrintCells, IconPrintsItsMaskThenItsColourXored) {
  TBitmap Colour, Mask;
  Colour.SetSize(16, 16);
  Colour.GetCanvas()->GetBrush()->SetColor(clRed);
  Colour.GetCanvas()->FillRect(TRect(0, 0, 16, 16));
  Mask.SetSize(16, 16);
  Mask.SetMonochrome(true);
  Mask.GetCanvas()->GetBrush()->SetColor(clBlack);
  Mask.GetCanvas()->FillRect(TRect(0, 0, 16, 16));
  TIcon Icon;
  Icon.SetHandle(CreateIconFromBitmaps(Colour.GetHandle(), Mask.GetHandle()));
  G->AddIcon(0, 0, &Icon, haLeft, vaTop);
  G->GetPrintSettings()->PrintGraphics = true;
  std::vector<std::string> Blits;
  for (const TGdiCall& K : FirstRow(Preview()))
    if (K.Func == "StretchDIBits") Blits.push_back(Line(K));
  // 16 pixels are 42 units, one pixel factor in from the cell's left.
  ASSERT_EQ(Blits.size(), 2u);
  EXPECT_EQ(Blits[0], "StretchDIBits 960,0,1002,-42 fcc0020");
  EXPECT_EQ(Blits[1], "StretchDIBits 960,0,1002,-42 f660046");
  // On the page the icon shows in its colour.
  EXPECT_EQ(C->GetPixels(370, 8), clRed);  // x 981 units
}

// An object that draws itself: painted on a raster of its size and
// printed as bits in its graphic's place.
struct TSelfDrawn : TPersistent, ICellGraphic {
  void Draw(TCanvas* Canvas, const TRect& R, VIduZozezuVodu*, bool, int ARow, int ACol) override {
    Drawn.push_back({R, ACol, ARow});
    Canvas->GetBrush()->SetColor(clRed);
    Canvas->FillRect(R);
  }
  int GetWidth() override { return 16; }
  int GetHeight() override { return 16; }
  bool IsBackground() override { return false; }
  struct TCall {
    TRect R;
    int Col, Row;
  };
  std::vector<TCall> Drawn;
};

TEST_F(PrintCells, AnObjectThatDrawsItselfPrints) {
  TSelfDrawn Obj;
  G->AddInterfacedCell(0, 0, &Obj);
  G->GetPrintSettings()->PrintGraphics = true;
  std::vector<std::string> Blits;
  for (const TGdiCall& K : FirstRow(Preview()))
    if (K.Func == "StretchDIBits") Blits.push_back(Line(K));
  ASSERT_FALSE(Obj.Drawn.empty());
  EXPECT_EQ(Obj.Drawn.back().R, TRect(0, 0, 16, 16));
  EXPECT_EQ(Obj.Drawn.back().Col, 0);
  // 16 pixels are 42 units, one pixel factor in from the cell's left.
  ASSERT_EQ(Blits.size(), 1u);
  EXPECT_EQ(Blits[0], "StretchDIBits 939,0,981,-42 fcc0020");
  EXPECT_EQ(C->GetPixels(362, 8), clRed);  // x 958 units
}

// A link prints and is measured as the grid shows it: without its protocol
// unless the grid shows links in full.
TEST_F(PrintCells, LinksPrintAsShown) {
  struct TCase {
    bool Show, Full;
    const char* Printed;
  };
  const TCase Cases[] = {
      {true, false, "example.org/a"},
      {true, true, "http://example.org/a"},
      {false, false, "http://example.org/a"},
  };
  for (const TCase& K : Cases) {
    SCOPED_TRACE(K.Printed);
    G->SetURLShow(K.Show);
    G->SetURLFull(K.Full);
    G->SetCellEx(1, 0, "http://example.org/a");
    const std::string Link = Log(FirstRow(Preview()));
    // The same page as that of a cell holding the printed text.
    G->SetURLShow(false);
    G->SetCellEx(1, 0, K.Printed);
    EXPECT_EQ(Link, Log(FirstRow(Preview())));
    EXPECT_NE(Link.find(std::string("\"") + K.Printed + "\""), std::string::npos) << Link;
  }
}

TEST_F(PrintCells, TurnedTextOfAMergedCellRunsOverItsRows) {
  G->SetRowCount(3);
  G->AddRotated(0, 0, 90, "abcd");
  G->MergeCells(0, 0, 1, 2);
  const auto Calls = Preview();
  const TGdiCall* Text = nullptr;
  for (const TGdiCall& K : Calls)
    if (K.Func == "ExtTextOut" && K.Text == "abcd") Text = &K;
  ASSERT_NE(Text, nullptr);
  // Clipped to both rows of the area, which are one row pitch each.
  const int Pitch = Calls.at(0).Rect.top - Calls.at(0).Rect.bottom;
  EXPECT_EQ(Text->Rect.top, 0);
  EXPECT_LE(Text->Rect.bottom, -Pitch);
}

}  // namespace

// Plain text is measured from tables of the fonts' advance widths, and the
// heights found while sizing the columns serve the rows; a size handler
// (here one that changes nothing) takes every cell through the canvas and
// every row through a second measuring. A print colour handler (one that
// changes nothing) takes every cell through the grid's whole look rather
// than the fonts that cells without properties take from the grid. All
// must lay out and draw the same pages, whatever the faces, with the
// display fonts or the print fonts, also when cells of their own faces and
// sizes come between cells of the grid's.
TEST_F(PrintCells, MeasuringFromAdvanceTablesLaysOutWhatTheCanvasMeasures) {
  struct TFaces {
    const char* Cells;
    const char* Fixed;
    bool BoldFixed, Italic, Multi, OwnFonts, PrintFonts;
  };
  const TFaces Cases[] = {
      {kTestFixedFontName, kTestFixedFontName, false, false, false, false, false},
      {"DejaVu Sans", "DejaVu Sans", true, false, true, false, false},
      {"DejaVu Serif", "DejaVu Sans Mono", false, true, false, false, false},
      {"DejaVu Sans", kTestFixedFontName, false, false, false, true, false},
      {"DejaVu Sans", "DejaVu Serif", true, false, false, false, true},
      {"DejaVu Serif", "DejaVu Sans", false, false, true, true, true},
  };
  for (const TFaces& F : Cases) {
    SCOPED_TRACE(F.Cells);
    // The grid's own fonts print while the display font is used; the print
    // fonts set the row gap.
    TPrintSettings* PS = G->GetPrintSettings();
    for (TFont* Font : {PS->GetFont(), G->GetFont()}) {
      Font->SetName(F.Cells);
      Font->SetStyle(F.Italic ? TFontStyles() << fsItalic : TFontStyles());
    }
    for (TFont* Font : {PS->GetFixedFont(), G->GetFixedFont()}) {
      Font->SetName(F.Fixed);
      Font->SetStyle(F.BoldFixed ? TFontStyles() << fsBold : TFontStyles());
    }
    // The print fonts, when they print, in sizes of their own.
    PS->UseDisplayFont = !F.PrintFonts;
    PS->GetFont()->SetSize(F.PrintFonts ? 12 : G->GetFont()->GetSize());
    PS->GetFixedFont()->SetSize(F.PrintFonts ? 6 : G->GetFixedFont()->GetSize());
    G->SetMultilinecells(F.Multi);
    G->SetColCount(4);
    G->SetRowCount(40);
    // Cells of the fixed area take the fixed fonts.
    G->SetFixedRows(F.OwnFonts ? 1 : 0);
    G->SetFixedCols(F.PrintFonts ? 1 : 0);
    const char* Texts[] = {"iiii", "WWWW", "Привет, мир", "two\r\nlines", "", "http://example.org/a", "a\tb", "ŝ€𝄞"};
    for (int R = 0; R < 40; ++R)
      for (int Cl = 0; Cl < 4; ++Cl) {
        G->SetCellEx(Cl, R, Texts[(R * 3 + Cl) % 8] + std::to_string(R));
        if (F.OwnFonts && (R + Cl) % 3 == 1) G->SetFontSizes(Cl, R, 8 + R % 3 * 4);
        if (F.OwnFonts && (R + Cl) % 3 == 2) G->SetFontNames(Cl, R, R % 2 ? "DejaVu Serif" : kTestFixedFontName);
      }
    std::string Widths, Heights;
    G->OnPrintSetColumnWidth = [&](TObject*, int Col, int& Wd) { Widths += std::to_string(Col) + ":" + std::to_string(Wd) + " "; };
    G->OnPrintSetRowHeight = [&](TObject*, int Row, int& Ht) { Heights += std::to_string(Row) + ":" + std::to_string(Ht) + " "; };
    const std::string Fast = Log(Preview());
    const std::string FastWidths = Widths, FastHeights = Heights;
    Widths.clear();
    Heights.clear();
    G->OnCustomCellSize = [](TObject*, TCanvas*, int, int, TPoint&, bool) {};
    const std::string Slow = Log(Preview());
    G->OnCustomCellSize = nullptr;
    EXPECT_EQ(FastWidths, Widths);
    EXPECT_EQ(FastHeights, Heights);
    EXPECT_EQ(Fast, Slow);
    Widths.clear();
    Heights.clear();
    G->OnGetCellPrintColor = [](TObject*, int, int, TGridDrawState, TBrush*, TFont*) {};
    const std::string WholeLook = Log(Preview());
    G->OnGetCellPrintColor = nullptr;
    G->OnPrintSetColumnWidth = nullptr;
    G->OnPrintSetRowHeight = nullptr;
    EXPECT_EQ(FastWidths, Widths);
    EXPECT_EQ(FastHeights, Heights);
    EXPECT_EQ(Fast, WholeLook);
    EXPECT_NE(Fast.find("Привет, мир"), std::string::npos);
  }
}
