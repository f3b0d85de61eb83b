// The counters of a print benchmark that sets the grid's pages beside the
// yardstick's in one run: pages, rows a page, the time of a page on either
// side (the best round's wall time, and processor time) and their ratios.
#pragma once

#include <benchmark/benchmark.h>

namespace bench {

// Sets the counters; the grid's time a page over the yardstick's.
inline double ReportPages(benchmark::State& State, int RowsPerPage, double GridMs, double GridCpu, int Pages,
                          double QtMs, double QtCpu, int QtPages) {
  const double Ratio = (GridMs / Pages) / (QtMs / QtPages);
  State.counters["pages"] = Pages;
  State.counters["rows_per_page"] = RowsPerPage;
  State.counters["grid_ms_per_page"] = GridMs / Pages;
  State.counters["qt_ms_per_page"] = QtMs / QtPages;
  State.counters["grid_per_qt"] = Ratio;
  State.counters["cpu_ratio"] = (GridCpu / Pages) / (QtCpu / QtPages);
  return Ratio;
}

}  // namespace bench
