#pragma once

#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace tarnel::server {

// Counts of observations in buckets of upper bounds, as a Prometheus histogram shows them.
// Lock-free; Observe may be called from any thread.
class Histogram {
 public:
  explicit Histogram(std::vector<double> upperBounds);
  Histogram(const Histogram&) = delete;
  Histogram& operator=(const Histogram&) = delete;

  void Observe(double value);
  // The lines `name`_bucket{..le=".."}, `name`_sum and `name`_count; `labels` ("route=\"post\"")
  // go in front of le.
  void Render(std::string& out, std::string_view name, std::string_view labels) const;
  uint64_t Count() const { return m_count.load(std::memory_order_relaxed); }

 private:
  std::vector<double> m_bounds;
  std::vector<std::atomic<uint64_t>> m_buckets;  // one per bound, then +Inf; not cumulative
  std::atomic<uint64_t> m_count{0};
  std::atomic<double> m_sum{0};
};

// What a request was for, as the metrics tell requests apart.
enum class Route { Post, Ranking, AdConfig, Health, Static, Refused };
inline constexpr size_t kRouteCount = 6;
// "post", "ranking", "ad", "health", "static", "refused" (a request refused before routing).
std::string_view RouteLabel(Route route);

// The server's counters, shown by GET /metrics in the Prometheus text format. The HTTP side
// counts requests by route and status with their latency; the score store counts its batches
// (posts per batch, time to commit) and its errors; gauges read when shown (open
// connections, refusals of each rate limit) come in as the extra text of Render. Thread-safe
// and lock-free, so counting costs a request a few atomic additions.
class ServerMetrics {
 public:
  ServerMetrics();
  ServerMetrics(const ServerMetrics&) = delete;
  ServerMetrics& operator=(const ServerMetrics&) = delete;

  void CountRequest(Route route, int status, double seconds);
  // One committed (or failed) batch of `posts` that took `seconds` to commit.
  void CountBatch(size_t posts, double seconds);
  // A failure of the storage: a failed commit, a ranking or health check that cannot read.
  void CountStoreError();

  uint64_t Requests(Route route, int status) const;
  uint64_t StoreErrors() const { return m_storeErrors.load(std::memory_order_relaxed); }

  // Every metric in the text exposition format, `extra` (whole families, HELP and TYPE
  // included) at the end.
  std::string Render(std::string_view extra = {}) const;

 private:
  // The statuses this server answers; anything else counts as "other".
  static constexpr std::array<int, 15> kStatuses = {200, 206, 400, 403, 404, 405, 413, 414,
                                                    416, 429, 431, 500, 503, 505, 0};
  static size_t StatusIndex(int status);

  std::array<std::array<std::atomic<uint64_t>, kStatuses.size()>, kRouteCount> m_requests{};
  std::vector<std::unique_ptr<Histogram>> m_latency;  // one per route
  Histogram m_batchPosts;
  Histogram m_commitSeconds;
  std::atomic<uint64_t> m_storeErrors{0};
};

// One metric family's HELP and TYPE lines: "# HELP name help\n# TYPE name type\n".
void MetricHeader(std::string& out, std::string_view name, std::string_view type,
                  std::string_view help);

}  // namespace tarnel::server
