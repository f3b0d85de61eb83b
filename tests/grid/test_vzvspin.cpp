// The spin edit: values read from and written to the text with clamping,
// stepping by kind (date and time parts by the caret), the character filter,
// and the button pair with its repeat.
#include <climits>
#include <cmath>
#include <string>
#include <utility>

#include "grid/vzvspin.h"
#include "platform/forms/clipbrd.h"
#include "platform/rtl/sysutils.h"
#include "platform/stdctrls/stdctrls.h"
#include "tests/platform/forms/test_controls_support.h"

namespace {

// The fixture shows one TZytMaskSpinEdit on the form and gives it the focus. Format settings are
// reset before and after each test, so a locale a test changes does not leak into the next. After
// the reset the tests expect ',' as the decimal separator and dates written like "29.02.2024".
class VzvSpinTest : public FrameworkTest {
protected:
  void SetUp() override {
    FrameworkTest::SetUp();
    ResetFormatSettings();
    Spin = new TZytMaskSpinEdit(Form);
    Spin->SetParent(Form);
    Spin->SetBounds(10, 10, 120, 24);
    ShowForm();
    Spin->SetFocus();
    PumpUntilIdle();
  }
  void TearDown() override {
    ResetFormatSettings();
    FrameworkTest::TearDown();
  }
  // Each input helper pumps messages until idle, so the next check sees the edit's reaction.
  void Key(WORD Vk, unsigned Shift = tsNone) {
    TestKeyPress(Vk, Shift);
    PumpUntilIdle();
  }
  void Type(const char* Text) {
    TestTypeText(Text);
    PumpUntilIdle();
  }
  // The screen point lies 3 pixels inside the top or the bottom of the pair, which hits the up or
  // the down button in the vertical layout.
  POINT ButtonPoint(bool Up) {
    TVzvSpinButton* b = Spin->GetButton();
    return ClientPointToScreen(b->Handle(), b->GetWidth() / 2, Up ? 3 : b->GetHeight() - 3);
  }
  TZytMaskSpinEdit* Spin = nullptr;
};

TEST_F(VzvSpinTest, ConstructionDefaults) {
  EXPECT_EQ(Spin->GetText(), "0");
  EXPECT_EQ(Spin->GetMaxValue(), 100);
  EXPECT_DOUBLE_EQ(Spin->GetIncrementFloat(), 0.1);
  EXPECT_EQ(Spin->GetButton()->GetWidth(), 15);
  EXPECT_EQ(Spin->GetButton()->GetFocusControl(), Spin);
  TBitmap* up = Spin->GetButton()->GetUpGlyph();
  EXPECT_EQ(up->GetWidth(), 9);
  EXPECT_EQ(up->GetHeight(), 6);
  auto* named = new TZytMaskSpinEdit(Form);
  named->SetName("SpinNamed");
  EXPECT_EQ(named->GetText(), "0") << "the component name never becomes the text";
}

TEST_F(VzvSpinTest, ValuesAreClampedExceptWhenTheBoundsAreEqual) {
  Spin->SetValue(150);
  EXPECT_EQ(Spin->GetText(), "100");
  Spin->SetValue(-5);
  EXPECT_EQ(Spin->GetText(), "0");
  // With MinValue and MaxValue both 0 the bounds are equal, so no clamping takes place.
  Spin->SetMaxValue(0);
  Spin->SetValue(-5);
  EXPECT_EQ(Spin->GetText(), "-5") << "min = max: no clamping";
  Spin->SetMinValue(7);
  Spin->SetMaxValue(7);
  Spin->SetValue(1000);
  EXPECT_EQ(Spin->GetText(), "1000");

  // Inverted bounds: below the minimum wins over above the maximum.
  Spin->SetMinValue(10);
  // With MinValue 10 above MaxValue 5, both 3 and 7 are below 10 and become 10. 12 is only above
  // 5, so it becomes 5.
  Spin->SetMaxValue(5);
  const std::pair<int, const char*> inverted[] = {{3, "10"}, {7, "10"}, {12, "5"}};
  for (auto [in, out] : inverted) {
    Spin->SetValue(in);
    EXPECT_EQ(Spin->GetText(), out) << in;
  }

  Spin->SetMinValue(3);
  Spin->SetMaxValue(9);
  Spin->SetText("abc");
  EXPECT_EQ(Spin->GetValue(), 3) << "unreadable text gives MinValue";
  // With MinValue 3 and the float minimum 0.5, the unreadable "abc" gives each kind its own
  // minimum: 3 for the value, 0.5 for the float and 0 for the time.
  Spin->SetMinFloatValue(0.5);
  EXPECT_DOUBLE_EQ(Spin->GetFloatValue(), 0.5);
  EXPECT_DOUBLE_EQ(Spin->GetTimeValue(), 0.0);
  Spin->SetMinDateValue(EncodeDate(2020, 1, 1));
  EXPECT_DOUBLE_EQ(Spin->GetDateValue(), EncodeDate(2020, 1, 1));
  Spin->SetText("0");
  EXPECT_DOUBLE_EQ(std::floor(Spin->GetDateValue()), Date()) << "\"0\" reads as now";

  Spin->SetSpinType(sptFloat);
  Spin->SetPrecision(2);
  Spin->SetFloatValue(1.5);
  // Precision 2 writes two decimals with ','. The value 500 is clamped to MaxValue 100, and
  // precision 0 then writes it again as "100".
  EXPECT_EQ(Spin->GetText(), "1,50");
  Spin->SetFloatValue(500);
  EXPECT_EQ(Spin->GetText(), "100,00");
  Spin->SetPrecision(0);
  EXPECT_EQ(Spin->GetText(), "100");
}

TEST_F(VzvSpinTest, StepsByKindAndCaretPart) {
  // Integers and floats.
  Spin->SetValue(99);
  Key(VK_UP);
  Key(VK_UP);
  EXPECT_EQ(Spin->GetText(), "100") << "Up at MaxValue stays";
  Spin->SetSpinType(sptFloat);
  Spin->SetFloatValue(2);
  // PgUp adds 1.0 to 2, giving "3", and Down then subtracts the 0.1 increment, giving "2,9".
  Key(VK_PRIOR);
  EXPECT_EQ(Spin->GetText(), "3") << "a page step is 1.0";
  Key(VK_DOWN);
  EXPECT_EQ(Spin->GetText(), "2,9");

  struct DateCase {
    const char* Name;
    const char* Format;
    char Sep;
    TDateTime Start;
    int Caret;
    bool Up;
    TDateTime Expected;
  };
  // The caret picks the date part to step. In "31.01.2023", caret 4 is in the month: Jan 31 plus a
  // month gives Feb 28, since the day is cut to the month's end. Caret 0 steps the day and rolls
  // over to Feb 1, and caret 8 steps the year.
  const DateCase dates[] = {
      {"day-first, month part", "dd.mm.yyyy", '.', EncodeDate(2023, 1, 31), 4, true, EncodeDate(2023, 2, 28)},
      {"day-first, day part", "dd.mm.yyyy", '.', EncodeDate(2023, 1, 31), 0, true, EncodeDate(2023, 2, 1)},
      {"day-first, year part", "dd.mm.yyyy", '.', EncodeDate(2023, 1, 31), 8, false, EncodeDate(2022, 1, 31)},
      {"month-first, month part", "mm/dd/yyyy", '/', EncodeDate(2023, 1, 31), 0, true, EncodeDate(2023, 2, 28)},
      {"month-first, day part", "mm/dd/yyyy", '/', EncodeDate(2023, 1, 31), 4, false, EncodeDate(2023, 1, 30)},
  };
  for (const DateCase& c : dates) {
    SCOPED_TRACE(c.Name);
    ShortDateFormat = c.Format;
    DateSeparator = c.Sep;
    Spin->SetSpinType(sptDate);
    Spin->SetDateValue(c.Start);
    Spin->SetSelStart(c.Caret);
    Key(c.Up ? VK_UP : VK_DOWN);
    EXPECT_DOUBLE_EQ(Spin->GetDateValue(), c.Expected);
    EXPECT_EQ(Spin->GetSelStart(), c.Caret) << "the caret stays in its part";
  }
  // The date format is reset so the time cases below use the default separators.
  ResetFormatSettings();

  struct TimeCase {
    int Caret;
    bool Up;
    const char* Start;
    const char* Expected;
  };
  // Time parts wrap around the day. Stepping down from 0:00:00 at caret 6 (seconds), 3 (minutes)
  // or 0 (hours) gives 23:59:59, 23:59:00 or 23:00:00, and stepping up from 23:59:59 gives
  // 0:00:00. Hours are written without a leading zero.
  const TimeCase times[] = {
      {6, false, "0:00:00", "23:59:59"}, {3, false, "0:00:00", "23:59:00"}, {0, false, "0:00:00", "23:00:00"},
      {0, true, "22:10:00", "23:10:00"}, {6, true, "23:59:59", "0:00:00"},
  };
  Spin->SetSpinType(sptTime);
  for (const TimeCase& c : times) {
    SCOPED_TRACE(c.Start + std::string(" caret ") + std::to_string(c.Caret));
    Spin->SetText(c.Start);
    Spin->SetSelStart(c.Caret);
    Key(c.Up ? VK_UP : VK_DOWN);
    EXPECT_EQ(Spin->GetText(), c.Expected);
  }
}

// Without bounds (minimum = maximum) a step stops at the ends of the integer
// range instead of wrapping round to the other sign.
TEST_F(VzvSpinTest, IntegerStepsStopAtTheEndsOfTheRange) {
  struct Case {
    int Start, Increment;
    bool Up;
    int Expected;
  };
  // Overflow stops at the end of the range: INT_MAX-3 plus 10 stays at INT_MAX. Stepping -1 down
  // by INT_MIN gives -1 - (-2147483648) = 2147483647, which is exactly INT_MAX.
  const Case cases[] = {
      {INT_MAX - 3, 10, true, INT_MAX},
      {INT_MIN + 3, 10, false, INT_MIN},
      {INT_MIN + 3, -10, true, INT_MIN},
      {-1, INT_MIN, false, INT_MAX},
      {INT_MAX, 1, true, INT_MAX},
  };
  // Equal bounds of 0 switch clamping off, so only the range of int limits a step.
  Spin->SetMinValue(0);
  Spin->SetMaxValue(0);
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.Start) + (c.Up ? " up " : " down ") + std::to_string(c.Increment));
    Spin->SetIncrement(c.Increment);
    Spin->SetValue(c.Start);
    Key(c.Up ? VK_UP : VK_DOWN);
    EXPECT_EQ(Spin->GetText(), std::to_string(c.Expected));
  }
}

