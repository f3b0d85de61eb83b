// The Unicode edits, memo and combo box and the wide text of their windows.
#include "grid/vzvuni.h"

#include <set>

#include "platform/rtl/codepages.h"
#include "platform/windows/winime.h"

namespace {

// The controls whose window is hooked right now.
std::set<TWinControl*>& Hooked() {
  // The set holds raw pointers and owns none of the controls. Each control must leave it through
  // UnhookWideWindow before it is freed, so no lookup ever meets a dangling pointer.
  static std::set<TWinControl*> s;
  return s;
}

}  // namespace

// ---- Wide text of controls -------------------------------------------------------------------
TWideCaptionHolder* LocateCaptionHolder(TWinControl* Control, const WideString& DefaultCaption) {
  // Returns the first holder among the control's owned components, so any caption stored earlier
  // is found again. The default caption is used only when a new holder has to be created.
  for (int i = 0; i < Control->ComponentCount(); ++i)
    if (auto* h = dynamic_cast<TWideCaptionHolder*>(Control->Components(i))) return h;
  // The control owns the new holder, so later lookups find this same holder instead of creating
  // another one.
  auto* h = new TWideCaptionHolder(Control);
  h->Caption = DefaultCaption;
  return h;
}

void HookWideWindow(TWinControl* Control) {
  // A control without a window is never marked as hooked. Its text then keeps going through the
  // holder.
  if (Control->HandleAllocated()) Hooked().insert(Control);
}

void UnhookWideWindow(TWinControl* Control) { Hooked().erase(Control); }

bool IsWideWindowHooked(TWinControl* Control) { return Hooked().count(Control) != 0; }

void CreateWideHandle(TWinControl* Control, const TCreateParams& Params, const AnsiString&,
                      const std::function<void(const TCreateParams&)>& Create) {
  // The window is created with an empty caption. The text is set afterwards, once the control is
  // hooked, so SetWideControlText sends it to the window rather than to the holder.
  TCreateParams p = Params;
  p.Caption.clear();
  Create(p);
  HookWideWindow(Control);
  // A holder left from an earlier window brings its text back.
  SetWideControlText(Control, LocateCaptionHolder(Control, Utf8ToWide(Params.Caption))->Caption);
}

void ReleaseWideHandle(TWinControl* Control) {
  if (!IsWideWindowHooked(Control)) return;
  // A control that is being destroyed has no later window to give its text to, so the text is not
  // saved.
  if (!Control->HasState(csDestroying)) LocateCaptionHolder(Control, {})->Caption = GetWideControlText(Control);
  UnhookWideWindow(Control);
}

WideString GetWideControlText(TWinControl* Control) {
  if (Control->HandleAllocated() && IsWideWindowHooked(Control)) {
    HWND h = Control->GetHandle();
    // The buffer gets one extra char for the terminator. The result is cut back to the count
    // actually read, and a negative count is treated as 0.
    int n = GetWindowTextLengthA(h);
    AnsiString s(static_cast<std::size_t>(n) + 1, '\0');
    int got = GetWindowTextA(h, s.data(), n + 1);
    s.resize(static_cast<std::size_t>(std::max(0, got)));
    // The window's 8-bit text is read as UTF-8.
    return Utf8ToWide(s);
  }
  // With no hooked window, the holder's caption is returned. If no holder exists yet, one is
  // created from the control's current 8-bit text.
  return LocateCaptionHolder(Control, Utf8ToWide(Control->TControl::GetText()))->Caption;
}

void SetWideControlText(TWinControl* Control, const WideString& Text) {
  if (Control->HandleAllocated() && IsWideWindowHooked(Control)) {
    // Reading the window text back first is what lets an unchanged text skip both SetWindowTextA
    // and CM_TEXTCHANGED.
    if (GetWideControlText(Control) == Text) return;
    AnsiString s = WideToUtf8(Text);
    SetWindowTextA(Control->GetHandle(), s.c_str());
    Control->Perform(CM_TEXTCHANGED, 0, 0);
    return;
  }
  // Without a window, both the framework's 8-bit text and the holder are updated. A window created
  // later then takes its text from the holder.
  Control->TControl::SetText(WideToUtf8(Text));
  LocateCaptionHolder(Control, {})->Caption = Text;
}

