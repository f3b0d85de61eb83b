// The grid's text editor: window, contents, focus, filters, paste and the
// lookup completion. Keys are in zytinplaceedit_keys.cpp.
#include "grid/zytinplaceedit.h"

#include "grid/radoriz.h"
#include "grid/viduzozezuvodu.h"
#include "platform/forms/clipbrd.h"
#include "platform/rtl/codepages.h"
#include "platform/rtl/sysutils.h"
#include "platform/stdctrls/stdctrls_consts.h"

TZytInplaceEdit::TZytInplaceEdit(TComponent* AOwner) : TInplaceEdit(AOwner) {
  // The owner is cached only when it is a grid. Otherwise FGrid stays whatever its initial value
  // is.
  FGrid = dynamic_cast<VIduZozezuVodu*>(AOwner);
}

VIduZozezuVodu* TZytInplaceEdit::Grid() {
  // The parent is preferred and refreshes the cache. Once the parent is no longer a grid, the last
  // grid found is still returned.
  if (auto* G = dynamic_cast<VIduZozezuVodu*>(GetParent())) FGrid = G;
  return FGrid;
}

void TZytInplaceEdit::SetVAlign(bool Value) {
  if (FVAlign == Value) return;
  FVAlign = Value;
  // Without a window the new style is simply used at the next creation.
  if (HandleAllocated()) RecreateWnd();
}

void TZytInplaceEdit::SetWordWrap(bool Value) {
  if (FWordWrap == Value) return;
  FWordWrap = Value;
  if (HandleAllocated()) RecreateWnd();
}

// Counted in UTF-16 units, not bytes.
int TZytInplaceEdit::TextLength() { return static_cast<int>(GetWideText().size()); }

void TZytInplaceEdit::CreateParams(TCreateParams& Params) {
  TInplaceEdit::CreateParams(Params);
  VIduZozezuVodu* G = Grid();
  // Whenever a grid is found, its setting replaces any value given through SetWordWrap.
  if (G) FWordWrap = G->GetWordWrapEx();
  if (FVAlign) Params.Style |= ES_RIGHT;
  if (G && G->CurrentEditor == edPassword) {
    Params.Style |= ES_PASSWORD;
    // A password edit is always single-line.
    Params.Style &= ~ES_MULTILINE;
  }
  if (FWordWrap) Params.Style &= ~ES_AUTOHSCROLL;
  Params.Style |= ES_WANTRETURN;
  // Each window creation re-enables lookup completion in DoChange.
  FCompletionArmed = true;
}

// The multi-line edit would keep a wheel turn for itself: the grid's own
// wheel handling walks the rows, as it does over its control editors.
void TZytInplaceEdit::WndProc(TMessage& Message) {
  if (Message.Msg == WM_MOUSEWHEEL) {
    VIduZozezuVodu* G = Grid();
    if (G && G->HandleAllocated()) {
      // The grid's result is returned as this message's result.
      Message.Result = SendMessageA(G->Handle(), WM_MOUSEWHEEL, Message.WParam, Message.LParam);
      return;
    }
  }
  TInplaceEdit::WndProc(Message);
}

void TZytInplaceEdit::CreateWnd() {
  TInplaceEdit::CreateWnd();
  VIduZozezuVodu* G = Grid();
  if (!G) return;
  if (G->CurrentEditor == edPassword)
    SendMessageA(Handle(), EM_SETPASSWORDCHAR, static_cast<WPARAM>(static_cast<unsigned char>(G->GetPasswordChar())),
                 0);
  // The grid's limit is cut to a short. A value of 0 or less means no limit in WMChar and WMPaste.
  FLengthLimit = static_cast<short>(G->GetEditLimit());
}

