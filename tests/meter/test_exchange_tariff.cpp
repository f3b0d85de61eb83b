// Tariff zones, special days and the switch-over time on the wire.
#include <cstdio>
#include <functional>

#include "meter/Comands.h"
#include "tests/meter/meter_fixture.h"

using namespace comands;

// Adds nothing to MeterExchangeTest; tests that talk to the meter call Open() first, while the
// packing tests use only the form's tables.
class ExchangeTariff : public MeterExchangeTest {};

// The second argument is a month number from 1, so month 1 is TarifTable[0] and month 12 is
// TarifTable[11]. Each byte holds four zones of two bits, so 18 bytes carry 72 zones.
TEST_F(ExchangeTariff, PackingPutsTheEarliestHourInTheTopBitsAndRoundTripsEveryByte) {
  TTarifMonth& m = Form->TarifTable[0];
  for (int h = 0; h < 4; ++h) m.Zone[h] = static_cast<uint8_t>(h);
  uint8_t packed[18] = {};
  Form->PackTarif(packed, 1);
  // Zones 0, 1, 2, 3 for hours 0 to 3 pack as 00 01 10 11, which is 0x1B.
  EXPECT_EQ(packed[0], 0x1B);

  const uint8_t e4[18] = {0xE4};
  Form->UnPackTarif(e4, 2);
  // 0xE4 is 11 10 01 00, so hour 0 gets 3 and hour 3 gets 0.
  EXPECT_EQ(std::vector<int>(Form->TarifTable[1].Zone, Form->TarifTable[1].Zone + 4), (std::vector<int>{3, 2, 1, 0}));

  for (int b = 0; b < 256; ++b) {
    uint8_t in[18], out[18];
    // Adding 7 per byte gives every byte a different pattern within one pass. Across the 256
    // passes, each value appears in every position.
    for (int j = 0; j < 18; ++j) in[j] = static_cast<uint8_t>(b + 7 * j);
    Form->UnPackTarif(in, 12);
    // Unpacking never yields a zone above 3.
    for (uint8_t z : Form->TarifTable[11].Zone) ASSERT_LE(z, 3);
    Form->PackTarif(out, 12);
    ASSERT_EQ(std::vector<uint8_t>(in, in + 18), std::vector<uint8_t>(out, out + 18)) << b;
  }
}

TEST_F(ExchangeTariff, ZoneAboveThreeIsMaskedToItsOwnTwoBits) {
  TTarifMonth& m = Form->TarifTable[0];
  m.Zone[0] = 0;
  m.Zone[1] = 0xFF;  // would spill over hours 0 and 2
  m.Zone[2] = 0;
  m.Zone[3] = 0;
  uint8_t packed[18] = {};
  Form->PackTarif(packed, 1);
  // 0xFF masked to 3 sits only in bits 5 and 4, which gives 0x30, and leaves the neighbouring
  // hours at 0.
  EXPECT_EQ(packed[0], 0x30);
}

TEST_F(ExchangeTariff, SecondScheduleMonthRoundTripsThroughTheMeter) {
  Open();
  // Zone (h*5+1)%4 runs 1, 2, 3, 0, so all four zone values are exercised.
  for (int h = 0; h < 72; ++h) Form->TarifTable[4].Zone[h] = static_cast<uint8_t>((h * 5 + 1) % 4);
  const TTarifMonth sent = Form->TarifTable[4];
  EXPECT_EQ(Form->RxdWrTarzon(5, 0x35), 0);
  EXPECT_EQ(Form->ExpLen, 25);
  EXPECT_EQ(Status(), "     Тарифное расписание записано успешно");
  // Clearing the month makes the read prove it refills it.
  std::fill(std::begin(Form->TarifTable[4].Zone), std::end(Form->TarifTable[4].Zone), 0);

  EXPECT_EQ(Form->RxdRdTarzon(5, 0x34), 0);
  const TBytes rq = LastRequest();
  ASSERT_EQ(rq.size(), 7u);
  EXPECT_EQ(rq[3], 0x34);
  // Byte 3 of a request is the command and byte 4 is the month number.
  EXPECT_EQ(rq[4], 0x05);
  EXPECT_EQ(Form->ExpLen, 24);
  EXPECT_EQ(Status(), "     Тарифное расписание прочитано успешно");
  EXPECT_TRUE(std::equal(std::begin(sent.Zone), std::end(sent.Zone), Form->TarifTable[4].Zone));
  // The main schedule's month is another one.
  EXPECT_EQ(Meter->GetState().Zones[0][4], (std::array<Byte, 18>{}));
}

