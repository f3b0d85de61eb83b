// The grid-level painting around the cells: the paint cycle, the background
// beside and below the cells, the window frame of the modern looks and the
// sizing feedback lines.
#include <algorithm>

#include "grid/footerpanel.h"
#include "grid/picturecontainer.h"
#include "grid/radoriz_draw.h"
#include "grid/viduzozezuvodu.h"
#include "platform/comctrls/comctrls_richedit.h"
#include "platform/graphics/gdi.h"
#include "platform/windows/winuser.h"

// TTextPaintState owns the background settings and picture cache, plus a rich edit and measuring
// bitmap when they are set, and deletes them together. Paint lets the base grid draw the cells and
// outlines the current cell while the edit frame shows. It then fills the area right of the last
// column and below the last row with a gradient, fixed wallpaper or tiles through a clip region,
// and puts the paint's own clip back afterwards. Dispatch offers each message to the hint,
// editing, key, pointer, scrolling and mouse handlers in turn, and draws a frame for the modern
// looks after WM_NCPAINT. Sizing lines use an XOR pen, so drawing one twice erases it.
TTextPaintState::TTextPaintState(TControl* AGrid)
    : BackGround(new TBackGround(AGrid)), PicCache(new THTMLPictureCache) {}

TTextPaintState::~TTextPaintState() {
  delete RichEdit;
  delete MeasureBitmap;
  delete PicCache;
  delete BackGround;
}

void VIduZozezuVodu::Paint() {
  TCanvas* C = Canvas();
  C->GetPen()->SetStyle(psSolid);
  TBaseGrid::Paint();
  // The frame takes the grid line colour when lines are drawn, otherwise the grid colour, so it
  // matches the cell borders.
  if (FTextPaint.EditFrameShown) {
    const TGridOptions O = GetOptions();
    const bool Lines = GetGridLineWidth() >= 1 && (O & (goHorzLine | goVertLine));
    C->GetPen()->SetColor(Lines ? GetGridLineColor() : GetColor());
    C->GetBrush()->SetStyle(bsClear);
    C->Rectangle(CellRect(GetCol(), GetRow()));
    C->GetBrush()->SetStyle(bsSolid);
  }
  C->GetPen()->SetColor(clBlack);
  TBackGround* BG = FTextPaint.BackGround;
  // Nothing is painted beside the cells when there is neither a bitmap nor a second colour.
  if (!BG->GetBitmap()->Empty() || BG->GetColorTo() != clNone) PaintBackground();
  PaintDesigner();
  if (OnAfterPaint) OnAfterPaint(this);
}

void VIduZozezuVodu::PaintBackground() {
  TBackGround* BG = FTextPaint.BackGround;
  const TBackGroundDisplay D = BG->GetDisplay();
  const bool Gradient = D == bdGradientHorz || D == bdGradientVert;
  if (Gradient && BG->GetColorTo() == clNone) return;
  const bool LastColIn = GetLeftCol() + GetVisibleColCount() >= GetColCount();
  const bool LastRowIn = GetTopRow() + GetVisibleRowCount() >= GetRowCount();
  // With neither the last column nor the last row in view, the cells reach both edges and no strip
  // is left to fill.
  if (!LastColIn && !LastRowIn) return;
  const TRect CR = GetClientRect();
  const int LW = GetGridLineWidth();
  HDC DC = Canvas()->GetHandle();
  HRGN Rgn = CreateRectRgn(0, 0, 0, 0);
  bool Any = false;
  if (LastColIn && GetColCount() > 0) {
    // Example: last cell's right edge at 300, line width 1 and client width 400 give a strip from
    // 301 to 400.
    const int X = CellRect(GetColCount() - 1, RowInView()).right + LW;
    if (X < CR.right) {
      HRGN S = CreateRectRgn(X, 0, CR.right, CR.bottom);
      CombineRgn(Rgn, Rgn, S, RGN_OR);
      DeleteObject(S);
      Any = true;
    }
  }
  if (LastRowIn && GetRowCount() > 0) {
    const int Y = CellRect(ColInView(), GetRowCount() - 1).bottom + LW;
    if (Y < CR.bottom) {
      HRGN S = CreateRectRgn(0, Y, CR.right, CR.bottom);
      CombineRgn(Rgn, Rgn, S, RGN_OR);
      DeleteObject(S);
      Any = true;
    }
  }
  if (!Any) {
    DeleteObject(Rgn);
    return;
  }
  // The gradient and wallpaper are laid out above the search footer (32 pixels) and the floating
  // footer panel; the clip still decides which pixels change.
  TRect Layout = CR;
  if (FSearchFooter->GetVisible()) Layout.bottom -= 32;
  if (FFloatingFooter->GetVisible() && FFooterPanel) Layout.bottom -= FFooterPanel->GetHeight();

  // The canvas keeps the clip it had before (the paint's update region).
  HRGN Old = CreateRectRgn(0, 0, 0, 0);
  // GetClipRgn returns 1 only when the DC has a clip region; otherwise restoring selects none,
  // which removes clipping.
  const bool HadClip = GetClipRgn(DC, Old) == 1;
  // ANDing keeps drawing inside both the update region and the strips. The region can be deleted
  // at once because GDI selects a copy.
  ExtSelectClipRgn(DC, Rgn, RGN_AND);
  DeleteObject(Rgn);
  const bool Empty = BG->GetBitmap()->Empty();
  if (Empty && Gradient) {
    DrawGradient(Canvas(), BG->GetColor(), BG->GetColorTo(), 128, Layout, D == bdGradientHorz);
  } else if (!Empty && D != bdTile) {
    DrawWallPaperFixed(Layout);
  } else if (!Empty && D == bdTile && BG->GetCells() != bcFixed) {
    TPoint Start(Layout.left, Layout.top);
    if (BG->GetCells() == bcNormal) {
      const TRect First = CellRect(GetLeftCol(), GetTopRow());
      Start = TPoint(First.left, First.top);
    }
    const TPoint XY = FXYOffset;
    DrawWallPaperTile(TRect(Start.x + XY.x, Start.y + XY.y, Layout.right, Layout.bottom));
  }
  SelectClipRgn(DC, HadClip ? Old : nullptr);
  DeleteObject(Old);
}

