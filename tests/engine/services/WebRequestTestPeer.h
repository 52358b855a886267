#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>

namespace tarnel::test {

// A misbehaving HTTP peer on 127.0.0.1 (a free port), on a thread of its own. It serves one
// connection the way its behaviour says. Every wait in it is bounded, so a test never hangs
// on it: it gives up on its own after `lifetime`.
class HostilePeer {
 public:
  enum class Behaviour {
    Silent,          // reads the request, never answers; notices when the client hangs up
    Reset,           // reads the request, then resets the connection
    BodyUntilClose,  // answers 200 with no length and sends `bytes` bytes, then closes
    HugeLength,      // announces a Content-Length of `bytes` and sends a little of it
    EndlessHeaders,  // answers 200 and then sends header lines for ever
    HeaderOfSize,    // answers 200 with an empty body and a header of `bytes` bytes in all
  };

  explicit HostilePeer(Behaviour behaviour, size_t bytes = 0,
                       std::chrono::seconds lifetime = std::chrono::seconds(20))
      : m_behaviour(behaviour),
        m_bytes(bytes),
        m_deadline(std::chrono::steady_clock::now() + lifetime) {
    m_listener = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    if (m_listener < 0 || ::bind(m_listener, reinterpret_cast<sockaddr*>(&address), length) != 0 ||
        ::listen(m_listener, 4) != 0 ||
        ::getsockname(m_listener, reinterpret_cast<sockaddr*>(&address), &length) != 0)
      return;
    m_port = ntohs(address.sin_port);
    m_thread = std::thread([this] { Run(); });
  }

  ~HostilePeer() {
    m_stop = true;
    if (m_thread.joinable()) m_thread.join();
    if (m_listener >= 0) ::close(m_listener);
  }

  HostilePeer(const HostilePeer&) = delete;
  HostilePeer& operator=(const HostilePeer&) = delete;

  int port() const { return m_port; }
  std::string url() const { return "http://127.0.0.1:" + std::to_string(m_port) + "/"; }
  bool requestSeen() const { return m_requestSeen; }
  bool clientHungUp() const { return m_clientHungUp; }

 private:
  bool Alive() const { return !m_stop && std::chrono::steady_clock::now() < m_deadline; }

  // Waits for `events` on `fd` in short slices so that the peer stays stoppable.
  bool WaitFor(int fd, short events) {
    while (Alive()) {
      pollfd p{fd, events, 0};
      const int ready = ::poll(&p, 1, 20);
      if (ready > 0) return true;
      if (ready < 0) return false;
    }
    return false;
  }

  bool SendAll(int fd, const std::string& data) {
    size_t sent = 0;
    while (sent < data.size()) {
      if (!WaitFor(fd, POLLOUT)) return false;
      const ssize_t n = ::send(fd, data.data() + sent, data.size() - sent, MSG_NOSIGNAL);
      if (n <= 0) return false;
      sent += static_cast<size_t>(n);
    }
    return true;
  }

  void Run() {
    if (!WaitFor(m_listener, POLLIN)) return;
    const int connection = ::accept(m_listener, nullptr, nullptr);
    if (connection < 0) return;
    std::string request;
    char buffer[4096];
    while (request.find("\r\n\r\n") == std::string::npos && WaitFor(connection, POLLIN)) {
      const ssize_t n = ::recv(connection, buffer, sizeof buffer, 0);
      if (n <= 0) break;
      request.append(buffer, static_cast<size_t>(n));
    }
    m_requestSeen = request.find("\r\n\r\n") != std::string::npos;
    Serve(connection);
    ::close(connection);
  }

  void Serve(int connection) {
    switch (m_behaviour) {
      case Behaviour::Silent:
        while (WaitFor(connection, POLLIN)) {
          char byte;
          if (::recv(connection, &byte, 1, 0) <= 0) {
            m_clientHungUp = true;
            return;
          }
        }
        return;
      case Behaviour::Reset: {
        linger abort{1, 0};  // close() then sends RST instead of FIN
        ::setsockopt(connection, SOL_SOCKET, SO_LINGER, &abort, sizeof abort);
        return;
      }
      case Behaviour::BodyUntilClose: {
        if (!SendAll(connection, "HTTP/1.1 200 OK\r\nConnection: close\r\n\r\n")) return;
        const std::string chunk(16 * 1024, 'x');
        for (size_t left = m_bytes; left > 0;) {
          const size_t n = std::min(left, chunk.size());
          if (!SendAll(connection, chunk.substr(0, n))) return;
          left -= n;
        }
        return;
      }
      case Behaviour::HugeLength:
        SendAll(connection, "HTTP/1.1 200 OK\r\nContent-Length: " + std::to_string(m_bytes) +
                                "\r\n\r\n" + std::string(1024, 'x'));
        WaitFor(connection, POLLIN);  // until the client hangs up
        return;
      case Behaviour::HeaderOfSize: {
        // The status line, the length and the blank line, and a padding line for the rest.
        const std::string fixed = "HTTP/1.1 200 OK\r\nContent-Length: 0\r\n";
        const size_t padding = m_bytes - fixed.size() - std::string_view("X: \r\n\r\n").size();
        SendAll(connection, fixed + "X: " + std::string(padding, 'p') + "\r\n\r\n");
        WaitFor(connection, POLLIN);  // until the client hangs up
        return;
      }
      case Behaviour::EndlessHeaders:
        if (!SendAll(connection, "HTTP/1.1 200 OK\r\n")) return;
        while (SendAll(connection, "X-Filler: " + std::string(100, 'y') + "\r\n")) {
        }
        return;
    }
  }

  Behaviour m_behaviour;
  size_t m_bytes;
  std::chrono::steady_clock::time_point m_deadline;
  int m_listener = -1;
  int m_port = 0;
  std::atomic<bool> m_stop{false};
  std::atomic<bool> m_requestSeen{false};
  std::atomic<bool> m_clientHungUp{false};
  std::thread m_thread;
};

// A port on 127.0.0.1 where nothing listens: bound, so no one else takes it, but not listening,
// so a connection attempt is refused.
class RefusingPort {
 public:
  RefusingPort() {
    m_socket = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    if (m_socket >= 0 && ::bind(m_socket, reinterpret_cast<sockaddr*>(&address), length) == 0 &&
        ::getsockname(m_socket, reinterpret_cast<sockaddr*>(&address), &length) == 0)
      m_port = ntohs(address.sin_port);
  }
  ~RefusingPort() {
    if (m_socket >= 0) ::close(m_socket);
  }
  RefusingPort(const RefusingPort&) = delete;
  RefusingPort& operator=(const RefusingPort&) = delete;

  std::string url() const { return "http://127.0.0.1:" + std::to_string(m_port) + "/"; }

 private:
  int m_socket = -1;
  int m_port = 0;
};

}  // namespace tarnel::test
