// Find, replace, type-ahead, exact-cell lookup and the search footer's handlers.
#include <algorithm>

#include "grid/droplist.h"
#include "grid/radoriz.h"
#include "grid/searchpanel.h"
#include "grid/viduzozezuvodu.h"
#include "grid/vzvhtmle.h"
#include "platform/rtl/codepages.h"
#include "platform/rtl/sysutils.h"

namespace {

// Shifts only 'a' to 'z' down to their upper-case codes. Every other byte, including those at or
// above 0x80, stays as it is.
char FoldAscii(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 32) : c; }

// Byte position of the upper-case Needle in Hay compared as upper case:
// ASCII texts are folded while comparing, so no copy of the cell is made;
// others go through the locale's upper-casing (lengths stay the same).
std::size_t FoldedFind(const AnsiString& Needle, const AnsiString& Hay) {
  // A single byte at or above 0x80 sends the whole text through AnsiUpperCase, since ASCII folding
  // would miss such letters.
  for (char c : Hay)
    if (static_cast<unsigned char>(c) >= 0x80) return AnsiUpperCase(Hay).find(Needle);
  const std::size_t n = Needle.size(), h = Hay.size();
  // An empty needle is found at the start, as std::string::find does.
  if (n == 0) return 0;
  if (n > h) return AnsiString::npos;
  const char First = Needle[0];
  // The bound is written as i + n <= h so no unsigned subtraction can wrap. Example: needle "AB"
  // in "xaBc" matches at 1, where 'a' folds to 'A' and 'B' matches, so 1 is returned.
  for (std::size_t i = 0; i + n <= h; ++i) {
    // The needle is already upper case, so only the hay is folded.
    if (FoldAscii(Hay[i]) != First) continue;
    std::size_t k = 1;
    while (k < n && FoldAscii(Hay[i + k]) == Needle[k]) ++k;
    if (k == n) return i;
  }
  return AnsiString::npos;
}

}  // namespace

// ---- matching one cell ---------------------------------------------------------------------

bool VIduZozezuVodu::MatchCell(int ACol, int ARow, bool Wide) {
  // Reads the options DoFind stored. The search text is already upper-cased unless case matters.
  const TFindParams& P = FFindParams;
  const bool MatchCase = P.Contains(fnMatchCase);
  // With hidden columns included, the walk already uses real column indexes; otherwise the
  // displayed column is mapped to its real one.
  const int C = P.Contains(fnIncludeHiddenColumns) ? ACol : RemapCol(ACol);
  if (Wide) {
    WideString Text = GetWideCells(C, ARow);
    // A search text of two double quotes asks for empty cells.
    if (FFindWideText == u"\"\"") return Text.empty();
    if (!MatchCase) Text = WideUpperCase(Text);
    int Pos = StrPosWide(FFindWideText, Text);
    // StrPosWide counts from 1, so 1 is a hit at the start and 0 is a miss.
    bool Hit = P.Contains(fnMatchStart) ? Pos == 1 : Pos >= 1;
    // When case is ignored, equality is tested between upper-cased texts, since both sides were
    // folded.
    if (P.Contains(fnMatchFull)) Hit = Hit && Text == FFindWideText;
    return Hit;
  }
  // With hidden rows included, the cell is read through GetCellsEx by real index; otherwise the
  // shown cell is read.
  AnsiString Text = P.Contains(fnIncludeHiddenRows) ? GetCellsEx(C, ARow) : GetCellEx(C, ARow);
  if (P.Contains(fnIgnoreHTMLTags)) Text = HTMLStrip(Text);
  if (FFindText == "\"\"") return Text.empty();
  if (P.Contains(fnMatchRegular)) {
    try {
      // Any exception from the pattern match counts as no match, so a bad pattern gives no hit
      // rather than an error.
      return MatchStrEx(FFindText, Text, MatchCase);
    } catch (...) {
      return false;
    }
  }
  // An empty search text is found nowhere, as with any position search.
  if (FFindText.empty()) return false;
  // When case is ignored, Find has already upper-cased FFindText, which FoldedFind expects of its
  // needle.
  const std::size_t Pos = MatchCase ? Text.find(FFindText) : FoldedFind(FFindText, Text);
  bool Hit = P.Contains(fnMatchStart) ? Pos == 0 : Pos != AnsiString::npos;
  // Example: "AB" in "ABC" hits at 0, but the lengths 3 and 2 differ, so a full match fails.
  if (P.Contains(fnMatchFull)) Hit = Hit && Text.size() == FFindText.size();
  return Hit;
}

