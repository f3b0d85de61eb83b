// Connection, clock, settings and screen operations end to end against the
// simulated meter: wire, status texts, monitor lines, controls and port.
#include <functional>
#include <string>
#include <vector>

#include "meter/Comands.h"
#include "tests/app/test_ops_fixture.h"

using namespace comands;

namespace {

using OpsConnect = MeterOperationTest;

// ---- Success of every operation

// What a case's steps reach (the fixture's members are protected).
struct World {
  // Each case gets a World built from the fixture's Form and Meter.get(), passed by value to its
  // Arrange and Check lambdas, because those lambdas cannot reach the protected fixture members
  // themselves.
  TMainForm* Form;
  TMeterSim* Meter;
};

// One operation run against an answering meter. Restart runs first, then Arrange (may be null),
// then DoOperation(Code), then the common checks, and finally Check (may be null).
struct SuccessCase {
  const char* Name;
  unsigned Code;
  std::function<void(World)> Arrange;
  // The last element also names the command of the final monitor line, so the vector must never be
  // empty.
  std::vector<int> Wire;  // command bytes in order
  const char* Status;
  const char* MonitorZav;  // factory number as the monitor line shows it
  std::function<void(World)> Check;
};

// Every case must return true, send exactly its Wire bytes and show its status text. It must also
// end with the monitor line built from its factory number, last command and status, raise no
// message box and leave the form idle.
TEST_F(OpsConnect, EveryOperationSucceeds) {
  const std::vector<SuccessCase> cases = {
      {"LocAdrConn", 1,
       [](World t) {
         // Zav_n starts at 0 and must read 70000 afterwards, so the local connect writes the
         // meter's number into the field. The case's monitor line still shows "0", the number
         // before the connect.
         t.Form->Zav_n->SetValue(0);
         t.Meter->Update([](TMeterState& s) { s.SetPlaceText("Щит 4"); });
       },
       {0x7F}, "     Связь установлена по заводскому адресу", "0",
       [](World t) {
         EXPECT_EQ(t.Form->Zav_n->GetValue(), 70000);
         EXPECT_EQ(t.Form->Label_place->GetCaption(), "Щит 4");
         EXPECT_EQ(t.Form->Label_model->GetCaption(), "3");
       }},
      {"ZavAdrConn", 2,
       [](World t) {
         // Meter and login field hold the same password, so the login is accepted and Check
         // expects the form to keep it in PswValue.
         t.Meter->Update([](TMeterState& s) { s.Password = 628; });
         t.Form->Password->SetText("628");
       },
       {0x25, 0x1C, 0x20}, "     Установлена связь по заводскому номеру и паролю", "70000",
       [](World t) { EXPECT_EQ(t.Form->PswValue, 628); }},
      {"RedClock", 3,
       [](World t) {
         t.Meter->Update([](TMeterState& s) {
           // Check expects the picker to show 9:15:30 and the calendar 2026-12-08 from these
           // fields.
           s.Clock = TMeterClock{2026, 12, 8, 9, 15, 30, 2};
           // With this flag byte stored in the meter, the read must leave CheckBox1 checked.
           s.SeasonFlag = 0x77;
         });
         // Turned on so Check can show that a clock read turns following of the computer clock
         // off.
         t.Form->Real_time_CheckBox->SetChecked(true);
       },
       {0x10, 0x0E}, "  Дата/Время прочитаны", "70000",
       [](World t) {
         EXPECT_FALSE(t.Form->Real_time_CheckBox->GetChecked());
         EXPECT_DOUBLE_EQ(t.Form->DateTimePicker1->GetDateTime(), EncodeTime(9, 15, 30, 0));
         EXPECT_DOUBLE_EQ(t.Form->MonthCalendar1->GetDate(), EncodeDate(2026, 12, 8));
         EXPECT_TRUE(t.Form->CheckBox1->GetChecked());
       }},
      {"WriteClock", 4,
       [](World t) {
         // The write takes its values from the picker, the calendar and CheckBox1. With CheckBox1
         // off, the meter's SeasonFlag must end up different from 0x77.
         t.Form->DateTimePicker1->SetTime(EncodeTime(8, 0, 0, 0));
         t.Form->MonthCalendar1->SetDate(EncodeDate(2026, 5, 5));
         t.Form->CheckBox1->SetChecked(false);
       },
       {0x11, 0x0F}, " Дата/Время записаны", "70000",
       [](World t) {
         const TMeterState s = t.Meter->GetState();
         EXPECT_EQ(s.Clock.Day, 5);
         EXPECT_EQ(s.Clock.Hour, 8);
         EXPECT_NE(s.SeasonFlag, 0x77);
       }},
      {"Read_Plase", 16,
       [](World t) {
         t.Meter->Update([](TMeterState& s) { s.SetPlaceText("Подстанция 2"); });
         // Stale text that the read must replace completely.
         t.Form->Place_e->SetText("старое");
       },
       {0x25}, "     Данные о месте установки УСПЕШНО прочитаны!", "70000",
       [](World t) { EXPECT_EQ(t.Form->Place_e->GetText(), "Подстанция 2"); }},
      {"Write_Plase", 17, [](World t) { t.Form->Place_e->SetText("Щит 9"); }, {0x19},
       "     Данные о месте установки УСПЕШНО Записаны!", "70000",
       [](World t) { EXPECT_EQ(t.Meter->GetState().PlaceText(), "Щит 9"); }},
      {"Update_Speed", 18, [](World t) { t.Form->Skor->SetItemIndex(1); }, {0x1D},
       "  Скорость порта счетчика успешно изменена, перезагрузите счетчик!", "70000",
       [](World t) {
         // The meter stores the chosen Skor index as its BaudCode.
         EXPECT_EQ(t.Meter->GetState().BaudCode, 1);
         EXPECT_EQ(t.Form->ComboBox2->GetItemIndex(), 2);  // the configurator's own rate stays
       }},
      {"Reset", 19, nullptr, {0x23}, "  Счетчик ушел в перезагрузу!", "70000",
       [](World t) { EXPECT_EQ(t.Meter->GetState().Restarts, 1); }},
      {"ChengPass", 20,
       [](World t) {
         // Both entries must parse as numbers and match, or the operation stops before the port is
         // opened.
         t.Form->New_Password->SetText("4321");
         t.Form->New_Password2->SetText("4321");
       },
       {0x21}, "  Смена пароля произошло успешно", "70000",
       [](World t) {
         EXPECT_EQ(t.Meter->GetState().Password, 4321);
         EXPECT_EQ(t.Form->Password->GetText(), "628");  // the login field is not updated
       }},
  };
  for (const SuccessCase& c : cases) {
    SCOPED_TRACE(c.Name);
    Restart();
    // A null Arrange, as in the Reset case, is skipped. A fresh World is built from the current
    // fixture for each call.
    if (c.Arrange) c.Arrange({Form, Meter.get()});
    EXPECT_TRUE(Form->DoOperation(c.Code));
    // Commands() lists the command bytes the meter received, in order. Any retry or extra exchange
    // would make this comparison fail.
    EXPECT_EQ(Commands(), c.Wire);
    ExpectAddressed();
    EXPECT_EQ(Status(), c.Status);
    // c.Wire.back() supplies the command of the final exchange, so this checks the line written
    // for the operation's last request.
    EXPECT_EQ(LastMonitorLine(), MonitorLine(c.MonitorZav, c.Wire.back(), c.Status));
    EXPECT_TRUE(TestRecordedMessageBoxes().empty());
    ExpectIdle();
    if (c.Check) c.Check({Form, Meter.get()});
  }
}

// ---- A meter that does not answer

struct SilenceCase {
  // One operation against a meter that stays silent for a single command.
  const char* Name;
  unsigned Code;
  int Silenced;     // the command that gets no answer
  // Tries is 1 only for LocAdrConn. That operation makes one attempt even though three silences
  // are queued for it.
  int Tries;        // requests of it
  int NotSent;      // a command that must not follow (-1: none)
  int MonitorCmd;   // command of the last monitor line (-1: no line of the operation)
  const char* Status;
  bool Box;         // the status text also in a message box
};

TEST_F(OpsConnect, SilentMeterGetsThreeTriesAndTheFailureText) {
  // The two ZavAdrConn cases show the login order 0x25, 0x1C, 0x20. Silencing one step means the
  // next step is never sent on any try.
  const SilenceCase cases[] = {
      {"LocAdrConn", 1, 0x7F, 1, -1, -1, "Не удалось установит связь со счетчиком по локальному адресу", true},
      {"ZavAdrConn", 2, 0x25, 3, 0x1C, -1, "Не удалось установит связь по паролю", true},
      {"ZavAdrConn random", 2, 0x1C, 3, 0x20, -1, "Не удалось установит связь по паролю", true},
      {"RedClock", 3, 0x10, 3, 0x0E, 0x10, "  Дата/Время не прочитаны", false},
      {"WriteClock", 4, 0x11, 3, -1, 0x0F, " Дата/Время не записаны", false},
      {"Read_Plase", 16, 0x25, 3, -1, 0x25, "     Данные о месте установки  не прочитаны", false},
      {"Write_Plase", 17, 0x19, 3, -1, 0x19, "     Данные о месте установки не записаны", false},
      {"Update_Speed", 18, 0x1D, 3, -1, 0x1D, "     Скорость порта счетчика не изменена", false},
      {"Reset", 19, 0x23, 3, -1, 0x23, "     Перезагрузить счетчик не получилось ", false},
      {"ChengPass", 20, 0x21, 3, -1, 0x21, "     Смена пароля НЕ произошло!!! ", false},
  };
  for (const SilenceCase& c : cases) {
    SCOPED_TRACE(c.Name);
    Restart();
    // Matching numeric entries are set for every case so that ChengPass gets past its input checks
    // and reaches the silent meter.
    Form->New_Password->SetText("5");
    Form->New_Password2->SetText("5");
    // The fault covers three requests of the one command, enough to fail all three tries.
    Meter->AddFault(TMeterFault::Silence().For(static_cast<Byte>(c.Silenced)), 3);
    const int linesBefore = Form->Monitor->Items()->Count();
    EXPECT_TRUE(Form->DoOperation(c.Code));
    EXPECT_EQ(CountOf(c.Silenced), c.Tries);
    if (c.NotSent >= 0) {
      EXPECT_EQ(CountOf(c.NotSent), 0);
    }
    EXPECT_EQ(Status(), c.Status);
    // MonitorCmd is -1 for the connect operations. Their last line is the exchange's own report,
    // checked in the boxed branch below.
    if (c.MonitorCmd >= 0) {
      EXPECT_EQ(LastMonitorLine(), MonitorLine("70000", c.MonitorCmd, c.Status));
    }
    if (c.Box) {
      ASSERT_EQ(TestRecordedMessageBoxes().size(), 1u);
      EXPECT_EQ(TestRecordedMessageBoxes()[0].Text, c.Status);
      // The boxed failures add no monitor line of their own.
      EXPECT_NE(LastMonitorLine().find("Нет связи"), std::string::npos);
    } else {
      EXPECT_TRUE(TestRecordedMessageBoxes().empty());
    }
    // Whether boxed or not, every failed operation adds at least one monitor line.
    EXPECT_GT(Form->Monitor->Items()->Count(), linesBefore);
    ExpectIdle();
  }
}

// The clock operations close the port before their monitor line; the
// settings operations write it while the port is still open.
TEST_F(OpsConnect, MonitorLineAndCloseComeInTheOperationsOrder) {
  const struct {
    unsigned Code;
    // True when the monitor line count at the port's last close already includes the operation's
    // line.
    bool LineBeforeClose;
  } cases[] = {{3, false}, {4, false}, {16, true}, {17, true}, {18, true}, {19, true}, {20, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Code);
    // The answered run and the fully silent run must keep the same order of line and close.
    for (bool silent : {false, true}) {
      Restart();
      Form->New_Password->SetText("5");
      Form->New_Password2->SetText("5");
      // With no For() filter, the six silences apply to whichever commands are sent first.
      if (silent) Meter->AddFault(TMeterFault::Silence(), 6);
      int linesAtLastClose = -1;
      // Each close overwrites the count, so only the operation's final close is compared.
      Form->srComm1->OnClose = [&](TObject*) { linesAtLastClose = Form->Monitor->Items()->Count(); };
      EXPECT_TRUE(Form->DoOperation(c.Code));
      const int lines = Form->Monitor->Items()->Count();
      // Line before close: the count at close equals the final count. Line after close: the count
      // at close is one less, since the line is added afterwards.
      EXPECT_EQ(linesAtLastClose, c.LineBeforeClose ? lines : lines - 1) << (silent ? "silent" : "answered");
      ExpectIdle();
    }
  }
}

TEST_F(OpsConnect, ClockReadWithoutAnswerAddsOneMonitorLine) {
  // All three tries of the first clock command stay silent, so the clock read never reaches its
  // second command.
  Meter->AddFault(TMeterFault::Silence().For(0x10), 3);
  Form->DoOperation(3);
  EXPECT_EQ(Form->Monitor->Items()->Count(), 1);  // the clock read itself writes none
}

// ---- Faulty answers: the exchange reports, the next try succeeds

struct FaultCase {
  // A fault injected into one answer, with the exchange text that the first monitor line must
  // carry for it.
  const char* Name;
  TMeterFault Fault;
  const char* ExchangeText;
};

TEST_F(OpsConnect, FaultyAnswerIsReportedAndTheNextTrySucceeds) {
  const FaultCase cases[] = {
      {"bad CRC", TMeterFault::BadCrc(), kCrcText},
      {"wrong command", TMeterFault::WrongCommand(), kCommandText},
      {"truncated", TMeterFault::Truncated(2), kCountText},
      {"refused", TMeterFault::Refused(), kStatusText},
      {"late", TMeterFault::Delayed(std::chrono::milliseconds(250)), kCountText},
  };
  // Place read and place write. Write decides whether a refusal applies and how many monitor lines
  // to expect.
  struct Op {
    unsigned Code;
    Byte Cmd;
    const char* Status;
    bool Write;
  } ops[] = {{16, 0x25, "     Данные о месте установки УСПЕШНО прочитаны!", false},
             {17, 0x19, "     Данные о месте установки УСПЕШНО Записаны!", true}};
  for (const Op& op : ops) {
    for (const FaultCase& c : cases) {
      if (c.Fault.Kind == TMeterFaultKind::Refuse && !op.Write) continue;  // reads are not refused
      SCOPED_TRACE(std::string(c.Name) + " on 0x" + IntToHex(op.Cmd, 2));
      Restart();
      // The pause before the next try outlasts a late answer, which must
      // then not be taken for the next try's.
      if (c.Fault.Delay.count())
        Form->SleepHook = [this](DWORD) { Meter->Peer().Settle(std::chrono::milliseconds(300)); };
      // Without a count the fault hits only the first request, so the second try gets a good
      // answer.
      Meter->AddFault(c.Fault.For(op.Cmd));
      EXPECT_TRUE(Form->DoOperation(op.Code));
      // Exactly two requests: the faulty one and the successful retry.
      EXPECT_EQ(CountOf(op.Cmd), 2);
      TStrings* lines = Form->Monitor->Items();
      ASSERT_EQ(lines->Count(), op.Write ? 2 : 3);  // a read also reports its own success
      EXPECT_EQ(lines->Get(0), MonitorLine("70000", op.Cmd, c.ExchangeText));
      EXPECT_EQ(Status(), op.Status);
      ExpectIdle();
    }
  }
}

// ---- Login

TEST_F(OpsConnect, PasswordThatIsNoNumberStopsTheLoginBeforeConnecting) {
  // Letters, an empty field and an inner space all count as not a number.
  for (const char* text : {"12a", "", "6 28"}) {
    SCOPED_TRACE(text);
    Restart();
    Form->Password->SetText(text);
    // DoOperation still returns true; the abandoned login shows only as the message box.
    EXPECT_TRUE(Form->DoOperation(2));
    ASSERT_EQ(TestRecordedMessageBoxes().size(), 1u);
    EXPECT_EQ(TestRecordedMessageBoxes()[0].Text, "Введите число; Повторите ввод !  ");
    EXPECT_TRUE(Meter->Requests().empty());
    EXPECT_EQ(Form->Monitor->Items()->Count(), 0);
    ExpectPortClosed();
  }
}

TEST_F(OpsConnect, RefusedPasswordFailsTheLogin) {
  // The meter's password differs from the one typed, so the password command is refused.
  Meter->Update([](TMeterState& s) { s.Password = 1; });
  Form->Password->SetText("628");
  Form->DoOperation(2);
  EXPECT_EQ(Status(), "Не удалось установит связь по паролю");
  // The refusal closes the port, so the later tries send nothing.
  EXPECT_EQ(CountOf(0x20), 1);
  // The refusal is reported on the second monitor line, with kPasswordText.
  EXPECT_EQ(Form->Monitor->Items()->Get(1), MonitorLine("70000", 0x20, kPasswordText));
  ExpectIdle();
}

TEST_F(OpsConnect, LocalConnectionAddressesTheFollowingOperations) {
  // The meter's address differs from both 5 and 70000, so Zav_n must take the meter's own value.
  Meter->Update([](TMeterState& s) { s.Address = 0x123456; });
  Form->Zav_n->SetValue(5);
  Form->DoOperation(1);
  EXPECT_EQ(Form->Zav_n->GetValue(), 0x123456);
  // Cleared so that LastRequest is the reset's request.
  Meter->ClearRequests();
  Form->DoOperation(19);
  EXPECT_EQ(Status(), "  Счетчик ушел в перезагрузу!");
  // 0x56 at byte 0 and 0x12 at byte 2 show that the new address goes out low byte first over the
  // first three bytes.
  EXPECT_EQ(LastRequest()[0], 0x56);
  EXPECT_EQ(LastRequest()[2], 0x12);
}

// ---- New password input

TEST_F(OpsConnect, NewPasswordInputErrorsEndBeforeThePort) {
  struct Case {
    const char* First;
    const char* Second;
    const char* Box;
  } cases[] = {
      {"12a", "12", "Введите число; Повторите ввод !  "},
      {"12", "12a", "Введите число; Повторите ввод !  "},
      {"12", "13", "Пароль введен неверно ! Повторите ввод !"},
  };
  // The {"12a", "12"} case is both a non-number and a mismatch, yet expects the number text. So
  // the numeric check comes before the equality check.
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.First) + "/" + c.Second);
    Restart();
    Form->New_Password->SetText(c.First);
    Form->New_Password2->SetText(c.Second);
    Form->DoOperation(20);
    ASSERT_EQ(TestRecordedMessageBoxes().size(), 1u);
    EXPECT_EQ(TestRecordedMessageBoxes()[0].Text, c.Box);
    EXPECT_TRUE(Meter->Requests().empty());
    ExpectPortClosed();
  }
}

