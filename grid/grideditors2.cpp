/*
 * Holds the grid's other in-place editors: a spin edit, an edit with a button, a unit edit, a
 * check box, a button, and one template for the wide edit, memo and edit-with-button. Each reaches
 * its grid through FGrid and the grid's editor link FLink. The link's Validate writes the text
 * into the current cell and runs the grid's check. On refusal an editor shows the cell's or the
 * validated text, zeroes the key and stays open. Keys that end or move an edit go through the
 * link's LeaveByTab and AdvanceOnEnter steps, and otherwise through DoneInplaceEdit. Esc first
 * puts back the cached or current cell text.
 */
#include "grid/grideditors2.h"

#include <algorithm>
#include <climits>
#include <charconv>
#include <cmath>
#include <string>

#include "grid/radoriz.h"
#include "platform/forms/clipbrd.h"
#include "platform/rtl/codepages.h"
#include "platform/rtl/sysutils.h"

namespace {

// These are the keys that end or move an edit. Left, Right, Home and End are not among them and
// stay with the caret.
bool IsNavKey(WORD Key) {
  switch (Key) {
    case VK_TAB:
    case VK_RETURN:
    case VK_ESCAPE:
    case VK_PRIOR:
    case VK_NEXT:
    case VK_UP:
    case VK_DOWN: return true;
  }
  return false;
}

// Clamping comes before the cast, since converting an out-of-range double to int is undefined.
// Example: 3e10 gives INT_MAX.
int SpinInt(double V) { return static_cast<int>(std::clamp<double>(V, INT_MIN, INT_MAX)); }

// SelStart counts wide characters, so the caret goes to the wide length of the text.
void CaretToEnd(TCustomEdit* E) { E->SetSelStart(static_cast<int>(E->GetWideText().size())); }

// Case-insensitive comparison upper-cases both sides through UTF-8 and AnsiUpperCase.
WideString UpperIf(const WideString& S, bool CaseSensitive) {
  return CaseSensitive ? S : Utf8ToWide(AnsiUpperCase(WideToUtf8(S)));
}

}  // namespace

// Reads leading spaces, an optional sign, digits, and with Float a fraction and an exponent. It
// stops at the first character that does not fit. Example: "  -12,5 kg" with ',' as the separator
// gives -12.5, or -12 without Float.
double LeadingNumber(const AnsiString& Text, bool Float) {
  const std::size_t n = Text.size();
  std::size_t i = 0;
  auto digits = [&](std::string& to) {
    const std::size_t first = i;
    while (i < n && Text[i] >= '0' && Text[i] <= '9') to += Text[i++];
    return i > first;
  };
  while (i < n && Text[i] == ' ') ++i;
  std::string t;
  // from_chars reads no plus sign.
  if (i < n && (Text[i] == '-' || Text[i] == '+')) {
    if (Text[i] == '-') t += '-';
    ++i;
  }
  bool any = digits(t);
  // Both '.' and the locale's separator are taken as the decimal point.
  if (Float && i < n && (Text[i] == '.' || Text[i] == FormatSettings.DecimalSeparator)) {
    ++i;
    std::string frac;
    if (digits(frac)) {
      // A fraction alone also counts as a number: ".5" gives 0.5, while "5." gives 5.
      t += "." + frac;
      any = true;
    }
  }
  // Empty text, a lone sign or text starting with a letter gives 0.
  if (!any) return 0;
  if (Float && i < n && (Text[i] == 'e' || Text[i] == 'E')) {
    ++i;
    std::string e = "e";
    if (i < n && (Text[i] == '-' || Text[i] == '+')) e += Text[i++];
    // An exponent without digits is dropped, so "3e" reads as 3.
    if (digits(e)) t += e;
  }
  // from_chars, unlike strtod, ignores the C locale.
  double v = 0;
  std::from_chars(t.data(), t.data() + t.size(), v);
  // A value from_chars cannot hold leaves v at 0, so "1e999" gives 0.
  return std::isfinite(v) ? v : 0;
}

// ---- TGridSpin ---------------------------------------------------------------------------------

TGridSpin::TGridSpin(TComponent* AOwner) : TGridEditorControl(AOwner) {
  // A new spin edit runs from 0 to 100 in steps of 1.
  SetMaxValue(100);
  SetMinValue(0);
  SetIncrement(1);
}

