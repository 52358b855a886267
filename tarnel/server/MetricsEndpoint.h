#pragma once

#include <functional>
#include <memory>
#include <string>

#include <tarnel/base/Result.h>

namespace tarnel::server {

namespace http {
class HttpServer;
}

// GET /metrics on an address of its own, so that the operator's scraper never shares the
// players' port (and the players never see the metrics). Everything else there is 404.
class MetricsEndpoint {
 public:
  // `address` is "HOST:PORT" ("127.0.0.1:9100", "[::1]:0"). Fails when it is malformed or
  // cannot be bound. `render` is called for each scrape, on the endpoint's own thread.
  static Result<std::unique_ptr<MetricsEndpoint>> Create(const std::string& address,
                                                         std::function<std::string()> render);
  ~MetricsEndpoint();
  MetricsEndpoint(const MetricsEndpoint&) = delete;
  MetricsEndpoint& operator=(const MetricsEndpoint&) = delete;

  void Start();
  void Stop();
  int Port() const;
  const std::string& Host() const { return m_host; }

 private:
  MetricsEndpoint(std::string host, std::unique_ptr<http::HttpServer> server);
  std::string m_host;
  std::unique_ptr<http::HttpServer> m_server;
};

// "HOST:PORT" split; fails when either part is missing or the port is not 0..65535.
Result<std::pair<std::string, int>> SplitHostPort(const std::string& address);

}  // namespace tarnel::server
