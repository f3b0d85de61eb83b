// The grid's keys: key-down stages (scrolling, editing keys, static
// controls, Home and End, nodes, Tab, fixed-cell skipping, appending, the
// search footer, clipboard, row insert and delete, disjunct selections),
// key-up, typed characters, dialog keys and accelerators.
#include <algorithm>

#include "grid/radoriz.h"
#include "grid/searchpanel.h"
#include "grid/viduzozezuvodu.h"
#include "grid/vzvhtmle.h"
#include "platform/forms/forms.h"
#include "platform/rtl/sysutils.h"

namespace {

// Covers the contiguous range from VK_PRIOR to VK_DOWN: PageUp, PageDown, End, Home and the four
// arrows.
bool IsNavKey(WORD Key) { return Key >= VK_PRIOR && Key <= VK_DOWN; }

// Ends every update lock it took when the handler leaves, however it leaves.
class TUpdateLocks {
public:
  explicit TUpdateLocks(VIduZozezuVodu* G) : FGrid(G) {}
  ~TUpdateLocks() {
    while (FCount > 0) Unlock();
  }
  // A copy could end the same locks twice, so copying is disabled.
  TUpdateLocks(const TUpdateLocks&) = delete;
  TUpdateLocks& operator=(const TUpdateLocks&) = delete;
  // Each Lock pairs one BeginUpdate with the count, so the destructor can end every lock still
  // open on any return path.
  void Lock() {
    FGrid->BeginUpdate();
    ++FCount;
  }
  // Extra calls do nothing, so EndUpdate never runs without a matching BeginUpdate.
  void Unlock() {
    if (FCount == 0) return;
    --FCount;
    FGrid->EndUpdate();
  }

private:
  VIduZozezuVodu* FGrid;
  int FCount = 0;
};

// Whether Caption marks Ch as its accelerator ("&x").
bool IsAccelerator(char16_t Ch, const AnsiString& Caption) {
  // The loop stops one character early because a marker needs a character after it. "&&" is a
  // literal ampersand and is skipped, and only the first single "&" counts: in "Save && &Quit" the
  // match is 'Q', compared case-insensitively. Non-ASCII characters never match.
  for (std::size_t i = 0; i + 1 < Caption.size(); ++i) {
    if (Caption[i] != '&') continue;
    if (Caption[i + 1] == '&') {
      ++i;
      continue;
    }
    const unsigned char C = static_cast<unsigned char>(Caption[i + 1]);
    return C < 0x80 && Ch < 0x80 && std::toupper(C) == std::toupper(static_cast<int>(Ch));
  }
  return false;
}

}  // namespace

bool VIduZozezuVodu::DispatchKeys(TMessage& Message) {
  switch (Message.Msg) {
    case WM_KEYDOWN: WMKeyDown(Message); return true;
    case WM_KEYUP: WMKeyUp(Message); return true;
    case WM_CHAR: WMChar(Message); return true;
    case CM_DIALOGCHAR: CMDialogChar(Message); return true;
    case WM_GETDLGCODE: WMGetDlgCode(Message); return true;
    default: return false;
  }
}

// When the grid has nodes and no fixed columns, this counts one, so Home and Ctrl+A start at
// column 1.
int VIduZozezuVodu::FixedColsVis() { return GetFixedCols() == 0 && HasNodes() ? 1 : GetFixedCols(); }

// Scans the last FFixedRightCols real columns (visible plus hidden) and counts those not hidden.
// Example: ColCount 8, FHiddenCols 2 and 3 right columns scans 9, 8 and 7; if 8 is hidden the
// result is 2.
int VIduZozezuVodu::NumFixedRightVis() {
  if (FHiddenCols == 0) return FFixedRightCols;
  const int Last = GetColCount() + FHiddenCols - 1;
  int N = 0;
  for (int c = Last; c > Last - FFixedRightCols && c >= 0; --c)
    if (!IsHiddenColumn(c)) ++N;
  return N;
}

// The current row is last when it sits just above the fixed footers, or just above a floating
// footer kept as the fixed last row.
bool VIduZozezuVodu::IsOnLastRow() {
  return GetRow() + 1 == GetRowCount() - FFixedFooters ||
         (FFloatingFooter->IsFixedLastRow() && GetRow() + 2 == GetRowCount());
}

void VIduZozezuVodu::FireKeyDown(WORD Key, TShiftState Shift) {
  if (OnKeyDown) OnKeyDown(this, Key, Shift);
}

