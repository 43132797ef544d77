#pragma once
// One row of the table that `make bench` ends with: appended, tab-separated, to the file named by
// KWIMP_BENCH_REPORT (scripts/bench sets it); nothing when it is not set.
#include <cstdio>
#include <cstdlib>
#include <string>

namespace kwimp::bench {

// `ratio` is the measure over its yardstick; `goal` says what is asked, `met` whether it holds.
inline void ReportRow(const std::string& measure, const std::string& value, const std::string& yardstick,
                      double ratio, const std::string& goal, bool met) {
  const char* path = std::getenv("KWIMP_BENCH_REPORT");
  if (!path || !*path) return;
  std::FILE* f = std::fopen(path, "a");
  if (!f) return;
  std::fprintf(f, "%s\t%s\t%s\t%.2fx\t%s\t%s\n", measure.c_str(), value.c_str(), yardstick.c_str(), ratio,
               goal.c_str(), met ? "met" : "NOT MET");
  std::fclose(f);
}

inline std::string Fixed(double v, const char* unit, int decimals = 1) {
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%.*f %s", decimals, v, unit);
  return buffer;
}

}  // namespace kwimp::bench
