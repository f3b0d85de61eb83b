// Data processor chains, the window timer and the base worker thread.
#include <gtest/gtest.h>

#include <atomic>

#include "platform/windows/winkernel_testing.h"
#include "serial/srprocessors.h"
#include "serial/srthreadio.h"
#include "serial/srtimer.h"
#include "tests/serial/serial_fixture.h"
#include "tests/support/pty_peer.h"

namespace {

// A processor that records what reaches it and forwards it down the chain.
class TRecordingProcessor : public TsrCustomDataProcessor {
public:
  // The trace vector is not owned and must outlive the processor. Each processor in a test shares
  // one vector, so the trace shows the order in which the chain was walked.
  TRecordingProcessor(const AnsiString& Name, std::vector<AnsiString>* Trace)
      : TsrCustomDataProcessor(nullptr), FName(Name), FTrace(Trace) {}
  // Records "Name:data" before calling the base, so the trace lists processors in chain order.
  // Only the processor named "B" adds itTerminal to the ignore set. The base call is what passes
  // the same buffer and the same ignore set on to the next processor, so B's choice reaches
  // whoever called the first one.
  void DoProcessing(void* Buffer, DWORD Length, TIgnoreTypes& Ignore) override {
    FTrace->push_back(FName + ":" + AnsiString(static_cast<const char*>(Buffer), Length));
    if (FName == "B") Ignore.Include(itTerminal);
    TsrCustomDataProcessor::DoProcessing(Buffer, Length, Ignore);
  }
  // Counts each completion before the base runs. The timer tests read this counter to see when the
  // send-complete interval has elapsed.
  void DoAfterSendComplete(bool& Flag) override {
    ++Completions;
    TsrCustomDataProcessor::DoAfterSendComplete(Flag);
  }
  // Rises by one each time the completion timer fires for this processor. It stays put when the
  // timer is stopped or restarted before it is due.
  int Completions = 0;

private:
  AnsiString FName;
  std::vector<AnsiString>* FTrace;
};

// Switches timers to the test clock, so AdvanceTestClock decides exactly when they fire. TearDown
// puts the system clock back before resetting the kernel state, so no later test inherits the fake
// clock.
class PeripheryWindowTest : public ::testing::Test {
protected:
  void SetUp() override { UseTestClock(); }
  void TearDown() override {
    UseSystemClock();
    TestResetKernel();
  }
};

using PeripheryProcessors = PeripheryWindowTest;
using PeripheryTimer = PeripheryWindowTest;

// The chain runs A -> B -> C. DataReceive on the head walks the whole chain, so each of the three
// processors records the same two bytes.
TEST_F(PeripheryProcessors, ChainRunsInOrderAndRefusesCycles) {
  std::vector<AnsiString> trace;
  TRecordingProcessor a("A", &trace), b("B", &trace), c("C", &trace);
  a.SetDataProcessor(&b);
  b.SetDataProcessor(&c);

  char data[] = {'x', 'y'};
  a.DataReceive(data, 2);
  EXPECT_EQ(trace, (std::vector<AnsiString>{"A:xy", "B:xy", "C:xy"}));

  // Self-reference and longer cycles leave the chain as it was.
  a.SetDataProcessor(&a);
  // Linking C back to A would close the loop A -> B -> C -> A, so the link is refused and C keeps
  // no next processor.
  c.SetDataProcessor(&a);
  // Linking B to A would form A -> B -> A, so it is refused and B keeps C as its next processor.
  b.SetDataProcessor(&a);
  EXPECT_EQ(a.GetDataProcessor(), &b);
  EXPECT_EQ(b.GetDataProcessor(), &c);
  EXPECT_EQ(c.GetDataProcessor(), nullptr);
  trace.clear();
  // C is last in the chain, so only C records anything, and with length 1 only "x" is passed.
  c.DataReceive(data, 1);
  EXPECT_EQ(trace, std::vector<AnsiString>{"C:x"});

  // The device calls the first processor; B asks it to leave the terminal out.
  TIgnoreTypes ignore;
  // Calling DoProcessing directly passes the caller's ignore set through the chain. B's itTerminal
  // is therefore visible here once the call returns.
  a.DoProcessing(data, 2, ignore);
  EXPECT_TRUE(ignore.Contains(itTerminal));

  // Freeing a processor unlinks it from the one before it.
  {
    // D lives only in this block. Its destructor must clear C's link to it, or C would point at a
    // freed object.
    TRecordingProcessor d("D", &trace);
    c.SetDataProcessor(&d);
    EXPECT_EQ(c.GetDataProcessor(), &d);
  }
  EXPECT_EQ(c.GetDataProcessor(), nullptr);
}

// Links a device to a processor chain and checks open/close notices, sends through the device,
// handled sends with the completion timer, and detaching the device.
TEST_F(PeripheryProcessors, DeviceAttachmentNotificationsAndSending) {
  TPtyPeer peer;
  std::vector<AnsiString> trace;
  TRecordingProcessor a("A", &trace), b("B", &trace);
  TRecordingLog log;
  a.SetLog(&log);
  auto comm = std::make_unique<TsrComm>(nullptr);
  comm->SetComPortNo(static_cast<Word>(peer.Number()));

  // The device hands itself to A. Linking B after A also gives B the device, as the next two
  // checks show.
  comm->SetDataProcessor(&a);
  a.SetDataProcessor(&b);  // chained processors serve the same device
  EXPECT_EQ(a.GetDevice(), comm.get());
  EXPECT_EQ(b.GetDevice(), comm.get());
  EXPECT_FALSE(a.IsDeviceEnable());

  // Opening the port is what makes IsDeviceEnable true. Opening and closing each log one line at
  // dlDebug.
  comm->SetActive(true);
  EXPECT_TRUE(a.IsDeviceEnable());
  comm->SetActive(false);
  EXPECT_EQ(log.Lines, (std::vector<AnsiString>{"Medium Opened", "Medium Closed"}));
  EXPECT_EQ(log.Levels, (std::vector<TDetailLevel>{dlDebug, dlDebug}));
  log.Clear();
  log.Levels.clear();

  // Not handled: the device sends.
  comm->SetActive(true);
  // No OnDataSend handler is set, so both sends go to the port: 3 + 2 = 5 bytes reach the peer.
  // Only the data send logs a line.
  a.DoDataSend("abc", 3);
  a.DoStringSend("de");
  ASSERT_TRUE(peer.WaitReceived(5, std::chrono::seconds(2)));
  EXPECT_EQ(peer.Received(), (TBytes{'a', 'b', 'c', 'd', 'e'}));
  EXPECT_TRUE(log.Has("DoDataSend: 3 bytes"));

  // Handled: nothing through the device, the log line all the same, and the
  // completion timer runs one interval.
  std::vector<std::pair<AnsiString, bool>> offered;
  // The handler claims each send. Synchro is false for DoDataSend and true for DoStringSend, as
  // the expected pairs show.
  a.OnDataSend = [&](TObject*, const char* Buffer, DWORD Len, bool Synchro, bool& Handled) {
    offered.emplace_back(AnsiString(Buffer, Len), Synchro);
    Handled = true;
  };
  log.Clear();
  a.DoDataSend("xyz", 3);
  a.DoStringSend("text");
  // A null buffer, a zero length and an empty string are never offered to the handler and log
  // nothing. Only the "xyz" send produces a log line.
  a.DoDataSend(nullptr, 3);
  a.DoDataSend("q", 0);
  a.DoStringSend("");
  EXPECT_EQ(offered, (std::vector<std::pair<AnsiString, bool>>{{"xyz", false}, {"text", true}}));
  EXPECT_EQ(log.Lines, std::vector<AnsiString>{"DoDataSend: 3 bytes"});
  // A handled send starts the completion timer with a 1000 ms interval. At 999 ms it has not
  // fired; at 1000 ms it fires once and disables itself, so 5000 ms more adds nothing.
  EXPECT_TRUE(a.GetTimer()->GetEnabled());
  AdvanceTestClock(999);
  EXPECT_EQ(a.Completions, 0);
  AdvanceTestClock(1);
  EXPECT_EQ(a.Completions, 1);
  EXPECT_FALSE(a.GetTimer()->GetEnabled());
  AdvanceTestClock(5000);
  EXPECT_EQ(a.Completions, 1);

  // A failing handler is swallowed.
  a.OnDataSend = [](TObject*, const char*, DWORD, bool, bool&) { throw Exception("boom"); };
  // Handler exceptions do not escape either send. A throwing handler counts as not handled, yet
  // the peer still holds only the earlier 5 bytes after 50 ms.
  EXPECT_NO_THROW(a.DoDataSend("x", 1));
  EXPECT_NO_THROW(a.DoStringSend("x"));
  a.OnDataSend = nullptr;
  Sleep(50);
  EXPECT_EQ(peer.Received().size(), 5u);

  // Replacing the device's processor keeps the old one listening; none
  // detaches it.
  comm->SetDataProcessor(&b);
  EXPECT_EQ(a.GetDevice(), comm.get());
  // Clearing the device's processor detaches only the one it held, B. A keeps the device and still
  // hears its notices.
  comm->SetDataProcessor(nullptr);
  EXPECT_EQ(b.GetDevice(), nullptr);
  EXPECT_EQ(a.GetDevice(), comm.get());
  log.Clear();
  // A still listens to the device, so closing the port logs "Medium Closed" through A.
  comm->SetActive(false);
  EXPECT_EQ(log.Lines, std::vector<AnsiString>{"Medium Closed"});

  // Removing the device detaches it from every processor that served it.
  b.SetDevice(comm.get());
  comm.reset();
  EXPECT_EQ(a.GetDevice(), nullptr);
  EXPECT_EQ(b.GetDevice(), nullptr);
  EXPECT_FALSE(a.IsDeviceEnable());
}

// Destroys a device while its port is open and checks that the processor hears nothing about the
// close.
TEST_F(PeripheryProcessors, FreeingAnOpenDeviceDetachesItsProcessorFirst) {
  TPtyPeer peer;
  std::vector<AnsiString> trace;
  TRecordingProcessor a("A", &trace);
  TRecordingLog log;
  a.SetLog(&log);
  auto comm = std::make_unique<TsrComm>(nullptr);
  comm->SetComPortNo(static_cast<Word>(peer.Number()));
  comm->SetDataProcessor(&a);
  comm->SetActive(true);
  log.Clear();
  comm.reset();
  EXPECT_EQ(a.GetDevice(), nullptr);
  // gtest only evaluates the streamed message when the check fails, so front() is read only when
  // the log is non-empty.
  EXPECT_TRUE(log.Lines.empty()) << log.Lines.front();  // no "Medium Closed"
}

TEST_F(PeripheryProcessors, TimeoutsAndFatalErrors) {
  std::vector<AnsiString> trace;
  TRecordingProcessor p("P", &trace);
  // A zero timeout leaves the timer off. 300 ms enables it, and it fires once after exactly 300
  // ms.
  p.ResetTimeout(0);
  EXPECT_FALSE(p.GetTimer()->GetEnabled());
  p.ResetTimeout(300);
  EXPECT_TRUE(p.GetTimer()->GetEnabled());
  AdvanceTestClock(300);
  EXPECT_EQ(p.Completions, 1);
  // Restarted at 300 ms, then cancelled at 200 ms, before it was due. The further 1000 ms adds no
  // completion.
  p.ResetTimeout(300);
  AdvanceTestClock(200);
  p.ResetTimeout(0);  // stopped before it fired
  AdvanceTestClock(1000);
  EXPECT_EQ(p.Completions, 1);

  TRecordingLog log;
  p.SetLog(&log);
  // With no fatal-error handler, DoFatalErrors throws an Exception carrying the text.
  try {
    p.DoFatalErrors(1, 2, "boom");
    ADD_FAILURE() << "no exception";
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message, "boom");
  }
  // A handler that clears Raise suppresses the throw. The line "Fatal Error: code, code, text" is
  // logged in both cases.
  p.SetOnFatalError([](TObject*, DWORD, DWORD, const AnsiString&, bool& Raise) { Raise = false; });
  EXPECT_NO_THROW(p.DoFatalErrors(3, 4, "quiet"));
  EXPECT_EQ(log.Lines, (std::vector<AnsiString>{"Fatal Error: 1, 2, boom", "Fatal Error: 3, 4, quiet"}));

