/*
 * Exercises the two actions that reach an object by name: AssignProperty copies a value into or
 * out of a field, and CallOperation calls a method. The component Gauge is made known to
 * reflection by macros, and the fixture sets up one Gauge, one machine and variables to feed the
 * parameters. Each test adds actions to the machine's first state, steps the host and then looks
 * at the Gauge. Failing actions show up in the log and not as exceptions, so the error tests
 * capture it.
 */
#include <gtest/gtest.h>

#include <tarnel/engine/reflect/Reflect.h>
#include <tarnel/platform/fsm/actions/AssignProperty.h>
#include <tarnel/platform/fsm/actions/CallOperation.h>
#include "MachineFixture.h"

namespace tarnel::fsm::test {

// A component with one field of each kind the descriptor's parameters feed.
class Gauge : public Component {
 public:
  bool lit = false;
  int32_t count = 0;
  float level = 0;
  std::string caption;
  Vector3 offset;
  Color tint;
  int pings = 0;
  void Ping() { ++pings; }
  void Bump(int32_t by) { count += by; }
};
TARNEL_COMPONENT(Gauge, Component);
// The actions find fields by these names. The counter pings is not listed and is read by the tests
// directly.
TARNEL_FIELDS(Gauge, lit, count, level, caption, offset, tint);
TARNEL_OPERATIONS(Gauge, Ping, Bump);

namespace {

// The members are initialised in the order written: the gauge needs the dial, and the constructor
// body needs all three.
struct PropertyScene : MachineScene {
  SceneObject* dial = engine.CreateSceneObject("dial");
  Gauge* gauge = dial->AddComponent<Gauge>();
  StateMachine* m = MakeMachine("m");