void TGridSpin::DoClick(bool Up) {
  int c = FGrid->GetCol(), r = FGrid->GetRow();
  // Only the event for the current spin type fires, with the value in that type's form and the
  // grid as Sender.
  switch (GetSpinType()) {
    case sptNormal:
      if (FLink->OnSpinClick) FLink->OnSpinClick(FGrid, c, r, GetValue(), Up);
      break;
    case sptFloat:
      if (FLink->OnFloatSpinClick) FLink->OnFloatSpinClick(FGrid, c, r, GetFloatValue(), Up);
      break;
    case sptDate:
      if (FLink->OnDateSpinClick) FLink->OnDateSpinClick(FGrid, c, r, GetDateValue(), Up);
      break;
    case sptTime:
      if (FLink->OnTimeSpinClick) FLink->OnTimeSpinClick(FGrid, c, r, GetTimeValue(), Up);
      break;
  }
}

void TGridSpin::UpClick(TObject* Sender) {
  TVzvSpinEdit::UpClick(Sender);
  // The base steps the value first, so the event carries the new value.
  DoClick(true);
}

void TGridSpin::DownClick(TObject* Sender) {
  TVzvSpinEdit::DownClick(Sender);
  DoClick(false);
}

void TGridSpin::Change() {
  TVzvSpinEdit::Change();
  // FEdited makes Tab and Enter validate the text. Esc clears it again.
  FEdited = true;
  if (FLink->OnEditChange) FLink->OnEditChange(FGrid, FGrid->GetCol(), FGrid->GetRow(), GetText());
}

void TGridSpin::KeyDown(WORD& Key, TShiftState Shift) {
  if (Key == VK_HOME || Key == VK_END) {
    bool home = Key == VK_HOME;
    // Home sets the maximum and End the minimum. OnSpinClick then fires for every spin type with
    // GetValue, with Up true for Home. Both keys then also reach the base.
    if (GetSpinType() == sptNormal) SetValue(home ? GetMaxValue() : GetMinValue());
    if (GetSpinType() == sptFloat) SetFloatValue(home ? GetMaxFloatValue() : GetMinFloatValue());
    if (FLink->OnSpinClick) FLink->OnSpinClick(FGrid, FGrid->GetCol(), FGrid->GetRow(), GetValue(), home);
  }
  if (Key != VK_TAB && Key != VK_RETURN && Key != VK_ESCAPE) {
    TVzvSpinEdit::KeyDown(Key, Shift);
    return;
  }
  if (Key == VK_ESCAPE) {
    // The cached text is read leniently, so Esc puts back the number the
    // cell held, whichever decimal point it was written with.
    SetText(WideCellToAnsi(FLink->EditCache));
    // The restored text is parsed again into the value, with integers clamped by SpinInt.
    if (GetSpinType() == sptNormal) SetValue(SpinInt(LeadingNumber(GetText(), false)));
    if (GetSpinType() == sptFloat) SetFloatValue(LeadingNumber(GetText(), true));
    // Back to the cell's value: the cell keeps its own text.
    FEdited = false;
  } else if (FEdited) {
    // An unchanged value is the cell's own text, which needs no check (and
    // storing the value read from a text that is no number would change it).
    if (!FLink->Validate(GetText())) {
      // After a refusal, the editor shows what the current cell now holds, and Key 0 keeps it
      // open.
      SetText(WideCellToAnsi(FGrid->GetCurrentCell()));
      CaretToEnd(this);
      Key = 0;
      Repaint();
      return;
    }
    // After a pass, the editor shows the stored text, so it matches the cell.
    SetText(WideCellToAnsi(FGrid->GetCurrentCell()));
  }
  if (FLink->LeaveByTab(Key)) return;
  if (FLink->AdvanceOnEnter(Key)) return;
  // Whatever neither step took is handed back to the grid, then zeroed for the base.
  FLink->DoneInplaceEdit(Key, Shift);
  Key = 0;
  TVzvSpinEdit::KeyDown(Key, Shift);
}

