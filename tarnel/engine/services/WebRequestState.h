#pragma once

#ifndef __EMSCRIPTEN__
#include <curl/curl.h>
#endif

#include <cstddef>
#include <memory>
#include <string>
#include <utility>
#include <vector>

// Internal to WebRequest and the WebRequests service; not part of the engine's interface.
// The service has two transports, chosen at build time: libcurl (WebRequests.cpp) and, in the
// browser, Emscripten's fetch (web/engine/WebRequestsFetch.cpp).

struct emscripten_fetch_t;

namespace tarnel {

class WebRequests;

namespace detail {

#ifndef __EMSCRIPTEN__
struct CurlEasyDeleter {
  void operator()(CURL* handle) const { curl_easy_cleanup(handle); }
};
struct CurlListDeleter {
  void operator()(curl_slist* list) const { curl_slist_free_all(list); }
};
#endif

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
  size_t maxBodyBytes = 0;
  size_t maxHeaderBytes = 0;
  size_t headerBytes = 0;
  Overflow overflow = Overflow::None;
#ifdef __EMSCRIPTEN__
  emscripten_fetch_t* fetch = nullptr;
  // Set by the browser's callbacks, which run between frames; the service acts on it in its
  // next Advance, so a result still reaches the game only inside a frame step.
  bool fetchEnded = false;
  bool answered = false;  // headers arrived: the connection was made
  double startedMs = 0;
  std::vector<const char*> headerPointers;  // name, value, ..., nullptr: into `headers`
#else
  std::unique_ptr<CURL, CurlEasyDeleter> easy;
  std::unique_ptr<curl_slist, CurlListDeleter> headerList;
  std::string statusLine;  // of the last response, for the error text of an HTTP error
  char errorBuffer[CURL_ERROR_SIZE] = {};
#endif
};

}  // namespace detail
}  // namespace tarnel