  p.SetActive(true);
  EXPECT_TRUE(p.GetActive());
  {
    TRecordingLog gone;
    p.SetLog(&gone);
  }
  EXPECT_EQ(p.GetLog(), nullptr);
}

// Each handled send restarts the 1000 ms interval. The second send at 600 ms moves the due time to
// 1600 ms, so nothing fires at 1200 ms and one completion arrives at 1600 ms.
TEST_F(PeripheryProcessors, EachHandledSendStartsAFullInterval) {
  std::vector<AnsiString> trace;
  TRecordingProcessor p("P", &trace);
  p.OnDataSend = [](TObject*, const char*, DWORD, bool, bool& Handled) { Handled = true; };
  p.DoDataSend("a", 1);
  AdvanceTestClock(600);
  p.DoDataSend("b", 1);
  AdvanceTestClock(600);
  EXPECT_EQ(p.Completions, 0);
  AdvanceTestClock(400);
  EXPECT_EQ(p.Completions, 1);
}

// Covers processors that have no device, linking a device-less processor into a chain, and
// listeners leaving a device when they are freed.
TEST_F(PeripheryProcessors, WithoutADeviceAndAfterItsEnd) {
  std::vector<AnsiString> trace;
  TRecordingLog log;
  TsrComm comm(nullptr);
  {
    TRecordingProcessor p("P", &trace);
    p.SetLog(&log);
    // Nothing to send through: the bytes go nowhere.
    EXPECT_NO_THROW(p.DoDataSend("abc", 3));
    EXPECT_NO_THROW(p.DoStringSend("abc"));
    EXPECT_EQ(log.Lines, std::vector<AnsiString>{"DoDataSend: 3 bytes"});

    // A processor without a device takes the next one off its device.
    TRecordingProcessor next("N", &trace);
    // N serves the device comm, but becoming the next of P, which has no device, clears N's
    // device.
    next.SetDevice(&comm);
    p.SetDataProcessor(&next);
    EXPECT_EQ(next.GetDevice(), nullptr);

    // Registering the same processor twice leaves one listener entry, so one notice yields one
    // "Medium Opened" line.
    p.SetDevice(&comm);
    p.SetDevice(&comm);  // listed once
    log.Clear();
    comm.DoNotify(srNotifyOpened);
    EXPECT_EQ(log.Lines, std::vector<AnsiString>{"Medium Opened"});
  }
  // The freed processors have left the device's listeners.
  comm.DoNotify(srNotifyOpened);
  comm.DoNotify(srNotifyClosed);
}

