#include "grid/basegrid.h"

#include <algorithm>
#include <cmath>
#include <typeinfo>
#include <unordered_set>
#include <vector>

#include "grid/cellgraphic.h"
#include "grid/radoriz.h"

TBaseGrid::TBaseGrid(TComponent* AOwner) : TStringGrid(AOwner) {
  // The grid draws every cell itself, whatever its own flag says.
  TStringGrid::SetDefaultDrawing(false);
  SetGridLineWidth(1);
}

TBaseGrid::~TBaseGrid() {
  FDestroying = true;
  // Cells cut off by a lower count keep their slots: free the whole extent.
  FreeSlots(0, 0, FStore.GetColExtent() - 1, FStore.GetRowExtent() - 1);
  // Property objects kept elsewhere by the application outlive the grid.
  for (const TObject* O : FLiveProps) static_cast<TCellProperties*>(const_cast<TObject*>(O))->OwnerGrid = nullptr;
}

void TBaseGrid::RegisterProperties(TCellProperties* P) {
  FPropertiesCreated = true;
  FLiveProps.insert(P);
}

TCellProperties* TBaseGrid::AsProperties(TObject* O) const {
  return O && FLiveProps.count(O) ? static_cast<TCellProperties*>(O) : nullptr;
}

TCellProperties* TBaseGrid::PropsOf(int ACol, int ARow) const {
  // Before the first properties object no slot can hold one: only the
  // index is checked, as reading the slot would check it.
  if (!FPropertiesCreated) {
    if (ACol < 0 || ACol >= TGridStore::MaxColCount || ARow < 0 || ARow >= TGridStore::MaxRowCount)
      RaiseGridIndexError();
    return nullptr;
  }
  return AsProperties(GetObjects(ACol, ARow));
}

bool TBaseGrid::HasCellProperties(int ACol, int ARow) const { return PropsOf(ACol, ARow) != nullptr; }

TCellProperties* TBaseGrid::GetCellProperties(int ACol, int ARow) {
  if (TCellProperties* P = PropsOf(ACol, ARow)) return P;
  // A foreign object in the slot is the application's: it is not freed, it
  // just makes room (its owner keeps it through CellObject-free paths).
  return NewCellProperties(ACol, ARow, nullptr);
}

TCellProperties* TBaseGrid::NewCellProperties(int ACol, int ARow, const TCellProperties* Keep) {
  auto* P = new TCellProperties(this, ACol, ARow);
  if (Keep) {
    P->CellSpanX = Keep->CellSpanX;
    P->CellSpanY = Keep->CellSpanY;
    P->IsBaseCell = Keep->IsBaseCell;
    P->GraphicObject = Keep->GraphicObject;
    P->CellObject = Keep->CellObject;
    P->Control = Keep->Control;
    P->NodeLevel = Keep->NodeLevel;
  }
  // In its slot before the look is resolved: the colour event that resolving
  // raises may read this cell's properties, and must find these.
  SetObjects(ACol, ARow, P);
  TFont Font;
  TBrush Brush;
  TColor ColorTo = clNone, MirrorColor = clNone, MirrorColorTo = clNone;
  TAlignment HAlign = taLeftJustify;
  TVAlignment VAlign = vtaTop;
  bool WW = FDefaultWordWrap;
  TCellGradientDirection GD = GradientVertical;
  GetDefaultProps(ACol, ARow, &Font, &Brush, ColorTo, MirrorColor, MirrorColorTo, HAlign, VAlign, WW, GD);
  P->CalcType = acNONE;
  P->SetAlignment(HAlign);
  P->SetVAlignment(VAlign);
  P->SetWordWrap(WW);
  P->FontName = Font.GetName();
  P->FontSize = Font.GetSize();
  P->FontStyle = Font.GetStyle();
  P->FontColor = Font.GetColor();
  P->SetBrushColor(Brush.GetColor());
  P->SetBrushColorTo(ColorTo);
  P->GradientDirection = GD;
  return P;
}

