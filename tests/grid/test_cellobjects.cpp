// Cell objects: adding, reading, changing and removing pictures, progress
// displays, comments, buttons, scroll bars, markers, balloons and rotated
// text, and who owns what.
#include <gtest/gtest.h>

#include <functional>

#include "counting_grid.h"
#include "grid/viduzozezuvodu.h"
#include "platform/forms/forms.h"
#include "platform/windows/winkernel_testing.h"

namespace {

// Tracks how many instances are alive at once, up on construction and down on destruction, rather
// than only counting frees.
int BitmapsAlive = 0;
struct CountedBitmap : TBitmap {
  CountedBitmap() { ++BitmapsAlive; }
  ~CountedBitmap() override { --BitmapsAlive; }
};
int PicturesAlive = 0;
struct CountedPicture : TPicture {
  CountedPicture() { ++PicturesAlive; }
  ~CountedPicture() override { --PicturesAlive; }
};

// Each test gets a fresh 5x6 grid placed on a 500x300 form. TestResetKernel runs before and after
// every test, so no state carries over from one test to the next.
class CellObjects : public ::testing::Test {
protected:
  void SetUp() override {
    TestResetKernel();
    Form = new TForm(nullptr);
    Form->SetBounds(0, 0, 500, 300);
    Grid = new VIduZozezuVodu(Form);
    Grid->SetParent(Form);
    Grid->SetColCount(5);
    Grid->SetRowCount(6);
  }
  void TearDown() override {
    // The grid was made with the form as its owner and is not deleted on its own, so deleting the
    // form also deletes the grid and anything the grid made.
    delete Form;
    TestResetKernel();
  }
  TForm* Form = nullptr;
  VIduZozezuVodu* Grid = nullptr;
};

using GridStep = std::function<void(VIduZozezuVodu*)>;
using GridProbe = std::function<int(VIduZozezuVodu*)>;

// One operation on cell (1, 1) starting from a given graphic: what it
// answers and which type the cell is left with.
struct Case {
  // Start prepares cell (1, 1), Op acts on it and answers an int, Result is the answer expected
  // and Left is the cell type expected afterwards.
  const char* Name;
  GridStep Start;
  GridProbe Op;
  int Result;
  TCellType Left;
};

TEST_F(CellObjects, OperationTable) {
  // Static, so the bitmap outlives every case. It is added as not owned, so the grid never deletes
  // it.
  static TBitmap keep;
  const GridStep none = [](VIduZozezuVodu*) {};
  const GridStep bitmap = [](VIduZozezuVodu* G) { G->AddBitmap(1, 1, &keep, false, haLeft, vaTop); };
  const GridStep button = [](VIduZozezuVodu* G) { G->AddButton(1, 1, 60, 20, "Go", haLeft, vaTop); };
  const GridStep comment = [](VIduZozezuVodu* G) { G->AddComment(1, 1, "note"); };
  const GridStep progress = [](VIduZozezuVodu* G) { G->AddProgress(1, 1, clRed, clWhite); };
  const GridStep xp = [](VIduZozezuVodu* G) { G->AddZytProgress(1, 1, 50, 150); };
  const GridStep scroll = [](VIduZozezuVodu* G) { G->AddScrollBar(1, 1, false); };
  const GridStep node = [](VIduZozezuVodu* G) { G->AddNode(1, 2); };
  // Packs the marker as from * 10 + len. The -9 start values would show up as -99 if GetMarker
  // left them unwritten. The case with no graphic answers 0, which shows GetMarker writes zeros
  // there.
  const auto marker = [](VIduZozezuVodu* G) {
    int f = -9, l = -9;
    G->GetMarker(1, 1, f, l);
    return f * 10 + l;
  };
  // RemovePicture on a bitmap answers false and leaves ctBitmap, while RemoveBitmap answers true
  // and empties the cell.
  const Case cases[] = {
      {"remove picture keeps a bitmap", bitmap, [](auto* G) { return int(G->RemovePicture(1, 1)); }, 0, ctBitmap},
      {"remove bitmap", bitmap, [](auto* G) { return int(G->RemoveBitmap(1, 1)); }, 1, ctEmpty},
      {"no bitmap in a button", button, [](auto* G) { return int(G->GetBitmap(1, 1) != nullptr); }, 0, ctButton},
      {"comment leaves a button", button,
       [](auto* G) {
         // A comment is not put on a button cell, so reading the comment back gives an empty text.
         G->SetComment(1, 1, "x");
         return int(G->GetComment(1, 1).empty());
       },
       1, ctButton},
      {"comment on an empty cell", none,
       [](auto* G) {
         G->SetComment(1, 1, "x");
         return int(G->GetComment(1, 1) == "x");
       },
       1, ctComment},
      {"comment rewritten", comment,
       [](auto* G) {
         G->SetComment(1, 1, "y");
         AnsiString s;
         return int(G->IsComment(1, 1, s) && s == "y");
       },
       1, ctComment},
      {"remove comment", comment, [](auto* G) { return int(G->RemoveComment(1, 1)); }, 1, ctEmpty},
      {"scroll position without a bar", none, [](auto* G) { return G->GetScrollPosition(1, 1); }, -1, ctEmpty},
      {"scroll prop without a bar", button,
       [](auto* G) {
         // Without a scroll bar both fields read -1: -1 * 10 + -1 = -11.
         TScrollProp p = G->GetScrollProp(1, 1);
         return p.PageSize * 10 + p.Range;
       },
       -11, ctButton},
      {"scroll bar defaults", scroll,
       [](auto* G) {
         // 1000 = page size 0 * 1000 + range 100 * 10 + position 0, which matches the range of 100
         // read back in the scroll range case.
         TScrollProp p = G->GetScrollProp(1, 1);
         return p.PageSize * 1000 + p.Range * 10 + G->GetScrollPosition(1, 1);
       },
       1000, ctScrollbar},
      {"marker on a bitmap, then cleared", bitmap,
       [&](auto* G) {
         // Marker 2, 3 reads 23 and 0 after removal: 23 * 100 + 0 = 2300.
         G->AddMarker(1, 1, 2, 3);
         const int before = marker(G);
         G->RemoveMarker(1, 1);
         return before * 100 + marker(G);
       },
       2300, ctBitmap},
      {"marker alone comes and goes", none,
       [&](auto* G) {
         G->AddMarker(1, 1, 4, 1);
         // A marker on an empty cell makes a graphic but leaves the type ctEmpty, and removing it
         // frees that graphic: 1 * 1000 + 41 * 10 + 0 = 1410.
         const int t = G->GetCellType(1, 1) == ctEmpty && G->GetCellGraphic(1, 1) ? 1 : 0;
         const int m = marker(G);
         G->RemoveMarker(1, 1);
         return t * 1000 + m * 10 + (G->GetCellGraphic(1, 1) ? 1 : 0);
       },
       1410, ctEmpty},
      {"no marker without a graphic", none, marker, 0, ctEmpty},
      // Progress and scroll bars keep their ranges in the marker fields.
      {"marker leaves a progress range", progress,
       [&](auto* G) {
         // A progress bar's range 0 .. 100 lives in CellErrFrom and CellErrLen, and none of the
         // marker calls touch it: 0 * 1000 + 100 = 100.
         G->AddMarker(1, 1, 7, 7);
         G->RemoveMarker(1, 1);
         G->RemoveAllMarkers();
         TCellGraphic* g = G->GetCellGraphic(1, 1);
         return g->CellErrFrom * 1000 + g->CellErrLen;
       },
       100, ctProgress},
      {"marker leaves a gauge range", xp,
       [](auto* G) {
         // A gauge from 50 to 150 keeps both ends through AddMarker: 50 * 1000 + 150 = 50150.
         G->AddMarker(1, 1, 7, 7);
         TCellGraphic* g = G->GetCellGraphic(1, 1);
         return g->CellErrFrom * 1000 + g->CellErrLen;
       },
       50150, ctXPProgress},
      {"marker leaves a scroll range", scroll,
       [](auto* G) {
         G->RemoveMarker(1, 1);
         return G->GetScrollProp(1, 1).Range;
       },
       100, ctScrollbar},
      {"push acts on buttons", button,
       [](auto* G) {
         G->PushButton(1, 1, true);
         return int(G->GetCellGraphic(1, 1)->CellBoolean);
       },
       1, ctButton},
      {"push leaves a check box's state alone", none,
       [](auto* G) {
         G->AddCheckBox(1, 1, false, false);
         G->PushButton(1, 1, true);
         return int(G->GetCellGraphic(1, 1)->CellBoolean);
       },
       0, ctCheckBox},
      {"push leaves a node alone", node,
       [](auto* G) {
         // AddNode(1, 2) puts the node in column 0, row 1. Pushing it leaves its state unset, and
         // cell (1, 1) stays empty.
         G->PushButton(0, 1, true);
         return int(G->GetCellGraphic(0, 1)->CellBoolean);
       },
       0, ctEmpty},
      {"button rect from the fields of any graphic", none,
       [](auto* G) {
         G->AddComment(1, 1, "c");
         // The button size is read from CellIndex whatever the type: width 3 in the low bits and
         // height 4 in the high bits, so 3 * 10 + 4 = 34.
         G->GetCellGraphic(1, 1)->CellIndex = (4 << 16) | 3;
         TRect r = G->ButtonRect(1, 1);
         return (r.right - r.left) * 10 + r.bottom - r.top;
       },
       34, ctComment},
      {"button text of any graphic", comment,
       [](auto* G) {
         G->SetButtonText(1, 1, "t");
         return int(G->GetButtonText(1, 1) == "t");
       },
       1, ctComment},
      // Either kind of button counts as removed.
      {"remove button", button, [](auto* G) { return int(G->RemoveButton(1, 1)); }, 1, ctEmpty},
      {"remove bit button", none,
       [](auto* G) {
         G->CreateBitButton(1, 1, 40, 20, "b", haLeft, vaTop);
         return int(G->RemoveButton(1, 1));
       },
       1, ctEmpty},
      {"remove button from a comment", comment, [](auto* G) { return int(G->RemoveButton(1, 1)); }, 0, ctComment},
      {"balloon", none,
       [](auto* G) {
         G->AddBalloon(1, 1, "T", "X", biWarning);
         AnsiString t, x;
         TBalloonIcon i = biNone;
         return int(G->IsBalloon(1, 1, t, x, i) && t == "T" && x == "X" && i == biWarning && G->HasBalloon(1, 1));
       },
       1, ctBalloon},
      {"balloon variables kept without one", button,
       [](auto* G) {
         // When the cell holds no balloon, IsBalloon answers false and leaves all three output
         // arguments as they were.
         AnsiString t = "a", x = "b";
         TBalloonIcon i = biError;
         return int(!G->IsBalloon(1, 1, t, x, i) && t == "a" && x == "b" && i == biError);
       },
       1, ctButton},
      {"rotated", none,
       [](auto* G) {
         // -90 is stored as 270, and the text goes into the cell.
         G->AddRotated(1, 1, -90, "x");
         int a = 0;
         return G->IsRotated(1, 1, a) && G->GetCells(1, 1) == "x" ? a : -1;
       },
       270, ctRotated},
      {"rotated over a progress bar", progress,
       [](auto* G) {
         G->SetRotated(1, 1, 45);
         int a = 0;
         return G->IsRotated(1, 1, a) ? a : -1;
       },
       45, ctRotated},
      {"progress pie value", none,
       [](auto* G) {
         G->AddProgressPie(1, 1, clRed, 10);
         G->SetProgressPie(1, 1, 40);
         return G->GetCellGraphic(1, 1)->CellAngle;
       },
       40, ctProgressPie},
      {"images need an image list", none,
       [](auto* G) {
         // With no image list set on the grid, AddImageIdx does nothing and the cell stays empty.
         G->AddImageIdx(1, 1, 3, haLeft, vaTop);
         int i = -1;
         return int(G->GetImageIdx(1, 1, i));
       },
       0, ctEmpty},
      {"interfaced object", none,
       [](auto* G) {
         // Static, so the object outlives the grid, which does not own it.
         static TPersistent obj;
         G->AddInterfacedCell(1, 1, &obj);
         return int(G->GetInterfacedCell(1, 1) == &obj);
       },
       1, ctInterface},
  };
  // Each case starts from a cell (1, 1) with no graphic, no text and no nodes anywhere, so no case
  // sees what an earlier one left.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    Grid->FreeCellGraphic(1, 1);
    Grid->RemoveAllNodes();
    Grid->SetCells(1, 1, "");
    c.Start(Grid);
    EXPECT_EQ(c.Op(Grid), c.Result);
    EXPECT_EQ(Grid->GetCellType(1, 1), c.Left);
  }
}

