// The tariff schedule as the user sees it: the hour grid's headings and
// shades, the day-kind combo, the window's display methods between the
// grids and the shared tables, and the ".tar" commands of both frames
// driven through scripted dialogs.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <iterator>
#include <string>
#include <vector>

#include "app/UFrame1.h"
#include "app/sdimain.h"
#include "grid/grideditors.h"
#include "platform/graphics/gdi.h"
#include "platform/rtl/sysutils.h"
#include "platform/windows/winkernel_testing.h"
#include "platform/windows/winuser.h"
#include "tests/app/tariff_frame_fixture.h"
#include "tests/app/test_mainwin_fixture.h"
#include "tests/support/file_bytes.h"

namespace fs = std::filesystem;

namespace {

// Month headings in grid order, compared with row 0 of each month's first column.
const char* const kMonthNames[12] = {"Январь", "Февраль", "Март",     "Апрель",  "Май",    "Июнь",
                                     "Июль",   "Август",  "Сентябрь", "Октябрь", "Ноябрь", "Декабрь"};

// Year of the system date, in which the special-day grid shows its dates.
int CurrentYear() {
  Word y, m, d;
  DecodeDate(Date(), y, m, d);
  return y;
}
// How the special-day grid shows day.month of the current year.
AnsiString ShownDate(int Day, int Month) { return DateToStr(EncodeDate(CurrentYear(), Month, Day)); }

// ---- the frame on its own ------------------------------------------------------------------------

using ScheduleFrame = TariffFrameHost;

// Every month's columns and every hour's row, and the special-day grid's
// fixed parts, all the way through.
TEST_F(ScheduleFrame, EveryMonthAndHourCarriesItsHeadingsAndShade) {
  EXPECT_EQ(F->GroupBox1->GetAlign(), alLeft);
  // ZytSG1 is the special-day grid: one fixed row, one fixed column, and rows numbered from 1.
  VIduZozezuVodu* d = F->ZytSG1;
  EXPECT_EQ(d->GetFixedRows(), 1);
  EXPECT_EQ(d->GetFixedCols(), 1);
  EXPECT_EQ(d->GetColWidths(0), 22);
  EXPECT_EQ(d->GetColWidths(2), 63);
  EXPECT_TRUE(d->GetOptions() & goRangeSelect);
  for (int r = 1; r <= 24; ++r) EXPECT_EQ(d->GetCells(0, r), IntToStr(r)) << r;

  VIduZozezuVodu* g = F->ZytSG2;
  for (int c = 1; c <= 36; ++c) EXPECT_EQ(g->GetColWidths(c), 22) << c;
  for (int r = 0; r <= 25; ++r) EXPECT_EQ(g->GetRowHeights(r), 22) << r;
  const char* const days[3] = {"Р", "Сб", "Вс"};
  for (int m = 1; m <= 12; ++m) {
    // Month m spans columns 3m-2..3m, so month 1 is 1..3 and month 12 is 34..36. Column t within
    // the three is working day, Saturday or Sunday.
    const int first = 3 * m - 2;
    EXPECT_EQ(g->GetCells(first, 0), kMonthNames[m - 1]) << m;
    // Three columns merged, the month's own.
    EXPECT_EQ(g->BaseCell(first + 2, 0).x, first) << m;
    // Only the first of the three columns is a base cell. The third reports the first as its base,
    // so one heading covers the month.
    EXPECT_TRUE(g->IsMergedNonBaseCell(first + 2, 0)) << m;
    EXPECT_FALSE(g->IsMergedNonBaseCell(first, 0)) << m;
    for (int t = 0; t < 3; ++t) {
      EXPECT_EQ(g->GetCells(first + t, 1), days[t]) << m << "," << t;
      // Even months use the second shade and odd months none, across all 72 hour cells of the
      // month.
      for (int h = 0; h < 24; ++h)
        ASSERT_EQ(g->GetColorsTo(first + t, h + 2), m % 2 == 0 ? static_cast<TColor>(16575452) : clNone)
            << m << "," << t << "," << h;
    }
  }
  for (int h = 0; h < 24; ++h) {
    char hours[8];
    // The hour heading is "hh-hh+1": h = 9 gives "09-10" and h = 23 gives "23-24".
    std::snprintf(hours, sizeof hours, "%02d-%02d", h, h + 1);
    EXPECT_EQ(g->GetCells(0, h + 2), hours) << h;
  }
  const TColor colors[] = {clLime, clYellow, clRed, clBlue};
  // Tariffs 1..4 map to lime, yellow, red and blue.
  for (int t = 1; t <= 4; ++t) EXPECT_EQ(TarifColor(t), colors[t - 1]) << t;
  // Any other value, including 0, 5, 256 and negatives, maps to white.
  for (int other : {0, 5, 256, -1}) EXPECT_EQ(TarifColor(other), clWhite) << other;
}

// Column 0 keeps whatever editor the grid chose; the day-kind combo offers
// the two kinds and starts on a working day, whatever it held before.
TEST_F(ScheduleFrame, TheDayKindComboOffersBothKindsStartingOnAWorkingDay) {
  VIduZozezuVodu* d = F->ZytSG1;
  TEditorType t = edSpinEdit;
  // For column 0 the handler leaves the editor type that was passed in.
  d->OnGetEditorType(d, 0, 5, t);
  EXPECT_EQ(t, edSpinEdit);

  d->ClearComboString();
  // Foreign items and a selection are put in the combo first, so the handler has something to
  // replace.
  for (const char* item : {"x", "y", "z"}) d->AddComboString(item);
  d->SetComboSelection(2);
  ASSERT_TRUE(d->OnGetEditorProp);
  // The handler replaces the list rather than appending to it: two items, with the selection back
  // at 0.
  d->OnGetEditorProp(d, 2, 4, nullptr);
  ASSERT_EQ(d->GetComboCount(), 2);
  TStrings* items = d->Editors().Combo->GetItems();
  EXPECT_EQ(items->Strings(0), "Рабочий");
  EXPECT_EQ(items->Strings(1), "Праздник");
  EXPECT_EQ(d->ComboSelection, 0);
}

// ---- the window's two frames and its display methods -------------------------------------------

class ScheduleWindow : public MainWindowTest {
protected:
  VIduZozezuVodu* Hours(TFrame1* F) { return F->ZytSG2; }
  VIduZozezuVodu* Days(TFrame1* F) { return F->ZytSG1; }
  // A cleared frame has every hour cell at "1" in lime (TarifColor(1)) and every special-day cell
  // empty through row 30, hidden rows included.
  void ExpectCleared(TFrame1* F) {
    for (int c = 1; c <= 36; ++c)
      for (int r = 2; r <= 25; ++r) {
        ASSERT_EQ(F->ZytSG2->GetCells(c, r), "1") << c << "," << r;
        ASSERT_EQ(F->ZytSG2->GetColors(c, r), clLime) << c << "," << r;
      }
    for (int r = 1; r <= 30; ++r)
      for (int c = 0; c < 3; ++c) ASSERT_EQ(F->ZytSG1->GetCells(c, r), "") << c << "," << r;
  }
  void SetDays(std::initializer_list<TSpecialDay> List) {
    // All entries are zeroed first, so an entry past the list ends the day list.
    for (TSpecialDay& d : Form->SpecialDays) d = {};
    int i = 0;
    for (const TSpecialDay& d : List) Form->SpecialDays[i++] = d;
  }
};

TEST_F(ScheduleWindow, StartsWithBothFramesClearedTheSecondShowingFifteenDays) {
  // Frame11 shows 24 days plus its heading row; Frame12 shows only 15.
  EXPECT_EQ(Days(Form->Frame11)->GetRowCount(), 25);
  EXPECT_EQ(Days(Form->Frame12)->GetRowCount(), 16);
  ExpectCleared(Form->Frame11);
  ExpectCleared(Form->Frame12);
  // Clearing keeps the even months' second colour.
  EXPECT_EQ(Hours(Form->Frame11)->GetColorsTo(4, 2), static_cast<TColor>(16575452));
  // The tables start at zero.
  for (const TTarifMonth& m : Form->TarifTable) {
    EXPECT_EQ(m.Head0, 0);
    EXPECT_EQ(m.Head1, 0);
    for (uint8_t z : m.Zone) ASSERT_EQ(z, 0);
  }
  for (const TSpecialDay& d : Form->SpecialDays) EXPECT_EQ(d.Day, 0);
}

TEST_F(ScheduleWindow, MonthsGoToTheirOwnCellsAndComeBackUnchanged) {
  // Every zone value a file can hold, in month 5 of the main frame and month
  // 12 of the second.
  for (int m : {5, 12}) {
    // Zones cycle through 0..3 so every tariff appears. Months 5 and 12 are table indices 4 and
    // 11.
    for (int i = 0; i < 72; ++i) Form->TarifTable[m - 1].Zone[i] = static_cast<uint8_t>(i % 4);
  }
  // Out-of-range bytes 255, 4 and 200 show as value + 1 ("256", "5", "201") in white.
  Form->TarifTable[4].Zone[0] = 255;   // working day, hour 0
  Form->TarifTable[4].Zone[25] = 4;    // Saturday, hour 1
  Form->TarifTable[4].Zone[71] = 200;  // Sunday, hour 23
  Form->OutSeazon(5);
  Form->R_OutSeazon(12);
  VIduZozezuVodu* g = Hours(Form->Frame11);
  for (int t = 0; t < 3; ++t)
    for (int h = 0; h < 24; ++h) {
      const int zone = Form->TarifTable[4].Zone[t * 24 + h];
      // Zone index t*24+h maps to column 3m+t-2 and row h+2. Month 5 covers columns 13..15, so
      // Zone[25] (t = 1, h = 1) lands at (14, 3).
      const int col = 3 * 5 + t - 2, row = h + 2;
      EXPECT_EQ(g->GetCells(col, row), IntToStr(zone + 1)) << t << "," << h;
      EXPECT_EQ(g->GetColors(col, row), zone < 4 ? TarifColor(zone + 1) : clWhite) << t << "," << h;
      // Month 12 in Frame12 covers columns 34..36.
      EXPECT_EQ(Hours(Form->Frame12)->GetCells(3 * 12 + t - 2, row), IntToStr((t * 24 + h) % 4 + 1));
    }
  EXPECT_EQ(g->GetCells(13, 2), "256");
  EXPECT_EQ(g->GetColors(13, 2), clWhite);
  EXPECT_EQ(g->GetCells(14, 3), "5");
  // Other months and the other frame are not touched.
  EXPECT_EQ(g->GetCells(12, 2), "1");
  // Column 12 ends April and column 16 starts June, the neighbours of month 5.
  EXPECT_EQ(g->GetCells(16, 2), "1");
  EXPECT_EQ(Hours(Form->Frame12)->GetCells(13, 2), "1");
  EXPECT_EQ(Hours(Form->Frame11)->GetCells(34, 2), "1");

  // Reading back gives the same bytes; a repainted cell its new tariff.
  const TTarifMonth shown = Form->TarifTable[4];
  // The tables are filled with 9, so any byte InSeazon fails to write would show.
  for (uint8_t& z : Form->TarifTable[4].Zone) z = 9;
  // Column 15 is month 5's Sunday and row 10 is hour 8, zone index 2*24+8 = 56. The cell "4" comes
  // back as 3.
  g->SetCells(15, 10, "4");  // Sunday, hour 8
  Form->InSeazon(5);
  for (int i = 0; i < 72; ++i)
    EXPECT_EQ(Form->TarifTable[4].Zone[i], i == 2 * 24 + 8 ? 3 : shown.Zone[i]) << i;
  const TTarifMonth second = Form->TarifTable[11];
  for (uint8_t& z : Form->TarifTable[11].Zone) z = 9;
  // R_InSeazon reads month 12 back from Frame12 with no change.
  Form->R_InSeazon(12);
  for (int i = 0; i < 72; ++i) EXPECT_EQ(Form->TarifTable[11].Zone[i], second.Zone[i]) << i;
}

TEST_F(ScheduleWindow, SpecialDaysShowUpToTheFirstEmptyEntryWithTheirNumbersAndKinds) {
  VIduZozezuVodu* d = Days(Form->Frame11);
  // Stale "old" text in every visible cell shows which cells OutKalendar overwrites or empties.
  for (int r = 1; r <= 24; ++r)
    for (int c = 0; c < 3; ++c) d->SetCells(c, r, "old");
  // The fourth entry has day 0. It ends the list, so {9, 5, 1} after it is not shown.
  SetDays({{1, 1, 1}, {8, 3, 0}, {31, 12, 2}, {0, 5, 1}, {9, 5, 1}});
  Form->OutKalendar();
  struct {
    int Row;
    const char *Number, *Kind;
    AnsiString Date;
  } rows[] = {{1, "1", "Праздник", ShownDate(1, 1)},
              {2, "2", "Рабочий", ShownDate(8, 3)},
              {3, "3", "", ShownDate(31, 12)},  // an unknown kind leaves the cell as emptied
              {4, "", "", ""},
              {5, "", "", ""},
              {24, "", "", ""}};
  for (const auto& r : rows) {
    EXPECT_EQ(d->GetCells(0, r.Row), r.Number) << r.Row;
    EXPECT_EQ(d->GetCells(1, r.Row), r.Date) << r.Row;
    EXPECT_EQ(d->GetCells(2, r.Row), r.Kind) << r.Row;
  }
  // Day and month are padded to two digits and followed by the year.
  EXPECT_EQ(ShownDate(8, 3), AnsiString("08.03.") + IntToStr(CurrentYear()));
  // The second frame is not touched.
  EXPECT_EQ(Days(Form->Frame12)->GetCells(1, 1), "");

  // One row alone (the twin writes the second frame).
  Form->R_OutTable(1, 4);
  // R_OutTable(1, 4) wrote table entry 4, {9, 5, 1}, into Frame12's row 5 with number 5, even
  // though OutKalendar stopped before that entry.
  EXPECT_EQ(Days(Form->Frame12)->GetCells(0, 5), "5");
  EXPECT_EQ(Days(Form->Frame12)->GetCells(1, 5), ShownDate(9, 5));
  EXPECT_EQ(Days(Form->Frame12)->GetCells(2, 5), "Праздник");
}

TEST_F(ScheduleWindow, ReadingDaysBackTakesTheDatedRowsInOrder) {
  VIduZozezuVodu* d = Days(Form->Frame11);
  const AnsiString year = IntToStr(CurrentYear());
  struct {
    int Row;
    AnsiString Date;
    const char* Kind;
  } rows[] = {
      {1, "05.01." + year, "Рабочий"},  {2, "", "Праздник"},             {3, "06.02." + year, "Праздник"},
      {4, "07.03." + year, ""},         {5, "08.04." + year, "рабочий"}, {6, "09.05." + year, "Рабочий "},
      {24, "10.06." + year, "Рабочий"}, {25, "11.07." + year, "Рабочий"}, {26, "", ""},
      {27, "12.08." + year, "Праздник"},
  };
  // Rows with no date are skipped. Only the exact text "Рабочий" gives kind 0; an empty,
  // lower-case or trailing-space kind gives 1.
  for (const auto& r : rows) {
    d->SetCells(1, r.Row, r.Date);
    d->SetCells(2, r.Row, r.Kind);
  }
  // The entries are pre-filled, so any entry InKalendar leaves alone would show as {4, 4, 1}.
  for (TSpecialDay& s : Form->SpecialDays) s = {4, 4, 1};  // nothing of this may stay
  Form->InKalendar();
  // The dated visible rows 1, 3, 4, 5, 6 and 24 compact into entries 0..5, and entries 6..23 are
  // zeroed.
  const TSpecialDay expect[] = {{5, 1, 0}, {6, 2, 1}, {7, 3, 1}, {8, 4, 1}, {9, 5, 1}, {10, 6, 0}};
  for (int i = 0; i < 24; ++i) {
    const TSpecialDay e = i < 6 ? expect[i] : TSpecialDay{};
    EXPECT_EQ(Form->SpecialDays[i].Day, e.Day) << i;
    EXPECT_EQ(Form->SpecialDays[i].Month, e.Month) << i;
    EXPECT_EQ(Form->SpecialDays[i].Kind, e.Kind) << i;
  }
  // The rows the grid does not show fill entries 24 to 29 the same way.
  const TSpecialDay hidden[] = {{11, 7, 0}, {12, 8, 1}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}};
  // Hidden rows 25 and 27 fill entries 24 and 25. Row 26 is skipped, and entries 26..29 are
  // zeroed.
  for (int i = 0; i < 6; ++i) {
    EXPECT_EQ(Form->SpecialDays[24 + i].Day, hidden[i].Day) << i;
    EXPECT_EQ(Form->SpecialDays[24 + i].Month, hidden[i].Month) << i;
    EXPECT_EQ(Form->SpecialDays[24 + i].Kind, hidden[i].Kind) << i;
  }

