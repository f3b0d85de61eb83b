// The host's own print dialog: a desktop printer or a PDF file, and the
// pages to print.
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>

#include "platform/forms/qthost.h"
#include "platform/forms/qthost_dialogs.h"
#include "platform/forms/qthost_modal.h"

namespace {

// The printer as the request has it, before the dialog reads it.
void SetUpPrinter(QPrinter& Printer, const TPrintDialogRequest& R) {
  // Without a name the printer stays the one Qt picks by default.
  if (!R.PrinterName.empty()) Printer.setPrinterName(QString::fromStdString(R.PrinterName));
  // A file name turns the output into a PDF written to that file.
  if (!R.FileName.empty()) {
    Printer.setOutputFormat(QPrinter::PdfFormat);
    Printer.setOutputFileName(QString::fromStdString(R.FileName));
  }
  Printer.setFromTo(R.FromPage, R.ToPage);
}

void SetUpDialog(QPrintDialog& Dialog, const TPrintDialogRequest& R) {
  Dialog.setMinMax(R.MinPage, R.MaxPage);
  // Page-range choice is offered only when there is more than one page to choose from; MinPage 1
  // and MaxPage 1 leave it off.
  Dialog.setOption(QAbstractPrintDialog::PrintPageRange, R.MaxPage > R.MinPage);
}

}  // namespace

// Builds the same printer and dialog as QtHostPrintDialog but never shows them, so tests can read
// the texts.
TQtHostDialogTexts QtHostPrintDialogTexts(const TPrintDialogRequest& R) {
  QPrinter Printer(QPrinter::HighResolution);
  SetUpPrinter(Printer, R);
  QPrintDialog Dialog(&Printer);
  SetUpDialog(Dialog, R);
  return QtHostTextsOf(Dialog);
}

bool QtHostPrintDialog(TPrintDialogRequest& R) {
  QPrinter Printer(QPrinter::HighResolution);
  SetUpPrinter(Printer, R);
  QPrintDialog Dialog(&Printer);
  SetUpDialog(Dialog, R);
  if (QtHostRunModal(Dialog) != QDialog::Accepted) return false;
  // A PDF with a file name counts as printing to a file, and the printer name is cleared; any
  // other choice keeps the printer and clears the file.
  if (Printer.outputFormat() == QPrinter::PdfFormat && !Printer.outputFileName().isEmpty()) {
    R.FileName = Printer.outputFileName().toStdString();
    R.PrinterName.clear();
  } else {
    R.FileName.clear();
    R.PrinterName = Printer.printerName().toStdString();
  }
  if (Printer.printRange() == QPrinter::PageRange) {
    R.FromPage = Printer.fromPage();
    R.ToPage = Printer.toPage();
  } else {
    // 0 for both pages stands for no page range, all pages.
    R.FromPage = R.ToPage = 0;
  }
  return true;
}
