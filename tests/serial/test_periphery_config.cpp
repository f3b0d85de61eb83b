// The configuration value in the registry, the driver configuration
// helpers, adopted handles and the two device probes.
#include <gtest/gtest.h>

#include <filesystem>
#include <mutex>

#include "platform/settings/registry.h"
#include "serial/srconfig.h"
#include "tests/serial/serial_fixture.h"
#include "tests/support/pty_peer.h"

namespace {

// Passed as the root to SaveConfig and LoadConfig, while RawValue and WriteRaw open
// HKEY_CURRENT_USER; the tests rely on both reaching the same key.
constexpr DWORD HKCU = 0x80000001u;
constexpr const char* ConfigKey = "Software\\YuntTest\\Serial";

class PeripheryConfig : public ::testing::Test {
protected:
  void SetUp() override {
    // mkdtemp fills in the XXXXXX of the writable array, so each test gets a fresh store directory
    // and no value carries over between tests.
    char tmpl[] = "/tmp/periphery_cfgXXXXXX";
    Dir = mkdtemp(tmpl);
    SetRegistryStoreDir(Dir);
  }
  void TearDown() override {
    // The store is pointed away before its directory is removed; remove_all with an error code
    // does not throw out of TearDown if removal fails.
    SetRegistryStoreDir("");
    std::error_code ec;
    std::filesystem::remove_all(Dir, ec);
  }
  static std::vector<Byte> RawValue(const AnsiString& Name) {
    TRegistry reg;
    reg.SetRootKey(HKEY_CURRENT_USER);
    // A missing key gives an empty vector, which the size checks of the tests then reject.
    if (!reg.OpenKey(ConfigKey, false)) return {};
    // A negative size from GetDataSize becomes an empty vector rather than a huge size_t, and an
    // empty vector skips the read.
    std::vector<Byte> data(static_cast<size_t>(std::max(0, reg.GetDataSize(Name))));
    if (!data.empty()) reg.ReadBinaryData(Name, data.data(), static_cast<Integer>(data.size()));
    return data;
  }
  static void WriteRaw(const AnsiString& Name, const std::vector<Byte>& Data) {
    TRegistry reg;
    reg.SetRootKey(HKEY_CURRENT_USER);
    // A failed ASSERT here returns only from this helper; the calling test goes on and loads
    // whatever is stored.
    ASSERT_TRUE(reg.OpenKey(ConfigKey, true));
    reg.WriteBinaryData(Name, Data.data(), static_cast<Integer>(Data.size()));
  }
  AnsiString Dir;
};

TEST_F(PeripheryConfig, SaveWritesTheFortyNineByteLayout) {
  TsrComm c(nullptr);
  TRecordingLog log;
  c.SetLog(&log);
  c.SetComPortNo(300);  // only the low 8 bits are kept: 44
  c.SetBaudRate(0x0001C200);  // 115200
  c.SetByteSize(7);
  c.SetParity(pOdd);
  c.SetStopBits(sbTwo);
  c.SetEventChar('~');
  c.SetTimeoutRead(0x11223344);
  c.SetTimeoutWrite(55);
  c.SaveConfig(HKCU, ConfigKey, "Port");
  EXPECT_TRUE(log.Has("srComm: Configuration was saved"));

  // The value is read back raw, so the byte layout itself is checked, not only a round trip.
  const std::vector<Byte> v = RawValue("Port");
  // Any other size is ignored on load, as the test after the next one shows.
  ASSERT_EQ(v.size(), 49u);
  EXPECT_EQ(v[0], 44);
  // Offsets 1 to 4 hold 28, least significant byte first.
  EXPECT_EQ(std::vector<Byte>(v.begin() + 1, v.begin() + 5), (std::vector<Byte>{28, 0, 0, 0}));
  // 115200 is 0x0001C200, stored least significant byte first as 00 C2 01 00.
  EXPECT_EQ(std::vector<Byte>(v.begin() + 5, v.begin() + 9), (std::vector<Byte>{0x00, 0xC2, 0x01, 0x00}));
  // The flag word at offsets 9 to 12 is rebuilt little-endian; v[12] is widened to DWORD before
  // the 24-bit shift, so the result stays unsigned.
  const DWORD flags = v[9] | v[10] << 8 | v[11] << 16 | static_cast<DWORD>(v[12]) << 24;
  EXPECT_EQ(flags, c.GetDCB().Flags);
  EXPECT_EQ(v[19], 7);             // byte size
  EXPECT_EQ(v[20], pOdd);
  EXPECT_EQ(v[21], sbTwo);
  EXPECT_EQ(v[22], 0x11);          // XON
  EXPECT_EQ(v[23], 0x13);          // XOFF
  EXPECT_EQ(v[26], '~');           // event character
  // 0x11223344 sits at offsets 33 to 36, least significant byte first.
  EXPECT_EQ(std::vector<Byte>(v.begin() + 33, v.begin() + 37), (std::vector<Byte>{0x44, 0x33, 0x22, 0x11}));
  EXPECT_EQ(v[41], 55);            // write multiplier
}

TEST_F(PeripheryConfig, LoadRestoresWhatSaveStored) {
  {
    TsrComm a(nullptr);
    a.SetComPortNo(7);
    a.SetBaudRate(57600);
    a.SetByteSize(5);
    a.SetParity(pEven);
    a.SetStopBits(sbOneAndHalf);
    a.SetEventChar('\n');
    a.SetStreamProtocol(spXonXoff);
    a.SetTimeoutRead(33);
    a.SetTimeoutWrite(44);
    a.SaveConfig(HKCU, ConfigKey, "Port");
  }
  TsrComm b(nullptr);
  TRecordingLog log;
  b.SetLog(&log);
  b.SetRS485(true);  // the protocol bits follow the loading component
  b.LoadConfig(HKCU, ConfigKey, "Port");
  EXPECT_TRUE(log.Has("srComm: Configuration was loaded"));
  EXPECT_EQ(b.GetComPortNo(), 7);
  EXPECT_EQ(b.GetBaudRate(), 57600u);
  EXPECT_EQ(b.GetByteSize(), 5);
  EXPECT_EQ(b.GetParity(), pEven);
  EXPECT_EQ(b.GetStopBits(), sbOneAndHalf);
  EXPECT_EQ(b.GetEventChar(), '\n');
  EXPECT_EQ(b.GetTimeoutRead(), 33u);
  EXPECT_EQ(b.GetTimeoutWrite(), 44u);
  EXPECT_EQ(b.GetDCB().Flags & 0x3311, 0x3011u);  // RS-485 bits, not the saved XON/XOFF ones
  EXPECT_TRUE(b.GetDCB().Flags & DCB_FPARITY);
  // Loading a configuration leaves the port closed.
  EXPECT_FALSE(b.GetActive());
}

TEST_F(PeripheryConfig, ValuesOfAnotherSizeOrMissingChangeNothing) {
  // A valid 49-byte value from a real save, used as the base for the odd sizes.
  std::vector<Byte> good;
  {
    TsrComm a(nullptr);
    a.SetComPortNo(9);
    a.SaveConfig(HKCU, ConfigKey, "Port");
    good = RawValue("Port");
  }
  // 48 and 50 cut or pad the valid value by one byte, and 0 empties it; each is written as "Odd"
  // and must leave the defaults in place.
  for (size_t size : {size_t{48}, size_t{50}, size_t{0}}) {
    std::vector<Byte> v = good;
    v.resize(size, 0);
    WriteRaw("Odd", v);
    TsrComm b(nullptr);
    TRecordingLog log;
    b.SetLog(&log);
    b.LoadConfig(HKCU, ConfigKey, "Odd");
    // A new component starts on port 1 at 19200 baud, so these checks show that nothing was taken
    // from the value.
    EXPECT_EQ(b.GetComPortNo(), 1) << size;
    EXPECT_EQ(b.GetBaudRate(), 19200u) << size;
    // The loaded message is logged even though the value was ignored.
    EXPECT_TRUE(log.Has("srComm: Configuration was loaded")) << size;
  }
  TsrComm c(nullptr);
  // A key that does not exist leaves the defaults too, without a handler set and without an
  // exception.
  c.LoadConfig(HKCU, "Software\\YuntTest\\Missing", "Nothing");
  EXPECT_EQ(c.GetComPortNo(), 1);
}

TEST_F(PeripheryConfig, DamagedLineSettingsPassTheSetterRules) {
  std::vector<Byte> v;
  {
    TsrComm a(nullptr);
    a.SaveConfig(HKCU, ConfigKey, "Port");
    v = RawValue("Port");
  }
  // Each row gives the three stored bytes and the parity-check bit, then what the loading
  // component must hold; in the first two rows every field is out of range, and parity checking
  // comes back off even where the stored bit was on.
  struct {
    Byte ByteSize, Parity, StopBits;
    bool ParityCheck;
    Byte WantSize;
    TParity WantParity;
    TStopBits WantStop;
    bool WantCheck;
  } cases[] = {
      {3, 9, 7, true, 8, pNone, sbOne, false},  // all out of range
      {9, 255, 3, false, 8, pNone, sbOne, false},
      // In range: kept as stored, the parity-check bit too.
      {4, pMark, sbTwo, false, 4, pMark, sbTwo, false},
      {0, pSpace, sbOneAndHalf, true, 8, pSpace, sbOneAndHalf, true},
      {8, pNone, sbOne, true, 8, pNone, sbOne, true},
  };
  for (const auto& k : cases) {
    v[19] = k.ByteSize;
    v[20] = k.Parity;
    v[21] = k.StopBits;
    // v[9] is the lowest byte of the little-endian flag word, so the parity-check bit is set or
    // cleared there in place.
    v[9] = k.ParityCheck ? (v[9] | DCB_FPARITY) : (v[9] & ~DCB_FPARITY);
    // Every row overwrites the same "Damaged" value and keeps v from the previous row, so only the
    // bytes and the bit set here differ.
    WriteRaw("Damaged", v);
    // A fresh component for each row, so nothing from an earlier load carries over.
    TsrComm b(nullptr);
    b.LoadConfig(HKCU, ConfigKey, "Damaged");
    EXPECT_EQ(b.GetByteSize(), k.WantSize);
    EXPECT_EQ(b.GetParity(), k.WantParity);
    EXPECT_EQ(b.GetStopBits(), k.WantStop);
    EXPECT_EQ((b.GetDCB().Flags & DCB_FPARITY) != 0, k.WantCheck);
  }
}

TEST_F(PeripheryConfig, RegistryFailuresGoThroughFatalErrors) {
  TsrComm c(nullptr);
  // The hardware branch of the machine root is read-only.
  try {
    c.SaveConfig(0x80000002u, "HARDWARE\\Yunt", "Port");
    // Reached only if SaveConfig returns normally; with no fatal-error handler set, the failure is
    // expected to come out as an Exception.
    ADD_FAILURE() << "no exception";
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message, "Error on save config information from registry");
  }
  std::vector<AnsiString> reported;
  // A registry failure reports code 1 and detail 0, and clearing Raise turns the exception into
  // this report alone.
  c.SetOnFatalError([&](TObject*, DWORD Code, DWORD Detail, const AnsiString& Msg, bool& Raise) {
    EXPECT_EQ(Code, 1u);
    EXPECT_EQ(Detail, 0u);
    reported.push_back(Msg);
    Raise = false;
  });
  EXPECT_NO_THROW(c.LoadConfig(0x80000002u, "HARDWARE\\Yunt", "Port"));
  EXPECT_EQ(reported, std::vector<AnsiString>{"Error on load config information from registry"});
}

