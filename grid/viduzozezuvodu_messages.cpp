// The grid's window messages: the window procedure's own work (the edit
// done message, editor and combo notifications), focus, paint and the
// periodic timer, and the update lock that holds painting back.
#include <algorithm>
#include <vector>

#include "grid/editlink.h"
#include "grid/grideditors.h"
#include "grid/grideditors2.h"
#include "grid/viduzozezuvodu.h"
#include "grid/viduzozezuvodu_unit.h"
#include "platform/stdctrls/stdctrls_consts.h"
#include "platform/windows/winole.h"

namespace {

// The text holds "<BLI" in any case.
bool HasBlinkTag(const AnsiString& S) {
  for (std::size_t i = 0; i + 3 < S.size(); ++i)
    if (S[i] == '<' && (S[i + 1] | 0x20) == 'b' && (S[i + 2] | 0x20) == 'l' && (S[i + 3] | 0x20) == 'i') return true;
  return false;
}

}  // namespace

// ---- update lock ------------------------------------------------------------------------------

void VIduZozezuVodu::BeginUpdate() {
  // A hidden grid takes no lock and FUpdateCount stays as it was, so a BeginUpdate on a hidden
  // grid is matched only by EndUpdate's count-down guard.
  if (!GetVisible()) return;
  ++FUpdateCount;
  // WM_SETREDRAW with 0 stops the window from redrawing until EndUpdate sends it with 1; before
  // the handle exists, only the count is kept.
  if (HandleAllocated()) Perform(WM_SETREDRAW, 0, 0);
}

// A grid hidden after BeginUpdate still counts down, so that it paints
// again once it is shown. A call without a lock open repaints again.
void VIduZozezuVodu::EndUpdate() {
  // Only the call that brings the count to zero, or one made with the count already at zero, goes
  // on: with a count of 2 the call leaves 1 and returns, the next leaves 0 and repaints.
  if (FUpdateCount > 0 && --FUpdateCount > 0) return;
  if (!HandleAllocated()) return;
  Perform(WM_SETREDRAW, 1, 0);
  if (!GetVisible()) return;
  // The whole client area is invalidated without erasing, and NCPaintProc follows so the frame is
  // redrawn too.
  InvalidateRect(Handle(), nullptr, FALSE);
  NCPaintProc();
}

// Each true must be matched by a false, because this only forwards to the counted BeginUpdate and
// EndUpdate.
void VIduZozezuVodu::SetLockFlag(bool Value) {
  if (Value) BeginUpdate();
  else EndUpdate();
}

// ---- the window procedure -----------------------------------------------------------------------------

void VIduZozezuVodu::WndProc(TMessage& Message) {
  // The destroy clean-up runs before the csDestroying check below, so the timer is killed even
  // while the component is being destroyed and no WM_TIMER reaches a dead handle.
  if (Message.Msg == WM_DESTROY) {
    if (!(GetComponentState() & csDesigning) && !FDestroying && FEditors &&
        FEditors->UniCombo->GetItems()->GetCount() > 0)
      FEditors->UniCombo->GetItems()->Clear();
    FDragDropSettings->WindowDestroyed();
    if (HandleAllocated()) KillTimer(Handle(), GridTimerId);
  }
  // While the component is destroying, every message goes straight to the base grid and none of
  // the handlers below run.
  if (GetComponentState() & csDestroying) {
    TBaseGrid::WndProc(Message);
    return;
  }
  // The edit done message carries the column in WParam and the row in LParam; it is consumed here
  // and never reaches the base grid.
  if (Message.Msg == GridEditDoneMessage()) {
    if (OnEditCellDone)
      OnEditCellDone(this, static_cast<int>(Message.WParam), static_cast<int>(Message.LParam));
    // With editing by double click only, goEditing is switched off again after each edit, so the
    // next edit again needs a double click.
    if (FMouseActions->GetEditOnDblClickOnly()) {
      HideInplaceEdit();
      EditActive = false;
      SetOptions(GetOptions() & ~static_cast<TGridOptions>(goEditing));
    }
    return;
  }
  // ScrollWndProc returns true for messages it has fully handled, which then skip the base grid.
  if (ScrollWndProc(Message)) return;
  switch (Message.Msg) {
    case WM_CANCELMODE:
      // Only a row or column move that still shows the drag cursor is ended here; any other cancel
      // passes through untouched.
      if (Screen && Screen->GetCursor() == crDrag && FEnhRowColMove &&
          (GetGridState() == gsRowMoving || GetGridState() == gsColMoving)) {
        Screen->SetCursor(crDefault);
        HideMoveParts();
        SetGridState(gsNormal);  // and the scroll timer goes
      }
      break;
    case 0x031A:  // WM_THEMECHANGED
      if (FAutoThemeAdapt) ThemeAdapt();
      break;
    case WM_COMMAND:
      EditCommand(Message);
      // EditCommand sets Msg to 0 when it has handled the command itself, and then the base grid
      // must not see it.
      if (Message.Msg == 0) return;  // ended here
      break;
    default: break;
  }
  TBaseGrid::WndProc(Message);
}