// ---- the walk ------------------------------------------------------------------------------

TPoint VIduZozezuVodu::DoFind(TPoint Start, TFindParams P, bool Wide) {
  // (-1, -1) is the not-found value that every caller tests for.
  TPoint Result(-1, -1);
  FFindParams = P;
  // A grid without body columns or body rows has nothing to search.
  if (GetColCount() == GetFixedCols() || GetColCount() == 0 || GetRowCount() == GetFixedRows() || GetRowCount() == 0)
    return Result;
  int C0, C1, R0, R1;
  if (P.Contains(fnIncludeFixed)) {
    C0 = 0, C1 = GetColCount() - 1, R0 = 0, R1 = GetRowCount() - 1;
  } else {
    C0 = GetFixedCols(), C1 = GetColCount() - FFixedRightCols - 1;
    R0 = GetFixedRows(), R1 = GetRowCount() - FFixedFooters - 1;
  }
  // A selection replaces the area, fixed cells included, whichever way it was dragged.
  if (P.Contains(fnSelectedCells)) {
    TGridRect S = GetSelection();
    C0 = std::min(S.Left, S.Right), C1 = std::max(S.Left, S.Right);
    R0 = std::min(S.Top, S.Bottom), R1 = std::max(S.Top, S.Bottom);
  }
  // Including hidden columns widens the range to cover real column indexes.
  if (P.Contains(fnIncludeHiddenColumns)) C1 += NumHiddenColumns();
  // Hidden node rows are only reachable by real index; displayed rows end
  // at RowCount.
  if (GetNodeCount() > 0 && P.Contains(fnIncludeHiddenRows)) R1 += NumHiddenRows();
  // Left-right walks the columns of one row before the next row; otherwise it walks the rows of
  // one column before the next column. D is the step, -1 when backward.
  const bool Back = P.Contains(fnBackward), LR = P.Contains(fnDirectionLeftRight);
  const int D = Back ? -1 : 1;
  int c = Start.x, r = Start.y;
  // A start of (-1, -1) begins at the area's first cell, or at its last when walking backward.
  const bool Fresh = Start.x == -1 && Start.y == -1;
  if (Fresh) {
    c = Back ? C1 : C0;
    r = Back ? R1 : R0;
  }
  // A restriction fixes the row or column before the step, so that the
  // next search moves on from a hit instead of finding it again.
  if (P.Contains(fnFindInCurrentRow)) r = R0 = R1 = GetRow();
  if (P.Contains(fnFindInPresetRow)) r = R0 = R1 = FPresetSearchRow;
  if (P.Contains(fnFindInCurrentCol)) c = C0 = C1 = GetCol();
  if (P.Contains(fnFindInPresetCol)) c = C0 = C1 = FPresetSearchCol;
  // Any other start is the last hit, and the walk steps one cell past it along the inner axis.
  // Example: forward and top to bottom from (2, 5), checking resumes at (2, 6). Past R1 the inner
  // loop is skipped and the next column starts.
  if (!Fresh) (LR ? c : r) += D;
  // A start outside the area begins at its first cell in walking order.
  int& Outer = LR ? r : c;
  int& Inner = LR ? c : r;
  const int O0 = LR ? R0 : C0, O1 = LR ? R1 : C1, I0 = LR ? C0 : R0, I1 = LR ? C1 : R1;
  if (!Back) {
    if (Outer < O0) Outer = O0, Inner = I0;
    if (Inner < I0) Inner = I0;
  } else {
    if (Outer > O1) Outer = O1, Inner = I1;
    if (Inner > I1) Inner = I1;
  }
  // Where the inner axis restarts on each following line: at the current column or row when the
  // walk is held there, else at the area's edge for the direction.
  const int NewInner = LR ? (P.Contains(fnFindInCurrentCol) ? GetCol() : Back ? I1 : I0)
                          : (P.Contains(fnFindInCurrentRow) ? GetRow() : Back ? I1 : I0);
  bool Found = false;
  for (; Back ? Outer >= O0 : Outer <= O1; Outer += D) {
    for (; Back ? Inner >= I0 : Inner <= I1; Inner += D) {
      // Each checked cell reports its row to the export listeners.
      ExportNotification(esExportNewRow, r);
      // Ignored columns are skipped only when walking along a row.
      if (LR && IsIgnoredColumn(c)) continue;
      if (MatchCell(c, r, Wide)) {
        Found = true;
        break;
      }
    }
    if (Found) break;
    Inner = NewInner;
  }
  if (!Found) return Result;
  Result = TPoint(c, r);
  FLastHit = Result;
  if (P.Contains(fnAutoGoto)) {
    int Displ = r;
    // With hidden rows the hit's row is a real index.
    if (P.Contains(fnIncludeHiddenRows) && NumHiddenRows() > 0) {
      if (IsHiddenRow(r) && GetNodeCount() > 0) {
        // Open the contracted node whose children hold the row.
        for (int d = GetFixedRows(); d < GetRowCount(); ++d) {
          int Real = RemapRowInv(d);
          if (!IsNode(d) || GetNodeState(d) == false) continue;
          int Span = GetNodeSpan(d);
          if (r > Real && r < Real + Span) {
            ExpandNode(Real);
            break;
          }
        }
      }
      Displ = DisplRowIndex(r);
    }
    // A real column from a hidden-column search is mapped back to a displayed one before the
    // cursor moves.
    const int Col = P.Contains(fnIncludeHiddenColumns) ? RemapColInv(c) : c;
    // With disjunct row selection, the hit's row becomes the only selected row and the cursor does
    // not move. Otherwise the cursor moves only when both indexes lie inside the grid.
    if (FMouseActions->GetDisjunctRowSelect()) {
      ClearRowSelect();
      SetRowSelect(Displ, true);
    } else if (Displ >= 0 && Displ < GetRowCount() && Col >= 0 && Col < GetColCount()) {
      SetRow(Displ);
      SetCol(Col);
    }
  }
  return Result;
}