// ---- Round trips through the operations

TEST_F(OpsConnect, ClockWrittenIsReadBack) {
  // 23:59:07 on 28 February 2027 exercises the upper ends of hour and minute and a month-end day.
  Form->DateTimePicker1->SetTime(EncodeTime(23, 59, 7, 0));
  Form->MonthCalendar1->SetDate(EncodeDate(2027, 2, 28));
  Form->CheckBox1->SetChecked(false);
  Form->DoOperation(4);
  ASSERT_EQ(Status(), " Дата/Время записаны");

  // Every clock control is overwritten and the weekday label is shown, so the read must replace
  // each of them.
  Form->DateTimePicker1->SetTime(EncodeTime(1, 1, 1, 0));
  Form->MonthCalendar1->SetDate(EncodeDate(2020, 1, 1));
  Form->CheckBox1->SetChecked(true);
  Form->wday_a_lable->SetVisible(true);
  Form->DoOperation(3);
  ASSERT_EQ(Status(), "  Дата/Время прочитаны");
  EXPECT_DOUBLE_EQ(Form->DateTimePicker1->GetDateTime(), EncodeTime(23, 59, 7, 0));
  EXPECT_DOUBLE_EQ(Form->MonthCalendar1->GetDate(), EncodeDate(2027, 2, 28));
  EXPECT_FALSE(Form->CheckBox1->GetChecked());
  EXPECT_FALSE(Form->wday_a_lable->GetVisible());  // the weekday went out with the date
}

