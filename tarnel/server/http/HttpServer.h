#pragma once

#include <chrono>
#include <cstddef>
#include <functional>
#include <memory>
#include <string>

#include <tarnel/base/Result.h>
#include <tarnel/server/http/HttpMessage.h>
#include <tarnel/server/http/HttpResponse.h>
#include <tarnel/server/http/RequestParser.h>

namespace tarnel::server::http {

// How an HttpServer listens and what it tolerates of its clients.
struct HttpServerOptions {
  std::string host = "127.0.0.1";
  int port = 0;        // 0: the system picks a free port
  size_t threads = 4;  // event loops; each serves any number of connections
  RequestLimits limits;
  // Waiting for the first byte of a request (a new or a kept-alive connection).
  std::chrono::milliseconds idleTimeout{5000};
  // From the first byte of a request to its last: a client sending a byte now and then is
  // closed after this long, however it spaces them.
  std::chrono::milliseconds requestTimeout{10000};
  // A write making no progress: a client that stops reading is closed after this long, one that
  // reads a large file slowly is not.
  std::chrono::milliseconds writeTimeout{10000};
  // How long Stop() lets answers in progress finish before it closes every connection.
  std::chrono::milliseconds shutdownGrace{2000};
  // Open connections at most. At the cap a new connection closes the one waiting longest for
  // a request, so new clients are never locked out by idle or slow ones.
  size_t maxConnections = 10000;
};

namespace detail {
class Session;
}

// Answers one request, from any thread, once. A responder dropped without answering answers
// 500, so a route that fails never leaves its client waiting.
class HttpResponder {
 public:
  explicit HttpResponder(std::shared_ptr<detail::Session> session);
  HttpResponder(HttpResponder&& other) noexcept;
  HttpResponder& operator=(HttpResponder&& other) noexcept;
  HttpResponder(const HttpResponder&) = delete;
  HttpResponder& operator=(const HttpResponder&) = delete;
  ~HttpResponder();

  void operator()(HttpResponse response);

 private:
  std::shared_ptr<detail::Session> m_session;
};

// Called on an event loop thread for each request, in the order a connection sent them; the
// next request of that connection is read only once this one is answered. A handler that
// blocks holds up the other connections of its loop, so slow work answers later instead.
using HttpHandler = std::function<void(HttpRequest& request, HttpResponder respond)>;
// Called once each answer has been written: the request (possibly partial for a refused one),
// the status and the time from the end of the request to the end of the answer.
using HttpLogger = std::function<void(const HttpRequest& request, int status, double millis)>;

// An HTTP/1.1 server on a few event loops: keep-alive, pipelining answered in order, the
// limits of RequestLimits, timeouts for idle, slow and non-reading clients, and a cap on
// connections. Answers are Beast messages written by Beast's serializer. Create() binds, so
// Port() is known before Start().
class HttpServer {
 public:
  // Fails when the address cannot be bound.
  static Result<std::unique_ptr<HttpServer>> Create(HttpServerOptions options, HttpHandler handler,
                                                    HttpLogger logger);
  ~HttpServer();
  HttpServer(const HttpServer&) = delete;
  HttpServer& operator=(const HttpServer&) = delete;

  int Port() const;

  // Idempotent; returns once connections are accepted.
  void Start();
  // Stops accepting at once, closes connections waiting for or sending a request, lets answers
  // in progress finish within shutdownGrace, then closes the rest and ends the loops. Returns
  // within about shutdownGrace, whatever the clients do. Idempotent; no restart.
  void Stop();

  size_t OpenConnections() const;

  struct Impl;

 private:
  explicit HttpServer(std::unique_ptr<Impl> impl);
  std::unique_ptr<Impl> m_impl;
};

}  // namespace tarnel::server::http
