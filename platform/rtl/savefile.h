// Saving a user's file so that a failed save loses nothing: the new bytes go
// to a new file beside the one saved and take its place only once they are
// on the disk. Every writer of a user's or a settings file saves through it.
#pragma once

#include <string_view>

#include "platform/rtl/sysbase.h"

// One save of one file.
//
// A symbolic link is followed: the file it names is saved (or made, when the
// link dangles) and the link stays. An existing file must be a regular file
// the caller may write. The new file gets the old one's permission bits (a
// file that did not exist gets 0666 less the umask), is flushed to the disk
// before it is renamed over the old one, and the folder is flushed after.
// Any failed step, or destruction without Commit, removes the new file and
// leaves the old one byte for byte.
//
// A folder that takes no new file (no write permission there) over a file
// that can be written is saved in place: the new bytes gather in the
// system's temporary folder and Commit writes them over the old ones;
// InPlace() says so. Only a failure while the old bytes are being
// overwritten, after any growth of the file has succeeded, can damage them.
class TSaveFile {
public:
  explicit TSaveFile(const AnsiString& FileName);
  ~TSaveFile();
  TSaveFile(const TSaveFile&) = delete;
  TSaveFile& operator=(const TSaveFile&) = delete;

  // Makes the new file; false, with the reason in ErrorText, when it cannot be made.
  bool Open();
  // Where the new bytes go until Commit: writers that write by name (the
  // office libraries) write here; others use Write.
  const AnsiString& NewFileName() const { return FNewName; }
  // The file saved: the given name with its symbolic links followed.
  const AnsiString& FileName() const { return FTarget; }
  bool Write(std::string_view Data);
  // Puts the new bytes in the old file's place; false, with the reason, when
  // a step fails (the old file then stays).
  bool Commit();
  // Whether the save writes over the old file in place.
  bool InPlace() const { return FInPlace; }
  // The reason of the last failure in the system's words.
  const AnsiString& ErrorText() const { return FErrorText; }

  // Called at the start of every Commit; tests make a folder go away there.
  static void (*BeforeCommit)(const AnsiString& FileName);

private:
  bool Fail(int Err);
  bool Fail(const AnsiString& Text);
  bool OpenBeside();
  bool OpenInPlace();
  bool CommitBeside();
  bool CommitInPlace();
  void Discard();

  AnsiString FGiven, FTarget, FNewName, FErrorText;
  AnsiString FNewBase;  // the new file's name in its folder, until renamed
  AnsiString FStaging;  // the gathered bytes of a save in place
  int FDir = -1;        // the target's folder
  int FFd = -1;         // the new file, for Write
  int FTargetFd = -1;   // the old file, written in place
  Int64 FWritten = 0;
  unsigned FMode = 0;   // the old file's permission bits
  int FError = 0;
  bool FExisted = false;
  bool FInPlace = false;
  bool FOpen = false;
};

// Saves Data as FileName through a TSaveFile; false, with the reason in
// Error, when it fails.
bool SaveWholeFile(const AnsiString& FileName, std::string_view Data, AnsiString& Error);
