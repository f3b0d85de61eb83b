// The shared printer: a device context on the output's page at the
// output's resolution, drawing through the host's painter on a PDF writer
// or a desktop printer (gdi_vector.h).
#include "platform/graphics/printers.h"

#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <QPrinterInfo>
#include <QFile>

#include <memory>

#include "platform/graphics/gdi_vector.h"
#include "platform/graphics/graphics.h"
#include "platform/graphics/printers_testing.h"
#include "platform/rtl/savefile.h"

namespace {
// A PDF file's pixels: fine enough for text placed on whole pixels and
// hairlines, the resolution of a good office printer.
constexpr int kPdfDpi = 600;

// The print-to-file printer tests ask for (printers_testing.h).
AnsiString& PrintToFile() {
  static AnsiString* Name = new AnsiString;
  return *Name;
}

QPageLayout A4(TPrinterOrientation Orientation) {
  return QPageLayout(QPageSize(QPageSize::A4),
                     Orientation == poPortrait ? QPageLayout::Portrait : QPageLayout::Landscape,
                     QMarginsF(0, 0, 0, 0));
}

gdi::TVectorPage PageOf(const QPageLayout& Layout, int Dpi) {
  const QRect Paint = Layout.paintRectPixels(Dpi), Full = Layout.fullRectPixels(Dpi);
  gdi::TVectorPage Page;
  Page.DpiX = Page.DpiY = Dpi;
  Page.Width = Paint.width();
  Page.Height = Paint.height();
  Page.PhysicalWidth = Full.width();
  Page.PhysicalHeight = Full.height();
  Page.OffsetX = Paint.left();
  Page.OffsetY = Paint.top();
  return Page;
}

bool operator==(const gdi::TVectorPage& A, const gdi::TVectorPage& B) {
  return A.DpiX == B.DpiX && A.DpiY == B.DpiY && A.Width == B.Width && A.Height == B.Height &&
         A.PhysicalWidth == B.PhysicalWidth && A.PhysicalHeight == B.PhysicalHeight && A.OffsetX == B.OffsetX &&
         A.OffsetY == B.OffsetY;
}

// The desktop printer on A4 at its own resolution, drawing inside its
// printable area; nullptr when there is none.
std::unique_ptr<QPrinter> DesktopPrinter(const AnsiString& Name, TPrinterOrientation Orientation) {
  std::unique_ptr<QPrinter> P;
  if (!PrintToFile().empty()) {
    P = std::make_unique<QPrinter>(QPrinter::HighResolution);
    P->setOutputFormat(QPrinter::PdfFormat);
    P->setOutputFileName(QString::fromStdString(PrintToFile()));
  } else {
    const QPrinterInfo Info =
        Name.empty() ? QPrinterInfo::defaultPrinter() : QPrinterInfo::printerInfo(QString::fromStdString(Name));
    if (Info.isNull()) return nullptr;
    P = std::make_unique<QPrinter>(Info, QPrinter::HighResolution);
  }
  P->setFullPage(false);
  P->setPageSize(QPageSize(QPageSize::A4));
  P->setPageOrientation(Orientation == poPortrait ? QPageLayout::Portrait : QPageLayout::Landscape);
  return P;
}

gdi::TVectorPage DesktopPage(QPrinter& P) { return PageOf(P.pageLayout(), P.resolution()); }

// The page a context stands for.
gdi::TVectorPage PageOf(HDC DC) {
  gdi::TVectorPage Page;
  Page.DpiX = GetDeviceCaps(DC, LOGPIXELSX);
  Page.DpiY = GetDeviceCaps(DC, LOGPIXELSY);
  Page.Width = GetDeviceCaps(DC, HORZRES);
  Page.Height = GetDeviceCaps(DC, VERTRES);
  Page.PhysicalWidth = GetDeviceCaps(DC, PHYSICALWIDTH);
  Page.PhysicalHeight = GetDeviceCaps(DC, PHYSICALHEIGHT);
  Page.OffsetX = GetDeviceCaps(DC, PHYSICALOFFSETX);
  Page.OffsetY = GetDeviceCaps(DC, PHYSICALOFFSETY);
  return Page;
}

// A context for the page and its canvas, whose font counts the page's
// pixels, as the platform's printer canvas does.
TCanvas* NewPageCanvas(const gdi::TVectorPage& Page, HDC& DC) {
  DC = gdi::NewVectorDC(Page);
  auto* Canvas = new TCanvas;
  Canvas->SetHandle(DC);
  TFont* Font = Canvas->GetFont();
  const int Size = Font->GetSize();
  Font->SetPixelsPerInch(Page.DpiY);
  Font->SetSize(Size);
  return Canvas;
}
}  // namespace

