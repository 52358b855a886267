#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include <tarnel/base/Result.h>
#include <tarnel/server/Metrics.h>

namespace tarnel::server {

// One player's entry on a game's board: the best score of a device, the name last posted from
// it and when that best score was set.
struct ScoreEntry {
  std::string device;
  std::string name;
  int64_t score = 0;
  int64_t setAtMicros = 0;  // since the Unix epoch
};

// A post on its way to the board.
struct ScorePostRecord {
  std::string game;
  std::string device;
  std::string name;
  int64_t score = 0;
  int64_t atMicros = 0;  // the time that becomes the entry's when this is a new best
};

// The day (since the Unix epoch, UTC) a time falls on; days before 1970 are negative.
int64_t DayOfMicros(int64_t micros);

// Posts folded to one per (game, device), in the order each pair first comes, holding what
// applying that pair's posts one after another leaves on any entry: the last name, the highest
// score and the time of the first post that reached it. For stores that write a batch as one
// statement, which may touch each row only once.
std::vector<ScorePostRecord> FoldPosts(const std::vector<ScorePostRecord>& posts);

// How the writer waits after a failed commit before it tries the storage again: `first`,
// doubled after each further failure up to `cap`, each wait drawn at random from its upper
// half so that servers sharing a database do not retry in step. Posts that arrive meanwhile
// are answered as failed at once instead of each costing an attempt.
struct WriterBackoff {
  std::chrono::milliseconds first{50};
  std::chrono::milliseconds cap{5000};
};

// The score board's storage: one entry per (game, device). Every method may be called from any
// thread. Posts go to one writer that commits them in batches, in the order they were
// submitted; a post is reported stored only once its batch is durable, and a failed batch
// stores none of its posts. Reads see every post reported stored.
class ScoreStore {
 public:
  // `database` empty: SQLite at `sqliteFile`; "postgresql://..." or "postgres://...": that
  // PostgreSQL database. Creates or migrates the schema.
  static Result<std::unique_ptr<ScoreStore>> Open(const std::string& database,
                                                  const std::filesystem::path& sqliteFile);

  virtual ~ScoreStore();
  ScoreStore(const ScoreStore&) = delete;
  ScoreStore& operator=(const ScoreStore&) = delete;

  // Called on the writer's thread once the post's batch is durable (true) or has failed
  // (false; the failure is logged). It must not block.
  using Stored = std::function<void(bool stored)>;

  // Queues a post: the entry keeps the higher of its score and `score` (a new best takes the
  // time `atMicros`; an equal or lower score keeps the time of the earlier best) and takes the
  // name in any case. False, with `done` never called, when the queue already holds
  // MaxQueued() posts (the caller asks its client to come back later); `done` is called once
  // otherwise, also when the store stops first.
  [[nodiscard]] bool Submit(ScorePostRecord post, Stored done);

  // Posts queued at most; 65,536 unless set.
  void SetMaxQueued(size_t posts);
  size_t MaxQueued() const;
  void SetBackoff(WriterBackoff backoff);
  // Where the writer counts its batches (posts, time to commit) and failed commits; none
  // unless set. Set before the first Submit; `metrics` must outlive the store.
  void SetMetrics(ServerMetrics* metrics) { m_metrics.store(metrics); }

  // Counts the batches committed so far: a read begun after this was read sees every post
  // stored before it, so an answer computed from a read stays right while this has not moved.
  uint64_t Generation() const { return m_generation.load(std::memory_order_acquire); }

  // Submit() and wait. The entry as stored afterwards; fails when the post was not stored.
  Result<ScoreEntry> Post(std::string_view game, std::string_view device, std::string_view name,
                          int64_t score, int64_t nowMicros);

  // At most `limit` entries of the game whose best score was set at or after `sinceMicros`,
  // best first; equal scores in the order they were set. Reads only about the rows it returns
  // (plus one per day of the period), however large the board.
  virtual Result<std::vector<ScoreEntry>> Top(std::string_view game, int64_t sinceMicros,
                                              size_t limit) = 0;

  // The entry of a device, none when it never posted.
  virtual Result<std::optional<ScoreEntry>> Find(std::string_view game,
                                                 std::string_view device) = 0;

  // Fails when the storage cannot be read.
  virtual Result<void> Check() = 0;

  // Which kind of storage: "sqlite" or "postgresql".
  virtual std::string_view Kind() const = 0;

 protected:
  ScoreStore() = default;

  // Stores the posts, in order, as one durable transaction, or none of them.
  virtual Result<void> CommitBatch(const std::vector<ScorePostRecord>& posts) = 0;

  // The writer runs CommitBatch, so it starts once the derived store is complete and stops
  // (after committing what is queued) before the derived store goes. Once a commit has failed
  // during the stop, what is still queued is answered as failed without more attempts.
  void StartWriter();
  void StopWriter();

 private:
  void WriterLoop();
  std::chrono::milliseconds NextWait();

  struct Queued {
    ScorePostRecord post;
    Stored done;
  };
  mutable std::mutex m_queueMutex;
  std::condition_variable m_queueReady;
  std::deque<Queued> m_queue;
  bool m_stopping = false;
  bool m_writerRunning = false;
  size_t m_maxQueued = 65'536;
  WriterBackoff m_backoff;
  std::atomic<uint64_t> m_generation{0};
  std::atomic<ServerMetrics*> m_metrics{nullptr};
  // The writer's own: failures in a row and the random draw of the waits.
  int m_failures = 0;
  uint64_t m_jitter = 0x9E3779B97F4A7C15ull;
  std::thread m_writer;
};

}  // namespace tarnel::server