void TGridSpin::KeyPress(char16_t& Key) {
  // The Esc and Enter characters are dropped here because KeyDown has already acted on those keys.
  if (Key == 27 || Key == 13) Key = 0;
  TVzvSpinEdit::KeyPress(Key);
}

void TGridSpin::Dispatch(TMessage& Message) {
  if (!KeepKeys(Message, {VK_TAB, VK_RETURN}, 0, [this] { return FLink->GoTabs(); })) TVzvSpinEdit::Dispatch(Message);
}

// ---- TGridEditBtn ----------------------------------------------------------------------------

TGridEditBtn::TGridEditBtn(TComponent* AOwner) : TGridEditorControl(AOwner) {
  // The button's click runs ExtClick.
  OnClickBtn = [this](TObject* S) { ExtClick(S); };
}

void TGridEditBtn::ExtClick(TObject*) {
  // The grid's EllipsClick gets the current text, and its result replaces it.
  SetText(FGrid->EllipsClick(GetText()));
  SelectAll();
  Invalidate();
}

void TGridEditBtn::Change() {
  TVzvEditBtn::Change();
  if (FLink->OnEditChange) FLink->OnEditChange(FGrid, FGrid->GetCol(), FGrid->GetRow(), GetText());
}

void TGridEditBtn::DoChange() {
  if (!FLookupActive || !GridEditorHooks().Lookup(FGrid)) return;
  DWORD s = 0, e = 0;
  SendMessageA(Handle(), EM_GETSEL, reinterpret_cast<WPARAM>(&s), reinterpret_cast<LPARAM>(&e));
  // Completion needs a bare caret; while text is selected, nothing is completed.
  if (s != e) return;
  TStringList* items = FGrid->GetLookupItems();
  if (!items || items->GetCount() == 0) return;
  WideString text = GetWideText();
  // The prefix runs up to the caret, capped at the text length.
  std::size_t len = std::min<std::size_t>(static_cast<std::size_t>(GetSelStart()), text.size());
  if (len == 0) return;
  WideString prefix = UpperIf(text.substr(0, len), GridEditorHooks().LookupCaseSensitive(FGrid));
  for (int i = 0; i < items->GetCount(); ++i) {
    WideString item = Utf8ToWide(items->Get(i));
    if (item.size() < len || UpperIf(item.substr(0, len), GridEditorHooks().LookupCaseSensitive(FGrid)) != prefix) continue;
    // Example: typed "ne" with the item "New York" gives "ne" + "w York". The completed tail from
    // position 2 to the end is selected.
    WideString done = text.substr(0, len) + item.substr(len, 255);
    SetWideText(done);
    SendMessageA(Handle(), EM_SETSEL, len, done.size());
    return;
  }
}

void TGridEditBtn::KeyDown(WORD& Key, TShiftState Shift) {
  bool nav = IsNavKey(Key);
  // The grid's OnKeyDown sees every non-navigation key first, with the grid as Sender, and may
  // change it.
  if (!nav && FGrid->OnKeyDown) FGrid->OnKeyDown(FGrid, Key, Shift);
  FLookupActive = Key != VK_BACK && Key != VK_DELETE;
  // The caret position from before the key is kept, because by key-up a Left key has already moved
  // the caret; CursorWalk tests this saved position.
  FKeyDownSelStart = GetSelStart();
  // Ctrl combinations and non-navigation keys go straight to the base.
  if ((Shift & ssCtrl) || !nav) {
    TVzvEditBtn::KeyDown(Key, Shift);
    return;
  }
  if (OnKeyDown) OnKeyDown(this, Key, Shift);
  if (Key == VK_TAB || Key == VK_RETURN || Key == VK_UP || Key == VK_DOWN) {
    // The editor shows the validated text whether the check passed or not. A refusal selects it
    // all and keeps the editor open.
    bool ok = FLink->Validate(GetText());
    SetText(FLink->ValidatedText);
    if (!ok) {
      SelectAll();
      Repaint();
      Key = 0;
      return;
    }
  }
  if (FLink->AdvanceOnEnter(Key)) return;
  if (Key == VK_TAB && FLink->ShouldHandleTab()) {
    if (!FLink->Validate(GetText())) {
      SetText(FLink->ValidatedText);
      CaretToEnd(this);
      Repaint();
      Key = 0;
      return;
    }
    // If LeaveByTab does not take the key, a posted Tab lets the grid handle it after this handler
    // has returned.
    if (FLink->LeaveByTab(Key)) return;
    PostMessageA(FGrid->Handle(), WM_KEYDOWN, VK_TAB, 0);
  }
  // Esc puts back the text cached when the edit began, before the key is handed back.
  if (Key == VK_ESCAPE) SetText(WideCellToAnsi(FLink->EditCache));
  FLink->DoneInplaceEdit(Key, Shift);
}