  // A date that does not convert changes no entry.
  TSpecialDay before[30];
  std::copy(std::begin(Form->SpecialDays), std::end(Form->SpecialDays), before);
  // Row 7 gets an impossible date. The whole read is abandoned and every entry keeps its earlier
  // value.
  d->SetCells(1, 7, "31.02." + year);
  Form->InKalendar();
  for (int i = 0; i < 30; ++i) {
    EXPECT_EQ(Form->SpecialDays[i].Day, before[i].Day) << i;
    EXPECT_EQ(Form->SpecialDays[i].Month, before[i].Month) << i;
  }
}

TEST_F(ScheduleWindow, ClearingOneFrameLeavesTheTablesAndTheOtherFrame) {
  SetDays({{1, 1, 1}});
  for (int i = 0; i < 72; ++i) Form->TarifTable[0].Zone[i] = 2;
  // Both frames show the same tables, so January's zone 2 appears in each as "3".
  for (int m = 1; m <= 12; ++m) {
    Form->OutSeazon(m);
    Form->R_OutSeazon(m);
  }
  Form->OutKalendar();
  Form->R_OutKalendar();
  // A hidden row holds a day too.
  Days(Form->Frame11)->SetCells(1, 27, ShownDate(2, 2));
  // The clear empties even the hidden row 27, since ExpectCleared checks through row 30. It leaves
  // the tables and Frame12 as they were.
  Form->Frame11N5Click(nullptr);
  ExpectCleared(Form->Frame11);
  EXPECT_EQ(Form->SpecialDays[0].Day, 1);
  EXPECT_EQ(Form->TarifTable[0].Zone[0], 2);
  EXPECT_EQ(Hours(Form->Frame12)->GetCells(1, 2), "3");
  EXPECT_EQ(Days(Form->Frame12)->GetCells(1, 1), ShownDate(1, 1));
  Form->Frame12N5Click(nullptr);
  ExpectCleared(Form->Frame12);
}

