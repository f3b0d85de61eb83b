// The simulated meter's answers, byte for byte, without a line in between.
#include <gtest/gtest.h>

#include "tests/support/metersim_core.h"

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

namespace {

// A request or answer of the meter at 70000 (0x70 0x11 0x01): address, body, CRC.
TBytes Frame(std::initializer_list<Byte> Body) {
  // The three address bytes come first; every request and answer in these tests starts with them,
  // so index 3 is always the command byte.
  TBytes f{0x70, 0x11, 0x01};
  f.reserve(f.size() + Body.size() + 2);  // the body and the CRC in one allocation
  f.insert(f.end(), Body);
  // The CRC goes last; the special-days case drops it with resize(size() - 2), so it is two bytes
  // long.
  AppendMeterCrc(f);
  return f;
}

// A is taken by value, so the caller's frame stays as it was and the copy gets B's bytes appended,
// e.g. Concat(clockAnswer, {0x55, 0x55}) is the clock answer followed by two 0x55 bytes.
TBytes Concat(TBytes A, const TBytes& B) {
  A.insert(A.end(), B.begin(), B.end());
  return A;
}

class MeterCore : public ::testing::Test {
protected:
  void SetUp() override {
    // Each value set here is what some expected answer below is built from, so changing one means
    // changing the matching bytes in the tests.
    TMeterState s;
    // The identification answers carry this text as 0xD9 0xE8 0xF2 0x20 0x31, padded with zeros to
    // the end of the field.
    s.SetPlaceText("Щит 1");
    // Fields run year, month, day, hour, minute, second, weekday; the clock answer sends them as
    // packed BCD in the order second, minute, hour, weekday, day, month, two-digit year: 0x30 0x15
    // 0x09 0x02 0x08 0x12 0x26.
    s.Clock = {2026, 12, 8, 9, 15, 30, 2};
    // Each value goes out as four bytes, low byte first: 12345 = 0x3039 gives 0x39 0x30 0 0, and
    // 100 gives 0x64 0 0 0.
    s.Totals[0] = {12345, 0, 100, 0};
    // Read with month 3 and kind 1 (request 0x16 0x03 0x01), so the month index is the month minus
    // one; -1 comes back as 0xFF 0xFF 0xFF 0xFF.
    s.MonthRegs[1][2] = {1, 2, 3, -1};
    std::array<Word, 48> day{};
    day[0] = 0x0102;
    // The expected answer for this last slot is 0x80 0x07: the ProfileIncomplete mark together
    // with the value 7.
    day[47] = ProfileIncomplete | 0x0007;
    // The request bytes 0x05 0x03 0x26 name this day as day, month, two-digit year.
    s.HalfHours[{0, 2026, 3, 5}] = day;
    s.Periodic[{1, 2026, 3, 5, 9, 15}] = 0x1234;
    s.PowerLimit = 1234;
    // Each energy limit goes out as three bytes, low byte first: 1000000 = 0x0F4240 gives 0x40
    // 0x42 0x0F. PowerLimit 1234 = 0x04D2 goes out as 0xD2 0x04 and comes before them, with
    // LimitFlagsA first and LimitFlagsB last in the 0x2B answer.
    s.EnergyLimits = {1000000, 0, 0, 0xFFFFFF};
    s.LimitFlagsA = 0x08;
    s.LimitFlagsB = 0x60;
    // Stored as plain numbers; the 0x14 answer sends them as packed BCD, e.g. 15 becomes 0x15.
    s.Events[5][0] = {15, 6, 26, 23, 59};
    // Record 10 of phase B opens the block that request 0x2F 0x01 0x01 returns: the time in BCD,
    // then 2, then 0x5A10 low byte first.
    s.QualityLog[1][10] = {{1, 2, 26, 10, 30}, 2, 0x5A10};
    // Two bytes each, low byte first: 23000 = 0x59D8 gives 0xD8 0x59, 512 gives 0x00 0x02, 5000 =
    // 0x1388 gives 0x88 0x13.
    s.Monitor[2] = {23000, 512, 5000, 1, 0xFFFF};
    s.Setpoints[3] = 23000;
    s.Screens[4] = 0x77;
    // Read back by request 0x34 0x05: schedule index 1 answers for command 0x34, and May is month
    // index 4.
    s.Zones[1][4][0] = 0x1B;
    s.SpecialDays[0][0] = 0x43;
    s.SpecialDays[0][1] = 0x08;
    s.Activation = {0x00, 0x30, 0x09, 0x01, 0x07, 0x26};
    // Ask feeds at the same t0, so no time passes for the meter between this state and any
    // request.
    core.SetState(s, t0);
  }
  // Feeds a whole request and returns the single answer (empty: none).
  TBytes Ask(const TBytes& Request) {
    auto answers = core.Feed(Request, t0);
    // More than one answer would mean the core split or repeated the request. The check is
    // non-fatal, so the first answer is still returned.
    EXPECT_LE(answers.size(), 1u);
    return answers.empty() ? TBytes{} : answers[0].Bytes;
  }
  // Requests().back() needs at least one logged request, so call this only after feeding
  // something.
  TMeterRequestFate LastFate() const { return core.Requests().back().Fate; }