void TZytInplaceEdit::UpdateContents() {
  TInplaceEdit::UpdateContents();
  VIduZozezuVodu* G = Grid();
  if (!G) return;
  TGridDrawState State = G->CellPaintState(G->GetCol(), G->GetRow());
  TBrush Brush;
  TFont Font;
  TColor To = clNone, Mirror = clNone, MirrorTo = clNone;
  TAlignment HA = taLeftJustify;
  TVAlignment VA = vtaTop;
  bool WW = false;
  TCellGradientDirection GD = GradientVertical;
  Brush.SetColor(G->GetColor());
  Font.Assign(G->GetFont());
  // The cell's paint state is passed so the editor takes the same color and font the cell is drawn
  // with. The grid's color and font serve as defaults.
  G->GetVisualProperties(G->GetCol(), G->GetRow(), State, false, false, true, &Brush, To, Mirror, MirrorTo, &Font, HA,
                         VA, WW, GD);
  SetColor(Brush.GetColor());
  GetFont()->Assign(&Font);
  FEditCol = G->GetCol();
  // These coordinates are what WMKillFocus and its SelectCell and DoneEditing calls use, even if
  // the grid's current cell moves later.
  FEditRow = G->GetRow();
  if (G->OnGetEditorProp) G->OnGetEditorProp(G, FEditCol, FEditRow, nullptr);
}

void TZytInplaceEdit::BoundsChanged() {
  TInplaceEdit::BoundsChanged();
  VIduZozezuVodu* G = Grid();
  if (!G || !HandleAllocated()) return;
  TRect R = G->CellRect(G->GetCol(), G->GetRow());
  // A cell with no visible area leaves the bounds unchanged.
  if (R.Width() <= 0 || R.Height() <= 0) return;
  if (G->UseRightToLeftAlignment()) R.left += 1;
  // Example: a cell spanning left 10 to right 110 and top 5 to bottom 25 gives an edit at (10,5)
  // of size 99×19. The last pixel row and column are left free.
  SetBounds(R.left, R.top, R.right - R.left - 1, R.bottom - R.top - 1);
  RECT F{3, 3, GetWidth() - 2, GetHeight()};
  // The text area is inset 3 px at left and top and 2 px at right. Example: width 99, height 19 →
  // {3,3,97,19}. EM_SETRECTNP sets it without redrawing.
  SendMessageA(Handle(), EM_SETRECTNP, 0, reinterpret_cast<LPARAM>(&F));
}

void TZytInplaceEdit::Change() {
  TInplaceEdit::Change();
  VIduZozezuVodu* G = Grid();
  // Text loaded by the code itself sets EditTextLoading, so only user edits raise OnEditChange.
  if (G && !G->EditTextLoading && G->OnEditChange) G->OnEditChange(G, G->GetCol(), G->GetRow(), GetText());
}

void TZytInplaceEdit::WMSetFocus(TMessage& Msg) {
  TInplaceEdit::Dispatch(Msg);
  VIduZozezuVodu* G = Grid();
  if (!G) return;
  G->EditTextLoading = false;
  // For a masked edit entered by keyboard, only the first position is selected.
  if (!GetEditMask().empty() && !G->CaretFromClick && G->GetNavigation()->ImproveMaskSel) {
    SetSelStart(0);
    SetSelLength(1);
    return;
  }
  if (!G->GetNavigation()->EditSelectAll) Deselect();
  if (G->CaretFromClick) {
    G->CaretFromClick = false;
    POINT P;
    GetCursorPos(&P);
    TPoint C = ScreenToClient(TPoint(P));
    if (C.x >= 0 && C.y >= 0 && C.x < GetWidth() && C.y < GetHeight()) {
      // The edit answers with the char index in the low word, which sets the caret to where the
      // click landed. It is read only when the cursor lies inside the edit.
      LRESULT Pos = SendMessageA(Handle(), EM_CHARFROMPOS, 0, PointToLParam(C.x, C.y));
      if (Pos != -1) {
        SetSelStart(static_cast<int>(Pos & 0xFFFF));
        SetSelLength(0);
      }
    }
  }
}

