/*
 * Checks a request against the limiter of its kind and accounts for the refusals. On a refusal
 * Admit raises the atomic total that Refused reads, then calls Report, which gathers counts under
 * a mutex and logs them together.
 */
#include <tarnel/server/RateLimits.h>

#include <string>

#include <tarnel/base/Log.h>

namespace tarnel::server {

namespace {

constexpr std::chrono::seconds kReportEvery{10};

size_t IndexOf(LimitKind kind) {
  return static_cast<size_t>(kind);
}

}  // namespace

std::string_view LimitName(LimitKind kind) {
  switch (kind) {
    case LimitKind::PostsPerDevice:
      return "posts per device";
    case LimitKind::PostsPerAddress:
      return "posts per address";
    case LimitKind::RankingsPerAddress:
      return "rankings per address";
  }
  return "?";
}

std::string_view LimitLabel(LimitKind kind) {
  switch (kind) {
    case LimitKind::PostsPerDevice:
      return "posts_per_device";
    case LimitKind::PostsPerAddress:
      return "posts_per_address";
    case LimitKind::RankingsPerAddress:
      return "rankings_per_address";
  }
  return "?";
}

// The limiters must stand in the order of LimitKind, since IndexOf uses the enum value as the
// array index.
RateLimits::RateLimits(const RateLimitSettings& settings)
    : m_limiters{RateLimiter(settings.postsPerDevice), RateLimiter(settings.postsPerAddress),
                 RateLimiter(settings.rankingsPerAddress)} {}

std::optional<int64_t> RateLimits::Admit(LimitKind kind, std::string_view key,
                                         Clock::time_point now) {
  std::optional<Clock::duration> wait = m_limiters[IndexOf(kind)].Take(key, now);
  if (!wait) return std::nullopt;
  m_refused[IndexOf(kind)].fetch_add(1, std::memory_order_relaxed);
  Report(kind, now);
  // Rounded up, as a client told 1 for a wait of 1.2 s would return before its token is due; it
  // gets 2.
  return std::max<int64_t>(1, std::chrono::ceil<std::chrono::seconds>(*wait).count());
}

uint64_t RateLimits::Refused(LimitKind kind) const {
  return m_refused[IndexOf(kind)].load(std::memory_order_relaxed);
}

void RateLimits::Report(std::optional<LimitKind> kind, Clock::time_point now) {
  std::lock_guard lock(m_reportMutex);
  if (kind) {
    ++m_unreported[IndexOf(*kind)];
    // The refusal is already counted, so returning here only leaves it for a later line. The first
    // refusal finds no last report and is logged at once.
    if (m_lastReport && now - *m_lastReport < kReportEvery) return;
  }
  std::string counts;
  uint64_t total = 0;
  for (LimitKind each : kLimitKinds) {
    uint64_t count = m_unreported[IndexOf(each)];
    if (count == 0) continue;
    total += count;
    if (!counts.empty()) counts += ", ";
    counts += std::string(LimitName(each)) + " " + std::to_string(count);
  }
  if (total == 0) return;
  std::string since = "since the start";
  if (m_lastReport)
    since = "in the last " +
            std::to_string(
                std::chrono::duration_cast<std::chrono::seconds>(now - *m_lastReport).count()) +
            " s";
  Log::Warning("Server", "rate limits refused {} request(s) {}: {}", total, since, counts);
  // Cleared together with the new report time, so that a refusal appears in one line only.
  m_unreported = {};
  m_lastReport = now;
}

// Without a last report nothing can be left over, because the first refusal is written
// immediately.
RateLimits::~RateLimits() {
  // What came after the last report is not lost: it is reported as the server goes.
  if (m_lastReport) Report(std::nullopt, Clock::now());
}

}  // namespace tarnel::server
