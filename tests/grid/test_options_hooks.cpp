// Column order, change notifiers and the grid's own hook versions.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "grid/viduzozezuvodu.h"
#include "tests/grid/counting_grid.h"

namespace {

// Lists the real column shown at each display position, one entry per stored column-order entry,
// so it shows exactly what the order list holds.
std::vector<int> Order(VIduZozezuVodu& G) {
  std::vector<int> V;
  for (int i = 0; i < G.GetColumnOrder()->GetCount(); ++i) V.push_back(G.ColumnAtPosition(i));
  return V;
}

// Reads row 0 in display order across every column, so column moves show up directly in the texts.
std::vector<AnsiString> Row0(VIduZozezuVodu& G) {
  std::vector<AnsiString> V;
  for (int c = 0; c < G.GetColCount(); ++c) V.push_back(G.GetCells(c, 0));
  return V;
}

// Adds its name and the top row of each changed rectangle to a shared log that the test owns; it
// has no owner of its own.
struct TLogNotifier : TGridChangeNotifier {
  TLogNotifier(std::vector<AnsiString>* L, AnsiString N) : TGridChangeNotifier(nullptr), Log(L), Name(N) {}
  std::vector<AnsiString>* Log;
  AnsiString Name;
  void CellsChanged(const TGridRect& R) override { Log->push_back(Name + std::to_string(R.Top)); }
};

}  // namespace

TEST(ColumnOrder, MoveAndResetPutColumnsBack) {
  VIduZozezuVodu G(nullptr);
  G.SetColCount(4);
  for (int c = 0; c < 4; ++c) G.SetCells(c, 0, std::string("c").append(std::to_string(c)));
  G.ResetColumnOrder();  // empty: only records
  EXPECT_EQ(Order(G), (std::vector<int>{0, 1, 2, 3}));
  // MoveColumn takes display positions: column 0 goes to position 2, giving the order 1, 2, 0, 3.
  G.MoveColumn(0, 2);
  EXPECT_EQ(G.ColumnPosition(0), 2);
  EXPECT_EQ(G.ColumnAtPosition(0), 1);
  // A column the grid does not have has no position and reports -1.
  EXPECT_EQ(G.ColumnPosition(7), -1);
  // Position 3 still holds column 3, which moves to the front: 1, 2, 0, 3 becomes 3, 1, 2, 0,
  // matching the texts checked below.
  G.MoveColumn(3, 0);
  EXPECT_EQ(Row0(G), (std::vector<AnsiString>{"c3", "c1", "c2", "c0"}));
  // Resetting a non-empty order puts the cells back, not just the list.
  G.ResetColumnOrder();
  EXPECT_EQ(Order(G), (std::vector<int>{0, 1, 2, 3}));
  EXPECT_EQ(Row0(G), (std::vector<AnsiString>{"c0", "c1", "c2", "c3"}));
}

// Recorded while a column is hidden, the order still takes the move, which
// goes by real column, and puts the columns back once all show.
TEST(ColumnOrder, AMoveWhileAColumnIsHiddenIsRecorded) {
  VIduZozezuVodu G(nullptr);
  G.SetColCount(5);
  for (int c = 0; c < 5; ++c) G.SetCells(c, 0, std::string("c").append(std::to_string(c)));
  G.HideColumn(1);
  G.MoveColumn(1, 3);  // real column 2 to real position 4
  // The move is stored in real indices, so the hidden column does not shift the recorded position.
  EXPECT_EQ(G.ColumnPosition(2), 4);
  G.UnHideColumn(1);
  // Real column 2 stays at the end once column 1 shows again: 0, 1, 3, 4, 2.
  ASSERT_EQ(Row0(G), (std::vector<AnsiString>{"c0", "c1", "c3", "c4", "c2"}));
  G.ResetColumnOrder();
  EXPECT_EQ(Row0(G), (std::vector<AnsiString>{"c0", "c1", "c2", "c3", "c4"}));
  EXPECT_EQ(Order(G), (std::vector<int>{0, 1, 2, 3, 4}));
}

