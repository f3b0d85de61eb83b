// Check boxes, radio groups and radio buttons in cells: adding, reading,
// setting and toggling them, the check-square hit test and the cell-kind
// questions the editing code asks.
#include <vector>

#include "grid/updatebracket.h"
#include "grid/undoredo.h"
#include "grid/viduzozezuvodu.h"
#include "platform/rtl/sysutils.h"

namespace {

// These are the four kinds that count as check boxes for HasCheckBox, ToggleCheck and the hit
// test. A radio button is not among them, so IsInCheckBox names it separately.
bool IsCheckType(TCellType T) {
  return T == ctCheckBox || T == ctDataCheckBox || T == ctVirtCheckBox || T == ctRowCheckBox;
}

// Any alignment other than center or bottom, top included, places the box at the top of the cell.
TCellVAlign PlacementOf(TVAlignment V) {
  switch (V) {
    case vtaCenter: return vaCenter;
    case vtaBottom: return vaBottom;
    default: return vaTop;
  }
}

}  // namespace

// Without an undo list nothing is reported.
void VIduZozezuVodu::RegisterUndoChange(int ACol, int ARow, const AnsiString& OrigValue, const AnsiString& NewValue) {
  if (FUndoRedo) FUndoRedo->RegisterChange(ACol, ARow, OrigValue, NewValue);
}

// ---- check boxes ----------------------------------------------------------------------------

void VIduZozezuVodu::AddCheckBox(int ACol, int ARow, bool State, bool Data) {
  // The upper bounds add the hidden rows and columns, so a cell that is hidden at the moment can
  // still get a box.
  if (ACol >= GetColCount() + NumHiddenColumns() || ARow >= GetRowCount() + NumHiddenRows())
    throw Exception("Invalid cell");
  CreateCellGraphic(ACol, ARow)->SetCheckBox(State, Data, true, haBeforeText, PlacementOf(FVAlignment));
  if (Data) {
    const AnsiString S = GetCellEx(ACol, ARow);
    // A data check box keeps its state in the cell text. Only text that is neither the true nor
    // the false text is overwritten, so existing text wins over State. For example, a cell already
    // holding FCheckTrue stays checked even when State is false.
    if (S != FCheckTrue && S != FCheckFalse) SetCellEx(ACol, ARow, State ? FCheckTrue : FCheckFalse);
  }
}

void VIduZozezuVodu::AddCheckBoxColumn(int ACol, bool State, bool Data) {
  // With CheckAllCheck the fixed rows get a box too; otherwise the column starts below them.
  const int from = FMouseActions->CheckAllCheck ? 0 : GetFixedRowsEx();
  // The guard keeps a negative count out of the size_t cast. For example, with from 3 and 2 rows
  // nothing is reserved and the loop does not run.
  if (from < GetRowCount()) ReserveProperties(static_cast<std::size_t>(GetRowCount() - from));
  for (int r = from; r < GetRowCount(); ++r) AddCheckBox(ACol, r, State, Data);
}

void VIduZozezuVodu::RemoveCheckBox(int ACol, int ARow) {
  const TCellType T = GetCellType(ACol, ARow);
  // Only plain and data boxes are freed here; virtual and row check boxes stay.
  if (T != ctCheckBox && T != ctDataCheckBox) return;
  FreeCellGraphic(ACol, ARow);
  RepaintCell(RemapColInv(ACol), ARow);
}

void VIduZozezuVodu::RemoveCheckBoxColumn(int ACol) {
  const int from = FMouseActions->CheckAllCheck ? 0 : GetFixedRowsEx();
  for (int r = from; r < GetRowCount(); ++r)
    if (HasCheckBox(ACol, r)) RemoveCheckBox(ACol, r);
}

// The merged area's base cell answers, so every cell of the area reports the same box.
bool VIduZozezuVodu::HasCheckBox(int ACol, int ARow) {
  TPoint B = BaseCell(ACol, ARow);
  return IsCheckType(GetCellType(B.x, B.y));
}

