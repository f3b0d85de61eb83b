// The design-time panel of the grid: which point is which choice, the
// designer's hit test through real mouse input, and the choices themselves.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

#include "grid/viduzozezuvodu.h"
#include "platform/comctrls/menus.h"
#include "platform/forms/forms.h"
#include "platform/windows/winkernel_testing.h"
#include "platform/windows/winuser.h"

namespace {

class Designer : public ::testing::Test {
protected:
  void SetUp() override {
    TestResetKernel();
    TestResetPopupMenus();
    Form = new TForm(nullptr);
    Form->SetBounds(0, 0, 500, 400);
    Grid = new VIduZozezuVodu(Form);
    Grid->SetParent(Form);
    Grid->SetBounds(0, 0, 400, 300);
    Form->Show();
    PumpUntilIdle();
    // The panel's font, as the grid measures it.
    TCanvas* C = Grid->GetCanvas();
    C->GetFont()->SetName("Tahoma");
    C->GetFont()->SetSize(8);
    H = C->TextHeight("gh");
    CW = Grid->GetClientWidth();
    CH = Grid->GetClientHeight();
    Top = CH - (3 * H + 16);
  }
  void TearDown() override {
    delete Form;
    TestResetPopupMenus();
    TestResetKernel();
  }
  // The middle of the "Allow edit" line and of the "Set look" line.
  TPoint EditPoint() const { return TPoint(CW - 140, Top + (H + 2) + 4 + H / 2 + 1); }
  TPoint LookPoint() const { return TPoint(CW - 140, Top + 2 * (H + 2) + 4 + H / 2 + 1); }
  TPoint ClosePoint() const { return TPoint(CW - 8, CH - 3 * H - 8); }
  LRESULT HitTest(TPoint P) {
    return Grid->Perform(CM_DESIGNHITTEST, 0, MAKELPARAM(static_cast<WORD>(P.x), static_cast<WORD>(P.y)));
  }
  TForm* Form = nullptr;
  VIduZozezuVodu* Grid = nullptr;
  int H = 0, CW = 0, CH = 0, Top = 0;
};

// The panel's lines on the painted pixels: an underline runs unbroken under
// the whole text, where the glyphs leave gaps (between the words at least).
TEST_F(Designer, TitleUnderlinedChoicesOnlyUnderTheMouse) {
  Grid->SetDesigning(true);
  const int lh = H + 2, left = CW - 150;
  TBitmap Shot;
  auto Paint = [&] {
    Grid->Invalidate();
    PumpUntilIdle();
    Shot.SetSize(0, 0);
    SnapshotControl(Grid, &Shot);
  };
  // How much of the pixel the dark blue text covers over the light panel.
  auto Cover = [&](int X, int Y) {
    RECT w{};
    GetWindowRect(Grid->GetHandle(), &w);
    const POINT o = ClientPointToScreen(Grid->GetHandle(), 0, 0);
    const TColor c = Shot.GetCanvas()->GetPixels(X + o.x - w.left, Y + o.y - w.top);
    return 255 - static_cast<int>((c >> 8) & 0xFF);
  };
  // Whether a line written at (X0, Y0) has a run of ink under most of its
  // width (up to X1); an antialiased line may share itself between two rows.
  auto Underlined = [&](const AnsiString& Text, int X0, int X1, int Y0) {
    TCanvas* C = Grid->GetCanvas();
    C->GetFont()->SetName("Tahoma");
    C->GetFont()->SetSize(8);
    const int want = std::min(C->TextWidth(Text), X1 - X0) * 3 / 4;
    for (int y = Y0; y < Y0 + H; ++y) {
      int run = 0;
      for (int x = X0; x < X1; ++x) {
        run = std::max(Cover(x, y), Cover(x, y + 1)) >= 100 ? run + 1 : 0;
        if (run >= want) return true;
      }
    }
    return false;
  };
  const AnsiString Title = "Quick config [v" + Grid->GetVersionString() + "]";
  const struct {
    const char* Where;
    TPoint Mouse;
    bool Edit, Look;
  } Cases[] = {
      {"away", TPoint(10, 10), false, false},
      {"on Allow edit", EditPoint(), true, false},
      {"on Set look", LookPoint(), false, true},
  };
  for (const auto& c : Cases) {
    SCOPED_TRACE(c.Where);
    TestMouseMove(ClientPointToScreen(Grid->GetHandle(), c.Mouse.x, c.Mouse.y));
    Paint();
    const AnsiString Look = "Set look: " + Grid->GetLookAsFriendlyString(Grid->GetLook());
    EXPECT_TRUE(Underlined(Title, left + 4, CW - 18, Top + 4));  // left of the close mark
    EXPECT_EQ(Underlined("Allow edit", left + 22, CW - 2, Top + lh + 4), c.Edit);
    EXPECT_EQ(Underlined(Look, left + 4, CW - 2, Top + 2 * lh + 4), c.Look);
  }
}

// The panel's frame, background and title colour while designing; the same
// corner untouched at run time.
TEST_F(Designer, PanelColoursOnlyWhileDesigning) {
  const int left = CW - 150;
  auto Pixel = [&](TBitmap& Shot, int X, int Y) {
    RECT w{};
    GetWindowRect(Grid->GetHandle(), &w);
    const POINT o = ClientPointToScreen(Grid->GetHandle(), 0, 0);
    return static_cast<TColor>(ColorToRGB(Shot.GetCanvas()->GetPixels(X + o.x - w.left, Y + o.y - w.top)));
  };
  TestMouseMove(ClientPointToScreen(Grid->GetHandle(), 10, 10));
  for (bool Designing : {false, true}) {
    SCOPED_TRACE(Designing);
    Grid->SetDesigning(Designing);
    Grid->Invalidate();
    PumpUntilIdle();
    TBitmap Shot;
    SnapshotControl(Grid, &Shot);
    const TColor Info = ColorToRGB(clInfoBk);
    EXPECT_EQ(Pixel(Shot, left, Top + 20) == 0x808080, Designing);
    EXPECT_EQ(Pixel(Shot, CW - 1, Top + 20) == 0x808080, Designing);
    EXPECT_EQ(Pixel(Shot, left + 60, Top) == 0x808080, Designing);
    EXPECT_EQ(Pixel(Shot, left + 60, CH - 1) == 0x808080, Designing);
    EXPECT_EQ(Pixel(Shot, left + 1, CH - 2) == Info, Designing);
    EXPECT_NE(Pixel(Shot, left - 1, CH - 2), Info);
    if (!Designing) continue;
    // The darkest ink of the title is the panel's font colour.
    int Best = 3 * 256;
    TColor Ink = 0;
    for (int y = Top + 4; y < Top + 4 + H; ++y)
      for (int x = left + 4; x < left + 60; ++x) {
        const TColor c = Pixel(Shot, x, y);
        const int Sum = (c & 0xFF) + ((c >> 8) & 0xFF) + ((c >> 16) & 0xFF);
        if (Sum < Best) {
          Best = Sum;
          Ink = c;
        }
      }
    EXPECT_EQ(Ink, 0x800000);
  }
}

// The designer's hit test repaints the panel's corner only when the choice
// under the mouse changes.
TEST_F(Designer, HitTestRepaintsOnlyOnAChange) {
  Grid->SetDesigning(true);
  PumpUntilIdle();
  RECT R{};
  EXPECT_EQ(HitTest(EditPoint()), 1);
  ASSERT_TRUE(GetUpdateRect(Grid->GetHandle(), &R, FALSE));
  EXPECT_EQ(TRect(R), TRect(CW - 150, CH - 70, CW, CH));
  PumpUntilIdle();
  EXPECT_EQ(HitTest(TPoint(EditPoint().x + 1, EditPoint().y)), 1);
  EXPECT_FALSE(GetUpdateRect(Grid->GetHandle(), &R, FALSE));
  EXPECT_EQ(HitTest(LookPoint()), 1);
  EXPECT_TRUE(GetUpdateRect(Grid->GetHandle(), &R, FALSE));
}

TEST_F(Designer, ChoicesOnFixedMetrics) {
  EXPECT_EQ(Grid->MouseOverDesignChoice(EditPoint().x, EditPoint().y), 1);
  EXPECT_EQ(Grid->MouseOverDesignChoice(LookPoint().x, LookPoint().y), 2);
  EXPECT_EQ(Grid->MouseOverDesignChoice(ClosePoint().x, ClosePoint().y), 3);
  EXPECT_EQ(Grid->MouseOverDesignChoice(10, 10), -1);
  EXPECT_EQ(Grid->MouseOverDesignChoice(CW - 151, EditPoint().y), -1);
}

TEST_F(Designer, NothingAtRunTime) {
  EXPECT_EQ(HitTest(EditPoint()), 0);
  Grid->SetDesigning(true);
  EXPECT_EQ(HitTest(EditPoint()), 1);
  EXPECT_EQ(HitTest(TPoint(10, 10)), 0);
  Grid->SetShowDesignHelper(false);
  EXPECT_EQ(HitTest(EditPoint()), 0);
}

TEST_F(Designer, MouseMessagesGoThroughTheHitTest) {
  int gridDowns = 0, hooked = 0;
  Grid->OnMouseDown = [&](TObject*, TMouseButton, TShiftState, int, int) { ++gridDowns; };
  Form->DesignerHook = [&](TControl* Sender, TMessage& M) {
    if (Sender == Grid && M.Msg == WM_LBUTTONDOWN) ++hooked;
  };
  // At run time the grid has its clicks. (Each click at a new point: two
  // at one point would be a double click.)
  TestClick(ClientPointToScreen(Grid->GetHandle(), 30, 30));
  EXPECT_EQ(gridDowns, 1);
  EXPECT_EQ(hooked, 0);
  Form->SetDesigning(true);
  TestClick(ClientPointToScreen(Grid->GetHandle(), 10, 10));
  EXPECT_EQ(gridDowns, 1);  // the designer's
  EXPECT_EQ(hooked, 1);
  TestClick(ClientPointToScreen(Grid->GetHandle(), EditPoint().x, EditPoint().y));
  EXPECT_EQ(gridDowns, 2);  // claimed by the panel
  EXPECT_EQ(hooked, 1);
  // Without a hook the designer's messages are dropped.
  Form->DesignerHook = nullptr;
  TestClick(ClientPointToScreen(Grid->GetHandle(), 60, 60));
  EXPECT_EQ(gridDowns, 2);
}

// A click on a choice of a designing grid's panel carries it out, once.
TEST_F(Designer, ClickOnThePanelCarriesOutTheChoice) {
  Form->SetDesigning(true);
  auto Click = [this](TPoint P) {
    TestClick(ClientPointToScreen(Grid->GetHandle(), P.x, P.y));
    PumpUntilIdle();
  };
  const bool editing = (Grid->GetOptions() & goEditing) != 0;
  Click(EditPoint());
  EXPECT_EQ((Grid->GetOptions() & goEditing) != 0, !editing);
  Grid->SetLook(glSoft);
  TestScriptPopupMenus({9});
  Click(LookPoint());
  EXPECT_EQ(Grid->GetLook(), glOffice2007);
  EXPECT_EQ(TestRecordedPopupMenus().size(), 1u);
  Click(ClosePoint());
  EXPECT_FALSE(Grid->GetShowDesignHelper());
}

TEST_F(Designer, Choices) {
  Grid->SetDesigning(true);
  int resized = 0;
  Form->OnResize = [&](TObject*) { ++resized; };
  const int width = Form->GetWidth();
  const bool editing = (Grid->GetOptions() & goEditing) != 0;
  Grid->HandleDesignChoice(EditPoint().x, EditPoint().y);
  EXPECT_EQ((Grid->GetOptions() & goEditing) != 0, !editing);
  EXPECT_EQ(Form->GetWidth(), width);
  EXPECT_GE(resized, 2);  // the form was nudged

  Grid->SetLook(glSoft);
  TestScriptPopupMenus({9, 0});
  Grid->HandleDesignChoice(LookPoint().x, LookPoint().y);
  EXPECT_EQ(Grid->GetLook(), glOffice2007);
  ASSERT_EQ(TestRecordedPopupMenus().size(), 1u);
  const TRecordedPopupMenu& m = TestRecordedPopupMenus()[0];
  EXPECT_EQ(m.Captions, (std::vector<AnsiString>{"Standard", "Soft", "Classic", "Zyt", "ListView", "Office 2007",
                                                 "Windows XP", "Windows Vista", "Windows 7"}));
  EXPECT_TRUE(m.Checked[1]);  // Soft, the look when the menu opened
  Grid->HandleDesignChoice(LookPoint().x, LookPoint().y);  // cancelled
  EXPECT_EQ(Grid->GetLook(), glOffice2007);

  Grid->HandleDesignChoice(ClosePoint().x, ClosePoint().y);
  EXPECT_FALSE(Grid->GetShowDesignHelper());
}

// Each menu id names the look of ordinal id - 1, whatever its place in the
// menu; the look's own id is the checked item; a menu closed without a
// choice still nudges the form.
TEST_F(Designer, LookMenuIdsAndTheCheckedItem) {
  Grid->SetDesigning(true);
  const struct {
    int Id;
    TGridLook Look;
    int CheckedItem;  // place of that look in the menu
  } Cases[] = {{5, glXP, 6}, {6, glListView, 4}, {7, glVista, 7}, {8, glWin7, 8}, {1, glStandard, 0}, {4, glZyt, 3}};
  for (const auto& c : Cases) {
    SCOPED_TRACE(c.Id);
    TestResetPopupMenus();
    TestScriptPopupMenus({c.Id, 0});
    Grid->HandleDesignChoice(LookPoint().x, LookPoint().y);
    EXPECT_EQ(Grid->GetLook(), c.Look);
    int resized = 0;
    Form->OnResize = [&](TObject*) { ++resized; };
    Grid->HandleDesignChoice(LookPoint().x, LookPoint().y);
    Form->OnResize = nullptr;
    EXPECT_EQ(Grid->GetLook(), c.Look);
    EXPECT_GE(resized, 2);
    ASSERT_EQ(TestRecordedPopupMenus().size(), 2u);
    const auto& Checked = TestRecordedPopupMenus()[1].Checked;
    for (int i = 0; i < static_cast<int>(Checked.size()); ++i) EXPECT_EQ(Checked[i], i == c.CheckedItem) << i;
  }
}

// The choices' edges: each bound is strict.
TEST_F(Designer, ChoiceEdges) {
  TCanvas* C = Grid->GetCanvas();
  C->GetFont()->SetName("Tahoma");
  C->GetFont()->SetSize(8);
  const int lh = H + 2, EditW = C->TextWidth("Allow edit");
  const int LookW = C->TextWidth("Set look: " + Grid->GetLookAsFriendlyString(Grid->GetLook()));
  const int EditY = Top + lh + 5, LookY = Top + 2 * lh + 5;
  const struct {
    int X, Y, Choice;
  } Cases[] = {{CW - 150, EditY, -1},           {CW - 149, EditY, 1},
               {CW - 133 + EditW, EditY, 1},    {CW - 132 + EditW, EditY, -1},
               {CW - 140, Top + lh + 4, -1},    {CW - 140, Top + 2 * lh + 3, 1},
               {CW - 151 + LookW, LookY, 2}, {CW - 150 + LookW, LookY, -1},
               {CW - 140, Top + 3 * lh + 3, 2}, {CW - 140, Top + 3 * lh + 4, -1},
               {CW - 16, CH - 3 * H - 8, -1},   {CW - 15, CH - 3 * H - 8, 3},
               {CW - 8, CH - 3 * H - 16, -1},   {CW - 8, CH - 3 * H - 15, 3},
               {CW - 8, CH - 3 * H - 1, 3},     {CW - 8, CH - 3 * H, -1}};
  for (const auto& c : Cases)
    EXPECT_EQ(Grid->MouseOverDesignChoice(c.X, c.Y), c.Choice) << c.X - CW << "," << c.Y - Top;
}

}  // namespace
