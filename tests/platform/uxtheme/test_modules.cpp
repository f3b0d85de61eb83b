// Built-in modules and the visual styles API without themes.
#include <gtest/gtest.h>

#include "platform/rtl/syncobjs.h"
#include "platform/rtl/sysutils.h"
#include "platform/settings/localeinfo.h"
#include "platform/uxtheme/modules.h"
#include "platform/uxtheme/uxtheme.h"
#include "platform/uxtheme/uxtheme_functions.h"
#include "platform/windows/winflatsb.h"
#include "platform/windows/winuser.h"

namespace {

// Each spelling of the visual styles module (upper, lower, without extension, with a full path)
// must load the same handle that GetModuleHandle already returns, and every export must resolve to
// the in-process function of that name.
TEST(Modules, KnownModuleAnswersEveryVisualStylesName) {
  for (const char* name : {"UXTHEME.DLL", "uxtheme.dll", "UxTheme", "C:\\Windows\\System32\\uxtheme.dll"}) {
    SCOPED_TRACE(name);
    HMODULE h = LoadLibraryA(name);
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(GetModuleHandle("uxtheme.dll"), h);
    int found = 0;
// Expanded once per name in UXTHEME_FUNCTIONS: #fn gives the string looked up, &::fn the address
// it must equal, and each non-null result adds one to found.
#define COUNT_EXPORT(fn)                                                                   \
  {                                                                                          \
    FARPROC p = GetProcAddress(h, #fn);                                                      \
    EXPECT_EQ(p, reinterpret_cast<FARPROC>(&::fn)) << #fn;                                   \
    found += p != nullptr;                                                                   \
  }
    UXTHEME_FUNCTIONS(COUNT_EXPORT)
#undef COUNT_EXPORT
    EXPECT_EQ(found, 45);
    // Each successful LoadLibraryA here is paired with a FreeLibrary, so the module's load count
    // ends where it began.
    EXPECT_TRUE(FreeLibrary(h));
  }
}

TEST(Modules, MissingModulesAndNamesAnswerAsMissing) {
  struct Case {
    const char* Module;
  } cases[] = {{"advapi32.dll"}, {"uxtheme.dll.bak"}, {""}, {nullptr}};
  for (const Case& c : cases) {
    // Last error is cleared before every call, so the code checked is the one that call set and
    // not one left from earlier.
    SetLastError(0);
    EXPECT_EQ(LoadLibraryA(c.Module), nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_MOD_NOT_FOUND));
    SetLastError(0);
    EXPECT_EQ(GetModuleHandle(c.Module), nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_MOD_NOT_FOUND));
  }
  HMODULE h = LoadLibraryA("UXTHEME.DLL");
  ASSERT_NE(h, nullptr);
  // Export names match case-sensitively, unlike module names: "openthemedata" fails. A name the
  // module does not list, an empty name and a null name fail with ERROR_PROC_NOT_FOUND too.
  for (const char* name : {"GetThemePartSize", "openthemedata", "", static_cast<const char*>(nullptr)}) {
    SetLastError(0);
    EXPECT_EQ(GetProcAddress(h, name), nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_PROC_NOT_FOUND));
  }
  // A handle that is no module.
  int other = 0;
  SetLastError(0);
  // The address of a local int is no module handle, so lookup reports ERROR_INVALID_HANDLE and
  // FreeLibrary refuses it, as it does null.
  EXPECT_EQ(GetProcAddress(reinterpret_cast<HMODULE>(&other), "OpenThemeData"), nullptr);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
  EXPECT_FALSE(FreeLibrary(reinterpret_cast<HMODULE>(&other)));
  EXPECT_FALSE(FreeLibrary(nullptr));
  EXPECT_TRUE(FreeLibrary(h));
}