TEST_F(OpsConnect, ComputerClockIsWrittenWhileItIsFollowed) {
  Form->Real_time_CheckBox->SetChecked(true);
  // Timer1Timer is called directly to run one tick while Real_time_CheckBox is on.
  Form->Timer1Timer(nullptr);
  const TDateTime before = Now();
  Form->DoOperation(4);
  ASSERT_EQ(Status(), " Дата/Время записаны");
  const TMeterClock c = Meter->GetState().Clock;
  const TDateTime written = EncodeDate(c.Year, c.Month, c.Day) + EncodeTime(c.Hour, c.Minute, c.Second, 0);
  // The tolerance is three seconds, written as 3/86400 because TDateTime counts in days.
  EXPECT_NEAR(written, before, 3.0 / 86400);
  // Unlike the clock read, the write leaves following of the computer clock on.
  EXPECT_TRUE(Form->Real_time_CheckBox->GetChecked());
}

TEST_F(OpsConnect, PlaceWrittenIsReadBack) {
  Form->Place_e->SetText("Щит учёта 12");
  Form->DoOperation(17);
  // Emptied so that only the read can bring the text back.
  Form->Place_e->SetText("");
  Form->DoOperation(16);
  EXPECT_EQ(Form->Place_e->GetText(), "Щит учёта 12");
  // The read also updates the place label, not just the edit.
  EXPECT_EQ(Form->Label_place->GetCaption(), "Щит учёта 12");
}

