// TsrCustomComm: construction, line settings, time-outs, queues, open and close.
#include "serial/srcomm.h"

#include <algorithm>

#include "platform/rtl/syncobjs.h"

namespace {

// DCB flag words of DCBApply.
constexpr DWORD KeptFlags = 0x4CEA;
constexpr DWORD RS485Flags = 0x3011;     // fBinary, DTR enable, RTS toggle
constexpr DWORD NoneFlags = 0x1011;      // fBinary, DTR enable, RTS enable
constexpr DWORD XonXoffFlags = 0x1311;   // also fOutX and fInX
constexpr DWORD HardwareFlags = 0x2015;  // fBinary, CTS flow, DTR enable, RTS handshake

// InitBuffer never makes the receive buffer smaller than this, whatever the input queue size is.
constexpr DWORD MinReceiveBuffer = 8192;

}  // namespace

// Both queue sizes are only stored here; InitAfterOpen passes them to SetupComm once a port is
// open.
TsrCustomComm::TsrCustomComm(TComponent* AOwner) : TsrBaseIO(AOwner) {
  FTimeouts = COMMTIMEOUTS{};
  // All other time-outs stay zero; writes get a total time-out of 100 ms per byte sent.
  FTimeouts.WriteTotalTimeoutMultiplier = 100;
  // The platform's driver switches RTS for RS-485 itself (RTS_CONTROL_TOGGLE),
  // as NT-family systems from version 5 on do.
  FManualRTS = false;
  UseMainThread = true;
  FTraceStates = TTraceStates{};
  FCommConfig.dwSize = sizeof(COMMCONFIG);
  FCommConfig.dcb.DCBlength = sizeof(DCB);
  SetBufferInSize(8192);
  SetBufferOutSize(8192);
}

TsrCustomComm::~TsrCustomComm() {
  if (FTerminal) SetTerminal(nullptr);
  // Detached before the destroying mark: the processor leaves the listener
  // list only while the device is not yet marked, so Close below no longer
  // reaches it.
  SetDataProcessor(nullptr);
  Destroying();
  // Cleared before Close, so the tsTxEmpty report that Close always makes reaches no user handler
  // of a half-destroyed component.
  FOnTraceState = nullptr;
  Close();
  // Joins any event threads that Close had to cut loose and that have ended since.
  srReapThreads();
}

void TsrCustomComm::Notification(TComponent* AComponent, TOperation Operation) {
  TsrBaseIO::Notification(AComponent, Operation);
  // The monitor controls are only referenced, so a removed control must be forgotten or the
  // pointer would dangle.
  if (Operation != opRemove) return;
  for (TComponent** m : {&FMonitorCTS, &FMonitorDSR, &FMonitorRLSD, &FMonitorRing})
    if (*m == AComponent) *m = nullptr;
}

AnsiString TsrCustomComm::GetPortName() {
  return "Unknown";
}

// ---- Driver settings -------------------------------------------------------------------

void TsrCustomComm::DCBApply() {
  DCB& dcb = FCommConfig.dcb;
  dcb.DCBlength = sizeof(DCB);
  // Only the KeptFlags bits of the old word survive, so switching from spHardware to spNone drops
  // any hardware bits outside KeptFlags.
  DWORD flags = dcb.Flags & KeptFlags;
  // RS-485 mode overrides the stream protocol.
  if (FRS485Mode)
    flags |= RS485Flags;
  else
    switch (FStreamProtocol) {
      case spNone: flags |= NoneFlags; break;
      case spXonXoff: flags |= XonXoffFlags; break;
      case spHardware: flags |= HardwareFlags; break;
    }
  dcb.Flags = flags;
  dcb.XonLim = 2048;
  dcb.XoffLim = 2048;
  dcb.XonChar = 0x11;
  dcb.XoffChar = 0x13;
  // A setting the driver refuses leaves its previous one in force, unreported.
  if (IsHandleValid()) SetCommState(GetHandle(), &dcb);
}

void TsrCustomComm::SetBaudRate(DWORD Value) {
  FCommConfig.dcb.BaudRate = Value;
  DCBApply();
}

void TsrCustomComm::SetParity(TParity Value) {
  FCommConfig.dcb.Parity = static_cast<BYTE>(Value);
  // With parity off, fParity is cleared as well.
  if (Value == pNone)
    FCommConfig.dcb.Flags &= ~DCB_FPARITY;
  else
    FCommConfig.dcb.Flags |= DCB_FPARITY;
  DCBApply();
}

void TsrCustomComm::SetStopBits(TStopBits Value) {
  FCommConfig.dcb.StopBits = static_cast<BYTE>(Value);
  DCBApply();
}

void TsrCustomComm::SetByteSize(Byte Value) {
  // Sizes outside 4..8 fall back to 8: 9 gives 8, 3 gives 8, 7 stays 7.
  FCommConfig.dcb.ByteSize = (Value > 8 || Value < 4) ? 8 : Value;
  DCBApply();
}