bool VIduZozezuVodu::HasDataCheckBox(int ACol, int ARow) {
  TPoint B = BaseCell(ACol, ARow);
  const TCellType T = GetCellType(B.x, B.y);
  // The plain check box is excluded because its state lives in the graphic's CellBoolean, not in
  // the cell text.
  return T == ctDataCheckBox || T == ctVirtCheckBox || T == ctRowCheckBox;
}

// Here ARealRow is a real row index. Stored tells the caller whether the graphic returned belongs
// to this cell itself.
TCellGraphic* VIduZozezuVodu::HiddenRowsCheckGraphic(int ACol, int ARealRow, bool& Stored) {
  Stored = true;
  if (TCellProperties* P = AsProperties(GetAllGraphicsObject(ACol, ARealRow)))
    return dynamic_cast<TCellGraphic*>(P->GraphicObject);
  // A cell without properties has no graphic of its own, but GetCellGraphic
  // may answer for it (the shared row check box, or a descendant's
  // graphics). It is asked where the row is shown: at the real index it
  // would answer for another row. A hidden row is shown nowhere.
  Stored = false;
  return IsHiddenRow(ARealRow) ? nullptr : GetCellGraphic(ACol, RemapRow(ARealRow));
}

bool VIduZozezuVodu::GetCheckBoxState(int ACol, int ARow, bool& State) {
  // In column 0 with this row-select mode the box is the row's selection mark, not a graphic.
  if (ACol == 0 && FMouseActions->GetHotmailRowSelect()) {
    // ARow is a real row; the row marks are kept by shown row unless they
    // persist by real row, and a hidden row's mark went with it.
    if (FMouseActions->RowSelectPersistent || NumHiddenRows() == 0) State = GetRowSelect(ARow);
    else State = !IsHiddenRow(ARow) && GetRowSelect(RemapRow(ARow));
    return true;
  }
  TCellGraphic* G = nullptr;
  bool Stored = true;  // the graphic and text are those of the real cell
  // Without hidden rows, real and shown rows coincide, so the graphic can be asked for directly.
  if (NumHiddenRows() == 0)
    G = GetCellGraphic(ACol, ARow);
  else
    G = HiddenRowsCheckGraphic(ACol, ARow, Stored);
  if (!G) return false;
  switch (G->CellType) {
    case ctCheckBox:
      // A graphic not kept in the cell holds no check of the cell's.
      if (!Stored) return false;
      State = G->CellBoolean;
      return true;
    case ctDataCheckBox:
    case ctVirtCheckBox:
      // When there are no hidden rows, or the graphic was borrowed, the text is read at the row's
      // shown position. A stored graphic reads the real cell instead. The state is checked only
      // when the text equals this cell's true text.
      State = (NumHiddenRows() == 0 || !Stored ? GetCellEx(ACol, RemapRow(ARow)) : GetCellsEx(ACol, ARow)) ==
              GetCheckTrue(ACol, ARow);
      return true;
    case ctRowCheckBox:
      State = G->CellBoolean;
      return true;
    default:
      return false;
  }
}

// False both when the cell has no box and when the box is unchecked.
bool VIduZozezuVodu::IsChecked(int ACol, int ARow) {
  bool State = false;
  return GetCheckBoxState(ACol, ARow, State) && State;
}

