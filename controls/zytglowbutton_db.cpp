// The data-aware glow button: its operation, the question before it, and
// enabling and glyph from the data set's state.
#include "controls/zytglowbutton_db.h"

#include <memory>

#include "platform/graphics/resources.h"

namespace ZytGlowButton {

// ---- Data link ------------------------------------------------------------------------------
void TDBGlowButtonDataLink::ActiveChanged() {
  // Each link override only forwards to the event the owner set, so an unassigned event makes the
  // notification a no-op.
  if (OnActiveChange) OnActiveChange(this);
}

// Forwarded like ActiveChanged; the button routes all three notifications to the same handler.
void TDBGlowButtonDataLink::DataSetChanged() {
  if (OnDataSetChange) OnDataSetChange(this);
}

// Forwarded like the other two; entering or leaving edit mode is what flips drEditing and
// drNotEditing in UpdateEnabled.
void TDBGlowButtonDataLink::EditingChanged() {
  if (OnEditingChange) OnEditingChange(this);
}

// ---- Construction -----------------------------------------------------------------------------
TDBZytGlowButton::TDBZytGlowButton(TComponent* AOwner) : TZytCustomGlowButton(AOwner) {
  // The button owns the link and deletes it in the destructor. GetDataSource and SetDataSource
  // dereference it, so it must exist before any property is streamed in.
  FDataLink = new TDBGlowButtonDataLink;
  // One lambda serves all three link events, so a change of active state, of data or of edit mode
  // always ends in UpdateEnabled.
  auto events = [this](TObject* Sender) { OnDataSetEvents(Sender); };
  FDataLink->OnActiveChange = events;
  FDataLink->OnDataSetChange = events;
  FDataLink->OnEditingChange = events;
}

TDBZytGlowButton::~TDBZytGlowButton() {
  // Destroying() marks the component csDestroying before the link is deleted, so UpdateEnabled and
  // Dispatch return early during teardown.
  Destroying();
  delete FDataLink;
  FDataLink = nullptr;
}

// The sender is ignored; every data-set event recomputes enabling and glyph the same way.
void TDBZytGlowButton::OnDataSetEvents(TObject*) { UpdateEnabled(); }

// SetDBButtonType and SetDataSource skip the glyph and enabling work while loading, so both run
// once here after streaming ends.
void TDBZytGlowButton::Loaded() {
  TZytCustomGlowButton::Loaded();
  LoadGlyph();
  UpdateEnabled();
}

void TDBZytGlowButton::Notification(TComponent* AComponent, TOperation Operation) {
  TZytCustomGlowButton::Notification(AComponent, Operation);
  // When the component being removed is this button's data source, the source is detached so the
  // link keeps no pointer to it. This notification only arrives because SetDataSource registered
  // the button with FreeNotification.
  if (Operation == opRemove && FDataLink && AComponent == FDataLink->GetDataSource()) SetDataSource(nullptr);
}

void TDBZytGlowButton::Dispatch(TMessage& Message) {
  TZytCustomGlowButton::Dispatch(Message);
  // An enabled change made from outside is overridden by the data set's rule. FUpdatingEnabled
  // stops the recursion, because UpdateEnabled's own SetEnabled produces this same message.
  if (Message.Msg == CM_ENABLEDCHANGED && !FUpdatingEnabled && !IsLoading() && !HasState(csDestroying))
    UpdateEnabled();
}

// ---- Properties -------------------------------------------------------------------------------
void TDBZytGlowButton::SetDataSource(TDataSource* Value) {
  FDataLink->SetDataSource(Value);
  // Registering for free notification is what lets Notification clear the source when it is
  // destroyed.
  if (Value) Value->FreeNotification(this);
  // While loading, Loaded performs this update instead.
  if (!IsLoading()) UpdateEnabled();
}

void TDBZytGlowButton::SetDBButtonType(TDBGlowButtonType Value) {
  // Setting the same type again skips the glyph reload and keeps a hand-set FDisableControl.
  if (FDBButtonType == Value) return;
  // The default question is only supplied when none is set, and it is asked only when
  // ConfirmAction is true.
  if (Value == dbDelete && FConfirmActionString.empty()) FConfirmActionString = "Delete record?";
  FDBButtonType = Value;
  if (!IsLoading()) LoadGlyph();
  // Recomputed even while loading; this replaces the disable set for every type except dbCustom.
  CalcDisableReasons();
}

void TDBZytGlowButton::CalcDisableReasons() {
  // Each type gets the states in which its operation cannot run. For example, dbNext is disabled
  // at EOF, while editing, or on an empty set. dbCustom leaves the set as it was.
  switch (FDBButtonType) {
    case dbFirst:
    case dbPrior: FDisableControl = {drBOF, drEditing, drEmpty}; break;
    case dbNext:
    case dbLast: FDisableControl = {drEOF, drEditing, drEmpty}; break;
    case dbInsert:
    case dbAppend: FDisableControl = {drReadonly, drEditing}; break;
    case dbDelete:
    case dbEdit: FDisableControl = {drReadonly, drEditing, drEmpty}; break;
    case dbPost:
    case dbCancel: FDisableControl = {drNotEditing}; break;
    case dbRefresh: FDisableControl = {drEditing}; break;
    case dbCustom: break;
  }
}

// ---- The operation ----------------------------------------------------------------------------
void TDBZytGlowButton::Click() {
  // The base click runs first; the confirmation and data-set operation follow it.
  TZytCustomGlowButton::Click();
  DoAction();
}

void TDBZytGlowButton::DoGetQuestion(AnsiString& Question, TMsgDlgButtons& Buttons, int& HelpCtx) {
  // An empty question means no dialog. It stays empty when confirmation is off, and OnGetConfirm
  // may also clear it, or change the buttons and help context.
  Question.clear();
  if (!FConfirmAction) return;
  Question = FConfirmActionString;
  Buttons = mbOKCancel;
  HelpCtx = 0;
  if (OnGetConfirm) OnGetConfirm(this, Question, Buttons, HelpCtx);
}

bool TDBZytGlowButton::DoConfirmAction() {
  AnsiString question;
  TMsgDlgButtons buttons = mbOKCancel;
  int help = 0;
  DoGetQuestion(question, buttons, help);
  // Confirmation being off, or a handler emptying the question, both count as consent.
  if (question.empty()) return true;
  const int answer = MessageDlg(question, mtConfirmation, buttons, help);
  // Both OK and Yes count, so a handler may switch the dialog to Yes/No buttons.
  return answer == mrOk || answer == mrYes;
}

void TDBZytGlowButton::DoBeforeAction(bool& DoAction) {
  // At design time the handler is not called and the flag keeps the value DoAction gave it.
  if (!HasState(csDesigning) && OnBeforeAction) OnBeforeAction(this, DoAction);
}

void TDBZytGlowButton::DoAction() {
  if (!DoConfirmAction()) return;
  // The flag starts false only for dbCustom. Even when a handler sets it true, the switch below
  // does nothing for dbCustom, so only OnAfterAction follows.
  bool doAction = FDBButtonType != dbCustom;
  DoBeforeAction(doAction);
  if (!doAction) return;
  TDataSource* source = GetDataSource();
  // Without a working data set nothing runs, and nothing fails: the action
  // still ends with its report.
  TDataSet* ds = source && source->GetState() != dsInactive ? source->GetDataSet() : nullptr;
  if (ds) {
    try {
      switch (FDBButtonType) {
        case dbFirst: ds->First(); break;
        case dbPrior: ds->Prior(); break;
        case dbNext: ds->Next(); break;
        case dbLast: ds->Last(); break;
        case dbInsert: ds->Insert(); break;
        case dbAppend: ds->Append(); break;
        case dbDelete: ds->Delete(); break;
        case dbEdit: ds->Edit(); break;
        case dbPost: ds->Post(); break;
        case dbCancel: ds->Cancel(); break;
        case dbRefresh: ds->Refresh(); break;
        case dbCustom: break;
      }
    } catch (...) {
      // On an exception, OnAfterAction receives ShowException preset to true. Leaving it true
      // rethrows the original exception with its type; setting it false swallows it and ends the
      // action.
      bool show = true;
      if (OnAfterAction) OnAfterAction(this, show);
      if (show) throw;
      return;
    }
  }
  // After success, or when no active data set exists, the handler gets false; the flag's initial
  // value tells it which path it is on.
  bool show = false;
  if (OnAfterAction) OnAfterAction(this, show);
}

// ---- Enabling and glyph -----------------------------------------------------------------------
void TDBZytGlowButton::UpdateEnabled() {
  // In these cases the enabled state and glyph are left untouched, including whenever AutoDisable
  // is off.
  if (HasState(csDesigning) || HasState(csDestroying) || !FAutoDisable || !FDataLink) return;
  const bool was = GetEnabled();
  FUpdatingEnabled = true;
  // The guard resets FUpdatingEnabled even if SetEnabled or a handler throws, so Dispatch's
  // re-entry check cannot stay stuck.
  struct TGuard {
    bool& f;
    ~TGuard() { f = false; }
  } guard{FUpdatingEnabled};
  // An inactive link always disables the button, whatever the disable set holds.
  if (FDataLink->GetActive()) {
    TDataSet* ds = FDataLink->GetDataSet();
    TDBBDisableControls reasons;
    if (ds->GetBof()) reasons << drBOF;
    if (ds->GetEof()) reasons << drEOF;
    if (!ds->GetCanModify()) reasons << drReadonly;
    // BOF and EOF together mark an empty set, so drEmpty never appears without both drBOF and
    // drEOF.
    if (ds->GetBof() && ds->GetEof()) reasons << drEmpty;
    // Exactly one of drEditing and drNotEditing is always present.
    reasons << (FDataLink->GetEditing() ? drEditing : drNotEditing);
    TDBBDisableControls controls = FDisableControl;
    // drEvent is never a data-set state. It only switches on the OnGetEnabled call below and takes
    // no part in the intersection.
    controls >> drEvent;
    // The button is enabled when none of the configured reasons holds. For example, dbPrior has
    // {BOF, Editing, Empty}; with BOF true while browsing, the reasons are {BOF, NotEditing}, the
    // intersection is {BOF}, and the button is disabled.
    bool enabled = (controls * reasons).Empty();
    // The handler sees the computed value and may override it, but only when drEvent is in the
    // set.
    if (FDisableControl.Contains(drEvent) && OnGetEnabled) OnGetEnabled(this, enabled);
    SetEnabled(enabled);
  } else {
    SetEnabled(false);
  }
  // The value is compared with the one before the update, so OnEnabledChanged fires only on a real
  // change.
  if (GetEnabled() != was && OnEnabledChanged) OnEnabledChanged(this);
  FUpdatingEnabled = false;
  // The glyph name depends on the enabled state, so it is reloaded after every update.
  LoadGlyph();
}

void TDBZytGlowButton::LoadGlyph() {
  // The built-in glyph is skipped while loading, when user images are assigned, when disabled
  // images exist for a disabled button, and for dbCustom, which has none.
  if (IsLoading() || GetImages() || (!GetEnabled() && GetDisabledImages()) || FDBButtonType == dbCustom) return;
  // The table is indexed by TDBGlowButtonType, so its order must follow the enum. Entry 0 is
  // unused because dbCustom returns above, and dbInsert and dbAppend share the INSERT glyph.
  static const char* const names[] = {"",       "FIRST", "PRIOR", "NEXT", "LAST",   "INSERT",
                                      "INSERT", "DELETE", "EDIT", "POST", "CANCEL", "REFRESH"};
  if (!FIImageList) FIImageList = new TImageList(nullptr);
  FIImageList->Clear();
  // For example, a disabled dbNext button gives "DBIMGNEXTD" and an enabled one gives "DBIMGNEXT".
  FGlyphName = AnsiString("DBIMG") + names[FDBButtonType] + (GetEnabled() ? "" : "D");
  TBitmap bmp;
  // When the resource is missing, the list stays empty after Clear, yet image index 0 is still set
  // below.
  if (HBITMAP h = LoadBitmap(HInstance, FGlyphName.c_str())) {
    bmp.SetHandle(h);
    FIImageList->SetWidth(16);
    FIImageList->SetHeight(16);
    // Pixels of the given mask colour become transparent in the 16×16 list image.
    FIImageList->AddMasked(&bmp, static_cast<TColor>(0xFF00FF));
  }
  SetImageIndex(0);
  Invalidate();
}

}  // namespace ZytGlowButton