TEST_F(ExchangeTariff, ZoneReadFailuresKeepTheMonthAndTellWhy) {
  struct Case {
    TMeterFault Fault;
    int Result;
    const char* Text;
  } cases[] = {
      {TMeterFault::Silence(), 1, kCountText},
      {TMeterFault::WrongCommand(), 2, kCommandText},
      {TMeterFault::BadCrc(), 3, kCrcTextLong},
  };
  Open();
  for (const Case& c : cases) {
    // Setting this before each case lets the check below show that a failed read left the month
    // alone.
    Form->TarifTable[0].Zone[0] = 2;
    Meter->AddFault(c.Fault.For(0x06));
    EXPECT_EQ(Form->RxdRdTarzon(1, 0x06), c.Result);
    EXPECT_EQ(Status(), c.Text);
    EXPECT_EQ(Form->TarifTable[0].Zone[0], 2);
  }
}

TEST_F(ExchangeTariff, SpecialDaysGoOutAsKindAndBcdMonthThenBcdDay) {
  Open();
  Form->SpecialDays[0] = {8, 3, 1};
  Form->SpecialDays[1] = {31, 12, 0};
  Form->SpecialDays[24] = {5, 5, 1};  // the meter keeps 24: not sent
  EXPECT_EQ(Form->RxdWrKal(0x03), 0);
  const TBytes rq = LastRequest();
  ASSERT_EQ(rq.size(), 54u);
  // Special day {8, 3, 1} goes out as 0x43, which is kind 1 as 0x40 plus BCD month 03, followed by
  // day 0x08. {31, 12, 0} goes out as 0x12 then 0x31.
  EXPECT_EQ(rq[4], 0x43);
  EXPECT_EQ(rq[5], 0x08);
  EXPECT_EQ(rq[6], 0x12);
  EXPECT_EQ(rq[7], 0x31);
  // 24 days of two bytes each make 48 data bytes, which with framing gives the 54-byte request.
  EXPECT_EQ(Form->ExpLen, 54);

  for (TSpecialDay& d : Form->SpecialDays) d = {};
  Form->SpecialDays[24] = {9, 9, 1};
  EXPECT_EQ(Form->RxdRdKal(0x02), 0);
  EXPECT_EQ(Form->SpecialDays[0].Day, 8);
  EXPECT_EQ(Form->SpecialDays[0].Month, 3);
  EXPECT_EQ(Form->SpecialDays[0].Kind, 1);
  EXPECT_EQ(Form->SpecialDays[1].Day, 31);
  EXPECT_EQ(Form->SpecialDays[1].Month, 12);
  EXPECT_EQ(Form->SpecialDays[1].Kind, 0);
  EXPECT_EQ(Form->SpecialDays[24].Day, 9);  // beyond what the meter keeps
}

TEST_F(ExchangeTariff, SwitchOverTimeIsWrittenAsBcdAndReadBack) {
  Open();
  Form->Time_t->SetTime(EncodeTime(9, 30, 0, 0));
  Form->Date_t->SetDate(EncodeDate(2026, 7, 1));
  EXPECT_EQ(Form->WriteTarifChang(), 0);
  const TBytes rq = LastRequest();
  ASSERT_EQ(rq.size(), 12u);
  // After the command 0x31 come seconds, minutes, hours, day, month and the last two year digits,
  // each in BCD.
  EXPECT_EQ(TBytes(rq.begin() + 3, rq.begin() + 10), (TBytes{0x31, 0x00, 0x30, 0x09, 0x01, 0x07, 0x26}));

  // Other values are set first so the read must overwrite both controls.
  Form->Time_t->SetTime(EncodeTime(1, 1, 1, 0));
  Form->Date_t->SetDate(EncodeDate(2020, 1, 1));
  EXPECT_EQ(Form->ReadTarifChang(), 0);
  // The answer carries the 6 BCD bytes plus framing.
  EXPECT_EQ(Form->ExpLen, 12);
  EXPECT_EQ(TimeToStr(Form->Time_t->GetTime()), TimeToStr(EncodeTime(9, 30, 0, 0)));
  EXPECT_DOUBLE_EQ(Form->Date_t->GetDate(), EncodeDate(2026, 7, 1));
}