// 29 Feb 2024 plus one year has no valid date. DoInc then throws EConvertError, and the text keeps
// the old date.
TEST_F(VzvSpinTest, AYearStepFromTheLeapDayFailsAndKeepsTheValue) {
  Spin->SetSpinType(sptDate);
  Spin->SetDateValue(EncodeDate(2024, 2, 29));
  Spin->SetSelStart(8);
  EXPECT_THROW(Spin->DoInc(false), EConvertError);
  EXPECT_EQ(Spin->GetText(), "29.02.2024");
  AnsiString reported;
  // A key goes through the message path, so the same failure reaches Application->OnException
  // rather than the test.
  Application->OnException = [&](TObject*, Exception* E) { reported = E->Message; };
  Spin->SetSelStart(8);
  Key(VK_UP);
  EXPECT_FALSE(reported.empty()) << "the key's failure reaches the application handler";
  EXPECT_EQ(Spin->GetText(), "29.02.2024");
}

TEST_F(VzvSpinTest, TypedCharactersAreFilteredByKind) {
  struct Case {
    const char* Name;
    TVzvSpinType Type;
    int Precision;
    const char* Start;
    int Caret;
    const char* Typed;
    const char* Expected;
    int Beeps;
  };
  // Precision limits the decimals: with two places, a third digit after the ',' beeps and is
  // dropped, but a digit before the separator is always taken. A minus is taken only at position 0
  // and only once, and '+', a space or a second separator is refused with a beep.
  const Case cases[] = {
      {"third decimal refused", sptFloat, 2, "1,23", 4, "4", "1,23", 1},
      {"decimal digit before the limit", sptFloat, 2, "1,2", 3, "3", "1,23", 0},
      {"digit before the separator", sptFloat, 2, "1,23", 1, "5", "15,23", 0},
      {"second separator", sptFloat, 0, "1,2", 3, ",", "1,2", 1},
      {"thousand separator in a float", sptFloat, 0, "1", 1, " ", "1", 1},
      {"minus at 0", sptNormal, 0, "5", 0, "-", "-5", 0},
      {"minus inside", sptNormal, 0, "5", 1, "-", "5", 1},
      {"second minus", sptNormal, 0, "-5", 0, "-", "-5", 1},
      {"plus refused", sptFloat, 0, "5", 0, "+", "5", 1},
      {"separator in an integer", sptNormal, 0, "5", 1, ",", "5", 1},
      {"letters", sptNormal, 0, "5", 1, "a", "5", 1},
      {"time separator in a date", sptDate, 0, "", 0, ":", "", 1},
      {"third time separator", sptTime, 0, "1:02:03", 7, ":", "1:02:03", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    Spin->SetMinValue(-100);
    Spin->SetMinFloatValue(-100);
    Spin->SetSpinType(c.Type);
    Spin->SetPrecision(c.Precision);
    Spin->SetText(c.Start);
    Spin->SetSelStart(c.Caret);
    // The beep count is reset here, so each case counts only its own beeps.
    TestResetBeeps();
    Type(c.Typed);
    EXPECT_EQ(Spin->GetText(), c.Expected);
    EXPECT_EQ(TestBeepCount(), c.Beeps);
  }
}

// The rules that look at the selection, and separators that the locale
// shares between kinds.
TEST_F(VzvSpinTest, CharacterRulesOfSelectionsAndSharedSeparators) {
  struct Case {
    const char* Name;
    TVzvSpinType Type;
    char TimeSep, DateSep;
    const char* Text;
    int SelStart, SelLength;
    char16_t Key;
    bool Valid;
  };
  // A minus or separator may replace a selected one, or go in when the selection starts at 0. A
  // time separator that equals ',' passes in a float but not in a date, and a date separator of
  // '-' passes in a float but not in a time. Esc passes in a float, but Enter does not.
  const Case cases[] = {
      {"minus over the selected minus", sptNormal, ':', '.', "-5", 0, 1, u'-', true},
      {"minus over the digit after it", sptNormal, ':', '.', "-5", 1, 1, u'-', false},
      {"minus over a selection from 0", sptNormal, ':', '.', "5", 0, 1, u'-', true},
      {"separator over the selected one", sptFloat, ':', '.', "1,5", 1, 1, u',', true},
      {"separator beside the one there", sptFloat, ':', '.', "1,5", 1, 0, u',', false},
      {"time separator that is the decimal one", sptFloat, ',', '.', "1", 1, 0, u',', true},
      {"the same in a date", sptDate, ',', '.', "", 0, 0, u',', false},
      {"date separator that is the minus", sptFloat, ':', '-', "", 0, 0, u'-', true},
      {"the same in a time", sptTime, ':', '-', "", 0, 0, u'-', false},
      {"Esc in a float", sptFloat, ':', '.', "1", 1, 0, 27, true},
      {"Enter in a float", sptFloat, ':', '.', "1", 1, 0, 13, false},
  };
  Spin->SetMinValue(-100);
  Spin->SetMinFloatValue(-100);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    TimeSeparator = c.TimeSep;
    DateSeparator = c.DateSep;
    Spin->SetSpinType(c.Type);
    Spin->SetText(c.Text);
    Spin->SetSelStart(c.SelStart);
    Spin->SetSelLength(c.SelLength);
    // IsValidChar takes the key by reference, so a local copy is passed.
    char16_t Key = c.Key;
    EXPECT_EQ(Spin->IsValidChar(Key), c.Valid);
  }
  // A disabled editor still lets control characters through, never ".".
  ResetFormatSettings();
  // A disabled editor still lets Esc through but refuses '.', even though '.' is the date
  // separator after the reset.
  Spin->SetEditorEnabled(false);
  Spin->SetSpinType(sptDate);
  char16_t Esc = 27, Dot = u'.';
  EXPECT_TRUE(Spin->IsValidChar(Esc));
  EXPECT_FALSE(Spin->IsValidChar(Dot));
}

