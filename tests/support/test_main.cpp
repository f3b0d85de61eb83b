// The entry of every test program: each process gets a private temporary
// folder, configuration folder and runtime folder, so that test processes
// running side by side (ctest --parallel, two checkouts on one machine) never
// share a file, and nothing is written into the user's own configuration.
#include <gtest/gtest.h>

#include <stdlib.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>

namespace {

std::string MakePrivateDir() {
  const char* base = std::getenv("TMPDIR");
  std::string pattern = std::string(base && *base ? base : "/tmp") + "/yunt-test-XXXXXX";
  if (!::mkdtemp(pattern.data())) {
    std::perror("yunt tests: cannot create a private temporary folder");
    std::exit(2);
  }
  return pattern;
}

}  // namespace

int main(int argc, char** argv) {
  const std::string dir = MakePrivateDir();
  std::error_code ignored;
  std::filesystem::create_directory(dir + "/tmp", ignored);
  std::filesystem::create_directory(dir + "/config", ignored);
  std::filesystem::create_directory(dir + "/runtime", ignored);
  std::filesystem::permissions(dir + "/runtime", std::filesystem::perms::owner_all, ignored);
  // std::filesystem::temp_directory_path() reads TMPDIR, ::testing::TempDir()
  // reads TEST_TMPDIR (with the separator at the end).
  ::setenv("TMPDIR", (dir + "/tmp").c_str(), 1);
  ::setenv("TEST_TMPDIR", (dir + "/tmp/").c_str(), 1);
  ::setenv("XDG_CONFIG_HOME", (dir + "/config").c_str(), 1);
  ::setenv("XDG_RUNTIME_DIR", (dir + "/runtime").c_str(), 1);

  ::testing::InitGoogleTest(&argc, argv);
  const int result = RUN_ALL_TESTS();
  std::filesystem::remove_all(dir, ignored);
  return result;
}
