// Saves that fail on the way to the disk: a full folder, a file-size limit,
// a read-only folder. Each must be reported, must leave the old file as it
// was and no scratch file beside it. The failures are made for real in a
// child process with a mount namespace of its own (a small tmpfs), so the
// checks run there and hand their findings back.
#include <gtest/gtest.h>
#include <sched.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>

#include "platform/ole/comobj.h"
#include "platform/ole/officeservers.h"
#include "platform/ole/workbookfiles.h"

namespace {

namespace fs = std::filesystem;

std::string Slurp(const std::string& File) {
  std::ifstream F(File, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(F), std::istreambuf_iterator<char>());
}

// Texts that do not compress away: a sheet of them fills a small folder.
AnsiString Noise(unsigned& State, int Length) {
  AnsiString S;
  for (int I = 0; I < Length; ++I) {
    State = State * 1103515245u + 12345u;
    S += static_cast<char>('a' + (State >> 16) % 26);
  }
  return S;
}

// Saves a workbook of Rows rows of noise as File; the server's error, or "".
std::string SaveWorkbook(const std::string& File, int Rows) {
  try {
    Variant Excel = CreateExcelApplication();
    const Variant Book = Excel.OlePropertyGet("WorkBooks").OleFunction("Add");
    Variant Values = VarArrayCreate({1, Rows, 1, 4}, varVariant);
    unsigned State = 7;
    for (int R = 1; R <= Rows; ++R)
      for (int C = 1; C <= 4; ++C) Values.PutElement(Noise(State, 30), R, C);
    Book.OlePropertyGet("Sheets", 1).OlePropertyGet("Range", "A1:D" + std::to_string(Rows)).OlePropertySet("Value", Values);
    Book.OleProcedure("SaveAs", File);
    Excel.OleProcedure("Quit");
  } catch (const Exception& E) {
    return E.Message;
  }
  return "";
}

std::string SaveDocument(const std::string& File, int Chars) {
  try {
    Variant Word = CreateWordApplication();
    const Variant Doc = Word.OlePropertyGet("Documents").OleFunction("Add");
    unsigned State = 11;
    Word.OlePropertyGet("Selection").OleProcedure("TypeText", Noise(State, Chars));
    Doc.OleProcedure("SaveAs", File);
    Word.OleProcedure("Quit");
  } catch (const Exception& E) {
    return E.Message;
  }
  return "";
}

// Runs Check in a child with a mount namespace of its own; its findings
// ("" when all held) come back through a pipe.
std::string InChild(const std::function<std::string()>& Check) {
  int Fds[2];
  if (::pipe(Fds) != 0) return "no pipe";
  const pid_t Pid = ::fork();
  if (Pid == 0) {
    ::close(Fds[0]);
    std::string Out;
    if (::unshare(CLONE_NEWNS) != 0 && ::unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0)
      Out = "SKIP no mount namespace";
    // Source and type are ignored here and by the remount below; they are
    // named all the same, as a memory checker reads them.
    else if (::mount("none", "/", "none", MS_REC | MS_PRIVATE, nullptr) != 0)
      Out = "SKIP mounts cannot be made private";
    else
      Out = Check();
    (void)!::write(Fds[1], Out.data(), Out.size());
    ::_exit(0);
  }
  ::close(Fds[1]);
  std::string Out;
  char Buf[4096];
  for (ssize_t N; (N = ::read(Fds[0], Buf, sizeof Buf)) > 0;) Out.append(Buf, static_cast<std::size_t>(N));
  ::close(Fds[0]);
  int Status = 0;
  ::waitpid(Pid, &Status, 0);
  if (!WIFEXITED(Status) || WEXITSTATUS(Status) != 0) return "the child failed";
  return Out;
}

// A tmpfs of Size bytes at a new folder; its path, or "" when none can be made.
std::string SmallFolder(const std::string& Name, const char* Size) {
  const std::string Dir = (fs::path(::testing::TempDir()) / Name).string();
  fs::create_directories(Dir);
  const std::string Options = std::string("size=") + Size;
  return ::mount("tmpfs", Dir.c_str(), "tmpfs", 0, Options.c_str()) == 0 ? Dir : "";
}

// What must hold after a failed save over Old: an error, the old bytes,
// and nothing else in the folder.
std::string Kept(const std::string& Error, const std::string& File, const std::string& Old) {
  std::string Problems;
  if (Error.empty()) Problems += "the save reported success; ";
  if (Slurp(File) != Old) Problems += "the old file changed; ";
  for (const auto& E : fs::directory_iterator(fs::path(File).parent_path()))
    if (E.path() != fs::path(File)) Problems += "left " + E.path().filename().string() + "; ";
  return Problems;
}

void Expect(const std::string& Findings) {
  if (Findings.rfind("SKIP ", 0) == 0) GTEST_SKIP() << Findings;
  EXPECT_EQ(Findings, "");
}

}  // namespace

