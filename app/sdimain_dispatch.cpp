// Operation dispatch, the busy guard and the common operation frame.
#include <chrono>
#include <cstdio>
#include <thread>

#include "app/Unit1.h"
#include "app/sdimain.h"
#include "platform/rtl/messages.h"
#include "platform/rtl/sysutils.h"
#include "platform/windows/winuser.h"

// Maps numeric operation codes to member functions and runs at most one operation at a time. Each
// starter passes a fixed code to StartOperation, which creates a TProThread with it. DoOperation
// looks the code up through OperationOf and runs the method, or OperationHook in its place, inside
// RunExclusive. RunExclusive owns FBusy and FCloseDeferred, so a second operation is refused and a
// window close is postponed until the current operation ends. The remaining helpers frame one
// exchange: Connect configures and opens srComm1, Kn_off and Kn_on lock and unlock the inputs,
// RunTries retries into RxdResult, and the two finishers report RxdResult.
TMainForm::TOperation TMainForm::OperationOf(unsigned Code) {
  // The index is the code and entry 0 is null. The array size must match the bound on the return
  // line, or new codes are either ignored or read past the end.
  static const TOperation table[36] = {
      nullptr,
      &TMainForm::LocAdrConn,         &TMainForm::ZavAdrConn,         &TMainForm::RedClock,
      &TMainForm::WriteClock,         &TMainForm::readAEnergy,        &TMainForm::readREnergy,
      &TMainForm::SrezA_Read,         &TMainForm::SrezR_Read,         &TMainForm::readAEnergy,
      &TMainForm::Tar_Read,           &TMainForm::Tar_Write,          &TMainForm::ReadTarChang,
      &TMainForm::WriteTarChang,      &TMainForm::R_Tar_Read,         &TMainForm::R_Tar_Write,
      &TMainForm::Read_Plase,         &TMainForm::Write_Plase,        &TMainForm::Update_Speed,
      &TMainForm::Reset,              &TMainForm::ChengPass,          &TMainForm::Read_Limit,
      &TMainForm::Read_Event,         &TMainForm::Write_Limit,        &TMainForm::Read_Preriod_srez,
      &TMainForm::Write_Preriod_srez, &TMainForm::Preriod_SrezA_Read, &TMainForm::Preriod_SrezR_Read,
      &TMainForm::Setting_KKS_Read,   &TMainForm::Setting_KKS_Write,  &TMainForm::KKS_Read_C,
      &TMainForm::KKS_Read_B,         &TMainForm::KKS_Read_A,         &TMainForm::Read_Mon_A,
      &TMainForm::Read_Mon_B,         &TMainForm::Read_Mon_C,
  };
  return Code < 36 ? table[Code] : nullptr;
}

bool TMainForm::DoOperation(unsigned Code) {
  TOperation op = OperationOf(Code);
  return RunExclusive([this, op, Code] {
    // A set OperationHook replaces the table method entirely and gets the raw code, even one that
    // maps to null, which otherwise runs nothing yet still returns true.
    if (OperationHook)
      OperationHook(Code);
    else if (op)
      (this->*op)();
  });
}

bool TMainForm::RunExclusive(const std::function<void()>& Body) {
  // The operations share the port, the buffers and RxdResult; one started
  // from the message pumping of another is refused.
  if (FBusy) {
    // A refused call only beeps and returns false; nothing is queued.
    MessageBeep(0);
    return false;
  }
  FBusy = true;
  // Exceptions from Body are swallowed and not rethrown, so true is returned after a failed
  // operation too, and FBusy is cleared on both paths.
  try {
    Body();
  } catch (...) {
    // An operation that failed half-way must not leave the port open or
    // the window locked; the error itself has no one to go to.
    try {
      // Closing the port may itself throw; that is ignored so Kn_on still re-enables the controls.
      srComm1->SetActive(false);
    } catch (...) {
    }
    Kn_on();
  }
  FBusy = false;
  if (FCloseDeferred) {
    // Closed while busy: close now, from the loop, not from the pump the
    // operation ran in.
    FCloseDeferred = false;
    // Posting lets FormCloseQuery run again with FBusy false, so this time the close goes through.
    PostMessage(GetHandle(), WM_CLOSE, 0, 0);
  }
  return true;
}

