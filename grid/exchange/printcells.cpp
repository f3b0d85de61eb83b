// Printed cells: the font mapping, the printed size of a cell, and one row of
// cells drawn with background, text, graphic and cell lines.
#include <algorithm>
#include <cmath>
#include <functional>
#include <string_view>
#include <typeinfo>
#include <vector>

#include "grid/exchange/printbuilder.h"
#include "grid/filepicture.h"
#include "grid/icellgraphic.h"
#include "grid/radoriz.h"
#include "grid/radoriz_draw.h"
#include "grid/viduzozezuvodu_paintcycle.h"
#include "grid/vzvhtmle.h"

int VIduZozezuVodu::MapFontHeight(int Points) const {
  return -PrintRound(Points * 254.0 / 72.0 * FPrintFontScale);
}

int VIduZozezuVodu::MapFontSize(int Height) const { return PrintRound(Height * 72.0 / 254.0); }

namespace {
void StretchBits(TCanvas* Canvas, const TRect& R, TBitmap* Bitmap, DWORD Rop) {
  if (!Bitmap || Bitmap->GetEmpty()) return;
  HBITMAP Handle = Bitmap->GetHandle();
  unsigned InfoSize = 0, ImageSize = 0;
  GetDIBSizes(Handle, InfoSize, ImageSize);
  if (InfoSize == 0) return;
  // Freed on every path.
  std::vector<unsigned char> Info(InfoSize), Bits(ImageSize);
  if (!GetDIB(Handle, nullptr, Info.data(), Bits.data())) return;
  const auto* BI = reinterpret_cast<const BITMAPINFO*>(Info.data());
  StretchDIBits(Canvas->GetHandle(), R.left, R.top, R.right - R.left, R.bottom - R.top, 0, 0,
                BI->bmiHeader.biWidth, std::abs(BI->bmiHeader.biHeight), Bits.data(), BI, DIB_RGB_COLORS, Rop);
}

bool IsCheckType(TCellType T) {
  return T == ctCheckBox || T == ctDataCheckBox || T == ctVirtCheckBox || T == ctRowCheckBox;
}

// A right-to-left grid wraps its printed text in that reading order too.
UINT ReadingFlags(const VIduZozezuVodu& G) { return G.UseRightToLeftAlignment() ? DT_RTLREADING : 0u; }

// Links print without their protocol unless the grid shows them in full.
bool ShortLinks(const VIduZozezuVodu& G) { return G.GetURLShow() && !G.GetURLFull(); }
}  // namespace

void VIduZozezuVodu::PrintCellBitmap(TCanvas* Canvas, const TRect& R, TBitmap* Bitmap) {
  StretchBits(Canvas, R, Bitmap, SRCCOPY);
}

void VIduZozezuVodu::PrintGraphicBitmap(TCanvas* Canvas, const TRect& R, TBitmap* Bitmap, DWORD Rop) {
  StretchBits(Canvas, R, Bitmap, Rop);
}

void TPrintPageBuilder::SetMappedFont(TFont* Font) {
  TFont* C = Canvas->GetFont();
  const int Height = G.MapFontHeight(Font->GetSize());
  // Remaking the font handle for every cell would cost more than the cell.
  if (C->GetName() != Font->GetName() || C->GetHeight() != Height || !(C->GetStyle() == Font->GetStyle()) ||
      C->GetCharset() != Font->GetCharset() || C->GetPitch() != Font->GetPitch() || C->GetOrientation() != 0) {
    C->Assign(Font);
    C->SetHeight(Height);
    C->SetOrientation(0);
  }
  C->SetColor(Font->GetColor());
}

namespace {
void GetLook(VIduZozezuVodu& G, int Real, int Row, TPrintCellLook& L) {
  TGridDrawState State{};
  TColor ColorTo = clNone, Mirror = clNone, MirrorTo = clNone;
  TCellGradientDirection GD{};
  // The hooks start from the grid's defaults.
  L.HA = taLeftJustify;
  L.WW = G.GetWordWrapEx();
  L.VA = G.GetVAlignment();
  G.GetVisualProperties(Real, Row, State, true, false, false, &L.Brush, ColorTo, Mirror, MirrorTo, &L.Font, L.HA,
                        L.VA, L.WW, GD);
}
}  // namespace

const TTextWidthTable& TPrintPageBuilder::WidthsFor(TFont* Font) {
  const HDC DC = Canvas->GetHandle();
  const AnsiString Name = Font->GetName();
  auto Same = [&](const TMeasureFont& M) {
    return M.DC == DC && M.Height == Font->GetHeight() && M.PixelsPerInch == Font->GetPixelsPerInch() &&
           M.Scale == G.FPrintFontScale && M.Style == Font->GetStyle() && M.Charset == Font->GetCharset() &&
           M.Pitch == Font->GetPitch() && M.Name == Name;
  };
  if (LastMeasureFont < MeasureFonts.size() && Same(MeasureFonts[LastMeasureFont]))
    return *MeasureFonts[LastMeasureFont].Widths;
  for (std::size_t I = 0; I < MeasureFonts.size(); ++I)
    if (Same(MeasureFonts[I])) {
      LastMeasureFont = I;
      return *MeasureFonts[I].Widths;
    }
  // The font SetMappedFont would put on the canvas.
  auto F = std::make_unique<TFont>();
  F->Assign(Font);
  F->SetHeight(G.MapFontHeight(Font->GetSize()));
  F->SetOrientation(0);
  auto W = std::make_unique<TTextWidthTable>(DC, F->GetHandle());
  MeasureFonts.push_back({DC, Name, Font->GetHeight(), Font->GetPixelsPerInch(), G.FPrintFontScale, Font->GetStyle(),
                          Font->GetCharset(), Font->GetPitch(), std::move(F), std::move(W)});
  LastMeasureFont = MeasureFonts.size() - 1;
  return *MeasureFonts.back().Widths;
}

