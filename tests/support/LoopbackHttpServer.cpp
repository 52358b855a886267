/*
 * Answers HTTP requests from a table of handlers on one background thread. The constructor queues
 * the first accept and then starts the thread that runs the context; each accepted socket becomes
 * a Connection that alternates between reading and writing, kept alive by the shared pointer in
 * its pending handler. Route handlers run on that thread, so data they share with the test needs
 * synchronising.
 */
#include "tests/support/LoopbackHttpServer.h"

#include <strings.h>

#include <boost/asio/ip/tcp.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>

#include <chrono>
#include <thread>

namespace tarnel::test {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
using tcp = asio::ip::tcp;

namespace {

constexpr auto kTimeout = std::chrono::seconds(10);

using Routes = std::map<std::string, LoopbackHttpServer::Handler>;

LoopbackHttpServer::Reply Answer(const Routes& routes,
                                 const http::request<http::string_body>& request) {
  LoopbackHttpServer::Request seen;
  seen.target = std::string(request.target());
  for (const auto& field : request)
    seen.headers.emplace_back(std::string(field.name_string()), std::string(field.value()));
  // The query is cut off for the lookup only: "/a?x=1" finds the route "/a", while the handler
  // still sees the whole target. Without a '?', find gives npos and substr keeps everything.
  const auto route = routes.find(seen.target.substr(0, seen.target.find('?')));
  if (route == routes.end()) return {.status = 404, .body = "no such path"};
  return route->second(seen);
}

// One client connection: requests are read and answered one after another until the client
// closes, asks to close, or stays silent past the timeout.
class Connection : public std::enable_shared_from_this<Connection> {
 public:
  Connection(tcp::socket socket, const Routes& routes)
      : m_stream(std::move(socket)), m_routes(routes) {}

  void ReadRequest() {
    // The read needs an empty message, so the last request is dropped; m_buffer stays, as it may
    // already hold bytes of the next one.
    m_request = {};
    m_stream.expires_after(kTimeout);
    http::async_read(m_stream, m_buffer, m_request,
                     [self = shared_from_this()](beast::error_code error, size_t) {
                       // On an error, a timeout or the client's close nothing new is started, so
                       // the last shared pointer goes and the socket closes.
                       if (!error) self->WriteReply();
                     });
  }

 private:
  void WriteReply() {
    const LoopbackHttpServer::Reply reply = Answer(m_routes, m_request);
    m_response = {};
    m_response.version(11);
    m_response.result(static_cast<unsigned>(reply.status));
    m_response.set(http::field::content_type, reply.contentType);
    if (!reply.location.empty()) m_response.set(http::field::location, reply.location);
    m_response.body() = reply.body;
    // The write handler reads this back to choose between the next request and shutting down.
    m_response.keep_alive(m_request.keep_alive());
    // Comes after the body is set, since Content-Length is taken from it.
    m_response.prepare_payload();
    m_stream.expires_after(kTimeout);
    http::async_write(m_stream, m_response,
                      [self = shared_from_this()](beast::error_code error, size_t) {
                        if (error) return;
                        if (self->m_response.keep_alive()) return self->ReadRequest();
                        beast::error_code ignored;
                        self->m_stream.socket().shutdown(tcp::socket::shutdown_send, ignored);
                      });
  }

  beast::tcp_stream m_stream;
  const Routes& m_routes;
  beast::flat_buffer m_buffer;
  // Members rather than locals: the asynchronous read and write refer to them until their handlers
  // run.
  http::request<http::string_body> m_request;
  http::response<http::string_body> m_response;
};

}  // namespace

// The routes outlive every connection: the connections live in the context, which goes first.
struct LoopbackHttpServer::State {
  explicit State(Routes routes) : routes(std::move(routes)) {}

  void Accept() {
    acceptor.async_accept([this](beast::error_code error, tcp::socket socket) {
      if (error) return;
      std::make_shared<Connection>(std::move(socket), routes)->ReadRequest();
      Accept();
    });
  }

  Routes routes;
  asio::io_context context;
  tcp::acceptor acceptor{context, tcp::endpoint(asio::ip::address_v4::loopback(), 0)};
  // Port 0 above lets the system choose; the chosen port is known only once the acceptor is bound,
  // so this stays declared after it.
  int port = acceptor.local_endpoint().port();
  std::thread thread;
};

LoopbackHttpServer::LoopbackHttpServer(std::map<std::string, Handler> routes)
    : m_state(std::make_unique<State>(std::move(routes))) {
  // Queued before the thread starts, because run() returns at once when the context has no work.
  m_state->Accept();
  m_state->thread = std::thread([state = m_state.get()] { state->context.run(); });
}

LoopbackHttpServer::~LoopbackHttpServer() {
  // Stopping the context leaves the connections' handlers unrun; destroying it with the state
  // destroys them, and with them the sockets, which the clients see as closed.
  m_state->context.stop();
  m_state->thread.join();
}

int LoopbackHttpServer::port() const {
  return m_state->port;
}

std::string LoopbackHttpServer::Url(const std::string& path) const {
  return "http://127.0.0.1:" + std::to_string(port()) + path;
}

std::string LoopbackHttpServer::Request::Header(const std::string& name) const {
  for (const auto& [key, value] : headers)
    if (::strcasecmp(key.c_str(), name.c_str()) == 0) return value;
  return {};
}

size_t LoopbackHttpServer::Request::HeaderCount(const std::string& name) const {
  size_t count = 0;
  for (const auto& header : headers)
    if (::strcasecmp(header.first.c_str(), name.c_str()) == 0) ++count;
  return count;
}

}  // namespace tarnel::test
