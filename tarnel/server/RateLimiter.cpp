#include <tarnel/server/RateLimiter.h>

#include <algorithm>
#include <cmath>
#include <mutex>

namespace tarnel::server {

namespace {

int64_t Nanos(RateLimiter::Clock::time_point at) {
  return std::chrono::duration_cast<std::chrono::nanoseconds>(at.time_since_epoch()).count();
}

}  // namespace

RateLimiter::RateLimiter(RateLimit limit, size_t maxKeys)
    : m_limit(limit), m_maxPerShard(std::max<size_t>(1, maxKeys / kShards)) {
  if (m_limit.On()) {
    // Bounded far beyond any sensible limit (about 30 years), so that no sum overflows.
    constexpr double kMost = 1e18;
    m_interval = std::max<int64_t>(1, std::llround(std::min(kMost, 1e9 / m_limit.perSecond)));
    m_tolerance =
        std::llround(std::min(kMost, (m_limit.burst - 1) * static_cast<double>(m_interval)));
  }
}

std::optional<RateLimiter::Clock::duration> RateLimiter::TakeFrom(Bucket& bucket,
                                                                  int64_t now) const {
  int64_t due = bucket.load(std::memory_order_relaxed);
  while (true) {
    const int64_t from = std::max(due, now);
    if (from - now > m_tolerance) return std::chrono::nanoseconds(from - now - m_tolerance);
    if (bucket.compare_exchange_weak(due, from + m_interval, std::memory_order_relaxed))
      return std::nullopt;
  }
}

void RateLimiter::MakeRoom(Shard& shard, int64_t now) {
  // A bucket due at or before now is full again: the same as a new one.
  std::erase_if(shard.buckets, [&](const auto& entry) {
    return entry.second.load(std::memory_order_relaxed) <= now;
  });
  // Every bucket still in use: one goes, so that the newcomer is never refused for want of
  // room. Its key starts over with a full bucket, which errs towards letting players through.
  if (shard.buckets.size() >= m_maxPerShard) shard.buckets.erase(shard.buckets.begin());
}

std::optional<RateLimiter::Clock::duration> RateLimiter::Take(std::string_view key,
                                                              Clock::time_point at) {
  if (!m_limit.On()) return std::nullopt;
  const int64_t now = Nanos(at);
  Shard& shard = m_shards[KeyHash{}(key) % kShards];
  {
    std::shared_lock lock(shard.mutex);
    auto it = shard.buckets.find(key);
    if (it != shard.buckets.end()) return TakeFrom(it->second, now);
  }
  std::unique_lock lock(shard.mutex);
  auto it = shard.buckets.find(key);
  if (it == shard.buckets.end()) {
    if (shard.buckets.size() >= m_maxPerShard) MakeRoom(shard, now);
    it = shard.buckets.try_emplace(std::string(key), now).first;
  }
  return TakeFrom(it->second, now);
}

size_t RateLimiter::Keys() const {
  size_t keys = 0;
  for (const Shard& shard : m_shards) {
    std::shared_lock lock(shard.mutex);
    keys += shard.buckets.size();
  }
  return keys;
}

}  // namespace tarnel::server
