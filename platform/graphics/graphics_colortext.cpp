// Colour names and the colour text of settings files and streams.
#include <iterator>

#include "platform/graphics/graphics_color.h"
#include "platform/rtl/sysutils.h"

namespace {

struct TColorName {
  TColor Value;
  const char* Name;
};

// The first name of a value is the one written.
const TColorName ColorNames[] = {
    {clBlack, "clBlack"},
    {clMaroon, "clMaroon"},
    {clGreen, "clGreen"},
    {clOlive, "clOlive"},
    {clNavy, "clNavy"},
    {clPurple, "clPurple"},
    {clTeal, "clTeal"},
    {clGray, "clGray"},
    {clSilver, "clSilver"},
    {clRed, "clRed"},
    {clLime, "clLime"},
    {clYellow, "clYellow"},
    {clBlue, "clBlue"},
    {clFuchsia, "clFuchsia"},
    {clAqua, "clAqua"},
    {clWhite, "clWhite"},
    {clMoneyGreen, "clMoneyGreen"},
    {clSkyBlue, "clSkyBlue"},
    {clCream, "clCream"},
    {clMedGray, "clMedGray"},
    {clActiveBorder, "clActiveBorder"},
    {clActiveCaption, "clActiveCaption"},
    {clAppWorkSpace, "clAppWorkSpace"},
    {clBackground, "clBackground"},
    {clBtnFace, "clBtnFace"},
    {clBtnHighlight, "clBtnHighlight"},
    {clBtnShadow, "clBtnShadow"},
    {clBtnText, "clBtnText"},
    {clCaptionText, "clCaptionText"},
    {clDefault, "clDefault"},
    {clGradientActiveCaption, "clGradientActiveCaption"},
    {clGradientInactiveCaption, "clGradientInactiveCaption"},
    {clGrayText, "clGrayText"},
    {clHighlight, "clHighlight"},
    {clHighlightText, "clHighlightText"},
    {clHotLight, "clHotLight"},
    {clInactiveBorder, "clInactiveBorder"},
    {clInactiveCaption, "clInactiveCaption"},
    {clInactiveCaptionText, "clInactiveCaptionText"},
    {clInfoBk, "clInfoBk"},
    {clInfoText, "clInfoText"},
    {clMenu, "clMenu"},
    {clMenuBar, "clMenuBar"},
    {clMenuHighlight, "clMenuHighlight"},
    {clMenuText, "clMenuText"},
    {clNone, "clNone"},
    {clScrollBar, "clScrollBar"},
    {cl3DDkShadow, "cl3DDkShadow"},
    {cl3DLight, "cl3DLight"},
    {clWindow, "clWindow"},
    {clWindowFrame, "clWindowFrame"},
    {clWindowText, "clWindowText"},
    {clLtGray, "clLtGray"},
    {clDkGray, "clDkGray"},
};

}  // namespace

// Searches ColorNames from the top and writes Ident only on a match, so on false the caller's
// string keeps what it held before.
bool ColorToIdent(TColor Color, AnsiString& Ident) {
  for (const auto& N : ColorNames)
    if (N.Value == Color) {
      Ident = N.Name;
      return true;
    }
  return false;
}

// SameText makes the match ignore case, so "CLRED" finds the clRed entry; the first entry in table
// order wins, and Color is left unchanged when false is returned.
bool IdentToColor(const AnsiString& Ident, TColor& Color) {
  for (const auto& N : ColorNames)
    if (SameText(Ident, N.Name)) {
      Color = N.Value;
      return true;
    }
  return false;
}

// A value with a name comes back as that name; any other value becomes "$" followed by eight hex
// digits, so a value 0x00123456 with no entry gives "$00123456".
AnsiString ColorToString(TColor Color) {
  AnsiString Name;
  if (ColorToIdent(Color, Name)) return Name;
  AnsiString Text = "$";
  // The cast to an unsigned 32-bit value writes a negative colour as its bit pattern, not with a
  // minus sign: -1 gives "$FFFFFFFF".
  Text += IntToHex(static_cast<std::uint32_t>(Color), 8);
  return Text;
}

// Names are tried first, case-insensitively; any other text is passed unchanged to StrToInt, so
// that function's handling of the "$" prefix and of text that is not a number decides the result.
TColor StringToColor(const AnsiString& S) {
  TColor C;
  if (IdentToColor(S, C)) return C;
  return static_cast<TColor>(StrToInt(S));
}
