/*
 * Provides a speed button that repeats its click while held, a spin control that pairs an up and a
 * down button of that kind, and a masked edit that embeds such a spin control to step an integer,
 * float, date or time value. A button click reaches TVzvSpinButton::BtnClick, then OnUpClick or
 * OnDownClick, which the edit routes to DoInc or DoDec; keys and PageUp/PageDown take the same
 * path. Every value change goes through a setter that bounds it with the min/max fields and writes
 * the text back. The spin control keeps one focused button that carries the focus-rectangle flag.
 * The edit finishes loading its spin control in its own Loaded.
 */
#include "grid/vzvspin.h"

#include <algorithm>
#include <climits>

#include "grid/vzvbtnlayout.h"
#include "grid/zytxpvs.h"
#include "platform/graphics/resources.h"
#include "platform/rtl/codepages.h"
#include "platform/rtl/sysutils.h"

namespace {

// Timer intervals in milliseconds: the first repeat fires 400 ms after the press, then every 100
// ms, so a 700 ms hold repeats at 400, 500, 600 and 700 ms.
constexpr Cardinal FirstRepeat = 400;
constexpr Cardinal NextRepeat = 100;

// The bitmap is created, handed to the button and deleted at once; one glyph per image means there
// are no separate images for the disabled or pressed states.
void LoadDefaultGlyph(TSpeedButton* Btn, const char* Name) {
  auto* bmp = new TBitmap();
  bmp->LoadFromResourceName(HInstance, Name);
  Btn->SetGlyph(bmp);
  delete bmp;
  Btn->SetNumGlyphs(1);
}

// Below the minimum gives the minimum, else above the maximum the maximum;
// equal bounds do not bound. Inverted bounds keep that order of tests.
template <class T>
T Bounded(T Value, T Min, T Max) {
  // Bounds of 0 and 0, for instance, leave 50 as 50; with Min 10 and Max 1, 5 gives 10 because the
  // minimum is tested first.
  if (Max == Min) return Value;
  if (Value < Min) return Min;
  if (Value > Max) return Max;
  return Value;
}

int CountOf(const WideString& S, char16_t C) { return static_cast<int>(std::count(S.begin(), S.end(), C)); }

// 1-based position of C in S from index From (0-based), 0 when missing.
int PosFrom(const WideString& S, char16_t C, std::size_t From = 0) {
  // For "12/05/2024" and '/', this gives 3; passing that 3 as From starts just after the first '/'
  // and gives 6.
  std::size_t p = S.find(C, From);
  return p == WideString::npos ? 0 : static_cast<int>(p) + 1;
}

}  // namespace

// ---- TZytTimerSpeedButton ------------------------------------------------------------------

TZytTimerSpeedButton::TZytTimerSpeedButton(TComponent* AOwner) : TSpeedButton(AOwner) {}

// The timer is created without an owner in MouseDown, so only this delete frees it; it is null if
// the button was never pressed.
TZytTimerSpeedButton::~TZytTimerSpeedButton() { delete FRepeatTimer; }

// Each of these setters repaints only when the value actually changes.
void TZytTimerSpeedButton::SetDirection(TButtonDirection Value) {
  if (FDirection == Value) return;
  FDirection = Value;
  Invalidate();
}

void TZytTimerSpeedButton::SetIsWinXP(bool Value) {
  if (FIsWinXP == Value) return;
  FIsWinXP = Value;
  Invalidate();
}

void TZytTimerSpeedButton::SetTransparent(bool Value) {
  if (FTransparent == Value) return;
  FTransparent = Value;
  Invalidate();
}

void TZytTimerSpeedButton::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
  TSpeedButton::MouseDown(Button, Shift, X, Y);
  // Only a left press on an enabled button whose state allows the timer starts repeating; the
  // timer is made once and reused, with its interval reset on every press.
  if (Button == mbLeft && GetEnabled() && (FTimeBtnState & tbAllowTimer)) {
    if (!FRepeatTimer) {
      FRepeatTimer = new TTimer(nullptr);
      FRepeatTimer->SetEnabled(false);
      FRepeatTimer->SetOnTimer([this](TObject* S) { TimerExpired(S); });
    }
    FRepeatTimer->SetInterval(FirstRepeat);
    FRepeatTimer->SetEnabled(true);
  }
  // The parent repaints so that the pair of buttons shows the pressed state together.
  if (FParent) FParent->Invalidate();
}

