// Message dialogs and file dialogs on the kernel's message-box and
// file-dialog entry points.
#include "platform/dialogs/dialogs.h"
#include "platform/rtl/sysutils.h"

namespace {

// The active form, else the main form; null when neither has a window handle yet, so the box opens
// without an owner.
HWND DialogOwner() {
  TCustomForm* f = Screen ? Screen->GetActiveForm() : nullptr;
  if (!f && Application) f = Application->GetMainForm();
  return f && f->HandleAllocated() ? f->GetHandle() : nullptr;
}

// Empty when there is no Application object.
AnsiString AppTitle() { return Application ? Application->GetTitle() : AnsiString(); }

// The folder of the last file chosen in any file dialog: where the next one
// starts when the program names no folder.
AnsiString LastFileDialogFolder;

}  // namespace

// ---- Message dialogs ---------------------------------------------------------------------------
UINT MessageDlgStyle(TMsgDlgType DlgType, TMsgDlgButtons Buttons) {
  // The buttons choose one box type, checked in this order. Any Yes or No button gives Yes/No, or
  // Yes/No/Cancel when Cancel is also asked for. Abort or Ignore gives Abort/Retry/Ignore. Buttons
  // outside the chosen type are not shown: mbYes|mbAbort gives MB_YESNO.
  UINT style = MB_OK;
  bool yesLike = Buttons & (mbYes | mbYesToAll), noLike = Buttons & (mbNo | mbNoToAll);
  if (yesLike || noLike)
    style = (Buttons & mbCancel) ? MB_YESNOCANCEL : MB_YESNO;
  else if (Buttons & (mbAbort | mbIgnore))
    style = MB_ABORTRETRYIGNORE;
  else if (Buttons & mbRetry)
    style = MB_RETRYCANCEL;
  else if (Buttons & mbCancel)
    style = MB_OKCANCEL;
  // mtCustom adds no icon.
  switch (DlgType) {
    case mtWarning: style |= MB_ICONWARNING; break;
    case mtError: style |= MB_ICONERROR; break;
    case mtInformation: style |= MB_ICONINFORMATION; break;
    case mtConfirmation: style |= MB_ICONQUESTION; break;
    case mtCustom: break;
  }
  return style;
}

// Each standard type has a fixed caption; mtCustom falls back to the application title.
AnsiString MessageDlgCaption(TMsgDlgType DlgType) {
  switch (DlgType) {
    case mtWarning: return "Предупреждение";
    case mtError: return "Ошибка";
    case mtInformation: return "Информация";
    case mtConfirmation: return "Подтверждение";
    case mtCustom: break;
  }
  return AppTitle();
}

// The trailing help-context argument is ignored.
int MessageDlg(const AnsiString& Msg, TMsgDlgType DlgType, TMsgDlgButtons Buttons, int) {
  int answer = MessageBoxA(DialogOwner(), Msg.c_str(), MessageDlgCaption(DlgType).c_str(), MessageDlgStyle(DlgType, Buttons));
  // The box's answers are the modal results (IDYES == mrYes...).
  return answer;
}

void ShowMessage(const AnsiString& Msg) { MessageBoxA(DialogOwner(), Msg.c_str(), AppTitle().c_str(), MB_OK); }

// ---- File dialogs ---------------------------------------------------------------------------------
TOpenDialog::TOpenDialog(TComponent* AOwner) : TComponent(AOwner), FFiles(new TStringList) {}

TOpenDialog::~TOpenDialog() { delete FFiles; }

void TOpenDialog::SetDefaultExt(const AnsiString& Value) {
  // Stored without a leading dot, as the dialog wants it.
  FDefaultExt = !Value.empty() && Value[0] == '.' ? Value.substr(1) : Value;
}