void TPrintPageBuilder::ForgetPlainFonts() {
  // A derived grid may look otherwise, a colour handler may change the
  // font of any cell.
  PlainLooks = typeid(G) == typeid(VIduZozezuVodu) && !G.OnGetCellPrintColor;
  PlainTexts = PlainLooks && !G.OnGetFloatFormat && !G.OnGetDisplText && !G.OnGetDisplWideText &&
               !G.GetGrouping()->ShowGroupCount;
  PlainFixedCols = G.GetFixedColsEx();
  PlainFixedRows = G.GetFixedRowsEx();
  PlainWordWrap = G.GetWordWrapEx();
  PlainRowCheck = G.GetMouseActions()->GetHotmailRowSelect();
  PlainFonts[0] = PlainFonts[1] = TPlainFont{};
  PlainTables[0] = PlainTables[1] = TPlainTable{};
}

// What GetVisualProperties gives such a cell for its size: the grid's font
// as the fixed area and the print settings choose it, and its word wrap.
// The brush, the alignment and the selection colours do not size a cell.
TFont* TPrintPageBuilder::PlainLook(int Col, int Row, TPrintCellLook& Look) {
  Look.WW = PlainWordWrap;
  if (G.OnGetWordWrap) G.GetCellWordWrap(Col, Row, Look.WW);
  return PlainFont(Col, Row);
}

TFont* TPrintPageBuilder::PlainFont(int Col, int Row) {
  const bool Fixed = Col < PlainFixedCols || Row < PlainFixedRows;
  const bool PrintFonts = !PS.UseDisplayFont;
  if (Fixed) return PrintFonts ? PS.GetFixedFont() : G.FFixedFont.get();
  return PrintFonts ? PS.GetFont() : G.GetFont();
}

const TTextWidthTable& TPrintPageBuilder::PlainWidths(TFont* Source) {
  for (TPlainFont& P : PlainFonts)
    if (P.Source == Source && P.Scale == G.FPrintFontScale) return *P.Widths;
  // The look's font as an assignment leaves it (its height at the look's
  // pixels per inch).
  MeasureLook.Font.Assign(Source);
  const TTextWidthTable& Widths = WidthsFor(&MeasureLook.Font);
  TPlainFont& Slot = PlainFonts[0].Source ? PlainFonts[1] : PlainFonts[0];
  Slot = TPlainFont{Source, G.FPrintFontScale, &Widths};
  return Widths;
}

bool TPrintPageBuilder::PlainCellSize(int Col, int Row, TPoint& Size) {
  return PlainCellSize(G.FStore.ReadRow(Row), Col, Row, Size);
}

bool TPrintPageBuilder::PlainCellSize(const TGridStore::TRowReader& Cells, int Col, int Row, TPoint& Size) {
  // Most cells of a big grid: their stored plain text on one line in the
  // grid's font, read where it lies and measured from the font's table, as
  // MeasureCellLook would measure it. A cell without a properties object is
  // no data cell and has no graphic, except the row check box that the
  // first column may show.
  if (!PlainTexts || G.OnGetWordWrap || G.OnCustomCellSize || (PlainWordWrap && PS.NoAutoSize) ||
      (Col == 0 && PlainRowCheck))
    return false;
  // The text and the slot's object in one look: an object there is read
  // as properties only when it is a live one of the grid's.
  TObject* Object = nullptr;
  const std::string_view Stored = Cells.Text(Col, Object);
  if (Object && G.AsProperties(Object)) return false;
  // Most texts start with none of the characters that mark another type
  // and hold no tag: those are plain without asking further.
  const bool Html = G.GetEnableHTML();
  const bool Text = Stored.empty() || (Stored[0] != '=' && Stored[0] != '|' && Stored[0] != '{' &&
                                       !(Html && HasChar(Stored, '<')));
  if ((!Text && TextType(Stored, Html) != ttText) || HasChar(Stored, '\r')) return false;
  // A link printed without its protocol is measured as printed.
  if (ShortLinks(G) && (Stored.find("://") != Stored.npos || Stored.find("mailto:") != Stored.npos)) return false;
  const bool Fixed = Col < PlainFixedCols || Row < PlainFixedRows;
  TPlainTable& Plain = PlainTables[Fixed ? 1 : 0];
  if (!Plain.Widths || Plain.Scale != G.FPrintFontScale) {
    Plain.Widths = &PlainWidths(PlainFont(Col, Row));
    Plain.Scale = G.FPrintFontScale;
    Plain.Height = Plain.Widths->Height();
  }
  Size = TPoint(Plain.Widths->Width(Stored.empty() ? std::string_view("gh") : Stored), Plain.Height);
  LastMeasuredHeight = Size.y;
  return true;
}

TPoint TPrintPageBuilder::MeasurePrintCell(int Col, int Row) {
  TPoint Size;
  if (PlainCellSize(Col, Row, Size)) return Size;
  return MeasureCellLook(Col, Row);
}

