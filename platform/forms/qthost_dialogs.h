// The host's dialogs, inside the host only: what a Qt dialog shows.
#pragma once

#include "platform/forms/qthost.h"

class QDialog;

// The title and the texts of the labels and buttons a dialog shows (or
// would show, before it is shown).
TQtHostDialogTexts QtHostTextsOf(const QDialog& Dialog);
