// A glow button's colour sets, the colour functions and the style presets.
#include <algorithm>
#include <vector>

#include "controls/zytglowbutton.h"
#include "platform/rtl/classes_filer.h"
#include "platform/rtl/rounding.h"

namespace {

// Returns one shaded channel. For a channel above zero the factor is min(100, Percent + 100) per
// cent, so a positive Percent leaves it as it is and a negative one darkens it. For example, 150
// at -10 gives 150 * 90 / 100 = 135, and any Percent at or below -100 gives 0. A zero channel
// instead takes Percent itself, clamped to 0..255, so black lifted by 20 gives 20 in that channel.
int ShadeChannel(int C, int Percent) {
  // A lift past 255 would spill into the neighbouring channel.
  if (C == 0) return std::clamp(Percent, 0, 255);
  // Exact quotients: 7 % of 150 is 10.5, which goes to the even 10.
  return static_cast<int>(std::clamp<Int64>(RoundDiv(Int64(std::min(100, Percent + 100)) * C, 100), 0, 255));
}

}  // namespace

// Resolves Color to plain RGB with ColorToRGB, so a system colour is shaded as the RGB value it
// gives, then shades each channel with its own percent. ShadeColorRGB(c, -10, -10, 0) darkens red
// and green by ten per cent and leaves blue untouched.
TColor ShadeColorRGB(TColor Color, int PercentRed, int PercentGreen, int PercentBlue) {
  const COLORREF c = ColorToRGB(Color);
  return static_cast<TColor>(RGB(ShadeChannel(GetRValue(c), PercentRed), ShadeChannel(GetGValue(c), PercentGreen),
                                 ShadeChannel(GetBValue(c), PercentBlue)));
}

// Uses one percent for all three channels, so ShadeColor(c, -5) takes a channel of 200 to 190.
TColor ShadeColor(TColor Color, int Percent) { return ShadeColorRGB(Color, Percent, Percent, Percent); }

// Mixes A and B per channel with Percent as A's weight: at 25, channels 200 and 100 give (25 * 200
// + 75 * 100) / 100 = 125. A Percent at or past either end returns that colour as passed, without
// converting it to RGB, so a system colour comes back as the same system colour.
TColor BlendColor(TColor A, TColor B, int Percent) {
  if (Percent >= 100) return A;
  if (Percent <= 0) return B;
  const COLORREF a = ColorToRGB(A), b = ColorToRGB(B);
  // The cap at 255 is the only clamp. Both inputs are bytes and the weights sum to 100, so the
  // result is never negative.
  auto mix = [Percent](int x, int y) {
    return static_cast<int>(std::min<Int64>(255, RoundDiv(Int64(Percent) * x + Int64(100 - Percent) * y, 100)));
  };
  return static_cast<TColor>(
      RGB(mix(GetRValue(a), GetRValue(b)), mix(GetGValue(a), GetGValue(b)), mix(GetBValue(a), GetBValue(b))));
}

// The derived colours are computed once, from whatever the hot and normal fields hold when the
// body starts. DefineProperties builds an instance this way, so these derived values are also the
// defaults that decide whether a colour is written.
TGlowButtonAppearance::TGlowButtonAppearance() {
  // Down and checked from the hot colours, disabled from the normal ones.
  FColorDown = FColorChecked = ShadeColorRGB(FColorHot, -10, -10, 0);
  FColorDownTo = FColorCheckedTo = ShadeColorRGB(FColorHotTo, -10, -10, 0);
  FColorMirrorDown = FColorMirrorChecked = ShadeColorRGB(FColorMirrorHot, -10, -10, 0);
  FColorMirrorDownTo = FColorMirrorCheckedTo = ShadeColorRGB(FColorMirrorHotTo, -10, -10, 0);
  FColorDisabled = ShadeColor(FColor, -5);
  FColorDisabledTo = ShadeColor(FColorTo, -5);
  FColorMirrorDisabled = ShadeColor(FColorMirror, -5);
  FColorMirrorDisabledTo = ShadeColor(FColorMirrorTo, -5);
}