  Clock::time_point t0 = Clock::now();
  TMeterCore core;
};

TEST_F(MeterCore, ReadsAnswerByteForByte) {
  // The 48-slot day has 46 empty slots between slot 0 and slot 47, at two bytes each: 92 zero
  // bytes.
  const TBytes zeros(92, 0);
  struct Case {
    const char* What;
    TBytes Request, Answer;
  } cases[] = {
      {"short identification", TBytes(std::begin(ShortIdentRequest), std::end(ShortIdentRequest)),
       Frame({0x7F, 0x03, 0x00, 0x1B, 0x29, 0x00, 0x00, 0xD9, 0xE8, 0xF2, 0x20, 0x31, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0})},
      {"identification", Frame({0x25}),
       Frame({0x25, 0x03, 0x00, 0x1B, 0x29, 0x00, 0x00, 0xD9, 0xE8, 0xF2, 0x20, 0x31, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0})},
      {"random", Frame({0x1C}), Frame({0x1C, 0x17, 0x9E, 0x3C, 0x5A})},
      {"clock", Frame({0x10}), Frame({0x10, 0x30, 0x15, 0x09, 0x02, 0x08, 0x12, 0x26})},
      {"season flag", Frame({0x0E}), Frame({0x0E, 0x77})},
      {"active totals", Frame({0x12, 0x00}),
       Frame({0x12, 0x39, 0x30, 0, 0, 0, 0, 0, 0, 0x64, 0, 0, 0, 0, 0, 0, 0})},
      {"reactive month 3", Frame({0x16, 0x03, 0x01}),
       Frame({0x16, 1, 0, 0, 0, 2, 0, 0, 0, 3, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF})},
      {"30-minute day, values high byte first", Frame({0x18, 0x05, 0x03, 0x26}),
       [&] {
         // Built by hand because the answer is too long to list. The three zero bytes after the
         // command come before slot 0's value 0x01 0x02.
         TBytes body{0x70, 0x11, 0x01, 0x18, 0, 0, 0, 0x01, 0x02};
         // The extra 4 bytes are the last slot's two bytes and the two CRC bytes.
         body.reserve(body.size() + zeros.size() + 4);
         body.insert(body.end(), zeros.begin(), zeros.end());
         body.insert(body.end(), {0x80, 0x07});
         AppendMeterCrc(body);
         return body;
       }()},
      {"30-minute day without data", Frame({0x26, 0x05, 0x03, 0x26}), Frame({0x26, 0xFF, 0x00})},
      {"variable-period value", Frame({0x24, 0x05, 0x03, 0x26, 0x09, 0x15}),
       Frame({0x24, 0, 0, 0, 0, 0, 0x12, 0x34})},
      {"variable-period time without data", Frame({0x17, 0x05, 0x03, 0x26, 0x09, 0x15}), Frame({0x17, 0xFF, 0x00})},
      {"integration period", Frame({0x1A}), Frame({0x1A, 0x30})},
      {"second schedule zones of May", Frame({0x34, 0x05}),
       Frame({0x34, 0x1B, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0})},
      {"activation", Frame({0x30}), Frame({0x30, 0x00, 0x30, 0x09, 0x01, 0x07, 0x26})},
      {"screen 4", Frame({0x36, 0x04}), Frame({0x36, 0x77})},
      {"limits", Frame({0x2B}),
       Frame({0x2B, 0x08, 0xD2, 0x04, 0x40, 0x42, 0x0F, 0, 0, 0, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0x60})},
      {"setpoint 3", Frame({0x29, 0x03}), Frame({0x29, 0xD8, 0x59})},
      {"monitor of phase C", Frame({0x22, 0x02}),
       Frame({0x22, 0xD8, 0x59, 0x00, 0x02, 0x88, 0x13, 0x01, 0x00, 0xFF, 0xFF})},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Ask(c.Request), c.Answer) << c.What;
    // The fate is checked too, because an answer alone does not show how the core logged the
    // request.
    EXPECT_EQ(LastFate(), TMeterRequestFate::Answered) << c.What;
  }
}

