/*
 * Counts requests, batches and storage errors in relaxed atomics and prints them as Prometheus
 * text. The Count methods add to counters and histograms from any thread; Render reads them
 * without stopping the writers, so one page may mix values from slightly different moments. Routes
 * and statuses serve as array indexes, which ties the tables here to the order of Route and
 * kStatuses.
 */
#include <tarnel/server/Metrics.h>

#include <fmt/format.h>

#include <algorithm>

namespace tarnel::server {

namespace {

// Latency in seconds, from a fraction of a millisecond (a static file) to seconds (a post
// waiting for a slow disk).
std::vector<double> LatencyBounds() {
  return {0.0001, 0.00025, 0.0005, 0.001, 0.0025, 0.005, 0.01, 0.025, 0.05, 0.1, 0.25, 0.5, 1, 2.5};
}

std::string Number(double value) {
  return fmt::format("{}", value);
}

}  // namespace

// The extra bucket takes values above the last bound. Its size comes from m_bounds, which is
// declared first and so already filled, as `upperBounds` has been moved from by then.
Histogram::Histogram(std::vector<double> upperBounds)
    : m_bounds(std::move(upperBounds)), m_buckets(m_bounds.size() + 1) {}

void Histogram::Observe(double value) {
  // Finds the first bound not below the value, so bounds are inclusive, as `le` demands, and must
  // be in ascending order. With the batch bounds 1, 2, 4, 8 and so on, 3 and 4 both land in index
  // 2, 5 in index 3, and 2000 in index 11, the +Inf bucket.
  size_t bucket = static_cast<size_t>(std::lower_bound(m_bounds.begin(), m_bounds.end(), value) -
                                      m_bounds.begin());
  m_buckets[bucket].fetch_add(1, std::memory_order_relaxed);
  m_count.fetch_add(1, std::memory_order_relaxed);
  m_sum.fetch_add(value, std::memory_order_relaxed);
}

void Histogram::Render(std::string& out, std::string_view name, std::string_view labels) const {
  std::string before = labels.empty() ? std::string() : std::string(labels) + ",";
  // Buckets are stored apart but shown as running totals: observations 1, 3 and 3 are stored as 1,
  // 0, 2 and printed as 1, 1, 3 for the bounds 1, 2 and 4.
  uint64_t cumulative = 0;
  for (size_t i = 0; i <= m_bounds.size(); ++i) {
    cumulative += m_buckets[i].load(std::memory_order_relaxed);
    std::string le = i < m_bounds.size() ? Number(m_bounds[i]) : "+Inf";
    out += fmt::format("{}_bucket{{{}le=\"{}\"}} {}\n", name, before, le, cumulative);
  }
  std::string braces = labels.empty() ? std::string() : "{" + std::string(labels) + "}";
  // An Observe under way may already be in the buckets above but not yet in this sum.
  out += fmt::format("{}_sum{} {}\n", name, braces, Number(m_sum.load(std::memory_order_relaxed)));
  // The +Inf bucket and the count must agree, so the count is the buckets' sum read above.
  out += fmt::format("{}_count{} {}\n", name, braces, cumulative);
}

std::string_view RouteLabel(Route route) {
  switch (route) {
    case Route::Post:
      return "post";
    case Route::Ranking:
      return "ranking";
    case Route::AdConfig:
      return "ad";
    case Route::Health:
      return "health";
    case Route::Static:
      return "static";
    case Route::Refused:
      return "refused";
  }
  // Reached only by a value outside the enumerators, which a cast can produce.
  return "refused";
}

void MetricHeader(std::string& out, std::string_view name, std::string_view type,
                  std::string_view help) {
  out += fmt::format("# HELP {} {}\n# TYPE {} {}\n", name, help, name, type);
}

ServerMetrics::ServerMetrics()
    : m_batchPosts({1, 2, 4, 8, 16, 32, 64, 128, 256, 512, 1024}),
      m_commitSeconds({0.0005, 0.001, 0.0025, 0.005, 0.01, 0.025, 0.05, 0.1, 0.25, 0.5, 1, 2.5}) {
  // Held by pointer because a Histogram can be neither copied nor moved. The position in the
  // vector is the Route's numeric value.
  m_latency.reserve(kRouteCount);
  for (size_t i = 0; i < kRouteCount; ++i)
    m_latency.push_back(std::make_unique<Histogram>(LatencyBounds()));
}

size_t ServerMetrics::StatusIndex(int status) {
  // The search leaves out the final 0, so a status that is not listed ends on that entry: 404
  // gives index 4, 302 gives 14. Requests uses the same mapping and so returns the shared "other"
  // count for 302.
  auto it = std::find(kStatuses.begin(), kStatuses.end() - 1, status);
  return static_cast<size_t>(it - kStatuses.begin());
}

void ServerMetrics::CountRequest(Route route, int status, double seconds) {
  // A new Route needs kRouteCount raised with it, or this index runs past both tables.
  auto index = static_cast<size_t>(route);
  m_requests[index][StatusIndex(status)].fetch_add(1, std::memory_order_relaxed);
  m_latency[index]->Observe(seconds);
}

void ServerMetrics::CountBatch(size_t posts, double seconds) {
  m_batchPosts.Observe(static_cast<double>(posts));
  m_commitSeconds.Observe(seconds);
}

void ServerMetrics::CountStoreError() {
  m_storeErrors.fetch_add(1, std::memory_order_relaxed);
}

uint64_t ServerMetrics::Requests(Route route, int status) const {
  return m_requests[static_cast<size_t>(route)][StatusIndex(status)].load(
      std::memory_order_relaxed);
}

std::string ServerMetrics::Render(std::string_view extra) const {
  std::string out;
  MetricHeader(out, "tarnel_http_requests_total", "counter",
               "Requests answered, by route and status.");
  for (size_t route = 0; route < kRouteCount; ++route) {
    for (size_t status = 0; status < kStatuses.size(); ++status) {
      uint64_t count = m_requests[route][status].load(std::memory_order_relaxed);
      // Of the 90 pairs of route and status, only those seen so far are printed.
      if (count == 0) continue;
      std::string code = kStatuses[status] == 0 ? "other" : std::to_string(kStatuses[status]);
      out += fmt::format("tarnel_http_requests_total{{route=\"{}\",code=\"{}\"}} {}\n",
                         RouteLabel(static_cast<Route>(route)), code, count);
    }
  }
  MetricHeader(out, "tarnel_http_request_duration_seconds", "histogram",
               "Time from the end of a request to the end of its answer, by route.");
  // The routes are label sets of one family, so its header is written once, ahead of all their
  // histograms.
  for (size_t route = 0; route < kRouteCount; ++route)
    m_latency[route]->Render(out, "tarnel_http_request_duration_seconds",
                             fmt::format("route=\"{}\"", RouteLabel(static_cast<Route>(route))));
  MetricHeader(out, "tarnel_store_batch_posts", "histogram", "Score posts per committed batch.");
  m_batchPosts.Render(out, "tarnel_store_batch_posts", "");
  MetricHeader(out, "tarnel_store_commit_duration_seconds", "histogram",
               "Time to commit one batch of score posts.");
  m_commitSeconds.Render(out, "tarnel_store_commit_duration_seconds", "");
  MetricHeader(out, "tarnel_store_errors_total", "counter",
               "Storage failures: failed commits, reads that failed.");
  out += fmt::format("tarnel_store_errors_total {}\n", StoreErrors());
  // Appended as it stands, after the line break that ends the last counter.
  out += extra;
  return out;
}

}  // namespace tarnel::server
