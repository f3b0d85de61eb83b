// The grid button: defaults, looks and theme adaptation, the generated
// disabled glyph and shade, clicks through the test input (check style,
// drop-down part, groups) and the painted face under the mouse.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "grid/didavovbutton.h"
#include "platform/forms/forms.h"
#include "platform/uxtheme/uxtheme.h"
#include "platform/windows/winkernel_testing.h"

namespace {

using Lines = std::vector<std::string>;

// Each test gets a reset kernel, the test clock and a borderless white 400x200 form at (100,100)
// holding two 90x23 buttons: A at (10,10) and B at (120,10). Their clicks and drop-downs are
// logged in order into Notes.
class DidAvovButton : public ::testing::Test {
protected:
  void SetUp() override {
    TestResetKernel();
    UseTestClock();
    Application->OnException = nullptr;
    Application->InstallKernelHooks();
    Form = new TForm(nullptr);
    Form->SetFormBorderStyle(::bsNone);
    Form->SetBounds(100, 100, 400, 200);
    Form->SetColor(clWhite);
    A = Make("a", 10, 10);
    B = Make("b", 120, 10);
    // Showing and then pumping until idle gives the form and both buttons their windows and first
    // paint before any test body runs.
    Form->Show();
    PumpUntilIdle();
  }
  void TearDown() override {
    // The buttons were made with the form as owner, so deleting the form is the only cleanup they
    // get. The theme is switched off so that no test leaves it on for the next one.
    delete Form;
    SetTestThemeActive(false);
    TestResetKernel();
    UseSystemClock();
  }
  TDidAvovButton* Make(const std::string& Name, int X, int Y) {
    auto* b = new TDidAvovButton(Form);
    b->SetBounds(X, Y, 90, 23);
    b->SetParent(Form);
    // Name is captured by value, so each button's note carries its own letter, e.g. "click a" or
    // "dropdown b".
    b->OnClick = [this, Name](TObject*) { Notes.push_back("click " + Name); };
    b->OnDropDown = [this, Name](TObject*) { Notes.push_back("dropdown " + Name); };
    return b;
  }
  // Turns a point inside the control into screen coordinates through its parent's client area. For
  // A at (10,10), the default (40,12) becomes client (50,22) of the form.
  POINT At(TControl* C, int X, int Y) {
    return ClientPointToScreen(C->GetParent()->Handle(), C->GetLeft() + X, C->GetTop() + Y);
  }
  void Press(TControl* C, int X = 40, int Y = 12) {
    TestMouseDown(At(C, X, Y));
    PumpUntilIdle();
  }
  void Release(TControl* C, int X = 40, int Y = 12) {
    TestMouseUp(At(C, X, Y));
    PumpUntilIdle();
  }
  // Each half pumps on its own, so the button handles the press before it sees the release.
  void ClickOn(TControl* C, int X = 40, int Y = 12) {
    Press(C, X, Y);
    Release(C, X, Y);
  }
  TForm* Form = nullptr;
  TDidAvovButton* A = nullptr;
  TDidAvovButton* B = nullptr;
  Lines Notes;
};

// Built without an owner or the fixture's SetBounds, so the 22x23 size here is the button's own
// default.
TEST(DidAvovButtonDefaults, Properties) {
  TDidAvovButton b(nullptr);
  EXPECT_EQ(b.GetWidth(), 22);
  EXPECT_EQ(b.GetHeight(), 23);
  EXPECT_EQ(b.GetLeft(), 0);
  EXPECT_TRUE(b.GetFlat());
  EXPECT_EQ(b.GetStyle(), tasButton);
  EXPECT_EQ(b.GetSpacing(), 4);
  EXPECT_EQ(b.GetMargin(), -1);
  EXPECT_EQ(b.GetLayout(), blGlyphLeft);
  EXPECT_TRUE(b.GetShaded());
  EXPECT_TRUE(b.GetShowCaption());
  EXPECT_FALSE(b.GetRounded());
  EXPECT_EQ(b.GetColor(), clBtnFace);
  EXPECT_EQ(b.GetColorDown(), static_cast<TColor>(0xD8D3D2));
  EXPECT_EQ(b.GetColorHot(), static_cast<TColor>(0xCAC7C7));
  EXPECT_EQ(b.GetColorChecked(), static_cast<TColor>(0x808080));
  EXPECT_EQ(b.GetBorderColor(), clNone);
  EXPECT_TRUE(b.GetParentFont());
  // SetMargin(-2) leaves the margin at -1, so values below -1 do not take effect.
  b.SetMargin(-2);
  EXPECT_EQ(b.GetMargin(), -1);
  b.SetMargin(3);
  EXPECT_EQ(b.GetMargin(), 3);
  // Without a group a push button cannot stay down.
  b.SetDown(true);
  EXPECT_FALSE(b.GetDown());
}

// In a 2x2 glyph with a fuchsia bottom row, white turns into grey 223 and black into grey 96 in
// the generated disabled glyph. The shade paints every opaque pixel 0x808080 and keeps the
// transparent ones.
TEST(DidAvovButtonDefaults, GeneratedDisabledGlyphAndShade) {
  TDidAvovButton b(nullptr);
  TBitmap G;
  G.SetSize(2, 2);
  G.GetCanvas()->SetPixels(0, 1, clFuchsia);  // bottom-left: the transparent colour
  G.GetCanvas()->SetPixels(1, 1, clFuchsia);
  G.GetCanvas()->SetPixels(0, 0, clWhite);
  G.GetCanvas()->SetPixels(1, 0, clBlack);
  b.SetGlyph(&G);
  TCanvas* D = b.GetGlyphDisabled()->GetCanvas();
  EXPECT_EQ(ColorToRGB(D->GetPixels(0, 0)), RGB(223, 223, 223));
  EXPECT_EQ(ColorToRGB(D->GetPixels(1, 0)), RGB(96, 96, 96));
  b.GenerateShade();
  TCanvas* S = b.GetShade()->GetCanvas();
  EXPECT_EQ(ColorToRGB(S->GetPixels(0, 0)), static_cast<COLORREF>(0x808080));
  EXPECT_EQ(ColorToRGB(S->GetPixels(1, 0)), static_cast<COLORREF>(0x808080));
  EXPECT_EQ(ColorToRGB(S->GetPixels(0, 1)), ColorToRGB(clFuchsia));
  // Black as the transparent colour: the XOR leaves black everywhere, and
  // every pixel turns grey.
  TBitmap Dark;
  Dark.SetSize(2, 2);
  Dark.GetCanvas()->SetPixels(0, 1, clBlack);
  Dark.GetCanvas()->SetPixels(1, 1, clBlack);
  Dark.GetCanvas()->SetPixels(0, 0, clRed);
  Dark.GetCanvas()->SetPixels(1, 0, clRed);
  TDidAvovButton d(nullptr);
  d.SetGlyph(&Dark);
  d.GenerateShade();
  // Checks one opaque pixel, (0,0), and one transparent pixel, (0,1).
  for (TPoint P : {TPoint(0, 0), TPoint(0, 1)})
    EXPECT_EQ(ColorToRGB(d.GetShade()->GetCanvas()->GetPixels(P.x, P.y)), static_cast<COLORREF>(0x808080));
  // A disabled glyph already given is kept.
  TBitmap Other;
  Other.SetSize(2, 2);
  Other.GetCanvas()->SetPixels(0, 0, clRed);
  // A second SetGlyph does not rebuild the disabled glyph: its pixel (0,0) is still 223, which
  // came from the first glyph's white, not from red.
  b.SetGlyph(&Other);
  EXPECT_EQ(ColorToRGB(b.GetGlyphDisabled()->GetCanvas()->GetPixels(0, 0)), RGB(223, 223, 223));
}

// SetLook(7) changes neither Flat nor the hot colour. Look 1 makes the button flat and square,
// sets the hot and hot-border colours and clears BorderColor back to clNone. Look 0 then rounds
// the corners and sets ColorTo.
TEST(DidAvovButtonDefaults, LooksAndThemes) {
  TDidAvovButton b(nullptr);
  b.SetFlat(false);
  b.SetColorHot(clRed);
  b.SetLook(7);
  EXPECT_FALSE(b.GetFlat());
  EXPECT_EQ(b.GetColorHot(), clRed);
  b.SetBorderColor(clBlue);
  b.SetLook(1);
  EXPECT_TRUE(b.GetFlat());
  EXPECT_FALSE(b.GetRounded());
  EXPECT_EQ(b.GetColorHot(), static_cast<TColor>(0xEED2C1));
  EXPECT_EQ(b.GetBorderHotColor(), static_cast<TColor>(0xC56A31));
  EXPECT_EQ(b.GetBorderColor(), clNone);
  b.SetLook(0);
  EXPECT_TRUE(b.GetRounded());
  EXPECT_EQ(b.GetColorTo(), static_cast<TColor>(0xDFEBEB));

  // With no theme active, ThemeAdapt keeps look 0's hot colour. Once a named theme is active,
  // turning on AutoThemeAdapt changes Color at once.
  SetTestThemeActive(false);
  b.ThemeAdapt();
  EXPECT_EQ(b.GetColorHot(), static_cast<TColor>(0xEED2C1));
  SetTestThemeActive(true, u"HomeStead");
  b.SetAutoThemeAdapt(true);
  EXPECT_EQ(b.GetColor(), static_cast<TColor>(0xCFF0EA));
  SetTestThemeActive(false);
}

TEST_F(DidAvovButton, CheckStyleTogglesOnClicksInside) {
  A->SetStyle(tasCheck);
  ClickOn(A);
  EXPECT_TRUE(A->GetDown());
  ClickOn(A);
  EXPECT_FALSE(A->GetDown());
  // The release at (200,100) from A's corner is form point (210,110), inside the form but outside
  // A. No click is logged and Down stays false.
  Press(A);
  Release(A, 200, 100);  // released outside
  EXPECT_FALSE(A->GetDown());
  EXPECT_EQ(Notes, (Lines{"click a", "click a"}));
}

TEST_F(DidAvovButton, DropDownPartRaisesOnlyItsEvent) {
  A->SetDropDownButton(true);
  // x=85 of the 90-wide button lies in the drop-down part, while x=20 lies in the main part.
  ClickOn(A, 85, 12);
  EXPECT_EQ(Notes, (Lines{"dropdown a"}));
  ClickOn(A, 20, 12);
  EXPECT_EQ(Notes, (Lines{"dropdown a", "click a"}));
}

TEST_F(DidAvovButton, GroupMembersExcludeEachOther) {
  A->SetGroupIndex(1);
  B->SetGroupIndex(1);
  ClickOn(A);
  EXPECT_TRUE(A->GetDown());
  EXPECT_EQ(A->GetState(), bsExclusive);
  ClickOn(B);
  EXPECT_TRUE(B->GetDown());
  EXPECT_FALSE(A->GetDown());
  // The down one stays down unless all may be up.
  ClickOn(B);
  EXPECT_TRUE(B->GetDown());
  B->SetAllowAllUp(true);
  ClickOn(B);
  EXPECT_FALSE(B->GetDown());
  // Setting B down in the same group puts A up, even when the change comes from code.
  A->SetDown(true);
  B->SetDown(true);
  EXPECT_FALSE(A->GetDown());
}

// The action supplies the caption and group index, and its Checked drives Down. A caption set on
// the button itself stops later action captions from reaching it. Unlinking first matters because
// Act is destroyed at the end of the test while A lives until TearDown.
TEST_F(DidAvovButton, ActionLink) {
  TAction Act(nullptr);
  Act.SetCaption("Go");
  Act.SetGroupIndex(2);
  A->SetAllowAllUp(true);
  A->SetAction(&Act);
  EXPECT_EQ(A->GetCaption(), "Go");
  EXPECT_EQ(A->GetGroupIndex(), 2);
  Act.SetChecked(true);
  EXPECT_TRUE(A->GetDown());
  Act.SetCaption("Went");
  EXPECT_EQ(A->GetCaption(), "Went");
  A->SetCaption("Own");
  Act.SetCaption("Other");
  EXPECT_EQ(A->GetCaption(), "Own");
  A->SetAction(nullptr);
}

TEST_F(DidAvovButton, HotGradientFace) {
  A->SetLook(2);  // hot 0xCCF4FF to 0x91D0FF
  A->SetShowCaption(false);
  // Moving the mouse to A's middle, with no button pressed, makes A hot.
  TestMouseMove(At(A, 40, 12));
  PumpUntilIdle();
  ASSERT_TRUE(A->GetMouseInControl());
  TBitmap Shot;
  SnapshotControl(Form, &Shot);
  TCanvas* C = Shot.GetCanvas();
  // Inside the one-pixel frame: near the first colour at the top, the
  // second at the bottom.
  auto Near = [](COLORREF a, COLORREF b) {
    // Allows up to 11 per channel, to absorb gradient steps.
    return std::abs(int(GetRValue(a)) - int(GetRValue(b))) < 12 && std::abs(int(GetGValue(a)) - int(GetGValue(b))) < 12 &&
           std::abs(int(GetBValue(a)) - int(GetBValue(b))) < 12;
  };
  // Form pixel (70,12) is A's (60,2), just inside the top of the frame. (70,30) is A's (60,20),
  // near the bottom of the 23-pixel face.
  EXPECT_TRUE(Near(ColorToRGB(C->GetPixels(10 + 60, 10 + 2)), 0xCCF4FF));
  EXPECT_TRUE(Near(ColorToRGB(C->GetPixels(10 + 60, 10 + 20)), 0x91D0FF));
  // Away from the mouse the face is the plain gradient of Color.
  EXPECT_TRUE(Near(ColorToRGB(C->GetPixels(120 + 60, 10 + 2)), 0xFDEADA) ||
              Near(ColorToRGB(C->GetPixels(120 + 60, 10 + 2)), ColorToRGB(clBtnFace)));
}

}  // namespace

// A check button put up from outside (code or its action) no longer paints
// pressed: under the mouse it shows the hot face again.
TEST_F(DidAvovButton, CheckStyleSetUpFromOutsidePaintsUp) {
  A->SetShowCaption(false);
  A->SetStyle(tasCheck);
  A->SetColorHot(static_cast<TColor>(0x0000FF));
  A->SetColorDown(static_cast<TColor>(0xFF0000));
  // A real click puts the check button down and leaves the mouse inside it.
  ClickOn(A);
  ASSERT_TRUE(A->GetDown());
  ASSERT_TRUE(A->GetMouseInControl());
  A->SetDown(false);
  PumpUntilIdle();
  EXPECT_EQ(A->GetState(), bsUp);
  TBitmap Shot;
  SnapshotControl(Form, &Shot);
  // Form point (70,22) is A's centre, and with no caption it shows the face colour. It matches
  // ColorHot rather than ColorDown, so the face is painted up.
  EXPECT_EQ(ColorToRGB(Shot.GetCanvas()->GetPixels(10 + 60, 10 + 12)), 0x0000FFu);
}
