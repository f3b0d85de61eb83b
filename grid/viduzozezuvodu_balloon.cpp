// The balloon tooltip: a system tooltip window in balloon style over the
// grid's whole client area, asking for its text and title every time it is
// about to show, from the cell under the pointer.
#include <cstring>

#include "grid/radoriz.h"
#include "grid/radoriz_geom.h"
#include "grid/viduzozezuvodu.h"
#include "grid/vzvhtmle.h"
#include "platform/comctrls/comctrls_tooltip.h"
#include "platform/graphics/resources.h"
#include "platform/rtl/codepages.h"

namespace {

constexpr int BalloonTextLimit = 1024;
constexpr int BalloonTitleLimit = 100;

// Longer than Limit characters: the first Limit - 3 and "...".
AnsiString CutWithEllipsis(const AnsiString& S, std::size_t Limit) {
  // Counts and cuts in UTF-8 characters, not bytes: with a limit of 5, "abcdefg" becomes "ab...".
  if (Utf8CharCount(S) <= Limit) return S;
  return S.substr(0, Utf8ByteOffset(S, Limit - 3)) + "...";
}

}  // namespace

void VIduZozezuVodu::BalloonDispInfo(TMessage& Message) {
  // Answers the tooltip's request for text; the pointer's screen position is turned into grid
  // coordinates to find the cell.
  auto* Info = reinterpret_cast<NMTTDISPINFOA*>(Message.LParam);
  POINT P{};
  GetCursorPos(&P);
  if (HandleAllocated()) ::ScreenToClient(Handle(), &P);
  int ACol = -1, ARow = -1;
  MouseToCell(P.x, P.y, ACol, ARow);
  const bool Valid = ACol >= 0 && ARow >= 0 && ACol < GetColCount() && ARow < GetRowCount();

  AnsiString Raw;
  if (Valid) {
    const int C = RemapCol(ACol);
    const AnsiString Stored = GetCells(C, ARow);
    // Markup is reduced to plain text, and Unicode cells are read from their wide form and turned
    // into UTF-8.
    switch (TextType(Stored, GetEnableHTML())) {
      case ttHTML: Raw = HTMLStrip(Stored); break;
      case ttRTF: Raw = RichPlainText(Stored); break;
      case ttUnicode: Raw = WideToUtf8(GetWideCells(C, ARow)); break;
      default: Raw = Stored; break;
    }
  }
  // Leading line breaks and tabs are dropped and the remaining tabs become spaces, so the balloon
  // starts on its first visible character.
  std::size_t Skip = 0;
  while (Skip < Raw.size() && (Raw[Skip] == '\r' || Raw[Skip] == '\n' || Raw[Skip] == '\t')) ++Skip;
  AnsiString Text = Raw.substr(Skip);
  for (char& Ch : Text)
    if (Ch == '\t') Ch = ' ';
  Text = CutWithEllipsis(Text, BalloonTextLimit);

  TBalloonIcon Icon = biInfo;
  // A one-space title is the default. IsBalloon and then OnCellBalloon may each change the title,
  // the text and the icon.
  AnsiString Title = " ";
  if (Valid) IsBalloon(RemapCol(ACol), ARow, Title, Text, Icon);
  if (OnCellBalloon) OnCellBalloon(this, ACol, ARow, Title, Text, Icon);
  BalloonCellCol = ACol;
  BalloonCellRow = ARow;

  // Whatever the handlers left, the buffer holds whole characters only.
  const std::size_t N = Utf8PrefixBytes(Text, BalloonTextSize - 1);
  // BalloonText is a member buffer, so the pointer handed back in Info remains valid after this
  // method returns.
  std::memcpy(BalloonText, Text.data(), N);
  BalloonText[N] = '\0';
  if (Info) Info->lpszText = BalloonText;
  Title = CutWithEllipsis(Title, BalloonTitleLimit);

  // clNone leaves the tooltip's own text colour; the background colour is treated the same way.
  if (FBalloon->TextColor != clNone)
    SendMessageA(BalloonWindow, TTM_SETTIPTEXTCOLOR, static_cast<WPARAM>(ColorToRGB(FBalloon->TextColor)), 0);
  if (FBalloon->BackgroundColor != clNone)
    SendMessageA(BalloonWindow, TTM_SETTIPBKCOLOR, static_cast<WPARAM>(ColorToRGB(FBalloon->BackgroundColor)), 0);
  // The title and icon are sent again on every request, so they follow the cell under the pointer.
  SendMessageA(BalloonWindow, TTM_SETTITLEA, static_cast<WPARAM>(Icon), reinterpret_cast<LPARAM>(Title.c_str()));
}

// ---- the tooltip window ---------------------------------------------------------------------------

void VIduZozezuVodu::CreateToolTip() {
  RegisterTooltipClass();
  // The window belongs to the grid's handle when one exists, and it is set topmost without being
  // activated.
  BalloonWindow = CreateWindowExA(0, TOOLTIPS_CLASS, nullptr, TTS_ALWAYSTIP | TTS_NOPREFIX | TTS_BALLOON,
                                  CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT,
                                  HandleAllocated() ? Handle() : nullptr, HMENU{}, HInstance, nullptr);
  if (BalloonWindow)
    SetWindowPos(BalloonWindow, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOACTIVATE | SWP_NOMOVE | SWP_NOSIZE);
}