TPoint TPrintPageBuilder::MeasureCellLook(int Col, int Row) {
  // Its handlers may change fonts and this measuring may change the
  // context's mapping: the plain cells after it look their tables up again.
  PlainTables[0] = PlainTables[1] = TPlainTable{};
  // A cell without a properties object is no data cell and has no graphic,
  // except the row check box that the first column may show.
  const bool Plain = PlainLooks && !G.PropsOf(Col, Row) && !(Col == 0 && PlainRowCheck);
  AnsiString Text = Plain && PlainTexts       ? G.GetCells(Col, Row)
                    : G.HasDataCell(Col, Row) ? AnsiString()
                                              : G.GetFormattedCell(Col, Row);
  const TTextType Type = TextType(Text, G.GetEnableHTML());
  TPoint Size;
  // The column as shown, for the few texts measured within its width.
  auto DisplColOf = [&] { return G.RemapColInv(Col); };
  if (Type == ttHTML) {
    TFont Saved;
    Saved.Assign(Canvas->GetFont());
    Canvas->GetFont()->Assign(PS.GetFont());
    const int Limit = PS.NoAutoSize ? G.GetColWidths(DisplColOf()) + 12 : 65535;
    HDC DC = Canvas->GetHandle();
    SetMapMode(DC, MM_TEXT);
    Canvas->GetFont()->SetSize(PrintRound(PS.GetFont()->GetSize() * FitFactor));
    AnsiString Anchor, Strip, Focus, Hint, CID, CV, CT;
    int XSize = 0, YSize = 0, Links = 0, MouseLink = 0;
    TRect Hover, Ctrl;
    HTMLDrawEx(Canvas, Text, TRect(0, 0, Limit, 4096), G.GetGridImages(), -1, -1, -1, -1, 0, false, true, true,
               false, false, false, true, false, HTMLImageScale, clBlue, clNone, clNone, clGray, Anchor, Strip, Focus,
               Hint, XSize, YSize, Links, MouseLink, Hover, Ctrl, CID, CV, CT, nullptr, nullptr, 0);
    SetMapMode(DC, MM_LOMETRIC);
    POINT P[2] = {{0, 0}, {XSize, YSize}};
    DPtoLP(DC, P, 2);
    Size = TPoint(std::abs(P[1].x - P[0].x), std::abs(P[1].y - P[0].y));
    Canvas->GetFont()->Assign(&Saved);
    LastMeasuredHeight = Size.y;
    return Size;
  }

  TPrintCellLook& Look = MeasureLook;
  TFont* PlainFont = Plain && Type != ttUnicode ? PlainLook(Col, Row, Look) : nullptr;
  if (!PlainFont) GetLook(G, Col, Row, Look);

  if (Type == ttUnicode) {
    SetMappedFont(&Look.Font);
    WideString WText = G.GetWideCells(Col, Row);
    const int Limit = PS.NoAutoSize ? PrintRound((G.GetColWidths(DisplColOf()) + 12) * PixelFactor) : 65535;
    Canvas->RequireState(false, false, true);
    SIZE Ext{};
    GetTextExtentPoint32W(Canvas->GetHandle(), WText.data(), static_cast<int>(WText.size()), &Ext);
    if (G.GetWordWrapEx()) {
      RECT Rc{0, 0, Limit, 0};
      const int Hgt = DrawTextExW(Canvas->GetHandle(), WText.data(), static_cast<int>(WText.size()), &Rc,
                                  DT_NOPREFIX | DT_CALCRECT | DT_WORDBREAK, nullptr);
      // Measured at its natural width like the other texts unless the
      // column keeps its screen width.
      Size = TPoint(PS.NoAutoSize ? Limit : std::abs(static_cast<int>(Ext.cx)), std::abs(Hgt));
    } else {
      Size = TPoint(std::abs(static_cast<int>(Ext.cx)), std::abs(static_cast<int>(Ext.cy)));
    }
    LastMeasuredHeight = Size.y;
    return Size;
  }

  if (Type == ttFormula) Text = G.CalcCell(Col, Row);
  // An RTF cell takes the room of the plain text it shows; only such cells
  // pay for reading the rich text.
  if (Type == ttRTF) Text = G.RichPlainText(Text);
  // One look at the cell's graphic tells both its turn and its room.
  TCellGraphic* Graphic = Plain ? nullptr : G.GetCellGraphic(Col, Row);
  const bool Rotated = Graphic && Graphic->CellType == ctRotated;
  const int Angle = Rotated ? Graphic->CellAngle : 0;
  const bool Wrapped = Look.WW && PS.NoAutoSize && !Rotated;
  // Lines that are neither turned nor wrapped, and that no size handler
  // sees on the canvas, are measured from the font's advance table.
  const TTextWidthTable* Table = nullptr;
  if (!Rotated && !Wrapped && !G.OnCustomCellSize) {
    Table = PlainFont ? &PlainWidths(PlainFont) : &WidthsFor(&Look.Font);
  } else {
    if (PlainFont) Look.Font.Assign(PlainFont);
    SetMappedFont(&Look.Font);
  }
  if (Rotated) Canvas->GetFont()->SetOrientation(-10 * Angle);
  TPoint GSize(0, 0);
  if (PS.PrintGraphics && Graphic) {
    const TPoint Px = G.GetCellGraphicSize(Col, Row);
    GSize = TPoint(PrintRound(Px.x * PixelFactor), PrintRound(Px.y * PixelFactor));
  }
  if (Text.empty()) Text = "gh";
  if (Wrapped) {
    const int Limit = G.IsXMergedCell(Col, Row) ? 65535 : ColWidth(DisplColOf());
    RECT Rc{0, 0, Limit, 50};
    Canvas->RequireState(false, false, true);
    const int Hgt = DrawTextA(Canvas->GetHandle(), Text.c_str(), static_cast<int>(Text.size()), &Rc,
                              DT_WORDBREAK | DT_CALCRECT | DT_NOPREFIX | ReadingFlags(G));
    Size = TPoint(Limit, std::abs(Hgt));
  } else {
    // Measured as printed: rich text is painted as it is.
    const bool Short = Type != ttRTF && ShortLinks(G);
    // The rich text control shows every paragraph on a line of its own.
    const bool Multi = G.GetMultilinecells() || Type == ttRTF;
    int Lines = 0, Wd = 0;
    // A short text is searched for a line break in place rather than by a
    // library call per cell.
    if (Table && std::none_of(Text.begin(), Text.end(), [](char Ch) { return Ch == '\r'; })) {
      // One line, measured where it lies.
      if (Short) StripURLProtocol(Text);
      Wd = Table->Width(Text) + GSize.x;
      Lines = 1;
    } else {
      AnsiString Rest = std::move(Text);
      do {
        AnsiString Line = GetNextLine(Rest, Multi);
        if (Short) StripURLProtocol(Line);
        Wd = std::max(Wd, (Table ? Table->Width(Line) : TextW(Line)) + GSize.x);
        ++Lines;
      } while (!Rest.empty());
    }
    const int Ht = (Table ? Table->Height() : GhHeight()) * Lines;
    Size = TPoint(Wd, Ht);
    if (Rotated) {
      const double Rad = Angle * M_PI / 180.0;
      const double C = std::abs(std::cos(Rad)), S = std::abs(std::sin(Rad));
      Size = TPoint(PrintRound(C * Wd) + PrintRound(S * Ht), PrintRound(S * Wd) + PrintRound(C * Ht));
      Canvas->GetFont()->SetOrientation(0);
    }
  }
  Size.x = std::max(Size.x, GSize.x);
  Size.y = std::max(Size.y, GSize.y);
  if (G.OnCustomCellSize) G.OnCustomCellSize(&G, Canvas, Col, Row, Size, true);
  LastMeasuredHeight = Size.y;
  return Size;
}