TPoint VIduZozezuVodu::Find(TPoint Start, const AnsiString& S, TFindParams Params) {
  // The text is upper-cased once here, so each cell test compares against it directly.
  FFindText = Params.Contains(fnMatchCase) ? S : AnsiUpperCase(S);
  ExportNotification(esExportStart, -1);
  TPoint R = DoFind(Start, Params, false);
  ExportNotification(R.x == -1 && R.y == -1 ? esExportDone : esExportFail, -1);
  return R;
}

TPoint VIduZozezuVodu::FindWide(TPoint Start, const WideString& S, TFindParams Params) {
  // The wide search sends no export notifications.
  FFindWideText = Params.Contains(fnMatchCase) ? S : WideUpperCase(S);
  return DoFind(Start, Params, true);
}

TPoint VIduZozezuVodu::FindFirst(const AnsiString& S, TFindParams Params) {
  FLastHit = Find(TPoint(-1, -1), S, Params);
  return FLastHit;
}

TPoint VIduZozezuVodu::FindNext() {
  // Continues after the last hit with the stored text and options.
  FLastHit = Find(FLastHit, FFindText, FFindParams);
  return FLastHit;
}

// Walks the hits from the area's start and rewrites every occurrence in each hit cell with
// StringReplace. The count is of cells changed, not of occurrences. Each search starts after the
// previous hit, so the walk ends at the area's end.
int VIduZozezuVodu::Replace(const AnsiString& FindText, const AnsiString& ReplaceText, TFindParams Params) {
  const bool Real = Params.Contains(fnIncludeHiddenRows);
  const TReplaceFlags Flags = rfReplaceAll | (Params.Contains(fnMatchCase) ? 0 : rfIgnoreCase);
  int Changed = 0;
  TPoint Hit = Find(TPoint(-1, -1), FindText, Params);
  while (Hit.x != -1 || Hit.y != -1) {
    const int C = Params.Contains(fnIncludeHiddenColumns) ? Hit.x : RemapCol(Hit.x);
    const AnsiString Old = Real ? GetCellsEx(C, Hit.y) : GetCellEx(C, Hit.y);
    const AnsiString New = StringReplace(Old, FindText, ReplaceText, Flags);
    // A cell whose text comes out unchanged is neither written nor counted.
    if (New != Old) {
      if (Real)
        SetCellsEx(C, Hit.y, New);
      else
        SetCellEx(C, Hit.y, New);
      if (FShowModified->Enabled) SetRowModified(Hit.y, true);
      ++Changed;
    }
    Hit = Find(Hit, FindText, Params);
  }
  return Changed;
}

