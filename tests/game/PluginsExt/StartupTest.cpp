#include <tarnel/game/PluginsExt/Startup.h>

#include <gtest/gtest.h>

#include <tarnel/engine/core/Engine.h>
#include <tarnel/engine/ui/Text.h>
#include <tarnel/game/PluginsExt/AppStart.h>
#include "tests/game/PluginsExt/AdsControllerScene.h"

namespace {

using namespace tarnel::game;

// The loading scene as start-up has it: the ad controller, the start-up component and its
// label; scene 1 is an empty menu that records when it was built.
struct StartupTest : AdsControllerScene {
  void Build(tarnel::SimulatedAdSettings settings) {
    StartEngine(settings);
    engine().RegisterScene("loading", [this](tarnel::Scene& scene) {
      scene.CreateSceneObject("Ads")->AddComponent<AdsController>();
      tarnel::SceneObject* label = scene.CreateSceneObject("InitText");
      text = label->AddComponent<tarnel::Text>();
      startup = scene.CreateSceneObject("Startup")->AddComponent<Startup>();
      startup->initText = label;
      startup->initTxt = text;
    });
    engine().RegisterScene("menu", [this](tarnel::Scene&) {
      menuFrame = static_cast<int64_t>(engine().time().frameCount);
    });
    Startup::bInitDone = false;
    engine().LoadScene(0);
  }

  tarnel::Text* text = nullptr;
  Startup* startup = nullptr;
  int64_t menuFrame = -1;  // frame in which scene 1 was built
};

TEST_F(StartupTest, SceneOneLoadsInTheFirstFrameAfterTheAdsPackageReportsBack) {
  tarnel::SimulatedAdSettings settings;
  settings.initSeconds = 0.5f;
  Build(settings);
  int64_t initFrame = -1;
  AdsController::onInitAd.Add(
      [&] { initFrame = static_cast<int64_t>(engine().time().frameCount); });
  ASSERT_TRUE(host->RunUntil([&] { return menuFrame >= 0; }, 5));
  ASSERT_GE(initFrame, 0);
  // The handler runs in frame F; Startup asks in F + 1 and the scene is replaced at the start
  // of the frame after that request.
  EXPECT_LE(menuFrame - initFrame, 2);
  EXPECT_GE(Now(), 1.5f);  // 1 s wait, then 0.5 s to initialise
  EXPECT_EQ(engine().activeScene().name(), "menu");
}

TEST_F(StartupTest, WithoutTheAdsPackageTheLoadingTextCyclesAndSceneOneNeverLoads) {
  tarnel::SimulatedAdSettings settings;
  settings.initSeconds = 1e6f;
  Build(settings);
  std::vector<std::u16string> seen;
  for (int i = 0; i < 60 * 10; ++i) {
    host->Step();
    if (seen.empty() || seen.back() != text->text) seen.push_back(text->text);
  }
  EXPECT_EQ(menuFrame, -1);
  EXPECT_EQ(engine().activeScene().name(), "loading");
  ASSERT_GE(seen.size(), 6u);
  EXPECT_EQ(seen[0], u"Load .");
  EXPECT_EQ(seen[4], u"Load . . . . .");
  EXPECT_EQ(seen[5], u"Load .");  // wraps
  // One text every 0.1 s of game time over 10 s: each wait ends in the 6th or 7th frame.
  EXPECT_GE(seen.size(), 600u / 7);
  EXPECT_LE(seen.size(), 600u / 6 + 1);
}

TEST_F(StartupTest, TheLoadingTextStopsOnceItsObjectIsSwitchedOff) {
  tarnel::SimulatedAdSettings settings;
  settings.initSeconds = 1e6f;
  Build(settings);
  host->RunFor(0.35);
  startup->initText->SetActive(false);
  const std::u16string frozen = text->text;
  host->RunFor(1);
  startup->initText->SetActive(true);
  host->RunFor(1);
  EXPECT_EQ(text->text, frozen);
}

TEST_F(StartupTest, LaunchTimeIsTakenOnceAtTheFirstAppStart) {
  StartEngine();
  AppStart::sLaunchTime = -1;
  host->RunFor(0.5);
  engine().CreateSceneObject("a")->AddComponent<AppStart>();
  const float first = AppStart::sLaunchTime;
  EXPECT_NEAR(first, 0.5f, 0.02f);
  host->RunFor(0.5);
  engine().CreateSceneObject("b")->AddComponent<AppStart>();
  EXPECT_EQ(AppStart::sLaunchTime, first);
}

}  // namespace