// ---- ".tar" files ------------------------------------------------------------------------------

// A file by its layout: month m's heads are m and 100 + m, zone i of month
// m is (i + m) % 4; then the given days.
std::vector<uint8_t> ScheduleBytes(const std::vector<TSpecialDay>& Days) {
  // Layout per month: two head bytes and 72 zone bytes, 74 × 12 = 888 bytes. Then three bytes per
  // day: day, month, kind.
  std::vector<uint8_t> b;
  for (int m = 1; m <= 12; ++m) {
    b.push_back(static_cast<uint8_t>(m));
    b.push_back(static_cast<uint8_t>(100 + m));
    for (int i = 0; i < 72; ++i) b.push_back(static_cast<uint8_t>((i + m) % 4));
  }
  for (const TSpecialDay& d : Days) {
    b.push_back(static_cast<uint8_t>(d.Day));
    b.push_back(static_cast<uint8_t>(d.Month));
    b.push_back(static_cast<uint8_t>(d.Kind));
  }
  return b;
}
// Thirty days with day 1..28, month 1..12 and kind 0/1 cycling, so that every slot is non-empty.
std::vector<TSpecialDay> ThirtyDays() {
  std::vector<TSpecialDay> v;
  for (int i = 0; i < 30; ++i) v.push_back({i % 28 + 1, i % 12 + 1, i % 2});
  return v;
}