// Unlike GetCheckBoxState, ARow here is a shown row. It is turned into a real index only for the
// hidden-row lookup.
bool VIduZozezuVodu::SetCheckBoxState(int ACol, int ARow, bool State) {
  if (ACol == 0 && FMouseActions->GetHotmailRowSelect()) {
    SetRowSelect(ARow, State);
    return true;
  }
  TCellGraphic* G = nullptr;
  bool Stored = true;
  if (NumHiddenRows() == 0)
    G = GetCellGraphic(ACol, ARow);
  else
    G = HiddenRowsCheckGraphic(ACol, RealRowIndex(ARow), Stored);
  if (!G) return false;
  switch (G->CellType) {
    case ctCheckBox:
      G->CellBoolean = State;
      RepaintCell(RemapColInv(ACol), ARow);
      return true;
    case ctDataCheckBox:
    case ctVirtCheckBox:
      SetCellEx(ACol, ARow, State ? GetCheckTrue(ACol, ARow) : GetCheckFalse(ACol, ARow));
      return true;
    case ctRowCheckBox:
      // The row check box writes the row selection, not CellBoolean.
      SetRowSelect(ARow, State);
      return true;
    default:
      return false;
  }
}

// The inner scope ends the update bracket before the column repaint below. Rows start after the
// fixed rows even where AddCheckBoxColumn gave them boxes. Rows without a box make
// SetCheckBoxState return false, and that result is ignored.
void VIduZozezuVodu::CheckAll(int ACol) {
  {
    TUpdateBracket<VIduZozezuVodu> U(this);
    for (int r = GetFixedRowsEx(); r < GetRowCount(); ++r) SetCheckBoxState(ACol, r, true);
  }
  if (NumHiddenColumns() > 0) RepaintCol(RemapColInv(ACol));
}

void VIduZozezuVodu::UnCheckAll(int ACol) {
  TUpdateBracket<VIduZozezuVodu> U(this);
  for (int r = GetFixedRowsEx(); r < GetRowCount(); ++r) SetCheckBoxState(ACol, r, false);
}

bool VIduZozezuVodu::ToggleCheck(int ACol, int ARow, bool FromEdit) {
  TCellGraphic* G = GetCellGraphic(ACol, ARow);
  if (!G || !IsCheckType(G->CellType)) return false;
  if (FromEdit && !FControlLook->CheckAlwaysActive) {
    bool CanEdit = true;
    // CanEdit starts true, so the cell stays editable unless GetCellReadOnly clears it.
    GetCellReadOnly(ACol, ARow, CanEdit);
    if (!CanEdit) return false;
  }
  if (G->CellType == ctRowCheckBox) {
    // The shared row check box is the row's selection: toggling it as a
    // text check box would overwrite the cell's own text.
    SetRowSelect(ARow, !GetRowSelect(ARow));
    RepaintCell(RemapColInv(ACol), ARow);
    return true;
  }
  // Both texts are fetched before the change, so the undo entry below can name the old and new
  // values.
  const AnsiString TrueText = GetCheckTrue(ACol, ARow), FalseText = GetCheckFalse(ACol, ARow);
  bool Before;
  if (G->CellType == ctCheckBox) {
    Before = G->CellBoolean;
    G->CellBoolean = !Before;
  } else {
    // Any text other than TrueText counts as unchecked. For example, an empty cell gives Before
    // false and is set to TrueText.
    Before = GetCellEx(ACol, ARow) == TrueText;
    SetCellEx(ACol, ARow, Before ? FalseText : TrueText);
  }
  RepaintCell(RemapColInv(ACol), ARow);
  // Even a plain box, whose state is not text, is recorded as a change between its true and false
  // texts. Row check boxes returned above and are never recorded.
  if (FUndoRedo) RegisterUndoChange(ACol, ARow, Before ? TrueText : FalseText, Before ? FalseText : TrueText);
  return true;
}

