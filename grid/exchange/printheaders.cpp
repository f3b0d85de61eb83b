// Printed page headers and footers (time, date, page number, title) and the
// frame drawn around each page's cells.
#include <algorithm>
#include <array>

#include "grid/exchange/printbuilder.h"
#include "grid/radoriz.h"
#include "grid/vzvhtmle.h"
#include "platform/rtl/sysutils.h"

// Joins two texts with one space, leaving the space out when either side is empty, so a title line
// joined to an empty position text gets no stray space.
AnsiString JoinWithSpace(const AnsiString& A, const AnsiString& B) {
  if (A.empty()) return B;
  if (B.empty()) return A;
  return A + " " + B;
}

// For a print split into column bands this gives the page within the band, then the band, e.g.
// PageInBand 0 and Band 2 give "1-2"; otherwise with a separator and more than one page, Page 2,
// offsets 0, separator "/" and total 5 give "3/5".
AnsiString TPrintPageBuilder::PageNumberText() const {
  if (MultiBand) return IntToStr(PageInBand + 1) + "-" + IntToStr(Band);
  if (!PS.PageNumSep.empty() && PageTotal > 1)
    return IntToStr(Page + 1 + PS.PageNumberOffset) + PS.PageNumSep + IntToStr(PageTotal + PS.MaxPagesOffset);
  return IntToStr(Page + 1 + PS.PageNumberOffset);
}

namespace {
// These range tests take the top positions and the bottom positions to be contiguous runs of the
// enum.
bool AtTop(TPrintPosition P) { return P >= ppTopLeft && P <= ppTopCenter; }
bool AtBottom(TPrintPosition P) { return P >= ppBottomLeft && P <= ppBottomCenter; }
bool AtLeft(TPrintPosition P) { return P == ppTopLeft || P == ppBottomLeft; }
}  // namespace

