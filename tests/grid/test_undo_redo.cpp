// Undo and redo of cell edits: levels, sequences, the MaxLevel limit and the
// links between the component and its grid.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "grid/undoredo.h"
#include "grid/viduzozezuvodu.h"

namespace {

struct TCountingGrid : VIduZozezuVodu {
  using VIduZozezuVodu::VIduZozezuVodu;
  int Invalidates = 0;
  std::vector<TPoint> Cells;
  void Invalidate() override {
    ++Invalidates;
    VIduZozezuVodu::Invalidate();
  }
  void RepaintCell(int ACol, int ARow) override {
    Cells.push_back(TPoint(ACol, ARow));
    VIduZozezuVodu::RepaintCell(ACol, ARow);
  }
};

// Writes the cell as the user would and records the change.
void Edit(VIduZozezuVodu& G, TDidAvovUndoRedo& U, int C, int R, const AnsiString& V) {
  AnsiString Old = G.GetCellEx(C, R);
  G.SetCellEx(C, R, V);
  U.RegisterChange(C, R, Old, V);
}

struct UndoFixture : ::testing::Test {
  TCountingGrid G{nullptr};
  TDidAvovUndoRedo U{nullptr};
  void SetUp() override {
    G.SetColCount(6);
    G.SetRowCount(6);
    G.SetUndoRedo(&U);
  }
};

}  // namespace

TEST_F(UndoFixture, NothingToUndoAndNoGridDoNothing) {
  EXPECT_FALSE(U.CanUndo());
  EXPECT_FALSE(U.CanRedo());
  U.Undo();
  U.Redo();
  EXPECT_EQ(U.GetLevel(), 0);

  TDidAvovUndoRedo Alone(nullptr);
  Alone.RegisterChange(1, 1, "a", "b");
  EXPECT_TRUE(Alone.CanUndo());
  Alone.Undo();  // no grid: the level stays
  EXPECT_EQ(Alone.GetLevel(), 1);
}

TEST_F(UndoFixture, MaxLevelKeepsTheLastChangesAndUndoesThem) {
  U.SetMaxLevel(3);
  for (int i = 1; i <= 4; ++i) Edit(G, U, i, 1, std::string("v").append(std::to_string(i)));
  ASSERT_EQ(U.GetItems()->GetCount(), 3);
  EXPECT_EQ(U.GetItems()->Items(0)->GetCol(), 2);
  EXPECT_TRUE(U.CanUndo());
  U.Undo();
  U.Undo();
  U.Undo();
  EXPECT_FALSE(U.CanUndo());
  EXPECT_EQ(G.GetCellEx(1, 1), "v1");  // freed by the limit
  for (int i = 2; i <= 4; ++i) EXPECT_EQ(G.GetCellEx(i, 1), "") << i;
  U.Redo();
  EXPECT_EQ(G.GetCellEx(2, 1), "v2");
}

TEST_F(UndoFixture, CheckBoxToggleUndoReportsCurrentAndPreviousText) {
  G.SetCellEx(2, 3, "N");
  Edit(G, U, 2, 3, "Y");
  struct TCall {
    int C, R;
    AnsiString Orig, New;
    TBaseGrid* Grid;
  };
  std::vector<TCall> Calls;
  U.OnUndo = [&](TObject*, TBaseGrid* Grid, int C, int R, const AnsiString& O, const AnsiString& N) {
    Calls.push_back({C, R, O, N, Grid});
  };
  G.Cells.clear();
  U.Undo();
  ASSERT_EQ(Calls.size(), 1u);
  EXPECT_EQ(Calls[0].Orig, "Y");
  EXPECT_EQ(Calls[0].New, "N");
  EXPECT_EQ(Calls[0].Grid, &G);
  EXPECT_EQ(G.GetCellEx(2, 3), "N");
  EXPECT_EQ(G.GetCol(), 2);
  EXPECT_EQ(G.GetRow(), 3);
  ASSERT_FALSE(G.Cells.empty());
  EXPECT_EQ(G.Cells.back().x, 2);
  EXPECT_EQ(G.Cells.back().y, 3);
}