// The box's pixel square: a 2-pixel margin, placed by the graphic's vertical alignment. For
// example, with S 15 and a cell from 10 to 40, centering gives top = 10 + (30 − 15) / 2 = 17.
TRect VIduZozezuVodu::CheckSquare(int ACol, int ARow, const TCellGraphic* G) {
  const int S = FControlLook->GetCheckSize();
  const TRect R = CellRect(RemapColInv(ACol), ARow);
  int top = R.top + 2;
  if (G->CellVAlign == vaBottom)
    top = R.bottom - S - 2;
  else if (G->CellVAlign == vaCenter)
    top = R.top + (R.bottom - R.top - S) / 2;
  // The alignment the painter places the box by.
  const TAlignment HA = static_cast<TAlignment>(GetCellAlignment(ACol, ARow) & 0xFF);
  int left = R.left + 2;
  if (HA == taRightJustify) {
    left = R.right - S - 2;
    const AnsiString Text = GetCellEx(ACol, ARow);
    // When right-justified, the box stands before the text, so it moves left by the text's width.
    // For example, with right 200, S 15 and text width 40, left = 200 − 15 − 2 − 40 = 143.
    if (!Text.empty()) left -= GetCanvas()->TextWidth(Text);
  } else if (HA == taCenter) {
    left = R.left + (R.right - R.left - S) / 2;
  }
  return TRect(left, top, left + S, top + S);
}

bool VIduZozezuVodu::IsInCheckBox(int ACol, int ARow, int X, int Y) {
  TCellGraphic* G = GetCellGraphic(ACol, ARow);
  if (!G || (!IsCheckType(G->CellType) && G->CellType != ctRadioButton)) return false;
  // Without PreciseCheckBoxCheck, a click anywhere in a box or radio-button cell counts.
  if (!FMouseActions->PreciseCheckBoxCheck) return true;
  const TRect Sq = CheckSquare(ACol, ARow, G);
  return X >= Sq.left && X < Sq.right && Y >= Sq.top && Y < Sq.bottom;
}

// ---- radio groups ----------------------------------------------------------------------------

void VIduZozezuVodu::AddRadio(int ACol, int ARow, int DirRadio, int IdxRadio, TStrings* Strings) {
  TCellGraphic* G = CreateCellGraphic(ACol, ARow);
  G->CellType = ctRadio;
  G->CellContent = Strings;
  G->CellIndex = IdxRadio;
  // A nonzero DirRadio sets CellBoolean. CellAngle keeps the item count at this moment; later
  // changes to the list do not update it.
  G->CellBoolean = DirRadio != 0;
  G->CellAngle = Strings ? Strings->GetCount() : 0;
}

TStrings* VIduZozezuVodu::CreateRadio(int ACol, int ARow, int DirRadio, int IdxRadio) {
  TCellGraphic* G = CreateCellGraphic(ACol, ARow);
  auto* L = new TStringList;
  G->CellType = ctRadio;
  G->CellContent = L;
  // CreateRadio marks the list it allocated with CellCreated; AddRadio leaves the flag unset.
  // CellAngle stays 0 while the caller fills the returned list.
  G->CellCreated = true;
  G->CellIndex = IdxRadio;
  G->CellBoolean = DirRadio != 0;
  G->CellAngle = 0;
  return L;
}

// No base-cell lookup is done here, unlike in GetRadioStrings and IsRadio.
bool VIduZozezuVodu::GetRadioIdx(int ACol, int ARow, int& IdxRadio) {
  TCellGraphic* G = GetCellGraphic(ACol, ARow);
  if (!G || G->CellType != ctRadio) return false;
  IdxRadio = G->CellIndex;
  return true;
}

bool VIduZozezuVodu::SetRadioIdx(int ACol, int ARow, int IdxRadio) {
  TCellGraphic* G = GetCellGraphic(ACol, ARow);
  if (!G || G->CellType != ctRadio) return false;
  G->CellIndex = IdxRadio;
  RepaintCell(RemapColInv(ACol), ARow);
  return true;
}

TStrings* VIduZozezuVodu::GetRadioStrings(int ACol, int ARow) {
  TPoint B = BaseCell(ACol, ARow);
  if (GetCellType(B.x, B.y) != ctRadio) return nullptr;
  TCellGraphic* G = GetCellGraphic(B.x, B.y);
  // dynamic_cast yields null when the content is not a TStrings.
  return G ? dynamic_cast<TStrings*>(G->CellContent) : nullptr;
}