TEST(FailedWrites, AFullFolderKeepsTheOldWorkbookAndDocument) {
  Expect(InChild([] {
    const std::string Dir = SmallFolder("full", "256k");
    if (Dir.empty()) return std::string("SKIP no tmpfs");
    std::string Findings;
    const std::string Book = Dir + "/book.xlsx";
    if (const std::string E = SaveWorkbook(Book, 10); !E.empty()) return "the small workbook failed: " + E;
    const std::string OldBook = Slurp(Book);
    Findings += Kept(SaveWorkbook(Book, 20000), Book, OldBook);
    // The writing library keeps its scratch files' room after a failure
    // until the process ends: the document gets a folder of its own.
    const std::string DocDir = SmallFolder("fulldoc", "256k");
    const std::string Doc = DocDir + "/doc.docx";
    if (const std::string E = SaveDocument(Doc, 100); !E.empty()) return "the small document failed: " + E;
    const std::string OldDoc = Slurp(Doc);
    Findings += Kept(SaveDocument(Doc, 600000), Doc, OldDoc);
    return Findings;
  }));
}

TEST(FailedWrites, AFullSystemTemporaryFolderDoesNotMatter) {
  Expect(InChild([] {
    const std::string Tmp = SmallFolder("fulltmp", "16k");
    if (Tmp.empty()) return std::string("SKIP no tmpfs");
    ::setenv("TMPDIR", Tmp.c_str(), 1);
    const std::string Book = (fs::path(::testing::TempDir()) / "failedwrites_tmpdir.xlsx").string();
    if (const std::string E = SaveWorkbook(Book, 5000); !E.empty()) return "the save failed: " + E;
    try {
      const TWorkbookData Back = ReadWorkbookFile(Book);
      if (Back.Sheets.at(0)->CellCount() != 20000) return std::string("the workbook came back cut short");
    } catch (const Exception& E) {
      return "the workbook cannot be read back: " + E.Message;
    }
    return std::string();
  }));
}

TEST(FailedWrites, AFileSizeLimitKeepsTheOldWorkbook) {
  Expect(InChild([] {
    const std::string Dir = SmallFolder("limited", "64m");
    if (Dir.empty()) return std::string("SKIP no tmpfs");
    const std::string Book = Dir + "/book.xlsx";
    if (const std::string E = SaveWorkbook(Book, 10); !E.empty()) return "the small workbook failed: " + E;
    const std::string Old = Slurp(Book);
    ::signal(SIGXFSZ, SIG_IGN);
    const rlimit Limit{64 << 10, 64 << 10};
    ::setrlimit(RLIMIT_FSIZE, &Limit);
    return Kept(SaveWorkbook(Book, 20000), Book, Old);
  }));
}

TEST(FailedWrites, AReadOnlyFolderKeepsTheOldWorkbook) {
  Expect(InChild([] {
    const std::string Dir = SmallFolder("readonly", "1m");
    if (Dir.empty()) return std::string("SKIP no tmpfs");
    const std::string Book = Dir + "/book.xlsx";
    if (const std::string E = SaveWorkbook(Book, 10); !E.empty()) return "the small workbook failed: " + E;
    const std::string Old = Slurp(Book);
    if (::mount("none", Dir.c_str(), "none", MS_REMOUNT | MS_RDONLY, nullptr) != 0)
      return std::string("SKIP the folder cannot be made read-only");
    const std::string Error = SaveWorkbook(Book, 10);
    std::string Findings = Kept(Error, Book, Old);
    if (Error.find("Cannot create") == std::string::npos) Findings += "the error was: " + Error;
    return Findings;
  }));
}
