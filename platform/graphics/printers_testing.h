// Test seam of the program's printer.
#pragma once

#include "platform/rtl/sysbase.h"

// Makes the desktop printer (a document without a file name) the host's
// print-to-file printer writing FileName: a desktop printer job that tests
// can read. An empty name gives the desktop's own printers back. Not while
// a document is open.
void TestPrintToFilePrinter(const AnsiString& FileName);
