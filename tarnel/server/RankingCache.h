#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <shared_mutex>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

namespace tarnel::server {

// Ranking answers kept per (game, period), since reads far outnumber posts. An answer read at
// a generation of the store (ScoreStore::Generation) stays right until the next committed
// batch, and, for a period whose start moves on (the last 30 days, today after midnight),
// while every entry it holds was set at or after the period's start: the entries that count
// only ever get fewer, so the best of the old ones are still the best. An answer is also
// dropped after `maxAge`, for servers sharing a database, which see each other's posts only
// by reading again.
//
// Reads that miss are shared: the first caller for a key and generation reads, the others
// wait for its answer, so a burst after a post costs one read and not one per client.
class RankingCache {
 public:
  // What a read left to keep: the answer's text, the period start it was read for and the
  // earliest time any of its entries was set (none: the largest time).
  struct Answer {
    std::string body;
    int64_t sinceMicros = 0;
    int64_t oldestSetAtMicros = 0;
  };
  // The outcome handed to the callers waiting on one read: the answer's text, or none when
  // the read failed, or none and `refused` when it never ran (the workers were full or
  // stopping).
  using Waiter = std::function<void(const std::string* body, bool refused)>;

  explicit RankingCache(std::chrono::milliseconds maxAge, size_t maxKeys = 4096);

  // The answer of `key` for a period starting at `sinceMicros`, seen at `generation`, when
  // one is at hand.
  std::shared_ptr<const std::string> Find(const std::string& key, int64_t sinceMicros,
                                          uint64_t generation) const;

  // Adds `waiter` to the read of `key` at `generation`. True when no such read is under way:
  // the caller must then read and call Finish, which calls `waiter` too.
  bool Join(const std::string& key, uint64_t generation, Waiter waiter);

  // Ends the read of `key` at `generation`: keeps `answer` when given and calls every waiter
  // of that read (outside any lock) with its text, or with none.
  void Finish(const std::string& key, uint64_t generation, std::optional<Answer> answer,
              bool refused = false);

 private:
  using Clock = std::chrono::steady_clock;
  struct Kept {
    std::shared_ptr<const std::string> body;
    int64_t sinceMicros;
    int64_t oldestSetAtMicros;
    uint64_t generation;
    Clock::time_point readAt;
  };

  std::chrono::milliseconds m_maxAge;
  size_t m_maxKeys;
  mutable std::shared_mutex m_keptMutex;
  std::unordered_map<std::string, Kept> m_kept;
  std::mutex m_readsMutex;
  std::map<std::pair<std::string, uint64_t>, std::vector<Waiter>> m_reads;
};

}  // namespace tarnel::server
