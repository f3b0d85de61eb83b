// What is selected and its text, the disjunct cell list, and the rich text
// conversions of cell texts.
#include <algorithm>
#include <cstdlib>

#include "grid/radoriz.h"
#include "grid/viduzozezuvodu.h"
#include "platform/comctrls/comctrls_richedit.h"
#include "platform/rtl/classes_streams.h"

namespace {

// Only the low 16 bits of each coordinate are kept, the column in the low half and the row in the
// high half; column 3, row 5 packs to 0x00050003.
std::uint32_t PackCell(int ACol, int ARow) {
  return (static_cast<std::uint32_t>(ACol) & 0xFFFFu) | ((static_cast<std::uint32_t>(ARow) & 0xFFFFu) << 16);
}

// Inclusive at both ends and indifferent to the order of A and B, so a rectangle dragged up or
// left tests the same as one dragged down or right.
bool Within(int V, int A, int B) { return V >= std::min(A, B) && V <= std::max(A, B); }

}  // namespace

// Fixed rows and columns never count as selected. The disjunct row flags, then the disjunct column
// flags, take precedence over the rectangle.
bool VIduZozezuVodu::IsSelected(int ACol, int ARow) {
  if (ARow < GetFixedRows() || ACol < GetFixedCols()) return false;
  if (FMouseActions->GetDisjunctRowSelect()) return RowFlagAt(ARow);
  if (FMouseActions->GetDisjunctColSelect()) return GetColSelect(ACol);
  TGridRect S = GetSelectionEx();
  return Within(ACol, S.Left, S.Right) && Within(ARow, S.Top, S.Bottom);
}

// One hidden rich edit is created on first use and reused by later calls. The stream is rewound to
// 0 after writing so the load reads the RTF from its start.
AnsiString VIduZozezuVodu::RichPlainText(const AnsiString& Rtf) {
  if (!FTextRichEdit) FTextRichEdit = std::make_shared<TRichEdit>(nullptr);
  TMemoryStream M;
  M.Write(Rtf.data(), static_cast<int>(Rtf.size()));
  M.SetPosition(0);
  FTextRichEdit->GetLines()->LoadFromStream(&M);
  return FTextRichEdit->GetDocument()->GetText();
}

TPoint VIduZozezuVodu::SelectedTextCols(const TGridRect& S) const {
  // With row select and OleEntireRows the range covers every column from 0, fixed ones included;
  // otherwise it is the rectangle's columns in ascending order, as x (left) and y (right).
  if ((GetOptions() & goRowSelect) && FDragDropSettings->OleEntireRows) return TPoint(0, GetColCount() - 1);
  return TPoint(std::min(S.Left, S.Right), std::max(S.Left, S.Right));
}

// Cells are joined by tabs and rows by CR LF. Each cell text is converted from wide text, turned
// into plain text when it contains "{\" anywhere, and has its line feeds rewritten as CSV when
// CopyLineFeedsAsCSV is on and it spans more than one line.
AnsiString VIduZozezuVodu::SelectedText() {
  const TGridRect S = GetSelectionEx();
  const TPoint Cols = SelectedTextCols(S);
  const int L = Cols.x, R = Cols.y;
  AnsiString Out;
  AnsiString T;
  auto AppendRow = [&](int Row) {
    for (int C = L; C <= R; ++C) {
      // A wide text goes out decoded, as the clipboard copy gives it: a drop
      // reads the text up to its first zero byte.
      T = WideCellToAnsi(GetCellEx(RemapCol(C), Row));
      if (T.find("{\\") != AnsiString::npos) T = RichPlainText(T);
      if (CopyLineFeedsAsCSV && LinesInText(T, FMultilinecells) > 1) LineFeedsToCSV(T);
      Out += T;
      if (C != R) Out += '\t';
    }
  };
  if (FMouseActions->GetDisjunctRowSelect()) {
    // CR LF between the selected rows only, wherever the rectangle ends.
    bool First = true;
    for (int I = GetFixedRows(); I < GetRowCount(); ++I) {
      if (!RowFlagAt(I)) continue;
      if (!First) Out += "\r\n";
      First = false;
      AppendRow(I);
    }
    return Out;
  }
  int Top = std::min(S.Top, S.Bottom), Bottom = std::max(S.Top, S.Bottom);
  // After a first row of 100 characters, including its CR LF, over 10 rows, room for 100 * 10 * 9
  // / 8 = 1125 characters is reserved once.
  for (int I = Top; I <= Bottom; ++I) {
    AppendRow(I);
    if (I != Bottom) Out += "\r\n";
    // The first row tells roughly how long the whole text gets.
    if (I == Top) Out.reserve(Out.size() * static_cast<std::size_t>(Bottom - Top + 1) * 9 / 8);
  }
  return Out;
}

