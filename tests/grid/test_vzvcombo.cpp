// Flat combo boxes: the setters' ranges, Flat against Ctl3D, the colour
// kept while disabled, the version text, and the button that csSimple
// does not paint (pixel probes on the shown window).
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "grid/vzvcombo.h"
#include "platform/stdctrls/stdctrls.h"
#include "platform/forms/forms.h"
#include "platform/uxtheme/uxtheme.h"
#include "platform/windows/winkernel_testing.h"

namespace {

template <class T>
class FlatCombo : public ::testing::Test {
protected:
  void SetUp() override {
    TestResetKernel();
    Form = new TForm(nullptr);
    Form->SetBounds(0, 0, 300, 200);
    Form->SetColor(clYellow);
    Combo = new T(Form);
    Combo->SetParent(Form);
    Combo->SetBounds(10, 10, 150, 24);
  }
  void TearDown() override {
    delete Form;
    TestResetKernel();
  }
  TForm* Form = nullptr;
  T* Combo = nullptr;
};
using Kinds = ::testing::Types<TVZVComboBox, TVZVUniComboBox>;
TYPED_TEST_SUITE(FlatCombo, Kinds);

TYPED_TEST(FlatCombo, SettersKeepTheirRangesAndFlatTurnsCtl3D) {
  auto* c = this->Combo;
  EXPECT_EQ(c->GetButtonWidth(), GetSystemMetrics(SM_CXVSCROLL) + 4);
  EXPECT_TRUE(c->GetFlat());
  for (int w : {14, 32}) {
    c->SetButtonWidth(w);
    EXPECT_EQ(c->GetButtonWidth(), w);
  }
  for (int w : {13, 33, 0, -5}) {
    c->SetButtonWidth(w);
    EXPECT_EQ(c->GetButtonWidth(), 32) << w;
  }
  c->SetCtl3D(false);
  c->SetFlat(false);
  EXPECT_TRUE(c->GetCtl3D());
  c->SetFlat(true);
  EXPECT_FALSE(c->GetCtl3D());
  c->SetDropWidth(0);
  EXPECT_EQ(c->GetDropWidth(), 0);
}

TYPED_TEST(FlatCombo, DisablingShowsTheParentColourAndEnablingRestoresTheOldOne) {
  auto* c = this->Combo;
  c->SetColor(clAqua);
  c->SetEnabled(false);
  EXPECT_TRUE(c->GetParentColor());
  EXPECT_EQ(c->GetColor(), clYellow);
  c->SetColor(clRed);  // written while disabled: lost on enabling
  c->SetEnabled(true);
  EXPECT_EQ(c->GetColor(), clAqua);
  EXPECT_FALSE(c->GetParentColor());

  c->SetFlat(false);  // without Flat the colours are left alone
  c->SetEnabled(false);
  EXPECT_EQ(c->GetColor(), clAqua);
}

// A combo that took its parent's colour takes it again after being
// disabled, also when the parent's colour changed meanwhile.
TYPED_TEST(FlatCombo, EnablingAgainFollowsTheParentColourAsBefore) {
  auto* c = this->Combo;
  c->SetParentColor(true);
  c->SetEnabled(false);
  this->Form->SetColor(clRed);
  c->SetEnabled(true);
  EXPECT_TRUE(c->GetParentColor());
  EXPECT_EQ(c->GetColor(), clRed);
  this->Form->SetColor(clLime);
  EXPECT_EQ(c->GetColor(), clLime);
}

TYPED_TEST(FlatCombo, SimpleStylePaintsNoButton) {
  auto* c = this->Combo;
  c->SetColor(clWhite);
  this->Form->Show();
  PumpUntilIdle();
  auto probe = [&] {
    c->Invalidate();
    PumpUntilIdle();
    TBitmap b;
    SnapshotControl(c, &b);
    // The middle of the button area.
    return b.Canvas()->GetPixels(c->GetClientWidth() - c->GetButtonWidth() / 2, c->GetClientHeight() / 2);
  };
  EXPECT_NE(probe(), clWhite);
  c->SetStyle(csSimple);
  c->SetHeight(24);
  EXPECT_EQ(probe(), clWhite);
}

// Themes on but no theme to draw with: the classic button stands in.
TYPED_TEST(FlatCombo, AThemedComboWithoutAThemeStillPaintsItsButton) {
  auto* c = this->Combo;
  c->IsWinXP = true;
  SetTestThemeActive(true, u"NormalColor");
  HDC Screen = GetDC(nullptr);
  HDC DC = CreateCompatibleDC(Screen);
  HBITMAP Bmp = CreateCompatibleBitmap(Screen, c->GetWidth(), c->GetHeight());
  ReleaseDC(nullptr, Screen);
  HGDIOBJ Old = SelectObject(DC, Bmp);
  GdiStartRecording(DC);
  SendMessageA(c->Handle(), WM_PAINT, reinterpret_cast<WPARAM>(DC), 0);
  const auto Calls = GdiRecordedCalls(DC);
  GdiStopRecording(DC);
  SelectObject(DC, Old);
  DeleteObject(Bmp);
  DeleteDC(DC);
  SetTestThemeActive(false);
  // The combo's own flat button, not the platform combo's.
  EXPECT_TRUE(std::any_of(Calls.begin(), Calls.end(), [](const TGdiCall& C) {
    return C.Func == "DrawFrameControl" && (C.Flags >> 8) & DFCS_FLAT;
  }));
}

TYPED_TEST(FlatCombo, TheClassicButtonLooksTheSameWhileAMouseButtonIsDown) {
  auto* c = this->Combo;
  this->Form->Show();
  PumpUntilIdle();
  auto button = [&] {
    c->Invalidate();
    PumpUntilIdle();
    TBitmap b;
    SnapshotControl(c, &b);
    std::vector<TColor> px;
    for (int y = 0; y < c->GetClientHeight(); ++y)
      for (int x = c->GetClientWidth() - c->GetButtonWidth(); x < c->GetClientWidth(); ++x)
        px.push_back(b.Canvas()->GetPixels(x, y));
    return px;
  };
  const std::vector<TColor> up = button();
  // Pressed away from the combo: only the themed button shows a press.
  const POINT away = ClientPointToScreen(this->Form->Handle(), 250, 150);
  TestMouseDown(away);
  const std::vector<TColor> down = button();
  TestMouseUp(away);
  EXPECT_EQ(down, up);
}

// The text part of a drop-down combo is the combo's own: entering there,
// the pointer is over the combo (which takes the focus with AutoFocus), and
// moving between the text and the button does not leave it.
TYPED_TEST(FlatCombo, ThePointerOverTheTextIsOverTheCombo) {
  auto* c = this->Combo;
  ASSERT_EQ(c->GetStyle(), csDropDown);
  auto* other = new TEdit(this->Form);
  other->SetParent(this->Form);
  other->SetBounds(10, 100, 100, 24);
  c->SetAutoFocus(true);
  int entered = 0, left = 0;
  c->OnMouseEnter = [&](TObject*) { ++entered; };
  c->OnMouseLeave = [&](TObject*) { ++left; };
  this->Form->Show();
  other->SetFocus();
  PumpUntilIdle();
  auto moveTo = [](POINT p) {
    TestMouseMove(p);
    PumpUntilIdle();
  };
  const POINT text = ClientPointToScreen(c->Handle(), 10, c->GetClientHeight() / 2);
  const POINT button = ClientPointToScreen(c->Handle(), c->GetClientWidth() - 5, c->GetClientHeight() / 2);
  moveTo(ClientPointToScreen(this->Form->Handle(), 250, 150));
  ASSERT_NE(WindowFromPoint(text), c->Handle()) << "the text part is a window of its own";
  moveTo(text);
  EXPECT_EQ(entered, 1);
  EXPECT_EQ(this->Form->GetActiveControl(), c);
  for (POINT p : {button, text, button, text}) moveTo(p);
  EXPECT_EQ(left, 0);
  EXPECT_EQ(entered, 1);
  moveTo(ClientPointToScreen(this->Form->Handle(), 250, 150));
  EXPECT_EQ(left, 1);
}

TEST(FlatComboVersion, ReadsItsFourBytesAndIgnoresWrites) {
  TVZVComboBox c(nullptr);
  EXPECT_EQ(c.GetVersion(), "1.2.0.1");
  c.SetVersion("9.9.9.9");
  EXPECT_EQ(c.GetVersion(), "1.2.0.1");
}

}  // namespace
