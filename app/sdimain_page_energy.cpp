// Page "Энергия": the energy registers and the twelve-month tables.
#include <string>

#include "app/sdimain.h"
#include "app/sdimain_build.h"

namespace {

// Indexed by month minus one. SetMonthHeadings writes these into column 0, rows 1 to 12.
const char* const MonthNames[12] = {"Январь", "Февраль", "Март",     "Апрель",  "Май",    "Июнь",
                                    "Июль",   "Август",  "Сентябрь", "Октябрь", "Ноябрь", "Декабрь"};

// Six columns (month, T1..T4, sum), a heading row and a row per month.
TStringGrid* MakeMonthGrid(TComponent* Owner, TWinControl* Parent, const char* Name) {
  // The grid has 13 rows (the heading plus twelve months) and 6 columns (the fixed month column,
  // T1..T4 at columns 1..4, the sum at column 5). The size passed here gives way to alClient,
  // which fills the page.
  auto* g = MakeControl<TStringGrid>(Owner, Parent, Name, 0, 0, 600, 260);
  g->SetAlign(alClient);
  g->SetColCount(6);
  g->SetRowCount(13);
  g->SetFixedRows(1);
  g->SetFixedCols(1);
  g->SetDefaultRowHeight(18);
  return g;
}

// Expects a grid of at least 6 by 13, as MakeMonthGrid builds it. Column t gets "Тариф t", so
// tariff 1 sits at column 1.
void SetMonthHeadings(TStringGrid* Grid, const char* SumHeading) {
  for (int t = 1; t <= 4; ++t) Grid->SetCells(t, 0, "Тариф " + std::to_string(t));
  Grid->SetCells(5, 0, SumHeading);
  for (int m = 1; m <= 12; ++m) Grid->SetCells(0, m, MonthNames[m - 1]);
}

// One energy kind's sheet: the totals with their captions, the 12-month box
// and the two tables on their own page control.
struct TEnergySheet {
  // The reference members bind to the form's own pointer fields, so assigning through a const
  // TEnergySheet in BuildEnergySheet stores each new control in the form. Every ...Name string is
  // the component name handed to MakeControl or MakePage.
  TLabel*& Title;
  TEdit** Edits[5];
  // Must point at five writable label slots, filled in the order T1..T4 and then the total.
  TLabel** Captions;
  TCheckBox*& TwelveMonths;
  const char* TwelveMonthsName;
  TPageControl*& Pages;
  const char* PagesName;
  TTabSheet*& RegsSheet;
  const char* RegsSheetName;
  TTabSheet*& DeltaSheet;
  const char* DeltaSheetName;
  TStringGrid*& Regs;
  const char* RegsName;
  TStringGrid*& Delta;
  const char* DeltaName;
};

// Builds, top to bottom, the title, five caption and edit pairs in one row, the 12-month box and a
// page control with a month grid on each of its two pages.
void BuildEnergySheet(TMainForm* Form, TTabSheet* Sheet, const TEnergySheet& S, const char* TitleName,
                      const char* Title, const char* EditPrefix) {
  S.Title = MakeControl<TLabel>(Form, Sheet, TitleName, 16, 8, 200, 16);
  S.Title->SetCaption(Title);
  static const char* const captions[5] = {"Т1", "Т2", "Т3", "Т4", "Всего"};
  static const char* const suffixes[5] = {"T1", "T2", "T3", "T4", "S"};
  for (int i = 0; i < 5; ++i) {
    // The pairs sit 150 px apart. For i = 2 the caption is at x 316 and its edit at 358, named
    // "Label_EneA_T3" and "EneA_T3" when EditPrefix is "EneA_".
    const int left = 16 + i * 150;
    AnsiString base = AnsiString(EditPrefix) + suffixes[i];
    S.Captions[i] = MakeControl<TLabel>(Form, Sheet, ("Label_" + base).c_str(), left, 34, 40, 16);
    S.Captions[i]->SetCaption(captions[i]);
    *S.Edits[i] = MakeControl<TEdit>(Form, Sheet, base.c_str(), left + 42, 30, 100, 22);
  }
  S.TwelveMonths = MakeControl<TCheckBox>(Form, Sheet, S.TwelveMonthsName, 16, 62, 220, 20);
  S.TwelveMonths->SetCaption("Читать за 12 месяцев");

  S.Pages = MakeControl<TPageControl>(Form, Sheet, S.PagesName, 16, 90, 820, 300);
  S.Pages->SetTabWidth(205);
  S.RegsSheet = MakePage(Form, S.Pages, S.RegsSheetName, "Нарастающие показания");
  S.DeltaSheet = MakePage(Form, S.Pages, S.DeltaSheetName, "Показания по месяцам");
  S.Regs = MakeMonthGrid(Form, S.RegsSheet, S.RegsName);
  S.Delta = MakeMonthGrid(Form, S.DeltaSheet, S.DeltaName);
  // The cumulative table is the page shown first.
  S.Pages->SetActivePageIndex(0);
}

}  // namespace