void VIduZozezuVodu::WMGetDlgCode(TMessage& Msg) {
  TBaseGrid::Dispatch(Msg);
  // Asking for characters makes typed keys arrive as WM_CHAR instead of being taken by the dialog.
  if (FNavigation->AutoGotoWhenSorted) Msg.Result |= DLGC_WANTCHARS;
  if (!(GetOptions() & goEditing)) Msg.Result |= DLGC_WANTCHARS;
}

void VIduZozezuVodu::SubclassProc(TMessage& Message) {
  if (Message.Msg == WM_GETDLGCODE && (GetOptions() & goTabs)) {
    if (EditControlProc) EditControlProc(Message);
    // The editor's own answer is kept and the 0x83 bits are added to it; every other message
    // passes to the editor unchanged.
    Message.Result |= 0x83;
    return;
  }
  if (EditControlProc) EditControlProc(Message);
}

void VIduZozezuVodu::WMKeyUp(TWMKey& Msg) { TBaseGrid::Dispatch(Msg); }

// ---- key down -----------------------------------------------------------------------------------

void VIduZozezuVodu::WMKeyDown(TWMKey& Msg) {
  // Key is a working copy: later stages set it to 0 to mark it consumed, and it is written back to
  // WParam before the base dispatch.
  WORD Key = static_cast<WORD>(Msg.WParam);
  FEnterOpenedEditor = false;
  const int OrgLeft = GetLeftCol();
  // The starting selection lets the repaint step and KeyDownRowKeys detect a change made by this
  // key.
  PrevSelection = GetSelection();
  const int OrgCol = GetCol(), OrgRow = GetRow();
  const int RCol = RemapCol(OrgCol);
  const bool IsDown = Key == VK_DOWN;
  const TShiftState Shift = KeyboardStateToShiftState() & (ssShift | ssCtrl | ssAlt);
  const bool Ctrl = Shift & ssCtrl, ShiftDown = Shift & ssShift, Alt = Shift & ssAlt;
  const bool RowSel = GetOptions() & goRowSelect;
  // Reports the key to OnKeyDown and blanks it with Result 1, so the base grid never processes it.
  auto Swallow = [&] {
    FireKeyDown(Key, Shift);
    Msg.WParam = 0;
    Msg.Result = 1;
  };

  // Vertical keys in row select with KeepHorizScroll lock painting; the left column is restored
  // after the base dispatch.
  const bool KeepHorz = (Key == VK_PRIOR || Key == VK_NEXT || Key == VK_UP || Key == VK_DOWN) && RowSel &&
                        FNavigation->KeepHorizScroll;

  if (FNavigation->MoveScrollOnly &&
      (Key == VK_PRIOR || Key == VK_NEXT || Key == VK_END || Key == VK_HOME || Key == VK_UP || Key == VK_DOWN)) {
    const int Top = GetTopRow(), Vis = GetVisibleRowCount();
    switch (Key) {
      // Scrolls without moving the current cell. Example: Top 20, Vis 10, one fixed row gives 10
      // for PageUp; from Top 5 it gives 1, because 5 > 11 is false.
      case VK_PRIOR: SetTopRow(Top > Vis + GetFixedRows() ? Top - Vis : GetFixedRows()); break;
      case VK_NEXT:
        if (Top + Vis < GetRowCount()) SetTopRow(std::min(Top + Vis, GetRowCount() - 1));
        break;
      case VK_END: SetTopRow(std::max(GetRowCount() - Vis, GetFixedRows())); break;
      case VK_HOME: SetTopRow(GetFixedRows()); break;
      case VK_UP:
        if (Top > GetFixedRows()) SetTopRow(Top - 1);
        break;
      case VK_DOWN:
        if (Top + Vis < GetRowCount()) SetTopRow(Top + 1);
        break;
    }
    Msg.Result = 1;
    return;
  }

  // Declared before the next early returns, so any BeginUpdate still open ends when the handler
  // leaves.
  TUpdateLocks Locks(this);
  if (KeepHorz) Locks.Lock();

  const bool EditKey = Key == VK_RETURN || Key == VK_F2;
  if (EditKey && FMouseActions->GetEditOnDblClickOnly()) {
    const bool Saved = FMouseActions->RangeSelectAndEdit;
    // With edit-on-double-click-only, Enter and F2 still open the editor; RangeSelectAndEdit is
    // forced only for this step and then restored.
    FMouseActions->RangeSelectAndEdit = true;
    if (IsEditable(RCol, GetRow())) {
      SetOptions(GetOptions() | goEditing);
      ShowInplaceEdit();
      // Its character would close the editor again, or advance.
      FEnterOpenedEditor = Key == VK_RETURN && EditActive;
    }
    FMouseActions->RangeSelectAndEdit = Saved;
  }
  if (EditKey && FMouseActions->RangeSelectAndEdit && !(GetOptions() & goEditing)) {
    if (!IsEditable(RCol, GetRow())) return Swallow();
    SetOptions(GetOptions() | goEditing);
    ShowInplaceEdit();
    FEnterOpenedEditor = Key == VK_RETURN && EditActive;
  }
  if (Key == 'F' && Ctrl && FSearchFooter->GetVisible() && FSearchPanel && FSearchPanel->GetEdit()->CanFocus())
    FSearchPanel->GetEdit()->SetFocus();
  if (EditKey) {
    if ((GetOptions() & goEditing) && !IsEditable(RCol, GetRow())) return Swallow();
    const AnsiString Text = GetCellEx(RCol, GetRow());
    // The cell's HTML is searched in upper case, so a "<control" tag in any case stops Enter and
    // F2 here with Result 1.
    if (TextType(Text, GetEnableHTML()) == ttHTML && UpperCase(Text).find("<CONTROL") != AnsiString::npos) {
      Msg.Result = 1;
      return;
    }
  }
  if (Key == VK_RETURN && !IsEditable(RCol, GetRow())) {
    TCustomForm* Form = GetParentForm(this);
    // Enter on a read-only cell reaches the base grid only when the form previews keys; otherwise
    // it is swallowed.
    if (Form && Form->GetKeyPreview()) TBaseGrid::Dispatch(Msg);
    else Swallow();
    return;
  }
  if ((Key == VK_RETURN || Key == VK_SPACE) && HasStaticEdit(RCol, GetRow())) {
    // Active starts from editing or RangeSelectAndEdit and GetCellReadOnly may change it; Enter
    // only reaches the button branch.
    bool Active = (GetOptions() & goEditing) || FMouseActions->RangeSelectAndEdit;
    GetCellReadOnly(RCol, GetRow(), Active);
    const int R = GetRow();
    if (Key == VK_SPACE && HasCheckBox(RCol, R) && (Active || FControlLook->CheckAlwaysActive)) {
      ToggleCheck(RCol, R, true);
      if (FShowModified->Enabled) {
        SetRowModified(R, true);
        RepaintCell(0, R);
      }
      bool State = false;
      // The toggle uses the displayed row, while the state is read by its real row.
      GetCheckBoxState(RCol, RemapRowInv(R), State);
      if (OnCheckBoxClick) OnCheckBoxClick(this, RCol, R, State);
    } else if (Key == VK_SPACE && IsRadio(RCol, R) && (Active || FControlLook->RadioAlwaysActive)) {
      ToggleRadio(RCol, R, true);
      int Idx = -1;
      GetRadioIdx(RCol, R, Idx);
      if (OnRadioClick) OnRadioClick(this, RCol, R, Idx);
    } else if (Key == VK_SPACE && HasRadioButton(RCol, R) && (Active || FControlLook->RadioAlwaysActive)) {
      SetRadioButtonColumnIndex(RCol, R);
      if (OnRadioButtonClick) OnRadioButtonClick(this, RCol, R);
    } else if (HasButton(RCol, R) && Active) {
      if (OnButtonClick) OnButtonClick(this, RCol, R);
    }
    RepaintCell(GetCol(), GetRow());
  }
  if ((Key == VK_HOME || Key == VK_END) && KeyDownHomeEnd(Msg, Key, Shift, OrgRow, KeepHorz, OrgLeft)) return;

  // 12: every other key.
  const int DRow = GetRow();
  // On a merged node row, Right expands and Left contracts the node, using its real row.
  if ((Key == VK_RIGHT || Key == VK_LEFT) && IsNode(DRow) && IsMergedCell(RCol, DRow)) {
    if (Key == VK_RIGHT) ExpandNode(RemapRowInv(DRow));
    else ContractNode(RemapRowInv(DRow));
  }
  // In row select when columns overflow, only Ctrl+Left/Right scroll if LeftRightRowSelect is set,
  // and the key then continues; otherwise plain Left/Right scroll one column and stop here.
  if (RowSel && !IsNode(GetRow()) && GetVisibleColCount() < GetColCount()) {
    if (FNavigation->LeftRightRowSelect) {
      if (Key == VK_LEFT && Ctrl && GetLeftCol() > GetFixedCols()) SetLeftCol(GetLeftCol() - 1);
      if (Key == VK_RIGHT && Ctrl && GetVisibleColCount() + GetLeftCol() < GetColCount())
        SetLeftCol(GetLeftCol() + 1);
    } else if (Key == VK_LEFT || Key == VK_RIGHT) {
      if (Key == VK_LEFT && GetLeftCol() > GetFixedCols()) SetLeftCol(GetLeftCol() - 1);
      if (Key == VK_RIGHT && GetVisibleColCount() + GetLeftCol() < GetColCount()) SetLeftCol(GetLeftCol() + 1);
      FireKeyDown(Key, Shift);
      Msg.Result = 0;
      return;
    }
  }
  if (Key == VK_TAB && (GetOptions() & goTabs)) {
    TabEdit(ShiftDown);
    Key = 0;
  } else if (FNavigation->SkipFixedCells) {
    WORD K = Key;
    if (UseRightToLeftAlignment() && (K == VK_LEFT || K == VK_RIGHT)) K = K == VK_LEFT ? VK_RIGHT : VK_LEFT;
    const int LastCol = GetColCount() - FFixedRightCols, LastRow = GetRowCount() - FFixedFooters;
    if (K == VK_LEFT && GetCol() > GetFixedCols() && IsFixed(GetCol() - 1, GetRow())) {
      int c = GetCol();
      while (c - 1 >= GetFixedCols() && IsFixed(c - 1, GetRow())) --c;
      if (c - 1 >= GetFixedCols()) SetCol(c - 1);
      FireKeyDown(Key, Shift);
      Key = 0;
    } else if (K == VK_RIGHT && GetCol() < LastCol && GetCol() + 1 < GetColCount() && IsFixed(GetCol() + 1, GetRow())) {
      int c = GetCol();
      while (c + 1 < LastCol && IsFixed(c + 1, GetRow())) ++c;
      if (c + 1 < LastCol) SetCol(c + 1);
      FireKeyDown(Key, Shift);
      Key = 0;
    } else if (K == VK_UP && GetRow() > GetFixedRows() && IsFixed(GetCol(), GetRow() - 1)) {
      int r = GetRow();
      while (r - 1 >= GetFixedRows() && IsFixed(GetCol(), r - 1)) --r;
      if (r - 1 >= GetFixedRows()) SetRow(r - 1);
      FireKeyDown(Key, Shift);
      Key = 0;
    } else if (K == VK_DOWN && GetRow() < LastRow && GetRow() + 1 < GetRowCount() && IsFixed(GetCol(), GetRow() + 1)) {
      int r = GetRow();
      while (r + 1 < LastRow && IsFixed(GetCol(), r + 1)) ++r;
      if (r + 1 < LastRow) SetRow(r + 1);
      FireKeyDown(Key, Shift);
      Key = 0;
    }
  }
  // AppendLastRow may leave the row unchanged, in which case Down stays and the base grid handles
  // it.
  if (IsDown && IsOnLastRow() && FNavigation->AppendOnArrowDown) {
    const int Before = GetRow();
    AppendLastRow();
    // The append moved onto the new row itself; Down must not step past it.
    if (GetRow() != Before) Key = 0;
  }
  if (!(GetSelection() == PrevSelection) && GetSelectionRectangle()) {
    InvalidateGridRect(GetSelection());
    PrevSelection = GetSelection();
  }

  const bool Footer = FSearchFooter->GetVisible() && FSearchPanel;
  const int SavedTop = GetTopRow();
  const bool LastRowNow = GetRow() >= GetRowCount() - 1;
  bool FooterLocked = false;
  // These steps apply only when the search panel is visible and the grid is scrolled to its end.
  if (Footer && GetTopRow() >= GetRowCount() - GetVisibleRowCount()) {
    if (Key == VK_DOWN && GetRow() >= GetRowCount() - 1) {
      // Down on the last row only scrolls that row clear of the panel.
      ScrollToLastRow();
      Msg.Result = 1;
      FireKeyDown(Key, Shift);
      return;
    }
    if (LastRowNow && ((Key == VK_RIGHT && GetCol() == GetColCount() - 1) ||
                       (Key == VK_LEFT && GetCol() == GetFixedCols()))) {
      Msg.Result = 1;
      FireKeyDown(Key, Shift);
      return;
    }
    // Painting stays locked through the base dispatch; the lock ends once the rows are moved out
    // from under the panel.
    if (LastRowNow && (Key == VK_NEXT || Key == VK_END || Key == VK_LEFT || Key == VK_RIGHT || Key == VK_DOWN)) {
      Locks.Lock();
      FooterLocked = true;
    } else if (Key != VK_SHIFT && Key != VK_MENU && !IsNavKey(Key)) {
      Locks.Lock();
      FooterLocked = true;
    }
  }

  Msg.WParam = Key;
  if (Key != 0) TBaseGrid::Dispatch(Msg);

  if (Footer) {
    // Keys that are not navigation keys restore the saved top row.
    if (GetTopRow() >= GetRowCount() - GetVisibleRowCount() && Key != VK_SHIFT && Key != VK_MENU && !IsNavKey(Key))
      SetTopRow(SavedTop);
    if (FooterLocked) Locks.Unlock();
    if (LastRowNow && (Key == VK_NEXT || Key == VK_END || Key == VK_LEFT || Key == VK_RIGHT || Key == VK_DOWN)) {
      // The current cell's bottom must end at most 2 pixels below the panel's top edge.
      const int Limit = GetClientHeight() - FSearchPanel->GetHeight() + 2;
      // The platform clamps TopRow: stop once it no longer moves.
      while (CellRect(GetCol(), GetRow()).bottom > Limit) {
        const int Top = GetTopRow();
        SetTopRow(Top + 1);
        if (GetTopRow() == Top) break;
      }
    }
  }
  if (KeepHorz) {
    SetLeftCol(OrgLeft);
    Locks.Unlock();
  }

  if (FNavigation->AllowClipboardShortCuts) {
    enum { None, Cut, Paste, Copy } Op = None;
    // Ctrl+X and Shift+Delete cut, Ctrl+V and Shift+Insert paste, Ctrl+C and Ctrl+Insert copy. A
    // handler can veto the action, but the key is spent either way.
    if (Ctrl && Key == 'X') Op = Cut;
    else if (Ctrl && Key == 'V') Op = Paste;
    else if (Ctrl && (Key == VK_INSERT || Key == 'C')) Op = Copy;
    else if (ShiftDown && Key == VK_INSERT) Op = Paste;
    else if (ShiftDown && Key == VK_DELETE) Op = Cut;
    if (Op != None) {
      bool Allow = true;
      if (Op == Cut) {
        if (OnClipboardCut) OnClipboardCut(this, Allow);
        if (Allow) CutSelectionToClipboard();
      } else if (Op == Paste) {
        if (OnClipboardPaste) OnClipboardPaste(this, Allow);
        if (Allow) PasteSelectionFromClipboard();
      } else {
        if (OnClipboardCopy) OnClipboardCopy(this, Allow);
        if (Allow) CopySelectionToClipboard();
      }
      return;
    }
  }
  (void)Alt;
  KeyDownRowKeys(Msg, Key, Shift, OrgCol, OrgRow);
}