void TBaseGrid::ResetCellLooks(int ACol, int ARow) {
  TCellProperties* Old = PropsOf(ACol, ARow);
  if (!Old) return;
  bool Merged = Old->CellSpanX != -1 || Old->CellSpanY != -1 || !Old->IsBaseCell;
  SetObjects(ACol, ARow, nullptr);
  std::vector<TCellProperties*> Gone{Old};
  // The new object takes over the graphic: only the old one goes.
  const bool Keep = Merged || Old->GraphicObject || Old->CellObject || Old->Control || Old->NodeLevel != 0;
  if (Keep) NewCellProperties(ACol, ARow, Old);
  ReleaseProps(Gone, !Keep);
}

void TBaseGrid::FreeCellProperties(TCellProperties* P) {
  // Only the grid's own kind of graphic is freed: an object the application
  // stored as the cell's graphic stays the application's.
  if (P->GraphicObject && typeid(*P->GraphicObject) == typeid(TCellGraphic)) delete P->GraphicObject;
  delete P;
}

void TBaseGrid::SetCellProperties(int ACol, int ARow, TCellProperties* Value) {
  TCellProperties* Old = PropsOf(ACol, ARow);
  SetObjects(ACol, ARow, Value);
  // The old object's graphic is left to its holder: only rectangle clearing
  // frees graphics.
  if (Old && Old != Value) {
    std::vector<TCellProperties*> Gone{Old};
    ReleaseProps(Gone, false);
  }
}

TObject* TBaseGrid::GetObjectEx(int ACol, int ARow) const {
  const TCellProperties* P = PropsOf(ACol, ARow);
  return P ? P->CellObject : nullptr;
}

void TBaseGrid::BlankTextStep(int ACol, int ARow, TObject* TCellProperties::*Field, TObject* Value) {
  bool Empty = GetCellEx(ACol, ARow).empty();
  if (Empty) SetCellEx(ACol, ARow, " ");
  GetCellProperties(ACol, ARow)->*Field = Value;
  if (Empty) SetCellEx(ACol, ARow, "");
}

void TBaseGrid::SetObjectEx(int ACol, int ARow, TObject* Value) {
  if (FDestroying) return;
  BlankTextStep(ACol, ARow, &TCellProperties::CellObject, Value);
}

TObject* TBaseGrid::GetCPGraphicObject(const TCellProperties* Props) const {
  return Props ? Props->GraphicObject : nullptr;
}

TObject* TBaseGrid::GetGraphicObjectEx(int ACol, int ARow) const { return GetCPGraphicObject(PropsOf(ACol, ARow)); }

void TBaseGrid::SetGraphicObjectEx(int ACol, int ARow, TObject* Value) {
  if (FDestroying) return;
  BlankTextStep(ACol, ARow, &TCellProperties::GraphicObject, Value);
}

AnsiString TBaseGrid::GetCellEx(int ACol, int ARow) {
  TPoint B = BaseCell(ACol, ARow);
  AnsiString Text = GetCells(B.x, B.y);
  if (B.y < FDisplayRowLimit) {
    GetDisplText(B.x, B.y, Text);
    if (OnGetDisplWideText) {
      WideString W = DecodeWideStr(Text);
      GetDisplWideText(B.x, B.y, W);
      Text = EncodeWideStr(W);
    }
  }
  return Text;
}

void TBaseGrid::SetCellEx(int ACol, int ARow, const AnsiString& Value) {
  if (HasCellProperties(ACol, ARow)) {
    TPoint B = BaseCell(ACol, ARow);
    SetCells(B.x, B.y, Value);
    if (GetParent()) RepaintCell(ACol, ARow);
  } else {
    SetCells(ACol, ARow, Value);
  }
  CellTextChange(ACol, ARow);
  if (FFooterRow && ARow == GetRowCount() - 1) FloatFooterUpdate();
}

void TBaseGrid::GetDisplText(int ACol, int ARow, AnsiString& Value) {
  if (OnGetDisplText) OnGetDisplText(this, ACol, ARow, Value);
}

void TBaseGrid::GetDisplWideText(int ACol, int ARow, WideString& Value) {
  if (OnGetDisplWideText) OnGetDisplWideText(this, ACol, ARow, Value);
}

