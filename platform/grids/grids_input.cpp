// The grid's input: keyboard navigation, mouse selection, sizing and moving
// by mouse with edge scrolling on the grid's timer, the wheel, scroll bar
// messages and the dialog code.
#include <algorithm>

#include "platform/forms/forms.h"
#include "platform/grids/grids.h"

namespace {
// How near a border the mouse must be to size a column or row.
constexpr int SizingMargin = 3;
constexpr UINT ScrollTimerInterval = 60;
}  // namespace

// Handles the messages the grid treats specially. WM_GETDLGCODE and timer ticks for its own timer
// return here without reaching the base. Focus changes and cancel-mode call the base as well.
void TCustomGrid::Dispatch(TMessage& Message) {
  switch (Message.Msg) {
    case WM_GETDLGCODE:
      // In row-select mode only the arrows are asked for, so Tab and typed characters stay with
      // the dialog even when goTabs or goEditing is set.
      Message.Result = DLGC_WANTARROWS;
      if (FOptions & goRowSelect) return;
      if (FOptions & goTabs) Message.Result |= DLGC_WANTTAB;
      if (FOptions & goEditing) Message.Result |= DLGC_WANTCHARS;
      return;
    case WM_HSCROLL:
    case WM_VSCROLL:
      // A zero LParam marks a message from the window's own scroll bars rather than from a
      // separate scroll bar control.
      if (Message.LParam == 0) {
        // The thumb position arrives in the high word; the cast reads it as signed.
        ScrollMessage(Message.Msg == WM_HSCROLL, Message.WParamLo(), static_cast<short>(Message.WParamHi()));
        Message.Result = 0;
        return;
      }
      break;
    case WM_TIMER:
      // Other timers go on to the base.
      if (Message.WParam == ScrollTimerId) {
        TimedScroll();
        return;
      }
      break;
    case WM_SETCURSOR:
      // Only over the grid's own client area and only while no drag is going on; otherwise the
      // base picks the cursor.
      if (reinterpret_cast<HWND>(Message.WParam) == FHandle && FGridState == gsNormal &&
          static_cast<short>(Message.LParamLo()) == static_cast<short>(HTCLIENT)) {
        POINT p;
        GetCursorPos(&p);
        TPoint c = ScreenToClient(TPoint(p));
        TGridDrawInfo info;
        TGridState state = gsNormal;
        int index = 0, pos = 0, ofs = 0;
        // Only the state matters here; the other outputs are thrown away.
        CalcSizingState(c.x, c.y, state, index, pos, ofs, info);
        if ((state == gsColSizing || state == gsRowSizing) && Screen) {
          ::SetCursor(Screen->GetCursors(state == gsColSizing ? crHSplit : crVSplit));
          // A non-zero result keeps the default handling from setting the class cursor over the
          // split cursor.
          Message.Result = 1;
          return;
        }
      }
      break;
    case WM_CHAR:
      // Typed at the grid while its editor shows: on into the editor.
      if (FEditorMode && (FOptions & goEditing) &&
          (Message.WParam == 8 || (Message.WParam >= 0x20 && Message.WParam != 0x7F))) {
        // Backspace (8) and printable characters other than DEL are passed on through
        // ShowEditorChar, which posts them to the already open editor.
        ShowEditorChar(static_cast<char16_t>(Message.WParam));
        Message.Result = 0;
        return;
      }
      break;
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
      TCustomControl::Dispatch(Message);
      // The base call runs first, so the selection and the current cell repaint under the new
      // focus state.
      InvalidateSelection(GetSelection());
      InvalidateCell(FCurrent.X, FCurrent.Y);
      return;
    case WM_CANCELMODE:
      // A cancelled drag is dropped without applying a size or move.
      EndDrag(false);
      break;
    default: break;
  }
  TCustomControl::Dispatch(Message);
}

// ---- Keyboard ------------------------------------------------------------------------------------