// The font scale is set to the fit factor so header text shrinks or grows with the columns; it is
// put back at the end.
void TPrintPageBuilder::PrintHeaderFooter() {
  if (!Drawing() || !PageInRange(Page + 1)) return;
  const double OldScale = G.FPrintFontScale;
  G.FPrintFontScale = FitFactor;
  // Texts by position: ppTopLeft .. ppBottomCenter.
  std::array<AnsiString, 7> Texts;
  // At a left position each new item goes in front, elsewhere after, so items read outward from
  // the edge; from an empty text this leaves a single space at the start or the end.
  auto Add = [&](TPrintPosition P, const AnsiString& Item) {
    if (P == ppNone) return;
    AnsiString& T = Texts[P];
    T = AtLeft(P) ? Item + " " + T : T + " " + Item;
  };
  const TDateTime Stamp = Now();
  Add(PS.Time, FormatDateTime("hh:nn", Stamp));
  Add(PS.Date, FormatDateTime(PS.DateFormat, Stamp));
  Add(PS.PageNr, PS.PagePrefix + " " + PageNumberText() + " " + PS.PageSuffix);

  TStringList* TitleLines = PS.GetTitleLines();
  AnsiString HTMLTitle;
  bool HTMLTitleTop = false;
  if (PS.Title != ppNone) {
    if (!PS.TitleText.empty()) {
      Add(PS.Title, PS.TitleText);
    } else if (TitleLines->GetCount() > 0) {
      AnsiString Joined;
      for (int I = 0; I < TitleLines->GetCount(); ++I) Joined += (I ? "\r\n" : "") + TitleLines->Get(I);
      // An HTML title keeps all its lines for the renderer, joined without breaks; a plain title
      // puts its first line into the position's text and draws the others below.
      if (TextType(Joined, G.GetEnableHTML()) == ttHTML) {
        for (int I = 0; I < TitleLines->GetCount(); ++I) HTMLTitle += TitleLines->Get(I);
        HTMLTitleTop = AtTop(PS.Title);
      } else {
        AnsiString& T = Texts[PS.Title];
        T = AtLeft(PS.Title) ? JoinWithSpace(TitleLines->Get(0), T) : JoinWithSpace(T, TitleLines->Get(0));
      }
    }
  }
  // True whenever there are several title lines and none of them went to the HTML renderer.
  const bool ExtraLines = TitleLines->GetCount() > 1 && HTMLTitle.empty();

  TBrush* Brush = Canvas->GetBrush();
  const TBrushStyle OldStyle = Brush->GetStyle();
  // A clear brush draws text without filling its background; the old style comes back at the end.
  Brush->SetStyle(bsClear);
  HDC DC = Canvas->GetHandle();
  // Right texts end RightSize + 20 before the page width, e.g. W 2000, text 400, RightSize 100
  // gives x 1480.
  auto XFor = [&](TPrintPosition P, const AnsiString& T) {
    if (P == ppTopRight || P == ppBottomRight) return W - TextW(T) - PS.RightSize - 20;
    if (P == ppTopCenter || P == ppBottomCenter) return (W - TextW(T)) / 2;
    return PS.LeftSize;
  };
  auto Out = [&](TPrintPosition P, int Y) {
    if (!Texts[P].empty()) Canvas->TextOut(XFor(P, Texts[P]), Y, Texts[P]);
  };
  // The renderer works in device pixels, so the rectangle is converted and the mode switched to
  // MM_TEXT, then back to MM_LOMETRIC for the text that follows.
  auto DrawHTML = [&](const TRect& Rc) {
    const TRect Dev = ToDevice(Rc);
    SetMapMode(DC, MM_TEXT);
    Canvas->GetFont()->Assign(PS.GetHeaderFont());
    AnsiString Anchor, Strip, Focus, Hint, CID, CV, CT;
    int XSize = 0, YSize = 0, Links = 0, MouseLink = 0;
    TRect Hover, Ctrl;
    HTMLDrawEx(Canvas, HTMLTitle, Dev, G.GetGridImages(), -1, -1, -1, -1, 0, false, false, true, false, false,
               false, true, false, HTMLImageScale, clBlue, clNone, clNone, clGray, Anchor, Strip, Focus, Hint, XSize,
               YSize, Links, MouseLink, Hover, Ctrl, CID, CV, CT, nullptr, nullptr, 0);
    SetMapMode(DC, MM_LOMETRIC);
  };
  // Returns the size the renderer reports, turned from pixels into 0.1 mm; abs because y runs
  // upward here.
  auto MeasureHTML = [&]() {
    SetMapMode(DC, MM_TEXT);
    Canvas->GetFont()->Assign(PS.GetHeaderFont());
    AnsiString Anchor, Strip, Focus, Hint, CID, CV, CT;
    int XSize = 0, YSize = 0, Links = 0, MouseLink = 0;
    TRect Hover, Ctrl;
    const TRect Dev = ToDevice(TRect(PS.LeftSize, -PS.HeaderSize, W, H));
    HTMLDrawEx(Canvas, HTMLTitle, Dev, G.GetGridImages(), -1, -1, -1, -1, 0, false, true, true, false, false,
               false, true, false, HTMLImageScale, clBlue, clNone, clNone, clGray, Anchor, Strip, Focus, Hint, XSize,
               YSize, Links, MouseLink, Hover, Ctrl, CID, CV, CT, nullptr, nullptr, 0);
    SetMapMode(DC, MM_LOMETRIC);
    POINT P[2] = {{0, 0}, {XSize, YSize}};
    DPtoLP(DC, P, 2);
    return std::abs(P[1].y - P[0].y);
  };

  // Header line, then the title's further lines under it.
  SetMappedFont(PS.GetHeaderFont());
  const int HeaderY = -PS.HeaderSize;
  Out(ppTopLeft, HeaderY);
  Out(ppTopRight, HeaderY);
  Out(ppTopCenter, HeaderY);
  if (AtTop(PS.Title) && ExtraLines) {
    int Y = HeaderY;
    // Each further line drops one line height, e.g. HeaderSize 100 and height 40 put the second
    // line at -140.
    for (int I = 1; I < TitleLines->GetCount(); ++I) {
      Y -= GhHeight();
      Canvas->TextOut(XFor(PS.Title, TitleLines->Get(I)), Y, TitleLines->Get(I));
    }
  }
  if (!HTMLTitle.empty() && HTMLTitleTop) {
    const int Ht = MeasureHTML();
    DrawHTML(TRect(PS.LeftSize, -PS.HeaderSize, W, -PS.HeaderSize - Ht));
    // DrawHTML left an unmapped font on the canvas, so the mapped one is set again.
    SetMappedFont(PS.GetHeaderFont());
  }

  // Footer line. Further title lines go above it so that all of them stay
  // inside the footer reserve.
  SetMappedFont(PS.GetFooterFont());
  // H is the negative page bottom and adding moves up: H -2800, FooterHeight 40, Gap 5, FooterSize
  // 50 give -2705; three title lines raise it by 80 to -2625.
  int FooterY = H + FooterHeight + Gap + PS.FooterSize;
  const bool BottomLines = AtBottom(PS.Title) && ExtraLines;
  if (BottomLines) FooterY += (TitleLines->GetCount() - 1) * FooterHeight;
  Out(ppBottomLeft, FooterY);
  Out(ppBottomRight, FooterY);
  Out(ppBottomCenter, FooterY);
  if (BottomLines) {
    int Y = FooterY;
    for (int I = 1; I < TitleLines->GetCount(); ++I) {
      Y -= GhHeight();
      Canvas->TextOut(XFor(PS.Title, TitleLines->Get(I)), Y, TitleLines->Get(I));
    }
  }
  // The title rises at least its own height above the page's bottom, also
  // without a footer margin.
  if (!HTMLTitle.empty() && !HTMLTitleTop) DrawHTML(TRect(PS.LeftSize, H + std::max(PS.FooterSize, MeasureHTML()), W, H));

  Brush->SetStyle(OldStyle);
  G.FPrintFontScale = OldScale;
}

