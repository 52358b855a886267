#pragma once

#include <array>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <mutex>
#include <optional>
#include <string_view>

#include <tarnel/server/RateLimiter.h>

namespace tarnel::server {

// The rate limits of the score board, per second after a burst. The defaults are far above
// what any honest player does: the game posts once per round and reads three rankings on the
// board screen, and an address may be shared by a whole carrier's players.
struct RateLimitSettings {
  RateLimit postsPerDevice{1, 60};
  RateLimit postsPerAddress{20, 600};
  RateLimit rankingsPerAddress{50, 1200};
};

enum class LimitKind { PostsPerDevice, PostsPerAddress, RankingsPerAddress };
inline constexpr std::array<LimitKind, 3> kLimitKinds = {
    LimitKind::PostsPerDevice, LimitKind::PostsPerAddress, LimitKind::RankingsPerAddress};
// "posts per device", ...
std::string_view LimitName(LimitKind kind);
// "posts_per_device", ... (a metrics label)
std::string_view LimitLabel(LimitKind kind);

// The server's token buckets with a count of the requests each refused. Refusals are reported
// in the log as a count, one line at most every ten seconds, so that a flood of them never
// floods the log too. Thread-safe.
class RateLimits {
 public:
  using Clock = RateLimiter::Clock;

  explicit RateLimits(const RateLimitSettings& settings);
  ~RateLimits();
  RateLimits(const RateLimits&) = delete;
  RateLimits& operator=(const RateLimits&) = delete;

  // Whether `key` (a device, an address) may go ahead under `kind`; when it may not, the
  // seconds to wait, for the Retry-After line (at least 1).
  std::optional<int64_t> Admit(LimitKind kind, std::string_view key,
                               Clock::time_point now = Clock::now());

  uint64_t Refused(LimitKind kind) const;

 private:
  // Counts a refusal of `kind` and writes the counts when ten seconds have passed since the
  // last line; without a kind, writes what is left.
  void Report(std::optional<LimitKind> kind, Clock::time_point now);

  std::array<RateLimiter, kLimitKinds.size()> m_limiters;
  std::array<std::atomic<uint64_t>, kLimitKinds.size()> m_refused{};
  std::mutex m_reportMutex;
  std::array<uint64_t, kLimitKinds.size()> m_unreported{};
  std::optional<Clock::time_point> m_lastReport;
};

}  // namespace tarnel::server