void TGridEditBtn::CursorWalk(WORD& Key, TShiftState Shift) {
  TNavigation* nav = FGrid->GetNavigation();
  // Walking needs CursorWalkEditor, no selection and no modifier key.
  if (!nav->CursorWalkEditor || GetSelLength() != 0 || (Shift & (ssShift | ssCtrl | ssAlt))) return;
  int col = FGrid->GetCol(), row = FGrid->GetRow();
  bool forward;
  // Right leaves once the caret is after the last character.
  if (Key == VK_RIGHT && GetSelStart() == static_cast<int>(GetWideText().size())) {
    Key = 0;
    // The next column is col + ShownSpanX(col, row) + 1; with a span of 0 that is col + 1.
    int span = FGrid->ShownSpanX(col, row) + 1;
    // When the neighbouring column lies before the fixed right columns, has a static editor and
    // the text validates, the editor moves straight there. Otherwise the grid's advance is used.
    if (col + span < FGrid->GetColCountEx() - FGrid->GetFixedRightCols() &&
        FGrid->HasStaticEdit(FGrid->RealColIndex(col + span), row) &&
        FLink->ValidateCell(GetText())) {
      FLink->HideInplaceEdit();
      FGrid->SetCol(col + span);
      return;
    }
    forward = true;
  } else if (Key == VK_LEFT && FKeyDownSelStart == 0) {
    Key = 0;
    if (col > FGrid->GetFixedColsEx() && FGrid->HasStaticEdit(FGrid->RealColIndex(col - 1), row) &&
        FLink->ValidateCell(GetText())) {
      FLink->HideInplaceEdit();
      FGrid->SetCol(col - 1);
      return;
    }
    forward = false;
  } else {
    return;
  }
  FGrid->SetFocus();
  TAdvanceDirection saved = nav->GetAdvanceDirection();
  // Left-right direction is forced for this one advance, then the user's setting is restored.
  nav->SetAdvanceDirection(adLeftRight);
  FLink->AdvanceEdit(col, row, true, true, forward, false, true);
  nav->SetAdvanceDirection(saved);
  // With CursorWalkAlwaysEdit set, the editor opens on the cell reached.
  if (nav->CursorWalkAlwaysEdit) FGrid->ShowEditor();
}

void TGridEditBtn::KeyUp(WORD& Key, TShiftState Shift) {
  if (FGrid->OnKeyUp) FGrid->OnKeyUp(FGrid, Key, Shift);
  CursorWalk(Key, Shift);
  // Enter does not reach the base KeyUp. Completion runs after every released key.
  if (Key != VK_RETURN) TVzvEditBtn::KeyUp(Key, Shift);
  DoChange();
}

void TGridEditBtn::KeyPress(char16_t& Key) {
  if (FGrid->OnKeyPress) FGrid->OnKeyPress(FGrid, Key);
  // The Tab character is dropped.
  if (Key == VK_TAB) Key = 0;
  TVzvEditBtn::KeyPress(Key);
}

