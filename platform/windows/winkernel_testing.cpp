// Test seams: input helpers that go through the real input path, the test
// clock, pumping, and recorded message boxes and file dialogs.
#include "platform/windows/winkernel_testing.h"
#include "platform/windows/winime.h"

#include "platform/rtl/codepages.h"
#include "platform/rtl/syncobjs.h"
#include "platform/windows/winhostframe.h"
#include "platform/windows/winkernel_internal.h"

namespace {

// Allocated once with new and never deleted, so the list stays usable at any point of a run.
// AddKernelResetNotice appends to it, and TestResetKernel calls each entry in the order it was
// added.
std::vector<TKernelResetNotice>& ResetNotices() {
  static auto* notices = new std::vector<TKernelResetNotice>;
  return *notices;
}

// The test clock's current tick. The override installed by UseTestClock returns it, and only
// UseTestClock and AdvanceTestClock change it.
UInt64 TestNow = 0;

// Scripts and records shared by the two hooks. Answers are taken from the front, one per message
// box or file dialog, while every call is appended to the matching record for later assertions.
std::deque<int> BoxAnswers;
std::vector<TRecordedMessageBox> Boxes;
std::deque<std::vector<AnsiString>> FileAnswers;
std::vector<TFileDialogRequest> FileRequests;

// Called by each scripting function and by TestResetKernel, so recording is on after a reset even
// when no script was given. The lambdas read the globals when they are called, so installing them
// again keeps the current scripts and records.
void InstallRecorders() {
  SetMessageBoxHook([](HWND owner, const AnsiString& text, const AnsiString& caption, UINT type) {
    // With no scripted answer left, the box type's default button answers. For example, a script
    // of {IDNO} answers the first box with IDNO and every later box with its default.
    int answer = DefaultMessageBoxButton(type);
    if (!BoxAnswers.empty()) {
      answer = BoxAnswers.front();
      BoxAnswers.pop_front();
    }
    Boxes.push_back(TRecordedMessageBox{owner, text, caption, type, answer});
    return answer;
  });
  SetFileDialogHook([](TFileDialogRequest& r) {
    // The request is recorded before any answer is written into it, so the record holds the dialog
    // as it was asked. An empty script and an empty scripted list both report cancel; a non-empty
    // list fills r.Files.
    FileRequests.push_back(r);
    if (FileAnswers.empty()) return false;
    r.Files = FileAnswers.front();
    FileAnswers.pop_front();
    return !r.Files.empty();
  });
}

// Injects one key event for each flag set in shift, always in the order Shift, Ctrl, Alt, for both
// press and release. For example, tsShift|tsAlt gives VK_SHIFT then VK_MENU. It injects only and
// does not pump.
void Modifiers(unsigned shift, bool down) {
  const std::pair<unsigned, WORD> mods[] = {{tsShift, VK_SHIFT}, {tsCtrl, VK_CONTROL}, {tsAlt, VK_MENU}};
  for (auto [flag, vk] : mods) {
    if (!(shift & flag)) continue;
    TKeyInput k;
    k.Vk = vk;
    k.Down = down;
    InjectKey(k);
  }
}

// Builds and injects one mouse event at a screen point. Callers pass a delta only for the wheel,
// as a multiple of WHEEL_DELTA.
void Mouse(TMouseAction action, POINT pt, TMouseButton button, int delta = 0) {
  TMouseInput m;
  m.Action = action;
  m.Button = button;
  m.Screen = pt;
  m.WheelDelta = delta;
  InjectMouse(m);
}

// Turns a virtual key into a key event with its scan code. With keypad set, '7' becomes
// VK_NUMPAD7, period or comma becomes VK_DECIMAL, and Return or Divide are marked extended. The
// extended flag from the scan lookup is ORed in, so neither source can clear the other.
TKeyInput KeyOf(WORD vk, bool keypad, bool down) {
  TKeyInput k;
  k.Vk = vk;
  k.Down = down;
  if (keypad) {
    if (vk >= '0' && vk <= '9') k.Vk = static_cast<WORD>(VK_NUMPAD0 + (vk - '0'));
    if (vk == VK_OEM_PERIOD || vk == VK_OEM_COMMA) k.Vk = VK_DECIMAL;
    if (vk == VK_RETURN || vk == VK_DIVIDE) k.Extended = true;
  }
  bool ext = false;
  k.Scan = ScanCodeOfVk(k.Vk, &ext);
  k.Extended = k.Extended || ext;
  return k;
}

}  // namespace

