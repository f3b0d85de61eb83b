// The grid as a drop target: where a drag over it would land, scrolling
// while dragging, and what dropped text, rich text, URLs, files and
// columns do to the grid.
#include <algorithm>
#include <cctype>

#include "grid/griddragdrop.h"
#include "grid/viduzozezuvodu.h"

// Text, rich-text and URL drops go to a grid method and the drop is refused when that method
// stores nothing; file and column drops are only forwarded. While a drag hovers, OleDragMouseMove
// turns the screen point into a cell through OleCellAt. Near the top or bottom it scrolls a row on
// each call, and near the sides a column when TickCount is even. It then shows arrow windows where
// the drop would land. OleDropText can insert rows before pasting, and selects the pasted block.
// When the grid is dragging its own cells, it records that block in FOleSelfDrop and shifts
// FDraggedBlock, so the later move end clears only source cells.
void TGridDropTarget::DropText(TPoint Pt, const AnsiString& Text) {
  if (!FGrid->OleDropText(Pt, Text)) RefuseDrop();
}
void TGridDropTarget::DropCol(TPoint Pt, int Col) { FGrid->OleDropCol(Pt, Col); }
void TGridDropTarget::DropRTF(TPoint Pt, const AnsiString& RTF) {
  if (!FGrid->OleDropCell(Pt, RTF, false)) RefuseDrop();
}
void TGridDropTarget::DropFiles(TPoint Pt, TStrings* Files) { FGrid->OleDropFiles(Pt, Files); }
void TGridDropTarget::DropURL(TPoint Pt, const AnsiString& URL) {
  if (!FGrid->OleDropCell(Pt, URL, true)) RefuseDrop();
}
void TGridDropTarget::DragMouseMove(TPoint Pt, bool& Allow, TDropFormats Formats) {
  FGrid->OleDragMouseMove(Pt, Allow, Formats);
}
void TGridDropTarget::DragMouseLeave() { FGrid->OleHideArrows(true, true, true); }

// Both results are -1 when the grid has no window handle or the point lies outside the client
// area; otherwise MouseToCell decides.
void VIduZozezuVodu::OleCellAt(TPoint Screen, int& ACol, int& ARow) {
  ACol = ARow = -1;
  if (!HandleAllocated()) return;
  TPoint p = ScreenToClient(Screen);
  if (p.x < 0 || p.y < 0 || p.x >= GetClientWidth() || p.y >= GetClientHeight()) return;
  MouseToCell(p.x, p.y, ACol, ARow);
}

// The visible row and column counts are recomputed only when the top row, left column, client
// size, row count or column count changes, as each drag scroll does.
void VIduZozezuVodu::OleVisibleCounts(int& Rows, int& Cols) {
  int key[6] = {GetTopRow(), GetLeftCol(), GetClientWidth(), GetClientHeight(), GetRowCount(), GetColCount()};
  if (!std::equal(key, key + 6, FOleVisKey)) {
    std::copy(key, key + 6, FOleVisKey);
    FOleVisRows = GetVisibleRowCount();
    FOleVisCols = GetVisibleColCount();
  }
  Rows = FOleVisRows;
  Cols = FOleVisCols;
}

