// The serial component's settings, opening and closing, errors and listeners.
#include <gtest/gtest.h>

#include "platform/comms/serialports.h"
#include "platform/windows/winkernel.h"
#include "platform/windows/winuser.h"
#include "serial/srcomm.h"
#include "tests/serial/serial_fixture.h"
#include "tests/support/pty_peer.h"

namespace {

// A port number that no system and no test registers.
constexpr Word MissingPort = 250;

// A component made with no owner must report these values before any setter runs. The DCB it
// exposes is already built from them, so its flag word equals the spHardware, non-RS485 row of the
// next test.
TEST(SrCommSettings, ConstructedValues) {
  TsrComm c(nullptr);
  EXPECT_FALSE(c.GetActive());
  EXPECT_EQ(c.GetBaudRate(), 19200u);
  EXPECT_EQ(c.GetParity(), pNone);
  EXPECT_EQ(c.GetStopBits(), sbOne);
  EXPECT_EQ(c.GetByteSize(), 8);
  EXPECT_EQ(c.GetComPortNo(), 1);
  EXPECT_EQ(c.GetComPort(), cpCOM1);
  EXPECT_TRUE(c.GetTraceStates().Empty());
  EXPECT_EQ(c.GetEventChar(), '\0');
  EXPECT_EQ(c.GetStreamProtocol(), spHardware);
  EXPECT_EQ(c.GetBufferInSize(), 8192);
  EXPECT_EQ(c.GetBufferOutSize(), 8192);
  EXPECT_EQ(c.GetTimeoutRead(), 0u);
  EXPECT_EQ(c.GetTimeoutWrite(), 100u);
  EXPECT_FALSE(c.GetRS485());
  EXPECT_EQ(c.EnumPorts, epQuickAll);
  EXPECT_TRUE(c.UseMainThread);
  EXPECT_EQ(c.GetPortName(), "COM1");
  EXPECT_EQ(c.GetLogPrefix(), "srComm: ");
  // A class that sets no prefix of its own logs under its own name.
  struct TPlainPort : TsrCustomComm {
    // The local class overrides only the device index and the device-list loading. The prefix must
    // then equal its own ClassName and not the base class name, so the prefix follows the most
    // derived class.
    TPlainPort() : TsrCustomComm(nullptr) {}
    Integer GetDeviceIndex() override { return -1; }
    void DeviceListLoad() override {}
  } plain;
  EXPECT_EQ(plain.GetLogPrefix(), plain.ClassName());
  EXPECT_NE(plain.GetLogPrefix(), "TsrBaseIO");
  // GetDCB returns a reference to the structure the component keeps, so these reads see what the
  // constructor built.
  const DCB& dcb = c.GetDCB();
  EXPECT_EQ(dcb.DCBlength, 28u);
  EXPECT_EQ(dcb.Flags, 0x2015u);
  EXPECT_EQ(dcb.XonLim, 2048);
  EXPECT_EQ(dcb.XoffLim, 2048);
  EXPECT_EQ(dcb.XonChar, 0x11);
  EXPECT_EQ(dcb.XoffChar, 0x13);
}

// Note that RS485 gives 0x3011 with spHardware and with spXonXoff alike, so it overrides the
// protocol's flag word.
TEST(SrCommSettings, FlagWordsAndByteSizes) {
  struct Case {
    TStreamProtocol Protocol;
    bool RS485;
    DWORD Flags;
  };
  for (const Case& k : {Case{spNone, false, 0x1011}, Case{spXonXoff, false, 0x1311},
                        Case{spHardware, false, 0x2015}, Case{spHardware, true, 0x3011},
                        Case{spXonXoff, true, 0x3011}}) {
    // A fresh component for each case keeps one case's flag word from carrying into the next.
    TsrComm c(nullptr);
    c.SetStreamProtocol(k.Protocol);
    c.SetRS485(k.RS485);
    // Streaming the protocol and the RS485 value names the failing case in the report.
    EXPECT_EQ(c.GetDCB().Flags, k.Flags) << k.Protocol << " " << k.RS485;
  }

  TsrComm c(nullptr);
  // pEven writes 2 into Parity and adds DCB_FPARITY to the protocol's word. Going back to pNone
  // removes only that bit, leaving 0x2015.
  c.SetParity(pEven);
  EXPECT_EQ(c.GetDCB().Parity, 2);
  EXPECT_EQ(c.GetDCB().Flags, 0x2015u | DCB_FPARITY);  // fParity is a kept bit
  c.SetParity(pNone);
  EXPECT_EQ(c.GetDCB().Flags, 0x2015u);

  // 4 and 7 are kept as given. 0, 3, 9 and 255 all read back as 8, not as the nearest bound.
  for (auto [in, out] : {std::pair{9, 8}, {3, 8}, {4, 4}, {7, 7}, {0, 8}, {255, 8}}) {
    c.SetByteSize(static_cast<Byte>(in));
    EXPECT_EQ(c.GetByteSize(), out) << in;
  }

  // cpCOMxx is ignored; numbers above 8 read back as cpCOMxx.
  c.SetComPort(cpCOM4);
  EXPECT_EQ(c.GetComPortNo(), 4);
  c.SetComPort(cpCOMxx);
  // Setting cpCOMxx leaves the number at 4.
  EXPECT_EQ(c.GetComPortNo(), 4);
  // 12 has no cpCOMn of its own, so GetComPort answers cpCOMxx while the name is still built from
  // the number.
  c.SetComPortNo(12);
  EXPECT_EQ(c.GetComPort(), cpCOMxx);
  EXPECT_EQ(c.GetPortName(), "COM12");
}

// The pseudo-terminal peer supplies a registered port number. The listener, OnClose and the trace
// handler are attached before opening so that they see every report from the open and the close.
TEST(SrCommOpen, OpenAndCloseNotifyLogAndReachTheDriver) {
  TPtyPeer peer;
  TsrComm c(nullptr);
  TRecordingLog log;
  TListener listener;
  int closes = 0;
  std::vector<TTraceStates> traces;
  c.SetLog(&log);
  c.NotifyAdd(listener.Event());
  c.OnClose = [&](TObject*) { ++closes; };
  c.SetOnTraceState([&](TObject*, TTraceStates s) { traces.push_back(s); });

  // The configurator's sequence before each operation.
  c.SetActive(false);
  c.SetComPortNo(static_cast<Word>(peer.Number()));
  c.SetBaudRate(9600);
  c.SetByteSize(8);
  c.SetParity(pNone);
  c.SetRS485(true);
  c.SetStopBits(sbOne);
  c.SetTimeoutWrite(20);
  c.SetTimeoutRead(20);
  c.SetActive(true);
  ASSERT_TRUE(c.GetActive());
  // The listener codes stay {3, 2}: a second open adds no report.
  c.SetActive(true);  // already open: nothing happens
  EXPECT_EQ(listener.Codes, (std::vector<Integer>{3, 2}));
  EXPECT_TRUE(log.Has("srComm: The port " + peer.PortName() + " is opened succesfully"));

  // The driver is read back through the handle: each 20 ms timeout shows up as its total-timeout
  // multiplier, and RS485 gives the flag word 0x3011.
  COMMTIMEOUTS t{};
  ASSERT_TRUE(GetCommTimeouts(c.GetHandle(), &t));
  EXPECT_EQ(t.ReadTotalTimeoutMultiplier, 20u);
  EXPECT_EQ(t.WriteTotalTimeoutMultiplier, 20u);
  DCB dcb{};
  ASSERT_TRUE(GetCommState(c.GetHandle(), &dcb));
  EXPECT_EQ(dcb.BaudRate, 9600u);
  EXPECT_EQ(dcb.Flags, 0x3011u);

  // While open a change reaches the driver at once.
  c.SetTimeoutRead(7);
  ASSERT_TRUE(GetCommTimeouts(c.GetHandle(), &t));
  EXPECT_EQ(t.ReadTotalTimeoutMultiplier, 7u);

  // A close resets the handle to INVALID_HANDLE_VALUE, calls OnClose once, appends code 1 to the
  // listener and logs. The last trace state reported is tsTxEmpty.
  c.SetActive(false);
  EXPECT_FALSE(c.GetActive());
  EXPECT_EQ(c.GetHandle(), INVALID_HANDLE_VALUE);
  EXPECT_EQ(closes, 1);
  EXPECT_EQ(listener.Codes, (std::vector<Integer>{3, 2, 1}));
  EXPECT_TRUE(log.Has("srComm: The port is closed succesfully"));
  ASSERT_FALSE(traces.empty());
  EXPECT_EQ(traces.back(), TTraceStates{tsTxEmpty});

  // Closed: SetActive(false) does nothing, a direct Close still reports.
  traces.clear();
  c.SetActive(false);
  EXPECT_TRUE(traces.empty());
  // A direct Close reports tsTxEmpty again, but OnClose stays at one call.
  c.Close();
  EXPECT_EQ(traces, (std::vector<TTraceStates>{TTraceStates{tsTxEmpty}}));
  EXPECT_EQ(closes, 1);
  // The component is declared before the log and so outlives it, which is why it is detached here.
  c.SetLog(nullptr);
}

// The message joins the quoted device name and the system's error text with a carriage return.
// With no OnFatalError handler the open throws, and the component stays inactive.
TEST(SrCommOpen, OpenErrorTextAndVeto) {
  TsrComm c(nullptr);
  c.SetComPortNo(MissingPort);
  try {
    c.SetActive(true);
    FAIL() << "no exception";
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message, "Device \"COM250\" Open Error !!!\rThe system cannot find the file specified.");
  }
  EXPECT_FALSE(c.GetActive());