// Notifies the OnChange handler, if one is set, with this appearance as sender. The glow button
// hooks this to its AppearanceChanged.
void TGlowButtonAppearance::Changed() {
  if (OnChange) OnChange(this);
}

// Copies from another appearance through its setters, one property at a time, and hands any other
// source to the base class. Down, checked and disabled colours are copied as they stand in the
// source rather than derived again from its hot and normal colours.
void TGlowButtonAppearance::Assign(TPersistent* Source) {
  auto* s = dynamic_cast<TGlowButtonAppearance*>(Source);
  if (!s) {
    TPersistent::Assign(Source);
    return;
  }
  SetBorderColor(s->GetBorderColor());
  SetBorderColorHot(s->GetBorderColorHot());
  SetBorderColorDown(s->GetBorderColorDown());
  SetBorderColorChecked(s->GetBorderColorChecked());
  SetBorderColorDisabled(s->GetBorderColorDisabled());
  SetColor(s->GetColor());
  SetColorTo(s->GetColorTo());
  SetColorChecked(s->GetColorChecked());
  SetColorCheckedTo(s->GetColorCheckedTo());
  SetColorDisabled(s->GetColorDisabled());
  SetColorDisabledTo(s->GetColorDisabledTo());
  SetColorDown(s->GetColorDown());
  SetColorDownTo(s->GetColorDownTo());
  SetColorHot(s->GetColorHot());
  SetColorHotTo(s->GetColorHotTo());
  SetColorMirror(s->GetColorMirror());
  SetColorMirrorTo(s->GetColorMirrorTo());
  SetColorMirrorHot(s->GetColorMirrorHot());
  SetColorMirrorHotTo(s->GetColorMirrorHotTo());
  SetColorMirrorDown(s->GetColorMirrorDown());
  SetColorMirrorDownTo(s->GetColorMirrorDownTo());
  SetColorMirrorChecked(s->GetColorMirrorChecked());
  SetColorMirrorCheckedTo(s->GetColorMirrorCheckedTo());
  SetColorMirrorDisabled(s->GetColorMirrorDisabled());
  SetColorMirrorDisabledTo(s->GetColorMirrorDisabledTo());
  SetGradient(s->GetGradient());
  SetGradientMirror(s->GetGradientMirror());
  SetGradientHot(s->GetGradientHot());
  SetGradientMirrorHot(s->GetGradientMirrorHot());
  SetGradientDown(s->GetGradientDown());
  SetGradientMirrorDown(s->GetGradientMirrorDown());
  SetGradientChecked(s->GetGradientChecked());
  SetGradientMirrorChecked(s->GetGradientMirrorChecked());
  SetGradientDisabled(s->GetGradientDisabled());
  SetGradientMirrorDisabled(s->GetGradientMirrorDisabled());
  SetSystemFont(s->GetSystemFont());
}

namespace {
// A name's position is its TGDIPGradient value. Reading turns the found index into the enum and
// writing indexes the list by the enum, so this order must follow the enum's, and a reorder would
// change what stored names mean.
const std::vector<AnsiString> GradientNames = {"ggRadial", "ggVertical", "ggDiagonalForward", "ggDiagonalBackward"};
}  // namespace

