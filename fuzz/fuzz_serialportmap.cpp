// The serial port map file as users edit it.
// Property: reading never raises; the ports it gives have numbers from 1
// to 255 and paths, each number and each path once, every path taken from
// the file, and looking a port up by its number finds the same path.
#include <set>

#include <fcntl.h>
#include <unistd.h>

#include "fuzz/fuzz_support.h"
#include "platform/comms/serialports.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* Data, std::size_t Size) {
  static const std::string file = ScratchFile("serialports");
  static const int quiet = ::open("/dev/null", O_WRONLY);
  static const int errors = ::dup(2);
  const std::string text = AsString(Data, Size);
  WriteFile(file, text);
  TSerialPortSources src;
  src.SysClassTty = file + ".none";  // no system ports: only the file's
  src.DevDir = src.ByIdDir = src.SysClassTty;
  src.MapFile = file;
  SetSerialPortSources(src);
  // Every dropped line is told on standard error: not news here.
  ::dup2(quiet, 2);
  const std::vector<TSerialPortInfo> ports = GetSerialPorts();
  ::dup2(errors, 2);
  std::set<unsigned> numbers;
  std::set<AnsiString> paths;
  for (const TSerialPortInfo& p : ports) {
    FUZZ_CHECK(p.Number >= 1 && p.Number <= 255);
    FUZZ_CHECK_EQ(p.PortName, "COM" + std::to_string(p.Number));
    FUZZ_CHECK(!p.DevicePath.empty() && text.find(p.DevicePath) != std::string::npos);
    FUZZ_CHECK(numbers.insert(p.Number).second);
    FUZZ_CHECK(paths.insert(p.DevicePath).second);
    AnsiString found;
    ::dup2(quiet, 2);
    const bool listed = FindSerialPortPath(p.Number, found);
    ::dup2(errors, 2);
    FUZZ_CHECK(listed);
    FUZZ_CHECK_EQ(found, p.DevicePath);
  }
  return 0;
}