// Counts each message handled and stops at the first call that finds nothing, or at limit. A
// return equal to limit means the queue may still not be idle.
int PumpUntilIdle(int limit) {
  int n = 0;
  while (n < limit && KernelProcessMessage()) ++n;
  return n;
}

// The value is set before the override is installed, so the first read already returns start.
void UseTestClock(UInt64 start) {
  TestNow = start;
  SetTickCountOverride([] { return TestNow; });
}

// Steps time through each timer due time inside the span and pumps at each one. For example, from
// 1000 with a 100 ms timer due at 1100, advancing 250 pumps at 1100, then at 1200 (rearmed when it
// fired), then sets 1250 and pumps once more. A due time not later than now ends the loop, so a
// timer that stayed due cannot hold it forever.
void AdvanceTestClock(DWORD ms) {
  UInt64 target = TestNow + ms;
  PumpUntilIdle();
  for (;;) {
    UInt64 due = 0;
    if (!wk::NextTimerDueAt(due) || due > target || due <= TestNow) break;
    TestNow = due;
    PumpUntilIdle();
  }
  TestNow = target;
  PumpUntilIdle();
}

// Passing nullptr drops the override; TestNow keeps its value.
void UseSystemClock() { SetTickCountOverride(nullptr); }

POINT ClientPointToScreen(HWND wnd, int x, int y) {
  POINT p{x, y};
  ClientToScreen(wnd, &p);
  return p;
}

// Runs one piece of input with the modifier keys held, then pumps.
template <class F>
void WithModifiers(unsigned shift, F input) {
  Modifiers(shift, true);
  input();
  // Modifiers are released before the pump, so the input and the releases are all handled in one
  // pump.
  Modifiers(shift, false);
  PumpUntilIdle();
}

void TestMouseMove(POINT pt, unsigned shift) {
  WithModifiers(shift, [&] { Mouse(TMouseAction::Move, pt, TMouseButton::Left); });
}

void TestMouseDown(POINT pt, TMouseButton b, unsigned shift) {
  WithModifiers(shift, [&] {
    // The move comes first, so the target sees the pointer at pt before the button changes.
    Mouse(TMouseAction::Move, pt, b);
    Mouse(TMouseAction::Down, pt, b);
  });
}

void TestMouseUp(POINT pt, TMouseButton b, unsigned shift) {
  WithModifiers(shift, [&] {
    Mouse(TMouseAction::Move, pt, b);
    Mouse(TMouseAction::Up, pt, b);
  });
}

void TestClick(POINT pt, TMouseButton b, unsigned shift) {
  WithModifiers(shift, [&] {
    Mouse(TMouseAction::Move, pt, b);
    Mouse(TMouseAction::Down, pt, b);
    Mouse(TMouseAction::Up, pt, b);
  });
}

void TestDoubleClick(POINT pt, TMouseButton b, unsigned shift) {
  WithModifiers(shift, [&] {
    Mouse(TMouseAction::Move, pt, b);
    // Two down/up pairs at one point with nothing pumped between them.
    for (int i = 0; i < 2; ++i) {
      Mouse(TMouseAction::Down, pt, b);
      Mouse(TMouseAction::Up, pt, b);
    }
  });
}

void TestWheel(POINT pt, int notches, unsigned shift) {
  WithModifiers(shift, [&] {
    Mouse(TMouseAction::Move, pt, TMouseButton::Left);
    // One notch is WHEEL_DELTA, so notches = -2 sends a delta of -2 * WHEEL_DELTA; the sign passes
    // through as given.
    Mouse(TMouseAction::Wheel, pt, TMouseButton::Left, notches * WHEEL_DELTA);
  });
}

// Each of these pumps after releasing the modifiers, so TestKeyDown with tsCtrl leaves the key
// down but Ctrl up.
void TestKeyDown(WORD vk, unsigned shift, bool keypad) {
  WithModifiers(shift, [&] { InjectKey(KeyOf(vk, keypad, true)); });
}

void TestKeyUp(WORD vk, unsigned shift, bool keypad) {
  WithModifiers(shift, [&] { InjectKey(KeyOf(vk, keypad, false)); });
}

// The same steps as WithModifiers with two key events, written out directly.
void TestKeyPress(WORD vk, unsigned shift, bool keypad) {
  Modifiers(shift, true);
  InjectKey(KeyOf(vk, keypad, true));
  InjectKey(KeyOf(vk, keypad, false));
  Modifiers(shift, false);
  PumpUntilIdle();
}