void TZytTimerSpeedButton::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
  // The timer stops before the base release runs, so no repeat fires during or after it.
  if (FRepeatTimer) FRepeatTimer->SetEnabled(false);
  TSpeedButton::MouseUp(Button, Shift, X, Y);
  if (FParent) FParent->Invalidate();
}

void TZytTimerSpeedButton::TimerExpired(TObject*) {
  // A press that lost the mouse without a release reaching the button has
  // ended all the same.
  if (!GetMouseCapture()) {
    FRepeatTimer->SetEnabled(false);
    return;
  }
  // The first expiry switches to the faster interval for the rest of the hold.
  FRepeatTimer->SetInterval(NextRepeat);
  // A click fires only while the button shows as down, so dragging off the button pauses the
  // repeat without ending it.
  if (FState == bsDown) {
    try {
      Click();
    } catch (...) {
      // A handler that throws stops the repeat before the exception travels on, so it is not
      // raised again every 100 ms.
      FRepeatTimer->SetEnabled(false);
      throw;
    }
  }
}

void TZytTimerSpeedButton::Paint() {
  if (FIsWinXP && zytxpvs::ThemesActive()) {
    TWinControl* owner = dynamic_cast<TWinControl*>(GetOwner());
    // Themed part 1 to 4 for up, down, right and anything else; state 3 pressed, 2 hot, 1 normal.
    // A false return from the theme call falls through to classic drawing.
    int part = FDirection == bdUp ? 1 : FDirection == bdDown ? 2 : FDirection == bdRight ? 3 : 4;
    int state = FState == bsDown ? 3 : FHot ? 2 : 1;
    RECT r{0, 0, FWidth, FHeight};
    if (zytxpvs::DrawThemePart(owner ? owner->Handle() : nullptr, u"spin", GetCanvas()->GetHandle(), part, state, &r))
      return;
  }
  // Up and down use the glyph painting of the speed button; left and right draw system scroll
  // arrows with pushed and flat flags.
  if (FDirection == bdUp || FDirection == bdDown) {
    TSpeedButton::Paint();
    return;
  }
  RECT r{0, 0, FWidth, FHeight};
  UINT flags = (FDirection == bdLeft ? DFCS_SCROLLLEFT : DFCS_SCROLLRIGHT) | (FState == bsDown ? DFCS_PUSHED : 0) |
               (GetFlat() ? DFCS_FLAT : 0);
  DrawFrameControl(GetCanvas()->GetHandle(), &r, DFC_SCROLL, flags);
}

void TZytTimerSpeedButton::Dispatch(TMessage& Message) {
  switch (Message.Msg) {
    case CM_MOUSEENTER:
    case CM_MOUSELEAVE:
      // The base handles the message first, then the hot flag follows the pointer so the themed
      // state 2 shows.
      TSpeedButton::Dispatch(Message);
      FHot = Message.Msg == CM_MOUSEENTER;
      Invalidate();
      return;
  }
  TSpeedButton::Dispatch(Message);
}

// ---- TVzvSpinButton ---------------------------------------------------------------------------

TVzvSpinButton::TVzvSpinButton(TComponent* AOwner) : TWinControl(AOwner) {
  // The control takes no child controls and no caption, and is not a tab stop by default, which
  // keeps SetFocusBtn inert until TabStop is set.
  FControlStyle = (FControlStyle & ~(csAcceptsControls | csSetCaption)) | csFramed | csOpaque;
  FTabStop = false;
  // Each button allows the repeat timer, gets its default glyph and routes its click to BtnClick.
  auto make = [this](TButtonDirection Dir, const char* Glyph) {
    auto* b = new TZytTimerSpeedButton(this);
    b->SetDirection(Dir);
    b->SetTimeBtnState(tbAllowTimer);
    b->SetVisible(true);
    b->SetEnabled(true);
    LoadDefaultGlyph(b, Glyph);
    b->OnClick = [this](TObject* S) { BtnClick(S); };
    b->SetParent(this);
    return b;
  };
  FUpButton = make(bdUp, "VzvSpinUp");
  FDownButton = make(bdDown, "VzvSpinDown");
  // Keyboard and focus code use FFocusedButton without a null check, so it starts on the up
  // button.
  FFocusedButton = FUpButton;
  // SetBounds runs AdjustSize, which places both buttons.
  SetBounds(0, 0, 15, 25);
}

