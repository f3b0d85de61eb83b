// The grid's text editor: its messages and keys. Leaving keys validate the
// text first; a refusal keeps the editor open on what validation left.
#include "grid/radoriz.h"
#include "grid/viduzozezuvodu.h"
#include "grid/zytinplaceedit.h"
#include "platform/stdctrls/stdctrls_consts.h"

namespace {
// GetKeyState sets the high bit of its SHORT result while the key is held, so a negative value
// means the key is down now, not when the message was queued.
bool Down(int Vk) { return GetKeyState(Vk) < 0; }
}  // namespace

// Messages reach the private handlers only while a grid is attached; without one every message
// goes straight to the base class.
void TZytInplaceEdit::Dispatch(TMessage& Message) {
  VIduZozezuVodu* G = Grid();
  if (!G) {
    TInplaceEdit::Dispatch(Message);
    return;
  }
  switch (Message.Msg) {
    case WM_KEYDOWN: return WMKeyDown(Message);
    case WM_KEYUP: return WMKeyUp(Message);
    case WM_CHAR: return WMChar(Message);
    case WM_PASTE: return WMPaste(Message);
    case WM_SETFOCUS: return WMSetFocus(Message);
    case WM_KILLFOCUS: return WMKillFocus(Message);
    // Alt+Backspace arrives as a system key, so its press and release are tracked here and then
    // passed on unchanged.
    case WM_SYSKEYDOWN:
      if (Message.WParam == VK_BACK) FAltBackDown = true;
      break;
    case WM_SYSKEYUP:
      if (Message.WParam == VK_BACK) FAltBackDown = false;
      break;
    case WM_COPY:
    case WM_CUT: {
      bool Allow = true;
      // The grid's copy or cut event can veto the operation by clearing Allow, and a vetoed
      // message never reaches the base class.
      const TClipboardEvent& E = Message.Msg == WM_COPY ? G->OnClipboardCopy : G->OnClipboardCut;
      if (E) E(this, Allow);
      if (!Allow) return;
      break;
    }
    case CM_WANTSPECIALKEY:
      TInplaceEdit::Dispatch(Message);
      // Result 1 claims Tab for the editor, so it reaches WMKeyDown, where it validates and
      // closes, instead of being handled as a focus key.
      if (Message.WParam == VK_TAB && G->ShouldHandleTab()) Message.Result = 1;
      return;
    case WM_LBUTTONDBLCLK:
      TInplaceEdit::Dispatch(Message);
      // The base class handles the double click first, then the grid's cell event runs with the
      // grid's current row and column.
      if (G->OnDblClickCell) G->OnDblClickCell(G, G->GetRow(), G->GetCol());
      return;
    default: break;
  }
  TInplaceEdit::Dispatch(Message);
}

bool TZytInplaceEdit::OnFirstLine() {
  // EM_LINEFROMCHAR returns the zero-based line holding the caret, so the first line is 0.
  return SendMessageA(Handle(), EM_LINEFROMCHAR, static_cast<WPARAM>(GetSelStart()), 0) == 0;
}

bool TZytInplaceEdit::OnLastLine() {
  const LRESULT Line = SendMessageA(Handle(), EM_LINEFROMCHAR, static_cast<WPARAM>(GetSelStart()), 0);
  return Line >= SendMessageA(Handle(), EM_GETLINECOUNT, 0, 0) - 1;
}

void TZytInplaceEdit::Close() {
  VIduZozezuVodu* G = Grid();
  // The editor is hidden before the edit is ended.
  G->HideInplaceEdit();
  // An editor whose edit was already done (the grid had the focus
  // meanwhile) has no edit left to end, but it closes all the same.
  if (G->GetEditorMode()) G->HideEditor();
}

void TZytInplaceEdit::RestoreAfterRefusal(const AnsiString& OldText) {
  VIduZozezuVodu* G = Grid();
  // The text goes back to what the refused validation left in ValidatedText.
  SetText(G->ValidatedText);
  if (G->GetNavigation()->EditSelectAll) SelectAll();
  else Deselect();
  // OldText was read before validating, so whatever the refused validation wrote there is undone.
  G->ValidateOldText = OldText;
}

