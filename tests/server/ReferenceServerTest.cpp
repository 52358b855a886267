/*
 * Drives the reference server over HTTP and checks the score board's rules. The ScoreBoardTest
 * cases run on every backend: they post signed scores, read the rankings back and in places look
 * into the store through Scores(). They set m_now to decide at what time a post or a ranking
 * happens, so the order of clock changes and requests matters. The last test calls Create directly
 * with options that must be refused.
 */
#include <tarnel/server/ReferenceServer.h>

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include <tarnel/base/Log.h>
#include <tarnel/server/ScoreRequest.h>
#include "tests/server/ServerFixture.h"

namespace tarnel::server::test {
namespace {

class ScoreBoardTest : public BackendFixture {};
TARNEL_ON_EVERY_BACKEND(ScoreBoardTest);

TEST_P(ScoreBoardTest, SignedPostWithAmpersandBlanksAndLettersIsInEveryPeriod) {
  // Unescaped, the ampersand would end the name parameter early. Getting the exact name back shows
  // that signing, escaping and decoding agree on its bytes.
  const std::string name = "Zoë & Jürgen 星";
  ASSERT_EQ(Post(name, 1234, "device-1"), 0);
  for (const char* period : {"today", "last30days", "alltime"}) {
    EXPECT_EQ(Ranking(period), std::vector<std::string>{name + "#1234"}) << period;
  }
  std::optional<ScoreEntry> stored = m_server->Scores().Find("Tarnel", "device-1").value();
  ASSERT_TRUE(stored);
  EXPECT_EQ(stored->name, name);
}

TEST_P(ScoreBoardTest, PostAnswerIsJsonWithCodeZero) {
  HttpReply reply = HttpGet(SignedPostUrl(Base(), "Tarnel", "Ann", 5, "1.0", "d"));
  EXPECT_EQ(reply.status, 200);
  EXPECT_EQ(reply.contentType, "application/json");
  nlohmann::json answer = nlohmann::json::parse(reply.body);
  EXPECT_EQ(answer["code"], 0);
  EXPECT_TRUE(answer["data"].is_string());
}

TEST_P(ScoreBoardTest, BadSignatureStoresNothing) {
  std::string good = SignedPostUrl(Base(), "Tarnel", "Ann", 50, "1.0", "dev");
  // Each URL has all its parameters in good form, so the signature is what has to turn it down.
  const std::string cases[] = {
      // Signed with another salt.
      SignedPostUrl(Base(), "Tarnel", "Ann", 50, "1.0", "dev",
                    "ZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZ"),
      // A score other than the signed one.
      [&] {
        // Replaced in place, so the hash is still the one made for a score of 50.
        std::string url = good;
        url.replace(url.find("score=50"), 8, "score=51");
        return url;
      }(),
      // Another device than the signed one.
      [&] {
        std::string url = good;
        url.replace(url.find("device=dev"), 10, "device=deW");
        return url;
      }(),
  };
  for (const std::string& url : cases) {
    nlohmann::json answer = GetJson(url);
    EXPECT_EQ(answer["code"], static_cast<int>(AnswerCode::BadSignature)) << url;
  }
  // Both the signed device and the altered one are looked up, since a wrongly accepted post could
  // have landed under either.
  EXPECT_FALSE(m_server->Scores().Find("Tarnel", "dev").value());
  EXPECT_FALSE(m_server->Scores().Find("Tarnel", "deW").value());
  EXPECT_TRUE(Ranking("alltime").empty());
}

TEST_P(ScoreBoardTest, MissingOrMalformedParametersStoreNothing) {
  std::string good = SignedPostUrl(Base(), "Tarnel", "Ann", 50, "1.0", "dev");
  std::string query = good.substr(good.find('?') + 1);
  // Copies the valid query except for the pair with this key. The other pairs stay as they were,
  // old hash included, so BadParameter shows that a missing parameter is reported ahead of a hash
  // that no longer fits.
  auto without = [&](const std::string& key) {
    std::string url = Base() + "/score/adduserstats.php?";
    size_t start = 0;
    bool first = true;
    while (start <= query.size()) {
      size_t end = query.find('&', start);
      // The last pair has no & behind it. Taking the end of the query puts start one past its
      // size, which ends the loop.
      if (end == std::string::npos) end = query.size();
      std::string pair = query.substr(start, end - start);
      if (pair.rfind(key + "=", 0) != 0) {
        url += (first ? "" : "&") + pair;
        first = false;
      }
      start = end + 1;
    }
    return url;
  };
  for (const char* key : {"game", "name", "score", "ver", "device", "hash"}) {
    nlohmann::json answer = GetJson(without(key));
    EXPECT_EQ(answer["code"], static_cast<int>(AnswerCode::BadParameter)) << key;
    // The message has to name the missing parameter.
    EXPECT_NE(answer["data"].get<std::string>().find(key), std::string::npos) << answer;
  }
  // A second, different value leaves open which one was signed.
  nlohmann::json repeated = GetJson(good + "&score=51");
  EXPECT_EQ(repeated["code"], static_cast<int>(AnswerCode::BadParameter));
  EXPECT_TRUE(Ranking("alltime").empty());
}

TEST_P(ScoreBoardTest, HighestScoreKeptWithLatestName) {
  ASSERT_EQ(Post("First", 500, "dev"), 0);
  ASSERT_EQ(Post("Second", 300, "dev"), 0);
  // The lower score of 300 changes the name but leaves the best at 500, so the two are updated
  // independently.
  EXPECT_EQ(Ranking("alltime"), std::vector<std::string>{"Second#500"});
  ASSERT_EQ(Post("Third", 700, "dev"), 0);
  EXPECT_EQ(Ranking("alltime"), std::vector<std::string>{"Third#700"});
  // Another device and another game are other entries.
  ASSERT_EQ(Post("Other", 100, "dev2"), 0);
  // The same device id as above: an entry belongs to a game and a device together, so this post
  // leaves the first board alone.
  ASSERT_EQ(Post("Elsewhere", 900, "dev", "OtherGame"), 0);
  EXPECT_EQ(Ranking("alltime"), (std::vector<std::string>{"Third#700", "Other#100"}));
  EXPECT_EQ(Ranking("alltime", "OtherGame"), std::vector<std::string>{"Elsewhere#900"});
}

TEST_P(ScoreBoardTest, ScoresSurviveARestart) {
  ASSERT_EQ(Post("Kept", 42, "dev"), 0);
  // Starts the server again over the scores already stored. The post of 41 afterwards shows that
  // the reloaded 42 still counts as the best.
  StartServer();
  EXPECT_EQ(Ranking("alltime"), std::vector<std::string>{"Kept#42"});
  ASSERT_EQ(Post("Kept", 41, "dev"), 0);
  EXPECT_EQ(Ranking("alltime"), std::vector<std::string>{"Kept#42"});
}

TEST_P(ScoreBoardTest, RankingHoldsTheBestHundredBestFirstEqualScoresEarlierFirst) {
  // 105 devices; scores 0..104 posted in a shuffled order, plus two late ties.
  for (int i = 0; i < 105; ++i) {
    // 37 and 105 share no factor, so each score from 0 to 104 comes up once: 0, 37, 74, 6 and so
    // on.
    int score = (i * 37) % 105;
    // Each post gets a time of its own, which is what decides between equal scores.
    m_now += kSecond;
    ASSERT_EQ(Post("p" + std::to_string(score), score, "d" + std::to_string(score)), 0);
  }
  m_now += kSecond;
  ASSERT_EQ(Post("tieLater", 104, "tie-late"), 0);
  std::vector<std::string> lines = Ranking("alltime");
  ASSERT_EQ(lines.size(), 100u);
  // 104 was posted by d104 before tie-late: the earlier best ranks first.
  EXPECT_EQ(lines[0], "p104#104");
  EXPECT_EQ(lines[1], "tieLater#104");
  EXPECT_EQ(lines[2], "p103#103");
  // The board has 106 entries. The two with 104 take places 0 and 1, so place k holds 105 - k from
  // there on: place 99 holds 6, and scores 0 to 5 drop out.
  EXPECT_EQ(lines[99], "p6#6");
}

TEST_P(ScoreBoardTest, NamesNeverSplitOrAddLines) {
  ASSERT_EQ(Post("a#b", 3, "d1"), 0);
  ASSERT_EQ(Post("back\\nslash", 2, "d2"), 0);
  ASSERT_EQ(Post("line\nfeed\rx", 1, "d3"), 0);
  // The # and the backslash become fullwidth look-alikes and the line breaks become blanks, so
  // three posts still make three lines.
  EXPECT_EQ(Ranking("alltime"),
            (std::vector<std::string>{"a\uFF03b#3", "back\uFF3Cnslash#2", "line feed x#1"}));
}

TEST_P(ScoreBoardTest, EmptyBoardIsTheBarePrefix) {
  nlohmann::json answer = GetJson(RankingUrl(Base(), "Tarnel", "today"));
  EXPECT_EQ(answer["code"], 0);
  // An empty board is a success with code 0, not an error.
  EXPECT_EQ(answer["data"], "true01");
}

TEST_P(ScoreBoardTest, SeparatorIsBackslashNInsideTheJsonText) {
  ASSERT_EQ(Post("A", 2, "d1"), 0);
  ASSERT_EQ(Post("B", 1, "d2"), 0);
  HttpReply reply = HttpGet(RankingUrl(Base(), "Tarnel", "alltime"));
  // The separator is two characters, a backslash and an n, and JSON escapes the backslash, so the
  // body holds two backslashes. The raw body is searched because parsing would undo that escape.
  EXPECT_NE(reply.body.find(R"("true01A#2\\nB#1")"), std::string::npos) << reply.body;
}

TEST_P(ScoreBoardTest, PeriodsFollowTheTimeOfTheBestScore) {
  m_now = kNoon + 11 * 3600 * kSecond;  // 23:00 UTC
  ASSERT_EQ(Post("Late", 10, "late"), 0);
  m_now += 30 * 60 * kSecond;  // 23:30, same day
  EXPECT_EQ(Ranking("today").size(), 1u);

  // The score is only 61 minutes old here, yet it is gone: today means the UTC calendar day, not
  // the last 24 hours.
  m_now = kNoon + 12 * 3600 * kSecond + 60 * kSecond;  // 00:01 the next day
  EXPECT_TRUE(Ranking("today").empty());
  // A lower post updates the name but not the time of the best.
  ASSERT_EQ(Post("Renamed", 5, "late"), 0);
  EXPECT_TRUE(Ranking("today").empty());
  // The new name stands beside the old best of 10, which still counts from 23:00 the day before.
  EXPECT_EQ(Ranking("last30days"), std::vector<std::string>{"Renamed#10"});

  // Puts the best score more than 30 days back, which leaves it in the all-time ranking alone.
  m_now += 31 * kDay;
  EXPECT_TRUE(Ranking("last30days").empty());
  EXPECT_EQ(Ranking("alltime"), std::vector<std::string>{"Renamed#10"});
  // A new best moves it back into every period.
  ASSERT_EQ(Post("Renamed", 11, "late"), 0);
  EXPECT_EQ(Ranking("today"), std::vector<std::string>{"Renamed#11"});
}

TEST_P(ScoreBoardTest, RankingQueryErrors) {
  // Covers an unknown, an empty, a missing and a contradictory period, and a missing and an empty
  // game.
  const std::pair<const char*, AnswerCode> cases[] = {
      {"/score/showuserstats.php?game=Tarnel&period=month", AnswerCode::BadParameter},
      {"/score/showuserstats.php?game=Tarnel&period=", AnswerCode::BadParameter},
      {"/score/showuserstats.php?game=Tarnel", AnswerCode::BadParameter},
      {"/score/showuserstats.php?period=alltime", AnswerCode::BadParameter},
      {"/score/showuserstats.php?game=&period=alltime", AnswerCode::BadParameter},
      {"/score/showuserstats.php?game=Tarnel&period=alltime&period=today",
       AnswerCode::BadParameter},
  };
  for (const auto& [path, code] : cases) {
    nlohmann::json answer = GetJson(Base() + path);
    EXPECT_EQ(answer["code"], static_cast<int>(code)) << path;
  }
}

TEST_P(ScoreBoardTest, EveryRequestWritesOneAccessLineWithoutQueryOrSalt) {
  // Must exist before the first request, or that request's line would be missed.
  LogCapture capture;
  ASSERT_EQ(Post("Ann", 5, "dev"), 0);
  Ranking("alltime");
  HttpGet(Base() + "/nothing-here");
  // The line is written once the answer has gone out, so it may trail the client a little.
  auto allWritten = [&] {
    return capture.Contains("/score/adduserstats.php 200") &&
           capture.Contains("/score/showuserstats.php 200") && capture.Contains("/nothing-here");
  };
  // Waits up to about 2 s; if a line is still missing, the counts below fail.
  for (int i = 0; i < 200 && !allWritten(); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  // The status follows the path directly in the expected text, so a match also shows that the
  // query was left out.
  EXPECT_EQ(capture.Count("[Server] GET /score/adduserstats.php 200 "), 1u);
  EXPECT_EQ(capture.Count("[Server] GET /score/showuserstats.php 200 "), 1u);
  EXPECT_EQ(capture.Count("[Server] GET /nothing-here 404 "), 1u);
  // Looks at every captured line, not just the access lines, for the salt or a request's hash.
  for (const std::string& line : capture.Lines()) {
    EXPECT_EQ(line.find(kTestSalt), std::string::npos) << line;
    EXPECT_EQ(line.find("hash="), std::string::npos) << line;
  }
}

TEST_P(ScoreBoardTest, OversizedRequestsAreRefusedAndTheServerGoesOn) {
  // The 9000 padding bytes alone exceed the limit of 8192.
  std::string longUrl = RankingUrl(Base(), "Tarnel", "alltime") + "&pad=" + std::string(9000, 'x');
  EXPECT_EQ(HttpGet(longUrl).status, 414);
  EXPECT_EQ(HttpPost(Base() + "/score/adduserstats.php", std::string(100 * 1024, 'x')).status, 413);
  // A normal post after the refusals shows that the server still works.
  EXPECT_EQ(Post("After", 1, "dev"), 0);
}

// The request target (path and query) may be exactly 8 KiB; one byte more is 414.
TEST_P(ScoreBoardTest, TheUrlLimitHoldsAtItsValueAndRefusesOnePast) {
  // Built on an empty base, because the limit counts the path and query without scheme, host and
  // port.
  const std::string front = RankingUrl("", "Tarnel", "alltime") + "&pad=";
  ASSERT_TRUE(front.starts_with("/score/"));
  const size_t limit = 8 * 1024;
  for (size_t size : {limit, limit + 1}) {
    // The padding brings the target to exactly the wanted size: a front of 50 bytes would get 8142
    // more to reach 8192.
    HttpReply reply = HttpGet(Base() + front + std::string(size - front.size(), 'x'));
    EXPECT_EQ(reply.status, size <= limit ? 200 : 414) << size;
  }
  EXPECT_EQ(Post("After", 1, "dev"), 0);
}

TEST_P(ScoreBoardTest, StopAndDestroyAreIdempotent) {
  m_server->Stop();
  m_server->Stop();
  // The second Stop must find nothing left to do, and afterwards no ranking is served.
  EXPECT_NE(HttpGet(RankingUrl(Base(), "Tarnel", "alltime")).status, 200);
}

TEST(ReferenceServerCreate, RefusesUnusableOptions) {
  TempDir dir;
  ServerOptions noSalt;
  noSalt.dataDir = dir.Path();
  // The data folder is set, so the absent salt is the reason for the refusal.
  EXPECT_FALSE(ReferenceServer::Create(noSalt));

  ServerOptions missingStatic;
  missingStatic.dataDir = dir.Path();
  missingStatic.postSalt = std::string(kTestSalt);
  missingStatic.staticDir = dir.Path() / "no-such-folder";
  auto created = ReferenceServer::Create(missingStatic);
  ASSERT_FALSE(created);
  // The error has to name the folder, so that whoever set the option can find the mistake.
  EXPECT_NE(created.error().message.find("no-such-folder"), std::string::npos);

  ServerOptions first;
  first.dataDir = dir.Path() / "a";
  first.postSalt = std::string(kTestSalt);
  auto running = ReferenceServer::Create(first);
  ASSERT_TRUE(running) << running.error().message;
  ServerOptions samePort = first;
  // A data folder of its own leaves the port as the one thing the two servers share. The first
  // server is still held by running, so its port is taken.
  samePort.dataDir = dir.Path() / "b";
  samePort.port = (*running)->Port();
  EXPECT_FALSE(ReferenceServer::Create(samePort));
}

}  // namespace
}  // namespace tarnel::server::test
