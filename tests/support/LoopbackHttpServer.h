#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace tarnel::test {

// A small HTTP/1.1 server on 127.0.0.1 and a free port, on a thread of its own, for tests of
// HTTP clients: each path answers with what its handler returns, any other path with 404.
// Connections are kept alive as the client asks, and closed when the server goes; every read
// and write is bounded by a timeout, so a test never hangs on it.
class LoopbackHttpServer {
 public:
  struct Request {
    std::string target;                                        // path and query, as sent
    std::vector<std::pair<std::string, std::string>> headers;  // in the order sent

    // The first value of the header `name` (any case); empty when there is none.
    std::string Header(const std::string& name) const;
    size_t HeaderCount(const std::string& name) const;
  };

  struct Reply {
    int status = 200;
    std::string contentType = "text/plain";
    std::string body;
    std::string location;  // sent as Location when not empty
  };

  using Handler = std::function<Reply(const Request&)>;

  // Serves `routes` (path without query -> handler) from now until it goes.
  explicit LoopbackHttpServer(std::map<std::string, Handler> routes);
  ~LoopbackHttpServer();
  LoopbackHttpServer(const LoopbackHttpServer&) = delete;
  LoopbackHttpServer& operator=(const LoopbackHttpServer&) = delete;

  int port() const;
  // "http://127.0.0.1:<port>" + path.
  std::string Url(const std::string& path) const;

 private:
  struct State;
  std::unique_ptr<State> m_state;
};

}  // namespace tarnel::test
