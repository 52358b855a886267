// Game logic in one state instead of a chain of them: Compute, SwitchEvent and ActivateOneOf
// in machines read from scene files, the load-time check of expressions, and key edges that
// are seen once however many states a press leads through in its frame.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <tarnel/engine/core/SceneObject.h>
#include <tarnel/engine/scene/SceneDocument.h>
#include <tarnel/platform/fsm/actions/Compute.h>
#include <tarnel/platform/fsm/actions/VariableActions.h>
#include <tarnel/platform/fsm/actions/WatchKey.h>
#include <tarnel/platform/input/InputService.h>
#include "MachineFixture.h"

namespace tarnel::fsm::test {
namespace {

// Takes a machine from scene text to a running object. Read parses the text and collects faults,
// and Load also builds the scene and returns the machine of the object named Brain.
struct MachineLogic : MachineScene {
  std::vector<SceneFault> faults;

  std::unique_ptr<SceneDocument> Read(const std::string& text) {
    faults.clear();
    // Stands in for the prefab lookup and refuses each request, so the scene texts must be
    // complete in themselves.
    auto none = [](std::string_view, std::string&, std::string& error) {
      error = "no prefabs here";
      return false;
    };
    return SceneDocument::Read("logic", text, none, faults);
  }
  std::string Messages() const {
    std::string out;
    for (const auto& f : faults) out += f.ToString() + "\n";
    return out;
  }
  StateMachine* Load(const std::string& text) {
    auto document = Read(text);
    // An ASSERT cannot be used in a function that returns a value. The failure is recorded here,
    // and the caller has to stop on the null pointer itself.
    EXPECT_TRUE(document) << Messages();
    if (!document) return nullptr;
    engine.Build([&](Scene& scene) { document->Populate(scene); });
    return engine.Find("Brain")->GetComponent<StateMachine>();
  }
  int32_t Int(StateMachine* m, const char* name) { return m->FindVariable(name)->intValue; }
};

// A ring of three lanes stepped with a random stride, the object of the lane switched on, and
// the lane's event sent: all in one state.
constexpr const char* kLanes = R"({
  "objects": [
    {"name": "Blocks", "children": [
      {"name": "B0", "active": false}, {"name": "B1", "active": false},
      {"name": "B2", "active": false}]},
    {"name": "Brain", "components": [{
      "type": "StateMachine", "machineName": "lanes",
      "variables": [{"name": "lane", "type": "Int"}, {"name": "block", "type": "Object"},
                    {"name": "spot", "type": "Vector", "vectorValue": [0, 720, 0]}],
      "states": [
        {"name": "step",
         "actions": [
           {"type": "Compute", "expression": "lane = (lane + rand(1, 2)) % 3; spot.x = lane * 220 - 220"},
           {"type": "ActivateOneOf", "index": {"variable": "lane"}, "store": "block",
            "resetOnExit": true,
            "objects": [{"value": "Blocks/B0"}, {"value": "Blocks/B1"}, {"value": "Blocks/B2"}]},
           {"type": "SwitchEvent", "value": {"variable": "lane"},
            "cases": [{"equals": 0, "event": "LEFT"}, {"equals": 2, "event": "RIGHT"}],
            "otherwise": "MIDDLE"}
         ],
         "transitions": [{"event": "LEFT", "target": "left"}, {"event": "RIGHT", "target": "right"},
                         {"event": "MIDDLE", "target": "middle"}]},
        {"name": "left", "transitions": [{"event": "again", "target": "step"}]},
        {"name": "middle", "transitions": [{"event": "again", "target": "step"}]},
        {"name": "right", "transitions": [{"event": "again", "target": "step"}]}
      ]}]}
  ]
})";

