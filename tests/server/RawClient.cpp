/*
 * Talks plain TCP to a local server and cuts what comes back into HTTP answers. A failed connect
 * leaves m_fd at -1, which the sending and reading methods check. Receive returns bytes kept in
 * m_pending before newly read ones, and ReceiveAnswers alternates it with SplitAnswers until
 * enough answers are whole. ClosedWithin reads the socket directly and drops the bytes, so call it
 * after reading the answers a test needs.
 */
#include "tests/server/RawClient.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

namespace tarnel::server::test {

RawClient::RawClient(int port) {
  int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return;
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(static_cast<uint16_t>(port));
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
    ::close(fd);
    return;
  }
  // Without this, the kernel may hold back small writes to merge them, and a request sent in
  // pieces would not leave as sent.
  int yes = 1;
  ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &yes, sizeof yes);
  m_fd = fd;
}

RawClient::~RawClient() {
  if (m_fd >= 0) ::close(m_fd);
}

bool RawClient::Send(std::string_view bytes) {
  if (m_fd < 0) return false;
  size_t sent = 0;
  while (sent < bytes.size()) {
    // MSG_NOSIGNAL makes a write to a closed connection fail with an error; SIGPIPE would by
    // default end the test program. One send may take only part of the bytes, hence the loop.
    ssize_t n = ::send(m_fd, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    sent += static_cast<size_t>(n);
  }
  return true;
}

std::string RawClient::Receive(std::chrono::milliseconds timeout, size_t bytes) {
  std::string out = std::move(m_pending);
  m_pending.clear();
  auto deadline = std::chrono::steady_clock::now() + timeout;
  char buffer[16 * 1024];
  while (m_fd >= 0 && out.size() < bytes) {
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) break;
    pollfd fd{m_fd, POLLIN, 0};
    if (::poll(&fd, 1, static_cast<int>(left.count())) <= 0) break;
    ssize_t n = ::recv(m_fd, buffer, sizeof buffer, 0);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    out.append(buffer, static_cast<size_t>(n));
  }
  if (out.size() > bytes) {
    // With a limit of 10 and 25 bytes read, 10 are returned and 15 wait for the next call.
    m_pending = out.substr(bytes);
    out.resize(bytes);
  }
  return out;
}

std::string RawClient::ReceiveAnswers(size_t count, std::chrono::milliseconds timeout) {
  auto deadline = std::chrono::steady_clock::now() + timeout;
  std::string text;
  while (SplitAnswers(text).size() < count) {
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) break;
    // Receive without a byte limit waits out its whole timeout on a connection that stays open, so
    // slices of 50 ms let the count be checked in between.
    std::string more = Receive(std::min(left, std::chrono::milliseconds(50)));
    text += more;
  }
  return text;
}

bool RawClient::ClosedWithin(std::chrono::milliseconds timeout) {
  if (m_fd < 0) return true;
  auto deadline = std::chrono::steady_clock::now() + timeout;
  char buffer[4096];
  while (true) {
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) return false;
    pollfd fd{m_fd, POLLIN, 0};
    if (::poll(&fd, 1, static_cast<int>(left.count())) <= 0) return false;
    ssize_t n = ::recv(m_fd, buffer, sizeof buffer, 0);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return true;  // end of stream or reset
  }
}

std::vector<RawAnswer> SplitAnswers(std::string_view text) {
  std::vector<RawAnswer> answers;
  while (!text.empty()) {
    size_t end = text.find("\r\n\r\n");
    if (end == std::string_view::npos) break;
    RawAnswer answer;
    answer.head = std::string(text.substr(0, end + 4));
    // The status starts after the 9 characters of "HTTP/1.1 ", as the length below starts after
    // the 16 of "Content-Length: ".
    if (answer.head.rfind("HTTP/1.1 ", 0) == 0) answer.status = std::atoi(answer.head.c_str() + 9);
    size_t length = 0;
    size_t at = answer.head.find("Content-Length: ");
    if (at != std::string::npos) length = std::strtoul(answer.head.c_str() + at + 16, nullptr, 10);
    // A body still on its way ends the split, so a partial answer is not counted.
    if (text.size() < end + 4 + length) break;
    answer.body = std::string(text.substr(end + 4, length));
    text.remove_prefix(end + 4 + length);
    answers.push_back(std::move(answer));
  }
  return answers;
}

}  // namespace tarnel::server::test
