// The grid's background settings; every change repaints the grid.
#include "grid/background.h"

#include "platform/forms/controls.h"

// The bitmap is created here and owned for the object's whole life, so FBitmap is never null and
// the destructor deletes it.
TBackGround::TBackGround(TControl* AGrid) : FGrid(AGrid), FBitmap(new TBitmap) {}

TBackGround::~TBackGround() { delete FBitmap; }

void TBackGround::Changed() {
  // With no grid, settings are only stored and nothing repaints.
  if (FGrid) FGrid->Invalidate();
}

void TBackGround::Assign(TPersistent* Source) {
  auto* S = dynamic_cast<TBackGround*>(Source);
  // A source of another kind goes to the base class's Assign.
  if (!S) {
    TPersistent::Assign(Source);
    return;
  }
  FTop = S->FTop;
  FLeft = S->FLeft;
  FDisplay = S->FDisplay;
  // Assigns into the owned bitmap rather than taking the source's pointer, so each background
  // deletes only its own.
  FBitmap->Assign(S->FBitmap);
  FCells = S->FCells;
  FColor = S->FColor;
  FColorTo = S->FColorTo;
}

// Setters never compare with the old value: setting the same value still repaints.
void TBackGround::SetTop(int Value) {
  FTop = Value;
  Changed();
}

void TBackGround::SetLeft(int Value) {
  FLeft = Value;
  Changed();
}

void TBackGround::SetDisplay(TBackGroundDisplay Value) {
  FDisplay = Value;
  Changed();
}

void TBackGround::SetBitmap(TBitmap* Value) {
  FBitmap->Assign(Value);
  Changed();
}

void TBackGround::SetCells(TBackGroundCells Value) {
  FCells = Value;
  Changed();
}

void TBackGround::SetColor(TColor Value) {
  FColor = Value;
  Changed();
}

void TBackGround::SetColorTo(TColor Value) {
  FColorTo = Value;
  Changed();
}