TEST_F(MachineLogic, OneStateStepsTheLaneSwitchesItsObjectAndSendsItsEvent) {
  service().Seed(3);
  StateMachine* m = Load(kLanes);
  ASSERT_NE(m, nullptr);
  host.Step();
  // The scene text gives lane no value and it starts at 0, so the first roll too must land
  // somewhere else.
  int32_t previous = 0;
  for (int round = 0; round < 20; ++round) {
    const int32_t lane = Int(m, "lane");
    ASSERT_GE(lane, 0);
    ASSERT_LE(lane, 2);
    EXPECT_NE(lane, previous) << "a stride of 1 or 2 on a ring of 3 always moves";
    previous = lane;
    EXPECT_EQ(m->activeStateName(), lane == 0 ? "left" : lane == 2 ? "right" : "middle");
    EXPECT_FLOAT_EQ(m->FindVariable("spot")->vectorValue.x, lane * 220.0f - 220.0f);
    const std::string chosen = "B" + std::to_string(lane);
    // The variable still refers to the chosen block after the state has been left and the block
    // switched off.
    EXPECT_EQ(m->FindVariable("block")->objectValue.get(),
              engine.Find("Blocks")->FindChild(chosen));
    // The chosen block was on while the state ran and went off when it was left.
    for (const char* name : {"B0", "B1", "B2"})
      EXPECT_FALSE(engine.Find("Blocks")->FindChild(name)->ownActive()) << name;
    // Leads back to step and from there straight on to the next lane's state, all within the call,
    // so the loop needs no further host step.
    m->SendEvent("again");
  }
}

TEST_F(MachineLogic, ActivateOneOfOutsideItsListIsAnActionError) {
  LogCapture log;
  std::string text = kLanes;
  // 31 is the length of the text replaced, up to and including its semicolon, so the assignment to
  // spot.x stays in place. Change the expression in kLanes and this number has to follow.
  text.replace(text.find("lane = (lane + rand(1, 2)) % 3;"), 31, "lane = 5;");
  StateMachine* m = Load(text);
  ASSERT_NE(m, nullptr);
  host.Step();
  EXPECT_TRUE(log.Contains(
      "machine 'lanes' state 'step' action 2 'ActivateOneOf': index 5 is outside the list of 3"));
  // The failed action does not stop the next one: SwitchEvent has no case for 5 and sends MIDDLE.
  EXPECT_EQ(m->activeStateName(), "middle") << "the machine goes on";
}

TEST_F(MachineLogic, ExpressionsAreCheckedWhenTheFileIsRead) {
  struct Case {
    const char* expression;
    const char* fault;
  } cases[] = {
      {"lane = lane +", "column 14: expected a number, a variable or '(', found the end"},
      {"lane = spot", "column 8: 'spot' is a vector; name one of its parts"},
      {"lane = 1.5", "column 8: 'lane' is an int and the value is a float"},
      {"block = 1", "column 1: 'block' is object; expressions take"},
  };
  // Each expression replaces the good one in otherwise unchanged text. None holds a quote, so the
  // JSON stays valid and the expression is the only thing to refuse. If the old text were not
  // found, replace would throw and the test would fail.
  for (const Case& c : cases) {
    std::string text = kLanes;
    const std::string old = "lane = (lane + rand(1, 2)) % 3; spot.x = lane * 220 - 220";
    text.replace(text.find(old), old.size(), c.expression);
    EXPECT_EQ(Read(text), nullptr) << c.expression;
    // The fault names the whole path from the document to the action, and actions are counted from
    // 1. Only the start of the reason is given in the table, which is why the message is searched
    // and not compared.
    const std::string expected = std::string(
                                     "logic: Brain: StateMachine: machine 'lanes' state "
                                     "'step' action 1 'Compute': expression \"") +
                                 c.expression + "\": " + c.fault;
    EXPECT_NE(Messages().find(expected), std::string::npos) << expected << "\n" << Messages();
  }
}

TEST_F(MachineLogic, AGlobalIsCheckedWhenTheMachineStarts) {
  // The file cannot know a global's type; binding does, and logs the action as the run does.
  LogCapture log;
  service().globals().AddText("title", u"Tarnel");
  StateMachine* m = MakeMachine("m");
  m->variables().AddInt("count", 0);
  State& s = m->AddState("s");
  s.Add<Compute>("count = title + 1");
  s.Add<Compute>("count = best + 1");
  // Added after the action that reads it but before the first step. The name is looked up when the
  // machine starts, so this is early enough, and count becomes 4 + 1 = 5.
  service().globals().AddInt("best", 4);
  host.Step();
  EXPECT_TRUE(
      log.Contains("machine 'm' state 's' action 1 'Compute': expression "
                   "\"count = title + 1\": column 9: 'title' is text"));
  // The second action runs although the first could not be bound.
  EXPECT_EQ(m->FindVariable("count")->intValue, 5);
}