void TCustomGrid::KeyDown(WORD& Key, TShiftState Shift) {
  // The base call may zero Key, which ends the grid's own handling.
  TCustomControl::KeyDown(Key, Shift);
  if (Key == 0) return;
  const bool rowSelect = (FOptions & goRowSelect) != 0;
  const bool ctrl = (Shift & ssCtrl) != 0;
  const int lastCol = GetColCount() - 1, lastRow = GetRowCount() - 1;
  TGridCoord target = FCurrent;
  // Cleared for keys that only scroll, so the current cell stays put.
  bool move = true;
  switch (Key) {
    case VK_UP: target.Y--; break;
    case VK_DOWN: target.Y++; break;
    case VK_LEFT:
      if (rowSelect) {
        // Ctrl+Left and Ctrl+Right scroll nothing here.
        if (!ctrl) SetLeftCol(GetLeftCol() - 1);
        move = false;
      } else {
        target.X--;
      }
      break;
    case VK_RIGHT:
      if (rowSelect) {
        if (!ctrl) SetLeftCol(GetLeftCol() + 1);
        move = false;
      } else {
        target.X++;
      }
      break;
    case VK_PRIOR: {
      // At least one row, so PageUp still moves when no row is fully visible. Target and top row
      // shift by the same amount, keeping the current cell at its place on screen.
      int page = std::max(1, GetVisibleRowCount());
      target.Y -= page;
      SetTopRow(GetTopRow() - page);
      break;
    }
    case VK_NEXT: {
      int page = std::max(1, GetVisibleRowCount());
      target.Y += page;
      SetTopRow(GetTopRow() + page);
      break;
    }
    case VK_HOME:
      // With row select, Home and End go to the first or last row; otherwise they go to the first
      // scrollable or last column, and with Ctrl also to the first scrollable or last row.
      if (ctrl || rowSelect) target.Y = FFixedRows;
      if (!rowSelect) target.X = FFixedCols;
      break;
    case VK_END:
      if (ctrl || rowSelect) target.Y = lastRow;
      if (!rowSelect) target.X = lastCol;
      break;
    case VK_TAB:
      // Returning leaves Key untouched, so Tab stays with the dialog.
      if (!(FOptions & goTabs) || rowSelect || ctrl) return;
      if (Shift & ssShift) {
        // Tab wraps through the rows. For example, Shift+Tab at the first scrollable column of row
        // 5 goes to the last column of row 4, while Tab at the last cell of the last row stays put
        // and ends at the equality test below.
        if (target.X > FFixedCols) {
          target.X--;
        } else if (target.Y > FFixedRows) {
          target.X = lastCol;
          target.Y--;
        }
      } else if (target.X < lastCol) {
        target.X++;
      } else if (target.Y < lastRow) {
        target.X = FFixedCols;
        target.Y++;
      }
      Shift &= ~ssShift;  // Shift+Tab moves back, it does not extend
      break;
    case VK_F2:
      // F2 is consumed even without goEditing.
      if (FOptions & goEditing) SetEditorMode(true);
      return;
    default: return;
  }
  if (!move) return;
  // The low bound drops to the last index when nothing scrollable remains, so clamp's low never
  // exceeds its high.
  target.X = std::clamp(target.X, std::min(FFixedCols, lastCol), lastCol);
  target.Y = std::clamp(target.Y, std::min(FFixedRows, lastRow), lastRow);
  // No move means no Click.
  if (target == FCurrent) return;
  bool extend = (Shift & ssShift) && (FOptions & goRangeSelect) && Key != VK_TAB;
  // The anchor follows unless extending; Show scrolls the new cell into view.
  MoveColRow(target.X, target.Y, !extend, true);
  Click();
}

void TCustomGrid::KeyPress(char16_t& Key) {
  TCustomControl::KeyPress(Key);
  // TInplaceEdit::KeyPress hands its keys here first, so Enter typed in the editor closes it from
  // here, storing the text.
  if (Key == 0 || !(FOptions & goEditing)) return;
  if (Key == u'\r') {
    if (FEditorMode) HideEditor();
    else ShowEditor();
    Key = 0;
  } else if (Key >= 0x20 && Key != 0x7F && !FEditorMode && CanEditShow()) {
    ShowEditorChar(Key);
    Key = 0;
  }
}

void TCustomGrid::KeyUp(WORD& Key, TShiftState Shift) { TCustomControl::KeyUp(Key, Shift); }

// ---- Wheel ---------------------------------------------------------------------------------------

bool TCustomGrid::DoMouseWheelDown(TShiftState Shift, TPoint MousePos) {
  // If the base reports the wheel handled, the grid does nothing more.
  if (TCustomControl::DoMouseWheelDown(Shift, MousePos)) return true;
  // Moves one row down, taking the anchor along and scrolling into view. On the last row nothing
  // moves, but the wheel still counts as handled.
  if (FCurrent.Y < GetRowCount() - 1) FocusCell(FCurrent.X, FCurrent.Y + 1, true);
  return true;
}

