/*
 * Paints and handles input for the floating footer panel under the grid's cells. The panel keeps
 * its owning grid from construction and reads all layout and colours from it at each call. Paint
 * picks one of three painters by the footer style; each first lays out the footer area with
 * FooterArea and returns the x where the top border line ends. ColumnAtX does the column
 * hit-testing for hints: WndProc records the hinted column, and MouseMove cancels the hint once
 * the pointer leaves that column.
 */
#include "grid/footerpanel.h"

#include <algorithm>
#include <cstdlib>

#include "grid/viduzozezuvodu.h"
#include "grid/vzvhtmle.h"
#include "platform/rtl/sysutils.h"

namespace {

VIduZozezuVodu* GridOf(TComponent* AOwner) {
  auto* G = dynamic_cast<VIduZozezuVodu*>(AOwner);
  if (!G) throw EInvalidCast("Invalid class typecast");
  return G;
}

// The column number of a tag: decimal digits only (no sign, blanks or hex
// prefix, which the integer parser would take); -1 otherwise.
int DecimalColumn(const AnsiString& S) {
  // More than nine digits is refused so V stays within int: the largest accepted value, 999999999,
  // fits. Example: "12" gives 12, while "+3", " 3" and "" give -1.
  if (S.empty() || S.size() > 9) return -1;
  int V = 0;
  for (char C : S) {
    if (C < '0' || C > '9') return -1;
    V = V * 10 + (C - '0');
  }
  return V;
}

}  // namespace

// GridOf runs in the initializer, so a wrong owner throws before the panel sets any state of its
// own; FGrid is set only here.
TFooterPanel::TFooterPanel(TComponent* AOwner) : TCustomPanel(AOwner), FGrid(GridOf(AOwner)) {
  SetBevelOuter(bvNone);
}

void TFooterPanel::CreateWnd() {
  TCustomPanel::CreateWnd();
  TFloatingFooter* F = FGrid->GetFloatingFooter();
  // The panel is one pixel shorter than the footer's height and has zero height while the footer
  // is hidden. The grid's creation event fires only after the window exists.
  SetHeight(F->GetVisible() ? F->GetHeight() - 1 : 0);
  if (FGrid->OnCreatedFloatingFooter) FGrid->OnCreatedFloatingFooter(FGrid);
}

AnsiString TFooterPanel::HTMLColReplace(const AnsiString& Template) {
  AnsiString Out, Rest = Template;
  for (;;) {
    auto P = Rest.find("<#");
    if (P == AnsiString::npos) break;
    auto E = Rest.find('>', P + 2);
    // No closing ">": the rest stays as text rather than looping.
    if (E == AnsiString::npos) break;
    Out += Rest.substr(0, P);
    // Example: "A<#2>B" with "x" in column 2 of the current row gives "AxB"; "<#9>" beyond the
    // column count and "<#a>" are dropped.
    int Col = DecimalColumn(Rest.substr(P + 2, E - P - 2));
    if (Col >= 0 && Col < FGrid->GetColCount()) Out += FGrid->GetCellEx(Col, FGrid->GetRow());
    // Erasing through the ">" makes each pass start after the tag just handled, so the loop ends.
    Rest.erase(0, E + 1);
  }
  return Out + Rest;
}

TRect TFooterPanel::RTLCoord(bool RightToLeft, TRect R) {
  if (!RightToLeft) return R;
  int W = GetClientWidth();
  return TRect(W - R.left, R.top, W - R.right, R.bottom);
}

int TFooterPanel::FooterWidth() {
  int W = 0;
  for (int C = 0; C < FGrid->GetFixedCols(); ++C) W += FGrid->GetColWidths(C);
  for (int C = FGrid->GetLeftCol(); C < FGrid->GetColCount(); ++C) W += FGrid->GetColWidths(C);
  return W;
}

int TFooterPanel::ColumnAtX(int X) {
  // Each step adds a column's width and moves past it, so the result is one past the column whose
  // span reaches X. Example: fixed widths 20 and 30, X = 25: Sum goes 0 to 20 (I 1), then 20 to 50
  // (I 2), and 2 is returned for column 1. An X of 0 or less returns 0, which callers treat as no
  // column.
  int Sum = 0, I = 0;
  while (I < FGrid->GetFixedCols() && Sum < X) Sum += FGrid->GetColWidths(I++);
  if (Sum >= X) return I;
  // The scrolled columns count on from LeftCol, not from the fixed ones.
  int C = FGrid->GetLeftCol();
  while (C < FGrid->GetColCount() && Sum < X) Sum += FGrid->GetColWidths(C++);
  return Sum >= X ? C : -1;
}

