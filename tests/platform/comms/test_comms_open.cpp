// Opening and closing ports: names, exclusivity, error codes, closed handles.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/comms/comms.h"
#include "platform/comms/serialports.h"
#include "platform/rtl/syncobjs.h"
#include "tests/support/pty_peer.h"

namespace {

// Each test opens a port through OpenPort, which asks CreateFileA for exclusive (share mode 0),
// overlapped read-write access, and then checks the handle or the code left by GetLastError. Ports
// come either from a TPtyPeer, which supplies a pseudo-terminal and its COM name, or from
// RegisterSerialPort, which maps a device path to a COM number that is released again with
// UnregisterSerialPort. The exclusivity test re-runs this same program as a child: ChildMode runs
// during static initialisation, before any test, and exits at once whenever the environment names
// a device.
HANDLE OpenPort(const AnsiString& Name) {
  return CreateFileA(Name.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                     FILE_FLAG_OVERLAPPED, nullptr);
}

TEST(CommsOpen, AcceptsThePortNameForms) {
  TPtyPeer peer;
  const AnsiString n = std::to_string(peer.Number());
  // One port number in four spellings: upper case, lower case, and the two device-namespace
  // prefixes.
  for (const AnsiString& name : {"COM" + n, "com" + n, "\\\\.\\COM" + n, "\\\\?\\COM" + n}) {
    SCOPED_TRACE(name);
    HANDLE h = OpenPort(name);
    ASSERT_NE(h, INVALID_HANDLE_VALUE) << GetLastError();
    EXPECT_TRUE(CloseHandle(h));
  }
}

TEST(CommsOpen, MissingPortsAndOtherNamesAreNotFound) {
  // The names include numbers outside 1 to 255, a leading zero, no number, another device kind, an
  // empty name, a plain file path and a bare prefix.
  for (const char* name : {"COM0", "COM256", "COM01", "COM", "COMx", "LPT1", "", "/dev/null", "\\\\.\\COM"}) {
    SCOPED_TRACE(name);
    // Clearing the code first shows that the failed open set ERROR_FILE_NOT_FOUND itself, rather
    // than leaving an earlier code in place.
    SetLastError(0);
    EXPECT_EQ(OpenPort(name), INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
  }
  SetLastError(0);
  // A null name fails the same way an unknown name does.
  EXPECT_EQ(CreateFileA(nullptr, GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr), INVALID_HANDLE_VALUE);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));

  // A mapped port whose device is gone, or is no terminal at all.
  for (const char* path : {"/dev/yunt-no-such-device", "/dev/null"}) {
    SCOPED_TRACE(path);
    // Number 0 asks for any free number; a result of 0 means the path was not registered.
    unsigned n = RegisterSerialPort(0, path);
    ASSERT_NE(n, 0u);
    SetLastError(0);
    EXPECT_EQ(OpenPort("COM" + std::to_string(n)), INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
    // Unregistering keeps the number from staying mapped for later tests.
    UnregisterSerialPort(n);
  }
}

// Run as a second process by the test below (a fresh exec: forking a
// threaded process would inherit its locks): opens the device named in the
// environment and exits with the error code, 0 when it could open it.
[[maybe_unused]] const bool ChildMode = [] {
  const char* path = std::getenv("YUNT_TEST_OPEN_AS_CHILD");
  if (!path) return false;
  // The child maps the slave path the parent passed to a number of its own and opens the port by
  // that name.
  unsigned n = RegisterSerialPort(0, path);
  HANDLE h = OpenPort("COM" + std::to_string(n));
  ::_exit(h == INVALID_HANDLE_VALUE ? static_cast<int>(GetLastError()) : 0);
}();

// The program's own file by name: under a tool that runs the program (a
// memory checker) "/proc/self/exe" itself names the tool.
std::string OwnProgram() {
  char path[4096];
  // The size leaves one byte spare because readlink writes no terminator; n is used as the length,
  // and a failure falls back to the link's own name.
  const ssize_t n = ::readlink("/proc/self/exe", path, sizeof path - 1);
  return n > 0 ? std::string(path, static_cast<std::size_t>(n)) : std::string("/proc/self/exe");
}

TEST(CommsOpen, APortHeldByAnotherProcessIsDenied) {
  TPtyPeer peer;
  const std::string self = OwnProgram();
  const AnsiString env = "YUNT_TEST_OPEN_AS_CHILD=" + peer.SlavePath();
  // argv[0] is only a label; posix_spawn finds the program through self.
  char* const argv[] = {const_cast<char*>("child"), nullptr};
  // The child's environment holds just this one variable.
  char* const envp[] = {const_cast<char*>(env.c_str()), nullptr};
  auto runChild = [&] {
    pid_t child = 0;
    EXPECT_EQ(::posix_spawn(&child, self.c_str(), nullptr, nullptr, argv, envp), 0);
    int status = 0;
    EXPECT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status));
    // WEXITSTATUS keeps only the low 8 bits, so the codes compared here must fit in a byte, which
    // 0 and ERROR_ACCESS_DENIED do.
    return WEXITSTATUS(status);
  };
  HANDLE h = OpenPort(peer.PortName());
  ASSERT_NE(h, INVALID_HANDLE_VALUE);
  // The child is denied while this process holds the port, and succeeds (exit 0) once the handle
  // is closed.
  EXPECT_EQ(runChild(), ERROR_ACCESS_DENIED);
  CloseHandle(h);
  EXPECT_EQ(runChild(), 0);
}