void PackCharMessage(TMessage& Message) {
  if (Message.Msg != WM_CHAR || HIWORD(Message.WParam) != 0)
    throw EAssertionFailed("Assertion failed: an unpacked WM_CHAR expected");
  WORD ch = LOWORD(Message.WParam);
  // Example: U+0416 (0x0416) becomes low word 255 with high word 0x0416. A character below 256
  // passes through unchanged.
  if (ch >= 256) Message.WParam = MAKEWPARAM(255, ch);
}

void UnpackCharMessage(TMessage& Message) {
  if (Message.Msg != WM_CHAR) throw EAssertionFailed("Assertion failed: WM_CHAR expected");
  WORD hi = HIWORD(Message.WParam), lo = LOWORD(Message.WParam);
  // The high word is restored only while the low word still reads 255. If a handler changed the
  // 255, its new value is kept. A genuine 255 with a zero high word stays 255.
  Message.WParam = hi != 0 && lo == 255 ? hi : lo;
}

bool SendImeResult(HWND Wnd, const TMessage& Message) {
  if (Message.Msg != WM_IME_COMPOSITION || !(static_cast<DWORD>(Message.LParam) & GCS_RESULTSTR)) return false;
  HIMC imc = ImmGetContext(Wnd);
  if (!imc) return false;
  LONG bytes = ImmGetCompositionStringW(imc, GCS_RESULTSTR, nullptr, 0);
  // The size is reported in bytes, and halving it gives the count of UTF-16 units. A surrogate
  // pair therefore arrives as two WM_CHARs.
  std::u16string text(bytes > 0 ? static_cast<std::size_t>(bytes) / 2 : 0, u'\0');
  if (!text.empty()) ImmGetCompositionStringW(imc, GCS_RESULTSTR, text.data(), static_cast<DWORD>(bytes));
  ImmReleaseContext(Wnd, imc);
  // LParam 1 is a repeat count of one. Once a context was obtained, the result counts as handled
  // even when the string is empty.
  for (char16_t c : text) SendMessageA(Wnd, WM_CHAR, c, 1);
  return true;
}

// ---- Edits ------------------------------------------------------------------------------------
TCustomUNIEdit::TCustomUNIEdit(TComponent* AOwner) : TCustomEdit(AOwner) { GetFont()->SetCharset(DEFAULT_CHARSET); }

// Removes this control from the hooked set so the set holds no pointer to a freed control.
TCustomUNIEdit::~TCustomUNIEdit() { UnhookWideWindow(this); }

void TCustomUNIEdit::CreateWindowHandle(const TCreateParams& Params) {
  CreateWideHandle(this, Params, "EDIT", [this](const TCreateParams& P) { TCustomEdit::CreateWindowHandle(P); });
}

WideString TCustomUNIEdit::GetSelText() {
  WideString t = GetText();
  // The start is clamped because substr throws when its position is past the end. The length is
  // already cut by substr. Example: text "abc", SelStart 5 → start 3 → empty.
  int start = std::min<int>(GetSelStart(), static_cast<int>(t.size()));
  return t.substr(static_cast<std::size_t>(start), static_cast<std::size_t>(GetSelLength()));
}

void TCustomUNIEdit::SetSelText(const WideString& Value) {
  AnsiString s = WideToUtf8(Value);
  // The replacement is sent as UTF-8 bytes, matching how GetWideControlText reads the window.
  SendMessageA(GetHandle(), EM_REPLACESEL, 0, reinterpret_cast<LPARAM>(s.c_str()));
}

