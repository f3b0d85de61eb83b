// The window as built: start-up values, layout, menus and shortcuts.
#include "app/About.h"
#include "platform/rtl/sysutils.h"
#include "platform/windows/winhostframe.h"
#include "test_mainwin_fixture.h"
#include "tests/support/pty_peer.h"

namespace {

TEST(MainWindowPorts, PortListShowsRegisteredPty) {
  TestResetKernel();
  TPtyPeer peer;
  auto* form = new TMainForm(Application);
  form->FinishLoading();
  EXPECT_GE(form->ComboBox1->Items()->IndexOf(peer.PortName()), 0);
  EXPECT_EQ(form->ComboBox1->GetItemIndex(), 0);
  delete form;
}

// The baud list has exactly three entries; only the first and last are checked, and item 0 being
// selected means the form starts at 2400.
TEST_F(MainWindowTest, FormCreateFillsCombosAndPickers) {
  TStrings* baud = Form->ComboBox2->Items();
  ASSERT_EQ(baud->Count(), 3);
  EXPECT_EQ(baud->Get(0), "2400");
  EXPECT_EQ(baud->Get(2), "9600");
  EXPECT_EQ(Form->ComboBox2->GetItemIndex(), 0);
  // Both period lists hold 1, 2, 5, 10, 15, 30 and 60, with "\r\n" after every entry including the
  // last; index -1 means no period is chosen at start.
  for (TComboBox* c : {Form->ComboBox_period_srez, Form->ComboBox_period_srezR}) {
    EXPECT_EQ(c->Items()->GetText(), "1\r\n2\r\n5\r\n10\r\n15\r\n30\r\n60\r\n");
    EXPECT_EQ(c->GetItemIndex(), -1);
  }
  // The cast drops the time of day, so today is midnight: a Date() of 45000.7 becomes 45000, the
  // start pickers expect 44930 and pickers 2 and 4 expect 45001.
  const double today = static_cast<int>(Date());
  EXPECT_DOUBLE_EQ(Form->Date_sr0->GetDate(), today - 70);
  EXPECT_DOUBLE_EQ(Form->Date_sr0R->GetDate(), today - 70);
  EXPECT_DOUBLE_EQ(Form->Date_sr1->GetDate(), today);
  EXPECT_DOUBLE_EQ(Form->Date_sr1R->GetDate(), today);
  EXPECT_DOUBLE_EQ(Form->ZytDateTimePicker1->GetDateTimeEx(), today);
  EXPECT_DOUBLE_EQ(Form->ZytDateTimePicker3->GetDateTimeEx(), today);
  EXPECT_DOUBLE_EQ(Form->ZytDateTimePicker2->GetDateTimeEx(), today + 1);
  EXPECT_DOUBLE_EQ(Form->ZytDateTimePicker4->GetDateTimeEx(), today + 1);
}

// The time-out spin starts at its minimum of 100 and runs to 10000 in steps of 50.
TEST_F(MainWindowTest, LayoutDefaults) {
  EXPECT_EQ(Form->GetClientWidth(), 1129);
  EXPECT_EQ(Form->GetClientHeight(), 632);
  EXPECT_EQ(Form->TimeOut->GetValue(), 100);
  EXPECT_EQ(Form->TimeOut->GetMinValue(), 100);
  EXPECT_EQ(Form->TimeOut->GetMaxValue(), 10000);
  EXPECT_EQ(Form->TimeOut->GetIncrement(), 50);
  EXPECT_EQ(Form->Zav_n->GetMaxValue(), 99999999);
  EXPECT_EQ(Form->Password->GetText(), "628");
  EXPECT_FALSE(Form->ListBox1->GetEnabled());

  // The three status panels are 500, 250 and 50 pixels wide.
  TStatusPanels* panels = Form->StatusBar1->GetPanels();
  ASSERT_EQ(panels->Count(), 3);
  EXPECT_EQ(panels->Items(0)->GetWidth(), 500);
  EXPECT_EQ(panels->Items(1)->GetWidth(), 250);
  EXPECT_EQ(panels->Items(2)->GetWidth(), 50);
  EXPECT_TRUE(Form->StatusBar1->GetAutoHint());

  EXPECT_EQ(Form->ToolButton2->GetHint(), "Связь по заводскому номеру и паролю");
  EXPECT_EQ(Form->ToolButton15->GetHint(), "Чтение Журнала Событий");
  EXPECT_EQ(Form->ImageList2->Count(), 15);

  // Captions are compared in page order, and the index is streamed so a failure names the page.
  const char* pages[] = {"Общие", "Дата/Время и прочие настройки", "Тарифное расписание", "Ограничения",
                         "Журнал событий", "Срезы энергии", "Энергия", "ККС/Монитор сети"};
  ASSERT_EQ(Form->PageControl1->GetPageCount(), 8);
  for (int i = 0; i < 8; ++i) EXPECT_EQ(Form->PageControl1->GetPage(i)->GetCaption(), pages[i]) << i;
  EXPECT_EQ(Form->PageControl1->GetActivePageIndex(), 0);
  EXPECT_FALSE(Form->srComm1->GetActive());
}

// The controls of Parent that do not lie whole inside their parent's
// client area, through every container below it (a compound control's
// parts are its own); a page control shows each of its pages in turn.
void CollectCut(TWinControl* Parent, std::vector<std::string>& Cut) {
  // A page control's children are its pages, so instead of being measured against the page control
  // they are each made active in turn and searched; index 0 is restored afterwards so the form is
  // left on its first page.
  if (auto* pages = dynamic_cast<TPageControl*>(Parent)) {
    for (int p = 0; p < pages->GetPageCount(); ++p) {
      pages->SetActivePageIndex(p);
      CollectCut(pages->GetPage(p), Cut);
    }
    pages->SetActivePageIndex(0);
    return;
  }
  // Child bounds and the client rectangle share the parent's client coordinates. A control whose
  // right edge is 1130 inside a client right of 1129 is reported as "Name 1130,<bottom> in Parent
  // 1129,<bottom>".
  const TRect inside = Parent->GetClientRect();
  for (int i = 0; i < Parent->ControlCount(); ++i) {
    TControl* c = Parent->Controls(i);
    // The continue also skips the descent below, so the children of a hidden control are never
    // checked.
    if (!c->GetVisible()) continue;
    const TRect b = c->GetBoundsRect();
    if (b.left < inside.left || b.top < inside.top || b.right > inside.right || b.bottom > inside.bottom)
      Cut.push_back(std::string(c->GetName()) + " " + std::to_string(b.right) + "," + std::to_string(b.bottom) +
                    " in " + std::string(Parent->GetName()) + " " + std::to_string(inside.right) + "," +
                    std::to_string(inside.bottom));
    // Only controls that accept child controls are searched, so the parts of a compound control
    // are not reported as cut.
    if (auto* w = dynamic_cast<TWinControl*>(c); w && (w->GetControlStyle() & csAcceptsControls))
      CollectCut(w, Cut);
  }
}

// The pages were laid out for one client area: whatever frame the desktop
// puts round the window (none, or the widths the usual window managers
// report), the client area stays that size, every control of every page
// shows whole above the status bar, and the window fits a 1280 x 1024
// screen.
TEST_F(MainWindowTest, EveryPageShowsWholeWhateverTheFrame) {
  // The window is shown and the queue drained so that the handle exists and the layout has settled
  // before the client size is recorded.
  Form->Show();
  PumpUntilIdle();
  const HWND h = Form->GetHandle();
  // The client size is taken before any frame is set; every frame must leave it unchanged.
  const int width = Form->GetClientWidth(), height = Form->GetClientHeight();
  struct {
    const char* Name;
    RECT Frame;  // left, top, right, bottom
  } frames[] = {{"none", {0, 0, 0, 0}},
                {"openbox", {1, 20, 1, 5}},
                {"metacity", {0, 37, 0, 0}},
                {"xfwm4", {5, 29, 5, 5}},
                {"wide borders", {10, 37, 10, 10}}};
  // Frames are applied one after another without going back to none, so each case starts from the
  // layout the previous one left.
  for (const auto& f : frames) {
    SCOPED_TRACE(f.Name);
    SetHostFrameExtents(h, f.Frame);
    PumpUntilIdle();
    EXPECT_EQ(width, Form->GetClientWidth());
    EXPECT_EQ(height, Form->GetClientHeight());
    RECT outer;
    GetWindowRect(h, &outer);
    // GetWindowRect gives screen coordinates, so this bounds the window's position as well as its
    // size.
    EXPECT_LE(outer.right, 1280);
    EXPECT_LE(outer.bottom, 1024);
    // The status bar must end exactly at the client bottom, and the page control must end at or
    // above the status bar's top.
    EXPECT_EQ(Form->GetClientHeight(), Form->StatusBar1->GetTop() + Form->StatusBar1->GetHeight());
    EXPECT_LE(Form->PageControl1->GetTop() + Form->PageControl1->GetHeight(), Form->StatusBar1->GetTop());
    std::vector<std::string> cut;
    CollectCut(Form->PageControl1, cut);
    EXPECT_EQ(std::vector<std::string>{}, cut);
  }
}

// The exchange bar is 18 pixels high under the connection settings: its
// lime blocks fill the 14 rows inside the frame, none of it covered.
// The variable-profile pickers: 169 x 23, hours and minutes; their time
// part sits 34 pixels in from the right edge, one pixel down and two less
// high than the picker, as wide as its text and buttons.
TEST_F(MainWindowTest, ProfilePickersPlaceTheirTimePart) {
  for (TZytDateTimePicker* p :
       {Form->ZytDateTimePicker1, Form->ZytDateTimePicker2, Form->ZytDateTimePicker3, Form->ZytDateTimePicker4}) {
    SCOPED_TRACE(p->GetName());
    EXPECT_EQ(169, p->GetWidth());
    EXPECT_EQ(23, p->GetHeight());
    EXPECT_EQ(dkDateTime, p->GetKind());
    EXPECT_EQ("HH:mm", p->GetTimeFormat());
    // 10:30 on a fixed day gives the time part a known text to display and measure.
    p->SetDateTimeEx(EncodeDate(2026, 3, 14) + EncodeTime(10, 30, 0, 0));
    p->SetTimeFormat("HH:mm");
    TCustomDateTimePicker* tp = p->GetTimePicker();
    ASSERT_NE(nullptr, tp);
    EXPECT_EQ("10:30", tp->GetDisplayText());
    int w = 0, h = 0;
    MeasureTextSize(tp, "10:30", p->GetFont(), w, h);
    const TRect r = tp->GetBoundsRect();
    // The right edge is 169 - 34 = 135, and the top and bottom are 1 and 22 for a picker 23 high.
    // If "10:30" measures w = 33, the left edge is 135 - 64 = 71, which is the text width plus 31
    // for the buttons.
    EXPECT_EQ(TRect(169 - 34 - (w + 31), 1, 135, 22), r);
  }
}

// Every other control of Panel2 must end at or above the bar's top, so the bar is the lowest
// control there and nothing overlaps it.
TEST_F(MainWindowTest, ProgressBarHasItsFullHeightBelowTheSettings) {
  TZytProgressBar* Bar = Form->ProgressBar1;
  EXPECT_EQ(Bar->GetHeight(), 18);
  for (int I = 0; I < Form->Panel2->ControlCount(); ++I) {
    TControl* Ctl = Form->Panel2->Controls(I);
    if (Ctl == Bar) continue;
    EXPECT_LE(Ctl->GetTop() + Ctl->GetHeight(), Bar->GetTop()) << Ctl->GetName();
  }
  Form->Show();
  PumpUntilIdle();
  TBitmap Shot;
  SnapshotControl(Form->Panel2, &Shot);
  // Down the middle of the first block (x 2..8): lime fading to white.
  int Lime = 0;
  for (int Y = Bar->GetTop(); Y < Bar->GetTop() + Bar->GetHeight(); ++Y) {
    const COLORREF P = ColorToRGB(Shot.GetCanvas()->GetPixels(Bar->GetLeft() + 5, Y));
    Lime += GetGValue(P) > 200 && GetRValue(P) < 240 && GetBValue(P) < 240;
  }
  EXPECT_GE(Lime, 12);
}

TEST_F(MainWindowTest, ClockFollowsComputerOnlyWhileChecked) {
  // 45000.5 is day 45000 at a time of 0.5. The picker starts at 0.25, so a tick that copies the
  // clock is visible.
  SetNowOverride([] { return 45000.5; });  // noon
  Form->DateTimePicker1->SetTime(0.25);
  Form->Timer1Timer(nullptr);
  // With the box unchecked, the tick leaves the picker alone.
  EXPECT_DOUBLE_EQ(Form->DateTimePicker1->GetTime(), 0.25);
  Form->Real_time_CheckBox->SetChecked(true);
  Form->Timer1Timer(nullptr);
  // Once the box is checked, the picker takes the time fraction and the calendar takes the whole
  // day.
  EXPECT_DOUBLE_EQ(Form->DateTimePicker1->GetTime(), 0.5);
  EXPECT_DOUBLE_EQ(Form->MonthCalendar1->GetDate(), 45000);
  EXPECT_TRUE(Form->Timer1->GetEnabled());
  // The checks above are all EXPECT, so this reset always runs and later tests see the real clock
  // again.
  SetNowOverride(nullptr);
}

// Menu items reach the starters: the worker thread carries the code to the
// dispatcher, which runs on the main thread.
TEST_F(MainWindowTest, MenuItemsStartTheirOperations) {
  std::vector<unsigned> codes;
  Form->OperationHook = [&](unsigned c) { codes.push_back(c); };
  struct Case {
    TMenuItem* Item;
    unsigned Code;
  } cases[] = {{Form->N2, 1},   {Form->N7, 4},   {Form->N121, 5},    {Form->N302, 8}, {Form->N14, 27},
               {Form->N20, 11}, {Form->N23, 13}, {Form->N32, 23},    {Form->C1, 30},  {Form->N46, 35}};
  for (const Case& c : cases) {
    codes.clear();
    c.Item->Click();
    // The code arrives only after the worker thread hands it to the main thread, so the loop pumps
    // until it does. ASSERT stops at the first item that starts nothing.
    ASSERT_TRUE(PumpUntil([&] { return !codes.empty(); })) << c.Item->GetName();
    // Exactly one code is expected per click; a second start or a wrong code fails the test.
    EXPECT_EQ(codes, std::vector<unsigned>{c.Code}) << c.Item->GetName();
  }
}

TEST_F(MainWindowTest, EnergyItemsSetTwelveMonthBoxFirst) {
  bool checkedAtStart = false;
  // The hook records the box's state at the moment the operation is dispatched, which shows
  // whether each item set the box before starting.
  Form->OperationHook = [&](unsigned) { checkedAtStart = Form->CheckBox_12_month->GetChecked(); };
  Form->N121->Click();
  ASSERT_TRUE(PumpUntil([&] { return checkedAtStart; }));
  Form->N10->Click();
  // N10 must clear the box that N121 set, before its own operation runs.
  ASSERT_TRUE(PumpUntil([&] { return !checkedAtStart; }));
  EXPECT_FALSE(Form->CheckBox_12_month->GetChecked());
}

TEST_F(MainWindowTest, FileShortcutsRunDialogsWithoutEffect) {
  Form->Show();
  Form->SetFocus();
  // Two scripted answers are given, but Ctrl+N must open no dialog; only the open and save
  // shortcuts use the answers.
  TestScriptFileDialogs({{}, {}});
  TestKeyPress('N', tsCtrl);
  EXPECT_TRUE(TestRecordedFileDialogs().empty());
  TestKeyPress('O', tsCtrl);
  TestKeyPress('S', tsCtrl);
  PumpUntilIdle();
  ASSERT_EQ(TestRecordedFileDialogs().size(), 2u);
  EXPECT_FALSE(TestRecordedFileDialogs()[0].Save);
  EXPECT_TRUE(TestRecordedFileDialogs()[1].Save);
  // The first recorded dialog is the open one from Ctrl+O; its filter lists all files.
  EXPECT_EQ(TestRecordedFileDialogs()[0].Filter, "All Files (*.*)|*.*");
  // Save As has no shortcut; run, it shows the same save dialog.
  TestScriptFileDialogs({{}});
  // Execute returns true, and the third recorded dialog must again be a save dialog.
  EXPECT_TRUE(Form->FileSaveAs1->Execute());
  ASSERT_EQ(TestRecordedFileDialogs().size(), 3u);
  EXPECT_TRUE(TestRecordedFileDialogs()[2].Save);
}

}  // namespace