int VIduZozezuVodu::Search(const AnsiString& Text) {
  // A grid of one row or none leaves no body row to search.
  if (GetRowCount() <= 1) return -1;
  // The first normal column as shown: a hidden one is not what the user types against.
  int Col = RemapCol(GetFixedCols());
  // When sorting is shown, the sort column is searched instead: the single sort column, or else
  // the first of the sort indexes.
  if (FSortSettings->GetShow()) {
    if (!FSortSettings->IndexShow)
      Col = FSortSettings->Column;
    else if (FSortIndexes->GetCount() > 0)
      Col = FSortIndexes->GetSortColumns(0);
  }
  if (Col == -1) return -1;
  // Text is measured in UTF-8 characters and turned into a byte length per cell, so a multi-byte
  // character is not cut. Example: "AB" against "abc" compares "AB" with "AB" and hits.
  const std::size_t Len = Utf8CharCount(Text);
  for (int r = GetFixedRows(); r < GetRowCount(); ++r) {
    const AnsiString Cell = GetStrippedCell(Col, r);
    // Only the cell is upper-cased; Text is compared as given.
    if (AnsiUpperCase(Cell.substr(0, Utf8ByteOffset(Cell, Len))) == Text) return r;
  }
  return -1;
}

bool VIduZozezuVodu::IsCell(const AnsiString& Text, int& ACol, int& ARow) {
  // Scans all cells row by row, fixed ones included. ACol and ARow change only on a hit.
  for (int r = 0; r < GetRowCount(); ++r)
    for (int c = 0; c < GetColCount(); ++c)
      if (GetGridCell(c, r) == Text) {
        ACol = c;
        ARow = r;
        return true;
      }
  return false;
}

// ---- the search footer ---------------------------------------------------------------------

TFindParams VIduZozezuVodu::FooterParams() {
  // Every footer search moves the cursor to its hit.
  TFindParams P{fnAutoGoto};
  if (FSearchPanel->GetHighlightButton()->GetDown()) P << fnIgnoreHTMLTags;
  if (FSearchPanel->GetMatchCase()->GetChecked()) P << fnMatchCase;
  if (FSearchFooter->SearchActiveColumnOnly) P << fnFindInCurrentCol;
  if (FSearchFooter->SearchMatchStart) P << fnMatchStart;
  // A chosen column that lies inside the grid holds the search to that column through
  // FPresetSearchCol.
  if (FSearchFooter->SearchColumn >= 0 && FSearchFooter->SearchColumn < GetColCount()) {
    FPresetSearchCol = FSearchFooter->SearchColumn;
    P << fnFindInPresetCol;
  }
  return P;
}