void TBaseGrid::MergeCells(int ACol, int ARow, int NCols, int NRows) {
  if (NCols < 1 || NRows < 1) return;
  for (int i = 0; i < NCols; ++i)
    for (int j = 0; j < NRows; ++j) {
      TCellProperties* P = GetCellProperties(ACol + i, ARow + j);
      bool Base = i == 0 && j == 0;
      P->IsBaseCell = Base;
      P->CellSpanX = Base ? NCols - 1 : i;
      P->CellSpanY = Base ? NRows - 1 : j;
    }
  for (int i = 0; i < NCols; ++i)
    for (int j = 0; j < NRows; ++j) RepaintCell(ACol + i, ARow + j);
}

void TBaseGrid::SplitCells(int ACol, int ARow) {
  GetCellProperties(ACol, ARow);
  const TPoint B = BaseCell(ACol, ARow);
  TCellProperties* BP = GetCellProperties(B.x, B.y);
  if (BP->CellSpanX == -1 || BP->CellSpanY == -1) return;
  const TPoint S = CellSpan(B.x, B.y);
  const int SX = S.x, SY = S.y;
  for (int i = 0; i <= SX; ++i)
    for (int j = 0; j <= SY; ++j) {
      TCellProperties* P = GetCellProperties(B.x + i, B.y + j);
      P->IsBaseCell = true;
      P->CellSpanX = P->CellSpanY = -1;
    }
  for (int i = 0; i <= SX; ++i)
    for (int j = 0; j <= SY; ++j) RepaintCell(B.x + i, B.y + j);
}

// Hiding a row takes its cells out of the store and leaves the spans of a
// merged area it was part of as they were, so the cells now around such an
// area's base may not be the area's. A covered cell belongs to the base it
// names only while that base's area still reaches it; else it stands alone.
TPoint TBaseGrid::AreaBase(const TCellProperties* P, int ACol, int ARow) const {
  const TPoint B = P->GetBaseCell(ACol, ARow);
  if (B.x == ACol && B.y == ARow) return B;
  if (B.x < 0 || B.y < 0 || B.x >= StoreColCount() || B.y >= GetRowCount()) return TPoint(ACol, ARow);
  const TCellProperties* BP = PropsOf(B.x, B.y);
  if (!BP || !BP->IsBaseCell || BP->CellSpanX < ACol - B.x || AreaRows(B.x, B.y, BP->CellSpanY) < ARow - B.y)
    return TPoint(ACol, ARow);
  return B;
}

// The rows of the area based at (BX, BY), SY rows below it when merged,
// that still follow the base: down to the first row whose cell no longer
// names it. Rows cut off by a lower row count still count (they come back
// with the count) and are not looked at: painting asks this for every cell
// of the area.
int TBaseGrid::AreaRows(int BX, int BY, int SY) const {
  const int Last = std::min(BY + SY, GetRowCount() - 1);
  const auto Follows = [&](int R) {
    const TCellProperties* Q = PropsOf(BX, R);
    return Q && !Q->IsBaseCell && Q->CellSpanX == 0 && Q->CellSpanY == R - BY;
  };
  // A hidden row moves the rows below it up, and none of them names the
  // base at its own distance: when the last row follows, all do.
  if (SY <= 0 || Last <= BY || Follows(Last)) return SY;
  int J = 0;
  while (BY + J + 1 < Last && Follows(BY + J + 1)) ++J;
  return J;
}

TPoint TBaseGrid::BaseCell(int ACol, int ARow) const {
  const TCellProperties* P = PropsOf(ACol, ARow);
  return P ? AreaBase(P, ACol, ARow) : TPoint(ACol, ARow);
}

bool TBaseGrid::IsBaseCell(int ACol, int ARow) const {
  const TCellProperties* P = PropsOf(ACol, ARow);
  return !P || P->IsBaseCell || AreaBase(P, ACol, ARow) == TPoint(ACol, ARow);
}

bool TBaseGrid::IsBaseCellEx(int ACol, int ARow, int& BaseCol, int& BaseRow) const {
  TPoint B = BaseCell(ACol, ARow);
  BaseCol = B.x;
  BaseRow = B.y;
  return IsBaseCell(ACol, ARow);
}

