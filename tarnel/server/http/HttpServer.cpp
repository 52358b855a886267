#include <tarnel/server/http/HttpServer.h>

#include <sys/resource.h>

#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/post.hpp>
#include <boost/asio/read.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/beast/http/serializer.hpp>
#include <boost/beast/http/write.hpp>

#include <atomic>
#include <condition_variable>
#include <list>
#include <mutex>
#include <thread>
#include <vector>

#include <tarnel/base/Log.h>
#include <tarnel/server/http/HttpResponse.h>

namespace tarnel::server::http {

namespace asio = boost::asio;
using asio::ip::tcp;
using Clock = std::chrono::steady_clock;

namespace detail {

// Connections by what they are doing: waiting ones (for a request, or closing) may be closed to
// make room for a new connection; busy ones (a request being answered) are not.
class Registry {
 public:
  struct Slot {
    std::list<std::weak_ptr<Session>>::iterator it;
    bool waiting = true;
    bool listed = false;
  };

  void Add(const std::shared_ptr<Session>& session, Slot& slot) {
    std::lock_guard lock(m_mutex);
    slot.it = m_waiting.insert(m_waiting.end(), session);
    slot.waiting = true;
    slot.listed = true;
    ++m_count;
  }

  void SetWaiting(Slot& slot, bool waiting) {
    std::lock_guard lock(m_mutex);
    if (!slot.listed || slot.waiting == waiting) {
      // Waiting again moves it to the back: the front is always the longest waiting.
      if (slot.listed && waiting) m_waiting.splice(m_waiting.end(), m_waiting, slot.it);
      return;
    }
    if (waiting)
      m_waiting.splice(m_waiting.end(), m_busy, slot.it);
    else
      m_busy.splice(m_busy.end(), m_waiting, slot.it);
    slot.waiting = waiting;
  }

  void Remove(Slot& slot) {
    std::lock_guard lock(m_mutex);
    if (!slot.listed) return;
    (slot.waiting ? m_waiting : m_busy).erase(slot.it);
    slot.listed = false;
    --m_count;
    if (m_count == 0) m_emptied.notify_all();
  }

  // The connection waiting longest, moved to the back so that the next call picks another.
  std::shared_ptr<Session> TakeVictim() {
    std::lock_guard lock(m_mutex);
    for (auto it = m_waiting.begin(); it != m_waiting.end(); ++it) {
      if (std::shared_ptr<Session> session = it->lock()) {
        m_waiting.splice(m_waiting.end(), m_waiting, it);
        return session;
      }
    }
    return nullptr;
  }

  std::vector<std::shared_ptr<Session>> All() {
    std::lock_guard lock(m_mutex);
    std::vector<std::shared_ptr<Session>> all;
    for (auto* list : {&m_waiting, &m_busy})
      for (auto& weak : *list)
        if (auto session = weak.lock()) all.push_back(std::move(session));
    return all;
  }

  size_t Count() const {
    std::lock_guard lock(m_mutex);
    return m_count;
  }

  bool WaitEmpty(Clock::time_point deadline) {
    std::unique_lock lock(m_mutex);
    return m_emptied.wait_until(lock, deadline, [this] { return m_count == 0; });
  }

 private:
  mutable std::mutex m_mutex;
  std::condition_variable m_emptied;
  std::list<std::weak_ptr<Session>> m_waiting;
  std::list<std::weak_ptr<Session>> m_busy;
  size_t m_count = 0;
};

}  // namespace detail

struct HttpServer::Impl {
  HttpServerOptions options;
  HttpHandler handler;
  HttpLogger logger;
  size_t maxConnections = 0;
  std::atomic<bool> stopping{false};
  bool started = false;
  bool stopped = false;
  // Declared before the loops: sessions still queued in a loop unregister as it is destroyed.
  detail::Registry registry;
  std::vector<std::unique_ptr<asio::io_context>> loops;
  std::vector<asio::executor_work_guard<asio::io_context::executor_type>> guards;
  std::vector<std::thread> threads;
  std::unique_ptr<tcp::acceptor> acceptor;
  std::unique_ptr<asio::steady_timer> acceptPause;
  size_t nextLoop = 0;
  int port = 0;

