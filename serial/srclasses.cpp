/*
 * Implements the shared base of a serial-device component: a fatal-error hook for log files, a
 * list of owned listener callbacks, and the device object's open/close lifecycle, error reporting,
 * logging and device list. Open and Close run BaseOpen and BaseClose, which take the handle from
 * RequestDeviceHandle and start or stop the worker thread when FThreaded is set.
 * RequestDeviceHandle returns INVALID_HANDLE_VALUE here, so this class alone never becomes active.
 * Activity is read from handle validity, except while loading or designing, when FStoredActive
 * holds it until Loaded applies it. Listeners registered through NotifyAdd are called by DoNotify,
 * which SetDeviceIndex, Update and port-related WM_DEVICECHANGE messages trigger.
 */
#include "serial/srclasses.h"

#include <vector>

#include "platform/rtl/syncobjs.h"
#include "serial/srwin32.h"

// ---- Log interface ---------------------------------------------------------------

void TsrCustomLogFile::DoFatalErrors(DWORD ErrorCode, DWORD Detail, const AnsiString& ErrorMsg) {
  // The handler may clear raise to swallow the error; otherwise it becomes an Exception carrying
  // the same message.
  bool raise = true;
  if (OnFatalError) OnFatalError(this, ErrorCode, Detail, ErrorMsg, raise);
  if (raise) throw Exception(ErrorMsg);
}

// ---- Listener list -----------------------------------------------------------------

TsrNotifyList::~TsrNotifyList() {
  Clear();
}

int TsrNotifyList::Add(const TsrNotifyEvent& Method) {
  // Each entry is a heap copy owned by the list, which Delete and Clear free.
  return TList::Add(new TsrNotifyEvent(Method));
}

void TsrNotifyList::Delete(int Index) {
  // The pointer is read before TList::Delete removes it, so the copy can still be freed.
  auto* e = static_cast<TsrNotifyEvent*>(TList::Get(Index));
  TList::Delete(Index);
  delete e;
}

// Deleting from the end frees each copy without shifting the indices still to be visited.
void TsrNotifyList::Clear() {
  while (GetCount() > 0) Delete(GetCount() - 1);
  TList::Clear();
}

TsrNotifyEvent TsrNotifyList::Get(int Index) const {
  return *static_cast<TsrNotifyEvent*>(TList::Get(Index));
}

void TsrNotifyList::Put(int Index, const TsrNotifyEvent& Method) {
  *static_cast<TsrNotifyEvent*>(TList::Get(Index)) = Method;
}

// Entries match by SameAs; -1 means the method is not registered.
int TsrNotifyList::IndexOf(const TsrNotifyEvent& Method) const {
  for (int i = 0; i < GetCount(); ++i)
    if (static_cast<TsrNotifyEvent*>(TList::Get(i))->SameAs(Method)) return i;
  return -1;
}

void TsrNotifyList::Call(TObject* Sender, Integer Code) {
  const int count = GetCount();
  // Both bounds are checked, so listeners added during the call do not run in this pass and a
  // shrinking list is never read past its end.
  for (int i = 0; i < count && i < GetCount(); ++i) {
    // A copy: the listener may remove itself while it runs.
    TsrNotifyEvent e = Get(i);
    if (e.Method) e.Method(Sender, Code);
  }
}

// ---- Device: construction and state --------------------------------------------------

TsrBaseIO::TsrBaseIO(TComponent* AOwner) : TComponent(AOwner) {
  FDeviceList = new TStringList(true);
  FNotifyList = new TsrNotifyList;
  // Auto-reset, initially unsignalled events for overlapped reads and writes; the destructor
  // closes them.
  FReadOverlapped.hEvent = CreateEventA(nullptr, FALSE, FALSE, nullptr);
  FWriteOverlapped.hEvent = CreateEventA(nullptr, FALSE, FALSE, nullptr);
}

TsrBaseIO::~TsrBaseIO() {
  CloseHandle(FReadOverlapped.hEvent);
  CloseHandle(FWriteOverlapped.hEvent);
  FDeviceList->Clear();
  delete FDeviceList;
  delete FNotifyList;
}