bool TBaseGrid::IsMergedCell(int ACol, int ARow) const {
  const TCellProperties* P = PropsOf(ACol, ARow);
  return P && (P->CellSpanX > 0 || P->CellSpanY > 0);
}

bool TBaseGrid::IsMergedNonBaseCell(int ACol, int ARow) const {
  return IsMergedCell(ACol, ARow) && !IsBaseCell(ACol, ARow);
}

bool TBaseGrid::IsXMergedCell(int ACol, int ARow) const {
  if (!HasCellProperties(ACol, ARow)) return false;
  TPoint B = BaseCell(ACol, ARow);
  const TCellProperties* BP = PropsOf(B.x, B.y);
  return BP && BP->CellSpanX > 0;
}

bool TBaseGrid::IsYMergedCell(int ACol, int ARow) const {
  if (!HasCellProperties(ACol, ARow)) return false;
  TPoint B = BaseCell(ACol, ARow);
  const TCellProperties* BP = PropsOf(B.x, B.y);
  return BP && CellSpan(B.x, B.y).y > 0;
}

TPoint TBaseGrid::CellSpan(int ACol, int ARow) const {
  const TCellProperties* P = PropsOf(ACol, ARow);
  if (!P || P->CellSpanX == -1 || P->CellSpanY == -1) return TPoint(0, 0);
  const TPoint B = AreaBase(P, ACol, ARow);
  const TCellProperties* BP = PropsOf(B.x, B.y);
  if (!BP || !BP->IsBaseCell || BP->CellSpanX == -1 || BP->CellSpanY == -1) return TPoint(0, 0);
  return TPoint(BP->CellSpanX, AreaRows(B.x, B.y, BP->CellSpanY));
}

TPoint TBaseGrid::ClipSpan(TPoint Base, TPoint Span) const {
  return TPoint(std::min(Span.x, StoreColCount() - 1 - Base.x), std::min(Span.y, GetRowCount() - 1 - Base.y));
}

TPoint TBaseGrid::CellExt(int ACol, int ARow) const {
  const TCellProperties* P = PropsOf(ACol, ARow);
  if (!P || P->CellSpanX == -1 || P->CellSpanY == -1) return TPoint(0, 0);
  TPoint B = AreaBase(P, ACol, ARow);
  TPoint S = CellSpan(ACol, ARow);
  return TPoint(B.x + S.x - ACol, B.y + S.y - ARow);
}

TGridRect TBaseGrid::FullCell(int ACol, int ARow) const {
  TPoint B = BaseCell(ACol, ARow);
  TPoint S = CellSpan(ACol, ARow);
  return TGridRect{B.x, B.y, B.x + S.x, B.y + S.y};
}

TRect TBaseGrid::GetCellRect(int ACol, int ARow) {
  // Offsets from the first scrollable cell (or from the origin for fixed
  // cells), so that only the rows and columns in between are summed.
  auto span = [](int From, int To, auto Size) {
    int d = 0;
    for (int i = From; i < To; ++i) d += Size(i);
    for (int i = To; i < From; ++i) d -= Size(i);
    return d;
  };
  const auto colW = [this](int c) { return GetColWidths(c); };
  const auto rowH = [this](int r) { return GetRowHeights(r); };
  const bool FixedCol = ACol < GetFixedCols(), FixedRow = ARow < GetFixedRows();
  const TRect First = TStringGrid::CellRect(GetLeftCol(), GetTopRow());
  const int x = FixedCol ? span(0, ACol, colW) : First.left + span(GetLeftCol(), ACol, colW);
  const int y = FixedRow ? span(0, ARow, rowH) : First.top + span(GetTopRow(), ARow, rowH);
  return TRect(x, y, x + GetColWidths(ACol), y + GetRowHeights(ARow));
}