// The checks run in order: the folder, then the file for Open, then overwrite for Save. Each
// refusal shows a warning and returns false so that Execute reopens the dialog.
bool TOpenDialog::AcceptFile(const AnsiString& Name) {
  HWND owner = DialogOwner();
  AnsiString title = FTitle.empty() ? AnsiString(IsSave() ? "Сохранить как" : "Открыть") : FTitle;
  if (FOptions & ofPathMustExist) {
    AnsiString dir = ExtractFilePath(Name);
    // A bare name with no folder part passes this check.
    if (!dir.empty() && !DirectoryExists(dir)) {
      MessageBoxA(owner, (Name + "\nПуть не существует.\nПроверьте правильность пути и повторите попытку.").c_str(), title.c_str(),
                  MB_OK | MB_ICONWARNING);
      return false;
    }
  }
  if (!IsSave() && (FOptions & ofFileMustExist) && !FileExists(Name)) {
    MessageBoxA(owner, (Name + "\nФайл не найден.\nПроверьте правильность имени файла и повторите попытку.").c_str(), title.c_str(),
                MB_OK | MB_ICONWARNING);
    return false;
  }
  if (IsSave() && (FOptions & ofOverwritePrompt) && FileExists(Name)) {
    // MB_DEFBUTTON2 makes No the default, so Enter does not replace the file.
    int answer = MessageBoxA(owner, (Name + " уже существует.\nЗаменить его?").c_str(), title.c_str(),
                             MB_YESNO | MB_ICONWARNING | MB_DEFBUTTON2);
    if (answer != IDYES) return false;
  }
  return true;
}

bool TOpenDialog::Execute() {
  TFileDialogRequest req;
  req.Save = IsSave();
  req.Owner = DialogOwner();
  req.Title = FTitle;
  req.Filter = FFilter;
  req.FilterIndex = FFilterIndex;
  req.InitialDir = FInitialDir;
  req.FileName = FFileName;
  // The shared last folder is used only when the program gave neither an initial folder nor a
  // folder inside the file name.
  if (req.InitialDir.empty() && ExtractFilePath(FFileName).empty()) req.InitialDir = LastFileDialogFolder;
  req.DefaultExt = FDefaultExt;
  req.MultiSelect = (FOptions & ofAllowMultiSelect) != 0;
  if (OnShow) OnShow(this);
  bool chosen = false;
  std::vector<AnsiString> files;
  // A refused choice shows the dialog again, as the real one stays open.
  while (RunFileDialog(req)) {
    files = req.Files;
    // A single-select dialog keeps only the first name.
    if (!req.MultiSelect) files.resize(1);
    bool ok = true;
    for (auto& f : files) {
      // The default extension is added before the checks, so they test the real name: "report"
      // with DefaultExt "txt" is checked as "report.txt".
      if (!FDefaultExt.empty() && ExtractFileExt(f).empty()) f += "." + FDefaultExt;
      if (!AcceptFile(f)) {
        ok = false;
        break;
      }
    }
    // OnCanClose can still refuse a choice that passed every check by clearing ok.
    if (ok && OnCanClose) OnCanClose(this, ok);
    if (ok) {
      chosen = true;
      break;
    }
    // The reopened dialog starts on the first name of the refused choice, with any extension
    // already added.
    req.FileName = files.front();
  }
  if (chosen) {
    FFileName = files.front();
    FFiles->Clear();
    for (const auto& f : files) FFiles->Add(f);
    FFilterIndex = req.FilterIndex;
    // This folder is kept for the next dialog of any instance.
    LastFileDialogFolder = ExtractFileDir(FFileName);
    // The comparison ignores case: "a.TXT" with DefaultExt "txt" does not set
    // ofExtensionDifferent.
    if (!FDefaultExt.empty() && CompareText(ExtractFileExt(FFileName), "." + FDefaultExt) != 0)
      FOptions |= ofExtensionDifferent;
    else
      FOptions &= ~ofExtensionDifferent;
  }
  // OnClose runs whether or not a file was chosen.
  if (OnClose) OnClose(this);
  return chosen;
}