TEST_F(OpsConnect, ChangedPasswordLogsInAndTheOldOneNoLonger) {
  Meter->Update([](TMeterState& s) { s.Password = 628; });
  Form->New_Password->SetText("97531");
  Form->New_Password2->SetText("97531");
  Form->DoOperation(20);
  ASSERT_EQ(Status(), "  Смена пароля произошло успешно");

  // The new password logs in and the old one is then refused.
  Form->Password->SetText("97531");
  Form->DoOperation(2);
  EXPECT_EQ(Status(), "     Установлена связь по заводскому номеру и паролю");
  Form->Password->SetText("628");
  Form->DoOperation(2);
  EXPECT_EQ(Status(), "Не удалось установит связь по паролю");
}

// ---- Display screens

TEST_F(OpsConnect, ScreensReadIntoTheBoxes) {
  Meter->Update([](TMeterState& s) {
    // Screens 0, 3, 6, 9 and 12 hold 0x77 and must read back unchecked. Every other screen must
    // read back checked.
    for (int n = 0; n < 13; ++n) s.Screens[n] = n % 3 == 0 ? 0x77 : 0x00;
    s.Screens[1] = 0x01;  // any byte but 0x77 is a shown screen
  });
  // All boxes start checked, so an unchecked box afterwards can only come from the read.
  for (TCheckBox* box : Form->Scr) box->SetChecked(true);
  Form->Button21->Click();
  // One request per screen, thirteen in all, with the screen number at byte 4 of each request.
  ASSERT_EQ(CountOf(0x36), 13);
  for (int n = 0; n < 13; ++n) {
    EXPECT_EQ(Meter->Requests()[n].Request[4], n);
    EXPECT_EQ(Form->Scr[n]->GetChecked(), n % 3 != 0) << n;
  }
  ExpectIdle();
}