TRect TBaseGrid::CellRect(int ACol, int ARow) {
  const int RC = RealColIndex(ACol);
  const TCellProperties* P = PropsOf(RC, ARow);
  if (P && (P->CellSpanX != -1 || P->CellSpanY != -1)) {
    TPoint B = BaseCell(RC, ARow);
    const TPoint S = ClipSpan(B, CellSpan(RC, ARow));
    // From the area's first shown column to its last one.
    TRect A = GetCellRect(DisplBaseCell(ACol, ARow).x, B.y), Z = GetCellRect(DisplAreaRight(B.x, S.x), B.y + S.y), U;
    UnionRect(&U, &A, &Z);
    return U;
  }
  if (P && P->Control) return GetCellRect(ACol, ARow);
  TRect R = TStringGrid::CellRect(ACol, ARow);
  R.right = R.left + GetColWidths(ACol);
  R.bottom = R.top + GetRowHeights(ARow);
  return R;
}

void TBaseGrid::RepaintCell(int ACol, int ARow) {
  if (!HandleAllocated()) return;
  TRect R = CellRect(ACol, ARow);
  InvalidateRect(Handle(), &R, FALSE);
}

int TBaseGrid::FixedColsWidth() const {
  int W = 0;
  for (int c = 0; c < GetFixedCols(); ++c) W += GetColWidths(c);
  return W;
}

int TBaseGrid::FixedRowsHeight() const {
  int H = 0;
  for (int r = 0; r < GetFixedRows(); ++r) H += GetRowHeights(r);
  return H;
}

void TBaseGrid::FreeSlots(int ACol1, int ARow1, int ACol2, int ARow2) {
  // Only the cells the store holds are visited: the extent can be far larger.
  // The application's objects are left alone.
  std::vector<TCellProperties*> Gone;
  for (const TGridStore::TCellObject& held : FStore.ObjectsIn(ACol1, ARow1, ACol2, ARow2))
    if (TCellProperties* P = AsProperties(held.Object)) {
      FStore.SetObject(held.Col, held.Row, nullptr);
      Gone.push_back(P);
    }
  ReleaseProps(Gone, true);
}

void TBaseGrid::ReleaseProps(std::vector<TCellProperties*>& Props, bool WithGraphics) {
  std::sort(Props.begin(), Props.end());
  Props.erase(std::unique(Props.begin(), Props.end()), Props.end());
  // A copied row or column that was never niled still holds some of them:
  // its slots are emptied, so that none keeps a pointer to a freed object
  // (whose memory a later cell's properties may reuse).
  if (std::any_of(Props.begin(), Props.end(), [this](const TCellProperties* P) { return FSharedProps.count(P); })) {
    const std::unordered_set<const TObject*> Set(Props.begin(), Props.end());
    for (const TGridStore::TCellObject& held :
         FStore.ObjectsIn(0, 0, FStore.GetColExtent() - 1, FStore.GetRowExtent() - 1))
      if (Set.count(held.Object)) FStore.SetObject(held.Col, held.Row, nullptr);
    DropCopiesElsewhere(Set);
  }
  for (TCellProperties* P : Props)
    if (WithGraphics)
      FreeCellProperties(P);
    else
      delete P;
}

void TBaseGrid::ClearPropRect(int ACol1, int ARow1, int ACol2, int ARow2) {
  if (!FPropertiesCreated || ACol2 < ACol1) return;
  FreeSlots(ACol1, ARow1, ACol2, ARow2);
}

void TBaseGrid::CopyRows(int ToRow, int FromRow) {
  for (int c = 0; c < GetColCount(); ++c) {
    // The stored text of the base: the display hooks only change what is shown.
    const TPoint B = BaseCell(c, FromRow);
    SetCellEx(c, ToRow, GetCells(B.x, B.y));
    ShareSlot(c, ToRow, GetObjects(c, FromRow));
  }
}

void TBaseGrid::CopyCols(int ToCol, int FromCol) {
  for (int r = 0; r < GetRowCount(); ++r) {
    SetCells(ToCol, r, GetCells(FromCol, r));
    ShareSlot(ToCol, r, GetObjects(FromCol, r));
  }
}

void TBaseGrid::ShareSlot(int ACol, int ARow, TObject* Value) {
  if (const TCellProperties* P = AsProperties(Value)) FSharedProps.insert(P);
  SetObjects(ACol, ARow, Value);
}

void TBaseGrid::NilRow(int ARow) {
  for (int c = 0; c < GetColCount(); ++c) {
    SetObjects(c, ARow, nullptr);
    SetCellEx(c, ARow, "");
  }
}