TEST_F(VzvSpinTest, ControlKeysAndADisabledEditor) {
  Spin->SetText("12");
  Spin->SetSelStart(2);
  TestResetBeeps();
  // Ctrl+C is refused with a beep in an integer spin, but Backspace deletes as usual.
  Key('C', tsCtrl);
  EXPECT_EQ(TestBeepCount(), 1) << "Ctrl+C is refused in an integer spin";
  Key(VK_BACK);
  EXPECT_EQ(Spin->GetText(), "1");

  Spin->SetEditorEnabled(false);
  Spin->SetSelStart(1);
  TestResetBeeps();
  // With the editor disabled, typing and Backspace each beep once and change nothing. Paste and
  // cut also leave "1" in place, but Up still steps the value.
  Type("7");
  Key(VK_BACK);
  EXPECT_EQ(Spin->GetText(), "1");
  EXPECT_EQ(TestBeepCount(), 2);
  Clipboard()->SetAsText("55");
  Spin->PasteFromClipboard();
  Spin->SelectAll();
  Spin->CutToClipboard();
  EXPECT_EQ(Spin->GetText(), "1");
  Key(VK_UP);
  EXPECT_EQ(Spin->GetText(), "2") << "stepping still works";
  EXPECT_EQ(Spin->GetSelLength(), 1) << "the stepped text is selected";
}

