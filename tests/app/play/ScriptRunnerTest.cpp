/*
 * Runs scripts inside the test process against a small scene built in code, on a host without a
 * window. The scene turns input into things a script can look at: clicks and keys end up in
 * labels, and a state machine moves an object on a known timetable. The fixture's Play parses the
 * text, makes a new runner and returns the failure or nothing. Time is the game's own, 60 frames
 * to the second, so frame counts and the times in messages can be checked exactly.
 */
#include "app/play/ScriptRunner.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

#include <tarnel/engine/core/HeadlessHost.h>
#include <tarnel/engine/core/Scene.h>
#include <tarnel/engine/core/SceneObject.h>
#include <tarnel/engine/render/Png.h>
#include <tarnel/engine/services/Application.h>
#include <tarnel/engine/ui/Button.h>
#include <tarnel/engine/ui/Canvas.h>
#include <tarnel/engine/ui/Image.h>
#include <tarnel/engine/ui/RectTransform.h>
#include <tarnel/engine/ui/Text.h>
#include <tarnel/engine/ui/UiService.h>
#include <tarnel/platform/audio/AudioService.h>
#include <tarnel/platform/audio/ClickSound.h>
#include <tarnel/platform/fsm/StateMachine.h>
#include <tarnel/platform/fsm/actions/Compute.h>
#include <tarnel/platform/fsm/actions/TweenActions.h>
#include <tarnel/platform/fsm/actions/WaitTime.h>
#include <tarnel/platform/input/InputService.h>
#include "tests/support/CaseName.h"
#include "tests/support/TempDir.h"

namespace tarnel::app {
namespace {

RectTransform* Rect(SceneObject* parent, const std::string& name, Vector2 at, Vector2 size) {
  auto* rect = parent->CreateChild(name)->AddComponent<RectTransform>();
  rect->SetSizeDelta(size);
  rect->SetAnchoredPosition(at);
  return rect;
}

// Writes the keys that go down into a label and the text typed into another, quits on
// Escape, and says "ready" after 1 s.
class Keys : public Component {
 public:
  Text* typed = nullptr;
  Text* text = nullptr;
  Text* late = nullptr;

