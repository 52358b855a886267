#pragma once

#include <map>
#include <optional>
#include <string>

namespace tarnel::server {

// Query parameters after URL decoding, as the HTTP layer hands them over ('+' already a blank).
using QueryParams = std::multimap<std::string, std::string>;

namespace http {

// One request as the server's routes see it, after the framing has been checked.
struct HttpRequest {
  std::string method;  // as sent: "GET", "HEAD", ...
  std::string target;  // the raw request target: "/score/x.php?a=b"
  std::string path;    // the target's path, percent-decoded: "/score/x.php"
  QueryParams query;   // the target's query, decoded
  int version = 11;    // 10 for HTTP/1.0, 11 for HTTP/1.1
  bool keepAlive = true;
  // The client's IP address as text ("127.0.0.1", "::1"): the peer of the connection.
  std::string remoteAddress;
  // The Range header when exactly one was sent.
  std::optional<std::string> range;
  // An Accept-Encoding header named gzip (without "q=0").
  bool acceptsGzip = false;

  bool IsHead() const { return method == "HEAD"; }
};

}  // namespace http
}  // namespace tarnel::server
