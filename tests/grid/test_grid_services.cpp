// What the interaction layer offers the rest of the grid: the update
// bracket, the change hooks with their footer recalculation, the fixed-cell
// test over merged areas, the edit-text setter, the hover test of fixed
// cells, the hint font hand-over, appending a row and the column order kept
// through moves.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "grid/htmlhint.h"
#include "grid/viduzozezuvodu.h"
#include "platform/forms/forms.h"
#include "platform/windows/winkernel_testing.h"
#include "platform/windows/winuser.h"

namespace {

// Records every footer recalculation with the column asked.
struct TFooterGrid : VIduZozezuVodu {
  using VIduZozezuVodu::VIduZozezuVodu;
  std::vector<std::string>* Log = nullptr;
  void CalcFooter(int ACol) override {
    if (Log) Log->push_back("footer " + std::to_string(ACol));
    VIduZozezuVodu::CalcFooter(ACol);
  }
};

struct TLogNotifier : TGridChangeNotifier {
  TLogNotifier(std::vector<std::string>* L, const char* N) : TGridChangeNotifier(nullptr), Log(L), Name(N) {}
  void CellsChanged(const TGridRect& R) override {
    Log->push_back(std::string(Name) + " " + std::to_string(R.Left) + "," + std::to_string(R.Top));
  }
  std::vector<std::string>* Log;
  const char* Name;
};

class GridServices : public ::testing::Test {
protected:
  void SetUp() override {
    TestResetKernel();
    Form = new TForm(nullptr);
    Form->SetBounds(0, 0, 500, 300);
    G = new TFooterGrid(Form);
    G->SetParent(Form);
    G->SetBounds(0, 0, 480, 280);
    G->SetColCount(6);
    G->SetRowCount(8);
    Form->Show();
    PumpUntilIdle();
  }
  void TearDown() override {
    delete Form;
    TestResetKernel();
  }
  TForm* Form = nullptr;
  TFooterGrid* G = nullptr;
};

// Locks count only while the grid shows; the count never drops below 0, and
// the paint waits for the last EndUpdate.
TEST_F(GridServices, UpdateBracketCountsOnlyWhileShown) {
  int Paints = 0;
  G->OnAfterPaint = [&](TObject*) { ++Paints; };
  G->BeginUpdate();
  G->BeginUpdate();
  EXPECT_EQ(G->GetUpdateCount(), 2);
  G->SetCells(2, 2, "x");
  G->Invalidate();
  PumpUntilIdle();
  G->EndUpdate();
  PumpUntilIdle();
  EXPECT_EQ(Paints, 0);
  G->EndUpdate();
  PumpUntilIdle();
  EXPECT_GT(Paints, 0);
  G->EndUpdate();
  EXPECT_EQ(G->GetUpdateCount(), 0);

  G->SetVisible(false);
  G->BeginUpdate();
  EXPECT_EQ(G->GetUpdateCount(), 0);
}

// A change of cells reaches the event, then the notifiers in the order they
// registered, then the footer; a cell update recalculates its column, a
// load every column.
TEST_F(GridServices, ChangeHooksEndWithTheFooter) {
  std::vector<std::string> Log;
  G->Log = &Log;
  G->OnCellsChanged = [&](TObject* S, const TGridRect& R) {
    EXPECT_EQ(S, G);
    Log.push_back("event " + std::to_string(R.Left) + "," + std::to_string(R.Top));
  };
  TLogNotifier A(&Log, "a"), B(&Log, "b");
  G->RegisterNotifier(&B);
  G->RegisterNotifier(&A);
  G->CellsChanged(TGridRect{2, 3, 4, 5});
  EXPECT_EQ(Log, (std::vector<std::string>{"event 2,3", "b 2,3", "a 2,3", "footer -1"}));
  Log.clear();
  G->UpdateCell(4, 2);
  EXPECT_EQ(Log, (std::vector<std::string>{"footer 4"}));
  Log.clear();
  G->CellsLoaded();
  EXPECT_EQ(Log, (std::vector<std::string>{"footer -1"}));
  G->UnRegisterNotifier(&A);
  G->UnRegisterNotifier(&B);
}

// A merged area reaching into the footer rows or the right fixed columns is
// fixed in every one of its cells; others ask the fixed query for the base.
TEST_F(GridServices, FixedTestGoesThroughTheMergedBase) {
  G->SetFixedFooters(1);
  G->SetFixedRightCols(1);
  EXPECT_TRUE(G->IsFixed(2, 7));
  EXPECT_TRUE(G->IsFixed(5, 3));
  EXPECT_FALSE(G->IsFixed(2, 3));
  std::vector<std::pair<int, int>> Asked;
  G->OnIsFixedCell = [&](TObject*, int ARow, int ACol, bool& V) {
    Asked.push_back({ACol, ARow});
    V = ACol == 1 && ARow == 1;
  };
  G->MergeCells(1, 1, 2, 2);
  EXPECT_TRUE(G->IsFixed(2, 2));
  ASSERT_FALSE(Asked.empty());
  EXPECT_EQ(Asked.back(), std::make_pair(1, 1));
}

// The edit text lands in the base cell of a merged area, at the real column.
TEST_F(GridServices, EditTextGoesToTheBaseCellsRealColumn) {
  G->MergeCells(2, 2, 2, 2);
  G->SetEditText(3, 3, "merged");
  EXPECT_EQ(G->GetGridCell(2, 2), "merged");
  EXPECT_EQ(G->GetGridCell(3, 3), "");
  G->HideColumn(1);
  G->SetEditText(3, 5, "moved");  // displayed column 3 is real column 4
  EXPECT_EQ(G->GetGridCell(4, 5), "moved");
}

TEST_F(GridServices, HoverFixedCellByTheSetting) {
  G->SetFixedCols(1);
  G->SetFixedRows(1);
  const struct {
    THoverFixedCells Hover;
    bool Header, RowHeader, Normal;
  } Cases[] = {{hfNone, false, false, false},
               {hfAll, true, true, false},
               {hfFixedColumns, false, true, false},
               {hfFixedRows, true, false, false}};
  for (const auto& c : Cases) {
    SCOPED_TRACE(c.Hover);
    G->SetHoverFixedCells(c.Hover);
    EXPECT_EQ(G->HoverFixedCell(2, 0), c.Header);
    EXPECT_EQ(G->HoverFixedCell(0, 2), c.RowHeader);
    EXPECT_EQ(G->HoverFixedCell(2, 2), c.Normal);
  }
}

// Preparing a hint hands the grid's font name to wide-text hints.
TEST_F(GridServices, HintPreparationHandsOverTheFontName) {
  G->GetFont()->SetName("Hint Face");
  HTMLHintWideFontName = "";
  AnsiString Hint = "x";
  bool CanShow = true;
  THintInfo Info;
  Info.HintControl = G;
  Info.CursorPos = TPoint(G->CellRect(2, 2).left + 3, G->CellRect(2, 2).top + 3);
  G->ShowHintProc(Hint, CanShow, Info);
  EXPECT_EQ(HTMLHintWideFontName, "Hint Face");
}

// A row appended at the user's request is asked for first and reported.
TEST_F(GridServices, AppendLastRowAsksAndReports) {
  bool Allow = false;
  std::vector<int> Added;
  G->OnCanAddRow = [&](TObject*, bool& CanAdd) { CanAdd = Allow; };
  G->OnAutoAddRow = [&](TObject*, int ARow) { Added.push_back(ARow); };
  G->AppendLastRow();
  EXPECT_EQ(G->GetRowCount(), 8);
  EXPECT_TRUE(Added.empty());
  Allow = true;
  G->AppendLastRow();
  EXPECT_EQ(G->GetRowCount(), 9);
  EXPECT_EQ(Added.size(), 1u);
}

// A column moved by code keeps the recorded column order in step.
TEST_F(GridServices, MovedColumnsKeepTheOrderList) {
  ASSERT_EQ(G->GetColumnOrder()->GetCount(), 0);
  G->MoveColumn(1, 3);
  TIntList* O = G->GetColumnOrder();
  ASSERT_EQ(O->GetCount(), 6);
  std::vector<int> Order;
  for (int i = 0; i < O->GetCount(); ++i) Order.push_back((*O)[i]);
  EXPECT_EQ(Order, (std::vector<int>{0, 2, 3, 1, 4, 5}));
}

// A theme change takes the system's colour scheme only with AutoThemeAdapt.
TEST_F(GridServices, ThemeChangeAdaptsOnlyWhenAsked) {
  auto Saved = VIduZozezuVodu::IsVistaQuery;
  VIduZozezuVodu::IsVistaQuery = [] { return true; };
  G->GetFixedGradient().MirrorFrom = 0x010203;
  G->Perform(0x031A, 0, 0);  // WM_THEMECHANGED
  EXPECT_EQ(G->GetFixedGradient().MirrorFrom, 0x010203);
  G->SetAutoThemeAdapt(true);
  G->GetFixedGradient().MirrorFrom = 0x010203;
  G->Perform(0x031A, 0, 0);
  EXPECT_EQ(G->GetFixedGradient().MirrorFrom, 0xFAF8F7);
  VIduZozezuVodu::IsVistaQuery = Saved;
}

// Moving the current row lights the row header of the new row in the
// active-cell colours and puts the old one back.
TEST_F(GridServices, ActiveCellHeaderFollowsTheCurrentRow) {
  G->SetLook(glXP);
  G->SetActiveCellShow(true);
  G->SetActiveCellColor(0x0000FF);
  G->SetActiveCellColorTo(0x0000FF);
  G->SetRow(2);
  PumpUntilIdle();
  G->SetRow(5);
  PumpUntilIdle();
  TBitmap Shot;
  SnapshotControl(G, &Shot);
  RECT W{};
  GetWindowRect(G->Handle(), &W);
  const POINT O = ClientPointToScreen(G->Handle(), 0, 0);
  auto Px = [&](int X, int Y) { return Shot.GetCanvas()->GetPixels(X + O.x - W.left, Y + O.y - W.top); };
  const TRect New = G->CellRect(0, 5), Old = G->CellRect(0, 2);
  EXPECT_EQ(Px(New.left + 5, (New.top + New.bottom) / 2), 0x0000FF);
  EXPECT_NE(Px(Old.left + 5, (Old.top + Old.bottom) / 2), 0x0000FF);
}

}  // namespace