TEST_F(OpsConnect, ScreensReadBadlyShowAsOn) {
  // The boxes are cleared first; a screen whose read fails shows as on (so
  // a later write does not hide it), and the screens read well still change.
  Meter->Update([](TMeterState& s) {
    s.Screens.fill(0x77);
    s.Screens[5] = 0x00;
  });
  // The first request (screen 0) gets silence and the second (screen 1) a bad CRC, each for one
  // request. Screens 0 and 1 therefore fail.
  Meter->AddFault(TMeterFault::Silence().For(0x36));
  Meter->AddFault(TMeterFault::BadCrc().For(0x36));
  for (TCheckBox* box : Form->Scr) box->SetChecked(true);
  Form->Button21->Click();
  // Screens 0 and 1 failed and show as on. Screen 5 holds 0x00 and shows as on. The rest hold 0x77
  // and show as off.
  for (int n = 0; n < 13; ++n) EXPECT_EQ(Form->Scr[n]->GetChecked(), n < 2 || n == 5) << n;
  // Thirteen requests in all, so a failed screen is not retried.
  EXPECT_EQ(CountOf(0x36), 13);
  ExpectIdle();

  // A silent meter leaves all thirteen checked.
  Restart();
  Meter->AddFault(TMeterFault::Silence().For(0x36), 13);
  // Boxes start unchecked, so every check afterwards comes from a failed read.
  for (TCheckBox* box : Form->Scr) box->SetChecked(false);
  Form->Button21->Click();
  for (int n = 0; n < 13; ++n) EXPECT_TRUE(Form->Scr[n]->GetChecked()) << n;
  ExpectIdle();
}