TRect TFooterPanel::FooterArea(TColor AreaColor) {
  TCanvas* Cv = GetCanvas();
  TRect Client = GetClientRect();
  // The area never exceeds the client width. When the columns are narrower, the strip beside the
  // area gets the grid's colour, not the footer's.
  int W = std::min<int>(FooterWidth(), Client.Width());
  bool RTL = UseRightToLeftAlignment();
  TRect Area = RTL ? TRect(Client.right - W, Client.top, Client.right, Client.bottom)
                   : TRect(Client.left, Client.top, Client.left + W, Client.bottom);
  TRect Rest = RTL ? TRect(Client.left, Client.top, Area.left, Client.bottom)
                   : TRect(Area.right, Client.top, Client.right, Client.bottom);
  Cv->GetBrush()->SetStyle(bsSolid);
  Cv->GetBrush()->SetColor(AreaColor);
  Cv->GetPen()->SetColor(AreaColor);
  Cv->FillRect(Area);
  if (Rest.Width() > 0) {
    Cv->GetBrush()->SetColor(FGrid->GetColor());
    Cv->FillRect(Rest);
  }
  return Area;
}

void TFooterPanel::FramePreview(const TRect& R) {
  TCanvas* Cv = GetCanvas();
  Cv->GetPen()->SetColor(0x808080);
  Cv->MoveTo(R.left, R.bottom - 1);
  // LineTo stops one pixel short of its target, so the right edge is drawn to R.top - 1 to reach
  // the top row.
  Cv->LineTo(R.right - 1, R.bottom - 1);
  Cv->LineTo(R.right - 1, R.top - 1);
  Cv->GetPen()->SetColor(clWhite);
  Cv->MoveTo(R.left, R.bottom - 1);
  Cv->LineTo(R.left, R.top);
  Cv->LineTo(R.right - 1, R.top);
}

