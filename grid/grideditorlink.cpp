/*
 * Connects an inplace editor to the grid. A link component owned by the grid takes the grid's
 * editor fields and events at construction and forwards editor actions to the grid. Most forwards
 * go through a process-wide table of hooks rather than straight to the grid, so a caller can
 * replace single entries and later restore them all with ResetGridEditorHooks. Of finds the grid's
 * link by its fixed component name or creates one. The Tab and Enter helpers hide the editor and
 * give focus back to the grid before moving.
 */
#include "grid/grideditorlink.h"

#include "platform/rtl/codepages.h"

namespace {

// Of looks the link up under this name, which the constructor assigns.
const char* const LinkName = "GridEditorLink";

TGridEditorHooks GridHooks() {
  TGridEditorHooks h;
  // Each default hook calls the grid member of the same name, or reads or writes the grid's field.
  h.HideInplaceEdit = [](VIduZozezuVodu* G) { G->HideInplaceEdit(); };
  h.DoneInplaceEdit = [](VIduZozezuVodu* G, WORD& Key, TShiftState Shift) { G->DoneInplaceEdit(Key, Shift); };
  h.ShowInplaceEdit = [](VIduZozezuVodu* G) { G->ShowInplaceEdit(); };
  h.TabEdit = [](VIduZozezuVodu* G, bool Backward) { G->TabEdit(Backward); };
  h.AdvanceEdit = [](VIduZozezuVodu* G, int C, int R, bool Force, bool AutoEdit, bool Forward, bool Repeated,
                     bool ShowEditor) { G->AdvanceEdit(C, R, Force, AutoEdit, Forward, Repeated, ShowEditor); };
  h.ShouldHandleTab = [](VIduZozezuVodu* G) { return G->ShouldHandleTab(); };
  h.ValidatedText = [](VIduZozezuVodu* G) { return G->ValidatedText; };
  h.GetCaretFromClick = [](VIduZozezuVodu* G) { return G->CaretFromClick; };
  h.SetCaretFromClick = [](VIduZozezuVodu* G, bool V) { G->CaretFromClick = V; };
  h.SetPendingWideText = [](VIduZozezuVodu* G, const WideString& T) { G->PendingWideText = T; };
  h.WheelMessageId = [](VIduZozezuVodu* G) { return G->WheelMessageId; };
  h.DateTimeEditValue = [](VIduZozezuVodu* G) { return G->DateTimeEditValue; };
  h.Lookup = [](VIduZozezuVodu* G) { return G->GetLookup(); };
  h.LookupCaseSensitive = [](VIduZozezuVodu* G) { return G->GetLookupCaseSensitive(); };
  h.LookupHistory = [](VIduZozezuVodu* G) { return G->GetLookupHistory(); };
  h.EditChange = [](VIduZozezuVodu* G, TObject* S, int C, int R, const AnsiString& V) {
    // The event hooks call a handler only when one is assigned, so an unassigned event is skipped.
    if (G->OnEditChange) G->OnEditChange(S, C, R, V);
  };
  h.ComboChange = [](VIduZozezuVodu* G, TObject* S, int C, int R, int I, const AnsiString& V) {
    if (G->OnComboChange) G->OnComboChange(S, C, R, I, V);
  };
  h.ComboObjectChange = [](VIduZozezuVodu* G, TObject* S, int C, int R, int I, const AnsiString& V, TObject* O) {
    if (G->OnComboObjectChange) G->OnComboObjectChange(S, C, R, I, V, O);
  };
  return h;
}

}  // namespace

TGridEditorHooks& GridEditorHooks() {
  // The table is built on the first call. Every forwarding method reads it at call time, so an
  // entry replaced here takes effect for all links at once.
  static TGridEditorHooks hooks = GridHooks();
  return hooks;
}

// Assigning a fresh table drops every replaced entry.
void ResetGridEditorHooks() { GridEditorHooks() = GridHooks(); }

