// Copy and cut: the plain text of a cell rectangle, the RTF of its top-left
// cell, the binary cell stream of the rectangle and the HTML document.
#include <algorithm>

#include "grid/exchange/clipblock.h"
#include "grid/radoriz.h"
#include "grid/undoredo.h"
#include "platform/rtl/classes_streams.h"

// Grows the selection so that a merged cell at its top-left or bottom-right corner is taken whole.
// At the top-left, the left and top sides only move outward, to the shown base cell. At the
// bottom-right, the span of the stored base cell decides how far the right side and the bottom
// reach.
void VIduZozezuVodu::CorrectSelection() {
  const TGridRect S = GetSelectionEx();
  TGridRect N = S;
  if (IsMergedCell(RemapCol(S.Left), S.Top)) {
    const TPoint B = DisplBaseCell(S.Left, S.Top);
    N.Left = std::min(N.Left, B.x);
    N.Top = std::min(N.Top, B.y);
  }
  if (IsMergedCell(RemapCol(S.Right), S.Bottom)) {
    const TPoint B = BaseCell(RemapCol(S.Right), S.Bottom);
    const TPoint Span = ShownSpan(B.x, B.y);
    N.Right = std::max(N.Right, DisplAreaRight(B.x, Span.x));
    N.Bottom = std::max(N.Bottom, B.y + Span.y);
  }
  // The selection is set only when a side actually moved.
  if (N.Left != S.Left || N.Top != S.Top || N.Right != S.Right || N.Bottom != S.Bottom) SetSelectionEx(N);
}

// Puts the rectangle on the clipboard as text: the cells of a row joined by tabs, and each row
// ending in CR LF only when the rectangle has more than one row. The RTF and binary formats are
// added afterwards when allowed. FClipTopLeft is what PasteNotify later receives as the source
// corner.
void VIduZozezuVodu::CopyFunc(TGridRect ARect, bool Disjunct) {
  FClipTopLeft = TPoint(ARect.Left, ARect.Top);
  ExportNotification(esExportStart, -1);
  const bool RowSel = FMouseActions->GetDisjunctRowSelect(), ColSel = FMouseActions->GetDisjunctColSelect();
  // A row needs its flag only for a disjunct copy with row selection on and column selection off.
  // In every other case all rows of the rectangle are taken.
  auto RowTaken = [&](int R) {
    if (!(RowSel && Disjunct && !ColSel)) return true;
    return RowFlagAt(R);
  };
  auto ColTaken = [&](int C) { return !(ColSel && Disjunct) || GetColSelect(C); };
  const bool TagsKept = FNavigation->CopyHTMLTagsToClipboard;
  // A text holding CR is turned into LF lines and put in quotes; PasteText strips those quotes
  // again and restores the line feeds. Text with closing HTML tags is replaced by its stripped
  // cell unless tags are kept; otherwise RTF text is reduced to its plain words.
  auto CellText = [&](int C, int R) {
    const int Real = RemapCol(C);
    AnsiString S = WideCellToAnsi(SaveCell(Real, R));
    if (S.find('\r') != AnsiString::npos) {
      const AnsiString Lines = CRToLF(S);
      S = "\"" + Lines + "\"";
    }
    if (!TagsKept && S.find("</") != AnsiString::npos)
      S = GetStrippedCell(Real, R);
    else if (S.find("{\\") != AnsiString::npos)
      S = RichPlainText(S);
    return S;
  };
  // Column choices are worked out once for both passes. The max with zero makes an inverted
  // rectangle give an empty vector instead of a huge size.
  std::vector<char> Cols(static_cast<std::size_t>(std::max(0, ARect.Right - ARect.Left + 1)));
  for (int C = ARect.Left; C <= ARect.Right; ++C) Cols[static_cast<std::size_t>(C - ARect.Left)] = ColTaken(C);
  const bool MultiRow = ARect.Bottom > ARect.Top;
  // A notice for a selected row is sent while measuring when the rectangle starts below the first
  // non-fixed row or ends above the footers.
  const TGridExportState SizingNotice =
      GetFixedRowsEx() < ARect.Top || ARect.Bottom < GetRowCount() - FFixedFooters - 1 ? esExportSelRow
                                                                                     : esExportNewRow;
  // The first pass measures, the second writes.
  std::size_t Size = 0;
  // Each taken cell counts its text plus one for its tab, and each row adds 2 for CR LF. This
  // bounds the final length, since the last tab of a row is removed.
  for (int R = ARect.Top; R <= ARect.Bottom; ++R) {
    if (!RowTaken(R)) continue;
    ExportNotification(SizingNotice, R);
    for (int C = ARect.Left; C <= ARect.Right; ++C)
      if (Cols[static_cast<std::size_t>(C - ARect.Left)]) Size += CellText(C, R).size() + 1;
    if (MultiRow) Size += 2;
  }
  AnsiString Text;
  Text.reserve(Size + 1);
  for (int R = ARect.Top; R <= ARect.Bottom; ++R) {
    if (!RowTaken(R)) continue;
    ExportNotification(esExportNewRow, R);
    const std::size_t RowStart = Text.size();
    for (int C = ARect.Left; C <= ARect.Right; ++C)
      if (Cols[static_cast<std::size_t>(C - ARect.Left)]) {
        Text += CellText(C, R);
        Text += '\t';
      }
    // Drops the row's last tab: cells "a" and "b" give "a\tb\t", which becomes "a\tb". Comparing
    // against RowStart keeps a row with no taken column from eating the previous CR LF.
    if (Text.size() > RowStart) Text.pop_back();
    if (MultiRow) Text += "\r\n";
  }
  Clipboard()->SetTextBuf(Text.c_str());
  if (FNavigation->AllowRTFClipboard) CopyRTFFunc(ARect.Left, ARect.Top);
  if (FNavigation->AllowFmtClipboard) CopyBinFunc(ARect);
  ExportNotification(esExportDone, -1);
}

