// What the grid adds to the platform control's mouse notifications: editing
// and the drop-down of fixed cells on a press, the filter list and disjunct
// cells on a release, and everything that follows the pointer: hover,
// dragging selections over the fixed area, sizing zones and events, the
// visuals of moving a column or row, the drag start and the pointer modes.
#include <algorithm>
#include <cstdlib>

#include "grid/arrowwindow.h"
#include "grid/droplist.h"
#include "grid/headerbuttonlook.h"
#include "grid/htmlhint.h"
#include "grid/popupbutton.h"
#include "grid/radoriz.h"
#include "grid/viduzozezuvodu.h"
#include "platform/comctrls/extctrls.h"
#include "platform/comctrls/menus.h"
#include "platform/forms/forms.h"

namespace {

// Compares all four edges of two cell rectangles. The handlers use it to fire SelectionChanged
// only when a press, release or move really changed the selection.
bool SameRect(const TGridRect& A, const TGridRect& B) {
  return A.Left == B.Left && A.Top == B.Top && A.Right == B.Right && A.Bottom == B.Bottom;
}

// Builds a cell rectangle from two corners given in any order, so an anchor below or right of the
// pointer still gives Left<=Right and Top<=Bottom; e.g. Cells(5, 9, 2, 3) gives Left 2, Top 3,
// Right 5, Bottom 9.
TGridRect Cells(int Left, int Top, int Right, int Bottom) {
  TGridRect R;
  R.Left = std::min(Left, Right);
  R.Right = std::max(Left, Right);
  R.Top = std::min(Top, Bottom);
  R.Bottom = std::max(Top, Bottom);
  return R;
}

}  // namespace

// ---- press and release ----------------------------------------------------------------------

void VIduZozezuVodu::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
  // Negative coordinates from MouseCoord mean the point is over no cell; Valid holds that for the
  // rest of the handler.
  const TGridCoord C = MouseCoord(X, Y);
  const bool Valid = C.X >= 0 && C.Y >= 0;
  // In range-select-and-edit mode, a left press on the current cell turns editing on. A shifted
  // press elsewhere turns it off, so the base grid extends a range instead of moving the editor.
  // None of this applies when editing is limited to double clicks.
  if (FMouseActions->RangeSelectAndEdit && Button == mbLeft && !FMouseActions->GetEditOnDblClickOnly()) {
    const bool Editing = (GetOptions() & goEditing) != 0;
    // Editing is switched on only for the cell that is already current and editable, checked
    // through its remapped column. The base handler then runs, the inplace editor is shown at
    // once, and the rest of the handler is skipped.
    if (Valid && C.X == GetCol() && C.Y == GetRow() && !Editing && IsEditable(RemapCol(C.X), C.Y)) {
      SetOptions(GetOptions() | goEditing);
      TBaseGrid::MouseDown(Button, Shift, X, Y);
      ShowInplaceEdit();
      return;
    }
    if (!(C.X == GetCol() && C.Y == GetRow()) && Editing && (Shift & ssShift)) {
      SetOptions(GetOptions() & ~static_cast<TGridOptions>(goEditing));
      TBaseGrid::MouseDown(Button, Shift, X, Y);
      return;
    }
  }
  // InMouseDown is raised only around the base handler. The catch clears it before rethrowing, so
  // an exception never leaves it set.
  InMouseDown = true;
  try {
    TBaseGrid::MouseDown(Button, Shift, X, Y);
  } catch (...) {
    InMouseDown = false;
    throw;
  }
  InMouseDown = false;
  // Everything below needs a real cell inside the current column and row counts.
  if (!Valid || C.X >= GetColCount() || C.Y >= GetRowCount()) return;
  const TRect CR = CellRect(C.X, C.Y);
  // A press in the rightmost 16 pixels of a hovered fixed cell counts as a press on its drop-down
  // button, but only when the look shows such buttons; e.g. with CR.right 200, X must exceed 184.
  if (X > CR.right - 16 && HoverFixedCell(C.X, C.Y) && FControlLook->FixedDropDownButton) {
    FixedDropDownPressed = true;
    FFixedHover.OnDropDown = true;
    bool Keep = false;
    // The press is consumed here only when a menu or a handler exists. Otherwise it goes on to the
    // repaint and to fixed-cell editing.
    if (FFixedDropDownMenu || OnFixedDropDownClick) {
      FixedHighlightKept = true;
      TPopupMenu* Menu = FFixedDropDownMenu;
      // The menu's tag carries the display column, so its items can tell which header opened it.
      if (Menu) Menu->SetTag(C.X);
      if (OnFixedDropDownClick) OnFixedDropDownClick(this, C.X, C.Y, Menu, Keep);
      if (Menu) {
        // The menu takes the release: the header is no longer held.
        LeftButtonDown = FFixedHover.Pressed = false;
        // The hover cell is pinned to this header and repainted before the popup. After TrackPopup
        // returns it is reset to -1,-1 and repainted again. The popup opens under the drop-down
        // button, at the cell's bottom edge.
        FFixedHover.Cell = TPoint(C.X, C.Y);
        RepaintCell(C.X, C.Y);
        const TPoint P = ClientToScreen(TPoint(CR.right - 16, CR.bottom));
        Menu->TrackPopup(P.x, P.y);
        FFixedHover.Cell = TPoint(-1, -1);
        RepaintCell(C.X, C.Y);
      }
      // The handler's Keep decides whether the highlight stays. While FixedHighlightKept is set,
      // MouseMove stops moving the hover.
      FixedHighlightKept = Keep;
      return;
    }
  }
  // On the last fixed row with a gradient-down color, the hovered header is repainted to show it
  // pressed; MouseUp repaints the same cell on release.
  if (C.Y == GetFixedRows() - 1 && HoverFixedCell(C.X, C.Y) && FControlLook->GetFixedGradientDownFrom() != clNone)
    RepaintCell(C.X, C.Y);
  // Only cells in a fixed row or fixed column go on to fixed-cell editing.
  if (C.X >= GetFixedCols() && C.Y >= GetFixedRows()) return;
  // The inner area is the cell shrunk by 4 pixels per side; e.g. a 100x20 cell at 0,0 gives 4..95
  // by 4..15. With mouse sizing on, a left-click edit starts only there, which leaves the borders
  // free for sizing.
  TRect Inner = CR;
  InflateRect(&Inner, -4, -4);
  const bool InInner = X >= Inner.left && X < Inner.right && Y >= Inner.top && Y < Inner.bottom;
  const TGridFixedCellEdit RowsEdit = FMouseActions->FixedRowsEdit, ColsEdit = FMouseActions->FixedColsEdit;
  const bool FixedRow = C.Y < GetFixedRows(), FixedCol = C.X < GetFixedCols();
  bool Start = false;
  // The first matching branch decides: rows before columns. A fixed row checks goColSizing,
  // because its borders size columns, and a fixed column checks goRowSizing. Right clicks skip the
  // inner check.
  if (Button == mbLeft && RowsEdit == fceLeftClick && FixedRow) Start = !(GetOptions() & goColSizing) || InInner;
  else if (Button == mbLeft && ColsEdit == fceLeftClick && FixedCol) Start = !(GetOptions() & goRowSizing) || InInner;
  else if (Button == mbRight && RowsEdit == fceRightClick && FixedRow) Start = true;
  else if (Button == mbRight && ColsEdit == fceRightClick && FixedCol) Start = true;
  if (Start) StartFixedEdit(C.X, C.Y);
}

