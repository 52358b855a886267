#pragma once

#include <curl/curl.h>

#include <cstddef>
#include <memory>
#include <string>
#include <utility>
#include <vector>

// Internal to WebRequest and the WebRequests service; not part of the engine's interface.

namespace tarnel {

class WebRequests;

namespace detail {

struct CurlEasyDeleter {
  void operator()(CURL* handle) const { curl_easy_cleanup(handle); }
};
struct CurlListDeleter {
  void operator()(curl_slist* list) const { curl_slist_free_all(list); }
};

// What one request is and what it got. Shared by the request object and the routine that
// awaits it, so a waiting routine never reads freed memory; the curl handles live only while
// the transfer is in flight.
struct WebRequestState {
  enum class Phase { Created, InFlight, Done };
  enum class Overflow { None, Body, Headers };

  std::string url;
  std::vector<std::pair<std::string, std::string>> headers;
  // A file of the program's own, read by the engine instead of curl.
  bool localFile = false;
  // When not 0, the body is cut after this many bytes and the transfer ends there.
  size_t keepBytes = 0;

  Phase phase = Phase::Created;
  std::string error;
  long responseCode = 0;
  std::string body;
  bool truncated = false;  // the answer had more than keepBytes bytes

  // In flight only.
  WebRequests* service = nullptr;
  std::unique_ptr<CURL, CurlEasyDeleter> easy;
  std::unique_ptr<curl_slist, CurlListDeleter> headerList;
  std::string statusLine;  // of the last response, for the error text of an HTTP error
  size_t maxBodyBytes = 0;
  size_t maxHeaderBytes = 0;
  size_t headerBytes = 0;
  Overflow overflow = Overflow::None;
  char errorBuffer[CURL_ERROR_SIZE] = {};
};

}  // namespace detail
}  // namespace tarnel
