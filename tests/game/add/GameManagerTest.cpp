/*
 * Tests what GameManager does around a pause and a return to the menu, and when the touch controls
 * are live. Pausing shows a banner and resuming hides it, while pauses and returns advance one
 * shared counter that alternates between 0 and 1. An interstitial is requested only when a return
 * brings the counter back to 0. The touch rig depends on the play menu being active, the time
 * running and tilt mode being off.
 */
#include <tarnel/game/add/GameManager.h>

#include <gtest/gtest.h>

#include <tarnel/engine/core/Time.h>
#include <tarnel/game/add/GlobalSettings.h>
#include <tarnel/platform/ads/AdFormat.h>
#include "tests/game/PluginsExt/AdsControllerScene.h"

namespace {

using namespace tarnel::game;

struct GameManagerTest : AdsControllerScene {
  void SetUp() override {
    Start();
    tarnel::SceneObject* play = engine().CreateSceneObject("Play");
    manager = play->AddComponent<GameManager>();
    manager->playMenu = play->CreateChild("PlayMenu");
    manager->inputRig = play->CreateChild("TouchRig");
    // The menu and rig are assigned before this first frame, so the manager has them when it
    // starts to run.
    host->Step();
  }
  bool InterstitialShows() {
    // A requested ad needs a few frames to appear, so the answer is taken after three, also when
    // none is expected.
    host->StepFrames(3);
    return network->fullScreenShowing() == tarnel::AdFormat::Interstitial;
  }
  GameManager* manager = nullptr;
};

TEST_F(GameManagerTest, PausesAndReturnsShareOneCounterAndEverySecondAdvanceOnAReturnAsksForAnAd) {
  // The counter lives for the process: both sequences run in this one test, from 0.
  ASSERT_EQ(GameManager::sCounter().value(), 0);
  manager->OnPauseGame();
  EXPECT_EQ(GameManager::sCounter().value(), 1);
  host->RunFor(1.5);  // the banner loads when it is first asked for
  EXPECT_TRUE(network->bannerVisible(tarnel::AdFormat::Banner));
  manager->OnUnPauseGame();
  host->StepFrames(2);
  EXPECT_FALSE(network->bannerVisible(tarnel::AdFormat::Banner));
  manager->ReturnToMenu();  // 1 -> 0
  EXPECT_TRUE(InterstitialShows());
  // The ad has to be closed first, or the later check that no interstitial shows would see this
  // one.
  CloseWhenAllowed();
  host->StepFrames(3);
  ASSERT_FALSE(network->fullScreenShowing());

  manager->OnPauseGame();   // 0 -> 1
  manager->OnPauseGame();   // 1 -> 0: a pause asks for nothing
  manager->ReturnToMenu();  // 0 -> 1
  EXPECT_EQ(GameManager::sCounter().value(), 1);
  EXPECT_FALSE(InterstitialShows());
}

TEST_F(GameManagerTest,
       TheTouchRigIsLiveOnlyInPlayInTouchModeAndFollowsAChangeWithinATenthOfASecond) {
  GlobalSettings::IsTilt = false;
  // Slightly more than the tenth of a second within which the rig has to follow a change.
  host->RunFor(0.12);
  EXPECT_TRUE(manager->inputRig->ownActive());

  GlobalSettings::IsTilt = true;
  host->RunFor(0.12);
  EXPECT_FALSE(manager->inputRig->ownActive());

  GlobalSettings::IsTilt = false;
  tarnel::Time::SetTimeScale(0);  // paused
  // The rig is switched off although the time scale is 0, so its update does not depend on game
  // time.
  host->RunFor(0.12);
  EXPECT_FALSE(manager->inputRig->ownActive());
  tarnel::Time::SetTimeScale(1);

  manager->playMenu->SetActive(false);
  host->RunFor(0.12);
  EXPECT_FALSE(manager->inputRig->ownActive());

  // Never live in between: sampled every frame across mode flips.
  manager->playMenu->SetActive(true);
  for (int i = 0; i < 120; ++i) {
    if (i % 30 == 0) GlobalSettings::IsTilt = !GlobalSettings::IsTilt;
    host->Step();
    // The mode flips at frames 0, 30, 60 and 90, and the first nine frames after a flip are left
    // out to give the rig time to follow. Tilt is on from 0 to 29 and from 60 to 89, so frames 9
    // to 29 and 69 to 89 are checked.
    if (GlobalSettings::IsTilt && i % 30 > 8) {
      EXPECT_FALSE(manager->inputRig->ownActive()) << i;
    }
  }
}

}  // namespace