// Opens the filter list only on the filter drop-down row, over the button area, for a column with
// a filter that is not already open. Every other release hides the list and resets FDropDownCol to
// -1, so a second release on the same button closes it.
void VIduZozezuVodu::FilterDropDownMouseUp(int ACol, int ARow, int RCol, int X, int Y) {
  TDropList* List = FDropList;
  if (!List) return;
  bool Open = false;
  if (ARow == FFilterDropDownRow && ARow >= 0 && ACol >= 0 && RCol != FDropDownCol) {
    const TRect CR = CellRect(ACol, ARow);
    // The button area is the cell's top 19 pixels, between 16 and 3 pixels from its right edge;
    // e.g. with right 200 and top 40, X runs 185..196 and Y must be below 59.
    if (X > CR.right - 16 && Y < CR.top + 19 && X < CR.right - 3 && GetFilter(RCol)) Open = true;
    if (Open) {
      FDropDownCol = RCol;
      List->SetColor(FFilterDropDown->GetColor());
      List->GetFont()->Assign(FFilterDropDown->GetFont());
      List->GetItems()->Clear();
      int Widest = 0;
      TCanvas* C = Canvas();
      C->GetFont()->Assign(FFilterDropDown->GetFont());
      for (int i = 0; i < FColumnFilter->GetCount(); ++i) {
        AnsiString S = FColumnFilter->Get(i);
        // Each entry is cut at its first '=' before it is listed and measured; entries without '='
        // are listed whole.
        const std::size_t Eq = S.find('=');
        if (Eq != AnsiString::npos) S.resize(Eq);
        List->GetItems()->Add(S);
        // The text is measured on the grid's canvas with the drop-down's font assigned, so the
        // widths match the list's text.
        Widest = std::max(Widest, C->TextWidth(S));
      }
      List->SetParent(this);
      int W = FFilterDropDown->GetWidth(), H = FFilterDropDown->GetHeight();
      if (FFilterDropDown->GetAutoSize()) {
        // Auto size fits every item. Height is count times item height plus two system edges;
        // width is the widest text plus two edges and 8 pixels. E.g. 5 items of 16 with 2-pixel
        // edges give 84.
        H = List->GetItems()->GetCount() * List->GetItemHeight() + 2 * GetSystemMetrics(SM_CYEDGE);
        W = 2 * GetSystemMetrics(SM_CXEDGE) + Widest + 8;
      }
      // By default the list opens under the button at the cell's right. In column-width mode it
      // starts at the cell's left and takes the column's width.
      int Left = CR.right - 16;
      if (FFilterDropDown->GetColumnWidth()) {
        W = GetColWidths(ACol);
        Left = CR.left;
      }
      List->SetBounds(Left, CR.top + 16, W, H);
      // The first item is preselected, so keyboard choice starts on an entry.
      if (List->GetItems()->GetCount() > 0) List->SetItemIndex(0);
      List->SetVisible(true);
      if (List->CanFocus()) List->SetFocus();
    }
  }
  if (!Open) {
    if (List->GetVisible()) List->SetVisible(false);
    FDropDownCol = -1;
  }
}

