// The score writer's failure and shutdown paths: a failed commit answers every post of its
// batch as failed and stores none of them, a stop with a backlog answers every queued post,
// and a storage that keeps failing is tried again after growing pauses, not once per batch.
#include <tarnel/server/ScoreStore.h>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <limits>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

#include <tarnel/server/postgres/PgConnection.h>
#include <tarnel/sqlite/Sqlite.h>
#include "tests/server/ServerFixture.h"

namespace tarnel::server::test {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

// Each post's outcome, once every post has one.
class Outcomes {
 public:
  explicit Outcomes(size_t count) : m_stored(count) {}
  ScoreStore::Stored For(size_t i) {
    return [this, i](bool stored) {
      std::lock_guard lock(m_mutex);
      m_stored[i] = stored;
      ++m_answered;
      m_changed.notify_all();
    };
  }
  bool AllAnswered(std::chrono::seconds within) {
    std::unique_lock lock(m_mutex);
    return m_changed.wait_for(lock, within, [&] { return m_answered == m_stored.size(); });
  }
  size_t Answered() {
    std::lock_guard lock(m_mutex);
    return m_answered;
  }
  bool Stored(size_t i) {
    std::lock_guard lock(m_mutex);
    return m_stored[i].value_or(false);
  }

 private:
  std::mutex m_mutex;
  std::condition_variable m_changed;
  std::vector<std::optional<bool>> m_stored;
  size_t m_answered = 0;
};

class ScoreWriterTest : public BackendFixture {
 protected:
  // Makes the storage refuse any new entry named "poison", as a broken disk or a constraint
  // would refuse a whole batch.
  void PoisonTheBoard() {
    if (m_database.empty()) {
      auto db = sqlite::Database::Open((m_data.Path() / "data" / "scores.db").string());
      ASSERT_TRUE(db) << db.error().message;
      ASSERT_TRUE(
          db->Exec("CREATE TRIGGER poison BEFORE INSERT ON scores WHEN NEW.name = 'poison'"
                   " BEGIN SELECT RAISE(ABORT, 'poisoned'); END"));
    } else {
      auto db = PgConnection::Connect(m_database);
      ASSERT_TRUE(db) << db.error().message;
      ASSERT_TRUE(db->Exec(
          "CREATE FUNCTION poison() RETURNS trigger LANGUAGE plpgsql AS $$ BEGIN"
          " IF NEW.name = 'poison' THEN RAISE EXCEPTION 'poisoned'; END IF; RETURN NEW; END $$"));
      ASSERT_TRUE(
          db->Exec("CREATE TRIGGER poison BEFORE INSERT ON scores FOR EACH ROW"
                   " EXECUTE FUNCTION poison()"));
    }
  }

  // A second store on the board of the server under test.
  std::unique_ptr<ScoreStore> OpenStore() {
    auto store = ScoreStore::Open(m_database, m_data.Path() / "data" / "scores.db");
    EXPECT_TRUE(store) << store.error().message;
    return store ? std::move(*store) : nullptr;
  }
};
TARNEL_ON_EVERY_BACKEND(ScoreWriterTest);

TEST_P(ScoreWriterTest, AFailedCommitStoresNoneOfItsPostsAndSaysSoToEach) {
  PoisonTheBoard();
  ScoreStore& store = m_server->Scores();
  constexpr size_t kPosts = 400;
  constexpr size_t kPoison = 150;
  Outcomes outcomes(kPosts);
  for (size_t i = 0; i < kPosts; ++i) {
    ScorePostRecord post{"Tarnel", "b" + std::to_string(i), i == kPoison ? "poison" : "fine",
                         static_cast<int64_t>(i), kNoon + static_cast<int64_t>(i)};
    ASSERT_TRUE(store.Submit(std::move(post), outcomes.For(i)));
  }
  ASSERT_TRUE(outcomes.AllAnswered(60s));
  EXPECT_FALSE(outcomes.Stored(kPoison));
  for (size_t i = 0; i < kPosts; ++i) {
    const bool onBoard = store.Find("Tarnel", "b" + std::to_string(i)).value().has_value();
    EXPECT_EQ(onBoard, outcomes.Stored(i)) << "post " << i;
  }
  // One at a time, and over HTTP: the caller hears of the failure.
  EXPECT_FALSE(store.Post("Tarnel", "solo", "poison", 1, kNoon));
  std::this_thread::sleep_for(300ms);  // past the writer's pause after a failure
  EXPECT_EQ(Post("poison", 5, "web"), 3);
  EXPECT_FALSE(store.Find("Tarnel", "web").value());
  // The board itself is fine: past the pause, other posts are stored.
  std::this_thread::sleep_for(300ms);
  EXPECT_EQ(Post("fine", 5, "web"), 0);
}

TEST_P(ScoreWriterTest, AStopWithABacklogCommitsOrAnswersEveryQueuedPost) {
  constexpr size_t kPosts = 20'000;
  Outcomes outcomes(kPosts);
  {
    std::unique_ptr<ScoreStore> store = OpenStore();
    ASSERT_TRUE(store);
    for (size_t i = 0; i < kPosts; ++i)
      ASSERT_TRUE(store->Submit(
          ScorePostRecord{"Backlog", "s" + std::to_string(i), "n", static_cast<int64_t>(i), kNoon},
          outcomes.For(i)));
  }  // closed with most of them still queued
  EXPECT_EQ(outcomes.Answered(), kPosts);
  size_t reported = 0;
  for (size_t i = 0; i < kPosts; ++i) reported += outcomes.Stored(i);
  EXPECT_EQ(reported, kPosts);
  std::vector<ScoreEntry> board =
      m_server->Scores().Top("Backlog", std::numeric_limits<int64_t>::min(), 2 * kPosts).value();
  EXPECT_EQ(board.size(), reported);
}

TEST_P(ScoreWriterTest, AStopAfterAFailedCommitAnswersTheRestAtOnce) {
  PoisonTheBoard();
  constexpr size_t kPosts = 5'000;
  Outcomes outcomes(kPosts);
  Clock::time_point closed;
  {
    std::unique_ptr<ScoreStore> store = OpenStore();
    ASSERT_TRUE(store);
    // A long pause after the failure, which the stop must not sit out.
    store->SetBackoff({.first = 60s, .cap = 60s});
    for (size_t i = 0; i < kPosts; ++i)
      ASSERT_TRUE(store->Submit(
          ScorePostRecord{"Tarnel", "f" + std::to_string(i), i == 0 ? "poison" : "fine", 1, kNoon},
          outcomes.For(i)));
    closed = Clock::now();
  }
  EXPECT_LT(Clock::now() - closed, 30s);
  EXPECT_EQ(outcomes.Answered(), kPosts);
  EXPECT_FALSE(outcomes.Stored(0));
  for (size_t i = 0; i < kPosts; i += 97)
    EXPECT_EQ(m_server->Scores().Find("Tarnel", "f" + std::to_string(i)).value().has_value(),
              outcomes.Stored(i))
        << i;
}

// A storage that fails while told to, counting the commits tried.
class FlakyStore final : public ScoreStore {
 public:
  FlakyStore() { StartWriter(); }
  ~FlakyStore() override { StopWriter(); }
  Result<std::vector<ScoreEntry>> Top(std::string_view, int64_t, size_t) override {
    return std::vector<ScoreEntry>();
  }
  Result<std::optional<ScoreEntry>> Find(std::string_view, std::string_view) override {
    return std::optional<ScoreEntry>();
  }
  Result<void> Check() override { return Ok(); }
  std::string_view Kind() const override { return "flaky"; }

