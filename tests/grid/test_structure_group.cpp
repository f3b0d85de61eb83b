// Grouping by a column, summaries, ungrouping and the group calculations;
// row and column swaps.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "core_check.h"
#include "grid/viduzozezuvodu.h"
#include "platform/rtl/sysutils.h"

namespace {

// Column 2 holds A, A, B, B under a heading; column 3 numbers the rows.
void Data(VIduZozezuVodu& G) {
  G.SetRowCount(5);
  G.SetColCount(5);
  G.SetCells(2, 0, "key");
  const char* Keys[] = {"A", "A", "B", "B"};
  for (int r = 1; r <= 4; ++r) {
    G.SetCells(2, r, Keys[r - 1]);
    G.SetCells(3, r, std::to_string(r));
  }
  G.SetColWidths(2, 91);
}

std::vector<int> Nodes(VIduZozezuVodu& G) {
  std::vector<int> V;
  for (int r = 0; r < G.GetRowCount(); ++r)
    if (G.IsNode(r)) V.push_back(r);
  return V;
}

}  // namespace

TEST(StructureGroup, GroupsWithoutAndWithSummary) {
  for (bool Summary : {false, true}) {
    SCOPED_TRACE(Summary);
    VIduZozezuVodu G(nullptr);
    Data(G);
    G.GetGrouping()->Summary = Summary;
    G.Group(2);
    EXPECT_EQ(G.GetGroupColumn(), 2);
    EXPECT_EQ(G.GetColCount(), 4);
    int B = Summary ? 5 : 4;
    EXPECT_EQ(Nodes(G), (std::vector<int>{1, B}));
    EXPECT_EQ(G.GetNodeSpan(1), 3);
    EXPECT_EQ(G.GetNodeSpan(B), 3);
    EXPECT_EQ(G.GetCells(1, 1), "A");
    EXPECT_EQ(G.GetCells(1, B), "B");
    EXPECT_EQ(G.GetCells(2, 2), "1");  // the number column moved left
    if (Summary) {
      EXPECT_TRUE(G.IsSummary(4));
      EXPECT_TRUE(G.IsSummary(8));
      EXPECT_EQ(G.GetRowCount(), 9);
    } else {
      EXPECT_EQ(G.GetRowCount(), 7);
    }
    CheckHidden(G);
    G.GroupCount(2);
    EXPECT_EQ(G.GetCells(2, Summary ? 4 : 1), "2");
    G.GroupSum(2);  // the numbers stand in column 2 now
    EXPECT_EQ(G.GetCells(2, Summary ? 8 : 4), Format(G.GetFloatFormat(), {7.0}));
    G.UnGroup();
    EXPECT_EQ(G.GetGroupColumn(), -1);
    ASSERT_EQ(G.GetRowCount(), 5);
    EXPECT_EQ(G.GetColCount(), 5);
    EXPECT_EQ(G.GetColWidths(2), 91);
    EXPECT_EQ(G.GetCells(2, 0), "key");
    const char* Keys[] = {"A", "A", "B", "B"};
    for (int r = 1; r <= 4; ++r) {
      EXPECT_EQ(G.GetCells(2, r), Keys[r - 1]);
      EXPECT_EQ(G.GetCells(3, r), std::to_string(r));
    }
    EXPECT_TRUE(Nodes(G).empty());
    CheckHidden(G);
  }
}

TEST(StructureGroup, ColumnOneRegroupAndColumnZero) {
  VIduZozezuVodu G(nullptr);
  Data(G);
  for (int r = 1; r <= 4; ++r) G.SetCells(1, r, G.GetCells(2, r));
  G.Group(1);
  EXPECT_EQ(G.GetCells(1, 1), "A");  // written in column 2, moved into 1
  G.Group(2);                        // ungroups first
  EXPECT_EQ(G.GetGroupColumn(), 2);
  EXPECT_EQ(G.GetRowCount(), 7);
  G.SetGroupColumn(0);  // nothing
  EXPECT_EQ(G.GetGroupColumn(), 2);
  G.SetGroupColumn(-1);
  EXPECT_EQ(G.GetRowCount(), 5);

}

TEST(StructureGroup, MergedSummariesLeaveTheFooterRowAlone) {
  VIduZozezuVodu G(nullptr);
  Data(G);
  G.GetFloatingFooter()->SetVisible(true);  // row 4 is the footer now
  G.GetGrouping()->Summary = true;
  G.GetGrouping()->MergeSummary = true;
  G.Group(2);
  int F = G.GetRowCount() - 1;
  EXPECT_EQ(G.GetCells(2, F), "4");
  EXPECT_FALSE(G.HasCellProperties(2, F) && G.GetCellProperties(2, F)->CellSpanX > 0);
  EXPECT_TRUE(G.IsSummary(F - 1));
  CheckHidden(G);
}

