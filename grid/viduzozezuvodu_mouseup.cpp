// The left button release (sizing ends, cell buttons, the disjunct
// selections, the end of a column or row move, header sort clicks), the
// double click, the right button and choosing a radio group item.
#include <algorithm>

#include "grid/htmlhint.h"
#include "grid/radoriz.h"
#include "grid/viduzozezuvodu.h"
#include "grid/viduzozezuvodu_graphicdraw.h"
#include "platform/forms/forms.h"
#include "platform/rtl/syncobjs.h"

namespace {

// The rectangle is half-open: its left and top edges count as inside and its right and bottom
// edges do not, so with left 10 and right 20, X 19 is inside and X 20 is not.
bool InRect(const TRect& R, int X, int Y) { return X >= R.left && X < R.right && Y >= R.top && Y < R.bottom; }

}  // namespace

// The work runs in a fixed order: press state is cleared, header sizing and cell buttons are
// finished, and a release on a cell button returns early. Then selections and moves are settled
// and the base grid handles the message. Header checks, sort clicks and box events come last and
// run only for a plain release on a cell.
void VIduZozezuVodu::WMLButtonUp(TMessage& Msg) {
  const int X = Msg.XPos(), Y = Msg.YPos();
  const TShiftState Keys = KeyboardStateToShiftState();
  // These marks are set again further down, by an ended move or sizing, and either one stops the
  // release from counting as a header click at the end.
  MovedMark = WidthChangedMark = false;
  FPlainClickSelecting = false;
  LeftPressActive = LeftButtonDown = false;
  // The fixed cell that drew pressed or marked a move source is repainted once its marks are
  // cleared.
  if (FFixedHover.Pressed || FFixedHover.MovedColumn >= 0) {
    FFixedHover.Pressed = false;
    FFixedHover.MovedColumn = -1;
    RepaintCell(FFixedHover.Cell.x, FFixedHover.Cell.y);
  }
  MouseZone = 0;
  ReleaseControlButton();
  // With the list-view look the whole grid is repainted instead of single cells.
  if (GetLook() == glListView) Invalidate();
  RowSelectAnchor = -1;
  if (!(GetComponentState() & csDesigning))
    for (TWinControl* A : MoveArrows)
      if (A) A->SetVisible(false);

  // Header sizing is settled from the raw pointer position before the release is mapped to a cell,
  // so the new widths are in place when that mapping runs.
  ReleaseFixedSizing(X, Y);

  if (FixedCellPressed) {
    DrawFixedEdge(PressedFixedRect, false);
    FixedCellPressed = false;
  }

  int ACol = -1, ARow = -1;
  MouseToCell(X, Y, ACol, ARow);
  // Either index staying negative means the release fell outside the cells.
  const bool OnCell = ACol >= 0 && ARow >= 0;

  // A non-negative column marks a cell button held down since the press.
  if (PressedButtonCell.x >= 0) {
    const TPoint P = PressedButtonCell;
    const bool PressedFixed = P.x < GetFixedCols() || P.y < GetFixedRows();
    // The click counts only when the release lands on some cell and the button can act: the
    // control look draws no disabled buttons, the pressed cell is editable, or it is a fixed cell.
    if (OnCell && (FControlLook->GetNoDisabledButtonLook() || IsEditable(RemapCol(ACol), ARow) || PressedFixed)) {
      // The button drawn down is the pressed one, wherever the release is.
      if (!IsNode(P.y)) PushButton(P.x, P.y, false);
      // The event reports the pressed cell P, not the cell under the release.
      if (OnButtonClick) OnButtonClick(this, P.x, P.y);
    } else {
      PushButton(P.x, P.y, false);
    }
    PressedButtonCell = TPoint(-1, -1);
    // Capture is given back only when this grid holds it.
    if (HandleAllocated() && GetCapture() == GetHandle()) ReleaseCapture();
  }

  // The width or height it showed is final now.
  auto RemoveSizingHint = [this] {
    // This is called here and again after the base grid's handling of a sizing.
    if (FSizingHint && FSizingHint->IsHintShowing()) FSizingHint->ReleaseHandle();
  };
  RemoveSizingHint();

  // A release inside a cell's button area ends here, before selection, move and sort handling.
  if (OnCell && HasButton(RemapCol(ACol), ARow) && InRect(ButtonRect(ACol, ARow), X, Y)) return;

  // On a fixed row with column sizing on, the horizontal split cursor shows that this release ends
  // a column resize, so it is not reported as a click.
  const bool SizingRelease = ARow >= 0 && ARow < GetFixedRows() && (GetOptions() & goColSizing) && Screen &&
                             ::GetCursor() == Screen->GetCursors(crHSplit);
  // OnClick fires here only for fixed-row or fixed-column cells.
  if (!SizingRelease && OnCell && (ARow < GetFixedRows() || ACol < GetFixedCols()) && OnClick) OnClick(this);

  if (GetGridState() == gsSelecting || Dragging()) {
    SetGridState(gsNormal);
    Click();
  }

  // With disjunct row selection and an OLE drop source, a plain release clears the row selections,
  // while Ctrl toggles the released row, reports OnMouseUp and returns before the base grid sees
  // the message.
  if (DragSelectPending) {
    DragSelectPending = false;
    if (OnCell && ARow >= GetFixedRows() && ACol >= GetFixedCols()) {
      if (FMouseActions->GetDisjunctRowSelect() && FDragDropSettings->OleDropSource) {
        if (!(Keys & ssCtrl)) {
          ClearRowSelect();
        } else {
          SetRowSelect(ARow, !GetRowSelect(ARow));
          if (OnMouseUp) OnMouseUp(this, mbLeft, ssCtrl, ACol, ARow);
          return;
        }
      }
      // Column 0 of the old current row is repainted before the selection moves and that of the
      // released row after it.
      if (GetFixedCols() > 0) RepaintCell(0, GetRow());
      // With range selection the whole row is selected, from the first non-fixed column to the
      // last; otherwise only the released cell is selected.
      if (GetOptions() & goRangeSelect) SetSelection(TGridRect{GetFixedCols(), ARow, GetColCount() - 1, ARow});
      else SetSelection(TGridRect{ACol, ARow, ACol, ARow});
      if (GetFixedCols() > 0) RepaintCell(0, ARow);
    }
  }

  // This also runs off the cells, where it only drops the pending toggles.
  ReleaseDisjunct(ACol, ARow, Keys);
  if (ReleaseMove(ACol, ARow)) MovedMark = true;

  // The state is read before the base grid's handling, which ends sizing and moving and resets it.
  const TGridState Before = GetGridState();
  TBaseGrid::Dispatch(Msg);
  if (Before == gsColSizing || Before == gsRowSizing) {
    WidthChangedMark = true;
    // A sizing released where it started changed nothing: what the moves
    // recorded of it must not make a later width change (a double-click
    // auto-size) count as the end of a mouse sizing.
    ColSizedByMouse = RowSizedByMouse = false;
    // The platform's release passes the pointer on once more while sizing.
    RemoveSizingHint();
  }
  // A header dragged to another place was moved, not clicked.
  if ((Before == gsColMoving || Before == gsRowMoving) && MoveIndex >= 0 &&
      (Before == gsColMoving ? ACol : ARow) != MoveIndex)
    MovedMark = true;
  // The base grid can leave the selecting state set, and it is reset here.
  if (GetGridState() == gsSelecting) SetGridState(gsNormal);

  // OnSelectionResize gets the selection as it was and as it is, the clipboard is pasted with
  // editing suspended and the previous flag restored, and the selection is read again so
  // OnSelectionResized sees it after the paste.
  if (SelectionResizing) {
    TGridRect Now = GetSelection();
    if (OnSelectionResize) OnSelectionResize(this, OrigSelection, Now);
    const bool Suspended = EditingSuspended;
    EditingSuspended = true;
    PasteSelectionFromClipboard();
    EditingSuspended = Suspended;
    SelectionResizing = false;
    Now = GetSelection();
    if (OnSelectionResized) OnSelectionResized(this, OrigSelection, Now);
  }

  // Sort clicks and box events need a release on a cell that neither moved nor resized anything.
  if (MovedMark || WidthChangedMark || !OnCell) return;
  ReleaseHeader(ACol, ARow, X, Y, Keys);
}

