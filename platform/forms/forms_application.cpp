// TApplication: the message loop with the framework's key pre-check, the
// exception report and the hint machinery.
#include <iostream>

#include "platform/forms/forms.h"

// The global instance. The destructor sets it back to null when it is this object, and the kernel
// hooks below test it for null before calling it.
TApplication* Application = new TApplication(nullptr);
// The factory that makes hint windows. ActivateHint uses it when THintInfo names none, and builds
// a new hint window whenever the factory changes.
THintWindowClass HintWindowClass = &NewHintWindow<THintWindow>;

namespace {

// The single timer on the application window. StartHintTimer reuses this id, so a new start
// replaces a pending hide or show.
constexpr UINT_PTR HintTimerId = 1;
// The values of FHintTimerKind. Zero means no hint timer is pending.
enum { htShow = 1, htHide = 2 };

// Set once the hooks are in place. TakeAndProcess installs them on first use if neither Initialize
// nor Run has run.
bool HooksInstalled = false;

// Returning true tells the kernel the message was consumed. With no Application, every message
// passes through.
bool GuardedPreprocess(MSG& Msg) {
  return Application && Application->IsKeyMsg(Msg);
}

}  // namespace

// For example, "Save|Saves the file" gives "Save". Without a bar, the whole hint is used.
AnsiString GetShortHint(const AnsiString& Hint) {
  auto bar = Hint.find('|');
  return bar == AnsiString::npos ? Hint : Hint.substr(0, bar);
}

// For example, "Save|Saves the file" gives "Saves the file". Without a bar, the short and long
// hints are the same text.
AnsiString GetLongHint(const AnsiString& Hint) {
  auto bar = Hint.find('|');
  return bar == AnsiString::npos ? Hint : Hint.substr(bar + 1);
}

TApplication::TApplication(TComponent* AOwner) : TComponent(AOwner) {}

TApplication::~TApplication() {
  if (FHandle && IsWindow(FHandle)) DestroyWindow(FHandle);
  if (Application == this) Application = nullptr;
}

void TApplication::Initialize() { InstallKernelHooks(); }

void TApplication::InstallKernelHooks() {
  // A test's kernel reset clears the hooks; they come back right after.
  static const bool noticed = [] {
    AddKernelResetNotice([] {
      if (Application) Application->InstallKernelHooks();
    });
    return true;
  }();
  (void)noticed;
  HooksInstalled = true;
  SetMessagePreprocessor(GuardedPreprocess);
  SetWindowExceptionHandler([](HWND, const std::exception* e) {
    if (Application) Application->ShowException(e);
  });
}

// Creates the hidden tool popup on demand, and creates it again if it was destroyed. The window
// class is registered only once per process.
HWND TApplication::GetHandle() {
  if (FHandle && IsWindow(FHandle)) return FHandle;
  static bool registered = false;
  if (!registered) {
    TWindowClass wc;
    wc.Name = "TApplicationWindow";
    RegisterWindowClass(wc);
    registered = true;
  }
  TWindowCreateParams p;
  p.ClassName = "TApplicationWindow";
  p.Caption = FTitle;
  p.Style = WS_POPUP;
  p.ExStyle = WS_EX_TOOLWINDOW | WS_EX_NOACTIVATE;
  p.WndProc = [this](HWND h, UINT m, WPARAM w, LPARAM l) { return WndProcApp(h, m, w, l); };
  FHandle = CreateWindowFromParams(p);
  return FHandle;
}

// Only the hint timer is handled here. An exception from the hint code is reported and does not
// leave the window procedure.
LRESULT TApplication::WndProcApp(HWND h, UINT msg, WPARAM wp, LPARAM lp) {
  if (msg == WM_TIMER && wp == HintTimerId) {
    try {
      HintTimerExpired();
    } catch (...) {
      HandleException(this);
    }
    return 0;
  }
  return DefWindowProcA(h, msg, wp, lp);
}