void TGridEditBtn::CharFilter(TMessage& Message) {
  char16_t ch = static_cast<char16_t>(Message.WParam);
  bool digit = ch >= u'0' && ch <= u'9';
  bool control = ch == 8 || ch == 9 || ch == 13 || ch == 27;
  WideString text = GetWideText();
  WideString sel = Utf8ToWide(GetSelText());
  bool hasMinus = text.find(u'-') != WideString::npos;
  switch (FLink->CurrentEditor) {
    case edNumericEditBtn:
      // A numeric editor takes control characters, digits, and one '-' only at the start. Any
      // other character beeps and is dropped.
      if (control || digit || (ch == u'-' && !hasMinus && GetSelStart() == 0)) break;
      MessageBeep(0);
      return;
    case edFloatEditBtn: {
      // The separators are widened through unsigned char, so 8-bit values above 127 do not turn
      // negative.
      const char16_t ds = static_cast<unsigned char>(DecimalSeparator);
      const char16_t ts = static_cast<unsigned char>(ThousandSeparator);
      // Other characters are dropped silently unless Ctrl is held, which lets Ctrl shortcuts
      // through.
      if (!(control || digit || ch == u',' || ch == u'-' || ch == u'.')) {
        if (GetKeyState(VK_CONTROL) < 0) break;
        return;
      }
      // A second decimal separator is dropped, unless the selection it replaces contains the
      // existing one.
      if (ch == ds && text.find(ds) != WideString::npos && sel.find(ds) == WideString::npos) return;
      if (ch == ts) return;
      // A '-' is refused when it is not at the start or one is already there, unless the selection
      // it replaces contains a '-'.
      if (ch == u'-' && (GetSelStart() != 0 || hasMinus) && sel.find(u'-') == WideString::npos) {
        MessageBeep(0);
        return;
      }
      break;
    }
    default: break;
  }
  // Accepted characters reach the base.
  TVzvEditBtn::Dispatch(Message);
}

void TGridEditBtn::Paste() {
  // Only clipboard text in CF_TEXT form is pasted.
  if (!Clipboard()->HasFormat(CF_TEXT)) return;
  AnsiString value = Clipboard()->GetAsText();
  bool allow = true;
  // OnClipboardPaste may veto the paste. OnClipboardBeforePasteCell runs only after
  // OnClipboardPaste allows it, and may also change the value.
  if (FLink->OnClipboardPaste) FLink->OnClipboardPaste(this, allow);
  if (allow && FLink->OnClipboardBeforePasteCell)
    FLink->OnClipboardBeforePasteCell(this, FGrid->GetCol(), FGrid->GetRow(), value, allow);
  // What the handler left in the value is what goes in.
  if (allow && GetEditorEnabled() && !GetReadOnly()) SetSelText(value);
}

void TGridEditBtn::Dispatch(TMessage& Message) {
  if (KeepKeys(Message, {VK_TAB, VK_RETURN}, 1, [this] { return FLink->ShouldHandleTab(); })) return;
  switch (Message.Msg) {
    case WM_CHAR:
      // While the editor is disabled, typed characters are dropped. Paste takes the place of the
      // default handling, so the events and the read-only check apply.
      if (!GetEditorEnabled()) return;
      CharFilter(Message);
      return;
    case WM_PASTE: Paste(); return;
  }
  TVzvEditBtn::Dispatch(Message);
}

// ---- TGridUnitEditBtn --------------------------------------------------------------------------

void TGridUnitEditBtn::KeyDown(WORD& Key, TShiftState Shift) {
  // Non-navigation keys go to the base.
  if (!IsNavKey(Key)) {
    TVzvUnitEditBtn::KeyDown(Key, Shift);
    return;
  }
  if (Key == VK_TAB || Key == VK_RETURN || Key == VK_UP || Key == VK_DOWN) {
    bool ok = FLink->Validate(GetText());
    // The editor shows the cell's text after either result. On refusal it returns without handing
    // the key back.
    SetText(WideCellToAnsi(FGrid->GetCurrentCell()));
    if (!ok) return;
  }
  // AdvanceOnEnter is tried before LeaveByTab here, the reverse of the spin edit.
  if (FLink->AdvanceOnEnter(Key)) return;
  if (FLink->LeaveByTab(Key)) return;
  if (Key == VK_ESCAPE) {
    // Esc clears the unit and puts back the cell's text.
    SetUnitID("");
    SetText(WideCellToAnsi(FGrid->GetCurrentCell()));
  }
  FLink->DoneInplaceEdit(Key, Shift);
}

void TGridUnitEditBtn::Dispatch(TMessage& Message) {
  if (!KeepKeys(Message, {VK_RETURN}, 0, [this] { return FLink->GoTabs(); })) TVzvUnitEditBtn::Dispatch(Message);
}

// ---- TGridCheckBox -----------------------------------------------------------------------------

