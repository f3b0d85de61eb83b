// The floating footer panel: template replacement, mirroring, the hint and
// click columns, the column preview following the current row and the top
// border line.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "grid/footerpanel.h"
#include "grid/picturecontainer.h"
#include "grid/viduzozezuvodu.h"
#include "platform/forms/forms.h"
#include "platform/windows/winkernel_testing.h"
#include "tests/grid/paint_recording.h"

namespace {

struct TRecordingGrid : VIduZozezuVodu {
  using VIduZozezuVodu::VIduZozezuVodu;
  std::vector<TPoint> Panel;  // cells painted onto the footer panel
  std::vector<TRect> PanelRects;  // and their rectangles
  void DrawGridCell(TCanvas* C, int ACol, int ARow, TRect R, TGridDrawState S) override {
    if (DrawingToSeparateCanvas) {
      Panel.push_back(TPoint(ACol, ARow));
      PanelRects.push_back(R);
    }
    VIduZozezuVodu::DrawGridCell(C, ACol, ARow, R, S);
  }
};

struct FooterFixture : ::testing::Test {
  std::unique_ptr<TForm> Form = std::make_unique<TForm>(nullptr);
  TRecordingGrid* G = new TRecordingGrid(Form.get());
  TFooterPanel* P = nullptr;
  void SetUp() override {
    Form->SetBounds(0, 0, 500, 400);
    G->SetParent(Form.get());
    G->SetBounds(0, 0, 400, 300);
    G->SetColCount(4);
    G->SetRowCount(6);
    for (int c = 0; c < 4; ++c)
      for (int r = 0; r < 6; ++r) G->SetCells(c, r, std::to_string(c) + ":" + std::to_string(r));
    P = G->GetFooterPanel();
    Form->Show();
    PumpUntilIdle();
  }
  std::vector<TGdiCall> PaintPanel() { return RecordPaint(P); }
};

}  // namespace

TEST_F(FooterFixture, HTMLColReplaceTable) {
  G->SetRow(2);
  struct TCase {
    const char* Template;
    const char* Result;
  } Cases[] = {
      {"a<#1>b", "a1:2b"},
      {"<#2><#3>", "2:23:2"},
      {"<#x>y", "y"},        // not a number: nothing in its place
      {"<#$1>|<#0x1>|<# 1>", "||"},  // decimal only: no hex prefix, no blank
      {"<#01>", "1:2"},
      {"<#9>|<#-1>", "|"},   // outside the grid: nothing
      {"pre <#1", "pre <#1"},  // no closing ">": kept as text
      {"<#1> and <#", "1:2 and <#"},
      {"", ""},
      {"plain", "plain"},
  };
  for (const TCase& C : Cases) EXPECT_EQ(P->HTMLColReplace(C.Template), C.Result) << C.Template;
}

TEST_F(FooterFixture, RTLCoordMirrorsAroundTheClientWidth) {
  int W = P->GetClientWidth();
  TRect R(10, 1, 50, 20);
  TRect M = P->RTLCoord(true, R);
  EXPECT_EQ(M.left, W - 10);
  EXPECT_EQ(M.right, W - 50);
  EXPECT_EQ(M.top, 1);
  TRect Same = P->RTLCoord(false, R);
  EXPECT_EQ(Same.left, 10);
  EXPECT_EQ(Same.right, 50);
}

TEST_F(FooterFixture, AWrongOwnerRaisesInvalidCast) {
  TForm Other(nullptr);
  EXPECT_THROW(TFooterPanel Bad(&Other), EInvalidCast);
}

