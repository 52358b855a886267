#include <tarnel/server/RateLimiter.h>
#include <tarnel/server/RateLimits.h>

#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include <tarnel/base/Log.h>

namespace tarnel::server {
namespace {

using namespace std::chrono_literals;
using Clock = RateLimiter::Clock;

TEST(RateLimiter, LetsTheBurstThroughThenOneTokenPerInterval) {
  RateLimiter limiter(RateLimit{2, 3});  // three at once, then one every 500 ms
  const Clock::time_point start{};
  for (int i = 0; i < 3; ++i) EXPECT_FALSE(limiter.Take("a", start)) << i;
  ASSERT_TRUE(limiter.Take("a", start));
  EXPECT_EQ(*limiter.Take("a", start), 500ms);
  EXPECT_EQ(*limiter.Take("a", start + 200ms), 300ms);
  EXPECT_FALSE(limiter.Take("a", start + 500ms));
  EXPECT_TRUE(limiter.Take("a", start + 500ms));
  // Other keys have buckets of their own.
  EXPECT_FALSE(limiter.Take("b", start));
  // A long pause fills the bucket to the burst, never beyond.
  for (int i = 0; i < 3; ++i) EXPECT_FALSE(limiter.Take("a", start + 1h)) << i;
  EXPECT_TRUE(limiter.Take("a", start + 1h));
}

TEST(RateLimiter, AnOffLimitLetsEverythingThrough) {
  for (RateLimit off : {RateLimit{0, 10}, RateLimit{10, 0}}) {
    RateLimiter limiter(off);
    for (int i = 0; i < 100; ++i) EXPECT_FALSE(limiter.Take("a", Clock::time_point{}));
    EXPECT_EQ(limiter.Keys(), 0u);
  }
}

// A flood of made-up devices must not grow the buckets without end, nor lock out a newcomer.
TEST(RateLimiter, HoldsAtMostItsKeys) {
  RateLimiter limiter(RateLimit{1, 2}, 160);
  const Clock::time_point start{};
  for (int i = 0; i < 10'000; ++i) limiter.Take("device-" + std::to_string(i), start);
  EXPECT_LE(limiter.Keys(), 160u);
  EXPECT_FALSE(limiter.Take("newcomer", start));
}

TEST(RateLimits, CountsRefusalsAndReportsThemInTheLogAtMostEveryTenSeconds) {
  LogCapture capture;
  const Clock::time_point start{};
  {
    RateLimitSettings settings;
    settings.postsPerDevice = {0.5, 1};
    RateLimits limits(settings);
    EXPECT_FALSE(limits.Admit(LimitKind::PostsPerDevice, "d", start));
    // Two seconds until the next token.
    EXPECT_EQ(limits.Admit(LimitKind::PostsPerDevice, "d", start), 2);
    EXPECT_EQ(limits.Admit(LimitKind::PostsPerDevice, "d", start + 1ms), 2);
    EXPECT_EQ(limits.Admit(LimitKind::PostsPerDevice, "d", start + 1900ms), 1);
    EXPECT_EQ(limits.Refused(LimitKind::PostsPerDevice), 3u);
    EXPECT_EQ(limits.Refused(LimitKind::RankingsPerAddress), 0u);
    EXPECT_EQ(capture.Count("rate limits refused"), 1u);
    EXPECT_TRUE(capture.Contains(
        "[Server] rate limits refused 1 request(s) since the start: posts per device 1"));
  }
  // The two refusals after the first line are reported as the limits go.
  EXPECT_EQ(capture.Count("rate limits refused"), 2u);
  EXPECT_EQ(capture.Count(": posts per device 2"), 1u);
}

}  // namespace
}  // namespace tarnel::server
