// The file dialogs' remembered folder (see dialogfolder.h).
#include "platform/forms/dialogfolder.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/rtl/savefile.h"

namespace fs = std::filesystem;

namespace {
constexpr const char* kKey = "LastFolder=";
// A line longer than any path is not read.
constexpr std::size_t kLongest = 4096;
}  // namespace

AnsiString DialogFolderFile() {
  fs::path base;
  if (const char* xdg = std::getenv("XDG_CONFIG_HOME"); xdg && *xdg)
    base = xdg;
  else if (const char* home = std::getenv("HOME"); home && *home)
    base = fs::path(home) / ".config";
  else
    return {};
  return (base / "yuntcfg" / "dialogs.conf").string();
}

AnsiString RememberedDialogFolder() {
  const AnsiString file = DialogFolderFile();
  if (file.empty()) return {};
  std::ifstream in(file);
  std::string line;
  AnsiString folder;
  while (in && std::getline(in, line))
    if (line.size() <= kLongest && line.rfind(kKey, 0) == 0) folder = line.substr(std::string(kKey).size());
  std::error_code e;
  return !folder.empty() && fs::is_directory(fs::path(folder), e) ? folder : AnsiString();
}

void RememberDialogFolder(const AnsiString& Folder) {
  const AnsiString file = DialogFolderFile();
  if (file.empty() || Folder.empty() || Folder.size() > kLongest || Folder.find('\n') != AnsiString::npos) return;
  std::error_code e;
  fs::create_directories(fs::path(file).parent_path(), e);
  // A folder that cannot be kept is no error of the dialog: the one kept
  // before stays.
  AnsiString why;
  (void)SaveWholeFile(file, kKey + Folder + "\n", why);
}
