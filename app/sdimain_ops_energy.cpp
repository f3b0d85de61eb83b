// Energy register operations: the totals, then on request the twelve
// month-end registers, then the monthly increments.
#include "app/sdimain.h"

namespace {

// Binds one energy kind to its member functions, its twelve-month checkbox and its two status
// texts, so one ReadEnergy serves both kinds.
struct TEnergyKind {
  int (TMainForm::*ReadTotals)();
  int (TMainForm::*ReadMonth)(int Month);
  int (TMainForm::*ComputeDeltas)();
  TCheckBox* TMainForm::*TwelveMonths;
  const char* ReadText;
  const char* NotReadText;
};

const TEnergyKind ActiveEnergy{&TMainForm::RxdRdCountA,
                               &TMainForm::rxd_rd_month,
                               &TMainForm::Delta12,
                               &TMainForm::CheckBox_12_month,
                               "  Показания Активной энергии прочитаны",
                               "  Показания Активной энергии не прочитаны"};

const TEnergyKind ReactiveEnergy{&TMainForm::RxdRdCountR,
                                 &TMainForm::rxd_rd_monthR,
                                 &TMainForm::Delta12R,
                                 &TMainForm::CheckBox_12_month_R,
                                 "  Показания Реактивной энергии прочитаны",
                                 "  Показания Реактивной энергии не прочитаны"};

// Reads the totals with tries, then the twelve month registers only when the kind's checkbox is
// checked, then closes the port and computes the deltas from whatever the month rows hold.
void ReadEnergy(TMainForm* F, const TEnergyKind& Kind) {
  if (!F->Connect()) return;
  F->Kn_off();
  // Every try of the totals reports itself.
  F->RunTries(
      [F, &Kind] {
        // The status text follows this try's own result, so a later successful try replaces an
        // earlier failure text.
        const int result = (F->*Kind.ReadTotals)();
        Application->ProcessMessages();
        F->SetStatusText(result == 0 ? Kind.ReadText : Kind.NotReadText);
        F->Display_mon();
        return result;
      },
      false);
  // Unchecked, the month rows keep their previous contents.
  if ((F->*Kind.TwelveMonths)->GetChecked()) {
    F->MaxSum = -1;
    F->MaxSumMonth = 0;
    // A month that fails its tries keeps its row; the next month follows.
    for (int month = 1; month <= 12; ++month)
      F->RunTries([F, &Kind, month] { return (F->*Kind.ReadMonth)(month); }, true);
  }
  F->srComm1->SetActive(false);
  (F->*Kind.ComputeDeltas)();
  F->Kn_on();
}

}  // namespace

// Both kinds share ReadEnergy and differ only in the kind table passed.
void TMainForm::readAEnergy() { ReadEnergy(this, ActiveEnergy); }
void TMainForm::readREnergy() { ReadEnergy(this, ReactiveEnergy); }
