// The page builder behind every print, preview and print drawing of the
// grid: one pass counts pages, another draws them. It works in MM_LOMETRIC
// (0.1 mm, y upward, the page top at 0): everything on a page has y <= 0.
// Layout and pagination live in printpages.cpp, cell measuring and drawing
// in printcells.cpp, headers, footers and frames in printheaders.cpp.
#pragma once

#include <cmath>
#include <memory>
#include <vector>

#include "grid/viduzozezuvodu.h"
#include "platform/grids/gridstore.h"
#include "platform/graphics/textwidths.h"

// Nearest integer, halves to even, as the painters round.
inline int PrintRound(double X) { return static_cast<int>(std::nearbyint(X)); }

// The print font, brush and alignments of one cell.
struct TPrintCellLook {
  TFont Font;
  TBrush Brush;
  TAlignment HA = taLeftJustify;
  TVAlignment VA = vtaTop;
  bool WW = false;
};

// a + " " + b, or whichever of them is not empty.
AnsiString JoinWithSpace(const AnsiString& A, const AnsiString& B);

class TPrintPageBuilder {
public:
  TPrintPageBuilder(VIduZozezuVodu& AGrid, TCanvas* ACanvas, TPrintMethod AMethod, int APageTotal,
                    bool ASelectedOnly);
  ~TPrintPageBuilder();
  TPrintPageBuilder(const TPrintPageBuilder&) = delete;
  TPrintPageBuilder& operator=(const TPrintPageBuilder&) = delete;

  // PrintDrawRect: the prPrint drawing with the page taken from the target
  // rectangle as a preview takes it.
  bool PageFromRect = false;
  // Lays out (and in drawing passes draws) the pages; the number of pages.
  int Run();

  // -- layout (printpages.cpp)
  bool IsRowPrinted(int Row);
  bool IsColPrinted(int Col);
  void InitPrintColumnWidths();
  int CalcPrintRowHeight(int Row);
  void StartPrintPage();
  void ComputeReserves();

  // -- cells (printcells.cpp)
  TPoint MeasurePrintCell(int Col, int Row);
  // The size of a cell that takes its stored text and the grid's font
  // whole and shows it on one line; false (Size untouched) for any other.
  bool PlainCellSize(int Col, int Row, TPoint& Size);
  // The same with the row's cells at hand.
  bool PlainCellSize(const TGridStore::TRowReader& Cells, int Col, int Row, TPoint& Size);
  // Any cell, its whole look asked for.
  TPoint MeasureCellLook(int Col, int Row);
  int PrintRowCells(int Y, int First, int Last, int Row);

  // -- headers, footers and frames (printheaders.cpp)
  AnsiString PageNumberText() const;
  void PrintHeaderFooter();
  void PrintPageBorders(int BandStart, int BandEnd, int Y);

  bool Drawing() const { return Method == prPreview || Method == prPrint; }
  // The page (1-based) lies in the grid's page range.
  bool PageInRange(int PageNr) const { return PageNr >= G.FPrintPageFrom && PageNr <= G.FPrintPageTo; }

  VIduZozezuVodu& G;
  TPrintSettings& PS;
  TCanvas* Canvas;
  TPrintMethod Method;
  int PageTotal;
  bool SelectedOnly;

  double PixelFactor = 254.0 / 96.0;
  double FitFactor = 1.0;
  double ImageScale = 1.0;
  // The image scale the HTML renderer gets: ImageScale times the canvas's
  // pixels per inch over the screen's (the renderer draws in MM_TEXT).
  double HTMLImageScale = 1.0;
  int W = 0;  // page width
  int H = 0;  // page bottom (negative)
  int HeaderHeight = 0, FooterHeight = 0, CellHeight = 0;
  int Gap = 0;  // the row gap g
  static constexpr int TextMargin = 4;
  int Spacing = 0;  // column spacing s
  int R = 0, F = 0;  // header and footer reserves
  int BandStart = 0, BandEnd = 0;
  bool BandRepeatsFixedCols = false;
  int Page = 0;  // page index p
  int PageInBand = 0;
  int Band = 0;
  bool MultiBand = false;
  bool Cancelled = false;
  int LastRow = -1, LastHeight = 0;
  int LastMeasuredHeight = 0;
  // The page pen and what the canvas had before.
  std::unique_ptr<TPen> PagePen, SavedPen;
  std::unique_ptr<TFont> SavedFont;
  std::unique_ptr<TBrush> SavedBrush;

