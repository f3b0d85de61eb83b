// The frame, CRC and the common steps (through a plain clock read, 0x10), and
// every exchange against the command table.
#include <cstring>
#include <functional>
#include <utility>
#include <vector>

#include "meter/Comands.h"
#include "meter/Comands_decode.h"
#include "tests/meter/meter_fixture.h"

using namespace comands;

// Known answers for CalcPoly, comparing only its low 16 bits. digits ends in two zero bytes where
// the CRC goes and gives 0x31C3. withCrc holds the same digits with 0x31 and 0xC3 in those places,
// high byte first, and the run over it comes to 0; the request checks below rely on this.
TEST(ExchangeCodes, CrcKnownAnswersAndBcd) {
  TMainForm* f = nullptr;  // CalcPoly only computes; any window will do
  const uint8_t digits[] = {'1', '2', '3', '4', '5', '6', '7', '8', '9', 0, 0};
  uint8_t withCrc[] = {'1', '2', '3', '4', '5', '6', '7', '8', '9', 0x31, 0xC3};
  uint8_t shortId[] = {0x00, 0x7F, 0x00, 0x00};
  // The kernel is reset before and after, so the window made only to call CalcPoly leaves nothing
  // behind for other tests.
  TestResetKernel();
  f = new TMainForm(Application);
  EXPECT_EQ(f->CalcPoly(digits, sizeof digits) & 0xFFFF, 0x31C3);
  EXPECT_EQ(f->CalcPoly(withCrc, sizeof withCrc) & 0xFFFF, 0);
  EXPECT_EQ(f->CalcPoly(shortId, 4) & 0xFFFF, 0x8F78);
  delete f;
  TestResetKernel();
  // Each hex digit of a BCD byte holds one decimal digit: 0x59 and 59 map to each other, and 7
  // becomes 0x07 with a zero high nibble.
  EXPECT_EQ(BcdToBin(0x59), 59);
  EXPECT_EQ(BinToBcd(59), 0x59);
  EXPECT_EQ(BinToBcd(7), 0x07);
}

// Each case breaks one check, and the results show the order of the checks. A wrong command and a
// refusal both come with a bad CRC, yet they report afCommand and afStatus, so both are checked
// before the CRC. A count of 8 reports afCount though everything else is good.
TEST(ExchangeCodes, AcknowledgementChecksRunCountCommandStatusCrc) {
  struct Case {
    const char* Name;
    int Count;
    uint8_t Command, Status;
    bool CrcGood;
    TAnswerFault Fault;
  } cases[] = {
      {"accepted", 7, 0x37, 0xAA, true, afNone},
      {"one byte more", 8, 0x37, 0xAA, true, afCount},
      {"other command", 7, 0x36, 0xAA, false, afCommand},
      {"refused, bad CRC", 7, 0x37, 0x00, false, afStatus},
      {"accepted, bad CRC", 7, 0x37, 0xAA, false, afCrc},
  };
  for (const Case& c : cases) {
    // The frame is three address bytes low first, then the command and the status. The CRC over
    // the first kAckLength bytes goes high byte first into bytes 5 and 6, and inverting the low
    // byte spoils it.
    uint8_t rx[kRxSize] = {0x70, 0x11, 0x01, c.Command, c.Status};
    const int32_t crc = Crc16(rx, kAckLength);
    rx[5] = static_cast<uint8_t>(crc >> 8);
    rx[6] = static_cast<uint8_t>(c.CrcGood ? crc : ~crc);
    EXPECT_EQ(CheckAcknowledgement(rx, c.Count, 0x37), c.Fault) << c.Name;
  }
}

class ExchangeFrame : public MeterExchangeTest {
protected:
  // One clock read by the common steps; returns the check result.
  int ReadClock() {
    // The steps an operation follows: expected length 13, cleared buffers, the 6-byte request for
    // command 0x10, the wait for 13 bytes, then the check, which gives 0 on success and 1 on
    // failure in these tests.
    Form->ExpLen = 13;
    Form->ClrBuf();
    Form->SendRequest(0x10, 6);
    Form->WaitCounted(13, 5, 13, false);
    return Form->CheckRead(13, 0x10);
  }
};