// The new width is the release X minus the widths of all columns before the sized one; for
// example, with widths 64 and 80 before column 2, a release at X 200 gives 200 - 144 = 56, and at
// X 100 it gives 0.
void VIduZozezuVodu::ReleaseFixedSizing(int X, int Y) {
  if (FixedColSizing) {
    FixedColSizing = FixedColSizeHot = false;
    int Before = 0;
    for (int c = 0; c < FixedSizingCol; ++c) Before += GetColWidths(c);
    // Released left of the column's start: it closes, it never turns negative.
    int W = std::max(0, X - Before);
    SetColWidths(FixedSizingCol, W);
    if (OnEndColumnSize) OnEndColumnSize(this, FixedSizingCol);
    if (OnUpdateColumnSize) {
      int N = W;
      // The handler may change N; a changed value replaces the width, clamped at 0.
      OnUpdateColumnSize(this, FixedSizingCol, N);
      if (N != W) SetColWidths(FixedSizingCol, std::max(0, N));
    }
  }
  if (FixedRowSizing) {
    FixedRowSizing = FixedRowSizeHot = false;
    int Before = 0;
    for (int r = 0; r < FixedSizingRow; ++r) Before += GetRowHeights(r);
    // Rows follow the same rule as columns, measured from Y, with no update event.
    SetRowHeights(FixedSizingRow, std::max(0, Y - Before));
    if (OnEndRowSize) OnEndRowSize(this, FixedSizingRow);
  }
}