TEST_F(FooterFixture, HintNamesTheColumnUnderTheMouse) {
  std::vector<std::pair<int, int>> Asked;
  G->OnGridHint = [&](TObject*, int R, int C, AnsiString& H) {
    Asked.push_back({R, C});
    H = "col " + std::to_string(C);
  };
  auto Show = [&](int X) {
    THintInfo Info;
    Info.CursorPos = TPoint(X, 5);
    LRESULT Res = P->Perform(CM_HINTSHOW, 0, reinterpret_cast<LPARAM>(&Info));
    return std::make_pair(Res, Info.HintStr);
  };
  P->SetShowHint(true);
  auto [Res, Text] = Show(10);
  EXPECT_EQ(Res, 0);
  EXPECT_EQ(Text, "col 0");
  EXPECT_EQ(P->GetLastHintColumn(), 0);
  Show(G->GetColWidths(0) + 10);
  EXPECT_EQ(P->GetLastHintColumn(), 1);
  Show(3000);  // beyond the last column
  EXPECT_EQ(P->GetLastHintColumn(), -1);
  ASSERT_EQ(Asked.size(), 2u);
  EXPECT_EQ(Asked[0], std::make_pair(5, 0));
  P->SetShowHint(false);
  EXPECT_EQ(Show(10).first, 1);
  EXPECT_EQ(P->GetLastHintColumn(), -1);
}

// Scrolled sideways, the columns after the fixed ones are counted from
// LeftCol: the hint names the column that is under the mouse.
TEST_F(FooterFixture, HintColumnCountsFromTheLeftColumn) {
  G->SetColCount(12);
  G->SetLeftCol(4);
  ASSERT_EQ(G->GetLeftCol(), 4);
  std::vector<int> Asked;
  G->OnGridHint = [&](TObject*, int, int C, AnsiString&) { Asked.push_back(C); };
  P->SetShowHint(true);
  const int W0 = G->GetColWidths(0);
  const struct {
    int X, Col;
  } Cases[] = {{10, 0}, {W0 + 10, 4}, {W0 + G->GetColWidths(4) + 10, 5}};
  for (const auto& c : Cases) {
    THintInfo Info;
    Info.CursorPos = TPoint(c.X, 5);
    P->Perform(CM_HINTSHOW, 0, reinterpret_cast<LPARAM>(&Info));
    EXPECT_EQ(P->GetLastHintColumn(), c.Col) << c.X;
    ASSERT_FALSE(Asked.empty());
    EXPECT_EQ(Asked.back(), c.Col) << c.X;
  }
}

TEST_F(FooterFixture, ColumnPreviewFollowsTheCurrentRow) {
  TFloatingFooter* F = G->GetFloatingFooter();
  F->SetFooterStyle(fsColumnPreview);
  F->SetColumn(2);
  F->SetVisible(true);
  PumpUntilIdle();
  ASSERT_TRUE(P->GetVisible());
  EXPECT_EQ(P->GetHeight(), F->GetHeight() - 1);
  G->Panel.clear();
  G->FocusCell(1, 3);
  PumpUntilIdle();
  ASSERT_FALSE(G->Panel.empty());
  EXPECT_EQ(G->Panel.back().x, 2);
  EXPECT_EQ(G->Panel.back().y, 3);
  F->SetVisible(false);
  EXPECT_FALSE(P->GetVisible());
}

// The custom template is drawn with the grid's picture container and
// picture cache, so pictures named in it show.
TEST_F(FooterFixture, CustomPreviewShowsThePicturesOfTheTemplate) {
  TPictureContainer Box;
  {
    TBitmap Red;
    Red.SetSize(8, 8);
    Red.GetCanvas()->GetBrush()->SetColor(clRed);
    Red.GetCanvas()->FillRect(TRect(0, 0, 8, 8));
    TMemoryStream M;
    Red.SaveToStream(&M);
    M.SetPosition(0);
    Box.AddPicture("dot")->LoadFromStream(&M);
  }
  G->SetPictureContainer(&Box);
  TFloatingFooter* F = G->GetFloatingFooter();
  F->SetFooterStyle(fsCustomPreview);
  F->SetCustomTemplate("<#1> <IMG SRC=\"dot\">");
  F->SetVisible(true);
  PumpUntilIdle();
  ASSERT_GT(P->GetHeight(), 8);
  TBitmap Shot;
  Shot.SetSize(P->GetWidth(), P->GetHeight());
  P->PaintTo(Shot.GetCanvas(), 0, 0);
  int Red = 0;
  for (int y = 0; y < P->GetHeight(); ++y)
    for (int x = 0; x < P->GetWidth(); ++x) Red += Shot.GetCanvas()->GetPixels(x, y) == clRed;
  EXPECT_EQ(Red, 64);
  G->SetPictureContainer(nullptr);
}

