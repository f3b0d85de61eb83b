/*
 * Wraps the platform progress bar so its bar and background colours can be set, streamed and kept
 * when the window is created again. Each setter stores the colour, marks it as sent and passes it
 * to the window. CreateWnd sends again only the marked colours, so a colour never set stays with
 * the common control's own.
 */
#include "controls/zytprogr.h"

#include "controls/zytfiler.h"
#include "controls/zytstyleif.h"

TZytProgress::TZytProgress(TComponent* AOwner) : TProgressBar(AOwner) {}

void TZytProgress::SetProBarColor(TColor Value) {
  HWND h = GetHandle();
  FBarColor = Value;
  FBarColorSent = true;
  SendMessageA(h, PBM_SETBARCOLOR, 0, static_cast<LPARAM>(ColorToRGB(Value)));
}

void TZytProgress::SetProBkColor(TColor Value) {
  HWND h = GetHandle();
  FBkColor = Value;
  FBkColorSent = true;
  SendMessageA(h, PBM_SETBKCOLOR, 0, static_cast<LPARAM>(ColorToRGB(Value)));
}

void TZytProgress::CreateWnd() {
  // The inherited CreateWnd must run first so that FHandle names the new window before the colours
  // are sent to it.
  TProgressBar::CreateWnd();
  if (FBarColorSent) SendMessageA(FHandle, PBM_SETBARCOLOR, 0, static_cast<LPARAM>(ColorToRGB(FBarColor)));
  if (FBkColorSent) SendMessageA(FHandle, PBM_SETBKCOLOR, 0, static_cast<LPARAM>(ColorToRGB(FBkColor)));
}

int TZytProgress::GetVersionNr() const { return (1 << 24) | (2 << 16) | (0 << 8) | 0; }

AnsiString TZytProgress::GetVersion() const { return ZytVersionString(GetVersionNr()); }

void TZytProgress::DefineProperties(TFiler* Filer) {
  TProgressBar::DefineProperties(Filer);
  ZytFiler::DefineColor(Filer, "BarColor", [this] { return FBarColor; }, [this](TColor V) { SetProBarColor(V); });
  ZytFiler::DefineColor(Filer, "BkColor", [this] { return FBkColor; }, [this](TColor V) { SetProBkColor(V); });
  ZytFiler::DefineVersion(Filer, GetVersion());
}
