// yunt-metersim: a simulated meter on a pseudo-terminal, for trying the
// configurator without a meter. It prints the terminal's path and the port
// to pick, with the port map line that makes the configurator list it when
// the map has none yet; it writes nothing itself.
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <thread>

#include "platform/rtl/sysutils.h"
#include "tests/support/metersim.h"
#include "tests/support/metersim_advice.h"

namespace {

// Fills a simulated meter with sample readings, applies the address and password from the command
// line, and prints setup instructions from the port advice. It then polls the meter's request log
// every 100 ms and prints each new request and answer in hex until SIGINT or SIGTERM sets this
// flag. The flag is the only state shared with the signal handler, hence the volatile sig_atomic_t
// type.
volatile std::sig_atomic_t StopRequested = 0;
void OnSignal(int) { StopRequested = 1; }

void Usage() {
  std::fprintf(stderr,
               "usage: yunt-metersim [--address N] [--password N]\n"
               "  --address N   factory number of the meter (default 70000)\n"
               "  --password N  access password (default 0)\n");
}

// Accepts only a whole base-10 number: errno catches overflow, end != Text rejects empty text, and
// *end == '\0' rejects trailing characters such as "12x". Only then is the range checked. Value is
// written even when the result is false.
bool ParseNumber(const char* Text, long long Min, long long Max, long long& Value) {
  char* end = nullptr;
  errno = 0;
  Value = std::strtoll(Text, &end, 10);
  return errno == 0 && end != Text && *end == '\0' && Value >= Min && Value <= Max;
}

// Some data to look at: the clock runs from now, the last week has profiles.
void FillSample(TMeterState& S) {
  Word y, mo, d, h, mi, sec, ms;
  TDateTime now = Now();
  DecodeDate(now, y, mo, d);
  DecodeTime(now, h, mi, sec, ms);
  // The arithmetic maps a DayOfWeek result of 2 to 1 and a result of 1 to 7, moving every day back
  // by one.
  S.Clock = {y, mo, d, h, mi, sec, (DayOfWeek(now) + 5) % 7 + 1};
  S.ClockRunning = true;
  S.SetPlaceText("Щит 1, кв. 12");
  S.Totals[0] = {1234567, 456789, 12345, 0};
  S.Totals[1] = {234567, 56789, 2345, 0};
  // Each month register is the base (50000 for k 0, 10000 for k 1) times the month number times 3,
  // 2, 1 or 0 by tariff. For example, k 0, m 2, t 1 gives 50000*3*2 = 300000, and the fourth
  // tariff stays 0.
  for (int m = 0; m < 12; ++m)
    for (int k = 0; k < 2; ++k)
      for (int t = 0; t < 4; ++t) S.MonthRegs[k][m][t] = (k ? 10000 : 50000) * (m + 1) * (t < 3 ? 3 - t : 0);
  for (int back = 0; back < 7; ++back) {
    Word dy, dm, dd;
    DecodeDate(now - back, dy, dm, dd);
    for (int kind = 0; kind < 2; ++kind) {
      std::array<Word, 48> day{};
      // The values spread between 20 and 199, varying with slot, day and kind.
      for (int j = 0; j < 48; ++j) day[j] = static_cast<Word>(20 + (j * 37 + back * 11 + kind * 5) % 180);
      // Only today's last half hour is flagged, and the periodic copy keeps just the low 15 bits
      // of each value.
      if (back == 0) day[47] |= ProfileIncomplete;
      S.HalfHours[{kind, dy, dm, dd}] = day;
      // Slot j maps to hour j/2 and minute 0 or 30, so j = 5 gives 2:30.
      for (int j = 0; j < 48; ++j)
        S.Periodic[{kind, dy, dm, dd, j / 2, j % 2 * 30}] = static_cast<Word>(day[j] & 0x7FFF);
    }
  }
  S.PeriodCode = 0x30;
  // Event dates store the year as two digits.
  S.Events[0][0] = {static_cast<int>(d), static_cast<int>(mo), y % 100, 8, 0};
  S.Events[3][0] = {1, 1, y % 100, 0, 5};
  S.Setpoints = {20700, 25300, 20700, 25300, 20700, 25300};
  for (int p = 0; p < 3; ++p) {
    // The phases differ by 40 in the first value and by 1 in the second.
    S.Monitor[p] = {static_cast<Word>(22950 + 40 * p), static_cast<Word>(512 + p), 5000, 1180, 240};
    for (int r = 0; r < 12; ++r)
      S.QualityLog[p][r] = {{1 + r, static_cast<int>(mo), y % 100, 10, 30}, static_cast<Byte>(r % 3),
                            static_cast<Word>(20500 + 200 * r)};
  }
  S.PowerLimit = 1500;
  S.EnergyLimits = {1000, 2000, 3000, 0};
  S.LimitFlagsA = 0x28;
}

const char* FateText(TMeterRequestFate Fate) {
  switch (Fate) {
    case TMeterRequestFate::Answered: return "answered";
    case TMeterRequestFate::Silenced: return "silenced";
    case TMeterRequestFate::OtherAddress: return "other address";
    case TMeterRequestFate::BadCrc: return "bad CRC";
    case TMeterRequestFate::UnknownCommand: return "unknown command";
    // A request with a bad parameter is shown as ignored.
    case TMeterRequestFate::BadParameter: return "ignored";
    case TMeterRequestFate::NoAnswer: return "done, no answer";
    case TMeterRequestFate::Incomplete: return "incomplete";
  }
  // Reached only for a value outside the listed cases.
  return "?";
}

AnsiString Hex(const TBytes& B) {
  AnsiString s;
  char buf[4];
  for (Byte b : B) {
    std::snprintf(buf, sizeof buf, "%02X ", b);
    s += buf;
  }
  // Drops the trailing space left by the last byte.
  if (!s.empty()) s.pop_back();
  return s;
}

}  // namespace

