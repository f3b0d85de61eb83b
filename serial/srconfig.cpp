/*
 * Stores, loads and probes the serial component's configuration. The line settings live in
 * FCommConfig. DCBUpdate fills it from the open port and derives the stream protocol and RS485
 * flag from its Flags. SaveConfig and LoadConfig move it, with the port number and timeouts, to
 * and from one binary registry value through the little-endian encode and decode helpers. The
 * probes drive DTR and RTS and wait for DSR through hooks set with SetProbeLines, falling back to
 * the component's own calls when a hook is empty.
 */
#include "serial/srconfig.h"

#include <cstring>
#include <utility>

#include "platform/settings/registry.h"
#include "platform/rtl/syncobjs.h"

namespace {

// One hook set is shared by every component; SetProbeLines replaces it whole.
TsrProbeLines& ProbeLines() {
  static TsrProbeLines lines;
  return lines;
}

void SetDTR(TsrCustomComm* Comm, bool On) {
  if (ProbeLines().SetDTR)
    ProbeLines().SetDTR(Comm, On);
  else
    Comm->SetStateDTR(On);
}

void SetRTS(TsrCustomComm* Comm, bool On) {
  if (ProbeLines().SetRTS)
    ProbeLines().SetRTS(Comm, On);
  else
    Comm->SetStateRTS(On);
}

bool WaitForDSR(TsrCustomComm* Comm, DWORD Timeout) {
  if (ProbeLines().WaitForSignal) return ProbeLines().WaitForSignal(Comm, msDSR, Timeout);
  return Comm->WaitForSignal(msDSR, Timeout);
}

// Root keys are passed as their numbers (0x80000001 for HKEY_CURRENT_USER).
HKEY RootKeyOf(DWORD RootKey) { return reinterpret_cast<HKEY>(std::uintptr_t{RootKey}); }

// Writes the low Bytes bytes of Value, lowest first: 0x12345678 with 4 gives 78 56 34 12, and
// GetLE reads them back in that order.
void PutLE(Byte* At, DWORD Value, int Bytes) {
  for (int i = 0; i < Bytes; ++i) At[i] = static_cast<Byte>(Value >> (8 * i));
}

DWORD GetLE(const Byte* At, int Bytes) {
  DWORD v = 0;
  for (int i = Bytes - 1; i >= 0; --i) v = (v << 8) | At[i];
  return v;
}

// The DCB as the value's bytes 1..28, field by field in the record's order.
void EncodeDCB(Byte* At, const DCB& D) {
  // Each field goes to a fixed offset instead of the record's memory being copied, so the stored
  // layout does not depend on how DCB is padded in memory.
  PutLE(At + 0, D.DCBlength, 4);
  PutLE(At + 4, D.BaudRate, 4);
  PutLE(At + 8, D.Flags, 4);
  PutLE(At + 12, D.wReserved, 2);
  PutLE(At + 14, D.XonLim, 2);
  PutLE(At + 16, D.XoffLim, 2);
  At[18] = D.ByteSize;
  At[19] = D.Parity;
  At[20] = D.StopBits;
  At[21] = static_cast<Byte>(D.XonChar);
  At[22] = static_cast<Byte>(D.XoffChar);
  At[23] = static_cast<Byte>(D.ErrorChar);
  At[24] = static_cast<Byte>(D.EofChar);
  At[25] = static_cast<Byte>(D.EvtChar);
  PutLE(At + 26, D.wReserved1, 2);
}

DCB DecodeDCB(const Byte* At) {
  DCB D{};
  D.DCBlength = GetLE(At + 0, 4);
  D.BaudRate = GetLE(At + 4, 4);
  D.Flags = GetLE(At + 8, 4);
  D.wReserved = static_cast<WORD>(GetLE(At + 12, 2));
  D.XonLim = static_cast<WORD>(GetLE(At + 14, 2));
  D.XoffLim = static_cast<WORD>(GetLE(At + 16, 2));
  D.ByteSize = At[18];
  D.Parity = At[19];
  D.StopBits = At[20];
  D.XonChar = static_cast<char>(At[21]);
  D.XoffChar = static_cast<char>(At[22]);
  D.ErrorChar = static_cast<char>(At[23]);
  D.EofChar = static_cast<char>(At[24]);
  D.EvtChar = static_cast<char>(At[25]);
  D.wReserved1 = static_cast<WORD>(GetLE(At + 26, 2));
  return D;
}

void EncodeTimeouts(Byte* At, const COMMTIMEOUTS& T) {
  PutLE(At + 0, T.ReadIntervalTimeout, 4);
  PutLE(At + 4, T.ReadTotalTimeoutMultiplier, 4);
  PutLE(At + 8, T.ReadTotalTimeoutConstant, 4);
  PutLE(At + 12, T.WriteTotalTimeoutMultiplier, 4);
  PutLE(At + 16, T.WriteTotalTimeoutConstant, 4);
}

COMMTIMEOUTS DecodeTimeouts(const Byte* At) {
  // Five 4-byte fields in COMMTIMEOUTS order, 20 bytes filling value bytes 29 to 48.
  return COMMTIMEOUTS{GetLE(At + 0, 4), GetLE(At + 4, 4), GetLE(At + 8, 4), GetLE(At + 12, 4), GetLE(At + 16, 4)};
}

}  // namespace

