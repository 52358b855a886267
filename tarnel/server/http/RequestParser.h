#pragma once

#include <cstddef>
#include <memory>
#include <string_view>

#include <tarnel/server/http/HttpMessage.h>

namespace tarnel::server::http {

// Bounds of one request. A request past any of them is refused with its status and the
// connection closed, so that no client makes the server hold more than these few kilobytes.
struct RequestLimits {
  size_t maxTargetBytes = 8 * 1024;   // 414
  size_t maxHeaderBytes = 16 * 1024;  // request line and header lines together: 431
  size_t maxHeaderCount = 100;        // 431
  size_t maxBodyBytes = 64 * 1024;    // 413
};

// Reads one HTTP/1.x request from bytes as they arrive. Strict: a malformed request line or
// header line, a folded header line, a version other than 1.0 or 1.1, HTTP/1.1 without exactly
// one Host, a target not starting with "/", or a body on GET or HEAD is refused (400, 505).
// So is every framing but one plain Content-Length or a Transfer-Encoding whose last coding is
// chunked (once, on HTTP/1.1): both together, several or malformed lengths, other codings.
// Bodies of other methods are read within the limit and dropped.
// Bytes after the end of the request are left unused, so pipelined requests stay in order.
class RequestParser {
 public:
  enum class State { NeedMore, Complete, Refused };

  explicit RequestParser(const RequestLimits& limits);
  ~RequestParser();
  RequestParser(const RequestParser&) = delete;
  RequestParser& operator=(const RequestParser&) = delete;

  // Reads from `bytes` and returns how many belong to this request. While NeedMore, call it
  // again with the unused rest and whatever arrived since. Once Complete or Refused, nothing is
  // read until Reset().
  size_t Feed(std::string_view bytes);

  State GetState() const;
  // The status to answer a refused request with: 400, 413, 414, 431, 505.
  int RefusalStatus() const;
  // Whether any byte of the current request has been seen.
  bool Started() const;
  // Whether the request line and header lines are complete (the body may still be coming).
  bool HeaderComplete() const;

  // The request once Complete; may be taken once.
  HttpRequest Take();
  // Ready for the next request on the same connection.
  void Reset();

 private:
  struct Impl;
  RequestLimits m_limits;
  std::unique_ptr<Impl> m_impl;
};

}  // namespace tarnel::server::http
