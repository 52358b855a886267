#include <tarnel/engine/services/WebRequests.h>

#include <curl/curl.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <optional>
#include <string_view>
#include <system_error>

#include <tarnel/base/Log.h>
#include <tarnel/base/PlainFile.h>
#include <tarnel/engine/core/Engine.h>
#include <tarnel/engine/services/WebRequestState.h>

namespace tarnel {

using detail::WebRequestState;

namespace {

CURLM* Multi(void* multi) {
  return static_cast<CURLM*>(multi);
}

// curl_global_init is not safe to race with other threads, so it runs once, before the first
// multi handle of the process is made (on the main thread).
bool CurlReady() {
  static const bool ready = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
  return ready;
}

size_t OnBody(char* bytes, size_t size, size_t count, void* user) {
  auto& state = *static_cast<WebRequestState*>(user);
  const size_t length = size * count;
  if (state.keepBytes > 0) {
    // A reader that wants only the beginning ends the transfer once it has come.
    const size_t room = state.keepBytes - std::min(state.keepBytes, state.body.size());
    state.body.append(bytes, std::min(length, room));
    if (length <= room) return length;
    state.truncated = true;
    return 0;
  }
  // A chunked or close-delimited body announces no length, so the cap is enforced here.
  if (length > state.maxBodyBytes - std::min(state.maxBodyBytes, state.body.size())) {
    state.overflow = WebRequestState::Overflow::Body;
    return 0;
  }
  state.body.append(bytes, length);
  return length;
}

size_t OnHeader(char* bytes, size_t size, size_t count, void* user) {
  auto& state = *static_cast<WebRequestState*>(user);
  const size_t length = size * count;
  state.headerBytes += length;
  if (state.headerBytes > state.maxHeaderBytes) {
    state.overflow = WebRequestState::Overflow::Headers;
    return 0;
  }
  std::string_view line(bytes, length);
  if (line.starts_with("HTTP/")) {
    while (!line.empty() && (line.back() == '\r' || line.back() == '\n')) line.remove_suffix(1);
    state.statusLine.assign(line);  // redirects and interim answers: the last one counts
  }
  return length;
}

// The scheme of `url` in lower case; empty when curl cannot parse it (curl then says why).
std::string SchemeOf(const std::string& url) {
  std::unique_ptr<CURLU, decltype(&curl_url_cleanup)> parsed(curl_url(), &curl_url_cleanup);
  if (!parsed || curl_url_set(parsed.get(), CURLUPART_URL, url.c_str(), 0) != CURLUE_OK) return {};
  char* text = nullptr;
  std::string scheme;
  if (curl_url_get(parsed.get(), CURLUPART_SCHEME, &text, 0) == CURLUE_OK && text) scheme = text;
  curl_free(text);
  return scheme;
}

// The path of a "file://" URL made by the program: everything after the scheme and the empty
// host, as written (the program does not escape its paths).
std::optional<std::filesystem::path> LocalPathOf(std::string_view url) {
  constexpr std::string_view kPrefix = "file://";
  if (url.size() < kPrefix.size() ||
      !std::equal(kPrefix.begin(), kPrefix.end(), url.begin(),
                  [](char a, char b) { return a == std::tolower(static_cast<unsigned char>(b)); }))
    return std::nullopt;
  url.remove_prefix(kPrefix.size());
  if (!url.starts_with('/')) return std::nullopt;
  return std::filesystem::path(std::string(url));
}

std::string TransferError(const WebRequestState& state, CURLcode code, CURL* easy) {
  std::string text =
      state.errorBuffer[0] ? std::string(state.errorBuffer) : std::string(curl_easy_strerror(code));
  // curl says "Couldn't connect to server" for every connect failure; the system's reason
  // (refused, unreachable, ...) is what a reader of the log needs.
  long osError = 0;
  if (curl_easy_getinfo(easy, CURLINFO_OS_ERRNO, &osError) == CURLE_OK && osError != 0) {
    const std::string reason =
        std::error_code(static_cast<int>(osError), std::generic_category()).message();
    if (text.find(reason) == std::string::npos) text += " (" + reason + ")";
  }
  return text;
}

}  // namespace

void WebRequests::MultiDeleter::operator()(void* multi) const {
  curl_multi_cleanup(static_cast<CURLM*>(multi));
}

WebRequests::WebRequests(Engine& engine) {
  if (CurlReady()) m_multi.reset(curl_multi_init());
  if (!m_multi) Log::Error("WebRequest", "libcurl could not be set up; every request will fail");
  engine.AddFrameHook(FramePhase::BeginFrame, [this] { Advance(); });
}

WebRequests::~WebRequests() {
  while (!m_active.empty()) Cancel(*m_active.back(), "Request aborted");
}

void WebRequests::Start(const std::shared_ptr<WebRequestState>& state) {
  state->phase = WebRequestState::Phase::InFlight;
  state->service = this;
  state->maxBodyBytes = m_settings.maxResponseBytes;
  // A beginning as long as the cap or longer is no beginning: the cap rules, as for any answer.
  if (state->keepBytes >= m_settings.maxResponseBytes) state->keepBytes = 0;
  state->maxHeaderBytes = m_settings.maxHeaderBytes;
  m_active.push_back(state);

  if (state->localFile) {
    ReadLocal(*state);
    return;
  }
  if (!m_multi) {
    Cancel(*state, "web requests are unavailable (libcurl could not be set up)");
    return;
  }
  // Addresses come from downloaded data too: nothing there may reach a local file or another
  // protocol. curl would refuse them as well; this says so in the game's words.
  if (const std::string scheme = SchemeOf(state->url);
      !scheme.empty() && scheme != "http" && scheme != "https") {
    Cancel(*state, "only http and https addresses are fetched, not " + state->url);
    return;
  }
  state->easy.reset(curl_easy_init());
  CURL* easy = state->easy.get();
  if (!easy) {
    Cancel(*state, "web requests are unavailable (out of memory)");
    return;
  }
  for (const auto& [name, value] : state->headers) {
    // "Name:" would make curl drop the header; "Name;" sends it with an empty value.
    const std::string line = value.empty() ? name + ";" : name + ": " + value;
    curl_slist* extended = curl_slist_append(state->headerList.get(), line.c_str());
    if (!extended) {
      Cancel(*state, "web requests are unavailable (out of memory)");
      return;
    }
    if (!state->headerList) state->headerList.reset(extended);  // later appends keep the head
  }

  bool ok = true;
  auto set = [&](CURLoption option, auto value) {
    ok = ok && curl_easy_setopt(easy, option, value) == CURLE_OK;
  };
  set(CURLOPT_URL, state->url.c_str());
  set(CURLOPT_PRIVATE, static_cast<void*>(state.get()));
  set(CURLOPT_ERRORBUFFER, state->errorBuffer);
  set(CURLOPT_NOSIGNAL, 1L);
  set(CURLOPT_HTTPGET, 1L);
  // Nothing but the web, on redirects too: no local file, no other protocol.
  set(CURLOPT_PROTOCOLS_STR, "http,https");
  set(CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
  set(CURLOPT_FOLLOWLOCATION, 1L);
  set(CURLOPT_MAXREDIRS, m_settings.maxRedirects);
  set(CURLOPT_CONNECTTIMEOUT_MS, m_settings.connectTimeoutMs);
  set(CURLOPT_TIMEOUT_MS, m_settings.totalTimeoutMs);
  // Refuses an announced oversized body before it arrives; OnBody catches the rest. A reader
  // of the beginning only takes what it keeps, whatever the length.
  if (state->keepBytes == 0)
    set(CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(m_settings.maxResponseBytes));
  set(CURLOPT_WRITEFUNCTION, &OnBody);
  set(CURLOPT_WRITEDATA, static_cast<void*>(state.get()));
  set(CURLOPT_HEADERFUNCTION, &OnHeader);
  set(CURLOPT_HEADERDATA, static_cast<void*>(state.get()));
  set(CURLOPT_USERAGENT, "Tarnel");
  if (state->headerList) set(CURLOPT_HTTPHEADER, state->headerList.get());
  if (!ok) {
    Cancel(*state, "request could not be set up: " + std::string(state->errorBuffer));
    return;
  }
  if (curl_multi_add_handle(Multi(m_multi.get()), easy) != CURLM_OK) {
    state->easy.reset();  // never added, so not removed either
    Cancel(*state, "request could not be started");
  }
}

void WebRequests::Advance() {
  if (m_active.empty() || !m_multi) return;
  int running = 0;
  const CURLMcode code = curl_multi_perform(Multi(m_multi.get()), &running);
  if (code != CURLM_OK)
    Log::Error("WebRequest", "transfers could not advance: {}", curl_multi_strerror(code));
  int queued = 0;
  while (CURLMsg* message = curl_multi_info_read(Multi(m_multi.get()), &queued)) {
    if (message->msg != CURLMSG_DONE) continue;
    void* user = nullptr;
    curl_easy_getinfo(message->easy_handle, CURLINFO_PRIVATE, &user);
    const CURLcode result = message->data.result;  // `message` dies with the handle's removal
    if (user) Finish(*static_cast<WebRequestState*>(user), result);
  }
}

void WebRequests::WaitForActivity(int maxMilliseconds) {
  if (m_active.empty() || !m_multi || maxMilliseconds <= 0) return;
  curl_multi_poll(Multi(m_multi.get()), nullptr, 0, maxMilliseconds, nullptr);
}

void WebRequests::Finish(WebRequestState& state, int curlCode) {
  const auto code = static_cast<CURLcode>(curlCode);
  CURL* easy = state.easy.get();
  curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &state.responseCode);
  std::string error;
  if (state.overflow == WebRequestState::Overflow::Body || code == CURLE_FILESIZE_EXCEEDED) {
    error = "response larger than " + std::to_string(state.maxBodyBytes) + " bytes";
  } else if (state.overflow == WebRequestState::Overflow::Headers) {
    error = "response headers larger than " + std::to_string(state.maxHeaderBytes) + " bytes";
  } else if (code != CURLE_OK && !(state.truncated && code == CURLE_WRITE_ERROR)) {
    error = TransferError(state, code, easy);
  } else if (state.responseCode >= 400) {
    // The body of an error answer stays readable; the status line is the error text.
    error =
        state.statusLine.empty() ? "HTTP " + std::to_string(state.responseCode) : state.statusLine;
  }
  // A broken transfer's partial body means nothing; do not keep up to the cap of it. A body
  // cut where its reader asked is what it wanted.
  if (code != CURLE_OK && !(state.truncated && code == CURLE_WRITE_ERROR))
    std::string().swap(state.body);
  state.error = std::move(error);
  Release(state);
}

void WebRequests::ReadLocal(WebRequestState& state) {
  const std::optional<std::filesystem::path> path = LocalPathOf(state.url);
  if (!path) {
    Cancel(state, "not a file:// address of an absolute path: " + state.url);
    return;
  }
  Result<std::string> bytes = ReadPlainFile(*path, m_settings.maxResponseBytes);
  if (!bytes) {
    Cancel(state, "Couldn't open file: " + bytes.error().message);
    return;
  }
  state.body = std::move(*bytes);
  Release(state);
}

void WebRequests::Cancel(WebRequestState& state, std::string error) {
  state.error = std::move(error);
  std::string().swap(state.body);
  Release(state);
}

void WebRequests::Release(WebRequestState& state) {
  if (state.easy && m_multi) curl_multi_remove_handle(Multi(m_multi.get()), state.easy.get());
  state.easy.reset();
  state.headerList.reset();
  std::string().swap(state.statusLine);
  state.phase = WebRequestState::Phase::Done;
  state.service = nullptr;
  // Last: this may drop the final reference to `state`.
  auto it = std::find_if(m_active.begin(), m_active.end(),
                         [&](const auto& active) { return active.get() == &state; });
  if (it != m_active.end()) {
    auto keep = std::move(*it);
    m_active.erase(it);
  }
}

}  // namespace tarnel
