// The WebRequests service in the browser: Emscripten's fetch (an XMLHttpRequest) instead of
// libcurl, under the same limits and with the same error texts where the browser tells enough.
#include <tarnel/engine/services/WebRequests.h>

#include <emscripten/emscripten.h>
#include <emscripten/fetch.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <string_view>

#include <tarnel/base/Log.h>
#include <tarnel/engine/core/Engine.h>
#include <tarnel/engine/services/WebRequestState.h>

namespace tarnel {

using detail::WebRequestState;

namespace {

WebRequestState* StateOf(emscripten_fetch_t* fetch) {
  return static_cast<WebRequestState*>(fetch->userData);
}

// The browser calls these between frames: they only note what happened.
void OnEnded(emscripten_fetch_t* fetch) {
  if (WebRequestState* state = StateOf(fetch)) state->fetchEnded = true;
}

void OnReadyState(emscripten_fetch_t* fetch) {
  if (WebRequestState* state = StateOf(fetch); state && fetch->readyState >= 2)
    state->answered = true;
}

void OnProgress(emscripten_fetch_t* fetch) {
  WebRequestState* state = StateOf(fetch);
  if (!state) return;
  state->answered = true;
  // An announced length over the cap, or a body that has grown past it.
  const uint64_t known = std::max(fetch->totalBytes, fetch->dataOffset + fetch->numBytes);
  if (known > state->maxBodyBytes) {
    state->overflow = WebRequestState::Overflow::Body;
    state->fetchEnded = true;
  }
}

bool Fetchable(std::string_view url) {
  return url.starts_with("http://") || url.starts_with("https://");
}

}  // namespace

void WebRequests::MultiDeleter::operator()(void*) const {}

WebRequests::WebRequests(Engine& engine) {
  engine.AddFrameHook(FramePhase::BeginFrame, [this] { Advance(); });
}

WebRequests::~WebRequests() {
  while (!m_active.empty()) Cancel(*m_active.back(), "Request aborted");
}

void WebRequests::Start(const std::shared_ptr<WebRequestState>& state) {
  state->phase = WebRequestState::Phase::InFlight;
  state->service = this;
  state->maxBodyBytes = m_settings.maxResponseBytes;
  state->maxHeaderBytes = m_settings.maxHeaderBytes;
  m_active.push_back(state);
  // A page reads no local files: its assets are packed into it.
  if (!Fetchable(state->url)) {
    Cancel(*state, "Unsupported protocol: " + state->url + " (the browser fetches http and https)");
    return;
  }
  for (const auto& [name, value] : state->headers) {
    state->headerPointers.push_back(name.c_str());
    state->headerPointers.push_back(value.c_str());
  }
  state->headerPointers.push_back(nullptr);

  emscripten_fetch_attr_t attr;
  emscripten_fetch_attr_init(&attr);
  std::strcpy(attr.requestMethod, "GET");
  attr.attributes = EMSCRIPTEN_FETCH_LOAD_TO_MEMORY;
  attr.userData = state.get();
  attr.onsuccess = &OnEnded;
  attr.onerror = &OnEnded;
  attr.onprogress = &OnProgress;
  attr.onreadystatechange = &OnReadyState;
  attr.timeoutMSecs = static_cast<unsigned long>(m_settings.totalTimeoutMs);
  attr.requestHeaders = state->headerPointers.data();
  state->startedMs = emscripten_get_now();
  state->fetch = emscripten_fetch(&attr, state->url.c_str());
  if (!state->fetch) Cancel(*state, "request could not be started");
}

void WebRequests::Advance() {
  if (m_active.empty()) return;
  const double now = emscripten_get_now();
  // Finish walks a copy: finishing removes the request from the list.
  const std::vector<std::shared_ptr<WebRequestState>> active = m_active;
  for (const auto& state : active) {
    if (state->phase != WebRequestState::Phase::InFlight) continue;
    const double elapsed = now - state->startedMs;
    if (state->fetchEnded) {
      Finish(*state, 0);
    } else if (!state->answered && elapsed >= static_cast<double>(m_settings.connectTimeoutMs)) {
      Cancel(*state, "Connection timed out after " + std::to_string(static_cast<long>(elapsed)) +
                         " milliseconds");
    } else if (elapsed >= static_cast<double>(m_settings.totalTimeoutMs)) {
      Cancel(*state, "Operation timed out after " + std::to_string(static_cast<long>(elapsed)) +
                         " milliseconds");
    }
  }
}

// The browser moves transfers on only while it has the page back, between frames: there is
// nothing to wait for inside one.
void WebRequests::WaitForActivity(int) {}

void WebRequests::Finish(WebRequestState& state, int) {
  emscripten_fetch_t* fetch = state.fetch;
  state.responseCode = fetch->status;
  std::string error;
  if (state.overflow == WebRequestState::Overflow::Body || fetch->numBytes > state.maxBodyBytes) {
    error = "response larger than " + std::to_string(state.maxBodyBytes) + " bytes";
  } else if (fetch->status == 0) {
    // The browser hides the reason of a failed transfer from the page (refused, reset, blocked).
    error = fetch->readyState >= 2 ? "Transfer failed: the connection was closed"
                                   : "Couldn't connect to server";
  } else {
    state.body.assign(fetch->data ? fetch->data : "", static_cast<size_t>(fetch->numBytes));
    if (fetch->status >= 400) {
      // As the status line reads; the body of an error answer stays readable.
      error = "HTTP/1.1 " + std::to_string(fetch->status);
      if (fetch->statusText[0]) error += std::string(" ") + fetch->statusText;
    }
  }
  if (!error.empty() && state.responseCode < 400) std::string().swap(state.body);
  state.error = std::move(error);
  Release(state);
}

void WebRequests::Cancel(WebRequestState& state, std::string error) {
  state.error = std::move(error);
  std::string().swap(state.body);
  Release(state);
}

void WebRequests::Release(WebRequestState& state) {
  if (state.fetch) {
    state.fetch->userData = nullptr;  // a late callback finds no request
    emscripten_fetch_close(state.fetch);
    state.fetch = nullptr;
  }
  state.headerPointers.clear();
  state.phase = WebRequestState::Phase::Done;
  state.service = nullptr;
  auto it = std::find_if(m_active.begin(), m_active.end(),
                         [&](const auto& active) { return active.get() == &state; });
  if (it != m_active.end()) {
    auto keep = std::move(*it);
    m_active.erase(it);
  }
}

}  // namespace tarnel
