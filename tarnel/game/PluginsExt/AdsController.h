#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include <tarnel/engine/core/Component.h>
#include <tarnel/engine/core/Event.h>
#include <tarnel/engine/core/Object.h>
#include <tarnel/engine/core/Routine.h>
#include <tarnel/platform/ads/AdPlacement.h>
#include <tarnel/platform/ads/ConsentStatus.h>

namespace tarnel::game {

// The ad controller: the one scene-surviving component through which the game asks for
// advertising. It starts the ads mediation package, raises onInitAd for the start-up scene,
// requests the online configuration and answers requests for banners, interstitials, rewarded
// interstitials and reward videos.
//
// Single instance: the first controller created becomes AdInstance and is kept across scene
// loads (its root object is made persistent); a later one destroys its own object at creation
// and does nothing else. At start the live one waits 1 s, initialises the package (onInitAd is
// raised once, when the package reports back, and then emptied: later subscribers are never
// called), waits 3 s more and requests the configuration.
//
// Gate: CanShowAd(val) is false below 2 and until the configuration request is over, else
// true when a roll from 0 to 99 of the engine's AdRandom is at most val. Requests are queued
// with a real-time deadline; the frame step shows the first due one of rewarded
// interstitial, interstitial and video, in that order, and clears all three queue flags (a
// request still waiting is dropped too). A new request of a kind replaces the queued one and
// its listener.
//
// Class-wide operations that need the live controller do nothing and report false without
// one (s_ShowInterstitial still calls its listener); those that go to the package do nothing
// until it exists. Every request, gate result and queue is a line of the ad log.
//
// The configuration is requested once per process (RequireOnlineConfig). A successful answer
// is applied and stored; when the server cannot be reached or answers something that is not
// a configuration record, the values stored by the last successful run apply. Either way
// s_bRequireFinsihed is set when the request is over. The routine runs on this component: it
// stops (and its request is cancelled) if the controller's object goes away first, leaving
// s_bRequireFinsihed false.
class AdsController : public Component {
 public:
  using InterstitialListener = std::function<void()>;
  using RewardListener = std::function<void(bool)>;
  using ConsentListener = std::function<void(ConsentStatus)>;

  // The live controller; null until one is created and after it is gone.
  static inline Ref<AdsController> AdInstance;
  // Raised once, when the mediation package reports initialisation.
  static inline Event<> onInitAd;
  // Set by the privacy form's result: hide (and with sDestroyBanner, destroy) the banners in
  // the next frame step.
  static inline bool bRefreshBanner = false;
  static inline bool sDestroyBanner = false;

  // Percentages: 100 or more means always, below 2 never (see the display rules).
  static inline int32_t s_showAdBar = 101;
  static inline int32_t s_showInterstitial = 101;
  static inline int32_t s_showVideo = 10;
  // Banners are shown as medium rectangles.
  static inline bool s_showNativeAd = false;
  // The configuration request is over, in whatever way.
  static inline bool s_bRequireFinsihed = false;
  // The configuration request has been started.
  static inline bool requireConfig = false;

  // Starts the configuration request on this controller, once per process. A later call
  // changes nothing, so the outcome of the first request stays in force.
  void RequireOnlineConfig();
  // The same as RequireOnlineConfig.
  void CustomizeInit();

  // The configuration request: the server base address + "/ad/show.php?game=" + title + "_g"
  // + "&ver=" + version.
  static std::u16string OnlineConfigUrl();

  // Applies the body of a successful configuration answer. A record with "code" 0 and "data"
  // is applied and stored; any other record changes nothing. Returns false, changing nothing,
  // when the text is not a JSON object (logged with the mapping error).
  static bool ApplyOnlineConfig(std::string_view body);
  // The stored percentages, each with the current value as its default.
  static void ApplyStoredConfig();

  // Requests. `delay` is in seconds of real time from now.
  static void s_ShowInterstitial(float delay, InterstitialListener InterstitialClosed = {});
  static void s_ShowRewardedInterstitial(float delay, RewardListener CompleteMethod = {});
  static bool s_ShowRewardVideo(RewardListener onReward);
  static bool s_IsVideoReady();
  static bool s_IsInterstitialAvailable();
  static bool IsRewardedInterstitialAvailable();
  static void s_ShowInterstitialOrVideo(float delay);
  // Cancels a queued interstitial and rewarded interstitial with their listeners; a queued
  // video stays.
  static void s_DissmissInterstitial();

  // Banners: as medium rectangles when s_showNativeAd. Showing passes the gate; hiding does not.
  static void AdsBannerShow(bool bShow, AdPosition pos);
  static void BannerShow(bool bShow, AdPosition pos, BannerKind bannerType);
  static void NativeShow(bool bShow, AdPosition pos);

  static bool CanShowAd(int32_t val);
  static bool CanShowBanner();
  static bool CanShowInterstitial();
  static bool CanShowVideo();

  // Privacy: opens the package's form when a live controller and the package exist (else
  // nothing happens and consentPopupClosed is never called). A NOT_ALLOW answer removes the
  // banners in the next frame step.
  static void ShowPrivacyOptionsForm(ConsentListener consentPopupClosed);
  static bool privacyButton_interactable();

  // Instance forms. The underscore forms queue without a gate.
  void _ShowInterstitial(float delay, InterstitialListener InterstitialClosed);
  void _ShowRewardedInterstitial(float delay, RewardListener CompleteMethod);
  bool IsInterstitialAvailable() const;
  bool _IsVideoReady() const;
  // Shows at once (no queue); "The video is not ready!" in the info bubble when none is loaded.
  bool _ShowRewardVideo(RewardListener onReward);
  // A gated reward video when one is loaded, else an ungated interstitial whose close calls
  // onVideoClosed(true).
  void ShowInterstitialOrVideo(RewardListener onVideoClosed, float delay);

  // Live instance: true; a duplicate: false.
  bool bRight = false;
  bool bShowInterstitial = false;
  float fShowInterstitialTime = 0;
  bool bShowRewardedInterstitial = false;
  float fShowRewardedInterstitialTime = 0;
  bool bShowVideo = false;
  float fShowVideoTime = 0;
  RewardListener onVideoClosed;

 protected:
  void OnCreate() override;
  void OnStart() override;
  void OnFrame() override;
  void OnRemove() override;

 private:
  Routine GetOnlineConfig();
  Routine StartUp();
  static void OnAdsInitialised();
  // The first due queued show.
  void ShowQueued();
  void RefreshBanners();
  static AdsController* Live();

  InterstitialListener m_InterstitialClosed;
  RewardListener m_RewardedInterstitialClosed;
};

}  // namespace tarnel::game