// A plain check box keeps its state beside the cell's text: undo and redo
// turn the box back and forth, report its check texts and leave the text
// alone. A data check box keeps its state in the text.
TEST_F(UndoFixture, ToggledCheckBoxesUndoAndRedoTheirState) {
  G.SetCellEx(2, 3, "caption");
  G.AddCheckBox(2, 3, false, false);
  G.AddCheckBox(3, 3, false, true);
  std::vector<std::pair<AnsiString, AnsiString>> Seen;
  auto Note = [&](TObject*, TBaseGrid*, int, int, const AnsiString& O, const AnsiString& N) {
    Seen.emplace_back(O, N);
  };
  U.OnUndo = Note;
  U.OnRedo = Note;
  auto State = [&](int C) {
    bool S = false;
    EXPECT_TRUE(G.GetCheckBoxState(C, 3, S));
    return S;
  };
  for (int C : {2, 3}) {
    Seen.clear();
    ASSERT_TRUE(G.ToggleCheckBox(C, 3));
    U.Undo();
    EXPECT_FALSE(State(C)) << C;
    U.Redo();
    EXPECT_TRUE(State(C)) << C;
    EXPECT_EQ(Seen, (std::vector<std::pair<AnsiString, AnsiString>>{{"Y", "N"}, {"N", "Y"}})) << C;
  }
  EXPECT_EQ(G.GetCellEx(2, 3), "caption");
  EXPECT_EQ(G.GetCellEx(3, 3), "Y");
  // The box's text cut away comes back as text.
  Edit(G, U, 2, 3, "");
  U.Undo();
  EXPECT_EQ(G.GetCellEx(2, 3), "caption");
  EXPECT_TRUE(State(2));
}

TEST_F(UndoFixture, SequenceUndoesAndRedoesAsOneUnitWithOneRepaint) {
  Edit(G, U, 1, 1, "before");
  U.StartSequence();
  for (int i = 1; i <= 4; ++i) Edit(G, U, i, 2, "cut" + std::to_string(i));
  U.StopSequence();
  std::vector<int> Order;
  U.OnUndo = [&](TObject*, TBaseGrid*, int C, int, const AnsiString&, const AnsiString&) { Order.push_back(C); };
  U.OnRedo = [&](TObject*, TBaseGrid*, int C, int, const AnsiString&, const AnsiString&) { Order.push_back(C); };
  G.Invalidates = 0;
  U.Undo();
  EXPECT_EQ(G.Invalidates, 1);
  EXPECT_EQ(Order, (std::vector<int>{4, 3, 2, 1}));
  for (int i = 1; i <= 4; ++i) EXPECT_EQ(G.GetCellEx(i, 2), "");
  EXPECT_EQ(G.GetCellEx(1, 1), "before");
  EXPECT_EQ(U.GetLevel(), 1);
  Order.clear();
  U.Redo();
  EXPECT_EQ(Order, (std::vector<int>{1, 2, 3, 4}));
  EXPECT_EQ(G.GetCellEx(4, 2), "cut4");
  EXPECT_EQ(U.GetLevel(), U.GetItems()->GetCount());  // the stop marker counts as applied
  EXPECT_FALSE(U.CanRedo());
}

TEST_F(UndoFixture, SequenceWhoseStartWasFreedUndoesToLevelZero) {
  U.SetMaxLevel(3);
  U.StartSequence();
  Edit(G, U, 1, 1, "a");
  Edit(G, U, 2, 1, "b");
  U.StopSequence();  // the start marker is freed
  U.Undo();
  EXPECT_EQ(U.GetLevel(), 0);
  EXPECT_EQ(G.GetCellEx(1, 1), "");
  EXPECT_EQ(G.GetCellEx(2, 1), "");
}

// A marker without its partner (the start freed by the limit, or a sequence
// never stopped), and a change whose row was removed since, are stepped over
// and never written as a cell.
TEST_F(UndoFixture, ChangesWithoutACellAreSteppedOver) {
  std::vector<TPoint> Reported;
  auto Note = [&](TObject*, TBaseGrid*, int C, int R, const AnsiString&, const AnsiString&) {
    Reported.push_back(TPoint(C, R));
  };
  U.OnUndo = Note;
  U.OnRedo = Note;
  U.SetMaxLevel(3);
  U.StartSequence();
  for (int i = 1; i <= 3; ++i) Edit(G, U, i, 1, "v");  // the last frees the start
  U.StopSequence();
  U.Undo();
  EXPECT_EQ(U.GetLevel(), 0);
  for (int i = 0; i < 4; ++i) U.Redo();  // the last steps over the stop
  EXPECT_EQ(U.GetLevel(), 4);
  EXPECT_EQ(G.GetCellEx(3, 1), "v");

  TDidAvovUndoRedo Open(nullptr);
  G.SetUndoRedo(&Open);
  Open.OnUndo = Note;
  Open.StartSequence();
  Edit(G, Open, 4, 2, "w");
  Open.Undo();
  Open.Undo();  // the start
  EXPECT_EQ(Open.GetLevel(), 0);
  Open.Redo();
  EXPECT_EQ(G.GetCellEx(4, 2), "w");
  EXPECT_EQ(Open.GetLevel(), 2);

  Edit(G, Open, 1, 5, "gone");
  Edit(G, Open, 1, 2, "kept");
  G.SetRowCount(4);
  Open.Undo();
  Open.Undo();  // row 5 is gone
  EXPECT_EQ(Open.GetLevel(), 2);
  EXPECT_EQ(G.GetCellEx(1, 2), "");
  Open.Redo();
  EXPECT_EQ(Open.GetLevel(), 3);
  for (const TPoint& P : Reported) EXPECT_TRUE(P.x >= 0 && P.y >= 0 && P.y < 4) << P.x << "," << P.y;
  EXPECT_EQ(Reported.size(), 3u + 3u + 1u + 1u);
  G.SetUndoRedo(&U);
}

