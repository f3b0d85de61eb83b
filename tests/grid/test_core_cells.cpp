// Cell properties, merged cells, raw access and the clearing and copying of
// cell objects in the base grid.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "core_check.h"
#include "grid/cellgraphic.h"

namespace {

struct TProbeGrid : TBaseGrid {
  using TBaseGrid::TBaseGrid;
  std::vector<std::pair<int, int>> Changes;
  void CellTextChange(int ACol, int ARow) override { Changes.emplace_back(ACol, ARow); }
};

class CoreCells : public ::testing::Test {
protected:
  void SetUp() override {
    G.SetColCount(6);
    G.SetRowCount(6);
    for (int c = 0; c < 6; ++c)
      for (int r = 0; r < 6; ++r) G.SetGridCell(c, r, std::to_string(c) + ":" + std::to_string(r));
  }
  void TearDown() override { CheckMerges(G); }
  TProbeGrid G{nullptr};
};

TEST_F(CoreCells, PropertiesAreMadeOnFirstUseWithTheGridsCurrentLook) {
  EXPECT_FALSE(G.GetPropertiesCreated());
  EXPECT_FALSE(G.HasCellProperties(2, 2));
  G.SetColor(0x123456);
  G.GetFont()->SetName("Tahoma");
  G.SetDefaultWordWrap(false);
  TCellProperties* P = G.GetCellProperties(2, 2);
  EXPECT_TRUE(G.GetPropertiesCreated());
  EXPECT_EQ(P, G.GetCellProperties(2, 2));
  EXPECT_EQ(P->GetBrushColor(), 0x123456);
  EXPECT_EQ(P->GetBrushColorTo(), clNone);
  EXPECT_EQ(P->FontName, "Tahoma");
  EXPECT_FALSE(P->GetWordWrap());
  EXPECT_EQ(P->CellSpanX, -1);
  EXPECT_TRUE(P->IsBaseCell);
  // A later change of the grid's look does not reach existing properties.
  G.SetColor(0x654321);
  EXPECT_EQ(P->GetBrushColor(), 0x123456);
}

// A copy takes every published field; the graphic stays with its owner.
TEST_F(CoreCells, PropertiesCopyEveryPublishedFieldButNotTheGraphic) {
  TObject App;
  TCellProperties* S = G.GetCellProperties(1, 1);
  S->IsBaseCell = false;
  S->CellSpanX = 1;
  S->CellSpanY = 2;
  S->SetAlignment(taCenter);
  S->BorderColor = clRed;
  S->BorderWidth = 3;
  S->SetBrushColor(clLime);
  S->SetBrushColorTo(clBlue);
  S->BrushStyle = bsClear;
  S->CellObject = &App;
  S->FontColor = clYellow;
  S->FontName = "Courier";
  S->FontSize = 14;
  S->FontStyle = TFontStyles{fsItalic};
  S->Editor = edComboList;
  S->GradientDirection = GradientHorizontal;
  S->ReadOnly = true;
  S->SetVAlignment(vtaBottom);
  S->SetWordWrap(false);
  S->NodeLevel = 4;
  S->GraphicObject = new TCellGraphic;
  TCellProperties* D = G.GetCellProperties(3, 3);
  D->Assign(S);
  EXPECT_FALSE(D->IsBaseCell);
  EXPECT_EQ(TPoint(D->CellSpanX, D->CellSpanY), TPoint(1, 2));
  EXPECT_EQ(TPoint(D->OwnerCol, D->OwnerRow), TPoint(1, 1));
  EXPECT_EQ(D->GetAlignment(), taCenter);
  EXPECT_EQ(D->BorderColor, clRed);
  EXPECT_EQ(D->BorderWidth, 3);
  EXPECT_EQ(D->GetBrushColor(), clLime);
  EXPECT_EQ(D->GetBrushColorTo(), clBlue);
  EXPECT_EQ(D->BrushStyle, bsClear);
  EXPECT_EQ(D->CellObject, &App);
  EXPECT_EQ(D->FontColor, clYellow);
  EXPECT_EQ(D->FontName, "Courier");
  EXPECT_EQ(D->FontSize, 14);
  EXPECT_TRUE(D->FontStyle.Contains(fsItalic));
  EXPECT_EQ(D->Editor, edComboList);
  EXPECT_EQ(D->GradientDirection, GradientHorizontal);
  EXPECT_TRUE(D->ReadOnly);
  EXPECT_EQ(D->GetVAlignment(), vtaBottom);
  EXPECT_FALSE(D->GetWordWrap());
  EXPECT_EQ(D->NodeLevel, 4);
  EXPECT_EQ(D->GraphicObject, nullptr);
  // Back to plain cells for the consistency check.
  G.ClearPropCell(1, 1);
  G.ClearPropCell(3, 3);
}

TEST_F(CoreCells, CellsPastTheCountsAreKeptUnseenAndNegativeOnesRefused) {
  for (bool Made : {false, true}) {
    SCOPED_TRACE(Made);
    if (Made) G.GetCellProperties(0, 0);
    EXPECT_EQ(G.GetPropertiesCreated(), Made);
    EXPECT_THROW(G.HasCellProperties(-1, 0), EListError);
    EXPECT_THROW(G.IsBaseCell(0, -1), EListError);
    EXPECT_THROW(G.BaseCell(-1, 0), EListError);
    // Past the counts, even past any count the grid ever had, a cell reads
    // empty and keeps what is written to it.
    EXPECT_FALSE(G.HasCellProperties(6, 0));
    EXPECT_EQ(G.GetCellEx(7, 9 + Made), "");
    G.SetCellEx(7, 9 + Made, "far");
    G.SetGridCell(9, 7 + Made, "raw");
    EXPECT_EQ(G.GetCellEx(7, 9 + Made), "far");
    EXPECT_EQ(G.GetGridCell(9, 7 + Made), "raw");
    EXPECT_EQ(G.GetColCount(), 6);
    EXPECT_EQ(G.GetRowCount(), 6);
    // A lower count keeps the reach.
    G.SetColCount(3);
    EXPECT_FALSE(G.HasCellProperties(5, 5));
    EXPECT_EQ(G.BaseCell(5, 5), TPoint(5, 5));
    G.SetColCount(6);
  }
  // They show once the counts reach them.
  G.SetColCount(10);
  G.SetRowCount(11);
  EXPECT_EQ(G.GetCols(7)->Strings(9), "far");
  EXPECT_EQ(G.GetRows(8)->Strings(9), "raw");
}

TEST_F(CoreCells, AForeignObjectInASlotIsNotTakenForProperties) {
  TObject Foreign;
  G.SetGridObject(1, 1, &Foreign);
  EXPECT_FALSE(G.HasCellProperties(1, 1));
  EXPECT_TRUE(G.IsBaseCell(1, 1));
  EXPECT_EQ(G.GetObjectEx(1, 1), nullptr);
  EXPECT_EQ(G.GetCellEx(1, 1), "1:1");
  G.NotePropertiesCreated();
  G.ClearProps();  // must leave the application's object alone
  EXPECT_EQ(G.GetGridObject(1, 1), &Foreign);
  G.SetGridObject(1, 1, nullptr);
}

TEST_F(CoreCells, EveryCellOfAMergedAreaRedirectsToItsBase) {
  G.MergeCells(1, 1, 3, 2);
  CheckMerges(G);
  struct Case {
    int c, r;
    bool base;
    TPoint ext;
  };
  const Case Cases[] = {{1, 1, true, {2, 1}},  {2, 1, false, {1, 1}}, {3, 1, false, {0, 1}},
                        {1, 2, false, {2, 0}}, {2, 2, false, {1, 0}}, {3, 2, false, {0, 0}}};
  TRect Area = G.CellRect(1, 1);
  for (const Case& k : Cases) {
    SCOPED_TRACE(std::to_string(k.c) + "," + std::to_string(k.r));
    EXPECT_EQ(G.BaseCell(k.c, k.r), TPoint(1, 1));
    EXPECT_EQ(G.IsBaseCell(k.c, k.r), k.base);
    EXPECT_TRUE(G.IsMergedCell(k.c, k.r));
    EXPECT_TRUE(G.IsXMergedCell(k.c, k.r));
    EXPECT_TRUE(G.IsYMergedCell(k.c, k.r));
    EXPECT_EQ(G.CellSpan(k.c, k.r), TPoint(2, 1));
    EXPECT_EQ(G.CellExt(k.c, k.r), k.ext);
    EXPECT_EQ(G.GetCellEx(k.c, k.r), "1:1");
    // Raw access is not redirected.
    EXPECT_EQ(G.GetGridCell(k.c, k.r), std::to_string(k.c) + ":" + std::to_string(k.r));
    EXPECT_EQ(G.CellRect(k.c, k.r), Area);
  }
  EXPECT_EQ(Area.Width(), 3 * G.GetColWidths(1));
  EXPECT_EQ(Area.Height(), 2 * G.GetRowHeights(1));
  EXPECT_FALSE(G.IsMergedCell(4, 1));

  G.SetCellEx(3, 2, "merged");
  EXPECT_EQ(G.GetGridCell(1, 1), "merged");
  EXPECT_EQ(G.GetGridCell(3, 2), "3:2");
}

TEST_F(CoreCells, SplittingAnyCellDissolvesTheWholeArea) {
  G.MergeCells(1, 1, 3, 2);
  G.SplitCells(2, 2);
  CheckMerges(G);
  for (int c = 1; c <= 3; ++c)
    for (int r = 1; r <= 2; ++r) {
      EXPECT_FALSE(G.IsMergedCell(c, r));
      EXPECT_EQ(G.BaseCell(c, r), TPoint(c, r));
      EXPECT_EQ(G.GetCellEx(c, r), std::to_string(c) + ":" + std::to_string(r));
    }
  // An unmerged cell only gets its properties.
  G.SplitCells(5, 5);
  EXPECT_TRUE(G.HasCellProperties(5, 5));
  EXPECT_EQ(G.GetCellProperties(5, 5)->CellSpanX, -1);
  // Degenerate merges do nothing.
  G.MergeCells(4, 4, 0, 2);
  EXPECT_FALSE(G.HasCellProperties(4, 4));
}

TEST_F(CoreCells, WritingATextRaisesTheTextChangeHook) {
  G.SetCellEx(2, 3, "x");
  G.MergeCells(0, 0, 2, 2);
  G.SetCellEx(1, 1, "y");
  ASSERT_EQ(G.Changes.size(), 2u);
  EXPECT_EQ(G.Changes[0], std::make_pair(2, 3));
  EXPECT_EQ(G.Changes[1], std::make_pair(1, 1));
}

TEST_F(CoreCells, DisplayHooksChangeWhatIsReadBelowTheLimitOnly) {
  G.OnGetDisplText = [](TObject*, int, int, AnsiString& V) { V = "<" + V + ">"; };
  G.SetDisplayRowLimit(3);
  EXPECT_EQ(G.GetCellEx(1, 2), "<1:2>");
  EXPECT_EQ(G.GetCellEx(1, 3), "1:3");
  EXPECT_EQ(G.GetGridCell(1, 2), "1:2");
  G.OnGetDisplWideText = [](TObject*, int, int, WideString& V) { V += u"\u0416"; };
  EXPECT_EQ(DecodeWideStr(G.GetCellEx(0, 0)), u"<0:0>\u0416");
}

TEST_F(CoreCells, ObjectsGoToCellObjectAndLeaveTheTextEmpty) {
  TObject App;
  G.SetGridCell(4, 4, "");
  G.SetObjectEx(4, 4, &App);
  EXPECT_EQ(G.GetObjectEx(4, 4), &App);
  EXPECT_EQ(G.GetGridCell(4, 4), "");
  EXPECT_NE(G.GetGridObject(4, 4), &App);  // the slot holds the properties
  G.ClearPropCell(4, 4);                    // frees the properties, not App
  EXPECT_EQ(G.GetObjectEx(4, 4), nullptr);
}

TEST_F(CoreCells, APropertyObjectsGraphicIsTheOneTheCellHolds) {
  TObject App;
  G.SetGraphicObjectEx(2, 3, &App);
  EXPECT_EQ(G.GetCPGraphicObject(G.GetCellProperties(2, 3)), &App);
  EXPECT_EQ(G.GetCPGraphicObject(G.GetCellProperties(3, 3)), nullptr);
  EXPECT_EQ(G.GetCPGraphicObject(nullptr), nullptr);
  G.SetGraphicObjectEx(2, 3, nullptr);
}

TEST_F(CoreCells, CopiedRowsShareTheirPropertiesUntilTheSourceIsNiled) {
  G.GetCellProperties(1, 2)->NodeLevel = 7;
  G.GetCellProperties(3, 2)->GraphicObject = new TCellGraphic;
  G.CopyRows(5, 2);
  EXPECT_EQ(G.GetGridObject(1, 5), G.GetGridObject(1, 2));
  EXPECT_EQ(G.GetCellEx(1, 5), "1:2");
  G.NilRow(2);
  EXPECT_FALSE(G.HasCellProperties(1, 2));
  EXPECT_EQ(G.GetCellEx(1, 2), "");
  EXPECT_EQ(G.GetCellProperties(1, 5)->NodeLevel, 7);
  // A copy that is never niled must still be freed once only.
  G.CopyRows(0, 5);
  G.ClearProps();
  EXPECT_FALSE(G.HasCellProperties(1, 0));
  EXPECT_FALSE(G.HasCellProperties(1, 5));
  EXPECT_EQ(G.GetGridObject(1, 0), nullptr);
  EXPECT_EQ(G.GetGridObject(1, 5), nullptr);
}

// A display hook changes only what is shown: a row copy that read through it
// would store the shown text, to be changed again when shown.
TEST_F(CoreCells, CopiedRowsTakeTheStoredTextNotTheShownOne) {
  G.OnGetDisplText = [](TObject*, int, int, AnsiString& V) { V = "<" + V + ">"; };
  G.SetDisplayRowLimit(6);
  G.MergeCells(1, 2, 2, 1);
  G.CopyRows(5, 2);
  EXPECT_EQ(G.GetGridCell(0, 5), "0:2");
  EXPECT_EQ(G.GetGridCell(2, 5), "1:2");  // a merged cell still takes its base's text
  EXPECT_EQ(G.GetCellEx(0, 5), "<0:2>");
}

// Freeing properties that a copied row still shares empties the copy's slot
// too, inside the cleared area or not: a freed pointer left there would show
// whatever properties later reuse its memory.
TEST(CoreCellsLifetime, FreeingSharedPropertiesEmptiesEveryHolder) {
  const std::vector<std::pair<const char*, std::function<void(VIduZozezuVodu&)>>> Clearings = {
      {"ClearPropRow", [](VIduZozezuVodu& G) { G.ClearPropRow(1); }},
      {"ClearPropCell", [](VIduZozezuVodu& G) { G.ClearPropCell(2, 1); }},
      {"ClearProps", [](VIduZozezuVodu& G) { G.ClearProps(); }},
      {"SetCellProperties", [](VIduZozezuVodu& G) { G.SetCellProperties(2, 1, nullptr); }},
      {"ResetCellLooks", [](VIduZozezuVodu& G) { G.ResetCellLooks(2, 1); }},
      {"ClearRows", [](VIduZozezuVodu& G) { G.ClearRows(1, 1); }},
      {"Clear", [](VIduZozezuVodu& G) { G.Clear(); }},
  };
  // A row copy leaves the object in (2, 4) too, a column copy in (3, 1).
  for (bool Rows : {true, false})
    for (const auto& [Name, Clear] : Clearings) {
      SCOPED_TRACE(std::string(Name) + (Rows ? ", rows" : ", columns"));
      VIduZozezuVodu G(nullptr);
      G.SetColCount(5);
      G.SetRowCount(6);
      G.SetColors(2, 1, clRed);
      const TPoint Copy = Rows ? TPoint(2, 4) : TPoint(4, 1);
      if (Rows)
        G.CopyRows(4, 1);
      else
        G.CopyCols(4, 2);
      ASSERT_EQ(G.GetGridObject(Copy.x, Copy.y), G.GetGridObject(2, 1));
      Clear(G);
      EXPECT_EQ(G.GetGridObject(2, 1), nullptr);
      EXPECT_EQ(G.GetGridObject(Copy.x, Copy.y), nullptr);
      G.SetColors(3, 3, clBlue);
      EXPECT_NE(G.GetColors(Copy.x, Copy.y), clBlue);
    }
  // A copy in a hidden row comes back without the freed object.
  VIduZozezuVodu G(nullptr);
  G.SetColors(2, 1, clRed);
  G.CopyRows(4, 1);
  G.HideRow(4);
  G.ClearRows(1, 1);
  G.UnHideRow(4);
  EXPECT_EQ(G.GetGridObject(2, 4), nullptr);
}

// Replacing a cell's properties frees the object only: its graphic stays
// with whoever holds it (the sanitizer reports a use of a freed one).
TEST(CoreCellsLifetime, ReplacingPropertiesLeavesTheirGraphic) {
  TBaseGrid G(nullptr);
  auto* Graphic = new TCellGraphic;
  G.GetCellProperties(1, 1)->GraphicObject = Graphic;
  G.SetCellProperties(1, 1, nullptr);
  EXPECT_FALSE(G.HasCellProperties(1, 1));
  EXPECT_EQ(Graphic->CellType, ctNone);
  delete Graphic;
}

// The grid's DefaultDrawing is its own flag; the inherited default drawing
// would paint over the grid's own cells.
TEST(CoreCellsLook, DefaultDrawingIsTheGridsOwnFlag) {
  TBaseGrid G(nullptr);
  EXPECT_FALSE(G.GetDefaultDrawing());
  G.SetDefaultDrawing(true);
  EXPECT_TRUE(G.GetDefaultDrawing());
  EXPECT_FALSE(static_cast<TCustomGrid&>(G).GetDefaultDrawing());
}

TEST(CoreCellsLifetime, DestructionFreesPropertiesBeyondAShrunkCount) {
  auto* G = new TBaseGrid(nullptr);
  G->SetColCount(8);
  G->SetRowCount(8);
  G->MergeCells(5, 5, 3, 3);
  G->GetCellProperties(6, 1)->GraphicObject = new TCellGraphic;
  G->SetColCount(3);
  G->SetRowCount(3);
  EXPECT_TRUE(G->GetObjects(7, 7) != nullptr);
  delete G;  // the sanitizer build reports any property left behind
}

TEST(CoreCellsLifetime, ClearingBeforeAnyPropertiesExistIsANoOp) {
  TBaseGrid G(nullptr);
  TObject Foreign;
  G.SetGridObject(0, 0, &Foreign);
  G.ClearPropRect(0, 0, 4, 4);
  EXPECT_EQ(G.GetGridObject(0, 0), &Foreign);
  G.SetGridObject(0, 0, nullptr);
}

// Every road that frees a cell's properties frees the grid's own graphic
// (the leak checker sees one left behind) and leaves an object the
// application stored as the graphic alone (freeing it would be a bad free).
TEST(CoreCellsLifetime, ClearingFreesOnlyTheGridsOwnGraphics) {
  const std::vector<std::pair<const char*, std::function<void(TBaseGrid&)>>> Clearings = {
      {"ClearPropCell", [](TBaseGrid& G) { G.ClearPropCell(1, 1); G.ClearPropCell(2, 1); }},
      {"ClearPropRect", [](TBaseGrid& G) { G.ClearPropRect(0, 0, 3, 3); }},
      {"ClearProps", [](TBaseGrid& G) { G.ClearProps(); }},
  };
  for (const auto& [Name, Clear] : Clearings) {
    TBaseGrid G(nullptr);
    TObject App;
    G.SetGraphicObjectEx(1, 1, &App);
    G.SetGraphicObjectEx(2, 1, new TCellGraphic);
    Clear(G);
    EXPECT_FALSE(G.HasCellProperties(1, 1)) << Name;
    EXPECT_FALSE(G.HasCellProperties(2, 1)) << Name;
  }
}

// Resolving a new cell's look raises the colour event; a handler that reads
// that cell's properties finds the new object, not an empty slot that would
// make another one (and so on without end).
TEST(CoreCellsLook, AColourHandlerMayReadTheCellBeingGivenProperties) {
  VIduZozezuVodu G(nullptr);
  int Calls = 0;
  G.OnGetCellColor = [&](TObject*, int ARow, int ACol, TGridDrawState, TBrush*, TFont*) {
    ++Calls;
    EXPECT_TRUE(G.HasCellProperties(ACol, ARow));
    EXPECT_FALSE(G.GetReadOnly(ACol, ARow));
    EXPECT_TRUE(G.GetWordWraps(ACol, ARow));
  };
  G.SetColors(2, 3, clRed);
  EXPECT_EQ(Calls, 1);
  EXPECT_EQ(G.GetColors(2, 3), clRed);
}

TEST(CoreCellsWide, AWideCellIsOneWhoseShownTextCarriesTheMark) {
  VIduZozezuVodu G(nullptr);
  G.SetWideCellsEx(1, 1, u"\u0416");
  G.SetCellEx(2, 1, "|x\\");
  G.MergeCells(3, 1, 2, 1);
  G.SetWideCellsEx(3, 1, u"ab");
  EXPECT_TRUE(G.IsWideCell(1, 1));
  EXPECT_FALSE(G.IsWideCell(2, 1));
  EXPECT_FALSE(G.IsWideCell(1, 2));
  EXPECT_TRUE(G.IsWideCell(4, 1));  // through the merged area's base
}

}  // namespace