  std::atomic<bool> failing{true};
  std::atomic<int> attempts{0};

 protected:
  Result<void> CommitBatch(const std::vector<ScorePostRecord>&) override {
    ++attempts;
    if (failing) return Fail("connection refused\n\tIs the server running?");
    return Ok();
  }
};

TEST(ScoreWriter, ALostStorageIsTriedAgainAfterGrowingPausesNotOncePerBatch) {
  FlakyStore store;
  store.SetBackoff({.first = 20ms, .cap = 400ms});
  std::atomic<int> answered{0}, stored{0};
  auto post = [&] {
    (void)store.Submit(ScorePostRecord{"G", "d", "n", 1, 1}, [&](bool ok) {
      ++answered;
      stored += ok;
    });
  };
  // A steady trickle of posts for a second and a half: without pauses each would take its own
  // commit attempt.
  int submitted = 0;
  for (Clock::time_point end = Clock::now() + 1500ms; Clock::now() < end; ++submitted) {
    post();
    std::this_thread::sleep_for(2ms);
  }
  const int failedAttempts = store.attempts;
  EXPECT_GE(failedAttempts, 3);  // it does keep trying
  EXPECT_LE(failedAttempts, 15) << "of " << submitted << " posts";
  EXPECT_EQ(stored, 0);

  // Back again: within one pause at the cap, posts are stored.
  store.failing = false;
  bool recovered = false;
  for (Clock::time_point end = Clock::now() + 3s; Clock::now() < end && !recovered;) {
    post();
    std::this_thread::sleep_for(5ms);
    recovered = stored > 0;
  }
  EXPECT_TRUE(recovered);
}

// libpq's messages run over several lines ("... failed: Connection refused", then a tab and
// "Is the server running ...?"); the log must get them as one line.
TEST(PostgresMessages, AFailedConnectionIsReportedOnOneLine) {
  TempDir dir;
  auto store = ScoreStore::Open("postgresql://nobody@127.0.0.1:1/none", dir.Path() / "s.db");
  ASSERT_FALSE(store);
  const std::string& message = store.error().message;
  EXPECT_EQ(message.find('\n'), std::string::npos) << message;
  EXPECT_EQ(message.find('\t'), std::string::npos) << message;
  EXPECT_NE(message.find("Is the server running"), std::string::npos) << message;
}

TEST(PostgresMessages, OneLineJoinsTheLinesOfAMessage) {
  EXPECT_EQ(OneLine("ERROR:  poisoned\nCONTEXT:  PL/pgSQL function\n"),
            "ERROR:  poisoned; CONTEXT:  PL/pgSQL function");
  EXPECT_EQ(OneLine("failed: refused\n\tIs the server running?\n"),
            "failed: refused; Is the server running?");
  EXPECT_EQ(OneLine("one\r\n\r\ntwo\tthree"), "one; two three");
  EXPECT_EQ(OneLine(""), "");
}

}  // namespace
}  // namespace tarnel::server::test