// Returns false without layout before the buttons exist or while loading; it returns true only
// when the width had to be raised to 15 (vertical) or 20 (horizontal). For a vertical 15 by 25:
// upH is 12, the down button starts at 11 with height 14, so the two share one pixel row. A
// horizontal width of 20 puts down at left 0 and up at left 11, each 10 wide.
bool TVzvSpinButton::AdjustSize(int& W, int& H) {
  if (!FUpButton || (GetComponentState() & csLoading)) return false;
  int minW = FDirection == spVertical ? 15 : 20;
  bool changed = W < minW;
  W = std::max(W, minW);
  if (FDirection == spVertical) {
    int upH = H / 2;
    FUpButton->SetBounds(0, 0, W, upH);
    FDownButton->SetBounds(0, upH - 1, W, H - upH + 1);
  } else {
    FDownButton->SetBounds(0, 0, W / 2, H);
    FUpButton->SetBounds(W / 2 + 1, 0, W / 2, H);
  }
  return changed;
}

void TVzvSpinButton::SetBounds(int ALeft, int ATop, int AWidth, int AHeight) {
  AdjustSize(AWidth, AHeight);
  TWinControl::SetBounds(ALeft, ATop, AWidth, AHeight);
}

// Buttons still loading are finished here, then the size is checked again, because AdjustSize did
// nothing while loading.
void TVzvSpinButton::Loaded() {
  TWinControl::Loaded();
  for (TSpeedButton* b : {static_cast<TSpeedButton*>(FUpButton), static_cast<TSpeedButton*>(FDownButton)})
    if (b->HasState(csLoading)) b->Loaded();
  int w = FWidth, h = FHeight;
  if (AdjustSize(w, h) || w != FWidth) SetBounds(FLeft, FTop, w, h);
}

void TVzvSpinButton::Notification(TComponent* AComponent, TOperation Operation) {
  TWinControl::Notification(AComponent, Operation);
  // Pairs with FreeNotification in SetFocusControl so a freed focus control is never called.
  if (Operation == opRemove && AComponent == FFocusControl) FFocusControl = nullptr;
}

void TVzvSpinButton::SetFocusControl(TWinControl* Value) {
  FFocusControl = Value;
  if (Value) Value->FreeNotification(this);
}

void TVzvSpinButton::SetIsWinXP(bool Value) {
  FIsWinXP = Value;
  FUpButton->SetIsWinXP(Value);
  FDownButton->SetIsWinXP(Value);
}

void TVzvSpinButton::SetDirection(TSpinDirection Value) {
  if (FDirection == Value) return;
  FDirection = Value;
  // The widths match the minimums AdjustSize enforces for each direction.
  if (Value == spHorizontal) {
    RecreateWnd();
    FUpButton->SetDirection(bdRight);
    FDownButton->SetDirection(bdLeft);
    SetWidth(20);
  } else {
    FUpButton->SetDirection(bdUp);
    FDownButton->SetDirection(bdDown);
    SetWidth(15);
  }
}

void TVzvSpinButton::SetUpGlyph(TBitmap* Value) {
  // A null bitmap restores the default resource glyph.
  if (Value) FUpButton->SetGlyph(Value);
  else LoadDefaultGlyph(FUpButton, "VzvSpinUp");
}

void TVzvSpinButton::SetDownGlyph(TBitmap* Value) {
  if (Value) FDownButton->SetGlyph(Value);
  else LoadDefaultGlyph(FDownButton, "VzvSpinDown");
}

void TVzvSpinButton::SetFocusBtn(TZytTimerSpeedButton* Btn) {
  // Nothing happens unless the control is a tab stop and can take focus; the focus-rectangle flag
  // then moves to the new button, and is set only while this control has focus.
  if (!FTabStop || !CanFocus() || Btn == FFocusedButton) return;
  FFocusedButton->SetTimeBtnState(FFocusedButton->GetTimeBtnState() & ~tbFocusRect);
  FFocusedButton = Btn;
  if (Focused()) {
    FFocusedButton->SetTimeBtnState(FFocusedButton->GetTimeBtnState() | tbFocusRect);
    FFocusedButton->Invalidate();
  }
}

