/*
 * Each client thread loops over blocking GETs on its own persistent socket, times every exchange
 * and merges its results into one shared set of figures when it finishes. RunLoad opens the
 * connections before starting the clock, and LoadClient splits the byte stream into answers using
 * the header end and the body length. A failed exchange drops the connection and yields status 0,
 * and the next Get reconnects. The merged figures are guarded by a mutex and are complete only
 * once all threads have joined.
 */
#pragma once

// Keep-alive load on an HTTP server on 127.0.0.1: one plain blocking socket per client thread,
// writing a request and reading its answer, so that the client's own work stays small beside
// the server's. The answers must carry Content-Length (both servers measured here send it).

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <limits>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace tarnel::bench {

inline int ConnectLoopback(int port) {
  int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(static_cast<uint16_t>(port));
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  // This also catches a failed socket call, because connect on descriptor -1 fails.
  if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
    ::close(fd);
    return -1;
  }
  // Sends each small request at once instead of letting Nagle's algorithm hold it back, which
  // would distort the latencies.
  int yes = 1;
  ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &yes, sizeof yes);
  // A send or receive stalled for 10 seconds returns an error, so a silent server becomes a failed
  // request and cannot block the final join forever.
  timeval timeout{10, 0};
  ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof timeout);
  ::setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &timeout, sizeof timeout);
  return fd;
}

// One keep-alive connection, reconnecting when the server closes it.
class LoadClient {
 public:
  explicit LoadClient(int port) : m_port(port) {}
  ~LoadClient() { Disconnect(); }
  LoadClient(const LoadClient&) = delete;
  LoadClient& operator=(const LoadClient&) = delete;

  bool Connected() const { return m_fd >= 0; }
  bool Connect() {
    Disconnect();
    m_fd = ConnectLoopback(m_port);
    // Bytes left from the old connection would otherwise be parsed as the start of the next
    // answer.
    m_in.clear();
    return m_fd >= 0;
  }

  // GETs `target`; the status (0 when the exchange failed) and the body's size.
  int Get(std::string_view target, size_t& bodyBytes) {
    if (m_fd < 0 && !Connect()) return 0;
    std::string request = "GET " + std::string(target) + " HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n";
    if (!SendAll(request)) return Fail();
    size_t end;
    while ((end = m_in.find("\r\n\r\n")) == std::string::npos)
      if (!Fill()) return Fail();
    // Keeps the CRLF of the last header line. The view points into m_in, so it must not be used
    // after Fill, which may reallocate the buffer.
    std::string_view head(m_in.data(), end + 2);
    if (head.size() < 12) return Fail();
    // The status follows the nine characters of "HTTP/1.1 ", so "HTTP/1.1 200 OK" gives 200.
    int status = std::atoi(m_in.c_str() + 9);
    size_t length = 0;
    for (std::string_view name : {"Content-Length: ", "content-length: "}) {
      size_t at = head.find(name);
      if (at != std::string::npos)
        length = std::strtoul(m_in.c_str() + at + name.size(), nullptr, 10);
    }
    bool close = head.find("Connection: close") != std::string::npos;
    // With the blank line found at 80 and a length of 1000, the body starts at 84 and the answer
    // ends at 1084.
    size_t total = end + 4 + length;
    while (m_in.size() < total)
      if (!Fill()) return Fail();
    // Removes just this answer, so the next one starts at the front of the buffer.
    m_in.erase(0, total);
    bodyBytes = length;
    if (close) Disconnect();
    return status;
  }

 private:
  // Closes the socket because a half-read answer would put later exchanges out of step.
  int Fail() {
    Disconnect();
    return 0;
  }
  void Disconnect() {
    if (m_fd >= 0) ::close(m_fd);
    m_fd = -1;
  }
  bool SendAll(std::string_view bytes) {
    while (!bytes.empty()) {
      // MSG_NOSIGNAL turns a write to a closed connection into an error return instead of a
      // SIGPIPE that would end the process. A short send is continued by the loop.
      ssize_t n = ::send(m_fd, bytes.data(), bytes.size(), MSG_NOSIGNAL);
      if (n <= 0) return false;
      bytes.remove_prefix(static_cast<size_t>(n));
    }
    return true;
  }
  bool Fill() {
    char chunk[64 * 1024];
    ssize_t n = ::recv(m_fd, chunk, sizeof chunk, 0);
    // Zero means the server closed the connection, and a negative value is an error or the
    // timeout.
    if (n <= 0) return false;
    m_in.append(chunk, static_cast<size_t>(n));
    return true;
  }

  int m_port;
  int m_fd = -1;
  std::string m_in;
};

struct LoadFigures {
  size_t requests = 0;
  size_t failures = 0;
  double seconds = 0;
  // One entry per request, failed ones included, in no set order until Percentile sorts it in
  // place.
  std::vector<double> millis;

  double Rate() const { return seconds > 0 ? static_cast<double>(requests) / seconds : 0; }
  double Percentile(double p) {
    if (millis.empty()) return std::numeric_limits<double>::quiet_NaN();
    std::sort(millis.begin(), millis.end());
    // With 200 samples, p = 0.5 picks index 100; p = 1 would give 200 and is clamped to 199.
    return millis[std::min(millis.size() - 1, static_cast<size_t>(p * millis.size()))];
  }
};

// `clients` threads, each on its own connection, GET `target` for `seconds`; every answer
// must be 200 with `bodyBytes` of body.
inline LoadFigures RunLoad(int port, int clients, double seconds, const std::string& target,
                           size_t bodyBytes) {
  using Clock = std::chrono::steady_clock;
  std::mutex mutex;
  LoadFigures figures;
  std::vector<std::unique_ptr<LoadClient>> connections;
  for (int i = 0; i < clients; ++i) {
    connections.push_back(std::make_unique<LoadClient>(port));
    // The result is ignored because Get tries again on an unconnected client.
    connections.back()->Connect();
  }
  Clock::time_point start = Clock::now();
  Clock::time_point deadline =
      start + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds));
  std::vector<std::thread> pool;
  for (int t = 0; t < clients; ++t) {
    pool.emplace_back([&, t] {
      LoadClient& client = *connections[static_cast<size_t>(t)];
      std::vector<double> mine;
      size_t failed = 0;
      // The deadline is tested only between requests, so the last one may overrun it.
      while (Clock::now() < deadline) {
        Clock::time_point before = Clock::now();
        size_t got = 0;
        if (client.Get(target, got) != 200 || got != bodyBytes) ++failed;
        mine.push_back(std::chrono::duration<double, std::milli>(Clock::now() - before).count());
      }
      // Samples are gathered locally and merged once, so threads do not contend for the lock while
      // measuring.
      std::lock_guard lock(mutex);
      figures.requests += mine.size();
      figures.failures += failed;
      figures.millis.insert(figures.millis.end(), mine.begin(), mine.end());
    });
  }
  for (std::thread& thread : pool) thread.join();
  // Taken after the joins, so the rate also covers the time of requests that overran the deadline.
  figures.seconds = std::chrono::duration<double>(Clock::now() - start).count();
  return figures;
}

}  // namespace tarnel::bench