void VIduZozezuVodu::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
  // At design time only the base handling and the design choice run. No filter, sizing or
  // selection logic takes part.
  if (GetComponentState() & csDesigning) {
    TBaseGrid::MouseUp(Button, Shift, X, Y);
    HandleDesignChoice(X, Y);
    return;
  }
  // The selection before the release is kept, so SelectionChanged fires only if the release
  // changed it.
  const TGridRect S0 = GetSelection();
  const TGridCoord C = MouseCoord(X, Y);
  // Filters belong to the remapped column, not to the display column the pointer is over.
  const int R = RemapCol(C.X);
  FilterDropDownMouseUp(C.X, C.Y, R, X, Y);
  // Any release ends a drop-down button press, wherever it happens.
  FixedDropDownPressed = false;
  FFixedHover.OnDropDown = false;
  const TGridState State = GetGridState();
  if ((State == gsColSizing && X > GetWidth()) || (State == gsRowSizing && Y > GetHeight())) {
    // Released outside: the sizing is dropped, and with it what the moves
    // recorded of it.
    SetGridState(gsNormal);
    // Clearing these flags and SizingCell keeps a later release or sizing event from reading the
    // dropped sizing.
    ColSizedByMouse = RowSizedByMouse = false;
    SizingCell = TSizingCell{};
    return;
  }
  const bool Valid = C.X >= 0 && C.Y >= 0;
  // In disjunct selection, a left release on a fixed cell empties the cell list unless Ctrl is
  // held. On another cell, OnSelectCell may veto, and a veto ends the release before the base
  // handler runs.
  if (FMouseActions->GetDisjunctCellSelect() && Button == mbLeft && Valid) {
    const TPoint B = DisplBaseCell(C.X, C.Y);
    if (IsFixed(B.x, B.y)) {
      if (!(Shift & ssCtrl)) {
        EmptySelectedCellList();
        Invalidate();
      }
    } else {
      bool Allow = true;
      if (OnSelectCell) OnSelectCell(this, B.x, B.y, Allow);
      if (!Allow) return;
      ListDisjunctCell(B, Shift, TPoint(C.X, C.Y));
    }
  }
  // A right release during a column move never reaches the base handler, so the move stays in its
  // state.
  if (State == gsColMoving && Button == mbRight) return;
  TBaseGrid::MouseUp(Button, Shift, X, Y);
  // Restores the look of the header repainted as pressed in MouseDown.
  if (Valid && C.X < GetColCount() && C.Y < GetRowCount() && C.Y == GetFixedRows() - 1 &&
      HoverFixedCell(C.X, C.Y) && FControlLook->GetFixedGradientDownFrom() != clNone)
    RepaintCell(C.X, C.Y);
  const TGridRect S = GetSelection();
  if (!SameRect(S, S0)) SelectionChanged(S.Left, S.Top, S.Right, S.Bottom);
}

// ---- pointer movement ------------------------------------------------------------------------

void VIduZozezuVodu::TrackFixedEdges(int X, int Y, bool ValidCell) {
  const bool Designing = (GetComponentState() & csDesigning) != 0;
  FixedColSizeHot = false;
  int E = 0;
  // Walks the right edges of the fixed columns, each adding its width plus one pixel of line; e.g.
  // widths 64 and 40 put edges at 64 and 105, so X 103..107 picks column 1. The last matching edge
  // wins, and it becomes hot only when SizeFixedCol allows.
  for (int i = 0; i < GetFixedCols(); ++i) {
    const int Edge = E + GetColWidths(i);
    if (std::abs(Edge - X) < 3 && ValidCell && !Designing) {
      FixedSizingCol = i;
      FixedColSizeHot = FMouseActions->SizeFixedCol;
    }
    E += GetColWidths(i) + 1;
  }
  // While a fixed column is being sized, the line is drawn at the saved position, then at X. X is
  // then saved for the next move, the hint and OnColumnSizing.
  if (FixedColSizing) {
    DrawSizingLine(FixedSizingLineX);
    DrawSizingLine(X);
    FixedSizingLineX = X;
  }
  FixedRowSizeHot = false;
  E = 0;
  // Same walk for fixed rows, using heights and Y.
  for (int i = 0; i < GetFixedRows(); ++i) {
    const int Edge = E + GetRowHeights(i);
    if (std::abs(Edge - Y) < 3 && ValidCell && !Designing) {
      FixedSizingRow = i;
      FixedRowSizeHot = FMouseActions->SizeFixedRow;
    }
    E += GetRowHeights(i) + 1;
  }
  if (FixedRowSizing) {
    DrawSizingLineR(FixedSizingLineY);
    DrawSizingLineR(Y);
    FixedSizingLineY = Y;
  }
}