  PropertyScene() {
    m->variables().AddObject("dial", dial);
    m->variables().AddObject("gauge", gauge);
    m->variables().AddBool("on", true);
    m->variables().AddInt("n", 7);
    m->variables().AddFloat("x", 0.25f);
    m->variables().AddText("t", u"héllo");
    m->variables().AddVector("v", {1, 2, 3});
  }
  AssignProperty& Setter(const char* target, const char* property) {
    // Only the first call makes the state. Later calls append to it, so the order of the calls
    // gives the action numbers that the error messages quote.
    if (m->states.empty()) m->AddState("set");
    AssignProperty& a = m->states[0].Add<AssignProperty>();
    a.property.targetObject = ObjectParam::Var(target);
    a.property.propertyName = property;
    // All the value parameters are filled, each from a variable of its own kind, so the field
    // alone decides which one is used.
    a.property.boolParameter = Param<bool>::Var("on");
    a.property.intParameter = Param<int32_t>::Var("n");
    a.property.floatParameter = Param<float>::Var("x");
    a.property.textParameter = Param<std::u16string>::Var("t");
    a.property.vectorParameter = Param<Vector3>::Var("v");
    return a;
  }
};

TEST_F(PropertyScene, TheFieldsKindChoosesTheParameterThatSetsIt) {
  for (const char* property : {"lit", "count", "level", "caption", "Gauge.offset"})
    Setter("dial", property);
  host.Step();
  EXPECT_TRUE(gauge->lit);
  EXPECT_EQ(gauge->count, 7);
  EXPECT_EQ(gauge->level, 0.25f);
  // The variable holds UTF-16 and the field is a std::string, so the text is converted on the way.
  EXPECT_EQ(gauge->caption, "héllo");
  EXPECT_EQ(gauge->offset, (Vector3{1, 2, 3}));
}

TEST_F(PropertyScene, EveryFrameFollowsTheVariableAndAGetterReadsBack) {
  Setter("gauge", "level").everyFrame = true;
  AssignProperty& get = m->states[0].Add<AssignProperty>();
  get.property.targetObject = ObjectParam::Var("gauge");
  get.property.propertyName = "count";
  get.property.intParameter = Param<int32_t>::Var("n");
  // Turns the direction round: the property is read into the variable "n", which replaces its 7
  // with 99.
  get.property.setter = false;
  gauge->count = 99;
  host.Step();
  EXPECT_EQ(m->FindVariable("n")->intValue, 99);
  // The state was entered with 0.25, so only an action that runs every frame can carry this new
  // value to the gauge.
  m->FindVariable("x")->floatValue = 0.75f;
  host.Step();
  EXPECT_EQ(gauge->level, 0.75f);
}

TEST_F(PropertyScene, ActionErrorsAreLoggedOnceWithMachineStateAndActionAndTheGameGoesOn) {
  LogCapture log;
  m->variables().AddObject("nothing", nullptr);
  Setter("nothing", "level").everyFrame = true;
  Setter("dial", "volume").everyFrame = true;
  Setter("dial", "tint").everyFrame = true;
  // Gauge does have a level, but the part before the dot names another type, so the lookup has to
  // fail.
  Setter("dial", "Other.level");
  AssignProperty& late = Setter("dial", "count");
  m->states[0].On("FINISHED", "done");
  m->AddState("done");
  (void)late;
  host.StepFrames(5);
  // Actions are numbered from 1. Three of the failing ones are set to run every frame for five
  // frames, yet each error is logged once.
  EXPECT_EQ(
      log.Count("machine 'm' state 'set' action 1 'AssignProperty': the target object is missing"),
      1u);
  EXPECT_EQ(log.Count("action 2 'AssignProperty': 'dial' has no property 'volume'"), 1u);
  EXPECT_EQ(log.Count("action 3 'AssignProperty': property 'tint' is a "), 1u);
  EXPECT_EQ(log.Count("action 4 'AssignProperty': 'dial' has no property 'Other.level'"), 1u);
  EXPECT_EQ(gauge->count, 7) << "the actions after the failing ones still run";
  EXPECT_EQ(m->activeStateName(), "done") << "failed actions finish, so the state does too";
}

TEST_F(PropertyScene, AVariableOfTheWrongTypeIsAnErrorWhenTheMachineStarts) {
  LogCapture log;
  AssignProperty& a = Setter("dial", "level");
  a.property.floatParameter = Param<float>::Var("n");
  host.StepFrames(2);
  // An int is not converted for a float parameter. The action does not run either, so the level
  // stays 0.
  EXPECT_EQ(log.Count("floatParameter: variable 'n' is int, not float"), 1u);
  EXPECT_EQ(gauge->level, 0);
}

TEST_F(PropertyScene, CallOperationCallsByNameWithItsArgument) {
  CallOperation& ping = m->AddState("call").Add<CallOperation>();
  ping.target = dial;
  ping.operation = "Ping";
  CallOperation& bump = m->states[0].Add<CallOperation>();
  bump.target = ObjectParam::Var("gauge");
  // The part before the dot picks the component type, as it does for properties.
  bump.operation = "Gauge.Bump";
  bump.argument = ArgumentKind::Int;
  bump.intArgument = Param<int32_t>::Var("n");
  CallOperation& hide = m->states[0].Add<CallOperation>();
  hide.target = dial;
  hide.operation = "SetActive";
  hide.argument = ArgumentKind::Bool;
  hide.boolArgument = false;
  host.Step();
  // The step both enters and updates the state, so a count of 1 shows that the call is made on
  // entry only.
  EXPECT_EQ(gauge->pings, 1);
  EXPECT_EQ(gauge->count, 7);
  EXPECT_FALSE(dial->ownActive()) << "the scene object's own operations";
}

TEST_F(PropertyScene, CallOperationErrorsAreActionErrors) {
  LogCapture log;
  CallOperation& missing = m->AddState("call").Add<CallOperation>();
  missing.target = dial;
  missing.operation = "Explode";
  CallOperation& wrong = m->states[0].Add<CallOperation>();
  wrong.target = dial;
  wrong.operation = "Bump";
  // Bump takes an int, so an object argument cannot fit. Its error is expected beside that of
  // "Explode", so the first failure does not keep the second action from running.
  wrong.argument = ArgumentKind::Object;
  host.Step();
  EXPECT_TRUE(log.Contains("'dial' has no operation 'Explode'"));
  EXPECT_TRUE(log.Contains("operation 'Bump': "));
}

}  // namespace
}  // namespace tarnel::fsm::test
