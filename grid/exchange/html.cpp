// The grid as an HTML table: one CSS class per distinct cell look, merged
// areas as spans, pictures as JPEG files beside the page, URL cells as
// links. XHTML selects the well-formed dialect.
#include "grid/exchange/html.h"

#include "grid/cellgraphic.h"
#include "grid/gridoptions.h"
#include "grid/radoriz.h"
#include "grid/viduzozezuvodu.h"
#include "grid/vzvhtmle.h"
#include "platform/rtl/sysutils.h"

namespace {

// A colour the query left alone: its declaration is left out.
constexpr TColor kUnset = 0x7FFFFFFF;

// A ';' goes in only between declarations, so adding "font-style: italic" to "font-size:10pt"
// gives "font-size:10pt;font-style: italic".
void AppendDecl(std::string& Style, const char* Decl) {
  if (!Style.empty()) Style += ';';
  Style += Decl;
}

// Name ends in "#", and the RGB value written by HTMLColor completes the declaration.
void AppendColor(std::string& Style, const char* Name, TColor C) {
  if (C == kUnset) return;
  AppendDecl(Style, Name);
  // System colours name a palette entry, not the RGB value.
  Style += HTMLColor(static_cast<TColor>(ColorToRGB(C)));
}

// Style is the full declaration string, which is also the key that THTMLStyles maps to a class
// number. WordWrap decides whether the cell gets nowrap.
struct TCellLook {
  AnsiString Style;
  bool WordWrap = false;
};

// One writer serves one export. Font and Brush are reused for every cell's style query, and Styles
// gathers the classes while the body is built.
class THTMLTableWriter {
public:
  THTMLTableWriter(VIduZozezuVodu& G, const AnsiString& Folder)
      : G(G), S(*G.GetHTMLSettings()), D{S.XHTML}, Pictures(Folder, D) {}

  AnsiString Run();

private:
  TCellLook Look(int DisplCol, int Row, bool Header);
  AnsiString BodyText(const AnsiString& Text);
  AnsiString HeaderText(const AnsiString& Text);
  void Cell(std::string& Out, int DisplCol, int Row, bool Header, int WidthIndex);

