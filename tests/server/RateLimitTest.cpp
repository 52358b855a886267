// The score board's rate limits through the real server: each lets exactly its burst through
// and answers the next request 429 with Retry-After, storing nothing.
#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include <tarnel/base/Log.h>
#include "tests/server/RawClient.h"
#include "tests/server/ServerFixture.h"

namespace tarnel::server::test {
namespace {

using namespace std::chrono_literals;

class RateLimitTest : public ServerFixture {
 protected:
  void SetUp() override {}

  // The answer to a GET of `target` on a connection of its own, head lines included.
  RawAnswer Get(const std::string& target) {
    RawClient client(m_server->Port());
    client.Send("GET " + target + " HTTP/1.1\r\nHost: x\r\n\r\n");
    std::vector<RawAnswer> answers = SplitAnswers(client.ReceiveAnswers(1, 5s));
    return answers.empty() ? RawAnswer{} : answers[0];
  }
};

TEST_F(RateLimitTest, EachLimitLetsItsBurstThroughAndRefusesTheNext) {
  // A refill so slow that no token comes back while the case runs.
  constexpr RateLimit kOff{0, 0};
  struct Case {
    const char* what;
    RateLimitSettings limits;
    int burst;
    // The i-th request of the case; every one from 127.0.0.1.
    std::function<std::string(int)> target;
  };
  const Case cases[] = {
      {"posts per device",
       {{0.001, 3}, kOff, kOff},
       3,
       [](int i) {
         return SignedPostUrl("", "Tarnel", "P" + std::to_string(i), 10 + i, "1.0", "one");
       }},
      {"posts per address",
       {kOff, {0.001, 4}, kOff},
       4,
       [](int i) {
         return SignedPostUrl("", "Tarnel", "P", 10, "1.0", "device-" + std::to_string(i));
       }},
      {"rankings per address",
       {kOff, kOff, {0.001, 5}},
       5,
       [](int) { return RankingUrl("", "Tarnel", "alltime"); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    StartServer([&](ServerOptions& options) { options.rateLimits = c.limits; });
    LogCapture capture;
    for (int i = 0; i < c.burst; ++i) {
      HttpReply reply = HttpGet(Base() + c.target(i));
      EXPECT_EQ(reply.status, 200) << i;
      EXPECT_EQ(reply.body.find(R"({"code":0,)"), 0u) << reply.body;
    }
    RawAnswer past = Get(c.target(c.burst));
    EXPECT_EQ(past.status, 429);
    // One token in 1,000 s.
    EXPECT_NE(past.head.find("\r\nRetry-After: 1000\r\n"), std::string::npos) << past.head;
    EXPECT_TRUE(capture.Contains(
        "rate limits refused 1 request(s) since the start: " + std::string(c.what) + " 1"));
    EXPECT_TRUE(
        capture.Contains("[Server] GET " + c.target(0).substr(0, c.target(0).find('?')) + " 429 "));
  }
  // The refused post stored nothing: the device of the second case never posted.
  EXPECT_FALSE(m_server->Scores().Find("Tarnel", "device-4").value());
}

TEST_F(RateLimitTest, TheDefaultsLetAnEagerPlayerThrough) {
  StartServer();
  // Far more than one player's session: a post and three rankings per round, 40 rounds at once.
  for (int round = 0; round < 40; ++round) {
    EXPECT_EQ(Post("Eager", round, "eager"), 0);
    for (const char* period : {"today", "last30days", "alltime"})
      EXPECT_EQ(HttpGet(RankingUrl(Base(), "Tarnel", period)).status, 200);
  }
}

}  // namespace
}  // namespace tarnel::server::test
