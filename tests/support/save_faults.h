// Faults a save meets for real, each for the life of a guard: a file-size
// limit, a folder the process may not write, a folder that goes away just
// before the save is committed; and what a test reads back after a save.
#pragma once

#include <linux/capability.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>

#include "platform/rtl/savefile.h"

// Writes past Bytes fail with EFBIG instead of ending the process.
class TFileSizeLimit {
public:
  explicit TFileSizeLimit(rlim_t Bytes) : FHandler(std::signal(SIGXFSZ, SIG_IGN)) {
    ::getrlimit(RLIMIT_FSIZE, &FOld);
    rlimit Small = FOld;
    Small.rlim_cur = Bytes;
    ::setrlimit(RLIMIT_FSIZE, &Small);
  }
  ~TFileSizeLimit() {
    ::setrlimit(RLIMIT_FSIZE, &FOld);
    std::signal(SIGXFSZ, FHandler);
  }
  TFileSizeLimit(const TFileSizeLimit&) = delete;
  TFileSizeLimit& operator=(const TFileSizeLimit&) = delete;

private:
  rlimit FOld{};
  void (*FHandler)(int);
};

// File permissions bind on this thread while the guard lives, whoever runs
// the tests: the superuser, whom they do not stop, gives up overriding
// them meanwhile. Files and folders keep their owner.
class TPermissionsBind {
public:
  TPermissionsBind() {
    if (::syscall(SYS_capget, &FHeader, FCaps) != 0) return;
    FSaved = FCaps[0].effective;
    FCaps[0].effective &= ~((1u << CAP_DAC_OVERRIDE) | (1u << CAP_DAC_READ_SEARCH));
    ::syscall(SYS_capset, &FHeader, FCaps);
  }
  ~TPermissionsBind() {
    FCaps[0].effective = FSaved;
    ::syscall(SYS_capset, &FHeader, FCaps);
  }
  TPermissionsBind(const TPermissionsBind&) = delete;
  TPermissionsBind& operator=(const TPermissionsBind&) = delete;

private:
  __user_cap_header_struct FHeader{_LINUX_CAPABILITY_VERSION_3, 0};
  __user_cap_data_struct FCaps[2]{};
  unsigned FSaved = 0;
};

// Folder takes no new file while the guard lives.
class TUnwritableFolder {
public:
  explicit TUnwritableFolder(std::string Folder) : FFolder(std::move(Folder)) { ::chmod(FFolder.c_str(), 0555); }
  ~TUnwritableFolder() { ::chmod(FFolder.c_str(), 0755); }
  TUnwritableFolder(const TUnwritableFolder&) = delete;
  TUnwritableFolder& operator=(const TUnwritableFolder&) = delete;

private:
  std::string FFolder;
  TPermissionsBind FBind;
};

// The saved file's folder is moved to Folder + ".gone" as the save commits:
// the old file goes with it, where the test can still read it.
class TFolderGoesAway {
public:
  TFolderGoesAway() { TSaveFile::BeforeCommit = &Move; }
  ~TFolderGoesAway() { TSaveFile::BeforeCommit = nullptr; }
  TFolderGoesAway(const TFolderGoesAway&) = delete;
  TFolderGoesAway& operator=(const TFolderGoesAway&) = delete;
  static std::string Gone(const std::string& Folder) { return Folder + ".gone"; }

private:
  static void Move(const AnsiString& FileName) {
    const std::string Folder = std::filesystem::path(FileName).parent_path().string();
    std::error_code Ignored;
    std::filesystem::rename(Folder, Gone(Folder), Ignored);
  }
};

namespace saves {

inline std::string Slurp(const std::filesystem::path& File) {
  std::ifstream F(File, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(F), std::istreambuf_iterator<char>());
}

inline void Put(const std::filesystem::path& File, const std::string& Bytes, mode_t Mode = 0644) {
  std::ofstream(File, std::ios::binary) << Bytes;
  ::chmod(File.c_str(), Mode);
}

inline mode_t ModeOf(const std::filesystem::path& File) {
  struct stat St {};
  ::stat(File.c_str(), &St);
  return St.st_mode & 07777;
}

// The names in Folder, sorted, each followed by a space.
inline std::string Listing(const std::filesystem::path& Folder) {
  std::set<std::string> Sorted;
  for (const auto& E : std::filesystem::directory_iterator(Folder)) Sorted.insert(E.path().filename().string());
  std::string Names;
  for (const std::string& N : Sorted) Names += N + " ";
  return Names;
}

}  // namespace saves