TEST(StructureSwap, RowsAndColumns) {
  VIduZozezuVodu G(nullptr);
  G.SetCells(1, 1, "a");
  G.SetCells(1, 2, "b");
  G.SetRowHeights(1, 40);
  G.HideColumn(3);
  G.SetCells(3, 1, "hidden");  // real column 3, not swapped by SwapRows
  G.SwapRows(1, 2);
  EXPECT_EQ(G.GetCells(1, 1), "b");
  EXPECT_EQ(G.GetCells(1, 2), "a");
  EXPECT_EQ(G.GetRowHeights(2), 40);
  EXPECT_EQ(G.GetRowHeights(1), G.GetDefaultRowHeight());
  EXPECT_EQ(G.GetCells(3, 1), "hidden");
  G.UnHideColumnsAll();
  G.SetColWidths(1, 30);
  G.GetSortSettings()->Column = 1;
  G.SwapColumns(1, 2);
  EXPECT_EQ(G.GetCells(2, 1), "b");
  EXPECT_EQ(G.GetColWidths(2), 30);
  EXPECT_EQ(G.GetSortSettings()->Column, 2);
  CheckMerges(G);
}

// With a hidden column before them, the swaps still work on real columns:
// SwapColumns exchanges the widths of the two real columns, and a sort swap
// moves the cells of every stored column, the hidden one and the last ones
// included.
TEST(StructureSwap, HiddenColumnsGoWithTheSwaps) {
  VIduZozezuVodu G(nullptr);
  G.SetColCountEx(5);
  G.SetRowCountEx(5);
  for (int c = 1; c < 5; ++c) {
    G.SetAllColWidths(c, 30 + c);
    for (int r = 1; r < 3; ++r) G.SetGridCell(c, r, std::to_string(c) + ":" + std::to_string(r));
  }
  G.HideColumn(1);
  G.SwapColumns(2, 3);
  EXPECT_EQ(G.GetAllColWidths(2), 33);
  EXPECT_EQ(G.GetAllColWidths(3), 32);
  EXPECT_EQ(G.GetAllColWidths(4), 34);
  G.SortSwapRows(1, 2);
  for (int c : {1, 4}) {
    EXPECT_EQ(G.GetGridCell(c, 1), std::to_string(c) + ":2") << c;
    EXPECT_EQ(G.GetGridCell(c, 2), std::to_string(c) + ":1") << c;
  }
  CheckMerges(G);
}

TEST(StructureSwap, SwapRowsUnderAFooterKeepsTheFooterRow) {
  VIduZozezuVodu G(nullptr);
  G.GetFloatingFooter()->SetVisible(true);
  G.GetFloatingFooter()->SetColumnCalc(1, acCOUNT);
  int Rows = G.GetRowCount();
  G.SwapRows(1, 2);
  EXPECT_EQ(G.GetRowCount(), Rows);
  EXPECT_EQ(G.GetFloatingFooter()->GetColumnCalc(1), acCOUNT);
}

TEST(StructureSwap, SortSwapFollowsModifiedFlagsAndCrossReference) {
  VIduZozezuVodu G(nullptr);
  G.GetShowModified()->Enabled = true;
  G.SetCells(1, 1, "x");
  G.SetRowModified(1, true);
  G.SortSwapRows(1, 3);
  EXPECT_EQ(G.GetCells(1, 3), "x");
  EXPECT_TRUE(G.GetRowModified(3));
  EXPECT_FALSE(G.GetRowModified(1));
  EXPECT_EQ(G.UnSortedRowIndex(5), 5);  // no cross-reference yet
  // Single-column mode moves the stored text only, whatever a display hook shows.
  G.GetSortSettings()->SingleColumn = true;
  G.GetSortSettings()->Column = 1;
  G.SetCells(2, 1, "stays");
  G.SortSwapRows(3, 1);
  EXPECT_EQ(G.GetCells(1, 1), "x");
  EXPECT_EQ(G.GetCells(2, 1), "stays");
}

