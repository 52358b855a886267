#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

namespace tarnel {

class Engine;
namespace detail {
struct WebRequestState;
}

// Limits that turn a hung, slow or hostile peer into an error text. They apply to requests
// sent after they are changed.
struct WebRequestSettings {
  long connectTimeoutMs = 10'000;  // "Connection timed out after ... milliseconds"
  long totalTimeoutMs = 30'000;    // "Operation timed out after ... milliseconds ..."
  size_t maxResponseBytes = size_t{32} * 1024 * 1024;  // "response larger than N bytes"
  size_t maxHeaderBytes = size_t{256} * 1024;          // "response headers larger than N bytes"
  long maxRedirects = 8;
};

// The engine's web transfers: one libcurl multi handle per engine (engine.Service<WebRequests>()).
// Transfers advance only in Advance, which the engine runs once per frame in its BeginFrame hook
// on the main thread: no callback ever runs on another thread or outside a frame step, and a
// routine awaiting a request resumes in the routine phase of the frame its transfer ended.
// When the service goes (with its engine), transfers still in flight end with the error
// "Request aborted". Main thread only.
class WebRequests {
 public:
  explicit WebRequests(Engine& engine);
  ~WebRequests();
  WebRequests(const WebRequests&) = delete;
  WebRequests& operator=(const WebRequests&) = delete;

  WebRequestSettings& settings() { return m_settings; }
  const WebRequestSettings& settings() const { return m_settings; }

  // Moves every transfer on and finishes those that ended. The frame hook calls it.
  void Advance();
  // Blocks for at most `maxMilliseconds` until a transfer has something to do; returns at once
  // when none is in flight. For hosts and tests that would otherwise spin between frames.
  void WaitForActivity(int maxMilliseconds);
  size_t activeCount() const { return m_active.size(); }

 private:
  friend class WebRequest;
  struct MultiDeleter {
    void operator()(void* multi) const;
  };

  // Hands a created request to curl. On a setup failure the request ends at once with an error.
  void Start(const std::shared_ptr<detail::WebRequestState>& state);
  // Reads a local file of the program's own at once, in place of a transfer.
  void ReadLocal(detail::WebRequestState& state);
  // Ends an in-flight transfer with `error`, releasing its curl handles.
  void Cancel(detail::WebRequestState& state, std::string error);
  void Finish(detail::WebRequestState& state, int curlCode);
  void Release(detail::WebRequestState& state);

  WebRequestSettings m_settings;
  std::unique_ptr<void, MultiDeleter> m_multi;
  std::vector<std::shared_ptr<detail::WebRequestState>> m_active;
};

}  // namespace tarnel