// Returns false to leave Home and End to the base grid. With HomeEndKey set to first/last row they
// move rows; otherwise, in row select, they move columns.
bool VIduZozezuVodu::KeyDownHomeEnd(TWMKey& Msg, WORD Key, TShiftState Shift, int OrgRow, bool KeepHorz,
                                    int OrgLeft) {
  const bool RowSel = GetOptions() & goRowSelect;
  const bool ShiftDown = Shift & ssShift;
  const bool ByRow = FNavigation->HomeEndKey == heFirstLastRow;
  if (!ByRow && !RowSel) return false;
  // A grid with a fixed row that always stays and only one row leaves both keys to the base grid.
  if (FFixedRowAlways && GetRowCount() == 1) {
    TBaseGrid::Dispatch(Msg);
    return true;
  }
  const bool FooterRow = FFloatingFooter->IsFixedLastRow();
  // Shift selects full-width rows from the starting row to NewRow; without Shift, a disjunct row
  // selection restarts.
  auto RowSelection = [&](int NewRow) {
    if (FMouseActions->GetDisjunctRowSelect() && !ShiftDown) {
      ClearRowSelect();
      SelectToRowSelect(false);
    }
    if (ShiftDown) {
      TGridRect R{0, std::min(OrgRow, NewRow), GetColCount() - 1, std::max(OrgRow, NewRow)};
      SetSelection(R);
      if (FMouseActions->GetDisjunctRowSelect())
        for (int r = R.Top; r <= R.Bottom; ++r) SetRowSelect(r, true);
    }
  };
  auto KeepLeft = [&] {
    if (!KeepHorz) return;
    StartUpdate();
    SetLeftCol(OrgLeft);
    ResetUpdate();
  };
  if (Key == VK_HOME && ByRow) {
    SetRow(GetFixedRows());
    SelectBaseCell();
    RowSelection(GetFixedRows());
    FireKeyDown(Key, Shift);
    Msg.Result = 0;
    KeepLeft();
    return true;
  }
  if (Key == VK_HOME) {
    SetCol(FixedColsVis());
    SelectBaseCell();
    SetLeftCol(FixedColsVis());
    FireKeyDown(Key, Shift);
    Msg.Result = 0;
    return true;
  }
  if (ByRow) {
    // Example: 10 rows with 2 fixed footers gives row 7. A floating fixed last row with more than
    // 2 rows gives the row before it, and the target never goes above the fixed rows.
    const int Target = FooterRow && GetRowCount() > 2 ? GetRowCount() - 2 : GetRowCount() - FFixedFooters - 1;
    SetRow(std::max(Target, GetFixedRows()));
    // Scrolls so the fixed footers stay in view.
    if (FFixedFooters > 0 && !FooterRow) SetTopRow(std::max(GetRowCount() - GetVisibleRowCount(), GetFixedRows()));
    SelectBaseCell();
    RowSelection(GetRow());
    if (FooterRow) SetTopRow(std::max(GetRowCount() - GetVisibleRowCount(), GetFixedRows()));
    FireKeyDown(Key, Shift);
    Msg.Result = 0;
    KeepLeft();
    return true;
  }
  SetCol(GetColCount() - 1);
  SelectBaseCell();
  SetLeftCol(std::max(GetColCount() - GetVisibleColCount(), GetFixedCols()));
  Msg.Result = 0;
  FireKeyDown(Key, Shift);
  return true;
}