bool TZytInplaceEdit::StoreAndValidate(const AnsiString& Text) {
  VIduZozezuVodu* G = Grid();
  // Validating is set only while the edit is stored and is cleared before ValidateCell runs.
  G->Validating = true;
  G->StoreCurrentEdit(Text);
  G->Validating = false;
  return G->ValidateCell(Text);
}

void TZytInplaceEdit::WMKeyDown(TMessage& Msg) {
  VIduZozezuVodu* G = Grid();
  TNavigation* Nav = G->GetNavigation();
  // Cleared on every key down; only a refused Enter below sets it again.
  G->FDropNextEnter = false;
  // The grid sees the key first and can swallow it by zeroing WParam.
  G->Edit_WMKeyDown(Msg);
  const WORD Key = static_cast<WORD>(Msg.WParam);
  if (Key == 0) return;
  const bool Ctrl = Down(VK_CONTROL), Shift = Down(VK_SHIFT);
  // Taken before the base class moves the caret; KeyUp compares it with the text length to detect
  // a Right arrow pressed at the end of the text.
  FPrevCaret = GetSelStart();
  if (Key == VK_ESCAPE) {
    // Escape drops the typing: the text returns to the edit cache while an edit is active,
    // otherwise to the cell's stored edit text.
    SetText(G->EditActive ? WideCellToAnsi(G->EditCache) : G->GetEditText(G->GetCol(), G->GetRow()));
    Close();
    return;
  }
  if (Key == VK_RETURN && Ctrl && !Nav->AllowCtrlEnter) {
    // A zero key with Result 1 swallows Ctrl+Enter when navigation forbids it.
    Msg.WParam = 0;
    Msg.Result = 1;
    return;
  }
  const AnsiString Text = GetText();
  // Captured before any validation so that a refusal can put it back.
  const AnsiString OldText = G->ValidateOldText;
  if (Key == VK_TAB && G->ShouldHandleTab()) {
    if (G->ValidateCell(Text)) {
      SetText(G->ValidatedText);
      Close();
      // With goTabs the grid moves on itself; otherwise Tab is reposted to the grid window to be
      // handled there once the editor is closed.
      if (G->GetOptions() & goTabs) G->TabEdit(Shift);
      else PostMessageA(G->Handle(), WM_KEYDOWN, VK_TAB, 0);
    } else {
      RestoreAfterRefusal(OldText);
    }
    return;
  }
  // Shift+Left at the start or Shift+Right at the end of the text leaves the editor and returns
  // focus to the grid, but only when the text passes validation.
  if (((Key == VK_LEFT && GetSelStart() == 0) || (Key == VK_RIGHT && GetSelStart() == TextLength())) && Shift &&
      Nav->CursorWalkEditor) {
    if (StoreAndValidate(Text)) {
      SetText(G->ValidatedText);
      Close();
      G->SetFocus();
    } else {
      RestoreAfterRefusal(OldText);
      Invalidate();
    }
    return;
  }
  bool Moved = false;
  // Up on the first line or Down on the last leaves the cell; on success the key still goes on to
  // the base class below, which moves the grid.
  if ((Key == VK_UP && OnFirstLine()) || (Key == VK_DOWN && OnLastLine())) {
    if (!StoreAndValidate(Text)) {
      RestoreAfterRefusal(OldText);
      Invalidate();
      return;
    }
    SetText(G->ValidatedText);
    Moved = true;
  }
  // Enter that does not insert a line feed must validate; a refused Enter also sets
  // FDropNextEnter.
  if (Key == VK_RETURN && !Nav->LineFeedOnEnter && !Ctrl) {
    if (!G->ValidateCell(Text)) {
      RestoreAfterRefusal(OldText);
      G->FDropNextEnter = true;
      return;
    }
    SetText(G->ValidatedText);
  }
  if (!Ctrl && !Shift) {
    if (Key == VK_HOME) {
      SetSelStart(0);
      SetSelLength(0);
    } else if (Key == VK_END) {
      Deselect();
    }
  }
  if (Key == VK_RETURN && Ctrl && Nav->LineFeedOnEnter) {
    // Ctrl+Enter inserts the line break itself and skips the base class, which would treat Enter
    // as leaving the cell.
    SetSelText("\r\n");
    return;
  }
  TInplaceEdit::Dispatch(Msg);
  // After a row change with disjunct row selection, the selection is reset to the new current row
  // alone.
  if (Moved && G->GetMouseActions()->GetDisjunctRowSelect()) {
    G->ClearRowSelect();
    G->SetRowSelect(G->GetRow(), true);
  }
}

