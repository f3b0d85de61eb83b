// The host's own file and print dialogs speak the locale through Qt's
// translations, list filter texts as the program gave them and open in the
// requested folder.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <unistd.h>

#include "platform/forms/dialogfolder.h"
#include "platform/forms/qthost.h"
#include "platform/windows/winkernel_testing.h"

namespace {

bool Has(const std::vector<AnsiString>& Texts, const AnsiString& Text) {
  return std::find(Texts.begin(), Texts.end(), Text) != Texts.end();
}

class QtHostDialogsTest : public ::testing::Test {
protected:
  void SetUp() override {
    TestResetKernel();
    ASSERT_TRUE(QtHostStart());
    Dir = "/tmp/yunt_qtdialogs_" + std::to_string(::getpid());
    std::filesystem::create_directories(Dir);
    Save.Save = true;
    Save.Filter = "Тарифы(*.tar)|*.tar|(*.*)|*.*";
    Save.FilterIndex = 1;
    Save.InitialDir = Dir;
  }
  void TearDown() override {
    QtHostLoadTranslations("C");
    QtHostStop();
    std::filesystem::remove_all(Dir);
    TestResetKernel();
  }
  AnsiString Dir;
  TFileDialogRequest Save;
};

TEST_F(QtHostDialogsTest, FileDialogsSpeakTheLocaleAndShowFiltersAsGiven) {
  struct TCase {
    const char* Locale;
    bool Translated;
    AnsiString Title, LookIn, FileName, FileTypes, Cancel, FolderType;
  } cases[] = {
      {"ru_RU", true, "Сохранить как", "Перейти к:", "&Имя файла:", "Типы файлов:", "Отмена", "Папка"},
      {"C", false, "Save As", "Look in:", "File &name:", "Files of type:", "Cancel", "Folder"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Locale);
    EXPECT_EQ(c.Translated, QtHostLoadTranslations(c.Locale));
    TQtHostDialogTexts t = QtHostFileDialogTexts(Save);
    EXPECT_EQ(c.Title, t.Title);
    EXPECT_TRUE(Has(t.Labels, c.LookIn));
    EXPECT_TRUE(Has(t.Labels, c.FileName));
    EXPECT_TRUE(Has(t.Labels, c.FileTypes));
    EXPECT_TRUE(Has(t.Buttons, c.Cancel));
    EXPECT_EQ((std::vector<AnsiString>{"Тарифы(*.tar)", "(*.*)"}), t.FileTypes);
    EXPECT_EQ(Dir, t.Folder);
    EXPECT_EQ(c.FolderType, t.FolderType);
    // Wide enough for the name, size, type and date columns whole.
    EXPECT_GE(t.Width, 800);
    EXPECT_GE(t.Height, 480);
  }
}

// Without a folder asked for, a dialog opens where the user chose last,
// also in a later run; a folder that went away is not offered.
TEST_F(QtHostDialogsTest, FileDialogsOpenInTheFolderChosenLast) {
  Save.InitialDir.clear();
  EXPECT_EQ("", RememberedDialogFolder());
  RememberDialogFolder(Dir);
  EXPECT_EQ(Dir, QtHostFileDialogTexts(Save).Folder);
  const AnsiString file = DialogFolderFile();
  ASSERT_FALSE(file.empty());
  EXPECT_EQ(0u, file.rfind(std::getenv("XDG_CONFIG_HOME"), 0)) << file;
  // A folder that cannot be kept leaves the one kept before.
  RememberDialogFolder("/tmp/a\nb");
  EXPECT_EQ(Dir, RememberedDialogFolder());
  Save.InitialDir = "/tmp";
  EXPECT_EQ("/tmp", QtHostFileDialogTexts(Save).Folder);
  std::filesystem::remove_all(Dir);
  EXPECT_EQ("", RememberedDialogFolder());
}

TEST_F(QtHostDialogsTest, ThePrintDialogSpeaksTheLocale) {
  TPrintDialogRequest r;
  r.MaxPage = 3;
  ASSERT_TRUE(QtHostLoadTranslations("ru_RU"));
  TQtHostDialogTexts ru = QtHostPrintDialogTexts(r);
  EXPECT_EQ("Печать", ru.Title);
  EXPECT_TRUE(Has(ru.Buttons, "Отмена"));
  EXPECT_TRUE(Has(ru.Labels, "&Название:"));
  QtHostLoadTranslations("C");
  TQtHostDialogTexts c = QtHostPrintDialogTexts(r);
  EXPECT_EQ("Print", c.Title);
  EXPECT_TRUE(Has(c.Labels, "&Name:"));
}

}  // namespace
