// Row tree nodes: levels, contraction through the hidden rows, nesting,
// parents, child rows, and the glyph hit test.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <utility>
#include <vector>

#include "core_check.h"
#include "grid/viduzozezuvodu.h"

namespace {

struct TCountingGrid : VIduZozezuVodu {
  using VIduZozezuVodu::VIduZozezuVodu;
  std::vector<int> ColRepaints;
  void RepaintCol(int ACol) override { ColRepaints.push_back(ACol); }
};

// Column 1 holds the real row number as text.
void Number(VIduZozezuVodu& G, int Rows) {
  G.SetRowCount(Rows);
  for (int r = 0; r < Rows; ++r) G.SetCells(1, r, std::to_string(r));
}

std::vector<AnsiString> Shown(VIduZozezuVodu& G) {
  std::vector<AnsiString> V;
  for (int r = 0; r < G.GetRowCount(); ++r) V.push_back(G.GetCells(1, r));
  return V;
}

int Level(VIduZozezuVodu& G, int Row) {
  return G.HasCellProperties(0, Row) ? G.GetCellProperties(0, Row)->NodeLevel : 0;
}

}  // namespace

TEST(StructureNodes, AddNodeSetsLevelsAndMovesOffColumnZero) {
  TCountingGrid G(nullptr);
  Number(G, 10);
  G.SetCol(0);
  G.AddNode(2, 3);
  G.AddNode(6, 2);
  EXPECT_EQ(G.ColRepaints, (std::vector<int>{0}));  // the first node only
  EXPECT_EQ(G.GetCol(), 1);
  for (int r = 0; r < 10; ++r) EXPECT_EQ(Level(G, r), (r >= 2 && r <= 4) || r == 6 || r == 7 ? 1 : 0) << r;
  EXPECT_TRUE(G.IsNode(2));
  EXPECT_FALSE(G.IsNode(3));
  EXPECT_EQ(G.GetNodeSpan(2), 3);
  EXPECT_EQ(G.GetNodeSpan(3), -1);
  EXPECT_EQ(G.GetNodeLevel(2), 1);
  EXPECT_EQ(G.GetNodeLevel(3), -1);
  EXPECT_EQ(G.GetNodeCount(), 2);
  EXPECT_TRUE(G.HasNodes());
  EXPECT_EQ(G.NodeIndent(3), G.GetCellNode()->GetNodeIndent());
  G.RemoveNode(6);
  EXPECT_EQ(Level(G, 6), 0);
  EXPECT_FALSE(G.IsNode(6));
  EXPECT_EQ(G.GetNodeCount(), 1);
  G.RemoveAllNodes();
  EXPECT_FALSE(G.HasNodes());
  EXPECT_EQ(Level(G, 3), 0);
  CheckHidden(G);
}