TEST_F(VzvSpinTest, TheKeypadDecimalKeyTypesTheLocaleSeparatorOnlyWhenAsked) {
  Spin->SetSpinType(sptFloat);
  Spin->SetText("1");
  Spin->SetSelStart(1);
  // With ExcelStyleDecimalSeparator off, a '.' from the keypad is refused, since the separator
  // here is ','. Once the option is on, the same key types ','.
  TestKeyPress(VK_OEM_PERIOD, tsNone, true);
  PumpUntilIdle();
  EXPECT_EQ(Spin->GetText(), "1") << "'.' is not the separator here";
  Spin->SetExcelStyleDecimalSeparator(true);
  TestKeyPress(VK_OEM_PERIOD, tsNone, true);
  PumpUntilIdle();
  EXPECT_EQ(Spin->GetText(), "1,");
  Spin->SetText("1");
  Spin->SetSelStart(1);
  TestKeyPress(VK_OEM_PERIOD);
  PumpUntilIdle();
  EXPECT_EQ(Spin->GetText(), "1") << "the main keyboard's '.' stays '.'";
}

TEST_F(VzvSpinTest, LeavingPutsTheValueBackInItsBounds) {
  auto* other = new TEdit(Form);
  other->SetParent(Form);
  other->SetBounds(10, 60, 100, 21);
  // Moving the focus away clamps the value: 250 becomes MaxValue 100. Later, the float -3,5
  // becomes the float minimum 0.
  Spin->SetText("250");
  other->SetFocus();
  PumpUntilIdle();
  EXPECT_EQ(Spin->GetText(), "100");
  Spin->SetSpinType(sptFloat);
  Spin->SetFocus();
  Spin->SetText("-3,5");
  other->SetFocus();
  PumpUntilIdle();
  EXPECT_EQ(Spin->GetText(), "0");

  // A time outside the date bounds (equal bounds included) is written again,
  // re-formatted and never clamped; one inside them keeps its text.
  Spin->SetSpinType(sptTime);
  // 1:02:03 is 3723 seconds, about 0.043 of a day. Outside bounds of 0.5 to 0.9, or equal bounds
  // of 0 and 0, the time is written again as "1:02:03" but not clamped. Inside bounds of 0 to 0.5,
  // the typed "1:2:3" stays as it is.
  struct {
    double Min, Max;
    const char* Left;
  } times[] = {{0, 0, "1:02:03"}, {0.5, 0.9, "1:02:03"}, {0, 0.5, "1:2:3"}};
  for (const auto& t : times) {
    SCOPED_TRACE(t.Max);
    Spin->SetMinDateValue(t.Min);
    Spin->SetMaxDateValue(t.Max);
    Spin->SetFocus();
    Spin->SetText("1:2:3");
    other->SetFocus();
    PumpUntilIdle();
    EXPECT_EQ(Spin->GetText(), t.Left);
  }
}