void VIduZozezuVodu::DestroyToolTip() {
  if (BalloonWindow && IsWindow(BalloonWindow)) DestroyWindow(BalloonWindow);
  BalloonWindow = nullptr;
}

void VIduZozezuVodu::AddToolTip(int IconType, const AnsiString&, const AnsiString& Title) {
  if (!HandleAllocated() || !BalloonWindow) return;
  RECT R{};
  ::GetClientRect(Handle(), &R);
  TOOLINFOA Ti{};
  Ti.cbSize = TTTOOLINFOA_V1_SIZE;
  // The tool is the grid's window itself, subclassed so the tooltip sees its mouse messages, and
  // LPSTR_TEXTCALLBACK makes every display ask BalloonDispInfo.
  Ti.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
  Ti.hwnd = Handle();
  Ti.uId = reinterpret_cast<UINT_PTR>(Handle());
  // The client rectangle is taken as it stands now, when the tool is added.
  Ti.rect = R;
  Ti.hinst = HInstance;
  Ti.lpszText = LPSTR_TEXTCALLBACK;
  SendMessageA(BalloonWindow, TTM_ADDTOOLA, 0, reinterpret_cast<LPARAM>(&Ti));
  char Buffer[256] = {};
  // The title is cut to 255 bytes with a terminator, and the icon is held to 0 through 3.
  std::memcpy(Buffer, Title.data(), std::min<std::size_t>(Title.size(), sizeof(Buffer) - 1));
  if (IconType < 0 || IconType > 3) IconType = 0;
  SendMessageA(BalloonWindow, TTM_SETTITLEA, static_cast<WPARAM>(IconType), reinterpret_cast<LPARAM>(Buffer));
}

void VIduZozezuVodu::SetBalloonTransparency(HWND Window, TColor Color, BYTE Alpha, TRect R) {
  if (!Window) return;
  // The window is given the layered style before any alpha is applied.
  SetWindowLongPtrA(Window, GWL_EXSTYLE, GetWindowLongPtrA(Window, GWL_EXSTYLE) | WS_EX_LAYERED);
  // The constant alpha stays: the per-pixel update below fails on a window
  // that has layered attributes.
  SetLayeredWindowAttributes(Window, 0, Alpha, LWA_ALPHA);
  HDC ScreenDC = GetDC(nullptr);
  HDC WindowDC = GetDC(Window);
  const SIZE Size{R.right - R.left, R.bottom - R.top};
  const POINT Src{R.left, R.top};
  const unsigned char Blend[4] = {0, 0, 0, 0};
  constexpr DWORD UlwAlpha = 2;
  DynaLink_UpdateLayeredWindow(Window, ScreenDC, nullptr, &Size, WindowDC, &Src, static_cast<COLORREF>(Color), Blend,
                               UlwAlpha);
  ReleaseDC(Window, WindowDC);
  ReleaseDC(nullptr, ScreenDC);
}

void VIduZozezuVodu::BalloonInit() {
  CreateToolTip();
  AddToolTip(3, "Balloon", "ToolTipText");
  if (!BalloonWindow) return;
  // A delay of -1 leaves that tooltip timing as it is.
  if (FBalloon->InitialDelay != -1)
    SendMessageA(BalloonWindow, TTM_SETDELAYTIME, TTDT_INITIAL, FBalloon->InitialDelay);
  if (FBalloon->ReshowDelay != -1) SendMessageA(BalloonWindow, TTM_SETDELAYTIME, TTDT_RESHOW, FBalloon->ReshowDelay);
  if (FBalloon->AutoHideDelay != -1)
    SendMessageA(BalloonWindow, TTM_SETDELAYTIME, TTDT_AUTOPOP, FBalloon->AutoHideDelay);
  // Transparency is subtracted from full opacity: 55 gives an alpha of 200.
  if (FBalloon->Transparency > 0)
    SetBalloonTransparency(BalloonWindow, 0, static_cast<BYTE>(255 - FBalloon->Transparency), TRect(0, 0, 100, 100));
}

void VIduZozezuVodu::BalloonDone() {
  // The window is destroyed only while the balloon is enabled.
  if (FBalloon->GetEnable()) DestroyToolTip();
}

void VIduZozezuVodu::BalloonChange(TObject*) {
  // Nothing happens while the component is loading.
  if (GetComponentState() & csLoading) return;
  // A window left from an earlier switch goes first: only one ever exists.
  DestroyToolTip();
  if (FBalloon->GetEnable()) BalloonInit();
}

void VIduZozezuVodu::PopBalloon() {
  // Hides the balloon that is showing, if the window still exists.
  if (BalloonWindow && IsWindow(BalloonWindow)) SendMessageA(BalloonWindow, TTM_POP, 0, 0);
}