 protected:
  void OnFrame() override {
    // The casts rely on the codes of letter and digit keys being their lower-case ASCII values. A
    // held shift makes no difference to this label, unlike the typed text below: shift and M give
    // "m" here and "M" there.
    for (int c = 'a'; c <= 'z'; ++c)
      if (Input::GetKeyDown(static_cast<KeyCode>(c))) typed->text += static_cast<char16_t>(c);
    for (int c = '0'; c <= '9'; ++c)
      if (Input::GetKeyDown(static_cast<KeyCode>(c))) typed->text += static_cast<char16_t>(c);
    if (Input::GetKeyDown(KeyCode::Space)) typed->text += u' ';
    text->text += Input::TypedText();
    if (Input::GetKeyDown(KeyCode::Escape)) sceneObject()->engine().Service<Application>().Quit();
    // Assigned rather than appended, so repeating it in later frames leaves the label unchanged.
    if (sceneObject()->engine().time().time >= 1.0) late->text = u"ready";
  }
};

// Canvas/Button (counts clicks into Canvas/Label, shows Canvas/Panel), Canvas/Hidden under
// Canvas/Cover, Canvas/Typed, Canvas/Text, Canvas/Late.
void BuildTestScene(Scene& scene) {
  SceneObject* canvas = scene.CreateSceneObject("Canvas");
  canvas->AddComponent<Canvas>();
  Text* label = Rect(canvas, "Label", {0, 200}, {400, 60})->sceneObject()->AddComponent<Text>();
  label->text = u"clicked 0";
  SceneObject* panel = Rect(canvas, "Panel", {0, -300}, {300, 100})->sceneObject();
  panel->SetActive(false);
  SceneObject* button = Rect(canvas, "Button", {0, 0}, {200, 100})->sceneObject();
  button->AddComponent<Image>()->color = Color{0, 0, 1, 1};
  // Covers its parent completely, so a tap at the button's centre meets this image first. The
  // click still has to reach the button, which shows that a child does not count as covering its
  // parent.
  Rect(button, "Caption", {0, 0}, {200, 100})->sceneObject()->AddComponent<Image>();
  // The listener outlives this function, so it shares ownership of the counter instead of
  // referring to a local variable.
  auto clicks = std::make_shared<int>(0);
  button->AddComponent<Button>()->onClick.AddListener([=] {
    // The count is a single character, '0' plus the number of clicks, so it reads correctly up to
    // 9.
    label->text = u"clicked " + std::u16string(1, static_cast<char16_t>(u'0' + ++*clicks));
    panel->SetActive(true);
  });
  SceneObject* hidden = Rect(canvas, "Hidden", {0, 400}, {200, 100})->sceneObject();
  hidden->AddComponent<Image>();
  hidden->AddComponent<Button>();
  // Has the same centre as Hidden and is larger on both sides, so no point of Hidden stays free.
  Rect(canvas, "Cover", {0, 400}, {300, 150})->sceneObject()->AddComponent<Image>();
  auto* keys = canvas->AddComponent<Keys>();
  keys->typed = Rect(canvas, "Typed", {0, -100}, {400, 60})->sceneObject()->AddComponent<Text>();
  keys->late = Rect(canvas, "Late", {0, -200}, {400, 60})->sceneObject()->AddComponent<Text>();
  keys->text = Rect(canvas, "Text", {0, -400}, {400, 60})->sceneObject()->AddComponent<Text>();

  // Canvas/Mover carries the machine "walk": it counts to 3 in "count" over 0.3 s, then moves
  // itself from (0, 0) to (-220, 300) in 0.5 s in "move", and rests in "rest".
  SceneObject* mover = Rect(canvas, "Mover", {0, 0}, {50, 50})->sceneObject();
  auto* walk = mover->AddComponent<fsm::StateMachine>();
  walk->machineName = "walk";
  // One variable of each type, so that the tests can see how a script's text is compared with
  // every one of them, including the vector, which cannot be compared.
  walk->variables().AddInt("steps", 0);
  walk->variables().AddFloat("speed", 1.5f);
  walk->variables().AddBool("done", false);
  walk->variables().AddText("word", u"hi there");
  walk->variables().AddVector("spot", {});
  fsm::State& count = walk->AddState("count");
  // Adds 1 in each frame until min holds it at 3. Three frames are enough, far less than the 0.3 s
  // this state lasts, so the value is steady well before the machine moves on.
  count.Add<fsm::Compute>("steps = min(steps + 1, 3)").everyFrame = true;
  count.Add<fsm::WaitTime>(0.3f, "counted");
  count.On("counted", "move");
  fsm::State& move = walk->AddState("move");
  fsm::TweenMove& tween = move.Add<fsm::TweenMove>();
  tween.position = Vector3{-220, 300, 0};
  tween.isLocal = true;
  tween.time = 0.5f;
  tween.finishEvent = "moved";
  move.On("moved", "rest");
  walk->AddState("rest").Add<fsm::Compute>("done = true");
}

class ScriptRunnerTest : public ::testing::Test {
 protected:
  // The host takes its data folder from m_folder, which therefore has to be declared before it.
  // The scene is loaded by its index, 0, as the first one registered; scripts know it by the name
  // "Test".
  ScriptRunnerTest() : m_host(EngineOptions{.dataFolder = m_folder.Path() / "data"}) {
    Engine& engine = m_host.engine();
    engine.Service<UiService>();
    engine.RegisterScene("Test", BuildTestScene);
    engine.LoadScene(0);
  }

  // Returns nothing when the script passed. A maxFrames of 0 sets no limit. The runner is made
  // anew for each call and kept in the fixture, so a test can read its frames, captures and quit
  // state afterwards. A parse error is reported with EXPECT because the ASSERT macros cannot be
  // used in a function that returns a value.
  std::optional<ScriptFailure> Play(const std::string& text, int64_t maxFrames = 0) {
    const Script script = ParseScript(text);
    EXPECT_TRUE(script.errors.empty()) << script.errors[0].message;
    m_runner.emplace(m_host, ScriptRunOptions{m_folder.Path() / "shots", maxFrames});
    return m_runner->Run(script);
  }