void TZytInplaceEdit::KeyDown(WORD& Key, TShiftState Shift) {
  VIduZozezuVodu* G = Grid();
  // KeyUp needs the caret as it was before the key moved it.
  FCaretAtKeyDown = GetSelStart();
  // Backspace and Delete disarm lookup completion so deleted text is not completed again.
  FCompletionArmed = Key != VK_BACK && Key != VK_DELETE;
  if (!G) return TInplaceEdit::KeyDown(Key, Shift);
  TNavigation* Nav = G->GetNavigation();
  if (Key == VK_RETURN && !Nav->AllowCtrlEnter) G->ValidatePending = false;
  // Shift+Enter or Ctrl+Enter grows the row while typing, counting the lines as they will be once
  // the new line is added.
  if (Key == VK_RETURN && (Shift & (ssShift | ssCtrl)) && G->GetSizeWhileTyping()->Height && G->GetMultilinecells()) {
    const int N = LinesInText(GetText() + "\r\n ", true);
    if (N < G->MaxLinesInRow(G->GetRow())) G->AutoSizeRow(G->GetRow());
    else G->SizeToLines(G->GetRow(), N, 2 * G->GetXYOffset().y);
    if (G->OnEndRowSize) G->OnEndRowSize(G, G->GetRow());
  }
  // Up and Down within multi-line text only move the caret, so neither the grid nor the base class
  // sees them.
  if ((Key == VK_UP && !OnFirstLine()) || (Key == VK_DOWN && !OnLastLine())) return;
  G->EditKeyDown(Key, Shift);
  if (Key == 0) return;
  // The walk out of the editor belongs to the key release.
  const bool Plain = (Shift & (ssShift | ssCtrl | ssAlt)) == 0;
  if (Nav->CursorWalkEditor && Plain && GetSelLength() == 0 &&
      ((Key == VK_LEFT && GetSelStart() == 0) || (Key == VK_RIGHT && GetSelStart() == TextLength()))) {
    // The leaving arrow skips TInplaceEdit's own handling.
    TCustomMaskEdit::KeyDown(Key, Shift);
    return;
  }
  TInplaceEdit::KeyDown(Key, Shift);
}

void TZytInplaceEdit::KeyPress(char16_t& Key) {
  VIduZozezuVodu* G = Grid();
  if (!G) return TInplaceEdit::KeyPress(Key);
  TNavigation* Nav = G->GetNavigation();
  // A refused Enter restores the current cell's text and is eaten by zeroing the key.
  if (Key == u'\r' && !Nav->LineFeedOnEnter && !G->ValidateCell(GetText())) {
    SetText(WideCellToAnsi(G->GetCurrentCell()));
    Key = 0;
    return;
  }
  TInplaceEdit::KeyPress(Key);
  // With AdvanceAuto, a masked entry whose text has no space and whose caret is at the end sends
  // the grid an Enter to move on.
  if (Nav->AdvanceAuto && HandleAllocated() && GetText().find(' ') == AnsiString::npos &&
      GetSelStart() == TextLength() && !GetEditMask().empty()) {
    char16_t Enter = u'\r';
    G->KeyPress(Enter);
  }
}

// Moves the edit on to the next or previous editable cell as Enter
// advances, row by row, and keeps editing there when the walk always edits.
void TZytInplaceEdit::Walk(bool Forward, WORD& Key) {
  VIduZozezuVodu* G = Grid();
  TNavigation* Nav = G->GetNavigation();
  // The advance is forced to left-right and the saved direction restored afterwards, so a walk
  // crosses cells in the row whatever the user's setting.
  const TAdvanceDirection Saved = Nav->GetAdvanceDirection();
  Nav->SetAdvanceDirection(adLeftRight);
  G->AdvanceEdit(G->GetCol(), G->GetRow(), true, true, Forward, false, true);
  Nav->SetAdvanceDirection(Saved);
  // Key is passed back to KeyUp: Enter keeps editing in the new cell, 0 ends the key.
  if (Nav->CursorWalkAlwaysEdit) {
    if (!G->GetEditorMode()) G->ShowEditor();
    Key = VK_RETURN;
  } else {
    Close();
    Key = 0;
  }
}