// Releases off the cells only clear the pending row and column toggles.
void VIduZozezuVodu::ReleaseDisjunct(int ACol, int ARow, TShiftState) {
  if (ACol < 0 || ARow < 0) {
    RowTogglePending = ColTogglePending = false;
    return;
  }
  // The node column cell of a node row is left out of disjunct row handling.
  if (FMouseActions->GetDisjunctRowSelect() && (!IsNode(ARow) || ACol != 0)) {
    if (ARow >= GetFixedRows()) {
      // The dragged range becomes row selections, except for a click in column 0 with hotmail row
      // select; a pending toggle then unselects ToggleRow, mapped through RemapRowInv when row
      // selection is persistent.
      if (!(ACol == 0 && FMouseActions->GetHotmailRowSelect())) SelectToRowSelect(false);
      if (RowTogglePending && ToggleRow >= GetFixedRows() && ToggleRow < GetRowCount())
        SetRowSelect(FMouseActions->RowSelectPersistent ? RemapRowInv(ToggleRow) : ToggleRow, false);
    }
    RowTogglePending = false;
  }
  // A click past column 0 on an expanded node row (state false) selects its group when
  // AutoSelectGroup is on; with ARow 5 and span 4, Last is 8, so rows 6 to 8 are row-selected, or
  // rows 5 to 8 across the non-fixed columns.
  if (IsNode(ARow) && !GetNodeState(ARow) && FGrouping->AutoSelectGroup && ACol > 0) {
    // The span counts the node row itself: its children follow it.
    const int Last = std::min(GetRowCount() - 1, ARow + GetNodeSpan(ARow) - 1);
    if (FMouseActions->GetDisjunctRowSelect()) {
      for (int r = ARow + 1; r <= Last; ++r) SetRowSelect(r, true);
    } else if (Last >= ARow) {
      SetSelection(TGridRect{GetFixedCols(), ARow, GetColCount() - 1, Last});
    }
  }
  // Columns follow the row rule: the dragged range becomes column selections and a pending toggle
  // is undone.
  if (FMouseActions->GetDisjunctColSelect()) {
    SelectToColSelect(false);
    if (ColTogglePending && ToggleCol >= GetFixedCols() && ToggleCol < GetColCount()) SetColSelect(ToggleCol, false);
    ColTogglePending = false;
  }
}