// With AutoNumAlign on, a formatted progress bar is right justified.
TEST_F(CellObjects, ProgressColoursAndAlignment) {
  Grid->SetAutoNumAlign(true);
  // The four colours are spread over CellContentColor, CellIndex, CellExtraColor and CellAngle.
  // The range 10 .. 90 goes into the marker fields, and CellBoolean marks the bar as formatted.
  Grid->AddProgressFormatted(2, 2, clRed, clWhite, clBlue, clBlack, "%d%%", 10, 90);
  TCellGraphic* g = Grid->GetCellGraphic(2, 2);
  EXPECT_EQ(g->CellContentColor, clRed);
  EXPECT_EQ(static_cast<TColor>(g->CellIndex), clWhite);
  EXPECT_EQ(g->CellExtraColor, clBlue);
  EXPECT_EQ(static_cast<TColor>(g->CellAngle), clBlack);
  EXPECT_EQ(g->CellErrFrom, 10);
  EXPECT_EQ(g->CellErrLen, 90);
  EXPECT_TRUE(g->CellBoolean);
  EXPECT_EQ(Grid->GetAlignments(2, 2), taRightJustify);
  // A plain progress bar is unformatted and gets the range end 100.
  Grid->AddProgress(3, 2, clRed, clWhite);
  EXPECT_FALSE(Grid->GetCellGraphic(3, 2)->CellBoolean);
  EXPECT_EQ(Grid->GetCellGraphic(3, 2)->CellErrLen, 100);
}