TEST(PeripheryDriverConfig, DCBUpdateDerivesProtocolFromTheFlagWord) {
  struct {
    TStreamProtocol Protocol;
    bool RS485;
    TStreamProtocol Derived;
    bool DerivedRS485;
  } cases[] = {
      {spNone, false, spNone, false},
      {spXonXoff, false, spXonXoff, false},
      {spHardware, false, spHardware, false},
      {spHardware, true, spNone, true},  // the RS-485 word (toggle) is neither protocol
  };
  // Protocol and RS-485 are set, then DCBUpdate rebuilds both from the DCB flag word; in the last
  // row the flag word matches neither protocol, so the protocol comes back spNone while RS485
  // stays true.
  for (const auto& k : cases) {
    TsrComm c(nullptr);
    c.SetStreamProtocol(k.Protocol);
    c.SetRS485(k.RS485);
    c.DCBUpdate();
    EXPECT_EQ(c.GetStreamProtocol(), k.Derived);
    EXPECT_EQ(c.GetRS485(), k.DerivedRS485);
  }
  TsrComm c(nullptr);
  c.SetBaudRate(4800);
  c.ConfigDialog();  // the platform has no dialog: cancelled, nothing changes
  EXPECT_EQ(c.GetBaudRate(), 4800u);
  // A new component starts with the hardware protocol, and the dialog leaves it that way.
  EXPECT_EQ(c.GetStreamProtocol(), spHardware);
}