TEST_F(VzvSpinTest, AHeldButtonStepsAfter400ThenEvery100AndOnceMoreOnRelease) {
  Spin->SetMaxValue(1000);
  // The first step comes 400 ms after the press, and then one comes every 100 ms: 1 at 400 ms and
  // 4 after 300 ms more. Releasing over the button adds one more step, giving 5, and then the
  // timer stays off.
  TestMouseDown(ButtonPoint(true));
  PumpUntilIdle();
  EXPECT_EQ(Spin->GetValue(), 0) << "a press alone does not step";
  EXPECT_TRUE(Spin->Focused());
  AdvanceTestClock(399);
  EXPECT_EQ(Spin->GetValue(), 0);
  AdvanceTestClock(1);
  EXPECT_EQ(Spin->GetValue(), 1);
  AdvanceTestClock(300);
  EXPECT_EQ(Spin->GetValue(), 4);
  TestMouseUp(ButtonPoint(true));
  PumpUntilIdle();
  EXPECT_EQ(Spin->GetValue(), 5) << "the release over the button clicks once more";
  AdvanceTestClock(1000);
  EXPECT_EQ(Spin->GetValue(), 5);

  // A click on the lower part of the pair steps down once.
  TestClick(ButtonPoint(false));
  PumpUntilIdle();
  EXPECT_EQ(Spin->GetValue(), 4);
}

