#pragma once

#include <array>
#include <chrono>
#include <cstddef>
#include <mutex>
#include <optional>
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

// One token bucket per key (a device, a client address), all of the same size. Thread-safe:
// the keys are spread over shards, each with a lock of its own. The buckets it keeps are
// bounded: a bucket that has filled up again is the same as a new one and is dropped when room
// is needed, so a flood of new keys costs at most `maxKeys` buckets.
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
  struct Bucket {
    double tokens = 0;
    Clock::time_point at;
  };
  struct Shard {
    mutable std::mutex mutex;
    std::unordered_map<std::string, Bucket> buckets;
  };
  static constexpr size_t kShards = 16;

  double Refilled(const Bucket& bucket, Clock::time_point now) const;
  void MakeRoom(Shard& shard, Clock::time_point now);

  RateLimit m_limit;
  size_t m_maxPerShard;
  std::array<Shard, kShards> m_shards;
};

}  // namespace tarnel::server
