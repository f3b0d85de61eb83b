// Sending, receiving and waiting through a pseudo-terminal peer, and the
// event handling that counts and delivers received bytes.
#include <gtest/gtest.h>

#include <numeric>
#include <thread>

#include "platform/comctrls/actnlist.h"
#include "platform/comctrls/comctrls_datetime.h"
#include "platform/comctrls/menus.h"
#include "platform/stdctrls/stdctrls_buttons.h"
#include "platform/windows/winkernel.h"
#include "platform/windows/winuser.h"
#include "serial/srcomm.h"
#include "tests/serial/serial_fixture.h"
#include "tests/support/pty_peer.h"

using namespace std::chrono_literals;

namespace {

// Opens the port at the peer's number with 20 ms read and write timeouts. Peer is declared before
// Comm, so Comm is destroyed first and closes the port while the peer still exists.
class SrCommIO : public ::testing::Test {
protected:
  void SetUp() override {
    Comm.SetComPortNo(static_cast<Word>(Peer.Number()));
    Comm.SetRS485(true);
    Comm.SetTimeoutRead(20);
    Comm.SetTimeoutWrite(20);
    Comm.SetActive(true);
    ASSERT_TRUE(Comm.GetActive());
  }
  // Sends from the peer and waits until the driver holds the bytes.
  void Queue(const TBytes& Bytes) {
    const DWORD before = Comm.GetReadyForRead();
    Peer.Send(Bytes);
    ASSERT_TRUE(PumpUntil([&] { return Comm.GetReadyForRead() >= before + Bytes.size(); }));
  }
  // Returns the bytes 1 to N; for example, Series(3) is {1, 2, 3}.
  static TBytes Series(size_t N) {
    TBytes b(N);
    std::iota(b.begin(), b.end(), Byte{1});
    return b;
  }

