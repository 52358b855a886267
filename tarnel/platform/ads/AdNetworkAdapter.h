#pragma once

#include <array>
#include <functional>

#include <tarnel/platform/ads/AdFormat.h>
#include <tarnel/platform/ads/AdNetwork.h>
#include <tarnel/platform/ads/AdPlacement.h>
#include <tarnel/platform/ads/LoadInterval.h>

namespace tarnel {

class AdLog;

// Drives an ad network with one reload record (LoadInterval) per format.
//
// Loading: once the network has initialised, the first loads of the four full-screen formats
// and of the medium rectangle start at once; a banner's first load starts when a banner is
// requested. Then, every Frame, the records of the reward video, interstitial, rewarded
// interstitial and app-open ad, then of the medium rectangle and the banner, are asked in
// that order whether a load is due, and each that is starts loading.
//
// Showing: a full-screen ad's record sees StartShow when the ad opens and EndShow when it
// closes (true) or fails to show (false); the medium rectangle's when it appears and when it
// is hidden or destroyed. A format whose ad failed to show, or whose banner was destroyed,
// is not available again before its next load. One full-screen ad shows at a time.
class AdNetworkAdapter {
 public:
  AdNetworkAdapter(AdNetwork& network, AdLog& log);

  // `done(ok)` when the network has answered; loading starts then when ok.
  void Initialise(std::function<void(bool ok)> done);
  bool initialised() const { return m_initialised; }

  // The per-frame load checks.
  void Frame();

  bool IsAvailable(AdFormat format) const;
  const LoadInterval& Record(AdFormat format) const { return m_records[Index(format)]; }
  // The later close time of the interstitial and the rewarded interstitial.
  double LastInterstitialClosedTime() const;
  bool fullScreenShowing() const { return m_fullScreenBusy; }

  // Shows the loaded ad of a full-screen format. Returns false, calling nothing, when the
  // adapter has not initialised, none is loaded or another full-screen ad is showing;
  // otherwise `done(shown, rewarded)` runs once when it closes or fails to show.
  bool Show(AdFormat format, std::function<void(bool shown, bool rewarded)> done);

  // Banners and medium rectangles. A requested ad appears as soon as one is loaded.
  void ShowBanner(AdFormat format, const AdPlacement& placement);
  void HideBanner(AdFormat format);
  void DestroyBanner(AdFormat format);

 private:
  LoadInterval& RecordOf(AdFormat format) { return m_records[Index(format)]; }
  void StartLoading(AdFormat format);
  void OnLoaded(AdFormat format, bool filled);
  void Reveal(AdFormat format);
  void Conceal(AdFormat format);

  AdNetwork& m_network;
  AdLog& m_log;
  bool m_initialised = false;
  bool m_fullScreenBusy = false;
  std::array<LoadInterval, kAdFormatCount> m_records{};
  std::array<bool, kAdFormatCount> m_loading{};
  std::array<bool, kAdFormatCount> m_spent{};    // the loaded ad is gone (failed show, destroyed)
  std::array<bool, kAdFormatCount> m_wanted{};   // banners: requested on screen
  std::array<bool, kAdFormatCount> m_visible{};  // banners: on screen
  std::array<AdPlacement, kAdFormatCount> m_placements{};
};

}  // namespace tarnel