void VIduZozezuVodu::KeyDownRowKeys(TWMKey& Msg, WORD Key, TShiftState Shift, int OrgCol, int OrgRow) {
  const bool Ctrl = Shift & ssCtrl, ShiftDown = Shift & ssShift, Alt = Shift & ssAlt;
  (void)Msg;
  // Plain Insert with no modifiers only. After a veto, no row is added and the later row-key steps
  // are skipped.
  if (Key == VK_INSERT && !Ctrl && !ShiftDown && !Alt && FNavigation->AllowInsertRow) {
    bool Allow = true;
    QueryInsertRow(GetRow(), Allow);
    if (!Allow) return;
    if (FNavigation->InsertPosition == pInsertAfter) {
      // When only fixed rows exist and a fixed row is always kept, the row is inserted at the
      // current position and the cursor moves to row 1.
      if (FFixedRowAlways && GetFixedRows() == GetRowCount()) {
        DoInsertRow(RemapRowInv(GetRow()));
        SetRow(1);
      } else {
        DoInsertRow(RemapRowInv(GetRow()) + 1);
        if (GetRow() + 1 < GetRowCount()) SetRow(GetRow() + 1);
      }
    } else {
      DoInsertRow(RemapRowInv(GetRow()));
    }
    // Recalculates the footer for the new row.
    CalcFooter(-1);
  }
  if (Key == 'A' && Ctrl && (GetOptions() & (goRowSelect | goRangeSelect))) {
    // Covers every normal cell: fixed columns, fixed right columns, fixed rows and footers are
    // left out. An empty range ends here.
    TGridRect R{FixedColsVis(), GetFixedRows(), GetColCount() - FFixedRightCols - 1,
                GetRowCount() - FFixedFooters - 1};
    if (R.Right < R.Left || R.Bottom < R.Top) return;
    if (FMouseActions->GetDisjunctRowSelect())
      for (int r = R.Top; r <= R.Bottom; ++r) SetRowSelect(r, true);
    UpdateOnSelection(R);
    SetSelection(R);
    FocusCell(R.Right, R.Bottom);
    const TRect Cell = CellRect(R.Right, R.Bottom);
    // A synthetic click 2 pixels inside the bottom-right cell runs the mouse path; focus and
    // selection are then applied again so the full range stands.
    MouseDown(mbLeft, 0, Cell.left + 2, Cell.top + 2);
    MouseUp(mbLeft, 0, Cell.left + 2, Cell.top + 2);
    FocusCell(R.Right, R.Bottom);
    SetSelection(R);
    return;
  }
  if (FMouseActions->GetDisjunctRowSelect()) {
    // A navigation key without modifiers clears the marks, Shift extends them, and any other
    // navigation key marks the current row, using its real index when the selection is persistent.
    if (IsNavKey(Key) && !ShiftDown && !Ctrl) ClearRowSelect();
    if (IsNavKey(Key) && ShiftDown) SelectToRowSelect(true);
    else if (IsNavKey(Key))
      SetRowSelect(FMouseActions->RowSelectPersistent ? RemapRowInv(GetRow()) : GetRow(), true);
    // Not from a hidden selection, which lies past the last row.
    if (Key == VK_SPACE && GetRow() < GetRowCount()) SetRowSelect(GetRow(), !GetRowSelect(GetRow()));
  }
  if (FMouseActions->GetDisjunctColSelect()) {
    if (IsNavKey(Key) && !ShiftDown && !Ctrl) ClearColSelect();
    if (IsNavKey(Key) && ShiftDown) SelectToColSelect(true);
    else if (IsNavKey(Key)) SetColSelect(GetCol(), true);
    if (Key == VK_SPACE) SetColSelect(GetCol(), !GetColSelect(GetCol()));
  }
  // Needs at least one normal row. After deletion, the cursor moves off a floating fixed last row.
  if (Key == VK_DELETE && !Alt && FNavigation->AllowDeleteRow && GetRowCount() - FFixedFooters - GetFixedRows() >= 1) {
    bool CanDelete = true;
    if (OnCanDeleteRow) OnCanDeleteRow(this, GetRow(), CanDelete);
    if (!CanDelete) return;
    DoDeleteRow(GetRow());
    if (FFloatingFooter->IsFixedLastRow() && GetRow() == GetRowCount() - 1 && GetRowCount() >= 2)
      SetRow(GetRowCount() - 2);
    InitValidate(GetCol(), GetRow());
    CalcFooter(-1);
  }
  // Tab from the last column before the fixed right columns, counted with hidden columns, wraps to
  // the next row, or to the first normal row from the last one.
  if (Key == VK_TAB && (GetOptions() & goTabs) && FFixedRightCols > 0 &&
      OrgCol + 1 == GetColCount() + FHiddenCols - FFixedRightCols) {
    if (OrgRow + 1 == GetRowCount() - FFixedFooters) SetRow(GetFixedRows());
    else if (GetRow() + 1 < GetRowCount()) SetRow(GetRow() + 1);
    SetCol(FixedColsVis());
  }
  if (Key == VK_RETURN || Key == VK_F2) {
    InitValidate(GetCol(), GetRow());
    // In a cell with HTML controls, Enter and F2 step to the next control.
    if (HasHTMLControl(GetCellEx(RemapCol(GetCol()), GetRow()))) AdvanceHTMLEdit(GetCol(), GetRow(), "");
  }
  const TGridRect S = GetSelection();
  // SelectionChanged fires once per key, and only when the selection differs from where the key
  // started.
  if (!(S == PrevSelection)) SelectionChanged(S.Left, S.Top, S.Right, S.Bottom);
}

