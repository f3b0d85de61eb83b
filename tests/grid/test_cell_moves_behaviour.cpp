// Where the current cell may go and what happens to an open edit on the way:
// the refusals and events of a move, the editing option that follows
// read-only cells, the check of a control editor's value before a move, the
// step to the next cell after Enter, and the grid's own key press (Esc,
// Enter, the incremental lookup).
#include "editing_fixture.h"

#include <vector>

#include "grid/floatingfooter.h"
#include "grid/gridoptions2.h"
#include "grid/sortsettings.h"

namespace {

using Lines = std::vector<std::string>;

// 5 columns and 6 rows: normal cells (1..4, 1..5), each "r<row>c<col>".
class CellMoves : public EditingGrid {
protected:
  void SetUp() override {
    EditingGrid::SetUp();
    // Widening to five columns gives normal columns 1..4 beside fixed column 0, the layout every
    // test in this file relies on.
    G->SetColCountEx(5);
    FillNumbered(G);
    PumpUntilIdle();
  }
  // Installs logging handlers for the three changing events; a handler refuses when the new row,
  // column or cell column equals its Refuse field, and the fields start at -1, which no target
  // used here matches.
  void Watch() {
    G->OnRowChanging = [this](TObject*, int O, int N, bool& A) {
      Log.push_back("row " + std::to_string(O) + ">" + std::to_string(N));
      if (N == RefuseRow) A = false;
    };
    G->OnColChanging = [this](TObject*, int O, int N, bool& A) {
      Log.push_back("col " + std::to_string(O) + ">" + std::to_string(N));
      if (N == RefuseCol) A = false;
    };
    // The handler receives row before column, but the log writes column first, so "cell 1,1>2,3"
    // reads as column 1, row 1 to column 2, row 3.
    G->OnCellChanging = [this](TObject*, int OR, int OC, int NR, int NC, bool& A) {
      Log.push_back("cell " + std::to_string(OC) + "," + std::to_string(OR) + ">" + std::to_string(NC) + "," +
                    std::to_string(NR));
      if (NC == RefuseCellCol) A = false;
    };
  }
  // Column and row are set as two separate moves, so either one can be refused alone; pumping lets
  // queued messages and repaints finish before the test reads state.
  void Go(int C, int R) {
    G->SetCol(C);
    G->SetRow(R);
    PumpUntilIdle();
  }
  // Returns (column, row), the same order the expectations use in make_pair.
  std::pair<int, int> At() const { return {G->GetCol(), G->GetRow()}; }
  Lines Log;
  int RefuseRow = -1, RefuseCol = -1, RefuseCellCol = -1;
};

TEST_F(CellMoves, RefusedTargets) {
  // Six columns make column 5 the fixed right column, and one fixed footer makes row 5 a footer,
  // so both are refused targets below.
  G->SetColCountEx(6);
  G->SetFixedRightCols(1);  // column 5
  G->SetFixedFooters(1);    // row 5
  G->MergeCells(2, 2, 2, 2);
  G->SetOptions(G->GetOptions() & ~goRangeSelect);
  Go(1, 2);
  EXPECT_FALSE(G->SelectCell(-1, 1));
  EXPECT_FALSE(G->SelectCell(1, -1));
  EXPECT_FALSE(G->SelectCell(5, 2));
  EXPECT_FALSE(G->SelectCell(1, 5));
  // A refused move leaves the edit cache with the cell that stays current.
  EXPECT_EQ(G->EditCache, "r2c1");
  // SelectCell only answers whether the move is allowed: the check below shows that (4, 4) was
  // accepted but did not become current.
  EXPECT_TRUE(G->SelectCell(4, 4));
  EXPECT_EQ(At(), std::make_pair(1, 2));
  // A cell inside a merged area sends the current cell to the area's base.
  EXPECT_FALSE(G->SelectCell(3, 3));
  EXPECT_EQ(At(), std::make_pair(2, 2));
}

TEST_F(CellMoves, ChangingEventsMayRefuseAMove) {
  Watch();
  Go(1, 1);
  Log.clear();
  EXPECT_TRUE(G->SelectCell(2, 3));
  // Events come row first, then column, then cell.
  EXPECT_EQ(Log, (Lines{"row 1>3", "col 1>2", "cell 1,1>2,3"}));
  Log.clear();
  EXPECT_TRUE(G->SelectCell(1, 2));
  // The column stays 1, so no column event is raised.
  EXPECT_EQ(Log, (Lines{"row 1>2", "cell 1,1>1,2"}));
  struct Case {
    int RefuseRow, RefuseCol, RefuseCellCol;
  } Cases[] = {{3, -1, -1}, {-1, 2, -1}, {-1, -1, 2}};
  // Each case refuses exactly one of the three events, and any single refusal makes SelectCell
  // fail.
  for (const Case& c : Cases) {
    RefuseRow = c.RefuseRow;
    RefuseCol = c.RefuseCol;
    RefuseCellCol = c.RefuseCellCol;
    EXPECT_FALSE(G->SelectCell(2, 3)) << c.RefuseRow << c.RefuseCol << c.RefuseCellCol;
  }
  RefuseRow = RefuseCellCol = -1;
  RefuseCol = 2;
  // SetCol(2) is refused by the column handler and row 1 is already current, so the cell stays at
  // (1, 1).
  Go(2, 1);
  EXPECT_EQ(At(), std::make_pair(1, 1));
}

TEST_F(CellMoves, WithNodesTheFirstColumnNeedsRangeSelect) {
  G->SetFixedCols(0);
  G->SetOptions(G->GetOptions() & ~goRangeSelect);
  // With no fixed columns and a node added, column 0 can become current only while goRangeSelect
  // is set.
  G->AddNode(2, 2);
  Go(1, 1);
  EXPECT_FALSE(G->SelectCell(0, 1));
  G->SetOptions(G->GetOptions() | goRangeSelect);
  EXPECT_TRUE(G->SelectCell(0, 1));
}

TEST_F(CellMoves, EditingOptionFollowsReadOnlyCells) {
  G->SetReadOnly(2, 1, true);
  G->SetReadOnly(3, 3, true);
  Go(1, 1);
  // Moving onto a read-only cell clears goEditing and sets EditingSuspended; moving to an editable
  // cell later (4, 2) restores both.
  Go(2, 1);
  EXPECT_FALSE(G->GetOptions() & goEditing);
  EXPECT_TRUE(G->EditingSuspended);
  // An editable cell still counts as editable while editing is suspended.
  EXPECT_TRUE(G->IsEditable(1, 1));
  EXPECT_FALSE(G->IsEditable(2, 1));
  // While editing is suspended, ShowEditor opens nothing.
  G->ShowEditor();
  PumpUntilIdle();
  EXPECT_FALSE(G->GetEditorMode());
  Go(4, 2);
  EXPECT_TRUE(G->GetOptions() & goEditing);
  EXPECT_FALSE(G->EditingSuspended);
  Go(3, 3);
  EXPECT_FALSE(G->GetOptions() & goEditing);
  Go(3, 4);
  EXPECT_TRUE(G->GetOptions() & goEditing);
  // OnCanEditCell refuses as the read-only mark does.
  G->OnCanEditCell = [](TObject*, int R, int C, bool& V) {
    if (C == 4 && R == 4) V = false;
  };
  Go(4, 4);
  EXPECT_FALSE(G->GetOptions() & goEditing);
  EXPECT_TRUE(G->EditingSuspended);
}

TEST_F(CellMoves, RowUpdateAndEditCacheFollowTheMove) {
  Lines Updates;
  // OnRowUpdate fires only when the row changes: Go(2, 3) after Go(1, 3) reports nothing, so only
  // two entries appear.
  G->OnRowUpdate = [&Updates](TObject*, int O, int N) {
    Updates.push_back(std::to_string(O) + ">" + std::to_string(N));
  };
  Go(1, 3);
  // EditCache holds the text of the current cell, which follows each move.
  EXPECT_EQ(G->EditCache, "r3c1");
  Go(2, 3);
  EXPECT_EQ(G->EditCache, "r3c2");
  Go(2, 2);
  EXPECT_EQ(G->EditCache, "r2c2");
  // The first report names no earlier row.
  EXPECT_EQ(Updates, (Lines{"-1>3", "3>2"}));
}

TEST_F(CellMoves, FooterRowOfAFixedLastRowFooterCannotBecomeCurrent) {
  // With the footer fixed as the last row, that row is refused while the row just above it stays
  // selectable.
  G->GetFloatingFooter()->SetFooterStyle(fsFixedLastRow);
  G->GetFloatingFooter()->SetVisible(true);
  PumpUntilIdle();
  int Last = G->GetRowCount() - 1;
  EXPECT_FALSE(G->SelectCell(1, Last));
  EXPECT_TRUE(G->SelectCell(1, Last - 1));
}

// A combo editor's value is checked before the current cell may leave it.
class ControlEditorMove : public CellMoves {
protected:
  void SetUp() override {
    CellMoves::SetUp();
    // Only column 1 gets a combo editor; the validate handler logs "column,row value" and rejects
    // the text "bad".
    G->OnGetEditorType = [](TObject*, int C, int, TEditorType& E) {
      if (C == 1) E = edComboEdit;
    };
    G->OnCellValidate = [this](TObject*, int C, int R, AnsiString& V, bool& Valid) {
      Checks.push_back(std::to_string(C) + "," + std::to_string(R) + " " + V);
      if (V == "bad") Valid = false;
    };
    // Each test begins with the combo shown over (1, 1).
    Go(1, 1);
    G->ShowEditor();
    PumpUntilIdle();
  }
  TGridCombo* Combo() { return G->Editors().Combo; }
  Lines Checks;
};

TEST_F(ControlEditorMove, AnAcceptedValueIsStoredAndTheMoveGoesOn) {
  ASSERT_TRUE(Combo()->GetVisible());
  Combo()->SetText("good");
  // The check runs only once across both SelectCell and the move that follows, as the one entry in
  // Checks shows.
  EXPECT_TRUE(G->SelectCell(2, 1));
  Go(2, 1);
  EXPECT_EQ(G->GetCellEx(1, 1), "good");
  EXPECT_EQ(Checks, (Lines{"1,1 good"}));
  EXPECT_EQ(At(), std::make_pair(2, 1));
  // The cache now holds the text of the new cell (2, 1).
  EXPECT_EQ(G->EditCache, "r1c2");
}

TEST_F(ControlEditorMove, ARefusedValueKeepsTheCellAndItsEditCache) {
  Combo()->SetText("bad");
  // The refused check makes SelectCell fail, and the cache keeps the text of (1, 1) both at once
  // and after pumping.
  EXPECT_FALSE(G->SelectCell(2, 3));
  EXPECT_EQ(G->EditCache, "r1c1");
  PumpUntilIdle();
  EXPECT_EQ(Checks, (Lines{"1,1 bad"}));
  EXPECT_EQ(At(), std::make_pair(1, 1));
  EXPECT_EQ(G->EditCache, "r1c1");
  // The editor is open again over its cell, which kept its text.
  EXPECT_TRUE(Combo()->GetVisible());
  EXPECT_TRUE(G->EditActive);
  EXPECT_EQ(G->GetCellEx(1, 1), "r1c1");
  // Closing it without a change stores nothing and lets the cell go.
  Combo()->SetText("r1c1");
  Go(2, 3);
  EXPECT_EQ(At(), std::make_pair(2, 3));
  EXPECT_EQ(G->GetCellEx(1, 1), "r1c1");
}

TEST_F(ControlEditorMove, TheEditorClosesIntoItsOwnCellBeforeACheckBoxCellBecomesCurrent) {
  // A check-box cell at (3, 1) is the target, and it ends up with a static edit rather than the
  // combo.
  G->AddCheckBox(3, 1, false, false);
  Combo()->SetText("good");
  Go(3, 1);
  EXPECT_EQ(At(), std::make_pair(3, 1));
  EXPECT_FALSE(Combo()->GetVisible());
  EXPECT_FALSE(G->EditActive);
  EXPECT_EQ(G->GetCellEx(1, 1), "good");
  EXPECT_TRUE(G->HasStaticEdit(3, 1));
  EXPECT_EQ(Checks, (Lines{"1,1 good"}));
}

// AdvanceEdit on the 4 x 5 normal cells.
class Advance : public CellMoves {
protected:
  void SetUp() override {
    CellMoves::SetUp();
    // AdvanceEdit moves the current cell only while AdvanceOnEnter is on, or when its second
    // argument forces the move.
    G->GetNavigation()->AdvanceOnEnter = true;
  }
  // Makes (C, R) current, asks for one step in the given direction and returns the cell where the
  // step ended.
  std::pair<int, int> From(int C, int R, bool Forward = true) {
    Go(C, R);
    G->AdvanceEdit(C, R, false, false, Forward, false, false);
    PumpUntilIdle();
    return At();
  }
};

TEST_F(Advance, StepsThroughTheCellsAndWraps) {
  struct Case {
    TAdvanceDirection Dir;
    bool Forward;
    int C, R, ToC, ToR;
  } Cases[] = {
      {adLeftRight, true, 1, 1, 2, 1},  {adLeftRight, true, 4, 1, 1, 2},  {adLeftRight, true, 4, 5, 1, 1},
      {adTopBottom, true, 1, 1, 1, 2},  {adTopBottom, true, 1, 5, 2, 1},  {adTopBottom, true, 4, 5, 1, 1},
      {adLeftRight, false, 2, 1, 1, 1}, {adLeftRight, false, 1, 2, 4, 1}, {adLeftRight, false, 1, 1, 4, 5},
      {adTopBottom, false, 1, 2, 1, 1}, {adTopBottom, false, 2, 1, 1, 5}, {adTopBottom, false, 1, 1, 4, 5},
  };
  for (const Case& c : Cases) {
    G->GetNavigation()->SetAdvanceDirection(c.Dir);
    EXPECT_EQ(From(c.C, c.R, c.Forward), std::make_pair(c.ToC, c.ToR))
        << c.Dir << " " << c.Forward << " from " << c.C << "," << c.R;
  }
}

TEST_F(Advance, NothingWithoutAdvanceOnEnterUnlessForced) {
  G->GetNavigation()->AdvanceOnEnter = false;
  Go(1, 1);
  G->AdvanceEdit(1, 1, false, false, true, false, false);
  EXPECT_EQ(At(), std::make_pair(1, 1));
  G->AdvanceEdit(1, 1, true, false, true, false, false);
  EXPECT_EQ(At(), std::make_pair(2, 1));
}

TEST_F(Advance, AMergedCellIsSteppedOverWhole) {
  // The area covers columns 1..2 of row 2, so one step from its base lands in column 3.
  G->MergeCells(1, 2, 2, 1);
  EXPECT_EQ(From(1, 2), std::make_pair(3, 2));
}

TEST_F(Advance, AdvanceInsertAddsARowOrAColumnWhenAllowed) {
  G->GetNavigation()->SetAdvanceInsert(true);
  bool CanAdd = false;
  Lines Events;
  G->OnCanAddRow = [&CanAdd](TObject*, bool& A) { A = CanAdd; };
  G->OnAutoAddRow = [&Events](TObject*, int R) { Events.push_back("row " + std::to_string(R)); };
  G->OnAutoInsertCol = [&Events](TObject*, int C) { Events.push_back("col " + std::to_string(C)); };
  // With OnCanAddRow refusing, the step from (4, 5) ends at (1, 5) and the row count stays 6.
  EXPECT_EQ(From(4, 5), std::make_pair(1, 5));
  EXPECT_EQ(G->GetRowCount(), 6);
  CanAdd = true;
  // Once adding is allowed, row 6 is appended and becomes the target, giving 7 rows.
  EXPECT_EQ(From(4, 5), std::make_pair(1, 6));
  EXPECT_EQ(G->GetRowCount(), 7);
  G->GetNavigation()->SetAdvanceDirection(adTopBottom);
  // Going top-bottom from the last cell (4, 6) appends column 5 instead; no permission event is
  // set for columns here.
  EXPECT_EQ(From(4, 6), std::make_pair(5, 1));
  EXPECT_EQ(G->GetColCount(), 6);
  EXPECT_EQ(Events, (Lines{"row 6", "col 5"}));
}

TEST_F(Advance, ReadOnlyCellsAreSkippedAndTheEventsSeeTheStart) {
  Watch();
  Lines Auto;
  int RedirectCol = -1;
  bool AllowAuto = true;
  // The handler takes row before column, sees the whole step from its start to its final target,
  // may redirect the target column, and its last argument allows or blocks the step.
  G->OnAutoAdvance = [&](TObject*, int OR, int OC, int& NR, int& NC, bool& A) {
    Auto.push_back(std::to_string(OC) + "," + std::to_string(OR) + ">" + std::to_string(NC) + "," +
                   std::to_string(NR));
    if (RedirectCol >= 0) NC = RedirectCol;
    A = AllowAuto;
  };
  G->SetReadOnly(2, 1, true);
  G->SetReadOnly(3, 1, true);
  Go(1, 1);
  Log.clear();
  // Read-only (2, 1) and (3, 1) are skipped, so the step goes from (1, 1) straight to (4, 1).
  EXPECT_EQ(From(1, 1), std::make_pair(4, 1));
  EXPECT_EQ(Auto, (Lines{"1,1>4,1"}));
  // One OnCellChanging for the whole step; the move itself raises only the
  // column change.
  EXPECT_EQ(Log, (Lines{"cell 1,1>4,1", "col 1>4"}));
  RedirectCol = 4;
  // From (4, 2) the step would wrap to (1, 3); the handler moves the column to 4, giving (4, 3).
  EXPECT_EQ(From(4, 2), std::make_pair(4, 3));
  RedirectCol = -1;
  AllowAuto = false;
  // Blocking the step in OnAutoAdvance leaves the current cell where it was.
  EXPECT_EQ(From(1, 2), std::make_pair(1, 2));
  AllowAuto = true;
  RefuseCellCol = 2;
  // The cell-changing handler refuses any target in column 2, so the step to (2, 2) does not
  // happen.
  EXPECT_EQ(From(1, 2), std::make_pair(1, 2));
}

TEST_F(Advance, EndsWhenNoCellIsEditable) {
  for (int r = 1; r < 6; ++r)
    for (int c = 1; c < 5; ++c) G->SetReadOnly(c, r, true);
  Go(2, 2);
  // With every normal cell read-only, the call must still return; the checks only ask that the
  // current cell is not in the fixed row or column.
  G->AdvanceEdit(2, 2, false, false, true, false, false);
  PumpUntilIdle();
  EXPECT_GE(G->GetCol(), 1);
  EXPECT_GE(G->GetRow(), 1);
}

TEST_F(Advance, AutoEditOpensTheEditorInTheNewCell) {
  Go(1, 1);
  // The last argument opens the editor in the new cell while AdvanceAutoEdit is on; with it
  // switched off, the same call moves without opening the editor.
  G->AdvanceEdit(1, 1, false, true, true, false, true);
  PumpUntilIdle();
  EXPECT_EQ(At(), std::make_pair(2, 1));
  EXPECT_TRUE(G->GetEditorMode());
  G->HideEditor();
  G->GetNavigation()->AdvanceAutoEdit = false;
  G->AdvanceEdit(2, 1, false, true, true, false, true);
  PumpUntilIdle();
  EXPECT_EQ(At(), std::make_pair(3, 1));
  EXPECT_FALSE(G->GetEditorMode());
}

// The grid's own key press.
class GridKeyPress : public CellMoves {
protected:
  void SetUp() override {
    CellMoves::SetUp();
    G->OnKeyPress = [this](TObject*, char16_t& K) { Keys.push_back(static_cast<int>(K)); };
  }
  // Returns the key after KeyPress has run; 0 means the grid swallowed it.
  char16_t Press(char16_t K) {
    G->KeyPress(K);
    PumpUntilIdle();
    return K;
  }
  std::vector<int> Keys;
};

TEST_F(GridKeyPress, EscPutsTheCachedTextBackIntoTheCellAndTheOpenEditor) {
  Go(2, 2);
  G->ShowEditor();
  PumpUntilIdle();
  ASSERT_TRUE(G->GetEditorMode());
  ASSERT_TRUE(G->ValidatePending);
  G->GetInplaceEditor()->SetText("changed");
  // Both the cell and the editor are changed here, so Esc (27) has to restore the cached "r2c2"
  // into both.
  G->SetCellEx(2, 2, "changed");
  Press(27);
  EXPECT_EQ(G->GetCellEx(2, 2), "r2c2");
  EXPECT_EQ(G->GetInplaceEditor()->GetText(), "r2c2");
  EXPECT_EQ(Keys, (std::vector<int>{27}));
}

TEST_F(GridKeyPress, EnterOnACellThatCannotBeEditedIsSwallowed) {
  G->SetOptions(G->GetOptions() & ~goEditing);
  Go(1, 1);
  // With goEditing cleared, Enter (13) is swallowed and the current cell does not move, while
  // OnKeyPress still sees it.
  EXPECT_EQ(Press(13), 0);
  EXPECT_EQ(Keys, (std::vector<int>{13}));
  EXPECT_EQ(At(), std::make_pair(1, 1));
}

TEST_F(GridKeyPress, EnterInAnEditorAdvances) {
  G->GetNavigation()->AdvanceOnEnter = true;
  G->GetNavigation()->AdvanceAutoEdit = false;
  Go(1, 1);
  G->ShowEditor();
  PumpUntilIdle();
  ASSERT_TRUE(G->GetInplaceEditor()->Focused());
  G->GetInplaceEditor()->SetText("typed");
  // Enter in the focused editor stores its text into (1, 1) and moves to (2, 1) without opening a
  // new editor.
  EXPECT_EQ(Press(13), 0);
  EXPECT_EQ(At(), std::make_pair(2, 1));
  EXPECT_EQ(G->GetCellEx(1, 1), "typed");
  EXPECT_EQ(Keys, (std::vector<int>{13}));
}

TEST_F(GridKeyPress, IncrementalLookupGoesToTheFirstRowStartingWithTheTypedText) {
  const char* Words[] = {"apple", "apricot", "banana", "apt", "cherry"};
  for (int r = 1; r <= 5; ++r) G->SetGridCell(1, r, Words[r - 1]);
  G->GetSortSettings()->Column = 1;
  G->SetOptions(G->GetOptions() & ~goEditing);
  G->GetNavigation()->AutoGotoWhenSorted = true;
  G->GetNavigation()->AutoGotoIncremental = true;
  Go(1, 5);
  struct Step {
    char16_t Key;
    int Row;
  } Steps[] = {{u'a', 1}, {u'p', 1}, {u'r', 2}, {8, 1}, {u'x', 1}, {u'c', 5}};
  for (const Step& s : Steps) {
    Press(s.Key);
    EXPECT_EQ(G->GetRow(), s.Row) << static_cast<int>(s.Key);
  }
  // Without the incremental mode only the last character counts.
  G->GetNavigation()->AutoGotoIncremental = false;
  // A single "b" matches only banana in row 3, and "a" then gives apple rather than a text that
  // starts with "ba".
  Press(u'b');
  EXPECT_EQ(G->GetRow(), 3);
  Press(u'a');
  EXPECT_EQ(G->GetRow(), 1);
}

TEST_F(CellMoves, TabBelongsToTheGridWithGoTabsOrAValidationEvent) {
  // By default the grid leaves Tab alone; goTabs or either form of the validate event makes the
  // grid take it.
  EXPECT_FALSE(G->ShouldHandleTab());
  G->SetOptions(G->GetOptions() | goTabs);
  EXPECT_TRUE(G->ShouldHandleTab());
  G->SetOptions(G->GetOptions() & ~goTabs);
  G->OnCellValidateWide = [](TObject*, int, int, WideString&, bool&) {};
  EXPECT_TRUE(G->ShouldHandleTab());
  G->OnCellValidateWide = nullptr;
  G->OnCellValidate = [](TObject*, int, int, AnsiString&, bool&) {};
  EXPECT_TRUE(G->ShouldHandleTab());
}

}  // namespace