void TVzvSpinButton::BtnMouseDown(TZytTimerSpeedButton* Btn) {
  SetFocusBtn(Btn);
  // The focus control, the edit in TVzvSpinEdit, takes focus in preference to this control.
  if (FFocusControl && FFocusControl->GetTabStop() && FFocusControl->CanFocus() && !FFocusControl->Focused())
    FFocusControl->SetFocus();
  else if (FTabStop && CanFocus() && !Focused())
    SetFocus();
}

void TVzvSpinButton::BtnClick(TObject* Sender) {
  if (Sender == FUpButton && OnUpClick) OnUpClick(this);
  if (Sender == FDownButton && OnDownClick) OnDownClick(this);
}

// Space clicks the focused button; arrows first move the focus mark to their button and then click
// it. The base still sees the key.
void TVzvSpinButton::KeyDown(WORD& Key, TShiftState Shift) {
  switch (Key) {
    case VK_SPACE: FFocusedButton->Click(); break;
    case VK_UP:
      SetFocusBtn(FUpButton);
      FUpButton->Click();
      break;
    case VK_DOWN:
      SetFocusBtn(FDownButton);
      FDownButton->Click();
      break;
  }
  TWinControl::KeyDown(Key, Shift);
}

void TVzvSpinButton::Dispatch(TMessage& Message) {
  switch (Message.Msg) {
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK: {
      // The focus moves before the button takes the mouse: a later focus
      // change would cancel the capture the repeat needs.
      TPoint p(Message.XPos(), Message.YPos());
      // Only presses that land on one of the two buttons move focus; the message then reaches the
      // base handler after the switch.
      if (TControl* c = ControlAtPos(p, false))
        if (c == FUpButton || c == FDownButton) BtnMouseDown(static_cast<TZytTimerSpeedButton*>(c));
      break;
    }
    case WM_SIZE: {
      // The base runs first so FWidth and FHeight hold the new size before the minimum width is
      // checked.
      TWinControl::Dispatch(Message);
      int w = FWidth, h = FHeight;
      if (AdjustSize(w, h)) SetBounds(FLeft, FTop, w, h);
      Message.Result = 0;
      return;
    }
    case WM_SETFOCUS:
    case WM_KILLFOCUS: {
      TWinControl::Dispatch(Message);
      // The focus rectangle follows the window focus on whichever button is focused.
      TTimeBtnState s = FFocusedButton->GetTimeBtnState();
      FFocusedButton->SetTimeBtnState(Message.Msg == WM_SETFOCUS ? (s | tbFocusRect) : (s & ~tbFocusRect));
      FFocusedButton->Invalidate();
      return;
    }
    // Asks the dialog manager to pass arrow keys to KeyDown instead of using them to move between
    // controls.
    case WM_GETDLGCODE: Message.Result = DLGC_WANTARROWS; return;
  }
  TWinControl::Dispatch(Message);
}

// ---- TVzvSpinEdit -------------------------------------------------------------------------------

TVzvSpinEdit::TVzvSpinEdit(TComponent* AOwner) : TCustomMaskEdit(AOwner) {
  // The spin control is owned by the edit and names the edit as its focus control, so clicking a
  // button focuses the edit.
  FButton = new TVzvSpinButton(this);
  FButton->SetBounds(0, 0, 15, 17);
  FButton->SetVisible(true);
  FButton->SetParent(this);
  FButton->SetFocusControl(this);
  FButton->OnUpClick = [this](TObject* S) { UpClick(S); };
  FButton->OnDownClick = [this](TObject* S) { DownClick(S); };
  // Initial text "0"; GetDateValue treats that text as the current date and time.
  SetText("0");
  FControlStyle &= ~csSetCaption;
}

// Bounding happens in long long, then the result is clamped to int. With bounds 0 and 0, INT_MAX
// plus 1 stays 2147483648 and clamps to INT_MAX, so stepping sticks at the edge instead of
// wrapping.
int TVzvSpinEdit::CheckValue(long long Value) const {
  Value = Bounded<long long>(Value, FMinValue, FMaxValue);
  return static_cast<int>(std::clamp<long long>(Value, INT_MIN, INT_MAX));
}