class ScheduleFiles : public ScheduleWindow {
protected:
  void SetUp() override {
    ScheduleWindow::SetUp();
    // The name joins the process id and the test name, so tests and concurrent runs never share a
    // file. The directory is emptied before and after each test.
    Dir = fs::temp_directory_path() / ("schedule_files_" + std::to_string(::getpid()) + "_" +
                                       ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(Dir);
    fs::create_directories(Dir);
  }
  void TearDown() override {
    fs::remove_all(Dir);
    ScheduleWindow::TearDown();
  }
  // Runs a command with the dialog answered by Path (none: cancelled).
  void Run(void (TMainForm::*Command)(TObject*), const fs::path& Path) {
    // An empty path scripts a dialog with no answer, which the command takes as a cancel.
    TestScriptFileDialogs({Path.empty() ? std::vector<AnsiString>{} : std::vector<AnsiString>{Path.string()}});
    (Form->*Command)(nullptr);
  }
  void Load(bool Second, const fs::path& P) {
    Run(Second ? &TMainForm::Frame12N7Click : &TMainForm::Frame11N7Click, P);
  }
  void Save(bool Second, const fs::path& P) {
    Run(Second ? &TMainForm::Frame12N8Click : &TMainForm::Frame11N8Click, P);
  }
  // The tables and every cell of both frames, to show that nothing changed.
  std::string Snapshot() {
    // Raw bytes of both tables, then, for both frames, every hour cell's text and colour (headings
    // included) and every special-day cell through row 30.
    std::string s(reinterpret_cast<const char*>(Form->TarifTable), sizeof Form->TarifTable);
    s.append(reinterpret_cast<const char*>(Form->SpecialDays), sizeof Form->SpecialDays);
    for (TFrame1* f : {Form->Frame11, Form->Frame12}) {
      for (int c = 0; c < 37; ++c)
        for (int r = 0; r < 26; ++r)
          s += std::string(f->ZytSG2->GetCells(c, r).c_str()) + '|' +
               std::to_string(static_cast<long>(f->ZytSG2->GetColors(c, r))) + '|';
      for (int c = 0; c < 3; ++c)
        for (int r = 0; r <= 30; ++r) s += std::string(f->ZytSG1->GetCells(c, r).c_str()) + '|';
    }
    return s;
  }
  int OpenFailures() {
    int n = 0;
    // Only boxes with the open-failure text are counted, so conversion messages do not affect the
    // difference.
    for (const TRecordedMessageBox& b : TestRecordedMessageBoxes()) n += b.Text == "ошибка открытия файла";
    return n;
  }
  fs::path Dir;
};

TEST_F(ScheduleFiles, EveryCommandSetsUpItsFramesDialog) {
  struct {
    void (TMainForm::*Command)(TObject*);
    TFrame1* TMainForm::*Frame;
    bool Open;
  } commands[] = {{&TMainForm::Frame11N7Click, &TMainForm::Frame11, true},
                  {&TMainForm::Frame11N8Click, &TMainForm::Frame11, false},
                  {&TMainForm::Frame12N7Click, &TMainForm::Frame12, true},
                  {&TMainForm::Frame12N8Click, &TMainForm::Frame12, false}};
  for (const auto& c : commands) {
    // The one scripted answer is empty, so each command is cancelled and only its dialog setup is
    // checked.
    TestScriptFileDialogs({{}});
    const size_t before = TestRecordedFileDialogs().size();
    (Form->*c.Command)(nullptr);
    ASSERT_EQ(TestRecordedFileDialogs().size(), before + 1);
    const TFileDialogRequest& r = TestRecordedFileDialogs().back();
    EXPECT_EQ(r.Save, !c.Open);
    EXPECT_EQ(r.Filter, "Тарифы(*.tar)|*.tar|(*.*)|*.*");
    EXPECT_EQ(r.FilterIndex, 1);
    EXPECT_EQ(r.DefaultExt, "tar");
    // Only the open dialog wants an existing file.
    TOpenDialog* dialog = c.Open ? (Form->*c.Frame)->OpenDialog1 : (Form->*c.Frame)->SaveDialog1;
    // ofFileMustExist is set on the open dialog and not on the save dialog.
    EXPECT_EQ((dialog->GetOptions() & ofFileMustExist) != 0, c.Open);
  }
  // Cancelled dialogs raise no message.
  EXPECT_TRUE(TestRecordedMessageBoxes().empty());
}

TEST_F(ScheduleFiles, PopupAndMenuItemsReachTheCommandsOfTheirFrame) {
  // The file lands in the frame that the item belongs to.
  WriteAll(Dir / "a.tar", ScheduleBytes({{3, 4, 1}}));
  struct ItemOfFrame {
    TMenuItem* Item;
    TFrame1* Frame;
  };
  // The window's N24 and N26 items load into Frame11 and Frame12 just as each frame's own N7 item
  // does.
  const ItemOfFrame loads[] = {{Form->Frame11->N7, Form->Frame11},
               {Form->N24, Form->Frame11},
               {Form->Frame12->N7, Form->Frame12},
               {Form->N26, Form->Frame12}};
  for (const auto& l : loads) {
    // Both frames are cleared first, so the other frame's row 1 must stay empty.
    Form->Frame11N5Click(nullptr);
    Form->Frame12N5Click(nullptr);
    TestScriptFileDialogs({{(Dir / "a.tar").string()}});
    l.Item->Click();
    TFrame1* other = l.Frame == Form->Frame11 ? Form->Frame12 : Form->Frame11;
    EXPECT_EQ(l.Frame->ZytSG1->GetCells(1, 1), ShownDate(3, 4)) << l.Item->GetCaption().c_str();
    EXPECT_EQ(other->ZytSG1->GetCells(1, 1), "") << l.Item->GetCaption().c_str();
  }
  const ItemOfFrame saves[] = {{Form->Frame11->N8, Form->Frame11},
               {Form->N25, Form->Frame11},
               {Form->Frame12->N8, Form->Frame12},
               {Form->N27, Form->Frame12}};
  int n = 0;
  for (const auto& s : saves) {
    Form->Frame11N5Click(nullptr);
    Form->Frame12N5Click(nullptr);
    // Cell "4" at January's working-day hour 0 becomes zone byte 3 at file offset 2, right after
    // January's two heads.
    s.Frame->ZytSG2->SetCells(1, 2, "4");
    const fs::path p = Dir / ("s" + std::to_string(n++) + ".tar");
    TestScriptFileDialogs({{p.string()}});
    s.Item->Click();
    const std::vector<uint8_t> b = ReadAll(p);
    // 888 bytes, months only: the cleared frames hold no days.
    ASSERT_EQ(b.size(), 888u);
    EXPECT_EQ(b[2], 3);
  }
  // The popup's clear item clears its own frame.
  Form->Frame12->ZytSG2->SetCells(1, 2, "4");
  // The frame popup's N5 item, clicked directly.
  Form->Frame12->N5->Click();
  EXPECT_EQ(Form->Frame12->ZytSG2->GetCells(1, 2), "1");
}

TEST_F(ScheduleFiles, LoadFillsTheTablesAndTheFrameAndSaveWritesTheSameBytes) {
  const std::vector<TSpecialDay> days = {{1, 1, 1}, {23, 2, 0}, {9, 5, 1}};
  const std::vector<uint8_t> bytes = ScheduleBytes(days);
  WriteAll(Dir / "in.tar", bytes);
  // Stale entries that the load must wipe, since it empties all 30 before filling three.
  for (TSpecialDay& s : Form->SpecialDays) s = {7, 7, 1};  // a load empties all 30 first
  Load(false, Dir / "in.tar");
  EXPECT_TRUE(TestRecordedMessageBoxes().empty());
  for (int m = 1; m <= 12; ++m) {
    // The heads go to the table unchanged; the frame does not show them.
    EXPECT_EQ(Form->TarifTable[m - 1].Head0, m);
    EXPECT_EQ(Form->TarifTable[m - 1].Head1, 100 + m);
    for (int t = 0; t < 3; ++t)
      for (int h = 0; h < 24; ++h) {
        const int zone = (t * 24 + h + m) % 4;
        ASSERT_EQ(Form->TarifTable[m - 1].Zone[t * 24 + h], zone);
        // Cell text is zone + 1, e.g. zone 0 shows as "1".
        ASSERT_EQ(Form->Frame11->ZytSG2->GetCells(3 * m + t - 2, h + 2), IntToStr(zone + 1));
        ASSERT_EQ(Form->Frame11->ZytSG2->GetColors(3 * m + t - 2, h + 2), TarifColor(zone + 1));
      }
  }
  for (int i = 0; i < 30; ++i) {
    const TSpecialDay e = i < 3 ? days[i] : TSpecialDay{};
    EXPECT_EQ(Form->SpecialDays[i].Day, e.Day) << i;
    EXPECT_EQ(Form->SpecialDays[i].Month, e.Month) << i;
    EXPECT_EQ(Form->SpecialDays[i].Kind, e.Kind) << i;
  }
  VIduZozezuVodu* d = Form->Frame11->ZytSG1;
  // The second day shows as its date in the current year and its kind.
  EXPECT_EQ(d->GetCells(1, 2), ShownDate(23, 2));
  EXPECT_EQ(d->GetCells(2, 2), "Рабочий");
  EXPECT_EQ(d->GetCells(0, 3), "3");
  EXPECT_EQ(d->GetCells(0, 4), "");
  // The other frame saw nothing.
  ExpectCleared(Form->Frame12);

  Save(false, Dir / "out.tar");
  // Saving the frame just loaded reproduces the input byte for byte.
  EXPECT_EQ(ReadAll(Dir / "out.tar"), bytes);

  // Saving writes the frame's grids, not the tables: a repainted hour and an
  // added day reach the file.
  Form->Frame11->ZytSG2->SetCells(36, 25, "4");
  d->SetCells(1, 4, ShownDate(31, 12));
  d->SetCells(2, 4, "Рабочий");
  Save(false, Dir / "out2.tar");
  std::vector<uint8_t> expect = ScheduleBytes({{1, 1, 1}, {23, 2, 0}, {9, 5, 1}, {31, 12, 0}});
  // Offset 11*74 + 2 + 71 = 887 is December's last zone (Sunday, hour 23, cell (36, 25)). The "4"
  // typed there is written as 3.
  expect[11 * 74 + 2 + 71] = 3;
  EXPECT_EQ(ReadAll(Dir / "out2.tar"), expect);
}

// Past the end of a file every head reads -1 and every zone 255; bytes
// past thirty days are not read.
TEST_F(ScheduleFiles, ShortAndLongFilesLoadAsTheStreamReadsThem) {
  // From a one-byte file, Head0 takes 9, every later head reads -1 and every zone 255, shown as
  // "256". No day is read.
  WriteAll(Dir / "1.tar", {9});
  Load(true, Dir / "1.tar");
  EXPECT_EQ(Form->TarifTable[0].Head0, 9);
  EXPECT_EQ(Form->TarifTable[0].Head1, -1);
  EXPECT_EQ(Form->TarifTable[6].Head0, -1);
  EXPECT_EQ(Form->TarifTable[6].Zone[10], 255);
  EXPECT_EQ(Form->Frame12->ZytSG2->GetCells(1, 2), "256");
  EXPECT_EQ(Form->SpecialDays[0].Day, 0);

  std::vector<TSpecialDay> many = ThirtyDays();
  // A 31st day after the 30; only 30 are read.
  many.push_back({4, 4, 0});
  WriteAll(Dir / "long.tar", ScheduleBytes(many));
  Load(false, Dir / "long.tar");
  EXPECT_EQ(Form->SpecialDays[29].Day, ThirtyDays()[29].Day);
  EXPECT_EQ(Form->Frame11->ZytSG1->GetCells(1, 30), ShownDate(ThirtyDays()[29].Day, ThirtyDays()[29].Month));
  Save(false, Dir / "out.tar");
  // The save writes exactly the 30 days read, not the 31st.
  EXPECT_EQ(ReadAll(Dir / "out.tar"), ScheduleBytes(ThirtyDays()));
  EXPECT_TRUE(TestRecordedMessageBoxes().empty());
}

TEST_F(ScheduleFiles, AShorterFileOrAClearLeavesNoDayOfTheLongerOneBehind) {
  WriteAll(Dir / "30.tar", ScheduleBytes(ThirtyDays()));
  WriteAll(Dir / "2.tar", ScheduleBytes({{1, 5, 1}, {9, 5, 1}}));
  for (bool second : {false, true}) {
    SCOPED_TRACE(second ? "second" : "main");
    Load(second, Dir / "30.tar");
    // Loading the short file after the long one leaves only the short file's two days.
    Load(second, Dir / "2.tar");
    Save(second, Dir / "out.tar");
    EXPECT_EQ(ReadAll(Dir / "out.tar"), ScheduleBytes({{1, 5, 1}, {9, 5, 1}}));

    Load(second, Dir / "30.tar");
    (Form->*(second ? &TMainForm::Frame12N5Click : &TMainForm::Frame11N5Click))(nullptr);
    Save(second, Dir / "cleared.tar");
    // After a clear the saved file holds no days: 888 bytes.
    EXPECT_EQ(ReadAll(Dir / "cleared.tar").size(), 888u);
  }
}

TEST_F(ScheduleFiles, FailuresAndCancelsChangeNothing) {
  WriteAll(Dir / "in.tar", ScheduleBytes({{1, 1, 1}}));
  Load(false, Dir / "in.tar");
  Form->R_OutKalendar();
  // A small file that no failed save may overwrite.
  WriteAll(Dir / "keep.tar", {1, 2, 3});
  fs::create_directory(Dir / "folder.tar");
  // A file that opens for reading but cannot be read.
  fs::create_symlink("/proc/self/mem", Dir / "unreadable.tar");
  // Taken after the setup loads, so each failing case must leave tables and frames exactly as
  // here.
  const std::string before = Snapshot();

  struct {
    const char* What;
    bool Save, Second;
    fs::path Path;
    int Boxes;
  } cases[] = {
      {"load cancelled", false, false, fs::path(), 0},
      {"save cancelled", true, true, fs::path(), 0},
      {"load of an unreadable file", false, false, Dir / "unreadable.tar", 1},
      {"load of an unreadable file into the second frame", false, true, Dir / "unreadable.tar", 1},
      {"save into a missing folder", true, false, Dir / "no" / "x.tar", 1},
      {"save onto a folder", true, true, Dir / "folder.tar", 1},
  };
  for (const auto& c : cases) {
    const int failures = OpenFailures();
    if (c.Save)
      Save(c.Second, c.Path);
    else
      Load(c.Second, c.Path);
    // Cancels add no open-failure box, and each failure adds exactly one.
    EXPECT_EQ(OpenFailures() - failures, c.Boxes) << c.What;
    EXPECT_TRUE(Snapshot() == before) << c.What;
  }
  // Four boxes in all, one from each failing case.
  EXPECT_EQ(TestRecordedMessageBoxes().size(), 4u);
  // A save into a missing folder does not create it.
  EXPECT_FALSE(fs::exists(Dir / "no"));

  // A cell that does not convert: the old file stays, the tables too.
  Form->Frame11->ZytSG2->SetCells(7, 7, "x");
  // The tables are copied to show that a failed conversion writes nothing into them.
  const std::string tables(reinterpret_cast<const char*>(Form->TarifTable), sizeof Form->TarifTable);
  Save(false, Dir / "keep.tar");
  // The failed save leaves the existing file as it was.
  EXPECT_EQ(ReadAll(Dir / "keep.tar"), (std::vector<uint8_t>{1, 2, 3}));
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(Form->TarifTable), sizeof Form->TarifTable), tables);
  // The conversion failure raises a fifth box.
  EXPECT_EQ(TestRecordedMessageBoxes().size(), 5u);
  Form->Frame11->ZytSG2->SetCells(7, 7, "1");
  // A date that does not convert: the same.
  Form->Frame11->ZytSG1->SetCells(1, 2, "32.13.2000");
  Save(false, Dir / "keep.tar");
  EXPECT_EQ(ReadAll(Dir / "keep.tar"), (std::vector<uint8_t>{1, 2, 3}));
  // The table still holds the day loaded at the start.
  EXPECT_EQ(Form->SpecialDays[0].Day, 1);
  EXPECT_EQ(TestRecordedMessageBoxes().size(), 6u);
}

}  // namespace
