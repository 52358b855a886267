// The percentage gate and the requests for full-screen ads.

#include <tarnel/engine/core/Engine.h>
#include <tarnel/engine/core/Time.h>
#include <tarnel/game/PluginsExt/AdsController.h>
#include <tarnel/game/PluginsExt/BubbleInfoUGUI.h>
#include <tarnel/platform/ads/AdLog.h>
#include <tarnel/platform/ads/AdRandom.h>
#include <tarnel/platform/ads/AdsMediation.h>

namespace tarnel::game {

namespace {

// The type is written tarnel::AdLog because this helper has the same name and hides it within the
// namespace.
tarnel::AdLog& AdLog() {
  return Engine::Current().Service<tarnel::AdLog>();
}

AdsMediation* Package() {
  return AdsMediation::Find(Engine::Current());
}

}  // namespace

// The two fixed refusals come before the roll, so they use up no random number. Each call rolls
// anew: asking twice about one request can give two different answers.
bool AdsController::CanShowAd(int32_t val) {
  if (val < 2) {
    AdLog().Write("gate {}: refused (never below 2)", val);
    return false;
  }
  if (!s_bRequireFinsihed) {
    AdLog().Write("gate {}: refused (configuration not finished)", val);
    return false;
  }
  const int32_t roll = Engine::Current().Service<AdRandom>().Range(0, 100);
  // The comparison includes val itself: 10 passes on rolls 0 to 10, which is 11 of 100, and from
  // 99 upward every roll passes.
  const bool pass = roll <= val;
  AdLog().Write("gate {}: {} (roll {})", val, pass ? "passed" : "refused", roll);
  return pass;
}

bool AdsController::CanShowBanner() {
  return CanShowAd(s_showAdBar);
}

bool AdsController::CanShowInterstitial() {
  return CanShowAd(s_showInterstitial);
}

bool AdsController::CanShowVideo() {
  return CanShowAd(s_showVideo);
}

// The listener is called on refusal as well, so a caller can put its next step there without
// checking whether an ad appeared. In that case it runs before this function returns and the delay
// is ignored.
void AdsController::s_ShowInterstitial(float delay, InterstitialListener InterstitialClosed) {
  AdLog().Write("interstitial requested, delay {} s", delay);
  if (CanShowInterstitial())
    if (AdsController* live = Live()) {
      // The listener is moved only on this path, which returns at once; the code below can
      // therefore still call it.
      live->_ShowInterstitial(delay, std::move(InterstitialClosed));
      return;
    }
  AdLog().Write("interstitial skipped: its listener runs now");
  if (InterstitialClosed) InterstitialClosed();
}

// No percentage applies here. Without a live controller the listener is discarded uncalled, so the
// caller gets no answer.
void AdsController::s_ShowRewardedInterstitial(float delay, RewardListener CompleteMethod) {
  AdLog().Write("rewardedInterstitial requested, delay {} s", delay);
  if (AdsController* live = Live())
    live->_ShowRewardedInterstitial(delay, std::move(CompleteMethod));
}

// Neither gated nor queued; false can mean no controller, no loaded video or a refusal by the
// package.
bool AdsController::s_ShowRewardVideo(RewardListener onReward) {
  AdLog().Write("rewardVideo requested");
  AdsController* live = Live();
  return live && live->_ShowRewardVideo(std::move(onReward));
}

bool AdsController::s_IsVideoReady() {
  AdsController* live = Live();
  return live && live->_IsVideoReady();
}

bool AdsController::s_IsInterstitialAvailable() {
  AdsController* live = Live();
  return live && live->IsInterstitialAvailable();
}

bool AdsController::IsRewardedInterstitialAvailable() {
  AdsMediation* package = Package();
  return Live() && package && package->IsRewardedInterstitialAvailable();
}

void AdsController::s_ShowInterstitialOrVideo(float delay) {
  if (AdsController* live = Live()) live->ShowInterstitialOrVideo([](bool) {}, delay);
}

// The listeners are emptied without being called, which also releases what they captured. An
// interstitial queued by ShowInterstitialOrVideo as its fallback is cancelled here too, so its
// listener gets no answer.
void AdsController::s_DissmissInterstitial() {
  AdsController* live = Live();
  if (!live) return;
  AdLog().Write("queued interstitials dismissed");
  live->bShowInterstitial = false;
  live->m_InterstitialClosed = nullptr;
  live->bShowRewardedInterstitial = false;
  live->m_RewardedInterstitialClosed = nullptr;
}

// Only records the request; ShowQueued does the showing. At 12.5 s with a delay of 2 the deadline
// is 14.5 s, and a delay of 0 is due at the next frame step. The listener of a replaced request is
// dropped uncalled.
void AdsController::_ShowInterstitial(float delay, InterstitialListener InterstitialClosed) {
  bShowInterstitial = true;
  fShowInterstitialTime = Time::realTimeSinceStartUp() + delay;
  m_InterstitialClosed = std::move(InterstitialClosed);
  AdLog().Write("interstitial queued for {:.3f}", fShowInterstitialTime);
}

void AdsController::_ShowRewardedInterstitial(float delay, RewardListener CompleteMethod) {
  bShowRewardedInterstitial = true;
  fShowRewardedInterstitialTime = Time::realTimeSinceStartUp() + delay;
  m_RewardedInterstitialClosed = std::move(CompleteMethod);
  AdLog().Write("rewardedInterstitial queued for {:.3f}", fShowRewardedInterstitialTime);
}

bool AdsController::IsInterstitialAvailable() const {
  AdsMediation* package = Package();
  return package && package->IsInterstitialAvailable();
}

bool AdsController::_IsVideoReady() const {
  AdsMediation* package = Package();
  return package && package->IsRewardVideoAvailable();
}

bool AdsController::_ShowRewardVideo(RewardListener onReward) {
  if (!_IsVideoReady()) {
    AdLog().Write("rewardVideo skipped: not ready");
    BubbleInfoUGUI::s_ShowText(u"The video is not ready!");
    return false;
  }
  // Package() needs no null test here, because _IsVideoReady has just returned true, which it does
  // only with a package.
  return Package()->ShowRewardVideo(std::move(onReward));
}

// Readiness is tested first, so no roll is spent when there is no video. With s_showVideo at 10, a
// ready video is chosen in 11 of 100 calls; the other 89 queue the interstitial without its own
// gate.
void AdsController::ShowInterstitialOrVideo(RewardListener listener, float delay) {
  AdLog().Write("interstitial or video requested, delay {} s", delay);
  if (_IsVideoReady() && CanShowVideo()) {
    onVideoClosed = std::move(listener);
    bShowVideo = true;
    fShowVideoTime = Time::realTimeSinceStartUp() + delay;
    AdLog().Write("rewardVideo queued for {:.3f}", fShowVideoTime);
    return;
  }
  // An interstitial's listener takes no argument, so this wrapper supplies the true that the
  // caller's listener expects; an empty listener is tolerated.
  _ShowInterstitial(delay, [closed = std::move(listener)] {
    if (closed) closed(true);
  });
}

}  // namespace tarnel::game