  TPtyPeer Peer;
  TsrComm Comm{nullptr};
};

// The frame includes 0x00, 0xFF, CR, LF and the XON/XOFF byte values. They must arrive unchanged,
// and TotalSent counts every byte.
TEST_F(SrCommIO, AFrameArrivesByteExactAndIsCounted) {
  const Byte frame[] = {0x00, 0x7F, 0x8F, 0x78, 0x0D, 0x0A, 0x11, 0x13, 0xFF};
  Comm.SendData(frame, sizeof frame);
  ASSERT_TRUE(Peer.WaitReceived(sizeof frame, 2s));
  EXPECT_EQ(Peer.Received(), TBytes(std::begin(frame), std::end(frame)));
  EXPECT_EQ(Comm.GetTotalSent(), sizeof frame);
  Comm.SendString("AB");
  Comm.SendChar('C');
  ASSERT_TRUE(Peer.WaitReceived(sizeof frame + 3, 2s));
  EXPECT_EQ(Comm.GetTotalSent(), sizeof frame + 3);
}

// SendData logs a try line and an OK line, while SendChar and SendString log only the try. An
// empty string and SendAheadChar log nothing, yet 'Z' is still sent: 3 + 1 + 2 + 1 = 7 bytes.
TEST_F(SrCommIO, SendsLogTheirLinesAndLineChangesReportTheirStates) {
  TRecordingLog log;
  Comm.SetLog(&log);
  const Byte b[] = {1, 2, 3};
  Comm.SendData(b, 3);
  Comm.SendChar('\n');
  Comm.SendString("");
  Comm.SendString("AB");
  Comm.SendAheadChar('Z');  // logs nothing
  EXPECT_EQ(log.Lines, (std::vector<AnsiString>{"srComm: Try to send the data with 3 length ...",
                                                 "srComm: ... the data transmittion is OK!",
                                                 "srComm: Try to send char  Ah ...",
                                                 "srComm: Try to send string AB ..."}));
  EXPECT_EQ(log.Levels, std::vector<TDetailLevel>(4, dlDebug));
  ASSERT_TRUE(Peer.WaitReceived(7, 2s));
  EXPECT_EQ(Comm.GetTotalSent(), 7u);
  Comm.SetLog(nullptr);

  // Setting DTR reports tsDSR and clearing RTS reports tsCTS, once each.
  std::vector<TTraceStates> traces;
  Comm.SetOnTraceState([&](TObject*, TTraceStates s) { traces.push_back(s); });
  Comm.SetStateDTR(true);
  Comm.SetStateRTS(false);
  EXPECT_EQ(traces, (std::vector<TTraceStates>{TTraceStates{tsDSR}, TTraceStates{tsCTS}}));
  Comm.SetOnTraceState(nullptr);
}

// With 13 bytes queued, waiting for 13 returns at once. Waiting for 0 bytes with no time is true,
// and ReadMax returns the number of bytes read.
TEST_F(SrCommIO, WaitForBytesThenReadMax) {
  Queue(Series(13));
  const DWORD t0 = GetTickCount();
  EXPECT_TRUE(Comm.WaitForBytes(13, 5000));
  EXPECT_LT(GetTickCount() - t0, 2500u);  // did not wait for the time to pass
  EXPECT_TRUE(Comm.WaitForBytes(0, 0));
  Byte buf[255] = {};
  EXPECT_EQ(Comm.ReadMax(buf, 255), 13);
  EXPECT_EQ(TBytes(buf, buf + 13), Series(13));

  // Part of a larger answer: the rest stays queued.
  Queue(Series(20));
  EXPECT_EQ(Comm.ReadMax(buf, 13), 13);
  EXPECT_EQ(Comm.GetReadyForRead(), 7u);
  EXPECT_EQ(Comm.ReadMax(buf, 0), 0);
  EXPECT_EQ(Comm.ReadString(), AnsiString("\x0E\x0F\x10\x11\x12\x13\x14"));
}

// A driver whose queue count runs ahead of what a read then gets, as when
// another reader or a purge takes bytes between the count and the read.
class TOvercountingComm : public TsrComm {
public:
  using TsrComm::TsrComm;
  // Adds Extra only to a non-zero count, so an empty queue still reads as 0.
  DWORD GetReadyForRead() override {
    const DWORD n = TsrComm::GetReadyForRead();
    return n ? n + Extra : 0;
  }
  DWORD Extra = 0;
};

// The count claims 4 + 6 = 10 bytes, but only 4 exist. ReadMax must return 4 and leave the rest of
// the buffer as it was, and ReadString must return just "abc".
TEST(SrCommShortRead, ReadsReturnTheBytesActuallyRead) {
  TPtyPeer peer;
  TOvercountingComm comm(nullptr);
  comm.SetComPortNo(static_cast<Word>(peer.Number()));
  comm.SetTimeoutRead(2);  // the read ends by its time-out soon
  comm.SetActive(true);
  ASSERT_TRUE(comm.GetActive());
  comm.Extra = 6;
  const TBytes sent = {0x11, 0x22, 0x33, 0x44};
  peer.Send(sent);
  ASSERT_TRUE(PumpUntil([&] { return comm.GetReadyForRead() >= sent.size() + comm.Extra; }));
  Byte buf[32];
  std::fill(std::begin(buf), std::end(buf), Byte{0xEE});
  EXPECT_EQ(comm.ReadMax(buf, sizeof buf), 4);  // asked for 10
  EXPECT_EQ(TBytes(buf, buf + 4), sent);
  EXPECT_EQ(buf[4], 0xEE);  // untouched past what was read

  peer.Send(TBytes{'a', 'b', 'c'});
  ASSERT_TRUE(PumpUntil([&] { return comm.GetReadyForRead() >= 3 + comm.Extra; }));
  EXPECT_EQ(comm.ReadString(), AnsiString("abc"));
}

// Three bytes are queued and five are needed: it fails after at least 60 ms, and at once with 0
// ms. Two more bytes sent 50 ms later end the next wait long before its 2000 ms limit.
TEST_F(SrCommIO, WaitForBytesTimesOutAndReturnsAsSoonAsTheBytesCome) {
  Queue(Series(3));
  DWORD t0 = GetTickCount();
  EXPECT_FALSE(Comm.WaitForBytes(5, 60));
  EXPECT_GE(GetTickCount() - t0, 60u);
  EXPECT_FALSE(Comm.WaitForBytes(5, 0));

  Peer.Send(TPeerAnswer{Series(2), 50ms});
  t0 = GetTickCount();
  EXPECT_TRUE(Comm.WaitForBytes(5, 2000));
  EXPECT_LT(GetTickCount() - t0, 1000u);
}

// While waiting, the call that the helper thread hands over runs and the posted message is removed
// from the queue. Afterwards the traced states and the port's event mask are as they were before
// the wait.
TEST_F(SrCommIO, WaitForBytesPumpsMessagesAndRestoresTheTraceStates) {
  Comm.SetTraceState(TTraceStates{tsRxChar, tsCTS});
  // A call another thread hands to the main thread runs during the wait.
  bool ran = false;
  std::thread helper([&] { TThread::Synchronize(nullptr, [&] { ran = true; }); });
  PostThreadMessageA(GetCurrentThreadId(), WM_USER + 1, 0, 0);
  EXPECT_FALSE(Comm.WaitForBytes(1, 200));
  helper.join();
  EXPECT_TRUE(ran);
  MSG msg;
  EXPECT_FALSE(PeekMessageA(&msg, nullptr, WM_USER + 1, WM_USER + 1, PM_NOREMOVE));  // handled
  EXPECT_EQ(Comm.GetTraceStates(), (TTraceStates{tsRxChar, tsCTS}));
  DWORD mask = 0;
  ASSERT_TRUE(GetCommMask(Comm.GetHandle(), &mask));
  EXPECT_EQ(mask, EV_RXCHAR | EV_CTS);
}

// The other thread closes the port through the main thread 30 ms into a 5000 ms wait. The wait
// must end well before its limit.
TEST_F(SrCommIO, APortClosedDuringTheWaitEndsIt) {
  std::thread closer([&] {
    std::this_thread::sleep_for(30ms);
    TThread::Synchronize(nullptr, [&] { Comm.SetActive(false); });
  });
  const DWORD t0 = GetTickCount();
  EXPECT_FALSE(Comm.WaitForBytes(1, 5000));
  EXPECT_LT(GetTickCount() - t0, 2000u);
  closer.join();
  EXPECT_FALSE(Comm.GetActive());
}

// Asks the peer for two bytes and then a hang-up, so the wait for five cannot succeed. It must end
// early rather than run the full 5000 ms.
TEST_F(SrCommIO, ALostDeviceEndsTheWait) {
  // Two bytes, then the line hangs up: no more can come.
  Peer.Send(TPeerAnswer{Series(2), 20ms, 0ms, true});
  const DWORD t0 = GetTickCount();
  EXPECT_FALSE(Comm.WaitForBytes(5, 5000));
  EXPECT_LT(GetTickCount() - t0, 2000u);
}

// Global because the timer callback is a plain function pointer and cannot capture.
int TimerTicks = 0;

// A 20 ms timer over a 300 ms wait must tick at least 5 times.
TEST_F(SrCommIO, TimersRunDuringTheWait) {
  // The wait sleeps until the next timer falls due, not past it.
  TimerTicks = 0;
  const UINT_PTR id = SetTimer(nullptr, 0, 20, [](HWND, UINT, UINT_PTR, DWORD) { ++TimerTicks; });
  ASSERT_NE(id, 0u);
  EXPECT_FALSE(Comm.WaitForBytes(1, 300));
  KillTimer(nullptr, id);
  EXPECT_GE(TimerTicks, 5);
}

// The fake tick count starts 20 ms before 0xFFFFFFFF, so a 100 ms wait crosses the wrap. It must
// neither end early (under 95 ms) nor hang (2 s or more).
TEST_F(SrCommIO, TheDeadlineSurvivesTheTickCountWrap) {
  // The clock starts 20 ms before the 32-bit tick count wraps.
  const auto start = std::chrono::steady_clock::now();
  SetTickCountOverride([start] {
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start);
    return UInt64{0xFFFFFFFFu} - 20 + static_cast<UInt64>(ms.count());
  });
  const auto t0 = std::chrono::steady_clock::now();
  const bool got = Comm.WaitForBytes(1, 100);
  const auto waited = std::chrono::steady_clock::now() - t0;
  SetTickCountOverride({});
  EXPECT_FALSE(got);
  EXPECT_GE(waited, 95ms);
  EXPECT_LT(waited, 2s);
}