void TZytInplaceEdit::WMKillFocus(TMessage& Msg) {
  VIduZozezuVodu* G = Grid();
  if (!G) {
    TInplaceEdit::Dispatch(Msg);
    return;
  }
  G->EditStartChar = 0;
  // With history on, text that is not already in the lookup list is added to it.
  if (G->GetLookupHistory() && G->GetLookupItems()->IndexOf(GetText()) < 0) G->GetLookupItems()->Add(GetText());
  G->SetCellSelectMode(false);
  // Not the platform's own focus-loss store: the text is validated first.
  TCustomMaskEdit::Dispatch(Msg);
  // While FAltBackDown is set, validation, the text reload and DoneEditing are all skipped.
  if (FAltBackDown) return;
  // WParam names the window that receives focus. Moving focus back to the grid itself skips
  // validation here.
  if (reinterpret_cast<HWND>(Msg.WParam) != G->Handle() && G->GetEditorMode()) {
    G->FValidateOnFocusLoss = true;
    try {
      // While the flag is set, ValidateCell can tell that it runs on focus loss. The flag is
      // cleared on both paths.
      G->ValidateCell(GetText());
    } catch (...) {
      G->FValidateOnFocusLoss = false;
      SetText(WideCellToAnsi(G->GetCurrentCell()));
      Close();
      G->ValidatePending = false;
      G->EditActive = false;
      // The editor is closed with the cell's stored text before the error goes to the caller.
      throw;
    }
    G->FValidateOnFocusLoss = false;
    SetText(WideCellToAnsi(G->GetCurrentCell()));
    Close();
    G->ValidatePending = false;
    G->EditActive = false;
    G->SelectCell(FEditCol, FEditRow);
  }
  G->EditTextLoading = true;
  // The text is reloaded from the cell with EditTextLoading set, so Change raises no OnEditChange.
  SetText(WideCellToAnsi(G->GetCurrentCell()));
  G->EditTextLoading = false;
  G->EditProgress(GetText(), TPoint(-1, -1), -1);
  // The edit is over: the next opening reads the cell afresh.
  G->DoneEditing(FEditCol, FEditRow);
}