void VIduZozezuVodu::DrawWallPaperFixed(const TRect& R) {
  TBitmap* B = FTextPaint.BackGround->GetBitmap();
  const int L = FTextPaint.BackGround->GetLeft(), T = FTextPaint.BackGround->GetTop();
  const TRect Src(L, T, L + B->GetWidth(), T + B->GetHeight());
  TRect Part;
  // The bitmap sits at its Left/Top offset in client coordinates, and only its overlap with R is
  // copied. Example: Left 50 and R.left 100 copy from bitmap x 50.
  if (B->Empty() || !IntersectRect(&Part, &Src, &R)) return;
  SetBkMode(Canvas()->GetHandle(), TRANSPARENT);
  Canvas()->CopyRect(Part, B->GetCanvas(), TRect(Part.left - L, Part.top - T, Part.right - L, Part.bottom - T));
}

void VIduZozezuVodu::DrawWallPaperTile(const TRect& R) {
  TBitmap* B = FTextPaint.BackGround->GetBitmap();
  const int BW = B->GetWidth(), BH = B->GetHeight();
  if (B->Empty() || BW <= 0 || BH <= 0) return;
  // Tiles start at R's top-left corner; edge tiles are cropped from the bitmap's top-left, not
  // scaled.
  for (int Y = R.top; Y < R.bottom; Y += BH) {
    const int H = std::min(BH, R.bottom - Y);
    for (int X = R.left; X < R.right; X += BW) {
      const int W = std::min(BW, R.right - X);
      Canvas()->CopyRect(TRect(X, Y, X + W, Y + H), B->GetCanvas(), TRect(0, 0, W, H));
    }
  }
}

// The first handler that returns true consumes the message, so this order sets priority.
void VIduZozezuVodu::Dispatch(TMessage& Message) {
  if (DispatchHints(Message)) return;
  if (DispatchEditing(Message)) return;
  if (DispatchKeys(Message)) return;
  if (DispatchPointer(Message)) return;
  if (DispatchScrolling(Message)) return;
  if (DispatchMouse(Message)) return;
  if (Message.Msg == CM_DESIGNHITTEST) {
    CMDesignHitTest(Message);
    return;
  }
  if (Message.Msg == WM_NCPAINT) {
    TBaseGrid::Dispatch(Message);
    // While updates are suspended, only the base non-client painting runs and Result keeps the
    // base value.
    if (FUpdateCount <= 0) {
      NCPaintProc();
      Message.Result = 0;
    }
    return;
  }
  TBaseGrid::Dispatch(Message);
}

void VIduZozezuVodu::NCPaintProc() {
  const TGridLook L = GetLook();
  const bool Modern = L == glSoft || (L >= glZyt && L <= glOffice2007);
  if (!Modern || GetBorderStyle() == bsNone || FFlat || !HandleAllocated()) return;
  HDC DC = GetWindowDC(GetHandle());
  if (!DC) return;
  const int W = GetWidth(), H = GetHeight();
  TCanvas C;
  C.SetHandle(DC);
  C.GetBrush()->SetStyle(bsClear);
  // The inner one-pixel rectangle takes one of two fixed colours, chosen by FIsThemed; the outer
  // edge is repainted in the parent's colour.
  C.GetPen()->SetColor(FIsThemed ? 0xB99D7F : 0x808080);
  C.Rectangle(1, 1, W - 1, H - 1);
  if (TWinControl* P = GetParent()) {
    C.GetPen()->SetColor(P->GetColor());
    C.Rectangle(0, 0, W, H);
  }
  // The DC is detached from the canvas before it is released.
  C.SetHandle(nullptr);
  ReleaseDC(GetHandle(), DC);
}

// The line spans the larger of the control height and the grid height, and the previous pen is
// restored afterwards.
void VIduZozezuVodu::DrawSizingLine(int X) {
  TCanvas* C = Canvas();
  TPen Saved;
  Saved.Assign(C->GetPen());
  C->GetPen()->SetColor(clBlack);
  C->GetPen()->SetStyle(psDot);
  C->GetPen()->SetWidth(1);
  C->GetPen()->SetMode(pmXor);
  C->MoveTo(X, 0);
  C->LineTo(X, std::max(GetHeight(), GetGridHeight()));
  C->GetPen()->Assign(&Saved);
}

void VIduZozezuVodu::DrawSizingLineR(int Y) {
  TCanvas* C = Canvas();
  TPen Saved;
  Saved.Assign(C->GetPen());
  C->GetPen()->SetColor(clBlack);
  C->GetPen()->SetStyle(psDot);
  C->GetPen()->SetWidth(1);
  C->GetPen()->SetMode(pmXor);
  C->MoveTo(0, Y);
  C->LineTo(std::max(GetWidth(), GetGridWidth()), Y);
  C->GetPen()->Assign(&Saved);
}