void SetProbeLines(TsrProbeLines Lines) { ProbeLines() = std::move(Lines); }

// ---- Driver configuration ------------------------------------------------------------

COMMPROP* TsrCustomComm::GetCommProp() {
  if (IsHandleValid()) GetCommProperties(FHandle, &FCommProp);
  return &FCommProp;
}

void TsrCustomComm::DCBUpdate() {
  // The sizes are set before the driver calls read into the record; with the port closed, the
  // cached settings are only reclassified.
  FCommConfig.dwSize = sizeof(COMMCONFIG);
  FCommConfig.dcb.DCBlength = sizeof(DCB);
  if (IsHandleValid()) {
    DWORD size = sizeof(COMMCONFIG);
    GetCommConfig(FHandle, &FCommConfig, &size);
    GetCommState(FHandle, &FCommConfig.dcb);
  }
  const DWORD flags = FCommConfig.dcb.Flags;
  auto all = [flags](DWORD bits) { return (flags & bits) == bits; };
  // The protocol is the first of the two bit sets whose bits are all on, xon/xoff tested first,
  // else spNone; the RS485 flag is tested on its own.
  if (all(0x1311))
    FStreamProtocol = spXonXoff;
  else if (all(0x2015))
    FStreamProtocol = spHardware;
  else
    FStreamProtocol = spNone;
  FRS485Mode = all(0x3011);
}

void TsrCustomComm::ConfigDialog() {
  DCBUpdate();
  // A cancelled or failed dialog returns here with the driver untouched; on OK the DCB goes to an
  // open port and is read back, so the cache shows what the driver took.
  if (!CommConfigDialogA(GetPortName().c_str(), GetMainWindowHandle(), &FCommConfig)) return;
  if (IsHandleValid()) SetCommState(FHandle, &FCommConfig.dcb);
  DCBUpdate();
}

// ---- Configuration store ----------------------------------------------------------------

void TsrCustomSerialComm::SaveConfig(DWORD RootKey, const AnsiString& Key, const AnsiString& ValueName) {
  try {
    TRegistry reg;
    reg.SetRootKey(RootKeyOf(RootKey));
    if (!reg.OpenKey(Key, true)) throw ERegistryException("Failed to create key " + Key);
    // Byte 0 keeps only the low byte of the port number, so port 260 is stored as 4.
    Byte value[srConfigValueSize];
    value[0] = static_cast<Byte>(FComPortNo & 0xFF);
    EncodeDCB(value + 1, FCommConfig.dcb);
    EncodeTimeouts(value + 29, *GetTimeouts());
    reg.WriteBinaryData(ValueName, value, srConfigValueSize);
    Logging(dlDetail, "Configuration was saved");
  } catch (const std::exception&) {
    DoFatalErrors(1, 0, "Error on save config information from registry", false);
  }
}

void TsrCustomSerialComm::LoadConfig(DWORD RootKey, const AnsiString& Key, const AnsiString& ValueName) {
  try {
    TRegistry reg;
    reg.SetRootKey(RootKeyOf(RootKey));
    if (!reg.OpenKey(Key, true)) throw ERegistryException("Failed to create key " + Key);
    // A value of any other size is skipped and nothing changes, yet the load is still logged;
    // OpenKey creates the key even on a load.
    if (reg.ValueExists(ValueName) && reg.GetDataSize(ValueName) == static_cast<Integer>(srConfigValueSize)) {
      Byte value[srConfigValueSize];
      if (reg.ReadBinaryData(ValueName, value, srConfigValueSize) == static_cast<Integer>(srConfigValueSize)) {
        SetComPortNo(value[0]);
        DCB loaded = DecodeDCB(value + 1);
        // The stored settings come back as they were, the parity-check bit
        // included. Only a damaged field (a byte size, parity or stop bits
        // no port takes) is replaced by what its setter would make of it.
        if (loaded.ByteSize < 4 || loaded.ByteSize > 8) loaded.ByteSize = 8;
        if (loaded.Parity > pSpace) {
          loaded.Parity = pNone;
          loaded.Flags &= ~DCB_FPARITY;
        }
        if (loaded.StopBits > sbTwo) loaded.StopBits = sbOne;
        FCommConfig.dcb = loaded;
        DCBApply();
        const COMMTIMEOUTS timeouts = DecodeTimeouts(value + 29);
        SetTimeOuts(&timeouts);
      }
    }
    Logging(dlDetail, "Configuration was loaded");
  } catch (const std::exception&) {
    DoFatalErrors(1, 0, "Error on load config information from registry", false);
  }
}