// On a closed port, sends, reads, waits and signal queries all do nothing and report zero, empty
// or false, even a wait for 0 bytes.
TEST_F(SrCommIO, ClosedPortDoesNothing) {
  Comm.SetActive(false);
  const Byte b[] = {1, 2};
  Comm.SendData(b, 2);
  Comm.SendChar('x');
  Comm.SendString("yz");
  EXPECT_EQ(Comm.GetTotalSent(), 0u);
  EXPECT_FALSE(Comm.WaitForBytes(0, 1000));
  Byte buf[4];
  EXPECT_EQ(Comm.ReadMax(buf, 4), 0);
  EXPECT_EQ(Comm.GetReadyForRead(), 0u);
  EXPECT_TRUE(Comm.GetStateModemSignals().Empty());
  EXPECT_FALSE(Comm.WaitForSignal(msDSR, 10));
  EXPECT_TRUE(Peer.Received().empty());
}

// Received bytes are counted but stay queued for ReadMax. Once tsRxChar is traced, event handling
// reads them itself, so the counter reaches 15 and ReadMax finds nothing. Reopening the port
// resets both counters.
TEST_F(SrCommIO, ReceivedCharsAreCountedAndLeftQueued) {
  Peer.Send(Series(10));
  ASSERT_TRUE(PumpUntil([&] { return Comm.GetTotalReceived() >= 10; }));
  EXPECT_EQ(Comm.GetTotalReceived(), 10u);
  Byte buf[32];
  EXPECT_EQ(Comm.ReadMax(buf, 32), 10);
  // Traced received characters are read by the event handling even without
  // a reader: they are counted and gone for ReadMax.
  Comm.SetTraceState(TTraceStates{tsRxChar});
  Peer.Send(Series(5));
  ASSERT_TRUE(PumpUntil([&] { return Comm.GetTotalReceived() >= 15; }));
  EXPECT_EQ(Comm.ReadMax(buf, 32), 0);
  // Reopening zeroes the counters.
  Comm.SetActive(false);
  Comm.SetActive(true);
  EXPECT_EQ(Comm.GetTotalReceived(), 0u);
  EXPECT_EQ(Comm.GetTotalSent(), 0u);
}

