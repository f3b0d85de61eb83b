// The Qt host: one Qt window per visible top-level kernel window, painted
// from the window's composed backing store (what is drawn reaches the
// screen at once, in a paint message or outside one), with Qt's mouse,
// wheel, key, focus and activation events queued into the kernel as input.
// The application's message loop then also serves Qt's events, and waits on
// a Qt timer while the kernel has nothing to do. Runs under any Qt platform,
// the offscreen one included.
#pragma once

#include "platform/forms/oledesktop.h"
#include "platform/windows/winkernel.h"

// Makes the GUI application object when the program has none and installs
// the host; false when no Qt platform could be started.
bool QtHostStart();
// Closes the Qt windows and removes the host (the kernel windows stay).
void QtHostStop();
bool QtHostRunning();
// Whether the host shows its windows on a real display (not under the
// offscreen or minimal platforms, where nobody could answer a dialog).
bool QtHostOnDisplay();

// Handles waiting Qt events (painting, input) without waiting.
void QtHostProcessEvents();

// What the host shows, for tests: whether a top-level window has its Qt
// window (and it is visible), and the colour (0x00BBGGRR) of a pixel of the
// picture it last painted there (false when nothing was painted yet).
bool QtHostShowsWindow(HWND Wnd);
bool QtHostProbePixel(HWND Wnd, int X, int Y, COLORREF* Color);
// The same of what the Qt window shows inside the window manager's frame
// (client coordinates of the top-level window).
bool QtHostProbeShownPixel(HWND Wnd, int X, int Y, COLORREF* Color);
// Calls Watcher after every area (window coordinates) that was shown at
// once as it was drawn, to see what the screen showed while the drawing
// thread stayed busy; an empty function ends the watch.
void QtHostWatchPresents(std::function<void(HWND Wnd, const RECT& Area)> Watcher);
// How opaque the shown window is at a pixel, 0 to 255 (a layered window's
// alpha, 0 where its colour key or region masks it out); -1 when the host
// does not show the window.
int QtHostProbeOpacity(HWND Wnd, int X, int Y);

// Hands a key or mouse event to the Qt window of a top-level window as the
// windowing system would (tests of the host's own translation). QtKey and
// QtModifiers are Qt's key and modifier values; NativeScanCode is the X
// server's key code (the Linux input code plus 8, 0 for none).
bool QtHostSendKey(HWND Wnd, int QtKey, unsigned QtModifiers, unsigned NativeScanCode, const WideString& Text,
                   bool Down);
bool QtHostSendMouse(HWND Wnd, TMouseAction Action, TMouseButton Button, int X, int Y);
// The same through Qt's own handling of the windowing system's input, which
// splits a press away from the last pointer position into a move and the
// press; and an event queued for Qt's next round, as one the windowing
// system sent while the program was busy.
bool QtHostSendSystemMouse(HWND Wnd, TMouseAction Action, TMouseButton Button, int X, int Y);
bool QtHostPostMouse(HWND Wnd, TMouseAction Action, TMouseButton Button, int X, int Y);
// The same for a wheel turn (Delta in eighths of a degree, 120 a notch), the
// window gaining or losing the keyboard focus, and the window manager moving
// or sizing the window (followed when Qt reports the change).
bool QtHostSendWheel(HWND Wnd, int X, int Y, int Delta);
bool QtHostSendFocus(HWND Wnd, bool In);
bool QtHostMoveByWindowManager(HWND Wnd, int X, int Y, int Width, int Height);
// The pointer, resting at (X, Y) of the window, is told to have left it, as
// when the window is minimised or another program's window comes over it.
bool QtHostSendLeave(HWND Wnd, int X, int Y);
// The window system's id of a shown top-level window's host window (an X
// window id on an X display), and the screen rectangles of the window
// manager's frame round it and of what lies inside; false (0) when the
// host shows no window for it.
unsigned long long QtHostNativeWindow(HWND Wnd);
bool QtHostFrameRects(HWND Wnd, RECT* Frame, RECT* Inside);

// On a display QtHostStart puts these behind the kernel's message-box and
// file-dialog hooks (not under the offscreen or minimal platforms).
int QtHostMessageBox(HWND Owner, const AnsiString& Text, const AnsiString& Caption, UINT Type);
bool QtHostFileDialog(TFileDialogRequest& Request);
bool QtHostPrintDialog(TPrintDialogRequest& Request);
// Qt name filters ("Text (*.txt *.log)") of a file dialog filter
// ("Text|*.txt;*.log"); the dialog shows each by its text alone.
std::vector<AnsiString> QtHostNameFilters(const AnsiString& Filter);
// Makes the host's dialogs speak a locale ("ru_RU"; empty: the system's)
// with Qt's own translations, replacing the ones loaded before; false when
// there are none for it (the dialogs then speak English). QtHostStart loads
// the system's along with the dialogs.
bool QtHostLoadTranslations(const AnsiString& Locale = AnsiString());
// What a host dialog made for a request would show, for tests: its title,
// the texts of its labels and buttons, the file types offered (as shown) and
// the folder it opens in.
struct TQtHostDialogTexts {
  AnsiString Title;
  std::vector<AnsiString> Labels, Buttons, FileTypes;
  AnsiString Folder;
  AnsiString FolderType;  // what a file dialog's type column says of a folder
  int Width = 0, Height = 0;
};
TQtHostDialogTexts QtHostFileDialogTexts(const TFileDialogRequest& Request);
TQtHostDialogTexts QtHostPrintDialogTexts(const TPrintDialogRequest& Request);

// Hands a desktop drag of Data to the Qt window of a top-level window:
// entered and dropped at (X, Y) of the window, Ctrl held when asked. The
// effect the drop ended with (DROPEFFECT_NONE when refused).
DWORD QtHostSendDrop(HWND Wnd, const TMimeData& Data, int X, int Y, bool Ctrl = false);