TEST(CommsOpen, SecondOpenIsDeniedUntilTheFirstCloses) {
  TPtyPeer peer;
  HANDLE first = OpenPort(peer.PortName());
  ASSERT_NE(first, INVALID_HANDLE_VALUE);
  SetLastError(0);
  EXPECT_EQ(OpenPort(peer.PortName()), INVALID_HANDLE_VALUE);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
  ASSERT_TRUE(CloseHandle(first));
  HANDLE again = OpenPort(peer.PortName());
  EXPECT_NE(again, INVALID_HANDLE_VALUE);
  CloseHandle(again);
}

TEST(CommsOpen, ReopeningKeepsThePeerAndLosesNothingSentAfterwards) {
  TPtyPeer peer;
  for (int round = 0; round < 3; ++round) {
    HANDLE h = OpenPort(peer.PortName());
    ASSERT_NE(h, INVALID_HANDLE_VALUE);
    // The second byte is the round number, so the received bytes show both their order and the
    // round each pair came from.
    const Byte out[] = {0x10, static_cast<Byte>(round)};
    DWORD done = 0;
    ASSERT_TRUE(WriteFile(h, out, 2, &done, nullptr));
    EXPECT_EQ(done, 2u);
    // The count is cumulative: 2 bytes after round 0, 4 after round 1, 6 after round 2.
    ASSERT_TRUE(peer.WaitReceived(2 * (round + 1), std::chrono::seconds(2)));
    CloseHandle(h);
  }
  EXPECT_EQ(peer.Received(), (TBytes{0x10, 0, 0x10, 1, 0x10, 2}));
}

TEST(CommsOpen, CallsOnAClosedHandleFailWithInvalidHandle) {
  TPtyPeer peer;
  HANDLE h = OpenPort(peer.PortName());
  ASSERT_NE(h, INVALID_HANDLE_VALUE);
  ASSERT_TRUE(CloseHandle(h));
  DWORD n = 0, mask = 0, errors = 0;
  Byte buf[4];
  COMSTAT stat{};
  DCB dcb{};
  // The list also closes the handle a second time and passes INVALID_HANDLE_VALUE itself; every
  // entry must fail with ERROR_INVALID_HANDLE.
  const std::vector<std::pair<const char*, std::function<BOOL()>>> calls = {
      {"ReadFile", [&] { return ReadFile(h, buf, 4, &n, nullptr); }},
      {"WriteFile", [&] { return WriteFile(h, buf, 4, &n, nullptr); }},
      {"ClearCommError", [&] { return ClearCommError(h, &errors, &stat); }},
      {"WaitCommEvent", [&] { return WaitCommEvent(h, &mask, nullptr); }},
      {"SetCommMask", [&] { return SetCommMask(h, EV_RXCHAR); }},
      {"PurgeComm", [&] { return PurgeComm(h, 0x0F); }},
      {"GetCommState", [&] { return GetCommState(h, &dcb); }},
      {"CloseHandle", [&] { return CloseHandle(h); }},
      {"INVALID_HANDLE_VALUE", [&] { return ClearCommError(INVALID_HANDLE_VALUE, &errors, &stat); }},
  };
  for (const auto& [name, call] : calls) {
    SCOPED_TRACE(name);
    SetLastError(0);
    EXPECT_FALSE(call());
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
  }
}