int TPrintPageBuilder::PrintRowCells(int Y, int First, int Last, int Row) {
  const int Height = CalcPrintRowHeight(Row);
  const int Pitch = Height + 2 * Gap + PS.RowSpacing;
  if (!Drawing() || !PageInRange(Page + 1)) return Pitch;
  G.FPrintFontScale = FitFactor;
  HDC DC = Canvas->GetHandle();
  const int Px2 = PrintRound(2 * PixelFactor);
  const int BandRight = ColOffset(BandEnd + 1);
  const int Cols = static_cast<int>(G.FPrintColWidths.size()) - 1;

  auto CellRect = [&](int C, int Real, TPoint& Ext) {
    // To the last cell of the area that the counts leave.
    const TPoint B = G.BaseCell(Real, Row), S = G.ShownSpan(Real, Row);
    // Across in shown columns: a hidden column of the area takes no room,
    // so the area ends where the screen ends it.
    Ext = TPoint(S.x > 0 ? std::max(G.DisplAreaRight(B.x, S.x) - C, 0) : 0, B.y + S.y - Row);
    int Cw = 0;
    for (int I = C; I <= C + Ext.x && I < Cols; ++I) Cw += ColWidth(I) + Spacing;
    int Ch = (Ext.y + 1) * Pitch;
    if (PS.NoAutoSizeRow && Ext.y > 0) {
      Ch = 0;
      for (int I = Row; I <= Row + Ext.y; ++I) {
        const int Hr = PrintRound((G.GetRowHeights(I) - 4) * PixelFactor);
        Ch += Hr + Hr / 8 + 2 * Gap + PS.RowSpacing;
      }
    }
    const int Left = ColOffset(C);
    return TRect(Left, Y, Left + Cw, Y - Ch);
  };

  TPrintCellLook Look;
  for (int C = First; C <= Last; ++C) {
    if (!IsColPrinted(C)) continue;
    const int Real = G.RemapCol(C);
    TPoint Ext;
    TRect Rc = CellRect(C, Real, Ext);
    if (!G.IsBaseCell(Real, Row)) continue;
    GetLook(G, Real, Row, Look);
    SetMappedFont(&Look.Font);
    AnsiString Text = G.HasDataCell(Real, Row) ? AnsiString() : G.GetFormattedCell(Real, Row);
    const TTextType Type = TextType(Text, G.GetEnableHTML());
    if (Type == ttFormula) Text = G.CalcCell(Real, Row);

    // Background, outlined in its own colour.
    TBrush* Brush = Canvas->GetBrush();
    Brush->SetStyle(bsSolid);
    Brush->SetColor(Look.Brush.GetColor());
    TPen* Pen = Canvas->GetPen();
    const TColor OldPenColor = Pen->GetColor();
    const int OldPenWidth = Pen->GetWidth();
    Pen->SetColor(Look.Brush.GetColor());
    Pen->SetWidth(1);
    Canvas->Rectangle(Rc);
    Pen->SetColor(OldPenColor);
    Pen->SetWidth(OldPenWidth);

    int Angle = 0;
    const bool Rotated = G.IsRotated(Real, Row, Angle);
    int WCos = 0, HSin = 0, WSin = 0, HCos = 0;
    if (Rotated) {
      // The widest of the lines the cell shows, not the whole text with
      // its line breaks.
      int Tw = 0;
      AnsiString Rest = Text;
      do {
        Tw = std::max(Tw, TextW(GetNextLine(Rest, G.GetMultilinecells())));
      } while (!Rest.empty());
      const int Th = GhHeight();
      // Placed for a text that turns counter-clockwise on the paper and so
      // runs up from its start: the font turns the same way. Turned the
      // other way it would run out of its rectangle and not show at all.
      Canvas->GetFont()->SetOrientation(10 * Angle);
      const double Rad = Angle * M_PI / 180.0;
      WCos = std::abs(PrintRound(Tw * std::cos(Rad)));
      HSin = std::abs(PrintRound(Th * std::sin(Rad)));
      WSin = std::abs(PrintRound(Tw * std::sin(Rad)));
      HCos = std::abs(PrintRound(Th * std::cos(Rad)));
    }

    // Graphic rectangle and the text area it leaves.
    TRect TextRc = Rc;
    TRect GRc;
    TCellGraphic* Graphic = PS.PrintGraphics ? G.GetCellGraphic(Real, Row) : nullptr;
    bool SkipText = false;
    int Gh = 0;
    if (Graphic) {
      const TPoint Px = G.GetPrintGraphicSize(Real, Row, PrintRound(Rc.Width() / PixelFactor),
                                              PrintRound(-Rc.Height() / PixelFactor), ImageScale);
      const int Gw = PrintRound(Px.x * PixelFactor);
      Gh = PrintRound(Px.y * PixelFactor);
      if (Graphic->CellType == ctRadio) SkipText = true;
      TCellHAlign HA = Graphic->CellHAlign;
      const bool Control = IsCheckType(Graphic->CellType) || Graphic->CellType == ctRadioButton;
      if (Control && Text.empty()) {
        if (Look.HA == taRightJustify) HA = haRight;
        if (Look.HA == taCenter) HA = haCenter;
      }
      const int PF = PrintRound(PixelFactor);
      switch (HA) {
        case haLeft:
        case haBeforeText:
          GRc.left = Rc.left + PF;
          GRc.right = GRc.left + Gw;
          TextRc.left = GRc.right;
          break;
        case haRight:
        case haAfterText:
          GRc.right = Rc.right;
          GRc.left = GRc.right - Gw;
          TextRc.right = GRc.left;
          break;
        case haCenter:
          GRc.left = Rc.left + (Rc.Width() - Gw) / 2;
          GRc.right = GRc.left + Gw;
          break;
        case haFull:
          GRc.left = Rc.left;
          GRc.right = Rc.right;
          break;
      }
      const int Ch = Rc.top - Rc.bottom;
      switch (Graphic->CellVAlign) {
        case vaTop:
          GRc.top = Rc.top;
          GRc.bottom = Rc.top - Gh;
          break;
        case vaBottom:
          GRc.bottom = Rc.bottom;
          GRc.top = Rc.bottom + Gh;
          break;
        case vaCenter:
          GRc.top = Rc.top - (Ch - Gh) / 2;
          GRc.bottom = GRc.top - Gh;
          break;
        case vaUnderText:
          GRc.bottom = Rc.bottom;
          GRc.top = Rc.bottom + Gh;
          TextRc.bottom = GRc.top;
          break;
        case vaAboveText:
          GRc.top = Rc.top;
          GRc.bottom = Rc.top - Gh;
          TextRc.top = GRc.bottom;
          break;
        case vaFull:
          GRc.top = Rc.top;
          GRc.bottom = Rc.bottom;
          break;
      }
    }

    // Text by type.
    auto AlignFlag = [&] {
      return Look.HA == taRightJustify ? DT_RIGHT : Look.HA == taCenter ? DT_CENTER : 0u;
    };
    auto Margins = [&](TRect T) {
      if (Look.HA == taLeftJustify) T.left += TextMargin;
      if (Look.HA == taRightJustify) T.right -= TextMargin;
      if (Look.HA == taCenter) {
        T.left += TextMargin;
        T.right -= TextMargin;
      }
      return T;
    };
    if (!SkipText) {
      if (Type == ttHTML) {
        const TRect Dev = ToDevice(TextRc);
        SetMapMode(DC, MM_TEXT);
        const TFontStyles Style = Canvas->GetFont()->GetStyle();
        TFont Saved;
        Saved.Assign(Canvas->GetFont());
        Canvas->GetFont()->SetSize(PrintRound(PS.GetFont()->GetSize() * FitFactor));
        Canvas->GetFont()->SetStyle(Style);
        Brush->SetStyle(bsClear);
        AnsiString Anchor, Strip, Focus, Hint, CID, CV, CT;
        int XSize = 0, YSize = 0, Links = 0, MouseLink = 0;
        TRect Hover, Ctrl;
        HTMLDrawEx(Canvas, Text, Dev, G.GetGridImages(), -1, -1, -1, -1, 0, false, false, true, false, false,
                   false, Look.WW, false, HTMLImageScale, clBlue, clNone, clNone, clGray, Anchor, Strip, Focus, Hint,
                   XSize, YSize, Links, MouseLink, Hover, Ctrl, CID, CV, CT, nullptr, nullptr, 0);
        SetMapMode(DC, MM_LOMETRIC);
        Canvas->GetFont()->Assign(&Saved);
        Brush->SetStyle(bsSolid);
      } else if (Type == ttRTF) {
        Brush->SetStyle(bsClear);
        G.RTFPaint(Real, Row, Canvas, TextRc);
        Brush->SetStyle(bsSolid);
      } else if (Type == ttUnicode) {
        TRect T = TextRc;
        if (T.right > W) T.right = BandRight;
        Canvas->TextRect(T, T.left, T.top, AnsiString());
        T.left += Px2;
        WideString WText = G.GetWideCells(Real, Row);
        UINT Fmt = DT_NOPREFIX | AlignFlag() | (G.GetWordWrapEx() ? DT_WORDBREAK : 0u);
        Canvas->RequireState(false, true, true);
        SetBkMode(DC, TRANSPARENT);
        RECT Rr = T;
        DrawTextExW(DC, WText.data(), static_cast<int>(WText.size()), &Rr, Fmt, nullptr);
      } else {
        const bool Short = ShortLinks(G);
        const bool Multi = G.GetMultilinecells();
        std::vector<AnsiString> Lines;
        {
          AnsiString Rest = Text;
          do {
            AnsiString Line = GetNextLine(Rest, Multi);
            if (Short) StripURLProtocol(Line);
            Lines.push_back(Line);
          } while (!Rest.empty());
        }
        if (Look.WW && PS.NoAutoSize && !Rotated) {
          TRect T = TextRc;
          if (T.right > W) T.right = BandRight;
          Canvas->TextRect(T, T.left, T.top, AnsiString());
          T.left += Px2;
          RECT Rr = Margins(T);
          Canvas->RequireState(false, true, true);
          SetBkMode(DC, TRANSPARENT);
          DrawTextA(DC, Text.c_str(), static_cast<int>(Text.size()), &Rr,
                    DT_EDITCONTROL | DT_NOPREFIX | DT_EXPANDTABS | DT_WORDBREAK | AlignFlag() | ReadingFlags(G));
        } else if (Lines.size() <= 1) {
          const AnsiString Line = Lines.empty() ? AnsiString() : Lines[0];
          TRect T(TextRc.left, TextRc.top, std::min<int>(TextRc.right, TextRc.right > W ? BandRight : TextRc.right),
                  TextRc.top - (Pitch + PS.RowSpacing));
          if (Rotated) {
            // Down over the rows the area merges.
            if (Ext.y > 0) T.bottom -= Ext.y * (PS.RowSpacing + Pitch);
            if (Ext.x > 0) T.right = Rc.right;
            // Clipped to the text rectangle, not to the part below the
            // start point: turned text runs away from it.
            TRect At = T;
            VIduZozezuVodu::PlaceRotatedText(At, Look.HA, Look.VA, Angle, WCos, HSin, -WSin, -HCos);
            Brush->SetStyle(bsClear);
            Canvas->TextRect(T, At.left, At.top, Line);
            Brush->SetStyle(bsSolid);
          } else if (G.GetEnhTextSize() && PS.NoAutoSize) {
            RECT Rr = T;
            OffsetRect(&Rr, G.GetXYOffset().x, -G.GetXYOffset().y);
            Canvas->RequireState(false, true, true);
            SetBkMode(DC, TRANSPARENT);
            DrawTextA(DC, Line.c_str(), static_cast<int>(Line.size()), &Rr,
                      DT_SINGLELINE | DT_NOPREFIX | DT_EDITCONTROL | DT_END_ELLIPSIS | AlignFlag());
          } else {
            RECT Rr = Margins(T);
            Canvas->RequireState(false, true, true);
            SetBkMode(DC, TRANSPARENT);
            DrawTextA(DC, Line.c_str(), static_cast<int>(Line.size()), &Rr,
                      DT_SINGLELINE | DT_NOPREFIX | DT_EDITCONTROL | AlignFlag());
          }
        } else {
          const int N = static_cast<int>(Lines.size());
          // Measured only for cells of more than one line.
          int Lh = GhHeight() + PS.RowSpacing;
          Lh += Lh / 8;
          const int Step = Lh - PS.RowSpacing;
          int Offset = 0;
          if (Ext.x == 0 && Ext.y == 0) {
            if (Look.VA == vtaCenter) Offset = (Pitch - Step * N) / 2;
            if (Look.VA == vtaBottom) Offset = Pitch - Step * N;
          }
          TRect Clip = TextRc;
          if (Clip.right > W) Clip.right = BandRight;
          int Top = TextRc.top - Offset;
          Brush->SetStyle(bsClear);
          for (int I = 0; I < N; ++I) {
            const int Lw = TextW(Lines[static_cast<std::size_t>(I)]);
            int X = TextRc.left + TextMargin;
            if (Look.HA == taRightJustify) X = TextRc.right - TextMargin - Lw;
            if (Look.HA == taCenter) X = TextRc.left + (TextRc.right - TextRc.left - Lw) / 2;
            Canvas->TextRect(Clip, X, Top, Lines[static_cast<std::size_t>(I)]);
            Top -= Step;
          }
          Brush->SetStyle(bsSolid);
        }
      }
    }

    // Graphic.
    if (Graphic) {
      const TCellType T = Graphic->CellType;
      // A picture drawn on a raster of its own size, filled with the cell's
      // colour, then printed as bits.
      auto PrintRaster = [&](const TRect& Target, int Pw, int Ph, const std::function<void(TCanvas*)>& Paint) {
        if (Pw <= 0 || Ph <= 0) return;
        TBitmap Raster;
        Raster.SetSize(Pw, Ph);
        Raster.GetCanvas()->GetBrush()->SetColor(Look.Brush.GetColor());
        Raster.GetCanvas()->FillRect(TRect(0, 0, Pw, Ph));
        Paint(Raster.GetCanvas());
        VIduZozezuVodu::PrintCellBitmap(Canvas, Target, &Raster);
      };
      TImageList* Images = G.GetGridImages();
      if (T == ctBitmap) {
        VIduZozezuVodu::PrintCellBitmap(Canvas, GRc, dynamic_cast<TBitmap*>(Graphic->CellContent));
      } else if (T == ctIcon) {
        if (auto* Icon = dynamic_cast<TIcon*>(Graphic->CellExtra); Icon && !Icon->GetEmpty()) {
          // The mask (black where the icon is) and the icon on black, put
          // together on the paper: copied, then XOR-ed.
          const int Iw = Icon->GetWidth(), Ih = Icon->GetHeight();
          TBitmap Mask, Colour;
          Mask.SetSize(Iw, Ih);
          Colour.SetSize(Iw, Ih);
          TBitmap OnWhite;
          OnWhite.SetSize(Iw, Ih);
          Colour.GetCanvas()->GetBrush()->SetColor(clBlack);
          Colour.GetCanvas()->FillRect(TRect(0, 0, Iw, Ih));
          Colour.GetCanvas()->Draw(0, 0, Icon);
          OnWhite.GetCanvas()->GetBrush()->SetColor(clWhite);
          OnWhite.GetCanvas()->FillRect(TRect(0, 0, Iw, Ih));
          OnWhite.GetCanvas()->Draw(0, 0, Icon);
          for (int Yy = 0; Yy < Ih; ++Yy)
            for (int Xx = 0; Xx < Iw; ++Xx) {
              const bool Clear = OnWhite.GetCanvas()->GetPixels(Xx, Yy) == clWhite &&
                                 Colour.GetCanvas()->GetPixels(Xx, Yy) == clBlack;
              Mask.GetCanvas()->SetPixels(Xx, Yy, Clear ? clWhite : clBlack);
            }
          VIduZozezuVodu::PrintGraphicBitmap(Canvas, GRc, &Mask, SRCCOPY);
          VIduZozezuVodu::PrintGraphicBitmap(Canvas, GRc, &Colour, SRCINVERT);
        }
      } else if ((T == ctImageList || T == ctDataImage) && Images) {
        const int Index = T == ctDataImage ? G.GetInts(Real, Row) : Graphic->CellIndex;
        if (Index >= 0 && Index < Images->GetCount())
          PrintRaster(GRc, Images->GetWidth(), Images->GetHeight(),
                      [&](TCanvas* Rc2) { Images->Draw(Rc2, 0, 0, Index, true); });
      } else if (T == ctImages && Images) {
        if (auto* L = dynamic_cast<TIntList*>(Graphic->CellContent)) {
          const int Iw = PrintRound(Images->GetWidth() * PixelFactor);
          const int Ih = PrintRound(Images->GetHeight() * PixelFactor);
          int X = GRc.left, Yy = GRc.top;
          for (int I = 0; I < L->GetCount(); ++I) {
            const int Index = L->GetInteger(I);
            if (Index >= 0 && Index < Images->GetCount())
              PrintRaster(TRect(X, Yy, X + Iw, Yy - Ih), Images->GetWidth(), Images->GetHeight(),
                          [&](TCanvas* Rc2) { Images->Draw(Rc2, 0, 0, Index, true); });
            if (Graphic->CellBoolean)
              X += Iw;
            else
              Yy -= Ih;
          }
        }
      } else if (T == ctPicture) {
        if (auto* Pic = dynamic_cast<TPicture*>(Graphic->CellContent)) {
          TGraphic* Gr = Pic->GetGraphic();
          if (Gr && !Gr->GetEmpty())
            PrintRaster(GRc, Gr->GetWidth(), Gr->GetHeight(), [&](TCanvas* Rc2) { Rc2->Draw(0, 0, Gr); });
        }
      } else if (T == ctInterface) {
        if (auto* Obj = dynamic_cast<ICellGraphic*>(Graphic->CellContent)) {
          const int Ow = Obj->GetWidth(), Oh = Obj->GetHeight();
          PrintRaster(GRc, Ow, Oh,
                      [&](TCanvas* Rc2) { Obj->Draw(Rc2, TRect(0, 0, Ow, Oh), &G, false, Row, Real); });
        }
      } else if (T == ctFilePicture) {
        if (auto* FP = dynamic_cast<TFilePicture*>(Graphic->CellContent)) {
          // A missing or unreadable file raises and ends the print.
          TFilePicture Loaded;
          Loaded.SetFileName(FP->GetFilename());
          PrintRaster(GRc, Loaded.GetWidth(), Loaded.GetHeight(), [&](TCanvas* Rc2) {
            Loaded.DrawPicture(Rc2, TRect(0, 0, Loaded.GetWidth(), Loaded.GetHeight()));
          });
        }
      } else if (T == ctRadio) {
        TStrings* Caps = G.GetRadioStrings(Real, Row);
        if (!Caps) Caps = dynamic_cast<TStrings*>(Graphic->CellContent);
        const int Count = Caps ? Caps->GetCount() : 0;
        const TRect Box(GRc.left, GRc.top, GRc.right, GRc.top - Gh);
        G.DrawRadio(Canvas, Box, Count, Graphic->CellIndex, Graphic->CellBoolean, false, Caps, false, Real, Row,
                    G.GetControlLook()->GetControlStyle(), PixelFactor, true);
      } else if (T == ctProgress) {
        double V = 0;
        TryCellFloat(G.GetCellEx(Real, Row), V);
        // Taken in by two pixels at the top and four at the bottom, each
        // inset as many page units as those pixels make together.
        const TRect Bar(GRc.left, GRc.top - PrintRound(2 * PixelFactor), TextRc.right,
                        GRc.bottom + PrintRound(4 * PixelFactor));
        const TColor Fg = Graphic->CellContentColor, Bk = Graphic->CellExtraColor;
        const TColor FgText = Graphic->CellBoolean ? static_cast<TColor>(Graphic->CellIndex) : clBlack;
        const TColor BkText = Graphic->CellBoolean ? static_cast<TColor>(Graphic->CellAngle) : clBlack;
        DrawProgressLin(Canvas, Bar, Fg, FgText, Bk, BkText, V, G.GetControlLook()->GetProgressMarginX(),
                        G.GetControlLook()->GetProgressMarginY(), Graphic->CellErrFrom, Graphic->CellErrLen,
                        Graphic->CellText, G.GetControlLook()->ProgressBorderColor, false);
        Canvas->GetPen()->SetColor(clBlack);
      } else if (T == ctProgressPie) {
        DrawProgressPie(Canvas, GRc, Graphic->CellContentColor, Graphic->CellAngle, false);
      } else if (IsCheckType(T) || T == ctRadioButton) {
        bool Checked = false;
        if (IsCheckType(T))
          G.GetCheckBoxState(Real, Row, Checked);
        else
          Checked = Graphic->CellBoolean;
        UINT State = (T == ctRadioButton ? DFCS_BUTTONRADIO : DFCS_BUTTONCHECK) | (Checked ? DFCS_CHECKED : 0u);
        if (G.GetControlLook()->GetControlStyle() == csFlat) State |= DFCS_FLAT;
        // As high as the graphic from its top, also in a graphic area that
        // fills the cell.
        RECT Box = TRect(GRc.left, GRc.top, GRc.right, GRc.top - Gh);
        DrawFrameControl(DC, &Box, DFC_BUTTON, State);
      }
    }
    if (Rotated) Canvas->GetFont()->SetOrientation(0);

    if (G.OnCustomCellDraw) {
      const TRect Dev = ToDevice(TRect(TextRc.left, Y, TextRc.right, Y - Pitch));
      SetMapMode(DC, MM_TEXT);
      TFont Saved;
      Saved.Assign(Canvas->GetFont());
      Canvas->GetFont()->SetSize(PS.GetFont()->GetSize());
      G.OnCustomCellDraw(&G, Canvas, Real, Row, TGridDrawState{}, Dev, true);
      SetMapMode(DC, MM_LOMETRIC);
      Canvas->GetFont()->Assign(&Saved);
    }
  }

  // Cell lines.
  for (int C = First; C <= Last; ++C) {
    if (!IsColPrinted(C)) continue;
    const int Real = G.RemapCol(C);
    TPoint Ext;
    TRect Rc = CellRect(C, Real, Ext);
    bool L = false, T = false, Rt = false, B = false;
    switch (PS.Borders) {
      case pbSingle:
      case pbDouble: L = T = Rt = B = true; break;
      case pbHorizontal:
      case pbAroundHorizontal: T = B = true; break;
      case pbVertical:
      case pbAroundVertical: L = Rt = true; break;
      default: break;
    }
    if (Ext.x > 0) L = Rt = false;
    if (Ext.y > 0) T = B = false;
    if (G.IsBaseCell(Real, Row) && (PS.Borders == pbSingle || PS.Borders == pbDouble) &&
        G.IsMergedCell(Real, Row)) {
      T = L = true;
    }
    TCellBorders Borders = (L ? cbLeft : 0u) | (T ? cbTop : 0u) | (Rt ? cbRight : 0u) | (B ? cbBottom : 0u);
    TPen* Pen = Canvas->GetPen();
    TPen Saved;
    Saved.Assign(Pen);
    Pen->SetWidth(1);
    Pen->SetColor(PS.BorderColor);
    G.GetCellPrintBorder(Real, Row, Pen, Borders);
    if (G.IsYMergedCell(Real, Row) && Ext.y == 0) Borders &= ~cbTop;
    if (G.IsXMergedCell(Real, Row) && Ext.x == 0) Borders &= ~cbLeft;
    if (Method == prPrint) Pen->SetWidth(PrintRound(Pen->GetWidth() * PixelFactor));
    if (Rc.right > W) Rc.right = BandRight;
    if (Rc.bottom < H + PS.FooterSize) {
      Rc.bottom = Rc.top - Pitch;
      Borders &= ~cbBottom;
    }
    if ((Borders & cbLeft)) {
      Canvas->MoveTo(Rc.left, Rc.top);
      Canvas->LineTo(Rc.left, Rc.bottom);
    }
    if ((Borders & cbRight)) {
      // The last column as shown, hidden columns not counted.
      const int X = C == G.GetColCount() - 1 ? Rc.right : Rc.right - Pen->GetWidth();
      Canvas->MoveTo(X, Rc.top);
      Canvas->LineTo(X, Rc.bottom);
    }
    if ((Borders & cbTop)) {
      Canvas->MoveTo(Rc.left, Rc.top);
      Canvas->LineTo(Rc.right, Rc.top);
    }
    if ((Borders & cbBottom)) {
      Canvas->MoveTo(Rc.left, Rc.bottom);
      Canvas->LineTo(Rc.right, Rc.bottom);
    }
    Pen->Assign(&Saved);
  }
  G.FPrintFontScale = 1.0;
  return Pitch;
}