TEST(Modules, User32AnswersTheLayeredWindowFunctions) {
  HMODULE h = LoadLibraryA("user32");
  ASSERT_NE(h, nullptr);
  // user32 is a module of its own; its exports do not include the theme functions.
  EXPECT_NE(h, GetModuleHandle("UXTHEME.DLL"));
  EXPECT_EQ(GetProcAddress(h, "SetLayeredWindowAttributes"), reinterpret_cast<FARPROC>(&::SetLayeredWindowAttributes));
  EXPECT_EQ(GetProcAddress(h, "UpdateLayeredWindow"), reinterpret_cast<FARPROC>(&::UpdateLayeredWindow));
  EXPECT_EQ(GetProcAddress(h, "OpenThemeData"), nullptr);
  EXPECT_TRUE(FreeLibrary(h));
}

TEST(Modules, Kernel32IsLoadedAndAnswersTheLocaleFunction) {
  // kernel32 is found without LoadLibraryA, so no FreeLibrary is owed.
  HMODULE h = GetModuleHandle("kernel32");
  ASSERT_NE(h, nullptr);
  auto fn = reinterpret_cast<int (*)(const char16_t*, LCTYPE, char16_t*, int)>(GetProcAddress(h, "GetLocaleInfoEx"));
  ASSERT_EQ(fn, &::GetLocaleInfoEx);
  char16_t buf[4] = {};
  // With no buffer the call returns the room needed: one separator character plus its terminator,
  // 2.
  EXPECT_EQ(fn(nullptr, LOCALE_SDECIMAL, nullptr, 0), 2);
  // An empty locale name means the current one, whose separator comes from FormatSettings.
  EXPECT_EQ(fn(u"", LOCALE_SDECIMAL, buf, 4), 2);
  EXPECT_EQ(buf[0], char16_t(FormatSettings.DecimalSeparator));
  struct Case {
    const char16_t* Locale;
    LCTYPE Type;
    int Room;
    LONG Error;
  } cases[] = {{u"de-DE", LOCALE_SDECIMAL, 4, ERROR_INVALID_PARAMETER},
               {nullptr, 0x1234, 4, ERROR_INVALID_FLAGS},
               {nullptr, LOCALE_STHOUSAND, 1, ERROR_INSUFFICIENT_BUFFER}};
  for (const Case& c : cases) {
    SetLastError(0);
    EXPECT_EQ(fn(c.Locale, c.Type, buf, c.Room), 0);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(c.Error));
  }
  // Hiding the export makes GetProcAddress fail while the module stays loaded; it is shown again
  // so later tests can still find it.
  SetTestExportHidden("KERNEL32.DLL", "GetLocaleInfoEx", true);
  SetLastError(0);
  EXPECT_EQ(GetProcAddress(h, "GetLocaleInfoEx"), nullptr);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_PROC_NOT_FOUND));
  SetTestExportHidden("KERNEL32.DLL", "GetLocaleInfoEx", false);
  EXPECT_NE(GetProcAddress(h, "GetLocaleInfoEx"), nullptr);
}

// Two loads under different names share one handle and one count: after the first free the module
// is still there, and after the second GetModuleHandle gives what it gave before the loads.
TEST(Modules, LoadCountsPairWithFrees) {
  HMODULE before = GetModuleHandle("UXTHEME.DLL");
  HMODULE a = LoadLibraryA("UXTHEME.DLL");
  HMODULE b = LoadLibraryA("uxtheme");
  EXPECT_EQ(a, b);
  EXPECT_TRUE(FreeLibrary(a));
  EXPECT_EQ(GetModuleHandle("UXTHEME.DLL"), a);
  EXPECT_TRUE(FreeLibrary(b));
  EXPECT_EQ(GetModuleHandle("UXTHEME.DLL"), before);
}