double TVzvSpinEdit::CheckFloat(double Value) const { return Bounded(Value, FMinFloatValue, FMaxFloatValue); }

TDateTime TVzvSpinEdit::CheckDate(TDateTime Value) const {
  return Bounded<TDateTime>(Value, FMinDateValue, FMaxDateValue);
}

int TVzvSpinEdit::GetValue() {
  Integer v = 0;
  // Text that does not parse, such as an empty box, reads as FMinValue.
  return TryStrToInt(GetText(), v) ? v : FMinValue;
}

void TVzvSpinEdit::SetValue(int Value) {
  SetText(IntToStr(CheckValue(Value)));
  // With typing disabled the whole text is selected after every change.
  if (!FEditorEnabled) SelectAll();
}

double TVzvSpinEdit::GetFloatValue() {
  Extended v = 0;
  return TryStrToFloat(GetText(), v) ? static_cast<double>(v) : FMinFloatValue;
}

void TVzvSpinEdit::SetFloatValue(double Value) {
  Value = CheckFloat(Value);
  // A precision of 2 turns 2.5 into "2.50"; precision 0 uses the general format.
  SetText(FPrecision != 0 ? FloatToStrF(Value, ffFixed, 15, FPrecision) : FloatToStr(Value));
}

TDateTime TVzvSpinEdit::GetDateValue() {
  AnsiString t = GetText();
  // An empty box or the initial "0" yields the current date and time; other unparsable text yields
  // FMinDateValue.
  if (t.empty() || t == "0") return Now();
  TDateTime d = 0;
  return TryStrToDate(t, d) ? d : FMinDateValue;
}

void TVzvSpinEdit::SetDateValue(TDateTime Value) {
  // The value is stored even while loading so Loaded can write it as text then; the caret is kept
  // so StepDate keeps stepping the same field.
  FDateValue = Value;
  if (IsLoading()) return;
  int sel = GetSelStart();
  SetText(DateToStr(CheckDate(Value)));
  SetSelStart(sel);
}

TDateTime TVzvSpinEdit::GetTimeValue() {
  TDateTime t = 0;
  // Unparsable text reads as 0, midnight.
  return TryStrToTime(GetText(), t) ? t : 0;
}

void TVzvSpinEdit::SetTimeValue(TDateTime Value) {
  FTimeValue = Value;
  if (IsLoading()) return;
  int sel = GetSelStart();
  SetText(TimeToStr(Value));
  SetSelStart(sel);
}

void TVzvSpinEdit::SetSpinType(TVzvSpinType Value) {
  FSpinType = Value;
  switch (Value) {
    // Each case reads the text as the new type and writes it back in that type's format.
    case sptNormal: SetValue(GetValue()); break;
    case sptFloat: SetFloatValue(GetFloatValue()); break;
    case sptDate: SetDateValue(GetDateValue()); break;
    case sptTime: SetTimeValue(GetTimeValue()); break;
  }
}

void TVzvSpinEdit::SetPrecision(int Value) {
  FPrecision = Value;
  if (FSpinType == sptFloat) SetFloatValue(GetFloatValue());
}

void TVzvSpinEdit::SetDirection(TSpinDirection Value) {
  if (FDirection == Value) return;
  FDirection = Value;
  FButton->SetDirection(Value);
  // The width goes up one and back down so the resize handling runs and places the button again,
  // ending at the same width.
  SetWidth(GetWidth() + 1);
  SetWidth(GetWidth() - 1);
}

void TVzvSpinEdit::SetEditAlign(TEditAlign Value) {
  if (FEditAlign == Value) return;
  FEditAlign = Value;
  // Alignment is a window creation style set in CreateParams, so the window is rebuilt.
  RecreateWnd();
}

void TVzvSpinEdit::SetSpinFlat(bool Value) {
  FSpinFlat = Value;
  FButton->GetUpButton()->SetFlat(Value);
  FButton->GetDownButton()->SetFlat(Value);
}

void TVzvSpinEdit::SetSpinTransparent(bool Value) {
  FSpinTransparent = Value;
  FButton->GetUpButton()->SetTransparent(Value);
  FButton->GetDownButton()->SetTransparent(Value);
  SetWidth(GetWidth() + 1);
  SetWidth(GetWidth() - 1);
}