TEST(PeripheryDriverConfig, OpenPortPropertiesAndAdoptedHandles) {
  TPtyPeer peer;
  TsrComm c(nullptr);
  EXPECT_EQ(c.GetCommProp()->dwServiceMask, 0u);  // closed: the last (empty) values

  // Null and INVALID_HANDLE_VALUE are refused: neither makes the component active.
  c.SetExtHandle(nullptr);
  c.SetExtHandle(INVALID_HANDLE_VALUE);
  EXPECT_FALSE(c.GetActive());

  // The port is opened outside the component, by the pseudo-terminal's number, and then adopted.
  HANDLE h = OpenPort(peer.Number());
  ASSERT_NE(h, INVALID_HANDLE_VALUE);
  c.SetExtHandle(h);
  ASSERT_TRUE(c.GetActive());
  EXPECT_EQ(c.GetHandle(), h);
  // Once the component is active, the comm properties come from the adopted handle.
  EXPECT_EQ(c.GetCommProp()->dwServiceMask, SP_SERIALCOMM);
  c.SendString("hi");
  // Waits up to two seconds for two bytes at the far end.
  EXPECT_TRUE(peer.WaitReceived(2, std::chrono::seconds(2)));
  EXPECT_EQ(peer.Received(), (TBytes{'h', 'i'}));

  // The external handle is used once: the next open goes by number again.
  c.SetActive(false);
  // After closing, the number is set and the port is opened again; a different handle shows that
  // the adopted one was not reused.
  c.SetComPortNo(static_cast<Word>(peer.Number()));
  c.SetActive(true);
  EXPECT_TRUE(c.GetActive());
  EXPECT_NE(c.GetHandle(), h);
}