bool TCustomGrid::DoMouseWheelUp(TShiftState Shift, TPoint MousePos) {
  if (TCustomControl::DoMouseWheelUp(Shift, MousePos)) return true;
  if (FCurrent.Y > FFixedRows) FocusCell(FCurrent.X, FCurrent.Y - 1, true);
  return true;
}

// ---- Mouse ---------------------------------------------------------------------------------------

void TCustomGrid::CalcSizingState(int X, int Y, TGridState& State, int& Index, int& SizingPos, int& SizingOfs,
                                  TGridDrawInfo& FixedInfo) {
  // FixedInfo is filled for the caller even when no border is hit.
  CalcFixedInfo(FixedInfo);
  State = gsNormal;
  Index = -1;
  // Column borders in the fixed rows, row borders in the fixed columns.
  for (bool horz : {true, false}) {
    if (!(FOptions & (horz ? goColSizing : goRowSizing))) continue;
    int along = horz ? X : Y, across = horz ? Y : X;
    // Column borders are grabbed only within the fixed rows and row borders only within the fixed
    // columns. With no fixed rows the boundary is 0, so columns cannot be sized.
    if (across < 0 || across >= (horz ? FixedInfo.Vert : FixedInfo.Horz).FixedBoundary) continue;
    int hit = IndexAt(horz, along);
    if (hit < 0) {
      // Just past the last cell: its right edge may still be grabbed.
      hit = Count(horz) - 1;
      // For example, if the last column ends at 200, a mouse at 202 is within the 3-pixel margin
      // and still grabs it; at 204 it does not.
      if (along - (Pos(horz, hit) + Size(horz, hit)) > SizingMargin) continue;
    }
    // The border after the cell under the mouse, or the one before it.
    for (int i : {hit, hit - 1}) {
      // Indices scrolled out of sight between the fixed band and First have no border on screen.
      if (i < 0 || (i >= Fixed(horz) && i < First(horz))) continue;
      Int64 edge = Pos(horz, i) + Size(horz, i);
      // For example, a cell at 130 with size 64 has its edge at 194. A mouse at 192 grabs it,
      // giving SizingPos 194 and SizingOfs 2, which MouseMove adds back so the line does not jump.
      if (std::abs(along - edge) <= SizingMargin) {
        State = horz ? gsColSizing : gsRowSizing;
        Index = i;
        SizingPos = static_cast<int>(edge);
        SizingOfs = static_cast<int>(edge - along);
        return;
      }
    }
  }
}

// Maps a mouse position to a drop index for column or row moving. Off the start it gives the first
// scrollable index and past the end the last index, never a fixed one; the other coordinate is 0
// and unused.
TGridCoord TCustomGrid::TargetAt(bool Horz, int X, int Y) {
  int along = Horz ? X : Y;
  int i = IndexAt(Horz, along);
  if (i < 0) i = along < 0 ? Fixed(Horz) : Count(Horz) - 1;
  i = std::max(i, Fixed(Horz));
  return Horz ? TGridCoord{i, 0} : TGridCoord{0, i};
}

