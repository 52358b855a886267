// The ad controller's display rules against the simulated network, on the virtual clock.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <tarnel/base/Log.h>
#include <tarnel/engine/services/StoredSettings.h>
#include <tarnel/game/PluginsExt/Globals.h>
#include <tarnel/game/PluginsExt/MyAdsController.h>
#include "tests/game/PluginsExt/AdsControllerScene.h"

using tarnel::AdFormat;
using tarnel::AdPosition;

namespace {

using namespace tarnel::game;

class AdsControllerRulesTest : public AdsControllerScene {};

TEST_F(AdsControllerRulesTest, GateValuesBeforeAndAfterTheConfiguration) {
  StartEngine({}, /*configured=*/false);
  // Until the configuration request is finished the gate refuses every value, even 100 and 101,
  // which pass each time afterwards.
  for (int32_t val : {1, 2, 50, 100, 101}) EXPECT_FALSE(AdsController::CanShowAd(val)) << val;
  AdsController::s_bRequireFinsihed = true;
  int passed[3] = {0, 0, 0};
  for (int i = 0; i < 1000; ++i) {
    // 1 is a full refusal, not a small chance: the plain rule r <= 1 would let 2 in 100 through,
    // about 20 of these 1000.
    passed[0] += AdsController::CanShowAd(1);
    passed[1] += AdsController::CanShowAd(100);
    passed[2] += AdsController::CanShowAd(101);
  }
  EXPECT_EQ(passed[0], 0);
  EXPECT_EQ(passed[1], 1000);
  EXPECT_EQ(passed[2], 1000);
  // r <= val for r in 0..99: 2 lets 3 in 100 through, 50 lets 51.
  int two = 0, fifty = 0;
  // 4000 rolls keep the spread well inside the tolerances: the standard deviation is about 0.003
  // for the 3 % share and 0.008 for the 51 % share.
  for (int i = 0; i < 4000; ++i) {
    two += AdsController::CanShowAd(2);
    fifty += AdsController::CanShowAd(50);
  }
  EXPECT_NEAR(two / 4000.0, 0.03, 0.01);
  EXPECT_NEAR(fifty / 4000.0, 0.51, 0.03);
  EXPECT_GT(adLog().Count("gate 2: refused (roll"), 0u);
}

TEST_F(AdsControllerRulesTest, WithoutAControllerQueriesAreFalseAndTheListenerStillRuns) {
  // Only the engine and the network exist here. The static calls must cope with having no
  // controller, and the interstitial's listener runs inside the call, so a caller waiting for the
  // close is not left hanging.
  StartEngine();
  int closed = 0;
  AdsController::s_ShowInterstitial(0, [&] { ++closed; });
  EXPECT_EQ(closed, 1);
  EXPECT_FALSE(AdsController::s_IsVideoReady());
  EXPECT_FALSE(AdsController::s_IsInterstitialAvailable());
  EXPECT_FALSE(AdsController::IsRewardedInterstitialAvailable());
  EXPECT_FALSE(AdsController::s_ShowRewardVideo([&](bool) { ++closed; }));
  EXPECT_FALSE(AdsController::privacyButton_interactable());
  AdsController::AdsBannerShow(true, AdPosition::Bottom);  // no package yet: nothing
  EXPECT_FALSE(tarnel::AdsMediation::Find(engine()));
}

TEST_F(AdsControllerRulesTest, AClosedGateCallsTheListenerAtOnceAndQueuesNothing) {
  Start();
  // The configuration counts as finished, so the refusal comes from the value 0 alone.
  AdsController::s_showInterstitial = 0;
  int closed = 0;
  AdsController::s_ShowInterstitial(0, [&] { ++closed; });
  EXPECT_EQ(closed, 1);
  EXPECT_FALSE(controller->bShowInterstitial);
  // A second of frames shows that nothing was queued to appear late.
  host->RunFor(1);
  EXPECT_FALSE(network->fullScreenShowing());
}

TEST_F(AdsControllerRulesTest, TwoRequestsShowOneInterstitialWithTheSecondListener) {
  Start();
  std::vector<int> closed;
  AdsController::s_ShowInterstitial(0, [&] { closed.push_back(1); });
  // The queue holds one interstitial request: the second call replaces the listener of the first,
  // which is then never called.
  AdsController::s_ShowInterstitial(0, [&] { closed.push_back(2); });
  // Even with a delay of 0 the request is served by the next frame, not inside the call.
  host->Step();
  EXPECT_EQ(network->fullScreenShowing(), AdFormat::Interstitial);
  CloseWhenAllowed();
  host->RunFor(1);
  EXPECT_EQ(closed, std::vector<int>{2});
  EXPECT_EQ(adLog().Count("interstitial opened"), 1u);
}

TEST_F(AdsControllerRulesTest, AnInterstitialSixtySecondsAfterTheLastIsSkipped) {
  Start();
  AdsController::s_ShowInterstitial(0, {});
  host->Step();
  CloseWhenAllowed();
  // Still too soon a full 60 s after the close. The check below makes sure another interstitial is
  // loaded, so the refusal can only come from the interval.
  host->RunFor(60);
  ASSERT_TRUE(AdsController::s_IsInterstitialAvailable());
  int closed = 0;
  // The interval is not checked when the request is queued, only when it falls due: at 0.45 s it
  // is still waiting, at 0.55 s it has been refused.
  AdsController::s_ShowInterstitial(0.5f, [&] { ++closed; });
  EXPECT_TRUE(controller->bShowInterstitial);
  host->RunFor(0.45);
  EXPECT_EQ(closed, 0);
  host->RunFor(0.1);  // due: the package refuses and calls the listener at once
  EXPECT_EQ(closed, 1);
  EXPECT_FALSE(network->fullScreenShowing());
  EXPECT_EQ(adLog().Count("interstitial skipped: too soon"), 1u);
}

TEST_F(AdsControllerRulesTest, TheFirstDueRequestWinsAndClearsTheQueue) {
  Start();
  // 100 passes on every roll, so the video is certain to be queued.
  AdsController::s_showVideo = 100;
  std::vector<std::string> calls;
  controller->ShowInterstitialOrVideo([&](bool r) { calls.push_back(r ? "video+" : "video-"); }, 0);
  ASSERT_TRUE(controller->bShowVideo);
  // Queued after the video and due in the same frame, yet served first: the order among due
  // requests goes by kind, not by time of asking.
  AdsController::s_ShowInterstitial(0, [&] { calls.push_back("interstitial"); });
  AdsController::s_ShowRewardedInterstitial(5, [&](bool) { calls.push_back("rewarded"); });
  host->Step();
  EXPECT_EQ(network->fullScreenShowing(), AdFormat::Interstitial);
  EXPECT_FALSE(controller->bShowVideo || controller->bShowInterstitial ||
               controller->bShowRewardedInterstitial)
      << "the waiting rewarded interstitial is dropped too";
  CloseWhenAllowed();
  // Runs past the 5 s of the rewarded interstitial, so a request that had survived would have
  // shown up. The dropped listeners are not told.
  host->RunFor(10);
  EXPECT_EQ(calls, std::vector<std::string>{"interstitial"});
}

TEST_F(AdsControllerRulesTest, DismissingDropsTheInterstitialsButNotTheVideo) {
  Start();
  AdsController::s_showVideo = 100;
  int calls = 0;
  // The video is due at 1 s, before the two interstitials at 2 s, so at 1.1 s it is the only one
  // that could be showing.
  controller->ShowInterstitialOrVideo([&](bool) { ++calls; }, 1);
  AdsController::s_ShowInterstitial(2, [&] { ++calls; });
  AdsController::s_ShowRewardedInterstitial(2, [&](bool) { ++calls; });
  AdsController::s_DissmissInterstitial();
  EXPECT_FALSE(controller->bShowInterstitial);
  EXPECT_FALSE(controller->bShowRewardedInterstitial);
  EXPECT_TRUE(controller->bShowVideo);
  host->RunFor(1.1);
  EXPECT_EQ(network->fullScreenShowing(), AdFormat::RewardVideo);
  // Dismissed requests end without a call to their listeners, and the video has not been closed
  // yet.
  EXPECT_EQ(calls, 0);
}

TEST_F(AdsControllerRulesTest, InterstitialOrVideoFallsBackToAnUngatedInterstitial) {
  Start();
  AdsController::s_showVideo = 0;
  // Both gates are shut. The failed video roll leads to an interstitial that is queued without
  // asking its own gate, so a caller of this method still gets an ad.
  AdsController::s_showInterstitial = 0;
  std::vector<bool> results;
  controller->ShowInterstitialOrVideo([&](bool r) { results.push_back(r); }, 0);
  EXPECT_FALSE(controller->bShowVideo);
  EXPECT_TRUE(controller->bShowInterstitial);
  host->Step();
  EXPECT_EQ(network->fullScreenShowing(), AdFormat::Interstitial);
  CloseWhenAllowed();
  host->Step();
  // The listener takes a reward flag, and closing the substitute interstitial reports true.
  EXPECT_EQ(results, std::vector<bool>{true});
}

TEST_F(AdsControllerRulesTest, ARewardVideoShowsAtOnceOrSaysItIsNotReady) {
  tarnel::SimulatedAdSettings settings;
  // No request for a video is ever filled, so none is loaded when the package has started.
  settings.Format(AdFormat::RewardVideo).fillRate = 0;
  Start(settings);
  EXPECT_FALSE(AdsController::s_IsVideoReady());
  EXPECT_FALSE(AdsController::s_ShowRewardVideo([](bool) {}));
  EXPECT_EQ(adLog().Count("rewardVideo skipped: not ready"), 1u);

  network->settings().Format(AdFormat::RewardVideo).fillRate = 1;
  // Leaves the package time to ask again after the failed loads, now that the network fills them.
  host->RunFor(31);
  ASSERT_TRUE(AdsController::s_IsVideoReady());
  std::vector<bool> rewards;
  // Unlike the interstitials this passes through no queue: the return value already says whether
  // the video was shown.
  EXPECT_TRUE(AdsController::s_ShowRewardVideo([&](bool r) { rewards.push_back(r); }));
  CloseWhenAllowed();
  host->Step();
  EXPECT_EQ(rewards, std::vector<bool>{true});
}

TEST_F(AdsControllerRulesTest, BannersFollowTheGateAndTheMediumRectangleFlag) {
  Start();
  AdsController::AdsBannerShow(true, AdPosition::Bottom);
  host->RunFor(1);
  EXPECT_TRUE(network->bannerVisible(AdFormat::Banner));
  AdsController::s_showAdBar = 0;  // hiding passes no gate
  AdsController::AdsBannerShow(false, AdPosition::Bottom);
  EXPECT_FALSE(network->bannerVisible(AdFormat::Banner));
  // The same call that showed the banner above now does nothing, because showing does pass the
  // gate.
  AdsController::AdsBannerShow(true, AdPosition::Bottom);
  EXPECT_FALSE(network->bannerVisible(AdFormat::Banner));

  AdsController::s_showAdBar = 100;
  // The flag turns the same call into one for the medium rectangle. Hiding must follow it too, or
  // the rectangle would stay on screen.
  AdsController::s_showNativeAd = true;
  AdsController::AdsBannerShow(true, AdPosition::Bottom);
  EXPECT_TRUE(network->bannerVisible(AdFormat::MediumRectangle));
  EXPECT_FALSE(network->bannerVisible(AdFormat::Banner));
  AdsController::AdsBannerShow(false, AdPosition::Bottom);
  EXPECT_FALSE(network->bannerVisible(AdFormat::MediumRectangle));
}

TEST_F(AdsControllerRulesTest, ShowAdsCountsToThreeAndWraps) {
  Start();
  auto* ads = engine().CreateSceneObject("Buttons")->AddComponent<MyAdsController>();
  std::vector<int32_t> counts;
  for (int i = 0; i < 3; ++i) {
    ads->ShowAds();
    counts.push_back(ads->counterShowAds);
  }
  // The third call sets the counter back to 0 instead of leaving it at 3.
  EXPECT_EQ(counts, (std::vector<int32_t>{1, 2, 0}));
  host->RunFor(1);
  EXPECT_TRUE(network->bannerVisible(AdFormat::Banner));
  ads->HideAds();
  EXPECT_FALSE(network->bannerVisible(AdFormat::Banner));
  ads->ShowInterstitialAd();
  // The button queues the interstitial with a short delay, so it is pending here and on screen
  // within 0.05 s.
  EXPECT_TRUE(controller->bShowInterstitial);
  host->RunFor(0.05);
  EXPECT_EQ(network->fullScreenShowing(), AdFormat::Interstitial);
}

TEST_F(AdsControllerRulesTest, StartUpWaitsOneSecondReportsOnceAndAsksForTheConfigurationAtFour) {
  // The scene's own saved fields do not include the server address, so it is saved here before
  // being overwritten.
  online_test::Saved<std::optional<std::u16string>> server{Globals::__AD_SERVER};
  Globals::__AD_SERVER = u"http://127.0.0.1:1";  // nobody listens: the stored values apply
  StartEngine({}, /*configured=*/false);
  int reported = 0, late = 0;
  AdsController::onInitAd.Add([&] { ++reported; });
  controller = engine().CreateSceneObject("Ads")->AddComponent<AdsController>();
  // The first controller stays the instance. The second marks itself with bRight false, and its
  // object is gone once frames have run.
  auto* duplicate = engine().CreateSceneObject("Ads again")->AddComponent<AdsController>();
  EXPECT_FALSE(duplicate->bRight);
  EXPECT_EQ(AdsController::AdInstance.get(), controller);

  // 0.98 s is just short of the one-second wait, and the 0.04 s below carry the clock to 1.02 s.
  host->RunFor(0.98);
  EXPECT_FALSE(tarnel::AdsMediation::Find(engine()));
  EXPECT_EQ(engine().Find("Ads again"), nullptr);
  host->RunFor(0.04);
  ASSERT_TRUE(tarnel::AdsMediation::Find(engine()));
  // The simulated network answers 0.5 s later.
  ASSERT_TRUE(host->RunUntil([&] { return reported > 0; }, 2));
  EXPECT_NEAR(Now(), 1.5, 0.05);
  // Added after the report: start-up reports once, so this listener is never called.
  AdsController::onInitAd.Add([&] { ++late; });
  // About 1.5 + 2.4 = 3.9 s, just before the request; the next 0.1 s reaches the four seconds.
  host->RunFor(2.4);
  EXPECT_FALSE(AdsController::requireConfig);
  host->RunFor(0.1);
  EXPECT_TRUE(AdsController::requireConfig);
  // The failed request also counts as finished, otherwise the gate would stay shut for good.
  // Nothing is stored in this new folder, so 101 remains.
  ASSERT_TRUE(host->RunUntil([] { return AdsController::s_bRequireFinsihed; }, 10));
  EXPECT_EQ(reported, 1);
  EXPECT_EQ(late, 0);
  EXPECT_EQ(AdsController::s_showInterstitial, 101);
  // The controller survives a scene change.
  EXPECT_EQ(controller->sceneObject()->scene(), &engine().persistentScene());
}

}  // namespace