void TCustomUNIEdit::WideChar(TMessage& Message) {
  PackCharMessage(Message);
  // The key handlers see the packed code; the window the real character
  // unless a handler changed it.
  TMessage key = Message;
  // Only the low word reaches the handlers. A character above 255 therefore shows to them as 255.
  key.WParam = LOWORD(Message.WParam);
  // A true result ends the message here, so the window never receives the character.
  if (DoKeyPress(key)) return;
  // The handler's low word is merged with the original high word, so UnpackCharMessage can tell
  // whether the 255 survived.
  Message.WParam = MAKEWPARAM(LOWORD(key.WParam), HIWORD(Message.WParam));
  UnpackCharMessage(Message);
  DefaultHandler(Message);
}

void TCustomUNIEdit::Dispatch(TMessage& Message) {
  switch (Message.Msg) {
    case WM_CHAR:
      // WM_CHAR is handled completely by WideChar and never reaches TCustomEdit::Dispatch.
      WideChar(Message);
      return;
    case WM_IME_COMPOSITION:
      if (HandleAllocated() && SendImeResult(GetHandle(), Message)) return;
      break;
    case WM_DESTROY:
      // The text is saved before the base handler destroys the window.
      ReleaseWideHandle(this);
      break;
  }
  TCustomEdit::Dispatch(Message);
}

TVzvUniCustomMemo::TVzvUniCustomMemo(TComponent* AOwner) : TCustomUNIEdit(AOwner) {}

void TVzvUniCustomMemo::SetScrollBars(TScrollStyle Value) {
  if (FScrollBars == Value) return;
  FScrollBars = Value;
  // Scroll bar styles only take effect when the window is created, so the window is rebuilt.
  RecreateWnd();
}

void TVzvUniCustomMemo::SetWordWrap(bool Value) {
  if (FWordWrap == Value) return;
  FWordWrap = Value;
  RecreateWnd();
}

void TVzvUniCustomMemo::CreateParams(TCreateParams& Params) {
  TCustomUNIEdit::CreateParams(Params);
  // Word wrap needs horizontal auto-scroll off, otherwise lines would scroll instead of wrapping.
  if (FWordWrap) Params.Style &= ~ES_AUTOHSCROLL;
  Params.Style |= ES_MULTILINE;
  if (FScrollBars == ssHorizontal || FScrollBars == ssBoth) Params.Style |= WS_HSCROLL;
  if (FScrollBars == ssVertical || FScrollBars == ssBoth) Params.Style |= WS_VSCROLL;
}

void TVzvUniCustomMemo::Dispatch(TMessage& Message) {
  if (Message.Msg == WM_GETDLGCODE) {
    TCustomUNIEdit::Dispatch(Message);
    // The base result is kept, minus the flags that would let the memo take Tab and every other
    // key. Tab and dialog keys are thereby left to the form.
    Message.Result &= ~(DLGC_WANTTAB | DLGC_WANTALLKEYS);
    return;
  }
  TCustomUNIEdit::Dispatch(Message);
}

TVzvUniMemo::TVzvUniMemo(TComponent* AOwner) : TVzvUniCustomMemo(AOwner) {
  SetAutoSize(false);
  SetBounds(GetLeft(), GetTop(), 200, 100);
  // FWordWrap already defaults to true, so this call returns before RecreateWnd.
  SetWordWrap(true);
}

// ---- Combo box ----------------------------------------------------------------------------------
TCustomUNIComboBox::TCustomUNIComboBox(TComponent* AOwner)
    : TCustomComboBox(AOwner), FWideItems(new TComboBoxStrings(this)) {
  GetFont()->SetCharset(DEFAULT_CHARSET);
}

TCustomUNIComboBox::~TCustomUNIComboBox() {
  UnhookWideWindow(this);
  // The wide item list created in the constructor is freed here.
  delete FWideItems;
}

void TCustomUNIComboBox::CreateWindowHandle(const TCreateParams& Params) {
  CreateWideHandle(this, Params, "COMBOBOX",
                   [this](const TCreateParams& P) { TCustomComboBox::CreateWindowHandle(P); });
}

void TCustomUNIComboBox::CreateWnd() {
  TCustomComboBox::CreateWnd();
  // The edit part exists only once the combo window has been created. Every recreated window is
  // hooked again through this call.
  HookEditChar();
}