TEST_F(MeterCore, LogsAnswerInPackedBcd) {
  TBytes events = Ask(Frame({0x14, 0x05}));
  // 56 = 3 address bytes, the command, 50 data bytes and 2 CRC bytes. The slice checked is the
  // first record's five BCD bytes followed by five zero bytes.
  ASSERT_EQ(events.size(), 56u);
  EXPECT_EQ(TBytes(events.begin() + 4, events.begin() + 14), (TBytes{0x15, 0x06, 0x26, 0x23, 0x59, 0, 0, 0, 0, 0}));
  EXPECT_TRUE(MeterCrcGood(events));

  TBytes block = Ask(Frame({0x2F, 0x01, 0x01}));  // phase B, records 10..19
  // 86 = 4 header bytes, ten records of 8 bytes and 2 CRC bytes. Only record 10 is set, so the
  // other nine records, 72 bytes, are zero.
  ASSERT_EQ(block.size(), 86u);
  EXPECT_EQ(TBytes(block.begin() + 4, block.begin() + 12), (TBytes{0x01, 0x02, 0x26, 0x10, 0x30, 0x02, 0x10, 0x5A}));
  EXPECT_EQ(TBytes(block.begin() + 12, block.begin() + 84), TBytes(72, 0));
  EXPECT_TRUE(MeterCrcGood(block));
}

TEST_F(MeterCore, StaysSilentToWhatItDoesNotAnswer) {
  TBytes badCrc = Frame({0x10});
  // Only the lowest bit of the last CRC byte is flipped, so the address and the command stay good
  // and BadCrc is the only cause left.
  badCrc.back() ^= 0x01;
  // A correct CRC on a different first address byte leaves the address as the only reason for
  // silence.
  TBytes other{0x71, 0x11, 0x01, 0x10};
  AppendMeterCrc(other);
  struct Case {
    const char* What;
    TBytes Request;
    TMeterRequestFate Fate;
  } cases[] = {
      {"other address", other, TMeterRequestFate::OtherAddress},
      {"bad CRC", badCrc, TMeterRequestFate::BadCrc},
      {"unknown command", Frame({0x7E}), TMeterRequestFate::UnknownCommand},
      {"month 13", Frame({0x16, 13, 0}), TMeterRequestFate::BadParameter},
      {"energy kind 2", Frame({0x12, 2}), TMeterRequestFate::BadParameter},
      {"event kind 22", Frame({0x14, 22}), TMeterRequestFate::BadParameter},
      {"quality block 10", Frame({0x2F, 0, 10}), TMeterRequestFate::BadParameter},
      {"screen 13", Frame({0x36, 13}), TMeterRequestFate::BadParameter},
  };
  for (const Case& c : cases) {
    EXPECT_TRUE(Ask(c.Request).empty()) << c.What;
    EXPECT_EQ(LastFate(), c.Fate) << c.What;
  }
  // The short identification needs no address but a good CRC.
  EXPECT_TRUE(Ask({0x00, 0x7F, 0x8F, 0x79}).empty());
}