// A form button drawn down in a cell comes up again.
void VIduZozezuVodu::ReleaseControlButton() {
  // Only a recorded "BUTTON" control is handled here; the cell is cleared before the repaint so
  // the button draws up.
  if (ControlType != "BUTTON" || ControlCell.x < 0) return;
  const TPoint Cell = ControlCell;
  ControlCell = TPoint(-1, -1);
  ControlType = "";
  // The stored column is a real one, so it is mapped back to its displayed place, and the repaint
  // is skipped if the row is no longer below the row count.
  if (Cell.y < GetRowCount()) RepaintCell(RemapColInv(Cell.x), Cell.y);
}

// The floating button, the target arrows and the picture of a move.
void VIduZozezuVodu::HideMoveParts() {
  if (MoveButton) {
    MoveButton->SetVisible(false);
    MoveButton->SetEnabled(false);
  }
  for (TWinControl* A : MoveArrows)
    if (A) A->SetVisible(false);
  delete DragImageForm;
  // Clearing the pointer makes a later call's delete do nothing.
  DragImageForm = nullptr;
}

// The release ends an enhanced move only while the drag or no-drop cursor shows; then true is
// returned even when nothing moved, which makes the caller skip the header click.
bool VIduZozezuVodu::ReleaseMove(int ACol, int ARow) {
  const TGridState State = GetGridState();
  if (!FEnhRowColMove || (State != gsColMoving && State != gsRowMoving) || !Screen) return false;
  const TCursor Cur = Screen->GetCursor();
  if (Cur != crDrag && Cur != crNoDrop) return false;
  HideMoveParts();
  Screen->SetCursor(crDefault);
  SetGridState(gsNormal);
  // With the drag cursor the item moves to the released non-fixed index when that differs from
  // MoveIndex; with no-drop, row 0 is repainted for a column move and column 0 for a row move.
  if (Cur != crNoDrop) {
    if (State == gsColMoving && MoveIndex >= 0 && ACol >= GetFixedCols() && ACol != MoveIndex && ACol >= 0)
      MoveColumn(MoveIndex, ACol);
    else if (State == gsRowMoving && MoveIndex >= 0 && ARow >= GetFixedRows() && ARow != MoveIndex && ARow >= 0)
      MoveRow(MoveIndex, ARow);
  } else if (State == gsColMoving) {
    RepaintRow(0);
  } else {
    RepaintCol(0);
  }
  return true;
}

void VIduZozezuVodu::ReleaseHeader(int ACol, int ARow, int X, int Y, TShiftState Keys) {
  // Fixed columns take part only when sort settings allow FixedCols.
  if (ACol < GetFixedCols() && !FSortSettings->FixedCols) return;
  const int RC = RemapCol(ACol);
  // The checkbox and radio events get the cell's current state after the release.
  if (HasCheckBox(RC, ARow) && OnCheckBoxMouseUp) {
    bool State = false;
    GetCheckBoxState(RC, ARow, State);
    OnCheckBoxMouseUp(this, RC, ARow, State);
  }
  if (IsRadio(RC, ARow) && OnRadioMouseUp) {
    int Idx = -1;
    GetRadioIdx(RC, ARow, Idx);
    OnRadioMouseUp(this, RC, ARow, Idx);
  }
  // A double-click auto-size sets this mark, and it swallows the one release that follows.
  if (AutoSizedMark) {
    AutoSizedMark = false;
    return;
  }
  const TRect R = CellRect(ACol, ARow);
  // Releases within 4 pixels of a header edge belong to column sizing, and those within 16 of the
  // right edge belong to a drop-down or filter button, so neither sorts.
  if (ARow == 0 && (GetOptions() & goColSizing) && (X - R.left < 4 || R.right - X < 4)) return;
  if (R.right - X < 16 && (FControlLook->FixedDropDownButton || GetFilter(RC))) return;

  int PC = -1, PR = -1;
  MouseToCell(MouseDownPos.x, MouseDownPos.y, PC, PR);
  const int SortRow = FSortSettings->GetRow();
  // A sort needs both the press and the release on the sort row, at least one fixed row, a release
  // outside the checkbox, sorting shown, and at least three rows.
  if (ARow != SortRow || PR != SortRow || GetFixedRows() <= 0 || IsInCheckBox(RC, ARow, X, Y) ||
      !FSortSettings->GetShow() || GetRowCount() <= 2)
    return;
  bool DoSort = !IsIgnoredColumn(RC);
  if (OnCanSort) OnCanSort(this, RC, DoSort);
  if (!DoSort) {
    // A vetoed sort only repaints the header cell.
    RepaintCell(ACol, SortRow);
    return;
  }
  SortByHeader(RC, Keys);
}

