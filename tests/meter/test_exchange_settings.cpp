// Settings writes and screens; and for every exchange of identification,
// clock, energy and settings: the request on the wire and the failures
// whose code or text differ from the common ones.
#include <cstdio>
#include <functional>

#include "meter/Comands.h"
#include "platform/rtl/codepages.h"
#include "tests/meter/meter_fixture.h"
#include "tests/support/metersim_wire.h"

using namespace comands;

using ExchangeSettings = MeterExchangeTest;

// RxdWrPlace writes the new text and its terminator over PlaceText without clearing the rest, so
// bytes left from the longer earlier text go out after the terminator.
TEST_F(ExchangeSettings, PlaceRoundTripKeepsTheTailOfALongerText) {
  Open();
  Form->Place_e->SetText("0123456789");
  EXPECT_EQ(Form->RxdWrPlace(), 0);
  Form->Place_e->SetText("Щит 1");
  EXPECT_EQ(Form->RxdWrPlace(), 0);
  const TBytes sent = LastRequest();
  // Four head bytes, the 16-byte place field and the CRC.
  ASSERT_EQ(sent.size(), 22u);
  // The five characters, their terminator, characters 7-10 of the earlier
  // text, zeros to the end of the field.
  TBytes field(16, 0);
  const std::string cp = Utf8ToCp1251("Щит 1") + '\0' + "6789";
  std::copy(cp.begin(), cp.end(), field.begin());
  EXPECT_EQ(TBytes(sent.begin() + 4, sent.begin() + 20), field);
  EXPECT_EQ(Form->ExpLen, 22);

  // Emptying the edit first shows that RxdRdInfo refills it from the meter. The meter's text stops
  // at the terminator, without the old tail.
  Form->Place_e->SetText("");
  EXPECT_EQ(Form->RxdRdInfo(), 0);
  EXPECT_EQ(Form->Place_e->GetText(), "Щит 1");
  EXPECT_EQ(Meter->GetState().PlaceText(), "Щит 1");
}

TEST_F(ExchangeSettings, PlaceTakesAtMostFifteenCharacters) {
  Open();
  Form->Place_e->SetText("ЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЯЯ");  // 17 two-byte characters in UTF-8
  EXPECT_EQ(Form->RxdWrPlace(), 0);
  const TBytes sent = LastRequest();
  TBytes field(15, 0xC6);  // "Ж" in Windows-1251
  field.push_back(0);
  EXPECT_EQ(TBytes(sent.begin() + 4, sent.begin() + 20), field);
  // Only the first 15 characters go out and byte 15 of PlaceText is set to 0, so the 16-byte field
  // still ends in a terminator.
  EXPECT_EQ(Form->PlaceText[15], 0);
}

TEST_F(ExchangeSettings, BaudRateCodeFromTheRadioGroup) {
  struct Case {
    int Index;
    Byte Code;
  } cases[] = {{2, 2}, {1, 1}, {0, 0}, {-1, 0}};
  Open();
  for (const Case& c : cases) {
    Form->Skor->SetItemIndex(c.Index);
    EXPECT_EQ(Form->WrSkor(), 0);
    EXPECT_EQ(LastRequest()[4], c.Code) << c.Index;
    EXPECT_EQ(Meter->GetState().BaudCode, c.Code);
  }
}

TEST_F(ExchangeSettings, NewPasswordGoesOutPlainAndLogsIn) {
  Open();
  Form->NewPsw = 4321;
  EXPECT_EQ(Form->Rxd_wr_password(), 0);
  const TBytes sent = LastRequest();
  // The new password goes out uncoded, four bytes low first: 4321 = 0x10E1 gives E1 10 00 00. The
  // login that follows with the same text shows that the meter took it.
  EXPECT_EQ(TBytes(sent.begin() + 4, sent.begin() + 8), (TBytes{0xE1, 0x10, 0x00, 0x00}));
  Form->Password->SetText("4321");
  EXPECT_EQ(Form->RxdRdRandom(), 0);
  EXPECT_EQ(Form->RxdWrPsw(), 0);
}

