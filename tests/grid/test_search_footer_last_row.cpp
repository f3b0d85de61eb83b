// The search panel covers the bottom of the grid: the last row is kept
// above it when the panel shows, when Down is pressed on the last row and
// when the scroll bar steps down.
#include <gtest/gtest.h>

#include "grid/searchpanel.h"
#include "tests/grid/shown_grid.h"

namespace {

class SearchFooterLastRow : public ::testing::Test {
protected:
  void SetUp() override {
    Form = OpenTestForm(500, 300);
    G = PlaceGrid(Form, 500, 300, 5, 30);
    FillNumbered(G);
    ShowTestForm(Form, G);
  }
  void TearDown() override { CloseTestForm(Form); }
  void ShowFooter() {
    G->GetSearchFooter()->SetVisible(true);
    PumpUntilIdle();
  }
  int LastRowBottom() { return G->GetCellRect(G->GetCol(), G->GetRowCount() - 1).bottom; }
  // Where the panel starts; the row's bottom line may sit 2 pixels under it.
  int Limit() { return G->GetClientHeight() - G->GetSearchPanel()->GetHeight() + 2; }
  void GoToLastRow() {
    G->FocusCell(1, G->GetRowCount() - 1);
    PumpUntilIdle();
  }
  TForm* Form = nullptr;
  VIduZozezuVodu* G = nullptr;
};

TEST_F(SearchFooterLastRow, ShowingThePanelUncoversTheLastRow) {
  GoToLastRow();
  ShowFooter();
  ASSERT_EQ(G->GetSearchPanel()->GetHeight(), 32);
  EXPECT_LE(LastRowBottom(), Limit());
  EXPECT_TRUE(G->IsScrolledToLastRow());
}

TEST_F(SearchFooterLastRow, DownOnTheLastRowUncoversIt) {
  ShowFooter();
  GoToLastRow();
  ASSERT_GT(LastRowBottom(), Limit());  // scrolled into view as if no panel were there
  EXPECT_FALSE(G->IsScrolledToLastRow());
  TestKeyPress(VK_DOWN);
  PumpUntilIdle();
  EXPECT_LE(LastRowBottom(), Limit());
  EXPECT_EQ(G->GetRow(), G->GetRowCount() - 1);
}

TEST_F(SearchFooterLastRow, LineDownOnTheScrollBarUncoversItThenStops) {
  ShowFooter();
  SendMessageA(G->Handle(), WM_VSCROLL, MAKEWPARAM(SB_BOTTOM, 0), 0);
  const int Top = G->GetTopRow();
  SendMessageA(G->Handle(), WM_VSCROLL, MAKEWPARAM(SB_LINEDOWN, 0), 0);
  PumpUntilIdle();
  EXPECT_LE(LastRowBottom(), Limit());
  EXPECT_GT(G->GetTopRow(), Top);
  // Once it shows, a further step down is refused.
  const int Shown = G->GetTopRow();
  EXPECT_EQ(SendMessageA(G->Handle(), WM_VSCROLL, MAKEWPARAM(SB_LINEDOWN, 0), 0), 1);
  EXPECT_EQ(G->GetTopRow(), Shown);
}

TEST_F(SearchFooterLastRow, ARowOutOfViewIsNotScrolledTo) {
  ShowFooter();
  G->ScrollToLastRow();
  EXPECT_EQ(G->GetTopRow(), 1);
  EXPECT_FALSE(G->IsScrolledToLastRow());
}

TEST_F(SearchFooterLastRow, NothingMovesWithoutThePanelOrPastTheLastRow) {
  GoToLastRow();
  const int Top = G->GetTopRow();
  G->ScrollToLastRow();
  EXPECT_EQ(G->GetTopRow(), Top);
  EXPECT_FALSE(G->IsScrolledToLastRow());
  // A last row taller than the window cannot be uncovered: the scrolling
  // stops at the last row.
  G->SetRowHeights(G->GetRowCount() - 1, 1000);
  ShowFooter();
  G->ScrollToLastRow();
  EXPECT_LE(G->GetTopRow(), G->GetRowCount() - 1);
  EXPECT_FALSE(G->IsScrolledToLastRow());
}

}  // namespace