// The sort runs inside one update bracket, with merges undone before it and applied again after
// it; SortTime holds the elapsed ticks.
void VIduZozezuVodu::SortByHeader(int RC, TShiftState Keys) {
  HideInplaceEdit();
  // The cross-reference is rebuilt whenever its count no longer matches the row count.
  if (FSortXRef->GetCount() != GetRowCount()) InitSortXRef();
  if (FSortSettings->AutoColumnMerge) UndoColumnMerge();
  const bool KeepLeft = FNavigation->KeepHorizScroll && (GetOptions() & goRangeSelect);
  const int OldLeft = GetLeftCol();
  const unsigned Start = GetTickCount();
  BeginUpdate();
  // Shift adds the column as a further index or toggles its direction; clicking the only index
  // column toggles it; any other click replaces all indexes with this column.
  if (FSortSettings->IndexShow) {
    const bool Asc = FSortSettings->InitSortDirection == sdAscending;
    const int Found = FSortIndexes->FindIndex(RC);
    if (Keys & ssShift) {
      if (Found < 0) FSortIndexes->AddIndex(RC, Asc);
      else FSortIndexes->ToggleIndex(RC);
    } else if (FSortIndexes->GetCount() == 1 && Found == 0) {
      FSortIndexes->ToggleIndex(RC);
    } else {
      FSortIndexes->Clear();
      FSortIndexes->AddIndex(RC, Asc);
    }
    if (HasNodes()) QSortGroupIndexed();
    else QSortIndexed();
    FSortSettings->Column = FSortIndexes->GetCount() > 0 ? FSortIndexes->GetSortColumns(0) : -1;
  } else if (FSortSettings->Column == RC) {
    // For example, with ascending as the initial direction, the first click sets ascending, the
    // second flips to descending and the third flips back to ascending; with UndoSort that third
    // click unsorts and sets Column to -1.
    FSortSettings->Direction = FSortSettings->Direction == sdAscending ? sdDescending : sdAscending;
    // The third click on a column puts the rows back in their first order.
    if (FSortSettings->Direction == FSortSettings->InitSortDirection && FSortSettings->UndoSort) {
      QUnSort();
      FSortSettings->Column = -1;
    } else if (HasNodes()) {
      QSortGroup();
    } else {
      QSort();
    }
  } else {
    FSortSettings->Direction = FSortSettings->InitSortDirection;
    FSortSettings->Column = RC;
    if (HasNodes()) QSortGroup();
    else QSort();
  }
  if (KeepLeft) SetLeftCol(OldLeft);
  EndUpdate();
  SortTime = GetTickCount() - Start;
  if (FSortSettings->AutoColumnMerge) ApplyColumnMerge();
  // The handler gets the resulting column, -1 after an unsort.
  if (OnClickSort) OnClickSort(this, FSortSettings->Column);
}

