#pragma once

#include <chrono>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// A plain TCP client on 127.0.0.1 for the tests of the HTTP layer: it sends exactly the bytes it
// is given, so malformed, slow and pipelined requests reach the server as written.
namespace tarnel::server::test {

class RawClient {
 public:
  explicit RawClient(int port);
  ~RawClient();
  RawClient(const RawClient&) = delete;
  RawClient& operator=(const RawClient&) = delete;

  bool Connected() const { return m_fd >= 0; }
  // False when the server has closed the connection.
  bool Send(std::string_view bytes);
  // Everything received until the server closes, `bytes` have arrived, or `timeout` passes.
  std::string Receive(std::chrono::milliseconds timeout, size_t bytes = SIZE_MAX);
  // Reads until `count` whole answers (header plus Content-Length body) have arrived.
  std::string ReceiveAnswers(size_t count, std::chrono::milliseconds timeout);
  // Whether the server closed the connection within `timeout` (reading and dropping bytes).
  bool ClosedWithin(std::chrono::milliseconds timeout);

 private:
  int m_fd = -1;
  std::string m_pending;
};

// The answers in `text` split at their ends: each "HTTP/1.1 ..." head with its body.
struct RawAnswer {
  int status = 0;
  std::string head;
  std::string body;
};
std::vector<RawAnswer> SplitAnswers(std::string_view text);

}  // namespace tarnel::server::test
