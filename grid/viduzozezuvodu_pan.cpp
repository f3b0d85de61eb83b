// Panning with the middle mouse button: a 10 ms timer moves the view (or
// the current cell) one step towards the pointer while it stays more than
// the dead zone away from where the pan started; the cursor shows the way.
#include <algorithm>
#include <memory>

#include "grid/viduzozezuvodu.h"
#include "platform/graphics/resources.h"

namespace {

// The cursor shown while the pointer rests inside the dead zone. PanStart loads it and PanEnd
// destroys it.
constexpr int PanNeutralCursor = 8000;
// Side in pixels of the square, with the pan origin as its top-left corner, that
// EraseIntelliFocusPoint invalidates to remove the mark.
constexpr int FocusPointSize = 32;

// The cursor resource of a direction: index dy + 1, dx + 1.
constexpr int DirectionCursor[3][3] = {
    {8006, 8004, 8005},  // up: left, straight, right
    {8002, 0, 8003},     // level
    {8008, 8001, 8007},  // down
};

}  // namespace

// Starts a pan at the message's client point. It saves the current cursor for PanEnd, starts the
// repeating timer whose ticks drive PanStep, and captures the mouse so the pointer is followed
// outside the grid. The origin is stored before DrawIntelliFocusPoint, which draws there.
void VIduZozezuVodu::PanStart(const TMessage& Message) {
  PanCursor = LoadCursor(HInstance, MAKEINTRESOURCE(PanNeutralCursor));
  PanSavedCursor = ::SetCursor(PanCursor);
  PanActive = true;
  PanTimerId = SetTimer(Handle(), PanTimerIdent, PanTimerInterval, nullptr);
  PanOriginX = GET_X_LPARAM(Message.LParam);
  PanOriginY = GET_Y_LPARAM(Message.LParam);
  SetCapture(Handle());
  SetShowHint(false);
  DrawIntelliFocusPoint();
}

// DX and DY are each -1, 0 or 1. The centre entry 0 means no movement and reuses the neutral
// cursor. Direction cursors load on first use and stay cached until PanEnd; the lowest table id is
// 8001, so ids 8001..8008 use slots 0..7.
HCURSOR VIduZozezuVodu::PanDirectionCursor(int DX, int DY) {
  const int Id = DirectionCursor[DY + 1][DX + 1];
  if (Id == 0) return PanCursor;
  HCURSOR& C = FPanCursors[static_cast<std::size_t>(Id - 8001)];
  if (!C) C = LoadCursor(HInstance, MAKEINTRESOURCE(Id));
  return C;
}

