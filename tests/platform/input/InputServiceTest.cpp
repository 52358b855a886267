/*
 * Checks how InputService turns key and text events, injected between frames, into what a
 * component sees during a frame. KeyProbe notes the answers of Input once per host step, so the
 * index in its lists is the number of the step. An injected event shows in the step that follows
 * it, which is why the order of injections and steps is the substance of each test.
 */
#include <tarnel/platform/input/InputService.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <tarnel/engine/core/HeadlessHost.h>
#include "tests/support/TempDir.h"

namespace tarnel {
namespace {

// Records, per frame step, what the game's components see of one key.
class KeyProbe : public Component {
 public:
  KeyCode key = KeyCode::C;
  std::vector<bool> down, held, up;
  std::vector<std::u16string> typed;

 protected:
  void OnFrame() override {
    down.push_back(Input::GetKeyDown(key));
    held.push_back(Input::GetKey(key));
    up.push_back(Input::GetKeyUp(key));
    typed.emplace_back(Input::TypedText());
  }
};

// The folder is declared before the host that uses its path, and so it also outlives the engine
// when the fixture is destroyed.
struct Keys : ::testing::Test {
  tarnel::test::TempDir temp{"tarnel-input"};
  HeadlessHost host{EngineOptions{.dataFolder = temp.Path()}};
  Engine& engine = host.engine();
  InputService& input = engine.Service<InputService>();
  KeyProbe* probe = engine.CreateSceneObject("probe")->AddComponent<KeyProbe>();
};

TEST_F(Keys, KeyDownIsTrueOnlyInTheFrameAfterThePress) {
  host.Step();
  input.InjectKeyDown(KeyCode::C);
  host.StepFrames(3);
  input.InjectKeyUp(KeyCode::C);
  host.StepFrames(2);
  // Step 1 runs before the press. Steps 2 to 4 hold the key, with down true in the first of them
  // only, and the release shows in step 5, where held ends.
  EXPECT_EQ(probe->down, (std::vector<bool>{false, true, false, false, false, false}));
  EXPECT_EQ(probe->held, (std::vector<bool>{false, true, true, true, false, false}));
  EXPECT_EQ(probe->up, (std::vector<bool>{false, false, false, false, true, false}));
}

TEST_F(Keys, AutoRepeatWhileHeldGivesOneKeyDown) {
  input.InjectKeyDown(KeyCode::C);
  host.Step();
  for (int i = 0; i < 5; ++i) {
    // A further press without a release stands for the key repeat of the system.
    input.InjectKeyDown(KeyCode::C);
    host.Step();
  }
  EXPECT_EQ(probe->down, (std::vector<bool>{true, false, false, false, false, false}));
}

TEST_F(Keys, ATapBetweenTwoFramesStillCountsAsADown) {
  input.InjectKeyDown(KeyCode::C);
  input.InjectKeyUp(KeyCode::C);
  host.StepFrames(2);
  EXPECT_EQ(probe->down, (std::vector<bool>{true, false}));
  // The press is remembered for the frame, but held tells the state at the time of the frame, when
  // the key is already up.
  EXPECT_EQ(probe->held, (std::vector<bool>{false, false}));
}

TEST_F(Keys, OtherKeysAreIndependent) {
  input.InjectKeyDown(KeyCode::Escape);
  host.Step();
  EXPECT_FALSE(probe->down.back());
  EXPECT_TRUE(input.GetKeyDown(KeyCode::Escape));
  // Key codes equal the character codes, lower case for letters.
  EXPECT_EQ(static_cast<int>(KeyCode::A), 'a');
  EXPECT_EQ(static_cast<int>(KeyCode::Alpha7), '7');
  EXPECT_EQ(static_cast<int>(KeyCode::Return), '\r');
}

TEST_F(Keys, TypedTextIsSeenInTheNextFrameOnly) {
  input.InjectText(u"é");
  input.InjectText(u"Ж1");
  host.StepFrames(2);
  input.InjectText(u"a");
  host.Step();
  // Two texts injected before one frame arrive joined in their order.
  EXPECT_EQ(probe->typed, (std::vector<std::u16string>{u"éЖ1", u"", u"a"}));
}

}  // namespace
}  // namespace tarnel
