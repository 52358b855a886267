/*
 * Carries ads from load to screen by combining the network's callbacks with one reload record and
 * a few flags per format. A successful Initialise starts the first loads, Frame starts later ones,
 * and both go through StartLoading and end in OnLoaded. Full-screen ads are then shown on request
 * by Show, while a wanted banner is revealed by OnLoaded itself. The callbacks passed to the
 * network capture this object, so it must outlive those still pending.
 */
#include <tarnel/platform/ads/AdNetworkAdapter.h>

#include <algorithm>
#include <utility>

#include <tarnel/platform/ads/AdLog.h>

namespace tarnel {

namespace {
// Formats due in the same frame start in this order; one missing from the list would get no load
// from Frame.
constexpr AdFormat kFrameOrder[] = {AdFormat::RewardVideo,          AdFormat::Interstitial,
                                    AdFormat::RewardedInterstitial, AdFormat::AppOpen,
                                    AdFormat::MediumRectangle,      AdFormat::Banner};
}

AdNetworkAdapter::AdNetworkAdapter(AdNetwork& network, AdLog& log)
    : m_network(network), m_log(log) {}

void AdNetworkAdapter::Initialise(std::function<void(bool)> done) {
  m_log.Write("network initialise");
  m_network.Initialise([this, done = std::move(done)](bool ok) {
    // On failure this stays false, which keeps Frame from loading and IsAvailable and Show from
    // succeeding.
    m_initialised = ok;
    m_log.Write("network initialised: {}", ok ? "ok" : "failed");
    if (ok)
      for (AdFormat f :
           {AdFormat::Interstitial, AdFormat::RewardVideo, AdFormat::RewardedInterstitial,
            AdFormat::AppOpen, AdFormat::MediumRectangle})
        StartLoading(f);
    if (done) done(ok);
  });
}

void AdNetworkAdapter::Frame() {
  if (!m_initialised) return;
  // A format still waiting for its answer is passed over, so this loop does not start a second
  // load on top of it.
  for (AdFormat f : kFrameOrder)
    if (!m_loading[Index(f)] && RecordOf(f).ShouldStartLoad()) StartLoading(f);
}

bool AdNetworkAdapter::IsAvailable(AdFormat format) const {
  // m_spent overrules the record after a failed show or a destroyed banner, until StartLoading
  // clears it.
  return m_initialised && Record(format).IsAvailable() && !m_spent[Index(format)];
}

double AdNetworkAdapter::LastInterstitialClosedTime() const {
  return std::max(Record(AdFormat::Interstitial).LastClosedTime(),
                  Record(AdFormat::RewardedInterstitial).LastClosedTime());
}

void AdNetworkAdapter::StartLoading(AdFormat format) {
  const size_t i = Index(format);
  RecordOf(format).StartLoad();
  m_loading[i] = true;
  m_spent[i] = false;
  m_log.Write("{} load start (attempt {})", AdFormatName(format), Record(format).FailedCount());
  m_network.Load(format, [this, format](bool filled) { OnLoaded(format, filled); });
}

void AdNetworkAdapter::OnLoaded(AdFormat format, bool filled) {
  const size_t i = Index(format);
  m_loading[i] = false;
  RecordOf(format).EndLoad(filled);
  if (filled)
    m_log.Write("{} load end: filled", AdFormatName(format));
  else if (Record(format).IsTooManyError())
    m_log.Write("{} load end: no fill; loading stops after {} attempts", AdFormatName(format),
                Record(format).FailedCount());
  else
    m_log.Write("{} load end: no fill; next attempt in {} s", AdFormatName(format),
                LoadInterval::kRetryAfterFailedLoad);
  // Only ShowBanner sets m_wanted, and it turns full-screen formats away, so this reveals banners
  // and medium rectangles alone.
  if (filled && m_wanted[i]) Reveal(format);
}

bool AdNetworkAdapter::Show(AdFormat format, std::function<void(bool, bool)> done) {
  if (!IsFullScreen(format) || !IsAvailable(format) || m_fullScreenBusy) return false;
  m_fullScreenBusy = true;
  // The closed and failed listeners both need the one callback, so they share it; it may be empty,
  // hence the test before each call.
  auto finish = std::make_shared<std::function<void(bool, bool)>>(std::move(done));
  FullScreenListeners listeners;
  listeners.opened = [this, format] {
    RecordOf(format).StartShow();
    m_log.Write("{} opened", AdFormatName(format));
  };
  listeners.closed = [this, format, finish](bool rewarded) {
    // Released before the callback runs, so that the callback may show another full-screen ad.
    m_fullScreenBusy = false;
    RecordOf(format).EndShow(true);
    m_log.Write("{} closed{}", AdFormatName(format), rewarded ? ", rewarded" : "");
    if (*finish) (*finish)(true, rewarded);
  };
  listeners.failed = [this, format, finish] {
    m_fullScreenBusy = false;
    m_spent[Index(format)] = true;
    RecordOf(format).EndShow(false);
    m_log.Write("{} failed to show", AdFormatName(format));
    if (*finish) (*finish)(false, false);
  };
  m_network.ShowFullScreen(format, std::move(listeners));
  return true;
}

void AdNetworkAdapter::ShowBanner(AdFormat format, const AdPlacement& placement) {
  if (IsFullScreen(format)) return;
  const size_t i = Index(format);
  m_wanted[i] = true;
  // Stored before the branches because Reveal reads it, perhaps much later when a load ends.
  m_placements[i] = placement;
  if (m_visible[i]) {
    m_network.ShowBanner(format, placement);  // moved
  } else if (IsAvailable(format)) {
    Reveal(format);
  } else if (m_initialised && !m_loading[i] && !Record(format).NeedDownload() &&
             !Record(format).IsTooManyError()) {
    StartLoading(format);
  }
}

void AdNetworkAdapter::HideBanner(AdFormat format) {
  if (IsFullScreen(format)) return;
  // Cleared even when nothing is visible, so that a load still running does not bring the ad up
  // when it ends.
  m_wanted[Index(format)] = false;
  Conceal(format);
}

void AdNetworkAdapter::DestroyBanner(AdFormat format) {
  if (IsFullScreen(format)) return;
  const size_t i = Index(format);
  m_wanted[i] = false;
  // Concealing comes first, so a visible medium rectangle's record gets its EndShow before the ad
  // is destroyed.
  Conceal(format);
  m_spent[i] = true;
  m_network.DestroyBanner(format);
  m_log.Write("{} destroyed", AdFormatName(format));
}

void AdNetworkAdapter::Reveal(AdFormat format) {
  const size_t i = Index(format);
  m_visible[i] = true;
  m_network.ShowBanner(format, m_placements[i]);
  // A plain banner's record is told of no shows; the same condition in Conceal keeps StartShow and
  // EndShow paired.
  if (format == AdFormat::MediumRectangle) RecordOf(format).StartShow();
  m_log.Write("{} shown", AdFormatName(format));
}

void AdNetworkAdapter::Conceal(AdFormat format) {
  const size_t i = Index(format);
  // With nothing on screen there is no show to end, so hiding twice reaches the network once.
  if (!m_visible[i]) return;
  m_visible[i] = false;
  m_network.HideBanner(format);
  if (format == AdFormat::MediumRectangle) RecordOf(format).EndShow(true);
  m_log.Write("{} hidden", AdFormatName(format));
}

}  // namespace tarnel
