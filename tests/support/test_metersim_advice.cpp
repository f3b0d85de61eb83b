// What the simulator tells a person to choose: a map line that already
// names its terminal is reused, otherwise the line to add has a number the
// configurator's map leaves free, so the port then shows up.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <unistd.h>

#include "platform/comms/serialports.h"
#include "tests/support/metersim_advice.h"

namespace fs = std::filesystem;

namespace {

class MeterSimAdvice : public ::testing::Test {
protected:
  void SetUp() override {
    Root = "/tmp/yunt_simadvice_" + std::to_string(::getpid());
    fs::create_directories(Root + "/sys");
    Saved = GetSerialPortSources();
    TSerialPortSources src;
    src.SysClassTty = Root + "/sys";  // no system ports
    src.DevDir = src.ByIdDir = Root + "/dev";
    src.MapFile = Root + "/serialports.conf";
    SetSerialPortSources(src);
  }
  void TearDown() override {
    SetSerialPortSources(Saved);
    fs::remove_all(Root);
  }
  void WriteMap(const std::string& Text) { std::ofstream(Root + "/serialports.conf") << Text; }
  std::string Root;
  TSerialPortSources Saved;
};

TEST_F(MeterSimAdvice, ReusesTheLineOfItsTerminalOrAdvisesOneThatWorks) {
  TMeterSim meter;
  const std::string path = meter.SlavePath();
  const std::string stale = "COM1=/dev/pts/9999\n";
  struct TCase {
    const char* Name;
    std::string Map;
    unsigned Number;
    bool LineNeeded;
  } cases[] = {
      {"no map file", "", 1, true},
      {"a restart with its line in the map", "COM1=" + path + "\n", 1, false},
      {"its line under another number", stale + "COM7=" + path + "\n", 7, false},
      {"a stale line takes the first number", stale, 2, true},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    WriteMap(c.Map);
    testing::internal::CaptureStderr();
    TMeterSimPortAdvice a = AdviseMeterSimPort(meter);
    EXPECT_EQ(c.Number, a.Number);
    EXPECT_EQ(c.LineNeeded, a.LineNeeded);
    EXPECT_EQ(Root + "/serialports.conf", a.MapFile);
    if (a.LineNeeded) {
      // The advice followed: the line is used, and nothing is dropped.
      WriteMap(c.Map + "COM" + std::to_string(a.Number) + "=" + path + "\n");
      TMeterSimPortAdvice again = AdviseMeterSimPort(meter);
      EXPECT_EQ(a.Number, again.Number);
      EXPECT_FALSE(again.LineNeeded);
    }
    EXPECT_EQ("", testing::internal::GetCapturedStderr());
    // The simulator itself still reaches its terminal by its own name.
    AnsiString own;
    ASSERT_TRUE(FindSerialPortPath(meter.Peer().Number(), own));
    EXPECT_EQ(path, own);
  }
}

// On a fresh machine the map's folder does not exist yet, and the folder
// may have any name: the printed command, pasted into a shell, still adds
// the line, and the configurator then sees the port.
TEST_F(MeterSimAdvice, PrintedCommandAddsTheLineInAFolderItMakes) {
  TMeterSim meter;
  TSerialPortSources src = GetSerialPortSources();
  src.MapFile = Root + "/fresh home/it's config/yuntcfg/serialports.conf";
  SetSerialPortSources(src);
  TMeterSimPortAdvice a = AdviseMeterSimPort(meter);
  ASSERT_TRUE(a.LineNeeded);
  AnsiString error;
  ASSERT_TRUE(MakeMeterSimMapFolder(a, error)) << error;
  EXPECT_TRUE(fs::is_directory(Root + "/fresh home/it's config/yuntcfg"));

  const AnsiString text = MeterSimInstructions(a, meter.SlavePath(), 70000, 0);
  std::istringstream lines(text);
  std::string line, command;
  while (std::getline(lines, line))
    if (line.rfind("    echo ", 0) == 0) command = line.substr(4);
  ASSERT_FALSE(command.empty()) << text;
  ASSERT_EQ(0, std::system(command.c_str())) << command;
  TMeterSimPortAdvice again = AdviseMeterSimPort(meter);
  EXPECT_FALSE(again.LineNeeded);
  EXPECT_EQ(a.Number, again.Number);
  // The window's own password is not the simulator's: the text says so.
  EXPECT_NE(AnsiString::npos, text.find("628"));
  EXPECT_NE(AnsiString::npos, text.find("\"Пароль\" to 0"));

  // A folder that cannot be made is reported, not passed over.
  std::ofstream(Root + "/file") << "x";
  a.MapFile = Root + "/file/yuntcfg/serialports.conf";
  EXPECT_FALSE(MakeMeterSimMapFolder(a, error));
  EXPECT_NE(AnsiString::npos, error.find(Root + "/file/yuntcfg"));
}

}  // namespace