// Checks that OnAfterReceive runs on the main thread and receives all 9000 bytes in order, in
// pieces of at most 8191 bytes. The first piece is a full 8191, leaving 809 for later pieces.
TEST_F(SrCommIO, AReaderTakesTheBytesInPiecesThatFitTheBuffer) {
  std::vector<DWORD> pieces;
  TBytes got;
  Comm.OnAfterReceive = [&](TObject* Com, void* Buffer, DWORD Received) {
    EXPECT_EQ(Com, &Comm);
    EXPECT_EQ(GetCurrentThreadId(), MainThreadID);
    pieces.push_back(Received);
    auto* p = static_cast<Byte*>(Buffer);
    got.insert(got.end(), p, p + Received);
  };
  // More than the 8192-byte receive buffer holds, in one arrival.
  TBytes big(9000);
  for (size_t i = 0; i < big.size(); ++i) big[i] = static_cast<Byte>(i * 7);
  Peer.Send(big);
  // Not served meanwhile, so the first event finds everything queued.
  for (int i = 0; i < 2000 && Comm.GetReadyForRead() < big.size(); ++i) Sleep(1);
  ASSERT_TRUE(PumpUntil([&] { return got.size() >= big.size(); }));
  EXPECT_EQ(got, big);
  ASSERT_GE(pieces.size(), 2u);
  EXPECT_EQ(pieces[0], 8191u);
  for (DWORD n : pieces) EXPECT_LE(n, 8191u);
  EXPECT_EQ(Comm.GetTotalReceived(), 9000u);
  Byte buf[8];
  EXPECT_EQ(Comm.ReadMax(buf, 8), 0);  // nothing left for ReadMax
}

// The hook captures the message box that shows a handler's exception. The first call throws, and a
// second arrival must still reach the handler.
TEST_F(SrCommIO, AnExceptionInAHandlerIsShownAndTheThreadsGoOn) {
  std::vector<AnsiString> shown;
  SetMessageBoxHook([&](HWND, const AnsiString& Text, const AnsiString&, UINT) {
    shown.push_back(Text);
    return IDOK;
  });
  int calls = 0;
  Comm.OnAfterReceive = [&](TObject*, void*, DWORD) {
    if (++calls == 1) throw Exception("handler failed");
  };
  Peer.Send(Series(1));
  ASSERT_TRUE(PumpUntil([&] { return calls == 1; }));
  Peer.Send(Series(1));
  ASSERT_TRUE(PumpUntil([&] { return calls == 2; }));
  SetMessageBoxHook({});
  EXPECT_EQ(shown, (std::vector<AnsiString>{"handler failed"}));
}

