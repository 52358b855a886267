// The shipped play scene, loaded from its file and played on the headless host with seeded
// rolls: a bot that leans away from the rocks it reads in the scene lasts over a minute, a
// player who never steers loses within seconds; the summary shows the score and the best
// (new or not), Retry starts again, a pause holds the pace; tilt and touch both steer.
// The machines and objects are held by Ref and looked up by name each time: a run that leaves
// the scene, or a scene file that changed, fails with a message instead of reading a machine
// that has gone.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include <tarnel/base/Utf.h>
#include <tarnel/engine/core/HeadlessHost.h>
#include <tarnel/engine/core/SceneObject.h>
#include <tarnel/engine/core/Time.h>
#include <tarnel/engine/render/Framebuffer.h>
#include <tarnel/engine/render/ScreenCapture.h>
#include <tarnel/engine/scene/SceneFiles.h>
#include <tarnel/engine/services/StoredSettings.h>
#include <tarnel/engine/ui/Button.h>
#include <tarnel/engine/ui/RectTransform.h>
#include <tarnel/engine/ui/RenderService.h>
#include <tarnel/engine/ui/Text.h>
#include <tarnel/engine/ui/UiService.h>
#include <tarnel/platform/fsm/MachineService.h>
#include <tarnel/platform/fsm/StateMachine.h>
#include <tarnel/platform/input/InputService.h>
#include "tests/engine/support/Golden.h"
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
    SceneObject* canvas = engine.Find("PlayCanvas");
    SceneObject* player = Below(canvas, "Field/Player");
    ASSERT_NE(game, nullptr) << "the play scene has no object 'Game'";
    ASSERT_NE(player, nullptr) << "the play scene has no object 'Player'";
    run = game->GetComponent<StateMachine>();
    steer = player->GetComponent<StateMachine>();
    ASSERT_TRUE(run) << "'Game' has no machine";
    ASSERT_TRUE(steer) << "'Player' has no machine";
  }

  // The object at `path` ("Field/Player") below `object`, or nullptr.
  static SceneObject* Below(SceneObject* object, std::string_view path) {
    for (std::string_view rest = path; object && !rest.empty();) {
      const size_t slash = rest.find('/');
      object = object->FindChild(std::string(rest.substr(0, slash)));
      rest = slash == std::string_view::npos ? std::string_view{} : rest.substr(slash + 1);
    }
    return object;
  }
  // The machine's own variable, else the global of that name, as the machine's actions see it.
  const tarnel::fsm::Variable* Variable(const Ref<StateMachine>& m, const char* name) {
    if (const tarnel::fsm::Variable* own = m->FindVariable(name)) return own;
    return engine.Service<tarnel::fsm::MachineService>().globals().Find(name);
  }
  std::string_view StateOf(const Ref<StateMachine>& m) { return m ? m->activeStateName() : kGone; }
  int32_t Int(const Ref<StateMachine>& m, const char* name) {
    if (!m) {
      ADD_FAILURE() << "reading '" << name << "': " << kGone;
      return -1;
    }
    const tarnel::fsm::Variable* v = Variable(m, name);
    if (!v) {
      ADD_FAILURE() << "machine '" << m->displayName() << "' has no variable '" << name << "'";
      return -1;
    }
    return v->intValue;
  }
  // The object at `path` under the play canvas, or nullptr with a failure.
  SceneObject* OnCanvas(const std::string& path) {
    SceneObject* found = Below(engine.Find("PlayCanvas"), path);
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
  // Plays for up to `seconds` as a bot that tilts the device: it reads the rocks and coins in
  // the field and leans towards the place across the field with the most room from the rocks
  // that will reach the player's row soon (a coin's place counts a little more). Returns the
  // seconds played until the run ended, or `seconds`.
  double Bot(double seconds) {
    auto& input = engine.Service<tarnel::InputService>();
    double t = 0;
    for (; t < seconds && StateOf(run) != "Hit" && StateOf(run) != "Summary" &&
           StateOf(run) != "Over";
         t += host.fixedStep()) {
      const float px = X("Field/Player");
      float best = px, bestCost = 1e9f;
      for (float x = -300; x <= 300; x += 10) {
        float cost = std::abs(x - px) * 0.2f;
        for (const char* pool : {"Field/Rocks", "Field/Movers"})
          for (SceneObject* rock : Out(pool)) {
            const float y = Y(rock) + 490;  // above the player's row
            if (y < -110 || y > 650) continue;
            const float rx = rock->GetComponent<tarnel::RectTransform>()->anchoredPosition().x;
            const float soon = 1 + (650 - y) / 200;
            cost += std::max(0.0f, 150 - std::abs(rx - x)) * soon;
            // A rock close above, between here and there, is in the way of the move.
            if (y < 260 && rx > std::min(px, x) - 100 && rx < std::max(px, x) + 100) cost += 400;
          }
        for (SceneObject* coin : Out("Field/Coins"))
          if (std::abs(coin->GetComponent<tarnel::RectTransform>()->anchoredPosition().x - x) < 30)
            cost -= 15;
        if (cost < bestCost) bestCost = cost, best = x;
      }
      input.SetTilt(std::clamp((best - px) / 60.0f, -1.0f, 1.0f));
      topPace = std::max(topPace, Float(run, "pace"));
      host.Step();
    }
    input.SetTilt(0);
    return t;
  }
  std::vector<SceneObject*> Out(const char* pool) {
    std::vector<SceneObject*> out;
    SceneObject* p = OnCanvas(pool);
    for (int i = 0; p && i < p->childCount(); ++i)
      if (p->GetChild(i)->ownActive()) out.push_back(p->GetChild(i));
    return out;
  }
  static float Y(SceneObject* o) {
    return o->GetComponent<tarnel::RectTransform>()->anchoredPosition().y;
  }
  float X(const std::string& path) {
    SceneObject* o = OnCanvas(path);
    return o ? o->GetComponent<tarnel::RectTransform>()->anchoredPosition().x : 0;
  }
  float Float(const Ref<StateMachine>& m, const char* name) {
    const tarnel::fsm::Variable* v = m ? Variable(m, name) : nullptr;
    if (!v) ADD_FAILURE() << "no variable '" << name << "'";
    return v ? v->floatValue : 0;
  }
  void Shot(const char* golden) {
    host.Step();
    tarnel::test::ExpectMatchesGolden(
        tarnel::CaptureFramebuffer(engine.Service<tarnel::RenderService>().framebuffer()), golden);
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
    SceneObject* score = OnCanvas("PlayMenu/Score");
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
  float topPace = 0;  // the fastest pace a bot's run reached
};

TEST_F(PlaySceneTest, ASteeringBotLastsOverAMinuteAndCollectsPoints) {
  const double lasted = Bot(75);
  EXPECT_GE(lasted, 60.0) << "score " << Int(run, "score");
  EXPECT_GT(Int(run, "score"), 0);
  EXPECT_EQ(ScoreText(), tarnel::ToUtf16(std::to_string(Int(run, "score"))));
  EXPECT_GT(topPace, 2.0f) << "the pace rises over the run";
}

TEST_F(PlaySceneTest, APlayerWhoNeverSteersLosesWithinFifteenSeconds) {
  ASSERT_TRUE(host.RunUntil([&] { return StateOf(run) == "Over"; }, 15));
  EXPECT_TRUE(Shown("GameOver"));
}

TEST_F(PlaySceneTest, TheSummaryStoresABeatenBestAndSaysSo) {
  tarnel::StoredSettings::SetInt("Best", 0);
  Bot(20);
  ASSERT_TRUE(host.RunUntil([&] { return StateOf(run) == "Over"; }, 20));
  const int32_t score = Int(run, "score");
  ASSERT_GT(score, 0);
  EXPECT_EQ(tarnel::StoredSettings::GetInt("Best"), score);
  EXPECT_TRUE(Shown("GameOver/Panel/NewBest"));
  auto* value = OnCanvas("GameOver/Panel/ScoreValue")->GetComponent<tarnel::Text>();
  EXPECT_EQ(value->text, tarnel::ToUtf16(std::to_string(score)));
}

TEST_F(PlaySceneTest, AWorseRunLeavesTheBestAloneAndShowsIt) {
  tarnel::StoredSettings::SetInt("Best", 500);
  ASSERT_TRUE(host.RunUntil([&] { return StateOf(run) == "Over"; }, 15));
  EXPECT_EQ(tarnel::StoredSettings::GetInt("Best"), 500);
  EXPECT_FALSE(Shown("GameOver/Panel/NewBest"));
  EXPECT_EQ(OnCanvas("GameOver/Panel/BestValue")->GetComponent<tarnel::Text>()->text, u"500");
}

TEST_F(PlaySceneTest, RetryStartsANewRunAtOnce) {
  Bot(5);
  ASSERT_TRUE(host.RunUntil([&] { return StateOf(run) == "Over"; }, 15));
  Click("GameOver/Panel/RetryButton");
  host.StepFrames(2);
  ASSERT_EQ(engine.activeScene().name(), "play");
  ASSERT_NO_FATAL_FAILURE(FindMachines());
  EXPECT_EQ(StateOf(run), "Ready");
  EXPECT_EQ(Int(run, "score"), 0);
  EXPECT_FALSE(Shown("GameOver"));
  ASSERT_TRUE(host.RunUntil([&] { return StateOf(run) == "Rest"; }, 2));
}

TEST_F(PlaySceneTest, MenuFromTheSummaryReturnsToTheMenu) {
  ASSERT_TRUE(host.RunUntil([&] { return StateOf(run) == "Over"; }, 15));
  Click("GameOver/Panel/MenuButton");
  host.StepFrames(2);
  EXPECT_EQ(engine.activeScene().name(), "menu");
}

TEST_F(PlaySceneTest, APauseHoldsThePaceAndResumeGoesOnFromIt) {
  Bot(8);
  Click("PlayMenu/PauseButton");
  EXPECT_EQ(tarnel::Time::timeScale(), 0.0f);
  EXPECT_TRUE(Shown("PauseMenu"));
  const float elapsed = Float(run, "elapsed"), pace = Float(run, "pace");
  const float rockY = [&] {
    auto out = Out("Field/Rocks");
    return out.empty() ? 0 : Y(out[0]);
  }();
  host.RunFor(5);
  EXPECT_EQ(Float(run, "elapsed"), elapsed);
  EXPECT_EQ(Float(run, "pace"), pace);
  if (auto out = Out("Field/Rocks"); !out.empty()) {
    EXPECT_EQ(Y(out[0]), rockY);
  }

  Click("PauseMenu/ResumeButton");
  EXPECT_EQ(tarnel::Time::timeScale(), 1.0f);
  Bot(1);
  EXPECT_NEAR(Float(run, "elapsed"), elapsed + 1, 0.05);
  EXPECT_GE(Float(run, "pace"), pace);
}

TEST_F(PlaySceneTest, MenuFromPauseReturnsToTheMenuWithTheClockRunning) {
  host.RunFor(1);
  Click("PlayMenu/PauseButton");
  Click("PauseMenu/MenuButton");
  host.StepFrames(2);
  EXPECT_EQ(engine.activeScene().name(), "menu");
  EXPECT_EQ(tarnel::Time::timeScale(), 1.0f);
}

TEST_F(PlaySceneTest, InTouchModeHoldingAHalfSteersThatWay) {
  tarnel::StoredSettings::SetInt("input", 1);
  engine.LoadScene("play");
  ASSERT_NO_FATAL_FAILURE(FindMachines());
  engine.Service<tarnel::RenderService>();
  host.RunFor(0.3);
  ASSERT_TRUE(Shows("TouchRig"));
  EXPECT_TRUE(Shows("PlayMenu/TouchHint"));
  EXPECT_FALSE(Shows("PlayMenu/Hint"));
  auto& ui = engine.Service<tarnel::UiService>();
  // On the player itself, just left of its centre: the press goes through to the left half.
  ui.PointerDown(330, 1130);
  host.RunFor(0.4);
  EXPECT_LT(X("Field/Player"), -100);
  ui.PointerUp(330, 1130);
  ui.PointerDown(600, 300);
  host.RunFor(0.8);
  EXPECT_GT(X("Field/Player"), 100);
  ui.PointerUp(600, 300);
  // Let go: the player glides to a stop.
  host.RunFor(0.5);
  const float rest = X("Field/Player");
  host.RunFor(0.3);
  EXPECT_NEAR(X("Field/Player"), rest, 1);
}

TEST_F(PlaySceneTest, InTiltModeTheDeviceAndTheKeysSteerAndTheHintSaysSo) {
  host.RunFor(0.3);
  EXPECT_FALSE(Shows("TouchRig"));
  EXPECT_TRUE(Shows("PlayMenu/Hint"));
  EXPECT_FALSE(Shows("PlayMenu/TouchHint"));
  auto& input = engine.Service<tarnel::InputService>();
  input.InjectKeyDown(tarnel::KeyCode::D);
  host.RunFor(0.3);
  input.InjectKeyUp(tarnel::KeyCode::D);
  const float afterKey = X("Field/Player");
  EXPECT_GT(afterKey, 50);
  input.SetTilt(-0.5f);
  host.RunFor(0.8);
  input.SetTilt(0);
  EXPECT_LT(X("Field/Player"), afterKey - 100);
}

TEST_F(PlaySceneTest, TheHintStaysUntilTheFirstPointsAndNotInLaterRuns) {
  host.RunFor(0.3);
  EXPECT_TRUE(Shows("PlayMenu/Hint"));
  Bot(40);
  ASSERT_GT(Int(run, "score"), 0);
  EXPECT_FALSE(Shows("PlayMenu/Hint"));
  engine.LoadScene("play");
  ASSERT_NO_FATAL_FAILURE(FindMachines());
  host.RunFor(0.3);
  EXPECT_FALSE(Shows("PlayMenu/Hint"));
}

// Pictures of one seeded run: the start, mid-run with pickups and particles, the hit, and the
// summaries with and without a new best.
TEST_F(PlaySceneTest, PicturesOfARun) {
  engine.Service<tarnel::RenderService>();
  tarnel::StoredSettings::SetInt("Best", 0);
  engine.LoadScene("play");
  ASSERT_NO_FATAL_FAILURE(FindMachines());
  host.RunFor(0.5);
  {
    SCOPED_TRACE("start");
    Shot("play_run_start.png");
  }
  Bot(14);
  {
    SCOPED_TRACE("mid");
    Shot("play_run_mid.png");
  }
  ASSERT_TRUE(host.RunUntil([&] { return StateOf(run) == "Hit"; }, 15));
  host.StepFrames(3);
  {
    SCOPED_TRACE("hit");
    Shot("play_run_hit.png");
  }
  ASSERT_TRUE(host.RunUntil([&] { return StateOf(run) == "Over"; }, 3));
  host.RunFor(0.5);
  {
    SCOPED_TRACE("new best");
    Shot("play_run_new_best.png");
  }
  tarnel::StoredSettings::SetInt("Best", 900);
  Click("GameOver/Panel/RetryButton");
  host.StepFrames(2);
  ASSERT_NO_FATAL_FAILURE(FindMachines());
  ASSERT_TRUE(host.RunUntil([&] { return StateOf(run) == "Over"; }, 15));
  host.RunFor(0.5);
  Shot("play_run_summary.png");
}

}  // namespace