// A press whose mouse is taken away without a release (another window
// captures it) ends the repeat: the timer stops at its next tick.
TEST_F(VzvSpinTest, TheRepeatStopsWhenThePressLosesTheMouse) {
  Spin->SetMaxValue(1000);
  TestMouseDown(ButtonPoint(true));
  PumpUntilIdle();
  // 500 ms give two steps, at 400 and 500. Once capture is lost, the tick at 600 stops the timer
  // without stepping.
  AdvanceTestClock(500);
  EXPECT_EQ(Spin->GetValue(), 2);
  ReleaseCapture();
  PumpUntilIdle();
  AdvanceTestClock(100);
  EXPECT_EQ(Spin->GetValue(), 2);
  EXPECT_FALSE(Spin->GetButton()->GetUpButton()->GetRepeatTimer()->GetEnabled());
}

// A press on a button takes the focus first: to the edit when another
// control has it, or, for a pair that is a tab stop itself, to the pair with
// the pressed button as its focused one.
TEST_F(VzvSpinTest, APressedButtonTakesTheFocus) {
  auto* other = new TEdit(Form);
  other->SetParent(Form);
  other->SetBounds(10, 60, 80, 24);
  auto* pair = new TVzvSpinButton(Form);
  pair->SetParent(Form);
  pair->SetBounds(200, 10, 15, 25);
  pair->SetTabStop(true);
  PumpUntilIdle();
  other->SetFocus();
  PumpUntilIdle();
  // A click on the spin's button takes the focus from the other edit to the spin and steps it to
  // 1.
  TestClick(ButtonPoint(true));
  PumpUntilIdle();
  EXPECT_EQ(Spin->GetText(), "1");
  EXPECT_TRUE(Spin->Focused());

  // A new pair has its up button as the focused one. A click on its lower part focuses the pair
  // and makes the down button the focused one.
  ASSERT_EQ(pair->GetFocusedButton(), pair->GetUpButton());
  TestClick(ClientPointToScreen(pair->Handle(), 7, pair->GetHeight() - 3));
  PumpUntilIdle();
  EXPECT_TRUE(pair->Focused());
  EXPECT_EQ(pair->GetFocusedButton(), pair->GetDownButton());
}