void TVzvSpinEdit::SetIsWinXP(bool Value) {
  FIsWinXP = Value;
  FButton->SetIsWinXP(Value);
}

// Button clicks always take the small step, never the page step.
void TVzvSpinEdit::UpClick(TObject*) { DoInc(false); }
void TVzvSpinEdit::DownClick(TObject*) { DoDec(false); }

void TVzvSpinEdit::DoInc(bool Page) {
  // A read-only edit only beeps.
  if (GetReadOnly()) {
    MessageBeep(0);
    return;
  }
  switch (FSpinType) {
    // The sum is formed in long long so INT_MAX plus the increment cannot overflow before
    // CheckValue.
    case sptNormal: SetValue(CheckValue(static_cast<long long>(GetValue()) + FIncrement)); break;
    // A page step in float mode is 1.0; the integer case ignores Page.
    case sptFloat: SetFloatValue(GetFloatValue() + (Page ? 1.0 : FIncrementFloat)); break;
    case sptDate: StepDate(1); break;
    case sptTime: StepTime(true); break;
  }
}

void TVzvSpinEdit::DoDec(bool Page) {
  if (GetReadOnly()) {
    MessageBeep(0);
    return;
  }
  switch (FSpinType) {
    case sptNormal: SetValue(CheckValue(static_cast<long long>(GetValue()) - FIncrement)); break;
    case sptFloat: SetFloatValue(GetFloatValue() - (Page ? 1.0 : FIncrementFloat)); break;
    case sptDate: StepDate(-1); break;
    case sptTime: StepTime(false); break;
  }
}

// Month-first is decided by which of 'M' and 'D' comes first in the upper-cased short date format.
void TVzvSpinEdit::StepDate(int Delta) {
  AnsiString fmt = UpperCase(ShortDateFormat);
  std::size_t m = fmt.find('M'), d = fmt.find('D');
  bool monthFirst = m != AnsiString::npos && (d == AnsiString::npos || m < d);
  WideString t = GetWideText();
  char16_t sep = static_cast<unsigned char>(DateSeparator);
  int p1 = PosFrom(t, sep);
  int p2 = p1 > 0 ? PosFrom(t, sep, static_cast<std::size_t>(p1)) : 0;
  int caret = GetSelStart();
  // For "05/12/2024", p1 is 3 and p2 is 6: caret 0 to 2 is the first field, 3 to 5 the second, 6
  // on the year. With no separator p1 and p2 are 0 and every caret steps the year.
  int part = caret < p1 ? 0 : caret < p2 ? 1 : 2;  // 0 first, 1 second, 2 year
  TDateTime v = GetDateValue();
  bool dayPart = part == 0 ? !monthFirst : part == 1 ? monthFirst : false;
  if (part == 2) {
    Word y = 0, mo = 0, dd = 0;
    DecodeDate(v, y, mo, dd);
    // 29 February into a year without it raises; the value stays.
    v = EncodeDate(static_cast<Word>(y + Delta), mo, dd) + (v - Int(v));
  } else if (dayPart) {
    v += Delta;
  } else {
    v = IncMonth(v, Delta);
  }
  SetDateValue(v);
}

// The field under the caret picks the unit: before the first separator an hour, before the second
// a minute, else a second. "10:30:00" with caret 4 steps a minute.
void TVzvSpinEdit::StepTime(bool Up) {
  WideString t = GetWideText();
  char16_t sep = static_cast<unsigned char>(TimeSeparator);
  int p1 = PosFrom(t, sep);
  int p2 = p1 > 0 ? PosFrom(t, sep, static_cast<std::size_t>(p1)) : 0;
  int caret = GetSelStart();
  double unit = caret < p1 ? 1.0 / 24 : caret < p2 ? 1.0 / 1440 : 1.0 / 86400;
  double v = GetTimeValue();
  if (Up) {
    v += unit;
  } else {
    // Down from midnight wraps to the end of the day.
    v = v + 1.0 - unit;
    if (v > 1.0) v -= 1.0;
  }
  SetTimeValue(v);
}

