/*
 * Plays whole ad lifecycles through the mediation service, with a simulated network answering in
 * place of a real one. A test calls Start, may change the settings it passes, and then Initialise,
 * which leaves the first loads done. A show call for a full-screen ad is only a request: the ad
 * opens in a later frame step, a click on its close control ends it, and the listener hears of it
 * in the step after the click. Tests must therefore step the host between acting and checking.
 * Waits run on the engine's clock, so minutes of game time pass without real waiting.
 */
#include <tarnel/platform/ads/AdsMediation.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <tarnel/engine/ui/Button.h>
#include <tarnel/engine/ui/Canvas.h>
#include <tarnel/engine/ui/Image.h>
#include <tarnel/engine/ui/RectTransform.h>
#include "tests/platform/ads/AdsScene.h"

namespace tarnel::test {
namespace {

// Both helpers reach through the host and the network that Start creates, so Start has to run
// first.
class AdsMediationTest : public AdsScene {
 protected:
  // Closes the full-screen ad on screen once its close control is there.
  void CloseWhenAllowed() {
    // Frames are stepped until the close control works, because an earlier click would do nothing
    // to an interstitial and would skip a reward video. A failed ASSERT leaves only this helper;
    // the calling test carries on.
    ASSERT_TRUE(host->RunUntil([&] { return network->closeEnabled(); }, 60));
    ClickAt(network->layout().closeButton);
  }