// Every exit clears DblClickSelecting, which is set for the handling when RangeSelectAndEdit is
// on.
void VIduZozezuVodu::WMLButtonDblClk(TMessage& Msg) {
  const int X = Msg.XPos(), Y = Msg.YPos();
  int ACol = -1, ARow = -1;
  MouseToCell(X, Y, ACol, ARow);
  if (FMouseActions->RangeSelectAndEdit) DblClickSelecting = true;
  // Off the cells the message goes to the base grid when the fixed row always shows; otherwise it
  // is treated as a click on row 0 of the last column.
  if (ACol < 0 || ARow < 0) {
    if (FFixedRowAlways) {
      TBaseGrid::Dispatch(Msg);
      DblClickSelecting = false;
      return;
    }
    ACol = GetColCount() - 1;
    ARow = 0;
  }
  if (ARow < GetFixedRows() && (GetOptions() & goColSizing) && FMouseActions->AutoSizeColOnDblClick) {
    const TRect R = CellRect(ACol, ARow);
    int Target = -1;
    // Within 4 pixels of a header's left edge the previous column is sized, and within 4 of its
    // right edge this column is; fixed columns are never sized.
    if (X - R.left < 4 && ACol - 1 >= GetFixedCols()) Target = ACol - 1;
    else if (R.right - X < 4 && ACol >= GetFixedCols()) Target = ACol;
    if (Target >= 0) {
      // This mark makes the button-up that follows skip the sort.
      AutoSizedMark = true;
      bool Allow = true;
      if (OnColumnSize) OnColumnSize(this, Target, Allow);
      if (Allow) {
        AutoSizeCol(Target);
        if (OnEndColumnSize) OnEndColumnSize(this, Target);
      }
      TBaseGrid::Dispatch(Msg);
      DblClickSelecting = false;
      return;
    }
  }
  // A double-click on a cell button does nothing, and the base grid never sees it.
  if (HasButton(RemapCol(ACol), ARow) && InRect(ButtonRect(ACol, ARow), X, Y)) {
    DblClickSelecting = false;
    return;
  }
  TBaseGrid::Dispatch(Msg);
  // The cell is read again after the base grid's handling, and the event takes the row before the
  // column.
  int HC = -1, HR = -1;
  MouseToCell(X, Y, HC, HR);
  if (OnDblClickCell && HC >= 0 && HR >= 0) OnDblClickCell(this, HR, HC);

  if (FMouseActions->GetEditOnDblClickOnly()) {
    const bool Range = FMouseActions->RangeSelectAndEdit;
    // RangeSelectAndEdit is forced on only while the cell is checked and the editor opens, then
    // restored.
    FMouseActions->RangeSelectAndEdit = true;
    if (IsEditable(RemapCol(ACol), ARow)) {
      SetOptions(GetOptions() | goEditing);
      ValidateCol = ACol;
      ValidateRow = ARow;
      ShowInplaceEdit();
    }
    FMouseActions->RangeSelectAndEdit = Range;
  } else if (FMouseActions->RangeSelectAndEdit && IsEditable(RemapCol(ACol), ARow)) {
    SetOptions(GetOptions() | goEditing);
    const TPoint B = DisplBaseCell(ACol, ARow);
    const TRect R = CellRect(B.x, B.y);
    // A left press 4 pixels inside the cell DisplBaseCell gives starts the edit.
    MouseDown(mbLeft, 0, R.left + 4, R.top + 4);
  }
  DblClickSelecting = false;
  if ((ARow < GetFixedRows() && FMouseActions->FixedRowsEdit == fceDblClick) ||
      (ACol < GetFixedCols() && FMouseActions->FixedColsEdit == fceDblClick))
    StartFixedEdit(ACol, ARow);
}

void VIduZozezuVodu::WMRButtonDown(TMessage& Msg) {
  const int X = Msg.XPos(), Y = Msg.YPos();
  // The base grid handles the press first; releases off the cells stop after it.
  TBaseGrid::Dispatch(Msg);
  int ACol = -1, ARow = -1;
  MouseToCell(X, Y, ACol, ARow);
  if (ACol < 0 || ARow < 0) return;
  const TShiftState Keys = KeyboardStateToShiftState();
  if (FMouseActions->SelectOnRightClick && !IsFixed(ACol, ARow)) {
    // With range select and no OnRightClickCell handler, this acts as a left press with the same
    // keys; otherwise the cell is focused.
    if ((GetOptions() & goRangeSelect) && !OnRightClickCell) MouseDown(mbLeft, Keys, X, Y);
    else FocusCell(ACol, ARow, true);
    const bool Selected = IsSelected(ACol, ARow);
    if (Selected) {
      bool CanSelect = true;
      if (OnSelectCell) OnSelectCell(this, ACol, ARow, CanSelect);
    } else {
      const TPoint B = DisplBaseCell(ACol, ARow);
      const bool Keep = FNavigation->KeepHorizScroll;
      const int OldLeft = GetLeftCol();
      BeginUpdate();
      // A cell outside the selection becomes current, and the left column is kept when
      // KeepHorizScroll is on.
      MoveColRow(B.x, B.y, true, true);
      if (Keep) SetLeftCol(OldLeft);
      EndUpdate();
    }
    if (FMouseActions->GetDisjunctRowSelect() && ARow >= GetFixedRows()) {
      if (Keys & ssCtrl) {
        SetRowSelect(ARow, !GetRowSelect(ARow));
      } else if (GetRowSelectCount() < 2 || !GetPopupMenu() || !Selected) {
        ClearRowSelect();
        SetRowSelect(ARow, true);
      }
    }
  }
  if (OnRightClickCell) OnRightClickCell(this, ARow, ACol);
  if (FURLShow && FURLEdit && IsURL(GetGridCell(RemapCol(ACol), ARow))) {
    FocusCell(ACol, ARow, true);
    ShowInplaceEdit();
  }
}