  TRecordingLog log;
  c.SetLog(&log);
  std::vector<DWORD> codes;
  // Setting Raise to false turns the throw into a log line "Fatal Error: Code, Detail, message".
  // For a failed open the code is 1 and the detail is 0.
  c.SetOnFatalError([&](TObject* Sender, DWORD Code, DWORD Detail, const AnsiString& Msg, bool& Raise) {
    EXPECT_EQ(Sender, &c);
    codes = {Code, Detail};
    EXPECT_EQ(Msg.rfind("Device \"COM250\" Open Error !!!\r", 0), 0u);
    Raise = false;
  });
  EXPECT_NO_THROW(c.SetActive(true));
  EXPECT_FALSE(c.GetActive());
  EXPECT_EQ(codes, (std::vector<DWORD>{1, 0}));
  EXPECT_TRUE(log.HasPrefix("srComm: Fatal Error: 1, 0, Device \"COM250\" Open Error !!!\r"));
  c.SetLog(nullptr);
}

// While the first component holds the port, the second one's open fails with "Access is denied".
// It opens as soon as the first one closes.
TEST(SrCommOpen, ASecondComponentOnTheSamePortFindsItBusy) {
  TPtyPeer peer;
  TsrComm first(nullptr), second(nullptr);
  first.SetComPortNo(static_cast<Word>(peer.Number()));
  second.SetComPortNo(static_cast<Word>(peer.Number()));
  first.SetActive(true);
  ASSERT_TRUE(first.GetActive());
  try {
    second.SetActive(true);
    FAIL() << "no exception";
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message, "Device \"" + peer.PortName() + "\" Open Error !!!\rAccess is denied.");
  }
  EXPECT_FALSE(second.GetActive());
  first.SetActive(false);
  EXPECT_NO_THROW(second.SetActive(true));
  EXPECT_TRUE(second.GetActive());
}

