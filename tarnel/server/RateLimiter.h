#pragma once

#include <array>
#include <atomic>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <shared_mutex>
#include <string>
#include <string_view>
#include <unordered_map>

namespace tarnel::server {

// A token bucket's size: `burst` requests at once, then `perSecond` on average. Off when either
// is zero.
struct RateLimit {
  double perSecond = 0;
  double burst = 0;

  bool On() const { return perSecond > 0 && burst >= 1; }
};

// One token bucket per key (a device, a client address), all of the same size. Thread-safe and
// cheap on a busy key (many players behind one address): a bucket is one atomic time, its
// "theoretical arrival time" (the time its tokens would be back, less the burst), moved on by
// one interval per request with a compare-and-swap; the keys are spread over shards whose lock
// is taken shared to find a bucket and alone only to add one. The buckets kept are bounded: a
// bucket that has filled up again is the same as a new one and is dropped when room is needed,
// so a flood of new keys costs at most `maxKeys` buckets.
class RateLimiter {
 public:
  using Clock = std::chrono::steady_clock;

  explicit RateLimiter(RateLimit limit, size_t maxKeys = 100'000);
  RateLimiter(const RateLimiter&) = delete;
  RateLimiter& operator=(const RateLimiter&) = delete;

  // Takes one token from `key`'s bucket at `now`. When the bucket is empty, nothing is taken
  // and the answer is how long until the next token; nullopt means go ahead. An off limit lets
  // everything through.
  std::optional<Clock::duration> Take(std::string_view key, Clock::time_point now);

  const RateLimit& Limit() const { return m_limit; }
  // Buckets held now.
  size_t Keys() const;

 private:
  struct KeyHash {
    using is_transparent = void;
    size_t operator()(std::string_view key) const { return std::hash<std::string_view>{}(key); }
  };
  // Nanoseconds on Clock when the bucket's next request is due: at or before now plus the
  // burst's tolerance it goes ahead and moves the time on by one interval.
  using Bucket = std::atomic<int64_t>;
  struct Shard {
    mutable std::shared_mutex mutex;
    std::unordered_map<std::string, Bucket, KeyHash, std::equal_to<>> buckets;
  };
  static constexpr size_t kShards = 16;

  std::optional<Clock::duration> TakeFrom(Bucket& bucket, int64_t now) const;
  void MakeRoom(Shard& shard, int64_t now);

  RateLimit m_limit;
  int64_t m_interval = 0;   // nanoseconds per token
  int64_t m_tolerance = 0;  // how far ahead of now a bucket may run: the burst less one
  size_t m_maxPerShard;
  std::array<Shard, kShards> m_shards;
};

}  // namespace tarnel::server