// In-cell controls stay with their cells when rows above the swapped ones
// are hidden, for either order of the two rows.
TEST(StructureSwap, SwapRowsBelowHiddenRowsMovesCellControls) {
  for (bool Reversed : {false, true}) {
    VIduZozezuVodu G(nullptr);
    G.HideRow(1);
    TControl A(nullptr), B(nullptr);
    G.SetCellControls(2, 2, &A);  // real row 3
    G.SetCellControls(3, 4, &B);  // real row 5
    if (Reversed)
      G.SwapRows(4, 2);
    else
      G.SwapRows(2, 4);
    EXPECT_EQ(G.GetCellControls(2, 4), &A) << Reversed;
    EXPECT_EQ(G.GetCellControls(3, 2), &B) << Reversed;
    // The control list keys its entries by real row.
    auto RowOf = [&](TControl* C) {
      for (int i = 0; i < G.GetControlList()->GetCount(); ++i)
        if (G.GetControlList()->GetControl(i)->Control == C) return G.GetControlList()->GetControl(i)->Y;
      return -1;
    };
    EXPECT_EQ(RowOf(&A), G.RealRowIndex(4)) << Reversed;
    EXPECT_EQ(RowOf(&B), G.RealRowIndex(2)) << Reversed;
    for (TControl* X : {&A, &B}) X->SetParent(nullptr);
  }
}

// A swap with an index outside the grid is refused before anything moves.
TEST(StructureSwap, OutOfRangeSwapsChangeNothing) {
  const struct {
    const char* Name;
    std::function<void(VIduZozezuVodu&)> Swap;
  } Cases[] = {
      {"SwapRows", [](VIduZozezuVodu& G) { G.SwapRows(1, 10); }},
      {"SwapRows negative", [](VIduZozezuVodu& G) { G.SwapRows(-1, 1); }},
      {"SortSwapRows", [](VIduZozezuVodu& G) { G.SortSwapRows(1, 10); }},
      {"SwapColumns", [](VIduZozezuVodu& G) { G.SwapColumns(1, 5); }},
  };
  for (const auto& C : Cases) {
    VIduZozezuVodu G(nullptr);
    G.SetCells(1, 1, "a");
    G.SetCells(2, 1, "b");
    G.SetRowHeights(1, 40);
    try {
      C.Swap(G);
      ADD_FAILURE() << C.Name << ": no error";
    } catch (const Exception& E) {
      EXPECT_EQ(E.Message, "Grid index out of range") << C.Name;
    }
    EXPECT_EQ(G.GetCells(1, 1), "a") << C.Name;
    EXPECT_EQ(G.GetCells(2, 1), "b") << C.Name;
    EXPECT_EQ(G.GetRowHeights(1), 40) << C.Name;
    EXPECT_EQ(G.GetRowCount(), 10) << C.Name;
  }
}

TEST(StructureGroup, ColumnZeroWithoutFixedColumnsKeepsItsNodes) {
  VIduZozezuVodu G(nullptr);
  Data(G);
  G.SetFixedCols(0);
  for (int r = 1; r <= 4; ++r) G.SetCells(0, r, G.GetCells(2, r));
  G.SetCells(0, 0, "zero");
  G.GetGrouping()->Summary = true;
  G.Group(0);
  EXPECT_EQ(G.GetGroupColumn(), 0);
  EXPECT_EQ(Nodes(G), (std::vector<int>{1, 5}));
  EXPECT_EQ(G.GetCells(0, 1), "A");  // the header text stands where the glyph is
  EXPECT_EQ(G.GetNodeSpan(5), 3);
  EXPECT_TRUE(G.IsSummary(4) && G.IsSummary(8));
  G.ContractAll();
  EXPECT_EQ(G.GetRowCount(), 5);
  CheckHidden(G);
  G.UnGroup();
  ASSERT_EQ(G.GetRowCount(), 5);
  EXPECT_EQ(G.GetCells(0, 0), "zero");
  const char* Keys[] = {"A", "A", "B", "B"};
  for (int r = 1; r <= 4; ++r) {
    EXPECT_EQ(G.GetCells(0, r), Keys[r - 1]);
    EXPECT_EQ(G.GetCells(3, r), std::to_string(r));
  }
  EXPECT_TRUE(Nodes(G).empty());
  CheckHidden(G);
}