// TabSheet22 must already exist. The active and reactive sheets get the same layout; only the
// names, captions and the form fields they fill differ.
void TMainForm::BuildPageEnergy() {
  PageControl9 = MakeControl<TPageControl>(this, TabSheet22, "PageControl9", 0, 0, 1100, 480);
  PageControl9->SetAlign(alClient);
  TabSheet23 = MakePage(this, PageControl9, "TabSheet23", "Актив. Энергия");
  TabSheet24 = MakePage(this, PageControl9, "TabSheet24", "Реак. Энергии");

  BuildEnergySheet(this, TabSheet23,
                   {Label8, {&EneA_T1, &EneA_T2, &EneA_T3, &EneA_T4, &EneA_S}, EneA_Captions, CheckBox_12_month,
                    "CheckBox_12_month", PageControl2, "PageControl2", TabSheet1, "TabSheet1", TabSheet2, "TabSheet2",
                    tabl_12_month, "tabl_12_month", tabl_delta_12_month, "tabl_delta_12_month"},
                   "Label8", "Активная энергия", "EneA_");
  BuildEnergySheet(this, TabSheet24,
                   {Label9, {&EneR_T1, &EneR_T2, &EneR_T3, &EneR_T4, &EneR_S}, EneR_Captions, CheckBox_12_month_R,
                    "CheckBox_12_month_R", PageControl3, "PageControl3", TabSheet7, "TabSheet7", TabSheet8,
                    "TabSheet8", tabl_12_month_R, "tabl_12_month_R", tabl_delta_12_month_R, "tabl_delta_12_month_R"},
                   "Label9", "Реактивная энергия", "EneR_");
  PageControl9->SetActivePageIndex(0);

  // Each handler reads and sets the other box, so they are attached only after both boxes exist.
  CheckBox_12_month->OnClick = [this](TObject* s) { CheckBox_12_monthClick(s); };
  CheckBox_12_month_R->OnClick = [this](TObject* s) { CheckBox_12_month_RClick(s); };
}

void TMainForm::SetEnergyHeadings() {
  // The cumulative tables' sum heading keeps its trailing space; the delta tables' does not.
  SetMonthHeadings(tabl_12_month, "Всего ");
  SetMonthHeadings(tabl_delta_12_month, "Всего");
  // The reactive tables read the same way as the active ones.
  SetMonthHeadings(tabl_12_month_R, "Всего ");
  SetMonthHeadings(tabl_delta_12_month_R, "Всего");
}

// Setting the other box raises its click, which finds this one already in
// the same state and stops there.
void TMainForm::CheckBox_12_monthClick(TObject*) { CheckBox_12_month_R->SetChecked(CheckBox_12_month->GetChecked()); }

void TMainForm::CheckBox_12_month_RClick(TObject*) {
  // The mirror of CheckBox_12_monthClick, so a click on either box leaves both in the same state.
  CheckBox_12_month->SetChecked(CheckBox_12_month_R->GetChecked());
}
