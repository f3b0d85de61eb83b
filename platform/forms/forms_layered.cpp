// A form's window as created: its translucency (a layered window with a
// constant alpha) and, when placed centred or given its client size, a
// centre or client size kept once the desktop's frame is known.
#include "platform/forms/forms.h"
#include "platform/windows/winhostframe.h"

void TCustomForm::CreateWnd() {
  TWinControl::CreateWnd();
  ApplyAlphaBlend();
  if (!FParent && (FPosition == poScreenCenter || FPosition == poDesktopCenter))
    SetHostFrameKeepsCentre(FHandle, true);
  if (FKeepsClientSize && !FParent) SetHostFrameKeepsClient(FHandle, true);
  FKeepsClientSize = false;
}

void TCustomForm::SetClientWidth(int Value) {
  TControl::SetClientWidth(Value);
  KeepClientSize();
}

void TCustomForm::SetClientHeight(int Value) {
  TControl::SetClientHeight(Value);
  KeepClientSize();
}

void TCustomForm::KeepClientSize() {
  if (FParent) return;
  if (FHandle)
    SetHostFrameKeepsClient(FHandle, true);
  else
    FKeepsClientSize = true;
}

// Sized by its outer size: that is what a frame becoming known keeps.
void TCustomForm::SetBounds(int ALeft, int ATop, int AWidth, int AHeight) {
  if (AWidth != FWidth || AHeight != FHeight) FKeepsClientSize = false;
  TWinControl::SetBounds(ALeft, ATop, AWidth, AHeight);
}

void TCustomForm::ApplyAlphaBlend() {
  if (!FHandle || FParent) return;
  const DWORD ex = static_cast<DWORD>(GetWindowLongA(FHandle, GWL_EXSTYLE));
  if (FAlphaBlend) {
    SetWindowLongA(FHandle, GWL_EXSTYLE, static_cast<LONG>(ex | WS_EX_LAYERED));
    SetLayeredWindowAttributes(FHandle, 0, FAlphaBlendValue, LWA_ALPHA);
  } else if (ex & WS_EX_LAYERED) {
    SetWindowLongA(FHandle, GWL_EXSTYLE, static_cast<LONG>(ex & ~WS_EX_LAYERED));
    RedrawWindow(FHandle, nullptr, nullptr, RDW_INVALIDATE | RDW_FRAME | RDW_ALLCHILDREN);
  }
}

void TCustomForm::SetAlphaBlend(bool Value) {
  if (FAlphaBlend == Value) return;
  FAlphaBlend = Value;
  ApplyAlphaBlend();
}

void TCustomForm::SetAlphaBlendValue(BYTE Value) {
  if (FAlphaBlendValue == Value) return;
  FAlphaBlendValue = Value;
  if (FAlphaBlend) ApplyAlphaBlend();
}
