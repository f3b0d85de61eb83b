// Qt's own modal message boxes and file dialogs behind the kernel's hooks,
// for a program on a display (tests keep their scripted hooks), in the
// system's language through Qt's own translations.
#include <algorithm>
#include <cstring>
#include <memory>

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QFileDialog>
#include <QLabel>
#include <QLibraryInfo>
#include <QLocale>
#include <QMessageBox>
#include <QPushButton>
#include <QTranslator>
#include <QTreeView>
#include <QHeaderView>
#include <QFileIconProvider>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QScreen>
#include <QWindow>

#include "platform/forms/qthost_dialogs.h"
#include "platform/forms/forms.h"
#include "platform/forms/qthost.h"
#include "platform/forms/qthost_dragdrop.h"
#include "platform/forms/qthost_modal.h"
#include "platform/forms/dialogfolder.h"

int QtHostRunModal(QDialog& Dialog, HWND Owner) {
  if (!Application) return Dialog.exec();
  Dialog.setWindowModality(Qt::ApplicationModal);
  // A dialog transient for the window it was opened from.
  if (!Owner || !IsWindow(Owner)) Owner = GetActiveWindow();
  if (QWindow* owner = Owner && IsWindow(Owner) ? QtHostWindowOf(GetAncestor(Owner, GA_ROOT)) : nullptr) {
    Dialog.winId();
    if (QWindow* own = Dialog.windowHandle()) own->setTransientParent(owner);
  }
  Dialog.show();
  while (Dialog.isVisible()) {
    Application->HandleMessage();
    // The program is ending: the dialog is cancelled.
    if (Application->Terminated()) Dialog.reject();
  }
  return Dialog.result();
}

namespace {

struct TButtonSpec {
  QMessageBox::StandardButton Qt;
  int Id;
};

std::vector<TButtonSpec> ButtonsOf(UINT type) {
  using B = QMessageBox;
  switch (type & MB_TYPEMASK) {
    case 1: return {{B::Ok, IDOK}, {B::Cancel, IDCANCEL}};
    case 2: return {{B::Abort, IDABORT}, {B::Retry, IDRETRY}, {B::Ignore, IDIGNORE}};
    case 3: return {{B::Yes, IDYES}, {B::No, IDNO}, {B::Cancel, IDCANCEL}};
    case 4: return {{B::Yes, IDYES}, {B::No, IDNO}};
    case 5: return {{B::Retry, IDRETRY}, {B::Cancel, IDCANCEL}};
    default: return {{B::Ok, IDOK}};
  }
}

QMessageBox::Icon IconOf(UINT type) {
  switch (type & 0xF0) {
    case MB_ICONHAND: return QMessageBox::Critical;
    case MB_ICONQUESTION: return QMessageBox::Question;
    case MB_ICONEXCLAMATION: return QMessageBox::Warning;
    case MB_ICONASTERISK: return QMessageBox::Information;
    default: return QMessageBox::NoIcon;
  }
}

QString Q(const AnsiString& s) { return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size())); }
AnsiString A(const QString& s) { return s.toUtf8().toStdString(); }

}  // namespace

int QtHostMessageBox(HWND Owner, const AnsiString& Text, const AnsiString& Caption, UINT Type) {
  QMessageBox box(IconOf(Type), Q(Caption.empty() ? AnsiString("Error") : Caption), Q(Text));
  const std::vector<TButtonSpec> buttons = ButtonsOf(Type);
  const int def = DefaultMessageBoxButton(Type);
  for (const TButtonSpec& b : buttons) {
    box.addButton(b.Qt);
    if (b.Id == def) box.setDefaultButton(b.Qt);
  }
  // Closing the box answers as Esc does: Cancel where there is one, else
  // the only or default button.
  QtHostRunModal(box, Owner);
  auto clicked = box.standardButton(box.clickedButton());
  for (const TButtonSpec& b : buttons)
    if (b.Qt == clicked) return b.Id;
  for (const TButtonSpec& b : buttons)
    if (b.Id == IDCANCEL) return IDCANCEL;
  return def;
}

std::vector<AnsiString> QtHostNameFilters(const AnsiString& Filter) {
  // "Text|*.txt;*.log|All|*.*" -> "Text (*.txt *.log)", "All (*.*)".
  std::vector<AnsiString> parts;
  std::size_t start = 0;
  for (;;) {
    std::size_t bar = Filter.find('|', start);
    parts.push_back(Filter.substr(start, bar == AnsiString::npos ? AnsiString::npos : bar - start));
    if (bar == AnsiString::npos) break;
    start = bar + 1;
  }
  std::vector<AnsiString> out;
  for (std::size_t i = 0; i + 1 < parts.size(); i += 2) {
    AnsiString patterns = parts[i + 1];
    for (char& c : patterns)
      if (c == ';') c = ' ';
    out.push_back(parts[i] + " (" + patterns + ")");
  }
  return out;
}