void TMainForm::FormCloseQuery(TObject*, bool& CanClose) {
  // When the form is idle, CanClose keeps whatever value the caller gave it.
  if (!FBusy) return;
  CanClose = false;
  FCloseDeferred = true;
}

void TMainForm::StartOperation(unsigned Code) { new TProThread(Code); }

int TMainForm::Connect() {
  // Closing first makes the new device index and line settings (8 data bits, no parity, one stop
  // bit, RS-485, 20 read and write timeouts) take effect on reopening.
  srComm1->SetActive(false);
  srComm1->SetDeviceIndex(ComboBox1->GetItemIndex());
  srComm1->SetBaudRate(static_cast<DWORD>(StrToInt(ComboBox2->Items()->Get(ComboBox2->GetItemIndex()))));
  srComm1->SetByteSize(8);
  srComm1->SetParity(pNone);
  srComm1->SetRS485(true);
  srComm1->SetStopBits(sbOne);
  srComm1->SetTimeoutWrite(20);
  srComm1->SetTimeoutRead(20);
  // MeterAddr is re-read on every connect, so it follows whatever serial number is showing.
  MeterAddr = Zav_n->GetValue();
  try {
    // Only a std::exception is handled: the user is told, the controls are unlocked, messages are
    // served and 0 is returned; 1 means the port is open.
    srComm1->SetActive(true);
  } catch (const std::exception&) {
    Application->MessageBox("Порт занят, освободите порт и повторите попытку", Application->GetTitle(), MB_OK);
    Kn_on();
    Application->ProcessMessages();
    return 0;
  }
  return 1;
}

void TMainForm::Kn_off() {
  // Kn_on enables the same eleven controls in a different order; a control added to only one list
  // stays locked or unlocked.
  for (TControl* c : std::initializer_list<TControl*>{Date_sr0, Date_sr1, ListBox1, Date_sr0R, Date_sr1R, ListBox2,
                                                      ComboBox1, ComboBox2, Zav_n, Password, ToolBar1})
    c->SetEnabled(false);
}

void TMainForm::Kn_on() {
  for (TControl* c : std::initializer_list<TControl*>{ComboBox1, ComboBox2, Zav_n, ToolBar1, Password, Date_sr0R,
                                                      Date_sr1R, ListBox2, Date_sr0, Date_sr1, ListBox1})
    c->SetEnabled(true);
}

void TMainForm::SetStatusText(const AnsiString& Text) { StatusBar1->GetPanels()->Items(0)->SetText(Text); }
AnsiString TMainForm::GetStatusText() const { return StatusBar1->GetPanels()->Items(0)->GetText(); }

void TMainForm::Display_mon() {
  // Three bytes hold two hex digits and the terminator; TxBuf[3] of 0x1A yields a monitor line
  // with the serial number, the port name, 0x1A and the status text, and the new line is selected.
  char hex[3];
  std::snprintf(hex, sizeof hex, "%02X", TxBuf[3]);
  AnsiString line = "№" + Zav_n->GetText() + " " + srComm1->GetPortName() + " 0x" + hex + " " + GetStatusText();
  int index = Monitor->Items()->Add(line);
  Monitor->SetItemIndex(index);
}

void TMainForm::Pause(DWORD Ms, bool Pumping) {
  if (SleepHook) {
    SleepHook(Ms);
    return;
  }
  if (!Pumping) {
    std::this_thread::sleep_for(std::chrono::milliseconds(Ms));
    return;
  }
  // Sleeps until a message comes or the time is up, serving each message.
  const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(Ms);
  for (;;) {
    Application->ProcessMessages();
    // Rounding up avoids a zero wait: with 0.4 ms left this gives 1, so the loop waits 1 ms and
    // then ends.
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(until - std::chrono::steady_clock::now());
    if (left.count() <= 0) break;
    MsgWaitForDescriptors(nullptr, 0, static_cast<DWORD>(left.count()));
  }
}