// The defaults are a 1000 ms interval and enabled. The timer does not run until it has a handler;
// with a 100 ms interval, 500 ms gives 5 calls.
TEST_F(PeripheryTimer, FiresEveryIntervalWhileEnabled) {
  TsrTimer t;
  int fired = 0;
  EXPECT_EQ(t.GetInterval(), 1000u);
  EXPECT_TRUE(t.GetEnabled());
  AdvanceTestClock(3000);  // no handler: not running
  t.SetOnTimer([&](TObject* Sender) {
    EXPECT_EQ(Sender, &t);
    ++fired;
  });
  t.SetInterval(100);
  AdvanceTestClock(500);
  EXPECT_EQ(fired, 5);

  t.SetEnabled(false);
  AdvanceTestClock(500);
  EXPECT_EQ(fired, 5);
  // Re-enabling restarts the interval: nothing at 99 ms, the sixth call at 100 ms.
  t.SetEnabled(true);  // a full interval from now
  AdvanceTestClock(99);
  EXPECT_EQ(fired, 5);
  AdvanceTestClock(1);
  EXPECT_EQ(fired, 6);

  // An interval of zero stops the timer even though it stays enabled.
  t.SetInterval(0);
  AdvanceTestClock(1000);
  EXPECT_EQ(fired, 6);

  // A failing handler does not stop the timer or the loop.
  t.SetInterval(50);
  t.SetOnTimer([&](TObject*) {
    ++fired;
    throw Exception("handler");
  });
  AdvanceTestClock(100);
  EXPECT_EQ(fired, 8);
}