// Streams every colour, every gradient and the SystemFont flag as custom properties. A freshly
// constructed appearance supplies the defaults, and each colour or gradient is written only when
// this one differs from it. A property left at its default is therefore absent from the stream and
// keeps its constructed value on load.
void TGlowButtonAppearance::DefineProperties(TFiler* Filer) {
  TPersistent::DefineProperties(Filer);
  const TGlowButtonAppearance defaults;
  // Defines one colour property that is read and written as an integer. The last argument tells
  // the filer whether to write it at all.
  auto colour = [&](const char* Name, TColor& Field, TColor Default) {
    Filer->DefineProperty(
        Name, [this, &Field](TReader* R) { Change(Field, static_cast<TColor>(R->ReadInteger())); },
        [&Field](TWriter* W) { W->WriteInteger(static_cast<Int64>(Field)); }, Field != Default);
  };
  // Writing uses at(), so a gradient value outside the name list throws std::out_of_range instead
  // of writing a name.
  auto gradient = [&](const char* Name, TGDIPGradient& Field, TGDIPGradient Default) {
    Filer->DefineProperty(
        Name,
        [this, &Field](TReader* R) {
          // Gradients are stored as identifiers, not numbers. A name not in the list aborts the
          // read with an EReadError that names it.
          const AnsiString id = R->ReadIdent();
          const auto at = std::find(GradientNames.begin(), GradientNames.end(), id);
          if (at == GradientNames.end()) throw EReadError("Invalid property value " + id);
          // The offset in the list is the value: "ggDiagonalForward" sits at 2 and becomes
          // gradient value 2.
          Change(Field, static_cast<TGDIPGradient>(at - GradientNames.begin()));
        },
        [&Field](TWriter* W) { W->WriteIdent(GradientNames.at(static_cast<std::size_t>(Field))); },
        Field != Default);
  };
  colour("BorderColor", FBorderColor, defaults.FBorderColor);
  colour("BorderColorHot", FBorderColorHot, defaults.FBorderColorHot);
  colour("BorderColorDown", FBorderColorDown, defaults.FBorderColorDown);
  colour("BorderColorChecked", FBorderColorChecked, defaults.FBorderColorChecked);
  colour("BorderColorDisabled", FBorderColorDisabled, defaults.FBorderColorDisabled);
  colour("Color", FColor, defaults.FColor);
  colour("ColorTo", FColorTo, defaults.FColorTo);
  colour("ColorChecked", FColorChecked, defaults.FColorChecked);
  colour("ColorCheckedTo", FColorCheckedTo, defaults.FColorCheckedTo);
  colour("ColorDisabled", FColorDisabled, defaults.FColorDisabled);
  colour("ColorDisabledTo", FColorDisabledTo, defaults.FColorDisabledTo);
  colour("ColorDown", FColorDown, defaults.FColorDown);
  colour("ColorDownTo", FColorDownTo, defaults.FColorDownTo);
  colour("ColorHot", FColorHot, defaults.FColorHot);
  colour("ColorHotTo", FColorHotTo, defaults.FColorHotTo);
  colour("ColorMirror", FColorMirror, defaults.FColorMirror);
  colour("ColorMirrorTo", FColorMirrorTo, defaults.FColorMirrorTo);
  colour("ColorMirrorHot", FColorMirrorHot, defaults.FColorMirrorHot);
  colour("ColorMirrorHotTo", FColorMirrorHotTo, defaults.FColorMirrorHotTo);
  colour("ColorMirrorDown", FColorMirrorDown, defaults.FColorMirrorDown);
  colour("ColorMirrorDownTo", FColorMirrorDownTo, defaults.FColorMirrorDownTo);
  colour("ColorMirrorChecked", FColorMirrorChecked, defaults.FColorMirrorChecked);
  colour("ColorMirrorCheckedTo", FColorMirrorCheckedTo, defaults.FColorMirrorCheckedTo);
  colour("ColorMirrorDisabled", FColorMirrorDisabled, defaults.FColorMirrorDisabled);
  colour("ColorMirrorDisabledTo", FColorMirrorDisabledTo, defaults.FColorMirrorDisabledTo);
  gradient("Gradient", FGradient, defaults.FGradient);
  gradient("GradientMirror", FGradientMirror, defaults.FGradientMirror);
  gradient("GradientHot", FGradientHot, defaults.FGradientHot);
  gradient("GradientMirrorHot", FGradientMirrorHot, defaults.FGradientMirrorHot);
  gradient("GradientDown", FGradientDown, defaults.FGradientDown);
  gradient("GradientMirrorDown", FGradientMirrorDown, defaults.FGradientMirrorDown);
  gradient("GradientChecked", FGradientChecked, defaults.FGradientChecked);
  gradient("GradientMirrorChecked", FGradientMirrorChecked, defaults.FGradientMirrorChecked);
  gradient("GradientDisabled", FGradientDisabled, defaults.FGradientDisabled);
  gradient("GradientMirrorDisabled", FGradientMirrorDisabled, defaults.FGradientMirrorDisabled);
  // SystemFont is not compared with the default instance: it is written only when false, so a
  // stream without it leaves the field as constructed.
  Filer->DefineProperty(
      "SystemFont", [this](TReader* R) { Change(FSystemFont, R->ReadBoolean()); },
      [this](TWriter* W) { W->WriteBoolean(FSystemFont); }, !FSystemFont);
}