TEST_F(MeterCore, WritesThenReadsRoundTrip) {
  struct Case {
    const char* What;
    TBytes Write, Read, ReadAnswer;
  } cases[] = {
      {"clock 9:05:07 Friday 3 April 2026", Frame({0x11, 0x07, 0x05, 0x09, 0x05, 0x03, 0x04, 0x26}), Frame({0x10}),
       Frame({0x10, 0x07, 0x05, 0x09, 0x05, 0x03, 0x04, 0x26})},
      {"season flag off", Frame({0x0F, 0x00}), Frame({0x0E}), Frame({0x0E, 0x00})},
      {"place", Frame({0x19, 'A', 'B', 0, 'x', 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}), Frame({0x25}),
       Frame({0x25, 0x03, 0x00, 0x1B, 0x29, 0x00, 0x00, 'A', 'B', 0, 'x', 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0})},
      {"integration period 15", Frame({0x1B, 0x15}), Frame({0x1A}), Frame({0x1A, 0x15})},
      {"zones of December, main", Frame({0x07, 12, 0xE4, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17}),
       Frame({0x06, 12}), Frame({0x06, 0xE4, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17})},
      {"activation", Frame({0x31, 0x59, 0x59, 0x23, 0x31, 0x12, 0x99}), Frame({0x30}),
       Frame({0x30, 0x59, 0x59, 0x23, 0x31, 0x12, 0x99})},
      {"screen 12 hidden", Frame({0x37, 12, 0x77}), Frame({0x36, 12}), Frame({0x36, 0x77})},
      {"limits", Frame({0x2C, 0xFF, 0x39, 0x30, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 0x0F}), Frame({0x2B}),
       Frame({0x2B, 0xFF, 0x39, 0x30, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 0x0F})},
      {"setpoint 5", Frame({0x2A, 5, 0xA6, 0x3A}), Frame({0x29, 5}), Frame({0x29, 0xA6, 0x3A})},
  };
  for (const Case& c : cases) {
    // An acknowledged write answers with its own command byte (index 3) and 0xAA.
    TBytes expectAck = Frame({c.Write[3], 0xAA});
    EXPECT_EQ(Ask(c.Write), expectAck) << c.What;
    EXPECT_EQ(Ask(c.Read), c.ReadAnswer) << c.What;
  }

  // Special days: the 48 bytes go back as written.
  TBytes days = Frame({0x33});
  // Frame already added a CRC. Dropping its two bytes lets the 48 data bytes go between the
  // command and a freshly computed CRC.
  days.resize(days.size() - 2);
  for (int i = 0; i < 48; ++i) days.push_back(static_cast<Byte>(i));
  AppendMeterCrc(days);
  EXPECT_EQ(Ask(days), Frame({0x33, 0xAA}));
  TBytes back = Ask(Frame({0x32}));
  // 54 = 4 header bytes, 48 data bytes and 2 CRC bytes; the comparison skips the header and the
  // CRC.
  ASSERT_EQ(back.size(), 54u);
  EXPECT_EQ(TBytes(back.begin() + 4, back.begin() + 52), TBytes(days.begin() + 4, days.begin() + 52));
}

TEST_F(MeterCore, PasswordLoginAndChange) {
  auto login = [&](std::int32_t Password) {
    // 0x5A3C9E17 is the value the random request (0x1C) answers with, bytes 0x17 0x9E 0x3C 0x5A
    // low byte first. The coded result is sent the same way, low byte first.
    std::uint32_t coded = static_cast<std::uint32_t>(CodeMeterPassword(Password, 0x5A3C9E17));
    return Ask(Frame({0x20, Byte(coded), Byte(coded >> 8), Byte(coded >> 16), Byte(coded >> 24)}));
  };
  // The fixture sets no password: the state's default accepts 0 and refuses 12345 with 0x00.
  EXPECT_EQ(login(0), Frame({0x20, 0xAA}));
  EXPECT_EQ(login(12345), Frame({0x20, 0x00}));
  // A new password goes as its plain value.
  EXPECT_EQ(Ask(Frame({0x21, 0x39, 0x30, 0x00, 0x00})), Frame({0x21, 0xAA}));
  EXPECT_EQ(core.GetState(t0).Password, 12345);
  EXPECT_EQ(login(12345), Frame({0x20, 0xAA}));
  EXPECT_EQ(login(0), Frame({0x20, 0x00}));
}