// The resizer is a square of up to 6 pixels at the bottom-right corner of the selection's last
// cell. The base CellRect is empty when that cell is scrolled out of view, and then the resizer
// never counts.
bool VIduZozezuVodu::OnSelectionResizer(int X, int Y) {
  if (!GetSelectionResizer() || !GetSelectionRectangle()) return false;
  const TGridRect S = GetSelection();
  const TRect Seen = TStringGrid::CellRect(S.Right, S.Bottom);
  if (Seen.right <= Seen.left) return false;
  const TRect R = CellRect(S.Right, S.Bottom);
  return X >= R.right - 6 && X <= R.right && Y >= R.bottom - 6 && Y <= R.bottom;
}

// New width is X minus the sized column's left and the grab offset; e.g. left 120, offset 2 and X
// 200 give 78. An out-of-range SizingCell.Col falls back to the last column.
int VIduZozezuVodu::ColumnSizingValue(int X) {
  const int Col = SizingCell.Col >= 0 && SizingCell.Col < GetColCount() ? SizingCell.Col : GetColCount() - 1;
  const TRect R = CellRect(Col, 0);
  return X - R.left - SizingGrabOffsetX;
}

// Same computation for rows, from Y, the row's top and the vertical grab offset.
int VIduZozezuVodu::RowSizingValue(int Y) {
  const int Row = SizingCell.Row >= 0 && SizingCell.Row < GetRowCount() ? SizingCell.Row : GetRowCount() - 1;
  const TRect R = CellRect(0, Row);
  return Y - R.top - SizingGrabOffsetY;
}

void VIduZozezuVodu::ShowSizingHint(int X, int Y) {
  const TGridState State = GetGridState();
  // Column sizing takes precedence when both kinds are active. For fixed sizing, the value shown
  // is the saved line position.
  const bool Cols = State == gsColSizing || FixedColSizing;
  const bool Rows = State == gsRowSizing || FixedRowSizing;
  if (!Cols && !Rows) return;
  AnsiString Text;
  int Col = 0, Row = 0;
  if (Cols) {
    const int V = FixedColSizing ? FixedSizingLineX : ColumnSizingValue(X);
    Text = "cw=<b>" + IntToStr(V) + "</b>";
    // The hint anchors at row 0 of the sized column, or at column 0 of the sized row; fixed sizing
    // anchors at cell 0,0.
    Col = FixedColSizing ? 0 : (SizingCell.Col >= 0 ? SizingCell.Col : GetColCount() - 1);
  } else {
    const int V = FixedRowSizing ? FixedSizingLineY : RowSizingValue(Y);
    Text = "rh=<b>" + IntToStr(V) + "</b>";
    Row = FixedRowSizing ? 0 : (SizingCell.Row >= 0 ? SizingCell.Row : GetRowCount() - 1);
  }
  // The hint window is created once, owned by the grid, and reused on every move.
  if (!FSizingHint) {
    FSizingHint = new THTMLHintWindow(this);
  }
  FSizingHint->SetColor(HintColor);
  TRect HR = FSizingHint->CalcHintRect(200, Text, nullptr);
  const TRect CR = CellRect(std::min(Col, GetColCount() - 1), std::min(Row, GetRowCount() - 1));
  const TPoint P = ClientToScreen(TPoint(CR.left, CR.top));
  // CalcHintRect at a maximum width of 200 gives only the size. OffsetRect then moves its top-left
  // onto the cell's screen corner.
  OffsetRect(&HR, P.x - HR.left, P.y - HR.top);
  FSizingHint->ActivateHint(HR, Text);
}