int TFooterPanel::PaintLastRow() {
  TCanvas* Cv = GetCanvas();
  TRect Area = FooterArea(FGrid->GetFloatingFooter()->Color);
  bool RTL = UseRightToLeftAlignment();
  TRect Client = GetClientRect();
  int LastRow = FGrid->GetRowCount() - 1;
  TGridOptions O = FGrid->GetOptions();
  bool FixedV = O & goFixedVertLine, FixedH = O & goFixedHorzLine;
  TGridLook L = FGrid->GetLook();
  // Looks holds only for the soft, Zyt, XP and Vista looks on a grid that is not flat.
  bool Looks = !FGrid->GetFlat() && (L == glSoft || L == glZyt || L == glXP || L == glVista);
  // The fixed columns come first, then the scrolled ones from LeftCol: the same order as
  // FooterWidth and ColumnAtX, so the lines, the cells and the hit-testing agree.
  std::vector<int> Cols;
  for (int C = 0; C < FGrid->GetFixedCols(); ++C) Cols.push_back(C);
  for (int C = FGrid->GetLeftCol(); C < FGrid->GetColCount(); ++C) Cols.push_back(C);
  int W = Client.Width();
  auto X = [&](int V) { return RTL ? W - 1 - V : V; };
  // Column separators.
  int Pos = 0;
  for (int C : Cols) {
    int CW = FGrid->GetColWidths(C);
    if (FixedV && Looks) {
      Cv->GetPen()->SetColor(clWhite);
      Cv->MoveTo(X(Pos), Client.top);
      Cv->LineTo(X(Pos), Client.bottom);
    }
    if (FixedH) {
      Cv->GetPen()->SetColor(FGrid->GetGridLineColor());
      Cv->MoveTo(X(Pos), Client.top);
      Cv->LineTo(X(Pos + CW), Client.top);
    }
    if (FixedV) {
      bool Fixed = C < FGrid->GetFixedCols();
      // Fixed columns, and every column in the Vista look, get their right edge in the grid line
      // colour; other columns get grey.
      Cv->GetPen()->SetColor(Fixed || L == glVista ? FGrid->GetGridLineColor() : 0x808080);
      Cv->MoveTo(X(Pos + CW - 1), Client.top);
      Cv->LineTo(X(Pos + CW - 1), Client.bottom);
    }
    Pos += CW;
  }
  // The cells of the last row.
  int Top = Client.top + (FixedH ? 1 : 0);
  // DrawingToSeparateCanvas stays set while the grid draws into this panel's canvas and is cleared
  // after the loop. Top starts one pixel lower when the horizontal line was drawn, so the cells
  // leave that line visible.
  FGrid->DrawingToSeparateCanvas = true;
  Pos = 0;
  for (int C : Cols) {
    int CW = FGrid->GetColWidths(C);
    bool Fixed = C < FGrid->GetFixedCols();
    int Real = FGrid->RealColIndex(C);
    // A merged cell stretches to its full merged width. Example: a base cell at x 100 merged over
    // 150 pixels ends at 249, not at its own column's edge.
    int Right = FGrid->IsMergedCell(Real, LastRow) ? Pos + FGrid->CellSize(Real, LastRow).x - 1 : Pos + CW - 1;
    TRect R(Pos + (FixedH && Looks ? 1 : 0), Top, Right, Client.bottom);
    TRect M = RTLCoord(RTL, R);
    if (!Fixed) {
      // The brush is preset to clNone, so a handler that leaves it unchanged causes no fill. The
      // grid's own cell colour, when set, is filled afterwards and covers it.
      if (FGrid->OnGetCellColor) {
        Cv->GetBrush()->SetColor(clNone);
        FGrid->OnGetCellColor(FGrid, LastRow, Real, TGridDrawState{gdFixed}, Cv->GetBrush(), Cv->GetFont());
        if (Cv->GetBrush()->GetColor() != clNone) Cv->FillRect(M);
      }
      TColor CC = FGrid->GetColors(Real, LastRow);
      if (CC != clNone) {
        Cv->GetBrush()->SetColor(CC);
        Cv->FillRect(M);
      }
    }
    // Only base cells are drawn, so a merged region is painted once from its base. OnFooterPaint
    // replaces the grid's drawing for scrolled columns but never for fixed ones.
    if (FGrid->IsBaseCell(Real, LastRow)) {
      if (!Fixed && FGrid->OnFooterPaint)
        FGrid->OnFooterPaint(this, C, Cv, M);
      else
        FGrid->DrawGridCell(Cv, C, LastRow, M, TGridDrawState{gdFixed});
    }
    Pos += CW;
  }
  FGrid->DrawingToSeparateCanvas = false;
  // The border line in Paint ends here: at the client's right edge when right-to-left, otherwise
  // at the footer area's right edge.
  return RTL ? Client.right : Area.right;
}

int TFooterPanel::PaintColPreview() {
  TCanvas* Cv = GetCanvas();
  TRect Area = FooterArea(FGrid->GetFloatingFooter()->Color);
  FramePreview(Area);
  // The grid's selection text colour is black only for this draw; the previous value is put back
  // before returning.
  TColor Saved = FGrid->SelectionTextColor;
  FGrid->SelectionTextColor = clBlack;
  FGrid->DrawingToSeparateCanvas = true;
  int Col = FGrid->GetFloatingFooter()->Column;
  // An OnFooterPaint handler draws the preview itself, with no check of the column. Without a
  // handler, a column outside the grid leaves only the frame.
  if (FGrid->OnFooterPaint)
    FGrid->OnFooterPaint(this, Col, Cv, Area);
  else if (Col >= 0 && Col < FGrid->GetColCount())
    FGrid->DrawGridCell(Cv, Col, FGrid->GetRow(), Area, TGridDrawState{});
  FGrid->DrawingToSeparateCanvas = false;
  FGrid->SelectionTextColor = Saved;
  return Area.right;
}