// The pair wants the arrows: Space clicks the focused button, Up and Down
// click theirs and make it the focused one.
TEST_F(VzvSpinTest, ThePairsKeysClickItsButtons) {
  auto* pair = new TVzvSpinButton(Form);
  pair->SetParent(Form);
  pair->SetBounds(200, 10, 15, 25);
  pair->SetTabStop(true);
  std::string clicks;
  pair->OnUpClick = [&](TObject*) { clicks += 'u'; };
  pair->OnDownClick = [&](TObject*) { clicks += 'd'; };
  pair->SetFocus();
  PumpUntilIdle();
  // The dialog code is exactly DLGC_WANTARROWS, so the pair claims the arrow keys and nothing
  // more.
  EXPECT_EQ(SendMessageA(pair->Handle(), WM_GETDLGCODE, 0, 0), DLGC_WANTARROWS);
  // Space clicks up, the initial focused button. Down clicks down and makes it focused, Space then
  // clicks down, and Up clicks up, which gives "uddu".
  for (WORD k : {VK_SPACE, VK_DOWN, VK_SPACE, VK_UP}) Key(k);
  EXPECT_EQ(clicks, "uddu");
  EXPECT_EQ(pair->GetFocusedButton(), pair->GetUpButton());
}

// The buttons reach the steps through the virtual clicks, so a subclass's
// override is what they call.
TEST_F(VzvSpinTest, TheButtonsCallAnOverriddenClick) {
  // TCounting counts each DownClick before calling the base step, so the counter shows whether the
  // button went through the override.
  struct TCounting : TVzvSpinEdit {
    using TVzvSpinEdit::TVzvSpinEdit;
    void DownClick(TObject* Sender) override {
      ++Downs;
      TVzvSpinEdit::DownClick(Sender);
    }
    int Downs = 0;
  };
  auto* s = new TCounting(Form);
  s->SetParent(Form);
  s->SetBounds(10, 100, 120, 24);
  s->SetValue(5);
  PumpUntilIdle();
  TVzvSpinButton* b = s->GetButton();
  TestClick(ClientPointToScreen(b->Handle(), b->GetWidth() / 2, b->GetHeight() - 3));
  PumpUntilIdle();
  EXPECT_EQ(s->Downs, 1);
  EXPECT_EQ(s->GetValue(), 4);
}

TEST_F(VzvSpinTest, HorizontalButtonsSitSideBySide) {
  // In the horizontal layout the pair is 20 wide, with down at the left and up starting one pixel
  // past the middle. Back in the vertical layout it is 15 wide, and down starts one pixel above
  // the bottom of up, so the two overlap by a pixel.
  Spin->SetDirection(spHorizontal);
  TVzvSpinButton* b = Spin->GetButton();
  EXPECT_EQ(b->GetWidth(), 20);
  EXPECT_EQ(b->GetUpButton()->GetDirection(), bdRight);
  EXPECT_EQ(b->GetDownButton()->GetLeft(), 0);
  EXPECT_EQ(b->GetUpButton()->GetLeft(), b->GetWidth() / 2 + 1);
  Spin->SetDirection(spVertical);
  EXPECT_EQ(b->GetWidth(), 15);
  EXPECT_EQ(b->GetDownButton()->GetTop(), b->GetUpButton()->GetHeight() - 1);
  b->SetUpGlyph(nullptr);
  EXPECT_EQ(b->GetUpGlyph()->GetWidth(), 9) << "nil brings the default glyph back";
}

}  // namespace

namespace {
TEST_F(VzvSpinTest, TheHeightNeverGoesBelowTheMinimum) {
  Spin->SetAutoSize(false);
  // A height of 4 is raised to GetMinHeight even with AutoSize off.
  Spin->SetHeight(4);
  PumpUntilIdle();
  EXPECT_EQ(Spin->GetHeight(), Spin->GetMinHeight());
  // The button's left edge is the edit's width less the button's 15 pixels and 5 more.
  EXPECT_EQ(Spin->GetButton()->GetLeft(), Spin->GetWidth() - 15 - 5);
}
}  // namespace