// ---- Probes ------------------------------------------------------------------------

// A device on the far end of a pseudo-terminal with modem lines of its own:
// DSR follows its power (DTR), and a plug-and-play device sends its
// identification each time RTS rises while DTR is on.
class TScriptedDevice {
public:
  // The three callbacks stand in for the DTR setter, the RTS setter and the modem-status query
  // while the device lives; they capture this, which is why the destructor clears them.
  explicit TScriptedDevice(TPtyPeer& Peer) : FPeer(Peer) {
    SetProbeLines({[this](TsrCustomComm*, bool On) {
                     std::lock_guard g(FLock);
                     // DTR is the device's power: DSR and power-ups both depend on it.
                     Dtr = On;
                   },
                   [this](TsrCustomComm*, bool On) {
                     TBytes answer;
                     {
                       std::lock_guard g(FLock);
                       // A power-up is counted only on a rising RTS edge while DTR is on; for
                       // example, RTS going from off to on with DTR on takes PowerUps from 0 to 1
                       // and asks Answer(1).
                       if (On && !Rts && Dtr) {
                         ++PowerUps;
                         if (Answer) answer = Answer(PowerUps);
                       }
                       Rts = On;
                     }
                     // The answer is sent after the lock is released, so the peer's send runs
                     // without FLock held; an empty answer sends nothing.
                     if (!answer.empty()) FPeer.Send(TPeerAnswer{answer, std::chrono::milliseconds(20)});
                   },
                   [this](TsrCustomComm*, TModemSignal Signal, DWORD) {
                     std::lock_guard g(FLock);
                     // DSR reads as on only when the device has it and is powered; any other
                     // signal reads as off.
                     return Signal == msDSR && HasDsr && Dtr;
                   }});
  }
  // Clearing the probe lines before the members go away keeps components from calling into a
  // destroyed device.
  ~TScriptedDevice() { SetProbeLines({}); }

