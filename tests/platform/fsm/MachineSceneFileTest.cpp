/*
 * Builds scenes from JSON text and checks that the state machines described there run without any
 * code of their own. A valid text is parsed by Read, turned into objects by Populate inside
 * engine.Build, and then driven by host steps or SendEvent while the test looks at the active
 * state, the variables and the objects acted on. Parsing comes before building, so a text with a
 * fault yields no document and the scene is not touched. The fixture keeps the faults of the
 * latest Read, which the assertions print or search.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <tarnel/engine/core/SceneObject.h>
#include <tarnel/engine/core/Transform.h>
#include <tarnel/engine/scene/SceneDocument.h>
#include <tarnel/engine/ui/RectTransform.h>
#include "MachineFixture.h"

namespace tarnel::fsm::test {
namespace {

struct MachineFile : MachineScene {
  std::vector<SceneFault> faults;

  // Clears the faults first, so that a test which reads several texts in a loop sees only those of
  // the latest one. The name "machines" given to the document comes back at the front of each
  // fault, as the last test checks.
  std::unique_ptr<SceneDocument> Read(const std::string& text) {
    faults.clear();
    // Refuses every prefab with an error. The texts here contain none, so the callback only has to
    // satisfy the reader.
    auto none = [](std::string_view, std::string&, std::string& error) {
      error = "no prefabs here";
      return false;
    };
    return SceneDocument::Read("machines", text, none, faults);
  }
  // One fault per line, and an empty string when there are none, so a search for a fault's text
  // then finds nothing.
  std::string Messages() const {
    std::string out;
    for (const auto& f : faults) out += f.ToString() + "\n";
    return out;
  }
};

// A machine authored as data: variables (one refers to an object by path), a counter, a wait,
// a test of the counter, a property set and a global transition.
constexpr const char* kMachine = R"({
  "objects": [
    {"name": "Panel"},
    {"name": "Brain", "components": [{
      "type": "StateMachine",
      "machineName": "brain",
      "variables": [
        {"name": "panel", "type": "Object", "objectValue": "Panel"},
        {"name": "count", "type": "Int"},
        {"name": "off", "type": "Bool", "boolValue": false}
      ],
      "states": [
        {"name": "count",
         "actions": [
           {"type": "AddToInt", "variable": "count", "amount": 2, "everyFrame": true},
           {"type": "TestInt", "value": {"variable": "count"}, "other": 6,
            "comparison": "GreaterOrEqual", "trueEvent": "enough", "everyFrame": true}
         ],
         "transitions": [{"event": "enough", "target": "wait"}]},
        {"name": "wait",
         "actions": [{"type": "WaitTime", "seconds": 0.5, "finishEvent": "waited"}],
         "transitions": [{"event": "waited", "target": "hide"}]},
        {"name": "hide",
         "actions": [{"type": "SetObjectActive", "target": {"variable": "panel"},
                      "active": {"variable": "off"}}]},
        {"name": "menu"}
      ],
      "globalTransitions": [{"event": "menu", "target": "menu"}]
    }]}
  ]
})";

TEST_F(MachineFile, AMachineFromAFileRunsItsStates) {
  auto document = Read(kMachine);
  ASSERT_TRUE(document) << Messages();
  engine.Build([&](Scene& scene) { document->Populate(scene); });
  auto* m = engine.Find("Brain")->GetComponent<StateMachine>();
  ASSERT_NE(m, nullptr);
  SceneObject* panel = engine.Find("Panel");
  // Both actions run on entry and again on each update, the addition first, so the test of the
  // counter sees the sum of the same pass: 2, 4, then 6 in the second step. With the two actions
  // swapped it would still see 4 in the second step and the state would be left a step later.
  host.Step();  // enter: 2, update: 4
  EXPECT_EQ(m->activeStateName(), "count");
  host.Step();  // 6: enough
  EXPECT_EQ(m->activeStateName(), "wait");
  EXPECT_EQ(m->FindVariable("count")->intValue, 6);
  // The wait is 0.5 s; the extra 0.05 s leaves three frames at 60 a second for rounding and for
  // the change of state.
  host.RunFor(0.55);
  EXPECT_EQ(m->activeStateName(), "hide");
  // The target came from the variable "panel", which the reader had filled from the path "Panel",
  // and the value from the variable "off".
  EXPECT_FALSE(panel->ownActive());
  // The state "hide" has no transitions of its own, so the global one answers. The new state is
  // there as soon as SendEvent returns, without a step.
  m->SendEvent("menu");
  EXPECT_EQ(m->activeStateName(), "menu");
}

// MoveAtSpeed, written in the short forms: a rectangle falls for a variable's number of
// seconds, exactly as far as that takes, and says so; a plain object drifts until its state
// is left.
TEST_F(MachineFile, MoveAtSpeedMovesForItsTimeOrUntilTheStateIsLeft) {
  // The plain string "Block" names an object by its path and "$fall" names a variable, where the
  // machine above writes an object with a "variable" member. The second move has no "seconds", so
  // nothing but leaving the state ends it.
  auto document = Read(R"({"objects": [
    {"name": "Block", "rect": {"anchoredPosition": [0, 100]}},
    {"name": "Cloud", "transform": {"position": [5, 0, 0]}},
    {"name": "Brain", "components": [{"type": "StateMachine",
      "variables": [{"name": "fall", "type": "Float", "floatValue": 0.5}],
      "states": [
        {"name": "falling", "actions": [
           {"type": "MoveAtSpeed", "target": "Block", "velocity": [0, -300], "seconds": "$fall",
            "finishEvent": "landed"},
           {"type": "MoveAtSpeed", "target": "Cloud", "velocity": [60, 0, 0]}],
         "transitions": [{"event": "landed", "target": "rest"}]},
        {"name": "rest"}]}]}]})");
  ASSERT_TRUE(document) << Messages();
  engine.Build([&](Scene& scene) { document->Populate(scene); });
  auto* m = engine.Find("Brain")->GetComponent<StateMachine>();
  auto* block = dynamic_cast<RectTransform*>(engine.Find("Block")->transform());
  Transform* cloud = engine.Find("Cloud")->transform();
  ASSERT_TRUE(block);
  // Ten frames at 60 a second are about 0.17 s of the 0.5 s, so both moves must be under way.
  host.StepFrames(10);
  EXPECT_EQ(m->activeStateName(), "falling");
  EXPECT_LT(block->anchoredPosition().y, 100.0f);
  const float drifted = cloud->localPosition.x;
  EXPECT_GT(drifted, 5.0f);
  // Now 40 frames have passed, about 0.67 s, which is beyond the end of the fall.
  host.StepFrames(30);
  EXPECT_EQ(m->activeStateName(), "rest");
  // 0.5 s at -300 a second is -150, which takes the block from 100 to -50. The last move has to be
  // cut to the time that is left: one whole frame too many would add another 5 units, far outside
  // the tolerance.
  EXPECT_NEAR(block->anchoredPosition().y, -50.0f, 1e-3);
  EXPECT_EQ(block->anchoredPosition().x, 0.0f);
  // The drift stopped with its state, two thirds of a second in at the most.
  const float stopped = cloud->localPosition.x;
  EXPECT_LE(stopped, 5.0f + 60.0f * 40 / 60 + 1e-3);
  // The bound above would also hold for a drift that is still going on, so only these further
  // frames prove that it stopped. Exact equality is right because nothing may write the position
  // any more.
  host.StepFrames(5);
  EXPECT_EQ(cloud->localPosition.x, stopped);
}

// An overlap watched for its beginning is reported once while it lasts, also when the
// watching state is entered again because of it: a near miss scored once, not in a loop of
// states until the machine's guard stops it.
TEST_F(MachineFile, AnOverlapThatBeganIsReportedOnceAcrossStateEntries) {
  // The rectangles are 100 wide and placed 50 apart, so they overlap from the start and never
  // part. AddToInt is done on entry, so "scored" finishes at once and leads straight back to
  // "watch".
  auto document = Read(R"({"objects": [
    {"name": "Canvas", "rect": {"sizeDelta": [720, 1280]}, "components": [{"type": "Canvas"}],
     "children": [
       {"name": "Player", "rect": {"sizeDelta": [100, 100]},
        "components": [{"type": "Collider", "group": "player"}]},
       {"name": "Rock", "rect": {"sizeDelta": [100, 100], "anchoredPosition": [50, 0]},
        "components": [{"type": "Collider", "group": "near"}]}]},
    {"name": "Brain", "components": [{"type": "StateMachine",
      "variables": [{"name": "near", "type": "Int"}],
      "states": [
        {"name": "watch", "actions": [{"type": "Overlap", "collider": "Canvas/Player",
           "group": "near", "watch": "Begin", "event": "NEAR"}],
         "transitions": [{"event": "NEAR", "target": "scored"}]},
        {"name": "scored", "actions": [{"type": "AddToInt", "variable": "near", "amount": 1}],
         "transitions": [{"event": "FINISHED", "target": "watch"}]}]}]}]})");
  ASSERT_TRUE(document) << Messages();
  engine.Build([&](Scene& scene) { document->Populate(scene); });
  auto* m = engine.Find("Brain")->GetComponent<StateMachine>();
  ASSERT_NE(m, nullptr);
  host.StepFrames(10);
  // A count of 1 with the machine back in "watch" shows one full round: 0 would mean that the
  // overlap was missed, 2 or more that it was reported again.
  EXPECT_EQ(m->FindVariable("near")->intValue, 1);
  EXPECT_EQ(m->activeStateName(), "watch");
}

TEST_F(MachineFile, GlobalVariablesFromAFileAreSharedAndOutliveTheirScene) {
  // The machine declares no "lives" itself, so the name in AddToInt has to be found among the
  // global variables. The action does not run every frame and takes one life per entry of "die".
  constexpr const char* kGlobals = R"({"objects": [
    {"name": "Globals", "components": [{"type": "GlobalVariables",
      "variables": [{"name": "lives", "type": "Int", "intValue": 3}]}]},
    {"name": "Brain", "components": [{"type": "StateMachine",
      "states": [{"name": "die", "actions": [{"type": "AddToInt", "variable": "lives",
                                              "amount": -1}]}]}]}
  ]})";
  auto document = Read(kGlobals);
  ASSERT_TRUE(document) << Messages();
  engine.Build([&](Scene& scene) { document->Populate(scene); });
  host.Step();
  EXPECT_EQ(service().globals().Find("lives")->intValue, 2);
  // Both objects go before the same document is populated again, so the scene holds one of each
  // and a fresh machine enters "die" once more.
  engine.Destroy(engine.Find("Globals"));
  engine.Destroy(engine.Find("Brain"));
  host.Step();
  engine.Build([&](Scene& scene) { document->Populate(scene); });
  host.Step();
  // 3 became 2 in the first scene and 1 in the second. Had the second declaration set the variable
  // to 3 again, the result would be 2.
  EXPECT_EQ(service().globals().Find("lives")->intValue, 1) << "declared again, kept its value";
}

// One faulty text: what labels the case in failures, states is the JSON array put into the
// machine, and fault is a part of the message that must appear.
struct BadMachine {
  const char* what;
  const char* states;
  const char* fault;
};

TEST_F(MachineFile, ABrokenMachineIsRefusedWithTheFileAndNothingIsCreated) {
  const BadMachine cases[] = {
      {"unknown target", R"([{"name": "a", "transitions": [{"event": "go", "target": "b"}]}])",
       "StateMachine: machine 'Brain' state 'a': transition on 'go' to unknown state 'b'"},
      {"two states of a name", R"([{"name": "a"}, {"name": "a"}])",
       "StateMachine: machine 'Brain': a second state 'a'"},
      {"unknown action", R"([{"name": "a", "actions": [{"type": "Explode"}]}])", "Explode"},
      {"wrong parameter type",
       R"([{"name": "a", "actions": [{"type": "WaitTime", "seconds": "x"}]}])", "seconds"},
  };
  for (const BadMachine& c : cases) {
    // The machine gets no "machineName", so faults that quote a machine call it by its object's
    // name, 'Brain'.
    const std::string text = std::string(R"({"objects": [{"name": "Brain", "components": [)") +
                             R"({"type": "StateMachine", "states": )" + c.states + "}]}]}";
    EXPECT_EQ(Read(text), nullptr) << c.what;
    EXPECT_NE(Messages().find(c.fault), std::string::npos) << c.what << ":\n" << Messages();
    // Each fault starts with the name of the document and the object it lies in.
    EXPECT_NE(Messages().find("machines: Brain: "), std::string::npos) << Messages();
  }
  // Nothing is populated in this test, so this checks that Read alone creates no objects, not even
  // for the parts that were valid.
  EXPECT_EQ(engine.Find("Brain"), nullptr);
}

}  // namespace
}  // namespace tarnel::fsm::test
