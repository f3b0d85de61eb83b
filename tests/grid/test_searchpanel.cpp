// The search bar on a shown grid: layout (left to right, right to left,
// without the highlight button), enabling, Return and Ctrl+Return, no line
// breaks in the edit, its paint, the footer handlers behind it, and the
// filter drop list.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "grid/droplist.h"
#include "grid/searchpanel.h"
#include "grid/viduzozezuvodu.h"
#include "platform/forms/forms.h"
#include "platform/windows/winkernel_testing.h"
#include "tests/grid/shown_grid.h"

namespace {

using Lines = std::vector<std::string>;

// Fixture for the search bar tests: a 640 by 300 form holding a grid of 4 columns and 6 rows
// filled by FillNumbered, whose cells read like "r3c2". The panel's forward and backward clicks
// are logged in Notes, so tests can check which button fired and in what order.
class SearchPanel : public ::testing::Test {
protected:
  // Order matters: P is fetched and its click handlers set before the form shows. The footer is
  // made visible only after Form->Show, and PumpUntilIdle runs before any test reads the bar's
  // layout or paint.
  void SetUp() override {
    Form = OpenTestForm(640, 300);
    G = PlaceGrid(Form, 640, 300, 4, 6);
    FillNumbered(G);
    P = G->GetSearchPanel();
    P->OnForwardClick = [this](TObject*) { Notes.push_back("forward"); };
    P->OnBackwardClick = [this](TObject*) { Notes.push_back("backward"); };
    Form->Show();
    G->GetSearchFooter()->SetVisible(true);
    PumpUntilIdle();
  }
  void TearDown() override { CloseTestForm(Form); }
  // Gives a control's bounds as "left,top WxH". Layout keeps only the text from the first comma
  // on, so it compares top and size but not the left edge, which changes between cases.
  static std::string Box(TControl* C) {
    return std::to_string(C->GetLeft()) + "," + std::to_string(C->GetTop()) + " " + std::to_string(C->GetWidth()) +
           "x" + std::to_string(C->GetHeight());
  }
  // Left edges of the edit, next, previous, close, highlight and match case.
  std::vector<int> Lefts() const {
    // The order here is the order of every expected vector in these tests: edit, next, previous,
    // close, highlight, match case.
    std::vector<int> L;
    for (TControl* X : {static_cast<TControl*>(P->GetEdit()), static_cast<TControl*>(P->GetForwardButton()),
                        static_cast<TControl*>(P->GetBackwardButton()), static_cast<TControl*>(P->GetExitButton()),
                        static_cast<TControl*>(P->GetHighlightButton()), static_cast<TControl*>(P->GetMatchCase())})
      L.push_back(X->GetLeft());
    return L;
  }
  // The edit is focused first so that TestTypeText types into it and not into the grid.
  void Type(const AnsiString& S) {
    P->GetEdit()->SetFocus();
    TestTypeText(S);
    PumpUntilIdle();
  }
  TForm* Form = nullptr;
  VIduZozezuVodu* G = nullptr;
  TSearchPanel* P = nullptr;
  Lines Notes;
};

// The panel sits at the bottom of the grid and is 32 pixels high. Building one with a form as its
// owner instead of the grid throws EInvalidCast. Hiding the footer hides the panel and leaves it 0
// pixels high.
TEST_F(SearchPanel, OwnedByTheGridAtTheBottom) {
  EXPECT_TRUE(P->GetVisible());
  EXPECT_EQ(P->GetHeight(), 32);
  EXPECT_EQ(P->GetAlign(), alBottom);
  EXPECT_EQ(P->GetColorTo(), G->GetSearchFooter()->GetColorTo());
  EXPECT_THROW(TSearchPanel Wrong(Form), EInvalidCast);
  G->GetSearchFooter()->SetVisible(false);
  EXPECT_FALSE(P->GetVisible());
  EXPECT_EQ(P->GetHeight(), 0);
}

// The cases run in order and build on each other. The second hides the highlight button; the third
// shows it again and sets right to left. Mirror turns a left-to-right left edge into W - width -
// left, so the 110-wide edit at 25 lands at W - 135.
TEST_F(SearchPanel, Layout) {
  const int W = P->GetWidth();
  auto Mirror = [W](int L, int Wd) { return std::to_string(W - Wd - L); };
  struct Case {
    const char* Name;
    std::function<void()> Setup;
    std::vector<std::string> Lefts;  // edit, next, previous, close, highlight, match case
  };
  // With no highlight button, the match-case box moves to 330, the slot the highlight button had.
  const Case Cases[] = {
      {"left to right", [] {}, {"25", "140", "235", "5", "330", "425"}},
      {"no highlight button", [this] { G->GetSearchFooter()->SetShowHighLight(false); },
       {"25", "140", "235", "5", "330", "330"}},
      {"right to left",
       [this] {
         G->GetSearchFooter()->SetShowHighLight(true);
         P->SetBiDiMode(bdRightToLeft);
       },
       {Mirror(25, 110), Mirror(140, 90), Mirror(235, 90), Mirror(5, 14), Mirror(330, 90),
        Mirror(425, P->GetMatchCase()->GetWidth())}},
  };
  for (const Case& C : Cases) {
    SCOPED_TRACE(C.Name);
    C.Setup();
    // LayoutControls is called after each setup, so every case reads fresh positions.
    P->LayoutControls();
    std::vector<std::string> Got;
    for (int L : Lefts()) Got.push_back(std::to_string(L));
    EXPECT_EQ(Got, C.Lefts);
  }
  // The suffix checks a top of 5 and a size of 90 by 23 for the next button, and 7 and 14 by 14
  // for the close button.
  EXPECT_EQ(Box(P->GetForwardButton()).substr(Box(P->GetForwardButton()).find(',')), ",5 90x23");
  EXPECT_EQ(Box(P->GetExitButton()).substr(Box(P->GetExitButton()).find(',')), ",7 14x14");
  EXPECT_EQ(P->GetEdit()->GetTop(), 6);
  EXPECT_EQ(P->GetEdit()->GetWidth(), 110);
  EXPECT_EQ(P->GetMatchCase()->GetTop(), 8);
  EXPECT_EQ(P->GetForwardButton()->GetCaption(), "Find &next");
  EXPECT_EQ(P->GetHighlightButton()->GetStyle(), tasCheck);
  EXPECT_FALSE(P->GetForwardButton()->GetGlyph()->GetEmpty());
}

// The three buttons stay disabled while the edit is empty. One typed character enables them, and a
// backspace back to empty disables them again.
TEST_F(SearchPanel, ButtonsFollowTheText) {
  for (TDidAvovButton* B : {P->GetForwardButton(), P->GetBackwardButton(), P->GetHighlightButton()})
    EXPECT_FALSE(B->GetEnabled());
  Type("r");
  for (TDidAvovButton* B : {P->GetForwardButton(), P->GetBackwardButton(), P->GetHighlightButton()})
    EXPECT_TRUE(B->GetEnabled());
  TestKeyPress(VK_BACK);
  PumpUntilIdle();
  EXPECT_FALSE(P->GetForwardButton()->GetEnabled());
}

// Return fires forward and Ctrl+Return fires backward. Typed line-break characters neither enter
// the text nor beep; TestResetBeeps zeroes the count first, so the final check sees only beeps
// from this test.
TEST_F(SearchPanel, ReturnKeysAndNoLineBreaks) {
  Type("ab");
  TestResetBeeps();
  TestKeyPress(VK_RETURN);
  TestKeyPress(VK_RETURN, tsCtrl);
  PumpUntilIdle();
  EXPECT_EQ(Notes, (Lines{"forward", "backward"}));
  TestTypeText("\n\r");
  PumpUntilIdle();
  EXPECT_EQ(P->GetEdit()->GetText(), "ab");
  EXPECT_EQ(TestBeepCount(), 0);
}

// With ColorTo set to clNone, row 0 takes the grid line colour and rows 2 and 30 both take the
// panel colour. Once ColorTo is blue, rows 2 and 30 differ, so a gradient is painted.
TEST_F(SearchPanel, PaintsFlatWithTheTopLine) {
  G->SetGridLineColor(clRed);
  P->SetColor(clLime);
  P->SetColorTo(clNone);
  P->Repaint();
  PumpUntilIdle();
  TBitmap Shot;
  SnapshotControl(P, &Shot);
  TCanvas* C = Shot.GetCanvas();
  EXPECT_EQ(ColorToRGB(C->GetPixels(600, 0)), ColorToRGB(clRed));
  EXPECT_EQ(ColorToRGB(C->GetPixels(600, 2)), ColorToRGB(clLime));
  EXPECT_EQ(ColorToRGB(C->GetPixels(600, 30)), ColorToRGB(clLime));
  P->SetColorTo(clBlue);
  P->Repaint();
  PumpUntilIdle();
  SnapshotControl(P, &Shot);
  C = Shot.GetCanvas();
  EXPECT_NE(ColorToRGB(C->GetPixels(600, 2)), ColorToRGB(C->GetPixels(600, 30)));
}

// The Office 2007 preset ends the bar's gradient with no colour: one flat
// colour under the controls, the preset's line colour along the top.
TEST_F(SearchPanel, Office2007PresetPaintsTheBarFlat) {
  // Applying the style sets the panel's ColorTo to clNone. The pixels are compared as plain RGB
  // values.
  G->SetStyle(gsOffice2007Luna);
  PumpUntilIdle();
  EXPECT_EQ(P->GetColorTo(), clNone);
  TBitmap Shot;
  SnapshotControl(P, &Shot);
  TCanvas* C = Shot.GetCanvas();
  EXPECT_EQ(ColorToRGB(C->GetPixels(600, 0)), 0xF1EDEB);
  EXPECT_EQ(ColorToRGB(C->GetPixels(600, 2)), 0xFBF9F6);
  EXPECT_EQ(ColorToRGB(C->GetPixels(600, 30)), 0xFBF9F6);
}

// Settings of the search footer reach the bar: hints show only when not
// empty, shown buttons follow the footer, the colours and captions too.
TEST_F(SearchPanel, FooterSettingsReachTheBar) {
  // An empty find-next hint turns ShowHint off for that button, while a non-empty hint is copied
  // over. LayoutControls runs after the pump so the hidden previous button is applied.
  TSearchFooter* F = G->GetSearchFooter();
  F->SetHintFindNext("");
  F->SetHintFindPrev("back");
  F->SetColor(0x00AA00);
  F->SetColorTo(0x0000AA);
  F->SetShowFindPrev(false);
  PumpUntilIdle();
  P->LayoutControls();
  EXPECT_FALSE(P->GetForwardButton()->GetShowHint());
  EXPECT_TRUE(P->GetBackwardButton()->GetShowHint());
  EXPECT_EQ(P->GetBackwardButton()->GetHint(), "back");
  EXPECT_FALSE(P->GetBackwardButton()->GetVisible());
  EXPECT_EQ(P->GetColor(), 0x00AA00);
  EXPECT_EQ(P->GetColorTo(), 0x0000AA);
  // The gradient runs from the top to the bottom of the bar.
  P->Repaint();
  PumpUntilIdle();
  TBitmap Shot;
  SnapshotControl(P, &Shot);
  const TColor Top = ColorToRGB(Shot.GetCanvas()->GetPixels(600, 1));
  const TColor Bottom = ColorToRGB(Shot.GetCanvas()->GetPixels(600, 31));
  // Color 0x00AA00 lives in the 0xFF00 byte and ColorTo 0x0000AA in the 0xFF byte. The first byte
  // falling and the second rising from row 1 to row 31 shows the gradient runs from Color at the
  // top to ColorTo at the bottom.
  EXPECT_GT(Top & 0xFF00, Bottom & 0xFF00);
  EXPECT_LT(Top & 0xFF, Bottom & 0xFF);
}

// A change of the footer's settings lays a right-to-left bar out mirrored,
// the match-case box included, whether or not the highlight button shows.
TEST_F(SearchPanel, SettingsChangeKeepsARightToLeftLayout) {
  // A mirrored left edge is W - width - left-to-right left. The match-case box sits at 425 left to
  // right with the highlight button and at 330 without it.
  G->SetBiDiMode(bdRightToLeft);
  for (bool Highlight : {false, true}) {
    SCOPED_TRACE(Highlight);
    G->GetSearchFooter()->SetShowHighLight(Highlight);
    PumpUntilIdle();
    const int W = P->GetWidth();
    TCheckBox* M = P->GetMatchCase();
    EXPECT_EQ(M->GetLeft(), W - M->GetWidth() - (Highlight ? 425 : 330));
    EXPECT_EQ(P->GetEdit()->GetLeft(), W - 110 - 25);
  }
}

// The bar takes the grid's reading order: a grid turned right to left lays
// its bar out mirrored, whether the bar shows already or only later.
TEST_F(SearchPanel, AGridTurnedRightToLeftMirrorsTheBar) {
  // Mirrored uses the widths 110 for the edit, 90 for each button and 14 for the close button, all
  // measured from the bar width W read once before the cases run.
  TSearchFooter* F = G->GetSearchFooter();
  const std::vector<int> LeftToRight{25, 140, 235, 5, 330, 425};
  const int W = P->GetWidth();
  const std::vector<int> Mirrored{W - 110 - 25, W - 90 - 140, W - 90 - 235, W - 14 - 5, W - 90 - 330,
                                  W - P->GetMatchCase()->GetWidth() - 425};
  struct Case {
    const char* Name;
    std::function<void()> TurnRightToLeft;
  };
  // Each case ends by turning the grid back to left to right, so the next case starts from the
  // plain layout.
  const Case Cases[] = {
      {"while the bar shows", [this] { G->SetBiDiMode(bdRightToLeft); }},
      {"before the bar shows",
       [this, F] {
         F->SetVisible(false);
         PumpUntilIdle();
         G->SetBiDiMode(bdRightToLeft);
         F->SetVisible(true);
       }},
  };
  for (const Case& C : Cases) {
    SCOPED_TRACE(C.Name);
    C.TurnRightToLeft();
    PumpUntilIdle();
    EXPECT_EQ(P->GetBiDiMode(), bdRightToLeft);
    EXPECT_EQ(Lefts(), Mirrored);
    G->SetBiDiMode(bdLeftToRight);
    PumpUntilIdle();
    EXPECT_EQ(Lefts(), LeftToRight);
  }
}

// Turning the grid remakes the bar's windows: the typed text stays, with the
// buttons it enabled, and a mirrored button answers where it stands.
TEST_F(SearchPanel, TheSearchTextOutlivesAReadingOrderChange) {
  // Typing enables the forward button. The click lands at +45, +10 inside the 90-wide button at
  // its mirrored place, converted from panel client to screen points.
  Type("ab");
  G->SetBiDiMode(bdRightToLeft);
  PumpUntilIdle();
  EXPECT_EQ(P->GetEdit()->GetText(), "ab");
  TDidAvovButton* B = P->GetForwardButton();
  EXPECT_TRUE(B->GetEnabled());
  TestClick(ClientPointToScreen(P->Handle(), B->GetLeft() + 45, B->GetTop() + 10));
  PumpUntilIdle();
  EXPECT_EQ(Notes, (Lines{"forward"}));
}

// Mirrored places are measured from the bar's right edge, so a right-to-left
// bar follows a change of the grid's width.
TEST_F(SearchPanel, ARightToLeftBarFollowsTheGridsWidth) {
  // W is read again after each SetBounds. The bar stays as wide as the grid's client area, and
  // mirrored places follow that width.
  G->SetBiDiMode(bdRightToLeft);
  for (int Width : {560, 620}) {
    SCOPED_TRACE(Width);
    G->SetBounds(0, 0, Width, 300);
    PumpUntilIdle();
    const int W = P->GetWidth();
    EXPECT_EQ(W, G->GetClientWidth());
    EXPECT_EQ(P->GetEdit()->GetLeft(), W - 110 - 25);
    EXPECT_EQ(P->GetMatchCase()->GetLeft(), W - P->GetMatchCase()->GetWidth() - 425);
  }
}

// Return and line feed reach a key-press handler of the edit before they
// are swallowed.
TEST_F(SearchPanel, LineBreakCharactersReachTheKeyPressHandler) {
  std::vector<int> Keys;
  // Keys are stored as ints; 10 is the line-feed character typed below.
  P->GetEdit()->OnKeyPress = [&](TObject*, char16_t& Key) { Keys.push_back(Key); };
  Type("a");
  TestTypeText("\n");
  PumpUntilIdle();
  EXPECT_EQ(P->GetEdit()->GetText(), "a");
  EXPECT_NE(std::find(Keys.begin(), Keys.end(), 10), Keys.end());
}

TEST_F(SearchPanel, FooterHandlersFindAndHighlight) {
  // Forward clicks are routed to the grid's own SearchForward. Text that matches no cell turns the
  // edit red; matching text restores clWindow, and the first hit (2,1) becomes the current cell.
  // Return then moves the hit to (2,2).
  P->OnForwardClick = [this](TObject* S) { G->SearchForward(S); };
  Lines Actions;
  G->OnSearchFooterAction = [&](TObject*, const AnsiString& V, int C, int R, TSearchAction A) {
    Actions.push_back(V + " " + std::to_string(C) + "," + std::to_string(R) + " " + std::to_string(A));
  };
  Type("zz");
  EXPECT_EQ(P->GetEdit()->GetColor(), clRed);
  TestKeyPress(VK_BACK);
  TestKeyPress(VK_BACK);
  Type("c2");
  EXPECT_EQ(P->GetEdit()->GetColor(), clWindow);
  EXPECT_EQ(G->GetLastHit(), TPoint(2, 1));
  EXPECT_EQ(G->GetCol(), 2);
  EXPECT_EQ(G->GetRow(), 1);
  TestKeyPress(VK_RETURN);
  PumpUntilIdle();
  EXPECT_EQ(G->GetLastHit(), TPoint(2, 2));
  EXPECT_EQ(Actions.back(), "c2 2,2 2");

  // Highlight on and off through the button.
  TDidAvovButton* H = P->GetHighlightButton();
  // Each click toggles the button's down state. While it is down, only the matching cell gets its
  // match wrapped in <hi> tags; the cell in column 1 stays plain.
  auto ClickHighlight = [&] {
    TestClick(ClientPointToScreen(P->Handle(), H->GetLeft() + 40, H->GetTop() + 10));
    PumpUntilIdle();
  };
  ClickHighlight();
  ASSERT_TRUE(H->GetDown());
  EXPECT_EQ(G->GetGridCell(2, 3), "r3<hi>c2</hi>");
  EXPECT_EQ(G->GetGridCell(1, 3), "r3c1");
  ClickHighlight();
  EXPECT_FALSE(H->GetDown());
  EXPECT_EQ(G->GetGridCell(2, 3), "r3c2");

  // Close hides the footer.
  int Closed = 0;
  G->OnSearchFooterClose = [&](TObject*) { ++Closed; };
  // SearchExit calls OnSearchFooterClose exactly once and hides the footer.
  G->SearchExit(P);
  EXPECT_EQ(Closed, 1);
  EXPECT_FALSE(G->GetSearchFooter()->GetVisible());
}

TEST_F(SearchPanel, FindNextWithAnEmptyEditFindsNothing) {
  // AutoSearch is off, so typing starts no search. Two clicks with an empty edit each leave the
  // last hit at (-1,-1) and the current cell at (2,3).
  G->GetSearchFooter()->AutoSearch = false;
  G->SetCol(2);
  G->SetRow(3);
  for (int Click = 0; Click < 2; ++Click) {
    G->SearchForward(P);
    EXPECT_EQ(G->GetLastHit(), TPoint(-1, -1));
    EXPECT_EQ(G->GetCol(), 2);
    EXPECT_EQ(G->GetRow(), 3);
  }
}

TEST_F(SearchPanel, RemovingRowsRepaintsTheBar) {
  // GetUpdateRect with a null rectangle only reports whether the panel has an invalid region: none
  // before RemoveRows, one after it.
  ASSERT_FALSE(GetUpdateRect(P->Handle(), nullptr, FALSE));
  G->RemoveRows(2, 1);
  EXPECT_TRUE(GetUpdateRect(P->Handle(), nullptr, FALSE));
}

// With "c3" the first backward hit is (3,5) in the last row, then (3,4). New text "c1" gives
// (1,5), back in the last row rather than above (3,4).
TEST_F(SearchPanel, SearchBackwardWalksUp) {
  G->GetSearchFooter()->AutoSearch = false;
  P->GetEdit()->SetText("c3");
  G->SearchBackward(P);
  EXPECT_EQ(G->GetLastHit(), TPoint(3, 5));
  G->SearchBackward(P);
  EXPECT_EQ(G->GetLastHit(), TPoint(3, 4));
  P->GetEdit()->SetText("c1");
  G->SearchBackward(P);
  EXPECT_EQ(G->GetLastHit(), TPoint(1, 5));
}

// Builds on the search panel fixture. The list gets three items, is placed at 10,10 with a size of
// 100 by 120, and is shown and focused so key presses reach it; OnSelect logs each chosen index.
class DropList : public SearchPanel {
protected:
  void SetUp() override {
    SearchPanel::SetUp();
    L = G->GetDropList();
    L->OnSelect = [this](TObject*, int Index) { Picks.push_back(Index); };
    L->GetItems()->Add("one");
    L->GetItems()->Add("two");
    L->GetItems()->Add("three");
    L->SetBounds(10, 10, 100, 120);
    L->Show();
    L->SetFocus();
    PumpUntilIdle();
  }
  TDropList* L = nullptr;
  std::vector<int> Picks;
};

// Arrow keys move the index from 0 to 2 without reporting anything. Return hides the list and
// reports 2 once.
TEST_F(DropList, KeysMoveAndReturnChooses) {
  L->SetItemIndex(0);
  TestKeyPress(VK_DOWN);
  TestKeyPress(VK_DOWN);
  PumpUntilIdle();
  EXPECT_TRUE(L->GetVisible());
  EXPECT_EQ(L->GetItemIndex(), 2);
  EXPECT_TRUE(Picks.empty());
  TestKeyPress(VK_RETURN);
  PumpUntilIdle();
  EXPECT_FALSE(L->GetVisible());
  EXPECT_EQ(Picks, (std::vector<int>{2}));
}

TEST_F(DropList, ReleaseOnEmptyAreaStillReports) {
  // A click at y 110 in the 120-high list still hides it and reports whatever ItemIndex then
  // holds.
  TestClick(ClientPointToScreen(L->Handle(), 50, 110));
  PumpUntilIdle();
  EXPECT_FALSE(L->GetVisible());
  ASSERT_EQ(Picks.size(), 1u);
  EXPECT_EQ(Picks[0], L->GetItemIndex());
}

TEST_F(DropList, ChoiceReachesTheGridFilter) {
  // Index 1 picks the second filter entry, "r5*". After filtering, RowCount is 2 and row 1 holds
  // r5c1. GetFilter(1) must be true before the choice.
  L->OnSelect = [this](TObject* S, int Index) { G->FilterSelect(S, Index); };
  G->OnGetColumnFilter = [](TObject*, int, TStrings* F) {
    F->Add("first=r1*");
    F->Add("r5*");
  };
  ASSERT_TRUE(G->GetFilter(1));
  G->SetDropDownCol(1);
  L->SetItemIndex(1);
  TestKeyPress(VK_RETURN);
  PumpUntilIdle();
  EXPECT_EQ(G->GetRowCount(), 2);
  EXPECT_EQ(G->GetGridCell(1, 1), "r5c1");
}

}  // namespace