bool VIduZozezuVodu::IsRadio(int ACol, int ARow) {
  TPoint B = BaseCell(ACol, ARow);
  return GetCellType(B.x, B.y) == ctRadio;
}

bool VIduZozezuVodu::RemoveRadio(int ACol, int ARow) { return RemoveCellGraphic(ACol, ARow, ctRadio); }

void VIduZozezuVodu::ToggleRadio(int ACol, int ARow, bool FromEdit) {
  TCellGraphic* G = GetCellGraphic(ACol, ARow);
  if (!G || G->CellType != ctRadio) return;
  if (FromEdit && !FControlLook->RadioAlwaysActive) {
    bool CanEdit = true;
    GetCellReadOnly(ACol, ARow, CanEdit);
    if (!CanEdit) return;
  }
  auto* L = dynamic_cast<TStrings*>(G->CellContent);
  // A group without its list (as after a copy) has nothing to step to; one
  // with an empty list raises the list's index error below.
  if (!L) return;
  // A non-negative CellIndex steps forward. A negative one finds the cell text in the list
  // instead, and text that is not found gives −1 + 1 = 0. For example, with {A,B,C}, index 2 steps
  // to 3, which wraps to 0; with index −1 and text "B", the next item is 2.
  int next = G->CellIndex >= 0 ? G->CellIndex + 1 : L->IndexOf(GetCellEx(ACol, ARow)) + 1;
  if (next >= L->GetCount() || next < 0) next = 0;
  // A negative CellIndex is kept, so the group keeps following its text. CellVariant records the
  // position either way.
  if (G->CellIndex >= 0) G->CellIndex = next;
  G->CellVariant = next;
  SetCellEx(ACol, ARow, L->Get(next));
}

// ---- radio buttons ---------------------------------------------------------------------------

void VIduZozezuVodu::AddRadioButton(int ACol, int ARow, bool State) {
  if (ACol >= GetColCount() + NumHiddenColumns() || ARow >= GetRowCount() + NumHiddenRows())
    throw Exception("Invalid cell");
  CreateCellGraphic(ACol, ARow)->SetRadioButton(State, true, haBeforeText, PlacementOf(FVAlignment));
}

// Every row below the fixed rows gets an unchecked button.
void VIduZozezuVodu::AddRadioButtonColumn(int ACol) {
  for (int r = GetFixedRowsEx(); r < GetRowCount(); ++r) AddRadioButton(ACol, r, false);
}

void VIduZozezuVodu::RemoveRadioButton(int ACol, int ARow) {
  if (GetCellType(ACol, ARow) != ctRadioButton) return;
  FreeCellGraphic(ACol, ARow);
  RepaintCell(RemapColInv(ACol), ARow);
}

void VIduZozezuVodu::RemoveRadioButtonColumn(int ACol) {
  for (int r = GetFixedRowsEx(); r < GetRowCount(); ++r)
    if (HasRadioButton(ACol, r)) RemoveRadioButton(ACol, r);
}

bool VIduZozezuVodu::HasRadioButton(int ACol, int ARow) {
  TPoint B = BaseCell(ACol, ARow);
  return GetCellType(B.x, B.y) == ctRadioButton;
}

bool VIduZozezuVodu::IsRadioButtonChecked(int ACol, int ARow) {
  TPoint B = BaseCell(ACol, ARow);
  if (GetCellType(B.x, B.y) != ctRadioButton) return false;
  return GetCellGraphic(B.x, B.y)->CellBoolean;
}

bool VIduZozezuVodu::SetRadioButtonState(int ACol, int ARow, bool State) {
  TPoint B = BaseCell(ACol, ARow);
  if (GetCellType(B.x, B.y) != ctRadioButton) return false;
  TCellGraphic* G = GetCellGraphic(B.x, B.y);
  // The repaint happens only on a change, and at the coordinates given rather than the base
  // cell's.
  if (G->CellBoolean != State) {
    G->CellBoolean = State;
    RepaintCell(RemapColInv(ACol), ARow);
  }
  return true;
}