void TsrBaseIO::Loaded() {
  TComponent::Loaded();
  try {
    // Stored properties are reapplied through their setters now that loading is over; during
    // loading SetActive only records the value.
    SetTerminal(FTerminal);
    SetTerminalUsage(FTerminalUsage);
    SetActive(FStoredActive);
  } catch (...) {
    // Loading goes on; the user learns that the stored state was not reached.
    srMessageBox(GetMainWindowHandle(), "error", "Error");
  }
}

bool TsrBaseIO::IsHandleValid() {
  return FHandle.load() != INVALID_HANDLE_VALUE;
}

HANDLE TsrBaseIO::RequestDeviceHandle() {
  return INVALID_HANDLE_VALUE;
}

void TsrBaseIO::RequestDeviceHandleClose(HANDLE Handle) {
  CloseHandle(Handle);
}

bool TsrBaseIO::IsReadNeeded() {
  // Reading is needed only when something consumes data: a terminal, the after-receive handler or
  // a data processor.
  return FTerminal != nullptr || static_cast<bool>(OnAfterReceive) || FDataProcessor != nullptr;
}

void TsrBaseIO::BaseOpen() {
  FHandle = RequestDeviceHandle();
  // The thread starts only when a valid handle was obtained.
  if (FThreaded && IsHandleValid()) TsrBaseIO::ThreadStart();
}

void TsrBaseIO::BaseClose() {
  // The thread is stopped before the handle is closed. exchange clears FHandle in one step, so a
  // second BaseClose finds it invalid and closes nothing.
  if (FThreaded) TsrBaseIO::ThreadStop();
  const HANDLE h = FHandle.exchange(INVALID_HANDLE_VALUE);
  if (h != INVALID_HANDLE_VALUE) RequestDeviceHandleClose(h);
  // Exceptions from OnClose are swallowed so closing always completes.
  try {
    if (OnClose) OnClose(this);
  } catch (...) {
  }
}

void TsrBaseIO::Open() {
  BaseOpen();
}

void TsrBaseIO::Close() {
  BaseClose();
}

void TsrBaseIO::ThreadExecute(TsrThreadIO* /*Thread*/) {}

bool TsrBaseIO::GetActive() {
  if (Loading() || Designing()) return FStoredActive;
  return IsHandleValid();
}

void TsrBaseIO::SetActive(bool Value) {
  if (Loading()) {
    FStoredActive = Value;
    return;
  }
  // At design time the call proceeds even when the value is unchanged, so each set tests the port
  // again.
  if (Value == GetActive() && !Designing()) return;
  if (Value)
    Open();
  else
    Close();
  if (Designing()) {
    // A design-time open only tests the port.
    FStoredActive = Value && IsHandleValid();
    Close();
  }
}

// ---- Errors and logging --------------------------------------------------------------

void TsrBaseIO::DoFatalErrors(DWORD ErrorCode, DWORD Detail, const AnsiString& ErrorMsg, bool ShowOnly) {
  bool raise = true;
  if (FOnFatalError) FOnFatalError(this, ErrorCode, Detail, ErrorMsg, raise);
  if (FLog) LoggingFmt(dlSimple, "Fatal Error: %u, %u, %s", {ErrorCode, Detail, ErrorMsg});
  // The handler can veto, and during loading nothing is raised; ShowOnly displays the exception
  // instead of throwing it.
  if (!raise || Loading()) return;
  Exception e(ErrorMsg);
  if (ShowOnly)
    srShowException(e);
  else
    throw e;
}

void TsrBaseIO::SetLog(TsrCustomLogFile* Value) {
  FLog = Value;
  // Asks the log to notify this component when it is destroyed.
  if (Value) Value->FreeNotification(this);
}

void TsrBaseIO::Logging(TDetailLevel Level, const AnsiString& Text) {
  if (!FLog) return;
  // Empty text writes system information instead of a log line.
  if (Text.empty())
    FLog->AddSysInfo();
  else
    FLog->AddLog(Level, GetLogPrefix() + Text);
}

void TsrBaseIO::LoggingFmt(TDetailLevel Level, const AnsiString& Fmt, std::initializer_list<TVarRec> Args) {
  if (FLog) FLog->AddLogFmt(Level, GetLogPrefix() + Fmt, Args.begin(), Args.size());
}