  test::TempDir m_folder{"tarnel-script"};
  HeadlessHost m_host;
  std::optional<ScriptRunner> m_runner;
};

TEST_F(ScriptRunnerTest, TapPressesTheControlAtTheCentreOfItsRectangle) {
  // An expectation that already holds passes without running a frame, so the frames counted below
  // come from the two taps alone.
  EXPECT_EQ(Play("expect active Canvas/Panel false within 0s\n"
                 "tap Canvas/Button\n"
                 "expect text Canvas/Label \"clicked 1\" within 0s\n"
                 "expect active Canvas/Panel true within 0s\n"
                 "tap Canvas/Button/Caption\n"
                 "expect text Canvas/Label \"clicked 2\" within 0s"),
            std::nullopt);
  EXPECT_EQ(m_runner->frames(), 4);  // down, frame, up, frame; twice
}

TEST_F(ScriptRunnerTest, FailedExpectationNamesItsLineAndWhatWasSeen) {
  const std::optional<ScriptFailure> failure =
      Play("wait 2 frames\n\nexpect text Canvas/Label \"clicked 9\" within 0.5s\nwait 1s");
  ASSERT_TRUE(failure);
  EXPECT_EQ(failure->line, 3);
  EXPECT_EQ(failure->source, "expect text Canvas/Label \"clicked 9\" within 0.5s");
  EXPECT_EQ(failure->message, "Canvas/Label shows \"clicked 0\" after 0.5 s");
  EXPECT_EQ(m_runner->frames(),
            2 + 30);  // the timeout on the game's clock; the last line never ran
}

TEST_F(ScriptRunnerTest, ExpectationWaitsUntilItHolds) {
  EXPECT_EQ(Play("expect text Canvas/Late ready within 2s\nexpect scene Test within 0s"),
            std::nullopt);
  // The label changes in the first frame whose time is at least 1.0, which may be up to one frame
  // late; the small extra term allows for rounding.
  EXPECT_NEAR(m_host.engine().time().time, 1.0, 1.0 / 60 + 1e-9);
}

TEST_F(ScriptRunnerTest, ExpectationsSeeMachinesVariablesStatesAndPositions) {
  // The order follows the machine's timetable. The position (0, 0) has to be checked while "count"
  // still lasts, before the tween starts at about 0.3 s, and "move" has to be seen during its 0.5
  // s.
  const std::optional<ScriptFailure> failure = Play(
      "expect state Canvas/Mover walk count within 0.1s\n"
      "expect var Canvas/Mover walk steps 3 within 1s\n"
      "expect var Canvas/Mover walk speed 1.5 within 0s\n"
      "expect var Canvas/Mover walk word \"hi there\" within 0s\n"
      "expect position Canvas/Mover 0 0 within 0s\n"
      "expect state Canvas/Mover walk move within 1s\n"
      "expect position Canvas/Mover -220 300 near 0.01 within 1s\n"
      "expect state Canvas/Mover walk rest within 0.1s\n"
      "expect var Canvas/Mover walk done true within 0s\n");
  EXPECT_FALSE(failure) << failure->line << ": " << failure->message;
}

struct LogicMiss {
  const char* line;
  const char* message;
};
class ScriptRunnerLogicMiss : public ScriptRunnerTest,
                              public ::testing::WithParamInterface<LogicMiss> {};

TEST_P(ScriptRunnerLogicMiss, FailsWithWhatItSaw) {
  const std::optional<ScriptFailure> failure = Play(GetParam().line);
  ASSERT_TRUE(failure);
  EXPECT_EQ(failure->message, GetParam().message);
}

// Whole messages are compared here, including the time waited. In 0.1 s six frames pass, so
// "steps" has reached 3 but the machine is still in "count". Text that does not fit a variable's
// type gets a message of its own instead of the current value. At (0, 0) the mover is 10 away from
// (10, 0), outside the tolerance of 5.
INSTANTIATE_TEST_SUITE_P(
    Logic, ScriptRunnerLogicMiss,
    ::testing::Values(
        LogicMiss{"expect var Canvas/Mover walk steps 9 within 0.1s",
                  "steps of machine 'walk' on Canvas/Mover is 3 after 0.1 s"},
        LogicMiss{"expect var Canvas/Mover walk speed 2 within 0s",
                  "speed of machine 'walk' on Canvas/Mover is 1.5 after 0 s"},
        LogicMiss{"expect var Canvas/Mover walk done yes within 0s",
                  "done of machine 'walk' on Canvas/Mover it is a bool: expect true or false, "
                  "not \"yes\" after 0 s"},
        LogicMiss{"expect var Canvas/Mover walk steps 1.5 within 0s",
                  "steps of machine 'walk' on Canvas/Mover it is an int: \"1.5\" is not one "
                  "after 0 s"},
        LogicMiss{"expect var Canvas/Mover walk spot 0 within 0s",
                  "spot of machine 'walk' on Canvas/Mover it is a vector variable, which a script "
                  "cannot compare after 0 s"},
        LogicMiss{"expect var Canvas/Mover walk lives 3 within 0s",
                  "machine 'walk' on Canvas/Mover has no variable 'lives' (nor a global of that "
                  "name) after 0 s"},
        LogicMiss{"expect var Canvas/Mover run steps 3 within 0s",
                  "no machine 'run' on Canvas/Mover after 0 s"},
        LogicMiss{"expect state Canvas/Mover walk rest within 0.1s",
                  "machine 'walk' on Canvas/Mover is in state 'count' after 0.1 s"},
        LogicMiss{"expect position Canvas/Mover 10 0 near 5 within 0s",
                  "Canvas/Mover is at (0, 0) after 0 s"},
        LogicMiss{"expect position Canvas/Label 0 0 within 0s",
                  "Canvas/Label is at (0, 200) after 0 s"}));

// Each start matches one `expect sound`: two taps satisfy two expectations, not three.
TEST_F(ScriptRunnerTest, ExpectSoundTakesEachStartOnce) {
  // Added by the test and not by the scene, so the other tests run without it. The second and
  // third taps both come before their expectations: a start is kept until an expectation takes it,
  // even if it happened in an earlier step.
  m_host.engine().Find("Canvas")->AddComponent<ClickSound>();
  const std::optional<ScriptFailure> failure = Play(
      "tap Canvas/Button\n"
      "expect sound tap within 0s\n"
      "tap Canvas/Button\n"
      "tap Canvas/Button\n"
      "expect sound tap within 0s\n"
      "expect sound tap within 0s\n"
      "expect sound tap within 0.5s\n");
  ASSERT_TRUE(failure);
  EXPECT_EQ(failure->line, 7);
  EXPECT_EQ(failure->message, "no sound \"tap\" started (none did) after 0.5 s");
}

TEST_F(ScriptRunnerTest, ExpectSoundSaysWhenTheSoundIsOff) {
  m_host.engine().Find("Canvas")->AddComponent<ClickSound>();
  // Switched off before the script runs, so the tap starts no sound and the failure has to add the
  // reason.
  ASSERT_TRUE(m_host.engine().Service<AudioService>().SetSoundOn(false));
  const std::optional<ScriptFailure> off =
      Play("tap Canvas/Button\nexpect sound tap within 0.1s\n");
  ASSERT_TRUE(off);
  EXPECT_EQ(off->message,
            "no sound \"tap\" started (none did); the sound is switched off after 0.1 s");
}

TEST_F(ScriptRunnerTest, WaitsCountFramesOrGameSeconds) {
  EXPECT_EQ(Play("wait 1s\nwait 5 frames\nwait 0s"), std::nullopt);
  // 1 s is 60 frames, the 5 are added to it, and a wait of 0 s runs none: 65.
  EXPECT_EQ(m_runner->frames(), 65);
}

// As on a device keyboard: a character key types its character (a capital under a held
// shift), and typed text goes in whole even where no key stands for it.
TEST_F(ScriptRunnerTest, TypeAndKeyReachTheInputService) {
  // Typed collects key presses and Text the characters. "ab 1", z, q and m reach both, the last as
  // "M" in Text because of the held shift. Backspace adds nothing to either, and "é-Ж" appears
  // just in Text, since Keys watches only a to z, the digits and the space.
  EXPECT_EQ(Play("type \"ab 1\"\nkey z\npress q\nrelease q\n"
                 "press lshift\nkey m\nrelease lshift\nkey backspace\ntype \"é-Ж\"\n"
                 "expect text Canvas/Typed \"ab 1zqm\" within 0s\n"
                 "expect text Canvas/Text \"ab 1zqMé-Ж\" within 0s"),
            std::nullopt);
}

// A quick key is down and up within one frame; the game still sees it go down, once, and
// the key is not left held.
TEST_F(ScriptRunnerTest, QuickKeyGoesDownAndUpInOneFrame) {
  // The label gets one x per frame in which the key goes down, so "xx" also shows that two quick
  // keys in a row are not merged into one frame.
  EXPECT_EQ(Play("key x quick\nkey x quick\nwait 2 frames\n"
                 "expect text Canvas/Typed xx within 0s\n"
                 "expect text Canvas/Text xx within 0s"),
            std::nullopt);
  EXPECT_FALSE(m_host.engine().Service<InputService>().GetKey(KeyCode::X));
}

struct BadTap {
  const char* line;
  const char* message;
};

class ScriptRunnerBadTap : public ScriptRunnerTest, public ::testing::WithParamInterface<BadTap> {};

TEST_P(ScriptRunnerBadTap, FailsAtOnceWithWhy) {
  const std::optional<ScriptFailure> failure = Play(GetParam().line);
  ASSERT_TRUE(failure);
  EXPECT_EQ(failure->line, 1);
  EXPECT_EQ(failure->message, GetParam().message);
  // The target is checked before the pointer goes down, so a refused tap runs no frame.
  EXPECT_EQ(m_runner->frames(), 0);
}

// The point in the last message is the centre of Hidden in screen pixels. The screen is 720 by
// 1280 with its centre at (360, 640); Hidden lies 400 above that, and screen y counts downwards,
// giving 640 - 400 = 240.
INSTANTIATE_TEST_SUITE_P(Taps, ScriptRunnerBadTap,
                         ::testing::Values(BadTap{"tap Canvas/Nothing",
                                                  "no object at Canvas/Nothing"},
                                           BadTap{"tap Canvas/Panel", "Canvas/Panel is not active"},
                                           BadTap{"tap Canvas/Hidden",
                                                  "Canvas/Hidden is covered at (360, 240) by "
                                                  "Canvas/Cover"}),
                         tarnel::test::NamedBy(&BadTap::line));

TEST_F(ScriptRunnerTest, CaptureWritesTheScreenAsPng) {
  ASSERT_EQ(Play("wait 1 frame\ncapture first"), std::nullopt);
  ASSERT_EQ(m_runner->captures().size(), 1u);
  const std::filesystem::path file = m_folder.Path() / "shots" / "first.png";
  EXPECT_EQ(m_runner->captures()[0], file);
  std::ifstream in(file, std::ios::binary);
  const std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(in), {}};
  const std::optional<DecodedImage> picture = DecodePng(bytes);
  ASSERT_TRUE(picture);
  // The picture has the size of the whole screen, not of the canvas content.
  EXPECT_EQ(picture->width, 720);
  EXPECT_EQ(picture->height, 1280);
}

TEST_F(ScriptRunnerTest, QuittingEndsTheRunAndFailsTheStepsLeft) {
  const std::optional<ScriptFailure> failure = Play("key back\nwait 1s\n");
  ASSERT_TRUE(failure);
  EXPECT_EQ(failure->line, 2);
  EXPECT_EQ(failure->message, "the game quit before this step");
  EXPECT_TRUE(m_runner->quit());
}

TEST_F(ScriptRunnerTest, QuittingWhileAnExpectationWaitsFailsAtItsLine) {
  // Escape is down before the first frame: the game quits in the frame the expectation waits.
  m_host.engine().Service<InputService>().InjectKeyDown(KeyCode::Escape);
  const std::optional<ScriptFailure> failure =
      Play("# the label never changes\n\nexpect text Canvas/Label \"clicked 9\" within 2s");
  ASSERT_TRUE(failure);
  EXPECT_EQ(failure->line, 3);
  EXPECT_EQ(failure->source, "expect text Canvas/Label \"clicked 9\" within 2s");
  EXPECT_EQ(failure->message, "the game quit while waiting: Canvas/Label shows \"clicked 0\"");
  EXPECT_TRUE(m_runner->quit());
  EXPECT_EQ(m_runner->frames(), 1);
}

TEST_F(ScriptRunnerTest, QuittingAtTheEndPasses) {
  // With no step left after the quit there is nothing to fail, so the run counts as passed.
  EXPECT_EQ(Play("wait 2 frames\nkey escape"), std::nullopt);
  EXPECT_TRUE(m_runner->quit());
}

TEST_F(ScriptRunnerTest, FrameLimitStopsARunThatWouldGoOn) {
  // The limit counts over the whole run: 5 frames go to the first wait, and the second is cut off
  // after 15 of its 60.
  const std::optional<ScriptFailure> failure = Play("wait 5 frames\nwait 1s", 20);
  ASSERT_TRUE(failure);
  EXPECT_EQ(failure->line, 2);
  EXPECT_EQ(failure->message, "the frame limit of 20 frames was reached");
  EXPECT_EQ(m_runner->frames(), 20);
}

}  // namespace
}  // namespace tarnel::app
