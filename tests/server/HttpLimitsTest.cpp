// The HTTP layer of the reference server against clients that misbehave: slow, idle, greedy,
// malformed and pipelining ones. Raw sockets on 127.0.0.1, so every byte is as written.
#include <gtest/gtest.h>

#include <sys/resource.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <memory>
#include <thread>
#include <vector>

#include "tests/server/RawClient.h"
#include "tests/server/ServerFixture.h"

namespace tarnel::server::test {
namespace {

using namespace std::chrono_literals;

class HttpLimitsTest : public ServerFixture {
 protected:
  void SetUp() override {
    StartServer([](ServerOptions& options) {
      options.keepAliveSeconds = 1;
      options.requestTimeoutSeconds = 1;
      options.writeTimeoutSeconds = 1;
    });
  }

  std::string Request(std::string_view target, std::string_view extra = "") {
    return "GET " + std::string(target) + " HTTP/1.1\r\nHost: 127.0.0.1\r\n" + std::string(extra) +
           "\r\n";
  }

  // One honest request on a connection of its own; its status.
  int Honest() {
    RawClient client(m_server->Port());
    if (!client.Send(Request("/healthz"))) return 0;
    std::vector<RawAnswer> answers = SplitAnswers(client.ReceiveAnswers(1, 5s));
    return answers.empty() ? 0 : answers[0].status;
  }
};

TEST_F(HttpLimitsTest, PipelinedRequestsAreAllAnsweredInOrder) {
  WriteFile(m_static.Path() / "a.txt", "first");
  WriteFile(m_static.Path() / "b.txt", "second");
  RawClient client(m_server->Port());
  ASSERT_TRUE(client.Send(Request("/a.txt") + Request("/nothing") + Request("/b.txt")));
  std::vector<RawAnswer> answers = SplitAnswers(client.ReceiveAnswers(3, 5s));
  ASSERT_EQ(answers.size(), 3u);
  EXPECT_EQ(answers[0].body, "first");
  EXPECT_EQ(answers[1].status, 404);
  EXPECT_EQ(answers[2].body, "second");
}

TEST_F(HttpLimitsTest, ABodyOnGetIsRefusedAndNeverReadAsARequest) {
  std::string smuggled = SignedPostUrl("", "Tarnel", "Sneaky", 9, "1.0", "smuggler");
  std::string inner = Request(smuggled);
  RawClient client(m_server->Port());
  ASSERT_TRUE(client.Send(
      Request("/healthz", "Content-Length: " + std::to_string(inner.size()) + "\r\n") + inner));
  std::string text = client.Receive(3s);
  std::vector<RawAnswer> answers = SplitAnswers(text);
  ASSERT_EQ(answers.size(), 1u) << text;
  EXPECT_EQ(answers[0].status, 400);
  EXPECT_NE(answers[0].head.find("Connection: close"), std::string::npos);
  EXPECT_FALSE(m_server->Scores().Find("Tarnel", "smuggler").value());
}

TEST_F(HttpLimitsTest, MalformedRequestsGet400AndTheConnectionCloses) {
  const std::string cases[] = {
      "GET /healthz HTTP/1.1\r\n\r\n",                        // HTTP/1.1 without Host
      "GET /healthz HTTP/1.1\r\nHost x\r\n\r\n",              // header line without a colon
      "GET  /healthz HTTP/1.1\r\nHost: x\r\n\r\n",            // two blanks in the request line
      "GET /healthz HTTP/1.1 extra\r\nHost: x\r\n\r\n",       // a request line of four words
      "GET /healthz HTTP/1.1\r\nHost: a\r\nHost: b\r\n\r\n",  // two hosts
  };
  for (const std::string& bytes : cases) {
    RawClient client(m_server->Port());
    ASSERT_TRUE(client.Send(bytes + Request("/healthz")));
    std::vector<RawAnswer> answers = SplitAnswers(client.Receive(3s));
    ASSERT_EQ(answers.size(), 1u) << bytes;
    EXPECT_EQ(answers[0].status, 400) << bytes;
    EXPECT_TRUE(client.ClosedWithin(2s)) << bytes;
  }
}

TEST_F(HttpLimitsTest, TooManyOrTooLargeHeadersAreRefused) {
  std::string many;
  for (int i = 0; i < 200; ++i) many += "X-Pad-" + std::to_string(i) + ": v\r\n";
  const std::pair<std::string, int> cases[] = {
      {Request("/healthz", many), 431},
      {Request("/healthz", "X-Big: " + std::string(20 * 1024, 'v') + "\r\n"), 431},
      {Request("/" + std::string(9000, 'a')), 414},
      {"GET /healthz HTTP/1.2\r\nHost: x\r\n\r\n", 400},
  };
  for (const auto& [bytes, status] : cases) {
    RawClient client(m_server->Port());
    client.Send(bytes);
    std::vector<RawAnswer> answers = SplitAnswers(client.Receive(3s));
    ASSERT_EQ(answers.size(), 1u) << status;
    EXPECT_EQ(answers[0].status, status);
    EXPECT_TRUE(client.ClosedWithin(2s)) << status;
  }
  EXPECT_EQ(Honest(), 200);
}

// A connection starts with a small input buffer; a header near the limit, arriving in pieces,
// grows it and is read whole, and the next request on the connection is read as well.
TEST_F(HttpLimitsTest, AHeaderNearTheLimitIsRead) {
  RawClient client(m_server->Port());
  std::string large = Request("/healthz", "X-Big: " + std::string(15 * 1024, 'v') + "\r\n");
  for (size_t at = 0; at < large.size(); at += 3000)
    ASSERT_TRUE(client.Send(large.substr(at, 3000)));
  ASSERT_TRUE(client.Send(Request("/healthz")));
  std::vector<RawAnswer> answers = SplitAnswers(client.ReceiveAnswers(2, 5s));
  ASSERT_EQ(answers.size(), 2u);
  EXPECT_EQ(answers[0].status, 200);
  EXPECT_EQ(answers[1].status, 200);
}

TEST_F(HttpLimitsTest, RangesAreOneOrNoneNeverAmplified) {
  std::string file(1000, 'x');
  for (size_t i = 0; i < file.size(); ++i) file[i] = static_cast<char>('a' + i % 26);
  WriteFile(m_static.Path() / "icon.png", file);
  std::string many = "bytes=0-";
  for (int i = 0; i < 2700; ++i) many += ",0-";
  struct Case {
    std::string range;
    int status;
    std::string body;
  };
  const Case cases[] = {
      {"bytes=0-9", 206, file.substr(0, 10)},
      {"bytes=-3", 206, file.substr(997)},
      {"bytes=5000-", 416, ""},
      {"bytes=0-1,3-4", 200, file},
      {many, 200, file},
  };
  for (const Case& c : cases) {
    RawClient client(m_server->Port());
    ASSERT_TRUE(client.Send(Request("/icon.png", "Range: " + c.range + "\r\n")));
    std::vector<RawAnswer> answers = SplitAnswers(client.ReceiveAnswers(1, 5s));
    ASSERT_EQ(answers.size(), 1u) << c.range.substr(0, 40);
    EXPECT_EQ(answers[0].status, c.status) << c.range.substr(0, 40);
    EXPECT_EQ(answers[0].body, c.body) << c.range.substr(0, 40);
  }
}

TEST_F(HttpLimitsTest, HeadGivesTheLengthWithoutTheBody) {
  WriteFile(m_static.Path() / "games.json", "[1,2,3]");
  RawClient client(m_server->Port());
  ASSERT_TRUE(client.Send("HEAD /games.json HTTP/1.1\r\nHost: x\r\n\r\n" + Request("/healthz")));
  std::string text = client.Receive(2s);
  EXPECT_EQ(text.find("HTTP/1.1 200 OK\r\n"), 0u) << text;
  EXPECT_NE(text.find("Content-Length: 7\r\n"), std::string::npos);
  EXPECT_EQ(text.find("[1,2,3]"), std::string::npos);
  // The next answer follows the head at once: nothing of the body was sent.
  size_t second = text.find("HTTP/1.1 200 OK", 1);
  ASSERT_NE(second, std::string::npos) << text;
  EXPECT_EQ(text.substr(second).find("ok\n"), text.size() - second - 3);
}

// HEAD asks what a GET would answer and must change nothing: a post it reached would be stored.
TEST_F(HttpLimitsTest, HeadNeverPostsAScore) {
  std::string post = SignedPostUrl("", "Tarnel", "Header", 77, "1.0", "head-device");
  RawClient client(m_server->Port());
  ASSERT_TRUE(client.Send("HEAD " + post + " HTTP/1.1\r\nHost: x\r\n\r\n" + Request("/healthz")));
  std::string text = client.ReceiveAnswers(2, 5s);
  EXPECT_EQ(text.find("HTTP/1.1 405 Method Not Allowed\r\nContent-Length: 0\r\nAllow: GET\r\n\r\n"),
            0u)
      << text;
  EXPECT_FALSE(m_server->Scores().Find("Tarnel", "head-device").value());
  // The ranking only reads, so HEAD is answered there as GET would be, without the body.
  ASSERT_TRUE(
      client.Send("HEAD " + RankingUrl("", "Tarnel", "alltime") + " HTTP/1.1\r\nHost: x\r\n\r\n"));
  // The idle connection closes after a second here; the head alone has come by then.
  std::string head = client.Receive(3s);
  EXPECT_EQ(head.find("HTTP/1.1 200 OK\r\n"), 0u) << head;
  EXPECT_EQ(head.find("\r\n\r\n"), head.size() - 4) << head;
}

TEST_F(HttpLimitsTest, OtherMethodsGet405) {
  RawClient client(m_server->Port());
  ASSERT_TRUE(client.Send("POST /healthz HTTP/1.1\r\nHost: x\r\nContent-Length: 2\r\n\r\nhi" +
                          Request("/healthz")));
  std::vector<RawAnswer> answers = SplitAnswers(client.ReceiveAnswers(2, 5s));
  ASSERT_EQ(answers.size(), 2u);
  EXPECT_EQ(answers[0].status, 405);
  EXPECT_NE(answers[0].head.find("Allow: GET, HEAD"), std::string::npos);
  EXPECT_EQ(answers[1].status, 200);
}

TEST_F(HttpLimitsTest, SlowClientsAreClosedAndBlockNobody) {
  // Eight clients sending one byte of their header every 100 ms: the server must keep
  // answering others, and close them once the request timeout (1 s here) has passed.
  std::vector<std::unique_ptr<RawClient>> slow;
  for (int i = 0; i < 8; ++i) {
    slow.push_back(std::make_unique<RawClient>(m_server->Port()));
    ASSERT_TRUE(slow.back()->Connected());
  }
  const std::string header = Request("/healthz", "X-Long: " + std::string(100, 'v') + "\r\n");
  std::atomic<int> refusedSends{0};
  auto start = std::chrono::steady_clock::now();
  for (size_t byte = 0; byte < 25; ++byte) {
    for (auto& client : slow)
      if (!client->Send(header.substr(byte, 1))) ++refusedSends;
    EXPECT_EQ(Honest(), 200);
    std::this_thread::sleep_for(100ms);
  }
  for (auto& client : slow) EXPECT_TRUE(client->ClosedWithin(3s));
  EXPECT_LT(std::chrono::steady_clock::now() - start, 10s);
}

TEST_F(HttpLimitsTest, IdleSocketsAreClosedAndNeverStarveNewOnes) {
  // As many idle connections as the descriptors allow, up to 1,000.
  rlimit limit{};
  getrlimit(RLIMIT_NOFILE, &limit);
  if (limit.rlim_cur < limit.rlim_max) {
    limit.rlim_cur = limit.rlim_max;
    setrlimit(RLIMIT_NOFILE, &limit);
  }
  getrlimit(RLIMIT_NOFILE, &limit);
  size_t count = std::min<size_t>(1000, limit.rlim_cur > 400 ? (limit.rlim_cur - 200) / 2 : 100);
  std::vector<std::unique_ptr<RawClient>> idle;
  for (size_t i = 0; i < count; ++i) idle.push_back(std::make_unique<RawClient>(m_server->Port()));
  EXPECT_EQ(Honest(), 200);
  for (size_t i = 0; i < count; i += 97) EXPECT_TRUE(idle[i]->ClosedWithin(4s)) << i;
}

// One below the cap a newcomer takes the last place and nobody gives way; at the cap the
// connection waiting longest does.
TEST_F(HttpLimitsTest, AtTheConnectionCapTheLongestWaitingGivesWay) {
  constexpr size_t kCap = 20;
  for (const size_t open : {kCap - 1, kCap}) {
    SCOPED_TRACE(open);
    StartServer([](ServerOptions& options) { options.maxConnections = kCap; });
    std::vector<std::unique_ptr<RawClient>> idle;
    for (size_t i = 0; i < open; ++i) idle.push_back(std::make_unique<RawClient>(m_server->Port()));
    for (int i = 0; i < 50 && m_server->OpenConnections() < open; ++i)
      std::this_thread::sleep_for(10ms);
    ASSERT_EQ(m_server->OpenConnections(), open);
    RawClient newcomer(m_server->Port());
    ASSERT_TRUE(newcomer.Send(Request("/healthz")));
    std::vector<RawAnswer> answers = SplitAnswers(newcomer.ReceiveAnswers(1, 5s));
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_EQ(answers[0].status, 200);
    if (open == kCap) {
      EXPECT_TRUE(idle.front()->ClosedWithin(2s));
    } else {
      EXPECT_FALSE(idle.front()->ClosedWithin(200ms));
      EXPECT_EQ(m_server->OpenConnections(), kCap);
    }
  }
}

TEST_F(HttpLimitsTest, HealthCheckAnswersWhileTheStorageReads) {
  HttpReply reply = HttpGet(Base() + "/healthz");
  EXPECT_EQ(reply.status, 200);
  EXPECT_EQ(reply.body, "ok\n");
}

}  // namespace
}  // namespace tarnel::server::test