bool TVzvSpinEdit::IsValidChar(char16_t& Key) {
  // Backspace is allowed exactly when typing is enabled, before any other check.
  if (Key == 8) return FEditorEnabled;
  const char16_t ds = static_cast<unsigned char>(DecimalSeparator);
  const char16_t ts = static_cast<unsigned char>(ThousandSeparator);
  const char16_t tms = static_cast<unsigned char>(TimeSeparator);
  const char16_t dts = static_cast<unsigned char>(DateSeparator);
  bool digit = Key >= u'0' && Key <= u'9';
  // Enter (13) is rejected here while the other control characters pass.
  bool r = Key == ds || Key == ts || Key == tms || Key == dts || Key == u'-' || digit || (Key < 32 && Key != 13);
  auto numericKeeps = [&](char16_t Sep) {
    return (FSpinType == sptNormal || FSpinType == sptFloat) &&
           (Sep == ds || Sep == ts || Sep == u'-' || Sep == u'+');
  };
  if (Key == tms && FSpinType != sptTime && !numericKeeps(tms)) r = false;
  if (Key == dts && FSpinType != sptDate && !numericKeeps(dts)) r = false;
  WideString text = GetWideText();
  int selStart = GetSelStart();
  WideString sel = Utf8ToWide(GetSelText());
  if (Key == u'-') {
    // A second minus is refused; replacing a selection that holds the minus and starts at 0 is
    // allowed. A first minus must go at the start.
    if (text.find(u'-') != WideString::npos) {
      if (!(sel.find(u'-') != WideString::npos && selStart == 0)) r = false;
    } else if (selStart != 0) {
      r = false;
    }
  }
  // In integer mode only digits and minus pass, which also refuses separators and control
  // characters.
  if (FSpinType == sptNormal && Key != u'-' && !digit) r = false;
  if (FSpinType == sptFloat && Key != 27 && Key != 13 && Key != 8) {
    if (Key == ts) r = false;
    // A second decimal separator is refused unless the selection replaces the existing one.
    if (Key == ds && text.find(ds) != WideString::npos && sel.find(ds) == WideString::npos) r = false;
    int d = PosFrom(text, ds);
    // With precision 2 and text "3.14", d is 2 and the length 4 reaches d + 2, so typing after the
    // separator without a selection is refused.
    if (FPrecision > 0 && d > 0 && selStart >= d && sel.empty() &&
        static_cast<int>(text.size()) >= d + FPrecision)
      r = false;
  }
  if (FSpinType == sptTime && Key == tms && CountOf(text, tms) >= 2) r = false;
  // With typing disabled, printable keys are refused even if valid.
  if (!FEditorEnabled && r && (Key >= 32 || Key == u'.')) r = false;
  return r;
}

void TVzvSpinEdit::CreateParams(TCreateParams& Params) {
  TCustomMaskEdit::CreateParams(Params);
  // The multi-line style lets the Win32 edit honour the format rectangle set in SetEditRect; the
  // alignment styles exclude each other.
  Params.Style |= ES_MULTILINE | WS_CLIPCHILDREN;
  if (FEditAlign == eaRight) Params.Style = (Params.Style | ES_RIGHT) & ~ES_CENTER;
  if (FEditAlign == eaCenter) Params.Style = (Params.Style | ES_CENTER) & ~ES_RIGHT;
}

void TVzvSpinEdit::CreateWnd() {
  TCustomMaskEdit::CreateWnd();
  // The format rectangle needs the window, so it is set right after creation.
  SetEditRect();
}

void TVzvSpinEdit::SetEditRect() {
  int b = FBorderStyle == bsNone ? 1 : 0;
  // The text area stops two pixels short of the button; without a border it is inset one pixel.
  vzvlayout::SetFormatRect(this, b, b, GetClientWidth() - FButton->GetWidth() - b - 2, GetClientHeight() + 1);
}

int TVzvSpinEdit::GetMinHeight() {
  int h = vzvlayout::MinHeightBase(this) + 2;
  if (FBorderStyle == bsSingle) h += 4 * GetSystemMetrics(SM_CYBORDER);
  return h;
}

void TVzvSpinEdit::Resized(TMessage& Message) {
  TCustomMaskEdit::Dispatch(Message);
  int minH = GetMinHeight();
  // A too-short height is raised and layout is left to the resize that the new height brings.
  if (FHeight < minH) {
    SetHeight(minH);
    return;
  }
  vzvlayout::PlaceButton(this, FButton, FButton->GetWidth());
  SetEditRect();
}