// Converts to UTF-16 and hands the whole string to the IME path in one commit. No pump follows, so
// the caller pumps.
void TestImeCommit(const AnsiString& utf8) { InjectImeCommit(Utf8ToWide(utf8)); }

void TestTypeText(const AnsiString& utf8) {
  // Walks UTF-16 code units, so a character outside the BMP arrives as two key events, one per
  // surrogate.
  for (char16_t c : Utf8ToWide(utf8)) {
    WORD vk = 0xE7;  // a key that only carries its character
    // Letters map to their uppercase key ('a' and 'A' both give 'A'), and digits and space to
    // their own keys. Anything else, such as Cyrillic, keeps the character-only key, with the Text
    // field carrying the character.
    bool upper = c >= u'A' && c <= u'Z';
    if (upper) vk = c;
    if (c >= u'a' && c <= u'z') vk = static_cast<WORD>(c - u'a' + u'A');
    if (c >= u'0' && c <= u'9') vk = c;
    if (c == u' ') vk = VK_SPACE;
    TKeyInput k;
    k.Vk = vk;
    k.Scan = ScanCodeOfVk(vk);
    k.Text = std::u16string(1, c);
    // Shift is held only around uppercase ASCII letters, so handlers reading key state see Shift
    // down for 'A' but not for 'a'.
    if (upper) Modifiers(tsShift, true);
    InjectKey(k);
    // The up event reuses the same key, scan code and text.
    k.Down = false;
    InjectKey(k);
    if (upper) Modifiers(tsShift, false);
  }
  // One pump after the whole string, so every character is queued before any handler runs.
  PumpUntilIdle();
}

HCURSOR TestCurrentCursor() { return GetCursor(); }
int TestCurrentCursorId() { return CursorIdOf(GetCursor()); }
int TestBeepCount() { return wk::BeepCount(); }
void TestResetBeeps() { wk::ResetBeeps(); }

// Replaces any remaining script rather than appending to it; the boxes already recorded are kept.
void TestScriptMessageBoxes(std::deque<int> answers) {
  BoxAnswers = std::move(answers);
  InstallRecorders();
}

const std::vector<TRecordedMessageBox>& TestRecordedMessageBoxes() { return Boxes; }

void TestScriptFileDialogs(std::deque<std::vector<AnsiString>> answers) {
  FileAnswers = std::move(answers);
  InstallRecorders();
}

const std::vector<TFileDialogRequest>& TestRecordedFileDialogs() { return FileRequests; }

void TestResetKernel() {
  // Ensures the kernel exists, so a reset before any window was made still works.
  wk::EnsureKernel();
  // Top-level windows go first, taking their children and owned windows with them. The second
  // pass, on a fresh snapshot, catches any window still alive, including any made during the first
  // pass. Find skips entries already destroyed.
  for (const PWnd& w : wk::AllWindows())
    if (wk::Find(w->Handle) && !w->Parent) DestroyWindow(w->Handle);
  for (const PWnd& w : wk::AllWindows())
    if (wk::Find(w->Handle)) DestroyWindow(w->Handle);
  wk::ResetInput();
  wk::ResetTimers();
  wk::ResetScrollTracking();
  KernelResetFocusState();
  // Drains the calling thread's queue without dispatching, so messages posted by destroy handlers
  // are dropped.
  MSG m;
  while (PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE)) {
  }
  wk::ResetCursor();
  wk::ResetBeeps();
  wk::ResetTracking();
  wk::ResetDrag();
  wk::ResetIme();
  ResetHostFrameExtents();
  SetMessagePreprocessor(nullptr);
  SetWindowExceptionHandler(nullptr);
  // Scripts and records are emptied and the hooks installed again, so the next test starts
  // recording with no answers queued.
  BoxAnswers.clear();
  Boxes.clear();
  FileAnswers.clear();
  FileRequests.clear();
  InstallRecorders();
  // Reset notices run last, once the kernel is back in its empty state; empty function objects are
  // skipped.
  for (const TKernelResetNotice& notice : ResetNotices())
    if (notice) notice();
}

// Notices are never removed, so each one added runs on every later reset.
void AddKernelResetNotice(TKernelResetNotice Notice) { ResetNotices().push_back(std::move(Notice)); }