  // Set by a test: false means the device never shows DSR.
  bool HasDsr = true;
  // The last levels the component set through the callbacks.
  bool Dtr = false, Rts = false;
  // Power-ups counted since construction or since a test last reset the counter.
  int PowerUps = 0;
  // The bytes sent at power-up n (empty: silence).
  std::function<TBytes(int)> Answer;

private:
  TPtyPeer& FPeer;
  // Guards the line levels and the counter between the component's calls and the answer callback.
  std::mutex FLock;
};

// Copies each character as one byte, embedded control characters included.
TBytes Bytes(const std::string& S) { return TBytes(S.begin(), S.end()); }

TEST(PeripheryProbes, InitDeviceConnect) {
  TPtyPeer peer;
  TScriptedDevice device(peer);
  TsrComm c(nullptr);
  TRecordingLog log;
  c.SetLog(&log);
  c.SetComPortNo(static_cast<Word>(peer.Number()));

  c.InitDeviceConnect();  // closed: nothing
  EXPECT_FALSE(device.Dtr);

  c.SetActive(true);
  // With the port open, the probe raises DTR and RTS and, once it sees DSR, logs success.
  c.InitDeviceConnect();
  EXPECT_TRUE(device.Dtr);
  EXPECT_TRUE(device.Rts);
  EXPECT_TRUE(log.Has("srComm: The device connection was succesful tested"));

  // Without DSR the probe throws, drops RTS again, and goes through the fatal-error path with code
  // 1 and detail 0, as the log line shows.
  device.HasDsr = false;
  try {
    c.InitDeviceConnect();
    ADD_FAILURE() << "no exception";
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message, "Device Connect Initialization Error");
  }
  EXPECT_FALSE(device.Rts);
  EXPECT_TRUE(log.Has("srComm: Fatal Error: 1, 0, Device Connect Initialization Error"));
}

TEST(PeripheryProbes, PnPIdentificationIsReadWithBothBrackets) {
  TPtyPeer peer;
  TScriptedDevice device(peer);
  device.Answer = [](int) { return Bytes("(\x01$YNT0001\\METER)"); };
  TsrComm c(nullptr);
  c.SetComPortNo(static_cast<Word>(peer.Number()));
  // A trace state set before the probe must come back unchanged after it.
  c.SetTraceState({tsRing});

  // The closed port is opened for the probe, the identification is read from its opening bracket
  // through its closing one, and the port is closed again.
  EXPECT_EQ(c.GetPNPDeviceString(), "(\x01$YNT0001\\METER)");
  EXPECT_EQ(device.PowerUps, 1);
  EXPECT_FALSE(c.GetActive());  // it was closed
  EXPECT_EQ(c.GetTraceStates(), TTraceStates({tsRing}));

  // The older form starts with a backspace and ends with a tab; bytes
  // after the end stay unread.
  device.Answer = [](int) { return Bytes("\x08" "ABC\x09" "rest"); };
  EXPECT_EQ(c.GetPNPDeviceString(), "\x08" "ABC\x09");

  device.Answer = [](int) { return Bytes("XYZ)"); };  // not an identification
  // A reply that starts with neither opening byte gives the empty text.
  EXPECT_EQ(c.GetPNPDeviceString(), "");
}

TEST(PeripheryProbes, PnPSecondAttemptAndSilence) {
  TPtyPeer peer;
  TScriptedDevice device(peer);
  TsrComm c(nullptr);
  c.SetComPortNo(static_cast<Word>(peer.Number()));
  c.SetBaudRate(9600);
  c.SetActive(true);

  // The first power-up answers nothing, so the probe tries a second time, and the second one
  // answers.
  device.Answer = [](int n) { return n == 2 ? Bytes("(LATE)") : TBytes{}; };
  EXPECT_EQ(c.GetPNPDeviceString(), "(LATE)");
  EXPECT_EQ(device.PowerUps, 2);

  // When both attempts stay silent, the probe stops after two power-ups and gives the empty text.
  device.PowerUps = 0;
  device.Answer = nullptr;
  EXPECT_EQ(c.GetPNPDeviceString(), "");
  EXPECT_EQ(device.PowerUps, 2);
  // Open again, with the component's own line settings.
  ASSERT_TRUE(c.GetActive());
  // The port was open before the probe, so it stays open and gets the component's line settings
  // back: 9600 baud and 8 data bits.
  DCB dcb{};
  ASSERT_TRUE(GetCommState(c.GetHandle(), &dcb));
  EXPECT_EQ(dcb.BaudRate, 9600u);
  EXPECT_EQ(dcb.ByteSize, 8);
  EXPECT_EQ(c.GetBaudRate(), 9600u);
}