TEST_F(ExchangeSettings, RestartAndFactoryNumberSteps) {
  Open();
  EXPECT_EQ(Form->RxdReset(), 0);
  // The one reset shows on the meter as one restart.
  EXPECT_EQ(Meter->GetState().Restarts, 1);

  // The factory number is written in two steps, RxdWrSerNum12 and then RxdWrSerNum34. They report
  // only through SerNumErr.
  Form->RxdWrSerNum12();
  Form->RxdWrSerNum34();
  EXPECT_EQ(Form->SerNumErr, 0);
  Form->RxdWrSerNum34();  // without the first step the meter refuses
  EXPECT_EQ(Form->SerNumErr, 1);
  // These calls never clear SerNumErr, so it is reset here before the next check.
  Form->SerNumErr = 0;
  Meter->AddFault(TMeterFault::BadCrc().For(0x5F));
  Form->RxdWrSerNum12();
  EXPECT_EQ(Form->SerNumErr, 1);
  EXPECT_EQ(Form->Monitor->Items()->Count(), 0);  // they report nothing
}

TEST_F(ExchangeSettings, FactoryNumberErrorStaysUntilTheCallerClearsIt) {
  Open();
  Form->SetStatusText("before");
  // Each kind of failed answer sets SerNumErr, and the good exchanges that follow leave it at 1.
  // Neither the status text nor the monitor list changes.
  for (const TMeterFault& fault : {TMeterFault::Silence(), TMeterFault::ExtraBytes(1), TMeterFault::WrongCommand(),
                                   TMeterFault::Refused(), TMeterFault::BadCrc()}) {
    Form->SerNumErr = 0;
    Meter->AddFault(fault.For(0x5F));
    Form->RxdWrSerNum12();
    EXPECT_EQ(Form->SerNumErr, 1) << static_cast<int>(fault.Kind);
    Form->RxdWrSerNum12();  // a good answer later does not clear it
    Form->RxdWrSerNum34();
    EXPECT_EQ(Form->SerNumErr, 1) << static_cast<int>(fault.Kind);
  }
  EXPECT_EQ(Status(), "before");
  EXPECT_EQ(Form->Monitor->Items()->Count(), 0);
}

TEST_F(ExchangeSettings, ScreensReadAndWrite) {
  Open();
  EXPECT_EQ(Form->WrScr(3, 0x77), 0);
  EXPECT_EQ(Form->WrScr(4, 0x00), 0);
  EXPECT_EQ(Form->ReadScr(3), 0x77);
  EXPECT_EQ(Form->ReadScr(4), 0);
  Meter->AddFault(TMeterFault::Silence().For(0x36));
  EXPECT_EQ(Form->ReadScr(3), 1);  // a failed read counts as a shown screen
  Meter->AddFault(TMeterFault::Refused().For(0x37));
  EXPECT_EQ(Form->WrScr(3, 0x00), 1);  // a refusal is reported
  // The refused write leaves screen 3 at the 0x77 written first.
  EXPECT_EQ(Meter->GetState().Screens[3], 0x77);
}

// ---- All exchanges of this unit on the wire

TEST_F(ExchangeSettings, RequestsOnTheWire) {
  // Each request begins 0x70 0x11 0x01, the address 70000 (0x011170) low byte first, followed by
  // the command byte and its arguments. NewPsw 0x01020304 also goes out low byte first, as 04 03
  // 02 01.
  struct Case {
    const char* Name;
    std::function<void(TMainForm&)> Run;
    TBytes Request;  // without the CRC
  } cases[] = {
      {"RxdRdInfo", [](TMainForm& f) { f.RxdRdInfo(); }, {0x70, 0x11, 0x01, 0x25}},
      {"RxdRdRandom", [](TMainForm& f) { f.RxdRdRandom(); }, {0x70, 0x11, 0x01, 0x1C}},
      {"RxdRdTime", [](TMainForm& f) { f.RxdRdTime(); }, {0x70, 0x11, 0x01, 0x10}},
      {"RxdRdRemove", [](TMainForm& f) { f.RxdRdRemove(); }, {0x70, 0x11, 0x01, 0x0E}},
      {"RxdRdCountR", [](TMainForm& f) { f.RxdRdCountR(); }, {0x70, 0x11, 0x01, 0x12, 0x01}},
      {"rxd_rd_monthR", [](TMainForm& f) { f.rxd_rd_monthR(11); }, {0x70, 0x11, 0x01, 0x16, 0x0B, 0x01}},
      {"RxdReset", [](TMainForm& f) { f.RxdReset(); }, {0x70, 0x11, 0x01, 0x23}},
      {"Rxd_wr_password",
       [](TMainForm& f) {
         f.NewPsw = 0x01020304;
         f.Rxd_wr_password();
       },
       {0x70, 0x11, 0x01, 0x21, 0x04, 0x03, 0x02, 0x01}},
      {"RxdWrSerNum34", [](TMainForm& f) { f.RxdWrSerNum34(); }, {0x70, 0x11, 0x01, 0x6F, 0, 0, 0, 0}},
      {"ReadScr", [](TMainForm& f) { f.ReadScr(5); }, {0x70, 0x11, 0x01, 0x36, 0x05}},
      {"WrScr", [](TMainForm& f) { f.WrScr(12, 0x77); }, {0x70, 0x11, 0x01, 0x37, 0x0C, 0x77}},
  };
  Open();
  for (Case& c : cases) {
    c.Run(*Form);
    // The cases hold the request without its CRC. AppendMeterCrc adds it so the whole frame is
    // compared.
    AppendMeterCrc(c.Request);
    EXPECT_EQ(LastRequest(), c.Request) << c.Name;
  }
}

