#pragma once

// The verdict of a benchmark program: one printed line per figure and its limit, and the exit
// status (1 when any figure misses its limit). When TARNEL_BENCH_VERDICTS names a file, each
// verdict is also appended to it as one tab-separated line, for scripts/bench to collect:
//   program <TAB> what <TAB> value and unit <TAB> limit and unit <TAB> ok|over|unmeasured

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <optional>

namespace tarnel::bench {

class Limits {
 public:
  // Judges `value <= limit`. No value (the benchmark was filtered out) is not judged; NaN (the
  // benchmark failed) misses the limit.
  void Check(const char* what, std::optional<double> value, double limit, const char* unit) {
    if (!value) return;
    const bool pass = *value <= limit;
    m_ok = m_ok && pass;
    if (std::isnan(*value))
      std::printf("%-44s %8s%s (limit %.2f%s) %s\n", what, "-", unit, limit, unit, "NOT MEASURED");
    else
      std::printf("%-44s %8.3f%s (limit %.2f%s) %s\n", what, *value, unit, limit, unit,
                  pass ? "ok" : "OVER LIMIT");
    Record(what, *value, limit, unit, std::isnan(*value) ? "unmeasured" : pass ? "ok" : "over");
  }

  // Judges `value >= limit`, for figures where more is better (requests per second).
  void CheckAtLeast(const char* what, std::optional<double> value, double limit, const char* unit) {
    if (!value) return;
    const bool pass = *value >= limit;
    m_ok = m_ok && pass;
    if (std::isnan(*value))
      std::printf("%-44s %8s%s (at least %.2f%s) %s\n", what, "-", unit, limit, unit,
                  "NOT MEASURED");
    else
      std::printf("%-44s %8.1f%s (at least %.2f%s) %s\n", what, *value, unit, limit, unit,
                  pass ? "ok" : "UNDER LIMIT");
    Record(what, *value, limit, unit, std::isnan(*value) ? "unmeasured" : pass ? "ok" : "under");
  }

  bool ok() const { return m_ok; }
  int ExitCode() const { return m_ok ? 0 : 1; }

 private:
  static void Record(const char* what, double value, double limit, const char* unit,
                     const char* verdict) {
    const char* path = std::getenv("TARNEL_BENCH_VERDICTS");
    if (!path || !*path) return;
    if (FILE* file = std::fopen(path, "a")) {
      const char* program = std::getenv("TARNEL_BENCH_PROGRAM");
      std::fprintf(file, "%s\t%s\t%.3f%s\t%.2f%s\t%s\n", program ? program : "?", what, value, unit,
                   limit, unit, verdict);
      std::fclose(file);
    }
  }

  bool m_ok = true;
};

}  // namespace tarnel::bench
