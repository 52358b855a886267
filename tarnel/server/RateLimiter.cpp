#include <tarnel/server/RateLimiter.h>

#include <algorithm>
#include <functional>

namespace tarnel::server {

RateLimiter::RateLimiter(RateLimit limit, size_t maxKeys)
    : m_limit(limit), m_maxPerShard(std::max<size_t>(1, maxKeys / kShards)) {}

double RateLimiter::Refilled(const Bucket& bucket, Clock::time_point now) const {
  std::chrono::duration<double> elapsed = now - bucket.at;
  return std::min(m_limit.burst,
                  bucket.tokens + std::max(0.0, elapsed.count()) * m_limit.perSecond);
}

void RateLimiter::MakeRoom(Shard& shard, Clock::time_point now) {
  std::erase_if(shard.buckets,
                [&](const auto& entry) { return Refilled(entry.second, now) >= m_limit.burst; });
  // Every bucket still in use: one goes, so that the newcomer is never refused for want of
  // room. Its key starts over with a full bucket, which errs towards letting players through.
  if (shard.buckets.size() >= m_maxPerShard) shard.buckets.erase(shard.buckets.begin());
}

std::optional<RateLimiter::Clock::duration> RateLimiter::Take(std::string_view key,
                                                              Clock::time_point now) {
  if (!m_limit.On()) return std::nullopt;
  Shard& shard = m_shards[std::hash<std::string_view>{}(key) % kShards];
  std::lock_guard lock(shard.mutex);
  auto it = shard.buckets.find(std::string(key));
  if (it == shard.buckets.end()) {
    if (shard.buckets.size() >= m_maxPerShard) MakeRoom(shard, now);
    it = shard.buckets.emplace(std::string(key), Bucket{m_limit.burst, now}).first;
  }
  Bucket& bucket = it->second;
  bucket.tokens = Refilled(bucket, now);
  bucket.at = now;
  if (bucket.tokens >= 1) {
    bucket.tokens -= 1;
    return std::nullopt;
  }
  std::chrono::duration<double> wait((1 - bucket.tokens) / m_limit.perSecond);
  return std::chrono::ceil<Clock::duration>(wait);
}

size_t RateLimiter::Keys() const {
  size_t keys = 0;
  for (const Shard& shard : m_shards) {
    std::lock_guard lock(shard.mutex);
    keys += shard.buckets.size();
  }
  return keys;
}

}  // namespace tarnel::server
