// Timing for the benchmarks that compare the grid with a yardstick in one
// run: wall time, and the thread's processor time, whose ratios still
// compare the work done when the machine is busy.
#pragma once

#include <chrono>
#include <ctime>

namespace bench {

using TClock = std::chrono::steady_clock;

inline double ThreadCpuMs() {
  timespec T{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &T);
  return static_cast<double>(T.tv_sec) * 1e3 + static_cast<double>(T.tv_nsec) / 1e6;
}

// A moment on both clocks.
struct TStamp {
  TClock::time_point Wall = TClock::now();
  double Cpu = ThreadCpuMs();
};

// Milliseconds since T0: wall time, processor time.
inline double Ms(const TStamp& T0) {
  return std::chrono::duration<double, std::milli>(TClock::now() - T0.Wall).count();
}
inline double CpuMs(const TStamp& T0) { return ThreadCpuMs() - T0.Cpu; }

}  // namespace bench