// One timer tick: find a step of -1, 0 or 1 on each axis, move the view or the current cell, then
// update the cursor and the mark. Example with origin x 100 and a dead zone of 10: x 85 gives DX
// -1, x 95..110 give 0, and x 111 gives 1.
void VIduZozezuVodu::PanStep() {
  POINT P{};
  // GetCursorPos gives screen coordinates and the origin is in client coordinates, so the point is
  // converted before the comparison.
  GetCursorPos(&P);
  ::ScreenToClient(Handle(), &P);
  int DX = P.x < PanOriginX - PanDeadZone ? -1 : P.x > PanOriginX + PanDeadZone ? 1 : 0;
  int DY = P.y < PanOriginY - PanDeadZone ? -1 : P.y > PanOriginY + PanDeadZone ? 1 : 0;
  if (FIntelliPan == ipHorizontal) DY = 0;
  if (FIntelliPan == ipVertical) DX = 0;
  // Kept so the selection after the step can be compared with it.
  const TGridRect Start = GetSelection();
  // These are the last rows and columns before the fixed footers and the right fixed columns. The
  // clamps below run only when this range is not empty, because std::clamp needs low <= high.
  const int LastRow = GetRowCount() - GetFixedFooters() - 1;
  const int LastCol = GetColCount() - GetFixedRightCols() - 1;
  // A current cell lying in a fixed area is first pulled into the scrollable range, so the steps
  // start from a valid cell.
  if (LastRow >= GetFixedRows() && (GetRow() < GetFixedRows() || GetRow() > LastRow))
    SetRow(std::clamp(GetRow(), GetFixedRows(), LastRow));
  if (LastCol >= GetFixedCols() && (GetCol() < GetFixedCols() || GetCol() > LastCol))
    SetCol(std::clamp(GetCol(), GetFixedCols(), LastCol));
  // With wheel scrolling the view moves. Otherwise the current cell moves, and the view follows
  // it.
  if (FMouseActions->GetWheelAction() == waScroll) {
    const int L = GetLeftCol() + DX, T = GetTopRow() + DY;
    // The left column may range from the first non-fixed column to the last one that still fills
    // the view. Example: 20 columns with 5 visible allow a left column of at most 15.
    if (DX != 0 && L >= GetFixedCols() && L <= GetColCount() - GetVisibleColCount()) {
      // Erased only when the view really moves; it is drawn again at the end of the tick.
      EraseIntelliFocusPoint();
      SetLeftCol(L);
    }
    if (DY != 0 && T >= GetFixedRows() && T <= GetRowCount() - GetVisibleRowCount()) {
      EraseIntelliFocusPoint();
      SetTopRow(T);
    }
  } else {
    // True for a cell outside the visible rows and columns, where moving to it scrolls the view.
    auto Leaves = [this](int C, int R) {
      return C < GetLeftCol() || C >= GetLeftCol() + GetVisibleColCount() || R < GetTopRow() ||
             R >= GetTopRow() + GetVisibleRowCount();
    };
    const int C = GetCol() + DX, R = GetRow() + DY;
    // A step to the left stops at the first non-fixed column. A step to the right stops at
    // LastCol, so the right fixed columns are never entered.
    const bool ColOk = DX < 0 ? C >= GetFixedCols() : DX > 0 && GetCol() < LastCol && C <= GetColCount() - 1;
    if (ColOk) {
      if (Leaves(C, GetRow())) EraseIntelliFocusPoint();
      SetCol(C);
    }
    if (DY != 0 && R >= GetFixedRows() && R <= LastRow) {
      if (Leaves(GetCol(), R)) EraseIntelliFocusPoint();
      SetRow(R);
    }
  }
  ::SetCursor(PanDirectionCursor(DX, DY));
  // Drawn again on every tick, since an erase above or a paint may have removed it.
  DrawIntelliFocusPoint();
  const TGridRect Now = GetSelection();
  // Raised only when the step really changed the selection; it is not raised at an edge where
  // nothing moved.
  if (Start.Left != Now.Left || Start.Top != Now.Top || Start.Right != Now.Right || Start.Bottom != Now.Bottom)
    SelectionChanged(Now.Left, Now.Top, Now.Right, Now.Bottom);
}

// Undoes PanStart: the timer stops and the saved cursor and hints come back. Cached cursors are
// destroyed and reset to null, so the next pan loads them again.
void VIduZozezuVodu::PanEnd() {
  // Ended first: releasing the mouse reports its loss back here. A mouse
  // another window has taken stays with that window.
  PanActive = false;
  if (GetCapture() == Handle()) ReleaseCapture();
  KillTimer(Handle(), PanTimerId);
  ::SetCursor(PanSavedCursor);
  SetShowHint(true);
  EraseIntelliFocusPoint();
  for (HCURSOR& C : FPanCursors) {
    if (C) DestroyCursor(C);
    C = nullptr;
  }
  if (PanCursor) DestroyCursor(PanCursor);
  PanCursor = nullptr;
}

// Only the three axis modes have a mark. Nothing is drawn before the window exists or when the
// resource loads empty.
void VIduZozezuVodu::DrawIntelliFocusPoint() {
  const char* Name = FIntelliPan == ipVertical     ? "INTLI3"
                     : FIntelliPan == ipHorizontal ? "INTLI2"
                     : FIntelliPan == ipBoth       ? "INTLI1"
                                                   : nullptr;
  if (!Name || !HandleAllocated()) return;
  auto Mark = std::make_unique<TBitmap>();
  Mark->LoadFromResourceName(HInstance, Name);
  if (Mark->GetEmpty()) return;
  // The mark's corner colour becomes white in a copy, which is drawn.
  auto Copy = std::make_unique<TBitmap>();
  Copy->SetWidth(Mark->GetWidth());
  Copy->SetHeight(Mark->GetHeight());
  const TRect R(0, 0, Mark->GetWidth(), Mark->GetHeight());
  Copy->GetCanvas()->GetBrush()->SetColor(clWhite);
  Copy->GetCanvas()->BrushCopy(R, Mark.get(), R, Mark->GetCanvas()->GetPixels(0, 0));
  // Drawn straight onto the canvas rather than in a paint. EraseIntelliFocusPoint removes it by
  // invalidating this spot.
  Canvas()->Draw(PanOriginX, PanOriginY, Copy.get());
}

void VIduZozezuVodu::EraseIntelliFocusPoint() {
  if (!HandleAllocated()) return;
  // Invalidated without erasing the background, so the next paint draws the grid over the mark's
  // square.
  RECT R{PanOriginX, PanOriginY, PanOriginX + FocusPointSize, PanOriginY + FocusPointSize};
  InvalidateRect(Handle(), &R, FALSE);
}