void TCustomGrid::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
  if (!Focused() && CanFocus()) {
    SetFocus();
    // Focus may land in the inplace editor instead of the grid; that also counts as taking it.
    if (!Focused() && !(FInplaceEdit && FInplaceEdit->HandleAllocated() && GetFocus() == FInplaceEdit->Handle())) {
      TCustomControl::MouseDown(Button, Shift, X, Y);
      return;
    }
  }
  if (Button == mbLeft) {
    TGridDrawInfo info;
    TGridState state = gsNormal;
    // Writes straight into the sizing fields that MouseMove and EndDrag use.
    CalcSizingState(X, Y, state, FSizingIndex, FSizingPos, FSizingOfs, info);
    if (state != gsNormal) {
      // The editor stores and closes before a size or move changes where cells lie.
      HideEditorCore(true);
      FGridState = state;
      // The first XOR draw puts the line on the window.
      DrawSizingLine();
    } else {
      TGridCoord cell = MouseCoord(X, Y);
      bool fixedRow = cell.Y >= 0 && cell.Y < FFixedRows, fixedCol = cell.X >= 0 && cell.X < FFixedCols;
      // A column is dragged by its cell in the fixed rows, outside the fixed columns. MouseCoord
      // gives both coordinates or neither, so testing X covers Y.
      if (cell.X >= 0 && (FOptions & goColMoving) && fixedRow && !fixedCol) {
        HideEditorCore(true);
        FGridState = gsColMoving;
        FMoveIndex = FMovePos = cell.X;
      } else if (cell.X >= 0 && (FOptions & goRowMoving) && fixedCol && !fixedRow) {
        HideEditorCore(true);
        FGridState = gsRowMoving;
        FMoveIndex = FMovePos = cell.Y;
      } else if (cell.X >= FFixedCols && cell.Y >= FFixedRows) {
        // A plain click on the current cell opens the editor instead of starting a selection, and
        // fires no Click.
        if ((FOptions & goEditing) && cell == FCurrent && !(Shift & (ssShift | ssDouble))) {
          ShowEditor();
        } else {
          bool extend = (Shift & ssShift) && (FOptions & goRangeSelect);
          MoveColRow(cell.X, cell.Y, !extend, true);
          Click();
          FGridState = gsSelecting;
        }
        // A double-click opens the editor on the cell the first click already made current.
        if ((Shift & ssDouble) && (FOptions & goEditing)) ShowEditor();
      }
    }
    if (FGridState != gsNormal && HandleAllocated()) {
      // The timer runs for every drag state; TimedScroll ignores the sizing states.
      SetTimer(Handle(), ScrollTimerId, ScrollTimerInterval, nullptr);
      FTimerOn = true;
    }
  }
  TCustomControl::MouseDown(Button, Shift, X, Y);
}

void TCustomGrid::MouseMove(TShiftState Shift, int X, int Y) {
  switch (FGridState) {
    case gsSelecting: {
      TGridCoord cell = MouseCoord(X, Y);
      if (cell.X >= FFixedCols && cell.Y >= FFixedRows && !(cell == FCurrent))
        MoveColRow(cell.X, cell.Y, !(FOptions & goRangeSelect), true);
      break;
    }
    case gsColSizing:
    case gsRowSizing: {
      bool horz = FGridState == gsColSizing;
      // The old line is erased, the new position is computed, and the line is drawn again.
      DrawSizingLine();
      // Never narrower than nothing: the border stays right of the cell start.
      FSizingPos = std::max<int>((horz ? X : Y) + FSizingOfs, static_cast<int>(Pos(horz, FSizingIndex)));
      DrawSizingLine();
      break;
    }
    case gsColMoving:
      // Only the drop position is recorded; the move happens in EndDrag.
      FMovePos = TargetAt(true, X, Y).X;
      break;
    case gsRowMoving:
      FMovePos = TargetAt(false, X, Y).Y;
      break;
    default: break;
  }
  TCustomControl::MouseMove(Shift, X, Y);
}

void TCustomGrid::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
  if (Button == mbLeft && FGridState != gsNormal) {
    // A click may have scrolled a partly visible cell into view: the point
    // then lies over another cell, which must not become current.
    if (FGridState != gsSelecting) MouseMove(Shift, X, Y);
    // Applies the size or move recorded during the drag.
    EndDrag(true);
  }
  TCustomControl::MouseUp(Button, Shift, X, Y);
}

void TCustomGrid::SetGridState(TGridState Value) {
  if (Value == FGridState) return;
  // The line is on the window exactly while a sizing state lasts.
  if (FGridState == gsColSizing || FGridState == gsRowSizing) DrawSizingLine();
  FGridState = Value;
  if (FGridState == gsColSizing || FGridState == gsRowSizing) DrawSizingLine();
  // Leaving every drag state also ends edge scrolling.
  if (FGridState == gsNormal) StopScrollTimer();
}

void TCustomGrid::StopScrollTimer() {
  if (FTimerOn && HandleAllocated()) KillTimer(Handle(), ScrollTimerId);
  // The flag is cleared even without a window.
  FTimerOn = false;
}

