// Energy register operations end to end against the simulated meter, the
// "Энергия" page's tables and its twelve-month boxes.
#include <string>
#include <vector>

#include "meter/Comands.h"
#include "tests/app/test_mainwin_fixture.h"
#include "tests/app/test_ops_fixture.h"
#include "platform/windows/winkernel_testing.h"

using namespace comands;

namespace {

using OpsEnergy = MeterOperationTest;

// One energy kind as the operations and the page see it.
struct Kind {
  // Members are pointers to TMainForm members. They are applied with ->* to the fixture's Form
  // after each Restart, so one table serves every operation code.
  const char* Name;
  unsigned Code;
  // Sent at byte 4 of the totals request and byte 5 of each month request. Also the index into the
  // meter's Totals and MonthRegs.
  Byte WireKind;
  // Tariffs 1 to 4, then the sum.
  TEdit* TMainForm::*Edits[5];
  TCheckBox* TMainForm::*TwelveMonths;
  TStringGrid* TMainForm::*Regs;
  TStringGrid* TMainForm::*Delta;
  const char* Read;
  const char* NotRead;
  const char* MonthText12;  // the report of the last month read
};

// Codes 5 and 9 share every expectation. The reactive kind's last-month text differs from the
// active one's.
const Kind Kinds[] = {
    {"active", 5, 0, {&TMainForm::EneA_T1, &TMainForm::EneA_T2, &TMainForm::EneA_T3, &TMainForm::EneA_T4,
                      &TMainForm::EneA_S},
     &TMainForm::CheckBox_12_month, &TMainForm::tabl_12_month, &TMainForm::tabl_delta_12_month,
     "  Показания Активной энергии прочитаны", "  Показания Активной энергии не прочитаны",
     "  Данные за 12-й месяц получены"},
    {"active, code 9", 9, 0, {&TMainForm::EneA_T1, &TMainForm::EneA_T2, &TMainForm::EneA_T3, &TMainForm::EneA_T4,
                              &TMainForm::EneA_S},
     &TMainForm::CheckBox_12_month, &TMainForm::tabl_12_month, &TMainForm::tabl_delta_12_month,
     "  Показания Активной энергии прочитаны", "  Показания Активной энергии не прочитаны",
     "  Данные за 12-й месяц получены"},
    {"reactive", 6, 1, {&TMainForm::EneR_T1, &TMainForm::EneR_T2, &TMainForm::EneR_T3, &TMainForm::EneR_T4,
                        &TMainForm::EneR_S},
     &TMainForm::CheckBox_12_month_R, &TMainForm::tabl_12_month_R, &TMainForm::tabl_delta_12_month_R,
     "  Показания Реактивной энергии прочитаны", "  Показания Реактивной энергии не прочитаны",
     "Данные получены             "},
};

// Totals 1..4 kWh, month m's registers m x (1, 2, 3, 4) kWh: every month
// rises by 10 kWh, December holds the largest sum.
void FillMeter(TMeterSim& Meter, Byte WireKind) {
  // Stored values are a hundredth of the shown ones: 100 shows as "1". December's raw sum is
  // 1200+2400+3600+4800 = 12000, the MaxSum the twelve-month test expects.
  Meter.Update([WireKind](TMeterState& s) {
    s.Totals[WireKind] = {100, 200, 300, 400};
    for (int m = 1; m <= 12; ++m) s.MonthRegs[WireKind][m - 1] = {100 * m, 200 * m, 300 * m, 400 * m};
  });
}

TEST_F(OpsEnergy, TotalsOnlyStillRecomputeTheIncrements) {
  for (const Kind& k : Kinds) {
    SCOPED_TRACE(k.Name);
    Restart();
    FillMeter(*Meter, k.WireKind);
    (Form->*k.TwelveMonths)->SetChecked(false);
    // Registers held from an earlier read.
    for (int m = 1; m <= 12; ++m) Form->MonthReg[0][m] = 500 * m;
    // December is the largest month, so the increments start with February.
    Form->MaxSumMonth = 12;
    EXPECT_TRUE(Form->DoOperation(k.Code));

    ASSERT_EQ(Commands(), std::vector<int>{0x12});
    // Only the totals command goes out, with the kind at byte 4.
    EXPECT_EQ(LastRequest()[4], k.WireKind);
    ExpectAddressed();
    const char* totals[5] = {"1", "2", "3", "4", "10"};
    for (int i = 0; i < 5; ++i) EXPECT_EQ((Form->*(k.Edits[i]))->GetText(), totals[i]) << i;
    EXPECT_EQ(Status(), k.Read);
    ASSERT_EQ(Form->Monitor->Items()->Count(), 1);
    EXPECT_EQ(LastMonitorLine(), MonitorLine("70000", 0x12, k.Read));
    // February minus January of the held registers: 1000 − 500 = 500 raw, shown as "5".
    EXPECT_EQ((Form->*k.Delta)->GetCells(1, 2), "5");
    // Without the twelve-month read, the register grid is left untouched.
    EXPECT_EQ((Form->*k.Regs)->GetCells(1, 2), "");
    ExpectIdle();
  }
}

TEST_F(OpsEnergy, TwelveMonthsFillBothTables) {
  for (const Kind& k : Kinds) {
    if (k.Code == 9) continue;  // its totals already show it runs code 5's read
    SCOPED_TRACE(k.Name);
    Restart();
    FillMeter(*Meter, k.WireKind);
    (Form->*k.TwelveMonths)->SetChecked(true);
    Form->MaxSum = 1 << 30;  // reset by the operation
    EXPECT_TRUE(Form->DoOperation(k.Code));

    const auto requests = Meter->Requests();
    // One totals request, then twelve month requests with the month number at byte 4.
    ASSERT_EQ(requests.size(), 13u);
    for (int m = 1; m <= 12; ++m) {
      EXPECT_EQ(requests[m].Request[3], 0x16);
      EXPECT_EQ(requests[m].Request[4], m);
      EXPECT_EQ(requests[m].Request[5], k.WireKind);
    }
    TStringGrid* regs = Form->*k.Regs;
    TStringGrid* delta = Form->*k.Delta;
    // Row m, tariff column t shows t×m: March tariff 1 is "3", December tariff 4 is "12" and
    // December's sum is "120".
    EXPECT_EQ(regs->GetCells(1, 3), "3");
    EXPECT_EQ(regs->GetCells(4, 3), "12");
    EXPECT_EQ(regs->GetCells(5, 12), "120");
    EXPECT_EQ(Form->MaxSumMonth, 12);
    EXPECT_EQ(Form->MaxSum, 12000);
    // After December, the largest, the increments start with February.
    EXPECT_EQ(delta->GetCells(1, 2), "1");
    // December's increment is 120 − 110 = 10.
    EXPECT_EQ(delta->GetCells(5, 12), "10");
    // No text of its own after the months: the last month's report stays.
    EXPECT_EQ(Status(), k.MonthText12);
    EXPECT_EQ(LastMonitorLine(), MonitorLine("70000", 0x16, k.MonthText12));
    ExpectIdle();
  }
}

TEST_F(OpsEnergy, FailedTotalsReportEveryTryAndTheMonthsStillRun) {
  const Kind& k = Kinds[0];
  FillMeter(*Meter, 0);
  // All three tries of the totals fail, yet the twelve month requests still follow.
  Meter->AddFault(TMeterFault::Silence().For(0x12), 3);
  Form->CheckBox_12_month->SetChecked(true);
  Form->EneA_T1->SetText("старое");
  Form->DoOperation(k.Code);

  EXPECT_EQ(CountOf(0x12), 3);
  EXPECT_EQ(CountOf(0x16), 12);
  // A failed totals read leaves the old text in place.
  EXPECT_EQ(Form->EneA_T1->GetText(), "старое");
  int failures = 0;
  TStrings* lines = Form->Monitor->Items();
  for (int i = 0; i < lines->Count(); ++i) failures += lines->Get(i) == MonitorLine("70000", 0x12, k.NotRead);
  EXPECT_EQ(failures, 3);
  EXPECT_EQ(Form->tabl_12_month->GetCells(5, 12), "120");
  ExpectIdle();
}

TEST_F(OpsEnergy, MonthFailingAllTriesKeepsItsRowAndTheNextFollows) {
  FillMeter(*Meter, 0);
  Form->CheckBox_12_month->SetChecked(true);
  Form->tabl_12_month->SetCells(1, 1, "прежнее");
  // The first three month requests are January's three tries.
  Meter->AddFault(TMeterFault::BadCrc().For(0x16), 3);
  Form->DoOperation(5);

  // January is sent three times and the other eleven months once each: 3 + 11 = 14.
  EXPECT_EQ(CountOf(0x16), 14);
  // January's row keeps its old text and February's row is filled normally.
  EXPECT_EQ(Form->tabl_12_month->GetCells(1, 1), "прежнее");
  EXPECT_EQ(Form->tabl_12_month->GetCells(1, 2), "2");
  int crcLines = 0;
  TStrings* lines = Form->Monitor->Items();
  for (int i = 0; i < lines->Count(); ++i) crcLines += lines->Get(i) == MonitorLine("70000", 0x16, kCrcTextLong);
  EXPECT_EQ(crcLines, 3);
  ExpectIdle();
}

TEST_F(OpsEnergy, BusyPortReadsNothing) {
  TsrComm other(nullptr);
  other.SetDeviceIndex(Form->ComboBox1->GetItemIndex());
  other.SetActive(true);
  // The busy port shows one message box and sends no request.
  Form->DoOperation(5);
  other.SetActive(false);
  EXPECT_TRUE(Meter->Requests().empty());
  ASSERT_EQ(TestRecordedMessageBoxes().size(), 1u);
  EXPECT_EQ(Form->Monitor->Items()->Count(), 0);
  ExpectIdle();
}

// ---- The page

using EnergyPage = MainWindowTest;

TEST_F(EnergyPage, TablesHaveTheirHeadings) {
  const char* months[12] = {"Январь", "Февраль", "Март",     "Апрель",  "Май",    "Июнь",
                            "Июль",   "Август",  "Сентябрь", "Октябрь", "Ноябрь", "Декабрь"};
  // The register tables' sum heading ends with a space; the increment tables' heading does not.
  struct Case {
    TStringGrid* Grid;
    const char* Sum;
  } cases[] = {{Form->tabl_12_month, "Всего "},
               {Form->tabl_delta_12_month, "Всего"},
               {Form->tabl_12_month_R, "Всего "},
               {Form->tabl_delta_12_month_R, "Всего"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Grid->GetName());
    // Six columns (month names, four tariffs, sum) and thirteen rows (heading plus twelve months).
    EXPECT_EQ(c.Grid->GetColCount(), 6);
    EXPECT_EQ(c.Grid->GetRowCount(), 13);
    EXPECT_EQ(c.Grid->GetFixedRows(), 1);
    EXPECT_EQ(c.Grid->GetFixedCols(), 1);
    EXPECT_EQ(c.Grid->GetCells(0, 0), "");
    for (int t = 1; t <= 4; ++t) EXPECT_EQ(c.Grid->GetCells(t, 0), "Тариф " + std::to_string(t));
    EXPECT_EQ(c.Grid->GetCells(5, 0), c.Sum);
    for (int m = 1; m <= 12; ++m) EXPECT_EQ(c.Grid->GetCells(0, m), months[m - 1]);
  }
}

// The month tables are plain string grids, as the event table is: their
// headings are one flat colour, the fixed colour, with no gradient.
TEST_F(EnergyPage, MonthTablesAreDrawnAsPlainStringGrids) {
  // The form is shown and the page activated so the grids are painted and have window handles.
  Form->Show();
  Form->PageControl1->SetActivePage(Form->TabSheet22);
  const COLORREF Fixed = ColorToRGB(Form->StringGridEvents->GetFixedColor());
  struct Case {
    TTabSheet* Kind;
    TPageControl* Pages;
    TTabSheet* Sheet;
    TStringGrid* Grid;
  } Cases[] = {{Form->TabSheet23, Form->PageControl2, Form->TabSheet1, Form->tabl_12_month},
               {Form->TabSheet23, Form->PageControl2, Form->TabSheet2, Form->tabl_delta_12_month},
               {Form->TabSheet24, Form->PageControl3, Form->TabSheet7, Form->tabl_12_month_R},
               {Form->TabSheet24, Form->PageControl3, Form->TabSheet8, Form->tabl_delta_12_month_R}};
  for (const Case& c : Cases) {
    SCOPED_TRACE(c.Grid->GetName());
    Form->PageControl9->SetActivePage(c.Kind);
    c.Pages->SetActivePage(c.Sheet);
    PumpUntilIdle();
    TBitmap Shot;
    SnapshotControl(c.Grid, &Shot);
    // O − W turns a client point into snapshot coordinates, treating the snapshot's origin as the
    // window's top-left corner.
    const POINT O = ClientPointToScreen(c.Grid->GetHandle(), 0, 0);
    RECT W{};
    GetWindowRect(c.Grid->GetHandle(), &W);
    // Right of the heading's text, near its top and near its bottom.
    const TRect R = c.Grid->CellRect(1, 0);
    // Four pixels in from the right edge of heading cell (1, 0), clear of its text.
    const int X = R.right - 4 + O.x - W.left;
    EXPECT_EQ(ColorToRGB(Shot.GetCanvas()->GetPixels(X, R.top + 3 + O.y - W.top)), Fixed);
    EXPECT_EQ(ColorToRGB(Shot.GetCanvas()->GetPixels(X, R.bottom - 4 + O.y - W.top)), Fixed);
  }
}

TEST_F(EnergyPage, TwelveMonthBoxesFollowEachOther) {
  Form->CheckBox_12_month->SetChecked(true);
  // Checking or unchecking either box sets the other to match, in both directions.
  EXPECT_TRUE(Form->CheckBox_12_month_R->GetChecked());
  Form->CheckBox_12_month_R->SetChecked(false);
  EXPECT_FALSE(Form->CheckBox_12_month->GetChecked());
  Form->CheckBox_12_month_R->SetChecked(true);
  EXPECT_TRUE(Form->CheckBox_12_month->GetChecked());
}

TEST_F(EnergyPage, MenuItemsSetTheBoxBeforeTheRead) {
  std::vector<std::pair<unsigned, bool>> started;
  // Records each started operation with the active twelve-month box's state at that moment.
  Form->OperationHook = [&](unsigned c) { started.emplace_back(c, Form->CheckBox_12_month->GetChecked()); };
  Form->N121->Click();
  // The menu clicks start their operations only once messages are pumped, so the test waits for
  // each hook call.
  ASSERT_TRUE(PumpUntil([&] { return started.size() == 1; }));
  Form->N10->Click();
  ASSERT_TRUE(PumpUntil([&] { return started.size() == 2; }));
  // N121 starts code 5 with twelve months on and N10 starts code 5 with it off.
  EXPECT_EQ(started, (std::vector<std::pair<unsigned, bool>>{{5, true}, {5, false}}));
  Form->N122->Click();
  ASSERT_TRUE(PumpUntil([&] { return started.size() == 3; }));
  EXPECT_EQ(started[2].first, 6u);
  EXPECT_TRUE(Form->CheckBox_12_month_R->GetChecked());
}

}  // namespace