void TZytInplaceEdit::WMChar(TMessage& Msg) {
  VIduZozezuVodu* G = Grid();
  if (!G) {
    TInplaceEdit::Dispatch(Msg);
    return;
  }
  TNavigation* Nav = G->GetNavigation();
  char16_t Ch = static_cast<char16_t>(Msg.WParam);
  auto Drop = [&Msg] {
    // Zeroing WParam without dispatching means the edit never receives the character.
    Msg.WParam = 0;
    Msg.Result = 1;
  };
  auto Beep = [&Drop] {
    MessageBeep(0);
    Drop();
  };
  auto Pass = [this, &Msg, &Ch] {
    // Ch may have been converted by then, so the edit receives the final character.
    Msg.WParam = Ch;
    TInplaceEdit::Dispatch(Msg);
  };
  if (Ch == u'.' && G->GetExcelStyleDecimalSeparator() && (Msg.LParam & (1 << 22)))
    Ch = static_cast<char16_t>(static_cast<unsigned char>(DecimalSeparator));
  const bool Ctrl = GetKeyState(VK_CONTROL) < 0;
  if (Ch == u'\n' && Ctrl && !Nav->AllowCtrlEnter) return Drop();
  // The Enter of a key press that validation refused: validated once already.
  if (Ch == u'\r' && G->FDropNextEnter) {
    G->FDropNextEnter = false;
    return Drop();
  }
  const WideString T = GetWideText();
  const int SS = GetSelStart(), SL = GetSelLength();
  const bool Control = Ch == 8 || Ch == 9 || Ch == 13 || Ch == 27;
  // At full length with nothing selected, only Backspace, Esc and Enter pass. Example: limit 5 and
  // text "12345": '6' is dropped. Typing over a selection still works.
  if (FLengthLimit > 0 && static_cast<int>(T.size()) == FLengthLimit && SL == 0 && Ch != 8 && Ch != 27 && Ch != 13)
    return Drop();
  const TEditorType Ed = G->CurrentEditor;
  if (Ch == u'\r' && Nav->LineFeedOnEnter &&
      (Ed == edNormal || Ed == edCapital || Ed == edMixedCase || Ed == edLowerCase || Ed == edUpperCase)) {
    // Enter goes to DefaultHandler instead of the TInplaceEdit dispatch, so the multi-line window
    // handles it as a line break.
    DefaultHandler(Msg);
    return;
  }
  const bool Digit = Ch >= u'0' && Ch <= u'9';
  switch (Ed) {
    case edNormal:
    case edPassword: return Pass();
    case edNumeric:
      if (Control || Digit) return Pass();
      // A minus is allowed only at position 0 with none already present. Example: "12" with the
      // caret at 0 passes, with the caret at 2 it beeps.
      if (Ch == u'-' && T.find(u'-') == WideString::npos && SS == 0) return Pass();
      return Beep();
    case edPositiveNumeric:
      if (Control || Digit) return Pass();
      return Beep();
    case edFloat: {
      if (Ctrl) return Pass();
      // Characters outside the accepted set are dropped without a beep.
      if (!(Control || Digit || Ch == u',' || Ch == u'-' || Ch == u'.')) return Drop();
      const char16_t Dec = static_cast<unsigned char>(DecimalSeparator);
      const char16_t Thou = static_cast<unsigned char>(ThousandSeparator);
      const WideString Sel = T.substr(static_cast<std::size_t>(SS), static_cast<std::size_t>(SL));
      if (Ch == Dec) {
        // A second decimal separator is refused unless the existing one is inside the selection
        // about to be replaced.
        if (T.find(Dec) != WideString::npos && Sel.find(Dec) == WideString::npos) return Drop();
      } else if (Ch == Thou) {
        return Drop();
      }
      // A minus passes when it goes at position 0 with none in the text, or when it replaces a
      // selected minus.
      if (Ch == u'-' && (SS != 0 || T.find(u'-') != WideString::npos) && Sel.find(u'-') == WideString::npos)
        return Beep();
      return Pass();
    }
    case edCapital:
    case edUpperCase:
    case edLowerCase: {
      const WideString One(1, Ch);
      const WideString Conv = Ed == edLowerCase ? WideLowerCase(One) : WideUpperCase(One);
      // A conversion that yields more than one unit is ignored, and the typed character is kept.
      if (Conv.size() == 1) Ch = Conv[0];
      return Pass();
    }
    case edMixedCase: {
      Pass();
      // If WParam was zeroed while dispatching, the character was refused and the text is left
      // alone.
      if (Msg.WParam == 0) return;
      const int Caret = GetSelStart();
      // The whole text is rewritten through ShiftCase, then the caret is put back.
      SetText(ShiftCase(GetText()));
      SetSelStart(Caret);
      SetSelLength(0);
      return;
    }
    case edValidChars: {
      // Editing keys always work; other characters must be listed.
      if (Control) return Pass();
      // Matching is done on UTF-8 bytes, so a multi-byte character passes when its byte sequence
      // occurs in ValidChars.
      if (G->GetValidChars().find(WideToUtf8(WideString(1, Ch))) != AnsiString::npos) return Pass();
      return Beep();
    }
    // Editor types not listed above refuse every character.
    default: return Drop();
  }
}