TEST(StructureGroup, GroupCountTextAndGroupLines) {
  VIduZozezuVodu G(nullptr);
  Data(G);
  G.GetGrouping()->Summary = true;
  G.Group(2);
  EXPECT_EQ(G.GetCellEx(1, 1), "A");
  G.GetGrouping()->ShowGroupCount = true;
  EXPECT_EQ(G.GetCellEx(1, 1), "A (2)");
  EXPECT_EQ(G.GetCellEx(2, 1), "");  // other columns show no count
  G.GetGrouping()->GroupCountFormat = "%d rows";
  EXPECT_EQ(G.GetCellEx(1, 5), "B2 rows");

  G.GetGrouping()->HeaderUnderline = true;
  G.GetGrouping()->HeaderLineColor = clRed;
  G.GetGrouping()->SummaryLine = true;
  TPen Pen;
  TCellBorders B = 0;
  G.GetCellBorder(1, 1, &Pen, B);
  EXPECT_EQ(B, static_cast<TCellBorders>(cbBottom));
  EXPECT_EQ(Pen.GetColor(), clRed);
  EXPECT_EQ(Pen.GetWidth(), 2);
  B = 0;
  G.GetCellBorder(1, 4, &Pen, B);
  EXPECT_EQ(B, static_cast<TCellBorders>(cbTop));
  B = 0;
  G.GetCellBorder(0, 1, &Pen, B);  // column 0 holds the glyph: no line
  G.GetCellBorder(1, 2, &Pen, B);  // a data row
  EXPECT_EQ(B, 0u);
}

TEST(StructureGroup, UnsortedIndexFollowsTheCrossReferenceWhateverChangesIt) {
  VIduZozezuVodu G(nullptr);
  G.SetRowCount(6);
  G.InitSortXRef();
  TIntList* X = G.GetSortXRef();
  // A permutation, then a swap through the list itself, then a value from
  // outside the rows.
  for (int i = 0; i < 6; ++i) X->SetInteger(i, 5 - i);
  EXPECT_EQ(G.UnSortedRowIndex(0), 5);
  EXPECT_EQ(G.UnSortedRowIndex(4), 1);
  G.SortSwapRows(0, 1);
  EXPECT_EQ(G.UnSortedRowIndex(5), 1);
  EXPECT_EQ(G.UnSortedRowIndex(4), 0);
  X->SetInteger(2, 40);
  EXPECT_EQ(G.UnSortedRowIndex(40), 2);
  EXPECT_EQ(G.UnSortedRowIndex(3), 6);  // no longer listed
  // The base list's exchange tells nobody; the lookup still finds the row.
  X->Exchange(0, 5);  // 4 5 40 2 1 0 -> 0 5 40 2 1 4
  EXPECT_EQ(G.UnSortedRowIndex(0), 0);
  EXPECT_EQ(G.UnSortedRowIndex(4), 5);
  // A value listed twice answers its first place, also after exchanges.
  X->SetInteger(3, 1);  // 0 5 40 1 1 4
  EXPECT_EQ(G.UnSortedRowIndex(1), 3);
  G.SortSwapRows(4, 0);  // 1 5 40 1 0 4
  EXPECT_EQ(G.UnSortedRowIndex(1), 0);
  EXPECT_EQ(G.UnSortedRowIndex(0), 4);
  X->Delete(0);  // 5 40 1 0 4
  EXPECT_EQ(G.UnSortedRowIndex(1), 2);
  X->Add(0);  // 5 40 1 0 4 0
  X->Add(7);
  EXPECT_EQ(G.UnSortedRowIndex(7), 6);
  EXPECT_EQ(G.UnSortedRowIndex(2), 7);
  X->Clear();
  EXPECT_EQ(G.UnSortedRowIndex(2), 2);  // an empty list: the row itself
}


namespace {

// A cell's colour, colour-to and font colour, "-" for clNone.
std::string LookOf(VIduZozezuVodu& G, int c, int r) {
  auto S = [](TColor C) { return C == clNone ? std::string("-") : std::to_string(static_cast<long long>(C)); };
  return S(G.GetColors(c, r)) + "," + S(G.GetColorsTo(c, r)) + "," + S(G.GetFontColors(c, r));
}
std::string Rgb(TColor C) { return std::to_string(static_cast<long long>(ColorToRGB(C))); }
std::string Raw(TColor C) { return std::to_string(static_cast<long long>(C)); }

}  // namespace

