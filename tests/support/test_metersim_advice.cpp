// What the simulator tells a person to choose: a map line that already
// names its terminal is reused, otherwise the line to add has a number the
// configurator's map leaves free, so the port then shows up.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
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

}  // namespace