int main(int argc, char** argv) {
  long long address = 70000, password = 0;
  for (int i = 1; i < argc; ++i) {
    // Every flag needs a following value, so a flag given last, or any unknown argument, prints
    // the usage text and exits with 2.
    bool ok = i + 1 < argc;
    if (ok && std::strcmp(argv[i], "--address") == 0)
      ok = ParseNumber(argv[++i], 0, 0xFFFFFF, address);
    else if (ok && std::strcmp(argv[i], "--password") == 0)
      ok = ParseNumber(argv[++i], INT32_MIN, INT32_MAX, password);
    else
      ok = false;
    if (!ok) {
      Usage();
      return 2;
    }
  }

  try {
    TMeterSim meter;
    meter.Update([&](TMeterState& s) {
      FillSample(s);
      s.Address = static_cast<std::uint32_t>(address);
      s.Password = static_cast<Integer>(password);
    });
    const TMeterSimPortAdvice port = AdviseMeterSimPort(meter);
    const AnsiString path = meter.SlavePath();
    std::printf("Simulated meter: factory number %lld, password %lld, on %s\n\n", address, password, path.c_str());
    // A port number of 0 means no free port was found.
    if (port.Number == 0) {
      std::fprintf(stderr, "yunt-metersim: no port number from COM1 to COM255 is free with %s\n",
                   port.MapFile.c_str());
      return 1;
    }
    AnsiString error;
    // A failure to create the map folder is only reported, and the instructions are still printed.
    if (port.LineNeeded && !MakeMeterSimMapFolder(port, error)) std::fprintf(stderr, "yunt-metersim: %s\n", error.c_str());
    std::fputs(MeterSimInstructions(port, path, address, password).c_str(), stdout);
    std::fflush(stdout);

    std::signal(SIGINT, OnSignal);
    std::signal(SIGTERM, OnSignal);
    // Counts the log entries already printed, so each poll prints only the entries added since the
    // previous one.
    size_t shown = 0;
    while (!StopRequested) {
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
      auto requests = meter.Requests();
      for (; shown < requests.size(); ++shown) {
        const TMeterRequest& r = requests[shown];
        std::printf("<- %s  (%s)\n", Hex(r.Request).c_str(), FateText(r.Fate));
        if (!r.Answer.empty()) std::printf("-> %s\n", Hex(r.Answer).c_str());
      }
      std::fflush(stdout);
    }
  } catch (const Exception& e) {
    std::fprintf(stderr, "yunt-metersim: %s\n", e.Message.c_str());
    return 1;
  }
  return 0;
}
