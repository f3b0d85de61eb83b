// The glow buttons' published properties in the form stream. A property
// with a declared default is written only when it differs from it. Fonts and
// references to other components are not part of these records.
#include <vector>

#include "controls/zytfiler.h"
#include "controls/zytglowbutton.h"
#include "controls/zytglowbutton_db.h"

namespace ZytGlowButton {

using namespace ZytFiler;
using ZytGlassButton::AntiAliasNames;
using ZytGlassButton::HintPosNames;
using ZytGlassButton::LayoutNames;

namespace {

// Each list maps an enum's ordinal to its stream name by position, so its order must match the
// enum. For example, ftHot, at ordinal 1, is written as "ftHot".
const std::vector<AnsiString> FocusTypeNames = {"ftBorder", "ftHot", "ftHotBorder", "ftNone"};
const std::vector<AnsiString> PositionNames = {"bpStandalone", "bpLeft", "bpMiddle", "bpRight"};
const std::vector<AnsiString> TrimmingNames = {"StringTrimmingNone",
                                               "StringTrimmingCharacter",
                                               "StringTrimmingWord",
                                               "StringTrimmingEllipsisCharacter",
                                               "StringTrimmingEllipsisWord",
                                               "StringTrimmingEllipsisPath"};
const std::vector<AnsiString> DragModeNames = {"dmManual", "dmAutomatic"};
const std::vector<AnsiString> DragKindNames = {"dkDrag", "dkDock"};
const std::vector<AnsiString> StyleNames = {"bsButton", "bsCheck"};
const std::vector<AnsiString> SizeStateNames = {"bsGlyph", "bsLabel", "bsLarge"};
const std::vector<AnsiString> DropDownPositionNames = {"dpRight", "dpBottom"};
const std::vector<AnsiString> DropDownDirectionNames = {"ddDown", "ddRight"};
// There are twelve names, one per DB button type, in enum order.
const std::vector<AnsiString> DBButtonTypeNames = {"dbCustom", "dbFirst",  "dbPrior", "dbNext",
                                                   "dbLast",   "dbInsert", "dbAppend", "dbDelete",
                                                   "dbEdit",   "dbPost",   "dbCancel", "dbRefresh"};
// Set member i is streamed as name i. The reader and writer below both rely on this order.
const std::vector<AnsiString> DisableControlNames = {"drBOF",     "drEOF",   "drReadonly", "drNotEditing",
                                                     "drEditing", "drEmpty", "drEvent"};

}  // namespace

void TZytCustomGlowButton::DefineProperties(TFiler* Filer) {
  TCustomControl::DefineProperties(Filer);
  // Caption gives no default argument, so the string filer's own rule decides when it is written.
  DefineString(Filer, "Caption", [this] { return GetCaption(); }, [this](const AnsiString& V) { SetCaption(V); });
  DefineEnum<TAntiAlias>(
      Filer, "AntiAlias", AntiAliasNames, [this] { return FAntiAlias; }, [this](TAntiAlias V) { SetAntiAlias(V); },
      aaClearType);
  DefineBool(Filer, "AutoSize", [this] { return FAutoSize; }, [this](bool V) { SetAutoSize(V); }, false);
  DefineEnum<TBorderStyle>(
      Filer, "BorderStyle", BorderStyleNames, [this] { return FGlowBorderStyle; },
      [this](TBorderStyle V) { SetBorderStyle(V); }, ::bsSingle);
  DefineBool(Filer, "Cancel", [this] { return FCancel; }, [this](bool V) { SetCancel(V); }, false);
  DefineBool(Filer, "Default", [this] { return FDefault; }, [this](bool V) { SetDefault(V); }, false);
  DefineEnum<TDragKind>(
      Filer, "DragKind", DragKindNames, [this] { return FDragKind; }, [this](TDragKind V) { SetDragKind(V); },
      dkDrag);
  DefineEnum<TDragMode>(
      Filer, "DragMode", DragModeNames, [this] { return FDragMode; }, [this](TDragMode V) { SetDragMode(V); },
      dmManual);
  DefineInteger(Filer, "ImageIndex", [this] { return FImageIndex; }, [this](int V) { SetImageIndex(V); }, -1);
  // Pictures, notes, the hint and the appearance are nested records of their own objects rather
  // than single values.
  Filer->DefineSubProperties("Picture", FIPicture);
  Filer->DefineSubProperties("DisabledPicture", FIDisabledPicture);
  Filer->DefineSubProperties("HotPicture", FIHotPicture);
  DefineEnum<TFocusType>(
      Filer, "FocusType", FocusTypeNames, [this] { return FFocusType; }, [this](TFocusType V) { SetFocusType(V); },
      ftBorder);
  DefineInteger(Filer, "MarginVert", [this] { return FMarginVert; }, [this](int V) { SetMarginVert(V); }, 1);
  DefineInteger(Filer, "MarginHorz", [this] { return FMarginHorz; }, [this](int V) { SetMarginHorz(V); }, 1);
  DefineInteger(
      Filer, "ModalResult", [this] { return FModalResult; }, [this](int V) { SetModalResult(V); }, 0);
  Filer->DefineSubProperties("Notes", FNotes);
  Filer->DefineSubProperties("OfficeHint", FOfficeHint);
  DefineEnum<TButtonPosition>(
      Filer, "Position", PositionNames, [this] { return FPosition; },
      [this](TButtonPosition V) { SetPosition(V); }, bpStandalone);
  // The repeat defaults, 400 and 100, are the first pause and the later pauses that TimerExpired
  // uses.
  DefineInteger(
      Filer, "InitRepeatPause", [this] { return FInitRepeatPause; }, [this](int V) { SetInitRepeatPause(V); }, 400);
  DefineInteger(Filer, "RepeatPause", [this] { return FRepeatPause; }, [this](int V) { SetRepeatPause(V); }, 100);
  DefineBool(Filer, "RepeatClick", [this] { return FRepeatClick; }, [this](bool V) { SetRepeatClick(V); }, false);
  DefineBool(Filer, "Rounded", [this] { return FRounded; }, [this](bool V) { SetRounded(V); }, true);
  DefineString(
      Filer, "ShortCutHint", [this] { return FShortCutHint; }, [this](const AnsiString& V) { SetShortCutHint(V); });
  DefineEnum<TShortCutHintPos>(
      Filer, "ShortCutHintPos", HintPosNames, [this] { return FShortCutHintPos; },
      [this](TShortCutHintPos V) { SetShortCutHintPos(V); }, shpTop);
  DefineBool(Filer, "ShowCaption", [this] { return FShowCaption; }, [this](bool V) { SetShowCaption(V); }, true);
  DefineBool(
      Filer, "ShowDisabled", [this] { return FShowDisabled; }, [this](bool V) { SetShowDisabled(V); }, true);
  DefineInteger(Filer, "Spacing", [this] { return FSpacing; }, [this](int V) { SetSpacing(V); }, 2);
  DefineBool(Filer, "Transparent", [this] { return FTransparent; }, [this](bool V) { SetTransparent(V); }, false);
  DefineEnum<StringTrimming>(
      Filer, "Trimming", TrimmingNames, [this] { return FTrimming; }, [this](StringTrimming V) { SetTrimming(V); },
      StringTrimmingNone);
  // The version comes from GetVersion rather than from a field.
  DefineVersion(Filer, GetVersion());
  DefineBool(Filer, "WordWrap", [this] { return FWordWrap; }, [this](bool V) { SetWordWrap(V); }, true);
}

// Enabled, Appearance and Layout are defined here so that both button classes add them right after
// the shared properties, in this order.
void TZytCustomGlowButton::DefineLookProperties(TFiler* Filer) {
  DefineBool(Filer, "Enabled", [this] { return GetEnabled(); }, [this](bool V) { SetEnabled(V); }, true);
  Filer->DefineSubProperties("Appearance", FAppearance);
  DefineEnum<TButtonLayout>(
      Filer, "Layout", LayoutNames, [this] { return FLayout; }, [this](TButtonLayout V) { SetLayout(V); },
      blGlyphLeft);
}

void TZytGlowButton::DefineProperties(TFiler* Filer) {
  TZytCustomGlowButton::DefineProperties(Filer);
  // The look properties come after the shared ones, so they are read in that order while loading.
  DefineLookProperties(Filer);
  DefineBool(Filer, "AllowAllUp", [this] { return GetAllowAllUp(); }, [this](bool V) { SetAllowAllUp(V); }, false);
  // Read while loading, applied again by Loaded once GroupIndex and Style are in.
  DefineBool(Filer, "Down", [this] { return GetDown(); }, [this](bool V) { SetDown(V); }, false);
  // GroupIndex and Style are read after Down, which is why Down is applied again once loading
  // ends.
  DefineInteger(Filer, "GroupIndex", [this] { return GetGroupIndex(); }, [this](int V) { SetGroupIndex(V); }, 0);
  DefineEnum<TZytButtonStyle>(
      Filer, "Style", StyleNames, [this] { return GetStyle(); }, [this](TZytButtonStyle V) { SetStyle(V); },
      bsButton);
  // The two size bounds have different defaults: bsLarge for the maximum and bsGlyph for the
  // minimum.
  DefineEnum<TButtonSizeState>(
      Filer, "MaxButtonSizeState", SizeStateNames, [this] { return GetMaxButtonSizeState(); },
      [this](TButtonSizeState V) { SetMaxButtonSizeState(V); }, bsLarge);
  DefineEnum<TButtonSizeState>(
      Filer, "MinButtonSizeState", SizeStateNames, [this] { return GetMinButtonSizeState(); },
      [this](TButtonSizeState V) { SetMinButtonSizeState(V); }, bsGlyph);
  DefineBool(
      Filer, "DropDownButton", [this] { return GetDropDownButton(); }, [this](bool V) { SetDropDownButton(V); },
      false);
  DefineEnum<TDropDownPosition>(
      Filer, "DropDownPosition", DropDownPositionNames, [this] { return GetDropDownPosition(); },
      [this](TDropDownPosition V) { SetDropDownPosition(V); }, dpRight);
  DefineEnum<TDropDownDirection>(
      Filer, "DropDownDirection", DropDownDirectionNames, [this] { return GetDropDownDirection(); },
      [this](TDropDownDirection V) { SetDropDownDirection(V); }, ddDown);
  // DropDownSplit defaults to true, so only an unsplit drop-down writes this entry.
  DefineBool(
      Filer, "DropDownSplit", [this] { return GetDropDownSplit(); }, [this](bool V) { SetDropDownSplit(V); }, true);
}

// The added properties declare no default: all but the empty texts and
// sets are always written.
void TDBZytGlowButton::DefineProperties(TFiler* Filer) {
  TZytCustomGlowButton::DefineProperties(Filer);
  DefineLookProperties(Filer);
  // std::nullopt declares no default, so this value is written whatever it holds.
  DefineBool(
      Filer, "AutoDisable", [this] { return FAutoDisable; }, [this](bool V) { SetAutoDisable(V); }, std::nullopt);
  DefineBool(
      Filer, "ConfirmAction", [this] { return FConfirmAction; }, [this](bool V) { SetConfirmAction(V); },
      std::nullopt);
  DefineString(
      Filer, "ConfirmActionString", [this] { return FConfirmActionString; },
      [this](const AnsiString& V) { SetConfirmActionString(V); });
  DefineEnum<TDBGlowButtonType>(
      Filer, "DBButtonType", DBButtonTypeNames, [this] { return FDBButtonType; },
      [this](TDBGlowButtonType V) { SetDBButtonType(V); }, std::nullopt);
  // DisableControl is a custom set property. The last argument writes it only when the set has
  // members.
  Filer->DefineProperty(
      "DisableControl",
      [this](TReader* R) {
        TDBBDisableControls set;
        // Each name read becomes the member at its position in DisableControlNames.
        for (const AnsiString& name : R->ReadSet())
          set << static_cast<TDBBDisableControl>(IndexOf(DisableControlNames, name));
        SetDisableControl(set);
      },
      [this](TWriter* W) {
        std::vector<AnsiString> members;
        // The writer walks all seven names in order and emits those in the set. A set holding
        // drBOF and drEmpty, for example, writes those two names.
        for (std::size_t i = 0; i < DisableControlNames.size(); ++i)
          if (FDisableControl.Contains(static_cast<TDBBDisableControl>(i))) members.push_back(DisableControlNames[i]);
        W->WriteSet(members);
      },
      !FDisableControl.Empty());
}

}  // namespace ZytGlowButton
