/*
 * Puts the show rules in front of the network adapter: requests are checked and logged here, then
 * handed to m_adapter, which the BeginFrame hook steps once a frame. Both interstitial kinds pass
 * through InterstitialBlock and share its gap, while reward videos go straight to the adapter. The
 * privacy form bypasses the adapter and goes to the network, and its last usable answer is kept in
 * m_consent.
 */
#include <tarnel/platform/ads/AdsMediation.h>

#include <utility>

#include <tarnel/engine/core/Engine.h>
#include <tarnel/platform/ads/AdLog.h>

namespace tarnel {

// Members are built in declaration order and m_adapter is given m_network and m_log, so it must
// stay declared after them.
AdsMediation::AdsMediation(Engine& engine)
    : m_engine(engine),
      m_log(engine.Service<AdLog>()),
      m_network(engine.Service<AdNetwork>()),
      m_adapter(m_network, m_log) {
  // After the network's own hook (the network was made first), so loads answered this frame
  // are seen by this frame's checks.
  m_engine.AddFrameHook(FramePhase::BeginFrame, [this] { m_adapter.Frame(); });
}

AdsMediation* AdsMediation::Find(Engine& engine) {
  return engine.FindService<AdsMediation>();
}

void AdsMediation::Initialise(std::function<void(bool)> done) {
  // The flag is not cleared once set, so a later call is dropped together with its done callback.
  if (m_initialising) return;
  m_initialising = true;
  m_adapter.Initialise(std::move(done));
}

void AdsMediation::ShowBanner(AdPosition position, BannerKind kind, Vector2 customPosition,
                              Vector2 customSize) {
  // Both sides must be positive, so a custom size of 400 x 0 still gives the kind's size.
  const Vector2 size = customSize.x > 0 && customSize.y > 0 ? customSize : BannerSize(kind);
  m_log.Write("banner requested");
  m_adapter.ShowBanner(AdFormat::Banner, {position, customPosition, size});
}

void AdsMediation::HideBanner() {
  m_adapter.HideBanner(AdFormat::Banner);
}

void AdsMediation::DestroyBanner() {
  m_adapter.DestroyBanner(AdFormat::Banner);
}

void AdsMediation::ShowMediumRectangle(AdPosition position, Vector2 customPosition) {
  m_log.Write("mediumRectangle requested");
  m_adapter.ShowBanner(AdFormat::MediumRectangle, {position, customPosition, kMediumRectangleSize});
}

void AdsMediation::HideMediumRectangle() {
  m_adapter.HideBanner(AdFormat::MediumRectangle);
}

void AdsMediation::DestroyMediumRectangle() {
  m_adapter.DestroyBanner(AdFormat::MediumRectangle);
}

// The first test that fails names the reason, so a call inside the gap reports the gap even when
// no ad is loaded either.
const char* AdsMediation::InterstitialBlock(AdFormat format) const {
  if (!initialised()) return "not initialised";
  // The clock sums frame steps, so 80 s of frames may add up to a hair less than 80 s.
  constexpr double kClockSlack = 1e-6;
  // After a close at 100 s, a show is refused at 179.9 s and passes this test at 180 s.
  const double since =
      m_engine.time().realTimeSinceStartUp - m_adapter.LastInterstitialClosedTime();
  if (since < kInterstitialGap - kClockSlack) return "too soon after the last interstitial";
  if (!m_adapter.IsAvailable(format)) return "none loaded";
  if (m_adapter.fullScreenShowing()) return "another ad is showing";
  return nullptr;
}

bool AdsMediation::IsInterstitialAvailable() const {
  return m_adapter.IsAvailable(AdFormat::Interstitial);
}

void AdsMediation::ShowInterstitial(std::function<void()> closed) {
  if (const char* block = InterstitialBlock(AdFormat::Interstitial)) {
    m_log.Write("interstitial skipped: {}", block);
    // Runs inside this call, so the caller's state must be ready for it beforehand.
    if (closed) closed();
    return;
  }
  m_log.Write("interstitial show");
  m_adapter.Show(AdFormat::Interstitial, [closed = std::move(closed)](bool, bool) {
    if (closed) closed();
  });
}

bool AdsMediation::IsRewardedInterstitialAvailable() const {
  return m_adapter.IsAvailable(AdFormat::RewardedInterstitial);
}

void AdsMediation::ShowRewardedInterstitial(std::function<void(bool)> closed) {
  if (const char* block = InterstitialBlock(AdFormat::RewardedInterstitial)) {
    m_log.Write("rewardedInterstitial skipped: {}", block);
    return;
  }
  m_log.Write("rewardedInterstitial show");
  m_adapter.Show(AdFormat::RewardedInterstitial, [closed = std::move(closed)](bool, bool rewarded) {
    if (closed) closed(rewarded);
  });
}

bool AdsMediation::IsRewardVideoAvailable() const {
  return m_adapter.IsAvailable(AdFormat::RewardVideo);
}

bool AdsMediation::ShowRewardVideo(std::function<void(bool)> closed) {
  // InterstitialBlock is not asked here: the adapter's answer alone decides, and serves as both
  // the log text and the return value.
  const bool shows =
      m_adapter.Show(AdFormat::RewardVideo, [closed = std::move(closed)](bool, bool rewarded) {
        if (closed) closed(rewarded);
      });
  m_log.Write("rewardVideo {}", shows ? "show" : "skipped: none loaded");
  return shows;
}

bool AdsMediation::IsPrivacyOptionsFormAvailable() const {
  return m_network.ConsentFormAvailable();
}

void AdsMediation::ShowPrivacyOptionsForm(std::function<void(ConsentStatus)> done) {
  m_log.Write("privacy form show");
  m_network.ShowConsentForm([this, done = std::move(done)](ConsentStatus status) {
    // A form that could not be shown leaves the earlier answer standing: ALLOW followed by
    // NETWORK_ERROR stays ALLOW, though done still receives NETWORK_ERROR.
    if (status != ConsentStatus::NETWORK_ERROR) m_consent = status;
    m_log.Write("privacy form closed: {}", ConsentStatusName(status));
    if (done) done(status);
  });
}

}  // namespace tarnel