// Only a cell whose stored text contains "{\" goes out as RTF; other cells add nothing.
void VIduZozezuVodu::CopyRTFFunc(int ACol, int ARow) {
  const AnsiString S = GetCellEx(RemapCol(ACol), ARow);
  if (S.find("{\\") == AnsiString::npos) return;
  TClipBlock Block(GMEM_MOVEABLE, S, true);
  TClipboardSession Session(*this);
  if (Session.IsOpen()) Block.SetAs(RTFClipFormat());
}

// Writes the rectangle as the grid's own cell stream. PasteFunc tries this format before RTF and
// plain text.
void VIduZozezuVodu::CopyBinFunc(const TGridRect& ARect) {
  TStringStream Stream;
  SaveRectToBinStream(ARect, &Stream);
  TClipBlock Block(GMEM_DDESHARE | GMEM_MOVEABLE, Stream.DataString(), false);
  TClipboardSession Session(*this);
  if (Session.IsOpen()) Block.SetAs(GridCellsClipFormat());
}

void VIduZozezuVodu::CopyToClipBoard() {
  CopyFunc(TGridRect{GetSaveStartCol(), GetSaveStartRow(), GetSaveEndCol(), GetSaveEndRow()}, false);
  FLastClipOperation = coCopy;
}

// Merged corners are widened first. Any disjunct selection without the formatted clipboard copies
// the save range filtered by row flags or column choices. Otherwise the plain selection rectangle
// is copied.
void VIduZozezuVodu::CopySelectionToClipboard() {
  CorrectSelection();
  const bool RowSel = FMouseActions->GetDisjunctRowSelect(), ColSel = FMouseActions->GetDisjunctColSelect();
  const bool Fmt = FNavigation->AllowFmtClipboard;
  if ((RowSel && !Fmt) || (!RowSel && ColSel && !Fmt))
    CopyFunc(TGridRect{GetSaveStartCol(), GetSaveStartRow(), GetSaveEndCol(), GetSaveEndRow()}, true);
  else
    CopyFunc(GetSelectionEx(), false);
  FLastClipOperation = coCopy;
}