// Shows a column or row move: a cell picture or header button follows the pointer, with arrows at
// the target. It also fires the moving events, scrolls at the edges and sets the cursor. The
// arrows use the target stored by the previous call, and this call's cell becomes the target only
// afterwards.
void VIduZozezuVodu::MovingVisuals(int X, int Y, int ACol, int ARow) {
  MakeMoveParts();
  TDragDropSettings* DD = FDragDropSettings.get();
  const bool Cols = GetGridState() == gsColMoving;
  bool Allow = true;
  // Picture and button are refreshed only when the moved item is not fixed and the pointer is over
  // a row (column moves) or a column (row moves).
  if (Cols ? (MoveIndex >= GetFixedCols() && ARow >= 0) : (MoveIndex >= GetFixedRows() && ACol >= 0)) {
    if (DD->ShowCells && !DragImageForm) {
      // The picture covers the moved column from row 0 down to the last visible row, capped at
      // RowCount-1; e.g. TopRow 10, 20 visible and 1 fixed row end at row 29.
      const TGridRect R = Cols ? Cells(MoveIndex, 0, MoveIndex,
                                       std::min(GetRowCount() - 1, GetTopRow() + GetVisibleRowCount() - GetFixedRows()))
                               : Cells(0, MoveIndex,
                                       std::min(GetColCount() - 1, GetLeftCol() + GetVisibleColCount() - GetFixedCols()),
                                       MoveIndex);
      // The picture is built once; later calls find DragImageForm set and only move it.
      DragImageForm = SelectionToForm(R);
      DragImageForm->Show();
    }
    if (Cols) {
      // The caption comes from row 0 of the remapped column. The height comes from the row under
      // the pointer, clamped into 0..RowCount-1.
      MoveButton->SetCaption(WideCellToAnsi(GetCellEx(RemapCol(MoveIndex), 0)));
      MoveButton->SetWidth(GetColWidths(MoveIndex));
      MoveButton->SetHeight(GetRowHeights(std::min(std::max(ARow, 0), GetRowCount() - 1)));
    } else {
      MoveButton->SetCaption(WideCellToAnsi(GetCellEx(0, MoveIndex)));
      MoveButton->SetHeight(GetRowHeights(MoveIndex));
      MoveButton->SetWidth(GetColWidths(std::min(std::max(ACol, 0), GetColCount() - 1)));
    }
    MoveButton->Repaint();
  }
  const TPoint SP = ClientToScreen(TPoint(X, Y));
  // ClickOffset keeps the grab point under the pointer instead of the button's corner.
  const TPoint P(SP.x - ClickOffset.x, SP.y - ClickOffset.y);
  if (DD->ShowCells && DragImageForm) {
    // Right to left, the picture hangs left of the pointer.
    const int Left = UseRightToLeftAlignment() ? P.x + GetColWidths(0) - DragImageForm->GetWidth() : P.x;
    DragImageForm->SetBounds(Left, P.y, DragImageForm->GetWidth(), DragImageForm->GetHeight());
  } else {
    MoveButton->SetBounds(P.x, P.y, MoveButton->GetWidth(), MoveButton->GetHeight());
  }
  // MoveArrows (arrUp, arrDown, arrLeft, arrRight): arrDown above a cell,
  // arrUp below it, arrRight left of it, arrLeft right of it.
  if (Cols && MoveTargetCol >= GetFixedCols() && MoveTargetCol < GetColCount()) {
    const TRect CR = CellRect(MoveTargetCol, 0);
    const TRect Seen = TStringGrid::CellRect(MoveTargetCol, 0);  // empty when scrolled away
    const bool Shown = Seen.right > Seen.left;
    const TPoint TL = ClientToScreen(TPoint(CR.left, CR.top)), BR = ClientToScreen(TPoint(CR.right, CR.bottom));
    // Both arrows sit 5 pixels before the target's left edge when moving left, or before its right
    // edge when moving right. Arrow 0 goes at the bottom, arrow 1 8 pixels above the top, and both
    // hide when the column is scrolled away.
    const int Left = MoveTargetCol < MoveIndex ? TL.x - 5 : TL.x + GetColWidths(MoveTargetCol) - 5;
    MoveArrows[0]->SetBounds(Left, BR.y, MoveArrows[0]->GetWidth(), MoveArrows[0]->GetHeight());
    MoveArrows[1]->SetBounds(Left, TL.y - 8, MoveArrows[1]->GetWidth(), MoveArrows[1]->GetHeight());
    MoveArrows[0]->SetVisible(Shown);
    MoveArrows[1]->SetVisible(Shown);
  }
  // A floating footer shown as the fixed last row is no row target, so no arrows go on it.
  const bool FooterRow = FFloatingFooter->GetVisible() && FFloatingFooter->GetFooterStyle() == fsFixedLastRow &&
                         MoveTargetRow == GetRowCount() - 1;
  if (!Cols && MoveTargetRow >= GetFixedRows() && MoveTargetRow < GetRowCount() && !FooterRow) {
    const TRect CR = CellRect(0, MoveTargetRow);
    const TRect Seen = TStringGrid::CellRect(0, MoveTargetRow);
    const bool Shown = Seen.bottom > Seen.top;
    const TPoint TL = ClientToScreen(TPoint(CR.left, CR.top)), BR = ClientToScreen(TPoint(CR.right, CR.bottom));
    const int Top = MoveTargetRow < MoveIndex ? TL.y - 5 : TL.y + GetRowHeights(MoveTargetRow) - 5;
    MoveArrows[3]->SetBounds(TL.x - 10, Top, MoveArrows[3]->GetWidth(), MoveArrows[3]->GetHeight());
    MoveArrows[2]->SetBounds(BR.x, Top, MoveArrows[2]->GetWidth(), MoveArrows[2]->GetHeight());
    MoveArrows[2]->SetVisible(Shown);
    MoveArrows[3]->SetVisible(Shown);
  }
  if (Cols) {
    MoveTargetCol = ACol;
    // A handler may set Allow false. The target is stored anyway, and only the cursor shows the
    // refusal.
    if (OnColumnMoving) OnColumnMoving(this, MoveTargetCol, Allow);
  } else {
    MoveTargetRow = ARow;
    if (OnRowMoving) OnRowMoving(this, MoveTargetRow, Allow);
  }
  // Scrolls only when not every column fits: left of the fixed columns goes one column back, past
  // the grid's width one column forward, each once per move.
  if (Cols && GetVisibleColCount() < GetColCount() - GetFixedCols()) {
    int FixedW = 0;
    for (int c = 0; c < GetFixedCols(); ++c) FixedW += GetColWidths(c);
    if (X < FixedW && GetLeftCol() > GetFixedCols()) {
      SetLeftCol(GetLeftCol() - 1);
      Repaint();
    } else if (X > GetWidth() && GetLeftCol() + GetVisibleColCount() < GetColCount()) {
      SetLeftCol(GetLeftCol() + 1);
      Repaint();
    }
  }
  if (!Cols && GetVisibleRowCount() < GetRowCount() - GetFixedRows()) {
    int FixedH = 0;
    for (int r = 0; r < GetFixedRows(); ++r) FixedH += GetRowHeights(r);
    if (Y < FixedH && GetTopRow() > GetFixedRows()) {
      SetTopRow(GetTopRow() - 1);
      Repaint();
    } else if (Y > GetHeight() && GetTopRow() + GetVisibleRowCount() < GetRowCount()) {
      SetTopRow(GetTopRow() + 1);
      Repaint();
    }
  }
  // The first showing applies the header look and images. The button itself becomes visible only
  // when no cell picture is used.
  if (!MoveButton->GetVisible()) {
    SetHeaderButtonLook(*MoveButton, GetLook(), FFixedGradient);
    if (!DD->ShowCells) MoveButton->SetVisible(true);
    MoveButton->SetImages(FGridImages);
    // The focus stays with the grid: handing it to the parent would end the
    // move, which holds the mouse capture (focus changes cancel captures).
  }
  if (!MoveButton->GetEnabled()) MoveButton->SetEnabled(true);
  if (Screen) Screen->SetCursor(Allow ? crDrag : crNoDrop);
}

