// The host's modal dialogs (inside the host only).
#pragma once

class QDialog;

// Shows a Qt dialog modal to the program's windows and runs the program's
// loop until it closes, so the windows behind it keep painting and their
// timers keep running (Qt's own modal loop would stop them); the dialog's
// result.
int QtHostRunModal(QDialog& Dialog);
