// Both tariff schedules and the switch-over time end to end against the
// simulated meter.
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "app/UFrame1.h"
#include "app/tarfile.h"
#include "meter/Comands.h"
#include "tests/app/test_ops_fixture.h"

using namespace comands;

namespace {

// Operation codes handed to Form->DoOperation. As the tests below pair them, the plain pair works
// the first schedule (Frame11), the R pair the second (Frame12), and the Chang pair the
// switch-over time.
constexpr unsigned kTarRead = 10, kTarWrite = 11, kReadChang = 12, kWriteChang = 13, kRTarRead = 14,
                   kRTarWrite = 15;

// What a frame shows: every hour cell with its colour, special-day rows 1..30.
std::vector<std::string> Snapshot(TFrame1* F) {
  // Order matters to the tests: first 36 columns × 24 hour rows = 864 "text/colour" entries, then
  // 30 rows × 3 columns of the special-day grid. A day cell therefore sits at index 864 +
  // 3*(row-1) + col.
  std::vector<std::string> out;
  for (int c = 1; c <= 36; ++c)
    for (int r = 2; r <= 25; ++r)
      out.push_back(F->ZytSG2->GetCells(c, r) + "/" + IntToStr(static_cast<int>(F->ZytSG2->GetColors(c, r))));
  for (int r = 1; r <= 30; ++r)
    for (int c = 0; c < 3; ++c) out.push_back(F->ZytSG1->GetCells(c, r));
  return out;
}

// A random schedule typed into a frame: every hour, 24 special days.
void FillRandom(TFrame1* F, unsigned Seed) {
  // A fixed seed makes each frame's content repeat on every run, so a failing index always points
  // at the same cell.
  std::mt19937 rng(Seed);
  for (int c = 1; c <= 36; ++c)
    for (int r = 2; r <= 25; ++r) F->ZytSG2->SetCells(c, r, IntToStr(1 + static_cast<int>(rng() % 4)));
  Word year, month, day;
  DecodeDate(Date(), year, month, day);
  for (int i = 0; i < 24; ++i) {
    // Distinct days, none a 29 February.
    const int m = 1 + i % 12, d = 1 + i / 12 * 14 + static_cast<int>(rng() % 13);
    // i/12*14 adds 0 for the first twelve entries and 14 for the rest. So d falls in 1..13 or
    // 15..27, and each month gets two days that cannot collide and none past the 27th.
    F->ZytSG1->SetCells(1, i + 1, DateToStr(EncodeDate(year, static_cast<Word>(m), static_cast<Word>(d))));
    // A random kind for each day, using the two strings the day-kind combo offers.
    F->ZytSG1->SetCells(2, i + 1, rng() % 2 ? "Праздник" : "Рабочий");
  }
}

class OpsTariffs : public MeterOperationTest {};

TEST_F(OpsTariffs, EachScheduleWritesClearsAndReadsBackWithoutTouchingTheOther) {
  // Member pointers pick the frame under test and the frame that must stay as it was. The second
  // schedule's command codes are the first's plus 0x30 (0x03/0x33, 0x07/0x35, 0x02/0x32,
  // 0x06/0x34).
  struct Case {
    unsigned Write, Read;
    TFrame1* TMainForm::*Frame;
    TFrame1* TMainForm::*Other;
    int Schedule;
  } cases[] = {{kTarWrite, kTarRead, &TMainForm::Frame11, &TMainForm::Frame12, 0},
               {kRTarWrite, kRTarRead, &TMainForm::Frame12, &TMainForm::Frame11, 1}};
  for (const Case& c : cases) {
    Restart();
    TFrame1* frame = Form->*c.Frame;
    TFrame1* other = Form->*c.Other;
    // The two frames get different seeds, so a write that took the wrong frame's cells would fail
    // the comparisons below.
    FillRandom(frame, 7 + c.Schedule);
    FillRandom(other, 99);
    const std::vector<std::string> otherBefore = Snapshot(other);
    std::vector<std::string> typed = Snapshot(frame);

    EXPECT_TRUE(Form->DoOperation(c.Write));
    ExpectIdle();
    // One special-day request per write, and twelve of the other command, one per month.
    EXPECT_EQ(CountOf(c.Schedule ? 0x33 : 0x03), 1);
    EXPECT_EQ(CountOf(c.Schedule ? 0x35 : 0x07), 12);
    EXPECT_EQ(Status(), "     Тарифное расписание записано успешно");
    EXPECT_EQ(Form->TarifResultSum, 0);
    // December (index 11) of the written schedule holds nonzero bytes, while the other schedule's
    // December stays all zero. This shows the write went to one slot only.
    EXPECT_NE(Meter->GetState().Zones[c.Schedule][11], (std::array<Byte, 18>{}));
    EXPECT_EQ(Meter->GetState().Zones[1 - c.Schedule][11], (std::array<Byte, 18>{}));

    // The frame is cleared before the read, so every compared cell must come from the meter and
    // not from what was typed.
    if (c.Schedule == 0)
      Form->Frame11N5Click(nullptr);
    else
      Form->Frame12N5Click(nullptr);
    EXPECT_EQ(frame->ZytSG2->GetCells(1, 2), "1");
    EXPECT_EQ(frame->ZytSG1->GetCells(1, 1), "");

    Meter->ClearRequests();
    EXPECT_TRUE(Form->DoOperation(c.Read));
    ExpectIdle();
    // The special-day request is the read's first, ahead of the twelve month requests.
    EXPECT_EQ(Commands()[0], c.Schedule ? 0x32 : 0x02);
    EXPECT_EQ(CountOf(c.Schedule ? 0x34 : 0x06), 12);
    EXPECT_EQ(Status(), "     Тарифное расписание прочитано успешно");
    // The read shows the colours the typed cells lacked, and the numbers.
    const std::vector<std::string> read = Snapshot(frame);
    for (int i = 0; i < 36 * 24; ++i) {
      // typed[i] is "digit/colour", so substr(0,1) keeps the digit. For example "3/..." gives "3",
      // which the read must show with TarifColor(3).
      const std::string text = typed[i].substr(0, 1);
      ASSERT_EQ(read[i], text + "/" + IntToStr(static_cast<int>(TarifColor(std::stoi(text))))) << i;
    }
    for (size_t i = 36 * 24; i < read.size(); ++i) {
      // For example, i = 864 + 7 gives row 3, col 1, the third day's date.
      const int row = static_cast<int>(i - 36 * 24) / 3 + 1, col = static_cast<int>(i - 36 * 24) % 3;
      // Rows past 24 stay empty because the meter keeps 24 days. Column 0 must carry the row
      // number the read writes.
      const std::string expect = row > 24 ? "" : col == 0 ? std::to_string(row) : typed[i];
      EXPECT_EQ(read[i], expect) << "row " << row << " col " << col;
    }
    // The other frame's snapshot, taken before the write, must survive the write, the clear and
    // the read.
    EXPECT_EQ(Snapshot(other), otherBefore);
  }
}

TEST_F(OpsTariffs, CellThatCannotGoToTheMeterStopsTheWriteBeforeAnythingIsSent) {
  // The cases are a tariff above 4, a zero, and a non-number in the hour grid, plus an impossible
  // date in the special-day grid column. Each one must stop the write with the same message.
  struct Case {
    int Col, Row;
    const char* Text;
    bool SpecialDay;
  } cases[] = {{36, 25, "5", false}, {2, 2, "0", false}, {20, 10, "x", false}, {1, 3, "31.02.2026", true}};
  for (const Case& c : cases) {
    Restart();
    (c.SpecialDay ? Form->Frame12->ZytSG1 : Form->Frame12->ZytSG2)->SetCells(c.Col, c.Row, c.Text);
    // A copy of December, to show that a failed conversion leaves the table's zones as they were.
    const TTarifMonth before = Form->TarifTable[11];
    EXPECT_TRUE(Form->DoOperation(kRTarWrite));
    // No request reached the meter and the port stays inactive, so the check runs before any
    // traffic.
    EXPECT_TRUE(Meter->Requests().empty()) << c.Text;
    EXPECT_FALSE(Form->srComm1->GetActive());
    ASSERT_EQ(TestRecordedMessageBoxes().size(), 1u);
    EXPECT_EQ(TestRecordedMessageBoxes()[0].Text, kNotANumberText);
    EXPECT_TRUE(std::equal(std::begin(before.Zone), std::end(before.Zone), Form->TarifTable[11].Zone));
  }
}

TEST_F(OpsTariffs, ClearedSpecialDayIsNoLongerSentAndHiddenRowsCarryNothingOld) {
  // The second frame first shows 20 days (5 of them in its hidden rows),
  // then a list of 3 read from the meter.
  for (int i = 0; i < 20; ++i) Form->SpecialDays[i] = {1 + i, 5, 1};
  // R_OutKalendar fills the second frame from the shared SpecialDays table. Row 20 lies past the
  // 15 day rows that frame shows.
  Form->R_OutKalendar();
  EXPECT_EQ(Form->Frame12->ZytSG1->GetCells(0, 20), "20");
  Meter->Update([](TMeterState& s) {
    s.SpecialDays[1] = {};
    // Each entry is a month byte then a day byte. Three entries are set and the rest are zero, so
    // the meter's second list ends after the third.
    for (int i = 0; i < 3; ++i) s.SpecialDays[1][2 * i] = 0x03, s.SpecialDays[1][2 * i + 1] = Byte(0x10 + i);
  });
  EXPECT_TRUE(Form->DoOperation(kRTarRead));
  // The read replaced the list, so the hidden row 20 no longer holds the day shown earlier.
  EXPECT_EQ(Form->Frame12->ZytSG1->GetCells(0, 20), "");
  Form->Frame12->ZytSG1->SetCells(1, 2, "");  // the user clears the second day

  EXPECT_TRUE(Form->DoOperation(kRTarWrite));
  const std::array<Byte, 48> sent = Meter->GetState().SpecialDays[1];
  EXPECT_EQ(sent[0], 0x03);
  EXPECT_EQ(sent[1], 0x10);
  EXPECT_EQ(sent[2], 0x03);  // the third day moved up
  EXPECT_EQ(sent[3], 0x12);
  // Every byte after the two kept entries is zero: the cleared day leaves neither a gap nor a
  // stale entry.
  for (size_t i = 4; i < sent.size(); ++i) EXPECT_EQ(sent[i], 0) << i;
}

TEST_F(OpsTariffs, FailuresEndAsTheyShould) {
  // Times is how many matching requests the fault hits; Tries is how many requests of TriedCmd the
  // meter then sees. In "January lost", all three silences fall on January and the other 11 months
  // answer at once: 3 + 11 = 14. In "month never answered", 36 silences are three tries for each
  // of the 12 months.
  struct Case {
    const char* Name;
    unsigned Code;
    TMeterFault Fault;
    unsigned Times;
    int Tries;  // requests of TriedCmd
    int TriedCmd;
    int NeverCmd;  // no request of it
    const char* Status;
  } cases[] = {
      {"month never answered", kTarRead, TMeterFault::Silence().For(0x06), 36, 36, 0x06, -1, kCountText},
      {"January lost, the rest read", kTarRead, TMeterFault::Silence().For(0x06), 3, 14, 0x06, -1, kCountText},
      {"January lost, the rest written", kTarWrite, TMeterFault::Silence().For(0x07), 3, 14, 0x07, -1, kCountText},
      {"special-day read fails", kTarRead, TMeterFault::Silence().For(0x02), 3, 3, 0x02, 0x06,
       "  Календарь нестандартных дней не прочитан"},
      {"special-day write refused", kRTarWrite, TMeterFault::Refused().For(0x33), 1, 1, 0x33, 0x35,
       " Календарь нестандартных дней не записаны"},
      {"switch-over time impossible", kReadChang, TMeterFault::BadBcd(5, 0x5A).For(0x30), 3, 3, 0x30, -1,
       "  Время переключения на резервное тарифное расписание не прочитаны"},
  };
  for (const Case& c : cases) {
    Restart();
    // A valid switch-over time is stored first, so only the injected fault can make the read fail.
    Meter->Update([](TMeterState& s) { s.Activation = {0x00, 0x30, 0x09, 0x01, 0x07, 0x26}; });
    Meter->AddFault(c.Fault, c.Times);
    EXPECT_TRUE(Form->DoOperation(c.Code)) << c.Name;
    ExpectIdle();
    EXPECT_EQ(CountOf(c.TriedCmd), c.Tries) << c.Name;
    // -1 marks cases with no such command. Otherwise a zero count shows the operation stopped
    // before that stage, for example no month requests after the special-day read fails.
    if (c.NeverCmd >= 0) {
      EXPECT_EQ(CountOf(c.NeverCmd), 0) << c.Name;
    }
    EXPECT_EQ(Status(), c.Status) << c.Name;
  }
}

TEST_F(OpsTariffs, LostMonthLeavesItsFailureTextLastAndShowsWhatTheTableHeld) {
  // January's first zone holds 3 before the read. The lost month leaves it there, and the frame
  // shows it as value + 1.
  Form->TarifTable[0].Zone[0] = 3;
  Meter->AddFault(TMeterFault::Silence().For(0x06), 3);
  EXPECT_TRUE(Form->DoOperation(kTarRead));
  // One failed month is counted.
  EXPECT_EQ(Form->TarifResultSum, 1);
  EXPECT_EQ(Status(), kCountText);
  EXPECT_EQ(LastMonitorLine(), MonitorLine("70000", 0x06, kCountText));
  EXPECT_EQ(Form->Frame11->ZytSG2->GetCells(1, 2), "4");
  EXPECT_EQ(Form->Frame11->ZytSG2->GetColors(1, 2), clBlue);
}

TEST_F(OpsTariffs, SwitchOverTimeWrittenAndReadBackAndNoneSetEndsAfterOneTry) {
  // The time and date set here are what the write sends.
  Form->Time_t->SetTime(EncodeTime(9, 30, 0, 0));
  Form->Date_t->SetDate(EncodeDate(2026, 7, 1));
  Form->Real_time_CheckBox->SetChecked(true);
  EXPECT_TRUE(Form->DoOperation(kWriteChang));
  // The write clears the real-time checkbox.
  EXPECT_FALSE(Form->Real_time_CheckBox->GetChecked());
  EXPECT_EQ(Status(), "  Время переключения на резервное тарифное расписание записаны");
  // The six bytes are BCD: seconds, minutes, hour, day, month, and the last two digits of the
  // year, taken from the time and date set above.
  EXPECT_EQ(Meter->GetState().Activation, (std::array<Byte, 6>{0x00, 0x30, 0x09, 0x01, 0x07, 0x26}));
  // Date_t is moved away, so only the read can bring the stored date back.
  Form->Date_t->SetDate(EncodeDate(2020, 1, 1));
  EXPECT_TRUE(Form->DoOperation(kReadChang));
  EXPECT_EQ(Status(), "  Время переключения на резервное тарифное расписание прочитаны");
  EXPECT_DOUBLE_EQ(Form->Date_t->GetDate(), EncodeDate(2026, 7, 1));

  // An all-zero time of day with a date in place. The read below must end after a single request
  // and flag 00:00:00 in the status.
  Meter->Update([](TMeterState& s) { s.Activation = {0, 0, 0, 0x01, 0x07, 0x26}; });
  Meter->ClearRequests();
  EXPECT_TRUE(Form->DoOperation(kReadChang));
  EXPECT_EQ(CountOf(0x30), 1);
  EXPECT_EQ(Status(), "  Время переключения на резервное тарифное расписание прочитаны 00:00:00!");
  EXPECT_EQ(LastMonitorLine(), MonitorLine("70000", 0x30, Status()));
  ExpectIdle();
}

TEST_F(OpsTariffs, FrameCommandsAreRefusedWhileAnOperationRuns) {
  Form->Frame11->ZytSG2->SetCells(5, 5, "3");
  TestResetBeeps();
  // The hook runs while DoOperation is active. Both frame commands must be refused with a beep
  // each: the clear leaves cell (5,5) alone and the load opens no dialog.
  Form->OperationHook = [this](unsigned) {
    Form->Frame11N5Click(nullptr);
    Form->Frame12N7Click(nullptr);
  };
  EXPECT_TRUE(Form->DoOperation(kTarRead));
  EXPECT_EQ(TestBeepCount(), 2);
  EXPECT_EQ(Form->Frame11->ZytSG2->GetCells(5, 5), "3");
  EXPECT_TRUE(TestRecordedFileDialogs().empty());
}

TEST_F(OpsTariffs, EmptiedRowSendsTheShownDaysOnlyAndTheTableKeepsTheDaysPastTheGrid) {
  auto bcd = [](int v) { return static_cast<Byte>(v / 10 * 16 + v % 10); };
  // kSpecialDaySlots entries with day 1+i%28, month 1+i%12 and alternating kinds.
  for (int i = 0; i < kSpecialDaySlots; ++i) Form->SpecialDays[i] = {1 + i % 28, 1 + i % 12, i % 2};
  Form->OutKalendar();
  // Emptying row 3 drops table index 2 from what the grid holds.
  Form->Frame11->ZytSG1->SetCells(1, 3, "");  // the user empties the third row

  EXPECT_TRUE(Form->DoOperation(kTarWrite));
  ExpectIdle();
  // The 23 days left go up in order and end the list; days 25 to 30 are
  // more than the meter keeps and never reach it.
  const std::array<Byte, 48> sent = Meter->GetState().SpecialDays[0];
  for (int k = 0; k < 23; ++k) {
    // k maps back to the table index with 2 skipped: k = 0, 1 stay, and k = 2 reads index 3.
    const int i = k < 2 ? k : k + 1;
    // The month byte is the BCD month plus 64 for kind 1. For i = 11 the month is 12, so 0x12, and
    // kind 1 gives 0x12 + 64 = 0x52.
    EXPECT_EQ(sent[2 * k], bcd(1 + i % 12) + 64 * (i % 2)) << k;
    EXPECT_EQ(sent[2 * k + 1], bcd(1 + i % 28)) << k;
  }
  // The last pair is zero, so 23 days end the list.
  EXPECT_EQ(sent[46], 0);
  EXPECT_EQ(sent[47], 0);
  // A file saved from the table now holds those 23 and the six past the grid.
  const std::vector<uint8_t> file = TarFileBytes(Form->TarifTable, Form->SpecialDays);
  ASSERT_EQ(file.size(), kTarMonthsSize + 29 * kTarDayRecord);
  // Records 23..28 hold the days that were past the grid, each moved up one slot. Record k carries
  // table index k+1's day; for example, k = 23 gives 1 + 24 % 28 = 25.
  for (int k = 23; k < 29; ++k) EXPECT_EQ(file[kTarMonthsSize + 3 * k], 1 + (k + 1) % 28) << k;
}

// The meter keeps 24 special days, so a schedule read from it has none past
// them: days 25 to 30 that a file loaded into either frame left in the
// shared table are not shown with the days read, and a save of the frame
// read writes the schedule read. The other frame keeps the days it loaded.
TEST_F(OpsTariffs, AScheduleReadFromTheMeterHasNoDaysPastItsTwentyFour) {
  namespace fs = std::filesystem;
  // The directory is named by process id so concurrent runs do not share files. It is removed at
  // the end.
  const fs::path dir = fs::temp_directory_path() / ("ops_tariffs_" + std::to_string(getpid()));
  fs::create_directories(dir);
  const fs::path loaded = dir / "thirty.tar", saved = dir / "saved.tar";
  auto readAll = [](const fs::path& P) {
    std::ifstream in(P, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  };
  {
    // Zero months and 30 days in the same pattern as above, saved as the file the cases load.
    TTarifMonth months[kTarifMonths] = {};
    TSpecialDay days[kSpecialDaySlots];
    for (int i = 0; i < kSpecialDaySlots; ++i) days[i] = {1 + i % 28, 1 + i % 12, i % 2};
    const std::vector<uint8_t> bytes = TarFileBytes(months, days);
    std::ofstream(loaded, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  }
  struct Case {
    const char* Name;
    void (TMainForm::*Load)(TObject*);
  } cases[] = {{"loaded into the frame read", &TMainForm::Frame11N7Click},
               {"loaded into the other frame", &TMainForm::Frame12N7Click}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    Restart();
    // The meter's list is full: 1 to 24 March, holidays.
    Meter->Update([](TMeterState& s) {
      for (int i = 0; i < 24; ++i) {
        s.SpecialDays[0][2 * i] = 0x43;
        // The BCD day: i = 11 gives day 12, stored as 0x12.
        s.SpecialDays[0][2 * i + 1] = Byte((1 + i) / 10 * 16 + (1 + i) % 10);
      }
    });
    // The scripted dialog answers the load with that file.
    TestScriptFileDialogs({{loaded.string()}});
    (Form->*c.Load)(nullptr);
    // The read of the first schedule always lands in Frame11, whichever frame took the file.
    EXPECT_TRUE(Form->DoOperation(kTarRead));
    ExpectIdle();
    // Row 24 shows the last day read, and rows 25..30 stay empty despite the 30 days loaded.
    EXPECT_EQ(Form->Frame11->ZytSG1->GetCells(0, 24), "24");
    for (int r = 25; r <= kSpecialDaySlots; ++r) EXPECT_EQ(Form->Frame11->ZytSG1->GetCells(1, r), "") << r;

    TestScriptFileDialogs({{saved.string()}});
    Form->Frame11N8Click(nullptr);
    const std::vector<uint8_t> file = readAll(saved);
    // Only 24 day records follow the months.
    ASSERT_EQ(file.size(), kTarMonthsSize + 24 * kTarDayRecord);
    for (int k = 0; k < 24; ++k) {
      EXPECT_EQ(file[kTarMonthsSize + 3 * k], 1 + k) << k;
      // Month 3 and kind 1, as set in the meter by 0x43.
      EXPECT_EQ(file[kTarMonthsSize + 3 * k + 1], 3) << k;
      EXPECT_EQ(file[kTarMonthsSize + 3 * k + 2], 1) << k;
    }
    // Only when the file went into Frame12 does that frame still hold all 30 loaded days. Its save
    // must then equal the loaded file byte for byte.
    if (c.Load == &TMainForm::Frame12N7Click) {
      TestScriptFileDialogs({{saved.string()}});
      Form->Frame12N8Click(nullptr);
      EXPECT_EQ(readAll(saved), readAll(loaded));
    }
  }
  fs::remove_all(dir);
}

}  // namespace