TEST_F(MachineLogic, ComputeEveryFrameAndARunTimeFaultIsLoggedOnce) {
  LogCapture log;
  StateMachine* m = MakeMachine("m");
  m->variables().AddInt("frames", 0);
  m->variables().AddInt("zero", 0);
  State& s = m->AddState("s");
  s.Add<Compute>("frames += 1").everyFrame = true;
  // The failed division leaves zero at 0, so the same fault is there to be met on entry and in
  // every update. The log must still hold it once, or a running game would fill it with one line a
  // frame.
  s.Add<Compute>("zero = frames / zero").everyFrame = true;
  host.StepFrames(4);
  EXPECT_EQ(m->FindVariable("frames")->intValue, 5) << "on entry and in each of 4 updates";
  EXPECT_EQ(log.Count("division by zero"), 1);
  EXPECT_TRUE(
      log.Contains("machine 'm' state 's' action 2 'Compute': expression "
                   "\"zero = frames / zero\": division by zero"));
}

// Lanes as states, each watching both arrows: one press from an edge lane enters the middle
// lane, which watches the same key in the same frame; it must not take the press again.
TEST_F(MachineLogic, AKeyPressIsSeenOnceWhateverStatesItLeadsTo) {
  // Starts in lane2, where one left press must lead to lane1. If lane1 took the same press again,
  // the machine would end in lane0 in that very frame.
  StateMachine* m = MakeMachine("steer");
  m->variables().AddInt("moves", 0);
  m->variables().AddBool("sawLeft", false);
  const char* lanes[] = {"lane0", "lane1", "lane2"};
  for (int i = 0; i < 3; ++i) {
    State& s = m->AddState(lanes[i]);
    // Runs once per entry, so moves counts the states entered: 1 for the start and 2 after the
    // first press.
    s.Add<Compute>("moves += 1");
    s.Add<WatchKey>(KeyCode::LeftArrow, EventRef("LEFT"));
    s.Add<WatchKey>(KeyCode::RightArrow, EventRef("RIGHT"));
    // The edge lanes have no transition outwards, so a press against the edge is sent as an event
    // but leads nowhere.
    if (i > 0) s.On("LEFT", lanes[i - 1]);
    if (i < 2) s.On("RIGHT", lanes[i + 1]);
  }
  // Up edges too: a second machine moves on release and must also move one step.
  StateMachine* up = MakeMachine("up");
  for (int i = 0; i < 3; ++i) {
    State& s = up->AddState(lanes[i]);
    WatchKey& w = s.Add<WatchKey>(KeyCode::LeftArrow, EventRef("LEFT"));
    w.watch = KeyWatch::Up;
    if (i > 0) s.On("LEFT", lanes[i - 1]);
  }
  // Set before the first step, which starts the machines; otherwise they would begin in lane0, the
  // first state added, and have nowhere to go on LEFT.
  m->startState = "lane2";
  up->startState = "lane2";
  host.Step();
  auto& input = engine.Service<InputService>();
  input.InjectKeyDown(KeyCode::LeftArrow);
  host.Step();
  EXPECT_EQ(m->activeStateName(), "lane1") << "one press, one lane";
  EXPECT_EQ(m->FindVariable("moves")->intValue, 2);
  host.StepFrames(3);  // held: no new edge
  EXPECT_EQ(m->activeStateName(), "lane1");
  input.InjectKeyUp(KeyCode::LeftArrow);
  // The frame of the release moves only the second machine. The first watches presses and stays in
  // lane1, ready for the next one.
  host.Step();
  EXPECT_EQ(up->activeStateName(), "lane1") << "one release, one lane";
  input.InjectKeyDown(KeyCode::LeftArrow);
  host.Step();
  EXPECT_EQ(m->activeStateName(), "lane0") << "the next press moves again";
}

// The other side of the rule above: a press must not be used up by the first watcher that sees it,
// only kept from states entered because of it.
TEST_F(MachineLogic, TwoWatchersOfOneKeyInOneStateBothSeeThePress) {
  StateMachine* m = MakeMachine("m");
  m->variables().AddBool("a", false);
  m->variables().AddBool("b", false);
  State& s = m->AddState("s");
  // With an empty event the state is not left, and what each watcher saw can be read from its own
  // variable.
  s.Add<WatchKey>(KeyCode::Space, EventRef()).store = "a";
  s.Add<WatchKey>(KeyCode::Space, EventRef()).store = "b";
  host.Step();
  engine.Service<InputService>().InjectKeyDown(KeyCode::Space);
  host.Step();
  EXPECT_TRUE(m->FindVariable("a")->boolValue);
  EXPECT_TRUE(m->FindVariable("b")->boolValue);
}

}  // namespace
}  // namespace tarnel::fsm::test