TGridEditorLink::TGridEditorLink(VIduZozezuVodu* Grid)
    : TComponent(Grid),
      EditActive(Grid->EditActive),
      EditCache(Grid->EditCache),
      CurrentEditor(Grid->CurrentEditor),
      ValidatedText(Grid->ValidatedText),
      PendingWideText(Grid->PendingWideText),
      ActiveEditControl(Grid->ActiveEditControl),
      OnSpinClick(Grid->OnSpinClick),
      OnFloatSpinClick(Grid->OnFloatSpinClick),
      OnDateSpinClick(Grid->OnDateSpinClick),
      OnTimeSpinClick(Grid->OnTimeSpinClick),
      OnEditChange(Grid->OnEditChange),
      OnClipboardPaste(Grid->OnClipboardPaste),
      OnClipboardBeforePasteCell(Grid->OnClipboardBeforePasteCell),
      FGrid(Grid) {
  SetName(LinkName);
}

TGridEditorLink* TGridEditorLink::Of(VIduZozezuVodu* Grid) {
  if (auto* l = dynamic_cast<TGridEditorLink*>(Grid->FindComponent(LinkName))) return l;
  // The new link is owned by the grid and named in its constructor, so the next call finds it.
  return new TGridEditorLink(Grid);
}

VIduZozezuVodu* TGridEditorLink::CheckedGrid(TComponent* AOwner) {
  auto* g = dynamic_cast<VIduZozezuVodu*>(AOwner);
  if (!g) throw EInvalidCast("Invalid class typecast");
  return g;
}

void TGridEditorLink::HideInplaceEdit() { GridEditorHooks().HideInplaceEdit(FGrid); }

void TGridEditorLink::DoneInplaceEdit(WORD& Key, TShiftState Shift) {
  GridEditorHooks().DoneInplaceEdit(FGrid, Key, Shift);
}

void TGridEditorLink::ShowInplaceEdit() { GridEditorHooks().ShowInplaceEdit(FGrid); }

void TGridEditorLink::TabEdit(bool Backward) { GridEditorHooks().TabEdit(FGrid, Backward); }

void TGridEditorLink::AdvanceEdit(int ACol, int ARow, bool Force, bool AutoEdit, bool Forward, bool Repeated,
                                  bool ShowEditor) {
  GridEditorHooks().AdvanceEdit(FGrid, ACol, ARow, Force, AutoEdit, Forward, Repeated, ShowEditor);
}

bool TGridEditorLink::ShouldHandleTab() { return GridEditorHooks().ShouldHandleTab(FGrid); }

bool TGridEditorLink::ValidateCell(const AnsiString& Text) {
  // The text is stored in ValidatedText before the grid validates it.
  ValidatedText = Text;
  return FGrid->ValidateCell(Text);
}

bool TGridEditorLink::ValidateCellWide(const WideString& Text) { return FGrid->ValidateCellWide(Text); }

bool TGridEditorLink::Validate(const AnsiString& Text) {
  // The grid stores the edited text before it is validated; ValidateWide likewise writes the cell
  // as UTF-8 first.
  FGrid->StoreCurrentEdit(Text);
  return ValidateCell(Text);
}

bool TGridEditorLink::ValidateWide(const WideString& Text) {
  FGrid->SetCurrentCell(WideToUtf8(Text));
  return ValidateCellWide(Text);
}

void TGridEditorLink::FocusGrid() {
  if (FGrid->CanFocus()) FGrid->SetFocus();
}

bool TGridEditorLink::LeaveByTab(WORD Key) {
  // Only Tab counts, and only with GoTabs. The grid gets focus back before TabEdit moves, backward
  // while Shift is down. True tells the caller that the key was consumed.
  if (Key != VK_TAB || !GoTabs()) return false;
  HideInplaceEdit();
  FocusGrid();
  TabEdit(ShiftDown());
  return true;
}

bool TGridEditorLink::AdvanceOnEnter(WORD& Key) {
  if (Key != VK_RETURN || !FGrid->GetNavigation()->AdvanceOnEnter) return false;
  HideInplaceEdit();
  FocusGrid();
  // Clearing Key stops the caller from handling Enter again. The move starts from the grid's
  // current cell, goes forward with auto-edit, and shows the editor.
  Key = 0;
  AdvanceEdit(FGrid->GetCol(), FGrid->GetRow(), false, true, true, false, true);
  return true;
}

void TGridEditorLink::ClaimSpecialKey(TMessage& Message, bool ClaimTab) {
  WPARAM k = Message.WParam;
  // Return and Escape are always claimed, Tab only with ClaimTab; for any other key Result is left
  // as it was.
  if (k == VK_RETURN || k == VK_ESCAPE || (k == VK_TAB && ClaimTab)) Message.Result = 1;
}
