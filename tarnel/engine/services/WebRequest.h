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

// One HTTP(S) GET, or a read of one of the program's own files, through the engine's
// WebRequests service.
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
// - Get fetches http and https addresses only, and follows redirects to those only: an address
//   may come from downloaded data, so "file://" (or any other scheme) fails with an error and
//   nothing local is opened. GetLocalFile reads a file whose address the program made itself.
// - responseCode() is the last HTTP status, 0 for local files and when nothing was answered.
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

  // A read of the local file "file://" + absolute path (as written, no escapes), for files the
  // program names itself (its caches), never for an address out of downloaded data. Only a
  // regular file is read: a symbolic link, folder, pipe or device fails without being opened,
  // so the read never waits; a missing file fails with "Couldn't open file: ...". The file is
  // read when the request is sent, up to the response cap of WebRequestSettings.
  static WebRequest GetLocalFile(std::string_view fileUrl);
  static WebRequest GetLocalFile(std::u16string_view fileUrl);

  // The engine's URL escaping (engine/services/Url.h).
  static std::string EscapeURL(std::string_view utf8);
  static std::u16string EscapeURL(std::u16string_view text);

  // Adds a header, replacing one of the same name (compared without case). Refused with a log
  // line after Send(), for a name that is not an HTTP token, or for a value with a line break
  // or NUL (a header must not smuggle in another one).
  void SetRequestHeader(std::string_view name, std::string_view value);

  // Keeps only the first `bytes` bytes (at least 1) of the body, for a reader that needs no
  // more: the transfer ends as soon as they have come and the request succeeds with them,
  // truncated() telling that more was on its way. An answer of exactly `bytes` bytes is whole.
  // Only below the response cap of WebRequestSettings: from the cap up, the cap rules as for
  // any request (a longer answer is an error). Before Send() only.
  void ReadAtMost(size_t bytes);

  // Starts the transfer (once; a second call only returns a new awaitable). Without a running
  // engine the request ends at once with an error.
  detail::WaitAwaiter Send();

  bool isDone() const;
  const std::string& url() const;
  // Empty while running and on success.
  const std::string& error() const;
  long responseCode() const;
  // The body was cut by ReadAtMost.
  bool truncated() const;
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
