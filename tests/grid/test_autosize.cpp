// Fitting columns and rows to their cells, measured with the fixed-metrics
// test face (8 pixels a character, 16 high).
#include <gtest/gtest.h>

#include <utility>

#include "grid/viduzozezuvodu.h"
#include "platform/forms/forms.h"
#include "platform/graphics/gdi_testfont.h"
#include "platform/windows/winkernel_testing.h"

namespace {

class AutoSize : public ::testing::Test {
protected:
  void SetUp() override {
    TestResetKernel();
    G = new VIduZozezuVodu(nullptr);
    G->GetFont()->SetName(kTestFixedFontName);
    G->GetFixedFont()->SetName(kTestFixedFontName);
  }
  void TearDown() override {
    delete G;
    TestResetKernel();
  }
  // Text width as the cell measure gives it: the characters and both margins.
  static int TextWidth(int Chars) { return Chars * kTestFixedAdvance + 4; }
  VIduZozezuVodu* G = nullptr;
};

TEST_F(AutoSize, ColumnTakesItsWidestCellFixedRowsIncluded) {
  ASSERT_EQ(G->GetGridLineWidth(), 1);
  G->SetCells(1, 0, "abcdef");  // fixed row
  G->SetCells(1, 3, "abc");
  G->SizeToWidth(1, false);
  // Lines on both sides, the text (in the bold fixed font), the left margin
  // and two pixels.
  const int Want = 2 + G->GetCellTextSize(1, 0, false, false).cx + 2 + 2;
  EXPECT_GT(G->GetCellTextSize(1, 0, false, false).cx, TextWidth(3));
  EXPECT_EQ(G->GetColWidths(1), Want);
  // Grow only keeps a wider column; without it the column narrows.
  G->SetColWidths(1, 200);
  G->SizeToWidth(1, true);
  EXPECT_EQ(G->GetColWidths(1), 200);
  G->SizeToWidth(1, false);
  EXPECT_EQ(G->GetColWidths(1), Want);
  // The limits, and equal limits leaving the value as measured.
  G->SetMaxAutoColWidth(40);
  G->SizeToWidth(1, false);
  EXPECT_EQ(G->GetColWidths(1), 40);
  G->SetMinAutoColWidth(40);
  G->SizeToWidth(1, false);
  EXPECT_EQ(G->GetColWidths(1), Want);
  // AutoSize turned on fits every normal column with ten pixels more.
  G->SetMinAutoColWidth(0);
  G->SetMaxAutoColWidth(0);
  G->SetAutoSize(true);
  EXPECT_EQ(G->GetColWidths(1), Want + 10);
}

// Beside a hidden column a merged area is found by its real column: the
// text of a wide area leaves the fit of the shown column it starts in alone.
TEST_F(AutoSize, AWideAreaBesideAHiddenColumnLeavesTheFitOfItsFirstColumn) {
  G->HideColumn(1);  // shown column 1 is real column 2
  G->SetCells(2, 3, "abc");
  auto Fits = [this] {
    G->SizeToWidth(1, false);
    const int ToWidth = G->GetColWidths(1);
    G->SetColWidths(1, 5);
    G->AutoSizeCells(false, 0, 0);
    return std::make_pair(ToWidth, G->GetColWidths(1));
  };
  const auto Before = Fits();
  G->SetCells(2, 2, "a much longer text");
  G->MergeCells(2, 2, 2, 1);
  EXPECT_EQ(Fits(), Before);
}

TEST_F(AutoSize, RowsBySizeToLinesAndByTheirHighestCell) {
  // Three lines of a 16-pixel face with 4 extra: 4 + 3 * (16 + 2).
  G->SizeToLines(2, 3, 4);
  EXPECT_EQ(G->GetRowHeights(2), 58);
  G->SetMaxAutoRowHeight(50);
  G->SizeToLines(2, 3, 4);
  EXPECT_EQ(G->GetRowHeights(2), 50);
  G->SetMaxAutoRowHeight(0);
  // A check box counts a whole default row.
  G->AddCheckBox(1, 3, false, false);
  G->SizeToHeight(3, false);
  EXPECT_GE(G->GetRowHeights(3), G->GetDefaultRowHeight() + 2 * G->GetGridLineWidth() + G->GetXYOffset().y);
  // A plain text row: one text line, the lines and the top margin.
  G->SetCells(2, 4, "x");
  G->SizeToHeight(4, false);
  EXPECT_EQ(G->GetRowHeights(4), 2 + G->GetCellTextSize(2, 4, G->GetWordWrapEx(), false).cy + 2);
}

TEST_F(AutoSize, CellsGrowRowsButNeverLowerThem) {
  G->SetColCount(3);
  G->SetRowCount(3);
  G->SetRowHeights(1, 80);
  G->SetColWidths(2, 300);
  G->SetCells(2, 1, "ab");
  G->AutoSizeCells(false, 0, 0);
  EXPECT_EQ(G->GetRowHeights(1), 80);
  // Without grow-only the running width starts at 0: the column narrows.
  EXPECT_EQ(G->GetColWidths(2), TextWidth(2) + G->GetXYOffset().x);
  G->SetAutoSizeGrowOnly(true);
  G->SetColWidths(2, 300);
  G->AutoSizeCells(false, 0, 0);
  EXPECT_EQ(G->GetColWidths(2), 300);
}

TEST_F(AutoSize, FitColumnsIntoTheControlWidth) {
  G->SetBorderStyle(bsNone);
  G->SetScrollBars(ssNone);
  G->SetWidth(400);
  G->SetColCount(1);
  G->SetFixedCols(0);
  G->AutoFitColumns(false);
  EXPECT_EQ(G->GetColWidths(0), 400 - 5);
  G->SetScrollBarAlways(saVert);
  G->AutoFitColumns(false);
  EXPECT_EQ(G->GetColWidths(0), 400 - GetSystemMetrics(SM_CXVSCROLL) - 5);
  G->SetScrollBarAlways(saNone);
  // Several columns fill the width left by the fixed column exactly.
  G->SetColCount(4);
  G->SetFixedCols(1);
  G->SetColWidths(0, 30);
  G->SetColWidths(1, 50);
  G->SetColWidths(2, 100);
  G->SetColWidths(3, 50);
  G->AutoFitColumns(false);
  EXPECT_EQ(G->GetColWidths(0), 30);
  EXPECT_EQ(G->GetColWidths(1) + G->GetColWidths(2) + G->GetColWidths(3), 400 - 30);
  EXPECT_GT(G->GetColWidths(2), G->GetColWidths(1));
}

TEST_F(AutoSize, SizingEventsCanForbidTheDrag) {
  TForm Form(nullptr);
  Form.SetBounds(0, 0, 500, 400);
  G->SetParent(&Form);
  G->SetBounds(0, 0, 400, 300);
  G->SetOptions(G->GetOptions() | goColSizing);
  Form.Show();
  PumpUntilIdle();
  std::vector<int> Asked;
  G->OnColumnSize = [&](TObject*, int ACol, bool& Allow) {
    Asked.push_back(ACol);
    Allow = false;
  };
  TGridState State = gsNormal;
  int Index = 0, Pos = 0, Ofs = 0;
  TGridDrawInfo Info{};
  G->CalcDrawInfo(Info);
  // On the right border of column 1 in the fixed row.
  const TRect R = G->CellRect(1, 0);
  G->CalcSizingState(R.right, R.top + 5, State, Index, Pos, Ofs, Info);
  EXPECT_EQ(State, gsNormal);
  EXPECT_EQ(Asked, std::vector<int>{1});
  G->OnColumnSize = nullptr;
  G->CalcSizingState(R.right, R.top + 5, State, Index, Pos, Ofs, Info);
  EXPECT_EQ(State, gsColSizing);
  G->SetParent(nullptr);
}


// Records the export notifications that frame a row autosize.
struct TExportLog : VIduZozezuVodu {
  using VIduZozezuVodu::VIduZozezuVodu;
  std::vector<std::pair<int, int>> Log;
  void ExportNotification(TGridExportState S, int R) override { Log.push_back({static_cast<int>(S), R}); }
};

TEST_F(AutoSize, CellsAddTheExtrasAndSkipFixedAndMergedCells) {
  G->SetColCount(4);
  G->SetRowCount(4);
  G->SetCells(2, 0, "abcdefghij");  // fixed row: only with includeFixed
  G->SetCells(2, 1, "ab");
  G->SetRowHeights(1, 5);
  G->SetCells(1, 2, "abcdefghijklmnop");
  G->MergeCells(1, 2, 2, 1);
  G->SetColWidths(1, 7);
  G->AutoSizeCells(false, 5, 3);
  EXPECT_EQ(G->GetColWidths(2), TextWidth(2) + 5 + 2);
  EXPECT_LT(G->GetColWidths(1), 100);  // the merged text counts nowhere
  EXPECT_EQ(G->GetRowHeights(1), G->GetCellTextSize(2, 1, false, false).cy + 3 + 2);
  EXPECT_EQ(G->GetColWidths(0), G->GetDefaultColWidth());
  G->AutoSizeCells(true, 0, 0);
  EXPECT_EQ(G->GetColWidths(2), G->GetCellTextSize(2, 0, false, false).cx + 2);
}

TEST_F(AutoSize, RowExtrasLimitsAndIgnoredColumns) {
  G->SetCells(2, 4, "x");
  G->SizeToHeight(4, false);
  const int H = G->GetRowHeights(4);
  G->AutoSizeRow(4, 6);
  EXPECT_EQ(G->GetRowHeights(4), H + 6);
  G->SetMaxAutoRowHeight(H + 2);
  G->AutoSizeRow(4, 6);
  EXPECT_EQ(G->GetRowHeights(4), H + 2);
  G->SetMaxAutoRowHeight(0);
  G->SetMinAutoRowHeight(70);
  G->SizeToLines(2, 3, 4);
  EXPECT_EQ(G->GetRowHeights(2), 70);
  G->SetMinAutoRowHeight(0);
  // An ignored column does not count.
  G->SetCells(3, 4, "a\r\nb\r\nc");
  G->SetMultilinecells(true);
  G->SizeToHeight(4, false);
  const int Tall = G->GetRowHeights(4);
  EXPECT_GT(Tall, H);
  G->GetIgnoredColumns()->Add(3);
  G->SizeToHeight(4, false);
  EXPECT_EQ(G->GetRowHeights(4), H);
}

TEST(AutoSizeRows, ByLinesOrHighestCellWithNotifications) {
  TestResetKernel();
  TExportLog G(nullptr);
  G.GetFont()->SetName(kTestFixedFontName);
  G.GetFixedFont()->SetName(kTestFixedFontName);
  G.SetRowCount(3);
  G.SetRowHeights(0, 33);
  G.SetMultilinecells(true);
  G.SetCells(1, 2, "a\r\nb");
  G.SetWordWrapEx(false);
  G.AutoSizeRows(false, 2);
  EXPECT_EQ(G.GetRowHeights(0), 33);
  EXPECT_EQ(G.GetRowHeights(1), 2 + 18);
  EXPECT_EQ(G.GetRowHeights(2), 2 + 36);
  EXPECT_EQ(G.Log, (std::vector<std::pair<int, int>>{
                       {esExportStart, -1}, {esExportNewRow, 1}, {esExportNewRow, 2}, {esExportDone, -1}}));
  // With word wrap each row takes its highest cell, then the extra.
  G.SetWordWrapEx(true);
  G.SizeToHeight(2, false);
  const int H2 = G.GetRowHeights(2);
  G.AutoSizeRows(true, 3);
  EXPECT_EQ(G.GetRowHeights(2), H2 + 3);
}

TEST_F(AutoSize, FitColumnsRoundsAndSpreadsTheRest) {
  G->SetBorderStyle(bsNone);
  G->SetScrollBars(ssNone);
  G->SetWidth(400);
  G->SetColCount(4);
  G->SetFixedCols(1);
  G->SetColWidths(0, 30);
  for (int c = 1; c < 4; ++c) G->SetColWidths(c, 10);
  G->AutoFitColumns(false);
  EXPECT_EQ(G->GetColWidths(1), 124);
  EXPECT_EQ(G->GetColWidths(2), 123);
  EXPECT_EQ(G->GetColWidths(3), 123);
  G->SetColWidths(1, 50);
  G->SetColWidths(2, 100);
  G->SetColWidths(3, 50);
  G->AutoFitColumns(false);
  EXPECT_EQ(G->GetColWidths(1), 92);
  EXPECT_EQ(G->GetColWidths(2), 186);
  EXPECT_EQ(G->GetColWidths(3), 92);
  // Halves go to the even integer: 12.5 and 37.5 give 12 and 38.
  G->SetWidth(52);
  G->SetColCount(2);
  G->SetFixedCols(0);
  G->SetColWidths(0, 10);
  G->SetColWidths(1, 30);
  G->AutoFitColumns(false);
  EXPECT_EQ(G->GetColWidths(0), 12);
  EXPECT_EQ(G->GetColWidths(1), 40);
}

TEST_F(AutoSize, RowSizingEventCanForbidTheDrag) {
  TForm Form(nullptr);
  Form.SetBounds(0, 0, 500, 400);
  G->SetParent(&Form);
  G->SetBounds(0, 0, 400, 300);
  G->SetOptions(G->GetOptions() | goRowSizing);
  Form.Show();
  PumpUntilIdle();
  std::vector<int> Asked;
  G->OnRowSize = [&](TObject*, int ARow, bool& Allow) {
    Asked.push_back(ARow);
    Allow = false;
  };
  TGridState State = gsNormal;
  int Index = 0, Pos = 0, Ofs = 0;
  TGridDrawInfo Info{};
  G->CalcDrawInfo(Info);
  const TRect R = G->CellRect(0, 2);
  G->CalcSizingState(R.left + 5, R.bottom, State, Index, Pos, Ofs, Info);
  EXPECT_EQ(State, gsNormal);
  EXPECT_EQ(Asked, std::vector<int>{2});
  G->OnRowSize = nullptr;
  G->CalcSizingState(R.left + 5, R.bottom, State, Index, Pos, Ofs, Info);
  EXPECT_EQ(State, gsRowSizing);
  G->SetParent(nullptr);
}

TEST_F(AutoSize, AlwaysVisibleComboAndAutoRangeScrollBar) {
  G->SetCells(2, 2, "abc");
  G->SizeToWidth(2, false);
  const int W = G->GetColWidths(2);
  G->OnHasComboBox = [](TObject*, int ACol, int ARow, bool& Has) { Has = ACol == 2 && ARow == 2; };
  G->GetControlLook()->SetDropDownAlwaysVisible(true);
  G->SizeToWidth(2, false);
  EXPECT_EQ(G->GetColWidths(2), W + 16);
  // An automatic-range scroll bar follows its cell's wrapped text.
  G->AddScrollBar(1, 1, true);
  ASSERT_TRUE(G->HasAutoRangeScrollBar(1, 1));
  G->SetCellEx(1, 1, "a b c d e f g h i j k l m n o p");
  TScrollProp P = G->GetScrollProp(1, 1);
  EXPECT_EQ(P.PageSize, G->GetRowHeights(1));
  EXPECT_EQ(P.Range, G->GetCellTextSize(1, 1, true, true).cy);
  EXPECT_GT(P.Range, G->GetRowHeights(1));
}

TEST_F(AutoSize, IntegralHeightAppliesTheBoundsAgain) {
  G->SetWidth(600);
  G->SetHeight(100);
  G->SetIntegralHeight(true);
  EXPECT_EQ(G->GetHeight(), 92);  // four default rows and the single border
}

}  // namespace