void VIduZozezuVodu::OleDragMouseMove(TPoint Pt, bool& Allow, TDropFormats Formats) {
  // False when the data holds nothing the grid takes: no cell may show an
  // arrow for it.
  const bool taken = Allow;
  int col, row;
  OleCellAt(Pt, col, row);
  // Client coordinates are needed for the top-edge test below, which uses an 8-pixel band when
  // there are no fixed rows.
  TPoint client = HandleAllocated() ? ScreenToClient(Pt) : Pt;
  bool valid = col >= 0 && row >= 0;
  Allow = valid;
  bool column = (Formats & DropFormatBit(dfCol)) != 0;
  int fixedRows = GetFixedRows(), fixedCols = GetFixedCols();
  if (Allow && !column) {
    int visRows, visCols;
    OleVisibleCounts(visRows, visCols);
    // Example: with one fixed row and TopRow 5, pointing into row 0 scrolls to 4. Pointing at row
    // TopRow + visRows, just past the visible ones, scrolls down one row per call.
    if ((row == 0 && GetTopRow() > fixedRows) || (client.y < 8 && fixedRows == 0 && GetTopRow() > 0))
      SetTopRow(GetTopRow() - 1);
    else if (row == GetTopRow() + visRows && row < GetRowCount())
      SetTopRow(GetTopRow() + 1);
    // Sideways at most once per tick of the grid's timer.
    if (TickCount % 2 == 0) {
      // Making TickCount odd blocks further sideways scrolling until it is even again.
      ++TickCount;
      if (col == 0 && GetLeftCol() > fixedCols)
        SetLeftCol(GetLeftCol() - 1);
      else if (col == GetLeftCol() + visCols && col < GetColCount())
        SetLeftCol(GetLeftCol() + 1);
    }
  }
  // Column data may land only on a fixed row at or right of the fixed columns. Other data is
  // refused over fixed rows, except in a grid that holds only its always-shown header row.
  if (!taken) {
    Allow = false;
  } else if (!column) {
    if (row >= 0 && row < fixedRows && !(GetRowCount() == 1 && GetFixedRowAlways())) Allow = false;
  } else if (!(row >= 0 && row < fixedRows && col >= fixedCols)) {
    Allow = false;
  }
  // The handler may change the answer, but a point outside every cell stays refused, because valid
  // is applied again afterwards.
  if (OnOleDragOver) OnOleDragOver(this, row, col, Allow);
  Allow = Allow && valid;
  if (!Allow) {
    OleHideArrows(true, true, true);
    return;
  }
  // A down arrow above the header cell and an up arrow below it bracket the place a column would
  // go.
  if (column) {
    TRect r = CellRect(col, row);
    TPoint tl = ClientToScreen(TPoint(r.left, r.top));
    TArrowWindow* down = GetOleArrow(arrDown);
    down->SetBounds(tl.x, tl.y - 8, down->GetWidth(), down->GetHeight());
    down->SetVisible(true);
    TArrowWindow* up = GetOleArrow(arrUp);
    up->SetBounds(tl.x, tl.y + r.Height(), up->GetWidth(), up->GetHeight());
    up->SetVisible(true);
    return;
  }
  // Text lands one row below an always-shown header row 0. With OleEntireRows the arrow sits at
  // the first non-fixed column, and the row is clamped to the last row for CellRect.
  int targetRow = (row == 0 && GetFixedRowAlways()) ? row + 1 : row;
  int targetCol = GetDragDropSettings()->OleEntireRows ? fixedCols : col;
  TRect r = CellRect(targetCol, std::min(targetRow, GetRowCount() - 1));
  TPoint tl = ClientToScreen(TPoint(r.left, r.top));
  TArrowWindow* left = GetOleArrow(arrLeft);
  left->SetBounds(tl.x - 10, tl.y, left->GetWidth(), left->GetHeight());
  left->SetVisible(true);
}