TEST_F(MeterCore, RefusesWritesItCannotTakeAndKeepsItsState) {
  const TMeterState before = core.GetState(t0);
  struct Case {
    const char* What;
    TBytes Write;
  } cases[] = {
      {"hour 24", Frame({0x11, 0x00, 0x00, 0x24, 0x02, 0x08, 0x12, 0x26})},
      {"nibble above 9", Frame({0x11, 0x0A, 0x00, 0x09, 0x02, 0x08, 0x12, 0x26})},
      {"31 February", Frame({0x11, 0x00, 0x00, 0x09, 0x02, 0x31, 0x02, 0x26})},
      {"weekday 8", Frame({0x11, 0x00, 0x00, 0x09, 0x08, 0x08, 0x12, 0x26})},
      {"activation month 13", Frame({0x31, 0, 0, 0, 0x01, 0x13, 0x26})},
      {"baud code 3", Frame({0x1D, 3})},
      {"zones of month 0", Frame({0x07, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18})},
      {"period of 3 minutes", Frame({0x1B, 0x03})},
      {"factory number without its first step", Frame({0x6F, 1, 2, 3, 4})},
      {"setpoint 6", Frame({0x2A, 6, 1, 1})},
  };
  // A refused write answers with its command byte and 0x00 instead of 0xAA.
  for (const Case& c : cases) EXPECT_EQ(Ask(c.Write), Frame({c.Write[3], 0x00})) << c.What;
  const TMeterState after = core.GetState(t0);
  EXPECT_EQ(after.Clock.Hour, before.Clock.Hour);
  EXPECT_EQ(after.Clock.Second, before.Clock.Second);
  EXPECT_EQ(after.Activation, before.Activation);
  EXPECT_EQ(after.BaudCode, before.BaudCode);
  EXPECT_EQ(after.PeriodCode, before.PeriodCode);
  EXPECT_EQ(after.SerNumWritten, before.SerNumWritten);

  EXPECT_EQ(Ask(Frame({0x5F})), Frame({0x5F, 0xAA}));
  // After 0x5F has been acknowledged, the same factory-number write that was refused above is
  // accepted.
  EXPECT_EQ(Ask(Frame({0x6F, 1, 2, 3, 4})), Frame({0x6F, 0xAA}));
  EXPECT_EQ(core.GetState(t0).SerNumWritten, (std::array<Byte, 4>{1, 2, 3, 4}));
  EXPECT_EQ(Ask(Frame({0x23})), Frame({0x23, 0xAA}));
  // One 0x23 request brings Restarts to 1.
  EXPECT_EQ(core.GetState(t0).Restarts, 1);
}

TEST_F(MeterCore, PeriodWriteCanGoUnacknowledged) {
  TMeterState s = core.GetState(t0);
  s.AckPeriodWrite = false;
  core.SetState(s, t0);
  // The write is applied but not answered, and it is logged as NoAnswer rather than refused; the
  // read after it shows the new period.
  EXPECT_TRUE(Ask(Frame({0x1B, 0x05})).empty());
  EXPECT_EQ(LastFate(), TMeterRequestFate::NoAnswer);
  EXPECT_EQ(Ask(Frame({0x1A})), Frame({0x1A, 0x05}));
}

TEST_F(MeterCore, CutsRequestsByLengthAndDropsPartialOnesAfterAQuietLine) {
  const TBytes clock = Frame({0x10}), flag = Frame({0x0E});
  // Two requests in one burst, then one in two pieces close together.
  EXPECT_EQ(core.Feed(Concat(clock, flag), t0).size(), 2u);
  EXPECT_TRUE(core.Feed(TBytes(clock.begin(), clock.begin() + 2), t0).empty());
  // The two pieces arrive 10 ms apart and are joined into one request.
  EXPECT_EQ(core.Feed(TBytes(clock.begin() + 2, clock.end()), t0 + 10ms).size(), 1u);
  // A piece, a quiet line, then a whole request: only the whole one counts.
  core.ClearRequests();
  EXPECT_TRUE(core.Feed(TBytes(flag.begin(), flag.begin() + 3), t0 + 20ms).empty());
  // The whole request arrives 180 ms after the 3-byte piece. The piece is logged as Incomplete and
  // is not joined to it.
  auto answers = core.Feed(clock, t0 + 200ms);
  ASSERT_EQ(answers.size(), 1u);
  EXPECT_EQ(answers[0].Bytes[3], 0x10);
  ASSERT_EQ(core.Requests().size(), 2u);
  EXPECT_EQ(core.Requests()[0].Fate, TMeterRequestFate::Incomplete);
  EXPECT_EQ(core.Requests()[0].Request, TBytes(flag.begin(), flag.begin() + 3));
  EXPECT_EQ(core.Requests()[1].Request, clock);
}

TEST_F(MeterCore, RunningClockAdvancesOverMidnight) {
  TMeterState s = core.GetState(t0);
  // 23:59:58 on Thursday 31 December 2026; 3 s later the answer is 00:00:01, weekday 5, 1 January,
  // year 0x27.
  s.Clock = {2026, 12, 31, 23, 59, 58, 4};
  s.ClockRunning = true;
  core.SetState(s, t0);
  auto answers = core.Feed(Frame({0x10}), t0 + 3s);
  ASSERT_EQ(answers.size(), 1u);
  EXPECT_EQ(answers[0].Bytes, Frame({0x10, 0x01, 0x00, 0x00, 0x05, 0x01, 0x01, 0x27}));
}