// Characters of the edit part: packed for the key handlers, Enter and Esc
// only close a dropped list, input-method results become characters.
void TCustomUNIComboBox::HookEditChar() {
  HWND edit = EditHandle();
  // Styles without an edit part return a null handle and get no hook.
  if (!edit) return;
  TWindowProc framework = ::GetWindowProc(edit);
  ::SetWindowProc(edit, [this, framework](HWND h, UINT m, WPARAM wp, LPARAM lp) -> LRESULT {
    try {
      TMessage msg{m, wp, lp, 0};
      // Input-method results are turned into WM_CHARs, which come back through this same
      // procedure.
      if (SendImeResult(h, msg)) return 0;
      // Every message other than WM_CHAR goes unchanged to the procedure that was installed before
      // this hook.
      if (m != WM_CHAR) return CallWindowProc(framework, h, m, wp, lp);
      PackCharMessage(msg);
      // DoEditCharMsg receives the packed form, so it sees 255 for any character above 255.
      DoEditCharMsg(msg);
      TMessage key = msg;
      key.WParam = LOWORD(msg.WParam);
      if (DoKeyPress(key)) return 0;
      msg.WParam = MAKEWPARAM(LOWORD(key.WParam), HIWORD(msg.WParam));
      UnpackCharMessage(msg);
      // With the list dropped down, Enter and Esc only close it. The edit never receives them.
      if ((msg.WParam == VK_RETURN || msg.WParam == VK_ESCAPE) && GetDroppedDown()) {
        SetDroppedDown(false);
        return 0;
      }
      // The framework's own route runs the key handlers once more: skip them.
      FPassingChar = true;
      // The unpacked character goes to the earlier procedure. FPassingChar makes KeyPress return
      // at once during this call.
      LRESULT r = CallWindowProc(framework, h, WM_CHAR, msg.WParam, lp);
      FPassingChar = false;
      return r;
    } catch (...) {
      // The flag is cleared and the exception reported here, so no exception leaves the window
      // procedure.
      FPassingChar = false;
      HandleFrameworkException(this);
      return 0;
    }
  });
}

void TCustomUNIComboBox::KeyPress(char16_t& Key) {
  if (FPassingChar) return;
  // Backspace reaches only OnKeyPress and skips the base KeyPress.
  if (Key == VK_BACK) {
    if (OnKeyPress) OnKeyPress(this, Key);
    return;
  }
  TCustomComboBox::KeyPress(Key);
}

WideString TCustomUNIComboBox::GetSelText() {
  // Styles without an edit part have no selection.
  if (FStyle != csDropDown && FStyle != csSimple) return {};
  WideString t = GetText();
  int start = std::min<int>(GetSelStart(), static_cast<int>(t.size()));
  return t.substr(static_cast<std::size_t>(start), static_cast<std::size_t>(GetSelLength()));
}

void TCustomUNIComboBox::SetSelText(const WideString& Value) {
  if (FStyle != csDropDown && FStyle != csSimple) return;
  HWND edit = EditHandle();
  if (!edit) return;
  AnsiString s = WideToUtf8(Value);
  SendMessageA(edit, EM_REPLACESEL, 0, reinterpret_cast<LPARAM>(s.c_str()));
}

void TCustomUNIComboBox::Dispatch(TMessage& Message) {
  switch (Message.Msg) {
    case CN_COMMAND:
      if (HIWORD(Message.WParam) == CBN_SELCHANGE && !FCreating) {
        int i = GetItemIndex();
        // An index of -1, or one past the wide list, clears the text.
        SetText(i >= 0 && i < FWideItems->GetCount() ? FWideItems->Get(i) : WideString());
        Click();
        Change();
        // Click and Change have already run here, so the base dispatch is skipped for this
        // notification.
        return;
      }
      break;
    case WM_DESTROY:
      ReleaseWideHandle(this);
      break;
  }
  TCustomComboBox::Dispatch(Message);
}