  int& ColWidth(int Col) { return G.FPrintColWidths[static_cast<std::size_t>(Col)]; }
  int& ColOffset(int Col) { return G.FPrintColOffsets[static_cast<std::size_t>(Col)]; }
  // Selects Font on the canvas with its size mapped to page units.
  void SetMappedFont(TFont* Font);
  int GhHeight() { return std::abs(Canvas->TextHeight("gh")); }
  // A measured text width in page units, whatever the mapping's sign.
  int TextW(const AnsiString& S) { return std::abs(Canvas->TextWidth(S)); }
  // Device rectangle of a page rectangle.
  TRect ToDevice(const TRect& Rc);
  // The kind of notification each row gets.
  TGridExportState RowNotice = esExportNewRow;

  // Measuring a million cells: one look filled cell after cell, and an
  // advance table for each font met, so that plain text is measured
  // without selecting fonts on the canvas.
  TPrintCellLook MeasureLook;
  // A table of advance widths and the look it was made for, as the font
  // gives it (its height at its pixels per inch, not the size in points: no
  // mapping per cell), at a font scale, on the context it was made on (a
  // table reads its context's mapping).
  struct TMeasureFont {
    HDC DC;
    AnsiString Name;
    int Height;
    int PixelsPerInch;
    double Scale;
    TFontStyles Style;
    TFontCharset Charset;
    TFontPitch Pitch;
    std::unique_ptr<TFont> Font;
    std::unique_ptr<TTextWidthTable> Widths;
  };
  std::vector<TMeasureFont> MeasureFonts;
  std::size_t LastMeasureFont = 0;
  const TTextWidthTable& WidthsFor(TFont* Font);
  // A cell without a properties object takes its font whole from the grid
  // (the print or display font, fixed or not) unless a handler or a derived
  // grid may change it: then only its word wrap is asked for, and its
  // advance table is that of the font it takes, found once a measuring pass
  // (ForgetPlainFonts starts one) instead of once a cell.
  bool PlainLooks = false;
  // And its text is the stored one when no handler or group count changes
  // what cells show.
  bool PlainTexts = false;
  // What every such cell asks of the grid, read once a pass.
  int PlainFixedCols = 0, PlainFixedRows = 0;
  bool PlainWordWrap = false, PlainRowCheck = false;
  struct TPlainFont {
    TFont* Source = nullptr;
    double Scale = 0;
    const TTextWidthTable* Widths = nullptr;
  };
  TPlainFont PlainFonts[2];
  // The table and line height of plain cells outside ([0]) and inside
  // ([1]) the fixed area, found once until a pass starts or a cell's whole
  // look is asked for.
  struct TPlainTable {
    const TTextWidthTable* Widths = nullptr;
    double Scale = 0;
    int Height = 0;
  };
  TPlainTable PlainTables[2];
  void ForgetPlainFonts();
  TFont* PlainLook(int Col, int Row, TPrintCellLook& Look);
  TFont* PlainFont(int Col, int Row);
  const TTextWidthTable& PlainWidths(TFont* Source);
  // The heights that measuring the columns found for the rows of the range
  // (at the fit factor 1): a row's height is then not measured again. Empty
  // when a size handler may answer differently each time. Its room is taken
  // from the grid and given back when the builder ends.
  using TRowHeights = TPrintRowHeights;
  std::vector<TRowHeights> MeasuredRows;
};
