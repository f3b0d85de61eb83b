// The cell renderer on a shown grid: fixed-cell looks with hover and press,
// edges, borders, tree lines, the row marks, user drawing events and the
// focus rectangle, probed on the painted pixels or the recorded calls.
#include <gtest/gtest.h>

#include <algorithm>
#include <string_view>
#include <utility>
#include <vector>

#include "grid/viduzozezuvodu.h"
#include "grid/zytxpvs.h"
#include "platform/forms/forms.h"
#include "platform/graphics/gdi.h"
#include "platform/rtl/sysutils.h"
#include "platform/windows/winkernel_testing.h"
#include "platform/windows/winuser.h"

namespace {

class TPaintGrid : public VIduZozezuVodu {
public:
  using VIduZozezuVodu::VIduZozezuVodu;
  // One cell painted outside a paint cycle, as the paint loop would.
  void PaintCellNow(int ACol, int ARow, TGridDrawState AState = 0) {
    DrawCell(ACol, ARow, CellRect(ACol, ARow), AState);
  }
};

class RenderPaint : public ::testing::Test {
protected:
  void SetUp() override {
    TestResetKernel();
    Form = new TForm(nullptr);
    Form->SetBounds(0, 0, 500, 300);
    G = new TPaintGrid(Form);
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
  void Repaint() {
    G->Invalidate();
    PumpUntilIdle();
    Shot.SetSize(0, 0);
    SnapshotControl(G, &Shot);
  }
  // The snapshot holds the whole window: client pixels lie past the frame.
  TColor Px(int X, int Y) {
    RECT w{};
    GetWindowRect(G->Handle(), &w);
    const POINT o = ClientPointToScreen(G->Handle(), 0, 0);
    return Shot.Canvas()->GetPixels(X + o.x - w.left, Y + o.y - w.top);
  }
  // The calls of painting one cell directly.
  std::vector<TGdiCall> Record(int ACol, int ARow, TGridDrawState AState = 0) {
    HDC dc = G->Canvas()->GetHandle();
    GdiStartRecording(dc);
    GdiClearRecording(dc);
    G->PaintCellNow(ACol, ARow, AState);
    auto calls = GdiRecordedCalls(dc);
    GdiStopRecording(dc);
    return calls;
  }
  static int Count(const std::vector<TGdiCall>& Calls, const char* Func) {
    int n = 0;
    for (const TGdiCall& c : Calls) n += c.Func == Func;
    return n;
  }
  TForm* Form = nullptr;
  TPaintGrid* G = nullptr;
  TBitmap Shot;
};

TEST_F(RenderPaint, ModifiedMarkAtTheRightOfColumnZero) {
  G->SetLook(glStandard);
  G->GetShowModified()->Enabled = true;
  G->GetShowModified()->SetColor(clRed);
  G->SetRowModified(3, true);
  Repaint();
  const TRect c = G->CellRect(0, 3);
  const int y = (c.top + c.bottom) / 2;
  EXPECT_EQ(Px(c.right - 3, y), ColorToRGB(clRed));
  EXPECT_NE(Px(c.right - 7, y), ColorToRGB(clRed));
  const TRect other = G->CellRect(0, 4);
  EXPECT_NE(Px(other.right - 3, (other.top + other.bottom) / 2), ColorToRGB(clRed));
}

TEST_F(RenderPaint, FocusRectangleOnlyWhereAsked) {
  G->SetFocus();
  G->SetCol(2);
  G->SetRow(2);
  PumpUntilIdle();
  ASSERT_TRUE(G->Focused());
  auto calls = Record(2, 2, gdFocused | gdSelected);
  ASSERT_EQ(Count(calls, "DrawFocusRect"), 1);
  const TRect c = G->CellRect(2, 2);
  for (const TGdiCall& k : calls)
    if (k.Func == "DrawFocusRect") {
      // The content rectangle: the grid line width in, less one at right and bottom.
      EXPECT_EQ(k.Rect.left, c.left + 1);
      EXPECT_EQ(k.Rect.top, c.top + 1);
      EXPECT_EQ(k.Rect.right, c.right - 2);
      EXPECT_EQ(k.Rect.bottom, c.bottom - 2);
    }
  EXPECT_EQ(Count(Record(3, 2), "DrawFocusRect"), 0);
  G->SetHideFocusRect(true);
  EXPECT_EQ(Count(Record(2, 2, gdFocused), "DrawFocusRect"), 0);
  G->SetHideFocusRect(false);
  G->SetOptions(G->GetOptions() | goRowSelect);
  EXPECT_EQ(Count(Record(2, 2, gdFocused), "DrawFocusRect"), 0);
}

TEST_F(RenderPaint, RowIndicatorInTheCurrentRow) {
  G->SetLook(glStandard);
  TBitmap ind;
  ind.SetSize(8, 6);
  ind.Canvas()->GetBrush()->SetColor(clBlue);
  ind.Canvas()->FillRect(TRect(0, 0, 8, 6));
  ind.Canvas()->SetPixels(0, 0, clWhite);  // the transparent colour
  G->SetRowIndicator(&ind);
  G->SetVAlignment(vtaBottom);
  G->SetRow(3);
  Repaint();
  const TRect c = G->CellRect(0, 3);
  const int bottom = c.bottom - 2;  // the content rectangle of a fixed cell
  EXPECT_EQ(Px(c.left + 4, bottom - 3), ColorToRGB(clBlue));
  EXPECT_EQ(Px(c.left + 2, bottom - 6), ColorToRGB(G->GetFixedColor()));  // transparent corner
  EXPECT_NE(Px(c.left + 4, c.top + 2), ColorToRGB(clBlue));
  const TRect o = G->CellRect(0, 4);
  EXPECT_NE(Px(o.left + 4, o.bottom - 5), ColorToRGB(clBlue));
}

TEST_F(RenderPaint, NodeRowsReserveRoomByLevel) {
  G->AddNode(1, 4);
  G->AddNode(2, 2);
  EXPECT_EQ(G->NodeGraphicWidth(1), 16);
  EXPECT_EQ(G->NodeGraphicWidth(2), 28);
}

TEST_F(RenderPaint, VistaHeadersHaveWhiteSidesXPNone) {
  const TRect c = G->CellRect(2, 0);
  const int y = c.bottom - 5;
  G->SetLook(glVista);
  Repaint();
  EXPECT_EQ(Px(c.left, y), 0xFFFFFF);
  EXPECT_EQ(Px(c.right - 2, y), 0xFFFFFF);
  EXPECT_NE(Px(c.left + 5, y), 0xFFFFFF);
  // The XP look has its white light at the left edge, but no side line at the right.
  G->SetLook(glXP);
  Repaint();
  EXPECT_NE(Px(c.right - 2, y), 0xFFFFFF);
}

// Cell text goes over the background the cell painted: painting a cell with
// and without its text differs only in pixels of the text colour. Fixed cells
// of a gradient look, a normal cell with a gradient of its own and a row
// number are the cases that showed a flat box behind the text.
TEST_F(RenderPaint, CellTextLeavesTheBackgroundAsPainted) {
  G->SetLook(glXP);
  G->GetFont()->SetColor(clBlack);
  G->GetFixedFont()->SetColor(clBlack);
  G->SetColors(2, 3, clLime);
  G->SetColorsTo(2, 3, static_cast<TColor>(16575452));
  struct Case {
    int Col, Row;
    const char* Text;
  };
  const Case Cases[] = {{2, 0, "Сентябрь"}, {0, 3, "00-01"}, {2, 3, "256"}};
  for (const Case& K : Cases) {
    SCOPED_TRACE(K.Text);
    const TRect c = G->CellRect(K.Col, K.Row);
    G->SetCells(K.Col, K.Row, "");
    Repaint();
    std::vector<TColor> Bare;
    for (int y = c.top; y < c.bottom; ++y)
      for (int x = c.left; x < c.right; ++x) Bare.push_back(Px(x, y));
    G->SetCells(K.Col, K.Row, K.Text);
    Repaint();
    // Text only darkens the background towards its black (its glyphs'
    // antialiased edges blend the two); it paints nothing of its own.
    int Ink = 0, Other = 0;
    std::size_t I = 0;
    for (int y = c.top; y < c.bottom; ++y)
      for (int x = c.left; x < c.right; ++x, ++I) {
        const COLORREF P = ColorToRGB(Px(x, y)), B = ColorToRGB(Bare[I]);
        if (P == B) continue;
        const bool blend = GetRValue(P) <= GetRValue(B) && GetGValue(P) <= GetGValue(B) && GetBValue(P) <= GetBValue(B);
        Ink += 2 * (GetRValue(P) + GetGValue(P) + GetBValue(P)) < GetRValue(B) + GetGValue(B) + GetBValue(B);
        Other += !blend;
      }
    EXPECT_GT(Ink, 0);
    EXPECT_EQ(Other, 0);
  }
}

class RenderHover : public RenderPaint {
protected:
  void SetUp() override {
    RenderPaint::SetUp();
    G->SetLook(glOffice2007);
    G->SetHoverFixedCells(hfFixedRows);
    G->GetHoverGradient() = {0x0000C0, 0x0000C0, 0x0000C0, 0x0000C0, 0x00C000};
    G->GetDownGradient() = {0xC00000, 0xC00000, 0xC00000, 0xC00000, 0x00C0C0};
    C = G->CellRect(2, 0);
    Mid = (C.top + C.bottom) / 2;
  }
  TRect C;
  int Mid = 0;
};

TEST_F(RenderHover, HoverAndPressedSets) {
  Repaint();
  const TColor resting = Px(C.left + 5, Mid);
  G->FixedHover().Cell = TPoint(2, 0);
  Repaint();
  EXPECT_EQ(Px(C.left + 5, Mid), 0x0000C0);
  EXPECT_EQ(Px(C.left, Mid), 0x00C000);  // the frame in the border colour
  const TRect n = G->CellRect(3, 0);
  EXPECT_EQ(Px(n.left + 5, Mid), resting);  // the neighbour rests
  G->FixedHover().Pressed = true;
  Repaint();
  EXPECT_EQ(Px(C.left + 5, Mid), 0xC00000);
  EXPECT_EQ(Px(C.left, Mid), 0x00C0C0);
  // Only header cells the setting names light up.
  G->SetHoverFixedCells(hfFixedColumns);
  Repaint();
  EXPECT_EQ(Px(C.left + 5, Mid), resting);
}

TEST_F(RenderHover, DropDownPartPressedAlone) {
  G->GetControlLook()->FixedDropDownButton = true;
  G->FixedHover().Cell = TPoint(2, 0);
  Repaint();
  const int sep = C.right - 1 - 16;  // 16 pixels from the right of the content rectangle
  EXPECT_EQ(Px(sep, Mid + 6), 0x00C000);   // separator in the hover border colour
  EXPECT_EQ(Px(C.right - 1 - 8, C.top + 9), 0);  // the triangle below the mark
  G->FixedHover().Pressed = true;
  G->FixedHover().OnDropDown = true;
  Repaint();
  EXPECT_EQ(Px(C.right - 4, Mid + 6), 0xC00000);  // the drop-down part pressed
  EXPECT_EQ(Px(C.left + 5, Mid), 0x0000C0);       // the rest hovered
  EXPECT_EQ(Px(sep, Mid + 6), 0x00C0C0);          // separator in the pressed border colour
  G->FixedHover().OnDropDown = false;
  Repaint();
  EXPECT_EQ(Px(C.right - 4, Mid + 6), 0x0000C0);
  EXPECT_EQ(Px(C.left + 5, Mid), 0xC00000);
}

TEST_F(RenderPaint, BottomBorderAlone) {
  G->SetLook(glStandard);
  G->OnGetCellBorder = [](TObject*, int ARow, int ACol, TPen* Pen, TCellBorders& B) {
    if (ACol == 2 && ARow == 3) {
      B = cbBottom;
      Pen->SetColor(clRed);
    }
  };
  Repaint();
  const TRect c = G->CellRect(2, 3);
  const int x = (c.left + c.right) / 2, y = (c.top + c.bottom) / 2;
  const TColor red = ColorToRGB(clRed);
  EXPECT_EQ(Px(x, c.bottom - 2), red);
  int reds = 0;
  for (int yy = c.top; yy < c.bottom; ++yy) reds += Px(x, yy) == red;
  EXPECT_EQ(reds, 1);
  for (int xx = c.left; xx < c.right; ++xx) EXPECT_NE(Px(xx, y), red) << xx;
}

TEST_F(RenderPaint, BorderPensPerSide) {
  G->SetLook(glStandard);
  G->OnGetCellBorder = [](TObject*, int ARow, int ACol, TPen*, TCellBorders& B) {
    if (ACol == 2 && ARow == 3) B = cbLeft | cbTop | cbRight | cbBottom;
  };
  std::vector<TPoint> offered;
  G->OnGetCellBorderProp = [&](TObject*, int ARow, int ACol, TPen* L, TPen* T, TPen* R, TPen* Bt) {
    offered.push_back(TPoint(ACol, ARow));
    L->SetColor(0x0000F0);
    T->SetColor(0x00F000);
    R->SetColor(0xF00000);
    Bt->SetColor(0xF0F000);
  };
  Repaint();
  const TRect c = G->CellRect(2, 3);
  const int x = (c.left + c.right) / 2, y = (c.top + c.bottom) / 2;
  EXPECT_EQ(Px(c.left + 1, y), 0x0000F0);
  EXPECT_EQ(Px(c.right - 2, y), 0xF00000);
  EXPECT_EQ(Px(x, c.bottom - 3 + 1), 0xF0F000);
  // The pens are offered for every cell painted, bordered or not.
  auto Offered = [&](int ACol, int ARow) {
    return std::find(offered.begin(), offered.end(), TPoint(ACol, ARow)) != offered.end();
  };
  EXPECT_TRUE(Offered(2, 3));
  EXPECT_TRUE(Offered(1, 1));
  // A cell without borders draws none, whatever its pens.
  EXPECT_NE(Px(G->CellRect(1, 1).left + 1, (G->CellRect(1, 1).top + G->CellRect(1, 1).bottom) / 2), 0x0000F0);
}

TEST_F(RenderPaint, TreeLinesOfALevelTwoRow) {
  G->GetCellNode()->SetTreeColor(0x00A000);
  G->SetFixedCols(0);
  G->AddNode(1, 5);
  G->AddNode(2, 3);
  PumpUntilIdle();
  const int ind = G->GetCellNode()->GetNodeIndent();
  auto calls = Record(0, 3);  // a child of the inner node, level 2
  std::vector<int> verticals;
  for (const TGdiCall& k : calls)
    if (k.Func == "LineTo" && k.PenColor == 0x00A000 && k.Rect.left == k.Rect.right) verticals.push_back(k.Rect.left);
  const TRect c = G->CellRect(0, 3);
  const int x = c.left + 2 * ind + ind / 2 - ind + 2;
  ASSERT_EQ(verticals.size(), 3u);
  EXPECT_EQ(verticals[0], x);  // the row's own line inside the span
  EXPECT_EQ(verticals[1], x - ind);
  EXPECT_EQ(verticals[2], x - 2 * ind);
  // No tree without ShowTree.
  G->GetCellNode()->SetShowTree(false);
  int lines = 0;
  for (const TGdiCall& k : Record(0, 3)) lines += k.Func == "LineTo" && k.PenColor == 0x00A000;
  EXPECT_EQ(lines, 0);
}

TEST_F(RenderPaint, ClassicFixedCellsHaveABlackEdge) {
  const TRect c = G->CellRect(2, 0);
  const int y = (c.top + c.bottom) / 2;
  G->SetLook(glClassic);
  Repaint();
  EXPECT_EQ(Px(c.right - 1, y), 0);
  EXPECT_EQ(Px((c.left + c.right) / 2, c.bottom - 1), 0);
  G->SetLook(glStandard);
  Repaint();
  EXPECT_NE(Px(c.right - 1, y), 0);
}

TEST_F(RenderPaint, ListViewHeaderClassicFace) {
  G->SetLook(glListView);
  int faces = 0;
  for (const TGdiCall& k : Record(2, 0, gdFixed))
    faces += k.Func == "Rectangle" && k.PenColor == 0xFFFFFF && k.BrushColor == ColorToRGB(clBtnFace);
  EXPECT_EQ(faces, 1);
  int normal = 0;
  for (const TGdiCall& k : Record(2, 2))
    normal += k.Func == "Rectangle" && k.PenColor == 0xFFFFFF && k.BrushColor == ColorToRGB(clBtnFace);
  EXPECT_EQ(normal, 0);
}

// Themes on, with a "header" class whose drawing is recorded as (part,
// state); everything else keeps its classic look.
struct HeaderThemeFake {
  static inline std::vector<std::pair<int, int>> Drawn;
  decltype(zytxpvs::OpenThemeData) Open = zytxpvs::OpenThemeData;
  decltype(zytxpvs::DrawThemeBackground) Draw = zytxpvs::DrawThemeBackground;
  decltype(zytxpvs::CloseThemeData) Close = zytxpvs::CloseThemeData;
  HeaderThemeFake() {
    SetTestThemeActive(true, u"NormalColor");
    zytxpvs::OpenThemeData = [](HWND, LPCWSTR Cls) -> HTHEME {
      return std::u16string_view(Cls) == u"header" ? reinterpret_cast<HTHEME>(1) : nullptr;
    };
    zytxpvs::DrawThemeBackground = [](HTHEME, HDC, int Part, int State, const RECT*, const RECT*) -> HRESULT {
      Drawn.emplace_back(Part, State);
      return S_OK;
    };
    zytxpvs::CloseThemeData = [](HTHEME) -> HRESULT { return S_OK; };
  }
  ~HeaderThemeFake() {
    zytxpvs::OpenThemeData = Open;
    zytxpvs::DrawThemeBackground = Draw;
    zytxpvs::CloseThemeData = Close;
    SetTestThemeActive(false);
  }
};

// The themed list-view header follows the mouse by itself: hot under it,
// pressed while the left button is down, whatever HoverFixedCells says.
TEST_F(RenderPaint, ListViewHeaderHotAndPressedUnderTheMouse) {
  HeaderThemeFake Theme;
  G->RecreateWnd();
  PumpUntilIdle();
  ASSERT_TRUE(G->GetIsThemed());
  G->SetLook(glListView);
  ASSERT_EQ(G->GetHoverFixedCells(), hfNone);
  using P = std::pair<int, int>;
  auto Face = [&](int ACol) {
    HeaderThemeFake::Drawn.clear();
    Record(ACol, 0, gdFixed);
    return HeaderThemeFake::Drawn.empty() ? P{-1, -1} : HeaderThemeFake::Drawn.back();
  };
  EXPECT_EQ(Face(2), (P{3, 1}));
  const TRect c = G->CellRect(2, 0);
  const POINT Over = ClientPointToScreen(G->Handle(), (c.left + c.right) / 2, (c.top + c.bottom) / 2);
  TestMouseMove(Over);
  PumpUntilIdle();
  EXPECT_EQ(Face(2), (P{1, 2}));
  EXPECT_EQ(Face(3), (P{3, 1}));
  TestMouseDown(Over);
  PumpUntilIdle();
  EXPECT_EQ(Face(2), (P{1, 3}));
  TestMouseUp(Over);
  PumpUntilIdle();
  EXPECT_EQ(Face(2), (P{1, 2}));
  TestMouseMove(ClientPointToScreen(G->Handle(), 490, 290));  // off the grid
  PumpUntilIdle();
  EXPECT_EQ(Face(2), (P{3, 1}));
}

// A header the theme refuses to draw gets the classic face instead of nothing.
TEST_F(RenderPaint, ListViewHeaderClassicWhenTheThemeDrawsNothing) {
  HeaderThemeFake Theme;
  G->RecreateWnd();
  PumpUntilIdle();
  ASSERT_TRUE(G->GetIsThemed());
  G->SetLook(glListView);
  auto Faces = [&] {
    int faces = 0;
    for (const TGdiCall& k : Record(2, 0, gdFixed))
      faces += k.Func == "Rectangle" && k.PenColor == 0xFFFFFF && k.BrushColor == ColorToRGB(clBtnFace);
    return faces;
  };
  EXPECT_EQ(Faces(), 0);
  zytxpvs::DrawThemeBackground = [](HTHEME, HDC, int, int, const RECT*, const RECT*) -> HRESULT { return E_FAIL; };
  EXPECT_EQ(Faces(), 1);
}

TEST_F(RenderPaint, UserDrawingAfterTheCellWithItsRectangles) {
  G->SetLook(glStandard);
  G->HideColumn(1);
  std::vector<AnsiString> order;
  TRect drawRect, customRect;
  G->OnDrawCell = [&](TObject*, int ACol, int ARow, const TRect& R, TGridDrawState) {
    if (ARow != 3) return;
    order.push_back("draw" + IntToStr(ACol));
    drawRect = R;
  };
  G->OnCustomCellDraw = [&](TObject*, TCanvas* Canvas, int ACol, int ARow, TGridDrawState, const TRect& R,
                            bool Printing) {
    if (ARow != 3) return;
    EXPECT_EQ(Canvas, G->Canvas());
    EXPECT_FALSE(Printing);
    order.push_back("custom" + IntToStr(ACol));
    customRect = R;
  };
  G->PaintCellNow(1, 3);
  ASSERT_EQ(order, (std::vector<AnsiString>{"draw2", "custom2"}));
  const TRect c = G->CellRect(1, 3);
  EXPECT_EQ(customRect, c);
  EXPECT_EQ(drawRect, TRect(c.left + 1, c.top + 1, c.right - 1, c.bottom - 1));
}

TEST_F(RenderPaint, InCellScrollBarAtTheRightEdge) {
  G->SetLook(glStandard);
  G->SetColWidths(2, 90);
  for (int Row : {3, 4, 5}) {
    G->SetRowHeights(Row, 60);
    G->SetCells(2, Row, "abc");
  }
  G->AddScrollBar(2, 3, false);
  G->SetScrollProp(2, 3, TScrollProp{10, 40});
  G->SetScrollPosition(2, 3, 5);
  G->AddScrollBar(2, 4, false);
  G->SetScrollProp(2, 4, TScrollProp{50, 40});  // all of it shown
  const int W = VIduZozezuVodu::InCellScrollBarWidth;
  const TColor Back = ColorToRGB(G->GetColor());
  auto TextRect = [&](int Row) {
    RECT r{};
    for (const TGdiCall& c : Record(2, Row))
      if (c.Func == "DrawText" && c.Text == "abc") r = c.Rect;
    return r;
  };
  // Row 5 has no bar: the text's own place in the cell.
  const RECT Plain = TextRect(5);
  const int PlainTop = Plain.top - G->CellRect(2, 5).top;
  ASSERT_GT(Plain.right, 0);
  for (int Row : {3, 4}) {
    SCOPED_TRACE(Row);
    const TRect R = G->CellRect(2, Row);
    // The text stays left of the bar and moves up by the position.
    const RECT T = TextRect(Row);
    EXPECT_EQ(T.right, Plain.right - W);
    EXPECT_EQ(T.top - R.top, PlainTop - (Row == 3 ? 5 : 0));
    Repaint();
    // The bar's arrows and track fill the cell's right edge, top to bottom.
    int Bar = 0;
    for (int y = R.top; y < R.bottom; ++y) Bar += Px(R.right - W / 2, y) != Back;
    EXPECT_GE(Bar, R.Height() - 4);
    EXPECT_EQ(Px(R.right - W - 3, R.bottom - 3), Back);
  }
  // The live bar placed by the mouse is another control, left where it was.
  EXPECT_EQ(G->InCellScrollBar, nullptr);
}

// Always-visible combo and spin buttons take 16 pixels each from the
// right of a normal cell's text; the row indicator takes its width + 2
// from the left of column 0 in the current row.
TEST_F(RenderPaint, EditorButtonsAndRowIndicatorTakeRoomFromTheText) {
  G->SetLook(glStandard);
  for (int c = 0; c < 4; ++c) {
    G->SetCells(c, 3, "abc");
    G->SetAlignments(c, 3, taRightJustify);
  }
  auto TextRect = [&](int Col) {
    RECT r{};
    for (const TGdiCall& c : Record(Col, 3))
      if (c.Func == "DrawText" && c.Text == "abc") r = c.Rect;
    return r;
  };
  const int Plain = TextRect(2).right;
  ASSERT_GT(Plain, 0);
  G->OnHasComboBox = [](TObject*, int ACol, int, bool& V) { V = ACol == 2; };
  G->OnHasSpinEdit = [](TObject*, int ACol, int, bool& V) { V = ACol == 2; };
  G->GetControlLook()->SetDropDownAlwaysVisible(true);
  EXPECT_EQ(TextRect(2).right, Plain - 16);
  G->GetControlLook()->SetSpinButtonsAlwaysVisible(true);
  EXPECT_EQ(TextRect(2).right, Plain - 32);
  EXPECT_EQ(TextRect(3).right, Plain + G->CellRect(3, 3).left - G->CellRect(2, 3).left);

  G->SetAlignments(0, 3, taLeftJustify);
  const int Left = TextRect(0).left;
  TBitmap ind;
  ind.SetSize(8, 6);
  G->SetRowIndicator(&ind);
  G->SetRow(3);
  EXPECT_EQ(TextRect(0).left, Left + 8 + 2);
}

TEST_F(RenderPaint, MultilineFlagsStayWithTheirGrid) {
  auto* other = new TPaintGrid(Form);
  other->SetParent(Form);
  other->SetBounds(0, 0, 200, 100);
  G->SetMultilinecells(true);
  Repaint();
  other->Invalidate();
  PumpUntilIdle();
  EXPECT_EQ(G->DrawTextFlags().WordWrap[0], 0u);
  EXPECT_EQ(other->DrawTextFlags().WordWrap[0], 0x20u);
}

TEST_F(RenderPaint, FlatOnlyStoresCtl3D) {
  const HWND before = G->Handle();
  G->SetFlat(true);
  Repaint();
  EXPECT_FALSE(G->GetCtl3D());
  EXPECT_EQ(G->Handle(), before);
  G->SetFlat(false);
  Repaint();
  EXPECT_TRUE(G->GetCtl3D());
}

TEST_F(RenderPaint, RightFixedColumnLinesOfFlatGrids) {
  G->SetLook(glXP);
  G->SetFixedRightCols(1);
  PumpUntilIdle();
  const TRect c = G->CellRect(5, 3);
  // Grey lines one pixel outside the cell's working rectangle.
  auto outsideLines = [&] {
    int n = 0;
    for (const TGdiCall& k : Record(5, 3))
      if (k.Func == "LineTo" && k.PenColor == 0x808080 &&
          ((k.Rect.left == k.Rect.right && k.Rect.left == c.left - 2) || (k.Rect.top == k.Rect.bottom && k.Rect.top == c.top - 2)))
        ++n;
    return n;
  };
  EXPECT_EQ(outsideLines(), 0);
  G->SetFlat(true);
  EXPECT_EQ(outsideLines(), 2);
  // Only the right fixed columns.
  int normal = 0;
  const TRect n = G->CellRect(3, 3);
  for (const TGdiCall& k : Record(3, 3))
    normal += k.Func == "LineTo" && k.PenColor == 0x808080 && k.Rect.left == n.left - 2;
  EXPECT_EQ(normal, 0);
}

}  // namespace

// Vertical placement does not depend on the background: a centred digit
// sits at one height over a solid cell and over a gradient one.
TEST_F(RenderPaint, CentredTextSitsAtOneHeightOverGradientAndSolidCells) {
  G->SetDefaultRowHeight(22);
  G->GetFont()->SetColor(clBlack);
  G->OnGetAlignment = [](TObject*, int, int, TAlignment& H, TVAlignment& V) {
    H = taCenter;
    V = vtaCenter;
  };
  G->SetColors(2, 3, clLime);
  G->SetColors(3, 3, clLime);
  G->SetColorsTo(3, 3, static_cast<TColor>(16575452));
  G->SetCells(2, 3, "1");
  G->SetCells(3, 3, "1");
  Repaint();
  // The first and last rows of a cell where the digit's strokes are.
  auto Rows = [&](int ACol) {
    const TRect c = G->CellRect(ACol, 3);
    int first = -1, last = -1;
    for (int y = c.top; y < c.bottom; ++y)
      for (int x = c.left + 2; x < c.right - 2; ++x)
        if (GetGValue(ColorToRGB(Px(x, y))) < 100) {
          if (first < 0) first = y - c.top;
          last = y - c.top;
        }
    return std::make_pair(first, last);
  };
  const auto solid = Rows(2), gradient = Rows(3);
  EXPECT_GE(solid.first, 0);
  EXPECT_EQ(solid, gradient);
}
