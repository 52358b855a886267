/*
 * Connects the two video ad actions to a simulated ad network and follows them through state
 * machines. The network's fill rate decides whether a video can load: 0 gives none, 1 lets one
 * arrive after some time. The tests start the controller, build a machine whose transitions are
 * named after the events the action sends, then step frames and read the active state.
 */
#include <gtest/gtest.h>

#include <tarnel/game/Actions/VideoAdIsReady.h>
#include <tarnel/game/Actions/VideoAdShow.h>
#include <tarnel/platform/fsm/StateMachine.h>
#include <tarnel/platform/fsm/Variable.h>
#include "tests/game/PluginsExt/AdsControllerScene.h"

using tarnel::fsm::StateMachine;
using tarnel::fsm::VariableSlot;

namespace {

using namespace tarnel::game;

class VideoAdActionsTest : public AdsControllerScene {
 protected:
  // The variable starts false, so a true value read later was written by the action.
  StateMachine* Machine() {
    auto* m = engine().CreateSceneObject("Machine")->AddComponent<StateMachine>();
    m->variables().AddBool("ready", false);
    return m;
  }
  bool ReadyVariable(StateMachine* m) { return VariableSlot<bool>::Of(*m->FindVariable("ready")); }
};

TEST_F(VideoAdActionsTest, IsReadyFollowsThePackageEveryFrame) {
  tarnel::SimulatedAdSettings settings;
  // Has to be set before the start, or a video could load before the first check.
  settings.Format(tarnel::AdFormat::RewardVideo).fillRate = 0;
  Start(settings);
  StateMachine* m = Machine();
  auto& check = m->AddState("check").On("yes", "ready").On("no", "waiting").Add<VideoAdIsReady>();
  check.isReady = "ready";
  check.isReadyEvent = "yes";
  check.isNotReadyEvent = "no";
  // This second check leaves everyFrame at its default. It has to go on checking after entry,
  // because the video becomes available only once the machine is already in "waiting".
  m->AddState("waiting").On("yes", "ready").Add<VideoAdIsReady>().isReadyEvent = "yes";
  m->AddState("ready");
  host->StepFrames(2);
  EXPECT_EQ(m->activeStateName(), "waiting");
  EXPECT_FALSE(ReadyVariable(m));

  network->settings().Format(tarnel::AdFormat::RewardVideo).fillRate = 1;
  ASSERT_TRUE(host->RunUntil([&] { return m->activeStateName() == "ready"; }, 40));
  EXPECT_TRUE(AdsController::s_IsVideoReady());
}

TEST_F(VideoAdActionsTest, IsReadyChecksOnceWithoutEveryFrame) {
  Start();
  StateMachine* m = Machine();
  auto& check = m->AddState("check").On("FINISHED", "done").Add<VideoAdIsReady>();
  check.isReady = "ready";
  // With no events named, the state is left through FINISHED, which the action reaches after its
  // single check.
  check.everyFrame = false;
  m->AddState("done");
  host->StepFrames(2);
  EXPECT_EQ(m->activeStateName(), "done");
  EXPECT_TRUE(ReadyVariable(m));
}

TEST_F(VideoAdActionsTest, ShowSendsSuccessOrSkippedWhenTheVideoCloses) {
  Start();
  for (bool watch : {true, false}) {
    SCOPED_TRACE(watch ? "watched" : "skipped");
    StateMachine* m = Machine();
    auto& show =
        m->AddState("show").On("success", "rewarded").On("skipped", "no reward").Add<VideoAdShow>();
    show.isReady = "ready";
    show.isNotReadyEvent = "not ready";
    show.successEvent = "success";
    show.skippedEvent = "skipped";
    m->AddState("rewarded");
    m->AddState("no reward");
    host->StepFrames(3);
    // The video has to be open before it can be closed, so the test stops here if it is not.
    ASSERT_EQ(network->fullScreenShowing(), tarnel::AdFormat::RewardVideo);
    EXPECT_FALSE(ReadyVariable(m)) << "not ready while its own video shows";
    if (watch) {
      // Closing once the network allows it counts as watched; pressing the close button right away
      // counts as skipped.
      CloseWhenAllowed();
    } else {
      ClickAt(network->layout().closeButton);
    }
    host->Step();
    EXPECT_EQ(m->activeStateName(), watch ? "rewarded" : "no reward");
    // Removes this round's machine, so that only the new one reacts to the next video.
    engine().Destroy(m->sceneObject());
    host->RunFor(10);  // the next video loads
  }
}

TEST_F(VideoAdActionsTest, ShowWithoutAVideoSendsNotReadyOrWaits) {
  tarnel::SimulatedAdSettings settings;
  settings.Format(tarnel::AdFormat::RewardVideo).fillRate = 0;
  Start(settings);
  // Two machines meet the same lack of a video. The first names an event for that case and moves
  // on; the second names none, so it stays in "show" and puts the video up when one arrives.
  StateMachine* told = Machine();
  auto& a = told->AddState("show").On("not ready", "later").Add<VideoAdShow>();
  a.isNotReadyEvent = "not ready";
  told->AddState("later");
  StateMachine* waits = Machine();
  waits->AddState("show").On("success", "rewarded").Add<VideoAdShow>().successEvent = "success";
  waits->AddState("rewarded");
  host->StepFrames(2);
  EXPECT_EQ(told->activeStateName(), "later");
  EXPECT_EQ(waits->activeStateName(), "show");

  network->settings().Format(tarnel::AdFormat::RewardVideo).fillRate = 1;
  // Loading takes time after the rate is raised, so the test runs on until a video is showing,
  // with 40 as the limit.
  ASSERT_TRUE(host->RunUntil([&] { return network->fullScreenShowing().has_value(); }, 40));
  CloseWhenAllowed();
  host->Step();
  EXPECT_EQ(waits->activeStateName(), "rewarded");
}

}  // namespace