TEST_F(OpsConnect, ScreensWrittenAreReadBack) {
  // Even screens checked, odd screens unchecked.
  for (int n = 0; n < 13; ++n) Form->Scr[n]->SetChecked(n % 2 == 0);
  Form->Scr[11]->SetState(cbGrayed);  // grayed counts as off
  Form->Button22->Click();
  ASSERT_EQ(CountOf(0x37), 13);
  const auto screens = Meter->GetState().Screens;
  // A checked box is written as 0x00 and an unchecked or grayed one as 0x77, the bytes the read
  // maps back.
  for (int n = 0; n < 13; ++n) EXPECT_EQ(screens[n], n % 2 == 0 && n != 11 ? 0x00 : 0x77) << n;
  ExpectIdle();

  // The boxes are cleared before the read so the round trip is actually visible.
  Form->Scr_clear();
  Form->Button21->Click();
  for (int n = 0; n < 13; ++n) EXPECT_EQ(Form->Scr[n]->GetChecked(), n % 2 == 0 && n != 11) << n;
}

TEST_F(OpsConnect, ScreenButtonsAreRefusedWhileAnOperationRuns) {
  bool sent = true;
  // The hook runs while operation 3 is in progress, so the click lands during a running operation.
  Form->OperationHook = [&](unsigned) {
    Form->Button22->Click();
    // sent starts true, so the test also fails if the hook never runs.
    sent = !Meter->Requests().empty();
  };
  TestResetBeeps();
  Form->DoOperation(3);
  EXPECT_FALSE(sent);
  // The refused click produces the single beep counted since the reset.
  EXPECT_EQ(TestBeepCount(), 1);
}