// ---- The loop ----------------------------------------------------------------------------
bool TApplication::TakeAndProcess() {
  // Returns true when the kernel handled a message and false when the queue was empty. A quit
  // message sets FTerminated but still counts as handled.
  if (!HooksInstalled) InstallKernelHooks();
  bool quit = false;
  if (!KernelProcessMessage(&quit)) return false;
  if (quit) FTerminated = true;
  return true;
}

void TApplication::ProcessRetrieved(MSG& Msg) {
  bool handled = false;
  try {
    // An exception in the pre-check counts as handled, so the message is not dispatched as well.
    handled = IsKeyMsg(Msg);
  } catch (...) {
    HandleException(this);
    handled = true;
  }
  if (handled) return;
  TranslateMessage(&Msg);
  // A thread timer with no window carries its callback in lParam, so the callback is called
  // directly.
  if (!Msg.hwnd && Msg.message == WM_TIMER && Msg.lParam) {
    try {
      reinterpret_cast<TIMERPROC>(Msg.lParam)(nullptr, WM_TIMER, Msg.wParam, Msg.time);
    } catch (...) {
      HandleException(this);
    }
    return;
  }
  DispatchMessageA(&Msg);
}

// Drains the queue until it is empty, without idling or blocking.
void TApplication::ProcessMessages() {
  if (FHost.ProcessEvents) FHost.ProcessEvents();
  while (TakeAndProcess()) {
  }
}

void TApplication::HandleMessage() {
  if (FHost.ProcessEvents) FHost.ProcessEvents();
  // One step: it handles one message if there is one. Otherwise it runs the idle work and then
  // waits.
  if (TakeAndProcess()) return;
  Idle();
  if (FHost.WaitForEvents) {
    // Asleep until input, a timer falls due, or a message is posted.
    FHost.WaitForEvents(INFINITE);
    return;
  }
  MSG m;
  BOOL r = GetMessageA(&m, nullptr, 0, 0);
  // GetMessageA returns 0 for WM_QUIT and -1 on error. An error is neither processed nor treated
  // as quitting.
  if (r == 0) {
    FTerminated = true;
    return;
  }
  if (r > 0) ProcessRetrieved(m);
}

void TApplication::Idle() {
  // done starts true. OnIdle can set it to false to skip the action update on this pass.
  bool done = true;
  try {
    if (OnIdle) OnIdle(this, done);
    if (done) DoActionIdle();
  } catch (...) {
    HandleException(this);
  }
}

// Actions take their state (OnUpdate, the edit actions' focused edit) while
// nothing else is to be done; only forms the user can reach.
void TApplication::DoActionIdle() {
  if (!Screen) return;
  for (int i = 0; i < Screen->FormCount(); ++i) {
    TCustomForm* f = Screen->Forms(i);
    // This skips forms that are hidden or disabled, such as those ShowModal disables while a modal
    // form is up.
    if (f->HandleAllocated() && IsWindowVisible(f->GetHandle()) && IsWindowEnabled(f->GetHandle()))
      f->UpdateActions();
  }
}

void TApplication::Run() {
  // The main form finishes loading and is shown before the loop starts. An exception from any step
  // is reported, and the loop goes on until FTerminated is set.
  InstallKernelHooks();
  if (FMainForm) {
    FMainForm->FinishLoading();
    FMainForm->Show();
  }
  // Windows learn of serial ports that come and go (WM_DEVICECHANGE).
  WatchDeviceChanges(2000);
  while (!FTerminated) {
    try {
      HandleMessage();
    } catch (...) {
      HandleException(this);
    }
  }
  WatchDeviceChanges(0);
}

// Only posts WM_QUIT. Run ends once the loop takes that message and sets FTerminated.
void TApplication::Terminate() { PostQuitMessage(0); }

