#pragma once

// Paired timing: a subject measured against a reference in the same run.
// Each benchmark iteration times the subject and the reference back to back, taking turns at
// going first, so that neither gains from the state the other leaves, and a clock or load
// change during the run moves both sides alike. The figures are medians over the iterations.

#include <benchmark/benchmark.h>
#include <time.h>

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <limits>
#include <ratio>
#include <utility>
#include <vector>

namespace tarnel::bench {

// The median; NaN for no values, so that a side that measured nothing never meets a limit.
inline double Median(std::vector<double> values) {
  if (values.empty()) return std::numeric_limits<double>::quiet_NaN();
  const auto middle = values.begin() + static_cast<std::ptrdiff_t>(values.size() / 2);
  std::nth_element(values.begin(), middle, values.end());
  return *middle;
}

enum class Clock {
  Wall,       // the steady clock
  ThreadCpu,  // this thread's CPU time: what the scheduler gives to other processes (a busy
              // build machine) is left out of both sides alike
};

inline double ThreadCpuNanoseconds() {
  timespec now{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) * 1e9 + static_cast<double>(now.tv_nsec);
}

// The time of one run of `run`, averaged over `batch` runs back to back, in units of `Period`
// (std::milli for milliseconds, std::micro, std::nano).
template <typename Period = std::milli, typename Run>
double TimePerRun(Run&& run, int batch = 1, Clock clock = Clock::Wall) {
  double elapsed = 0;  // in units of Period
  if (clock == Clock::ThreadCpu) {
    const double start = ThreadCpuNanoseconds();
    for (int i = 0; i < batch; ++i) run();
    elapsed = (ThreadCpuNanoseconds() - start) * 1e-9 * Period::den / Period::num;
  } else {
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < batch; ++i) run();
    elapsed =
        std::chrono::duration<double, Period>(std::chrono::steady_clock::now() - start).count();
  }
  return elapsed / batch;
}

struct Pairing {
  int batch = 1;  // runs of each side per timing; a very short operation wants a batch
  Clock clock = Clock::Wall;
};

// Medians of a paired run, in the units of its Period, per run of each side.
struct PairedTimes {
  double subject = std::numeric_limits<double>::quiet_NaN();
  double reference = std::numeric_limits<double>::quiet_NaN();
  // The median of the pairs' own ratios subject / reference: the steadiest figure where one
  // iteration is long enough for both sides to see the same machine.
  double ratio = std::numeric_limits<double>::quiet_NaN();

  // The ratio of the two sides' medians: steadier where a single pair is short and noisy.
  double RatioOfMedians() const { return subject / reference; }
};

struct NoWork {
  void operator()() const {}
};

// Runs one timed pair per iteration of `state`. `untimed` runs after each pair, outside both
// timings (to free what the subject made, for example).
template <typename Period = std::milli, typename Subject, typename Reference,
          typename Untimed = NoWork>
PairedTimes RunPairs(benchmark::State& state, Pairing pairing, Subject&& subject,
                     Reference&& reference, Untimed&& untimed = {}) {
  std::vector<double> subjects, references, ratios;
  bool subjectFirst = true;
  for (auto _ : state) {
    double a = 0, b = 0;
    if (subjectFirst) {
      a = TimePerRun<Period>(subject, pairing.batch, pairing.clock);
      b = TimePerRun<Period>(reference, pairing.batch, pairing.clock);
    } else {
      b = TimePerRun<Period>(reference, pairing.batch, pairing.clock);
      a = TimePerRun<Period>(subject, pairing.batch, pairing.clock);
    }
    untimed();
    subjectFirst = !subjectFirst;
    subjects.push_back(a);
    references.push_back(b);
    ratios.push_back(a / b);
  }
  return {Median(std::move(subjects)), Median(std::move(references)), Median(std::move(ratios))};
}

}  // namespace tarnel::bench
