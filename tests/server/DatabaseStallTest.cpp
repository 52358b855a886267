// A locked or slow database holds up only the requests that need it: static files, the health
// check and ranking answers already at hand go on, and what does wait is answered once the
// lock goes, or refused at once (503, Retry-After) when too much is waiting.
#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <optional>
#include <string>
#include <vector>

#include <tarnel/server/postgres/PgConnection.h>
#include <tarnel/sqlite/Sqlite.h>
#include "tests/server/RawClient.h"
#include "tests/server/ServerFixture.h"

namespace tarnel::server::test {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

// A second connection holding the score table: on PostgreSQL an ACCESS EXCLUSIVE lock, which
// every read waits for; on SQLite a write transaction, which the writer waits for (readers of
// a WAL file read on beside it).
class TableLock {
 public:
  static std::optional<TableLock> Take(const std::string& database,
                                       const std::filesystem::path& sqliteFile) {
    TableLock lock;
    if (database.empty()) {
      auto db = sqlite::Database::Open(sqliteFile.string());
      if (!db || !db->Exec("BEGIN IMMEDIATE; UPDATE scores SET name = name")) return std::nullopt;
      lock.m_sqlite = std::move(*db);
    } else {
      auto pg = PgConnection::Connect(database);
      if (!pg || !pg->Exec("BEGIN") || !pg->Exec("LOCK TABLE scores IN ACCESS EXCLUSIVE MODE"))
        return std::nullopt;
      lock.m_pg = std::move(*pg);
    }
    return lock;
  }
  void Release() {
    if (m_sqlite) (void)m_sqlite->Exec("ROLLBACK");
    if (m_pg) (void)m_pg->Exec("ROLLBACK");
    m_sqlite.reset();
    m_pg.reset();
  }