// An answer that fails a check returns a code and leaves both controls as they were.
TEST_F(ExchangeTariff, SwitchOverAnswerThatIsNoTimeChangesNothing) {
  struct Case {
    std::array<Byte, 6> Activation;
    int Result;
  } cases[] = {
      {{0x00, 0x00, 0x00, 0x31, 0x02, 0x26}, 5},  // none set, whatever the date
      {{0x00, 0x5A, 0x09, 0x01, 0x07, 0x26}, 1},  // minutes nibble above 9
      {{0x00, 0x00, 0x25, 0x01, 0x07, 0x26}, 1},  // hour 25
      {{0x00, 0x30, 0x09, 0x31, 0x04, 0x26}, 1},  // 31 April
      {{0x00, 0x30, 0x09, 0x01, 0x13, 0x26}, 1},  // month 13
  };
  Open();
  for (const Case& c : cases) {
    Meter->Update([&](TMeterState& s) { s.Activation = c.Activation; });
    Form->Time_t->SetTime(EncodeTime(1, 2, 3, 0));
    Form->Date_t->SetDate(EncodeDate(2025, 5, 5));
    EXPECT_EQ(Form->ReadTarifChang(), c.Result);
    EXPECT_EQ(TimeToStr(Form->Time_t->GetTime()), TimeToStr(EncodeTime(1, 2, 3, 0)));
    EXPECT_DOUBLE_EQ(Form->Date_t->GetDate(), EncodeDate(2025, 5, 5));
  }
}

TEST_F(ExchangeTariff, ScheduleExchangeFailuresKeepWhatTheWindowHasAndTellWhy) {
  struct Case {
    const char* Name;
    std::function<int(TMainForm&)> Run;
    TMeterFault Fault;
    int Code;
    const char* Text;
  } cases[] = {
      {"RxdWrTarzon", [](TMainForm& f) { return f.RxdWrTarzon(2, 0x07); }, TMeterFault::BadCrc(), 1, kCrcText},
      {"RxdWrTarzon", [](TMainForm& f) { return f.RxdWrTarzon(2, 0x35); }, TMeterFault::Refused(), 1, kStatusText},
      {"RxdRdKal", [](TMainForm& f) { return f.RxdRdKal(0x32); }, TMeterFault::WrongCommand(), 1, kCommandText},
      {"RxdRdKal", [](TMainForm& f) { return f.RxdRdKal(0x02); }, TMeterFault::Truncated(1), 1, kCountText},
      {"RxdWrKal", [](TMainForm& f) { return f.RxdWrKal(0x33); }, TMeterFault::Refused(), 1, kStatusText},
      {"ReadTarifChang", [](TMainForm& f) { return f.ReadTarifChang(); }, TMeterFault::Silence(), 1, kCountText},
      {"ReadTarifChang", [](TMainForm& f) { return f.ReadTarifChang(); }, TMeterFault::WrongCommand(), 2,
       kCommandTextShort},
      {"ReadTarifChang", [](TMainForm& f) { return f.ReadTarifChang(); }, TMeterFault::BadCrc(), 2, kCrcText},
      {"WriteTarifChang", [](TMainForm& f) { return f.WriteTarifChang(); }, TMeterFault::Refused(), 1, kStatusText},
  };
  // A valid activation and two special days, which would decode to 8 March, mean any read that
  // wrongly went through would change the form and fail the checks at the end of each case.
  Meter->Update([](TMeterState& s) {
    s.Activation = {0x00, 0x30, 0x09, 0x01, 0x07, 0x26};
    s.SpecialDays[0][0] = 0x43;
    s.SpecialDays[0][1] = 0x08;
    s.SpecialDays[1][0] = 0x43;
    s.SpecialDays[1][1] = 0x08;
  });
  Open();
  for (const Case& c : cases) {
    // A known status text means a stale message cannot pass for the expected one.
    Form->SetStatusText("before");
    Form->SpecialDays[0] = {1, 1, 0};
    Form->Time_t->SetTime(EncodeTime(1, 2, 3, 0));
    Form->Date_t->SetDate(EncodeDate(2025, 5, 5));
    Meter->AddFault(c.Fault);
    EXPECT_EQ(c.Run(*Form), c.Code) << c.Name;
    EXPECT_EQ(Status(), c.Text) << c.Name;
    // The buffer holds two hex digits and the terminator.
    char command[3];
    std::snprintf(command, sizeof command, "%02X", LastRequest()[3]);
    // The monitor line names the command that failed, taken from byte 3 of the last request.
    EXPECT_EQ(LastMonitorLine(), "№70000 " + Meter->PortName() + " 0x" + command + " " + c.Text) << c.Name;
    EXPECT_EQ(Form->SpecialDays[0].Day, 1) << c.Name;
    EXPECT_EQ(TimeToStr(Form->Time_t->GetTime()), TimeToStr(EncodeTime(1, 2, 3, 0))) << c.Name;
    EXPECT_DOUBLE_EQ(Form->Date_t->GetDate(), EncodeDate(2025, 5, 5)) << c.Name;
  }
  // Every case consumes exactly the one fault it queued.
  EXPECT_EQ(Meter->PendingFaults(), 0u);
}
