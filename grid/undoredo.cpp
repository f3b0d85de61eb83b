#include "grid/undoredo.h"

#include "grid/basegrid.h"
#include "grid/cellgraphic.h"
#include "grid/viduzozezuvodu.h"

void TUndoRedoItem::Assign(TPersistent* Source) {
  if (auto* S = dynamic_cast<TUndoRedoItem*>(Source)) {
    FValue = S->FValue;
    FOrigValue = S->FOrigValue;
    FCol = S->FCol;
    FRow = S->FRow;
    FSequenceStart = S->FSequenceStart;
    FSequenceStop = S->FSequenceStop;
    return;
  }
  TCollectionItem::Assign(Source);
}

TDidAvovUndoRedo::TDidAvovUndoRedo(TComponent* AOwner) : TComponent(AOwner), FItems(new TUndoRedoCollection) {}

TDidAvovUndoRedo::~TDidAvovUndoRedo() { delete FItems; }

void TDidAvovUndoRedo::SetGrid(TBaseGrid* Value) {
  if (FGrid == Value) return;
  if (FGrid) RemoveFreeNotification(FGrid);
  FGrid = Value;
  if (FGrid) FreeNotification(FGrid);
}

void TDidAvovUndoRedo::Notification(TComponent* AComponent, TOperation Operation) {
  TComponent::Notification(AComponent, Operation);
  if (Operation == opRemove && AComponent == FGrid) FGrid = nullptr;
}

void TDidAvovUndoRedo::RegisterChange(int ACol, int ARow, const AnsiString& OrigValue, const AnsiString& NewValue) {
  if (FMaxLevel > 0 && FItems->GetCount() >= FMaxLevel) FItems->Delete(0);
  TUndoRedoItem* It = FItems->Add();
  It->SetCol(ACol);
  It->SetRow(ARow);
  It->SetValue(NewValue);
  It->SetOrigValue(OrigValue);
  FLevel = FItems->GetCount();
}

TUndoRedoItem* TDidAvovUndoRedo::Marker(bool Start) {
  TUndoRedoItem* It = FItems->Add();
  It->SetCol(-1);
  It->SetRow(-1);
  It->SetSequenceStart(Start);
  It->SetSequenceStop(!Start);
  FLevel = FItems->GetCount();
  return It;
}

void TDidAvovUndoRedo::StartSequence() { Marker(true); }

void TDidAvovUndoRedo::StopSequence() { Marker(false); }

void TDidAvovUndoRedo::Reset() {
  FItems->Clear();
  // A level above the (now empty) list would let Undo step over nothing.
  FLevel = 0;
}

// Markers carry no cell: a sequence cut off by MaxLevel or never stopped
// leaves one where a single change is expected, and it is stepped over.
bool TDidAvovUndoRedo::IsMarker(const TUndoRedoItem* It) { return It->GetSequenceStart() || It->GetSequenceStop(); }

// Rows or columns removed since the change was recorded take its cell with
// them; such a change is stepped over like a marker. A hidden column keeps
// its cells in the store, so its changes are written back like any other.
bool TDidAvovUndoRedo::Skipped(const TUndoRedoItem* It) const {
  return IsMarker(It) || It->GetRow() >= FGrid->GetRowCount() || It->GetCol() >= FGrid->StoreColCount();
}

namespace {

// A plain check box keeps its state in its graphic, beside the cell's own
// text, and its toggles are recorded as check texts. Such a change is read
// and written as the box's state, so that undo leaves the text alone; other
// changes of the cell (a cut of its text) stay text changes.
VIduZozezuVodu* BoxToggle(TBaseGrid* Grid, const TUndoRedoItem* It) {
  auto* V = dynamic_cast<VIduZozezuVodu*>(Grid);
  if (!V) return nullptr;
  const int C = It->GetCol(), R = It->GetRow();
  const TCellGraphic* G = V->GetCellGraphic(C, R);
  if (!G || G->CellType != ctCheckBox) return nullptr;
  auto IsCheckText = [&](const AnsiString& S) { return S == V->GetCheckTrue(C, R) || S == V->GetCheckFalse(C, R); };
  return IsCheckText(It->GetOrigValue()) && IsCheckText(It->GetValue()) ? V : nullptr;
}

}  // namespace

void TDidAvovUndoRedo::ApplyItem(TUndoRedoItem* It, const TDidAvovUndoRedoEvent& Event, const AnsiString& Value) {
  if (Skipped(It)) return;
  const int C = It->GetCol(), R = It->GetRow();
  VIduZozezuVodu* Box = BoxToggle(FGrid, It);
  if (Event) {
    AnsiString Current = FGrid->GetCellEx(C, R);
    if (Box) Current = Box->GetCellGraphic(C, R)->CellBoolean ? Box->GetCheckTrue(C, R) : Box->GetCheckFalse(C, R);
    Event(this, FGrid, C, R, Current, Value);
  }
  if (Box)
    Box->SetCheckBoxState(C, R, Value == Box->GetCheckTrue(C, R));
  else
    FGrid->SetCellEx(C, R, Value);
  // A hidden last column has no shown place: the current column stays.
  const int D = FGrid->DisplColIndex(C);
  if (D < FGrid->GetColCount()) FGrid->SetCol(D);
  FGrid->SetRow(R);
}

void TDidAvovUndoRedo::UndoItem(TUndoRedoItem* It) { ApplyItem(It, OnUndo, It->GetOrigValue()); }

void TDidAvovUndoRedo::RedoItem(TUndoRedoItem* It) { ApplyItem(It, OnRedo, It->GetValue()); }

void TDidAvovUndoRedo::Undo() {
  if (!FGrid || FLevel <= 0 || FItems->GetCount() < FLevel) return;
  if (FItems->Items(FLevel - 1)->GetSequenceStop()) {
    --FLevel;
    while (FLevel > 0 && !FItems->Items(FLevel - 1)->GetSequenceStart()) {
      UndoItem(FItems->Items(FLevel - 1));
      --FLevel;
    }
    // A start marker freed by the MaxLevel limit leaves the level at 0.
    if (FLevel > 0) --FLevel;
    FGrid->Invalidate();
    return;
  }
  TUndoRedoItem* It = FItems->Items(FLevel - 1);
  UndoItem(It);
  if (!Skipped(It)) FGrid->RepaintCell(FGrid->GetCol(), It->GetRow());
  --FLevel;
}

void TDidAvovUndoRedo::Redo() {
  if (!FGrid || FLevel >= FItems->GetCount()) return;
  ++FLevel;
  if (FItems->Items(FLevel - 1)->GetSequenceStart()) {
    ++FLevel;
    while (FLevel <= FItems->GetCount() && !FItems->Items(FLevel - 1)->GetSequenceStop()) {
      RedoItem(FItems->Items(FLevel - 1));
      ++FLevel;
    }
    if (FLevel > FItems->GetCount()) FLevel = FItems->GetCount();
    FGrid->Invalidate();
    return;
  }
  RedoItem(FItems->Items(FLevel - 1));
}
