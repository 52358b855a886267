#pragma once

#include <functional>

#include <tarnel/engine/core/Math.h>
#include <tarnel/platform/ads/AdNetworkAdapter.h>
#include <tarnel/platform/ads/AdPlacement.h>
#include <tarnel/platform/ads/ConsentStatus.h>

namespace tarnel {

class AdLog;
class Engine;

// The ads mediation package: what the game asks of advertising, over the engine's AdNetwork
// service through an AdNetworkAdapter. An engine service made on first use
// (`engine.Service<AdsMediation>()`); `Find` tells whether it has been made yet, since the
// game's calls do nothing until then.
//
// Listeners run on the main thread in a frame step (the engine's BeginFrame phase), never
// inside the call that passed them, except where a show rule below says "at once".
//
// Show rules, with "now" the real time since start-up:
// - Interstitial: not initialised, or less than kInterstitialGap seconds since the last
//   interstitial or rewarded interstitial closed, or none loaded: `closed` is called at once
//   and nothing shows. Otherwise `closed` runs when the ad closes (or fails to show).
// - Rewarded interstitial: the same rule, but a skip calls nothing; `closed(rewarded)`.
// - Reward video: no time rule; returns true and calls `closed(rewarded)` when one was
//   loaded, else returns false and calls nothing.
class AdsMediation {
 public:
  static constexpr float kInterstitialGap = 80;

  explicit AdsMediation(Engine& engine);
  AdsMediation(const AdsMediation&) = delete;
  AdsMediation& operator=(const AdsMediation&) = delete;

  // The package if it has been made in `engine`, else nullptr.
  static AdsMediation* Find(Engine& engine);

  // Starts the network; `done(ok)` when it has answered. A second call does nothing.
  void Initialise(std::function<void(bool ok)> done);
  bool initialised() const { return m_adapter.initialised(); }

  // Banners: `customPosition` is used with AdPosition::Custom; a `customSize` of zero keeps
  // the kind's size. Sizes and positions are canvas units.
  void ShowBanner(AdPosition position, BannerKind kind, Vector2 customPosition = {},
                  Vector2 customSize = {});
  void HideBanner();
  void DestroyBanner();
  void ShowMediumRectangle(AdPosition position, Vector2 customPosition = {});
  void HideMediumRectangle();
  void DestroyMediumRectangle();

  bool IsInterstitialAvailable() const;
  void ShowInterstitial(std::function<void()> closed);
  bool IsRewardedInterstitialAvailable() const;
  void ShowRewardedInterstitial(std::function<void(bool rewarded)> closed);
  bool IsRewardVideoAvailable() const;
  bool ShowRewardVideo(std::function<void(bool rewarded)> closed);

  // The privacy options form: whether it can be shown, and showing it; `done` gets the
  // player's answer (NETWORK_ERROR when the form could not be shown).
  bool IsPrivacyOptionsFormAvailable() const;
  void ShowPrivacyOptionsForm(std::function<void(ConsentStatus)> done);
  ConsentStatus consentStatus() const { return m_consent; }

  AdNetworkAdapter& adapter() { return m_adapter; }

 private:
  // Why an interstitial of either kind may not show now; nullptr when it may.
  const char* InterstitialBlock(AdFormat format) const;

  Engine& m_engine;
  AdLog& m_log;
  AdNetwork& m_network;
  AdNetworkAdapter m_adapter;
  bool m_initialising = false;
  ConsentStatus m_consent = ConsentStatus::Unknown;
};

}  // namespace tarnel
