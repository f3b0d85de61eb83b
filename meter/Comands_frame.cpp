// The common steps of one exchange: send, the wait kinds and the checks.
#include <algorithm>

#include "app/sdimain.h"
#include "meter/Comands.h"
#include "meter/Comands_decode.h"
#include "platform/rtl/syncobjs.h"

using namespace comands;

namespace {

// The status text and result code of a faulty answer; 0 for a good one.
int ReportFault(TMainForm& F, TAnswerFault Fault, const TMainForm::TAnswerCodes& Codes) {
  // Each fault maps to its status text and result code; a null text in Codes falls back to the
  // default text.
  switch (Fault) {
    case afNone: return 0;
    case afCount: return F.ExchangeFailure(kCountText, Codes.Count);
    case afCommand: return F.ExchangeFailure(Codes.CommandText ? Codes.CommandText : kCommandText, Codes.Command);
    case afStatus: return F.ExchangeFailure(kStatusText, Codes.Status);
    // afCrc leaves the switch and is reported by the final return.
    case afCrc: break;
  }
  return F.ExchangeFailure(Codes.CrcText ? Codes.CrcText : kCrcText, Codes.Crc);
}

// A check that got as far as the CRC leaves that run over the answer in
// CrcReg, as every CRC run does.
void KeepCrcRun(TMainForm& F, TAnswerFault Fault, int Length) {
  // Only a check that reached the CRC recomputes it; count, command or status faults leave CrcReg
  // as it was.
  if (Fault == afNone || Fault == afCrc) F.CrcResidueZero(Length);
}

}  // namespace

void TMainForm::SendRequest(uint8_t Cmd, int RequestLength) {
  // The address goes out low byte first in three bytes: 0x123456 is sent as 56 34 12, and its
  // fourth byte is not sent.
  TxBuf[0] = static_cast<uint8_t>(MeterAddr);
  TxBuf[1] = static_cast<uint8_t>(MeterAddr >> 8);
  TxBuf[2] = static_cast<uint8_t>(MeterAddr >> 16);
  TxBuf[3] = Cmd;
  SendFrame(RequestLength);
}

void TMainForm::SendFrame(int RequestLength) {
  // The CRC bytes are zeroed before the sum over the whole frame and then filled with the result,
  // high byte first.
  TxBuf[RequestLength - 2] = 0;
  TxBuf[RequestLength - 1] = 0;
  CrcReg = CalcPoly(TxBuf, RequestLength);
  TxBuf[RequestLength - 2] = static_cast<uint8_t>(CrcReg >> 8);
  TxBuf[RequestLength - 1] = static_cast<uint8_t>(CrcReg);
  // A late answer to an earlier try must not be taken for this one's.
  srComm1->ClearDeviceInput();
  srComm1->SendData(TxBuf, static_cast<DWORD>(RequestLength));
  // Del(20) runs the turnaround pause before any wait starts.
  Del(20);
}

DWORD TMainForm::ExchangeWaitTime(int K, int L) const {
  const int timeout = TimeOut->GetValue();
  // The wait is the larger of the TimeOut setting and K*L: with TimeOut 50, K 5 and L 28 it is 140
  // ms.
  return static_cast<DWORD>(std::max(timeout, K * L));
}

void TMainForm::WaitCounted(int Count, int K, int L, bool ReadAlways) {
  const DWORD t = ExchangeWaitTime(K, L);
  // RxCount holds the wait time until a read replaces it; a failed wait without ReadAlways leaves
  // it there.
  RxCount = static_cast<int32_t>(t);
  if (LineWait(static_cast<DWORD>(Count), t)) {
    Application->ProcessMessages();
    RxCount = srComm1->ReadMax(RxBuf, sizeof RxBuf);
  } else if (ReadAlways) {
    RxCount = srComm1->ReadMax(RxBuf, sizeof RxBuf);
  }
}

bool TMainForm::WaitSettled(int K, int L) {
  const DWORD t = ExchangeWaitTime(K, L);
  RxCount = static_cast<int32_t>(t);
  // Waits for L bytes, then a full second period so the rest of the answer can arrive.
  if (!LineWait(static_cast<DWORD>(L), t)) return false;
  LineWait(0, t);
  Application->ProcessMessages();
  RxCount = srComm1->ReadMax(RxBuf, sizeof RxBuf);
  return true;
}

int TMainForm::WaitHead(int K, int L, bool& HeadCame) {
  const DWORD t = ExchangeWaitTime(K, L);
  RxCount = static_cast<int32_t>(t);
  // Eight bytes mark the head of the answer; whatever has arrived is read even when they do not
  // come.
  HeadCame = LineWait(8, t);
  if (HeadCame) {
    LineWait(0, t);
    Application->ProcessMessages();
  }
  return static_cast<int>(srComm1->ReadMax(RxBuf, sizeof RxBuf));
}

void TMainForm::WaitFixedPause() {
  LineWait(0, static_cast<DWORD>(TimeOut->GetValue()));
  RxCount = srComm1->ReadMax(RxBuf, sizeof RxBuf);
}

bool TMainForm::LineWait(DWORD Count, DWORD Ms) {
  // A set LineHook replaces the port for both the count wait and the plain pause.
  if (LineHook) return LineHook(Count, Ms);
  // A count of 0 is a plain sleep that always succeeds.
  if (Count == 0) {
    Sleep(Ms);
    return true;
  }
  return srComm1->WaitForBytes(Count, Ms);
}

int TMainForm::ExchangeFailure(const char* Text, int Code) {
  SetStatusText(Text);
  Display_mon();
  return Code;
}

bool TMainForm::CrcResidueZero(int Length) {
  CrcReg = CalcPoly(RxBuf, Length);
  // The CRC over an answer with its own CRC included leaves a zero residue in the low 16 bits.
  return (CrcReg & 0xFFFF) == 0;
}

int TMainForm::CheckRead(int Length, uint8_t Cmd, const TAnswerCodes& Codes) {
  const TAnswerFault fault = CheckAnswer(RxBuf, RxCount, Length, Cmd);
  KeepCrcRun(*this, fault, Length);
  return ReportFault(*this, fault, Codes);
}

int TMainForm::CheckAck(uint8_t Cmd, const TAnswerCodes& Codes) {
  const TAnswerFault fault = CheckAcknowledgement(RxBuf, RxCount, Cmd);
  KeepCrcRun(*this, fault, kAckLength);
  return ReportFault(*this, fault, Codes);
}