  void Accept();
};

namespace detail {

class Session : public std::enable_shared_from_this<Session> {
 public:
  Session(HttpServer::Impl& server, tcp::socket socket)
      : m_server(server),
        m_socket(std::move(socket)),
        m_timer(m_socket.get_executor()),
        m_parser(server.options.limits),
        m_in(kFirstInput, '\0') {}

  ~Session() { m_server.registry.Remove(m_slot); }

  Registry::Slot& Slot() { return m_slot; }
  asio::any_io_executor Executor() { return m_socket.get_executor(); }

  void Begin() {
    boost::system::error_code ec;
    tcp::endpoint peer = m_socket.remote_endpoint(ec);
    if (!ec) {
      asio::ip::address address = peer.address();
      // A dual-stack listener sees IPv4 clients as ::ffff:a.b.c.d; they are named as IPv4.
      if (address.is_v6() && address.to_v6().is_v4_mapped())
        address = asio::ip::make_address_v4(asio::ip::v4_mapped, address.to_v6());
      m_remoteAddress = address.to_string();
    }
    m_timer.expires_at(Clock::time_point::max());
    NextRequest();
  }

  // The answer of the request in hand, on this session's loop.
  void Deliver(HttpResponse response) {
    if (m_phase != Phase::Handling) return;
    Write(std::move(response));
  }

  // Another connection needs the room; only one that is not being answered gives it up.
  void Evict() {
    if (m_phase == Phase::Handling || m_phase == Phase::Writing) return;
    Close();
  }

  void Shutdown() {
    m_closeAfterAnswer = true;
    if (m_phase == Phase::Handling || m_phase == Phase::Writing) return;
    Close();
  }

 private:
  enum class Phase { Idle, Reading, Handling, Writing, Draining, Closed };

  void SetPhase(Phase phase) {
    bool waiting = phase != Phase::Handling && phase != Phase::Writing;
    m_phase = phase;
    m_server.registry.SetWaiting(m_slot, waiting);
  }

  // One timer per connection, always armed at the earliest deadline in force.
  void SetDeadline(Clock::time_point deadline) {
    m_deadline = deadline;
    if (m_waiting && m_timer.expiry() <= deadline) return;
    m_timer.expires_at(deadline);
    m_waiting = true;
    m_timer.async_wait([self = shared_from_this(), at = deadline](boost::system::error_code ec) {
      if (ec) return;  // re-armed or closed
      self->OnTimer(at);
    });
  }

  void OnTimer(Clock::time_point armedFor) {
    if (armedFor != m_timer.expiry()) return;  // a later arming owns the timer
    m_waiting = false;
    if (m_phase == Phase::Closed) return;
    if (Clock::now() >= m_deadline) {
      Close();
      return;
    }
    SetDeadline(m_deadline);
  }

  void NextRequest() {
    m_parser.Reset();
    m_request = HttpRequest();
    // A connection that once sent a large header goes back to the small buffer when idle, so
    // that thousands of idle connections hold a few kilobytes each.
    if (m_inEnd == m_inStart && m_in.size() > kFirstInput) {
      std::string(kFirstInput, '\0').swap(m_in);
      m_inStart = m_inEnd = 0;
    }
    if (m_closeAfterAnswer) {
      CloseGracefully();
      return;
    }
    SetPhase(Phase::Idle);
    SetDeadline(Clock::now() + m_server.options.idleTimeout);
    if (m_inEnd > m_inStart)
      Parse();
    else
      Read();
  }

  void Read() {
    if (m_inStart > 0) {
      std::copy(m_in.begin() + static_cast<ptrdiff_t>(m_inStart),
                m_in.begin() + static_cast<ptrdiff_t>(m_inEnd), m_in.begin());
      m_inEnd -= m_inStart;
      m_inStart = 0;
    }
    if (m_inEnd == m_in.size()) {
      // Most requests fit the first few kilobytes; a larger header grows the buffer up to the
      // parser's limit (and a bit), never beyond: past it the parser has refused already.
      const size_t most = m_server.options.limits.maxHeaderBytes + 16 * 1024;
      if (m_in.size() >= most) {
        Refuse(431);
        return;
      }
      m_in.resize(std::min(most, m_in.size() * 2), '\0');
    }
    m_socket.async_read_some(asio::buffer(m_in.data() + m_inEnd, m_in.size() - m_inEnd),
                             [self = shared_from_this()](boost::system::error_code ec, size_t n) {
                               if (ec) {
                                 self->Close();
                                 return;
                               }
                               self->m_inEnd += n;
                               self->Parse();
                             });
  }