int TFooterPanel::PaintCustomPreview() {
  TCanvas* Cv = GetCanvas();
  TRect Area = FooterArea(FGrid->GetFloatingFooter()->Color);
  FramePreview(Area);
  TColor Saved = FGrid->SelectionTextColor;
  FGrid->SelectionTextColor = clBlack;
  Cv->GetBrush()->SetStyle(bsClear);
  Cv->GetFont()->Assign(FGrid->GetFont());
  const AnsiString& T = FGrid->GetFloatingFooter()->CustomTemplate;
  // At design time the raw template is written as plain text, with no column substitution and no
  // HTML drawing.
  if (FGrid->HasState(csDesigning)) {
    Cv->TextOut(Area.left + 2, Area.top + 2, T);
  } else {
    THTMLDrawOptions O;
    O.Canvas = Cv;
    O.Text = HTMLColReplace(T);
    O.Rect = TRect(Area.left, Area.top + 2, Area.right, Area.bottom);
    O.Images = FGrid->GetGridImages();
    O.PicContainer = FGrid->GetPictureContainer();
    O.PicCache = FGrid->GetPictureCache();
    // Word wrap is on unless the grid's enhanced text size is set; the text starts two pixels
    // below the area's top.
    O.WordWrap = !FGrid->GetEnhTextSize();
    O.URLColor = FGrid->GetURLColor();
    O.ShadowColor = 0x808080;
    THTMLDrawResults Res;
    HTMLDraw(O, Res);
  }
  FGrid->SelectionTextColor = Saved;
  return Area.right;
}

void TFooterPanel::Paint() {
  // The bidi mode is copied from the grid at each paint, so UseRightToLeftAlignment in the
  // painters follows the grid. A style not listed in the switch leaves Right at 0.
  SetBiDiMode(FGrid->GetBiDiMode());
  TFloatingFooter* F = FGrid->GetFloatingFooter();
  int Right = 0;
  switch (F->GetFooterStyle()) {
    case fsFixedLastRow: Right = PaintLastRow(); break;
    case fsColumnPreview: Right = PaintColPreview(); break;
    case fsCustomPreview: Right = PaintCustomPreview(); break;
  }
  if (F->BorderColor != clNone) {
    TCanvas* Cv = GetCanvas();
    Cv->GetPen()->SetColor(F->BorderColor);
    Cv->MoveTo(0, 0);
    Cv->LineTo(Right, 0);
  }
}

void TFooterPanel::WndProc(TMessage& Message) {
  if (Message.Msg == CM_HINTSHOW) {
    auto* Info = reinterpret_cast<THintInfo*>(Message.LParam);
    int Index = ColumnAtX(Info->CursorPos.x);
    // An Index above 0 means the pointer is over a column whose grid index is Index - 1. The hint
    // handler gets the grid's last row and that column.
    if (FGrid->OnGridHint && Index > 0) FGrid->OnGridHint(FGrid, FGrid->GetRowCount() - 1, Index - 1, Info->HintStr);
    FLastHintCol = GetShowHint() && Index > 0 ? Index - 1 : -1;
    // A Result of 0 lets the hint show and 1 suppresses it; this message never reaches the base
    // panel's handler.
    Message.Result = GetShowHint() ? 0 : 1;
    return;
  }
  // Leaving the panel forgets the hinted column, so MouseMove does not cancel a hint on the next
  // entry.
  if (Message.Msg == CM_MOUSELEAVE) FLastHintCol = -1;
  TCustomPanel::WndProc(Message);
}

void TFooterPanel::MouseMove(TShiftState Shift, int X, int Y) {
  TCustomPanel::MouseMove(Shift, X, Y);
  int Index = ColumnAtX(X);
  // A hint shown for one column is cancelled once the pointer reaches another column. The new
  // column, or -1 beyond the last one, then becomes the one tracked.
  if (GetShowHint() && FLastHintCol != -1 && Index - 1 != FLastHintCol) {
    if (Application) Application->CancelHint();
    FLastHintCol = Index > 0 ? Index - 1 : -1;
  }
}

void TFooterPanel::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
  TCustomPanel::MouseUp(Button, Shift, X, Y);
  // OnClick fires first, then OnClickCell with the grid's last row.
  if (FGrid->OnClick) FGrid->OnClick(FGrid);
  if (FGrid->OnClickCell) {
    // Columns from 0 whose widths are needed to reach X, whatever the scroll.
    int Col = 0, Sum = 0;
    while (Col < FGrid->GetColCount() && Sum < X) Sum += FGrid->GetColWidths(Col++);
    // Example: column widths of 64 and X = 100: Sum becomes 64, then 128, so column 2 is reported.
    FGrid->OnClickCell(FGrid, FGrid->GetRowCount() - 1, Col);
  }
}
