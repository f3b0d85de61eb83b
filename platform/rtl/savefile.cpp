// Safe saves (see savefile.h).
#include "platform/rtl/savefile.h"

#include <fcntl.h>
#include <limits.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <random>
#include <string>

#include "platform/rtl/sysutils.h"

void (*TSaveFile::BeforeCommit)(const AnsiString& FileName) = nullptr;

namespace {

// Links of links are followed this far, as the system's own lookup does.
constexpr int kLinkHops = 40;
// A new file's name is the old one's with a prefix and a suffix; a long
// name is cut so that the new one still fits.
constexpr std::size_t kNameKept = 200;
constexpr int kNameTries = 100;

AnsiString FolderOf(const AnsiString& Name) {
  const auto Slash = Name.rfind('/');
  if (Slash == AnsiString::npos) return ".";
  return Slash == 0 ? AnsiString("/") : Name.substr(0, Slash);
}

AnsiString BaseOf(const AnsiString& Name) {
  const auto Slash = Name.rfind('/');
  return Slash == AnsiString::npos ? Name : Name.substr(Slash + 1);
}

// Name with the symbolic links of its last part followed; 0 or the errno.
int FollowLinks(AnsiString& Name) {
  for (int Hop = 0; Hop < kLinkHops; ++Hop) {
    struct stat St {};
    if (::lstat(Name.c_str(), &St) != 0 || !S_ISLNK(St.st_mode)) return 0;
    std::string Link(PATH_MAX, '\0');
    const ssize_t N = ::readlink(Name.c_str(), Link.data(), Link.size());
    if (N < 0) return errno;
    if (static_cast<std::size_t>(N) >= Link.size()) return ENAMETOOLONG;
    Link.resize(static_cast<std::size_t>(N));
    Name = !Link.empty() && Link[0] == '/' ? Link : FolderOf(Name) + "/" + Link;
  }
  return ELOOP;
}

// A suffix no other save of this or another process is likely to use; a
// clash only costs another try.
AnsiString UniqueSuffix() {
  static const unsigned Seed = std::random_device{}();
  static std::atomic<unsigned> Serial{0};
  return std::to_string(::getpid()) + "." + std::to_string(Seed) + "." + std::to_string(Serial++);
}

// Makes a new file In (a folder's descriptor, or AT_FDCWD) named Prefix +
// a unique suffix; its descriptor, or -1 with errno set.
int CreateUnique(int In, const AnsiString& Prefix, mode_t Mode, AnsiString& Name) {
  for (int Try = 0; Try < kNameTries; ++Try) {
    Name = Prefix + UniqueSuffix();
    const int Fd = ::openat(In, Name.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, Mode);
    if (Fd >= 0 || errno != EEXIST) return Fd;
  }
  return -1;
}

int WriteAll(int Fd, const char* Data, std::size_t Size, off_t At) {
  while (Size > 0) {
    const ssize_t N = ::pwrite(Fd, Data, Size, At);
    if (N < 0 && errno == EINTR) continue;
    if (N < 0) return errno;
    Data += N;
    Size -= static_cast<std::size_t>(N);
    At += N;
  }
  return 0;
}

// Copies bytes From..To of Src to the same place in Dst; 0 or the errno.
int CopyRange(int Src, int Dst, off_t From, off_t To) {
  char Buf[1 << 16];
  while (From < To) {
    const auto Want = static_cast<std::size_t>(std::min<off_t>(To - From, sizeof Buf));
    const ssize_t N = ::pread(Src, Buf, Want, From);
    if (N < 0 && errno == EINTR) continue;
    if (N < 0) return errno;
    if (N == 0) return EIO;  // the new bytes shrank under us
    if (const int Err = WriteAll(Dst, Buf, static_cast<std::size_t>(N), From)) return Err;
    From += N;
  }
  return 0;
}

// A file system that cannot flush this kind of file has lost nothing.
bool FlushFailed(int Fd) { return ::fsync(Fd) != 0 && errno != EINVAL && errno != ENOSYS; }

}  // namespace

TSaveFile::TSaveFile(const AnsiString& FileName) : FGiven(FileName) {}

TSaveFile::~TSaveFile() { Discard(); }

bool TSaveFile::Fail(int Err) {
  FError = Err;
  FErrorText = SysErrorMessage(Err);
  return false;
}

bool TSaveFile::Fail(const AnsiString& Text) {
  FError = EINVAL;
  FErrorText = Text;
  return false;
}