void TGridCheckBox::Toggle() {
  // A Space press or mouse press has already flipped the state and set FToggled. The control's own
  // toggle that follows is then skipped once.
  if (FToggled) {
    FToggled = false;
    return;
  }
  TCheckBox::Toggle();
}

void TGridCheckBox::KeyDown(WORD& Key, TShiftState Shift) {
  switch (Key) {
    case VK_RETURN:
    case VK_PRIOR:
    case VK_NEXT:
    case VK_END:
    case VK_LEFT:
    case VK_RIGHT:
    case VK_UP:
    case VK_DOWN: break;
    case VK_SPACE:
      SetChecked(!GetChecked());
      FToggled = true;
      [[fallthrough]];
    default: TCheckBox::KeyDown(Key, Shift); return;
  }
  // Navigation keys hide the editor and focus the grid. Up and Down are also passed to the grid's
  // KeyDown to move the row.
  FLink->HideInplaceEdit();
  FGrid->SetFocus();
  // The grid's advance moves only with AdvanceOnEnter.
  if (Key == VK_RETURN) FLink->AdvanceEdit(FGrid->GetCol(), FGrid->GetRow(), false, true, true, false, true);
  if (Key == VK_UP || Key == VK_DOWN) FGrid->KeyDown(Key, Shift);
}

void TGridCheckBox::Dispatch(TMessage& Message) {
  if (Message.Msg == WM_GETDLGCODE) {
    // The arrows end the edit here instead of moving between controls.
    TCheckBox::Dispatch(Message);
    Message.Result |= DLGC_WANTARROWS;
    return;
  }
  if (Message.Msg == WM_LBUTTONDOWN) {
    // A mouse press flips the state at once, and the flag absorbs the click's own toggle.
    SetChecked(!GetChecked());
    FToggled = true;
  }
  if (Message.Msg == WM_KEYUP && Message.WParam == VK_SPACE) {
    // The window's own Space click follows; FToggled absorbs it.
    TCheckBox::Dispatch(Message);
    // The flag is cleared after the base has run, so it absorbs no more than one toggle per press.
    FToggled = false;
    return;
  }
  if (Message.Msg == WM_LBUTTONUP) {
    TCheckBox::Dispatch(Message);
    FToggled = false;
    return;
  }
  TCheckBox::Dispatch(Message);
}

// ---- TGridButton ------------------------------------------------------------------------------------

void TGridButton::Ellipsis(VIduZozezuVodu* Grid) {
  SetCaption(Grid->EllipsClick(GetCaption()));
  // The text EllipsClick returns becomes both the caption and the cell's text.
  Grid->SetCurrentCell(GetCaption());
}

void TGridButton::LeaveToGrid() {
  SetVisible(false);
  SetEnabled(false);
  // The editing state is marked inactive here, without the link's HideInplaceEdit.
  FLink->EditActive = false;
  FGrid->SetFocus();
}

void TGridButton::KeyDown(WORD& Key, TShiftState Shift) {
  switch (Key) {
    case VK_LEFT:
    case VK_RIGHT:
    case VK_UP:
    case VK_DOWN: {
      // The key is copied before the button leaves. The grid gets the key-down while the button is
      // still shown and the key-up afterwards.
      WORD k = Key;
      SendMessageA(FGrid->Handle(), WM_KEYDOWN, k, 0);
      LeaveToGrid();
      SendMessageA(FGrid->Handle(), WM_KEYUP, k, 0);
      return;
    }
    case VK_ESCAPE:
      LeaveToGrid();
      // The grid's cache is restored before the grid receives Esc.
      FGrid->RestoreCache();
      SendMessageA(FGrid->Handle(), WM_KEYDOWN, VK_ESCAPE, 0);
      return;
  }
  TButton::KeyDown(Key, Shift);
}

void TGridButton::KeyUp(WORD& Key, TShiftState) {
  // Only Space acts on key-up; the ellipsis runs and the button keeps the focus.
  if (Key != VK_SPACE) return;
  Ellipsis(FGrid);
  SetFocus();
  Invalidate();
}