// ---- the disjunct cell list ----------------------------------------------------------------------

bool VIduZozezuVodu::AddSelectedCell(int ACol, int ARow) {
  std::uint32_t P = PackCell(ACol, ARow);
  // The set rejects a duplicate before the list is touched; the list keeps insertion order for
  // access by index.
  if (!FSelectedCellSet.insert(P).second) return false;
  FSelectedCells->Add(static_cast<int>(P));
  return true;
}

int VIduZozezuVodu::GetSelectedCellsCount() {
  // Outside disjunct cell mode the list is rebuilt from the current selection; inside it, the
  // rectangle's cells are added to those already listed. A single-cell selection adds the current
  // cell rather than the rectangle's corner.
  if (!FMouseActions->GetDisjunctCellSelect()) {
    FSelectedCells->Clear();
    FSelectedCellSet.clear();
  }
  TGridRect S = GetSelectionEx();
  if (S.Left == S.Right && S.Top == S.Bottom) {
    AddSelectedCell(GetCol(), GetRow());
  } else {
    int L = std::min(S.Left, S.Right), R = std::max(S.Left, S.Right);
    int T = std::min(S.Top, S.Bottom), B = std::max(S.Top, S.Bottom);
    for (int Row = T; Row <= B; ++Row)
      for (int C = L; C <= R; ++C) AddSelectedCell(C, Row);
  }
  return FSelectedCells->GetCount();
}

TGridCoord VIduZozezuVodu::GetSelectedCell(int AIndex) {
  // Reverses PackCell: X from the low 16 bits, Y from the high 16.
  auto P = static_cast<std::uint32_t>(FSelectedCells->GetInteger(AIndex));
  return TGridCoord{static_cast<int>(P & 0xFFFFu), static_cast<int>(P >> 16)};
}

bool VIduZozezuVodu::GetSelectedCells(int ACol, int ARow) {
  if (FMouseActions->GetDisjunctCellSelect()) return FSelectedCellSet.count(PackCell(ACol, ARow)) != 0;
  TGridRect S = GetSelectionEx();
  return Within(ACol, S.Left, S.Right) && Within(ARow, S.Top, S.Bottom);
}

void VIduZozezuVodu::SetSelectedCells(int ACol, int ARow, bool Value) {
  std::uint32_t P = PackCell(ACol, ARow);
  // Nothing is repainted unless the cell's state actually changes. On removal, the list is scanned
  // from its end and only the first match is deleted; the set keeps the list free of duplicates.
  if (Value) {
    if (!AddSelectedCell(ACol, ARow)) return;
  } else {
    if (FSelectedCellSet.erase(P) == 0) return;
    for (int I = FSelectedCells->GetCount() - 1; I >= 0; --I)
      if (static_cast<std::uint32_t>(FSelectedCells->GetInteger(I)) == P) {
        FSelectedCells->Delete(I);
        break;
      }
  }
  RepaintCell(ACol, ARow);
}

void VIduZozezuVodu::EmptySelectedCellList() {
  FSelectedCells->Clear();
  FSelectedCellSet.clear();
}

void VIduZozezuVodu::RepaintSelectedCellList() {
  for (int I = 0; I < FSelectedCells->GetCount(); ++I) {
    const TGridCoord C = GetSelectedCell(I);
    RepaintCell(C.X, C.Y);
  }
}

void VIduZozezuVodu::ListDisjunctCell(TPoint B, TShiftState Shift, TPoint Shown) {
  // Without Shift, Ctrl toggles cell B, and a plain click repaints the listed cells while they are
  // still listed, then empties the list and lists B alone. A rectangle then adds every cell except
  // B, so a B toggled off by Ctrl stays off.
  if (!(Shift & ssShift)) {
    if (Shift & ssCtrl) {
      SetSelectedCells(B.x, B.y, !GetSelectedCells(B.x, B.y));
    } else {
      RepaintSelectedCellList();
      EmptySelectedCellList();
      SetSelectedCells(B.x, B.y, true);
    }
  }
  const TGridRect S = GetSelection();
  if (S.Left != S.Right || S.Top != S.Bottom) {
    for (int R = std::min(S.Top, S.Bottom); R <= std::max(S.Top, S.Bottom); ++R)
      for (int C = std::min(S.Left, S.Right); C <= std::max(S.Left, S.Right); ++C)
        if (C != B.x || R != B.y) SetSelectedCells(C, R, true);
    RepaintSelectedCellList();
  }
  RepaintCell(Shown.x, Shown.y);
}

