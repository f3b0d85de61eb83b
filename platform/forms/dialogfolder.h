// The folder the file dialogs open in when the program names none: the one
// the user chose from last, across runs, kept in the user's configuration
// folder ($XDG_CONFIG_HOME or ~/.config, under "yuntcfg").
#pragma once

#include "platform/rtl/sysutils.h"

// The folder remembered last; empty when none is, or it is gone.
AnsiString RememberedDialogFolder();
// Keeps Folder for the next dialogs; a write that fails leaves the old one.
void RememberDialogFolder(const AnsiString& Folder);
// The file it is kept in (empty without a home folder).
AnsiString DialogFolderFile();
