// The host's modal dialogs (inside the host only).
#pragma once

#include "platform/windows/winkernel.h"

class QDialog;

// Shows a Qt dialog modal to the program's windows and runs the program's
// loop until it closes, so the windows behind it keep painting and their
// timers keep running (Qt's own modal loop would stop them); the dialog's
// result. The window manager keeps it in front of Owner's window (the
// active window when none is given).
int QtHostRunModal(QDialog& Dialog, HWND Owner = nullptr);