  VIduZozezuVodu& G;
  THTMLSettings& S;
  THTMLDialect D;
  THTMLPictures Pictures;
  THTMLStyles Styles;
  TFont Font;
  TBrush Brush;
};

// Before each query the font colour is set to kUnset and the styles are cleared, so a colour the
// query leaves alone is dropped from the style. The brush starts from kUnset only for body cells
// that are not fixed; header cells use the fixed colour instead.
TCellLook THTMLTableWriter::Look(int DisplCol, int Row, bool Header) {
  Font.SetColor(kUnset);
  Font.SetStyle(TFontStyles());
  if (!Header && !G.IsFixed(DisplCol, Row)) Brush.SetColor(kUnset);
  TGridDrawState State{};
  TColor ColorTo = clNone, Mirror = clNone, MirrorTo = clNone;
  TAlignment HA = taLeftJustify;
  TVAlignment VA = G.GetVAlignment();
  TCellLook L;
  // Starts from the grid's word-wrap setting, which the query may change for this cell.
  L.WordWrap = G.GetWordWrapEx();
  TCellGradientDirection GD{};
  G.GetVisualProperties(DisplCol, Row, State, false, false, true, &Brush, ColorTo, Mirror, MirrorTo, &Font, HA, VA,
                        L.WordWrap, GD);
  std::string Style;
  if (S.SaveColor) {
    AppendColor(Style, "background-color: #", Header ? G.GetFixedColor() : Brush.GetColor());
    AppendColor(Style, "color: #", Font.GetColor());
  }
  AppendDecl(Style, "font-size:");
  Style += IntToStr(Font.GetSize());
  Style += "pt";
  const TFontStyles FS = Font.GetStyle();
  if (FS.Contains(fsItalic)) AppendDecl(Style, "font-style: italic");
  if (FS.Contains(fsBold)) AppendDecl(Style, "font-weight: bold");
  AppendDecl(Style, "font-family: ");
  Style += Font.GetName();
  if (HA == taRightJustify) AppendDecl(Style, "text-align: right");
  if (HA == taCenter) AppendDecl(Style, "text-align: center");
  // Any vertical alignment other than top or centre is written as bottom.
  AppendDecl(Style, VA == vtaTop ? "vertical-align: top" : VA == vtaCenter ? "vertical-align: middle"
                                                                             : "vertical-align: bottom");
  L.Style = std::move(Style);
  return L;
}

// Order matters: markup fixing, XML-safe text, non-breaking spaces, line breaks, then links. Only
// CR is replaced, so "a\r\nb" becomes "a<br>\nb". Text that is empty or all blanks becomes a space
// entity, so the cell is not left empty.
AnsiString THTMLTableWriter::BodyText(const AnsiString& Text) {
  AnsiString T = S.ConvertSpecialChars ? FixMarkup(Text) : Text;
  if (D.X) T = XmlSafeText(T);
  if (S.NonBreakingText) T = D.X ? StringReplace(T, " ", D.Space(), rfReplaceAll) : FixNonBreaking(T);
  T = StringReplace(T, "\r", D.LineBreak(), rfReplaceAll);
  if (G.GetURLShow()) T = HTMLLinkCell(D, T, G.GetURLFull());
  if (Trim(T).empty()) T = D.Space();
  return T;
}

// Header cells skip markup fixing and non-breaking spaces. Only truly empty text becomes a space
// entity.
AnsiString THTMLTableWriter::HeaderText(const AnsiString& Text) {
  AnsiString T = StringReplace(D.X ? XmlSafeText(Text) : Text, "\r", D.LineBreak(), rfReplaceAll);
  if (G.GetURLShow()) T = HTMLLinkCell(D, T, G.GetURLFull());
  if (T.empty()) T = D.Space();
  return T;
}

// The class is "c" plus the style's index, for example class="c3". A span counts the extra cells
// beyond the first, so Span.x of 1 writes colspan="2". A WidthIndex outside the width list writes
// no width.
void THTMLTableWriter::Cell(std::string& Out, int DisplCol, int Row, bool Header, int WidthIndex) {
  const int C = G.RemapCol(DisplCol);
  // Across in shown columns, as the rows are written: a hidden column of
  // the area would widen it over the next written cell.
  const TPoint Span(G.ShownSpanX(DisplCol, Row), G.ShownSpan(C, Row).y);
  const TCellLook L = Look(DisplCol, Row, Header);
  const int Class = Styles.IndexOf(L.Style);
  THTMLCellPictures P;
  if (S.ExportImages) GetHTMLCellPictures(G, Pictures, C, Row, P);
  Out += D.CellOpen();
  Out += IntToStr(Class);
  Out += '"';
  if (Span.x > 0) {
    Out += D.ColSpan();
    Out += IntToStr(Span.x + 1);
    Out += '"';
  }
  if (Span.y > 0) {
    Out += D.RowSpan();
    Out += IntToStr(Span.y + 1);
    Out += '"';
  }
  if (!Header && !L.WordWrap) Out += D.NoWrap();
  TIntList* Widths = S.GetColWidths();
  if (WidthIndex >= 0 && WidthIndex < Widths->GetCount()) D.AppendWidth(Out, Header, Widths->GetInteger(WidthIndex));
  Out += '>';
  Out += P.Before;
  if (P.TextShown) {
    // A wide cell as its text: its stored form's zero bytes would end the
    // HTML that the clipboard carries.
    const AnsiString Text = WideCellToAnsi(G.SaveCell(C, Row));
    Out += Header ? HeaderText(Text) : BodyText(Text);
  }
  Out += P.After;
  Out += "</td>\r\n";
}

AnsiString THTMLTableWriter::Run() {
  const bool SaveFixed = G.GetSaveFixedCells();
  const int FR = SaveFixed ? 0 : G.GetFixedRowsEx();
  const int FC = SaveFixed ? 0 : G.GetFixedColsEx();
  // A header row is written only when fixed cells are saved and fixed rows exist. Its cells take
  // the column widths, and body rows then start at row 1 and get WidthIndex -1.
  const bool HeaderRow = SaveFixed && G.GetFixedRowsEx() > 0;
  const int Cols = G.GetColCount(), Rows = G.GetRowCount();

  std::string Head;
  if (D.X)
    Head +=
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n"
        "<!DOCTYPE html PUBLIC \"-//W3C//DTD XHTML 1.0 Strict//EN\"\r\n"
        "\"http://www.w3.org/TR/xhtml1/DTD/xhtml1-strict.dtd\">\r\n"
        "<html xmlns=\"http://www.w3.org/1999/xhtml\" xml:lang=\"en\" lang=\"en\">\r\n";
  Head += S.PrefixTag;

  std::string Body;
  Body.reserve(static_cast<std::size_t>(Rows) * static_cast<std::size_t>(Cols) * 32);
  Body += D.TableOpen();
  Body += IntToStr(S.BorderSize) + "\" ";
  Body += D.CellSpacing() + IntToStr(S.CellSpacing) + "\" ";
  Body += D.CellPadding() + IntToStr(S.CellPadding) + "\" ";
  if (!S.Summary.empty()) Body += D.Summary() + (D.X ? XmlEscape(S.Summary) : S.Summary) + "\" ";
  if (!S.TableStyle.empty()) Body += " " + S.TableStyle + " ";
  Body += D.TableWidth() + IntToStr(S.Width) + "%\">\r\n";

  if (HeaderRow) {
    Body += D.RowOpen();
    Body += "\r\n";
    for (int Q = 0; Q < Cols; ++Q)
      if (G.IsBaseCell(G.RemapCol(Q), 0)) Cell(Body, Q, 0, true, Q);
    Body += D.RowClose();
    Body += "\r\n";
  }
  G.ExportNotification(esExportStart, -1);
  for (int R = HeaderRow ? 1 : FR; R < Rows; ++R) {
    G.ExportNotification(esExportNewRow, R);
    Body += D.RowOpen();
    Body += "\r\n";
    // Without a header row, body widths are indexed from the first written column, Q - FC.
    for (int Q = FC; Q < Cols; ++Q)
      if (G.IsBaseCell(G.RemapCol(Q), R)) Cell(Body, Q, R, false, HeaderRow ? -1 : Q - FC);
    Body += D.RowClose();
    Body += "\r\n";
  }
  G.ExportNotification(esExportDone, -1);
  Body += D.TableClose();
  Body += "\r\n";
  if (!S.SuffixTag.empty()) Body += S.SuffixTag + "\r\n";
  if (D.X) Body += "</html>\r\n";

  // The style block can only be written after every cell has been styled, so it goes between the
  // finished head and body.
  std::string Out = std::move(Head);
  Styles.AppendBlock(Out, D);
  Out += Body;
  return Out;
}

}  // namespace

// A fresh writer per call means style classes and picture numbering start over for each export.
AnsiString VIduZozezuVodu::SaveToHTMLString(const AnsiString& Folder) { return THTMLTableWriter(*this, Folder).Run(); }
