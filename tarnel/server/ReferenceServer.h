#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

#include <tarnel/base/Result.h>
#include <tarnel/server/Metrics.h>
#include <tarnel/server/ScoreStore.h>
#include <tarnel/server/ServerOptions.h>

namespace tarnel::server {

// The reference server the game talks to: the score board ("/score/adduserstats.php",
// "/score/showuserstats.php"), the ad configuration ("/ad/show.php"), a health check for load
// balancers ("/healthz") and the operator's static files (the more-games catalogue and icons)
// under "/".
//
// Create() opens the storage, writes the default ad configuration when there is none and binds
// the port, so Port() is known before Start(). Start() serves on background threads; Stop()
// (also run by the destructor) stops accepting at once, lets the answers in progress finish
// within the shutdown grace and returns. Every answer writes one access-log line.
class ReferenceServer {
 public:
  // Fails, saying why in words for the operator, when the storage, the data or static folder,
  // the access log or the address cannot be used.
  static Result<std::unique_ptr<ReferenceServer>> Create(ServerOptions options);

  ~ReferenceServer();
  ReferenceServer(const ReferenceServer&) = delete;
  ReferenceServer& operator=(const ReferenceServer&) = delete;

  int Port() const;
  // "http://127.0.0.1:8787": the base address a client puts in front of the request paths.
  std::string Address() const;

  // Idempotent. Returns once the server accepts requests.
  void Start();
  // Idempotent; a stopped server cannot be started again.
  void Stop();

  // Opens the access log file again (after the operator rotated it). Fails, keeping the old
  // file, when the file cannot be opened.
  Result<void> ReopenAccessLog();

  // Requests of a static path (decoded, e.g. "/moregame/games.json") answered with its file.
  size_t StaticHits(std::string_view path) const;

  // Open client connections, for tests of the connection limits.
  size_t OpenConnections() const;

  // "http://127.0.0.1:9100/metrics" when ServerOptions::metricsAddress asked for metrics,
  // else empty.
  std::string MetricsAddress() const;
  // The counters GET /metrics shows, for the parts of the server that count (the store).
  ServerMetrics& Metrics();

  // The score board's storage, for tests and tools that look behind the HTTP answers.
  ScoreStore& Scores();

 private:
  struct Impl;
  explicit ReferenceServer(std::unique_ptr<Impl> impl);
  std::unique_ptr<Impl> m_impl;
};

}  // namespace tarnel::server
