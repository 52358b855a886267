// The shipped play scene, loaded from its file and played on the headless host: dodging scores,
// a hit ends the run, stores a beaten best and returns to the menu; pausing stops the run; in
// touch mode a press on either half of the screen steers.

#include <gtest/gtest.h>

#include <tarnel/base/Utf.h>
#include <tarnel/engine/core/HeadlessHost.h>
#include <tarnel/engine/core/SceneObject.h>
#include <tarnel/engine/core/Time.h>
#include <tarnel/engine/render/Framebuffer.h>
#include <tarnel/engine/scene/SceneFiles.h>
#include <tarnel/engine/services/StoredSettings.h>
#include <tarnel/engine/ui/Button.h>
#include <tarnel/engine/ui/RenderService.h>
#include <tarnel/engine/ui/Text.h>
#include <tarnel/engine/ui/UiService.h>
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
  // A press and release at a screen pixel (y down), then frames for the step's tween to end.
  void Touch(float x, float y) {
    auto& ui = engine.Service<tarnel::UiService>();
    ui.PointerDown(x, y);
    host.Step();
    ui.PointerUp(x, y);
    host.RunFor(0.3);
  }
  bool Shows(const char* path) {
    SceneObject* object = engine.Find("PlayCanvas");
    for (std::string_view rest = path; object && !rest.empty();) {
      const size_t slash = rest.find('/');
      object = object->FindChild(std::string(rest.substr(0, slash)));
      rest = slash == std::string_view::npos ? std::string_view{} : rest.substr(slash + 1);
    }
    return object && object->activeInTree();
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

// The player's row on the 720 x 1280 screen and the middle of its lanes, in pixels.
constexpr float kPlayerY = 1130;
constexpr float kLaneX[] = {140, 360, 580};

TEST_F(PlaySceneTest, InTouchModeEitherHalfSteersAndNothingCoversThePlayer) {
  tarnel::StoredSettings::SetInt("input", 1);
  engine.LoadScene("play");
  steer = engine.Find("Player")->GetComponent<StateMachine>();
  engine.Service<tarnel::RenderService>();  // draws every frame from now on
  host.RunFor(0.3);
  ASSERT_TRUE(Shows("TouchRig"));
  EXPECT_TRUE(Shows("PlayMenu/TouchHint"));
  EXPECT_FALSE(Shows("PlayMenu/Hint"));

  // On the player itself, just left of its centre: the press goes through to the left half.
  Touch(kLaneX[1] - 30, kPlayerY);
  EXPECT_EQ(Int(steer, "lane"), 0);
  // High on the right half, far from the player.
  Touch(600, 300);
  EXPECT_EQ(Int(steer, "lane"), 1);
  Touch(kLaneX[1] + 30, kPlayerY);
  EXPECT_EQ(Int(steer, "lane"), 2);

  // The player is drawn in its own colour in every lane: no steering control lies over it.
  const tarnel::Framebuffer& screen = engine.Service<tarnel::RenderService>().framebuffer();
  for (int lane : {2, 1, 0}) {
    SCOPED_TRACE(lane);
    if (lane < Int(steer, "lane")) Touch(100, 600);
    const tarnel::Color32 pixel = screen.GetPixel(static_cast<int>(kLaneX[lane]), 1180);
    EXPECT_EQ(Int(steer, "lane"), lane);
    EXPECT_NEAR(pixel.r, 77, 1);
    EXPECT_NEAR(pixel.g, 217, 1);
    EXPECT_NEAR(pixel.b, 128, 1);
  }
}

TEST_F(PlaySceneTest, InTiltModeTheKeysHintShowsAndNoTouchRig) {
  host.RunFor(0.3);
  EXPECT_FALSE(Shows("TouchRig"));
  EXPECT_TRUE(Shows("PlayMenu/Hint"));
  EXPECT_FALSE(Shows("PlayMenu/TouchHint"));
  engine.Service<tarnel::UiService>().PointerClick(kLaneX[0], kPlayerY);
  host.RunFor(0.3);
  EXPECT_EQ(Int(steer, "lane"), 1);
}

}  // namespace
