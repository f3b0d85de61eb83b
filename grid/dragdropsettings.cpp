/*
 * Holds the grid's settings for OLE drag and drop, balloon hints and scrolling while dragging. The
 * drag-and-drop settings own one reference-counted drop target and track whether it is registered
 * with the grid's window. The window hooks keep that registration in step as the handle is
 * destroyed and recreated. The load hook copies the accept switches into a registered target. Each
 * Assign copies from the same type, else defers to TPersistent. The target and RTF flags are
 * written directly, so copying neither registers a target nor calls SetRTFAware.
 */
#include "grid/dragdropsettings.h"

#include "grid/viduzozezuvodu.h"

// ---- drag and drop settings ---------------------------------------------------------------------

TDragDropSettings::~TDragDropSettings() { DropRegistration(); }

// Revokes the window's registration before dropping this object's reference. Clearing the pointer
// makes the next switch-on create a fresh target.
void TDragDropSettings::DropRegistration() {
  WindowDestroyed();
  if (FDropTarget) FDropTarget->Release();
  FDropTarget = nullptr;
}

void TDragDropSettings::SetOleDropTarget(bool Value) {
  FOleDropTarget = Value;
  // At design time only the value is stored; no target is created or registered.
  if (FGrid->HasState(csDesigning)) return;
  if (!Value) {
    DropRegistration();
    return;
  }
  // On twice keeps the one registered target.
  if (FDropTargetRegistered) return;
  if (!FDropTarget) {
    FDropTarget = new TGridDropTarget(FGrid);
    FDropTarget->AddRef();
  }
  // A window made only now has registered the target already.
  const HWND Wnd = FGrid->Handle();
  // The flag is only set on success, so a failed registration is retried when the window is next
  // created.
  if (!FDropTargetRegistered) FDropTargetRegistered = SUCCEEDED(RegisterDragDrop(Wnd, FDropTarget));
}

void TDragDropSettings::WindowDestroyed() {
  // Revocation needs a live handle, but the flag is cleared either way so a recreated window
  // registers again.
  if (FDropTargetRegistered && FGrid->HandleAllocated()) RevokeDragDrop(FGrid->Handle());
  FDropTargetRegistered = false;
}

void TDragDropSettings::WindowCreated() {
  // Registers only when the setting is on, a target exists, it is not yet registered and the grid
  // is not at design time.
  if (!FOleDropTarget || !FDropTarget || FDropTargetRegistered || FGrid->HasState(csDesigning)) return;
  FDropTargetRegistered = SUCCEEDED(RegisterDragDrop(FGrid->Handle(), FDropTarget));
}

void TDragDropSettings::LoadedIntoTarget() {
  // With no registration nothing is copied, which also covers the case of no target.
  if (!FDropTargetRegistered) return;
  FDropTarget->AcceptText = OleAcceptText;
  FDropTarget->AcceptFiles = OleAcceptFiles;
  FDropTarget->AcceptURLs = OleAcceptURLs;
}

void TDragDropSettings::SetOleDropRTF(bool Value) {
  // SetRTFAware runs before the value is stored.
  SetRTFAware(Value);
  FOleDropRTF = Value;
}

void TDragDropSettings::Assign(TPersistent* Source) {
  auto* S = dynamic_cast<TDragDropSettings*>(Source);
  if (!S) return TPersistent::Assign(Source);
  ShowCells = S->ShowCells;
  OleAcceptFiles = S->OleAcceptFiles;
  OleAcceptText = S->OleAcceptText;
  OleAcceptURLs = S->OleAcceptURLs;
  OleCopyAlways = S->OleCopyAlways;
  FOleDropTarget = S->FOleDropTarget;
  OleDropSource = S->OleDropSource;
  OleEntireRows = S->OleEntireRows;
  OleInsertRows = S->OleInsertRows;
  OleRemoveRows = S->OleRemoveRows;
  FOleDropRTF = S->FOleDropRTF;
  OleColumnDragDrop = S->OleColumnDragDrop;
}

// ---- balloon --------------------------------------------------------------------------------------

void TBalloonSettings::SetEnable(bool Value) {
  FEnable = Value;
  if (OnEnableChange) OnEnableChange(this);
}

void TBalloonSettings::Assign(TPersistent* Source) {
  auto* S = dynamic_cast<TBalloonSettings*>(Source);
  if (!S) return TPersistent::Assign(Source);
  TextColor = S->TextColor;
  BackgroundColor = S->BackgroundColor;
  InitialDelay = S->InitialDelay;
  AutoHideDelay = S->AutoHideDelay;
  ReshowDelay = S->ReshowDelay;
  FEnable = S->FEnable;
}

// ---- drag scrolling --------------------------------------------------------------------------------

void TDragScrollDelays::Assign(TPersistent* Source) {
  auto* S = dynamic_cast<TDragScrollDelays*>(Source);
  if (!S) return TPersistent::Assign(Source);
  InitialDelay = S->InitialDelay;
  RepeatDelay = S->RepeatDelay;
}

void TDragScrollMargins::Assign(TPersistent* Source) {
  auto* S = dynamic_cast<TDragScrollMargins*>(Source);
  if (!S) return TPersistent::Assign(Source);
  TopMargin = S->TopMargin;
  BottomMargin = S->BottomMargin;
  LeftMargin = S->LeftMargin;
  RightMargin = S->RightMargin;
}

void TDragScrollOptions::Assign(TPersistent* Source) {
  auto* S = dynamic_cast<TDragScrollOptions*>(Source);
  if (!S) return TPersistent::Assign(Source);
  FMargins->Assign(S->FMargins.get());
  FDelays->Assign(S->FDelays.get());
  Active = S->Active;
}