TEST_F(ExchangeSettings, FailureCodesAndTexts) {
  // Codes differ by exchange: a wrong command gives 1 for RxdRdRemove but 2 for rxd_rd_month, and
  // a bad CRC gives 3 with the long text for rxd_rd_monthR. These faults are added without For,
  // and the check after the loop shows that none was left pending.
  struct Case {
    const char* Name;
    std::function<int(TMainForm&)> Run;
    TMeterFault Fault;
    int Code;
    const char* Text;  // nullptr: the status text stays
  } cases[] = {
      {"RxdWrTime", [](TMainForm& f) { return f.RxdWrTime(); }, TMeterFault::Refused(), 1, kStatusText},
      {"RxdWrRemove", [](TMainForm& f) { return f.RxdWrRemove(); }, TMeterFault::BadCrc(), 1, kCrcText},
      {"RxdRdRemove", [](TMainForm& f) { return f.RxdRdRemove(); }, TMeterFault::WrongCommand(), 1, kCommandText},
      {"RxdRdCountA", [](TMainForm& f) { return f.RxdRdCountA(); }, TMeterFault::Silence(), 1, kCountText},
      {"RxdRdCountA", [](TMainForm& f) { return f.RxdRdCountA(); }, TMeterFault::BadCrc(), 1, kCrcText},
      {"rxd_rd_month", [](TMainForm& f) { return f.rxd_rd_month(1); }, TMeterFault::Truncated(1), 1, kCountText},
      {"rxd_rd_month", [](TMainForm& f) { return f.rxd_rd_month(1); }, TMeterFault::WrongCommand(), 2, kCommandText},
      {"rxd_rd_monthR", [](TMainForm& f) { return f.rxd_rd_monthR(1); }, TMeterFault::BadCrc(), 3, kCrcTextLong},
      {"RxdWrPlace", [](TMainForm& f) { return f.RxdWrPlace(); }, TMeterFault::Refused(0x55), 1, kStatusText},
      {"WrSkor", [](TMainForm& f) { return f.WrSkor(); }, TMeterFault::Truncated(1), 1, kCountText},
      {"RxdReset", [](TMainForm& f) { return f.RxdReset(); }, TMeterFault::WrongCommand(), 1, kCommandText},
      {"Rxd_wr_password", [](TMainForm& f) { return f.Rxd_wr_password(); }, TMeterFault::ExtraBytes(1), 1,
       kCountText},
      {"ReadScr", [](TMainForm& f) { return f.ReadScr(0); }, TMeterFault::BadCrc(), 1, kCrcText},
      {"WrScr", [](TMainForm& f) { return f.WrScr(0, 0); }, TMeterFault::BadCrc(), 1, kCrcText},
      {"WrScr", [](TMainForm& f) { return f.WrScr(0, 0); }, TMeterFault::Refused(), 1, kStatusText},
  };
  Open();
  for (const Case& c : cases) {
    // A known status before each case shows whether the exchange set its own text.
    Form->SetStatusText("before");
    Meter->AddFault(c.Fault);
    EXPECT_EQ(c.Run(*Form), c.Code) << c.Name;
    EXPECT_EQ(Status(), c.Text ? c.Text : "before") << c.Name;
    if (c.Text) {
      char command[3];
      // Byte 3 of the request is the command, printed as two upper-case hex digits as in the
      // monitor's "0x7F". The buffer holds the two digits and the terminator.
      std::snprintf(command, sizeof command, "%02X", LastRequest()[3]);
      EXPECT_EQ(LastMonitorLine(), "№70000 " + Meter->PortName() + " 0x" + command + " " + c.Text);
    }
  }
  EXPECT_EQ(Meter->PendingFaults(), 0u);
}
