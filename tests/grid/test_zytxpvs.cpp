// The visual styles API bound at run time.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <iterator>
#include <vector>

#include "grid/didavovbutton.h"
#include "grid/viduzozezuvodu.h"
#include "grid/vzvcombo.h"
#include "grid/vzvedit.h"
#include "grid/vzvspin.h"
#include "grid/zytxpvs.h"
#include "platform/forms/forms.h"
#include "platform/windows/winkernel_testing.h"

namespace {

// Requires the library to be loaded before the test starts: the handle kept must be the module the
// process has mapped under UXTHEME.DLL, and every one of the kUxThemeFunctionCount slots must be
// bound.
TEST(Zytxpvs, StartBindsAllNamesInOrder) {
  ASSERT_TRUE(zytxpvs::ThemeLibLoaded);
  EXPECT_EQ(zytxpvs::ThemeLibHandle, GetModuleHandle("UXTHEME.DLL"));
  for (int i = 0; i < kUxThemeFunctionCount; ++i) EXPECT_TRUE(zytxpvs::FunctionBound(i)) << i;
  // Looked up in exactly this order under exactly these names.
  const char* const names[] = {"OpenThemeData", "CloseThemeData", "DrawThemeBackground", "DrawThemeText",
                               "GetThemeBackgroundContentRect", "GetThemeBackgroundExtent", "GetThemeTextExtent",
                               "GetThemeTextMetrics", "GetThemeBackgroundRegion", "HitTestThemeBackground",
                               "DrawThemeEdge", "DrawThemeIcon", "IsThemePartDefined",
                               "IsThemeBackgroundPartiallyTransparent", "GetThemeColor", "GetThemeMetric",
                               "GetThemeString", "GetThemeBool", "GetThemeInt", "GetThemeEnumValue",
                               "GetThemePosition", "GetThemeFont", "GetThemeRect", "GetThemeMargins",
                               "GetThemeIntList", "SetWindowTheme", "GetThemeFilename", "GetThemeSysColor",
                               "GetThemeSysColorBrush", "GetThemeSysBool", "GetThemeSysSize", "GetThemeSysFont",
                               "GetThemeSysString", "GetThemeSysInt", "IsThemeActive", "IsAppThemed",
                               "GetWindowTheme", "EnableThemeDialogTexture", "IsThemeDialogTextureEnabled",
                               "GetThemeAppProperties", "SetThemeAppProperties", "GetCurrentThemeName",
                               "GetThemeDocumentationProperty", "DrawThemeParentBackground", "EnableTheming"};
  // The table of expected names must match the slot count exactly, or the index loop below would
  // read past one of the two arrays; the ASSERT stops the test before that happens.
  ASSERT_EQ(std::size(names), static_cast<std::size_t>(kUxThemeFunctionCount));
  for (int i = 0; i < kUxThemeFunctionCount; ++i) EXPECT_STREQ(zytxpvs::FunctionNames[i], names[i]) << i;
  // The first and the last slot are compared with the address of the directly declared function,
  // so the bound variables point at the same exports.
  EXPECT_EQ(zytxpvs::OpenThemeData, &::OpenThemeData);
  EXPECT_EQ(zytxpvs::EnableTheming, &::EnableTheming);
}

// The test kernel reports themes off until SetTestThemeActive switches them on with a theme name;
// switching them off again needs no name.
TEST(Zytxpvs, ThemedFlagOffUnlessTheSeamSaysActive) {
  EXPECT_FALSE(zytxpvs::ThemesActive());
  SetTestThemeActive(true, u"NormalColor");
  EXPECT_TRUE(zytxpvs::ThemesActive());
  SetTestThemeActive(false);
  EXPECT_FALSE(zytxpvs::ThemesActive());
}

TEST(Zytxpvs, EndFreesAndClearsStartAgainRebinds) {
  // After one end the module is no longer mapped and no slot is bound, and ThemesActive must then
  // report false without calling a nil variable.
  zytxpvs::DoneThemeLibrary();
  EXPECT_FALSE(zytxpvs::ThemeLibLoaded);
  EXPECT_EQ(GetModuleHandle("UXTHEME.DLL"), nullptr);
  for (int i = 0; i < kUxThemeFunctionCount; ++i) EXPECT_FALSE(zytxpvs::FunctionBound(i)) << i;
  EXPECT_FALSE(zytxpvs::ThemesActive());  // nil variables are not called
  zytxpvs::DoneThemeLibrary();            // a second end does nothing
  zytxpvs::InitThemeLibrary();
  zytxpvs::InitThemeLibrary();            // loading twice keeps one load
  EXPECT_TRUE(zytxpvs::ThemeLibLoaded);
  // Slot 44 is EnableTheming, the last of the 45 names, so the whole table was bound again.
  EXPECT_TRUE(zytxpvs::FunctionBound(44));
  // A single end after two starts unmaps the module, so the second start took no extra load; the
  // final start leaves the library bound for the tests that follow.
  zytxpvs::DoneThemeLibrary();
  EXPECT_EQ(GetModuleHandle("UXTHEME.DLL"), nullptr);
  zytxpvs::InitThemeLibrary();
}

// A library that lacks some functions still loads: those variables stay nil
// and nothing calls them, the rest are bound.
TEST(Zytxpvs, FunctionsTheLibraryLacksStayNil) {
  const char* const Lacking[] = {"GetThemeFont", "IsThemeActive"};
  zytxpvs::DoneThemeLibrary();
  // Exports are hidden only around this start, because binding happens at the start; showing them
  // again afterwards changes nothing until the next start at the end.
  for (const char* Name : Lacking) SetTestExportHidden("UXTHEME.DLL", Name, true);
  zytxpvs::InitThemeLibrary();
  for (const char* Name : Lacking) SetTestExportHidden("UXTHEME.DLL", Name, false);
  EXPECT_TRUE(zytxpvs::ThemeLibLoaded);
  for (int i = 0; i < kUxThemeFunctionCount; ++i) {
    // Only the two entries of Lacking are compared here, so a third hidden name needs a third
    // comparison.
    const bool Lacks = std::strcmp(zytxpvs::FunctionNames[i], Lacking[0]) == 0 ||
                       std::strcmp(zytxpvs::FunctionNames[i], Lacking[1]) == 0;
    EXPECT_EQ(zytxpvs::FunctionBound(i), !Lacks) << zytxpvs::FunctionNames[i];
  }
  // With IsThemeActive unbound, ThemesActive stays false even though the kernel says active, and a
  // grid shown on a form follows it and is not themed.
  SetTestThemeActive(true, u"NormalColor");
  EXPECT_FALSE(zytxpvs::ThemesActive());
  {
    TForm Form(nullptr);
    auto* G = new VIduZozezuVodu(&Form);
    G->SetParent(&Form);
    Form.Show();
    PumpUntilIdle();
    EXPECT_FALSE(G->GetIsThemed());
  }
  SetTestThemeActive(false);
  // Restarting with every export visible binds GetThemeFont again and leaves the loader as the
  // other tests expect it.
  zytxpvs::DoneThemeLibrary();
  zytxpvs::InitThemeLibrary();
  EXPECT_NE(zytxpvs::GetThemeFont, nullptr);
}

// Stand-ins for the three drawing functions, counting their calls.
int Opens = 0, Draws = 0;
// Counts each open and returns a non-null handle, so a painter that checks the handle goes on to
// draw.
HTHEME FakeOpen(HWND, LPCWSTR) {
  ++Opens;
  return reinterpret_cast<HTHEME>(static_cast<std::uintptr_t>(1));
}
HRESULT FakeDraw(HTHEME, HDC, int, int, const RECT*, const RECT*) {
  ++Draws;
  return 0;
}
HRESULT FakeClose(HTHEME) { return 0; }

// Every themed painter goes through the loader's variables, and where one of
// the three is missing it paints its classic look instead of calling nil.
TEST(Zytxpvs, ThemedPaintersUseTheBoundFunctionsAndFallBackWithoutThem) {
  // Each factory builds one control with its themed drawing switched on, each through its own
  // setter.
  const std::vector<std::pair<const char*, std::function<TControl*(TForm*)>>> Painters = {
      {"combo",
       [](TForm* F) {
         auto* C = new TVZVComboBox(F);
         C->IsWinXP = true;
         return C;
       }},
      {"spin",
       [](TForm* F) {
         auto* B = new TZytTimerSpeedButton(F);
         B->SetIsWinXP(true);
         return B;
       }},
      {"edit button",
       [](TForm* F) {
         auto* B = new TZytSpeedButton(F);
         B->SetIsWinXP(true);
         return B;
       }},
      {"grid button",
       [](TForm* F) {
         auto* B = new TDidAvovButton(F);
         B->SetFlat(false);
         B->SetAutoXPStyle(true);
         return B;
       }},
  };
  struct TBinding {
    const char* Name;
    decltype(zytxpvs::DrawThemeBackground) Draw;
    decltype(zytxpvs::CloseThemeData) Close;
    bool Themed;
  };
  // Only a full pair of draw and close counts as themed. Missing either must also leave Opens at
  // zero, so a painter has to check both before it opens any theme data.
  const TBinding Bindings[] = {
      {"all bound", &FakeDraw, &FakeClose, true},
      {"no DrawThemeBackground", nullptr, &FakeClose, false},
      {"no CloseThemeData", &FakeDraw, nullptr, false},
  };
  // The variables are global, so the real pointers are kept here and put back after each paint.
  const auto SavedOpen = zytxpvs::OpenThemeData;
  const auto SavedDraw = zytxpvs::DrawThemeBackground;
  const auto SavedClose = zytxpvs::CloseThemeData;
  SetTestThemeActive(true, u"NormalColor");
  for (const auto& [Name, Make] : Painters)
    for (const TBinding& B : Bindings) {
      SCOPED_TRACE(std::string(Name) + ", " + B.Name);
      TForm Form(nullptr);
      Form.SetBounds(0, 0, 300, 200);
      TControl* C = Make(&Form);
      C->SetParent(&Form);
      C->SetBounds(10, 10, 120, 24);
      Form.Show();
      PumpUntilIdle();
      // The counters are reset after the first show, so the paint done then with the real
      // functions is not counted; Invalidate and the pump then give one paint with the counting
      // functions installed.
      Opens = Draws = 0;
      zytxpvs::OpenThemeData = &FakeOpen;
      zytxpvs::DrawThemeBackground = B.Draw;
      zytxpvs::CloseThemeData = B.Close;
      C->Invalidate();
      PumpUntilIdle();
      // The real functions are put back right after that paint, before the checks, so the form's
      // teardown at the end of the iteration meets them again.
      zytxpvs::OpenThemeData = SavedOpen;
      zytxpvs::DrawThemeBackground = SavedDraw;
      zytxpvs::CloseThemeData = SavedClose;
      EXPECT_EQ(Opens > 0, B.Themed);
      EXPECT_EQ(Draws > 0, B.Themed);
    }
  SetTestThemeActive(false);
}

}  // namespace