// The same HTML fragment is offered both as HTML and as CF_TEXT. The clipboard is emptied only
// once the session is open.
void VIduZozezuVodu::CopyToClipBoardAsHTML() {
  AnsiString Html = SaveToHTMLString("");
  MakeFragment(Html);
  TClipBlock HtmlBlock(GMEM_MOVEABLE, Html, false);
  TClipBlock TextBlock(GMEM_MOVEABLE, Html, true);
  TClipboardSession Session(*this);
  if (!Session.IsOpen()) return;
  EmptyClipboard();
  HtmlBlock.SetAs(HTMLClipFormat());
  TextBlock.SetAs(CF_TEXT);
}

// Copies the save range, then empties each cell that is editable, or every cell when
// AllowClipboardAlways is set.
void VIduZozezuVodu::CutToClipboard() {
  const TGridRect R{GetSaveStartCol(), GetSaveStartRow(), GetSaveEndCol(), GetSaveEndRow()};
  CopyFunc(R, false);
  const bool Always = FNavigation->AllowClipboardAlways;
  for (int Y = R.Top; Y <= R.Bottom; ++Y)
    for (int C = R.Left; C <= R.Right; ++C)
      if (Always || IsEditable(RemapCol(C), Y)) SetCellEx(RemapCol(C), Y, "");
  if (FShowModified->Enabled)
    for (int Y = R.Top; Y <= R.Bottom; ++Y) SetRowModified(Y, true);
  FLastClipOperation = coCut;
}

// Empties whatever the copy took, chosen by the selection mode. In row mode, every flagged row
// from the fixed rows down is cleared whole.
void VIduZozezuVodu::CutSelectionToClipboard() {
  CopySelectionToClipboard();
  const bool Modified = FShowModified->Enabled;
  if (FMouseActions->GetDisjunctRowSelect()) {
    for (int Y = GetFixedRowsEx(); Y < GetRowCount(); ++Y) {
      if (!RowFlagAt(Y)) continue;
      ClearRows(Y, 1);
      if (Modified) SetRowModified(Y, true);
    }
  } else if (FMouseActions->GetDisjunctColSelect()) {
    // Selected as shown, emptied where stored: the copy took these cells.
    for (int C = GetFixedColsEx(); C < GetColCount(); ++C)
      if (GetColSelect(C)) ClearCols(RealColIndex(C), 1);
  } else {
    const TGridRect S = GetSelectionEx();
    const bool Always = FNavigation->AllowClipboardAlways;
    // One sequence groups all the emptied cells, so a single undo brings them all back.
    if (FUndoRedo) FUndoRedo->StartSequence();
    for (int C = S.Left; C <= S.Right; ++C) {
      const int Real = RealColIndex(C);
      for (int Y = S.Top; Y <= S.Bottom; ++Y) {
        if (!Always && !IsEditable(Real, Y)) continue;
        // The old text is registered before the cell is emptied, because after that it is gone.
        if (FUndoRedo) FUndoRedo->RegisterChange(Real, Y, GetCellEx(Real, Y), "");
        SetCellEx(Real, Y, "");
      }
    }
    if (FUndoRedo) FUndoRedo->StopSequence();
    if (Modified)
      for (int Y = S.Top; Y <= S.Bottom; ++Y) SetRowModified(Y, true);
    // Properties live with the cells at their real columns.
    if (FNavigation->AllowFmtClipboard)
      for (int C = S.Left; C <= S.Right; ++C) {
        // Cleared one column at a time, because columns that sit side by side on screen need not
        // be neighbours among the real columns.
        const int Real = RealColIndex(C);
        ClearPropRect(Real, S.Top, Real, S.Bottom);
      }
  }
  FLastClipOperation = coCut;
  if (NumHiddenColumns() > 0) Invalidate();
}
