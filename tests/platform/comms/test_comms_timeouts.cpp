// Read and write time-outs: when a request ends and with how many bytes.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>

#include <pty.h>
#include <unistd.h>

#include "platform/comms/comms.h"
#include "platform/comms/serialports.h"
#include "platform/rtl/syncobjs.h"
#include "tests/support/pty_peer.h"

using namespace std::chrono_literals;

namespace {

HANDLE OpenPort(const AnsiString& Name) {
  return CreateFileA(Name.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                     FILE_FLAG_OVERLAPPED, nullptr);
}

// The port's time-outs and the peer's pace count on one test clock, which
// moves only while a transfer waits, a millisecond at a time: a read ends
// when the rules say, on that clock, however slowly the machine runs it.
class TTransferClock {
public:
  explicit TTransferClock(TPtyPeer* Peer = nullptr) : FPeer(Peer) {
    if (FPeer) FPeer->UseLineClock();
    SetCommTransferClock([this] { return FNow.load(); }, [this](DWORD) { Step(); });
  }
  ~TTransferClock() { SetCommTransferClock({}, {}); }
  TTransferClock(const TTransferClock&) = delete;
  TTransferClock& operator=(const TTransferClock&) = delete;

  // Milliseconds the transfers have waited so far.
  UInt64 Elapsed() const { return FNow - Start; }
  // A transfer that would wait for ever is aborted after this long.
  void AbortAfter(HANDLE Port, UInt64 Ms) {
    FPort = Port;
    FLimit = Ms;
  }

private:
  static constexpr UInt64 Start = 1000000;
  void Step() {
    if (FPort != INVALID_HANDLE_VALUE && Elapsed() >= FLimit) {
      PurgeComm(FPort, PURGE_RXABORT | PURGE_TXABORT);
      return;
    }
    ++FNow;
    if (FPeer) FPeer->Settle(1ms);
  }
  TPtyPeer* FPeer;
  std::atomic<UInt64> FNow{Start};
  HANDLE FPort = INVALID_HANDLE_VALUE;
  UInt64 FLimit = 0;
};

struct ReadCase {
  const char* what;
  COMMTIMEOUTS timeouts;
  DWORD request;
  TPeerAnswer peerSends;      // planned as the read starts
  DWORD expectBytes;
  UInt64 endsAfterMs;         // on the transfer clock
};

void PrintTo(const ReadCase& c, std::ostream* os) { *os << c.what; }

class CommsReadTimeouts : public ::testing::TestWithParam<ReadCase> {};

TEST_P(CommsReadTimeouts, EndsWhenTheRulesSayWithTheBytesThatCame) {
  const ReadCase& c = GetParam();
  TPtyPeer peer;
  HANDLE h = OpenPort(peer.PortName());
  ASSERT_NE(h, INVALID_HANDLE_VALUE);
  ASSERT_TRUE(SetCommTimeouts(h, &c.timeouts));
  TTransferClock clock(&peer);
  clock.AbortAfter(h, 10000);
  TBytes buf(c.request + 1, 0xEE);
  DWORD got = 12345;
  OVERLAPPED ov{};
  if (!c.peerSends.Bytes.empty()) peer.Send(c.peerSends);
  EXPECT_TRUE(ReadFile(h, buf.data(), c.request, &got, &ov));  // a time-out is a success
  EXPECT_EQ(got, c.expectBytes);
  EXPECT_EQ(clock.Elapsed(), c.endsAfterMs);
  DWORD transferred = 0;
  EXPECT_TRUE(GetOverlappedResult(h, &ov, &transferred, TRUE));
  EXPECT_EQ(transferred, got);
  for (DWORD i = 0; i < got; ++i) EXPECT_EQ(buf[i], c.peerSends.Bytes[i]);
  EXPECT_EQ(buf[c.request], 0xEE);  // nothing written past the request
  CloseHandle(h);
}

const TBytes Five = {1, 2, 3, 4, 5};

INSTANTIATE_TEST_SUITE_P(
    Rules, CommsReadTimeouts,
    ::testing::Values(
        ReadCase{"nothing queued, interval MAXDWORD returns at once", {MAXDWORD, 0, 0, 0, 0}, 5, {}, 0, 0},
        ReadCase{"all zero waits for every byte", {0, 0, 0, 0, 0}, 5, {Five, 60ms, 0ms}, 5, 60},
        ReadCase{"total time-out ends short", {0, 20, 100, 0, 0}, 10, {{1, 2, 3}, 0ms, 0ms}, 3, 300},
        ReadCase{"constant alone", {0, 0, 80, 0, 0}, 4, {}, 0, 80},
        // The last byte comes at 40 ms; the read ends once 40 ms more have passed.
        ReadCase{"interval ends after the last byte", {40, 0, 0, 0, 0}, 10, {{7, 8, 9}, 30ms, 5ms}, 3, 81},
        ReadCase{"interval does not run before the first byte", {30, 0, 0, 0, 0}, 2, {{7, 8}, 120ms, 0ms}, 2, 120},
        ReadCase{"MAXDWORD/MAXDWORD waits for the first byte only", {MAXDWORD, MAXDWORD, 500, 0, 0}, 10,
                 {{4, 5}, 40ms, 0ms}, 2, 40},
        ReadCase{"MAXDWORD/MAXDWORD gives up after the constant", {MAXDWORD, MAXDWORD, 60, 0, 0}, 10, {}, 0, 60},
        // A USB adapter's latency timer delivers in bursts 16 ms apart: the
        // configurator's 20 ms per byte must still get the whole answer,
        // since the allowance is for the whole request, not per byte.
        ReadCase{"16 ms dribble within 20 ms per byte", {0, 20, 0, 0, 0}, 10,
                 {{10, 11, 12, 13, 14, 15, 16, 17, 18, 19}, 0ms, 16ms}, 10, 144}),
    [](const auto& info) { return "Case" + std::to_string(info.index); });

TEST(CommsTimeouts, QueuedBytesAreReturnedAtOnceWithIntervalMaxdword) {
  TPtyPeer peer;
  HANDLE h = OpenPort(peer.PortName());
  ASSERT_NE(h, INVALID_HANDLE_VALUE);
  COMMTIMEOUTS t{MAXDWORD, 0, 0, 0, 0};
  ASSERT_TRUE(SetCommTimeouts(h, &t));
  peer.UseLineClock();
  peer.Send({1, 2, 3});
  peer.Settle(0ms);  // the bytes are at the port
  COMSTAT st{};
  ASSERT_TRUE(ClearCommError(h, nullptr, &st));
  EXPECT_EQ(st.cbInQue, 3u);
  Byte buf[10];
  DWORD got = 0;
  ASSERT_TRUE(ReadFile(h, buf, 10, &got, nullptr));
  EXPECT_EQ(got, 3u);
  COMMTIMEOUTS back{};
  ASSERT_TRUE(GetCommTimeouts(h, &back));
  EXPECT_EQ(back.ReadIntervalTimeout, MAXDWORD);
  CloseHandle(h);
}

TEST(CommsTimeouts, WriteEndsShortWhenTheDeviceTakesNoMore) {
  // A pair whose master nobody reads: the kernel buffer fills up.
  int master = -1, slave = -1;
  char name[256];
  ASSERT_EQ(::openpty(&master, &slave, name, nullptr, nullptr), 0);
  unsigned n = RegisterSerialPort(0, name);
  ASSERT_NE(n, 0u);
  HANDLE h = OpenPort("COM" + std::to_string(n));
  ASSERT_NE(h, INVALID_HANDLE_VALUE);
  COMMTIMEOUTS t{0, 0, 0, 0, 100};
  ASSERT_TRUE(SetCommTimeouts(h, &t));
  TBytes big(4 * 1024 * 1024, 0x55);
  DWORD done = 0;
  {
    TTransferClock clock;
    EXPECT_TRUE(WriteFile(h, big.data(), static_cast<DWORD>(big.size()), &done, nullptr));
    EXPECT_EQ(clock.Elapsed(), 100u);
  }
  EXPECT_GT(done, 0u);
  EXPECT_LT(done, big.size());
  // Purging the output does not wait for the stuck bytes either.
  EXPECT_TRUE(PurgeComm(h, PURGE_TXABORT | PURGE_TXCLEAR));
  CloseHandle(h);
  UnregisterSerialPort(n);
  ::close(master);
  ::close(slave);
}

}  // namespace