// WM_COMMAND: the editors' text mirrored into the cell and the combo
// notifications. Clears Message.Msg when the window procedure ends here.
void VIduZozezuVodu::EditCommand(TMessage& Message) {
  // The high word of WParam is the notification code and LParam the sending control's window, so
  // Echo is true only for a child control and not for the grid itself.
  const WORD Code = HIWORD(Message.WParam);
  HWND Source = reinterpret_cast<HWND>(Message.LParam);
  const bool Echo = Source && Source != Handle();
  // Every editor change goes back to its source first; before the text
  // editor ever opened it then takes the common road and goes back again.
  if (Code == EN_CHANGE && Echo) SendMessageA(Source, WM_COMMAND, Message.WParam, Message.LParam);
  if (Code == EN_CHANGE && TextEditorOpened) {
    TInplaceEdit* Ed = GetInplaceEditor();
    // Redraw of the inplace editor is switched off around the text copy and switched back on
    // below, so the editor does not flicker while the cell text is set.
    if (Ed && Ed->HandleAllocated()) SendMessageA(Ed->Handle(), WM_SETREDRAW, 0, 0);
    // No text is copied while a mouse press is in progress or no edit is active, but the message
    // is still consumed.
    if (!InMouseDown && EditActive) {
      // The editor kinds are grouped by the control that holds their text: the inplace edit, the
      // spin editor or the edit-button editor.
      switch (CurrentEditor) {
        case edNormal:
        case edNumeric:
        case edPositiveNumeric:
        case edFloat:
        case edCapital:
        case edMixedCase:
        case edPassword:
        case edLowerCase:
        case edUpperCase:
          if (Ed) SetEditText(GetCol(), GetRow(), Ed->GetText());
          break;
        case edSpinEdit:
        case edFloatSpinEdit:
        case edTimeSpinEdit:
        case edDateSpinEdit: SetEditText(GetCol(), GetRow(), Editors().Spin->GetText()); break;
        case edEditBtn:
        case edNumericEditBtn:
        case edFloatEditBtn: SetEditText(GetCol(), GetRow(), Editors().EditBtn->GetText()); break;
        default: break;
      }
    }
    if (Ed && Ed->HandleAllocated()) SendMessageA(Ed->Handle(), WM_SETREDRAW, 1, 0);
    Message.Msg = 0;
    return;
  }
  // Commands from the grid itself or with no source end here; those from a child control are
  // reflected back and checked for combo notifications.
  if (!Echo) return;
  SendMessageA(Source, WM_COMMAND, Message.WParam, Message.LParam);
  StoreComboNotification(Source, Code);
}