void VIduZozezuVodu::WMRButtonUp(TMessage& Msg) {
  const TGridState State = GetGridState();
  if (FEnhRowColMove && (State == gsColMoving || State == gsRowMoving) && Screen &&
      (Screen->GetCursor() == crDrag || Screen->GetCursor() == crNoDrop)) {
    // During an enhanced move with the drag or no-drop cursor the release is swallowed and never
    // reaches the base grid.
    Msg.Result = 0;
    return;
  }
  TBaseGrid::Dispatch(Msg);
}

void VIduZozezuVodu::HandleRadioClick(int ACol, int ARow, int X, int Y) {
  // The canvas gets the cell's font first, so text widths are measured as drawn.
  TFont* F = Canvas()->GetFont();
  F->Assign(GetFont());
  GetCellColor(ACol, ARow, 0, Canvas()->GetBrush(), F);
  const TPoint B = BaseCell(ACol, ARow);
  ACol = B.x;
  ARow = B.y;
  TCellGraphic* G = GetCellGraphic(ACol, ARow);
  if (!G || !IsRadio(ACol, ARow)) return;
  const int DC = RemapColInv(ACol);
  if (!IsFixed(DC, ARow)) {
    SetCol(DC);
    SetRow(ARow);
  }
  // Items measure as DrawRadio lays them out.
  const TCellControlStyle Style = RadioStyleDrawn(FControlLook->GetControlStyle(), FIsThemed);
  const int Size = Style > csFlat ? 16 : FControlLook->GetRadioSize();
  TStrings* Items = GetRadioStrings(ACol, ARow);
  if (!Items) return;
  const int N = Items->GetCount();
  // X and Y count from where the items start; horizontally each item spans Size plus its text
  // width, so with Size 16 and widths 30 and 40, item 0 covers (0, 46] and item 1 covers (46,
  // 102], so X 50 picks item 1.
  const bool Horizontal = G->CellBoolean;
  int Chosen = -1;
  if (Horizontal) {
    int Start = 0;
    for (int i = 0; i < N && Chosen < 0; ++i) {
      const int End = Start + Size + Canvas()->TextWidth(Items->Get(i));
      if (X > Start && X <= End) Chosen = i;
      Start = End;
    }
  } else {
    // Vertically each item is max(Size, text height) tall; with H 18, Y 40 picks item 2 when there
    // are at least three items.
    const int H = std::max(Size, Canvas()->TextHeight("gh"));
    if (H > 0 && Y >= 0 && Y / H < N) Chosen = Y / H;
  }
  if (Chosen < 0) return;
  // An index of -1 means the choice is kept as the item's text; otherwise the graphic's index
  // holds it.
  if (G->CellIndex == -1) SetGridCell(ACol, ARow, Items->Get(Chosen));
  else G->CellIndex = Chosen;
  SetCellEx(ACol, ARow, GetGridCell(ACol, ARow));
  SetRadioIdx(ACol, ARow, Chosen);
  if (OnRadioClick) OnRadioClick(this, DC, ARow, Chosen);
}
