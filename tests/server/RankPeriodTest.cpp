/*
 * Checks that PeriodStart maps a time in microseconds since 1970 to the first instant of each
 * ranking period.
 */
#include <tarnel/server/RankPeriod.h>

#include <gtest/gtest.h>

#include <limits>

namespace tarnel::server {
namespace {

constexpr int64_t kSecond = 1'000'000;
constexpr int64_t kDay = 86'400 * kSecond;

TEST(PeriodStart, TodayStartsAtMidnightUtc) {
  const int64_t midnight = 19'853 * kDay;  // 2024-05-10 00:00:00 UTC
  EXPECT_EQ(PeriodStart(RankPeriod::Today, midnight), midnight);
  EXPECT_EQ(PeriodStart(RankPeriod::Today, midnight + kDay - 1), midnight);
  EXPECT_EQ(PeriodStart(RankPeriod::Today, midnight - 1), midnight - kDay);
  // The last microsecond of 1969 belongs to the day that starts at -kDay. Division that truncates
  // toward zero would give 0 here.
  EXPECT_EQ(PeriodStart(RankPeriod::Today, -1), -kDay);
}

TEST(PeriodStart, Last30DaysAndAllTime) {
  const int64_t now = 19'853 * kDay + 5 * kSecond;
  EXPECT_EQ(PeriodStart(RankPeriod::Last30Days, now), now - 30 * kDay);
  EXPECT_EQ(PeriodStart(RankPeriod::AllTime, now), std::numeric_limits<int64_t>::min());
}

}  // namespace
}  // namespace tarnel::server
