#pragma once

// The verdict of a benchmark program: one printed line per figure and its limit, and the exit
// status (1 when any figure misses its limit).

#include <cmath>
#include <cstdio>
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
  }

  bool ok() const { return m_ok; }
  int ExitCode() const { return m_ok ? 0 : 1; }

 private:
  bool m_ok = true;
};

}  // namespace tarnel::bench