TEST(PeripheryProbes, PnPStopsAfterTheLongestIdentification) {
  TPtyPeer peer;
  TScriptedDevice device(peer);
  // With no closing bracket among 1000 bytes, reading stops at srMaxPnPString characters, and the
  // text kept starts with the opening bracket.
  device.Answer = [](int) { return Bytes("(" + std::string(1000, 'A')); };
  TsrComm c(nullptr);
  c.SetComPortNo(static_cast<Word>(peer.Number()));
  const AnsiString id = c.GetPNPDeviceString();
  EXPECT_EQ(id.size(), srMaxPnPString);
  EXPECT_EQ(id.substr(0, 3), "(AA");
}

TEST(PeripheryProbes, PnPWithoutDSRLeavesThePortOpen) {
  TPtyPeer peer;
  TScriptedDevice device(peer);
  device.HasDsr = false;
  TsrComm c(nullptr);
  c.SetComPortNo(static_cast<Word>(peer.Number()));
  c.SetBaudRate(4800);
  try {
    c.GetPNPDeviceString();
    ADD_FAILURE() << "no exception";
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message, "Device Connect Initialization Error");
  }
  // The probe opened the port and stops there, before any line change.
  EXPECT_TRUE(c.GetActive());
  DCB dcb{};
  ASSERT_TRUE(GetCommState(c.GetHandle(), &dcb));
  // The component's baud rate is still in place, and there are no power-ups, because the DSR check
  // fails before RTS rises.
  EXPECT_EQ(dcb.BaudRate, 4800u);
  EXPECT_EQ(device.PowerUps, 0);

  // Closed again and with raising turned off, the probe now gives the empty text and still leaves
  // the port open.
  c.SetActive(false);
  c.SetOnFatalError([](TObject*, DWORD, DWORD, const AnsiString&, bool& Raise) { Raise = false; });
  EXPECT_EQ(c.GetPNPDeviceString(), "");
  EXPECT_TRUE(c.GetActive());

  // A port that cannot be opened gives the empty text.
  TsrComm missing(nullptr);
  // Port 250 opens nothing; with raising off, the result is empty and the component stays closed.
  missing.SetComPortNo(250);
  missing.SetOnFatalError([](TObject*, DWORD, DWORD, const AnsiString&, bool& Raise) { Raise = false; });
  EXPECT_EQ(missing.GetPNPDeviceString(), "");
  EXPECT_FALSE(missing.GetActive());
}

TEST(PeripheryProbes, AProbeThatRaisesGivesTheDriverBackTheComponentsLineSettings) {
  TPtyPeer peer;
  TScriptedDevice device(peer);
  TsrComm c(nullptr);
  c.SetComPortNo(static_cast<Word>(peer.Number()));
  c.SetBaudRate(9600);
  c.SetTraceState({tsRing});
  c.SetActive(true);
  // Raising RTS fails once the probe has switched to its own line settings.
  device.Answer = [](int) -> TBytes { throw Exception("line failed"); };
  // The exception from the RTS callback reaches the caller.
  EXPECT_THROW(c.GetPNPDeviceString(), Exception);
  ASSERT_TRUE(c.GetActive());
  DCB dcb{};
  ASSERT_TRUE(GetCommState(c.GetHandle(), &dcb));
  // Even so, the open port gets the component's line settings back, and the trace states are
  // restored.
  EXPECT_EQ(dcb.BaudRate, 9600u);
  EXPECT_EQ(dcb.ByteSize, 8);
  EXPECT_EQ(c.GetTraceStates(), TTraceStates({tsRing}));
}

}  // namespace