void VIduZozezuVodu::SetRadioButtonColumnIndex(int ACol, int ARow) {
  // This leaves at most one button checked. A row outside the loop, such as −1, unchecks them all.
  for (int r = GetFixedRowsEx(); r < GetRowCount(); ++r) SetRadioButtonState(ACol, r, r == ARow);
}

// Returns the first checked row below the fixed rows, or −1 when none is checked.
int VIduZozezuVodu::GetRadioButtonColumnIndex(int ACol) {
  for (int r = GetFixedRowsEx(); r < GetRowCount(); ++r)
    if (IsRadioButtonChecked(ACol, r)) return r;
  return -1;
}

bool VIduZozezuVodu::ToggleRadioButton(int ACol, int ARow, bool FromEdit) {
  TCellGraphic* G = GetCellGraphic(ACol, ARow);
  if (!G || G->CellType != ctRadioButton) return false;
  // The read-only test is skipped under CheckAlwaysActive, the same switch check boxes use, not
  // RadioAlwaysActive.
  if (FromEdit && !FControlLook->CheckAlwaysActive) {
    bool CanEdit = true;
    GetCellReadOnly(ACol, ARow, CanEdit);
    if (!CanEdit) return false;
  }
  // Clicking a checked button changes nothing but still returns true. Unchecking the others scans
  // from row 0, fixed rows included, unlike the column helpers.
  if (!G->CellBoolean) {
    G->CellBoolean = true;
    RepaintCell(RemapColInv(ACol), ARow);
    for (int r = 0; r < GetRowCount(); ++r) {
      if (r == ARow) continue;
      TCellGraphic* O = GetCellGraphic(ACol, r);
      if (O && O->CellType == ctRadioButton && O->CellBoolean) {
        O->CellBoolean = false;
        RepaintCell(RemapColInv(ACol), r);
      }
    }
  }
  return true;
}

// ---- cell kinds ---------------------------------------------------------------------------------

bool VIduZozezuVodu::HasStaticEdit(int ACol, int ARow) {
  // True for every kind toggled in this file, plus ctButton, judged at the merged area's base
  // cell.
  TPoint B = BaseCell(ACol, ARow);
  switch (GetCellType(B.x, B.y)) {
    case ctCheckBox:
    case ctDataCheckBox:
    case ctRadio:
    case ctButton:
    case ctVirtCheckBox:
    case ctRowCheckBox:
    case ctRadioButton:
      return true;
    default:
      return false;
  }
}

// The plain check box and the radio kinds are not counted, while ctDataImage is.
bool VIduZozezuVodu::HasDataCell(int ACol, int ARow) {
  TPoint B = BaseCell(ACol, ARow);
  switch (GetCellType(B.x, B.y)) {
    case ctDataCheckBox:
    case ctDataImage:
    case ctVirtCheckBox:
    case ctRowCheckBox:
      return true;
    default:
      return false;
  }
}

// ---- removal of checked rows ----------------------------------------------------------------

void VIduZozezuVodu::RemoveCheckedRows(int ACol, bool Checked) {
  TUpdateBracket<VIduZozezuVodu> U(this);
  // Bottom-up through the virtual removal, so the rows above keep their
  // places and a descendant's RemoveRows sees every row it loses. A footer
  // row is fixed: its box, if any, never takes it away. The bound is read
  // once: taking the last normal row lowers the fixed-row count, and the
  // heading rows must not be met after it.
  const int First = GetFixedRowsEx();
  // IsChecked expects a real row, so the shown row r is converted first. For example, with 10
  // rows, 1 footer and 1 fixed row, r runs from 8 down to 1.
  for (int r = GetRowCount() - FFixedFooters - 1; r >= First; --r)
    if (IsChecked(ACol, RemapRowInv(r)) == Checked) RemoveRows(r, 1);
}
