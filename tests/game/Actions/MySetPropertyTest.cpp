/*
 * Runs the property-setting action inside a small state machine and looks at which of two things
 * it changed: a scene object's own active switch, or a field found by name on the target. The
 * fixture keeps the target and the value in machine variables, and its helper builds the state
 * that reads them. Stepping the host then starts the machine and runs the action.
 */
#include <tarnel/game/Actions/MySetProperty.h>

#include <gtest/gtest.h>

#include <tarnel/base/Log.h>
#include <tarnel/engine/core/HeadlessHost.h>
#include <tarnel/engine/reflect/Reflect.h>
#include <tarnel/platform/fsm/StateMachine.h>
#include "support/TempDir.h"

namespace {

using namespace tarnel::game;

using tarnel::Component;
using tarnel::Engine;
using tarnel::EngineOptions;
using tarnel::HeadlessHost;
using tarnel::LogCapture;
using tarnel::SceneObject;
using tarnel::fsm::ObjectParam;
using tarnel::fsm::Param;
using tarnel::fsm::StateMachine;

}  // namespace

// A component with a field named "active", so that the component case has somewhere to go.
class Lamp : public Component {
 public:
  bool active = true;
};
// Makes the component and its field known by name, which is how the action reaches "active" on it.
TARNEL_COMPONENT(Lamp, Component);
TARNEL_FIELDS(Lamp, active);

namespace {

struct MySetPropertyScene : ::testing::Test {
  tarnel::test::TempDir folder{"tarnel-mysetproperty"};
  HeadlessHost host{EngineOptions{.dataFolder = folder.Path()}};
  Engine& engine = host.engine();
  // Members are initialized in the order they are declared, so the host and engine come before the
  // objects, and the panel before the lamp it carries.
  SceneObject* panel = engine.CreateSceneObject("panel");
  Lamp* lamp = panel->AddComponent<Lamp>();
  StateMachine* machine = engine.CreateSceneObject("machine")->AddComponent<StateMachine>();

  MySetPropertyScene() {
    machine->variables().AddObject("panel", panel);
    machine->variables().AddObject("lamp", lamp);
    machine->variables().AddBool("show", false);
  }
  // A state "set" with the action, leaving for "done" when its actions have finished.
  MySetProperty& Action(const char* target, const char* property) {
    // "set" is added first and is the state the machine starts in. Callers go on changing the
    // returned action after "done" has been added, so the action must not move when the machine
    // gains states.
    MySetProperty& a = machine->AddState("set").On("FINISHED", "done").Add<MySetProperty>();
    a.targetProperty.targetObject = ObjectParam::Var(target);
    a.targetProperty.propertyName = property;
    a.targetProperty.boolParameter = Param<bool>::Var("show");
    machine->AddState("done");
    return a;
  }
};

TEST_F(MySetPropertyScene, ResetMakesASetterThatRunsOnce) {
  MySetProperty action;
  // Both flags start at the opposite of the expected result, so the checks fail if Reset leaves
  // them alone.
  action.everyFrame = true;
  action.targetProperty.setter = false;
  action.Reset();
  EXPECT_TRUE(action.targetProperty.setter);
  EXPECT_FALSE(action.everyFrame);
  EXPECT_TRUE(action.targetProperty.propertyName.empty());
}

TEST_F(MySetPropertyScene, ActiveOnASceneObjectSwitchesItOffOnEntryAndFinishes) {
  Action("panel", "active");
  host.Step();
  EXPECT_FALSE(panel->ownActive());
  EXPECT_TRUE(lamp->active) << "the object was switched, not a property set";
  EXPECT_EQ(machine->activeStateName(), "done") << "finished in the entry step";
}

TEST_F(MySetPropertyScene, CapitalActiveGoesToTheDescriptorsOwnSetOperation) {
  LogCapture log;
  Action("panel", "Active");
  host.StepFrames(2);
  EXPECT_TRUE(panel->ownActive());
  // The special case for scene objects matches the exact name "active"; with a capital letter the
  // name is looked up as a property, which the object lacks.
  EXPECT_EQ(log.Count("'panel' has no property 'Active'"), 1u);
  EXPECT_EQ(machine->activeStateName(), "done") << "the error does not stop the machine";
}

TEST_F(MySetPropertyScene, ActiveOnAComponentGoesToTheDescriptorsOwnSetOperation) {
  Action("lamp", "active");
  host.Step();
  EXPECT_TRUE(panel->ownActive()) << "the object stays on";
  EXPECT_FALSE(lamp->active) << "the component's own field was set";
}

TEST_F(MySetPropertyScene, EveryFrameMakesTheObjectFollowTheVariable) {
  Action("panel", "active").everyFrame = true;
  host.Step();
  EXPECT_FALSE(panel->ownActive());
  // The first step left the object off, so each value in this list is a real change.
  for (const bool show : {true, false, true}) {
    machine->FindVariable("show")->boolValue = show;
    host.Step();
    EXPECT_EQ(panel->ownActive(), show);
  }
  EXPECT_EQ(machine->activeStateName(), "set") << "an every-frame action never finishes";
}

TEST_F(MySetPropertyScene, AnUnsetOrDestroyedTargetGoesToTheSetOperationWhichReportsIt) {
  LogCapture log;
  MySetProperty& unset = Action("panel", "active");
  // Clears the target the helper set, so this action refers to no object, while the one added
  // below refers to an object that is gone.
  unset.targetProperty.targetObject = {};
  SceneObject* doomed = engine.CreateSceneObject("doomed");
  machine->variables().AddObject("gone", doomed);
  // Index 0 is the "set" state made by the helper, so both actions run on the same entry.
  MySetProperty& gone = machine->states[0].Add<MySetProperty>();
  gone.targetProperty.targetObject = ObjectParam::Var("gone");
  gone.targetProperty.propertyName = "active";
  // The object is freed at the end of a frame in which the machine has not started yet.
  engine.Destroy(doomed);
  machine->SetEnabled(false);
  host.Step();
  machine->SetEnabled(true);
  host.StepFrames(2);
  EXPECT_TRUE(panel->ownActive());
  // One report comes from each action: the first failure does not keep the second action from
  // running.
  EXPECT_EQ(log.Count("the target object is missing"), 2u);
}

}  // namespace