// ---- Exceptions ---------------------------------------------------------------------------
void TApplication::HandleException(TObject* Sender) {
  // Works only inside a catch block. Outside one, there is no current exception and nothing is
  // reported.
  std::exception_ptr current = std::current_exception();
  if (!current) return;
  try {
    try {
      std::rethrow_exception(current);
    } catch (const EAbort&) {
      // A silent exception.
    } catch (Exception& e) {
      if (OnException) OnException(Sender, &e);
      else ShowException(&e);
    } catch (const std::exception& e) {
      if (OnException) {
        // OnException takes an Exception, so a standard exception is wrapped with its what() text.
        Exception wrapped(e.what());
        OnException(Sender, &wrapped);
      } else {
        ShowException(&e);
      }
    } catch (...) {
      Exception wrapped("Unknown exception");
      if (OnException) OnException(Sender, &wrapped);
      else ShowException(&wrapped);
    }
  } catch (const std::exception& e) {
    // The handler itself failed: the report must not throw on.
    std::cerr << "Exception in exception handler: " << e.what() << std::endl;
  } catch (...) {
    std::cerr << "Exception in exception handler" << std::endl;
  }
}

void TApplication::ShowException(const std::exception* E) {
  AnsiString text = E ? E->what() : "Unknown exception";
  // The platform ends the sentence unless it ends with a punctuation mark.
  if (!text.empty() && static_cast<unsigned char>(text.back()) > '.') text += '.';
  MessageBoxA(nullptr, text.c_str(), (FTitle.empty() ? AnsiString("Error") : FTitle).c_str(), MB_OK | MB_ICONSTOP);
}

int TApplication::MessageBox(const AnsiString& Text, const AnsiString& Caption, UINT Flags) {
  // The box is owned by the main form when that form has a handle, so it stays in front of it.
  HWND owner = FMainForm && FMainForm->HandleAllocated() ? FMainForm->GetHandle() : nullptr;
  return MessageBoxA(owner, Text.c_str(), Caption.c_str(), Flags);
}

// ---- Key pre-check -------------------------------------------------------------------------
bool TApplication::IsKeyMsg(MSG& Msg) {
  // OnMessage sees every message first and can consume it.
  if (OnMessage) {
    bool handled = false;
    OnMessage(Msg, handled);
    if (handled) return true;
  }
  switch (Msg.message) {
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN:
    case WM_NCLBUTTONDOWN:
      // Any key or button press hides a pending or shown hint.
      if (FHintControl || FHintActive) CancelHint();
      break;
  }
  if (TFormMenuSupport* support = GetFormMenuSupport(); support && support->PreprocessMessage(Msg)) return true;
  if (MenuKeyMessage(Msg)) return true;
  // Only keyboard messages go on, and only when no window has captured the mouse.
  if (Msg.message < WM_KEYFIRST || Msg.message > WM_KEYLAST || GetCapture()) return false;
  // The nearest framework control at or above the window gets the check.
  HWND wnd = Msg.hwnd;
  // Walks up through child windows until a framework control is found. Reaching a top-level window
  // that is not a framework control ends the check.
  while (wnd && !TWinControl::FindControl(wnd)) {
    if (!(GetWindowLongA(wnd, GWL_STYLE) & WS_CHILD)) return false;
    wnd = ::GetParent(wnd);
  }
  if (!wnd) return false;
  // A nonzero result means a control took the key. Bit 30 of lParam is the previous key state, so
  // the F10 branch below arms only on the first press, not on repeats.
  bool taken = SendMessageA(wnd, CN_BASE + Msg.message, Msg.wParam, Msg.lParam) != 0;
  // F10 no shortcut took goes to the menu bar when released.
  if (!taken && Msg.message == WM_SYSKEYDOWN && Msg.wParam == VK_F10 && !(Msg.lParam & (1 << 30)) &&
      GetKeyState(VK_SHIFT) >= 0 && GetKeyState(VK_CONTROL) >= 0 && GetKeyState(VK_MENU) >= 0)
    FMenuKey = VK_F10;
  return taken;
}