// One open document: its paint device and the painter on it.
struct TPrinterJob {
  // Members go in reverse order: the writer before the file it writes,
  // that file before the save it belongs to.
  std::unique_ptr<TSaveFile> Save;
  std::unique_ptr<QFile> File;
  std::unique_ptr<QPdfWriter> Pdf;
  std::unique_ptr<QPrinter> Desktop;
  QPainter Painter;
  QPagedPaintDevice* Device() {
    return Pdf ? static_cast<QPagedPaintDevice*>(Pdf.get()) : static_cast<QPagedPaintDevice*>(Desktop.get());
  }
  gdi::TVectorPage Page() { return Pdf ? PageOf(Pdf->pageLayout(), Pdf->resolution()) : DesktopPage(*Desktop); }
};

TPrinter::TPrinter() = default;

TPrinter::~TPrinter() {
  if (FJob) Abort();
  FreePage();
}

void TPrinter::SetOrientation(TPrinterOrientation Value) {
  if (FJob) throw EPrinter("Printing in progress");
  if (Value == FOrientation) return;
  FOrientation = Value;
  FreePage();
}

// The page and its resolution follow the output.
void TPrinter::SetFileName(const AnsiString& Value) {
  if (FJob) throw EPrinter("Printing in progress");
  if (Value == FFileName) return;
  FFileName = Value;
  FreePage();
}

void TPrinter::SetPrinterName(const AnsiString& Value) {
  if (FJob) throw EPrinter("Printing in progress");
  if (Value == FPrinterName) return;
  FPrinterName = Value;
  FreePage();
}

int TPrinter::GetPageWidth() const { return GetDeviceCaps(const_cast<TPrinter*>(this)->GetHandle(), HORZRES); }
int TPrinter::GetPageHeight() const { return GetDeviceCaps(const_cast<TPrinter*>(this)->GetHandle(), VERTRES); }

void TPrinter::MakePage() {
  if (FDC) return;
  gdi::EnsureGuiApp();
  // Without a desktop printer the page is the PDF file's: a document begun
  // then raises the missing printer.
  gdi::TVectorPage Page = PageOf(A4(FOrientation), kPdfDpi);
  if (FFileName.empty())
    if (std::unique_ptr<QPrinter> P = DesktopPrinter(FPrinterName, FOrientation)) Page = DesktopPage(*P);
  FCanvas = NewPageCanvas(Page, FDC);
  ClearPage();
}

void TPrinter::FreePage() {
  if (!FDC) return;
  delete FCanvas;
  FCanvas = nullptr;
  DeleteDC(FDC);
  FDC = nullptr;
}

void TPrinter::ClearPage() {
  // The context back to its defaults for the new page.
  while (RestoreDC(FDC, -1)) {
  }
  SetMapMode(FDC, MM_TEXT);
  SetWindowOrgEx(FDC, 0, 0, nullptr);
  SetViewportOrgEx(FDC, 0, 0, nullptr);
  SelectClipRgn(FDC, nullptr);
  gdi::VectorNewPage(FDC);
}