namespace {

TEST(AboutBox, FixedDialogClosingWithOk) {
  TestResetKernel();
  auto* box = new TAboutBox(Application);
  box->FinishLoading();
  EXPECT_EQ(box->GetCaption(), "About");
  EXPECT_EQ(box->GetClientWidth(), 298);
  EXPECT_EQ(box->GetClientHeight(), 218);
  EXPECT_EQ(box->ProductName->GetCaption(), "Zuzared ЮНТ1 - ЮНТ3 (ЖКИ)");
  EXPECT_EQ(box->Version->GetCaption(), "Версия: v. 1.0.0");
  // OK is the default button, and its modal result is mrOk.
  EXPECT_EQ(box->OKButton->GetModalResult(), mrOk);
  EXPECT_TRUE(box->OKButton->GetDefault());
  delete box;
}

TEST_F(MainWindowTest, HelpItemRunsAboutAction) {
  // The Help item runs through the HelpAbout1 action rather than a handler of its own.
  EXPECT_EQ(Form->HelpAboutItem->GetAction(), Form->HelpAbout1);
  EXPECT_EQ(Form->HelpAboutItem->GetCaption(), "&О программе...");
}

// Every toolbar button, menu item and page button starts its own operation;
// the items under "Прочие настройки" start none.
TEST_F(MainWindowTest, EveryStarterCarriesItsCode) {
  std::vector<unsigned> codes;
  Form->OperationHook = [&](unsigned c) { codes.push_back(c); };
  struct Case {
    const char* Name;
    // Several starters share one code, such as Button30 and Button7, which both start 24.
    int Code;  // -1: nothing starts
  } cases[] = {
      {"ToolButton1", 1},   {"ToolButton2", 2},   {"ToolButton4", 3},   {"ToolButton5", 4},   {"ToolButton7", 5},
      {"ToolButton8", 6},   {"ToolButton9", 7},   {"ToolButton10", 8},  {"ToolButton20", 26}, {"ToolButton21", 27},
      {"ToolButton12", 10}, {"ToolButton13", 11}, {"ToolButton15", 22}, {"ToolButton17", 21}, {"ToolButton18", 23},
      {"N4", 2},            {"N6", 3},            {"N10", 5},           {"N11", 6},           {"N122", 6},
      {"N301", 7},          {"N13", 26},          {"N19", 10},          {"N21", 14},          {"N22", 15},
      {"N18", 12},          {"N29", 22},          {"N31", 21},          {"N43", 28},          {"N44", 29},
      {"N45", 32},          {"B1", 31},           {"Xbfnm1", 33},       {"B2", 34},           {"Button30", 24},
      {"Button7", 24},      {"Button31", 25},     {"Button8", 25},      {"Button4", 16},      {"Button5", 17},
      {"Button102", 18},    {"Button101", 19},    {"ChangePass", 20},   {"Button19", 12},     {"Button20", 13},
      {"SpeedButton1", 14}, {"SpeedButton2", 15}, {"Button14", 28},     {"Button15", 29},     {"Button16", 32},
      {"Button17", 31},     {"Button18", 30},     {"Button_A", 33},     {"Button_B", 34},     {"Button_C", 35},
      {"BitBtn3", 21},      {"BitBtn2", 23},      {"N36", -1},          {"N37", -1},          {"N38", -1},
      {"N34", -1},          {"N35", -1},          {"N39", -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    codes.clear();
    // Starters are found by name. Anything that is not a menu item is treated as a control and
    // clicked as one.
    TComponent* starter = Form->FindComponent(c.Name);
    ASSERT_NE(starter, nullptr);
    if (auto* item = dynamic_cast<TMenuItem*>(starter))
      item->Click();
    else
      static_cast<TControl*>(starter)->Click();
    // For a starter that has a code, the loop first waits for its dispatch.
    if (c.Code >= 0) {
      ASSERT_TRUE(PumpUntil([&] { return !codes.empty(); }));
    }
    // Long enough for a second start to show.
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(c.Code < 0 ? 200 : 20);
    // The extra wait is 20 ms after a dispatch, or 200 ms for starters expected to start nothing,
    // so a late or second start is caught.
    PumpUntil([&] { return std::chrono::steady_clock::now() > end; });
    // A starter marked -1 must leave the list empty; any other must leave exactly its own code.
    if (c.Code < 0)
      EXPECT_TRUE(codes.empty());
    else
      EXPECT_EQ(codes, std::vector<unsigned>{static_cast<unsigned>(c.Code)});
  }
}

}  // namespace