 private:
  std::optional<sqlite::Database> m_sqlite;
  std::optional<PgConnection> m_pg;
};

// How long one GET took, and its status.
std::pair<long, Clock::duration> TimedGet(const std::string& url) {
  Clock::time_point before = Clock::now();
  HttpReply reply = HttpGet(url);
  return {reply.status, Clock::now() - before};
}

class DatabaseStallTest : public BackendFixture {};
TARNEL_ON_EVERY_BACKEND(DatabaseStallTest);

TEST_P(DatabaseStallTest, StaticFilesHealthAndKeptAnswersGoOnWhileTheTableIsLocked) {
  WriteFile(m_static.Path() / "version.txt", "v1");
  ASSERT_EQ(Post("Ann", 10, "d1"), 0);
  ASSERT_EQ(Ranking("alltime"), std::vector<std::string>{"Ann#10"});  // now at hand

  std::optional<TableLock> lock = TableLock::Take(m_database, m_data.Path() / "data" / "scores.db");
  ASSERT_TRUE(lock);
  // More waiting requests than event loops: each would hold a loop if it read there.
  const bool postgres = GetParam() == Backend::Postgres;
  std::vector<std::future<HttpReply>> waiting;
  for (int i = 0; i < 8; ++i) {
    std::string url = postgres
                          ? RankingUrl(Base(), "G" + std::to_string(i), "last30days")
                          : SignedPostUrl(Base(), "Tarnel", "W", i, "1.0", "w" + std::to_string(i));
    waiting.push_back(std::async(std::launch::async, [url] { return HttpGet(url); }));
  }
  std::this_thread::sleep_for(300ms);
  for (const char* path : {"/version.txt", "/healthz"}) {
    auto [status, took] = TimedGet(Base() + path);
    EXPECT_EQ(status, 200) << path;
    EXPECT_LT(took, 1s) << path;
  }
  auto [status, took] = TimedGet(RankingUrl(Base(), "Tarnel", "alltime"));
  EXPECT_EQ(status, 200);
  EXPECT_LT(took, 1s);
  for (auto& request : waiting)
    EXPECT_EQ(request.wait_for(0s), std::future_status::timeout) << "answered past the lock";

  lock->Release();
  for (auto& request : waiting) {
    HttpReply reply = request.get();
    EXPECT_EQ(reply.status, 200) << reply.error;
    EXPECT_EQ(nlohmann::json::parse(reply.body, nullptr, false).value("code", -1), 0) << reply.body;
  }
}

// Only PostgreSQL makes readers wait for a lock.
class PostgresStallTest : public BackendFixture {};
INSTANTIATE_TEST_SUITE_P(Backends, PostgresStallTest, ::testing::Values(Backend::Postgres),
                         PostgresStallTest::Name);

TEST_P(PostgresStallTest, ReadsBeyondTheQueueAreRefusedWithRetryAfter) {
  StartServer([](ServerOptions& options) {
    options.databaseThreads = 1;
    options.maxQueuedReads = 1;
  });
  std::optional<TableLock> lock = TableLock::Take(m_database, {});
  ASSERT_TRUE(lock);
  // One read on the worker, one waiting for it (other games: readers of one game share a read).
  std::vector<std::future<HttpReply>> waiting;
  for (const char* game : {"A", "B"}) {
    waiting.push_back(std::async(
        std::launch::async, [url = RankingUrl(Base(), game, "alltime")] { return HttpGet(url); }));
    std::this_thread::sleep_for(200ms);
  }
  RawClient client(m_server->Port());
  ASSERT_TRUE(
      client.Send("GET /score/showuserstats.php?game=C&period=alltime HTTP/1.1\r\n"
                  "Host: x\r\n\r\n"));
  std::vector<RawAnswer> refused = SplitAnswers(client.ReceiveAnswers(1, 2s));
  ASSERT_EQ(refused.size(), 1u);
  EXPECT_EQ(refused[0].status, 503);
  EXPECT_NE(refused[0].head.find("Retry-After: 1\r\n"), std::string::npos) << refused[0].head;
  for (auto& request : waiting) EXPECT_EQ(request.wait_for(0s), std::future_status::timeout);

  lock->Release();
  for (auto& request : waiting) {
    HttpReply reply = request.get();
    EXPECT_EQ(nlohmann::json::parse(reply.body, nullptr, false).value("code", -1), 0) << reply.body;
  }
}

// Posts wait for the writer in a bounded queue too.
class PostQueueTest : public ServerFixture {};

TEST_F(PostQueueTest, PostsBeyondTheQueueAreRefusedWithRetryAfterAndTheQueuedOnesStored) {
  StartServer([](ServerOptions& options) { options.maxQueuedPosts = 2; });
  std::optional<TableLock> lock = TableLock::Take("", m_data.Path() / "data" / "scores.db");
  ASSERT_TRUE(lock);
  std::vector<std::future<HttpReply>> waiting;
  for (int i = 0; i < 3; ++i) {
    // The first is the writer's, held by the lock; the next two fill the queue.
    waiting.push_back(
        std::async(std::launch::async,
                   [url = SignedPostUrl(Base(), "Tarnel", "Q", i, "1.0", "q" + std::to_string(i))] {
                     return HttpGet(url);
                   }));
    std::this_thread::sleep_for(150ms);
  }
  RawClient client(m_server->Port());
  std::string url = SignedPostUrl("", "Tarnel", "Q", 9, "1.0", "q9");
  ASSERT_TRUE(client.Send("GET " + url + " HTTP/1.1\r\nHost: x\r\n\r\n"));
  std::vector<RawAnswer> refused = SplitAnswers(client.ReceiveAnswers(1, 2s));
  ASSERT_EQ(refused.size(), 1u);
  EXPECT_EQ(refused[0].status, 503);
  EXPECT_NE(refused[0].head.find("Retry-After: 1\r\n"), std::string::npos) << refused[0].head;

  lock->Release();
  for (auto& request : waiting) {
    HttpReply reply = request.get();
    EXPECT_EQ(nlohmann::json::parse(reply.body, nullptr, false).value("code", -1), 0) << reply.body;
  }
  for (int i = 0; i < 3; ++i)
    EXPECT_TRUE(m_server->Scores().Find("Tarnel", "q" + std::to_string(i)).value());
  EXPECT_FALSE(m_server->Scores().Find("Tarnel", "q9").value());
}

}  // namespace
}  // namespace tarnel::server::test
