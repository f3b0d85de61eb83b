// The left button press: one ordered chain of decisions, from the selection
// handle over sizing, nodes, cell objects, links and the fixed strips down to
// the plain move of the current cell and the direct edit.
#include <algorithm>
#include <cctype>

#include "grid/radoriz.h"
#include "grid/radoriz_geom.h"
#include "grid/viduzozezuvodu.h"
#include "grid/vzvhtmle.h"
#include "platform/forms/forms.h"
#include "platform/shell/shellapi.h"

namespace {

// The right and bottom edges are excluded, as in the cell rectangles.
bool InRect(const TRect& R, int X, int Y) { return X >= R.left && X < R.right && Y >= R.top && Y < R.bottom; }

// The events raised from the press carry one key: Alt before Shift before Ctrl.
TShiftState SingleKey(TShiftState Keys) {
  // Alt wins over Shift, and Shift over Ctrl: Alt+Ctrl yields ssAlt alone, and no key yields 0.
  if (Keys & ssAlt) return ssAlt;
  if (Keys & ssShift) return ssShift;
  if (Keys & ssCtrl) return ssCtrl;
  return 0;
}

// Only web and mail links are handed to the desktop: a cell text must never
// start a program or open a local file.
bool IsOpenableLink(const AnsiString& Anchor) {
  AnsiString L = Anchor;
  // The copy is lowercased so the prefix test ignores case; rfind with position 0 only tests the
  // start of the string.
  std::transform(L.begin(), L.end(), L.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  for (const char* P : {"http://", "https://", "ftp://", "mailto:"})
    if (L.rfind(P, 0) == 0) return true;
  return false;
}

bool StartsWithNoCase(const AnsiString& S, const char* Prefix) {
  AnsiString P = Prefix;
  // A string shorter than the prefix never matches; the empty prefix matches any string.
  if (S.size() < P.size()) return false;
  for (std::size_t i = 0; i < P.size(); ++i)
    if (std::toupper(static_cast<unsigned char>(S[i])) != std::toupper(static_cast<unsigned char>(P[i]))) return false;
  return true;
}

}  // namespace

// Returns true when one of the five button messages was handled here.
bool VIduZozezuVodu::DispatchMouse(TMessage& Message) {
  switch (Message.Msg) {
    case WM_LBUTTONDOWN: WMLButtonDown(Message); return true;
    case WM_LBUTTONUP: WMLButtonUp(Message); return true;
    case WM_LBUTTONDBLCLK: WMLButtonDblClk(Message); return true;
    case WM_RBUTTONDOWN: WMRButtonDown(Message); return true;
    case WM_RBUTTONUP: WMRButtonUp(Message); return true;
    default: return false;
  }
}

void VIduZozezuVodu::FireClickCell(int ARow, int ACol) {
  // The row is passed before the column.
  if (OnClickCell) OnClickCell(this, ARow, ACol);
}

void VIduZozezuVodu::FireMouseDown(TShiftState Shift, int X, int Y) {
  if (OnMouseDown) OnMouseDown(this, mbLeft, Shift, X, Y);
}

void VIduZozezuVodu::DrawFixedEdge(const TRect& R, bool Pressed) {
  if (!HandleAllocated()) return;
  TRect E = R;
  HDC DC = Canvas()->GetHandle();
  const UINT Edge = Pressed ? BDR_SUNKENINNER : BDR_RAISEDINNER;
  // Both halves use the same edge style: sunken when pressed, raised otherwise.
  DrawEdge(DC, &E, Edge, BF_BOTTOMRIGHT);
  DrawEdge(DC, &E, Edge, BF_TOPLEFT);
}

// The selection is kept in OrigSelection and copied to the clipboard before the drag starts, and
// the grid goes into the selecting state.
void VIduZozezuVodu::StartSelectionResize(TMessage& Msg, int X, int Y, bool RunPlatform) {
  const TGridRect Sel = GetSelection();
  const int C = GetCol(), R = GetRow();
  SetGridState(gsSelecting);
  OrigSelection = Sel;
  CopySelectionToClipboard();
  SelectionResizing = true;
  // When RunPlatform is set, the base grid's own press handling runs and may move the current cell
  // or the selection.
  if (RunPlatform) TBaseGrid::Dispatch(Msg);
  // The press only grabs the handle: the selection stays as it was.
  // The drag grows the selection from its top-left corner.
  if (!(GetSelection() == Sel) || C != GetCol() || R != GetRow()) {
    // The two MoveColRow calls, one from the old top-left and one to the old bottom-right, restore
    // the selection the base press changed.
    MoveColRow(Sel.Left, Sel.Top, true, false);
    MoveColRow(Sel.Right, Sel.Bottom, false, false);
  }
  // The drag is started at once from the press point, and Result 1 marks the press as handled.
  MouseMove(0, X, Y);
  Msg.Result = 1;
}

void VIduZozezuVodu::WMLButtonDown(TMessage& Msg) {
  const int X = Msg.XPos(), Y = Msg.YPos();
  int ACol = -1, ARow = -1;
  MouseToCell(X, Y, ACol, ARow);
  const TGridRect Sel = GetSelection();
  const TShiftState Keys = KeyboardStateToShiftState();
  const TGridOptions Opts = GetOptions();

  LeftButtonDown = LeftPressActive = true;
  // The hovered header looks pressed until the release.
  FFixedHover.Pressed = true;
  SpinUpOnShow = SpinDownOnShow = false;

  // The resize handle is a square at the bottom-right corner of the selection's last cell, 6
  // pixels inclusive: with H.right 200 and H.bottom 80 it spans X 194–200 and Y 74–80.
  if (GetSelectionResizer() && GetSelectionRectangle()) {
    const TRect H = CellRect(Sel.Right, Sel.Bottom);
    // A cell rectangle with no width has no handle to grab.
    if (X >= H.right - 6 && X <= H.right && Y >= H.bottom - 6 && Y <= H.bottom && H.right > H.left) {
      // The base press runs only when neither editing nor RangeSelectAndEdit is on.
      StartSelectionResize(Msg, X, Y, !(Opts & goEditing) && !FMouseActions->RangeSelectAndEdit);
      return;
    }
  }

  // A range can be dragged from outside the selection while editing.
  if ((Opts & goEditing) && FMouseActions->RangeSelectAndEdit &&
      !(ACol >= Sel.Left && ACol <= Sel.Right && ARow >= Sel.Top && ARow <= Sel.Bottom))
    SetOptions(GetOptions() & ~goEditing);

  // OnCanClickCell can veto the press; the flags set above stay set even then.
  bool Allow = true;
  if (OnCanClickCell) OnCanClickCell(this, ARow, ACol, Allow);
  if (!Allow) return;

  if (CellSelectMode) {
    CellSelect(ACol, ARow);
    return;
  }
  if (MouseZone == 5) {
    // Here the base press runs whenever goEditing is off.
    StartSelectionResize(Msg, X, Y, !(GetOptions() & goEditing));
    return;
  }

  const TShiftState Single = SingleKey(Keys);
  // Only the list is emptied: a press that selects nothing (a header, a
  // fixed column) leaves the current cell where it was.
  if (FMouseActions->GetDisjunctCellSelect() && Single != ssCtrl) {
    EmptySelectedCellList();
    Invalidate();
  }
  // The per-press state is reset, and the scroll position at the press is kept in PressLeftCol and
  // PressTopRow.
  FLookupText = "";
  FFixedHover.Cell = TPoint(-1, -1);
  DragSelectPending = false;
  PressedButtonCell = TPoint(-1, -1);
  PressLeftCol = GetLeftCol();
  PressTopRow = GetTopRow();

  // The sizing cell is probed a little left and up of the press: 5 pixels left in row 0, 4 up in
  // column 0, both elsewhere. A press just right of a column's border thus finds the column whose
  // right edge it is.
  int SC = -1, SR = -1;
  if (ARow == 0) MouseToCell(X - 5, Y, SC, SR);
  else if (ACol != 0) MouseToCell(X - 5, Y - 4, SC, SR);
  else MouseToCell(X, Y - 4, SC, SR);
  SizingCell.Col = SC;
  SizingCell.Row = SR;
  if (GetLook() == glListView && LookHoverCol >= 0 && LookHoverRow >= 0) RepaintCell(LookHoverCol, LookHoverRow);
  // Sizes are read only when the probe hit a cell.
  if (SC >= 0 && SR >= 0) {
    SizingCell.Width = GetColWidths(SC);
    SizingCell.Height = GetRowHeights(SR);
  }
  MouseDownPos = TPoint(X, Y);
  // FixedClick uses the cell under the mouse before DisplBaseCell replaces it.
  const bool FixedClick = ACol >= 0 && ARow >= 0 && (ARow < GetFixedRows() || ACol < GetFixedCols());

  // A press outside all cells hides the editor and reaches the base grid only when FFixedRowAlways
  // is off.
  if (ACol < 0 || ARow < 0) {
    HideInplaceEdit();
    if (!FFixedRowAlways) TBaseGrid::Dispatch(Msg);
    return;
  }

  // From here on ACol and ARow are the cell returned by DisplBaseCell.
  const TPoint B = DisplBaseCell(ACol, ARow);
  ACol = B.x;
  ARow = B.y;
  const TRect R = CellRect(ACol, ARow);
  if (FMouseActions->CaretPositioning) CaretFromClick = true;

  // While a sizing border is hot, the press only starts the sizing line; nothing else is handled.
  if (FixedColSizeHot) {
    FixedColSizing = true;
    FixedSizingLineX = X;
    DrawSizingLine(X);
    return;
  }
  if (FixedRowSizeHot) {
    FixedRowSizing = true;
    FixedSizingLineY = Y;
    DrawSizingLineR(Y);
    return;
  }

  const bool CellFixed = IsFixed(ACol, ARow);
  if (FixedClick || CellFixed) HideInplaceEdit();
  // OtherFixed is a cell that IsFixed reports as fixed although it lies outside the fixed rows and
  // columns.
  const bool OtherFixed = CellFixed && !FixedClick;

  // A fixed cell is drawn as a pressed button only with both fixed grid lines and Ctl3D on, and
  // not when the press hits a node glyph.
  if ((FixedClick || OtherFixed) && FFixedAsButtons && (Opts & goFixedVertLine) && (Opts & goFixedHorzLine) &&
      GetCtl3D() && !(IsNode(ARow) && InNodeRect(ARow, X))) {
    DrawFixedEdge(R, true);
    FixedCellPressed = true;
    PressedFixedRect = R;
    PressedButtonCell = TPoint(ACol, ARow);
  }

  // RC is the remapped column used for cell content; ACol stays the display column.
  const int RC = RemapCol(ACol);
  if (!(GetComponentState() & csDesigning) && PressObjects(Msg, ACol, ARow, RC, R, X, Y, Single)) return;

  if (HasButton(RC, ARow)) {
    HideInplaceEdit();
    if (!CellFixed) {
      // DblClickSelecting is set only while FocusCell runs.
      DblClickSelecting = true;
      FocusCell(ACol, ARow, true);
      DblClickSelecting = false;
    }
    if (InRect(ButtonRect(ACol, ARow), X, Y)) {
      PushButton(ACol, ARow, true);
      PressedButtonCell = TPoint(ACol, ARow);
      // The mouse is captured so that the release reaches the grid even outside it.
      if (HandleAllocated()) SetCapture(GetHandle());
      FireClickCell(ARow, ACol);
      return;
    }
  }

  // A cell beyond the column or row count goes to the base grid only.
  if (ACol >= GetColCount() || ARow >= GetRowCount()) {
    TBaseGrid::Dispatch(Msg);
    return;
  }

  // The grab offset is the distance from the sizing cell's right and bottom edges: X 98 with
  // S.right 100 gives -2; without a sizing cell the raw coordinates are kept.
  if (SC >= 0 && SR >= 0) {
    const TRect S = CellRect(SC, SR);
    SizingGrabOffsetX = X - S.right;
    SizingGrabOffsetY = Y - S.bottom;
  } else {
    SizingGrabOffsetX = X;
    SizingGrabOffsetY = Y;
  }

  // PressDisjunct ends the press only on a Shift-click row selection.
  if (PressDisjunct(Msg, ACol, ARow, Keys)) return;
  if (PressLink(ACol, ARow, RC, R, X, Y)) return;

  // MoveIndex is the column for a header press, the row for a fixed-column press, and -1 for the
  // corner and for normal cells.
  MoveIndex = -1;
  PressStrips(ACol, ARow, Keys);
  if (ARow < GetFixedRows() && ACol >= GetFixedCols()) MoveIndex = ACol;
  else if (ACol < GetFixedCols() && ARow >= GetFixedRows()) MoveIndex = ARow;
  // A header dragged away keeps looking pressed while its column moves.
  FFixedHover.MovedColumn = ARow < GetFixedRows() && ACol >= GetFixedCols() ? ACol : -1;
  // ClickOffset is the press position inside the cell.
  ClickOffset = TPoint(X - R.left, Y - R.top);

  // GetCellReadOnly may clear CanEdit for a read-only cell.
  bool CanEdit = (GetOptions() & goEditing) || FMouseActions->RangeSelectAndEdit;
  GetCellReadOnly(RC, ARow, CanEdit);
  if (PressCheck(ACol, ARow, RC, X, Y, CanEdit)) return;

  const bool Normal = !FixedClick && !CellFixed;
  const bool IsCombo = Normal && FControlLook->GetDropDownAlwaysVisible() && HasCombo(RC, ARow);
  const bool DblOnly = FMouseActions->GetEditOnDblClickOnly();
  // Before a direct edit, the old editor is hidden and the grid takes the focus; a
  // double-click-only combo keeps DoneOnHide false.
  if (Normal && (CanEdit || (DblOnly && IsCombo)) &&
      (FMouseActions->DirectEdit || (FControlLook->GetDropDownAlwaysVisible() && IsCombo))) {
    if (DblOnly && IsCombo) DoneOnHide = false;
    HideEditor();
    if (CanFocus()) SetFocus();
  }

  const TGridRect Now = GetSelection();
  // OnSelection is a press inside the cell when the selection is just that cell.
  const bool OnSelection =
      InRect(R, X, Y) && Now.Left == ACol && Now.Right == ACol && Now.Top == ARow && Now.Bottom == ARow;
  bool RangeStart = false;
  // A press away from a one-cell selection, on a cell that cannot be edited, turns editing off so
  // the base press can start a range; the selecting state is set after PressCell.
  if (!OnSelection && FMouseActions->RangeSelectAndEdit && !CellFixed && !CanEdit) {
    SetOptions(GetOptions() & ~goEditing);
    RangeStart = true;
  }
  if (OnSelection && !CanEdit) SetOptions(GetOptions() & ~goEditing);

  if (OtherFixed) {
    // The fixed last row of the floating footer raises no click event; the press never reaches the
    // base grid.
    if (!(FFloatingFooter->IsFixedLastRow() && ARow == GetRowCount() - 1)) FireClickCell(ARow, ACol);
    return;
  }
  PressCell(Msg, ACol, ARow, RC, R, X, Y, CanEdit, IsCombo, OnSelection);
  if (RangeStart) SetGridState(gsSelecting);
}

bool VIduZozezuVodu::PressObjects(TMessage&, int ACol, int ARow, int RCol, const TRect& R, int X, int Y,
                                  TShiftState Single) {
  // A press in the right 18 pixels of a spin cell marks which button shows pressed: with top 20
  // and bottom 40, Y above 30 is the down button. The press then goes on.
  if (FControlLook->GetSpinButtonsAlwaysVisible() && HasSpinEdit(RCol, ARow) && X > R.right - 18) {
    if (Y > R.top + (R.bottom - R.top) / 2) SpinDownOnShow = true;
    else SpinUpOnShow = true;
  }
  const bool NodeGlyph = ACol == 0 && IsNode(ARow) && InNodeRect(ARow, X);
  // A node glyph in a fixed row expands or contracts all nodes and flips its own state, then the
  // press goes on; only a glyph in a data row ends it.
  if (NodeGlyph && ARow < GetFixedRows()) {
    if (FMouseActions->NodeAllExpandContract) {
      const bool Collapsed = GetNodeState(ARow);
      if (Collapsed) ExpandAll();
      else ContractAll();
      SetNodeState(ARow, !Collapsed);
    }
  } else if (NodeGlyph) {
    FireMouseDown(Single, X, Y);
    FireClickCell(ARow, ACol);
    const int RealRow = RemapRowInv(ARow);
    bool Allow = true;
    // A true node state means collapsed, so it is expanded; the events get both the display row
    // and the real row, and the Before events can veto.
    if (GetNodeState(ARow)) {
      if (OnBeforeExpandNode) OnBeforeExpandNode(this, ARow, RealRow, Allow);
      if (Allow) {
        ExpandNode(RealRow);
        if (OnExpandNode) OnExpandNode(this, ARow, RealRow);
      }
    } else {
      if (OnBeforeContractNode) OnBeforeContractNode(this, ARow, RealRow, Allow);
      if (Allow) {
        ContractNode(RealRow);
        if (OnContractNode) OnContractNode(this, ARow, RealRow);
      }
    }
    if (FMouseActions->MoveRowOnNodeClick) SetRow(ARow);
    return true;
  }
  // A radio group cell takes the press when editable or when RadioAlwaysActive is set; the offsets
  // are relative to the cell.
  if (IsRadio(RCol, ARow) && (IsEditable(RCol, ARow) || FControlLook->RadioAlwaysActive)) {
    HideInplaceEdit();
    HandleRadioClick(RCol, ARow, X - R.left, Y - R.top);
    return true;
  }
  // In a grid with nodes, column 0 of a data row only raises the events, unless row select or row
  // sizing is on.
  if (ACol == 0 && ARow >= GetFixedRows() && HasNodes() && !FMouseActions->RowSelect &&
      !(GetOptions() & goRowSizing)) {
    FireMouseDown(Single, X, Y);
    FireClickCell(ARow, ACol);
    return true;
  }
  // A drag is only prepared: a selected cell, or a header when enhanced row and column moves are
  // off, sets DragSelectPending.
  const bool Selected = IsSelected(ACol, ARow) || (ARow < GetFixedRows() && !FEnhRowColMove);
  if (Selected && !(GetOptions() & goEditing) && !HasButton(RCol, ARow) && !HasCheckBox(RCol, ARow) &&
      FDragDropSettings->OleDropSource) {
    const bool Strip = (FMouseActions->ColSelect || FMouseActions->AllSelect) && ARow < GetFixedRows();
    // The 3-pixel margins keep presses on column borders for sizing, except when column sizing is
    // off.
    const bool Inside = X > R.left + 3 && X < R.right - 3;
    if (!Strip && ACol >= GetFixedCols() && (Inside || !(GetOptions() & goColSizing))) {
      if (CanFocus()) SetFocus();
      FireMouseDown(Single, X, Y);
      DragSelectPending = true;
      FireClickCell(ARow, ACol);
      return true;
    }
  }
  return false;
}

bool VIduZozezuVodu::PressDisjunct(TMessage& Msg, int ACol, int ARow, TShiftState Keys) {
  if (FMouseActions->GetDisjunctRowSelect() && ARow >= GetFixedRows() &&
      (ACol != 0 || !FMouseActions->GetHotmailRowSelect())) {
    // Shift spans from the old selection's Left and Top to the pressed cell: old Left 2 and Top 5
    // with a press at column 4, row 9 give columns 2–4 and rows 5–9.
    if (Keys & ssShift) {
      const TGridRect Old = GetSelection();
      TBaseGrid::Dispatch(Msg);
      TGridRect N;
      N.Left = std::min(ACol, Old.Left);
      N.Right = std::max(ACol, Old.Left);
      N.Top = std::min(ARow, Old.Top);
      N.Bottom = std::max(ARow, Old.Top);
      SetSelection(N);
      return true;
    }
    if (Keys & ssCtrl) {
      // With Ctrl, a row already selected is only marked to toggle; RowSelectPersistent keys the
      // flag by the real row.
      const int Flag = FMouseActions->RowSelectPersistent ? RemapRowInv(ARow) : ARow;
      if (GetRowSelect(Flag)) {
        RowTogglePending = true;
        ToggleRow = ARow;
      }
    } else {
      // A plain press clears the row selections unless Alt is held.
      FPlainClickSelecting = true;
      if (!(Keys & ssAlt)) ClearRowSelect();
    }
  }
  if (FMouseActions->GetDisjunctColSelect() && ACol >= GetFixedCols()) {
    if (Keys & ssCtrl) {
      if (GetColSelect(ACol)) {
        ColTogglePending = true;
        ToggleCol = ACol;
      }
    } else {
      FPlainClickSelecting = true;
      ClearColSelect();
    }
  }
  // This always lets the press go on to link handling.
  return false;
}

bool VIduZozezuVodu::PressLink(int ACol, int ARow, int RCol, const TRect& R, int X, int Y) {
  AnsiString Text = GetGridCell(RCol, ARow);
  const bool Html = TextType(Text, GetEnableHTML()) == ttHTML;
  // Only URL text or HTML is checked for links.
  if (!FURLShow && !Html) return false;
  AnsiString Anchor, CID, CT, CV;
  TRect CtrlRect(0, 0, 0, 0);
  if (!Html) {
    if (IsURL(Text)) Anchor = Text;
  } else {
    // The hit-test rectangle matches the one used for painting, shifted past the check box, so the
    // hit follows the painted layout.
    TRect HR(R.left + FXYOffset.x + 1, R.top + FXYOffset.y + 1, R.right, R.bottom);
    if (HasCheckBox(RCol, ARow)) HR.left += FControlLook->GetCheckSize();
    AnsiString Strip, Focus, Hint;
    int XS = 0, YS = 0, Links = 0, MouseLink = 0;
    TRect Hover;
    TCanvas* C = Canvas();
    // The same font and colors as in painting are set before the hit test.
    C->GetFont()->Assign(ACol < GetFixedCols() || ARow < GetFixedRows() ? FFixedFont.get() : GetFont());
    GetCellColor(ACol, ARow, 0, C->GetBrush(), C->GetFont());
    // With the mouse position passed in, the call fills Anchor for a link hit, and CID, CT and CV
    // for a control hit.
    HTMLDrawEx(C, Text, HR, FGridImages, X, Y, -1, -1, 1, true, false, false, false, false, false,
               !FTextPaint.EnhTextSize, false, 1.0, FURLColor, clNone, clNone, 0x808080, Anchor, Strip, Focus, Hint,
               XS, YS, Links, MouseLink, Hover, CtrlRect, CID, CV, CT, FTextPaint.PicCache,
               FTextPaint.PictureContainer, HandleAllocated() ? reinterpret_cast<std::uintptr_t>(GetHandle()) : 0);
  }
  if (!Anchor.empty() || !CID.empty()) {
    bool AutoHandle = true;
    bool ControlEdit = false;
    if (!CID.empty()) {
      // A control is editable only when goEditing is on and DoCanEditCell agrees.
      ControlEdit = (GetOptions() & goEditing) != 0;
      DoCanEditCell(ACol, ARow, ControlEdit);
    }
    if (ControlEdit) {
      // Any control still being edited is ended first, and the cell text is reread because it may
      // have changed.
      if (ControlEditing) {
        ControlExit(this);
        Text = GetGridCell(RCol, ARow);
      }
      const AnsiString Prev = CV;
      if (CT == "BUTTON") {
        // Down until the button is released or the grid loses the focus.
        ControlCell = TPoint(RCol, ARow);
        ControlID = CID;
        ControlType = CT;
        RepaintCell(ACol, ARow);
      } else if (CT == "CHECK") {
        // A check value other than TRUE becomes TRUE.
        CV = CV == "TRUE" ? "FALSE" : "TRUE";
        SetControlValue(Text, CID, CV);
        SetGridCell(RCol, ARow, Text);
      } else if (CT == "RADIO") {
        // A radio clears the other radio controls in the text before setting its own.
        AnsiString T = ClearRadioControls(Text);
        SetControlValue(T, CID, "TRUE");
        SetGridCell(RCol, ARow, T);
      }
      if (OnControlClick) OnControlClick(this, ARow, ACol, CID, CT, Prev);
      ControlEnter(GetGridCell(RCol, ARow), CT, CID, CV, CtrlRect, ACol, RCol, ARow);
      AutoHandle = false;
    } else if (!Anchor.empty()) {
      if (OnAnchorClick) OnAnchorClick(this, ARow, ACol, Anchor, AutoHandle);
    }
    // AutoHandle stays set unless a control was edited or OnAnchorClick cleared it.
    if (AutoHandle && !Anchor.empty()) {
      if (!StartsWithNoCase(Anchor, "CELL://")) {
        if (IsOpenableLink(Anchor)) {
          HWND Owner = Application && Application->GetHandle() ? Application->GetHandle() : nullptr;
          ShellExecuteA(Owner, "open", Anchor.c_str(), nullptr, nullptr, SW_SHOWNORMAL);
        }
      } else {
        // The text after the 7-character prefix names the cell; a name outside the grid is
        // ignored.
        TPoint Cell;
        if (NameToCell(Anchor.substr(7), Cell) && Cell.x >= 0 && Cell.y >= 0 && Cell.x < GetColCount() &&
            Cell.y < GetRowCount()) {
          FocusCell(Cell.x, Cell.y, true);
          ScrollInView(Cell.x, Cell.y);
        }
      }
    }
    return true;
  }
  // An HTML cell with a control but no hit only selects the cell and ends the press.
  if (Html && UpperCase(Text).find("<CONTROL") != AnsiString::npos) {
    FireClickCell(ARow, ACol);
    HideInplaceEdit();
    TGridRect N{ACol, ARow, ACol, ARow};
    SetSelection(N);
    return true;
  }
  return false;
}

void VIduZozezuVodu::PressStrips(int ACol, int ARow, TShiftState Keys) {
  const bool Range = (GetOptions() & goRangeSelect) != 0;
  const int FC = GetFixedCols(), FR = GetFixedRows();
  const int LastCol = GetColCount() - 1, LastRow = GetRowCount() - 1;
  // Each strip selection is applied the same way: the selection is set, unhidden, and DoExit runs.
  auto Apply = [this](TGridRect N) {
    UpdateSelectionRect(N);
    SetSelection(N);
    FSelectionHidden = false;
    DoExit();
  };
  // MouseZone 3 on the fixed corner with AllSelect selects all non-fixed cells.
  if (ACol < FC && ARow < FR && FMouseActions->AllSelect && Range && MouseZone == 3) {
    if (CanFocus()) SetFocus();
    ExportNotification(esExportStart, -1);
    ExportNotification(esExportNewRow, GetRowCount() - 1);
    ExportNotification(esExportFail, -1);
    HideSelection();
    Apply(TGridRect{FC, FR, LastCol, LastRow});
    if (FActiveCellShow) UpdateActiveCells(0, 0, LastCol, LastRow);
    return;
  }
  // A strip selects whole rows (or columns), from the old selection's
  // start with Shift.
  const bool Rows = ACol < FC && ARow >= FR && FMouseActions->RowSelect && MouseZone == 2;
  const bool Cols = ACol >= FC && ARow < FR && FMouseActions->ColSelect && MouseZone == 1;
  if (!Range || (!Rows && !Cols)) return;
  const TGridRect Old = GetSelection();
  if (EditActive && CanFocus()) SetFocus();
  HideSelection();
  EmptySelectedCellList();
  Invalidate();
  // With Shift, the range runs from the old start to the strip: old Top 7 and a press on row 3
  // select rows 3–7 and put the anchor at 7.
  const int At = Rows ? ARow : ACol, From = Rows ? Old.Top : Old.Left;
  const int Lo = (Keys & ssShift) ? std::min(From, At) : At;
  const int Hi = (Keys & ssShift) ? std::max(From, At) : At;
  Apply(Rows ? TGridRect{FC, Lo, LastCol, Hi} : TGridRect{Lo, FR, Hi, LastRow});
  // A drag from here extends from the range's far end, so a Shift range
  // is not cut back to the pressed strip by the first move.
  RowSelectAnchor = (Keys & ssShift) ? From : At;
  if (FActiveCellShow) UpdateActiveCells(Old.Left, Old.Top, Rows ? FC : Lo, Rows ? Lo : FR);
}

bool VIduZozezuVodu::PressCheck(int ACol, int ARow, int RCol, int X, int Y, bool CanEdit) {
  // Hotmail is column 0's box when HotmailRowSelect is on; it is active even in a cell that cannot
  // be edited.
  const bool Hotmail = ACol == 0 && FMouseActions->GetHotmailRowSelect();
  if (ACol >= GetColCount() || ARow >= GetRowCount()) return false;
  if (!(CanEdit || FControlLook->CheckAlwaysActive || Hotmail)) return false;
  const bool IsRadioButton = HasRadioButton(RCol, ARow);
  if (!HasCheckBox(RCol, ARow) && !IsRadioButton) return false;
  if (!IsInCheckBox(RCol, ARow, X, Y)) return false;
  HideInplaceEdit();
  if (CanFocus()) SetFocus();
  if (IsRadioButton) {
    ToggleRadioButton(RCol, ARow, true);
    if (OnRadioButtonClick) OnRadioButtonClick(this, RCol, ARow);
  } else if (!Hotmail) {
    // Column 0's box with HotmailRowSelect is the row's selection, flipped
    // below; toggling it as a check box would write into the cell's text.
    ToggleCheck(RCol, ARow, true);
  }
  // With modified rows shown, column 0 is repainted to show the mark.
  if (FShowModified->Enabled) {
    SetRowModified(ARow, true);
    RepaintCell(0, ARow);
  }
  // The row is selected and its flag flipped; if the current row ends up unselected, the selection
  // is hidden.
  if (Hotmail) {
    SetSelection(TGridRect{GetFixedCols(), ARow, GetColCount() - 1, ARow});
    SetRowSelect(ARow, !GetRowSelect(ARow));
    if (GetRow() == ARow && !GetRowSelect(ARow)) {
      HideSelection();
      FSelectionHidden = false;
    }
  }
  // A box keeps its state at its real row; column 0's box with
  // HotmailRowSelect is the selection of the row flipped above.
  bool State = false;
  if (Hotmail) State = GetRowSelect(ARow);
  else GetCheckBoxState(RCol, RemapRowInv(ARow), State);
  // With AlwaysEdit the focus is not moved to the box's cell.
  if (!FNavigation->AlwaysEdit) FocusCell(ACol, ARow, true);
  if (OnCheckBoxClick) OnCheckBoxClick(this, ACol, ARow, State);
  if (FHideFocusRect) RepaintCell(ACol, ARow);
  // A check box in a fixed row with CheckAllCheck sets the whole column to its new state.
  if (ARow < GetFixedRows() && FMouseActions->CheckAllCheck) {
    if (State) CheckAll(RCol);
    else UnCheckAll(RCol);
  }
  // OnMouseDown here gets the full key state, not the single key.
  if (OnMouseDown) OnMouseDown(this, mbLeft, KeyboardStateToShiftState(), X, Y);
  Click();
  return true;
}

void VIduZozezuVodu::PressCell(TMessage& Msg, int ACol, int ARow, int RCol, const TRect& R, int X, int Y,
                               bool CanEdit, bool IsCombo, bool OnSelection) {
  // Edge is a press on the row or column just past the scrolled-in area, or on the left column.
  const bool Edge = ARow == GetTopRow() + GetVisibleRowCount() || ACol == GetLeftCol() + GetVisibleColCount() ||
                    ACol == GetLeftCol();
  // With range select and KeepHorizScroll, the base press runs under an update lock and the left
  // column is restored afterwards.
  const bool Lock = (GetOptions() & goRangeSelect) && FNavigation->KeepHorizScroll;
  const int OldLeft = GetLeftCol(), OldTop = GetTopRow();
  if (Lock) BeginUpdate();
  if (!FSelectionHidden) {
    // AlwaysEdit is off while the base press runs and is restored after it.
    const bool AlwaysEdit = FNavigation->AlwaysEdit;
    FNavigation->AlwaysEdit = false;
    TBaseGrid::Dispatch(Msg);
    FNavigation->AlwaysEdit = AlwaysEdit;
  }
  // With NoAutoRangeScroll, a press on an edge does not start a range.
  if (GetGridState() == gsSelecting && Edge && FMouseActions->NoAutoRangeScroll) SetGridState(gsNormal);
  if (Lock) {
    SetLeftCol(OldLeft);
    EndUpdate();
  }
  // With NoScrollOnPartialRow, a scroll caused by the base press is undone and the press is ended
  // by a button-up message.
  if (GetTopRow() != OldTop && FMouseActions->NoScrollOnPartialRow) {
    SetTopRow(OldTop);
    if (HandleAllocated()) SendMessage(GetHandle(), WM_LBUTTONUP, 0, MAKELPARAM(X, Y));
  }

  // A press within 3 pixels of a header border, when column sizing is on, raises no click.
  const bool NearEdge = ARow < GetFixedRows() && (GetOptions() & goColSizing) && (X - R.left <= 3 || R.right - X <= 3);
  if (!NearEdge) FireClickCell(ARow, ACol);

  if (OnCellValidate) {
    EditStarted = false;
    InitValidate(GetCol(), GetRow());
  }

  const bool Fixed = ARow < GetFixedRows() || ACol < GetFixedCols() || IsFixed(ACol, ARow);
  // A merged non-fixed cell goes through the change events itself; a veto ends the press here.
  if (IsMergedCell(RCol, ARow) && !Fixed) {
    bool Allow = true;
    const bool Other = GetCol() != ACol || GetRow() != ARow;
    if (Other && OnCellChanging) OnCellChanging(this, GetRow(), GetCol(), ARow, ACol, Allow);
    if (!Allow) return;
    bool CanSelect = true;
    if (Other && OnSelectCell) OnSelectCell(this, ACol, ARow, CanSelect);
    if (!(GetOptions() & goRangeSelect) && CanSelect) SetSelection(TGridRect{ACol, ARow, ACol, ARow});
    if (OnSelection && CanEdit) ShowInplaceEdit();
  }

  const bool DblOnly = FMouseActions->GetEditOnDblClickOnly();
  // A direct edit needs the press at least 3 pixels inside the cell and no static editor.
  if (!Fixed && X > R.left + 3 && X < R.right - 3 && (CanEdit || (DblOnly && IsCombo)) &&
      (FMouseActions->DirectEdit || (FControlLook->GetDropDownAlwaysVisible() && IsCombo)) &&
      !HasStaticEdit(RCol, ARow)) {
    if (DblOnly && IsCombo && !(GetOptions() & goEditing)) {
      SetOptions(GetOptions() | goEditing);
      if (CanFocus()) SetFocus();
    }
    bool Allow = true;
    // The three events share Allow, so each sees the earlier veto and any of them can stop the
    // edit.
    if (GetRow() != ARow && OnRowChanging) OnRowChanging(this, GetRow(), ARow, Allow);
    if (GetCol() != ACol && OnColChanging) OnColChanging(this, GetCol(), ACol, Allow);
    if ((GetRow() != ARow || GetCol() != ACol) && OnCellChanging)
      OnCellChanging(this, GetRow(), GetCol(), ARow, ACol, Allow);
    if (Allow) {
      // The editor opens at the cell DisplBaseCell returns, with validation started there first.
      const TPoint B = DisplBaseCell(ACol, ARow);
      SetSelection(TGridRect{B.x, B.y, B.x, B.y});
      InitValidate(B.x, B.y);
      ShowEditor();
    }
  }
}