namespace {

// Sets a dialog up for a request; the Qt filters it offers go to Filters.
void SetUpFileDialog(QFileDialog& dlg, const TFileDialogRequest& R, QStringList& Filters) {
  dlg.setAcceptMode(R.Save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
  dlg.setFileMode(R.Save ? QFileDialog::AnyFile : R.MultiSelect ? QFileDialog::ExistingFiles : QFileDialog::ExistingFile);
  // The list of types shows each filter's text as the program gave it
  // ("Тарифы(*.tar)"), not with the patterns added again.
  dlg.setOption(QFileDialog::HideNameFilterDetails);
  for (const AnsiString& f : QtHostNameFilters(R.Filter)) Filters << Q(f);
  if (!Filters.isEmpty()) {
    dlg.setNameFilters(Filters);
    if (R.FilterIndex >= 1 && R.FilterIndex <= Filters.size()) dlg.selectNameFilter(Filters[R.FilterIndex - 1]);
  }
  // Without a folder asked for, the one chosen from last time.
  const AnsiString folder = R.InitialDir.empty() ? RememberedDialogFolder() : R.InitialDir;
  if (!folder.empty()) dlg.setDirectory(Q(folder));
  if (!R.FileName.empty()) dlg.selectFile(Q(R.FileName));
  if (!R.DefaultExt.empty()) dlg.setDefaultSuffix(Q(R.DefaultExt));
  // Room for the name, size, type and date columns whole: the details take
  // the width their contents need once a folder is read, the name the rest.
  QSize size(860, 520);
  if (QScreen* screen = QGuiApplication::primaryScreen()) size = size.boundedTo(screen->availableGeometry().size());
  dlg.resize(size);
  if (auto* model = dlg.findChild<QFileSystemModel*>()) {
    QObject::connect(model, &QFileSystemModel::directoryLoaded, &dlg, [&dlg] {
      auto* view = dlg.findChild<QTreeView*>("treeView");
      if (!view || !view->model()) return;
      int details = 0;
      for (int c = 1; c < view->model()->columnCount(); ++c) {
        view->resizeColumnToContents(c);
        details += view->columnWidth(c);
      }
      view->setColumnWidth(0, std::max(view->columnWidth(0), view->viewport()->width() - details));
    });
  }
}

}  // namespace

TQtHostDialogTexts QtHostTextsOf(const QDialog& Dialog) {
  TQtHostDialogTexts t;
  t.Title = A(Dialog.windowTitle());
  for (const QLabel* l : Dialog.findChildren<QLabel*>())
    if (l->isVisibleTo(&Dialog) && !l->text().isEmpty()) t.Labels.push_back(A(l->text()));
  for (const QAbstractButton* b : Dialog.findChildren<QAbstractButton*>())
    if (b->isVisibleTo(&Dialog) && !b->text().isEmpty()) t.Buttons.push_back(A(b->text()));
  return t;
}

namespace {

// Texts of the dialogs that Qt's Russian catalogue lacks (the file types of
// folders and files); asked after the catalogue, which keeps its own.
class TRussianFallback : public QTranslator {
public:
  bool isEmpty() const override { return false; }
  QString translate(const char* Context, const char* Source, const char* = nullptr, int = -1) const override {
    if (!Context || !Source || std::strcmp(Context, "QAbstractFileIconProvider") != 0) return {};
    static const std::pair<const char*, const char*> texts[] = {
        {"Folder", "Папка"}, {"File", "Файл"}, {"%1 File", "Файл %1"}, {"Drive", "Диск"},
        {"Alias", "Ссылка"}, {"Shortcut", "Ярлык"}, {"Unknown", "Неизвестно"}};
    for (const auto& [from, to] : texts)
      if (std::strcmp(Source, from) == 0) return QString::fromUtf8(to);
    return {};
  }
};

}  // namespace

bool QtHostLoadTranslations(const AnsiString& Locale) {
  static QTranslator* Loaded = nullptr;
  static QTranslator* Fallback = nullptr;
  for (QTranslator** t : {&Loaded, &Fallback})
    if (*t) {
      QCoreApplication::removeTranslator(*t);
      delete *t;
      *t = nullptr;
    }
  if (!QCoreApplication::instance()) return false;
  auto t = std::make_unique<QTranslator>();
  const QLocale locale = Locale.empty() ? QLocale::system() : QLocale(Q(Locale));
  if (!t->load(locale, "qtbase", "_", QLibraryInfo::path(QLibraryInfo::TranslationsPath))) return false;
  // The translator installed last is asked first.
  if (locale.language() == QLocale::Russian) {
    Fallback = new TRussianFallback;
    QCoreApplication::installTranslator(Fallback);
  }
  QCoreApplication::installTranslator(t.get());
  Loaded = t.release();
  return true;
}

TQtHostDialogTexts QtHostFileDialogTexts(const TFileDialogRequest& R) {
  QFileDialog dlg(nullptr, Q(R.Title));
  QStringList filters;
  SetUpFileDialog(dlg, R, filters);
  TQtHostDialogTexts t = QtHostTextsOf(dlg);
  if (const auto* types = dlg.findChild<QComboBox*>("fileTypeCombo"))
    for (int i = 0; i < types->count(); ++i) t.FileTypes.push_back(A(types->itemText(i)));
  t.Folder = A(dlg.directory().absolutePath());
  t.FolderType = A(QFileIconProvider().type(QFileInfo(dlg.directory().absolutePath())));
  t.Width = dlg.width();
  t.Height = dlg.height();
  return t;
}

bool QtHostFileDialog(TFileDialogRequest& R) {
  QFileDialog dlg(nullptr, Q(R.Title));
  QStringList filters;
  SetUpFileDialog(dlg, R, filters);
  if (QtHostRunModal(dlg, R.Owner) != QDialog::Accepted) return false;
  RememberDialogFolder(A(dlg.directory().absolutePath()));
  for (const QString& f : dlg.selectedFiles()) R.Files.push_back(A(f));
  if (int i = static_cast<int>(filters.indexOf(dlg.selectedNameFilter())); i >= 0) R.FilterIndex = i + 1;
  return !R.Files.empty();
}