// The custom template wraps its words unless the grid sizes its texts on one
// line (EnhTextSize): then a text too long ends in an ellipsis.
TEST_F(FooterFixture, CustomPreviewWrapsUnlessTextsAreSizedOnOneLine) {
  TFloatingFooter* F = G->GetFloatingFooter();
  F->SetFooterStyle(fsCustomPreview);
  F->SetCustomTemplate("<#1> and some words after it");
  F->SetVisible(true);
  PumpUntilIdle();
  for (bool OneLine : {false, true}) {
    G->SetEnhTextSize(OneLine);
    int Drawn = 0;
    for (const TGdiCall& C : PaintPanel())
      if (C.Func == "DrawText" && !(C.Flags & DT_CALCRECT)) {
        ++Drawn;
        EXPECT_EQ((C.Flags & DT_END_ELLIPSIS) != 0, OneLine) << C.Text;
      }
    EXPECT_GT(Drawn, 0) << OneLine;
  }
}

TEST_F(FooterFixture, BorderColorDrawsTheTopLineOnly) {
  TFloatingFooter* F = G->GetFloatingFooter();
  F->SetVisible(true);
  PumpUntilIdle();
  const COLORREF Red = RGB(255, 0, 0);
  auto RedTopLines = [&] {
    int N = 0;
    for (const TGdiCall& C : PaintPanel())
      if (C.Func == "LineTo" && C.PenColor == Red) {
        EXPECT_EQ(C.Rect.top, 0);
        EXPECT_EQ(C.Rect.bottom, 0);
        ++N;
      }
    return N;
  };
  EXPECT_EQ(RedTopLines(), 0);
  F->SetBorderColor(clRed);
  EXPECT_EQ(RedTopLines(), 1);
}

// The white line at each column's left edge and the cells starting one
// pixel right of it belong to the soft, zyt, XP and Vista looks when they
// are not flat.
TEST_F(FooterFixture, LastRowSeparatorsFollowLookAndFlat) {
  G->GetFloatingFooter()->SetVisible(true);
  PumpUntilIdle();
  const struct {
    TGridLook Look;
    bool Flat, Lit;
  } Cases[] = {{glXP, false, true}, {glXP, true, false}, {glVista, false, true}, {glSoft, true, false},
               {glStandard, false, false}};
  const COLORREF White = RGB(255, 255, 255);
  const int W0 = G->GetColWidths(0);
  for (const auto& c : Cases) {
    SCOPED_TRACE(testing::Message() << "look " << c.Look << " flat " << c.Flat);
    G->SetLook(c.Look);
    G->SetFlat(c.Flat);
    G->PanelRects.clear();
    bool Separator = false;
    for (const TGdiCall& Call : PaintPanel())
      Separator |= Call.Func == "LineTo" && Call.PenColor == White && Call.Rect.left == W0 &&
                   Call.Rect.right == W0 && Call.Rect.top == 0 && Call.Rect.bottom == P->GetClientHeight();
    EXPECT_EQ(Separator, c.Lit);
    ASSERT_GE(G->PanelRects.size(), 2u);
    EXPECT_EQ(G->PanelRects[1].left, W0 + (c.Lit ? 1 : 0));  // the first normal column
  }
}