// The handler is set at 0 with a 100 ms interval. At 60 ms, enabling again and setting the same
// interval leave the schedule alone, so the call still comes at 100 ms. A new handler at 160 ms
// restarts the interval, so the next call is at 260 ms, not 200 ms.
TEST_F(PeripheryTimer, AnUnchangedSettingKeepsTheRunningInterval) {
  TsrTimer t;
  int fired = 0;
  t.SetInterval(100);
  t.SetOnTimer([&](TObject*) { ++fired; });
  AdvanceTestClock(60);
  t.SetEnabled(true);
  t.SetInterval(100);
  AdvanceTestClock(40);
  EXPECT_EQ(fired, 1);
  AdvanceTestClock(60);
  t.SetOnTimer([&](TObject*) { ++fired; });  // a new handler starts over
  AdvanceTestClock(40);
  EXPECT_EQ(fired, 1);
  AdvanceTestClock(60);
  EXPECT_EQ(fired, 2);
}

// An override of Timer runs instead of the OnTimer handler: 30 ms at a 10 ms interval gives Own =
// 3 and fired = 0. Destroying the timer destroys its window, and later clock time calls nothing.
TEST_F(PeripheryTimer, DescendantsReplaceTimerAndDestructionStopsIt) {
  struct TCountingTimer : TsrTimer {
    int Own = 0;
    void Timer() override { ++Own; }
  };
  int fired = 0;
  HWND wnd = nullptr;
  {
    TCountingTimer t;
    t.SetInterval(10);
    t.SetOnTimer([&](TObject*) { ++fired; });
    AdvanceTestClock(30);
    EXPECT_EQ(t.Own, 3);
    wnd = t.GetWindow();
    EXPECT_TRUE(IsWindow(wnd));
  }
  EXPECT_EQ(fired, 0);
  EXPECT_FALSE(IsWindow(wnd));
  AdvanceTestClock(100);  // nothing left to fire
}

