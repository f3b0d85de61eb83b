// Dimension and fixed-area properties of the grid: defaults, the requested
// fixed counts coming back, largest extents and the platform errors.
#include <gtest/gtest.h>

#include "core_check.h"
#include "grid/footerpanel.h"
#include "tests/grid/counting_grid.h"

namespace {

TEST(CoreDims, ConstructionDefaults) {
  VIduZozezuVodu G(nullptr);
  EXPECT_EQ(G.GetRowCountEx(), 10);
  EXPECT_EQ(G.GetColCountEx(), 5);
  EXPECT_EQ(G.GetFixedRowsEx(), 1);
  EXPECT_EQ(G.GetFixedColsEx(), 1);
  EXPECT_EQ(G.GetDefRowHeightEx(), 22);
  EXPECT_EQ(G.GetFixedColWidth(), 64);
  // The default row height of the fixed rows, not the declared 21.
  EXPECT_EQ(G.GetFixedRowHeight(), 22);
  EXPECT_EQ(G.GetFixedFooters(), 0);
  EXPECT_EQ(G.GetFixedRightCols(), 0);
  EXPECT_TRUE(G.GetWordWrapEx());
  EXPECT_EQ(G.GetGridLineWidth(), 1);
  EXPECT_EQ(G.GetGridLineColor(), 0xC0C0C0);
  EXPECT_EQ(G.GetDisplayRowLimit(), 10);
}

TEST(CoreDims, FixedRowAlwaysBringsTheRequestedFixedRowsBack) {
  VIduZozezuVodu G(nullptr);
  G.SetFixedRowAlways(true);
  G.SetRowCountEx(1);
  EXPECT_EQ(G.GetFixedRows(), 0);
  EXPECT_EQ(G.GetFixedRowsEx(), 1);
  G.SetFixedRowsEx(3);  // clamped to RowCount - 1, remembered unclamped
  EXPECT_EQ(G.GetFixedRows(), 0);
  G.SetRowCountEx(10);
  EXPECT_EQ(G.GetFixedRows(), 3);
}

// The fixed counts a grid was loaded with, or was given later, are the ones
// FixedRowAlways and FixedColAlways bring back after the grid shrank to
// them, and the cells they cover count as fixed meanwhile.
TEST(CoreDims, LoadedOrGivenFixedCountsAreKept) {
  for (bool Load : {true, false}) {
    VIduZozezuVodu G(nullptr);
    G.SetFixedRowAlways(true);
    G.SetFixedColAlways(true);
    if (Load) G.SetLoading(true);
    G.SetFixedRowsEx(2);
    G.SetFixedColsEx(2);
    if (Load) G.Loaded();
    G.SetRowCountEx(2);  // the platform grid keeps one fixed row
    G.SetColCountEx(2);
    EXPECT_EQ(G.GetFixedRows(), 1) << Load;
    bool Fixed = false;
    G.GetCellFixed(1, 1, Fixed);
    EXPECT_TRUE(Fixed) << Load;
    G.SetRowCountEx(12);
    G.SetColCountEx(6);
    EXPECT_EQ(G.GetFixedRows(), 2) << Load;
    EXPECT_EQ(G.GetFixedCols(), 2) << Load;
    Fixed = false;
    G.GetCellFixed(2, 2, Fixed);
    EXPECT_FALSE(Fixed) << Load;
  }
}

TEST(CoreDims, FixedCountsAtOrAboveTheCountsAreRefused) {
  VIduZozezuVodu G(nullptr);
  struct Case {
    std::function<void()> Set;
    const char* Text;
  };
  const Case Cases[] = {
      {[&] { G.SetFixedRowsEx(10); }, "Fixed row count must be less than row count"},
      {[&] { G.SetFixedColsEx(5); }, "Fixed column count must be less than column count"},
      // FixedColAlways does not clamp.
      {[&] { G.SetFixedColAlways(true), G.SetFixedColsEx(7); }, "Fixed column count must be less than column count"},
  };
  for (const Case& k : Cases) {
    try {
      k.Set();
      ADD_FAILURE() << "no error for " << k.Text;
    } catch (const Exception& E) {
      EXPECT_EQ(E.Message, k.Text);
    }
  }
  EXPECT_EQ(G.GetFixedRowsEx(), 1);
  EXPECT_EQ(G.GetFixedColsEx(), 1);
}

TEST(CoreDims, ShrinkingKeepsDataAndTheLargestExtentsAreRemembered) {
  VIduZozezuVodu G(nullptr);
  G.SetRowCountEx(20);
  G.SetColCountEx(8);
  G.SetCellEx(7, 19, "corner");
  G.GetCellProperties(6, 18)->NodeLevel = 2;
  G.SetRowCountEx(4);
  G.SetColCountEx(3);
  EXPECT_EQ(G.GetMaxRowCount(), 20);
  EXPECT_EQ(G.GetMaxColCount(), 8);
  EXPECT_EQ(G.GetDisplayRowLimit(), 4);
  G.SetRowCountEx(20);
  G.SetColCountEx(8);
  EXPECT_EQ(G.GetCellEx(7, 19), "corner");
  EXPECT_EQ(G.GetCellProperties(6, 18)->NodeLevel, 2);
  G.DoAppendRow();
  EXPECT_EQ(G.GetRowCountEx(), 21);
  EXPECT_EQ(G.GetMaxRowCount(), 21);
  CheckHidden(G);
}

TEST(CoreDims, FixedSizesApplyToTheFixedArea) {
  VIduZozezuVodu G(nullptr);
  G.SetFixedColsEx(2);
  G.SetFixedColWidth(90);
  EXPECT_EQ(G.GetColWidths(0), 90);
  EXPECT_EQ(G.GetColWidths(1), 90);
  EXPECT_EQ(G.GetColWidths(2), 64);
  G.SetFixedColWidth(G.GetDefaultColWidth());  // the default width is no request
  EXPECT_EQ(G.GetColWidths(0), 90);
  G.SetFixedRowHeight(30);
  EXPECT_EQ(G.GetRowHeights(0), 30);
  EXPECT_EQ(G.GetRowHeights(1), 22);
  G.SetFixedRowHeight(22);  // equal to the default: every row takes it
  EXPECT_EQ(G.GetRowHeights(0), 22);
  G.SetWordWrapEx(false);
  EXPECT_FALSE(G.GetCellProperties(2, 2)->GetWordWrap());
}

TEST(CoreDims, DefaultRowHeightSetsTheFloatingFooterHeight) {
  VIduZozezuVodu G(nullptr);
  G.SetDefRowHeightEx(25);
  EXPECT_EQ(G.GetFloatingFooter()->GetHeight(), 25);
  G.GetFloatingFooter()->SetVisible(true);
  G.SetDefRowHeightEx(30);
  EXPECT_EQ(G.GetFloatingFooter()->GetHeight(), 30);
  EXPECT_EQ(G.GetFooterPanel()->GetHeight(), 30);
  EXPECT_EQ(G.GetRowHeights(3), 30);
}

// The footer row stays last only in the fixed-last-row style; a preview
// style's last row is ordinary data.
TEST(CoreDims, RowCountChangesMoveOnlyAFixedLastFooterRow) {
  VIduZozezuVodu G(nullptr);
  G.SetColCountEx(3);
  G.SetGridCell(1, 9, "sum");
  G.GetCellProperties(2, 9)->CalcType = acSUM;
  G.GetFloatingFooter()->SetVisible(true);
  EXPECT_EQ(G.GetFixedFooters(), 1);
  G.SetRowCountEx(12);
  EXPECT_EQ(G.GetGridCell(1, 11), "sum");
  EXPECT_EQ(G.GetCellProperties(2, 11)->CalcType, acSUM);
  EXPECT_EQ(G.GetGridCell(1, 9), "");
  EXPECT_FALSE(G.HasCellProperties(2, 9));
  G.SetGridCell(1, 5, "data");
  G.GetCellProperties(0, 5)->NodeLevel = 1;  // freed when the footer lands on it
  G.SetRowCountEx(6);
  EXPECT_EQ(G.GetGridCell(1, 5), "sum");
  EXPECT_EQ(G.GetCellProperties(2, 5)->CalcType, acSUM);
  ASSERT_NO_FATAL_FAILURE(CheckMerges(G));

  G.GetFloatingFooter()->SetFooterStyle(fsColumnPreview);
  EXPECT_EQ(G.GetFixedFooters(), 0);
  G.SetRowCountEx(8);
  EXPECT_EQ(G.GetGridCell(1, 5), "sum");
  EXPECT_EQ(G.GetGridCell(1, 7), "");
}

TEST(CoreDims, ChangeScaleScalesTheDefaultRowHeightOnceRounded) {
  struct Case {
    int Default, M, D, Want;
  };
  for (const Case& C : {Case{22, 5, 3, 37}, Case{22, 3, 2, 33}, Case{21, 2, 3, 14}, Case{22, 4, 4, 22}}) {
    VIduZozezuVodu G(nullptr);
    G.SetDefRowHeightEx(C.Default);
    G.SetRowHeights(3, 30);
    G.ChangeScale(C.M, C.D);
    EXPECT_EQ(G.GetDefaultRowHeight(), C.Want) << C.Default << " at " << C.M << "/" << C.D;
    EXPECT_EQ(G.GetRowHeights(1), C.Want);
    // A row of its own height keeps it, scaled.
    EXPECT_EQ(G.GetRowHeights(3), 30 * C.M / C.D);
  }
}

TEST(CoreDims, GrowingFromTheFixedRowsShowsAHiddenSelectionAgain) {
  for (bool Always : {true, false}) {
    VIduZozezuVodu G(nullptr);
    G.SetFixedRowAlways(Always);
    G.SetRowCountEx(1);
    G.HideSelection();
    G.SetRowCountEx(10);
    EXPECT_EQ(G.GetSelectionHidden(), !Always) << Always;
  }
}

TEST(CoreDims, ShowSelectionRepaintsOnlyOnAChange) {
  TCountingGrid G(nullptr);
  G.SetShowSelection(true);
  EXPECT_EQ(G.Invalidates, 0);
  G.SetShowSelection(false);
  EXPECT_EQ(G.Invalidates, 1);
  EXPECT_FALSE(G.GetShowSelection());
}

TEST(CoreDims, SetRowExReportsEachRowChangeOnce) {
  VIduZozezuVodu G(nullptr);
  std::vector<std::pair<int, int>> Seen;
  G.OnRowUpdate = [&](TObject*, int OldRow, int NewRow) { Seen.push_back({OldRow, NewRow}); };
  G.SetRowEx(3);
  G.SetRowEx(3);
  G.SetRowEx(5);
  using P = std::pair<int, int>;
  EXPECT_EQ(Seen, (std::vector<P>{P{-1, 3}, P{3, 5}}));
  EXPECT_EQ(G.GetRowEx(), 5);
}

}  // namespace