// OnSent fires only while tsTxEmpty is traced. The 50 ms wait gives a first, untraced send time to
// produce an event if one were coming.
TEST_F(SrCommIO, TransmissionEndAndLineStatesReachTheirEvents) {
  int sent = 0;
  Comm.SetOnSent([&](TObject*) { ++sent; });
  const Byte b[] = {1, 2, 3};
  Comm.SendData(b, 3);  // tsTxEmpty not traced: no event
  ASSERT_TRUE(Peer.WaitReceived(3, std::chrono::seconds(2)));
  EXPECT_FALSE(Comm.WaitForBytes(1, 50));
  EXPECT_EQ(sent, 0);
  Comm.SetTraceState(TTraceStates{tsTxEmpty});
  Comm.SendData(b, 3);
  EXPECT_TRUE(PumpUntil([&] { return sent == 1; }));

  // The ring monitor is set on a ring and stays set.
  std::vector<std::pair<TComponent*, bool>> checks;
  SetCheckedPropertyWriter([&](TComponent* Control, bool Value) {
    checks.emplace_back(Control, Value);
    return true;
  });
  TComponent ring(nullptr);
  Comm.SetMonitorRing(&ring);
  std::vector<TTraceStates> traces;
  Comm.SetOnTraceState([&](TObject*, TTraceStates States) { traces.push_back(States); });
  Comm.DoTraceStates(&Comm, TTraceStates{tsRing, tsDSR});
  Comm.DoTraceStates(&Comm, TTraceStates{tsDSR});
  SetCheckedPropertyWriter({});
  EXPECT_EQ(checks, (std::vector<std::pair<TComponent*, bool>>{{&ring, true}}));
  EXPECT_EQ(traces, (std::vector<TTraceStates>{TTraceStates{tsRing, tsDSR}, TTraceStates{tsDSR}}));
  Comm.SetOnTraceState(nullptr);
}

// The handler gets the error code and the system code, and setting Flush purges the 4 queued
// bytes. The log shows CE_FRAME as 8.
TEST_F(SrCommIO, LineErrorsGoToOnCommError) {
  std::vector<DWORD> codes;
  Comm.SetOnCommError([&](TObject*, DWORD Code, DWORD Sys, TComStateFlags, bool& Flush) {
    codes = {Code, Sys};
    Flush = true;
  });
  TRecordingLog log;
  Comm.SetLog(&log);
  Queue(Series(4));
  Comm.DoCommError(CE_FRAME, 0, TComStateFlags{});
  EXPECT_EQ(codes, (std::vector<DWORD>{CE_FRAME, 0}));
  EXPECT_EQ(Comm.GetReadyForRead(), 0u);  // the handler asked for the purge
  EXPECT_TRUE(log.Has("srComm: Communication Error 8:0"));
  Comm.SetLog(nullptr);
}

}  // namespace

// With no writer hook, each control type is checked when a ring arrives. The picker is set to
// false first, so its true value can only come from the ring.
TEST_F(SrCommIO, EveryControlPublishingCheckedShowsTheRingWithoutAWriter) {
  TCheckBox box(nullptr);
  TRadioButton radio(nullptr);
  TMenuItem item(nullptr);
  TDateTimePicker picker(nullptr);
  TAction action(nullptr);
  picker.SetChecked(false);
  const auto checked = [&](TComponent* c) {
    if (c == &box) return box.GetChecked();
    if (c == &radio) return radio.GetChecked();
    if (c == &item) return item.GetChecked();
    if (c == &picker) return picker.GetChecked();
    return action.GetChecked();
  };
  // The checked lambda falls through to the action for any control not matched earlier.
  for (TComponent* c : std::initializer_list<TComponent*>{&box, &radio, &item, &picker, &action}) {
    Comm.SetMonitorRing(c);
    Comm.DoTraceStates(&Comm, TTraceStates{tsRing});
    EXPECT_TRUE(checked(c)) << c->ClassName();
  }
  Comm.SetMonitorRing(nullptr);
}
