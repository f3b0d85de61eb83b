// A new grid's appearance settings, the theme following, and the change
// handlers and component references of the appearance family.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "grid/viduzozezuvodu.h"
#include "platform/comctrls/menus.h"
#include "platform/uxtheme/uxtheme.h"

namespace {

// Counts every call to Invalidate before passing it on to the grid, so a test can tell whether a
// setting change asked for a repaint and how many times.
class TCountingGrid : public VIduZozezuVodu {
public:
  using VIduZozezuVodu::VIduZozezuVodu;
  void Invalidate() override {
    ++Invalidates;
    VIduZozezuVodu::Invalidate();
  }
  // Tests set this to zero just before the step they measure, so repaints from construction or
  // earlier setup are not counted.
  int Invalidates = 0;
};

// Vista answered as a test says, put back afterwards.
struct TVistaAnswer {
  // Keeps the current IsVistaQuery so it can be put back, then swaps in a query that always gives
  // the fixed answer.
  explicit TVistaAnswer(bool Vista) : Saved(VIduZozezuVodu::IsVistaQuery) {
    VIduZozezuVodu::IsVistaQuery = [Vista] { return Vista; };
  }
  // Puts the saved query back and turns the test theme off. A test may change the query or the
  // theme midway, and this undoes that before later tests run.
  ~TVistaAnswer() {
    VIduZozezuVodu::IsVistaQuery = Saved;
    SetTestThemeActive(false);
  }
  std::function<bool()> Saved;
};

// Each default is read once into a table and checked in one loop, so a single wrong value does not
// hide the checks after it.
TEST(GridDefaults, AppearanceOfANewGrid) {
  VIduZozezuVodu g(nullptr);
  struct Case {
    const char* Name;
    // One wide integer type holds ints, bools, enums and colours, so every row can be compared
    // with the same EXPECT_EQ.
    long long Actual, Expected;
  } cases[] = {
      {"RowCount", g.GetRowCount(), 10},
      {"ColCount", g.GetColCount(), 5},
      {"FixedRows", g.GetFixedRows(), 1},
      {"FixedCols", g.GetFixedCols(), 1},
      {"DefaultRowHeight", g.GetDefaultRowHeight(), 22},
      {"Width", g.GetWidth(), 400},
      {"Height", g.GetHeight(), 250},
      {"Look", g.GetLook(), glXP},
      {"SelectionColor", g.SelectionColor, 0xEACAB6},
      {"SelectionColorTo", g.SelectionColorTo, clNone},
      {"SelectionMirrorColor", g.SelectionMirrorColor, clNone},
      {"SelectionMirrorColorTo", g.SelectionMirrorColorTo, clNone},
      {"SelectionTextColor", g.SelectionTextColor, 0},
      {"SelectionRectangle", g.GetSelectionRectangle(), false},
      {"SelectionResizer", g.GetSelectionResizer(), false},
      {"ShowSelection", g.GetShowSelection(), true},
      {"HideFocusRect", g.GetHideFocusRect(), false},
      {"ActiveCellShow", g.GetActiveCellShow(), false},
      {"ActiveCellColor", g.GetActiveCellColor(), 0x808080},
      {"EnableWheel", g.GetEnableWheel(), true},
      {"IntelliZoom", g.GetIntelliZoom(), true},
      {"ScrollType", g.GetScrollType(), ssNormal},
      {"ScrollWidth", g.GetScrollWidth(), 17},
      {"ActiveCellColorTo", g.ActiveCellColorTo, clNone},
      {"HintColor", g.HintColor, clInfoBk},
      {"URLColor", g.GetURLColor(), 0xFF0000},
      {"EnableHTML", g.GetEnableHTML(), true},
      {"VAlignment", g.GetVAlignment(), vtaTop},
      {"DefaultEditor", g.GetDefaultEditor(), edNormal},
      {"InvalidEntryIcon", g.GetInvalidEntryIcon(), ieWarning},
      {"HoverFixedCells", g.GetHoverFixedCells(), hfNone},
      {"AutoFilterUpdate", g.GetAutoFilterUpdate(), true},
      {"ShowDesignHelper", g.GetShowDesignHelper(), true},
      {"ScrollBarAlways", g.GetScrollBarAlways(), saNone},
      {"ScrollColor", g.ScrollColor, clNone},
      {"XYOffset.x", g.GetXYOffset().x, 2},
      {"XYOffset.y", g.GetXYOffset().y, 2},
      {"SaveFixedCells", g.GetSaveFixedCells(), true},
      {"GroupColumn", g.GetGroupColumn(), -1},
      {"Hovering", g.GetHovering(), false},
      {"AutoThemeAdapt", g.GetAutoThemeAdapt(), false},
      {"MaxEditLength", g.GetMaxEditLength(), 0},
      {"Flat", g.GetFlat(), false},
      {"AutoSize", g.GetAutoSize(), false},
      {"UpdateCount", g.GetUpdateCount(), 0},
      {"FixedFont bold", g.GetFixedFont()->GetStyle().Contains(fsBold), true},
      {"ActiveCellFont bold", g.GetActiveCellFont()->GetStyle().Contains(fsBold), true},
      {"FixedDropDownMenu", g.GetFixedDropDownMenu() != nullptr, false},
      // The XP look is named, not applied: the fixed cells' working gradient
      // runs white to button face, and the control look's colours stay unset.
      {"FixedGradient.From", g.GetFixedGradient().From, 0xFFFFFF},
      {"FixedGradient.To", g.GetFixedGradient().To, static_cast<TColor>(ColorToRGB(clBtnFace))},
      {"FixedGradient.MirrorFrom", g.GetFixedGradient().MirrorFrom, clNone},
      {"FixedGradient.MirrorTo", g.GetFixedGradient().MirrorTo, clNone},
      {"ControlLook.FixedGradientFrom", g.GetControlLook()->GetFixedGradientFrom(), clNone},
      {"ControlLook.FixedGradientTo", g.GetControlLook()->GetFixedGradientTo(), clNone},
      {"ControlLook.FixedGradientMirrorFrom", g.GetControlLook()->GetFixedGradientMirrorFrom(), clNone},
      {"ControlLook.FixedGradientMirrorTo", g.GetControlLook()->GetFixedGradientMirrorTo(), clNone},
      {"ControlLook.FixedGradientHoverFrom", g.GetControlLook()->GetFixedGradientHoverFrom(), clNone},
      {"ControlLook.FixedGradientHoverTo", g.GetControlLook()->GetFixedGradientHoverTo(), clNone},
      {"ControlLook.FixedGradientHoverMirrorFrom", g.GetControlLook()->GetFixedGradientHoverMirrorFrom(), clNone},
      {"ControlLook.FixedGradientHoverMirrorTo", g.GetControlLook()->GetFixedGradientHoverMirrorTo(), clNone},
      {"ControlLook.FixedGradientDownFrom", g.GetControlLook()->GetFixedGradientDownFrom(), clNone},
      {"ControlLook.FixedGradientDownTo", g.GetControlLook()->GetFixedGradientDownTo(), clNone},
      {"ControlLook.FixedGradientDownMirrorFrom", g.GetControlLook()->GetFixedGradientDownMirrorFrom(), clNone},
      {"ControlLook.FixedGradientDownMirrorTo", g.GetControlLook()->GetFixedGradientDownMirrorTo(), clNone},
  };
  // The name is streamed into the failure message, because otherwise the loop would not say which
  // setting failed.
  for (const Case& c : cases) EXPECT_EQ(c.Actual, c.Expected) << c.Name;
  // String and font-name settings are checked separately because they do not fit the integer
  // column.
  EXPECT_EQ(g.GetFloatFormat(), "%.2f");
  EXPECT_EQ(g.GetCheckTrueText(), "Y");
  EXPECT_EQ(g.GetCheckFalseText(), "N");
  EXPECT_EQ(g.GetFixedFont()->GetName(), "Tahoma");
  EXPECT_EQ(g.GetXMLEncoding(), "ISO-8859-1");
}

// Vista's scheme differs from the default look only in its mirror, the
// control look's fixed gradient, the active cell and the search footer.
void ExpectVistaScheme(VIduZozezuVodu& g) {
  // Only values that the scheme sets are checked here; the mirror colours are unset on a new grid,
  // so their values show the scheme was applied.
  EXPECT_EQ(g.GetFixedGradient().From, 0xFFFFFF);
  EXPECT_EQ(g.GetFixedGradient().MirrorFrom, 0xFAF8F7);
  EXPECT_EQ(g.GetFixedGradient().MirrorTo, 0xF4F2F1);
  EXPECT_EQ(g.GetControlLook()->GetFixedGradientFrom(), 0xFFFFFF);
  EXPECT_EQ(g.GetActiveCellColor(), 0x94E6FB);
  EXPECT_EQ(g.GetSearchFooter()->GetColor(), 0xECE2E1);
  EXPECT_EQ(g.GetSearchFooter()->GetColorTo(), 0xB39698);
}

TEST(GridDefaults, AutoThemeAdaptTakesTheSchemeAtOnceAndOnThemeChanges) {
  TVistaAnswer vista(true);
  TCountingGrid g(nullptr);
  // This proves the mirror is still unset before following starts, so the checks after
  // SetAutoThemeAdapt show it was applied at once.
  ASSERT_EQ(g.GetFixedGradient().MirrorFrom, clNone);
  // The count is zeroed here so only repaints caused by turning on theme following are counted.
  g.Invalidates = 0;
  g.SetAutoThemeAdapt(true);
  EXPECT_TRUE(g.GetSearchFooter()->GetAutoThemeAdapt());
  ExpectVistaScheme(g);
  EXPECT_GT(g.Invalidates, 0);

  // A theme change while following: the new scheme is taken.
  VIduZozezuVodu::IsVistaQuery = [] { return false; };
  SetTestThemeActive(true, u"Metallic");
  // Perform delivers the message directly, so the new gradient can be read on the next line
  // without pumping messages.
  g.Perform(0x031A, 0, 0);
  // The query now answers false and a named theme is active, so this From/To pair is that theme's
  // scheme, not Vista's.
  EXPECT_EQ(g.GetFixedGradient().From, 0xECE2E1);
  EXPECT_EQ(g.GetFixedGradient().To, 0xB39698);

  // Off: the search footer follows, theme changes are ignored.
  g.SetAutoThemeAdapt(false);
  EXPECT_FALSE(g.GetSearchFooter()->GetAutoThemeAdapt());
  SetTestThemeActive(true, u"HomeStead");
  // The gradient still holds the previous theme's From colour after this second theme change,
  // which shows the change was ignored.
  g.Perform(0x031A, 0, 0);
  EXPECT_EQ(g.GetFixedGradient().From, 0xECE2E1);
}

TEST(GridDefaults, FontChangesRepaintAndTheRichSelectionIsReported) {
  TCountingGrid g(nullptr);
  g.Invalidates = 0;
  // The exact counts show that each font change asks for one repaint, not several.
  g.GetFixedFont()->SetSize(12);
  EXPECT_EQ(g.Invalidates, 1) << "a change of the fixed font itself repaints";
  g.GetActiveCellFont()->SetColor(clRed);
  EXPECT_EQ(g.Invalidates, 2) << "so does one of the active-cell font";

  std::vector<TObject*> senders;
  // No handler is assigned yet, so this call must report nothing; the single entry checked later
  // proves that.
  g.RichSelChange(nullptr);
  g.OnRichEditSelectionChange = [&](TObject* S) { senders.push_back(S); };
  // The sender passed in is null, yet the handler receives the grid, so the grid names itself as
  // the sender whatever it is given.
  g.RichSelChange(nullptr);
  EXPECT_EQ(senders, std::vector<TObject*>{&g});
}

TEST(GridDefaults, ARemovedDropDownMenuIsForgotten) {
  VIduZozezuVodu g(nullptr);
  // The menu has no owner, so the test frees it itself.
  auto* menu = new TPopupMenu(nullptr);
  g.SetFixedDropDownMenu(menu);
  EXPECT_EQ(g.GetFixedDropDownMenu(), menu);
  // Once the menu is deleted, the grid's getter returns null instead of the freed address, so the
  // grid drops its reference when the menu is destroyed.
  delete menu;
  EXPECT_EQ(g.GetFixedDropDownMenu(), nullptr);
}

}  // namespace