// A hidden column keeps its cells: a change there is undone and redone and
// reported like any other. The current column goes to the column's shown
// place, or stays when a hidden last column has none. Only a column gone
// from the grid takes its changes with it.
TEST_F(UndoFixture, ChangesInHiddenColumnsAreUndoneAndRedone) {
  struct TCall {
    int C, R;
    AnsiString Orig, New;
    bool operator==(const TCall&) const = default;
  };
  std::vector<TCall> Calls;
  auto Note = [&](TObject*, TBaseGrid*, int C, int R, const AnsiString& O, const AnsiString& N) {
    Calls.push_back({C, R, O, N});
  };
  U.OnUndo = Note;
  U.OnRedo = Note;
  struct Case {
    int Hidden, ColAfter;
  };
  for (const Case& K : {Case{5, 3}, Case{2, 2}}) {
    SCOPED_TRACE(K.Hidden);
    Calls.clear();
    Edit(G, U, K.Hidden, 2, "new");
    G.SetCol(3);
    G.SetRow(4);
    G.HideColumn(K.Hidden);
    U.Undo();
    EXPECT_EQ(G.GetCellEx(K.Hidden, 2), "");
    EXPECT_EQ(G.GetCol(), K.ColAfter);
    EXPECT_EQ(G.GetRow(), 2);
    U.Redo();
    EXPECT_EQ(G.GetCellEx(K.Hidden, 2), "new");
    EXPECT_EQ(Calls, (std::vector<TCall>{{K.Hidden, 2, "new", ""}, {K.Hidden, 2, "", "new"}}));
    EXPECT_EQ(U.GetLevel(), U.GetItems()->GetCount());
    G.UnHideColumn(K.Hidden);
  }

  // Real column 5 is gone once the grid keeps four shown and one hidden.
  Calls.clear();
  Edit(G, U, 1, 1, "kept");
  Edit(G, U, 5, 1, "gone");
  G.HideColumn(2);
  G.SetColCount(4);
  U.Undo();
  EXPECT_EQ(U.GetLevel(), U.GetItems()->GetCount() - 1);
  U.Undo();
  EXPECT_EQ(G.GetCellEx(1, 1), "");
  U.Redo();
  U.Redo();
  EXPECT_EQ(U.GetLevel(), U.GetItems()->GetCount());
  EXPECT_EQ(Calls, (std::vector<TCall>{{1, 1, "kept", ""}, {1, 1, "", "kept"}}));
}

TEST_F(UndoFixture, RecordingAfterUndoKeepsTheUndoneItems) {
  Edit(G, U, 1, 1, "a");
  Edit(G, U, 2, 1, "b");
  U.Undo();
  Edit(G, U, 3, 1, "c");
  EXPECT_EQ(U.GetItems()->GetCount(), 3);
  EXPECT_EQ(U.GetLevel(), 3);
  U.Undo();
  U.Undo();  // steps back over the undone "b" again
  EXPECT_EQ(G.GetCellEx(3, 1), "");
  EXPECT_EQ(U.GetLevel(), 1);
}

TEST_F(UndoFixture, ResetEmptiesAndLeavesNothingToUndo) {
  Edit(G, U, 1, 1, "a");
  Edit(G, U, 2, 1, "b");
  U.Reset();
  EXPECT_FALSE(U.CanUndo());
  EXPECT_FALSE(U.CanRedo());
  U.Undo();
  EXPECT_EQ(G.GetCellEx(2, 1), "b");
}

TEST(UndoRedoLinks, FreeingEitherSideClearsTheOther) {
  auto G = std::make_unique<VIduZozezuVodu>(nullptr);
  auto U = std::make_unique<TDidAvovUndoRedo>(nullptr);
  G->SetUndoRedo(U.get());
  EXPECT_EQ(U->GetGrid(), G.get());
  U.reset();
  EXPECT_EQ(G->GetUndoRedo(), nullptr);

  U = std::make_unique<TDidAvovUndoRedo>(nullptr);
  G->SetUndoRedo(U.get());
  G.reset();
  EXPECT_EQ(U->GetGrid(), nullptr);
  U->RegisterChange(1, 1, "", "x");
  U->Undo();  // no grid any more: nothing happens
  EXPECT_EQ(U->GetLevel(), 1);
}