TEST_F(CellObjects, OwnershipOfContent) {
  {
    auto* mine = new CountedPicture;
    Grid->AddPicture(1, 1, mine, false, noStretch, 0, haLeft, vaTop);
    auto* second = new CountedPicture;
    Grid->AddPicture(1, 1, second, false, noStretch, 0, haLeft, vaTop);  // frees the first graphic only
    EXPECT_EQ(PicturesAlive, 2);
    EXPECT_EQ(Grid->GetPicture(1, 1), second);
    // Removing a picture the grid was given does not delete it, so both stay alive until the test
    // deletes them.
    Grid->RemovePicture(1, 1);
    EXPECT_EQ(PicturesAlive, 2);
    delete mine;
    delete second;
  }
  {
    // Content the grid made goes with its graphic, also when another
    // type replaces it through SetRotated.
    TCellGraphic* g = Grid->CreateCellGraphic(2, 2);
    g->SetBitmap(new CountedBitmap, false, haLeft, vaTop);
    g->CellCreated = true;
    EXPECT_EQ(BitmapsAlive, 1);
    // SetRotated replaces the graphic, and the bitmap marked as made goes with it: the count drops
    // to 0.
    Grid->SetRotated(2, 2, 90);
    EXPECT_EQ(BitmapsAlive, 0);
    EXPECT_EQ(Grid->GetCellType(2, 2), ctRotated);
  }
  {
    CountedBitmap glyph;
    // The glyph lives on the stack. Removing the button must not delete it, so one bitmap stays
    // alive.
    Grid->AddBitButton(3, 3, 40, 20, "b", &glyph, haLeft, vaTop);
    EXPECT_TRUE(Grid->HasButton(3, 3));
    EXPECT_TRUE(Grid->RemoveButton(3, 3));
    EXPECT_EQ(BitmapsAlive, 1);
  }
  // These objects are made by the grid and are freed when the grid is destroyed, with no delete in
  // the test.
  EXPECT_NE(Grid->CreateBitButton(3, 3, 40, 20, "b", haLeft, vaTop), nullptr);
  EXPECT_NE(Grid->CreatePicture(4, 4, false, Stretch, 0, haLeft, vaTop), nullptr);
  EXPECT_NE(Grid->CreateIcon(4, 5, haLeft, vaTop), nullptr);
  EXPECT_NE(Grid->CreateBitmap(0, 5, false, haLeft, vaTop), nullptr);
  // The grid frees what it created when it goes (ASan sees any leak).
}