TEST(VisualStyles, NoThemesAndEveryThemeCallFails) {
  EXPECT_FALSE(IsThemeActive());
  EXPECT_FALSE(IsAppThemed());
  HTHEME t = OpenThemeData(nullptr, u"button");
  EXPECT_EQ(t, nullptr);
  RECT r{0, 0, 10, 10};
  // With no theme open, every call on the null handle fails with E_HANDLE.
  EXPECT_EQ(DrawThemeBackground(t, nullptr, 1, 1, &r, nullptr), E_HANDLE);
  EXPECT_EQ(CloseThemeData(t), E_HANDLE);
  COLORREF c = 0x123456;
  EXPECT_EQ(GetThemeColor(t, 1, 1, 1, &c), E_HANDLE);
  // A failing GetThemeColor leaves the caller's colour as it was.
  EXPECT_EQ(c, 0x123456u);
  EXPECT_FALSE(SUCCEEDED(DrawThemeText(t, nullptr, 1, 1, u"x", 1, 0, 0, &r)));
  EXPECT_FALSE(IsThemePartDefined(t, 1, 1));
  char16_t file[32] = u"x", color[32] = u"x", size[32] = u"x";
  EXPECT_FALSE(SUCCEEDED(GetCurrentThemeName(file, 32, color, 32, size, 32)));
  // The colour buffer is emptied on failure even though it held "x".
  EXPECT_EQ(WideString(color), u"");
}

TEST(VisualStyles, TestSeamReportsThemesWithAColourScheme) {
  // The test seam makes themes report as active with the given colour scheme; it is turned off at
  // the end so later tests see no themes.
  SetTestThemeActive(true, u"Metallic");
  EXPECT_TRUE(IsThemeActive());
  EXPECT_TRUE(IsAppThemed());
  char16_t file[32], color[32], size[32];
  EXPECT_EQ(GetCurrentThemeName(file, 32, color, 32, size, 32), S_OK);
  EXPECT_EQ(WideString(color), u"Metallic");
  char16_t tiny[4];
  // Null buffers with size 0 are skipped; "Metallic" in 4 characters becomes 3 characters and a
  // terminator.
  EXPECT_EQ(GetCurrentThemeName(nullptr, 0, tiny, 4, nullptr, 0), S_OK);
  EXPECT_EQ(WideString(tiny), u"Met");  // cut to the buffer, terminated
  EXPECT_EQ(OpenThemeData(nullptr, u"button"), nullptr);  // drawing keeps its fallback
  SetTestThemeActive(false);
  EXPECT_FALSE(IsThemeActive());
  EXPECT_FALSE(SUCCEEDED(GetCurrentThemeName(file, 32, color, 32, size, 32)));
}

// The common controls are loaded from the start and give the flat scroll
// bars by name.
TEST(Modules, CommonControlsAreLoadedWithTheFlatScrollBars) {
  // comctl32 is found without a load, so it is loaded from the start.
  HMODULE h = GetModuleHandle("comctl32.dll");
  ASSERT_NE(h, nullptr);
  struct Case {
    const char* Name;
    FARPROC Proc;
  } cases[] = {{"InitializeFlatSB", reinterpret_cast<FARPROC>(&::InitializeFlatSB)},
               {"UninitializeFlatSB", reinterpret_cast<FARPROC>(&::UninitializeFlatSB)},
               {"FlatSB_SetScrollInfo", reinterpret_cast<FARPROC>(&::FlatSB_SetScrollInfo)},
               {"FlatSB_SetScrollProp", reinterpret_cast<FARPROC>(&::FlatSB_SetScrollProp)},
               {"FlatSB_ShowScrollBar", reinterpret_cast<FARPROC>(&::FlatSB_ShowScrollBar)}};
  for (const Case& c : cases) EXPECT_EQ(GetProcAddress(h, c.Name), c.Proc) << c.Name;
  SetLastError(0);
  // A flat scroll bar name the module does not export fails like any unknown name.
  EXPECT_EQ(GetProcAddress(h, "FlatSB_GetScrollPropPtr"), nullptr);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_PROC_NOT_FOUND));
}

}  // namespace
