// TCSpinEdit: the integer spin edit on the edit control.
#include "platform/comctrls/comctrls_spin.h"

#include <algorithm>
#include <charconv>
#include <climits>
#include <string>

#include "platform/graphics/gdi.h"

// The button has no owner and is parented to the edit, its focus control and both click events
// lead back to this edit, and the text starts as "0".
TCSpinEdit::TCSpinEdit(TComponent* AOwner) : TCustomEdit(AOwner), FButton(new TCSpinButton(nullptr)) {
  FButton->SetFocusControl(this);
  FButton->OnUpClick = [this](TObject* Sender) { UpClick(Sender); };
  FButton->OnDownClick = [this](TObject* Sender) { DownClick(Sender); };
  FButton->SetParent(this);
  SetText("0");
  PlaceButton();
}

void TCSpinEdit::PlaceButton() {
  // The button fills the right edge of the client area; the text stops
  // short of it.
  TRect client(0, 0, FWidth - 4, FHeight - 4);
  // Until the window exists, the client area is estimated as the bounds less 4 pixels in each
  // direction.
  if (FHandle) client = GetClientRect();
  int w = 15;
  // The button is 15 wide, pinned to the right, and its left edge never goes below 0; for example,
  // a client right edge of 100 puts it at 85..100.
  FButton->SetBounds(std::max(0, client.right - w), 0, w, client.Height());
  if (FHandle) {
    // The text keeps the edit's own margins and stops short of the button.
    SendMessageA(FHandle, EM_SETRECTNP, 0, 0);
    RECT r{};
    SendMessageA(FHandle, EM_GETRECT, 0, reinterpret_cast<LPARAM>(&r));
    // For example, with a client right edge of 100 the text stops at 83; it never ends left of its
    // own left margin.
    r.right = std::max(r.left, client.right - w - 2);
    SendMessageA(FHandle, EM_SETRECTNP, 0, reinterpret_cast<LPARAM>(&r));
  }
}

void TCSpinEdit::SetBounds(int ALeft, int ATop, int AWidth, int AHeight) {
  TCustomEdit::SetBounds(ALeft, ATop, AWidth, AHeight);
  // The check covers calls made before FButton has been assigned.
  if (FButton) PlaceButton();
}

void TCSpinEdit::CreateWnd() {
  TCustomEdit::CreateWnd();
  PlaceButton();
}

int TCSpinEdit::CheckValue(long long NewValue) const {
  // Equal limits (for example both 0) mean no limits; otherwise, with limits 1..10, the value 15
  // becomes 10. The second clamp fits results of Up/DownClick sums into int.
  if (FMaxValue != FMinValue) NewValue = std::clamp<long long>(NewValue, FMinValue, FMaxValue);
  return static_cast<int>(std::clamp<long long>(NewValue, INT_MIN, INT_MAX));
}

int TCSpinEdit::GetValue() {
  AnsiString text = GetText();
  auto first = text.find_first_not_of(' ');
  auto last = text.find_last_not_of(' ');
  // Blank text, anything that is not a whole number, and numbers outside int all give FMinValue;
  // for example, "  +42 " gives 42 and "4a" gives FMinValue. One leading '+' is skipped because
  // from_chars does not take it.
  if (first == AnsiString::npos) return FMinValue;
  const char* b = text.data() + first;
  const char* e = text.data() + last + 1;
  if (*b == '+') ++b;
  long long v = 0;
  auto [p, ec] = std::from_chars(b, e, v);
  if (ec != std::errc() || p != e || v < INT_MIN || v > INT_MAX) return FMinValue;
  return static_cast<int>(v);
}

void TCSpinEdit::SetValue(int NewValue) {
  // Plain digits: no group separators, whatever the locale.
  SetText(std::to_string(CheckValue(NewValue)));
}

void TCSpinEdit::SetMinValue(int Value) { FMinValue = Value; }
void TCSpinEdit::SetMaxValue(int Value) { FMaxValue = Value; }

void TCSpinEdit::UpClick(TObject*) {
  if (GetReadOnly()) {
    MessageBeep(0);
    return;
  }
  // The sum is taken in long long so that a value near INT_MAX plus the increment cannot overflow
  // before CheckValue clamps it.
  SetValue(CheckValue(static_cast<long long>(GetValue()) + FIncrement));
}

void TCSpinEdit::DownClick(TObject*) {
  if (GetReadOnly()) {
    MessageBeep(0);
    return;
  }
  SetValue(CheckValue(static_cast<long long>(GetValue()) - FIncrement));
}

void TCSpinEdit::KeyDown(WORD& Key, TShiftState Shift) {
  if (Key == VK_UP) {
    UpClick(this);
    // Zeroing the key keeps the base edit from also handling the arrow.
    Key = 0;
  } else if (Key == VK_DOWN) {
    DownClick(this);
    Key = 0;
  }
  TCustomEdit::KeyDown(Key, Shift);
}

void TCSpinEdit::KeyPress(char16_t& Key) {
  // Digits, signs and control characters other than Enter pass. When FEditorEnabled is false, only
  // control characters other than Backspace remain, so typing is blocked but control keys below 32
  // still get through.
  bool valid = (Key >= u'0' && Key <= u'9') || Key == u'-' || Key == u'+' || (Key < 32 && Key != VK_RETURN);
  if (valid && !FEditorEnabled && (Key >= 32 || Key == VK_BACK)) valid = false;
  if (!valid) {
    Key = 0;
    MessageBeep(0);
  }
  if (Key != 0) TCustomEdit::KeyPress(Key);
}

void TCSpinEdit::Dispatch(TMessage& Message) {
  switch (Message.Msg) {
    case WM_SIZE:
      TCustomEdit::Dispatch(Message);
      // The button is placed after the base has handled the new size, so it uses the new client
      // area.
      PlaceButton();
      return;
    case CM_EXIT:
      // Leaving puts a value outside the limits (or no number) back in them.
      if (CheckValue(GetValue()) != GetValue() || GetText() != std::to_string(GetValue())) SetValue(GetValue());
      TCustomEdit::Dispatch(Message);
      return;
    case WM_PASTE:
    case WM_CUT:
      // Dropping the message keeps pasted or cut text out when typing is off or the edit is
      // read-only.
      if (!FEditorEnabled || GetReadOnly()) return;
      break;
    case CM_ENABLEDCHANGED:
      TCustomEdit::Dispatch(Message);
      // The button follows the edit's enabled state after the base has changed it.
      FButton->SetEnabled(GetEnabled());
      return;
  }
  TCustomEdit::Dispatch(Message);
}