// ---- Handles ----------------------------------------------------------------------------

void TsrCustomSerialComm::SetExtHandle(HANDLE Handle) {
  // A null or invalid handle is ignored and leaves an open port as it is; otherwise the current
  // port is closed before the handle is stored and the port reopened.
  if (Handle == nullptr || Handle == INVALID_HANDLE_VALUE) return;
  if (IsHandleValid()) Close();
  FExtHandle = Handle;
  Open();
}

// ---- Probes -----------------------------------------------------------------------------

void TsrCustomSerialComm::InitDeviceConnect() {
  // RTS is raised only after DSR answers within 200 ms; without DSR it stays low and the failure
  // goes to DoFatalErrors.
  if (!IsHandleValid()) return;
  ClearDeviceBuffers();
  SetDTR(this, true);
  SetRTS(this, false);
  if (WaitForDSR(this, 200)) {
    SetRTS(this, true);
    Logging(dlDetail, "The device connection was succesful tested");
  } else {
    DoFatalErrors(1, 0, "Device Connect Initialization Error", false);
  }
}

AnsiString TsrCustomSerialComm::GetPNPDeviceString() {
  AnsiString result;
  // A port closed on entry is opened for the probe and closed again at the end.
  const bool wasOpen = IsHandleValid();
  SetActive(true);
  if (!IsHandleValid()) return result;

  ClearDeviceBuffers();
  SetDTR(this, true);
  SetRTS(this, false);
  if (!WaitForDSR(this, 200)) {
    // The port stays open for the caller to see the device's state.
    DoFatalErrors(1, 0, "Device Connect Initialization Error", false);
    return result;
  }

  // The probe runs at 1200 baud, 7 data bits, no parity and one stop bit; kept holds the
  // component's settings to put back.
  DCBApply();
  const DCB kept = FCommConfig.dcb;
  DCB probe = kept;
  probe.BaudRate = 1200;
  probe.ByteSize = 7;
  probe.Parity = NOPARITY;
  probe.StopBits = ONESTOPBIT;
  SetCommState(FHandle, &probe);
  const TTraceStates keptTrace = GetTraceStates();
  // With no trace states, the event mask keeps only EV_RXCHAR (and EV_TXEMPTY under manual RS485),
  // and WinProc reads arriving bytes only when IsReadNeeded asks, which leaves them for ReadMax
  // here.
  SetTraceState(TTraceStates{});
  // The driver goes back to the component's own line settings however the
  // probe ends, so the two never disagree.
  auto restoreLine = [&] {
    if (IsHandleValid()) SetCommState(FHandle, &kept);
    SetTraceState(keptTrace);
  };

  try {
    // Power the device down and up again: it answers after RTS comes on.
    SetDTR(this, false);
    SetRTS(this, false);
    Sleep(200);
    SetDTR(this, true);
    Sleep(200);
    SetRTS(this, true);

    // If no byte comes within 200 ms, the lines are cycled once more, this time raising DTR and
    // RTS together.
    bool answered = WaitForBytes(1, 200);
    if (!answered) {
      SetDTR(this, false);
      SetRTS(this, false);
      Sleep(200);
      SetDTR(this, true);
      SetRTS(this, true);
      answered = WaitForBytes(1, 200);
    }
    Byte c = 0;
    // Only two opening bytes start a string, each with its own closing byte; any other byte gives
    // an empty result. Reading stops at that closing byte, at srMaxPnPString characters, or after
    // 200 ms without a byte.
    if (answered && ReadMax(&c, 1) == 1 && (c == 0x28 || c == 0x08)) {
      const Byte last = c == 0x28 ? 0x29 : 0x09;
      result += static_cast<char>(c);
      while (result.size() < srMaxPnPString && WaitForBytes(1, 200)) {
        if (ReadMax(&c, 1) != 1) break;
        result += static_cast<char>(c);
        if (c == last) break;
      }
    }
  } catch (...) {
    restoreLine();
    throw;
  }
  restoreLine();
  SetActive(false);
  SetActive(wasOpen);
  return result;
}
