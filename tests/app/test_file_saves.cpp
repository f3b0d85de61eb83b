// Every writer of a user's or settings file over the same faults: a save
// through a symbolic link, over an owner-only file, past a file-size limit,
// into a folder that goes away, into a folder that takes no new file with
// and without a file there to write in place. A failed save keeps the old
// file byte for byte, leaves nothing beside it and raises the writer's own
// error.
#include <sys/stat.h>
#include <unistd.h>

#include <cxxabi.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <typeinfo>

#include "grid/gridlists.h"
#include "grid/viduzozezuvodu.h"
#include "platform/forms/dialogfolder.h"
#include "platform/graphics/printers.h"
#include "platform/ole/comobj.h"
#include "platform/ole/officeservers.h"
#include "platform/settings/inifiles.h"
#include "tests/app/test_mainwin_fixture.h"
#include "tests/support/save_faults.h"

namespace fs = std::filesystem;

namespace {

using namespace saves;

// What a save raised, as "class: message"; "" when it raised nothing.
std::string Raised(const std::function<void()>& Save) {
  try {
    Save();
  } catch (const Exception& E) {
    int Status = 0;
    const std::unique_ptr<char, void (*)(void*)> Name(abi::__cxa_demangle(typeid(E).name(), nullptr, nullptr, &Status),
                                                      std::free);
    return std::string(Status == 0 ? Name.get() : typeid(E).name()) + ": " + E.Message;
  }
  return "";
}

void FillGrid(VIduZozezuVodu& G) {
  G.SetColCount(3);
  G.SetRowCount(3);
  for (int C = 0; C < 3; ++C)
    for (int R = 0; R < 3; ++R) G.SetCells(C, R, "cell " + std::to_string(C) + "," + std::to_string(R));
}

// A grid filled and saved by Save.
std::function<std::string(const std::string&)> GridSave(void (*Save)(VIduZozezuVodu&, const AnsiString&)) {
  return [Save](const std::string& File) {
    VIduZozezuVodu G(nullptr);
    FillGrid(G);
    return Raised([&] { Save(G, File); });
  };
}

// A new workbook or document (Make adds it to the server's App and writes
// some text into it), saved as File.
std::string OfficeSave(Variant (*Create)(), const std::function<Variant(Variant&)>& Make, const std::string& File) {
  Variant App = Create();
  const std::string Error = Raised([&] { Make(App).OleProcedure("SaveAs", File); });
  App.OleProcedure("Quit");
  return Error;
}

Variant NewWorkbook(Variant& Excel) {
  const Variant Book = Excel.OlePropertyGet("WorkBooks").OleFunction("Add");
  Book.OlePropertyGet("Sheets", 1).OlePropertyGet("Range", "A1").OlePropertySet("Value", "some text");
  return Book;
}

Variant NewDocument(Variant& Word) {
  const Variant Doc = Word.OlePropertyGet("Documents").OleFunction("Add");
  Word.OlePropertyGet("Selection").OleProcedure("TypeText", "some text");
  return Doc;
}

// Whether Error is what Expected says: it starts with it, or both are "".
bool Matches(const std::string& Error, const std::string& Expected) {
  return Expected.empty() ? Error.empty() : Error.rfind(Expected, 0) == 0;
}

// The faults; each writer meets every one in a folder of its own.
enum TFault { Link, OwnerOnly, SizeLimit, FolderGone, LockedNoFile, LockedOverFile };
const char* const FaultNames[] = {"a link", "an owner-only file", "a file-size limit", "a folder that goes away",
                                  "an unwritable folder", "an unwritable folder over a writable file"};

class FileSaves : public MainWindowTest {
protected:
  void SetUp() override {
    MainWindowTest::SetUp();
    Dir = fs::temp_directory_path() / ("filesaves_" + std::to_string(::getpid()));
    OldConfig = std::getenv("XDG_CONFIG_HOME");
    // The dialogs' remembered folder lives in <config>/yuntcfg, the folder
    // every writer saves into.
    ::setenv("XDG_CONFIG_HOME", Dir.c_str(), 1);
    Form->Frame11N5Click(nullptr);  // a cleared schedule reads back whole
  }
  void TearDown() override {
    ::setenv("XDG_CONFIG_HOME", OldConfig.c_str(), 1);
    fs::remove_all(Dir);
    MainWindowTest::TearDown();
  }
  fs::path Work() const { return Dir / "yuntcfg"; }