// Put back while a column is hidden: the columns still go back, and the
// hidden one stays hidden wherever it lands.
TEST(ColumnOrder, ResetWhileAColumnIsHidden) {
  VIduZozezuVodu G(nullptr);
  G.SetColCount(5);
  for (int c = 0; c < 5; ++c) G.SetCells(c, 0, std::string("c").append(std::to_string(c)));
  // The order becomes 1, 2, 3, 4, 0, so display column 1 holds real column 2.
  G.MoveColumn(0, 4);
  G.HideColumn(1);  // holds c2
  G.ResetColumnOrder();
  EXPECT_EQ(Order(G), (std::vector<int>{0, 1, 2, 3, 4}));
  EXPECT_EQ(G.NumHiddenColumns(), 1);
  // Hiding follows the real column, so after the reset the hidden one is column 2.
  EXPECT_TRUE(G.IsHiddenColumn(2));
  G.UnHideColumn(2);
  EXPECT_EQ(Row0(G), (std::vector<AnsiString>{"c0", "c1", "c2", "c3", "c4"}));
}

TEST(ColumnOrder, ListsThatAreNoPermutationAreRebuilt) {
  // Each stored list breaks the permutation in its own way: a duplicate, an index past the column
  // count, and a negative index.
  for (auto Stored : {std::vector<int>{0, 0}, std::vector<int>{5, 1, 2}, std::vector<int>{1, -1, 0}}) {
    VIduZozezuVodu G(nullptr);
    G.SetColCount(3);
    for (int c = 0; c < 3; ++c) G.SetCells(c, 0, std::string("c").append(std::to_string(c)));
    // The raw list is filled directly and bypasses MoveColumn.
    for (int V : Stored) G.GetColumnOrder()->Add(V);
    G.ResetColumnOrder();  // ends
    EXPECT_EQ(Order(G), (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(Row0(G), (std::vector<AnsiString>{"c0", "c1", "c2"}));
  }
  // With no columns, a position lookup returns -1 while a column lookup by position throws.
  VIduZozezuVodu Empty(nullptr);
  Empty.SetColCount(0);
  EXPECT_EQ(Empty.ColumnPosition(0), -1);
  EXPECT_THROW(Empty.ColumnAtPosition(0), Exception);
}

TEST(ChangeNotifiers, RegisteredOnceToldInOrderAfterTheEvent) {
  VIduZozezuVodu G(nullptr);
  std::vector<AnsiString> Log;
  // Both notifiers write to the same log as the event handler, so the log shows the order of the
  // calls.
  TLogNotifier A(&Log, "a"), B(&Log, "b");
  G.OnCellsChanged = [&](TObject*, const TGridRect& R) { Log.push_back("event" + std::to_string(R.Top)); };
  G.RegisterNotifier(&A);
  G.RegisterNotifier(&B);
  // Registering the same notifier again adds no second entry.
  G.RegisterNotifier(&A);
  EXPECT_EQ(G.GetNotifierCount(), 2);
  G.CellsChanged(TGridRect{0, 3, 1, 3});
  // The OnCellsChanged event runs first, then the notifiers in the order they were registered.
  EXPECT_EQ(Log, (std::vector<AnsiString>{"event3", "a3", "b3"}));
  TLogNotifier Stranger(&Log, "s");
  // Unregistering a notifier that was never registered leaves the count unchanged.
  G.UnRegisterNotifier(&Stranger);
  EXPECT_EQ(G.GetNotifierCount(), 2);
  G.UnRegisterNotifier(&A);
  Log.clear();
  G.CellsChanged(TGridRect{0, 4, 1, 4});
  EXPECT_EQ(Log, (std::vector<AnsiString>{"event4", "b4"}));
  {
    TLogNotifier Brief(&Log, "brief");
    G.RegisterNotifier(&Brief);
  }  // freed while registered: it leaves the list
  // Only B is left, because Brief removed itself when it went out of scope.
  EXPECT_EQ(G.GetNotifierCount(), 1);
  G.UnRegisterNotifier(&B);
}

TEST(GridHooks, DeletingTheLastNormalRowEmptiesIt) {
  // The loop runs the same delete once with FixedRowAlways off and once with it on; the two differ
  // only in what happens to the row.
  for (bool Always : {false, true}) {
    VIduZozezuVodu G(nullptr);
    G.SetRowCount(2);
    G.SetFixedRowAlways(Always);
    G.SetCells(1, 1, "x");
    int Reported = -1;
    G.OnAutoDeleteRow = [&](TObject*, int R) { Reported = R; };
    // Row 1 is the only normal row, since row 0 is fixed.
    G.DoDeleteRow(1);
    EXPECT_EQ(Reported, 1);
    // With FixedRowAlways the row is removed, leaving only the fixed row; otherwise the row stays
    // and its cells are cleared.
    if (Always) {
      EXPECT_EQ(G.GetRowCount(), 1);
    } else {
      EXPECT_EQ(G.GetRowCount(), 2);
      EXPECT_EQ(G.GetCells(1, 1), "");
    }
  }
  VIduZozezuVodu G(nullptr);
  G.SetRowCount(4);
  G.SetCells(1, 2, "two");
  // Deleting a middle row moves the rows below it up, so "two" goes from row 2 to row 1.
  G.DoDeleteRow(1);
  EXPECT_EQ(G.GetRowCount(), 3);
  EXPECT_EQ(G.GetCells(1, 1), "two");
  int Inserted = -1;
  G.OnAutoInsertRow = [&](TObject*, int R) { Inserted = R; };
  // Inserting at row 1 pushes "two" back down to row 2 and reports row 1 through OnAutoInsertRow.
  G.DoInsertRow(1);
  EXPECT_EQ(G.GetRowCount(), 4);
  EXPECT_EQ(G.GetCells(1, 2), "two");
  EXPECT_EQ(Inserted, 1);
}

namespace {

// Row count, then column 1's text, node span and level of every row.
std::string NodeRows(VIduZozezuVodu& G) {
  // The string starts with the row count, so a missing or extra row shows even when the remaining
  // rows match.
  std::string S = std::to_string(G.GetRowCount()) + ":";
  for (int r = 0; r < G.GetRowCount(); ++r) {
    S += G.GetCells(1, r).c_str();
    if (G.IsNode(r)) S += "N" + std::to_string(G.GetNodeSpan(r));
    S += "L" + std::to_string(G.GetNodeLevel(r)) + ",";
  }
  return S;
}

void NodeGrid(VIduZozezuVodu& G) {
  G.SetRowCount(10);
  for (int r = 0; r < 10; ++r) G.SetCells(1, r, std::to_string(r));
  // The node at row 2 spans three rows, 2 to 4.
  G.AddNode(2, 3);
}

}  // namespace

// With nodes, a row put in or taken out inside a node is a child row, one
// outside a normal row.
TEST(GridHooks, RowEditsByTheUserFollowTheNodes) {
  // Grid A takes the user edit (DoInsertRow or DoDeleteRow) and grid B the explicit child or
  // normal edit; both must end with the same rows and nodes.
  struct Case {
    int Row;
    bool Insert;
    int Rows, Span;  // after the edit; the node spans rows 2 to 4
  } Cases[] = {{3, true, 11, 4}, {6, true, 11, 3}, {2, true, 11, 4}, {3, false, 9, 2}, {6, false, 9, 3}};
  for (const Case& C : Cases) {
    SCOPED_TRACE(testing::Message() << C.Row << (C.Insert ? " insert" : " delete"));
    VIduZozezuVodu A(nullptr), B(nullptr);
    NodeGrid(A);
    NodeGrid(B);
    // This is decided on the untouched grid B, before either edit, from whether the row has a
    // parent node.
    const bool Child = B.GetParentRow(C.Row) != -1;
    if (C.Insert) {
      A.DoInsertRow(C.Row);
      Child ? B.InsertChildRow(C.Row, false) : B.InsertNormalRow(C.Row);
    } else {
      A.DoDeleteRow(C.Row);
      Child ? B.RemoveChildRow(C.Row) : B.RemoveNormalRow(C.Row);
    }
    EXPECT_EQ(A.GetRowCount(), C.Rows);
    EXPECT_EQ(A.GetNodeSpan(2), C.Span);
    EXPECT_EQ(NodeRows(A), NodeRows(B));
  }
}

TEST(GridHooks, SaveAndLoadCell) {
  VIduZozezuVodu G(nullptr);
  G.CreateCellGraphic(1, 1)->SetCheckBox(true, false, true, haLeft, vaTop);
  // A checkbox cell saves as "Y" when ticked and "N" when not, whatever text the cell holds.
  EXPECT_EQ(G.SaveCell(1, 1), "Y");
  G.CreateCellGraphic(2, 1)->SetCheckBox(false, false, true, haLeft, vaTop);
  EXPECT_EQ(G.SaveCell(2, 1), "N");
  G.SetCells(3, 1, "<b>bold</b>");
  EXPECT_EQ(G.SaveCell(3, 1), "<b>bold</b>");
  G.SetCells(3, 2, "{\\rtf1\\ansi plain words}");
  // Rich text is saved as its plain words; HTML markup is kept as it is.
  EXPECT_EQ(G.SaveCell(3, 2), "plain words");
  // OnSaveCell receives the value already converted and can change it.
  G.OnSaveCell = [](TObject*, int, int, AnsiString& V) { V = "[" + V + "]"; };
  EXPECT_EQ(G.SaveCell(3, 1), "[<b>bold</b>]");

  G.OnLoadCell = [](TObject*, int C, int R, AnsiString& V) { V += std::to_string(C) + std::to_string(R); };
  // OnLoadCell changes the value before it is stored: "v" plus column 2 and row 3 gives "v23".
  G.LoadCell(2, 3, "v");
  EXPECT_EQ(G.GetCells(2, 3), "v23");
}

TEST(GridHooks, SaveCellReadsTheBoxOfTheRealRowWhileRowsAreHidden) {
  VIduZozezuVodu G(nullptr);
  G.SetRowCount(6);
  G.CreateCellGraphic(1, 3)->SetCheckBox(true, false, true, haLeft, vaTop);
  G.CreateCellGraphic(1, 4)->SetCheckBox(false, false, true, haLeft, vaTop);
  G.HideRow(2);
  // Row 3 is a real row index: its box is ticked, whatever row shows at 3.
  EXPECT_EQ(G.SaveCell(1, 3), "Y");
  G.UnHideRow(2);
  EXPECT_EQ(G.SaveCell(1, 3), "Y");
  EXPECT_EQ(G.SaveCell(1, 4), "N");
}

TEST(GridHooks, SelectionChangedRepaintsOnlyForBlockLooks) {
  TCountingGrid G(nullptr);
  std::vector<int> Got;
  G.OnSelectionChanged = [&](TObject*, int L, int T, int R, int B) { Got = {L, T, R, B}; };
  // Horizontal lines are switched off so that only the look decides whether a repaint follows.
  G.SetLook(glXP);
  G.SetOptions(G.GetOptions() & ~static_cast<TGridOptions>(goHorzLine));
  // Invalidates is zeroed just before the call, so only repaints caused by SelectionChanged are
  // counted.
  G.Invalidates = 0;
  G.SelectionChanged(1, 2, 3, 4);
  // Under glXP the event still gets the rectangle, but nothing is repainted.
  EXPECT_EQ(G.Invalidates, 0);
  EXPECT_EQ(Got, (std::vector<int>{1, 2, 3, 4}));
  G.SetLook(glVista);
  G.SetOptions(G.GetOptions() & ~static_cast<TGridOptions>(goHorzLine));
  G.Invalidates = 0;
  G.SelectionChanged(1, 1, 1, 1);
  EXPECT_GE(G.Invalidates, 1);
}

TEST(GridHooks, RowQueriesAskTheApplication) {
  VIduZozezuVodu G(nullptr);
  bool Can = true;
  // Without an OnCanAddRow handler, Can keeps the value it came in with.
  G.QueryAddRow(Can);
  EXPECT_TRUE(Can);
  G.OnCanAddRow = [](TObject*, bool& C) { C = false; };
  G.QueryAddRow(Can);
  EXPECT_FALSE(Can);
  int Asked = -1;
  // The handler receives the row being asked about.
  G.OnCanInsertRow = [&](TObject*, int R, bool& C) {
    Asked = R;
    C = false;
  };
  Can = true;
  G.QueryInsertRow(5, Can);
  EXPECT_EQ(Asked, 5);
  EXPECT_FALSE(Can);
}
