#pragma once

#include <cstddef>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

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
  // The Range header when exactly one was sent.
  std::optional<std::string> range;

  bool IsHead() const { return method == "HEAD"; }
};

// One answer. A HEAD request gets the same header lines (Content-Length included) and no body.
struct HttpResponse {
  int status = 200;
  std::string contentType;  // no Content-Type line when empty
  std::string body;
  std::vector<std::pair<std::string, std::string>> headers;  // any further lines
  bool close = false;  // close the connection once this answer is written

  static HttpResponse Status(int status);
};

// "OK", "Not Found", ...; "Unknown" for a code the server never sends.
const char* ReasonPhrase(int status);

}  // namespace http
}  // namespace tarnel::server