bool TSaveFile::Open() {
  if (FOpen) return true;
  // Opened again after a failure: what the failed try made goes first.
  Discard();
  FExisted = FInPlace = false;
  FWritten = 0;
  FErrorText.clear();
  FTarget = FGiven;
  if (FTarget.empty()) return Fail(ENOENT);
  if (const int Err = FollowLinks(FTarget)) return Fail(Err);
  if (BaseOf(FTarget).empty()) return Fail(EISDIR);
  struct stat St {};
  if (::stat(FTarget.c_str(), &St) == 0) {
    if (S_ISDIR(St.st_mode)) return Fail(EISDIR);
    if (!S_ISREG(St.st_mode)) return Fail(AnsiString("not a regular file"));
    FExisted = true;
    FMode = St.st_mode & 07777;
    // Renaming over a file the caller may not write would succeed; refuse
    // as a direct write would. The descriptor serves a save in place.
    FTargetFd = ::open(FTarget.c_str(), O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (FTargetFd < 0) return Fail(errno);
  } else if (errno != ENOENT) {
    return Fail(errno);
  }
  const AnsiString Folder = FolderOf(FTarget);
  FDir = ::open(Folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  // A folder that may be written but not listed still takes the new file.
  if (FDir < 0 && errno == EACCES) FDir = ::open(Folder.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
  if (FDir < 0) return Fail(errno);
  if (OpenBeside()) {
    ::close(FTargetFd);
    FTargetFd = -1;
  } else if (!((FError == EACCES || FError == EPERM) && FTargetFd >= 0 && OpenInPlace())) {
    return false;
  }
  FOpen = true;
  return true;
}

bool TSaveFile::OpenBeside() {
  // Until it is complete the new file is readable by its owner only.
  std::string Prefix(1, '.');  // appended: g++ 12 warns on "." + a temporary
  Prefix += BaseOf(FTarget).substr(0, kNameKept);
  Prefix += '.';
  FFd = CreateUnique(FDir, Prefix, FExisted ? 0600 : 0666, FNewBase);
  if (FFd < 0) {
    FNewBase.clear();
    return Fail(errno);
  }
  FNewName = FolderOf(FTarget) + "/" + FNewBase;
  return true;
}

bool TSaveFile::OpenInPlace() {
  const char* Tmp = std::getenv("TMPDIR");
  const AnsiString Folder = Tmp && *Tmp ? AnsiString(Tmp) : AnsiString("/tmp");
  AnsiString Name;
  FFd = CreateUnique(AT_FDCWD, Folder + "/." + BaseOf(FTarget).substr(0, kNameKept) + ".", 0600, Name);
  if (FFd < 0) return Fail(errno);
  FNewName = FStaging = Name;
  FInPlace = true;
  return true;
}

bool TSaveFile::Write(std::string_view Data) {
  if (FFd < 0) return FErrorText.empty() ? Fail(EBADF) : false;
  if (const int Err = WriteAll(FFd, Data.data(), Data.size(), static_cast<off_t>(FWritten))) {
    Discard();
    return Fail(Err);
  }
  FWritten += static_cast<Int64>(Data.size());
  return true;
}

bool TSaveFile::Commit() {
  if (BeforeCommit) BeforeCommit(FTarget);
  // A save that failed before stays failed.
  if (!FOpen) return FErrorText.empty() ? Fail(EBADF) : false;
  const int Fd = FFd;
  FFd = -1;
  bool Ok = true;
  if (Fd >= 0 && ::close(Fd) != 0 && errno != EINTR) Ok = Fail(errno);
  if (Ok) Ok = FInPlace ? CommitInPlace() : CommitBeside();
  Discard();
  return Ok;
}

bool TSaveFile::CommitBeside() {
  // Opened anew: a library that wrote by name may have put a file of its own here.
  const int Fd = ::openat(FDir, FNewBase.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
  if (Fd < 0) return Fail(errno);
  // A file system without permission bits keeps the owner-only ones.
  if (FExisted) (void)::fchmod(Fd, FMode);
  const bool Flushed = !FlushFailed(Fd);
  const int Err = Flushed ? 0 : errno;
  ::close(Fd);
  if (!Flushed) return Fail(Err);
  if (::renameat(FDir, FNewBase.c_str(), AT_FDCWD, FTarget.c_str()) != 0) return Fail(errno);
  FNewBase.clear();
  // The file is in place whatever the folder's flush says.
  (void)FlushFailed(FDir);
  return true;
}

bool TSaveFile::CommitInPlace() {
  const int Src = ::open(FNewName.c_str(), O_RDONLY | O_CLOEXEC);
  if (Src < 0) return Fail(errno);
  struct stat New {}, Old {};
  int Err = ::fstat(Src, &New) == 0 && ::fstat(FTargetFd, &Old) == 0 ? 0 : errno;
  // Growth first: a full disk or a size limit then stops the save before
  // any old byte is overwritten.
  if (!Err && New.st_size > Old.st_size) {
    Err = CopyRange(Src, FTargetFd, Old.st_size, New.st_size);
    if (Err) (void)!::ftruncate(FTargetFd, Old.st_size);
  }
  if (!Err) Err = CopyRange(Src, FTargetFd, 0, std::min(New.st_size, Old.st_size));
  if (!Err && New.st_size < Old.st_size && ::ftruncate(FTargetFd, New.st_size) != 0) Err = errno;
  if (!Err && FlushFailed(FTargetFd)) Err = errno;
  ::close(Src);
  return Err ? Fail(Err) : true;
}

void TSaveFile::Discard() {
  if (FFd >= 0) ::close(FFd);
  FFd = -1;
  // The gathered bytes of a save in place go whatever came of it.
  if (!FStaging.empty()) ::unlink(FStaging.c_str());
  FStaging.clear();
  if (!FNewBase.empty() && FDir >= 0) ::unlinkat(FDir, FNewBase.c_str(), 0);
  FNewBase.clear();
  if (FTargetFd >= 0) ::close(FTargetFd);
  FTargetFd = -1;
  if (FDir >= 0) ::close(FDir);
  FDir = -1;
  FOpen = false;
}

bool SaveWholeFile(const AnsiString& FileName, std::string_view Data, AnsiString& Error) {
  TSaveFile File(FileName);
  if (File.Open() && File.Write(Data) && File.Commit()) return true;
  Error = File.ErrorText();
  return false;
}
