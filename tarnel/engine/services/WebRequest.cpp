/*
 * Gives game code a handle on one request. The address, headers and read limit gather in a shared
 * state, Send passes that state to the WebRequests service, and the accessors read the outcome
 * back from it. The state's phase steers this: settings are accepted and a transfer is started
 * only while it is Created, and only an InFlight one is cancelled. A null state marks an empty
 * handle, for which setters do nothing and accessors return blanks.
 */
#include <tarnel/engine/services/WebRequest.h>

#include <algorithm>
#include <cctype>

#include <tarnel/base/Log.h>
#include <tarnel/base/Utf.h>
#include <tarnel/engine/core/Engine.h>
#include <tarnel/engine/services/Url.h>
#include <tarnel/engine/services/WebRequestState.h>
#include <tarnel/engine/services/WebRequests.h>

namespace tarnel {

using detail::WebRequestState;

namespace {

// Lets accessors that return a reference answer for an empty request without a dangling one.
const std::string kNoText;

// RFC 9110 token characters.
bool IsToken(std::string_view name) {
  constexpr std::string_view kPunctuation = "!#$%&'*+-.^_`|~";
  return !name.empty() && std::all_of(name.begin(), name.end(), [&](char c) {
    // isalnum is undefined for negative values, which a plain char above 127 may have.
    const auto byte = static_cast<unsigned char>(c);
    return std::isalnum(byte) || kPunctuation.find(c) != std::string_view::npos;
  });
}

bool SameName(std::string_view a, std::string_view b) {
  // Passing both ends compares lengths too, so "Accept" does not match "Accept-Language".
  return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
    return std::tolower(static_cast<unsigned char>(x)) ==
           std::tolower(static_cast<unsigned char>(y));
  });
}

}  // namespace

WebRequest::WebRequest() = default;

WebRequest::WebRequest(std::string url) : m_state(std::make_shared<WebRequestState>()) {
  m_state->url = std::move(url);
}

WebRequest::~WebRequest() {
  // The service holds its own reference to an active state, so dropping m_state alone would not
  // stop the transfer.
  Cancel();
}

WebRequest::WebRequest(WebRequest&& other) noexcept = default;

WebRequest& WebRequest::operator=(WebRequest&& other) noexcept {
  if (this != &other) {
    // Must run while m_state still points to the old transfer; a routine awaiting that one then
    // sees Done and resumes.
    Cancel();
    m_state = std::move(other.m_state);
  }
  return *this;
}

WebRequest WebRequest::Get(std::string_view url) {
  return WebRequest(std::string(url));
}

WebRequest WebRequest::Get(std::u16string_view url) {
  return WebRequest(ToUtf8(url));
}

WebRequest WebRequest::GetLocalFile(std::string_view fileUrl) {
  WebRequest request{std::string(fileUrl)};
  request.m_state->localFile = true;
  return request;
}

WebRequest WebRequest::GetLocalFile(std::u16string_view fileUrl) {
  return GetLocalFile(ToUtf8(fileUrl));
}

void WebRequest::ReadAtMost(size_t bytes) {
  if (!m_state) return;
  if (m_state->phase != WebRequestState::Phase::Created) {
    Log::Warning("WebRequest", "ReadAtMost ignored: the request was already sent");
    return;
  }
  // In keepBytes 0 means no cut, so a limit of 0 is raised to 1.
  m_state->keepBytes = std::max<size_t>(bytes, 1);
}

std::string WebRequest::EscapeURL(std::string_view utf8) {
  return tarnel::EscapeURL(utf8);
}

std::u16string WebRequest::EscapeURL(std::u16string_view text) {
  return tarnel::EscapeURL(text);
}

void WebRequest::SetRequestHeader(std::string_view name, std::string_view value) {
  if (!m_state) return;
  if (m_state->phase != WebRequestState::Phase::Created) {
    Log::Warning("WebRequest", "header '{}' ignored: the request was already sent", name);
    return;
  }
  if (!IsToken(name)) {
    Log::Warning("WebRequest", "header name '{}' refused: not an HTTP token", name);
    return;
  }
  // The explicit length 3 keeps the NUL in the set; without it the literal would end there.
  if (value.find_first_of(std::string_view("\r\n\0", 3)) != std::string_view::npos) {
    Log::Warning("WebRequest", "header '{}' refused: its value holds a line break or NUL", name);
    return;
  }
  auto& headers = m_state->headers;
  // A match keeps its position and first spelling: setting "accept" after "Accept" changes only
  // the value.
  auto it = std::find_if(headers.begin(), headers.end(),
                         [&](const auto& header) { return SameName(header.first, name); });
  if (it != headers.end())
    it->second = std::string(value);
  else
    headers.emplace_back(std::string(name), std::string(value));
}

detail::WaitAwaiter WebRequest::Send() {
  if (!m_state) {
    Log::Error("WebRequest", "Send() on an empty request");
    return NextFrame();
  }
  if (m_state->phase == WebRequestState::Phase::Created) {
    if (Engine::HasCurrent()) {
      // Start may end the request before it returns, as for a local file or a refused scheme; the
      // condition awaited below then already holds.
      Engine::Current().Service<WebRequests>().Start(m_state);
    } else {
      m_state->error = "no engine is running";
      m_state->phase = WebRequestState::Phase::Done;
    }
  }
  // The wait shares the state, so it stays readable even if this object goes first.
  return WaitUntil([state = m_state] { return state->phase == WebRequestState::Phase::Done; });
}

bool WebRequest::isDone() const {
  return m_state && m_state->phase == WebRequestState::Phase::Done;
}

const std::string& WebRequest::url() const {
  return m_state ? m_state->url : kNoText;
}

const std::string& WebRequest::error() const {
  return m_state ? m_state->error : kNoText;
}

long WebRequest::responseCode() const {
  return m_state ? m_state->responseCode : 0;
}

bool WebRequest::truncated() const {
  return m_state && m_state->truncated;
}

const std::string& WebRequest::text() const {
  return m_state ? m_state->body : kNoText;
}

std::span<const uint8_t> WebRequest::data() const {
  const std::string& body = text();
  // The span borrows the stored body, so it must not be used after Dispose or once the state is
  // gone.
  return {reinterpret_cast<const uint8_t*>(body.data()), body.size()};
}

void WebRequest::Dispose() {
  if (!m_state) return;
  Cancel();
  // Cancel empties the body only for a transfer in flight. The swap also covers a finished one and
  // gives its memory back, which clear() need not do.
  std::string().swap(m_state->body);
}

void WebRequest::Cancel() {
  // Release nulls the service pointer, also when the service is destroyed, so a request that
  // outlives the engine does not call into a dead service.
  if (m_state && m_state->phase == WebRequestState::Phase::InFlight && m_state->service)
    m_state->service->Cancel(*m_state, "Request aborted");
}

}  // namespace tarnel