void TBaseGrid::NilCol(int ACol) {
  for (int r = 0; r < GetRowCount(); ++r) {
    SetObjects(ACol, r, nullptr);
    SetCellEx(ACol, r, "");
  }
}

void TBaseGrid::NilCell(int ACol, int ARow) {
  SetCellEx(ACol, ARow, "");
  SetObjects(ACol, ARow, nullptr);
}

void TBaseGrid::ChangeScale(int M, int D) {
  if (M == D || D == 0) {
    TStringGrid::ChangeScale(M, D);
    return;
  }
  // The platform grid scales every size, the default row height rounded
  // down; that height is scaled once, to the nearest, from its old value.
  const int Old = GetDefaultRowHeight();
  std::vector<int> OwnHeights;
  for (int r = 0; r < GetRowCount(); ++r)
    if (GetRowHeights(r) != Old) OwnHeights.push_back(r);
  TStringGrid::ChangeScale(M, D);
  const int Want = static_cast<int>(std::lround(static_cast<double>(Old) * M / D));
  if (GetDefaultRowHeight() == Want) return;
  // A new default resets every row: the rows of their own height keep the
  // height the platform gave them.
  std::vector<int> Kept;
  Kept.reserve(OwnHeights.size());
  for (int r : OwnHeights) Kept.push_back(GetRowHeights(r));
  SetDefaultRowHeight(Want);
  for (std::size_t i = 0; i < OwnHeights.size(); ++i) SetRowHeights(OwnHeights[i], Kept[i]);
}

void TBaseGrid::SetSelectionStyle(TGridSelectionStyle Value) {
  if (Value == FSelectionStyle) return;
  FSelectionStyle = Value;
  Invalidate();
}

void TBaseGrid::SetGridLineColor(TColor Value) {
  FGridLineColor = Value;
  Invalidate();
}

void TBaseGrid::SetGridFixedLineColor(TColor Value) {
  FGridFixedLineColor = Value;
  Invalidate();
}

void TBaseGrid::SetGridLineWidth(int Value) {
  FBaseGridLineWidth = Value;
  TStringGrid::SetGridLineWidth(0);
  Invalidate();
}

void TBaseGrid::SetActiveRowColor(TColor Value) {
  FActiveRowColor = Value;
  Invalidate();
}

bool TBaseGrid::IsFixed(int, int) { return false; }
int TBaseGrid::NodeIndent(int) { return 0; }
bool TBaseGrid::HasNodes() { return false; }
void TBaseGrid::FloatFooterUpdate() {}


// The grid's plain colours: fixed, selected or normal. The gradient
// selection looks keep the normal text colour on their light fill.
void TBaseGrid::GetVisualProperties(int, int, TGridDrawState& AState, bool, bool, bool, TBrush* ABrush, TColor& AColorTo,
                                    TColor& AMirrorColor, TColor& AMirrorColorTo, TFont* AFont, TAlignment&,
                                    TVAlignment&, bool&, TCellGradientDirection&) {
  AColorTo = AMirrorColor = AMirrorColorTo = clNone;
  if (AState & gdFixed) {
    ABrush->SetColor(GetFixedColor());
  } else if ((AState & gdSelected) && FSelectionStyle == ssDefault) {
    ABrush->SetColor(clHighlight);
    AFont->SetColor(clHighlightText);
  } else {
    ABrush->SetColor(GetColor());
  }
}
void TBaseGrid::CellTextChange(int, int) {}
bool TBaseGrid::HasCustomCellBorder() { return false; }
int TBaseGrid::DisplColIndex(int ACol) { return ACol; }

void TBaseGrid::GetDefaultProps(int, int, TFont* AFont, TBrush* ABrush, TColor& ColorTo, TColor& MirrorColor,
                                TColor& MirrorColorTo, TAlignment& HAlign, TVAlignment& VAlign, bool& WW,
                                TCellGradientDirection& GD) {
  AFont->Assign(GetFont());
  ABrush->SetColor(GetColor());
  ColorTo = MirrorColor = MirrorColorTo = clNone;
  HAlign = taLeftJustify;
  VAlign = vtaTop;
  WW = FDefaultWordWrap;
  GD = GradientVertical;
}
