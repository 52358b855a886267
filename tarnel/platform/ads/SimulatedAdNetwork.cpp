/*
 * Plays an ad network with timers: requests queue their callbacks through Later, and RunDue,
 * hooked to BeginFrame, runs those whose time has come, so no callback runs inside the call that
 * passed it. A full-screen ad or the consent dialog also captures the pointer, and OnPointer turns
 * presses into CloseFullScreen or Answer, which release it and queue the result. What is loaded
 * and which banners are wanted is kept per format in m_formats.
 */
#include <tarnel/platform/ads/SimulatedAdNetwork.h>

#include <algorithm>
#include <utility>

#include <tarnel/engine/core/Engine.h>
#include <tarnel/platform/ads/AdLog.h>

namespace tarnel {

std::shared_ptr<AdNetwork> AdNetwork::MakeDefault(Engine& engine) {
  return std::make_shared<SimulatedAdNetwork>(engine, LoadSimulatedAdSettings(engine.dataFolder()));
}

SimulatedAdNetwork::SimulatedAdNetwork(Engine& engine, SimulatedAdSettings settings)
    : m_engine(engine),
      m_settings(std::move(settings)),
      m_random(m_settings.seed),
      m_render(engine.Service<RenderService>()),
      m_ui(engine.Service<UiService>()) {
  if (m_settings.log) engine.Service<AdLog>().SetLive(true);
  m_pass = m_render.AddPass(
      kRenderPass, "ads", [this](Framebuffer& target) { Draw(target); }, {},
      [this] { return DrawnSignature(); });
  // The network lives as long as the engine (it is a service), and so does the hook.
  m_engine.AddFrameHook(FramePhase::BeginFrame, [this] { RunDue(); });
}

SimulatedAdNetwork::~SimulatedAdNetwork() {
  Release();
  // The pass's callbacks capture this, so the pass must not outlive the object.
  m_render.RemovePass(m_pass);
}

double SimulatedAdNetwork::Now() const {
  return m_engine.time().realTimeSinceStartUp;
}

void SimulatedAdNetwork::Later(double seconds, std::function<void()> run) {
  // The running number lets RunDue keep callbacks with equal times in the order they were queued.
  // A negative delay counts as zero.
  m_pending.push_back({Now() + std::max(0.0, seconds), ++m_order, std::move(run)});
}

void SimulatedAdNetwork::RunDue() {
  const double now = Now();
  // A negative autoCloseSeconds turns this off. With showSeconds 5 and autoCloseSeconds 2, an ad
  // opened at 100 s closes in the first frame at or after 107 s.
  if (m_showing && m_settings.autoCloseSeconds >= 0) {
    const float length = m_settings.Format(m_showing->format).showSeconds;
    if (now >= m_showing->openedAt + length + m_settings.autoCloseSeconds) CloseFullScreen(true);
  }
  // Only what was due when the frame began; what the callbacks add waits for a later frame.
  std::vector<Pending> due;
  // Due entries leave m_pending before any of them runs, because a callback may call Later and
  // grow the vector.
  std::erase_if(m_pending, [&](Pending& p) {
    if (p.due > now) return false;
    due.push_back(std::move(p));
    return true;
  });
  std::sort(due.begin(), due.end(), [](const Pending& a, const Pending& b) {
    return a.due != b.due ? a.due < b.due : a.order < b.order;
  });
  for (Pending& p : due) p.run();
}

bool SimulatedAdNetwork::Roll(float rate) {
  // Rates at or beyond the ends return without drawing a number, so 1 is certain and 0 impossible,
  // and neither advances the seeded sequence.
  if (rate >= 1) return true;
  if (rate <= 0) return false;
  return std::uniform_real_distribution<float>(0, 1)(m_random) < rate;
}

void SimulatedAdNetwork::Initialise(std::function<void(bool)> done) {
  Later(m_settings.initSeconds, [this, done = std::move(done)] {
    m_initialised = true;
    if (done) done(true);
  });
}

void SimulatedAdNetwork::Load(AdFormat format, std::function<void(bool)> done) {
  const SimulatedFormatSettings& s = m_settings.Format(format);
  // The outcome is settled at the request but stored in loaded only after the delay. Before
  // initialisation nothing is rolled and the answer is false.
  const bool filled = m_initialised && Roll(s.fillRate);
  Later(m_initialised ? s.loadSeconds : 0, [this, format, filled, done = std::move(done)] {
    m_formats[Index(format)].loaded = filled;
    if (done) done(filled);
  });
}

void SimulatedAdNetwork::ShowFullScreen(AdFormat format, FullScreenListeners listeners) {
  FormatState& state = m_formats[Index(format)];
  const bool busy = m_showing || m_consent;
  // The roll comes last, so a show refused for another reason leaves the random sequence where it
  // was.
  const bool opens =
      IsFullScreen(format) && !busy && state.loaded && !Roll(m_settings.Format(format).failureRate);
  if (IsFullScreen(format) && !busy) state.loaded = false;  // a failed show uses the ad up too
  if (!opens) {
    Later(0, [failed = std::move(listeners.failed)] {
      if (failed) failed();
    });
    return;
  }
  // opened is copied because the listeners as a whole are moved into m_showing below.
  Later(0, [opened = listeners.opened] {
    if (opened) opened();
  });
  m_showing = Showing{format, Now(), std::move(listeners)};
  // Forgets a press begun before the ad opened, so its release cannot act on the new close button.
  m_pressAt.reset();
  Capture();
}

void SimulatedAdNetwork::CloseFullScreen(bool rewarded) {
  if (!m_showing) return;
  // Taken out first, since the reset destroys the listeners. m_showing is empty by the time closed
  // runs, so the callback may show another ad.
  auto closed = std::move(m_showing->listeners.closed);
  m_showing.reset();
  Release();
  Later(0, [closed = std::move(closed), rewarded] {
    if (closed) closed(rewarded);
  });
}

std::optional<AdFormat> SimulatedAdNetwork::fullScreenShowing() const {
  if (!m_showing) return std::nullopt;
  return m_showing->format;
}

bool SimulatedAdNetwork::closeEnabled() const {
  return m_showing &&
         Now() >= m_showing->openedAt + m_settings.Format(m_showing->format).showSeconds;
}

void SimulatedAdNetwork::ShowBanner(AdFormat format, const AdPlacement& placement) {
  if (IsFullScreen(format)) return;
  FormatState& state = m_formats[Index(format)];
  // Kept apart from loaded: a banner asked for before its load is filled appears once it is.
  state.bannerWanted = true;
  state.placement = placement;
}

void SimulatedAdNetwork::HideBanner(AdFormat format) {
  m_formats[Index(format)].bannerWanted = false;
}

void SimulatedAdNetwork::DestroyBanner(AdFormat format) {
  if (IsFullScreen(format)) return;
  FormatState& state = m_formats[Index(format)];
  state.bannerWanted = false;
  // After this a new ShowBanner stays invisible until another load fills, whereas HideBanner keeps
  // the loaded ad.
  state.loaded = false;
}

bool SimulatedAdNetwork::bannerVisible(AdFormat format) const {
  const FormatState& state = m_formats[Index(format)];
  return !IsFullScreen(format) && state.loaded && state.bannerWanted;
}

bool SimulatedAdNetwork::ConsentFormAvailable() const {
  // The dialog and a full-screen ad exclude each other, as they share one pointer capture and one
  // m_pressAt.
  return m_initialised && m_settings.consentFormAvailable && !m_consent && !m_showing;
}

void SimulatedAdNetwork::ShowConsentForm(std::function<void(ConsentStatus)> done) {
  if (!ConsentFormAvailable() || m_settings.consentAnswer) {
    // A form that cannot load answers as a network failure; a set answer needs no player.
    const ConsentStatus answer =
        ConsentFormAvailable() ? *m_settings.consentAnswer : ConsentStatus::NETWORK_ERROR;
    Later(0, [done = std::move(done), answer] {
      if (done) done(answer);
    });
    return;
  }
  m_consent = std::move(done);
  m_pressAt.reset();
  Capture();
}

void SimulatedAdNetwork::Answer(ConsentStatus status) {
  auto done = std::move(m_consent);
  // A moved-from std::function may still hold something, so it is emptied explicitly; an empty
  // m_consent is what takes the dialog off the screen.
  m_consent = nullptr;
  Release();
  Later(0, [done = std::move(done), status] {
    if (done) done(status);
  });
}

void SimulatedAdNetwork::Capture() {
  // Zero means nothing is captured; otherwise the capture already held is kept.
  if (m_capture != 0) return;
  m_capture = m_ui.CapturePointer(
      [this](UiService::PointerPhase phase, Vector2 at) { OnPointer(phase, at); });
}

void SimulatedAdNetwork::Release() {
  m_ui.ReleasePointer(std::exchange(m_capture, 0));
}

void SimulatedAdNetwork::OnPointer(UiService::PointerPhase phase, Vector2 at) {
  if (phase == UiService::PointerPhase::Down) {
    m_pressAt = at;
    return;
  }
  if (phase != UiService::PointerPhase::Up || !m_pressAt) return;
  // Read and cleared together, so one Down serves one Up.
  const Vector2 from = *std::exchange(m_pressAt, std::nullopt);
  // A control acts when the press both starts and ends on it.
  const auto on = [&](const Rect& r) { return r.Contains(from) && r.Contains(at); };
  const SimulatedAdLayout l = layout();
  if (m_consent) {
    if (on(l.allowButton))
      Answer(ConsentStatus::ALLOW);
    else if (on(l.denyButton))
      Answer(ConsentStatus::NOT_ALLOW);
    // With the dialog open, a press beside its buttons does nothing.
    return;
  }
  if (!m_showing || !on(l.closeButton)) return;
  const bool rewarding = m_showing->format == AdFormat::RewardVideo ||
                         m_showing->format == AdFormat::RewardedInterstitial;
  // Before the end, only the two rewarding formats react to a press; the others wait for their
  // countdown.
  if (closeEnabled())
    CloseFullScreen(rewarding);
  else if (rewarding)
    CloseFullScreen(false);  // skipped: no reward
}

SimulatedAdLayout SimulatedAdNetwork::layout() const {
  // Worked out afresh on each call, so a change of screen size leaves no stale rectangles.
  return SimulatedAdLayout::For(m_engine.screenWidth(), m_engine.screenHeight());
}

}  // namespace tarnel
