// The score board's storage on each backend: rankings from the day index against the same
// ranking worked out by hand, and batches of concurrent posts.
#include <tarnel/server/ScoreStore.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <limits>
#include <map>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

#include <tarnel/server/RankOrder.h>
#include <tarnel/sqlite/Sqlite.h>
#include "tests/server/ServerFixture.h"

namespace tarnel::server::test {
namespace {

// Adds nothing to the fixture; TEST_P needs a class of its own to name the suite and run it per
// backend.
class ScoreStoreTest : public BackendFixture {};
TARNEL_ON_EVERY_BACKEND(ScoreStoreTest);

TEST_P(ScoreStoreTest, EveryPeriodAnswersAsAFullScanWould) {
  ScoreStore& store = m_server->Scores();
  // 300 posts from 120 devices over 45 days, some lower later (renames), some equal scores.
  std::map<std::string, ScoreEntry> expected;
  // Posts come 0.15 day apart, the last 44.85 days after the start and so 0.85 day past kNoon. The
  // added i microseconds keep them off round times.
  int64_t start = kNoon - 44 * kDay;
  for (int i = 0; i < 300; ++i) {
    // 7 shares no factor with 120, so each device comes round every 120 posts, two or three times
    // in all. Device d0 scores 0, 40 and 30 at i = 0, 120 and 240: it ends with the name n240, but
    // with score 40 and the time of i = 120.
    std::string device = "d" + std::to_string((i * 7) % 120);
    int64_t at = start + static_cast<int64_t>(i) * (45 * kDay / 300) + i;
    int64_t score = (i * 37) % 50;
    std::string name = "n" + std::to_string(i);
    ASSERT_TRUE(store.Post("Tarnel", device, name, score, at));
    ScoreEntry& entry = expected[device];
    // An empty device marks an entry the map has just created, whose first post counts even with a
    // score of 0. An equal score later on keeps the earlier time.
    if (entry.device.empty() || score > entry.score) {
      entry.score = score;
      entry.setAtMicros = at;
    }
    entry.device = device;
    entry.name = name;
  }
  // Same device, another game and a higher score than any above: it would show at once if rankings
  // or entries mixed games.
  ASSERT_TRUE(store.Post("Other", "d1", "elsewhere", 999, kNoon));
  // The starts are everything, three different times of day, and one later than every post, which
  // must give an empty ranking. As at most one of the three can fall on a day's edge, an index by
  // day has to cut within a day too.
  const int64_t since[] = {std::numeric_limits<int64_t>::min(), kNoon - 30 * kDay,
                           kNoon - 30 * kDay + kDay / 3, kNoon - kDay / 2, kNoon + kDay};
  for (int64_t from : since) {
    std::vector<ScoreEntry> all;
    // What counts is when the best score was set, not the latest post: a rename inside the period
    // does not bring in an older score.
    for (const auto& [device, entry] : expected)
      if (entry.setAtMicros >= from) all.push_back(entry);
    std::sort(all.begin(), all.end(), RanksBefore);
    if (all.size() > 40) all.resize(40);
    std::vector<ScoreEntry> top = store.Top("Tarnel", from, 40).value();
    ASSERT_EQ(top.size(), all.size()) << from;
    for (size_t i = 0; i < top.size(); ++i) {
      EXPECT_EQ(top[i].device, all[i].device) << from << " rank " << i;
      EXPECT_EQ(top[i].name, all[i].name) << from << " rank " << i;
      EXPECT_EQ(top[i].score, all[i].score) << from << " rank " << i;
    }
  }
}

TEST_P(ScoreStoreTest, ConcurrentPostsAreAllStoredOnceAcknowledged) {
  constexpr int kThreads = 8;
  constexpr int kPosts = 40;
  std::vector<std::thread> threads;
  std::atomic<int> failed{0};
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([&, t] {
      for (int i = 0; i < kPosts; ++i) {
        std::string device = "c" + std::to_string(t) + "-" + std::to_string(i % 5);
        // This is the fixture's Post, which returns an answer code with 0 for stored, not the
        // store's own. Failures are counted here and checked after the join.
        if (Post("P" + std::to_string(i), i, device) != 0) ++failed;
      }
    });
  }
  for (std::thread& thread : threads) thread.join();
  EXPECT_EQ(failed, 0);
  for (int t = 0; t < kThreads; ++t) {
    for (int d = 0; d < 5; ++d) {
      std::optional<ScoreEntry> entry =
          m_server->Scores()
              .Find("Tarnel", "c" + std::to_string(t) + "-" + std::to_string(d))
              .value();
      ASSERT_TRUE(entry);
      // The last post of device d is i = 35 + d, and scores rise with i, so it also holds the
      // best: d = 2 ends with 37 and "P37".
      EXPECT_EQ(entry->score, kPosts - 5 + d);
      EXPECT_EQ(entry->name, "P" + std::to_string(kPosts - 5 + d));
    }
  }
}

// Many posts of a few devices queued at once, so batches hold several posts of one device:
// each entry ends as posting them one by one would leave it (the last name, the highest
// score, the time of the first post that reached it).
TEST_P(ScoreStoreTest, PostsOfOneDeviceInOneBatchEndAsPostedOneByOne) {
  ScoreStore& store = m_server->Scores();
  constexpr int kPosts = 300;
  std::mutex mutex;
  std::condition_variable allDone;
  int done = 0, stored = 0;
  for (int i = 0; i < kPosts; ++i) {
    ScorePostRecord post{"Tarnel", "burst" + std::to_string(i % 3), "N" + std::to_string(i),
                         (i * 37) % 101, kNoon + i};
    // Submit only queues the post; the callback brings the outcome later. It uses this test's
    // locals by reference, so the wait below must see all 300 answers before they go out of scope.
    ASSERT_TRUE(store.Submit(std::move(post), [&](bool ok) {
      std::lock_guard lock(mutex);
      ++done;
      stored += ok;
      allDone.notify_all();
    }));
  }
  {
    std::unique_lock lock(mutex);
    ASSERT_TRUE(allDone.wait_for(lock, std::chrono::seconds(60), [&] { return done == kPosts; }));
  }
  EXPECT_EQ(stored, kPosts);
  for (int d = 0; d < 3; ++d) {
    // Starts below the lowest score, 0, so a first post is always taken. Each device reaches 100
    // once: burst0 at i = 30, burst1 at 232, burst2 at 131, while the names end as N297, N298 and
    // N299.
    int64_t best = -1, bestAt = 0;
    int last = 0;
    for (int i = d; i < kPosts; i += 3) {
      if ((i * 37) % 101 > best) {
        best = (i * 37) % 101;
        bestAt = kNoon + i;
      }
      last = i;
    }
    std::optional<ScoreEntry> entry = store.Find("Tarnel", "burst" + std::to_string(d)).value();
    ASSERT_TRUE(entry);
    EXPECT_EQ(entry->score, best);
    EXPECT_EQ(entry->setAtMicros, bestAt);
    EXPECT_EQ(entry->name, "N" + std::to_string(last));
  }
}

TEST(FoldPosts, OnePerDeviceAsPostingThemInTurnWouldLeave) {
  const std::vector<ScorePostRecord> posts = {{"G", "a", "A1", 5, 1}, {"G", "b", "B1", 9, 2},
                                              {"G", "a", "A2", 7, 3}, {"H", "a", "X", 1, 4},
                                              {"G", "a", "A3", 7, 5}, {"G", "a", "A4", 2, 6}};
  const std::vector<ScorePostRecord> folded = FoldPosts(posts);
  ASSERT_EQ(folded.size(), 3u);
  const auto same = [](const ScorePostRecord& p, const ScorePostRecord& q) {
    return p.game == q.game && p.device == q.device && p.name == q.name && p.score == q.score &&
           p.atMicros == q.atMicros;
  };
  // A2 and A3 both score 7, so the time stays 3, from the first to reach it; A4 scores only 2 but
  // still gives the name.
  EXPECT_TRUE(same(folded[0], {"G", "a", "A4", 7, 3}));
  EXPECT_TRUE(same(folded[1], {"G", "b", "B1", 9, 2}));
  EXPECT_TRUE(same(folded[2], {"H", "a", "X", 1, 4}));
}

// Readers are pooled: a reading connection handed back to the pool while one of its statements
// was still to be reset got used by two threads at once, which corrupted the heap or failed a
// read. Many short reads of every kind from several threads, beside the writer, must all
// answer.
TEST_P(ScoreStoreTest, ConcurrentReadsShareTheReadersSafely) {
  ScoreStore& store = m_server->Scores();
  for (int i = 0; i < 30; ++i)
    ASSERT_TRUE(store.Post("Tarnel", "r" + std::to_string(i), "n", i, kNoon - (i % 3) * kDay));
  constexpr int kThreads = 6;
  constexpr int kReads = 300;
  const int64_t since[] = {std::numeric_limits<int64_t>::min(), kNoon - kDay / 2, kNoon - 30 * kDay,
                           kNoon + kDay};
  std::atomic<int> failed{0};
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([&, t] {
      for (int i = 0; i < kReads; ++i) {
        // Every fifth read is a Find of a device posted before the threads began, so an empty
        // answer is a failure too.
        if (i % 5 == 4) {
          auto found = store.Find("Tarnel", "r" + std::to_string(i % 30));
          if (!found || !*found) ++failed;
        } else {
          // Adding t makes neighbouring threads ask for different periods at the same step.
          auto top = store.Top("Tarnel", since[(i + t) % 4], 10);
          // Posts at kNoon fall in every period but the one starting at kNoon + kDay, where an
          // empty ranking is right and only an error counts.
          if (!top || (since[(i + t) % 4] != kNoon + kDay && top->empty())) ++failed;
        }
      }
    });
  }
  threads.emplace_back([&] {
    for (int i = 0; i < 40; ++i)
      if (!store.Post("Tarnel", "w", "n", i, kNoon)) ++failed;
  });
  for (std::thread& thread : threads) thread.join();
  EXPECT_EQ(failed, 0);
}