  void Parse() {
    if (m_phase == Phase::Closed) return;
    bool wasStarted = m_parser.Started();
    size_t used = m_parser.Feed(std::string_view(m_in.data() + m_inStart, m_inEnd - m_inStart));
    m_inStart += used;
    if (m_inStart == m_inEnd) m_inStart = m_inEnd = 0;
    switch (m_parser.GetState()) {
      case RequestParser::State::NeedMore:
        if (!wasStarted && m_parser.Started()) {
          SetPhase(Phase::Reading);
          SetDeadline(Clock::now() + m_server.options.requestTimeout);
        }
        Read();
        return;
      case RequestParser::State::Refused:
        Refuse(m_parser.RefusalStatus());
        return;
      case RequestParser::State::Complete:
        Handle();
        return;
    }
  }

  void Refuse(int status) {
    m_request = m_parser.Take();
    m_started = Clock::now();
    TextResponse response = Status(status);
    response.keep_alive(false);
    // The answer is written like any other, so the refused client learns why.
    SetPhase(Phase::Handling);
    Write(std::move(response));
  }

  void Handle() {
    m_request = m_parser.Take();
    m_request.remoteAddress = m_remoteAddress;
    SetPhase(Phase::Handling);
    SetDeadline(Clock::time_point::max());
    m_started = Clock::now();
    HttpRequest request = m_request;
    try {
      m_server.handler(request, HttpResponder(shared_from_this()));
    } catch (const std::exception& e) {
      // The responder, dropped by the unwinding, has answered 500 already.
      Log::Error("Server", "a request failed: {}", e.what());
    }
  }

  void Write(HttpResponse response) {
    std::visit([this](auto& message) { Write(std::move(message)); }, response);
  }

  // A message with the serializer that writes it, alive until the write has ended. Made for
  // each answer, so an idle connection holds no answer's buffers.
  template <typename Body>
  struct Outgoing {
    explicit Outgoing(beast::http::response<Body> answer)
        : message(std::move(answer)), serializer(message) {}
    beast::http::response<Body> message;
    beast::http::response_serializer<Body> serializer;
  };

  template <typename Body>
  void Write(beast::http::response<Body> message) {
    SetPhase(Phase::Writing);
    bool close = !message.keep_alive() || !m_request.keepAlive || m_closeAfterAnswer ||
                 m_server.stopping.load();
    m_status = static_cast<int>(message.result_int());
    m_closeAfterAnswer = close;
    // Every answer says HTTP/1.1, whatever the request's version: "Connection: close" when
    // this one ends the connection, no Connection line when it stays open.
    message.keep_alive(!close);
    auto outgoing = std::make_shared<Outgoing<Body>>(std::move(message));
    if (m_request.IsHead()) {
      SetDeadline(Clock::now() + m_server.options.writeTimeout);
      beast::http::async_write_header(
          m_socket, outgoing->serializer,
          [self = shared_from_this(), outgoing](boost::system::error_code ec, size_t) {
            self->Written(ec);
          });
      return;
    }
    WriteSome(std::move(outgoing));
  }

  // A piece at a time (a small answer is one piece, a file one chunk each), the write timeout
  // counted afresh for each: a client reading a large file slowly keeps it coming, one that
  // stops reading is closed after the timeout. The connection holds the one chunk meanwhile.
  template <typename Body>
  void WriteSome(std::shared_ptr<Outgoing<Body>> outgoing) {
    SetDeadline(Clock::now() + m_server.options.writeTimeout);
    beast::http::async_write_some(
        m_socket, outgoing->serializer,
        [self = shared_from_this(), outgoing](boost::system::error_code ec, size_t) mutable {
          if (ec || outgoing->serializer.is_done()) {
            self->Written(ec);
            return;
          }
          self->WriteSome(std::move(outgoing));
        });
  }

  void Written(boost::system::error_code ec) {
    std::chrono::duration<double, std::milli> elapsed = Clock::now() - m_started;
    if (m_server.logger) m_server.logger(m_request, m_status, elapsed.count());
    if (ec) {
      Close();
      return;
    }
    NextRequest();
  }