// FMenuKey is armed by a lone Alt or F10 press and cleared by any other key or button. Releasing
// the armed key opens the menu of its top-level window.
bool TApplication::MenuKeyMessage(const MSG& Msg) {
  switch (Msg.message) {
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
      // Alt alone (not with Ctrl or Shift: AltGr, layout switches); any
      // other key ends it.
      if (Msg.wParam == VK_MENU) {
        // Bit 30 set marks an auto-repeat, which keeps the armed state unchanged.
        if (!(Msg.lParam & (1 << 30)))
          FMenuKey = GetKeyState(VK_CONTROL) >= 0 && GetKeyState(VK_SHIFT) >= 0 ? VK_MENU : 0;
      } else {
        FMenuKey = 0;
      }
      return false;
    case WM_KEYUP:
    case WM_SYSKEYUP: {
      WORD key = static_cast<WORD>(Msg.wParam);
      if (key != VK_MENU && key != VK_F10) return false;
      // Releasing Alt after Alt+X does not match FMenuKey, because the X press cleared it.
      bool alone = FMenuKey == key;
      FMenuKey = 0;
      if (!alone) return false;
      HWND top = Msg.hwnd;
      while (top && (GetWindowLongA(top, GWL_STYLE) & WS_CHILD)) top = ::GetParent(top);
      if (!top) return false;
      // A form without a menu leaves the key to its control.
      auto* form = dynamic_cast<TCustomForm*>(TWinControl::FindControl(top));
      if (form && !form->GetMenu()) return false;
      // SC_KEYMENU starts keyboard access to the window's menu. Returning true keeps the release
      // from being dispatched.
      SendMessageA(top, WM_SYSCOMMAND, SC_KEYMENU, 0);
      return true;
    }
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN:
    case WM_NCLBUTTONDOWN:
    case WM_NCRBUTTONDOWN:
    case WM_NCMBUTTONDOWN:
      FMenuKey = 0;
      return false;
  }
  return false;
}

// ---- Hints ---------------------------------------------------------------------------------
void TApplication::SetShowHint(bool Value) {
  FShowHint = Value;
  // Turning hints off also hides a shown hint and drops any pending timer.
  if (!Value) CancelHint();
}

void TApplication::StartHintTimer(UINT Ms, int Kind) {
  FHintTimerKind = Kind;
  ::SetTimer(GetHandle(), HintTimerId, Ms ? Ms : 1, nullptr);
}

void TApplication::StopHintTimer() {
  // The timer is killed only when one was started and the window still exists.
  if (FHintTimerKind && FHandle && IsWindow(FHandle)) KillTimer(FHandle, HintTimerId);
  FHintTimerKind = 0;
}

void TApplication::HintMouseMessage(TControl* Control, TMessage& Message) {
  // The control under the pointer, for enter and leave.
  if (Control != FMouseControl) {
    TControl* old = FMouseControl;
    FMouseControl = Control;
    if (old) old->Perform(CM_MOUSELEAVE, 0, reinterpret_cast<LPARAM>(old));
  }
  TControl* hintControl = Control;
  while (hintControl && !hintControl->FShowHint) hintControl = hintControl->FParent;
  // hintControl is the nearest control, counting up the parent chain, whose FShowHint is set.
  if (!FShowHint || !hintControl) {
    CancelHint();
    return;
  }
  TPoint screen = Control->ClientToScreen(TPoint(Message.XPos(), Message.YPos()));
  // FHintCursorRect is in screen coordinates, with right and bottom exclusive. After CancelHint it
  // is empty, so no point is inside and the next move starts the timer again.
  bool inside = screen.x >= FHintCursorRect.left && screen.x < FHintCursorRect.right &&
                screen.y >= FHintCursorRect.top && screen.y < FHintCursorRect.bottom;
  // If the hint is up and the pointer moves elsewhere, the hint is hidden and returns after the
  // short pause. Otherwise the full pause applies.
  if (hintControl != FHintControl || !inside) {
    if (FHintActive) {
      HideHint();
      StartHintTimer(static_cast<UINT>(FHintShortPause), htShow);
    } else {
      StartHintTimer(static_cast<UINT>(FHintPause), htShow);
    }
    FHintCursorRect = TRect();
  }
  FHintControl = hintControl;
}

