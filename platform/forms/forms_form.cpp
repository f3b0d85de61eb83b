// TCustomForm: a top-level window with its focus tracking, dialog keys,
// showing, closing and modal loop; TFrame.
#include <algorithm>

#include "platform/forms/forms.h"

// A form starts hidden, uses its own colour, font and hint setting, and is 320 by 240. It stays in
// the loading state until FinishLoading, and registers itself with Screen.
TCustomForm::TCustomForm(TComponent* AOwner) : TWinControl(AOwner), FCanvas(new TControlCanvas) {
  FCanvas->SetControl(this);
  FVisible = false;
  FColor = clBtnFace;
  FParentColor = false;
  FParentFont = false;
  FParentShowHint = false;
  FControlStyle |= csAcceptsControls;
  FWidth = 320;
  FHeight = 240;
  SetLoading(true);
  if (Screen) Screen->AddForm(this);
}

TCustomForm::~TCustomForm() {
  // Destroying comes first, and an exception from OnDestroy is reported rather than thrown on.
  // Then Screen, Application and the menu link drop the form before the handle goes. The canvas,
  // which PaintWindow uses, is deleted last.
  Destroying();
  if (OnDestroy) {
    try {
      OnDestroy(this);
    } catch (...) {
      HandleFrameworkException(this);
    }
  }
  if (Screen) Screen->RemoveForm(this);
  if (Application && Application->GetMainForm() == this) Application->SetMainForm(nullptr);
  if (TMainMenu* menu = FMenu) {
    if (TFormMenuSupport* support = GetFormMenuSupport()) support->MenuLinked(this, menu, nullptr);
    FMenu = nullptr;
  }
  DestroyHandle();
  delete FCanvas;
  FCanvas = nullptr;
}

void TCustomForm::FinishLoading() {
  // Does its work only while the form has csLoading. Owned components that are still loading get
  // Loaded first, then the form itself, then Realign and OnCreate.
  if (!HasState(csLoading)) return;
  for (int i = 0; i < GetComponentCount(); ++i) {
    TComponent* c = GetComponent(i);
    if (c->HasState(csLoading)) c->Loaded();
  }
  Loaded();
  Realign();
  if (OnCreate) OnCreate(this);
}

void TCustomForm::CreateParams(TCreateParams& Params) {
  TWinControl::CreateParams(Params);
  if (FParent) return;  // a form placed on a control is a child window
  // The style is replaced here, not added to the base class style.
  Params.Style = WS_CLIPCHILDREN;
  Params.ExStyle = 0;
  // Dialogs and tool windows have no minimise or maximise button.
  TBorderIcons icons = FBorderIcons;
  switch (FFormBorderStyle) {
    case bsNone: Params.Style |= WS_POPUP; icons = 0; break;
    case bsSingle: Params.Style |= WS_CAPTION; break;
    case bsSizeable: Params.Style |= WS_CAPTION | WS_THICKFRAME; break;
    case bsDialog:
      Params.Style |= WS_POPUP | WS_CAPTION;
      Params.ExStyle |= WS_EX_DLGMODALFRAME;
      // For example, a dialog with system menu, minimise and maximise icons keeps only the system
      // menu, so it has no minimise or maximise box.
      icons &= biSystemMenu | biHelp;
      break;
    case bsToolWindow:
      Params.Style |= WS_CAPTION;
      Params.ExStyle |= WS_EX_TOOLWINDOW;
      icons &= biSystemMenu;
      break;
    case bsSizeToolWin:
      Params.Style |= WS_CAPTION | WS_THICKFRAME;
      Params.ExStyle |= WS_EX_TOOLWINDOW;
      icons &= biSystemMenu;
      break;
  }
  // The minimise and maximise boxes appear only along with the system menu.
  if (icons & biSystemMenu) {
    Params.Style |= WS_SYSMENU;
    if (icons & biMinimize) Params.Style |= WS_MINIMIZEBOX;
    if (icons & biMaximize) Params.Style |= WS_MAXIMIZEBOX;
  }
  if (FFormStyle == fsStayOnTop) Params.ExStyle |= WS_EX_TOPMOST;
  if (!FEnabled) Params.Style |= WS_DISABLED;
  Params.WndParent = FParentWindow;
  // A frame that cannot be sized grows round its client area when the
  // desktop's frame becomes known, keeping the centre (CreateWnd).
  if (FPosition == poScreenCenter || FPosition == poDesktopCenter) {
    // For example, with a screen 1920 wide and a form width of 320, X becomes 800.
    Params.X = (GetSystemMetrics(SM_CXSCREEN) - FWidth) / 2;
    Params.Y = (GetSystemMetrics(SM_CYSCREEN) - FHeight) / 2;
  }
}