TCanvas* TPrinter::GetCanvas() {
  MakePage();
  return FCanvas;
}

HDC TPrinter::GetHandle() {
  MakePage();
  return FDC;
}

void TPrinter::BeginDoc() {
  if (FJob) throw EPrinter("Printing in progress");
  gdi::EnsureGuiApp();
  auto Job = std::make_unique<TPrinterJob>();
  if (!FFileName.empty()) {
    // A safe save: put in the name's place only when the document ends.
    Job->Save = std::make_unique<TSaveFile>(FFileName);
    if (!Job->Save->Open()) throw EPrinter(Job->Save->ErrorText());
    Job->File = std::make_unique<QFile>(QString::fromStdString(Job->Save->NewFileName()));
    if (!Job->File->open(QIODevice::WriteOnly)) throw EPrinter(Job->File->errorString().toStdString());
    Job->Pdf = std::make_unique<QPdfWriter>(Job->File.get());
    Job->Pdf->setTitle(QString::fromStdString(FTitle));
    Job->Pdf->setCreator(QStringLiteral("YUNT"));
    Job->Pdf->setResolution(kPdfDpi);
    Job->Pdf->setPageLayout(A4(FOrientation));
  } else {
    Job->Desktop = DesktopPrinter(FPrinterName, FOrientation);
    if (!Job->Desktop) throw EPrinter("There is no default printer currently selected");
    Job->Desktop->setDocName(QString::fromStdString(FTitle));
  }
  if (!Job->Painter.begin(Job->Device())) throw EPrinter("Printer selected is not valid");
  // Pictures keep their pixels: no lossy compression of cell pictures.
  Job->Painter.setRenderHint(QPainter::LosslessImageRendering, true);
  // The page the document has is the one measured, unless the printer
  // changed since: then the canvas is made anew for it.
  MakePage();
  const gdi::TVectorPage Page = Job->Page();
  if (!(Page == PageOf(FDC))) {
    FreePage();
    FCanvas = NewPageCanvas(Page, FDC);
  }
  ClearPage();
  gdi::SetVectorPainter(FDC, &Job->Painter);
  FJob = Job.release();
  FPageNumber = 1;
  FAborted = false;
}

void TPrinter::NewPage() {
  if (!FJob) throw EPrinter("Printer is not currently printing");
  gdi::VectorFlush(FDC);
  FJob->Device()->newPage();
  ClearPage();
  ++FPageNumber;
}

void TPrinter::EndDoc() {
  if (!FJob) throw EPrinter("Printer is not currently printing");
  std::unique_ptr<TPrinterJob> Job(FJob);
  FJob = nullptr;
  gdi::SetVectorPainter(FDC, nullptr);
  const bool Ended = Job->Painter.end();
  ClearPage();
  FPageNumber = 0;
  if (!Job->File) return;
  Job->Pdf.reset();
  Job->File->close();
  if (!Ended || Job->File->error() != QFileDevice::NoError)
    throw EPrinter("Cannot write " + FFileName + ": " + Job->File->errorString().toStdString());
  if (!Job->Save->Commit()) throw EPrinter("Cannot write " + FFileName + ": " + Job->Save->ErrorText());
}

void TPrinter::Abort() {
  if (!FJob) return;
  std::unique_ptr<TPrinterJob> Job(FJob);
  FJob = nullptr;
  gdi::SetVectorPainter(FDC, nullptr);
  if (Job->Desktop) Job->Desktop->abort();
  Job->Painter.end();
  // The file begun is dropped with the job; an earlier one of the name stays.
  Job.reset();
  ClearPage();
  FPageNumber = 0;
  FAborted = true;
}

TPrinter* Printer() {
  static TPrinter* Instance = new TPrinter;
  return Instance;
}

void TestPrintToFilePrinter(const AnsiString& FileName) {
  PrintToFile() = FileName;
  Printer()->FreePage();
}
