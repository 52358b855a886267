#pragma once

// The figures a benchmark program checks against its limits once the benchmarks have run:
// every benchmark's counters and time per iteration, kept by the console reporter as it
// prints them. A benchmark that a filter left out has no figures; one that failed (skipped
// with an error, or ran no iteration) has NaN for each, so that it never meets a limit.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <limits>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace tarnel::bench {

class Figures : public benchmark::ConsoleReporter {
 public:
  explicit Figures(OutputOptions options = OO_None) : ConsoleReporter(options) {}

  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs) {
      if (run.run_type != Run::RT_Iteration) continue;
      Measured& measured = m_benchmarks[run.run_name.function_name];
      if (run.error_occurred || run.iterations == 0) {
        measured.failed = true;
        continue;
      }
      Keep(measured.nanosecondsPerIteration,
           run.real_accumulated_time * 1e9 / static_cast<double>(run.iterations));
      for (const auto& [name, counter] : run.counters)
        Keep(measured.counters.try_emplace(name, kUnset).first->second, counter.value);
    }
  }

  // A counter of the benchmark named `benchmark` (its function name, "BM_...").
  std::optional<double> Counter(const std::string& benchmark, const std::string& counter) const {
    const auto it = m_benchmarks.find(benchmark);
    if (it == m_benchmarks.end()) return std::nullopt;
    if (it->second.failed) return kFailed;
    const auto value = it->second.counters.find(counter);
    return value == it->second.counters.end() ? kFailed : value->second;
  }

  // Real time per iteration, for a benchmark that times its own loop.
  std::optional<double> NanosecondsPerIteration(const std::string& benchmark) const {
    const auto it = m_benchmarks.find(benchmark);
    if (it == m_benchmarks.end()) return std::nullopt;
    return it->second.failed ? kFailed : it->second.nanosecondsPerIteration;
  }

 private:
  static constexpr double kFailed = std::numeric_limits<double>::quiet_NaN();
  static constexpr double kUnset = std::numeric_limits<double>::infinity();

  struct Measured {
    bool failed = false;
    double nanosecondsPerIteration = kUnset;
    std::map<std::string, double> counters;
  };

  // Of repetitions the fastest counts: a busy machine only ever slows a figure down.
  static void Keep(double& kept, double value) { kept = std::min(kept, value); }

  std::map<std::string, Measured> m_benchmarks;
};

// Runs the benchmarks the command line selects, printing them and keeping their figures.
// False for an argument that Google Benchmark does not know (it has said so).
inline bool RunBenchmarks(int& argc, char** argv, Figures& figures) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return false;
  benchmark::RunSpecifiedBenchmarks(&figures);
  benchmark::Shutdown();
  return true;
}

}  // namespace tarnel::bench