// ---- Base worker thread ----------------------------------------------------------------

class TThreadedComm : public TsrComm {
public:
  // Stands in for a real port by running a worker loop that records what the thread saw.
  TThreadedComm() : TsrComm(nullptr) {}
  // Stops the worker before the TsrComm base destructor runs. ThreadExecute reads this class's
  // atomic members, which are destroyed before the base.
  ~TThreadedComm() override { TsrBaseIO::ThreadStop(); }
  // Runs on the worker thread. It marks its start and may throw on request; otherwise it loops
  // until asked to terminate. Only after the loop ends does it record whether the thread reports
  // this object as its owner.
  void ThreadExecute(TsrThreadIO* Thread) override {
    Started = true;
    if (Throw) throw Exception("worker");
    while (!Thread->GetTerminated()) {
      ++Rounds;
      Sleep(1);
    }
    ThreadSeen = Thread->GetOwnerIO() == this;
  }
  // Gives the test the thread object that ThreadStart created, held in the base's FThread.
  TsrThreadIO* Worker() const { return FThread; }
  // These are atomic because the worker thread writes them while the test thread polls them.
  std::atomic<bool> Started{false}, Throw{false}, ThreadSeen{false};
  std::atomic<int> Rounds{0};
};

// Starts the worker and waits for three rounds. ThreadStop must wait until the worker has ended
// and freed itself, and a second stop must do nothing.
TEST(PeripheryThread, StartRunsThreadExecuteAndStopWaitsForTheEnd) {
  TThreadedComm c;
  c.TsrBaseIO::ThreadStart();
  TsrThreadIO* worker = c.Worker();
  ASSERT_NE(worker, nullptr);
  while (c.Rounds < 3) Sleep(1);
  EXPECT_TRUE(TsrThreadIO::IsAlive(worker));
  c.TsrBaseIO::ThreadStop();
  EXPECT_FALSE(TsrThreadIO::IsAlive(worker));  // it has freed itself
  EXPECT_TRUE(c.ThreadSeen);
  c.TsrBaseIO::ThreadStop();  // already stopped: nothing

  // A worker that fails ends quietly; stopping it later is harmless.
  c.Throw = true;
  c.Started = false;
  c.TsrBaseIO::ThreadStart();
  worker = c.Worker();
  while (!c.Started) Sleep(1);
  for (int i = 0; i < 2000 && TsrThreadIO::IsAlive(worker); ++i) Sleep(1);
  EXPECT_FALSE(TsrThreadIO::IsAlive(worker));
  c.TsrBaseIO::ThreadStop();
  TsrThreadIO::StopAndWait(nullptr);
}

}  // namespace
