// The controller's single instance, its start-up sequence and its frame step.

#include <tarnel/base/Log.h>
#include <tarnel/engine/core/Engine.h>
#include <tarnel/engine/core/SceneObject.h>
#include <tarnel/engine/core/Time.h>
#include <tarnel/engine/reflect/Reflect.h>
#include <tarnel/game/PluginsExt/AdsController.h>
#include <tarnel/platform/ads/AdLog.h>
#include <tarnel/platform/ads/AdsMediation.h>

namespace tarnel::game {

namespace {
constexpr const char* kModule = "AdsController";
}

TARNEL_COMPONENT(AdsController, Component);
TARNEL_DESCRIBE(AdsController,
                "Starts the ads package and decides when banners, interstitials and videos show.");
TARNEL_OPERATIONS(AdsController, RequireOnlineConfig, CustomizeInit);

// bRight is tested as well because OnCreate sets AdInstance first and bRight last; until then the
// class-wide operations see no live controller.
AdsController* AdsController::Live() {
  AdsController* live = AdInstance.get();
  return live && live->bRight ? live : nullptr;
}

void AdsController::OnCreate() {
  // OnRemove empties AdInstance, so a controller created after the live one has gone takes its
  // place instead of destroying itself.
  if (AdInstance) {
    bRight = false;
    sceneObject()->engine().Destroy(sceneObject());
    return;
  }
  AdInstance = this;
  SceneObject* root = sceneObject();
  while (root->parent()) root = root->parent();
  root->engine().MakePersistent(root);
  bShowInterstitial = false;
  fShowInterstitialTime = 0;
  bRight = true;
}

void AdsController::OnStart() {
  if (!bRight) return;
  StartRoutine(StartUp(), "StartUp");
}

void AdsController::OnRemove() {
  // A duplicate passes through here too when its object is destroyed; the comparison keeps it from
  // clearing the reference to the live controller.
  if (AdInstance.get() == this) AdInstance = nullptr;
}

// The second wait counts from the call of Initialise, not from the package's report, so the
// configuration is requested even if the package never answers.
Routine AdsController::StartUp() {
  co_await WaitSeconds(1);
  Engine& engine = sceneObject()->engine();
  engine.Service<AdLog>().Write("mediation initialise");
  // The lambda captures nothing and ignores its argument: onInitAd is raised on either value, and
  // the controller need not exist any more.
  engine.Service<AdsMediation>().Initialise([](bool) { OnAdsInitialised(); });
  co_await WaitSeconds(3);
  RequireOnlineConfig();
}

void AdsController::OnAdsInitialised() {
  Log::Info(kModule, "the ads package has initialised");
  if (Engine::HasCurrent()) Engine::Current().Service<AdLog>().Write("mediation initialised");
  // Raised once: whoever subscribes later is never called.
  Event<> handlers = std::move(onInitAd);
  // Emptied before the handlers run, since a moved-from event has no guaranteed content. A handler
  // that subscribes again during Invoke lands in the emptied event and is not called by this
  // round.
  onInitAd.Clear();
  handlers.Invoke();
}

void AdsController::OnFrame() {
  if (!bRight) return;
  ShowQueued();
  RefreshBanners();
}

// Shows at most one ad per frame step. With a rewarded interstitial due at 10 s and an
// interstitial due at 12 s, the step at 10 s shows the first and drops the second; with the times
// swapped, the interstitial shows and the rewarded one is dropped.
void AdsController::ShowQueued() {
  const float now = Time::realTimeSinceStartUp();
  AdsMediation* package = AdsMediation::Find(sceneObject()->engine());
  AdLog& log = sceneObject()->engine().Service<AdLog>();
  const auto clearQueue = [this] {
    bShowVideo = false;
    bShowInterstitial = false;
    bShowRewardedInterstitial = false;
  };
  if (bShowRewardedInterstitial && now >= fShowRewardedInterstitialTime) {
    // Cleared before the show: a listener that runs during it may queue the next ad, and clearing
    // afterwards would wipe that new request.
    clearQueue();
    log.Write("queued rewardedInterstitial due");
    // A copy is handed over, so a request made while it runs can replace the member without
    // destroying the function being executed. Without a package this listener is not called,
    // unlike the interstitial's below.
    RewardListener listener = m_RewardedInterstitialClosed;
    if (package) package->ShowRewardedInterstitial(std::move(listener));
  } else if (bShowInterstitial && now >= fShowInterstitialTime) {
    clearQueue();
    log.Write("queued interstitial due");
    InterstitialListener listener = m_InterstitialClosed;
    if (package)
      package->ShowInterstitial(std::move(listener));
    else if (listener)
      listener();  // as a package that has not initialised answers
  } else if (bShowVideo && now >= fShowVideoTime) {
    clearQueue();
    log.Write("queued rewardVideo due");
    RewardListener listener = onVideoClosed;
    // A video that was loaded when queued may be gone by now, so the package's answer is checked
    // again; if it shows nothing, this step calls no listener itself.
    if (!package || !package->ShowRewardVideo(listener))
      log.Write("rewardVideo not shown: none loaded");
  }
}

}  // namespace tarnel::game