// The frame runs from the top of the cell area, under the header reserve and title spacing, to
// half a gap below the last row drawn.
void TPrintPageBuilder::PrintPageBorders(int AStart, int AEnd, int Y) {
  if (!Drawing() || !PageInRange(Page + 1)) return;
  TPen* Pen = Canvas->GetPen();
  TPen Saved;
  Saved.Assign(Pen);
  Pen->Assign(PagePen.get());
  const int X0 = BandRepeatsFixedCols ? ColOffset(0) : ColOffset(AStart);
  const int X1 = ColOffset(AEnd + 1);
  const int Top = -R - PS.TitleSpacing;
  const int Bottom = Y + Gap / 2;
  const TPrintBorders B = PS.Borders;
  if (B == pbAround || B == pbAroundVertical || B == pbAroundHorizontal) {
    Canvas->MoveTo(X0, Top);
    Canvas->LineTo(X1, Top);
    Canvas->LineTo(X1, Bottom);
    Canvas->LineTo(X0, Bottom);
    Canvas->LineTo(X0, Top);
  }
  if (B == pbDouble || B == pbHorizontal || B == pbAroundHorizontal) {
    Canvas->MoveTo(X0, Bottom);
    Canvas->LineTo(X1, Bottom);
  }
  if ((B == pbDouble || B == pbVertical || B == pbAroundVertical) && BandRepeatsFixedCols) {
    // Separators are drawn only at the left edge of fixed columns repeated in front of the band.
    const int FixedCols = std::min(G.GetFixedColsEx(), AStart);
    for (int C = 0; C < FixedCols; ++C) {
      Canvas->MoveTo(ColOffset(C), Top);
      Canvas->LineTo(ColOffset(C), Bottom);
    }
  }
  // Puts the caller's pen back after the page pen.
  Pen->Assign(&Saved);
}