void VIduZozezuVodu::MouseMove(TShiftState Shift, int X, int Y) {
  const bool Designing = (GetComponentState() & csDesigning) != 0;
  // In range-select-and-edit mode, a left drag with no open editor turns editing off, so the drag
  // selects a range.
  if (LeftButtonDown && FMouseActions->RangeSelectAndEdit && (GetOptions() & goEditing) && !EditActive)
    SetOptions(GetOptions() & ~static_cast<TGridOptions>(goEditing));
  const TGridRect S0 = GetSelection();
  // LastDrawnSelection remembers the selection painted last, so the header-drag code below
  // repaints only on change.
  if (GetSelectionRectangle() && GetGridState() == gsSelecting) LastDrawnSelection = S0;
  const TGridCoord C = MouseCoord(X, Y);
  const int ACol = C.X, ARow = C.Y;
  const bool Valid = ACol >= 0 && ARow >= 0;
  if (Valid && !Designing) PlaceInCellScrollBar(ACol, ARow);

  // Hover stops following the pointer while a drop-down handler keeps the highlight.
  if (FHoverFixedCells != hfNone && !FixedHighlightKept) HoverTo(ACol, ARow);
  // The list-view look highlights hovered fixed cells. Leaving one repaints it, entering another
  // repaints that one; -1 means no previous cell.
  if (GetLook() == glListView && (ACol != LookHoverCol || ARow != LookHoverRow)) {
    auto FixedCell = [this](int c, int r) {
      return c >= 0 && r >= 0 && c < GetColCount() && r < GetRowCount() && (c < GetFixedCols() || r < GetFixedRows());
    };
    if (LookHoverCol != -1 && FixedCell(LookHoverCol, LookHoverRow)) RepaintCell(LookHoverCol, LookHoverRow);
    LookHoverCol = ACol;
    LookHoverRow = ARow;
    if (FixedCell(ACol, ARow)) RepaintCell(ACol, ARow);
  }

  bool AboveFixed = false;
  // Row selection dragged from a row header (zone 2, set by the previous move) selects every
  // non-fixed column from the anchor row to the pointer's row. The pointer's row is raised to at
  // least the first non-fixed row, and only visible columns are repainted.
  if (RowSelectAnchor != -1 && FMouseActions->RowSelect && MouseZone == 2 && ARow >= GetFixedRows() &&
      ARow <= GetRowCount() - GetFixedFooters() && ARow < GetRowCount() && GetFixedCols() < GetColCount()) {
    const TGridRect R =
        Cells(GetFixedCols(), RowSelectAnchor, GetColCount() - 1, std::max(GetFixedRows(), ARow));
    SetSelection(R);
    if (GetSelectionRectangle() && !SameRect(R, LastDrawnSelection)) {
      for (int r = R.Top; r <= R.Bottom; ++r)
        for (int c = GetLeftCol(); c <= std::min(GetColCount() - 1, GetLeftCol() + GetVisibleColCount()); ++c)
          RepaintCell(c, r);
      LastDrawnSelection = R;
    }
  }
  if (RowSelectAnchor != -1 && FMouseActions->RowSelect && MouseZone == 2) {
    // Within 4 pixels of the bottom, the grid scrolls down a row. Above the first row's height it
    // scrolls up, and AboveFixed keeps zone 2 although the pointer is over a fixed row.
    if (Y > GetHeight() - 4) {
      SetTopRow(GetTopRow() + 1);
    } else if (GetFixedRows() > 0 && Y < GetRowHeights(0) && GetTopRow() > GetFixedRows()) {
      SetTopRow(GetTopRow() - 1);
      AboveFixed = true;
    }
  }
  // Column selection from a header (zone 1) uses RowSelectAnchor as its anchor column and selects
  // every non-fixed row.
  if (RowSelectAnchor != -1 && FMouseActions->ColSelect && MouseZone == 1 && ACol >= 0 &&
      GetFixedRows() < GetRowCount()) {
    const TGridRect R =
        Cells(RowSelectAnchor, GetFixedRows(), std::max(GetFixedCols(), ACol), GetRowCount() - 1);
    SetSelection(R);
    if (GetSelectionRectangle() && !SameRect(R, LastDrawnSelection)) {
      for (int c = R.Left; c <= R.Right; ++c)
        for (int r = GetTopRow(); r <= std::min(GetRowCount() - 1, GetTopRow() + GetVisibleRowCount()); ++r)
          RepaintCell(c, r);
      LastDrawnSelection = R;
    }
  }

  TrackFixedEdges(X, Y, Valid);
  const bool OnResizer = OnSelectionResizer(X, Y);

  // A drag starts only after more than 3 pixels of travel, never while sizing or over the resizer.
  // The pending flag is cleared either way, so each press decides once. If no drag starts on a
  // normal grid, selecting begins instead.
  if (DragSelectPending && Valid &&
      (std::abs(X - MouseDownPos.x) > 3 || std::abs(Y - MouseDownPos.y) > 3) && FDragDropSettings->OleDropSource &&
      GetGridState() != gsColSizing && !OnResizer) {
    DragSelectPending = false;
    if (!StartOleDrag(ACol, ARow) && GetGridState() == gsNormal) SetGridState(gsSelecting);
  }

  bool OwnCursor = false;
  if (!Designing) {
    switch (GetGridState()) {
      // These flags tell later code that the mouse sized something; MouseUp clears them when
      // released outside.
      case gsColSizing: ColSizedByMouse = true; break;
      case gsRowSizing: RowSizedByMouse = true; break;
      // OnColumnMove is asked on every move, and a veto returns the grid to normal, which ends the
      // move.
      case gsColMoving: {
        bool Allow = true;
        if (OnColumnMove) OnColumnMove(this, MoveIndex, Allow);
        if (!Allow) SetGridState(gsNormal);
        break;
      }
      case gsRowMoving: {
        bool Allow = true;
        if (OnRowMove) OnRowMove(this, MoveIndex, Allow);
        if (!Allow) SetGridState(gsNormal);
        break;
      }
      default: break;
    }
    const TGridState State = GetGridState();
    // The move visuals begin only once the pointer has left the press point, and never during
    // fixed sizing.
    if ((State == gsColMoving || State == gsRowMoving) && !(X == MouseDownPos.x && Y == MouseDownPos.y) &&
        FEnhRowColMove && !FixedColSizing && !FixedRowSizing)
      MovingVisuals(X, Y, ACol, ARow);
    // Zones are 0 none, 5 resizer, 3 all-select corner, 1 column header, 2 row header. The next
    // move's drag-selection code reads the zone set here.
    MouseZone = OnResizer ? 5 : 0;
    if (Valid && ARow < GetFixedRows() && ACol < GetFixedCols() && FMouseActions->AllSelect) {
      MouseZone = 3;
    } else if (Valid && ARow < GetFixedRows() && ACol >= GetFixedCols() && FMouseActions->ColSelect &&
               !InSizeZone(X, Y)) {
      MouseZone = 1;
    } else if (Valid && ACol < GetFixedCols() && (ARow >= GetFixedRows() || AboveFixed) && FMouseActions->RowSelect &&
               !InSizeZone(X, Y) && !InNodeRect(ARow, X)) {
      MouseZone = 2;
    }
    // The modes' cursors come with WM_SETCURSOR, not through Cursor: a
    // flag set here would outlive this move and keep a mode the program's
    // next cursor change must end.
    if (MouseZone == 1 || MouseZone == 2 || MouseZone == 3) OwnCursor = true;
  }

  if (Valid && HandCursor(ACol, ARow, X, Y)) OwnCursor = true;
  // When neither a zone nor the hand cursor claims the pointer, the cursor returns to FCursorEx,
  // with CursorSetByGrid raised first.
  if (!OwnCursor && GetCursor() != FCursorEx) {
    CursorSetByGrid = true;
    SetCursor(FCursorEx);
  }

  // Leaving the cell whose hint is shown cancels the hint; -1 means no hint cell.
  if (HintCellCol != -1 && (ACol != HintCellCol || ARow != HintCellRow)) {
    if (Application) Application->CancelHint();
    HintCellCol = HintCellRow = -1;
  }
  // The balloon closes the same way once the pointer leaves its cell.
  if (FBalloon->GetEnable() && BalloonCellCol != -1 && (ACol != BalloonCellCol || ARow != BalloonCellRow)) {
    PopBalloon();
    BalloonCellCol = BalloonCellRow = -1;
  }

  // During rectangle selection, only a changed selection is invalidated.
  if (GetGridState() == gsSelecting && GetSelectionRectangle()) {
    const TGridRect S = GetSelection();
    if (!SameRect(S, PrevSelection)) {
      InvalidateGridRect(S);
      PrevSelection = S;
    }
  }

  TBaseGrid::MouseMove(Shift, X, Y);

  // With KeepHorizScroll, horizontal scrolling by the base handler during a left press is undone
  // inside an update bracket, except while moving columns.
  if (FNavigation->KeepHorizScroll && LeftPressActive && GetGridState() != gsColMoving) {
    StartUpdate();
    SetLeftCol(PressLeftCol);
    ResetUpdate();
  }

  const TGridState State = GetGridState();
  // The sizing events fire on every move. Fixed sizing reports index 0 and the saved line
  // position; otherwise they report the sized cell and its new size.
  if ((State == gsColSizing || FixedColSizing) && OnColumnSizing) {
    if (FixedColSizing) OnColumnSizing(this, 0, FixedSizingLineX);
    else OnColumnSizing(this, SizingCell.Col, ColumnSizingValue(X));
  }
  if ((State == gsRowSizing || FixedRowSizing) && OnRowSizing) {
    if (FixedRowSizing) OnRowSizing(this, 0, FixedSizingLineY);
    else OnRowSizing(this, SizingCell.Row, RowSizingValue(Y));
  }
  if (Designing || HintShowSizing) ShowSizingHint(X, Y);

  // Update paints at once, so the grid under the moving button and arrows is current.
  if (FEnhRowColMove && (State == gsColMoving || State == gsRowMoving)) Update();
  const TGridRect S = GetSelection();
  if (!SameRect(S, S0)) SelectionChanged(S.Left, S.Top, S.Right, S.Bottom);
}