void VIduZozezuVodu::StoreComboNotification(HWND Source, WORD Code) {
  // OwnCombo is true only when the command came from the grid's own combo; RC is the remapped
  // column, used for the own combo's events, while the edit-link path reports GetCol() unchanged.
  TCustomComboBox* Combo = FEditors ? FEditors->Combo : nullptr;
  const bool OwnCombo = Combo && Combo->HandleAllocated() && Source == Combo->Handle();
  const int RC = RemapCol(GetCol());
  if (OwnCombo && (Code == CBN_SELCHANGE || Code == CBN_EDITCHANGE)) {
    const int I = Combo->GetItemIndex();
    // Index -1 means the text typed does not match any item, so the edit text is reported and the
    // object is null.
    const AnsiString T = I == -1 ? Combo->GetText() : Combo->GetItems()->Get(I);
    TObject* O = I == -1 ? nullptr : Combo->GetItems()->GetObject(I);
    if (OnComboChange) OnComboChange(this, RC, GetRow(), I, T);
    if (OnComboObjectChange) OnComboObjectChange(this, RC, GetRow(), I, T, O);
  }
  if (FEditLink && OnComboChange && (Code == CBN_SELCHANGE || Code == CBN_EDITCHANGE)) {
    TWinControl* Ctl = FEditLink->GetEditControl();
    if (Ctl && Ctl->HandleAllocated() && Ctl->Handle() == Source) {
      // CB_GETCURSEL gives -1 when no item is selected, and then an empty text is reported.
      const int I = static_cast<int>(SendMessageA(Source, CB_GETCURSEL, 0, 0));
      AnsiString T;
      if (I != -1) {
        // Read at its own length, then cut to the 255 characters it reports.
        const LRESULT Len = SendMessageA(Source, CB_GETLBTEXTLEN, static_cast<WPARAM>(I), 0);
        if (Len > 0) {
          // The buffer has one extra byte for the terminating zero that CB_GETLBTEXT writes.
          std::vector<char> Buf(static_cast<std::size_t>(Len) + 1, '\0');
          SendMessageA(Source, CB_GETLBTEXT, static_cast<WPARAM>(I), reinterpret_cast<LPARAM>(Buf.data()));
          T.assign(Buf.data());
          if (T.size() > 255) T.resize(255);
        }
      }
      OnComboChange(this, GetCol(), GetRow(), I, T);
    }
  }
  if (OwnCombo && Code == CBN_CLOSEUP) {
    // With DirectComboClose, the selected item's text is written into the combo before the editor
    // is hidden, so the closing selection is what the cell receives.
    if (FMouseActions->DirectComboClose) {
      const int I = Combo->GetItemIndex();
      if (I >= 0) Combo->SetText(Combo->GetItems()->Get(I));
      HideInplaceEdit();
    }
    if (OnComboCloseUp) OnComboCloseUp(this, GetRow(), RC);
  }
  // Typing in any combo, the grid's own included, reports the grid combo's
  // text once more as no item.
  if (Code == CBN_EDITCHANGE && OnComboChange && FEditors)
    OnComboChange(this, GetCol(), GetRow(), -1, FEditors->Combo->GetText());
}

// ---- handlers by message -------------------------------------------------------------------------------

bool VIduZozezuVodu::DispatchEditing(TMessage& Message) {
  // Returns true when one of these handlers took the message; WM_ERASEBKGND returns 0 without
  // erasing, which leaves the background to the paint code.
  switch (Message.Msg) {
    case WM_SETFOCUS: WMSetFocus(Message); return true;
    case WM_KILLFOCUS: WMKillFocus(Message); return true;
    case WM_PAINT: WMPaint(Message); return true;
    case WM_ERASEBKGND: Message.Result = 0; return true;
    case WM_TIMER: WMTimer(Message); return true;
    case WM_NOTIFY: WMNotify(Message); return true;
    case CM_COLORCHANGED: CMColorChanged(Message); return true;
    default: return false;
  }
}