// ---- key up, characters, accelerators ----------------------------------------------------------

void VIduZozezuVodu::KeyUp(WORD& Key, TShiftState Shift) {
  switch (Key) {
    case VK_PRIOR:
    case VK_NEXT:
    case VK_END:
    case VK_LEFT:
    case VK_UP:
    case VK_RIGHT:
    case VK_DOWN:
    case VK_INSERT:
    // These keys clear the typed lookup text.
    case VK_DELETE: FLookupText.clear(); break;
    default: break;
  }
  TBaseGrid::KeyUp(Key, Shift);
  // With AlwaysEdit, the editor reopens after a move unless the cell holds a static control.
  if (FNavigation->AlwaysEdit &&
      (Key == VK_LEFT || Key == VK_RIGHT || Key == VK_UP || Key == VK_DOWN ||
       (Key == VK_TAB && (GetOptions() & goTabs))) &&
      !HasStaticEdit(RemapCol(GetCol()), GetRow()))
    ShowInplaceEdit();
  // Space puts the cell from DisplBaseCell into the disjunct list, passing the Ctrl state; fixed
  // cells and cells vetoed by OnSelectCell are left out.
  if (Key == VK_SPACE && FMouseActions->GetDisjunctCellSelect() && !(GetOptions() & goEditing)) {
    const TPoint B = DisplBaseCell(GetCol(), GetRow());
    if (IsFixed(B.x, B.y)) return;
    bool Allow = true;
    if (OnSelectCell) OnSelectCell(this, B.x, B.y, Allow);
    if (!Allow) return;
    ListDisjunctCell(B, Shift & ssCtrl, TPoint(GetCol(), GetRow()));
  }
}