void VIduZozezuVodu::KeepHitAboveFooter() {
  // When the cursor sits on the last two visible rows and not all rows fit, the view scrolls down
  // by two, kept between the fixed rows and the last full page. Example: top row 1, 10 visible
  // rows, cursor on row 10 (more than 9) and 50 rows give top row 3.
  const int VR = GetVisibleRowCount();
  if (GetRow() > GetTopRow() + VR - 2 && VR + GetFixedRows() < GetRowCount())
    SetTopRow(std::min(GetTopRow() + 2, std::max(GetFixedRows(), GetRowCount() - VR)));
}

void VIduZozezuVodu::SearchEditChange(TObject* Sender) {
  TRetEdit* Edit = FSearchPanel->GetEdit();
  const AnsiString Text = Edit->GetText();
  bool DefaultSearch = true;
  if (OnSearchEditChange) OnSearchEditChange(Sender, Text, DefaultSearch);
  // The handler can stop the default search by clearing DefaultSearch.
  if (!DefaultSearch || !FSearchFooter->AutoSearch) return;
  TFindParams P = FooterParams();
  if (FSearchFooter->SearchFixedCells) P << fnIncludeFixed;
  if (FSearchFooter->SearchDirection == sdLeftRight) P << fnDirectionLeftRight;
  if (Text.empty()) {
    Edit->SetColor(clWindow);
    UnHilightInGrid(false);
  } else {
    // Each change of the edit searches afresh from the area's start.
    FLastHit = Find(TPoint(-1, -1), Text, P);
    DoSearchFooterAction(Text, FLastHit.x, FLastHit.y, saFindFirst);
    if (FLastHit.x == -1 && FLastHit.y == -1) {
      // A miss turns the edit red; any hit or an empty text turns it back.
      Edit->SetColor(clRed);
      UnHilightInGrid(false);
    } else {
      Edit->SetColor(clWindow);
      ScrollInView(FLastHit.x, FLastHit.y);
      UnHilightInGrid(false);
      if (FSearchPanel->GetHighlightButton()->GetDown()) HilightInGrid(false, false, Text);
    }
  }
  KeepHitAboveFooter();
}

void VIduZozezuVodu::FooterFindStep(bool Backward) {
  const AnsiString Text = FSearchPanel->GetEdit()->GetText();
  // Without automatic search, a changed text starts over from the area's first cell instead of
  // continuing after the old hit.
  if (!FSearchFooter->AutoSearch && Text != FSearchFooter->LastSearch) {
    FLastHit = TPoint(-1, -1);
    FSearchFooter->LastSearch = Text;
  }
  TFindParams P = FooterParams();
  if (Backward) P << fnBackward;
  FLastHit = Find(FLastHit, Text, P);
  const bool Hit = FLastHit.x != -1 || FLastHit.y != -1;
  if (Backward) KeepHitAboveFooter();
  if (Hit) ScrollInView(FLastHit.x, FLastHit.y);
  if (!Backward) KeepHitAboveFooter();
  DoSearchFooterAction(Text, FLastHit.x, FLastHit.y, Backward ? saFindPrevious : saFindNext);
  FSearchPanel->Invalidate();
}

void VIduZozezuVodu::SearchForward(TObject*) { FooterFindStep(false); }

void VIduZozezuVodu::SearchBackward(TObject*) { FooterFindStep(true); }

void VIduZozezuVodu::SearchHighLight(TObject*) {
  if (FSearchPanel->GetHighlightButton()->GetDown())
    HilightInGrid(false, false, FSearchPanel->GetEdit()->GetText());
  else
    UnHilightInGrid(false);
}

void VIduZozezuVodu::SearchExit(TObject* Sender) {
  if (OnSearchFooterClose) OnSearchFooterClose(Sender);
  FSearchFooter->SetVisible(false);
}
