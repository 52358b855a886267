/*
 * Queues score posts from any thread and commits them in batches on one writer thread, leaving the
 * storage itself to the derived stores that Open() chooses from. Submit() puts a post and its
 * callback in the queue, WriterLoop() takes up to kMaxBatch of them, passes them to CommitBatch()
 * and then tells each callback the result. After a failed commit, posts are answered as failed
 * until the wait from NextWait() has passed. The queue, its limit, the backoff and the stop flag
 * are shared under m_queueMutex, which is not held during a commit or a callback.
 */
#include <tarnel/server/ScoreStore.h>

#include <algorithm>
#include <future>
#include <map>
#include <string_view>
#include <utility>

#include <tarnel/base/Log.h>
#include <tarnel/server/SqliteScoreStore.h>
#include <tarnel/server/postgres/PostgresScoreStore.h>

namespace tarnel::server {

namespace {

constexpr int64_t kMicrosPerDay = int64_t{86'400} * 1'000'000;
// A larger batch would only make the posts at its front wait longer for their answer.
constexpr size_t kMaxBatch = 1024;

bool IsPostgresUri(const std::string& database) {
  return database.rfind("postgresql://", 0) == 0 || database.rfind("postgres://", 0) == 0;
}

}  // namespace

int64_t DayOfMicros(int64_t micros) {
  int64_t day = micros / kMicrosPerDay;
  // Division rounds toward zero, so a time before 1970 needs one day less unless it falls exactly
  // on midnight: -1 gives 0 with remainder -1, hence day -1, while -86,400,000,000 divides evenly
  // and stays day -1.
  if (micros % kMicrosPerDay < 0) --day;
  return day;
}

std::vector<ScorePostRecord> FoldPosts(const std::vector<ScorePostRecord>& posts) {
  std::vector<ScorePostRecord> folded;
  // The keys are views into `posts`, which does not change here. Views into `folded` could dangle
  // when it grows. The value is the pair's index in `folded`, which stays right through that
  // growth.
  std::map<std::pair<std::string_view, std::string_view>, size_t> at;
  for (const ScorePostRecord& post : posts) {
    const auto [slot, fresh] = at.try_emplace({post.game, post.device}, folded.size());
    if (fresh) {
      folded.push_back(post);
      continue;
    }
    ScorePostRecord& into = folded[slot->second];
    into.name = post.name;
    // Strictly greater, so a tie keeps the earlier time: scores 5, 9, 9 at times 1, 2, 3 under the
    // names A, B, C fold to score 9, time 2, name C.
    if (post.score > into.score) {
      into.score = post.score;
      into.atMicros = post.atMicros;
    }
  }
  return folded;
}

Result<std::unique_ptr<ScoreStore>> ScoreStore::Open(const std::string& database,
                                                     const std::filesystem::path& sqliteFile) {
  if (database.empty()) {
    TARNEL_TRY(std::unique_ptr<ScoreStore> store, SqliteScoreStore::Open(sqliteFile));
    return store;
  }
  if (IsPostgresUri(database)) {
    TARNEL_TRY(std::unique_ptr<ScoreStore> store, PostgresScoreStore::Open(database));
    return store;
  }
  return Fail("unknown database \"" + database +
              "\": give a postgresql:// URI, or none for SQLite in the data folder");
}

ScoreStore::~ScoreStore() {
  // A derived store has to call StopWriter() in its own destructor: by now its CommitBatch() is
  // gone and a running writer could not use it. This call then finds nothing left to join.
  StopWriter();
}

void ScoreStore::StartWriter() {
  std::lock_guard lock(m_queueMutex);
  // The flag is never cleared, so a store gets one writer in its life, also after StopWriter().
  if (m_writerRunning) return;
  m_writerRunning = true;
  m_writer = std::thread([this] { WriterLoop(); });
}

void ScoreStore::StopWriter() {
  {
    std::lock_guard lock(m_queueMutex);
    // Set under the lock, so the writer cannot test its condition, miss the change and then sleep
    // through the notification.
    m_stopping = true;
  }
  m_queueReady.notify_all();
  // Joined without the lock, which the writer needs to drain the queue. Must not be reached from a
  // post's callback: that runs on the writer's thread, which cannot join itself.
  if (m_writer.joinable()) m_writer.join();
}

void ScoreStore::SetMaxQueued(size_t posts) {
  std::lock_guard lock(m_queueMutex);
  // A limit of 0 would refuse every post. Lowering the limit drops nothing already queued; it only
  // holds off new posts until the queue has shrunk.
  m_maxQueued = std::max<size_t>(1, posts);
}

size_t ScoreStore::MaxQueued() const {
  std::lock_guard lock(m_queueMutex);
  return m_maxQueued;
}

void ScoreStore::SetBackoff(WriterBackoff backoff) {
  std::lock_guard lock(m_queueMutex);
  m_backoff = backoff;
}

bool ScoreStore::Submit(ScorePostRecord post, Stored done) {
  {
    std::lock_guard lock(m_queueMutex);
    if (!m_stopping) {
      if (m_queue.size() >= m_maxQueued) return false;
      m_queue.push_back(Queued{std::move(post), std::move(done)});
      m_queueReady.notify_one();
      return true;
    }
  }
  // After a stop the callback runs on the caller's own thread, before Submit() returns, and
  // outside the lock so that it may call the store again.
  done(false);
  return true;
}

std::chrono::milliseconds ScoreStore::NextWait() {
  // Called with the queue's lock held, after m_failures has counted the latest failure.
  using std::chrono::milliseconds;
  milliseconds wait = m_backoff.first;
  // The first failure waits `first`, each further one twice as long: with 50 ms, three failures
  // give 200. Stopping at the cap also keeps a long run of failures from overflowing the value.
  for (int i = 1; i < m_failures && wait < m_backoff.cap; ++i) wait *= 2;
  wait = std::min(wait, m_backoff.cap);
  // An xorshift step. The state must not be 0, or it would stay 0 for good.
  m_jitter ^= m_jitter << 13, m_jitter ^= m_jitter >> 7, m_jitter ^= m_jitter << 17;
  const int64_t half = wait.count() / 2;
  // For a wait of 200 the half is 100, so the result lies in 100..200. The + 1 makes the upper end
  // reachable and avoids a division by zero when the wait is 0.
  return milliseconds(wait.count() - half + static_cast<int64_t>(m_jitter % uint64_t(half + 1)));
}

void ScoreStore::WriterLoop() {
  using Clock = std::chrono::steady_clock;
  std::vector<Queued> batch;
  std::vector<ScorePostRecord> posts;
  Clock::time_point retryAt = Clock::time_point::min();
  size_t refusedSinceFailure = 0;
  while (true) {
    bool attempt = true;
    {
      std::unique_lock lock(m_queueMutex);
      m_queueReady.wait(lock, [this] { return m_stopping || !m_queue.empty(); });
      if (m_queue.empty()) return;  // stopping, and everything queued is committed
      // Whatever piled up while the last batch was being made durable goes in this one.
      while (!m_queue.empty() && batch.size() < kMaxBatch) {
        batch.push_back(std::move(m_queue.front()));
        m_queue.pop_front();
      }
      // After a failure the storage is left alone for a while: a lost database would
      // otherwise take a connection attempt per batch, thousands a second. A stop after a
      // failure answers the rest at once rather than waiting on a storage that is gone.
      if (m_failures > 0 && (m_stopping || Clock::now() < retryAt)) attempt = false;
    }
    bool stored = false;
    if (attempt) {
      posts.clear();
      for (Queued& queued : batch) posts.push_back(std::move(queued.post));
      const Clock::time_point started = Clock::now();
      // Runs without the lock, so Submit() does not wait for the storage; those posts form the
      // next batch.
      const Result<void> committed = CommitBatch(posts);
      stored = committed.has_value();
      if (ServerMetrics* metrics = m_metrics.load()) {
        metrics->CountBatch(posts.size(),
                            std::chrono::duration<double>(Clock::now() - started).count());
        if (!stored) metrics->CountStoreError();
      }
      // Needed for NextWait(), which reads the backoff that SetBackoff() may change from another
      // thread.
      std::lock_guard lock(m_queueMutex);
      if (stored) {
        if (m_failures > 0)
          Log::Info("Server", "the score storage works again ({} posts refused meanwhile)",
                    refusedSinceFailure);
        m_failures = 0;
        refusedSinceFailure = 0;
        // Raised after the commit but before the callbacks, so whoever learns that a post is
        // stored already sees the new generation.
        m_generation.fetch_add(1, std::memory_order_acq_rel);
      } else {
        ++m_failures;
        const std::chrono::milliseconds wait = NextWait();
        // Nothing wakes the writer at this time: the next attempt is made with the first batch
        // taken after it.
        retryAt = Clock::now() + wait;
        Log::Error("Server", "cannot store {} score posts: {}; trying again in {} ms", posts.size(),
                   committed.error().message, wait.count());
      }
    } else {
      // Counts only posts turned away without an attempt; those of the failed commits themselves
      // are not included.
      refusedSinceFailure += batch.size();
    }
    for (Queued& queued : batch) queued.done(stored);
    batch.clear();
  }
}

Result<ScoreEntry> ScoreStore::Post(std::string_view game, std::string_view device,
                                    std::string_view name, int64_t score, int64_t nowMicros) {
  // Shared because std::function needs a callable that can be copied, which a std::promise cannot
  // be.
  auto result = std::make_shared<std::promise<bool>>();
  std::future<bool> stored = result->get_future();
  if (!Submit(ScorePostRecord{std::string(game), std::string(device), std::string(name), score,
                              nowMicros},
              [result](bool ok) { result->set_value(ok); }))
    return Fail("the score post was not queued: the writer's queue is full");
  // Blocks until the writer has answered, so the writer must be running, and a callback on its
  // thread must not call Post().
  if (!stored.get()) return Fail("the score post was not stored");
  // Read back because the entry may differ from the post: posting 500 over a best of 900 returns
  // 900 with the new name.
  TARNEL_TRY(std::optional<ScoreEntry> entry, Find(game, device));
  if (!entry) return Fail("the stored score post cannot be read back");
  return *entry;
}

}  // namespace tarnel::server