TEST(StructureGroup, SortsFirstOnlyWithAutoSortAndStartsAtTheFirstRow) {
  for (bool Auto : {true, false}) {
    SCOPED_TRACE(Auto);
    VIduZozezuVodu G(nullptr);
    G.SetRowCount(5);
    G.SetColCount(5);
    const char* Keys[] = {"B", "A", "B", "A"};
    for (int r = 1; r <= 4; ++r) {
      G.SetCells(2, r, Keys[r - 1]);
      G.SetCells(3, r, std::to_string(r));
    }
    G.GetSortSettings()->AutoSortForGrouping = Auto;
    G.SetRow(3);
    G.Group(2);
    EXPECT_EQ(G.GetRow(), 1);
    if (Auto) {
      EXPECT_EQ(Nodes(G), (std::vector<int>{1, 4}));
      EXPECT_EQ(G.GetCells(1, 1), "A");
      EXPECT_EQ(G.GetCells(1, 4), "B");
    } else {
      // Every change of value starts a group, equal values elsewhere or not.
      EXPECT_EQ(Nodes(G), (std::vector<int>{1, 3, 5, 7}));
      EXPECT_EQ(G.GetCells(1, 1), "B");
      EXPECT_EQ(G.GetCells(1, 3), "A");
      EXPECT_EQ(G.GetNodeSpan(7), 2);
    }
    G.UnGroup();
    EXPECT_EQ(G.GetRowCount(), 5);
  }
}

// Headers and summaries made while walking the rows keep their colours as
// RGB; the last header and the final summary keep them as set. With merges
// the headers' and summaries' first text cell spans the row instead.
TEST(StructureGroup, HeaderAndSummaryColoursAndMerges) {
  for (bool Merge : {false, true}) {
    SCOPED_TRACE(Merge);
    VIduZozezuVodu G(nullptr);
    Data(G);
    TGrouping* Gr = G.GetGrouping();
    Gr->Summary = true;
    Gr->MergeHeader = Gr->MergeSummary = Merge;
    Gr->HeaderColor = clBtnFace;
    Gr->HeaderColorTo = clYellow;
    Gr->HeaderTextColor = clRed;
    Gr->SummaryColor = clInfoBk;
    Gr->SummaryTextColor = clBlue;
    G.Group(2);
    const std::string Header = "," + Raw(clYellow) + "," + Raw(clRed);
    const std::string Summary = ",-," + Raw(clBlue);
    EXPECT_EQ(LookOf(G, 1, 1), Rgb(clBtnFace) + Header);
    EXPECT_EQ(LookOf(G, 1, 5), (Merge ? Rgb(clBtnFace) : Raw(clBtnFace)) + Header);
    EXPECT_EQ(LookOf(G, 1, 8), Raw(clInfoBk) + Summary);
    EXPECT_EQ(LookOf(G, 1, 2), "-,-,-");
    if (Merge) {
      EXPECT_EQ(G.GetColors(1, 4), clInfoBk);
      for (int r : {1, 4, 5, 8}) EXPECT_EQ(G.GetCellProperties(1, r)->CellSpanX, 2) << r;
      EXPECT_FALSE(G.HasCellProperties(1, 3) && G.GetCellProperties(1, 3)->CellSpanX > 0);
    } else {
      EXPECT_EQ(LookOf(G, 1, 4), Rgb(clInfoBk) + Summary);
      EXPECT_EQ(LookOf(G, 3, 1), Rgb(clBtnFace) + Header);  // the whole row
    }
    CheckMerges(G);
    G.UnGroup();
    ASSERT_EQ(G.GetRowCount(), 5);
    for (int r = 1; r <= 4; ++r)
      for (int c = 1; c < 5; ++c) {
        EXPECT_EQ(G.GetColors(c, r), clNone) << c << "," << r;
        EXPECT_FALSE(G.HasCellProperties(c, r) && G.GetCellProperties(c, r)->CellSpanX > 0) << c << "," << r;
      }
    CheckMerges(G);
  }
}

// Rows whose value equals the text compared before the first row start no
// group: when none starts, one node spans all rows from the first.
TEST(StructureGroup, SentinelValueStartsNoGroup) {
  for (bool AllRows : {true, false}) {
    SCOPED_TRACE(AllRows);
    VIduZozezuVodu G(nullptr);
    Data(G);
    for (int r = 1; r <= (AllRows ? 4 : 1); ++r) G.SetCells(2, r, "\xFF\xFE");
    G.GetSortSettings()->AutoSortForGrouping = false;
    G.Group(2);
    if (AllRows) {
      EXPECT_EQ(G.GetRowCount(), 5);
      EXPECT_EQ(Nodes(G), (std::vector<int>{1}));
      EXPECT_EQ(G.GetNodeSpan(1), 4);
    } else {
      EXPECT_EQ(Nodes(G), (std::vector<int>{2, 4}));
      EXPECT_EQ(G.GetCells(1, 2), "A");
    }
    CheckHidden(G);
  }
}

