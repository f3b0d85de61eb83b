// The glass button's own properties in the form stream. A property with a
// stored default is written only when it differs from it.
#include <optional>
#include <vector>

#include "controls/zytfiler.h"
#include "controls/zytglassbutton.h"

namespace ZytGlassButton {

using namespace ZytFiler;

// The names DefineEnum is given for the AntiAlias entry below. That entry passes aaClearType as
// its stored default, and aaClearType also appears in this table.
const std::vector<AnsiString> AntiAliasNames = {"aaNone", "aaClearType", "aaAntiAlias"};
const std::vector<AnsiString> LayoutNames = {"blGlyphLeft",          "blGlyphTop",           "blGlyphRight",
                                             "blGlyphBottom",        "blGlyphLeftAdjusted",  "blGlyphRightAdjusted",
                                             "blGlyphTopAdjusted",   "blGlyphBottomAdjusted"};
const std::vector<AnsiString> HintPosNames = {
    "shpLeft",        "shpTop",          "shpRight",           "shpBottom",          "shpCenter",
    "shpAuto",        "shpTopLeft",      "shpTopRight",        "shpAboveTop",        "shpAboveTopLeft",
    "shpAboveTopRight", "shpBottomLeft", "shpBottomRight",     "shpBelowBottom",     "shpBelowBottomLeft",
    "shpBelowBottomRight", "shpBelowBottomCenter"};

namespace {

// SymbolNames, DirectionNames, ShapeNames and StyleNames sit in the unnamed namespace, so their
// names are not declared in ZytGlassButton as the three tables above are. bsNone appears in the
// middle of this table and is also the stored default that BackGroundSymbol passes.
const std::vector<AnsiString> SymbolNames = {"bsArrowLeft",   "bsArrowRight", "bsArrowUp",     "bsArrowDown",
                                             "bsPlay",        "bsPause",      "bsStop",        "bsFastForward",
                                             "bsForward",     "bsBackward",   "bsFastBackward", "bsSpeaker",
                                             "bsNoSpeaker",   "bsNone",       "bsRecord"};
const std::vector<AnsiString> DirectionNames = {"bdLeft", "bdRight"};
const std::vector<AnsiString> ShapeNames = {"btsRectangle", "btsCurvedRectangle"};
const std::vector<AnsiString> StyleNames = {"tasButton", "tasCheck"};

}  // namespace

void TZytCustomGlassButton::DefineProperties(TFiler* Filer) {
  // The inherited control properties are defined first. After them come the button's own, in
  // alphabetical order. Each of these gets a getter lambda for writing and a setter lambda for
  // reading, and both lambdas capture this.
  TCustomControl::DefineProperties(Filer);
  // Caption is written from GetCaption and read back through SetCaption. Unlike most entries here,
  // it passes no default argument.
  DefineString(Filer, "Caption", [this] { return GetCaption(); }, [this](const AnsiString& V) { SetCaption(V); });
  // Writing reads the field FAllowAllUp directly, while reading calls SetAllowAllUp. The last
  // argument, false, is the stored default.
  DefineBool(Filer, "AllowAllUp", [this] { return FAllowAllUp; }, [this](bool V) { SetAllowAllUp(V); }, false);
  DefineEnum<TAntiAlias>(
      Filer, "AntiAlias", AntiAliasNames, [this] { return FAntiAlias; }, [this](TAntiAlias V) { SetAntiAlias(V); },
      aaClearType);
  // BackColor passes no default, and neither do ForeColor, GlowColor, InnerBorderColor,
  // OuterBorderColor or ShineColor. Among the DefineColor entries, only BackGroundSymbolColor
  // passes one, clWhite.
  DefineColor(Filer, "BackColor", [this] { return FBackColor; }, [this](TColor V) { SetBackColor(V); });
  DefineEnum<TBackGroundSymbol>(
      Filer, "BackGroundSymbol", SymbolNames, [this] { return FBackGroundSymbol; },
      [this](TBackGroundSymbol V) { SetBackGroundSymbol(V); }, bsNone);
  DefineColor(
      Filer, "BackGroundSymbolColor", [this] { return FBackGroundSymbolColor; },
      [this](TColor V) { SetBackGroundSymbolColor(V); }, clWhite);
  DefineEnum<TButtonDirection>(
      Filer, "ButtonDirection", DirectionNames, [this] { return FButtonDirection; },
      [this](TButtonDirection V) { SetButtonDirection(V); }, bdRight);
  DefineEnum<TButtonShape>(
      Filer, "ButtonShape", ShapeNames, [this] { return FButtonShape; },
      [this](TButtonShape V) { SetButtonShape(V); }, btsRectangle);
  // The raw DefineProperty decides writing by its last argument. That argument is true only when
  // FCornerRadius is not 4: a radius of 6 is written, a radius of 4 is left out. A value that is
  // read goes through SetCornerRadius.
  Filer->DefineProperty(
      "CornerRadius", [this](TReader* R) { SetCornerRadius(R->ReadInteger()); },
      [this](TWriter* W) { W->WriteInteger(FCornerRadius); }, FCornerRadius != 4);
  // Read while loading, applied by Loaded.
  DefineBool(Filer, "Down", [this] { return FDown; }, [this](bool V) { SetDown(V); }, false);
  // Enabled is written from GetEnabled rather than from a field, and it is read back through
  // SetEnabled. Its default is true.
  DefineBool(Filer, "Enabled", [this] { return GetEnabled(); }, [this](bool V) { SetEnabled(V); }, true);
  DefineColor(Filer, "ForeColor", [this] { return FForeColor; }, [this](TColor V) { SetForeColor(V); });
  DefineBool(
      Filer, "ForceTransparent", [this] { return FForceTransparent; }, [this](bool V) { SetForceTransparent(V); },
      false);
  DefineColor(Filer, "GlowColor", [this] { return FGlowColor; }, [this](TColor V) { SetGlowColor(V); });
  // The last argument is false when FGroupIndex is 0, so a button in no group writes nothing. A
  // value that is read goes through SetGroupIndex.
  Filer->DefineProperty(
      "GroupIndex", [this](TReader* R) { SetGroupIndex(R->ReadInteger()); },
      [this](TWriter* W) { W->WriteInteger(FGroupIndex); }, FGroupIndex != 0);
  DefineColor(
      Filer, "InnerBorderColor", [this] { return FInnerBorderColor; }, [this](TColor V) { SetInnerBorderColor(V); });
  // std::nullopt passes no stored default for Layout. Every other DefineEnum entry here passes a
  // concrete value.
  DefineEnum<TButtonLayout>(
      Filer, "Layout", LayoutNames, [this] { return FLayout; }, [this](TButtonLayout V) { SetLayout(V); },
      std::nullopt);
  // OfficeHint and the three pictures below are streamed as nested sub-properties of objects the
  // button holds, not through getter and setter lambdas.
  Filer->DefineSubProperties("OfficeHint", FOfficeHint);
  DefineColor(
      Filer, "OuterBorderColor", [this] { return FOuterBorderColor; }, [this](TColor V) { SetOuterBorderColor(V); });
  Filer->DefineSubProperties("Picture", FIPicture);
  Filer->DefineSubProperties("PictureDown", FIPictureDown);
  Filer->DefineSubProperties("PictureDisabled", FIPictureDisabled);
  DefineColor(Filer, "ShineColor", [this] { return FShineColor; }, [this](TColor V) { SetShineColor(V); });
  // The read lambda stores the string straight into FShortCutHint, without a setter. The string is
  // written only when it is not empty.
  Filer->DefineProperty(
      "ShortCutHint", [this](TReader* R) { FShortCutHint = R->ReadString(); },
      [this](TWriter* W) { W->WriteString(FShortCutHint); }, !FShortCutHint.empty());
  // The setter lambda assigns FShortCutHintPos directly rather than calling a setter. shpTop is
  // passed as the default.
  DefineEnum<TShortCutHintPos>(
      Filer, "ShortCutHintPos", HintPosNames, [this] { return FShortCutHintPos; },
      [this](TShortCutHintPos V) { FShortCutHintPos = V; }, shpTop);
  DefineBool(Filer, "ShowCaption", [this] { return FShowCaption; }, [this](bool V) { SetShowCaption(V); }, true);
  DefineBool(
      Filer, "ShowFocusRect", [this] { return FShowFocusRect; }, [this](bool V) { SetShowFocusRect(V); }, false);
  DefineEnum<TZytToolButtonStyle>(
      Filer, "Style", StyleNames, [this] { return FStyle; }, [this](TZytToolButtonStyle V) { SetStyle(V); },
      tasButton);
  // The version string comes from GetVersion and is defined last, after every property.
  DefineVersion(Filer, GetVersion());
}

}  // namespace ZytGlassButton
