// TProgressBar: the component over "msctls_progress32". Range, step and
// position live in the object until the window exists and are handed to
// each new window; the window's position is read back before it goes.
#include "platform/comctrls/comctrls_progress.h"

#include <algorithm>

// The default size is 150 wide, and the height is taken from the SM_CYVSCROLL system metric.
TProgressBar::TProgressBar(TComponent* AOwner) : TWinControl(AOwner) {
  SetBounds(0, 0, 150, GetSystemMetrics(SM_CYVSCROLL));
}

void TProgressBar::CreateParams(TCreateParams& Params) {
  TWinControl::CreateParams(Params);
  // The class is registered on every window creation, so it exists before CreateSubClass names it.
  RegisterProgressClass();
  CreateSubClass(Params, ProgressClassName);
  // Smooth and vertical are style bits that only take effect when the window is created, which is
  // why SetSmooth and SetOrientation recreate the window.
  if (FSmooth) Params.Style |= PBS_SMOOTH;
  if (FOrientation == TProgressBarOrientation::pbVertical) Params.Style |= PBS_VERTICAL;
}

void TProgressBar::CreateWnd() {
  TWinControl::CreateWnd();
  // The range is sent before the position, so the window judges the position against FMin..FMax
  // and not against whatever range it started with.
  SendMessageA(FHandle, PBM_SETRANGE32, static_cast<WPARAM>(FMin), FMax);
  SendMessageA(FHandle, PBM_SETSTEP, static_cast<WPARAM>(FStep), 0);
  SendMessageA(FHandle, PBM_SETPOS, static_cast<WPARAM>(FPosition), 0);
}

void TProgressBar::DestroyWnd() {
  // Saving the window's position here lets the window rebuilt by RecreateWnd start where this one
  // stopped, including moves the window made itself in StepIt or StepBy.
  if (FHandle) FPosition = static_cast<int>(SendMessageA(FHandle, PBM_GETPOS, 0, 0));
  TWinControl::DestroyWnd();
}

void TProgressBar::Loaded() {
  TWinControl::Loaded();
  // While loading, Min and Max may arrive one at a time with Max below Min for a while; this call
  // runs the check again on the final pair, throwing if they are still inverted, and clamps the
  // position.
  SetParams(FMin, FMax);
}

void TProgressBar::SetParams(int AMin, int AMax) {
  // For example, SetMin(200) with Max 100 throws at run time, but while loading it stores both
  // values and returns early below.
  if (AMax < AMin && !HasState(csLoading)) throw EInvalidOperation(ClassName() + " property out of range");
  FMin = AMin;
  FMax = AMax;
  if (AMax < AMin) return;  // checked again once loaded
  // For example, position 150 with the range 0..100 becomes 100.
  FPosition = std::clamp(FPosition, FMin, FMax);
  if (FHandle) SendMessageA(FHandle, PBM_SETRANGE32, static_cast<WPARAM>(FMin), FMax);
}

int TProgressBar::GetPosition() {
  // While the window exists its own position is the answer; FPosition is refreshed only by StepIt,
  // StepBy and DestroyWnd.
  if (FHandle) return static_cast<int>(SendMessageA(FHandle, PBM_GETPOS, 0, 0));
  return FPosition;
}

void TProgressBar::SetPosition(int Value) {
  // With an inverted range, which SetParams allows only while loading, the value is kept as given
  // so that Loaded can clamp it against the final range.
  FPosition = FMax < FMin ? Value : std::clamp(Value, FMin, FMax);
  if (FHandle) SendMessageA(FHandle, PBM_SETPOS, static_cast<WPARAM>(Value), 0);
}

void TProgressBar::SetStep(int Value) {
  if (FStep == Value) return;
  FStep = Value;
  if (FHandle) SendMessageA(FHandle, PBM_SETSTEP, static_cast<WPARAM>(Value), 0);
}

void TProgressBar::SetSmooth(bool Value) {
  if (FSmooth == Value) return;
  FSmooth = Value;
  // DestroyWnd keeps the position and CreateWnd hands range, step and position to the new window.
  RecreateWnd();
}

void TProgressBar::SetOrientation(TProgressBarOrientation Value) {
  if (FOrientation == Value) return;
  FOrientation = Value;
  RecreateWnd();
}

void TProgressBar::StepIt() {
  if (FHandle) {
    SendMessageA(FHandle, PBM_STEPIT, 0, 0);
    // Reading the result back keeps FPosition equal to what the window did, so DestroyWnd and a
    // windowless StepIt continue from it.
    FPosition = static_cast<int>(SendMessageA(FHandle, PBM_GETPOS, 0, 0));
    return;
  }
  FPosition = ProgressStepPosition(FPosition, FStep, FMin, FMax);
}

void TProgressBar::StepBy(int Delta) {
  if (FHandle) {
    SendMessageA(FHandle, PBM_DELTAPOS, static_cast<WPARAM>(Delta), 0);
    FPosition = static_cast<int>(SendMessageA(FHandle, PBM_GETPOS, 0, 0));
    return;
  }
  // The sum is taken in long long so that it cannot overflow int before the clamp; for example, 90
  // + 25 in 0..100 gives 100. An inverted range leaves the position as it is.
  if (FMax >= FMin) FPosition = static_cast<int>(std::clamp<long long>(static_cast<long long>(FPosition) + Delta, FMin, FMax));
}
