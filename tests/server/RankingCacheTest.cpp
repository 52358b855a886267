// Ranking answers kept between posts: right as the clock moves the period on, dropped by every
// committed post, and one read shared by the callers that miss together.
#include <tarnel/server/RankingCache.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/server/ServerFixture.h"

namespace tarnel::server::test {
namespace {

class KeptRankingTest : public BackendFixture {};
TARNEL_ON_EVERY_BACKEND(KeptRankingTest);

TEST_P(KeptRankingTest, AKeptAnswerFollowsThePeriodAsTheClockMovesOn) {
  m_now = kNoon - 20 * kDay;
  ASSERT_EQ(Post("Old", 90, "old"), 0);
  m_now = kNoon;
  ASSERT_EQ(Post("New", 10, "new"), 0);
  const std::vector<std::string> both = {"Old#90", "New#10"};
  EXPECT_EQ(Ranking("last30days"), both);
  EXPECT_EQ(Ranking("today"), std::vector<std::string>{"New#10"});
  // No post since: only the clock moves. Old leaves the last 30 days, New leaves today.
  m_now = kNoon + 10 * kDay + kSecond;
  EXPECT_EQ(Ranking("last30days"), std::vector<std::string>{"New#10"});
  EXPECT_EQ(Ranking("today"), std::vector<std::string>());
  EXPECT_EQ(Ranking("alltime"), both);
  // A clock set back brings them back.
  m_now = kNoon;
  EXPECT_EQ(Ranking("last30days"), both);
}

TEST_P(KeptRankingTest, EveryCommittedPostShowsInTheNextRanking) {
  for (int i = 1; i <= 20; ++i) {
    ASSERT_EQ(Post("P", i, "one"), 0);
    for (const char* period : {"today", "last30days", "alltime"})
      ASSERT_EQ(Ranking(period), std::vector<std::string>{"P#" + std::to_string(i)}) << period;
  }
}

TEST(RankingCache, CallersMissingTogetherShareOneRead) {
  RankingCache cache(std::chrono::milliseconds(1000));
  std::vector<std::string> heard;
  auto waiter = [&](const std::string* body, bool) { heard.push_back(body ? *body : "none"); };
  EXPECT_TRUE(cache.Join("k", 7, waiter));   // reads
  EXPECT_FALSE(cache.Join("k", 7, waiter));  // waits for that read
  EXPECT_TRUE(cache.Join("k", 8, waiter));   // after a commit: a read of its own
  cache.Finish("k", 7, RankingCache::Answer{"seven", 100, 500});
  EXPECT_EQ(heard, (std::vector<std::string>{"seven", "seven"}));
  // Kept for generation 7 only, and only while every entry is still in the period.
  EXPECT_TRUE(cache.Find("k", 100, 7));
  EXPECT_TRUE(cache.Find("k", 500, 7));
  EXPECT_FALSE(cache.Find("k", 501, 7));
  EXPECT_FALSE(cache.Find("k", 99, 7));
  EXPECT_FALSE(cache.Find("k", 100, 8));
  cache.Finish("k", 8, std::nullopt);
  EXPECT_EQ(heard.back(), "none");
  EXPECT_FALSE(cache.Find("k", 100, 8));
}

TEST(RankingCache, AnswersAreDroppedAfterTheirMaximumAge) {
  RankingCache cache(std::chrono::milliseconds(0));
  ASSERT_TRUE(cache.Join("k", 1, [](const std::string*, bool) {}));
  cache.Finish("k", 1, RankingCache::Answer{"body", 0, 10});
  std::this_thread::sleep_for(std::chrono::milliseconds(2));
  EXPECT_FALSE(cache.Find("k", 0, 1));
}

}  // namespace
}  // namespace tarnel::server::test