void TCustomForm::SetFormBorderStyle(TFormBorderStyle Value) {
  if (FFormBorderStyle == Value) return;
  FFormBorderStyle = Value;
  // The border style is part of the creation parameters, so the window is built again.
  RecreateWnd();
}

void TCustomForm::SetBorderIcons(TBorderIcons Value) {
  if (FBorderIcons == Value) return;
  FBorderIcons = Value;
  RecreateWnd();
}

void TCustomForm::SetFormStyle(TFormStyle Value) {
  if (FFormStyle == Value) return;
  FFormStyle = Value;
  // Stay-on-top is changed on the live window, without recreating it.
  if (FHandle)
    SetWindowPos(FHandle, Value == fsStayOnTop ? HWND_TOPMOST : HWND_NOTOPMOST, 0, 0, 0, 0,
                 SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
}

void TCustomForm::Dispatch(TMessage& Message) {
  switch (Message.Msg) {
    case WM_PAINT: {
      // A form paints itself (Paint, OnPaint) also when it holds windowed
      // controls only.
      FControlState |= csCustomPaint;
      // The destructor clears csCustomPaint even if painting throws.
      struct TClear {
        TControlState& State;
        ~TClear() { State &= ~csCustomPaint; }
      } clear{FControlState};
      TWinControl::Dispatch(Message);
      return;
    }
    case CM_DIALOGKEY: CMDialogKeyForm(Message); return;
    case WM_ACTIVATE: WMActivate(Message); return;
    case WM_CLOSE: WMClose(Message); return;
    case CM_RELEASE: CMRelease(Message); return;
    case CM_VISIBLECHANGED:
    case CM_SHOWINGCHANGED: CMShowingChangedForm(Message); return;
    case WM_SETFOCUS: WMSetFocusForm(Message); return;
    case WM_NCCALCSIZE: WMNCCalcSizeForm(Message); return;
    case WM_SIZE:
      TWinControl::Dispatch(Message);
      // A new width may wrap the menu bar onto more or fewer lines.
      if (TFormMenuSupport* support = GetFormMenuSupport(); support && HasMenuBar() && FHandle) {
        RECT w;
        GetWindowRect(FHandle, &w);
        // The menu bar's width is the window width minus the side insets.
        int width = static_cast<int>(w.right - w.left) - FMenuBarInsets.left - FMenuBarInsets.right;
        // MenuBarHeight is the least height counted. The bar is rebuilt only when the resulting
        // height differs from the current one.
        if (std::max(MenuBarHeight, support->MenuBarHeightFor(this, width)) != FMenuBarHeight) MenuBarChanged();
      }
      return;
    case WM_NCHITTEST: WMNCHitTestForm(Message); return;
    case WM_NCPAINT:
      // The frame first, then the menu bar on it.
      TWinControl::Dispatch(Message);
      if (TFormMenuSupport* support = GetFormMenuSupport()) support->FormMessage(this, Message);
      return;
    case CM_CHILDKEY:
    case WM_CONTEXTMENU:
    case WM_MOUSEACTIVATE:
    case WM_SYSCOMMAND:
    case WM_NCLBUTTONDOWN:
    case WM_NCMOUSEMOVE:
      // Menu support gets these messages first. Whatever it does not take goes on to the base
      // dispatch.
      if (TFormMenuSupport* support = GetFormMenuSupport(); support && support->FormMessage(this, Message)) return;
      break;
  }
  TWinControl::Dispatch(Message);
}

// ---- Painting -------------------------------------------------------------------------------
void TCustomForm::PaintWindow(HDC DC) {
  // The canvas is bound to the DC only while Paint runs.
  FCanvas->PaintOn(DC, [this] { Paint(); });
}

void TCustomForm::Paint() {
  if (OnPaint) OnPaint(this);
}

// ---- Showing and closing ----------------------------------------------------------------------
void TCustomForm::Show() {
  // Finishing the load first means OnCreate has run before the form is first shown.
  FinishLoading();
  SetVisible(true);
  if (FHandle) BringWindowToTop(FHandle);
}

void TCustomForm::DoShow() {
  if (OnShow) OnShow(this);
}

void TCustomForm::DoHide() {
  if (OnHide) OnHide(this);
}

void TCustomForm::CMShowingChangedForm(TMessage&) {
  if (FParent) {
    UpdateShowing();
    return;
  }
  // A top-level form runs OnShow before its window appears and OnHide after it is gone.
  if (FVisible) {
    DoShow();
    UpdateShowing();
  } else {
    UpdateShowing();
    DoHide();
  }
}

bool TCustomForm::CloseQuery() {
  bool canClose = true;
  if (OnCloseQuery) OnCloseQuery(this, canClose);
  return canClose;
}

void TCustomForm::Close() {
  // While the form is modal, Close only sets mrCancel. The loop in ShowModal then runs CloseQuery
  // and OnClose.
  if (FModal) {
    FModalResult = mrCancel;
    return;
  }
  if (!CloseQuery()) return;
  TCloseAction action = caHide;
  if (OnClose) OnClose(this, action);
  if (action == caNone) return;
  // Closing the main form ends the application whatever the action is, unless the action is
  // caNone.
  if (Application && Application->GetMainForm() == this) {
    Application->Terminate();
    Hide();
  } else if (action == caHide || action == caMinimize) {
    Hide();
  } else if (action == caFree) {
    Release();
  }
}

void TCustomForm::WMClose(TMessage&) { Close(); }

void TCustomForm::Release() {
  // Posting the message means the form is deleted after the current message returns. Without a
  // handle it is deleted at once, so the caller must not use the form after Release.
  if (FHandle) PostMessageA(FHandle, CM_RELEASE, 0, 0);
  else delete this;
}

void TCustomForm::CMRelease(TMessage&) { delete this; }

TModalResult TCustomForm::ShowModal() {
  // The form must be hidden, enabled and not already modal.
  if (FVisible || !FEnabled || FModal) throw EInvalidOperation("Cannot make a visible window modal");
  FinishLoading();
  // The other forms wait while this one is up.
  std::vector<HWND> disabled;
  if (Screen)
    for (int i = 0; i < Screen->FormCount(); ++i) {
      TCustomForm* f = Screen->Forms(i);
      if (f != this && f->FHandle && IsWindowVisible(f->FHandle) && IsWindowEnabled(f->FHandle)) {
        disabled.push_back(f->FHandle);
      }
    }
  HWND previous = GetActiveWindow();
  // A modal form belongs to the window it was opened from while it is up,
  // and the desktop keeps it in front of that window.
  HWND lent = nullptr;
  // An owner is lent only to a form that has no parent window and no owner.
  if (!FParentWindow && !GetWindow(GetHandle(), GW_OWNER)) {
    TCustomForm* main = Application ? Application->GetMainForm() : nullptr;
    // The owner is the window that was active before. If there is none, it is the main form.
    HWND owner = previous && previous != FHandle ? previous : main && main != this ? main->FHandle : nullptr;
    // SetWindowLongPtrA returns the previous owner, and zero means there was none. The lent owner
    // is recorded only if an owner is now actually set.
    if (owner && IsWindowVisible(owner) && SetWindowLongPtrA(FHandle, GWL_HWNDPARENT, reinterpret_cast<LONG_PTR>(owner)) == 0 &&
        GetWindow(FHandle, GW_OWNER))
      lent = FHandle;
  }
  FModal = true;
  FModalResult = mrNone;
  struct TEndModal {
    TCustomForm* F;
    std::vector<HWND>& Disabled;
    HWND Previous;
    HWND Lent;
    // Runs on every exit, exceptions included. It enables the other forms again, clears FModal
    // before hiding the form, takes back the lent owner and activates the previous window again.
    ~TEndModal() {
      for (HWND h : Disabled)
        if (IsWindow(h)) EnableWindow(h, TRUE);
      F->FModal = false;
      if (F->FVisible) F->Hide();
      if (Lent && IsWindow(Lent)) SetWindowLongPtrA(Lent, GWL_HWNDPARENT, 0);
      if (Previous && IsWindow(Previous) && IsWindowVisible(Previous)) SetActiveWindow(Previous);
    }
  } endModal{this, disabled, previous, lent};
  // The others wait before the form shows, so that the desktop is told it
  // is modal to them.
  for (HWND h : disabled) EnableWindow(h, FALSE);
  Show();
  while (FModalResult == mrNone) {
    // A nested loop. Close on this form sets mrCancel, and Terminate ends the loop with mrCancel.
    Application->HandleMessage();
    if (Application->Terminated()) {
      FModalResult = mrCancel;
      break;
    }
    if (FModalResult != mrNone) {
      // Closing may be refused; the loop then goes on.
      TCloseAction action = caHide;
      // A refused close resets the result, and the form stays up.
      if (!CloseQuery()) {
        FModalResult = mrNone;
        continue;
      }
      if (OnClose) OnClose(this, action);
      if (action == caNone) FModalResult = mrNone;
    }
  }
  return FModalResult;
}

// ---- Activation and focus -----------------------------------------------------------------------
void TCustomForm::Activate() {
  if (OnActivate) OnActivate(this);
}

void TCustomForm::Deactivate() {
  if (OnDeactivate) OnDeactivate(this);
}

void TCustomForm::WMActivate(TMessage& Message) {
  bool active = LOWORD(Message.WParam) != WA_INACTIVE;
  // Menu support is told only of deactivation.
  if (TFormMenuSupport* support = GetFormMenuSupport(); support && !active) support->FormMessage(this, Message);
  // A repeat of the current state goes straight to the default handling.
  if (active == FActive) {
    DefaultHandler(Message);
    return;
  }
  FActive = active;
  if (active) {
    if (Screen) Screen->SetActiveForm(this);
    Activate();
    // Focus returns to FActiveControl unless it is already inside the form. In that case the
    // default handler is skipped.
    if (FActiveControl && FActiveControl->CanFocus() && FHandle) {
      HWND f = GetFocus();
      if (!f || !IsChild(FHandle, f)) ::SetFocus(FActiveControl->GetHandle());
      return;
    }
    DefaultHandler(Message);
  } else {
    Deactivate();
    DefaultHandler(Message);
  }
}

void TCustomForm::WMSetFocusForm(TMessage& Message) {
  // The form itself has the focus: nothing inside it is entered.
  DefaultHandler(Message);
}

bool TCustomForm::SetFocusedControl(TWinControl* Control) {
  if (HasState(csDestroying) || !Control) return false;
  // csFocusing keeps a handler from starting the same focus move again on the same control.
  if (Control->FControlState & csFocusing) return false;
  if (Control != this) FActiveControl = Control;
  if (Screen) {
    Screen->SetActiveForm(this);
    Screen->SetActiveControl(Control == this ? nullptr : Control);
  }
  // One counter is shared by all forms, so a newer focus move on any form ends this one.
  static int focusCount = 0;
  int count = ++focusCount;
  // A handler that moves the focus again ends this round: the newer one
  // tells the rest.
  auto still = [&] { return count == focusCount; };
  Control->FControlState |= csFocusing;
  struct TClear {
    TWinControl* C;
    ~TClear() { C->FControlState &= ~csFocusing; }
  } clear{Control};
  if (!FFocusedControl) FFocusedControl = this;
  if (FFocusedControl != Control) {
    // For example, moving from Edit1 in Panel1 to Edit2 in Panel2 exits Edit1, then exits Panel1
    // and stops at the form. It then enters Panel2, then Edit2.
    while (FFocusedControl && !FFocusedControl->ContainsControl(Control)) {
      TWinControl* leaving = FFocusedControl;
      FFocusedControl = FFocusedControl->FParent;
      leaving->Perform(CM_EXIT, 0, 0);
      if (!still()) return false;
    }
    while (FFocusedControl != Control) {
      TWinControl* next = Control;
      while (next->FParent != FFocusedControl) next = next->FParent;
      FFocusedControl = next;
      next->Perform(CM_ENTER, 0, 0);
      if (!still()) return false;
    }
  }
  return true;
}

void TCustomForm::SetActiveControl(TWinControl* Control) {
  if (FActiveControl == Control) return;
  // While the form loads its controls cannot take the focus yet.
  if (Control && (Control == this || GetParentForm(Control) != this || (!HasState(csLoading) && !Control->CanFocus())))
    throw EInvalidOperation("Cannot focus a disabled or invisible window");
  FActiveControl = Control;
  // The OS focus moves only while the form is active. Otherwise WMActivate sets it later.
  if (FActive && Control && !HasState(csLoading)) ::SetFocus(Control->GetHandle());
}

void TCustomForm::FocusControl(TWinControl* Control) {
  if (Control == this) {
    ::SetFocus(GetHandle());
    return;
  }
  if (!Control->CanFocus()) throw EInvalidOperation("Cannot focus a disabled or invisible window");
  FActiveControl = Control;
  // A hidden form or one without a handle only stores the control, which WMActivate focuses later.
  if (FVisible && FHandle) ::SetFocus(Control->GetHandle());
}

// Tab and Shift+Tab move the focus in tab order; arrows among siblings that
// do not want them; the rest goes round the controls (default buttons).
void TCustomForm::CMDialogKeyForm(TMessage& Message) {
  // Keys pressed with Alt held skip these checks and go straight to the base handling.
  if (GetKeyState(VK_MENU) >= 0) {
    WORD key = Message.CharCode();
    switch (key) {
      case VK_TAB:
        if (GetKeyState(VK_CONTROL) >= 0) {
          // Shift+Tab moves backward. Ctrl+Tab is left to the base handling.
          SelectNext(FActiveControl, GetKeyState(VK_SHIFT) >= 0, true);
          Message.Result = 1;
          return;
        }
        break;
      case VK_LEFT:
      case VK_RIGHT:
      case VK_UP:
      case VK_DOWN:
        if (FActiveControl && FActiveControl->FParent) {
          // Right and Down move forward among the active control's siblings, while Left and Up
          // move back.
          FActiveControl->FParent->SelectNext(FActiveControl, key == VK_RIGHT || key == VK_DOWN, false);
          Message.Result = 1;
          return;
        }
        break;
    }
  }
  TWinControl::CMDialogKey(Message);
}

// ---- TFrame --------------------------------------------------------------------------------------
TFrame::TFrame(TComponent* AOwner) : TWinControl(AOwner) {
  FControlStyle |= csAcceptsControls;
  FWidth = 320;
  FHeight = 240;
  // Unlike a form, a frame takes its colour from its parent.
  FParentColor = true;
}