TEST_F(ExchangeFrame, RequestCarriesLowAddressBytesAndCrc) {
  Open();
  EXPECT_EQ(ReadClock(), 0);
  const TBytes req = LastRequest();
  ASSERT_EQ(req.size(), 6u);
  EXPECT_EQ(req[0], 0x70);  // 70000 = 0x011170
  EXPECT_EQ(req[1], 0x11);
  EXPECT_EQ(req[2], 0x01);
  EXPECT_EQ(req[3], 0x10);
  // A request that ends in its own CRC gives 0 when CalcPoly runs over all six bytes, and the bar
  // is back at 0 once the exchange is over.
  EXPECT_EQ(Form->CalcPoly(req.data(), 6) & 0xFFFF, 0);
  EXPECT_EQ(Form->ProgressBar1->GetPosition(), 0);
}

TEST_F(ExchangeFrame, FailedChecksWriteTheirTextAndMonitorLine) {
  struct Case {
    TMeterFault Fault;
    const char* Text;
  } cases[] = {
      {TMeterFault::Silence(), kCountText},
      {TMeterFault::ExtraBytes(1), kCountText},
      {TMeterFault::Truncated(2), kCountText},
      {TMeterFault{TMeterFaultKind::WrongCommand}, kCommandText},
      {TMeterFault{TMeterFaultKind::BadCrc}, kCrcText},
  };
  Open();
  for (const Case& c : cases) {
    // Each fault is queued for the next 0x10 request only, so every read in the loop meets exactly
    // one. The status and the newest monitor line both carry its text, the monitor line after the
    // address and the port.
    Meter->AddFault(c.Fault.For(0x10));
    EXPECT_EQ(ReadClock(), 1) << c.Text;
    EXPECT_EQ(Status(), c.Text);
    EXPECT_EQ(LastMonitorLine(), "№70000 " + Meter->PortName() + " 0x10 " + c.Text);
  }
  EXPECT_EQ(ReadClock(), 0);  // nothing left over from the faulty answers
}

TEST_F(ExchangeFrame, AnAnswerLongerThanTheBufferStaysInsideIt) {
  // The period read waits until the answer has settled, so all 407 bytes
  // are queued when it reads; only the buffer's 255 may be taken.
  Open();
  // Four hundred extra bytes on the 7-byte answer make the 407 queued bytes; RxCount stops at the
  // buffer's 255.
  Meter->AddFault(TMeterFault::ExtraBytes(400).For(0x1A));
  EXPECT_EQ(Form->RxdRdPeriodXSrez(), 0);
  EXPECT_EQ(Form->RxCount, 255);
  const TBytes request = LastRequest();
  ASSERT_EQ(request.size(), 6u);
  EXPECT_EQ(TBytes(Form->TxBuf, Form->TxBuf + 6), request);  // the next buffer is untouched
  // The rest of TxBuf and all of SpareBuf stay zero, so nothing of the long answer was written
  // past RxBuf, while RxBuf's last slot holds a byte from that answer.
  for (int i = 6; i < 255; ++i) ASSERT_EQ(Form->TxBuf[i], 0) << i;
  for (int i = 0; i < 255; ++i) ASSERT_EQ(Form->SpareBuf[i], 0) << i;
  EXPECT_EQ(Form->RxBuf[254], 0x55);
}

TEST_F(ExchangeFrame, LateAnswerDoesNotSpoilTheNextTry) {
  Open();
  // A 300 ms delay is beyond the 100 ms answer wait, so the first read fails. The second read
  // succeeds with the late bytes already queued, so they must be dropped before its answer is
  // checked.
  Meter->AddFault(TMeterFault::Delayed(std::chrono::milliseconds(300)).For(0x10));
  EXPECT_EQ(ReadClock(), 1);
  Meter->Peer().Settle(std::chrono::milliseconds(300));  // the late answer is in the queue by now
  EXPECT_EQ(ReadClock(), 0);
}