TEST_F(MeterCore, FaultsChangeTheAnswerAsScripted) {
  const TBytes clockAnswer = Frame({0x10, 0x30, 0x15, 0x09, 0x02, 0x08, 0x12, 0x26});
  auto withByte = [](TBytes f, size_t at, Byte v) {
    // The byte is replaced and the CRC recomputed, so the expected frame differs from the real
    // answer only in that byte.
    f[at] = v;
    RefreshMeterCrc(f);
    return f;
  };
  struct Case {
    const char* What;
    TMeterFault Fault;
    TBytes Answer;
  } cases[] = {
      {"truncated", TMeterFault::Truncated(3), TBytes(clockAnswer.begin(), clockAnswer.end() - 3)},
      {"extra bytes", TMeterFault::ExtraBytes(2), Concat(clockAnswer, {0x55, 0x55})},
      {"wrong command", TMeterFault::WrongCommand(), withByte(clockAnswer, 3, 0x90)},
      {"impossible BCD", TMeterFault::BadBcd(6, 0x24), withByte(clockAnswer, 6, 0x24)},
      {"refused read", TMeterFault::Refused(0x55), Frame({0x10, 0x55})},
      {"delayed", TMeterFault::Delayed(250ms), clockAnswer},
      {"dribbled", TMeterFault::Dribbled(15ms), clockAnswer},
  };
  for (const Case& c : cases) {
    core.AddFault(c.Fault);
    auto answers = core.Feed(Frame({0x10}), t0);
    ASSERT_EQ(answers.size(), 1u) << c.What;
    EXPECT_EQ(answers[0].Bytes, c.Answer) << c.What;
    // Delayed and Dribbled leave the bytes as they are and only set Delay and Gap; the other
    // faults leave both at the fault's own values.
    EXPECT_EQ(answers[0].Delay, c.Fault.Delay) << c.What;
    EXPECT_EQ(answers[0].Gap, c.Fault.Gap) << c.What;
    EXPECT_EQ(core.Requests().back().Answer, c.Answer) << c.What;
    // Each fault is used up by the single request it changed.
    EXPECT_EQ(core.PendingFaults(), 0u) << c.What;
  }
  core.AddFault(TMeterFault::BadCrc());
  // at(0) throws if no answer comes, where [0] would read out of range.
  TBytes damaged = core.Feed(Frame({0x10}), t0).at(0).Bytes;
  // A BadCrc fault keeps the length but damages the CRC.
  EXPECT_EQ(damaged.size(), clockAnswer.size());
  EXPECT_FALSE(MeterCrcGood(damaged));
  EXPECT_EQ(Ask(Frame({0x10})), clockAnswer) << "a fault serves one request";
}

TEST_F(MeterCore, SilencedAndRefusedWritesChangeNothing) {
  core.AddFault(TMeterFault::Silence());
  core.AddFault(TMeterFault::Refused());
  const TBytes write = Frame({0x0F, 0x00});
  // Faults apply in the order they were added, one per request: first Silence, then Refused.
  EXPECT_TRUE(Ask(write).empty());
  EXPECT_EQ(LastFate(), TMeterRequestFate::Silenced);
  // The refused write answers 0x00 and, as the next check shows, leaves the season flag at 0x77.
  EXPECT_EQ(Ask(write), Frame({0x0F, 0x00}));
  EXPECT_EQ(core.GetState(t0).SeasonFlag, 0x77);
  EXPECT_EQ(Ask(write), Frame({0x0F, 0xAA}));
  EXPECT_EQ(core.GetState(t0).SeasonFlag, 0x00);
}

TEST_F(MeterCore, FaultsForACommandWaitForIt) {
  core.AddFault(TMeterFault::Silence().For(0x10));
  core.AddFault(TMeterFault::WrongCommand().For(0x0E));
  // A fault tied to a command waits until that command is requested.
  EXPECT_EQ(Ask(Frame({0x1A})), Frame({0x1A, 0x30}));  // neither applies
  EXPECT_EQ(Ask(Frame({0x0E}))[3], 0x8E);
  EXPECT_TRUE(Ask(Frame({0x10})).empty());
  EXPECT_EQ(core.PendingFaults(), 0u);
  // Requests the meter ignores leave the fault for the next real one.
  core.AddFault(TMeterFault::Silence());
  EXPECT_TRUE(Ask(Frame({0x16, 13, 0})).empty());
  // A request rejected as BadParameter gets no answer and does not use up the pending fault.
  EXPECT_EQ(core.PendingFaults(), 1u);
}

}  // namespace