  // Times of the log lines that contain `fragment`.
  std::vector<float> TimesOf(std::string_view fragment) {
    // std::stof reads the number a line begins with and ignores the rest, so this relies on log
    // lines starting with their time. It throws on a matching line that starts with anything else.
    std::vector<float> times;
    for (const std::string& line : adLog().lines())
      if (line.find(fragment) != std::string::npos) times.push_back(std::stof(line));
    return times;
  }
};

// All three listeners raise the same counter, so its staying at 1 shows that only the
// interstitial's listener ran. A refused reward video says so by returning false, and a refused
// rewarded interstitial gives no sign at all.
TEST_F(AdsMediationTest, NothingShowsBeforeInitialisationAndTheInterstitialListenerRunsAtOnce) {
  Start();
  int closed = 0;
  mediation().ShowInterstitial([&] { ++closed; });
  EXPECT_EQ(closed, 1);
  EXPECT_FALSE(mediation().ShowRewardVideo([&](bool) { ++closed; }));
  mediation().ShowRewardedInterstitial([&](bool) { ++closed; });
  host->StepFrames(2);
  EXPECT_EQ(closed, 1);
  EXPECT_FALSE(network->fullScreenShowing());
}

TEST_F(AdsMediationTest, InterstitialsKeepEightySecondsApart) {
  Start();
  Initialise();
  ASSERT_TRUE(mediation().IsInterstitialAvailable());
  int closed = 0;
  mediation().ShowInterstitial([&] { ++closed; });
  // Still 0 because an ad is available this time: the listener now waits for the close instead of
  // running inside the call.
  EXPECT_EQ(closed, 0);
  host->Step();
  EXPECT_EQ(network->fullScreenShowing(), AdFormat::Interstitial);
  CloseWhenAllowed();
  EXPECT_EQ(closed, 0) << "the listener runs in a frame step, not inside the click";
  host->Step();
  EXPECT_EQ(closed, 1);
  EXPECT_EQ(mediation().adapter().LastInterstitialClosedTime(), Now());

  // The next one is loaded 5 s after the close, but 60 s after it is still too soon.
  host->RunFor(60);
  ASSERT_TRUE(mediation().IsInterstitialAvailable());
  mediation().ShowInterstitial([&] { ++closed; });
  // A skipped interstitial still runs its listener, and does so inside the call, so a game that
  // waits for it before going on is not held up.
  EXPECT_EQ(closed, 2);
  host->Step();
  EXPECT_FALSE(network->fullScreenShowing());
  EXPECT_EQ(adLog().Count("interstitial skipped: too soon"), 1u);

  // With the one frame stepped above, 60 + 1/60 + 20 s is just over 80 s since the close, so the
  // gap has passed.
  host->RunFor(20);
  mediation().ShowInterstitial([&] { ++closed; });
  host->Step();
  EXPECT_EQ(network->fullScreenShowing(), AdFormat::Interstitial);
}

// Less than 80 s after the close is too soon; 80 s after it, to the frame, is not. The close
// lands at 48.15 s, a time where 4,800 frame steps of 1/60 s later looked a hair short of 80 s
// when the times were floats.
TEST_F(AdsMediationTest, TheInterstitialGapEndsAtExactlyEightySeconds) {
  struct Case {
    double lastStep;  // after 79.983 s of frames: to 79.999, 80.000 (a frame) and 80.001 s
    bool shows;
  };
  const double frame = 1.0 / 60;
  for (const Case c : {Case{frame - 0.001, false}, Case{frame, true}, Case{frame + 0.001, true}}) {
    SCOPED_TRACE(c.lastStep);
    // The network was built on the old host's engine, so the fixture lets go of it before it
    // destroys the host.
    network.reset();
    host.reset();
    Start();
    Initialise();
    host->StepFrames(2436);
    mediation().ShowInterstitial({});
    host->Step();
    CloseWhenAllowed();
    host->Step();  // the close is reported in the next frame
    ASSERT_NEAR(mediation().adapter().LastInterstitialClosedTime(), 48.15, 1e-5);
    // 4,799 frames are 79.983 s. The last step then has a length of its own: 1/60 - 0.001 s ends
    // at 79.999 s, 1/60 s at exactly 80 s, and 1/60 + 0.001 s at 80.001 s.
    host->StepFrames(80 * 60 - 1);
    engine().Step(c.lastStep);
    mediation().ShowInterstitial({});
    host->Step();
    EXPECT_EQ(network->fullScreenShowing() == AdFormat::Interstitial, c.shows);
    EXPECT_EQ(adLog().Count("interstitial skipped: too soon"), c.shows ? 0u : 1u);
  }
}

// The gap is shared between the two formats: closing a rewarded interstitial also blocks a plain
// one 30 s later. The blocked plain one runs its listener at once, while a blocked rewarded one
// never calls its listener, so rewards keeps its single entry.
TEST_F(AdsMediationTest, ARewardedInterstitialCountsForTheGapAndIsSkippedSilently) {
  Start();
  Initialise();
  std::vector<bool> rewards;
  mediation().ShowRewardedInterstitial([&](bool r) { rewards.push_back(r); });
  CloseWhenAllowed();
  host->Step();
  EXPECT_EQ(rewards, std::vector<bool>{true});
  host->RunFor(30);
  int closed = 0;
  mediation().ShowInterstitial([&] { ++closed; });
  EXPECT_EQ(closed, 1);
  mediation().ShowRewardedInterstitial([&](bool r) { rewards.push_back(r); });
  host->RunFor(1);
  EXPECT_EQ(rewards.size(), 1u);
}

TEST_F(AdsMediationTest, AVideoRewardsOnlyWhenWatchedToTheEnd) {
  Start();
  Initialise();
  std::vector<bool> rewards;
  ASSERT_TRUE(mediation().ShowRewardVideo([&](bool r) { rewards.push_back(r); }));
  // After 3 s the video has not played to its end, but its close control already takes a click.
  // Leaving this way reports false; the listener is still called.
  host->RunFor(3);
  ClickAt(network->layout().closeButton);  // skip
  host->Step();
  EXPECT_FALSE(network->fullScreenShowing());
  EXPECT_EQ(rewards, std::vector<bool>{false});

  // None loaded until the reload after the close.
  EXPECT_FALSE(mediation().ShowRewardVideo([&](bool r) { rewards.push_back(r); }));
  // The reload starts 5 s after the close and a load takes at most 1 s by default, so 7 s is
  // enough for a new video.
  host->RunFor(7);
  ASSERT_TRUE(mediation().ShowRewardVideo([&](bool r) { rewards.push_back(r); }));
  CloseWhenAllowed();
  host->Step();
  EXPECT_EQ(rewards, (std::vector<bool>{false, true}));
}

// The button covers the whole canvas, so wherever a click lands it counts unless the ad takes it.
TEST_F(AdsMediationTest, AFullScreenAdTakesThePointerFromTheGame) {
  Start();
  Initialise();
  SceneObject* canvas = engine().CreateSceneObject("Canvas");
  canvas->AddComponent<RectTransform>();
  canvas->AddComponent<Canvas>();
  SceneObject* go = canvas->CreateChild("whole screen button");
  auto* rt = go->AddComponent<RectTransform>();
  rt->SetAnchors({0, 0}, {1, 1});
  go->AddComponent<Image>();
  int clicks = 0;
  go->AddComponent<Button>()->onClick.AddListener([&] { ++clicks; });
  host->Step();
  // This click, before there is an ad, proves that the button does lie under the spot where the
  // close control will be. Without it the later unchanged counts would prove nothing.
  ClickAt(network->layout().closeButton);
  ASSERT_EQ(clicks, 1);

  mediation().ShowInterstitial({});
  host->Step();
  ClickAt(network->layout().closeButton);  // during the countdown: nothing
  ClickAt({10, 300, 10, 10});
  host->Step();
  EXPECT_EQ(network->fullScreenShowing(), AdFormat::Interstitial);
  EXPECT_EQ(clicks, 1);
  // The click that closes the ad must not fall through to the button below it either.
  CloseWhenAllowed();
  EXPECT_EQ(clicks, 1);
  host->Step();
  ClickAt({10, 300, 10, 10});
  EXPECT_EQ(clicks, 2);
}

// Eleven attempts 31 s apart put the last start 310 s after the first. A twelfth would start at
// about 341 s, well within the 400 s run, so the count of 11 shows that loading really stopped.
TEST_F(AdsMediationTest, AFormatThatNeverFillsIsTriedElevenTimesThirtySecondsApart) {
  SimulatedAdSettings settings;
  settings.Format(AdFormat::Interstitial).fillRate = 0;
  Start(settings);
  Initialise();
  host->RunFor(400);
  const std::vector<float> starts = TimesOf("interstitial load start");
  ASSERT_EQ(starts.size(), 11u);
  for (size_t i = 1; i < starts.size(); ++i)
    EXPECT_NEAR(starts[i] - starts[i - 1], 30 + 1, 0.05) << i;  // 1 s latency, then 30 s
  EXPECT_TRUE(mediation().adapter().Record(AdFormat::Interstitial).IsTooManyError());
  EXPECT_EQ(adLog().Count("loading stops after 11 attempts"), 1u);
  // The other formats are unaffected.
  EXPECT_TRUE(mediation().IsRewardVideoAvailable());
}

TEST_F(AdsMediationTest, AShowThatFailsReloadsTenSecondsLater) {
  SimulatedAdSettings settings;
  // Each show of this format fails, though its loads still succeed. ShowRewardVideo therefore
  // returns true, and the failure arrives as a false reward in the next step.
  settings.Format(AdFormat::RewardVideo).failureRate = 1;
  Start(settings);
  Initialise();
  int calls = 0;
  std::vector<bool> rewards;
  ASSERT_TRUE(mediation().ShowRewardVideo([&](bool r) { rewards.push_back(r), ++calls; }));
  host->Step();
  EXPECT_EQ(rewards, std::vector<bool>{false});
  EXPECT_FALSE(mediation().IsRewardVideoAvailable()) << "the failed ad is used up";
  const double failedAt = Now();
  // The first load start was logged during Initialise, so the second one is the reload.
  ASSERT_TRUE(host->RunUntil([&] { return adLog().Count("rewardVideo load start") == 2; }, 20));
  EXPECT_NEAR(Now() - failedAt, 10, 0.05);
}

TEST_F(AdsMediationTest, BannersAppearWhenLoadedAndGoWhenDestroyed) {
  Start();
  Initialise();
  EXPECT_FALSE(network->loaded(AdFormat::Banner)) << "a banner loads when first asked for";
  mediation().ShowBanner(AdPosition::Bottom, BannerKind::Banner);
  EXPECT_FALSE(network->bannerVisible(AdFormat::Banner));
  // The request is remembered while the banner loads, and it appears by itself without a second
  // ShowBanner.
  host->RunFor(1);
  EXPECT_TRUE(network->bannerVisible(AdFormat::Banner));
  mediation().HideBanner();
  EXPECT_FALSE(network->bannerVisible(AdFormat::Banner));
  mediation().ShowBanner(AdPosition::Bottom, BannerKind::Banner);
  EXPECT_TRUE(network->bannerVisible(AdFormat::Banner)) << "a hidden banner stays loaded";
  mediation().DestroyBanner();
  EXPECT_FALSE(network->loaded(AdFormat::Banner));

  // Unlike the banner, this format is loaded by Initialise, so it can be seen in the same call
  // that shows it.
  ASSERT_TRUE(network->loaded(AdFormat::MediumRectangle));
  mediation().ShowMediumRectangle(AdPosition::Center);
  EXPECT_TRUE(network->bannerVisible(AdFormat::MediumRectangle));
  EXPECT_TRUE(mediation().adapter().Record(AdFormat::MediumRectangle).IsShowing());
  mediation().HideMediumRectangle();
  EXPECT_FALSE(mediation().adapter().Record(AdFormat::MediumRectangle).IsShowing());
}

TEST_F(AdsMediationTest, ThePrivacyFormAsksThePlayer) {
  Start();
  EXPECT_FALSE(mediation().IsPrivacyOptionsFormAvailable());
  Initialise();
  ASSERT_TRUE(mediation().IsPrivacyOptionsFormAvailable());
  struct Case {
    const char* label;
    bool allow;
    ConsentStatus expected;
  };
  // Both cases use one engine, so the second also shows that an answered form can be opened again
  // and its answer changed.
  for (const Case c :
       {Case{"allow", true, ConsentStatus::ALLOW}, Case{"deny", false, ConsentStatus::NOT_ALLOW}}) {
    SCOPED_TRACE(c.label);
    std::vector<ConsentStatus> answers;
    mediation().ShowPrivacyOptionsForm([&](ConsentStatus s) { answers.push_back(s); });
    host->Step();
    ASSERT_TRUE(network->consentFormShowing());
    EXPECT_FALSE(mediation().IsPrivacyOptionsFormAvailable());
    ClickAt(c.allow ? network->layout().allowButton : network->layout().denyButton);
    EXPECT_TRUE(answers.empty());
    host->Step();
    EXPECT_EQ(answers, std::vector<ConsentStatus>{c.expected});
    EXPECT_EQ(mediation().consentStatus(), c.expected);
  }
}

TEST_F(AdsMediationTest, ASetConsentAnswerNeedsNoPlayer) {
  SimulatedAdSettings settings;
  // With an answer set, no form is drawn, but the listener still waits for the frame step. An
  // error goes to the listener only: the stored status stays Unknown.
  settings.consentAnswer = ConsentStatus::NETWORK_ERROR;
  Start(settings);
  Initialise();
  std::vector<ConsentStatus> answers;
  mediation().ShowPrivacyOptionsForm([&](ConsentStatus s) { answers.push_back(s); });
  EXPECT_TRUE(answers.empty());
  host->Step();
  EXPECT_FALSE(network->consentFormShowing());
  EXPECT_EQ(answers, std::vector<ConsentStatus>{ConsentStatus::NETWORK_ERROR});
  EXPECT_EQ(mediation().consentStatus(), ConsentStatus::Unknown);
}

TEST_F(AdsMediationTest, AdsCloseThemselvesWhenTheSettingsSaySo) {
  SimulatedAdSettings settings;
  settings.autoCloseSeconds = 1;
  Start(settings);
  Initialise();
  int closed = 0;
  mediation().ShowInterstitial([&] { ++closed; });
  // The interstitial shows for 5 s by default and closes 1 s after that, at about 6 s. The checks
  // at 5.9 s and 6.1 s leave room for the frames in which it opens and reports.
  host->RunFor(5.9);
  EXPECT_EQ(closed, 0);
  host->RunFor(0.2);
  EXPECT_EQ(closed, 1);
}

}  // namespace
}  // namespace tarnel::test