void TZytInplaceEdit::KeyUp(WORD& Key, TShiftState Shift) {
  VIduZozezuVodu* G = Grid();
  if (!G) return TInplaceEdit::KeyUp(Key, Shift);
  TNavigation* Nav = G->GetNavigation();
  const bool NoShift = (Shift & (ssShift | ssCtrl | ssAlt)) == 0;
  // Both the caret now and at key down must be 0, so a Left that only brought the caret from 1 to
  // 0 stays inside; the next Left leaves.
  if (Key == VK_LEFT && GetSelLength() == 0 && GetSelStart() == 0 && FCaretAtKeyDown == 0 && NoShift &&
      Nav->CursorWalkEditor) {
    const AnsiString Text = GetText();
    // A left neighbour with a static editor beyond the fixed columns is entered by a plain column
    // change; otherwise the walk moves to the previous editable cell.
    if (G->GetCol() > G->GetFixedCols() && G->HasStaticEdit(G->RemapCol(G->GetCol() - 1), G->GetRow())) {
      if (G->ValidateCell(Text)) {
        Close();
        G->SetCol(G->GetCol() - 1);
      }
    } else {
      if (G->ValidateCell(Text)) {
        Close();
        Walk(false, Key);
      }
    }
    return;
  }
  // FPrevCaret equal to the length means the caret was already at the end when Right was pressed.
  if (Key == VK_RIGHT && GetSelLength() == 0 && TextLength() == FPrevCaret && NoShift && Nav->CursorWalkEditor) {
    // The step skips the cells the current one spans: a shown span of 2 gives a step of 3, and a
    // negative span counts as 0, giving 1.
    const int Step = std::max(G->ShownSpanX(G->GetCol(), G->GetRow()), 0) + 1;
    // The target must lie left of the fixed right columns.
    if (G->GetCol() + Step < G->GetColCount() - G->GetFixedRightCols() &&
        G->HasStaticEdit(G->RemapCol(G->GetCol() + Step), G->GetRow())) {
      if (G->ValidateCell(GetText())) {
        Close();
        G->SetCol(G->GetCol() + Step);
      }
    } else {
      // The walk's own cell change validates.
      Walk(true, Key);
    }
    return;
  }
  TInplaceEdit::KeyUp(Key, Shift);
  // Normal keys run completion and then the sizing-while-typing options.
  DoChange();
  if (G->GetSizeWhileTyping()->Width) G->SizeToWidth(G->GetCol(), true);
  if (G->GetSizeWhileTyping()->Height && G->GetWordWrapEx()) {
    G->AutoSizeRow(G->GetRow());
    if (G->OnEndRowSize) G->OnEndRowSize(G, G->GetRow());
  }
}

void TZytInplaceEdit::WMKeyUp(TMessage& Msg) {
  VIduZozezuVodu* G = Grid();
  TInplaceEdit::Dispatch(Msg);
  // The base class can destroy the window, for instance by closing the editor, so nothing below
  // may touch a missing handle.
  if (!HandleAllocated()) return;
  const AnsiString Text = GetText();
  const int Caret = GetSelStart();
  if (Caret > 0) {
    // EM_POSFROMCHAR packs x in the low word and y in the high word, both read as signed shorts,
    // for the character just before the caret.
    const LRESULT P = SendMessageA(Handle(), EM_POSFROMCHAR, static_cast<WPARAM>(Caret - 1), 0);
    G->EditProgress(Text, TPoint(static_cast<short>(P & 0xFFFF), static_cast<short>((P >> 16) & 0xFFFF)), Caret);
  }
  // Text starting with '=' puts the grid in cell select mode, and any other text takes it out.
  G->SetCellSelectMode(!Text.empty() && Text[0] == '=');
}