// ---- Style presets --------------------------------------------------------------------
namespace {

// Turns a hex literal into a TColor unchanged. The literals are in COLORREF byte order, with red
// in the lowest byte.
TColor C(unsigned V) { return static_cast<TColor>(V); }

// Makes the hot, down and checked gradients vertical, main and mirror. The normal and disabled
// gradients are left alone.
void AllHotDownCheckedVertical(TGlowButtonAppearance* A) {
  A->SetGradientHot(ggVertical);
  A->SetGradientMirrorHot(ggVertical);
  A->SetGradientDown(ggVertical);
  A->SetGradientMirrorDown(ggVertical);
  A->SetGradientChecked(ggVertical);
  A->SetGradientMirrorChecked(ggVertical);
}

// Fills the hot, down and checked colours and the hot and down borders from one fixed set. The
// checked border and the normal and disabled colours are not touched.
void LoadSetA(TGlowButtonAppearance* A) {
  A->SetColorHot(C(0xEBFDFF));
  A->SetColorHotTo(C(0xACECFF));
  A->SetColorMirrorHot(C(0x59DAFF));
  A->SetColorMirrorHotTo(C(0xA4E9FF));
  A->SetBorderColorHot(C(0x99CEDB));
  A->SetColorDown(C(0x76AFF1));
  A->SetColorDownTo(C(0x4190F3));
  A->SetColorMirrorDown(C(0x0E72F1));
  A->SetColorMirrorDownTo(C(0x4C9FFD));
  A->SetBorderColorDown(C(0x45667B));
  A->SetColorChecked(C(0xB5DBFB));
  A->SetColorCheckedTo(C(0x78C7FE));
  A->SetColorMirrorChecked(C(0x9FEBFD));
  A->SetColorMirrorCheckedTo(C(0x56B4FE));
  AllHotDownCheckedVertical(A);
}

// Gives hot, down and checked each one colour at both ends of both gradients, so those states draw
// flat. The hot and down borders follow the system highlight colour, and the checked border is
// black.
void LoadSetXP(TGlowButtonAppearance* A) {
  A->SetColorHot(C(0xEFD3C6));
  A->SetColorHotTo(C(0xEFD3C6));
  A->SetColorMirrorHot(C(0xEFD3C6));
  A->SetColorMirrorHotTo(C(0xEFD3C6));
  A->SetBorderColorHot(clHighlight);
  A->SetColorDown(C(0xB59284));
  A->SetColorDownTo(C(0xB59284));
  A->SetColorMirrorDown(C(0xB59284));
  A->SetColorMirrorDownTo(C(0xB59284));
  A->SetBorderColorDown(clHighlight);
  A->SetColorChecked(C(0xB9D8DC));
  A->SetColorCheckedTo(C(0xB9D8DC));
  A->SetColorMirrorChecked(C(0xB9D8DC));
  A->SetColorMirrorCheckedTo(C(0xB9D8DC));
  A->SetBorderColorChecked(C(0x000000));
  AllHotDownCheckedVertical(A);
}

// Holds one preset: the style it serves, the normal colours and border, and Sets, which picks the
// state set and when it is applied.
struct TPresetRow {
  TZytStyle Style;
  unsigned Color, ColorTo, ColorMirror, ColorMirrorTo, Border;
  // SetA applies the common state set before the normal colours and SetAAfter applies it after
  // them. SetALuna applies it after them and also sets the checked border, and SetXP applies the
  // flat set after them.
  enum { SetA, SetAAfter, SetALuna, SetXP } Sets;
};

// Styles not listed here have no preset, and the lookup uses the first row whose style matches.
const TPresetRow PresetRows[] = {
    {tsOffice2003Blue, 0xEEDBC8, 0xF6DDC9, 0xEDD4C0, 0xF7E1D0, 0xE0B99B, TPresetRow::SetA},
    {tsOffice2003Silver, 0xE6E9E2, 0xE6D8D8, 0xE6E9E2, 0xC8B2B3, 0x927476, TPresetRow::SetA},
    {tsOffice2003Olive, 0xCFF0EA, 0xCFF0EA, 0xCFF0EA, 0x8CC0B1, 0x8CC0B1, TPresetRow::SetA},
    {tsOffice2003Classic, 0xFFFFFF, 0xC9D1D5, 0xFFFFFF, 0xC9D1D5, 0x000000, TPresetRow::SetAAfter},
    {tsOffice2007Luna, 0xEEDBC8, 0xF6DDC9, 0xEDD4C0, 0xF7E1D0, 0xE0B99B, TPresetRow::SetALuna},
    {tsOffice2007Obsidian, 0xDFDED6, 0xE4E2DB, 0xD7D5CE, 0xE7E5E0, 0xC0BCB2, TPresetRow::SetALuna},
    {tsWindowsXP, 0xFFFFFF, 0xB9D8DC, 0xB9D8DC, 0xB9D8DC, 0xB9D8DC, TPresetRow::SetXP},
    {tsWhidbey, 0xFFFFFF, 0xDFEDF0, 0xDFEDF0, 0xDFEDF0, 0x99A8AC, TPresetRow::SetA},
    {tsOffice2007Silver, 0xF3F3F1, 0xF5F5F3, 0xEEEAE7, 0xF8F7F6, 0xCCCAC9, TPresetRow::SetALuna},
};

}  // namespace