void VIduZozezuVodu::WMSetFocus(TMessage& Message) {
  // PopupEditorLeft turns one focus message into a no-op, and the base grid does not see it
  // either.
  if (PopupEditorLeft) {
    // Suppresses this one focus only.
    PopupEditorLeft = false;
    return;
  }
  TBaseGrid::Dispatch(Message);
  const int RC = RemapCol(GetCol());
  // A check box cell never opens an editor on focus.
  if (HasCheckBox(RC, GetRow())) return;
  if (FEditors && FEditors->RichEdit->GetVisible()) HideInplaceEdit();
  // The lambda is true only when the current cell lies in the scrolled-in window and
  // GetCellReadOnly leaves CanEdit set; the read-only check uses the remapped column.
  auto CurrentVisibleEditable = [this, RC] {
    const int C = GetCol(), R = GetRow();
    if (C < GetLeftCol() || C >= GetLeftCol() + GetVisibleColCount()) return false;
    if (R < GetTopRow() || R >= GetTopRow() + GetVisibleRowCount()) return false;
    bool CanEdit = true;
    GetCellReadOnly(RC, R, CanEdit);
    return CanEdit;
  };
  const bool Moving = GetGridState() == gsRowMoving || GetGridState() == gsColMoving;
  if (TInplaceEdit* Ed = GetInplaceEditor()) {
    // WParam holds the window that lost the focus, so focus coming back from the inplace editor
    // itself does not reopen it.
    const bool FromEditor = Ed->HandleAllocated() && reinterpret_cast<HWND>(Message.WParam) == Ed->Handle();
    if (!FromEditor && !Moving && FNavigation->AlwaysEdit && CurrentEditor == edNormal && CurrentVisibleEditable()) {
      ShowInplaceEdit();
      Message.Result = 0;
      return;
    }
  } else if (FNavigation->AlwaysEdit) {
    if (CurrentVisibleEditable() && HasCombo(RC, GetRow()) && !FMouseActions->DirectEdit &&
        !FControlLook->GetDropDownAlwaysVisible())
      ShowInplaceEdit();
  }
  // A grid of a single row or a single column that keeps its fixed strip has nothing to select, so
  // the selection is hidden.
  if ((GetRowCount() == 1 && GetFixedRowAlways()) || (GetColCount() == 1 && GetFixedColAlways())) HideSelection();
}

void VIduZozezuVodu::WMKillFocus(TMessage& Message) {
  // While the editor is being hidden, the focus loss is reported as handled and the base grid
  // never sees it.
  if (HidingEditor) {
    Message.Result = 1;
    return;
  }
  TBaseGrid::Dispatch(Message);
  // A merged current cell is repainted so that its focus look is removed across the whole merged
  // area.
  if (IsMergedCell(RemapCol(GetCol()), GetRow())) RepaintCell(GetCol(), GetRow());
  ReleaseControlButton();
}

void VIduZozezuVodu::DoEnter() {
  // Entering the grid while an edit is being finished does nothing, not even the base grid's
  // enter.
  if (FinishingEdit) return;
  TBaseGrid::DoEnter();
  // The local object's destructor calls InitValidate when the method leaves, so validation starts
  // after SelectCell has run, at whatever cell is current then.
  struct TInit {
    VIduZozezuVodu* G;
    ~TInit() { G->InitValidate(G->GetCol(), G->GetRow()); }
  } Init{this};
  if ((GetOptions() & goEditing) || FMouseActions->RangeSelectAndEdit) SelectCell(GetCol(), GetRow());
}

void VIduZozezuVodu::DoExit() {
  // Leaving is not reported while the editor is being hidden, which matches the focus loss ignored
  // in WMKillFocus.
  if (!HidingEditor) TBaseGrid::DoExit();
}

void VIduZozezuVodu::CMColorChanged(TMessage& Message) {
  TBaseGrid::Dispatch(Message);
  // The floating footer is refreshed only when it is visible.
  if (FFloatingFooter->GetVisible()) UpdateFooter();
}

void VIduZozezuVodu::WMPaint(TMessage& Message) {
  if (FUpdateCount >= 1) {
    // Nothing is painted; the area is taken as painted so that no paint
    // message repeats until the lock ends and invalidates the whole window.
    if (!Message.WParam && HandleAllocated()) {
      PAINTSTRUCT ps{};
      BeginPaint(Handle(), &ps);
      EndPaint(Handle(), &ps);
    }
    Message.Result = 0;
    return;
  }
  TBaseGrid::Dispatch(Message);
  // The first paint of a grid that is not a tab stop updates the vertical scroller once;
  // FirstPaintDone keeps it from running again.
  if (!GetTabStop() && FirstPaintDone == 0) {
    FirstPaintDone = 1;
    UpdateVScroller();
  }
}