// Returns true only when text was pasted: false off the grid, when OnOleDrop refuses, or when no
// row exists to write to.
bool VIduZozezuVodu::OleDropText(TPoint Pt, const AnsiString& Text) {
  TDragDropSettings* s = GetDragDropSettings();
  int col, row;
  OleCellAt(Pt, col, row);
  bool allow = true;
  TPoint size = PasteSize(Text);
  // Under row select the pointed column is ignored: the paste starts at 0 with OleEntireRows, else
  // at the first non-fixed column.
  if (GetOptions() & goRowSelect) col = s->OleEntireRows ? 0 : GetFixedCols();
  if (OnOleDrop) OnOleDrop(this, row, col, Text, allow);
  TGridRect dropped{col, row, col, row};
  if (allow && col >= 0 && row >= 0) {
    // Rows inserted above the grid's own dragged block push it down (the
    // selected rows go down with their rows in InsertRows), so that a move
    // removes or clears the rows where they went, never the pasted ones.
    if (s->OleInsertRows && FOleDragging && row <= FDraggedBlock.Top) {
      // Example: with size.y 2, three rows are inserted at row 4, so a dragged block on rows
      // 10..12 becomes 13..15.
      FDraggedBlock.Top += size.y + 1;
      FDraggedBlock.Bottom += size.y + 1;
    }
    if (row == 0 && GetFixedRowAlways() && GetRowCount() == 1) {
      row = 1;
      // A grid of its header alone gets the row the text goes to, as a
      // paste grows it (an insertion below makes the row itself).
      if (!s->OleInsertRows && GetNavigation()->AllowClipboardRowGrow) SetRowCountEx(2);
    }
    if (s->OleInsertRows) {
      int top = GetTopRow();
      // The top row moves down by one when it is past the fixed rows, so the view follows the
      // insertion, clamped to the last row.
      InsertRows(row, size.y + 1);
      SetTopRow(std::min(top > GetFixedRows() ? top + 1 : top, GetRowCount() - 1));
    }
    if (row >= GetRowCount()) {
      // No row to write to: the drop takes nothing, so a move keeps its source.
      allow = false;
    } else {
      int cols = 0, rows = 0;
      PasteText(col, row, Text, cols, rows);
      // Example: col 2 and size.x 3 give right 4. Under row select with one fixed column, col 1
      // gives 1 + 3 - 1 = 3. The bottom is row + size.y, clamped to the grid.
      col = std::max(col, GetFixedCols());
      int right = (GetOptions() & goRowSelect) ? col + size.x - GetFixedCols() : col + size.x - 1;
      dropped = TGridRect{col, row, std::min(right, GetColCount() - 1), std::min(row + size.y, GetRowCount() - 1)};
      SetSelection(dropped);
      // With the pasted rectangle recorded, OleMoveEnd leaves these cells alone when the same drag
      // ends as a move.
      if (FOleDragging) {
        FOleSelfDropped = true;
        FOleSelfDrop = dropped;
      }
    }
  }
  OleHideArrows(true, false, true);
  if (FOleColumnButton) FOleColumnButton->SetVisible(false);
  // When nothing was pasted, OnOleDropped still fires, with the single cell under the point.
  if (OnOleDropped) OnOleDropped(this, dropped);
  return allow && col >= 0 && row >= 0;
}

// The whole RTF or URL text goes into one cell, stored at its real column through RemapCol. The
// URL flag chooses OnOleDropURL over OnOleDrop as the veto.
bool VIduZozezuVodu::OleDropCell(TPoint Pt, const AnsiString& Text, bool URL) {
  int col, row;
  OleCellAt(Pt, col, row);
  bool allow = true;
  if (URL) {
    if (OnOleDropURL) OnOleDropURL(this, row, col, Text, allow);
  } else if (OnOleDrop) {
    OnOleDrop(this, row, col, Text, allow);
  }
  bool stored = allow && col >= 0 && row >= 0;
  if (stored) SetCellEx(RemapCol(col), row, Text);
  OleHideArrows(true, false, true);
  return stored;
}

// Only a single dropped file is handled. OnOleDropFile sees the cell under the point, then
// OnOleDrop is asked again with -1,-1 before a name containing .CSV or .XLS, in any case, loads
// into the grid.
void VIduZozezuVodu::OleDropFiles(TPoint Pt, TStrings* Files) {
  if (Files->GetCount() == 1) {
    AnsiString name = Files->Strings(0);
    bool allow = true;
    if (OnOleDropFile) {
      int col, row;
      OleCellAt(Pt, col, row);
      OnOleDropFile(this, row, col, name, allow);
    }
    AnsiString upper = name;
    for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    if (allow && upper.find(".CSV") != std::string::npos) {
      if (OnOleDrop) OnOleDrop(this, -1, -1, name, allow);
      if (allow) LoadFromCSV(name);
    }
    if (allow && upper.find(".XLS") != std::string::npos) {
      if (OnOleDrop) OnOleDrop(this, -1, -1, name, allow);
      if (allow) LoadFromXLS(name);
    }
  }
  OleHideArrows(true, false, true);
}

// Only the down and up arrows are hidden; the grid changes nothing itself, and moving the column
// is left to OnOleDropCol.
void VIduZozezuVodu::OleDropCol(TPoint Pt, int Column) {
  int col, row;
  OleCellAt(Pt, col, row);
  OleHideArrows(true, true, false);
  if (FOleColumnButton) FOleColumnButton->SetVisible(false);
  if (OnOleDropCol) OnOleDropCol(this, row, col, Column);
}