TEST_F(ExchangeFrame, ClosedPortFailsWithTheCountText) {
  // Without Open the port is not active, and the read fails on the count check.
  EXPECT_EQ(ReadClock(), 1);
  EXPECT_EQ(Status(), kCountText);
}

// CrcReg holds the last CRC run: over the answer once its checks reach the
// CRC, the request's own CRC when they stop before it.
TEST_F(ExchangeFrame, CrcRegKeepsTheLastCrcRun) {
  struct Case {
    const char* Name;
    Byte Cmd;
    std::function<int(TMainForm&)> Run;
    TMeterFault Fault;
    int AnswerLength;  // of the CRC run over the answer; 0: the request's CRC stays
  } cases[] = {
      {"read", 0x12, [](TMainForm& f) { return f.RxdRdCountA(); }, TMeterFault{}, 22},
      {"read, damaged", 0x12, [](TMainForm& f) { return f.RxdRdCountA(); }, TMeterFault::BadCrc(), 22},
      {"read, one byte short", 0x12, [](TMainForm& f) { return f.RxdRdCountA(); }, TMeterFault::Truncated(1), 0},
      {"acknowledged", 0x0F, [](TMainForm& f) { return f.RxdWrRemove(); }, TMeterFault{}, 7},
      {"refused", 0x0F, [](TMainForm& f) { return f.RxdWrRemove(); }, TMeterFault::Refused(), 0},
      {"no profile for the day", 0x18, [](TMainForm& f) { return f.RxdRd30m(0x18); }, TMeterFault{}, -1},
  };
  Open();
  for (const Case& c : cases) {
    // With a good answer or a bad CRC the checks reach the CRC, and CrcReg holds the CRC over the
    // answer's bytes: 22 for the count read, 7 for the acknowledgement. A short answer stops at
    // the count check and a refusal at the status check, so the request's CRC stays.
    Meter->AddFault(c.Fault.For(c.Cmd));
    c.Run(*Form);
    const TBytes req = LastRequest();
    ASSERT_GE(req.size(), 6u) << c.Name;
    const int answer = c.AnswerLength < 0 ? Form->ExpLen : c.AnswerLength;  // the profile's count
    // The request's CRC is its last two bytes, high byte first.
    const int32_t want = answer ? Form->CalcPoly(Form->RxBuf, answer) : req[req.size() - 2] << 8 | req.back();
    EXPECT_EQ(Form->CrcReg & 0xFFFF, want & 0xFFFF) << c.Name;
  }
}

TEST_F(ExchangeFrame, WaitTimeTakesThePerByteAllowanceWhenLonger) {
  // The wait is the larger of TimeOut and the product of the two arguments. 12 x 54 = 648 beats
  // 100; 5 x 6 = 30 does not, so the wait is 100; 5 x 54 = 270. With TimeOut at 1000, 1000 beats
  // 648.
  EXPECT_EQ(Form->ExchangeWaitTime(12, 54), 648u);
  EXPECT_EQ(Form->ExchangeWaitTime(5, 6), 100u);
  EXPECT_EQ(Form->ExchangeWaitTime(5, 54), 270u);
  Form->TimeOut->SetValue(1000);
  EXPECT_EQ(Form->ExchangeWaitTime(12, 54), 1000u);
}

TEST_F(ExchangeFrame, PauseAfterTheSendRunsTheBarUpAndBack) {
  struct Step {
    DWORD Count, Ms;
    int Position, Max;
  };
  std::vector<Step> steps;
  const auto line = Form->LineHook;
  // Wraps the fixture's hook, so the line clock still advances, and records each wait with the
  // bar's position and maximum at that moment.
  Form->LineHook = [&steps, line, this](DWORD Count, DWORD Ms) {
    steps.push_back({Count, Ms, Form->ProgressBar1->GetPosition(), Form->ProgressBar1->GetMax()});
    return line(Count, Ms);
  };
  Open();
  // The window's bar starts full; the first pause leaves it at 0, where
  // every later one starts.
  EXPECT_EQ(ReadClock(), 0);
  EXPECT_EQ(Form->ProgressBar1->GetPosition(), 0);
  steps.clear();
  EXPECT_EQ(ReadClock(), 0);
  ASSERT_EQ(steps.size(), 22u);  // 20 steps of 2 ms, 20 ms, then the answer's wait
  // During the twenty 2 ms steps the bar stands at the step's index with maximum 20; it reaches 20
  // for the 20 ms pause and is back at 0 for the answer's wait.
  for (int i = 0; i < 20; ++i) {
    EXPECT_EQ(steps[i].Count, 0u);
    EXPECT_EQ(steps[i].Ms, 2u);
    EXPECT_EQ(steps[i].Position, i);
    EXPECT_EQ(steps[i].Max, 20);
  }
  EXPECT_EQ(steps[20].Ms, 20u);
  EXPECT_EQ(steps[20].Position, 20);
  EXPECT_EQ(steps[21].Position, 0);
}