  // The schedule save of the main frame; its boxes are its errors.
  std::string SaveSchedule(const std::string& File) {
    const std::size_t Before = TestRecordedMessageBoxes().size();
    TestScriptFileDialogs({{File}});
    Form->Frame11N8Click(nullptr);
    std::string Boxes;
    for (std::size_t I = Before; I < TestRecordedMessageBoxes().size(); ++I)
      Boxes += "box: " + TestRecordedMessageBoxes()[I].Text;
    return Boxes;
  }

  fs::path Dir;
  std::string OldConfig;
};

struct TWriter {
  const char* Name;
  const char* File;
  std::function<std::string(const std::string& File)> Save;  // what it raised or showed
  // What a file that cannot be made raises, and what a failed write does;
  // "{}" stands for the file's name. A raised text starts with these.
  const char* CreateError;
  const char* WriteError;
};

std::string Expanded(std::string Pattern, const std::string& File) {
  const auto At = Pattern.find("{}");
  if (At != std::string::npos) Pattern.replace(At, 2, File);
  return Pattern;
}

TEST_F(FileSaves, EveryWriterKeepsLinksAndPermissionsAndTheOldFileOnAnyFailure) {
  const char* Stream = "EFCreateError: Cannot create file \"{}\". ";
  const TWriter Writers[] = {
      {"grid cell text", "cells.txt",
       GridSave([](VIduZozezuVodu& G, const AnsiString& F) { G.SaveToFile(F); }), Stream, Stream},
      {"grid text", "text.txt", GridSave([](VIduZozezuVodu& G, const AnsiString& F) { G.SaveToASCII(F); }), Stream,
       Stream},
      {"grid CSV", "grid.csv", GridSave([](VIduZozezuVodu& G, const AnsiString& F) { G.SaveToCSV(F); }), Stream,
       Stream},
      {"grid binary", "grid.bin", GridSave([](VIduZozezuVodu& G, const AnsiString& F) { G.SaveToBinFile(F); }),
       Stream, Stream},
      {"grid HTML", "grid.html", GridSave([](VIduZozezuVodu& G, const AnsiString& F) { G.SaveToHTML(F); }),
       "EDidAvovError: Cannot Create file {}", Stream},
      {"grid XML", "grid.xml",
       GridSave([](VIduZozezuVodu& G, const AnsiString& F) { G.SaveToXML(F, "list", "record", nullptr, true); }),
       "EDidAvovError: Cannot Create file {}", Stream},
      {"grid fixed width", "fixed.txt",
       GridSave([](VIduZozezuVodu& G, const AnsiString& F) {
         TIntList Widths(0, 0);
         G.SaveToFixed(F, &Widths);
       }),
       "EDidAvovError: Cannot Create file {}", Stream},
      {"grid visual properties", "look.txt",
       GridSave([](VIduZozezuVodu& G, const AnsiString& F) { G.SaveVisualProps(F); }), "Exception: Cannot Create {}",
       Stream},
      {"ini file", "settings.ini",
       [](const std::string& F) { return Raised([&] { TIniFile(F).WriteString("Section", "Key", "a value"); }); },
       "EIniFileException: Unable to write to {} (", "EIniFileException: Unable to write to {} ("},
      {"workbook", "book.xlsx", [](const std::string& F) { return OfficeSave(&CreateExcelApplication, &NewWorkbook, F); },
       "EOleException: Cannot create \"{}\": ", "EOleException: "},
      {"document", "doc.docx", [](const std::string& F) { return OfficeSave(&CreateWordApplication, &NewDocument, F); },
       "EOleException: Cannot create \"{}\": ", "EOleException: "},
      {"printed document", "printed.pdf",
       [](const std::string& F) {
         return Raised([&] {
           Printer()->SetFileName(F);
           Printer()->BeginDoc();
           Printer()->GetCanvas()->TextOut(10, 10, "some text");
           Printer()->EndDoc();
         });
       },
       "EPrinter: ", "EPrinter: Cannot write {}: "},
      // A folder that cannot be remembered is no error of a dialog.
      {"dialog folder", "dialogs.conf",
       [this](const std::string&) {
         RememberDialogFolder(Dir.string());
         return std::string();
       },
       "", ""},
      {"tariff schedule", "schedule.tar", [this](const std::string& F) { return SaveSchedule(F); },
       "box: ошибка открытия файла", "box: ошибка открытия файла"},
  };
  const std::string Old = "old bytes\r\n";
  for (const TWriter& W : Writers) {
    for (TFault Fault : {Link, OwnerOnly, SizeLimit, FolderGone, LockedNoFile, LockedOverFile}) {
      SCOPED_TRACE(std::string(W.Name) + " meets " + FaultNames[Fault]);
      fs::remove_all(Dir);
      fs::create_directories(Work());
      const fs::path File = Work() / W.File;
      std::string Error;
      switch (Fault) {
        case Link: {
          // The link stays and the file it names is written.
          fs::create_directories(Dir / "shared");
          Put(Dir / "shared" / W.File, Old);
          fs::create_symlink(fs::path("..") / "shared" / W.File, File);
          EXPECT_EQ(W.Save(File), "");
          EXPECT_TRUE(fs::is_symlink(File));
          const std::string New = Slurp(Dir / "shared" / W.File);
          EXPECT_TRUE(!New.empty() && New != Old);
          EXPECT_EQ(Listing(Dir / "shared"), std::string(W.File) + " ");
          break;
        }
        case OwnerOnly:
          Put(File, Old, 0600);
          EXPECT_EQ(W.Save(File), "");
          EXPECT_NE(Slurp(File), Old);
          EXPECT_EQ(ModeOf(File), 0600u);
          break;
        case SizeLimit: {
          Put(File, Old);
          {
            TFileSizeLimit Limit(Old.size() - 1);
            Error = W.Save(File);
          }
          EXPECT_TRUE(Matches(Error, Expanded(W.WriteError, File))) << Error;
          EXPECT_EQ(Slurp(File), Old);
          break;
        }
        case FolderGone: {
          Put(File, Old);
          {
            TFolderGoesAway Away;
            Error = W.Save(File);
          }
          EXPECT_TRUE(Matches(Error, Expanded(W.WriteError, File))) << Error;
          const fs::path Gone = TFolderGoesAway::Gone(Work());
          EXPECT_EQ(Slurp(Gone / W.File), Old);
          EXPECT_EQ(Listing(Gone), std::string(W.File) + " ");
          continue;
        }
        case LockedNoFile: {
          {
            TUnwritableFolder Locked(Work());
            Error = W.Save(File);
          }
          EXPECT_TRUE(Matches(Error, Expanded(W.CreateError, File))) << Error;
          EXPECT_TRUE(fs::is_empty(Work()));
          continue;
        }
        case LockedOverFile: {
          // Written in place: the shared document stays savable.
          Put(File, Old);
          {
            TUnwritableFolder Locked(Work());
            Error = W.Save(File);
          }
          EXPECT_EQ(Error, "");
          EXPECT_NE(Slurp(File), Old);
          break;
        }
      }
      EXPECT_EQ(Listing(Work()), std::string(W.File) + " ");
    }
  }
}

}  // namespace
