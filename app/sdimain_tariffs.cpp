// The tariff frames' schedule display, read-back, clear and ".tar" commands.
#include "app/UFrame1.h"
#include "app/sdimain.h"
#include "app/tarfile.h"
#include "meter/Comands.h"
#include "platform/rtl/savefile.h"

// ---- Display methods: the plain ones serve Frame11, the R_ ones Frame12.

void TMainForm::OutSeazon(int Month) { Frame11->ShowMonth(TarifTable[Month - 1], Month); }
// The same as OutSeazon, into Frame12. Both frames draw from the one TarifTable.
void TMainForm::R_OutSeazon(int Month) { Frame12->ShowMonth(TarifTable[Month - 1], Month); }

// Read-back of a checked grid; a cell that does not convert leaves the month.
void TMainForm::InSeazon(int Month) { Frame11->ReadMonth(Month, false, TarifTable[Month - 1]); }
void TMainForm::R_InSeazon(int Month) { Frame12->ReadMonth(Month, false, TarifTable[Month - 1]); }

void TMainForm::OutKalendar() { Frame11->ShowSpecialDays(SpecialDays); }
void TMainForm::R_OutKalendar() { Frame12->ShowSpecialDays(SpecialDays); }

// Entry indexes SpecialDays directly and must lie inside the table; Kind is passed through to the
// frame.
void TMainForm::OutTable(int Kind, int Entry) { Frame11->ShowSpecialDay(Kind, Entry, SpecialDays[Entry]); }
void TMainForm::R_OutTable(int Kind, int Entry) { Frame12->ShowSpecialDay(Kind, Entry, SpecialDays[Entry]); }

void TMainForm::InKalendar() { Frame11->ReadSpecialDays(SpecialDays); }
void TMainForm::R_InKalendar() { Frame12->ReadSpecialDays(SpecialDays); }

// Works on copies of both tables. The days are read first, and the months stop at the first
// failure because ok is in the loop condition. Only after every read succeeds are the copies
// written back, so a bad cell leaves TarifTable and SpecialDays as they were. ForMeter is passed
// on to ReadMonth.
bool TMainForm::ReadScheduleBack(TFrame1* Frame, bool ForMeter) {
  TTarifMonth months[kTarifMonths];
  std::copy(std::begin(TarifTable), std::end(TarifTable), months);
  TSpecialDay days[kSpecialDaySlots];
  std::copy(std::begin(SpecialDays), std::end(SpecialDays), days);
  bool ok = Frame->ReadSpecialDays(days);
  for (int m = 1; ok && m <= kTarifMonths; ++m) ok = Frame->ReadMonth(m, ForMeter, months[m - 1]);
  if (!ok) {
    Application->MessageBox(comands::kNotANumberText, Application->GetTitle(), MB_OK);
    return false;
  }
  std::copy(std::begin(months), std::end(months), TarifTable);
  std::copy(std::begin(days), std::end(days), SpecialDays);
  return true;
}

bool TMainForm::SaveScheduleFile(TFrame1* Frame, const AnsiString& Path) {
  // The target is opened before the grids are read, so a path that cannot be opened is reported
  // before the tables change.
  TSaveFile file(Path);
  if (!file.Open()) {
    Application->MessageBox(kTarOpenErrorText, Application->GetTitle(), MB_OK);
    return false;
  }
  // The grids are read with ForMeter false, while WriteSchedule passes true.
  if (!ReadScheduleBack(Frame, false)) return false;
  const std::vector<uint8_t> bytes = TarFileBytes(TarifTable, SpecialDays);
  // The bytes go out through Write and then Commit; either one failing shows the same open-error
  // text.
  if (!file.Write(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size())) || !file.Commit()) {
    Application->MessageBox(kTarOpenErrorText, Application->GetTitle(), MB_OK);
    return false;
  }
  return true;
}

// ---- Frame commands. They share the tables with the operations and are
// refused while one runs.

void TMainForm::Frame11N5Click(TObject*) {
  // ClearSchedule runs only through RunExclusive, like every frame command here.
  RunExclusive([this] { Frame11->ClearSchedule(); });
}
void TMainForm::Frame12N5Click(TObject*) {
  RunExclusive([this] { Frame12->ClearSchedule(); });
}

namespace {

// The parsed bytes go straight into the form's shared tables, so the other frame's display is not
// redrawn here. A short file still loads, as ReadTarBytes fills what is missing.
void LoadTar(TMainForm& F, TFrame1* Frame) {
  TOpenDialog* dialog = Frame->OpenDialog1;
  SetupTarDialog(dialog, true);
  if (!dialog->Execute()) return;
  std::vector<uint8_t> bytes;
  if (!ReadTarFile(dialog->GetFileName(), bytes)) {
    Application->MessageBox(kTarOpenErrorText, Application->GetTitle(), MB_OK);
    return;
  }
  ReadTarBytes(bytes.data(), bytes.size(), F.TarifTable, F.SpecialDays);
  for (int m = 1; m <= kTarifMonths; ++m) Frame->ShowMonth(F.TarifTable[m - 1], m);
  Frame->ShowSpecialDays(F.SpecialDays);
}

void SaveTar(TMainForm& F, TFrame1* Frame) {
  TSaveDialog* dialog = Frame->SaveDialog1;
  SetupTarDialog(dialog, false);
  // The result is dropped: SaveScheduleFile has already shown any error itself.
  if (dialog->Execute()) F.SaveScheduleFile(Frame, dialog->GetFileName());
}

}  // namespace

void TMainForm::Frame11N7Click(TObject*) {
  RunExclusive([this] { LoadTar(*this, Frame11); });
}
void TMainForm::Frame11N8Click(TObject*) {
  RunExclusive([this] { SaveTar(*this, Frame11); });
}
void TMainForm::Frame12N7Click(TObject*) {
  RunExclusive([this] { LoadTar(*this, Frame12); });
}
void TMainForm::Frame12N8Click(TObject*) {
  RunExclusive([this] { SaveTar(*this, Frame12); });
}