void TVzvSpinEdit::SetBounds(int ALeft, int ATop, int AWidth, int AHeight) {
  TCustomMaskEdit::SetBounds(ALeft, ATop, AWidth, AHeight);
  // WM_SIZE raised a too small height; keep it raised after the outer call.
  if (HandleAllocated() && GetHeight() < GetMinHeight()) SetHeight(GetMinHeight());
}

void TVzvSpinEdit::KeyDown(WORD& Key, TShiftState Shift) {
  if (Key == VK_RETURN && FReturnIsTab) {
    Key = VK_TAB;
    // Enter is turned into Tab and a Tab key press is posted, so focus moves on.
    PostMessageA(Handle(), WM_KEYDOWN, VK_TAB, 0);
  }
  // Delete is swallowed when typing is disabled.
  if (Key == VK_DELETE && !FEditorEnabled) Key = 0;
  TCustomMaskEdit::KeyDown(Key, Shift);
}

void TVzvSpinEdit::KeyPress(char16_t& Key) {
  // Invalid keys become 0 with a beep, and 0 never reaches the base.
  if (!IsValidChar(Key)) {
    Key = 0;
    MessageBeep(0);
  }
  if (Key != 0) TCustomMaskEdit::KeyPress(Key);
}

void TVzvSpinEdit::Loaded() {
  TCustomMaskEdit::Loaded();
  // The pair is ours, not the form's: it finishes loading with us.
  if (FButton->HasState(csLoading)) FButton->Loaded();
  // Date and time values stored during loading are written as text now, then SetSpinType reformats
  // the text by type.
  if (FSpinType == sptDate) SetText(DateToStr(FDateValue));
  if (FSpinType == sptTime) SetText(TimeToStr(FTimeValue));
  SetSpinType(FSpinType);
}

void TVzvSpinEdit::Dispatch(TMessage& Message) {
  switch (Message.Msg) {
    case WM_KEYDOWN:
      switch (Message.WParam) {
        // Page keys step by a page and arrows by the increment; returning here keeps the edit from
        // also handling them.
        case VK_PRIOR: DoInc(true); Message.Result = 0; return;
        case VK_NEXT: DoDec(true); Message.Result = 0; return;
        case VK_UP: DoInc(false); Message.Result = 0; return;
        case VK_DOWN: DoDec(false); Message.Result = 0; return;
      }
      break;
    case WM_CHAR:
      // The keypad's decimal key (scan code bit 22) types the locale separator.
      if (FExcelStyleDecimalSeparator && Message.WParam == '.' && (Message.LParam & 0x400000))
        Message.WParam = static_cast<unsigned char>(DecimalSeparator);
      break;
    case WM_PASTE:
    case WM_CUT:
      // Paste and cut are dropped when typing is disabled or the edit is read-only.
      if (!FEditorEnabled || GetReadOnly()) return;
      break;
    case WM_SIZE: Resized(Message); return;
    case CM_ENTER:
      // Entering by a left click with typing enabled leaves the caret where it was clicked instead
      // of selecting all.
      if (GetAutoSelect() && (!vzvlayout::LeftButtonDownIn(this) || !FEditorEnabled)) SelectAll();
      break;
    case CM_EXIT: {
      // On leaving, an out-of-bounds value is written again through its setter, which bounds it:
      // with bounds 1 and 10, "15" becomes "10".
      TCustomMaskEdit::Dispatch(Message);
      switch (FSpinType) {
        case sptNormal: {
          int v = GetValue();
          if (CheckValue(v) != v) SetValue(v);
          break;
        }
        case sptFloat: {
          double v = GetFloatValue();
          if (CheckFloat(v) != v) SetFloatValue(v);
          break;
        }
        case sptDate: {
          TDateTime v = GetDateValue();
          if (CheckDate(v) != v) SetDateValue(v);
          break;
        }
        case sptTime: {
          // Times are compared with the date bounds as they stand (equal
          // bounds too) and only re-formatted, never clamped.
          TDateTime v = GetTimeValue();
          if (v < FMinDateValue || v > FMaxDateValue) SetTimeValue(v);
          break;
        }
      }
      return;
    }
  }
  TCustomMaskEdit::Dispatch(Message);
}
