// A glow button's colour sets: the derived constructor values, change
// notification, copying, the colour functions and the style presets.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "controls/zytglowbutton.h"

namespace {

// Turns a hex literal into a TColor so expected values compare in the getters' own type.
TColor C(unsigned V) { return static_cast<TColor>(V); }

// A fresh appearance already holds derived down, checked and disabled colours. These checks pin
// those values along with the default border colours, gradient kinds and SystemFont.
TEST(GlowAppearance, ConstructorValues) {
  TGlowButtonAppearance a;
  // Hot 0xF5F0E1 less 10 % of red and green: 0xE1 * 0.9 = 202.5 -> 202.
  EXPECT_EQ(C(0xF5D8CA), a.GetColorDown());
  EXPECT_EQ(C(0xF9BDA0), a.GetColorDownTo());
  EXPECT_EQ(C(0xF5B49C), a.GetColorMirrorDown());
  EXPECT_EQ(C(0xFFDFDC), a.GetColorMirrorDownTo());
  EXPECT_EQ(C(0xF5D8CA), a.GetColorChecked());
  EXPECT_EQ(C(0xFFDFDC), a.GetColorMirrorCheckedTo());
  EXPECT_EQ(C(0xF2F2F2), a.GetColorDisabled());
  EXPECT_EQ(C(0xB6B6B6), a.GetColorMirrorDisabled());
  EXPECT_EQ(C(0xC0C0C0), a.GetBorderColor());
  EXPECT_EQ(clBlue, a.GetBorderColorHot());
  EXPECT_EQ(clNavy, a.GetBorderColorDown());
  EXPECT_EQ(ggVertical, a.GetGradient());
  EXPECT_EQ(ggRadial, a.GetGradientHot());
  EXPECT_EQ(ggVertical, a.GetGradientMirrorChecked());
  EXPECT_TRUE(a.GetSystemFont());
}

TEST(GlowAppearance, NotifiesOnlyChangesAndCopiesThroughSetters) {
  TGlowButtonAppearance a, b;
  int changes = 0;
  a.OnChange = [&](TObject*) { ++changes; };
  // Each setter here gets the value the property already holds (ggVertical and SystemFont true are
  // the defaults checked above), and none of them may fire OnChange.
  a.SetColor(a.GetColor());
  a.SetSystemFont(true);
  a.SetGradient(ggVertical);
  EXPECT_EQ(0, changes);
  // Two real changes give two notifications, one per setter call.
  a.SetColor(clRed);
  a.SetSystemFont(false);
  EXPECT_EQ(2, changes);
  changes = 0;
  b.SetColorHot(clLime);
  b.SetGradientDisabled(ggDiagonalBackward);
  a.Assign(&b);  // Color and SystemFont back, ColorHot and GradientDisabled new
  // Assign notifies once for each property that differs, not once per copy, so four differing
  // properties give four calls.
  EXPECT_EQ(4, changes);
  EXPECT_EQ(clLime, a.GetColorHot());
  EXPECT_EQ(ggDiagonalBackward, a.GetGradientDisabled());
  // b's default white has replaced the clRed set on a earlier.
  EXPECT_EQ(C(0xFFFFFF), a.GetColor());
}

TEST(GlowAppearance, ColourFunctions) {
  // The percentage weights the first colour: 100 gives the first, 0 the second, and 50 of white
  // over black gives 255 * 0.5 = 127.5, which rounds to the even 128 = 0x80 in each byte.
  EXPECT_EQ(C(0x808080), BlendColor(C(0xFFFFFF), C(0x000000), 50));
  EXPECT_EQ(C(0x123456), BlendColor(C(0x123456), C(0x654321), 100));
  EXPECT_EQ(C(0x654321), BlendColor(C(0x123456), C(0x654321), 0));
  // Zero channels: lifted to a positive percentage, kept at 0 for a negative.
  EXPECT_EQ(C(0x0A0A0A), ShadeColor(C(0x000000), 10));
  EXPECT_EQ(C(0x000000), ShadeColor(C(0x000000), -10));
  EXPECT_EQ(C(0xFFFFFF), ShadeColor(C(0x000000), 300));  // no spill past 255
  EXPECT_EQ(C(0x000000), ShadeColor(C(0x808080), -300));
  EXPECT_EQ(C(0x0A80FF), ShadeColor(C(0x0080FF), 10));  // others capped at 100 %
  // 255 * 0.9 = 229.5 rounds to the even 230 = 0xE6, and the zero byte stays 0 for a negative
  // percentage.
  EXPECT_EQ(C(0x00E6E6), ShadeColor(C(0x00FFFF), -10));
  EXPECT_EQ(ShadeColor(ColorToRGB(clHighlight), -20), ShadeColor(clHighlight, -20));  // resolved first
  // One percentage per channel: 0x71 = 113 * 0.9 = 101.7 -> 102 = 0x66, 0x7F = 127 * 0.9 = 114.3
  // -> 114 = 0x72, and the byte given 0 % stays 0xFF.
  EXPECT_EQ(C(0xFF7266), ShadeColorRGB(C(0xFF7F71), -10, -10, 0));
  // Exact halves go to the even neighbour: 7 % of 150 is 10.5, and 1 % of 32
  // with 99 % of 82 is 81.5.
  EXPECT_EQ(C(0x0A0A0A), ShadeColor(C(0x969696), -93));
  EXPECT_EQ(C(0x525252), BlendColor(C(0x202020), C(0x525252), 1));
}

// One style's expected colours as raw hex. SetXP picks which of the two groups of hot, down and
// checked expectations applies to that style.
struct PresetRow {
  TZytStyle Style;
  unsigned Color, ColorTo, Mirror, MirrorTo, Border, BorderChecked;
  bool SetXP;
};

TEST(GlowAppearance, StylePresets) {
  const std::vector<PresetRow> rows = {
      {tsOffice2003Blue, 0xEEDBC8, 0xF6DDC9, 0xEDD4C0, 0xF7E1D0, 0xE0B99B, 0xFF0000, false},
      {tsOffice2003Silver, 0xE6E9E2, 0xE6D8D8, 0xE6E9E2, 0xC8B2B3, 0x927476, 0xFF0000, false},
      {tsOffice2003Olive, 0xCFF0EA, 0xCFF0EA, 0xCFF0EA, 0x8CC0B1, 0x8CC0B1, 0xFF0000, false},
      {tsOffice2003Classic, 0xFFFFFF, 0xC9D1D5, 0xFFFFFF, 0xC9D1D5, 0x000000, 0xFF0000, false},
      {tsOffice2007Luna, 0xEEDBC8, 0xF6DDC9, 0xEDD4C0, 0xF7E1D0, 0xE0B99B, 0x45667B, false},
      {tsOffice2007Obsidian, 0xDFDED6, 0xE4E2DB, 0xD7D5CE, 0xE7E5E0, 0xC0BCB2, 0x45667B, false},
      {tsWindowsXP, 0xFFFFFF, 0xB9D8DC, 0xB9D8DC, 0xB9D8DC, 0xB9D8DC, 0x000000, true},
      {tsWhidbey, 0xFFFFFF, 0xDFEDF0, 0xDFEDF0, 0xDFEDF0, 0x99A8AC, 0xFF0000, false},
      {tsOffice2007Silver, 0xF3F3F1, 0xF5F5F3, 0xEEEAE7, 0xF8F7F6, 0xCCCAC9, 0x45667B, false},
  };
  for (const auto& r : rows) {
    TGlowButtonAppearance a;
    // Radial is set first so the loop can show that a preset resets the main, mirror, hot and
    // mirror-checked gradients to vertical while the disabled one stays radial.
    a.SetGradient(ggRadial);
    ApplyGlowStylePreset(&a, r.Style);
    // Tags each failure with the style's numeric value so the failing row can be told apart.
    const std::string at = "style " + std::to_string(r.Style);
    EXPECT_EQ(C(r.Color), a.GetColor()) << at;
    EXPECT_EQ(C(r.ColorTo), a.GetColorTo()) << at;
    EXPECT_EQ(C(r.Mirror), a.GetColorMirror()) << at;
    EXPECT_EQ(C(r.MirrorTo), a.GetColorMirrorTo()) << at;
    EXPECT_EQ(C(r.Border), a.GetBorderColor()) << at;
    EXPECT_EQ(C(r.BorderChecked), a.GetBorderColorChecked()) << at;
    EXPECT_EQ(ggVertical, a.GetGradient()) << at;
    EXPECT_EQ(ggVertical, a.GetGradientMirror()) << at;
    EXPECT_EQ(ggVertical, a.GetGradientHot()) << at;
    EXPECT_EQ(ggVertical, a.GetGradientMirrorChecked()) << at;
    EXPECT_EQ(ggRadial, a.GetGradientDisabled()) << at;  // disabled colours untouched
    EXPECT_EQ(C(0xF2F2F2), a.GetColorDisabled()) << at;
    if (r.SetXP) {
      EXPECT_EQ(C(0xEFD3C6), a.GetColorMirrorHotTo()) << at;
      EXPECT_EQ(clHighlight, a.GetBorderColorHot()) << at;
      EXPECT_EQ(C(0xB59284), a.GetColorDownTo()) << at;
      EXPECT_EQ(clHighlight, a.GetBorderColorDown()) << at;
      EXPECT_EQ(C(0xB9D8DC), a.GetColorCheckedTo()) << at;
    } else {
      EXPECT_EQ(C(0xEBFDFF), a.GetColorHot()) << at;
      EXPECT_EQ(C(0x99CEDB), a.GetBorderColorHot()) << at;
      EXPECT_EQ(C(0x0E72F1), a.GetColorMirrorDown()) << at;
      EXPECT_EQ(C(0x45667B), a.GetBorderColorDown()) << at;
      EXPECT_EQ(C(0x56B4FE), a.GetColorMirrorCheckedTo()) << at;
    }
  }
  // These styles have no preset, so applying one must leave the appearance untouched, shown by no
  // OnChange call at all.
  for (TZytStyle unchanged : {tsCustom, tsWindowsVista, tsWindows7, tsTerminal}) {
    TGlowButtonAppearance a;
    int changes = 0;
    a.OnChange = [&](TObject*) { ++changes; };
    ApplyGlowStylePreset(&a, unchanged);
    EXPECT_EQ(0, changes) << unchanged;
  }
}

TEST(GlowAppearance, FormStreamKeepsOnlyChanges) {
  // Three properties are moved off their defaults, and only changed properties are expected in the
  // stream.
  TGlowButtonAppearance a;
  a.SetColorHot(clRed);
  a.SetGradientMirror(ggDiagonalForward);
  a.SetSystemFont(false);
  TMemoryStream s;
  TWriter w(&s);
  w.WriteProperties(&a);
  // Closing the property list gives ReadProperties an end marker to stop at.
  w.WriteListEnd();
  const char* p = static_cast<const char*>(s.Memory());
  const std::string bytes(p, p + s.GetSize());
  EXPECT_NE(std::string::npos, bytes.find("ColorHot"));
  // The search for "BorderColor" would also match BorderColorHot, BorderColorDown and the other
  // border properties, so its absence shows that none of them were written.
  EXPECT_EQ(std::string::npos, bytes.find("BorderColor"));
  // Rewinds so the reader starts at the first written property.
  s.SetPosition(0);
  // b starts at the defaults, so the changed values it ends with can only have come from the
  // stream.
  TGlowButtonAppearance b;
  TReader r(&s);
  r.ReadProperties(&b);
  EXPECT_EQ(clRed, b.GetColorHot());
  EXPECT_EQ(ggDiagonalForward, b.GetGradientMirror());
  EXPECT_FALSE(b.GetSystemFont());
}

}  // namespace
