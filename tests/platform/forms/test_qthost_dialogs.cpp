// The host's own file and print dialogs speak the locale through Qt's
// translations, list filter texts as the program gave them and open in the
// requested folder.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <unistd.h>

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
    AnsiString Title, LookIn, FileName, FileTypes, Cancel;
  } cases[] = {
      {"ru_RU", true, "Сохранить как", "Перейти к:", "&Имя файла:", "Типы файлов:", "Отмена"},
      {"C", false, "Save As", "Look in:", "File &name:", "Files of type:", "Cancel"},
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
  }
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