  // Half-closes and reads what the client still sends for a moment, so that the answer is not
  // lost to a reset when unread request bytes meet the close.
  void CloseGracefully() {
    SetPhase(Phase::Draining);
    boost::system::error_code ignored;
    m_socket.shutdown(tcp::socket::shutdown_send, ignored);
    SetDeadline(Clock::now() + std::chrono::milliseconds(500));
    m_inStart = m_inEnd = 0;
    Drain(0);
  }

  void Drain(size_t drained) {
    constexpr size_t kMaxDrained = 256 * 1024;
    if (drained > kMaxDrained) {
      Close();
      return;
    }
    m_socket.async_read_some(asio::buffer(m_in), [self = shared_from_this(), drained](
                                                     boost::system::error_code ec, size_t n) {
      if (ec) {
        self->Close();
        return;
      }
      self->Drain(drained + n);
    });
  }

  void Close() {
    if (m_phase == Phase::Closed) return;
    m_phase = Phase::Closed;
    boost::system::error_code ignored;
    m_socket.shutdown(tcp::socket::shutdown_both, ignored);
    m_socket.close(ignored);
    m_timer.cancel();
    m_server.registry.Remove(m_slot);
  }

  // The input buffer of a connection as it starts: room for any request the game sends.
  static constexpr size_t kFirstInput = 4 * 1024;