// A clock write try repeats both writes when either failed; a flag read
// that never answers leaves the read failed after the clock came in.
TEST_F(OpsConnect, ClockTriesCoverBothExchanges) {
  // One silent 0x0F answer fails the first try, so the whole pair 0x11, 0x0F is sent again.
  Meter->AddFault(TMeterFault::Silence().For(0x0F), 1);
  ASSERT_TRUE(Form->DoOperation(4));
  EXPECT_EQ(Commands(), (std::vector<int>{0x11, 0x0F, 0x11, 0x0F}));
  EXPECT_EQ(Status(), " Дата/Время записаны");

  Restart();
  // 0x10 is answered once and not repeated, and only 0x0E is retried, three times.
  Meter->AddFault(TMeterFault::Silence().For(0x0E), 3);
  ASSERT_TRUE(Form->DoOperation(3));
  EXPECT_EQ(Commands(), (std::vector<int>{0x10, 0x0E, 0x0E, 0x0E}));
  EXPECT_EQ(Status(), "  Дата/Время не прочитаны");
  ExpectIdle();
}

// What an operation prepares before it connects is done even when the port
// then turns out to be busy; what comes after the connect is not.
TEST_F(OpsConnect, PreparationsBeforeTheConnectHappenOnABusyPort) {
  // A second port object opens the same device index first, so the form's connect finds the port
  // busy.
  TsrComm other(nullptr);
  other.SetDeviceIndex(Form->ComboBox1->GetItemIndex());
  other.SetActive(true);
  // These values are each reset by one of the operations before it connects. The list entry is
  // only cleared after a connect.
  Form->CheckBox21->SetChecked(true);
  Form->CheckBox13->SetChecked(true);
  Form->PowerLimit = 5;
  Form->EnergyLimit[2] = 7;
  Form->B_U->SetText("230,00");
  Form->cutStringGridPA->SetCells(2, 3, "old");
  Form->ListBox1->Items()->Add("kept");

  // Each of codes 21, 34, 26 and 7 reports the busy port in its own box (four in all) and still
  // returns true.
  for (unsigned code : {21u, 34u, 26u, 7u}) ASSERT_TRUE(Form->DoOperation(code)) << code;

  EXPECT_FALSE(Form->CheckBox21->GetChecked());
  EXPECT_FALSE(Form->CheckBox13->GetChecked());
  EXPECT_EQ(Form->PowerLimit, 0);
  EXPECT_EQ(Form->EnergyLimit[2], 0);
  EXPECT_EQ(Form->B_U->GetText(), "");
  EXPECT_EQ(Form->cutStringGridPA->GetCells(2, 3), "");
  // Clearing the grid keeps its heading row.
  EXPECT_EQ(Form->cutStringGridPA->GetCells(2, 0), "Дата");
  EXPECT_EQ(Form->ListBox1->Items()->Count(), 1) << "the list is emptied only after the connect";
  EXPECT_EQ(Form->Monitor->Items()->Count(), 0);
  EXPECT_EQ(TestRecordedMessageBoxes().size(), 4u);
  other.SetActive(false);
  EXPECT_TRUE(Meter->Requests().empty());
  ExpectIdle();
}

}  // namespace
