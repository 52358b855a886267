#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include <tarnel/engine/core/Routine.h>

namespace tarnel {

namespace detail {
struct WebRequestState;
}

// One HTTP(S) GET or file:/// read through the engine's WebRequests service.
//
//   auto request = WebRequest::Get(url);
//   request.SetRequestHeader("Accept", "application/json");
//   co_await request.Send();
//   if (!request.error().empty()) { Log::Warning("Scores", "{}", request.error()); co_return; }
//   auto text = ToUtf16(request.text());
//
// Contract:
// - Send() hands the request to the current engine's service and returns an awaitable: the
//   awaiting routine resumes in the routine phase of the first frame in which isDone() holds.
//   The transfer advances only while the engine steps its frames.
// - Every failure ends in isDone() with a non-empty error(): transport failures (refused,
//   timed out, reset, bad URL, missing file: curl's text), an HTTP status of 400 or more (the
//   status line, e.g. "HTTP/1.1 404 Not Found"; the body stays readable) and the limits of
//   WebRequestSettings. After a transport failure the body is empty.
// - The object owns its transfer: destroying it, Dispose() or moving another request into it
//   cancels a transfer in flight (the connection is closed), so no result ever reaches a dead
//   object. The curl handles are freed as soon as the transfer ends; only the result is kept
//   until the request is disposed or destroyed.
// - Only http, https and file URLs are fetched; redirects are followed to http and https only.
// - responseCode() is the last HTTP status, 0 for file URLs and when nothing was answered.
// Main thread only. Move-only; a default-made or moved-from request is empty: never done, and
// Send() on it only logs and resumes the awaiting routine in the next frame.
class WebRequest {
 public:
  WebRequest();
  ~WebRequest();
  WebRequest(WebRequest&& other) noexcept;
  WebRequest& operator=(WebRequest&& other) noexcept;
  WebRequest(const WebRequest&) = delete;
  WebRequest& operator=(const WebRequest&) = delete;

  // A GET request for `url` (UTF-8 or a text of the system); nothing is sent yet.
  static WebRequest Get(std::string_view url);
  static WebRequest Get(std::u16string_view url);

  // The engine's URL escaping (engine/services/Url.h).
  static std::string EscapeURL(std::string_view utf8);
  static std::u16string EscapeURL(std::u16string_view text);

  // Adds a header, replacing one of the same name (compared without case). Refused with a log
  // line after Send(), for a name that is not an HTTP token, or for a value with a line break
  // or NUL (a header must not smuggle in another one).
  void SetRequestHeader(std::string_view name, std::string_view value);

  // Starts the transfer (once; a second call only returns a new awaitable). Without a running
  // engine the request ends at once with an error.
  detail::WaitAwaiter Send();

  bool isDone() const;
  const std::string& url() const;
  // Empty while running and on success.
  const std::string& error() const;
  long responseCode() const;
  // The body as received: UTF-8 bytes for text answers; the caller converts. A picture is
  // decoded by its user (Texture2D::FromPng(request.data())).
  const std::string& text() const;
  std::span<const uint8_t> data() const;

  // Cancels a transfer in flight (error "Request aborted") and frees the body.
  void Dispose();

 private:
  explicit WebRequest(std::string url);
  void Cancel();

  std::shared_ptr<detail::WebRequestState> m_state;
};

}  // namespace tarnel