void TApplication::MouseLeftWindows() {
  TControl* old = FMouseControl;
  FMouseControl = nullptr;
  if (old) old->Perform(CM_MOUSELEAVE, 0, reinterpret_cast<LPARAM>(old));
  CancelHint();
}

void TApplication::HintTimerExpired() {
  // The kind is read first because StopHintTimer sets it back to zero.
  int kind = FHintTimerKind;
  StopHintTimer();
  if (kind == htHide) {
    HideHint();
    return;
  }
  POINT p;
  GetCursorPos(&p);
  ActivateHint(p);
}

void TApplication::ActivateHint(TPoint CursorPos) {
  StopHintTimer();
  TControl* c = FHintControl;
  if (!c) return;
  THintInfo info;
  info.HintControl = c;
  info.HintWindowClass = HintWindowClass;
  // The hint is placed 20 pixels below the cursor. Without a Screen, 1920 is the width limit.
  info.HintPos = TPoint(CursorPos.x, CursorPos.y + 20);
  info.HintMaxWidth = Screen ? Screen->GetWidth() : 1920;
  info.HintColor = FHintColor;
  info.CursorRect = c->GetClientRect();
  info.CursorPos = c->ScreenToClient(CursorPos);
  info.HideTimeout = FHintHidePause;
  info.HintStr = GetShortHint(c->GetHint());
  // A nonzero reply to CM_HINTSHOW vetoes the hint. OnShowHint runs only when there is no veto,
  // and it may change the text, canShow and info.
  bool canShow = c->Perform(CM_HINTSHOW, 0, reinterpret_cast<LPARAM>(&info)) == 0;
  if (canShow && OnShowHint) OnShowHint(info.HintStr, canShow, info);
  // FHint takes the long part and OnHint fires even when no hint window will show.
  FHint = GetLongHint(c->GetHint());
  if (OnHint) OnHint(this);
  // An empty short text counts as no hint.
  FHintActive = canShow && !info.HintStr.empty();
  if (!FHintActive) {
    HideHint();
    return;
  }
  THintWindowClass cls = info.HintWindowClass ? info.HintWindowClass : HintWindowClass;
  // The hint window is reused while the factory stays the same.
  if (!FHintWindow || FHintWindowMade != cls) {
    delete FHintWindow;
    FHintWindow = cls(this);
    FHintWindowMade = cls;
  }
  FHintWindow->SetColor(info.HintColor);
  // The rectangle is measured at the origin and then moved to HintPos.
  TRect r = FHintWindow->CalcHintRect(info.HintMaxWidth, info.HintStr, info.HintData);
  OffsetRect(&r, info.HintPos.x, info.HintPos.y);
  FHintWindow->ActivateHintData(r, info.HintStr, info.HintData);
  TPoint tl = c->ClientToScreen(TPoint(info.CursorRect.left, info.CursorRect.top));
  // CursorRect is turned into screen coordinates here, which is what the inside test in
  // HintMouseMessage needs.
  FHintCursorRect = TRect(tl.x, tl.y, tl.x + info.CursorRect.Width(), tl.y + info.CursorRect.Height());
  if (info.HideTimeout > 0) StartHintTimer(static_cast<UINT>(info.HideTimeout), htHide);
}

void TApplication::HideHint() {
  // Dropping the handle hides the window. The object stays for reuse.
  if (FHintWindow && FHintWindow->IsHintShowing()) FHintWindow->ReleaseHandle();
}

void TApplication::CancelHint() {
  // Resets all hint state, so the next mouse move starts from a fresh timer.
  StopHintTimer();
  HideHint();
  FHintControl = nullptr;
  FHintActive = false;
  FHintCursorRect = TRect();
}
