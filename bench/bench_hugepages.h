// The switch for huge pages in benchmarks of big grids: BENCH_HUGE_PAGES=0
// maps the large blocks without asking for huge pages, anything else (or
// nothing) asks as the program does. Set before the first benchmark; the
// run's context and each benchmark's "huge_pages" counter tell which.
#pragma once

#include <benchmark/benchmark.h>

#include <cstdlib>

#include "platform/rtl/hugepages.h"

namespace bench {

inline const bool HugePagesSwitch = [] {
  const char* V = std::getenv("BENCH_HUGE_PAGES");
  SetHugePagesAsked(!(V && V[0] == '0' && V[1] == 0));
  benchmark::AddCustomContext("huge_pages", HugePagesAsked() ? "asked" : "not asked");
  return true;
}();

inline void ReportHugePages(benchmark::State& State) { State.counters["huge_pages"] = HugePagesAsked() ? 1 : 0; }

}  // namespace bench