TEST(SqliteScoreStore, ABoardOfTheFirstSchemaIsMigrated) {
  TempDir dir;
  std::filesystem::path file = dir.Path() / "scores.db";
  {
    // The inner block closes this connection before the store opens the same file.
    auto db = sqlite::Database::Open(file.string());
    ASSERT_TRUE(db) << db.error().message;
    ASSERT_TRUE(db->Exec(
        "CREATE TABLE scores (game TEXT NOT NULL, device TEXT NOT NULL, name TEXT NOT NULL,"
        " score INTEGER NOT NULL, set_at INTEGER NOT NULL, PRIMARY KEY (game, device));"
        "INSERT INTO scores VALUES ('Tarnel', 'old', 'Old', 50, 1715342400000000);"
        "INSERT INTO scores VALUES ('Tarnel', 'older', 'Older', 60, 1715000000000000)"));
  }
  auto store = ScoreStore::Open("", file);
  ASSERT_TRUE(store) << store.error().message;
  int64_t noon = int64_t{1'715'342'400} * 1'000'000;
  // One hour before noon takes in Old, set at noon itself, but not Older, set almost four days
  // earlier with the higher score. Migrated rows must therefore be found by their time, and the
  // full range below shows that neither was lost.
  std::vector<ScoreEntry> today = (*store)->Top("Tarnel", noon - 3600'000'000LL, 10).value();
  ASSERT_EQ(today.size(), 1u);
  EXPECT_EQ(today[0].name, "Old");
  EXPECT_EQ((*store)->Top("Tarnel", std::numeric_limits<int64_t>::min(), 10)->size(), 2u);
}

TEST(ScoreStore, AnUnknownDatabaseIsRefused) {
  TempDir dir;
  // A usable file path is given as well, so the store must refuse the unknown scheme and not fall
  // back on the file.
  auto store = ScoreStore::Open("mysql://x", dir.Path() / "s.db");
  ASSERT_FALSE(store);
  EXPECT_NE(store.error().message.find("unknown database"), std::string::npos);
}

}  // namespace
}  // namespace tarnel::server::test