void TZytInplaceEdit::WMPaste(TMessage& Msg) {
  VIduZozezuVodu* G = Grid();
  if (!G) {
    TInplaceEdit::Dispatch(Msg);
    return;
  }
  if (!Clipboard()->HasFormat(CF_TEXT)) return;
  AnsiString Clip = Clipboard()->GetAsText();
  bool Allow = true;
  // Either handler can clear Allow and cancel the paste.
  if (G->OnClipboardPaste) G->OnClipboardPaste(this, Allow);
  if (G->OnClipboardBeforePasteCell) G->OnClipboardBeforePasteCell(this, G->GetCol(), G->GetRow(), Clip, Allow);
  if (!Allow) return;
  WideString W = Utf8ToWide(Clip);
  // A clip longer than the limit is refused whole, never cut down.
  if (FLengthLimit > 0 && FLengthLimit < static_cast<int>(W.size())) return;
  const std::size_t CrLf = W.find(u"\r\n");
  // A CR LF is removed only when the first one ends the clip. Example: "abc\r\n" → "abc", while
  // "a\r\nb\r\n" stays as is.
  if (CrLf != WideString::npos && CrLf + 2 == W.size()) W.erase(CrLf);
  const WideString T = GetWideText();
  const int SS = GetSelStart(), SL = GetSelLength();
  // The selection is replaced. Example: T "hello", SS 1, SL 3, W "XY" → "hXYo".
  const WideString NewW = T.substr(0, static_cast<std::size_t>(SS)) + W + T.substr(static_cast<std::size_t>(SS + SL));
  if (FLengthLimit > 0 && static_cast<int>(NewW.size()) > FLengthLimit) return;
  AnsiString N = WideToUtf8(NewW);
  switch (G->CurrentEditor) {
    case edNumeric:
    case edPositiveNumeric:
      // Numeric checks apply to the whole resulting text, not only to the pasted part.
      if (IsType(N) != atNumeric) return;
      break;
    case edFloat:
      if (IsType(N) != atNumeric && IsType(N) != atFloat) return;
      break;
    case edMixedCase: N = ShiftCase(N); break;
    case edLowerCase: N = AnsiLowerCase(N); break;
    case edUpperCase: N = AnsiUpperCase(N); break;
    case edValidChars:
      // Only the pasted units are checked, not the text already there.
      for (char16_t C : W)
        if (G->GetValidChars().find(WideToUtf8(WideString(1, C))) == AnsiString::npos) return;
      break;
    default: break;
  }
  SetText(N);
  G->SetEditCell(GetText());
  // When a selection was replaced, the pasted text ends up selected (example above: start 1,
  // length 2). Otherwise the caret lands after it.
  SetSelStart(SS + (SL > 0 ? 0 : static_cast<int>(W.size())));
  SetSelLength(SL > 0 ? static_cast<int>(W.size()) : 0);
}

void TZytInplaceEdit::DoChange() {
  VIduZozezuVodu* G = Grid();
  if (!G || !FCompletionArmed || !HandleAllocated()) return;
  DWORD A = 0, B = 0;
  SendMessageA(Handle(), EM_GETSEL, reinterpret_cast<WPARAM>(&A), reinterpret_cast<LPARAM>(&B));
  // A completion is offered only with a bare caret, never over a selection.
  if (A != B) return;
  const WideString T = GetWideText();
  const std::size_t N = std::min<std::size_t>(static_cast<std::size_t>(GetSelStart()), T.size());
  // Nothing typed: completing would replace the whole text.
  if (N == 0 || !G->GetLookup()) return;
  const bool Case = G->GetLookupCaseSensitive();
  // Without case sensitivity, the prefix and each item are compared in upper case.
  const WideString Typed = Case ? T.substr(0, N) : WideUpperCase(T.substr(0, N));
  TStringList* Items = G->GetLookupItems();
  // Items are searched in list order, and the first match wins.
  for (int i = 0; i < Items->GetCount(); ++i) {
    const WideString Item = Utf8ToWide(Items->Strings(i));
    const WideString Key = Case ? Item : WideUpperCase(Item);
    if (Key.size() < N || Key.compare(0, N, Typed) != 0) continue;
    // The prefix keeps the user's casing, takes at most 255 units from the item and drops any text
    // after the caret. Example: "ber" against "Berlin" → "berlin".
    const WideString New = T.substr(0, N) + Item.substr(N, 255);
    SetWideText(New);
    // The added tail is selected from N to the end, so further typing replaces it.
    SendMessageA(Handle(), EM_SETSEL, N, New.size());
    return;
  }
}
