// The safe save: what a save keeps (links, permission bits), what a failed
// one leaves (the old file byte for byte and nothing else), and the save in
// place over a writable file in a folder that takes no new one.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>

#include "platform/rtl/savefile.h"
#include "tests/support/save_faults.h"

namespace fs = std::filesystem;

namespace {

using namespace saves;

ino_t InodeOf(const std::string& File) {
  struct stat St {};
  ::stat(File.c_str(), &St);
  return St.st_ino;
}

// Saves into Dir/work; the system's temporary folder is Dir/tmp, so a
// save in place that leaves its gathered bytes behind shows.
class SaveFile : public ::testing::Test {
protected:
  void SetUp() override {
    Dir = fs::temp_directory_path() / ("savefile_" + std::to_string(::getpid()));
    fs::create_directories(Dir / "work");
    fs::create_directories(Dir / "tmp");
    OldTmp = std::getenv("TMPDIR");
    ::setenv("TMPDIR", (Dir / "tmp").c_str(), 1);
    OldMask = ::umask(022);
  }
  void TearDown() override {
    ::umask(OldMask);
    ::setenv("TMPDIR", OldTmp.c_str(), 1);
    fs::remove_all(Dir);
  }
  std::string Work() const { return (Dir / "work").string(); }
  std::string At(const char* Name) const { return (Dir / "work" / Name).string(); }
  std::string Save(const std::string& File, const std::string& Bytes) {
    AnsiString Error;
    return SaveWholeFile(File, Bytes, Error) ? "" : Error;
  }
  fs::path Dir;
  std::string OldTmp;
  mode_t OldMask = 0;
};

TEST_F(SaveFile, LinksStayAndTheFilesTheyNameAreSavedWithTheirPermissions) {
  // A new file: 0666 less the umask.
  EXPECT_EQ(Save(At("new.txt"), "one"), "");
  EXPECT_EQ(Slurp(At("new.txt")), "one");
  EXPECT_EQ(ModeOf(At("new.txt")), 0644u);
  // An owner-only file stays owner-only.
  Put(At("private.txt"), "old", 0600);
  EXPECT_EQ(Save(At("private.txt"), "two"), "");
  EXPECT_EQ(Slurp(At("private.txt")), "two");
  EXPECT_EQ(ModeOf(At("private.txt")), 0600u);
  // A chain of relative links to a file in another folder.
  fs::create_directories(Dir / "shared");
  Put((Dir / "shared" / "real.txt").string(), "old", 0640);
  fs::create_symlink("../shared/real.txt", At("hop.txt"));
  fs::create_symlink("hop.txt", At("link.txt"));
  EXPECT_EQ(Save(At("link.txt"), "three"), "");
  EXPECT_TRUE(fs::is_symlink(At("link.txt")));
  EXPECT_TRUE(fs::is_symlink(At("hop.txt")));
  EXPECT_EQ(Slurp((Dir / "shared" / "real.txt").string()), "three");
  EXPECT_EQ(ModeOf((Dir / "shared" / "real.txt").string()), 0640u);
  // A dangling link makes the file it names.
  fs::create_symlink("made.txt", At("dangling.txt"));
  EXPECT_EQ(Save(At("dangling.txt"), "four"), "");
  EXPECT_TRUE(fs::is_symlink(At("dangling.txt")));
  EXPECT_EQ(Slurp(At("made.txt")), "four");
  EXPECT_EQ(Listing((Dir / "shared").string()), "real.txt ");
  EXPECT_TRUE(fs::is_empty(Dir / "tmp"));
}

TEST_F(SaveFile, AFailedSaveKeepsTheOldFileByteForByteAndLeavesNothing) {
  const std::string Old = "old bytes\r\n";
  const std::string Big(4096, 'x');
  struct Case {
    const char* Name;
    std::function<std::string(const std::string&)> Run;  // the error, or ""
    const char* Error;
  } Cases[] = {
      {"a write past the file-size limit",
       [&](const std::string& F) {
         TFileSizeLimit Limit(64);
         return Save(F, Big);
       },
       "File too large"},
      {"a file that may not be written",
       [&](const std::string& F) {
         ::chmod(F.c_str(), 0444);
         TPermissionsBind Bind;
         const std::string E = Save(F, Big);
         ::chmod(F.c_str(), 0644);
         return E;
       },
       "Permission denied"},
      {"an unwritable folder",
       [&](const std::string&) {
         TUnwritableFolder Locked(Work());
         return Save(At("other.txt"), Big);
       },
       "Permission denied"},
      {"a save given up before its commit",
       [&](const std::string& F) {
         TSaveFile File(F);
         EXPECT_TRUE(File.Open() && File.Write(Big));
         return std::string("given up");
       },
       "given up"},
  };
  for (const Case& C : Cases) {
    const std::string F = At("file.txt");
    Put(F, Old);
    EXPECT_EQ(C.Run(F), C.Error) << C.Name;
    EXPECT_EQ(Slurp(F), Old) << C.Name;
    EXPECT_EQ(Listing(Work()), "file.txt ") << C.Name;
    EXPECT_TRUE(fs::is_empty(Dir / "tmp")) << C.Name;
  }
  // The folder goes away as the save commits: the old file goes with it, untouched and alone.
  const std::string F = At("file.txt");
  TSaveFile File(F);
  ASSERT_TRUE(File.Open());
  ASSERT_TRUE(File.Write(Big));
  {
    TFolderGoesAway Away;
    EXPECT_FALSE(File.Commit());
  }
  EXPECT_EQ(File.ErrorText(), "No such file or directory");
  const std::string Gone = TFolderGoesAway::Gone(Work());
  EXPECT_EQ(Slurp(Gone + "/file.txt"), Old);
  EXPECT_EQ(Listing(Gone), "file.txt ");
}

TEST_F(SaveFile, WhatCannotBeSavedIsRefusedBeforeAnythingIsMade) {
  fs::create_directories(At("folder"));
  ::mkfifo(At("pipe").c_str(), 0644);
  fs::create_symlink("loop.txt", At("loop.txt"));
  struct Case {
    std::string File, Error;
  } Cases[] = {{At("folder"), "Is a directory"},
               {At("pipe"), "not a regular file"},
               {At("loop.txt"), "Too many levels of symbolic links"},
               {At("none/file.txt"), "No such file or directory"},
               {"", "No such file or directory"}};
  for (const Case& C : Cases) {
    TSaveFile File(C.File);
    EXPECT_FALSE(File.Open()) << C.File;
    EXPECT_EQ(File.ErrorText(), C.Error) << C.File;
    EXPECT_FALSE(File.Commit()) << C.File;
  }
  EXPECT_EQ(Listing(Work()), "folder loop.txt pipe ");
}

TEST_F(SaveFile, AFolderThatTakesNoNewFileIsSavedInPlaceOverAWritableFile) {
  const std::string F = At("shared.doc");
  Put(F, "old contents");
  const ino_t Inode = InodeOf(F);
  TUnwritableFolder Locked(Work());
  // Growing and shrinking: the same file, the new bytes, nothing gathered left.
  for (const char* New : {"new and longer contents", "short"}) {
    TSaveFile File(F);
    ASSERT_TRUE(File.Open()) << File.ErrorText();
    EXPECT_TRUE(File.InPlace());
    EXPECT_TRUE(File.Write(New));
    EXPECT_TRUE(File.Commit()) << File.ErrorText();
    EXPECT_EQ(Slurp(F), New);
  }
  EXPECT_EQ(InodeOf(F), Inode);
  EXPECT_TRUE(fs::is_empty(Dir / "tmp"));
  // A growth past the file-size limit fails before an old byte changes.
  {
    TFileSizeLimit Limit(64);
    EXPECT_NE(Save(F, std::string(4096, 'y')), "");
  }
  EXPECT_EQ(Slurp(F), "short");
  // Given up before the commit: the old file as it was.
  {
    TSaveFile File(F);
    ASSERT_TRUE(File.Open());
    EXPECT_TRUE(File.Write("abandoned"));
  }
  EXPECT_EQ(Slurp(F), "short");
  EXPECT_TRUE(fs::is_empty(Dir / "tmp"));
  EXPECT_EQ(Listing(Work()), "shared.doc ");
}

TEST_F(SaveFile, AWriterByNameMayPutAFileOfItsOwnInTheNewFilesPlace) {
  // As the archive library does: it writes a scratch file and renames it
  // over the name it was given.
  const std::string F = At("book.zip");
  Put(F, "old", 0600);
  TSaveFile File(F);
  ASSERT_TRUE(File.Open());
  const std::string Own = At("own.tmp");
  Put(Own, "library bytes", 0644);
  fs::rename(Own, File.NewFileName());
  EXPECT_TRUE(File.Commit());
  EXPECT_EQ(Slurp(F), "library bytes");
  EXPECT_EQ(ModeOf(F), 0600u);
  EXPECT_EQ(Listing(Work()), "book.zip ");
}

}  // namespace