void VIduZozezuVodu::WMChar(TWMKey& Msg) {
  char16_t Ch = static_cast<char16_t>(Msg.WParam);
  const bool EnterSpent = FEnterOpenedEditor;
  FEnterOpenedEditor = false;
  // The Enter that opened the editor in WMKeyDown also sends a '\r' character, which is dropped
  // here.
  if (EnterSpent && Ch == u'\r') {
    Msg.Result = 0;
    return;
  }
  const int RCol = RemapCol(GetCol());
  const AnsiString Text = GetCellEx(RCol, GetRow());
  if (TextType(Text, GetEnableHTML()) == ttHTML && UpperCase(Text).find("<CONTROL") != AnsiString::npos) {
    Msg.Result = 1;
    return;
  }
  if (FMouseActions->GetEditOnDblClickOnly()) {
    bool Flag = true;
    GetCellReadOnly(RCol, GetRow(), Flag);
    if (Flag) SetOptions(GetOptions() | goEditing);
  }
  const bool Ctrl = GetKeyState(VK_CONTROL) < 0;
  // Characters 3, 22 and 24 are Ctrl+C, Ctrl+V and Ctrl+X, which WMKeyDown already handled as
  // clipboard keys.
  if (FNavigation->AllowClipboardShortCuts && Ctrl && (Ch == 3 || Ch == 22 || Ch == 24)) {
    Msg.WParam = 0;
    return;
  }
  const bool Static = HasStaticEdit(RCol, GetRow());
  if (!FMouseActions->RangeSelectAndEdit || Static || !IsEditable(RCol, GetRow()) || Ch == 9 || Ch == 27 || Ctrl) {
    // A '.' (46) with lParam bit 22 set becomes the locale's DecimalSeparator.
    if (FExcelStyleDecimalSeparator && Ch == 46 && (Msg.LParam & (1 << 22)))
      Ch = static_cast<char16_t>(static_cast<unsigned char>(DecimalSeparator));
    Msg.WParam = Ch;
    if (Static && Ch == 13 && FNavigation->AdvanceOnEnter) {
      TBaseGrid::Dispatch(Msg);
      return;
    }
    // Backspace or a printable character starts the editor with that character; Tab and other
    // control characters fall through to the base grid.
    if ((GetOptions() & goEditing) && Ch != 9 && (Ch == 8 || Ch > 31)) {
      if (OnKeyPress) OnKeyPress(this, Ch);
      EditStartChar = Ch;
      if (!Static && Ch != 0) ShowEditorChar(Ch);
      return;
    }
    TBaseGrid::Dispatch(Msg);
    return;
  }
  // This path switches editing on, scrolls the cell into view and simulates a click inside it, so
  // the base dispatch delivers the character to the open editor.
  if (OnKeyPress) OnKeyPress(this, Ch);
  Msg.WParam = Ch;
  EditStartChar = Ch;
  SetOptions(GetOptions() | goEditing);
  const int Col = GetCol(), Row = GetRow();
  if (!(Col >= GetLeftCol() && Col <= GetLeftCol() + GetVisibleColCount() && Row >= GetTopRow() &&
        Row <= GetTopRow() + GetVisibleRowCount()))
    ScrollInView(Col, Row);
  const TRect R = CellRect(Col, Row);
  MouseDown(mbLeft, 0, R.left + 2, R.top + 2);
  TBaseGrid::Dispatch(Msg);
}