// ---- the picture of moved cells -------------------------------------------------------------

TCustomForm* VIduZozezuVodu::SelectionToForm(const TGridRect& Rect) {
  // Paints the whole grid into a bitmap and copies the rectangle's area. Fixed lines are added,
  // and the result is placed in a borderless translucent form owned by the grid. Every size is
  // kept at least 1.
  const int GW = std::max(1, GetWidth()), GH = std::max(1, GetHeight());
  TBitmap Whole;
  Whole.SetSize(GW, GH);
  if (HandleAllocated()) PaintTo(Whole.GetCanvas(), 0, 0);
  TRect A = CellRect(Rect.Left, Rect.Top), B = CellRect(Rect.Right, Rect.Bottom);
  // When the far corner lies left of the near one, as in right-to-left layouts, the rectangles are
  // swapped so that A is the left one.
  if (B.left < A.left) std::swap(A, B);
  const int W = std::max(1, B.right - A.left + 1), H = std::max(1, B.bottom - A.top + 1);
  auto* Bmp = new TBitmap;
  Bmp->SetSize(W, H);
  // The copy starts one pixel in from the first cell's corner and includes the far edges.
  Bmp->GetCanvas()->CopyRect(TRect(0, 0, W, H), Whole.GetCanvas(),
                             TRect(A.left + 1, A.top + 1, A.left + 1 + W, A.top + 1 + H));
  TCanvas* BC = Bmp->GetCanvas();
  BC->GetPen()->SetStyle(psSolid);
  BC->GetPen()->SetWidth(1);
  BC->GetPen()->SetColor(GetGridFixedLineColor());
  // A picture starting at column 0 or row 0 gets the fixed line drawn on that side, if fixed cells
  // and their lines are on.
  if (Rect.Left == 0 && GetFixedCols() > 0 && (GetOptions() & goFixedVertLine)) {
    BC->MoveTo(0, 0);
    BC->LineTo(0, H);
  }
  if (Rect.Top == 0 && GetFixedRows() > 0 && (GetOptions() & goFixedHorzLine)) {
    BC->MoveTo(0, 0);
    BC->LineTo(W, 0);
  }
  auto* Form = new TForm(this);
  Form->SetFormBorderStyle(bsNone);
  Form->SetBounds(0, 0, W, H);
  auto* Img = new TImage(Form);
  Img->SetParent(Form);
  Img->SetAlign(alClient);
  Img->GetPicture()->Assign(Bmp);
  // The picture keeps its own copy after Assign, so the bitmap can be freed here.
  delete Bmp;
  // On the 0..255 scale, 192 leaves the picture about three quarters opaque.
  Form->SetAlphaBlendValue(192);
  Form->SetAlphaBlend(true);
  // The picture follows the pointer during a move or drag: taking the
  // activation when shown would cancel that very move.
  const HWND FH = Form->Handle();
  SetWindowLongPtrA(FH, GWL_EXSTYLE, GetWindowLongPtrA(FH, GWL_EXSTYLE) | WS_EX_NOACTIVATE);
  return Form;
}
