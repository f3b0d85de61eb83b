// The date editors show their whole date: over a special-day cell 73 pixels
// wide, in the configurator's font, the editor grows just enough that the
// year's last digit ends before the drop button (or the time part), over
// the next cell or leftwards at the grid's right edge; the time editor
// likewise for its seconds; a text that fits keeps the cell's width, and a
// column narrowed under an open editor fits it again.
#include <gtest/gtest.h>

#include "grid/grideditors.h"
#include "grid/viduzozezuvodu.h"
#include "platform/graphics/graphics.h"
#include "platform/windows/winkernel_testing.h"
#include "tests/grid/shown_grid.h"

namespace {

constexpr int DropButtonWidth = 17;
constexpr int FrameWidth = 2;

// What an open date editor shows, in its window's pixels.
struct TShown {
  int Left = 0, Width = 0;
  int TextEnd = -1;   // the rightmost inked column before RoomEnd
  int RoomEnd = 0;    // where the button or the time part begins
};

class DateEditorFit : public ::testing::Test {
protected:
  void SetUp() override {
    Form = OpenTestForm(300, 200);
    G = PlaceGrid(Form, 300, 200, 3, 6);
    G->GetFont()->SetName("Times New Roman");
    G->GetFont()->SetHeight(-13);
    G->SetColWidths(0, 22);
    G->SetColWidths(1, 73);
    G->SetColWidths(2, 63);
    G->SetOptions(G->GetOptions() | goEditing);
    G->OnGetEditorType = [this](TObject*, int ACol, int, TEditorType& E) {
      if (ACol > 0) E = Kind;
    };
    ShowTestForm(Form, G);
  }
  void TearDown() override { CloseTestForm(Form); }

  TDateTimePicker* Picker() {
    if (Kind == edDateTimeEdit) return G->Editors().DateTimePicker;
    return G->Editors().DatePicker;
  }

  // Double-clicks the cell holding Text and reads what its editor shows,
  // the day selected so that the year is plain ink.
  TShown Open(int Col, const char* Text) {
    G->SetCells(Col, 1, Text);
    const TRect R = G->CellRect(Col, 1);
    TestDoubleClick(ClientPointToScreen(G->Handle(), (R.left + R.right) / 2, (R.top + R.bottom) / 2));
    PumpUntilIdle();
    EXPECT_TRUE(Picker()->GetVisible());
    TestKeyPress(VK_HOME);
    PumpUntilIdle();
    return Shown();
  }

  TShown Shown() {
    TDateTimePicker* P = Picker();
    TShown S{P->GetLeft(), P->GetWidth()};
    S.RoomEnd = FrameWidth + P->GetClientWidth() - DropButtonWidth;
    if (Kind == edDateTimeEdit) S.RoomEnd = FrameWidth + G->Editors().DateTimePicker->GetTimePicker()->GetLeft();
    TBitmap Shot;
    SnapshotControl(P, &Shot);
    const TColor Paper = ColorToRGB(P->GetColor());
    for (int x = S.RoomEnd - 1; x >= 0 && S.TextEnd < 0; --x)
      for (int y = FrameWidth + 1; y < P->GetHeight() - FrameWidth - 1; ++y)
        if (Shot.Canvas()->GetPixels(x, y) != Paper) {
          S.TextEnd = x;
          break;
        }
    return S;
  }

  void Close() {
    TestKeyPress(VK_ESCAPE);
    PumpUntilIdle();
    EXPECT_FALSE(Picker()->GetVisible());
  }

  // The year's ink reaches as far as in a cell wide enough for it, and a
  // free column, but not much more than the margin, parts it from the
  // button or the time part.
  static void ExpectWholeDate(const TShown& S, const TShown& Wide) {
    EXPECT_EQ(S.TextEnd, Wide.TextEnd);
    EXPECT_LT(S.TextEnd, S.RoomEnd - 1);
    EXPECT_LE(S.RoomEnd - S.TextEnd, 5);
  }

  TForm* Form = nullptr;
  VIduZozezuVodu* G = nullptr;
  TEditorType Kind = edDateEdit;
};

TEST_F(DateEditorFit, ANarrowCellsEditorGrowsOverTheNextCellAndAWideOneKeepsItsWidth) {
  const struct {
    TEditorType Kind;
    const char* Text;
    int WideCol;    // a column the whole text fits
    int NarrowCol;  // one it does not
  } Cases[] = {{edDateEdit, "12.12.2026", 160, 73},
               {edTimeEdit, "10:20:30", 160, 50},
               {edDateTimeEdit, "12.12.2026 10:20:30", 240, 73}};
  for (const auto& K : Cases) {
    SCOPED_TRACE(K.Text);
    Kind = K.Kind;
    G->SetColWidths(1, K.WideCol);
    const TShown Wide = Open(1, K.Text);
    EXPECT_EQ(Wide.Width, K.WideCol - 1);  // as wide as the cell
    EXPECT_LT(Wide.TextEnd, Wide.RoomEnd - 1);
    Close();

    G->SetColWidths(1, K.NarrowCol);
    const TShown Narrow = Open(1, K.Text);
    ExpectWholeDate(Narrow, Wide);
    EXPECT_EQ(Narrow.Left, G->CellRect(1, 1).left);
    EXPECT_GT(Narrow.Width, K.NarrowCol - 1);
    EXPECT_LT(Narrow.Left + Narrow.Width, G->GetClientWidth());
    Close();
  }
}

TEST_F(DateEditorFit, AtTheGridsRightEdgeTheEditorGrowsLeftwards) {
  G->SetColWidths(1, 160);
  const TShown Wide = Open(1, "12.12.2026");
  Close();
  G->SetColWidths(1, 73);
  G->SetColWidths(2, 73);
  G->SetWidth(G->GetWidth() - (G->GetClientWidth() - G->CellRect(2, 1).right));
  PumpUntilIdle();
  ASSERT_EQ(G->CellRect(2, 1).right, G->GetClientWidth());

  const TShown S = Open(2, "12.12.2026");
  ExpectWholeDate(S, Wide);
  EXPECT_LT(S.Left, G->CellRect(2, 1).left);
  EXPECT_EQ(S.Left + S.Width, G->GetClientWidth());
}

TEST_F(DateEditorFit, AColumnNarrowedUnderTheOpenEditorFitsTheDateAgain) {
  G->SetColWidths(1, 160);
  const TShown Wide = Open(1, "12.12.2026");
  G->SetColWidths(1, 73);
  PumpUntilIdle();
  ASSERT_TRUE(Picker()->GetVisible());
  const TShown S = Shown();
  ExpectWholeDate(S, Wide);
  EXPECT_GT(S.Width, 72);
}

}  // namespace