TEST(CommsOpen, DefaultConfigurationAndItsSizeNegotiation) {
  COMMCONFIG cc{};
  // A size of 10 is too small: the first call fails, writes the needed 52 into size, and the
  // second call succeeds with that size.
  DWORD size = 10;
  SetLastError(0);
  EXPECT_FALSE(GetDefaultCommConfigA("COM1", &cc, &size));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INSUFFICIENT_BUFFER));
  EXPECT_EQ(size, 52u);
  ASSERT_TRUE(GetDefaultCommConfigA("COM1", &cc, &size));
  EXPECT_EQ(cc.dwSize, 52u);
  EXPECT_EQ(cc.dcb.DCBlength, 28u);
  EXPECT_EQ(cc.dcb.BaudRate, 9600u);
  EXPECT_EQ(cc.dcb.Flags, 0x1011u);  // binary, DTR on, RTS on: DTR control stays below handshake
  EXPECT_EQ(cc.dcb.ByteSize, 8);
  EXPECT_EQ(cc.dcb.Parity, NOPARITY);
  EXPECT_EQ(cc.dcb.StopBits, ONESTOPBIT);
  EXPECT_EQ(cc.dcb.XonChar, 0x11);
  EXPECT_EQ(cc.dcb.XoffChar, 0x13);
  EXPECT_EQ(cc.dcb.XonLim, 2048);
  EXPECT_EQ(cc.dcb.XoffLim, 2048);
  EXPECT_FALSE(GetDefaultCommConfigA("PRN", &cc, &size));

  SetLastError(0);
  // With no dialog to show, the call reports ERROR_CANCELLED.
  EXPECT_FALSE(CommConfigDialogA("COM1", nullptr, &cc));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_CANCELLED));
}

TEST(CommsOpen, OpenPortReportsItsSettingsAndProperties) {
  TPtyPeer peer;
  HANDLE h = OpenPort(peer.PortName());
  ASSERT_NE(h, INVALID_HANDLE_VALUE);
  COMMCONFIG cc{};
  // size goes in as the buffer's capacity.
  DWORD size = sizeof cc;
  ASSERT_TRUE(GetCommConfig(h, &cc, &size));
  EXPECT_EQ(cc.dcb.BaudRate, 9600u);
  COMMPROP prop{};
  ASSERT_TRUE(GetCommProperties(h, &prop));
  EXPECT_EQ(prop.dwProvSubType, PST_RS232);
  // The queue size set by SetupComm shows up in the properties read afterwards.
  ASSERT_TRUE(SetupComm(h, 8192, 8192));
  ASSERT_TRUE(GetCommProperties(h, &prop));
  EXPECT_EQ(prop.dwCurrentRxQueue, 8192u);
  // A pseudo-terminal has no modem lines: the call says so instead of inventing them.
  DWORD status = 0xFF;
  // status starts at 0xFF, so the check below shows that the failing call still zeroes it.
  EXPECT_FALSE(GetCommModemStatus(h, &status));
  EXPECT_EQ(status, 0u);
  // CancelIo succeeds even with nothing pending.
  EXPECT_TRUE(CancelIo(h));
  CloseHandle(h);
}

}  // namespace
