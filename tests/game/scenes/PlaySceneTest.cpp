// The shipped play scene, loaded from its file and played on the headless host: dodging scores,
// a hit ends the run, stores a beaten best and returns to the menu; pausing stops the run.

#include <gtest/gtest.h>

#include <tarnel/base/Utf.h>
#include <tarnel/engine/core/HeadlessHost.h>
#include <tarnel/engine/core/SceneObject.h>
#include <tarnel/engine/core/Time.h>
#include <tarnel/engine/scene/SceneFiles.h>
#include <tarnel/engine/services/StoredSettings.h>
#include <tarnel/engine/ui/Button.h>
#include <tarnel/engine/ui/Text.h>
#include <tarnel/platform/fsm/MachineService.h>
#include <tarnel/platform/fsm/StateMachine.h>
#include <tarnel/platform/input/InputService.h>
#include "tests/support/TempDir.h"

namespace {

using tarnel::SceneObject;
using tarnel::fsm::StateMachine;

struct PlaySceneTest : ::testing::Test {
  PlaySceneTest() {
    engine.RegisterScene("menu", [](tarnel::Scene&) {});
    engine.RegisterScene("play", [this](tarnel::Scene& scene) {
      auto document = engine.Service<tarnel::SceneFiles>().Read("play");
      ASSERT_TRUE(document);
      document->Populate(scene);
    });
  }
  void SetUp() override {
    // The same blocks every run: the machines' random rolls come from one seeded source.
    engine.Service<tarnel::fsm::MachineService>().Seed(7);
    engine.LoadScene("play");
    ASSERT_EQ(engine.activeScene().name(), "play");
    run = engine.Find("Game")->GetComponent<StateMachine>();
    steer = engine.Find("Player")->GetComponent<StateMachine>();
    ASSERT_NE(run, nullptr);
    ASSERT_NE(steer, nullptr);
  }

  int32_t Int(StateMachine* m, const char* name) { return m->FindVariable(name)->intValue; }
  void Press(tarnel::KeyCode key) {
    auto& input = engine.Service<tarnel::InputService>();
    input.InjectKeyDown(key);
    host.Step();
    input.InjectKeyUp(key);
    host.Step();
  }
  // Plays for `seconds`, stepping out of the falling block's lane.
  void Dodge(double seconds) {
    for (double t = 0; t < seconds; t += host.fixedStep()) {
      if (run->activeStateName().starts_with("Fall") && Int(run, "blockLane") == Int(steer, "lane"))
        Press(Int(steer, "lane") == 0 ? tarnel::KeyCode::RightArrow : tarnel::KeyCode::LeftArrow);
      host.Step();
    }
  }
  std::u16string ScoreText() {
    return engine.Find("PlayCanvas")->FindChild("Score")->GetComponent<tarnel::Text>()->text;
  }

  tarnel::test::TempDir dir{"tarnel-play-scene"};
  tarnel::HeadlessHost host{
      tarnel::EngineOptions{.dataFolder = dir.Path(), .assetsFolder = TARNEL_SOURCE_DIR "/assets"}};
  tarnel::Engine& engine = host.engine();
  StateMachine* run = nullptr;
  StateMachine* steer = nullptr;
};

TEST_F(PlaySceneTest, DodgingScoresAndAHitStoresTheBeatenBestAndReturnsToTheMenu) {
  tarnel::StoredSettings::SetInt("Best", 2);
  Dodge(8);
  const int32_t score = Int(run, "score");
  EXPECT_GE(score, 4);
  EXPECT_EQ(ScoreText(), tarnel::ToUtf16(std::to_string(score)));

  // Stand still: the next block in this lane ends the run.
  ASSERT_TRUE(host.RunUntil([&] { return run->activeStateName() == "Over"; }, 20));
  EXPECT_EQ(tarnel::StoredSettings::GetInt("Best"), Int(run, "score"));
  EXPECT_TRUE(engine.Find("PlayCanvas")->FindChild("GameOver")->ownActive());
  ASSERT_TRUE(host.RunUntil([&] { return engine.activeScene().name() == "menu"; }, 3));
}

TEST_F(PlaySceneTest, AWorseRunLeavesTheBestAlone) {
  tarnel::StoredSettings::SetInt("Best", 500);
  ASSERT_TRUE(host.RunUntil([&] { return run->activeStateName() == "Over"; }, 30));
  EXPECT_EQ(tarnel::StoredSettings::GetInt("Best"), 500);
}

TEST_F(PlaySceneTest, PauseStopsTheRunAndResumeGoesOn) {
  host.RunFor(1.2);
  SceneObject* canvas = engine.Find("PlayCanvas");
  canvas->FindChild("PauseButton")->GetComponent<tarnel::Button>()->onClick.Invoke();
  EXPECT_EQ(tarnel::Time::timeScale(), 0.0f);
  EXPECT_TRUE(canvas->FindChild("PauseMenu")->ownActive());
  EXPECT_FALSE(canvas->FindChild("PlayMenu")->ownActive());
  const std::string state(run->activeStateName());
  host.RunFor(5);
  EXPECT_EQ(run->activeStateName(), state);

  canvas->FindChild("ResumeButton")->GetComponent<tarnel::Button>()->onClick.Invoke();
  EXPECT_EQ(tarnel::Time::timeScale(), 1.0f);
  EXPECT_TRUE(canvas->FindChild("PlayMenu")->ownActive());
  ASSERT_TRUE(host.RunUntil([&] { return run->activeStateName() != state; }, 3));
}

TEST_F(PlaySceneTest, MenuFromPauseReturnsToTheMenuWithTheClockRunning) {
  host.RunFor(1);
  SceneObject* canvas = engine.Find("PlayCanvas");
  canvas->FindChild("PauseButton")->GetComponent<tarnel::Button>()->onClick.Invoke();
  canvas->FindChild("MenuButton")->GetComponent<tarnel::Button>()->onClick.Invoke();
  host.StepFrames(2);
  EXPECT_EQ(engine.activeScene().name(), "menu");
  EXPECT_EQ(tarnel::Time::timeScale(), 1.0f);
}

}  // namespace