// The hook stands in for the message box so that no window appears, and it is reset before the
// check. A true last argument shows a box captioned "Error" and a false one throws. While loading,
// neither happens.
TEST(SrCommOpen, FatalErrorsShownRaisedOrSilencedWhileLoading) {
  std::vector<AnsiString> shown;
  SetMessageBoxHook([&](HWND, const AnsiString& Text, const AnsiString& Caption, UINT) {
    shown.push_back(Caption + ":" + Text);
    return IDOK;
  });
  TsrComm c(nullptr);
  EXPECT_NO_THROW(c.DoFatalErrors(1, 2, "shown", true));
  EXPECT_THROW(c.DoFatalErrors(1, 2, "raised", false), Exception);
  c.SetLoading(true);
  EXPECT_NO_THROW(c.DoFatalErrors(1, 2, "silent", false));
  EXPECT_NO_THROW(c.DoFatalErrors(1, 2, "silent", true));
  c.SetLoading(false);
  SetMessageBoxHook({});
  EXPECT_EQ(shown, (std::vector<AnsiString>{"Error:shown"}));
}

// In design mode an open only probes the port: GetActive tells whether the open worked, yet no
// handle is kept. The handler that clears Raise keeps the missing port from throwing.
TEST(SrCommOpen, ADesignTimeOpenOnlyTestsThePort) {
  TPtyPeer peer;
  TsrComm c(nullptr);
  c.SetDesigning(true);
  for (Word port : {static_cast<Word>(peer.Number()), MissingPort}) {
    c.SetComPortNo(port);
    c.SetOnFatalError([](TObject*, DWORD, DWORD, const AnsiString&, bool& Raise) { Raise = false; });
    c.SetActive(true);
    EXPECT_EQ(c.GetActive(), port != MissingPort) << port;  // whether the open succeeded
    EXPECT_EQ(c.GetHandle(), INVALID_HANDLE_VALUE) << port;
    c.SetActive(false);
    EXPECT_FALSE(c.GetActive());
  }
}

// Changing the number while open closes the old port (code 1) and then opens the new one (codes 2,
// 3). Data sent afterwards reaches only b.
TEST(SrCommOpen, ChangingThePortReopensTheNewOne) {
  TPtyPeer a, b;
  TListener listener;  // outlives the component, which notifies when freed
  TsrComm c(nullptr);
  c.SetComPortNo(static_cast<Word>(a.Number()));
  c.SetActive(true);
  c.NotifyAdd(listener.Event());
  c.SetComPortNo(static_cast<Word>(b.Number()));
  EXPECT_TRUE(c.GetActive());
  EXPECT_EQ(listener.Codes, (std::vector<Integer>{1, 2, 3}));
  const Byte frame[] = {1, 2, 3};
  c.SendData(frame, sizeof frame);
  EXPECT_TRUE(b.WaitReceived(3, std::chrono::seconds(2)));
  EXPECT_TRUE(a.Received().empty());
}