// Every exchange against the command table: the request, the length value
// left in ExpLen, the waits on the line (bytes awaited, time allowed; the
// answer wait at 100 ms), what a good answer and a lost request leave in
// RxCount and ExpLen, and whether the buffers are cleared first.
TEST_F(ExchangeFrame, CommandTable) {
  using TWaits = std::vector<std::pair<DWORD, DWORD>>;
  constexpr int kKept = -7;  // ExpLen before: an exchange without a length value leaves it
  struct Row {
    const char* Name;
    Byte Cmd;
    std::function<int(TMainForm&)> Run;
    size_t RequestLength;
    int L;            // ExpLen after a good answer
    int Count;        // RxCount after a good answer
    TWaits Waits;     // after the pause that follows the send
    int SilentCount;  // RxCount when the request is lost: T where a time-out reads nothing
    int SilentL;      // ExpLen then
    bool Clears;
  };
  // The simulated meter holds half-hour data for the day and a periodic slice at 9:05. The form's
  // pickers and password point the requests at them, so every read in the table has something to
  // answer.
  const TDateTime day = EncodeDate(2026, 3, 5);
  Meter->Update([](TMeterState& s) {
    s.HalfHours[{0, 2026, 3, 5}] = {};
    s.Periodic[{0, 2026, 3, 5, 9, 5}] = 1;
    s.Activation = {0x00, 0x30, 0x09, 0x01, 0x07, 0x26};
  });
  Form->Date_sr0->SetDate(day);
  Form->ZytDateTimePicker1->SetDateTimeEx(day + EncodeTime(9, 5, 0, 0));
  Form->Password->SetText("0");
  // The meter's random value is read before the table runs; the RxdWrPsw row codes password 0 with
  // it through CoderPsw, so that write succeeds.
  const Integer random = Meter->GetState().Random;
  // The serial-number steps return nothing, so this wrapper arms the meter for them, clears
  // SerNumErr, and afterwards returns SerNumErr as the step's result.
  const auto serNum = [this](void (TMainForm::*Step)()) {
    return [this, Step](TMainForm& f) {
      Meter->Update([](TMeterState& s) { s.SerNumArmed = true; });
      f.SerNumErr = 0;
      (f.*Step)();
      return static_cast<int>(f.SerNumErr);
    };
  };
  // Reading one row: RxdRdKal sends a 6-byte request and waits once for 54 bytes within 648 ms (54
  // x 12 by ExchangeWaitTime), leaving ExpLen and RxCount at 54. With the request lost, RxCount is
  // 0 and ExpLen is still 54. RxdRdkks waits ten times for 86 bytes.
  const Row rows[] = {
      {"RxdInfo", 0x7F, [](TMainForm& f) { return f.RxdInfo(); }, 4, 28, 28, {{28, 140}}, 140, 28, true},
      {"RxdRdInfo", 0x25, [](TMainForm& f) { return f.RxdRdInfo(); }, 6, 28, 28, {{28, 140}}, 140, 28, true},
      {"RxdRdRandom", 0x1C, [](TMainForm& f) { return f.RxdRdRandom(); }, 6, kKept, 10, {{0, 100}}, 0, kKept, true},
      {"RxdWrPsw", 0x20,
       [random](TMainForm& f) {
         f.PswCoded = static_cast<uint32_t>(CoderPsw(0, random));
         return f.RxdWrPsw();
       },
       10, kKept, 7, {{0, 100}}, 0, kKept, true},
      {"RxdRdRemove", 0x0E, [](TMainForm& f) { return f.RxdRdRemove(); }, 6, 7, 7, {{7, 100}}, 100, 7, false},
      {"RxdWrRemove", 0x0F, [](TMainForm& f) { return f.RxdWrRemove(); }, 7, 7, 7, {{7, 100}}, 100, 7, true},
      {"RxdRdTime", 0x10, [](TMainForm& f) { return f.RxdRdTime(); }, 6, 13, 13, {{13, 100}}, 100, 13, true},
      {"RxdWrTime", 0x11, [](TMainForm& f) { return f.RxdWrTime(); }, 13, kKept, 7, {{0, 100}}, 0, kKept, true},
      {"RxdRdCountA", 0x12, [](TMainForm& f) { return f.RxdRdCountA(); }, 7, 22, 22, {{22, 110}}, 0, 22, true},
      {"rxd_rd_month", 0x16, [](TMainForm& f) { return f.rxd_rd_month(1); }, 8, kKept, 22, {{0, 100}}, 0, kKept,
       true},
      {"RxdRd30m", 0x18, [](TMainForm& f) { return f.RxdRd30m(0x18); }, 9, 105, 525, {{8, 525}, {0, 525}}, 525, 0,
       true},
      {"RxdRdXm", 0x17, [](TMainForm& f) { return f.RxdRdXm(0x17); }, 11, 13, 13, {{8, 260}, {0, 260}}, 260, 0,
       true},
      {"RxdRdPeriodXSrez", 0x1A, [](TMainForm& f) { return f.RxdRdPeriodXSrez(); }, 6, 7, 7, {{7, 100}, {0, 100}},
       100, 7, true},
      {"RxdWrPeriodXSrez", 0x1B, [](TMainForm& f) { return f.RxdWrPeriodXSrez(); }, 7, 7, 7, {{7, 100}}, 0, 7,
       true},
      {"RxdRdTarzon", 0x06, [](TMainForm& f) { return f.RxdRdTarzon(1, 0x06); }, 7, 24, 24, {{24, 120}, {0, 120}},
       120, 24, true},
      {"RxdWrTarzon", 0x07, [](TMainForm& f) { return f.RxdWrTarzon(1, 0x07); }, 25, 25, 7, {{7, 100}}, 100, 25,
       true},
      {"RxdRdKal", 0x02, [](TMainForm& f) { return f.RxdRdKal(0x02); }, 6, 54, 54, {{54, 648}}, 0, 54, true},
      {"RxdWrKal", 0x03, [](TMainForm& f) { return f.RxdWrKal(0x03); }, 54, 54, 7, {{7, 270}}, 0, 54, true},
      {"ReadTarifChang", 0x30, [](TMainForm& f) { return f.ReadTarifChang(); }, 6, 12, 12, {{12, 100}, {0, 100}},
       100, 12, true},
      {"WriteTarifChang", 0x31, [](TMainForm& f) { return f.WriteTarifChang(); }, 12, 12, 7, {{7, 144}}, 0, 12,
       true},
      {"RxdWrPlace", 0x19, [](TMainForm& f) { return f.RxdWrPlace(); }, 22, 22, 7, {{7, 110}}, 0, 22, true},
      {"WrSkor", 0x1D, [](TMainForm& f) { return f.WrSkor(); }, 7, kKept, 7, {{0, 100}, {7, 100}}, 0, kKept, true},
      {"RxdReset", 0x23, [](TMainForm& f) { return f.RxdReset(); }, 6, 6, 7, {{7, 100}}, 0, 6, true},
      {"Rxd_wr_password", 0x21, [](TMainForm& f) { return f.Rxd_wr_password(); }, 10, 10, 7, {{7, 100}}, 0, 10,
       true},
      {"RxdWrSerNum12", 0x5F, serNum(&TMainForm::RxdWrSerNum12), 6, kKept, 7, {{0, 100}}, 0, kKept, true},
      {"RxdWrSerNum34", 0x6F, serNum(&TMainForm::RxdWrSerNum34), 10, kKept, 7, {{0, 100}}, 0, kKept, true},
      {"ReadScr", 0x36, [](TMainForm& f) { return f.ReadScr(0); }, 7, 7, 7, {{7, 100}}, 0, 7, true},
      {"WrScr", 0x37, [](TMainForm& f) { return f.WrScr(0, 0); }, 8, 8, 7, {{7, 100}}, 0, 8, true},
      {"Limit_rd", 0x2B, [](TMainForm& f) { return f.Limit_rd(); }, 6, 22, 22, {{22, 264}}, 0, 22, true},
      {"Limit_wr", 0x2C, [](TMainForm& f) { return f.Limit_wr(); }, 22, 22, 7, {{7, 110}}, 0, 22, true},
      {"RxdRdEvent", 0x14, [](TMainForm& f) { return f.RxdRdEvent(0); }, 7, 56, 56, {{56, 336}}, 0, 56, true},
      {"ReadUstavki", 0x29, [](TMainForm& f) { return f.ReadUstavki(0); }, 7, 8, 8, {{8, 100}}, 0, 8, true},
      {"WrUstavki", 0x2A, [](TMainForm& f) { return f.WrUstavki(0); }, 9, 9, 7, {{7, 100}}, 0, 9, true},
      {"RxdRdkks", 0x2F, [](TMainForm& f) { return f.RxdRdkks(0); }, 8, kKept, 86, TWaits(10, {86, 430}), 0, kKept,
       true},
      {"RxdUIFWVAR", 0x22, [](TMainForm& f) { return f.RxdUIFWVAR(0); }, 7, 16, 16, {{16, 100}}, 0, 16, true},
  };

  TWaits waits;
  const auto line = Form->LineHook;
  // Pauses are told apart by a zero count with 2 or 20 ms, so a real wait with those values would
  // also be left out of the record.
  Form->LineHook = [&waits, line](DWORD Count, DWORD Ms) {
    const bool pause = Count == 0 && (Ms == 2 || Ms == 20);  // the pause after the send
    if (!pause) waits.emplace_back(Count, Ms);
    return line(Count, Ms);
  };
  Open();
  for (const Row& r : rows) {
    Form->MeterAddr = 70000;  // the identifications take it from the answer
    Form->ExpLen = kKept;
    // A marker in SpareBuf shows whether the exchange clears the buffers first; in the table only
    // RxdRdRemove keeps it.
    Form->SpareBuf[0] = 0x5A;
    waits.clear();
    EXPECT_EQ(r.Run(*Form), 0) << r.Name;
    const TBytes req = LastRequest();
    ASSERT_EQ(req.size(), r.RequestLength) << r.Name;
    // Four-byte requests carry the command at byte 1; the others carry it after the three address
    // bytes, at byte 3.
    EXPECT_EQ(req[r.RequestLength == 4 ? 1 : 3], r.Cmd) << r.Name;
    EXPECT_EQ(Form->CalcPoly(req.data(), static_cast<int>(req.size())) & 0xFFFF, 0) << r.Name;
    EXPECT_EQ(Form->ExpLen, r.L) << r.Name;
    EXPECT_EQ(Form->RxCount, r.Count) << r.Name;
    EXPECT_EQ(waits, r.Waits) << r.Name;
    EXPECT_EQ(Form->SpareBuf[0], r.Clears ? 0 : 0x5A) << r.Name;

    // ExpLen is set back to the marker, so SilentL shows what the failing exchange itself leaves
    // there.
    Form->ExpLen = kKept;
    Meter->AddFault(TMeterFault::Silence().For(r.Cmd));
    EXPECT_NE(r.Run(*Form), 0) << r.Name << " lost";
    EXPECT_EQ(Form->RxCount, r.SilentCount) << r.Name << " lost";
    EXPECT_EQ(Form->ExpLen, r.SilentL) << r.Name << " lost";
  }
  // Every queued silence was used up, so each lost run sent the command it was meant for.
  EXPECT_EQ(Meter->PendingFaults(), 0u);
}