// Finds the row for Style and writes it through the appearance's setters. A null appearance or an
// unlisted style leaves everything as it was. Disabled colours and gradients are never touched, so
// they keep what the constructor or earlier loading gave them.
void ApplyGlowStylePreset(TGlowButtonAppearance* A, TZytStyle Style) {
  if (!A) return;
  for (const TPresetRow& row : PresetRows) {
    if (row.Style != Style) continue;
    if (row.Sets == TPresetRow::SetA) LoadSetA(A);
    A->SetColor(C(row.Color));
    A->SetColorTo(C(row.ColorTo));
    A->SetColorMirror(C(row.ColorMirror));
    A->SetColorMirrorTo(C(row.ColorMirrorTo));
    A->SetBorderColor(C(row.Border));
    // Every preset draws the normal state with vertical gradients, main and mirror.
    A->SetGradient(ggVertical);
    A->SetGradientMirror(ggVertical);
    if (row.Sets == TPresetRow::SetAAfter || row.Sets == TPresetRow::SetALuna) LoadSetA(A);
    // Runs after LoadSetA, which leaves the checked border alone, so this value is the one that
    // stays.
    if (row.Sets == TPresetRow::SetALuna) A->SetBorderColorChecked(C(0x45667B));
    if (row.Sets == TPresetRow::SetXP) LoadSetXP(A);
    // Stops at the first matching row.
    return;
  }
}
