// The shipped play scene, loaded from its file and played on the headless host: dodging scores,
// a hit ends the run, stores a beaten best and returns to the menu; pausing stops the run; in
// touch mode a press on either half of the screen steers.
// The machines and objects are held by Ref and looked up by name each time: a run that leaves
// the scene, or a scene file that changed, fails with a message instead of reading a machine
// that has gone.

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

using tarnel::Ref;
using tarnel::SceneObject;
using tarnel::fsm::StateMachine;

// Said in place of a state when the machine has gone (its scene was left).
constexpr std::string_view kGone = "(the machine has gone with its scene)";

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
    FindMachines();
  }
  // The machines of the play scene now loaded (again after every load).
  void FindMachines() {
    SceneObject* game = engine.Find("Game");
    SceneObject* player = engine.Find("Player");
    ASSERT_NE(game, nullptr) << "the play scene has no object 'Game'";
    ASSERT_NE(player, nullptr) << "the play scene has no object 'Player'";
    run = game->GetComponent<StateMachine>();
    steer = player->GetComponent<StateMachine>();
    ASSERT_TRUE(run) << "'Game' has no machine";
    ASSERT_TRUE(steer) << "'Player' has no machine";
  }

  std::string_view StateOf(const Ref<StateMachine>& m) { return m ? m->activeStateName() : kGone; }
  int32_t Int(const Ref<StateMachine>& m, const char* name) {
    if (!m) {
      ADD_FAILURE() << "reading '" << name << "': " << kGone;
      return -1;
    }
    const tarnel::fsm::Variable* v = m->FindVariable(name);
    if (!v) {
      ADD_FAILURE() << "machine '" << m->displayName() << "' has no variable '" << name << "'";
      return -1;
    }
    return v->intValue;
  }
  // The object at `path` under the play canvas, or nullptr with a failure.
  SceneObject* OnCanvas(const std::string& path) {
    SceneObject* canvas = engine.Find("PlayCanvas");
    SceneObject* found = canvas ? canvas->FindChild(path) : nullptr;
    if (!found) ADD_FAILURE() << "no object '" << path << "' on the play canvas";
    return found;
  }
  bool Shown(const std::string& path) {
    SceneObject* object = OnCanvas(path);
    return object && object->ownActive();
  }
  void Click(const std::string& path) {
    SceneObject* object = OnCanvas(path);
    auto* button = object ? object->GetComponent<tarnel::Button>() : nullptr;
    if (!button) return ADD_FAILURE() << "no button '" << path << "'", void();
    button->onClick.Invoke();
  }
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
      if (StateOf(run).starts_with("Fall") && Int(run, "blockLane") == Int(steer, "lane"))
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
    SceneObject* score = OnCanvas("Score");
    auto* text = score ? score->GetComponent<tarnel::Text>() : nullptr;
    if (score && !text) ADD_FAILURE() << "'Score' has no Text";
    return text ? text->text : u"";
  }

  tarnel::test::TempDir dir{"tarnel-play-scene"};
  tarnel::HeadlessHost host{
      tarnel::EngineOptions{.dataFolder = dir.Path(), .assetsFolder = TARNEL_SOURCE_DIR "/assets"}};
  tarnel::Engine& engine = host.engine();
  Ref<StateMachine> run;
  Ref<StateMachine> steer;
};

TEST_F(PlaySceneTest, DodgingScoresAndAHitStoresTheBeatenBestAndReturnsToTheMenu) {
  tarnel::StoredSettings::SetInt("Best", 2);
  Dodge(8);
  const int32_t score = Int(run, "score");
  EXPECT_GE(score, 4);
  EXPECT_EQ(ScoreText(), tarnel::ToUtf16(std::to_string(score)));

  // Stand still: the next block in this lane ends the run.
  ASSERT_TRUE(host.RunUntil([&] { return StateOf(run) == "Over"; }, 20));
  EXPECT_EQ(tarnel::StoredSettings::GetInt("Best"), Int(run, "score"));
  EXPECT_TRUE(Shown("GameOver"));
  ASSERT_TRUE(host.RunUntil([&] { return engine.activeScene().name() == "menu"; }, 3));
}

TEST_F(PlaySceneTest, AWorseRunLeavesTheBestAlone) {
  tarnel::StoredSettings::SetInt("Best", 500);
  ASSERT_TRUE(host.RunUntil([&] { return StateOf(run) == "Over"; }, 30));
  EXPECT_EQ(tarnel::StoredSettings::GetInt("Best"), 500);
}

TEST_F(PlaySceneTest, PauseStopsTheRunAndResumeGoesOn) {
  host.RunFor(1.2);
  Click("PauseButton");
  EXPECT_EQ(tarnel::Time::timeScale(), 0.0f);
  EXPECT_TRUE(Shown("PauseMenu"));
  EXPECT_FALSE(Shown("PlayMenu"));
  const std::string state(StateOf(run));
  const int32_t score = Int(run, "score");
  host.RunFor(5);
  EXPECT_EQ(StateOf(run), state);
  EXPECT_EQ(Int(run, "score"), score);

  Click("ResumeButton");
  EXPECT_EQ(tarnel::Time::timeScale(), 1.0f);
  EXPECT_TRUE(Shown("PlayMenu"));
  // The block falling at the pause lands: it is dodged (the score goes up) or it hits.
  ASSERT_TRUE(
      host.RunUntil([&] { return Int(run, "score") != score || StateOf(run) != state; }, 3));
}

TEST_F(PlaySceneTest, MenuFromPauseReturnsToTheMenuWithTheClockRunning) {
  host.RunFor(1);
  Click("PauseButton");
  Click("MenuButton");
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
  ASSERT_NO_FATAL_FAILURE(FindMachines());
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