// One scenario; each step checks the rows shown and the store afterwards.
TEST(StructureNodes, ContractionScenario) {
  VIduZozezuVodu G(nullptr);
  Number(G, 12);
  G.AddNode(2, 6);  // rows 2..7, with an inner node 4..5
  G.AddNode(4, 2);
  G.AddNode(9, 0);  // up to the last row
  struct {
    const char* Name;
    std::function<void()> Step;
    std::vector<AnsiString> Rows;
  } Steps[] = {
      {"contract inner", [&] { G.ContractNode(4); }, {"0", "1", "2", "3", "4", "6", "7", "8", "9", "10", "11"}},
      {"contract outer over the contracted inner", [&] { G.ContractNode(2); }, {"0", "1", "2", "8", "9", "10", "11"}},
      {"again: nothing", [&] { G.ContractNode(2); }, {"0", "1", "2", "8", "9", "10", "11"}},
      {"not a node: nothing", [&] { G.ContractNode(3); }, {"0", "1", "2", "8", "9", "10", "11"}},
      {"span 0 to the end", [&] { G.ContractNode(9); }, {"0", "1", "2", "8", "9"}},
      {"expand outer shows all its rows", [&] { G.ExpandNode(2); }, {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9"}},
      {"contract all", [&] { G.ContractAll(); }, {"0", "1", "2", "8", "9"}},
      {"expand all", [&] { G.ExpandAll(); },
       {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9", "10", "11"}},
  };
  for (auto& S : Steps) {
    SCOPED_TRACE(S.Name);
    S.Step();
    EXPECT_EQ(Shown(G), S.Rows);
    CheckHidden(G);
  }
  EXPECT_FALSE(G.GetNodeState(4));  // went along expanded
  EXPECT_EQ(G.GetHideLevel() > 0, true);
}

// Rows hidden in a grid with nodes take the current cell to the first
// normal column, as removed rows do; expanding reports the rows that came
// back, so that footers and listeners follow.
TEST(StructureNodes, HidingRowsUnderNodesMovesTheCurrentColumnAndReports) {
  VIduZozezuVodu G(nullptr);
  Number(G, 12);
  G.AddNode(2, 3);
  std::vector<int> Changed;
  G.OnCellsChanged = [&](TObject*, const TGridRect& R) { Changed.push_back(R.Top); };
  const struct {
    const char* Name;
    std::function<void()> Run;
    std::vector<int> Tops;
    int Col;
  } Cases[] = {
      {"ContractNode", [&] { G.ContractNode(2); }, {3}, 1},
      {"HideRows", [&] { G.HideRows(8, 9); }, {6}, 1},
      {"ExpandNode", [&] { G.ExpandNode(2); }, {3}, 3},
      {"ExpandAll", [&] { G.ContractNode(2), G.ExpandAll(); }, {3, 3}, 1},
  };
  for (const auto& C : Cases) {
    G.SetCol(3);
    Changed.clear();
    C.Run();
    EXPECT_EQ(G.GetCol(), C.Col) << C.Name;
    EXPECT_EQ(Changed, C.Tops) << C.Name;
  }
}

TEST(StructureNodes, StateSpanTypeAndParents) {
  VIduZozezuVodu G(nullptr);
  EXPECT_EQ(G.GetParentRow(3), -1);  // no nodes at all
  Number(G, 10);
  G.AddNode(2, 4);  // 2..5 with an inner node 3..4
  G.AddNode(3, 2);
  G.SetNodeState(2, true);
  EXPECT_TRUE(G.GetNodeState(2));
  EXPECT_EQ(G.GetRowCount(), 7);
  G.SetNodeState(2, false);
  EXPECT_EQ(G.GetRowCount(), 10);
  EXPECT_EQ(G.GetParentRow(2), 2);  // a top-level node: itself
  EXPECT_EQ(G.GetParentRow(4), 3);
  EXPECT_EQ(G.GetParentRow(5), 2);
  EXPECT_EQ(G.GetParentRow(7), -1);
  EXPECT_EQ(G.GetNodeSpanType(2), 0);
  EXPECT_EQ(G.GetNodeSpanType(4), 1);  // next row is back a level
  EXPECT_EQ(G.GetNodeSpanType(9), 1);  // last normal row
  G.AddNode(7, 3);
  EXPECT_EQ(G.GetNodeSpanType(8), 2);  // a sibling child follows
  EXPECT_EQ(G.GetNodeSpanType(0), 1);  // no properties in the next row
  EXPECT_EQ(G.GetNodeSpanType(1), 2);
}

TEST(StructureNodes, ChildRows) {
  VIduZozezuVodu G(nullptr);
  Number(G, 8);
  G.AddNode(2, 3);
  G.InsertChildRow(3, true);
  EXPECT_EQ(G.GetRowCount(), 9);
  EXPECT_EQ(G.GetNodeSpan(2), 4);
  EXPECT_EQ(G.GetSubNodeCount(2), 1);
  EXPECT_EQ(Level(G, 4), 1);
  EXPECT_EQ(G.GetCells(1, 4), "");
  // On the node row itself the node's texts move into the new row below.
  G.InsertChildRow(2, false);
  EXPECT_TRUE(G.IsNode(2));
  EXPECT_EQ(G.GetCells(1, 2), "");
  EXPECT_EQ(G.GetCells(1, 3), "2");
  EXPECT_EQ(G.GetNodeSpan(2), 5);
  G.RemoveChildRow(4);
  EXPECT_EQ(G.GetRowCount(), 9);
  EXPECT_EQ(G.GetNodeSpan(2), 4);
  G.ContractNode(2);
  EXPECT_EQ(Shown(G), (std::vector<AnsiString>{"0", "1", "", "5", "6", "7"}));
  CheckHidden(G);
}

// A row inserted anywhere moves the hidden rows below it once: contracted
// nodes after it still bring all their children back.
TEST(StructureNodes, InsertedRowsKeepHiddenChildrenWithTheirNodes) {
  struct {
    const char* Name;
    std::function<void(VIduZozezuVodu&)> Build, Insert;
    int NodeToExpand;  // real row after the insertion
    std::vector<AnsiString> Rows;
  } Cases[] = {
      {"user insert above a contracted node",
       [](VIduZozezuVodu& G) {
         G.AddNode(5, 3);
         G.ContractNode(5);
       },
       [](VIduZozezuVodu& G) { G.DoInsertRow(2); }, 6,
       {"0", "1", "", "2", "3", "4", "5", "6", "7", "8", "9"}},
      {"child row in a node above a contracted one",
       [](VIduZozezuVodu& G) {
         G.AddNode(1, 3);
         G.AddNode(5, 3);
         G.ContractNode(5);
       },
       [](VIduZozezuVodu& G) { G.InsertChildRow(2, true); }, 6,
       {"0", "1", "2", "", "3", "4", "5", "6", "7", "8", "9"}},
      {"child row after a contracted inner node",
       [](VIduZozezuVodu& G) {
         G.AddNode(1, 6);
         G.AddNode(2, 3);
         G.ContractNode(2);
       },
       [](VIduZozezuVodu& G) { G.InsertChildRow(5, true); }, 2,
       {"0", "1", "2", "3", "4", "5", "", "6", "7", "8", "9"}},
      {"row outside every node below a contracted one",
       [](VIduZozezuVodu& G) {
         G.AddNode(1, 3);
         G.ContractNode(1);
       },
       [](VIduZozezuVodu& G) { G.InsertChildRow(7, false); }, 1,
       {"0", "1", "2", "3", "4", "5", "6", "", "7", "8", "9"}},
  };
  for (auto& C : Cases) {
    SCOPED_TRACE(C.Name);
    VIduZozezuVodu G(nullptr);
    Number(G, 10);
    C.Build(G);
    C.Insert(G);
    CheckHidden(G);
    G.ExpandNode(C.NodeToExpand);
    EXPECT_EQ(Shown(G), C.Rows);
    EXPECT_EQ(G.NumHiddenRows(), 0);
    CheckHidden(G);
  }
}

// Removing a child row drops its own cell control and moves each later one
// up by exactly one row.
TEST(StructureNodes, RemovingAChildRowMovesCellControlsOnce) {
  VIduZozezuVodu G(nullptr);
  Number(G, 10);
  G.AddNode(2, 5);
  TControl A(nullptr), B(nullptr), C(nullptr), D(nullptr);
  G.SetCellControls(2, 3, &A);
  G.SetCellControls(2, 4, &B);
  G.SetCellControls(2, 5, &C);
  G.SetCellControls(2, 6, &D);
  G.RemoveChildRow(4);
  EXPECT_EQ(G.GetNodeSpan(2), 4);
  std::vector<std::pair<TControl*, int>> Placed;
  for (int i = 0; i < G.GetControlList()->GetCount(); ++i)
    Placed.emplace_back(G.GetControlList()->GetControl(i)->Control, G.GetControlList()->GetControl(i)->Y);
  std::sort(Placed.begin(), Placed.end(), [](auto& X, auto& Y) { return X.second < Y.second; });
  EXPECT_EQ(Placed, (std::vector<std::pair<TControl*, int>>{{&A, 3}, {&C, 4}, {&D, 5}}));
  EXPECT_EQ(G.GetCellControls(2, 4), &C);
  for (TControl* X : {&A, &B, &C, &D}) X->SetParent(nullptr);
}

// A contracted node row that is removed gives its children back first.
TEST(StructureNodes, RemovingAContractedNodeRowShowsItsChildren) {
  struct {
    const char* Name;
    std::function<void(VIduZozezuVodu&)> Build;
    int Removed;
    std::vector<AnsiString> Rows;
  } Cases[] = {
      {"top-level node",
       [](VIduZozezuVodu& G) {
         G.AddNode(2, 3);
         G.ContractNode(2);
       },
       2, {"0", "1", "3", "4", "5", "6", "7", "8", "9"}},
      {"node inside another",
       [](VIduZozezuVodu& G) {
         G.AddNode(1, 6);
         G.AddNode(2, 3);
         G.ContractNode(2);
       },
       2, {"0", "1", "3", "4", "5", "6", "7", "8", "9"}},
  };
  for (auto& C : Cases) {
    SCOPED_TRACE(C.Name);
    VIduZozezuVodu G(nullptr);
    Number(G, 10);
    C.Build(G);
    G.RemoveChildRow(C.Removed);
    EXPECT_EQ(Shown(G), C.Rows);
    EXPECT_EQ(G.NumHiddenRows(), 0);
    CheckHidden(G);
  }
}

// An outer node whose span reaches past the last shown row (its contracted
// inner node's children are not shown) still hides every row of its span.
TEST(StructureNodes, ContractingOverAContractedInnerNodeNearTheEnd) {
  struct TProbe : VIduZozezuVodu {
    using VIduZozezuVodu::VIduZozezuVodu;
    std::vector<bool> Bypass;
    void RowHeightsChanged() override {
      Bypass.push_back(DblClickSelecting);
      VIduZozezuVodu::RowHeightsChanged();
    }
  } G(nullptr);
  Number(G, 10);
  G.AddNode(2, 8);
  G.AddNode(3, 3);
  G.ContractNode(3);
  EXPECT_EQ(Shown(G), (std::vector<AnsiString>{"0", "1", "2", "3", "6", "7", "8", "9"}));
  G.Bypass.clear();
  G.ContractNode(2);
  EXPECT_EQ(Shown(G), (std::vector<AnsiString>{"0", "1", "2"}));
  // The rows left with the cell selection bypassed, which ends with the call.
  ASSERT_FALSE(G.Bypass.empty());
  EXPECT_TRUE(G.Bypass.front());
  EXPECT_FALSE(G.DblClickSelecting);
  G.ExpandNode(2);
  EXPECT_EQ(Shown(G).size(), 10u);
  CheckHidden(G);
}

TEST(StructureNodes, InNodeRectPerTypeAndDirection) {
  VIduZozezuVodu G(nullptr);
  G.SetRowCount(4);  // no vertical scroll bar
  G.AddNode(2, 2);
  G.GetCellNode()->SetNodeIndent(12);
  struct {
    TNodeType Type;
    int Inside, Before, After;
  } Cases[] = {
      {cnXP, 5, 4, 16},    // 4 < x < 16
      {cnFlat, 15, 4, 16},
      {cn3D, 1, 0, 18},    // 0 < x < 18
      {cnLeaf, 3, 2, 20},  // 2 < x < 20
      {cnGlyph, 5, 0, 12},  // no glyph: 0 < x < 12
  };
  for (auto& C : Cases) {
    G.GetCellNode()->SetNodeType(C.Type);
    EXPECT_TRUE(G.InNodeRect(2, C.Inside)) << C.Type;
    EXPECT_FALSE(G.InNodeRect(2, C.Before)) << C.Type;
    EXPECT_FALSE(G.InNodeRect(2, C.After)) << C.Type;
  }
  EXPECT_FALSE(G.InNodeRect(3, 5));  // not a node: level -1
  G.GetCellNode()->SetNodeType(cnXP);
  G.SetBiDiMode(bdRightToLeft);
  int W = G.GetWidth();
  EXPECT_TRUE(G.InNodeRect(2, W - 10));
  EXPECT_FALSE(G.InNodeRect(2, W - 20));
  EXPECT_FALSE(G.InNodeRect(2, W));
}
