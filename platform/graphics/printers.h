// Printer settings types and the one shared printer of the program.
//
// The printer's canvas draws on the output's own page at the output's
// resolution: 600 pixels per inch for a PDF file (when a file name is set),
// the desktop printer's own through the host's print support otherwise.
// Text goes out as text in its font, lines and fills as lines and fills,
// pictures at their own resolution; the metric mapping modes measure the
// paper and GetDeviceCaps answers the page (LOGPIXELSX, HORZRES,
// PHYSICALOFFSETX and the rest). A PDF file is written whole or not at
// all: an earlier file of the name stays until the document ends.
#pragma once

#include "platform/graphics/gdi.h"
#include "platform/rtl/sysbase.h"

enum TPrinterOrientation { poPortrait, poLandscape };

class TCanvas;
struct TPrinterJob;

class EPrinter : public Exception {
public:
  using Exception::Exception;
};

class TPrinter {
public:
  TPrinter();
  ~TPrinter();
  TPrinter(const TPrinter&) = delete;
  TPrinter& operator=(const TPrinter&) = delete;

  // Raises EPrinter "Printing in progress" while a document is open.
  TPrinterOrientation GetOrientation() const { return FOrientation; }
  void SetOrientation(TPrinterOrientation Value);
  AnsiString GetTitle() const { return FTitle; }
  void SetTitle(const AnsiString& Value) { FTitle = Value; }
  // The PDF file the next document goes to; empty: the desktop's printer.
  // Both raise EPrinter "Printing in progress" while a document is open.
  AnsiString GetFileName() const { return FFileName; }
  void SetFileName(const AnsiString& Value);
  // The desktop printer to use (empty: its default one).
  AnsiString GetPrinterName() const { return FPrinterName; }
  void SetPrinterName(const AnsiString& Value);

  // Opens a document with a blank first page. EPrinter "Printing in
  // progress" when one is open, "There is no default printer currently
  // selected" when neither a file nor a desktop printer is there, or the
  // output's own error when the file cannot be written.
  void BeginDoc();
  // Sends the last page and closes the document; EPrinter "Printer is not
  // currently printing" without one, or the file's error when the PDF file
  // could not be written (the document is closed all the same).
  void EndDoc();
  // Drops the document: nothing more is sent, a PDF file begun is dropped.
  void Abort();
  // Sends the current page and starts a blank one.
  void NewPage();

  // The page's canvas (also between documents, for measuring); its font
  // counts the page's pixels per inch.
  TCanvas* GetCanvas();
  HDC GetHandle();
  // The printable page in pixels of the canvas.
  int GetPageWidth() const;
  int GetPageHeight() const;
  int GetPageNumber() const { return FPageNumber; }
  bool GetPrinting() const { return FJob != nullptr; }
  bool GetAborted() const { return FAborted; }

private:
  friend void TestPrintToFilePrinter(const AnsiString& FileName);
  void MakePage();
  void FreePage();
  void ClearPage();
  TPrinterOrientation FOrientation = poPortrait;
  AnsiString FTitle;
  AnsiString FFileName;
  AnsiString FPrinterName;
  TCanvas* FCanvas = nullptr;
  HDC FDC = nullptr;
  TPrinterJob* FJob = nullptr;
  int FPageNumber = 0;
  bool FAborted = false;
};

// The program's printer, made on first use.
TPrinter* Printer();