void TMainForm::RunTries(const std::function<int()>& Exchange, bool PauseFirst, bool StopOnNoData) {
  RxdResult = 10;
  // There are at most three exchanges, stopping on result 0, or on 5 when StopOnNoData is set.
  // Results 7 then 0 take two attempts, while three results of 7 leave RxdResult at 7.
  for (int attempt = 0; attempt < 3 && RxdResult != 0 && !(StopOnNoData && RxdResult == 5); ++attempt) {
    if (PauseFirst) Pause(static_cast<DWORD>(TimeOut->GetValue()));
    RxdResult = Exchange();
    Application->ProcessMessages();
  }
}

void TMainForm::FinishOperation(const AnsiString& SuccessText, const AnsiString& FailureText) {
  // This finisher closes the port before reporting and pumps messages before unlocking;
  // ReportThenClose logs first, then closes the port and does not pump.
  srComm1->SetActive(false);
  SetStatusText(RxdResult == 0 ? SuccessText : FailureText);
  Display_mon();
  Application->ProcessMessages();
  Kn_on();
}

void TMainForm::ReportThenClose(const AnsiString& SuccessText, const AnsiString& FailureText) {
  SetStatusText(RxdResult == 0 ? SuccessText : FailureText);
  Display_mon();
  srComm1->SetActive(false);
  Kn_on();
}

// ---- Starters: each creates the worker thread with its code.

void TMainForm::ToolButton1Click(TObject*) { StartOperation(1); }
void TMainForm::ToolButton2Click(TObject*) { StartOperation(2); }
void TMainForm::ToolButton4Click(TObject*) { StartOperation(3); }
void TMainForm::ToolButton5Click(TObject*) { StartOperation(4); }
void TMainForm::ToolButton7Click(TObject*) { StartOperation(5); }
void TMainForm::ToolButton8Click(TObject*) { StartOperation(6); }
void TMainForm::ToolButton9Click(TObject*) { StartOperation(7); }
void TMainForm::ToolButton10Click(TObject*) { StartOperation(8); }
void TMainForm::ToolButton12Click(TObject*) { StartOperation(10); }
void TMainForm::ToolButton13Click(TObject*) { StartOperation(11); }
void TMainForm::Button19Click(TObject*) { StartOperation(12); }
void TMainForm::Button20Click(TObject*) { StartOperation(13); }
void TMainForm::SpeedButton1Click(TObject*) { StartOperation(14); }
void TMainForm::SpeedButton2Click(TObject*) { StartOperation(15); }
void TMainForm::Button4Click(TObject*) { StartOperation(16); }
void TMainForm::Button5Click(TObject*) { StartOperation(17); }
void TMainForm::Button102Click(TObject*) { StartOperation(18); }
void TMainForm::Button101Click(TObject*) { StartOperation(19); }
void TMainForm::ChangePassClick(TObject*) { StartOperation(20); }
void TMainForm::BitBtn3Click(TObject*) { StartOperation(21); }
void TMainForm::ToolButton15Click(TObject*) { StartOperation(22); }
void TMainForm::BitBtn2Click(TObject*) { StartOperation(23); }
void TMainForm::Button30Click(TObject*) { StartOperation(24); }
void TMainForm::Button31Click(TObject*) { StartOperation(25); }
void TMainForm::ToolButton20Click(TObject*) { StartOperation(26); }
void TMainForm::ToolButton21Click(TObject*) { StartOperation(27); }
void TMainForm::Button14Click(TObject*) { StartOperation(28); }
void TMainForm::Button15Click(TObject*) { StartOperation(29); }
void TMainForm::Button18Click(TObject*) { StartOperation(30); }
void TMainForm::Button17Click(TObject*) { StartOperation(31); }
void TMainForm::Button16Click(TObject*) { StartOperation(32); }
void TMainForm::Button_AClick(TObject*) { StartOperation(33); }
void TMainForm::Button_BClick(TObject*) { StartOperation(34); }
void TMainForm::Button_CClick(TObject*) { StartOperation(35); }