void TGridButton::Dispatch(TMessage& Message) {
  switch (Message.Msg) {
    case WM_LBUTTONUP:
      // Only a button that really sits on a grid acts on one.
      if (auto* g = dynamic_cast<VIduZozezuVodu*>(GetParent())) Ellipsis(g);
      break;
    case CM_WANTSPECIALKEY:
      // A Result of 1 claims Esc and the arrows, so they reach KeyDown; Enter and Tab are not
      // claimed.
      switch (Message.WParam) {
        case VK_ESCAPE:
        case VK_LEFT:
        case VK_RIGHT:
        case VK_UP:
        case VK_DOWN: Message.Result = 1; return;
      }
      break;
  }
  TButton::Dispatch(Message);
}

// ---- TGridUniEdit, TGridUniMemo, TGridUniEditBtn ------------------------------------------------

template <class TBase, bool Memo, bool StoreFirst, bool Reread>
void TGridUniEditorT<TBase, Memo, StoreFirst, Reread>::DoExit() {
  // The wide text is handed over before the editor is hidden, so the grid can store it. The field
  // is then set to a single space.
  FLink->PendingWideText = this->GetWideText();
  FLink->HideInplaceEdit();
  this->SetWideText(u" ");
  TBase::DoExit();
}

template <class TBase, bool Memo, bool StoreFirst, bool Reread>
void TGridUniEditorT<TBase, Memo, StoreFirst, Reread>::KeyDown(WORD& Key, TShiftState Shift) {
  // The memo handles only Tab and Esc, leaving Enter, Up and Down for its lines.
  bool handled = Memo ? (Key == VK_TAB || Key == VK_ESCAPE)
                      : (Key == VK_TAB || Key == VK_RETURN || Key == VK_ESCAPE || Key == VK_UP || Key == VK_DOWN);
  if (!handled) {
    TBase::KeyDown(Key, Shift);
    return;
  }
  int c = FGrid->RemapCol(FGrid->GetCol()), r = FGrid->GetRow();
  if (Key != VK_ESCAPE) {
    // With StoreFirst, the text is written into the cell before it is validated.
    if (StoreFirst) FGrid->SetWideCells(c, r, this->GetWideText());
    if (!FLink->ValidateCellWide(this->GetWideText())) {
      // On refusal the editor shows the cell's text and stays open, keeping the key.
      this->SetWideText(FGrid->GetWideCells(c, r));
      CaretToEnd(this);
      this->Repaint();
      return;
    }
    // With Reread, the editor shows what the cell holds after validation.
    if (Reread) this->SetWideText(FGrid->GetWideCells(c, r));
  }
  if (Memo && Key == VK_TAB && FLink->GoTabs()) FLink->EditActive = true;
  if (FLink->LeaveByTab(Key)) return;
  if (Key == VK_ESCAPE) this->SetWideText(FGrid->GetWideCells(c, r));
  FLink->DoneInplaceEdit(Key, Shift);
}

template <class TBase, bool Memo, bool StoreFirst, bool Reread>
void TGridUniEditorT<TBase, Memo, StoreFirst, Reread>::KeyPress(char16_t& Key) {
  // The single-line editors drop the Enter character; the memo keeps it for new lines.
  if (!Memo && Key == VK_RETURN) Key = 0;
  TBase::KeyPress(Key);
}

template <class TBase, bool Memo, bool StoreFirst, bool Reread>
void TGridUniEditorT<TBase, Memo, StoreFirst, Reread>::Dispatch(TMessage& Message) {
  if (Message.Msg == WM_SETFOCUS) {
    TBase::Dispatch(Message);
    // Unless EditSelectAll is set, focusing puts the caret at the end.
    if (!FGrid->GetNavigation()->EditSelectAll) CaretToEnd(this);
    return;
  }
  // The memo keeps Enter for its new lines.
  auto Tabs = [this] { return FLink->GoTabs(); };
  const bool Kept = Memo ? this->KeepKeys(Message, {VK_TAB}, 0, Tabs) : this->KeepKeys(Message, {VK_TAB, VK_RETURN}, 0, Tabs);
  if (!Kept) TBase::Dispatch(Message);
}

// The plain edit neither stores first nor rereads. The memo stores first. The edit with a button
// does both.
template class TGridUniEditorT<TVzvUniEdit, false, false, false>;
template class TGridUniEditorT<TVzvUniMemo, true, true, false>;
template class TGridUniEditorT<TVzvUniEditBtn, false, true, true>;