// The log is cleared after the open, so only lines written by the setters count.
TEST(SrCommOpen, ARejectedSettingLeavesTheDriverAsItWasUnreported) {
  TPtyPeer peer;
  TsrComm c(nullptr);
  TRecordingLog log;
  c.SetLog(&log);
  c.SetComPortNo(static_cast<Word>(peer.Number()));
  c.SetActive(true);
  log.Clear();
  c.SetStopBits(sbOneAndHalf);  // one and a half stop bits need 5 data bits
  EXPECT_EQ(c.GetStopBits(), sbOneAndHalf);  // the component keeps what it was given
  DCB dcb{};
  ASSERT_TRUE(GetCommState(c.GetHandle(), &dcb));
  EXPECT_EQ(dcb.StopBits, ONESTOPBIT);  // the driver keeps its setting
  c.SetBufferInSize(0);                 // refused by the driver as well
  // gtest evaluates the streamed message only when the check fails, so Lines[0] is read only when
  // the log has at least one line.
  EXPECT_TRUE(log.Lines.empty()) << log.Lines[0];
  c.SetLog(nullptr);
}

// While loading, SetActive(true) only stores the wish: GetActive answers true with no handle.
// Loaded() then opens the port. Over both rounds exactly one box with the error icon appears, from
// the missing port, which ends inactive.
TEST(SrCommOpen, AStoredActiveStateIsAppliedWhenLoaded) {
  TPtyPeer peer;
  std::vector<AnsiString> boxes;
  SetMessageBoxHook([&](HWND, const AnsiString& Text, const AnsiString& Caption, UINT Type) {
    EXPECT_EQ(Type & MB_ICONERROR, MB_ICONERROR);
    boxes.push_back(Caption + ":" + Text);
    return IDOK;
  });
  for (Word port : {static_cast<Word>(peer.Number()), MissingPort}) {
    TsrComm c(nullptr);
    c.SetLoading(true);
    c.SetComPortNo(port);
    c.SetActive(true);  // only stored while loading
    EXPECT_TRUE(c.GetActive());
    EXPECT_EQ(c.GetHandle(), INVALID_HANDLE_VALUE);
    c.Loaded();
    EXPECT_EQ(c.GetActive(), port != MissingPort);
  }
  SetMessageBoxHook({});
  EXPECT_EQ(boxes, (std::vector<AnsiString>{"Error:error"}));
}

// NotifyAdd returns the listener's index. Adding the same event again returns its old index and
// adds no second entry.
TEST(SrCommListeners, ListedOnceCalledInOrderRemovable) {
  TsrComm c(nullptr);
  TListener a, b;
  EXPECT_EQ(c.NotifyAdd(a.Event()), 0);
  EXPECT_EQ(c.NotifyAdd(b.Event()), 1);
  EXPECT_EQ(c.NotifyAdd(a.Event()), 0);  // the same method again
  std::vector<char> order;
  TsrNotifyEvent late = b.Event();
  // late copies b's event but changes Data, so it counts as a listener separate from b.
  late.Data = &order;  // another identity
  late.Method = [&](TObject*, Integer) { order.push_back('l'); };
  // A listener that adds another during the call: that one waits for the next.
  TsrNotifyEvent adder;
  adder.Data = &late;
  adder.Method = [&](TObject*, Integer) {
    order.push_back('a');
    c.NotifyAdd(late);
  };
  c.NotifyAdd(adder);
  // The listener added during the call is not called in that round. On the second round the
  // adder's repeated NotifyAdd(late) adds no duplicate, so 'l' appears once.
  c.DoNotify(3);
  EXPECT_EQ(order, (std::vector<char>{'a'}));
  EXPECT_EQ(a.Codes, (std::vector<Integer>{3}));
  // Once removed, a gets nothing from the second round, while b still does.
  c.NotifyDelete(a.Event());
  c.DoNotify(2);
  EXPECT_EQ(a.Codes, (std::vector<Integer>{3}));
  EXPECT_EQ(b.Codes, (std::vector<Integer>{3, 2}));
  EXPECT_EQ(order, (std::vector<char>{'a', 'a', 'l'}));
}

// Destroying the log clears the component's reference to it. A later failing open, which would
// log, then only throws.
TEST(SrCommOpen, LogRemovalClearsTheReference) {
  TsrComm c(nullptr);
  {
    TRecordingLog log;
    c.SetLog(&log);
    EXPECT_EQ(c.GetLog(), &log);
  }
  EXPECT_EQ(c.GetLog(), nullptr);
  c.SetComPortNo(MissingPort);
  EXPECT_THROW(c.SetActive(true), Exception);  // no log to write to: no crash
}

}  // namespace
