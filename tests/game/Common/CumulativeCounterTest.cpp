/*
 * Checks a counter that adds one, takes the remainder by its maximum and is ready at zero, using a
 * table of starts, maxima and expected values.
 */
#include <tarnel/game/Common/CumulativeCounter.h>

#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

namespace widgets_test {
namespace {

using namespace tarnel::game;

// One expected value per call of Increase, in order.
struct CounterCase {
  int32_t start, max;
  std::vector<int32_t> afterEachIncrease;
};

struct CumulativeCounterRun : ::testing::TestWithParam<CounterCase> {};

TEST_P(CumulativeCounterRun, AdvancesModuloTheMaximumAndIsReadyAtZero) {
  const CounterCase& c = GetParam();
  CumulativeCounter counter(c.start, c.max);
  for (int32_t expected : c.afterEachIncrease) {
    counter.Increase();
    EXPECT_EQ(counter.value(), expected);
    EXPECT_EQ(counter.IsReady(), expected == 0);
  }
}

// With -5 and 2 the sum -4 leaves 0, then 1. With -6 and 4 the sum -5 leaves -1, then -4 leaves 0.
// INT_MAX wraps to INT_MIN, which is even and leaves 0.
INSTANTIATE_TEST_SUITE_P(
    Cases, CumulativeCounterRun,
    ::testing::Values(CounterCase{0, 2, {1, 0, 1, 0}},  // every second increase is ready
                      CounterCase{0, 3, {1, 2, 0}},
                      CounterCase{0, 0, {1, 2, 3}},        // no maximum: grows
                      CounterCase{INT_MAX, 0, {INT_MIN}},  // wraps, never overflows
                      CounterCase{7, -1, {0, 0}},
                      CounterCase{-5, 2, {0, 1}},  // remainder keeps the sign: -4 % 2
                      CounterCase{-6, 4, {-1, 0}}, CounterCase{INT_MAX, 2, {0}}),
    [](const ::testing::TestParamInfo<CounterCase>& info) {
      // Test names may not contain a minus sign, so it is spelled out.
      const auto number = [](int64_t n) {
        return n < 0 ? "Minus" + std::to_string(-n) : std::to_string(n);
      };
      return "From" + number(info.param.start) + "Max" + number(info.param.max);
    });

TEST(CumulativeCounter, FreshCounterAtZeroIsReady) {
  EXPECT_TRUE(CumulativeCounter(0, 2).IsReady());
  EXPECT_FALSE(CumulativeCounter(1, 2).IsReady());
}

}  // namespace
}  // namespace widgets_test