TEST_F(CellObjects, ButtonRectFromThePaintedOffset) {
  Grid->SetColWidths(1, 100);
  Grid->AddButton(1, 1, 60, 20, "Go", haLeft, vaTop);
  // CellValue holds the painted offset, x in the low 16 bits and y in the high: 5 + 2 * 65536
  // means x 5 and y 2. With the 60x20 button the rect runs from left + 5 to left + 65 and from top
  // + 2 to top + 22.
  Grid->GetCellGraphic(1, 1)->CellValue = 5 + 2 * 65536;
  const TRect c = Grid->CellRect(1, 1);
  EXPECT_EQ(Grid->ButtonRect(1, 1), TRect(c.left + 5, c.top + 2, c.left + 65, c.top + 22));
  // With full alignment both ways, the button covers the whole cell rect.
  Grid->GetCellGraphic(1, 1)->CellHAlign = haFull;
  Grid->GetCellGraphic(1, 1)->CellVAlign = vaFull;
  EXPECT_EQ(Grid->ButtonRect(1, 1), c);
}

// The button text and press operations take a display column; the "has"
// queries answer for the base cell of a merged area.
TEST_F(CellObjects, DisplayColumnsAndMergedBaseCells) {
  Grid->AddButton(1, 1, 60, 20, "real1", haLeft, vaTop);
  Grid->AddButton(2, 1, 60, 20, "real2", haLeft, vaTop);
  // With column 1 hidden, display column 1 is real column 2, so the text and push calls below
  // reach the "real2" button.
  Grid->HideColumn(1);
  EXPECT_EQ(Grid->GetButtonText(1, 1), "real2");
  Grid->SetButtonText(1, 1, "new");
  Grid->PushButton(1, 1, true);
  Grid->UnHideColumn(1);
  EXPECT_EQ(Grid->GetCellGraphic(2, 1)->CellText, "new");
  EXPECT_TRUE(Grid->GetCellGraphic(2, 1)->CellBoolean);
  EXPECT_EQ(Grid->GetCellGraphic(1, 1)->CellText, "real1");
  EXPECT_FALSE(Grid->GetCellGraphic(1, 1)->CellBoolean);

  Grid->AddBalloon(3, 3, "t", "x", biInfo);
  // The 2x2 area has (3, 3) as its base, so asking at (4, 4) finds the balloon there.
  Grid->MergeCells(3, 3, 2, 2);
  EXPECT_TRUE(Grid->HasBalloon(4, 4));
  Grid->AddButton(1, 3, 60, 20, "b", haLeft, vaTop);
  // The two-column area covers (1, 3) and (2, 3), so (2, 3) answers for the base cell's button and
  // (3, 3) does not.
  Grid->MergeCells(1, 3, 2, 1);
  EXPECT_TRUE(Grid->HasButton(2, 3));
  EXPECT_FALSE(Grid->HasButton(3, 3));
}