TEST_F(FooterFixture, ClickReportsTheLastRowAndTheColumnCountToX) {
  G->GetFloatingFooter()->SetVisible(true);
  PumpUntilIdle();
  std::vector<std::pair<int, int>> Clicks;
  int Plain = 0;
  G->OnClick = [&](TObject* S) {
    EXPECT_EQ(S, G);
    ++Plain;
  };
  G->OnClickCell = [&](TObject*, int R, int C) { Clicks.push_back({R, C}); };
  TestClick(ClientPointToScreen(P->Handle(), G->GetColWidths(0) + 6, 3));
  PumpUntilIdle();
  EXPECT_EQ(Plain, 1);
  ASSERT_EQ(Clicks.size(), 1u);
  EXPECT_EQ(Clicks[0], std::make_pair(G->GetRowCount() - 1, 2));
}

// A hint shown for one column is cancelled when the mouse reaches another;
// the column follows the mouse and leaving the panel forgets it.
TEST_F(FooterFixture, HintColumnFollowsTheMouseUntilItLeaves) {
  G->GetFloatingFooter()->SetVisible(true);
  PumpUntilIdle();
  P->SetShowHint(true);
  auto Hint = [&](int X) {
    THintInfo Info;
    Info.CursorPos = TPoint(X, 5);
    P->Perform(CM_HINTSHOW, 0, reinterpret_cast<LPARAM>(&Info));
  };
  auto Move = [&](int X) { P->Perform(WM_MOUSEMOVE, 0, MAKELPARAM(X, 5)); };
  const int W0 = G->GetColWidths(0);
  Hint(10);
  ASSERT_EQ(P->GetLastHintColumn(), 0);
  Move(20);  // same column
  EXPECT_EQ(P->GetLastHintColumn(), 0);
  Move(W0 + 10);
  EXPECT_EQ(P->GetLastHintColumn(), 1);
  Move(3000);  // past the last column
  EXPECT_EQ(P->GetLastHintColumn(), -1);
  Move(10);  // no hint showing: nothing to follow
  EXPECT_EQ(P->GetLastHintColumn(), -1);
  Hint(W0 + 10);
  ASSERT_EQ(P->GetLastHintColumn(), 1);
  P->Perform(CM_MOUSELEAVE, 0, 0);
  EXPECT_EQ(P->GetLastHintColumn(), -1);
}

TEST(FooterPanelWindow, CreatedEventNamesTheGrid) {
  TForm Form(nullptr);
  Form.SetBounds(0, 0, 300, 200);
  auto* G = new VIduZozezuVodu(&Form);
  std::vector<TObject*> Senders;
  G->OnCreatedFloatingFooter = [&](TObject* S) { Senders.push_back(S); };
  G->SetParent(&Form);
  Form.Show();
  PumpUntilIdle();
  ASSERT_TRUE(G->GetFooterPanel()->HandleAllocated());
  EXPECT_EQ(Senders, std::vector<TObject*>{G});
  EXPECT_EQ(G->GetFooterPanel()->GetHeight(), 0);  // hidden footer
}

// Each normal column of the last row asks for its colour by real column,
// with a brush preset to clNone, and a colour given fills the cell.
TEST_F(FooterFixture, LastRowAsksTheCellColourByRealColumn) {
  G->HideColumn(1);  // display columns 1 and 2 are real 2 and 3
  G->GetFloatingFooter()->SetVisible(true);
  PumpUntilIdle();
  std::vector<std::pair<int, int>> Asked;
  G->OnGetCellColor = [&](TObject*, int R, int C, TGridDrawState S, TBrush* B, TFont*) {
    if (!G->DrawingToSeparateCanvas || B->GetColor() != clNone) return;
    EXPECT_NE(S & gdFixed, 0u);
    Asked.push_back({R, C});
    if (C == 3) B->SetColor(clYellow);
  };
  bool Filled = false;
  const int Left = G->GetColWidths(0) + G->GetColWidths(2);  // display column 2
  for (const TGdiCall& C : PaintPanel())
    Filled |= C.Func == "FillRect" && C.BrushColor == RGB(255, 255, 0) && C.Rect.left >= Left &&
              C.Rect.left <= Left + 1;
  EXPECT_EQ(Asked, (std::vector<std::pair<int, int>>{{5, 2}, {5, 3}}));
  EXPECT_TRUE(Filled);
}