// ---- Listeners --------------------------------------------------------------------------

Integer TsrBaseIO::NotifyAdd(const TsrNotifyEvent& Method) {
  const int i = FNotifyList->IndexOf(Method);
  // Registering the same method twice returns its existing index.
  return i >= 0 ? i : FNotifyList->Add(Method);
}

void TsrBaseIO::NotifyDelete(const TsrNotifyEvent& Method) {
  const int i = FNotifyList->IndexOf(Method);
  if (i >= 0) FNotifyList->Delete(i);
}

void TsrBaseIO::DoNotify(Integer Code) {
  FNotifyList->Call(this, Code);
}

// ---- Device list -------------------------------------------------------------------------

TsrDevice* TsrBaseIO::GetDevice(Integer Index) const {
  // An out-of-range index yields nullptr instead of an error.
  if (Index < 0 || Index >= FDeviceList->Count()) return nullptr;
  return static_cast<TsrDevice*>(FDeviceList->Objects(Index));
}

Integer TsrBaseIO::GetDeviceCount() const {
  return FDeviceList->Count();
}

Integer TsrBaseIO::IndexOfDevice(TsrDevice* Device) const {
  return FDeviceList->IndexOfObject(Device);
}

Integer TsrBaseIO::IndexOfDeviceData(Integer Value) const {
  for (int i = 0; i < FDeviceList->Count(); ++i)
    if (GetDevice(i)->DeviceData == Value) return i;
  return -1;
}

void TsrBaseIO::SetDeviceIndex(Integer /*Index*/) {
  DoNotify(srNotifyDeviceChanged);
}

Integer TsrBaseIO::AddDevice(TsrDevice* Device) {
  const Integer i = FDeviceList->AddObject(Device->Name, Device);
  Device->Index = i;
  Device->Owner = this;
  return i;
}

Integer TsrBaseIO::AddDeviceSorted(TsrDevice* Device) {
  const Integer count = GetDeviceCount();
  // Appends directly when the new DeviceData exceeds the last one. With data 1, 3, 5, adding 4
  // inserts at index 2 and renumbers index 3; adding 3 returns -1 as a duplicate.
  if (count == 0 || GetDevice(count - 1)->DeviceData < Device->DeviceData) return AddDevice(Device);
  for (Integer i = 0; i < count; ++i) {
    TsrDevice* d = GetDevice(i);
    if (d->DeviceData == Device->DeviceData) return -1;
    if (d->DeviceData > Device->DeviceData) {
      FDeviceList->InsertObject(i, Device->Name, Device);
      Device->Index = i;
      Device->Owner = this;
      // The list now has count+1 entries, so entries i+1 through count take their shifted
      // positions.
      for (Integer j = i + 1; j <= count; ++j) GetDevice(j)->Index = j;
      return i;
    }
  }
  return -1;
}

void TsrBaseIO::DeviceListClear() {
  FDeviceList->Clear();
}

void TsrBaseIO::GetDeviceList(TStrings* Strings) {
  // An empty list is loaded on first request.
  if (GetDeviceCount() == 0) DeviceListLoad();
  if (!Strings) return;
  Strings->Clear();
  for (Integer i = 0; i < GetDeviceCount(); ++i) Strings->AddObject(GetDevice(i)->Name, GetDevice(i));
}

void TsrBaseIO::Update() {
  DoNotify(srNotifyDeviceChanged);
}

bool TsrBaseIO::WMDeviceChange(TWMDeviceChange& Message) {
  if (Message.Msg != WM_DEVICECHANGE) return false;
  // DBT_DEVNODES_CHANGED counts without inspecting data; arrival or removal counts only when the
  // broadcast header names a port.
  bool ports = Message.Event == DBT_DEVNODES_CHANGED;
  if (!ports && (Message.Event == DBT_DEVICEARRIVAL || Message.Event == DBT_DEVICEREMOVECOMPLETE)) {
    const auto* header = reinterpret_cast<const DEV_BROADCAST_HDR*>(Message.dwData);
    ports = header && header->dbch_devicetype == DBT_DEVTYP_PORT;
  }
  if (!ports) return false;
  Update();
  // true tells the caller the message was handled.
  return true;
}