void TCustomGrid::EndDrag(bool Apply) {
  TGridState state = FGridState;
  // The line is erased while FGridState still holds the sizing state, since PaintSizingLine picks
  // the line's direction from it.
  if (state == gsColSizing || state == gsRowSizing) DrawSizingLine();
  FGridState = gsNormal;
  StopScrollTimer();
  if (!Apply) return;
  switch (state) {
    case gsColSizing:
      // For example, SizingPos 250 with the cell starting at 130 gives a width of 120.
      SetColWidths(FSizingIndex, FSizingPos - static_cast<int>(Pos(true, FSizingIndex)));
      break;
    case gsRowSizing:
      SetRowHeights(FSizingIndex, FSizingPos - static_cast<int>(Pos(false, FSizingIndex)));
      break;
    case gsColMoving:
      if (FMovePos != FMoveIndex) MoveColumn(FMoveIndex, FMovePos);
      break;
    case gsRowMoving:
      if (FMovePos != FMoveIndex) MoveRow(FMoveIndex, FMovePos);
      break;
    default: break;
  }
}

// While selecting or moving with the mouse outside the scrollable cells, the
// grid scrolls one cell per tick toward it.
void TCustomGrid::TimedScroll() {
  // Sizing never scrolls.
  if (FGridState != gsSelecting && FGridState != gsColMoving && FGridState != gsRowMoving) return;
  POINT sp;
  GetCursorPos(&sp);
  // A timer tick carries no coordinates, so the cursor is read directly.
  TPoint p = ScreenToClient(TPoint(sp));
  for (bool horz : {true, false}) {
    // Column moving scrolls only across and row moving only down, because each move has just one
    // axis.
    if (FGridState == (horz ? gsRowMoving : gsColMoving)) continue;
    int along = horz ? p.x : p.y;
    // Past the far edge the grid scrolls forward one; inside the fixed band it scrolls back one
    // while scrolled; otherwise this axis is left alone.
    if (along >= Extent(horz)) SetFirst(horz, First(horz) + 1);
    else if (along < FixedExtent(horz) && First(horz) > Fixed(horz)) SetFirst(horz, First(horz) - 1);
    else continue;
    if (FGridState == gsSelecting) {
      // Extend toward the last fully visible (or first scrollable) cell.
      TGridCoord t = FCurrent;
      int& i = horz ? t.X : t.Y;
      // For example, with First at 10 and 5 fully visible rows, the current row goes to 14. The
      // max with 0 falls back to First when no row fits fully.
      i = along >= Extent(horz) ? First(horz) + std::max(0, VisibleCount(horz) - 1) : First(horz);
      i = std::min(i, Count(horz) - 1);
      // Show is false because the scrolling has already been done here.
      if (!(t == FCurrent)) MoveColRow(t.X, t.Y, !(FOptions & goRangeSelect), false);
    } else {
      FMovePos = along >= Extent(horz) ? std::min(Count(horz) - 1, First(horz) + std::max(0, VisibleCount(horz) - 1))
                                       : First(horz);
    }
  }
}

// The border being dragged: a white XOR line drawn straight onto the window,
// outside WM_PAINT, so drawing it a second time takes it away again.
void TCustomGrid::DrawSizingLine() {
  // Without a visible window there is nothing to draw on.
  if (!HandleAllocated() || !IsWindowVisible(FHandle)) return;
  TCanvas* canvas = Canvas();
  if (canvas->GetLockCount() > 0) return;  // inside Paint, which draws it itself
  PaintSizingLine(canvas);
  // Give the window context back at once, so the line shows now.
  if (auto* cc = dynamic_cast<TControlCanvas*>(canvas)) cc->FreeHandle();
}

void TCustomGrid::PaintSizingLine(TCanvas* ACanvas) {
  TPen* pen = ACanvas->GetPen();
  const TPenMode oldMode = pen->GetMode();
  const TColor oldColor = pen->GetColor();
  const int oldWidth = pen->GetWidth();
  const TPenStyle oldStyle = pen->GetStyle();
  pen->SetStyle(psSolid);
  // White XOR inverts the pixels, so the second pass puts them back.
  pen->SetMode(pmXor);
  pen->SetColor(clWhite);
  pen->SetWidth(1);
  if (FGridState == gsColSizing) {
    ACanvas->MoveTo(FSizingPos, 0);
    ACanvas->LineTo(FSizingPos, Extent(false));
  } else {
    ACanvas->MoveTo(0, FSizingPos);
    ACanvas->LineTo(Extent(true), FSizingPos);
  }
  // The pen is restored so that later drawing on the canvas is unaffected.
  pen->SetStyle(oldStyle);
  pen->SetWidth(oldWidth);
  pen->SetColor(oldColor);
  pen->SetMode(oldMode);
}