// Footer rows are not grouped: a grid with nothing else below its fixed rows
// stays as it is (no summary row left behind, the column kept).
TEST(StructureGroup, OnlyFooterRowsGroupNothing) {
  VIduZozezuVodu G(nullptr);
  G.SetRowCount(3);
  G.SetCells(2, 2, "foot");
  G.SetFixedFooters(2);
  G.GetGrouping()->Summary = true;
  G.Group(2);
  EXPECT_EQ(G.GetGroupColumn(), -1);
  EXPECT_EQ(G.GetColCount(), 5);
  ASSERT_EQ(G.GetRowCount(), 3);
  EXPECT_FALSE(G.IsSummary(1));
  EXPECT_EQ(G.GetCells(2, 2), "foot");
  G.UnGroup();
  EXPECT_EQ(G.GetRowCount(), 3);
  EXPECT_EQ(G.GetColCount(), 5);
}

TEST(StructureGroup, FixedColumnAndNegativeGroupColumnDoNothing) {
  VIduZozezuVodu G(nullptr);
  Data(G);
  G.Group(0);
  EXPECT_EQ(G.GetGroupColumn(), -1);
  EXPECT_EQ(G.GetColCount(), 5);
  G.Group(2);
  G.SetGroupColumn(-2);
  G.Group(0);
  EXPECT_EQ(G.GetGroupColumn(), 2);
  EXPECT_EQ(G.GetRowCount(), 7);
}

TEST(StructureGroup, UnGroupRestoresFooterTextAndColumnOne) {
  VIduZozezuVodu G(nullptr);
  Data(G);
  G.SetRowCount(6);
  for (int c = 1; c <= 3; ++c) G.SetCells(c, 5, "f" + std::to_string(c));
  G.SetFixedFooters(1);
  for (int r = 1; r <= 4; ++r) G.SetCells(1, r, G.GetCells(2, r) + "1");
  G.SetCells(1, 0, "h1");
  G.Group(1);
  EXPECT_EQ(G.GetRowCount(), 8);
  EXPECT_EQ(G.GetCells(1, 7), "f2");  // the footer row lost the column too
  G.UnGroup();
  ASSERT_EQ(G.GetRowCount(), 6);
  EXPECT_EQ(G.GetCells(1, 5), "f1");
  EXPECT_EQ(G.GetCells(1, 0), "h1");
  EXPECT_EQ(G.GetCells(1, 1), "A1");
  EXPECT_EQ(G.GetCells(1, 4), "B1");
  EXPECT_EQ(G.GetCells(2, 4), "B");
}

// Each kind of calculation over the data rows of every expanded group; a
// contracted group keeps what it showed, an unknown kind writes nothing.
TEST(StructureGroup, CalculationsByKindSkipContractedGroups) {
  VIduZozezuVodu G(nullptr);
  Data(G);
  G.GetGrouping()->Summary = true;
  G.Group(2);
  G.GroupAvg(2);
  EXPECT_EQ(G.GetFloats(2, 4), 1.5);
  EXPECT_EQ(G.GetFloats(2, 8), 3.5);
  G.GroupMin(2);
  EXPECT_EQ(G.GetFloats(2, 8), 3);
  G.GroupMax(2);
  EXPECT_EQ(G.GetFloats(2, 8), 4);
  G.SetCells(2, 8, "old");
  G.ContractNode(G.RealRowIndex(5));
  G.GroupCount(2);
  EXPECT_EQ(G.GetCells(2, 4), "2");
  EXPECT_EQ(G.GetCells(2, 6), "old");  // B's summary row, now right below B
  G.SetCells(2, 4, "old");
  G.GroupCalc(2, 7);
  EXPECT_EQ(G.GetCells(2, 4), "old");
  int Calls = 0;
  G.OnGroupCalc = [&](TObject*, int ACol, int From, int To, double& Res) {
    ++Calls;
    EXPECT_EQ(ACol, 2);
    EXPECT_EQ(From, 2);
    EXPECT_EQ(To, 3);
    Res = 9;
  };
  G.GroupCustomCalc(2);
  EXPECT_EQ(Calls, 1);
  EXPECT_EQ(G.GetFloats(2, 4), 9);
  G.UnGroup();
  ASSERT_EQ(G.GetRowCount(), 5);
  for (int r = 1; r <= 4; ++r) EXPECT_EQ(G.GetCells(3, r), std::to_string(r));
}