  HttpServer::Impl& m_server;
  tcp::socket m_socket;
  asio::steady_timer m_timer;
  Registry::Slot m_slot;
  RequestParser m_parser;
  std::string m_in;
  size_t m_inStart = 0;
  size_t m_inEnd = 0;
  Phase m_phase = Phase::Idle;
  Clock::time_point m_deadline = Clock::time_point::max();
  bool m_waiting = false;
  bool m_closeAfterAnswer = false;
  HttpRequest m_request;
  std::string m_remoteAddress;
  Clock::time_point m_started;
  int m_status = 0;
};

}  // namespace detail

HttpResponder::HttpResponder(std::shared_ptr<detail::Session> session)
    : m_session(std::move(session)) {}

HttpResponder::HttpResponder(HttpResponder&& other) noexcept = default;

HttpResponder& HttpResponder::operator=(HttpResponder&& other) noexcept {
  if (this != &other) {
    if (m_session) (*this)(Status(500));
    m_session = std::move(other.m_session);
  }
  return *this;
}

HttpResponder::~HttpResponder() {
  if (m_session) (*this)(Status(500));
}

void HttpResponder::operator()(HttpResponse response) {
  std::shared_ptr<detail::Session> session = std::move(m_session);
  if (!session) return;
  // Always through the loop, never inline: the handler may still be on the stack.
  asio::any_io_executor executor = session->Executor();
  asio::post(executor, [session = std::move(session), response = std::move(response)]() mutable {
    session->Deliver(std::move(response));
  });
}

void HttpServer::Impl::Accept() {
  asio::io_context& loop = *loops[nextLoop];
  nextLoop = (nextLoop + 1) % loops.size();
  acceptor->async_accept(loop, [this](boost::system::error_code ec, tcp::socket socket) {
    if (stopping) return;
    if (ec) {
      if (ec == asio::error::operation_aborted) return;
      // Out of file descriptors, most likely: pause instead of spinning on the error.
      Log::Warning("Server", "cannot accept a connection: {}", ec.message());
      acceptPause->expires_after(std::chrono::milliseconds(50));
      acceptPause->async_wait([this](boost::system::error_code waitError) {
        if (!waitError && !stopping) Accept();
      });
      return;
    }
    if (registry.Count() >= maxConnections) {
      std::shared_ptr<detail::Session> victim = registry.TakeVictim();
      if (!victim) {
        // Every connection is being answered; this one has to wait for a later try.
        boost::system::error_code ignored;
        socket.close(ignored);
        Accept();
        return;
      }
      asio::post(victim->Executor(), [victim] { victim->Evict(); });
    }
    boost::system::error_code ignored;
    // Head and body leave in one gathered write, but a client's delayed ACK must not hold up
    // the next answer of a keep-alive connection either.
    socket.set_option(tcp::no_delay(true), ignored);
    auto session = std::make_shared<detail::Session>(*this, std::move(socket));
    registry.Add(session, session->Slot());
    asio::post(session->Executor(), [session] { session->Begin(); });
    Accept();
  });
}

Result<std::unique_ptr<HttpServer>> HttpServer::Create(HttpServerOptions options,
                                                       HttpHandler handler, HttpLogger logger) {
  auto impl = std::make_unique<Impl>();
  impl->options = std::move(options);
  impl->handler = std::move(handler);
  impl->logger = std::move(logger);
  size_t threads = std::max<size_t>(1, impl->options.threads);
  for (size_t i = 0; i < threads; ++i) {
    impl->loops.push_back(std::make_unique<asio::io_context>(1));
    impl->guards.push_back(asio::make_work_guard(*impl->loops.back()));
  }
  // Leave room for the files and database connections beside the sockets.
  rlimit limit{};
  size_t byDescriptors = 1'000'000;
  if (getrlimit(RLIMIT_NOFILE, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY)
    byDescriptors = limit.rlim_cur > 128 ? static_cast<size_t>(limit.rlim_cur) - 64 : 64;
  impl->maxConnections = std::max<size_t>(1, std::min(impl->options.maxConnections, byDescriptors));

  const HttpServerOptions& o = impl->options;
  boost::system::error_code ec;
  asio::ip::address address = asio::ip::make_address(o.host, ec);
  if (ec) return Fail("cannot listen on " + o.host + ": not an IP address");
  auto acceptor = std::make_unique<tcp::acceptor>(*impl->loops[0]);
  tcp::endpoint endpoint(address, static_cast<unsigned short>(o.port));
  acceptor->open(endpoint.protocol(), ec);
  // SO_REUSEADDR allows a quick restart; SO_REUSEPORT is never set, so a second server on the
  // same port fails here instead of silently taking half of the connections.
  if (!ec) acceptor->set_option(tcp::acceptor::reuse_address(true), ec);
  if (!ec) acceptor->bind(endpoint, ec);
  if (!ec) acceptor->listen(asio::socket_base::max_listen_connections, ec);
  if (ec)
    return Fail("cannot listen on " + o.host + ":" + std::to_string(o.port) + " (" + ec.message() +
                ")");
  impl->port = acceptor->local_endpoint().port();
  impl->acceptor = std::move(acceptor);
  impl->acceptPause = std::make_unique<asio::steady_timer>(*impl->loops[0]);
  return std::unique_ptr<HttpServer>(new HttpServer(std::move(impl)));
}

HttpServer::HttpServer(std::unique_ptr<Impl> impl) : m_impl(std::move(impl)) {}

HttpServer::~HttpServer() {
  Stop();
  // Sockets and timers belong to the loops: they go before the loops do.
  m_impl->acceptPause.reset();
  m_impl->acceptor.reset();
  m_impl->guards.clear();
  m_impl->loops.clear();
}

int HttpServer::Port() const {
  return m_impl->port;
}

void HttpServer::Start() {
  Impl& impl = *m_impl;
  if (impl.started || impl.stopped) return;
  impl.started = true;
  impl.Accept();
  for (auto& loop : impl.loops) impl.threads.emplace_back([&loop] { loop->run(); });
}

void HttpServer::Stop() {
  Impl& impl = *m_impl;
  if (impl.stopped) return;
  impl.stopped = true;
  boost::system::error_code ignored;
  if (!impl.started) {
    // Bound and listening since Create: a stopped server must refuse connections at once.
    impl.acceptor->close(ignored);
    return;
  }
  impl.stopping = true;
  asio::post(*impl.loops[0], [&impl] {
    boost::system::error_code ignored;
    impl.acceptor->close(ignored);
    impl.acceptPause->cancel();
  });
  for (const std::shared_ptr<detail::Session>& session : impl.registry.All())
    asio::post(session->Executor(), [session] { session->Shutdown(); });
  impl.registry.WaitEmpty(Clock::now() + impl.options.shutdownGrace);
  for (auto& loop : impl.loops) loop->stop();
  for (std::thread& thread : impl.threads) thread.join();
  impl.threads.clear();
  // The close posted above may not have run before the loops stopped; a port still listening
  // would take connections that nobody answers.
  impl.acceptor->close(ignored);
}

size_t HttpServer::OpenConnections() const {
  return m_impl->registry.Count();
}

}  // namespace tarnel::server::http