void VIduZozezuVodu::WMTimer(TMessage& Message) {
  // Only the grid's own timer is handled here; any other timer id goes to the base grid.
  if (Message.WParam != GridTimerId) {
    TBaseGrid::Dispatch(Message);
    return;
  }
  ++TickCount;
  // With incremental lookup, the typed text is cleared on the fourth tick counted here: ticks 1 to
  // 3 keep it, tick 4 clears it and restarts the count at 0.
  if (FNavigation->AutoGotoIncremental && ++LookupIdleTicks >= 4) {
    FLookupText.clear();
    LookupIdleTicks = 0;
  }
  // When hovering is on, a non-fixed cell under the mouse becomes the current cell and the grid
  // takes the focus if it can.
  if (FHovering && !(GetComponentState() & csDesigning) && HandleAllocated()) {
    POINT P{};
    GetCursorPos(&P);
    // WindowFromPoint checks that the grid is the window actually under the cursor, not a window
    // that covers it.
    if (WindowFromPoint(P) == Handle()) {
      ::ScreenToClient(Handle(), &P);
      const TRect CR = GetClientRect();
      if (P.x >= CR.left && P.x < CR.right && P.y >= CR.top && P.y < CR.bottom) {
        int C = -1, R = -1;
        MouseToCell(P.x, P.y, C, R);
        // A hit in a fixed strip or outside the grid's counts leaves the current cell as it is.
        if (C >= GetFixedCols() && R >= GetFixedRows() && C < GetColCount() && R < GetRowCount()) {
          if (CanFocus()) SetFocus();
          SetRow(R);
          SetCol(C);
        }
      }
    }
  }
  if (GetEnableBlink()) {
    // The blink phase flips on each tick, and only the cells whose text holds the blink tag are
    // repainted.
    SetBlinkPhase(!GetBlinkPhase());
    const int Top = GetTopRow(), Left = GetLeftCol();
    // The ends are clamped to the counts: with Top 10, 20 visible rows and 25 rows, the loop stops
    // before row 25.
    const int RowEnd = std::min(GetRowCount(), Top + GetVisibleRowCount());
    const int ColEnd = std::min(GetColCount(), Left + GetVisibleColCount());
    auto Probe = [this](int C, int R) {
      if (HasBlinkTag(GetGridCell(RemapCol(C), R))) RepaintCell(C, R);
    };
    // The cells are probed in three passes: the scrolled-in cells, then the fixed rows across the
    // visible columns, then the fixed columns across the visible rows.
    for (int R = Top; R < RowEnd; ++R)
      for (int C = Left; C < ColEnd; ++C) Probe(C, R);
    for (int R = 0; R < std::min(GetFixedRows(), GetRowCount()); ++R)
      for (int C = Left; C < ColEnd; ++C) Probe(C, R);
    for (int C = 0; C < std::min(GetFixedCols(), GetColCount()); ++C)
      for (int R = Top; R < RowEnd; ++R) Probe(C, R);
  }
}

void VIduZozezuVodu::WMNotify(TMessage& Message) {
  const NMHDR* H = reinterpret_cast<const NMHDR*>(Message.LParam);
  // A date-time control's change is reported with date 0 when the control's system time has a zero
  // year, month or day.
  if (H && H->code == DTN_DATETIMECHANGE && OnDateTimeChange) {
    const auto* N = reinterpret_cast<const NMDATETIMECHANGE*>(Message.LParam);
    TDateTime D = 0;
    if (N->st.wYear != 0 && N->st.wMonth != 0 && N->st.wDay != 0) D = SystemTimeToDateTime(N->st);
    OnDateTimeChange(this, GetCol(), GetRow(), D);
  }
  // The base grid gets every notification, including the date change reported above.
  TBaseGrid::Dispatch(Message);
}
