// The data-aware glow button: performs one operation of its data source's
// data set when clicked, may ask first, follows the data set's state to
// enable itself, and shows a built-in glyph for its operation.
#pragma once

#include <initializer_list>

#include "controls/zytglowbutton.h"
#include "platform/db/db.h"
#include "platform/dialogs/dialogs.h"

namespace ZytGlowButton {

// The values index LoadGlyph's name table, so their order matters. dbCustom is ordinal 0 and the
// default type.
enum TDBGlowButtonType {
  dbCustom,
  dbFirst,
  dbPrior,
  dbNext,
  dbLast,
  dbInsert,
  dbAppend,
  dbDelete,
  dbEdit,
  dbPost,
  dbCancel,
  dbRefresh
};
// Each value's ordinal is its bit in TDBBDisableControls. drEvent is not a data-set state but a
// switch that lets OnGetEnabled override the result.
enum TDBBDisableControl { drBOF, drEOF, drReadonly, drNotEditing, drEditing, drEmpty, drEvent };
// A set of disable reasons: s << drBOF adds, s >> drBOF removes.
class TDBBDisableControls {
public:
  TDBBDisableControls() = default;
  // A value listed twice sets the same bit, so duplicates are harmless.
  TDBBDisableControls(std::initializer_list<TDBBDisableControl> l) {
    for (TDBBDisableControl c : l) *this << c;
  }
  // Returning *this allows chaining, as in s << drBOF << drEOF.
  TDBBDisableControls& operator<<(TDBBDisableControl c) {
    FBits |= Bit(c);
    return *this;
  }
  // Changes the set in place; UpdateEnabled relies on this when it removes drEvent from its copy.
  TDBBDisableControls& operator>>(TDBBDisableControl c) {
    FBits &= ~Bit(c);
    return *this;
  }
  // True only when the value's single bit is set.
  bool Contains(TDBBDisableControl c) const { return (FBits & Bit(c)) != 0; }
  bool Empty() const { return FBits == 0; }
  // Set intersection. UpdateEnabled tests it with Empty to decide enabling.
  TDBBDisableControls operator*(TDBBDisableControls o) const { return FromBits(FBits & o.FBits); }
  bool operator==(const TDBBDisableControls& o) const { return FBits == o.FBits; }

private:
  // The ordinal must stay below the bit width of unsigned; the seven values use bits 0 to 6.
  static unsigned Bit(TDBBDisableControl c) { return 1u << static_cast<unsigned>(c); }
  static TDBBDisableControls FromBits(unsigned b) {
    TDBBDisableControls s;
    s.FBits = b;
    return s;
  }
  // Zero bits is the empty set, which a default-constructed instance holds.
  unsigned FBits = 0;
};

using TBeforeActionEvent = std::function<void(TObject* Sender, bool& DoAction)>;
using TAfterActionEvent = std::function<void(TObject* Sender, bool& ShowException)>;
using TGetConfirmEvent =
    std::function<void(TObject* Sender, AnsiString& Question, TMsgDlgButtons& Buttons, int& HelpCtx)>;
using TGetEnabledEvent = std::function<void(TObject* Sender, bool& Enabled)>;

// Tells its three events what the data set did.
class TDBGlowButtonDataLink : public TDataLink, public TObject {
public:
  // Each event is fired from the matching TDataLink override and skipped when unassigned.
  TNotifyEvent OnActiveChange;
  TNotifyEvent OnDataSetChange;
  TNotifyEvent OnEditingChange;

protected:
  void ActiveChanged() override;
  void DataSetChanged() override;
  void EditingChanged() override;
};

// Clicking runs confirmation, OnBeforeAction, the data-set operation and OnAfterAction in that
// order. Data-link events drive enabling, which in turn drives the glyph.
class TDBZytGlowButton : public TZytCustomGlowButton {
public:
  explicit TDBZytGlowButton(TComponent* AOwner);
  ~TDBZytGlowButton() override;
  void Loaded() override;
  void Notification(TComponent* AComponent, TOperation Operation) override;
  void Dispatch(TMessage& Message) override;
  // The glow button's click, then the operation.
  void Click() override;
  void DefineProperties(TFiler* Filer) override;

  bool GetAutoDisable() const { return FAutoDisable; }
  // Only the flag is stored. Enabling changes at the next data-set event or update, not here.
  void SetAutoDisable(bool Value) { FAutoDisable = Value; }
  bool GetConfirmAction() const { return FConfirmAction; }
  // Read by DoGetQuestion at each click.
  void SetConfirmAction(bool Value) { FConfirmAction = Value; }
  AnsiString GetConfirmActionString() const { return FConfirmActionString; }
  void SetConfirmActionString(const AnsiString& Value) {
    // The string is only assigned when it differs.
    if (FConfirmActionString != Value) FConfirmActionString = Value;
  }
  // Relies on FDataLink, which exists from construction until the destructor.
  TDataSource* GetDataSource() const { return FDataLink->GetDataSource(); }
  void SetDataSource(TDataSource* Value);
  TDBGlowButtonType GetDBButtonType() const { return FDBButtonType; }
  void SetDBButtonType(TDBGlowButtonType Value);
  TDBBDisableControls GetDisableControl() const { return FDisableControl; }
  // Replaces the set without recomputing enabling. A later change of DBButtonType to a type other
  // than dbCustom overwrites it again.
  void SetDisableControl(TDBBDisableControls Value) { FDisableControl = Value; }
  // The glyph list while a built-in glyph is shown.
  TImageList* GetGlyphList() const { return FIImageList; }
  // The resource name of the glyph last loaded; empty when none.
  AnsiString GetGlyphName() const { return FGlyphName; }

  // Called only outside design time. Leaving DoAction false skips the operation and OnAfterAction.
  TBeforeActionEvent OnBeforeAction;
  // ShowException arrives true after a failed operation and false otherwise; it matters only on
  // the failure path.
  TAfterActionEvent OnAfterAction;
  // Called only when ConfirmAction is true. It may edit or clear the question, buttons and help
  // context.
  TGetConfirmEvent OnGetConfirm;
  // Consulted only when drEvent is in the disable set.
  TGetEnabledEvent OnGetEnabled;
  // Fired only when UpdateEnabled actually changes the enabled state.
  TNotifyEvent OnEnabledChanged;

protected:
  virtual void DoBeforeAction(bool& DoAction);
  virtual void DoGetQuestion(AnsiString& Question, TMsgDlgButtons& Buttons, int& HelpCtx);
  virtual bool DoConfirmAction();
  virtual void DoAction();
  virtual void UpdateEnabled();
  virtual void LoadGlyph();

private:
  void CalcDisableReasons();
  void OnDataSetEvents(TObject* Sender);
  // Owned by the button and created in the constructor.
  TDBGlowButtonDataLink* FDataLink;
  bool FAutoDisable = true;
  bool FConfirmAction = false;
  AnsiString FConfirmActionString;
  // Starts as dbCustom, so no reasons are set and no built-in glyph is loaded until a type is
  // chosen.
  TDBGlowButtonType FDBButtonType = dbCustom;
  TDBBDisableControls FDisableControl;
  // True only while UpdateEnabled runs, so Dispatch ignores the enabled message that the update
  // itself causes.
  bool FUpdatingEnabled = false;
  AnsiString FGlyphName;
};

}  // namespace ZytGlowButton

using ZytGlowButton::TDBGlowButtonDataLink;
using ZytGlowButton::TDBZytGlowButton;