void VIduZozezuVodu::ClearSelectedCells() {
  // The selection collapses to the first normal cell before the list empties; the whole grid is
  // then invalidated.
  SetSelectionEx(TGridRect{GetFixedCols(), GetFixedRows(), GetFixedCols(), GetFixedRows()});
  FSelectedCells->Clear();
  FSelectedCellSet.clear();
  Invalidate();
}

// ---- counts ------------------------------------------------------------------------------------------

int VIduZozezuVodu::GetSelectedColCount() {
  if (FMouseActions->GetDisjunctColSelect()) return GetColSelectCount();
  TGridRect S = GetSelectionEx();
  const int L = RemapCol(S.Left), R = RemapCol(S.Right);
  // Merged cells widen the count. Left = Right = 2 with a span of 2 at the left gives 2 + 2 > 2,
  // so 3; Left = 1, Right = 3 with a span of 1 at the right gives 2 + 1 + 1 = 4.
  if (IsMergedCell(L, S.Top)) {
    int SX = ShownSpanX(S.Left, S.Top);
    return S.Left + SX > S.Right ? SX + 1 : std::abs(S.Left - S.Right) + 1;
  }
  if (IsMergedCell(R, S.Top)) return std::abs(S.Left - S.Right) + ShownSpanX(S.Right, S.Top) + 1;
  return std::abs(S.Left - S.Right) + 1;
}

int VIduZozezuVodu::GetSelectedRowCount() {
  if (FMouseActions->GetDisjunctRowSelect()) return SelectedRows()->GetCount();
  TGridRect S = GetSelectionEx();
  const int L = RemapCol(S.Left);
  // As for columns, using the vertical span of the remapped left column at the top or bottom row.
  if (IsMergedCell(L, S.Top)) {
    int SY = ShownSpan(L, S.Top).y;
    return S.Top + SY > S.Bottom ? SY + 1 : std::abs(S.Top - S.Bottom) + 1;
  }
  if (IsMergedCell(L, S.Bottom)) return std::abs(S.Top - S.Bottom) + ShownSpan(L, S.Bottom).y + 1;
  return std::abs(S.Top - S.Bottom) + 1;
}

int VIduZozezuVodu::GetSelectedRow(int AIndex) {
  if (FMouseActions->GetDisjunctRowSelect())
    return AIndex >= 0 && AIndex < SelectedRows()->GetCount() ? FSelectedRows->GetInteger(AIndex) : -1;
  // In rectangle mode an index past the last row gives -1; row Top + AIndex otherwise.
  TGridRect S = GetSelectionEx();
  int R = std::min(S.Top, S.Bottom) + AIndex;
  return R > std::max(S.Top, S.Bottom) ? -1 : R;
}

// ---- repaints, cursor, rows --------------------------------------------------------------------------

void VIduZozezuVodu::InvalidateGridRect(const TGridRect& R) {
  if (!HandleAllocated()) return;
  // The union of the two corner cells' rectangles is invalidated without erasing its background;
  // nothing happens before the window handle exists.
  TRect A = CellRect(R.Left, R.Top), B = CellRect(R.Right, R.Bottom), U;
  UnionRect(&U, &A, &B);
  InvalidateRect(Handle(), &U, FALSE);
}

void VIduZozezuVodu::SetCursorEx(TCursor Value) {
  SetCursor(Value);
  FCursorEx = Value;
}

void VIduZozezuVodu::QueryAddRow(bool& CanAdd) {
  // Without a handler, CanAdd keeps the value the caller passed in.
  if (OnCanAddRow) OnCanAddRow(this, CanAdd);
}

void VIduZozezuVodu::QueryInsertRow(int ARow, bool& CanInsert) {
  if (OnCanInsertRow) OnCanInsertRow(this, ARow, CanInsert);
}

// ---- rich text ------------------------------------------------------------------------------------------

AnsiString VIduZozezuVodu::RichToString(TRichEdit* ARichEdit) {
  TMemoryStream M;
  ARichEdit->GetLines()->SaveToStream(&M);
  // An empty save gives an empty string; otherwise every saved byte is copied as it stands.
  if (M.GetSize() == 0) return AnsiString();
  return AnsiString(static_cast<const char*>(M.Memory()), static_cast<std::size_t>(M.GetSize()));
}

void VIduZozezuVodu::RichToCell(int ACol, int ARow, TRichEdit* ARichEdit) { SetCellEx(ACol, ARow, RichToString(ARichEdit)); }