void TsrCustomComm::SetStreamProtocol(TStreamProtocol Value) {
  FStreamProtocol = Value;
  DCBApply();
}

void TsrCustomComm::SetRS485(bool Value) {
  FRS485Mode = Value;
  DCBApply();
}

void TsrCustomComm::SetEventChar(char Value) {
  FCommConfig.dcb.EvtChar = Value;
  DCBApply();
}

char TsrCustomComm::GetEventChar() {
  return FCommConfig.dcb.EvtChar;
}

DWORD TsrCustomComm::GetTimeoutRead() {
  return GetTimeouts()->ReadTotalTimeoutMultiplier;
}

void TsrCustomComm::SetTimeoutRead(DWORD Value) {
  FTimeouts.ReadTotalTimeoutMultiplier = Value;
  SetTimeOuts(&FTimeouts);
}

DWORD TsrCustomComm::GetTimeoutWrite() {
  return GetTimeouts()->WriteTotalTimeoutMultiplier;
}

void TsrCustomComm::SetTimeoutWrite(DWORD Value) {
  FTimeouts.WriteTotalTimeoutMultiplier = Value;
  SetTimeOuts(&FTimeouts);
}

void TsrCustomComm::SetTimeOuts(const COMMTIMEOUTS* Value) {
  // The setters pass &FTimeouts itself, so the copy is skipped.
  if (Value != &FTimeouts) FTimeouts = *Value;
  if (IsHandleValid()) SetCommTimeouts(GetHandle(), &FTimeouts);
}

COMMTIMEOUTS* TsrCustomComm::GetTimeouts() {
  // While open, the driver's current values replace the cached ones, so the getters read what the
  // driver really uses.
  if (IsHandleValid()) GetCommTimeouts(GetHandle(), &FTimeouts);
  return &FTimeouts;
}

void TsrCustomComm::SetBufferInSize(Word Value) {
  // The size is stored even when SetupComm fails or the port is closed, so the next open applies
  // it.
  if (IsHandleValid()) SetupComm(GetHandle(), Value, FBufferOutSize);
  FBufferInSize = Value;
}

void TsrCustomComm::SetBufferOutSize(Word Value) {
  if (IsHandleValid()) SetupComm(GetHandle(), FBufferInSize, Value);
  FBufferOutSize = Value;
}

void TsrCustomComm::InitAfterOpen() {
  DWORD errors = 0;
  // Drops any error state pending on the fresh handle before it is configured.
  ClearCommError(GetHandle(), &errors, nullptr);
  SetupComm(GetHandle(), FBufferInSize, FBufferOutSize);
  SetTimeOuts(&FTimeouts);
  DCBApply();
}

void TsrCustomComm::InitBuffer() {
  // For example, FBufferInSize 16384 gives 16384 bytes and 4096 gives 8192.
  FBuffer.assign(std::max<std::size_t>(FBufferInSize, MinReceiveBuffer), 0);
}

void TsrCustomComm::FreeBuffer() {
  // Swapping with an empty vector frees the memory; clear alone would keep it.
  std::vector<Byte>().swap(FBuffer);
}

// ---- Open and close ----------------------------------------------------------------------

void TsrCustomComm::Open() {
  // Reopening restarts the threads and the byte counters.
  Close();
  FTotalReceived = 0;
  FTotalSent = 0;
  BaseOpen();
  // On failure there is no buffer and no thread; DoFatalErrors may raise, otherwise Open just
  // returns.
  if (!IsHandleValid()) {
    const AnsiString system = GetLastSysErrorString();
    DoFatalErrors(1, 0, Format("Device \"%s\" Open Error !!!\r%s", {GetPortName(), system}), false);
    return;
  }
  // Buffer, driver settings and event mask are all in place before ThreadStart, so the event
  // thread never runs on an unconfigured port.
  InitBuffer();
  LoggingFmt(dlSimple, "The port %s is opened succesfully", {GetPortName()});
  InitAfterOpen();
  SetTraceState(FTraceStates);
  ThreadStart();
  DoNotify(srNotifyOpened);
}

void TsrCustomComm::Close() {
  if (IsHandleValid()) {
    try {
      ForceHalt(true);
      Logging(dlSimple, "The port is closed succesfully");
    } catch (...) {
      // If the halt throws, the handle is still given back, and the exception does not propagate.
      if (IsHandleValid()) BaseClose();
    }
  }
  // This report is made even when the port was already closed.
  DoTraceStates(this, TTraceStates{tsTxEmpty});
}

void TsrCustomComm::ForceHalt(bool Purge) {
  if (!IsHandleValid()) return;
  // The threads stop before the purge and BaseClose, so none of them uses the handle while it is
  // closed.
  ThreadStop();
  if (Purge) {
    // Output still queued is discarded rather than sent.
    if (GetNotYetSend() > 0) ClearDeviceBuffers();
    SetCommMask(GetHandle(), 0);
  }
  FreeBuffer();
  BaseClose();
  // Listeners hear of the close only when a handle was actually open, because of the early return.
  DoNotify(srNotifyClosed);
}