TEST_F(CellObjects, RemoveAllWalksHiddenColumns) {
  for (int c = 0; c < 5; ++c) Grid->AddComment(c, 3, "n");
  Grid->AddMarker(4, 2, 1, 1);
  // Column 4 is hidden, yet both removals below still reach it. Its marker-only graphic is freed
  // entirely.
  Grid->HideColumn(4);
  Grid->RemoveAllComments();
  Grid->RemoveAllMarkers();
  for (int c = 0; c < 5; ++c) EXPECT_EQ(Grid->GetCellType(c, 3), ctEmpty) << c;
  EXPECT_EQ(Grid->GetCellGraphic(4, 2), nullptr);
}

TEST_F(CellObjects, ImagesWithAList) {
  // The list is a local that dies before TearDown deletes the grid, so the grid's pointer to it is
  // cleared at the end of the test.
  TImageList images(nullptr);
  images.SetWidth(16);
  images.SetHeight(16);
  Grid->SetImages(&images);
  Grid->AddImageIdx(1, 1, 3, haLeft, vaTop);
  int i = -1;
  EXPECT_TRUE(Grid->GetImageIdx(1, 1, i));
  EXPECT_EQ(i, 3);
  Grid->AddDataImage(2, 1, 1, haLeft, vaTop);
  EXPECT_TRUE(Grid->HasDataImage(2, 1));
  Grid->AddMultiImage(3, 1, 0, haLeft, vaTop);
  ASSERT_NE(Grid->GetCellImages(3, 1), nullptr);
  Grid->GetCellImages(3, 1)->Add(2);
  Grid->RemoveMultiImage(3, 1);
  EXPECT_EQ(Grid->GetCellType(3, 1), ctEmpty);
  Grid->SetImages(nullptr);
}

TEST(ProgressAppearance, ChangesOnlyWhenDifferent) {
  TGridProgressAppearance a, b;
  int fired = 0;
  a.OnChange = [&](TObject* s) {
    EXPECT_EQ(s, &a);
    ++fired;
  };
  // 11 matches the current value, so nothing fires. 12 differs and fires once.
  a.SetSteps(11);
  EXPECT_EQ(fired, 0);
  a.SetSteps(12);
  EXPECT_EQ(fired, 1);
  b.SetLevel1Perc(10);
  b.SetStyle(psClassic);
  // Assign changes several values yet fires the change event only once: the count goes from 1 to
  // 2. Values not set on b come across as its defaults.
  a.Assign(&b);
  EXPECT_EQ(fired, 2);
  EXPECT_EQ(a.GetSteps(), 11);
  EXPECT_EQ(a.GetLevel1Perc(), 10);
  EXPECT_EQ(a.GetStyle(), psClassic);
  EXPECT_EQ(a.GetCompleteColor(), clRed);
  EXPECT_EQ(a.GetUnCompleteColor(), clNone);
  // The grid's writer copies into its own appearance and repaints.
  TCountingGrid g(nullptr);
  g.SetProgressAppearance(&b);
  EXPECT_NE(g.GetProgressAppearance(), &b);
  EXPECT_EQ(g.GetProgressAppearance()->GetLevel1Perc(), 10);
  EXPECT_EQ(g.Invalidates, 1);
}

}  // namespace