void VIduZozezuVodu::CMDialogChar(TWMKey& Msg) {
  const char16_t Ch = static_cast<char16_t>(Msg.WParam);
  // While the search panel shows, only its visible, enabled buttons take accelerators; an
  // unmatched character gets Result 0 and never reaches the base grid.
  if (FSearchFooter->GetVisible() && FSearchPanel) {
    struct {
      TDidAvovButton* Button;
      void (VIduZozezuVodu::*Action)(TObject*);
    } Buttons[] = {{FSearchPanel->GetForwardButton(), &VIduZozezuVodu::SearchForward},
                   {FSearchPanel->GetBackwardButton(), &VIduZozezuVodu::SearchBackward},
                   {FSearchPanel->GetHighlightButton(), &VIduZozezuVodu::SearchHighLight}};
    for (auto& B : Buttons)
      if (B.Button && B.Button->GetVisible() && B.Button->GetEnabled() && IsAccelerator(Ch, B.Button->GetCaption())) {
        (this->*B.Action)(this);
        Msg.Result = 1;
        return;
      }
    Msg.Result = 0;
    return;
  }
  if (GetKeyState(VK_MENU) < 0 || (GetComponentState() & csDesigning)) {
    TBaseGrid::Dispatch(Msg);
    return;
  }
  // A focused grid consumes the character when Alt is not pressed, so it cannot trigger another
  // control's accelerator.
  if (Focused()) {
    Msg.WParam = 0;
    Msg.Result = 1;
    return;
  }
  TBaseGrid::Dispatch(Msg);
}
