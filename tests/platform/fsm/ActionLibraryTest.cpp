/*
 * Runs the actions of the state machine library one or two at a time in small machines built in
 * code. A test adds variables, states and actions first, then steps the headless host, which
 * starts the machine and enters its first state. An action shows its effect through a variable, a
 * scene object, the log or an event, and an event that matches a transition changes the active
 * state. The tests therefore mostly read the active state's name and the variables after a known
 * number of frames.
 */
#include <gtest/gtest.h>

#include <tarnel/engine/core/Time.h>
#include <tarnel/engine/core/Transform.h>
#include <tarnel/engine/services/StoredSettings.h>
#include <tarnel/platform/fsm/actions/GoToScene.h>
#include <tarnel/platform/fsm/actions/PickRandomInt.h>
#include <tarnel/platform/fsm/actions/RaiseEvent.h>
#include <tarnel/platform/fsm/actions/SetObjectActive.h>
#include <tarnel/platform/fsm/actions/StoredSettingActions.h>
#include <tarnel/platform/fsm/actions/TweenActions.h>
#include <tarnel/platform/fsm/actions/VariableActions.h>
#include <tarnel/platform/fsm/actions/WaitTime.h>
#include <tarnel/platform/fsm/actions/WatchKey.h>
#include <tarnel/platform/input/InputService.h>
#include <tarnel/platform/tween/Tween.h>
#include "MachineFixture.h"

namespace tarnel::fsm::test {
namespace {

// Both waits last one second, on different clocks. At half speed the first second of running gives
// 0.5 s of game time and the next completes it. The second wait then ends with the time scale at
// 0, where a game-time wait would hang.
TEST_F(MachineScene, WaitTimeCountsGameTimeOrRealTime) {
  StateMachine* m = MakeMachine("m");
  m->AddState("game").Add<WaitTime>(1.0f, "gameDone");
  m->AddState("real").Add<WaitTime>(1.0f, "realDone").realTime = true;
  m->AddState("after");
  // Add returns the action, not the state, so the transitions are hung on afterwards through the
  // index, which follows the order of the AddState calls.
  m->states[0].On("gameDone", "real");
  m->states[1].On("realDone", "after");
  host.Step();
  Time::SetTimeScale(0.5f);
  host.RunFor(1.0);
  EXPECT_EQ(m->activeStateName(), "game") << "half speed: half a second of game time";
  host.RunFor(1.0);
  EXPECT_EQ(m->activeStateName(), "real");
  Time::SetTimeScale(0);
  host.RunFor(1.0);
  EXPECT_EQ(m->activeStateName(), "after") << "real time runs while the game is paused";
  // The scale is set by a static call and not on this test's engine, so it is put back. The checks
  // above are EXPECTs, so a failed one still gets here.
  Time::SetTimeScale(1);
}

TEST_F(MachineScene, WaitTimeEndsInTheFirstFrameAtItsDeadline) {
  StateMachine* m = MakeMachine("m");
  // With no event name given, the wait ends in FINISHED, which the transition picks up.
  m->AddState("wait").On("FINISHED", "done").Add<WaitTime>(0.5f);
  m->AddState("done");
  host.Step();
  // Read after the step that entered the state, so the difference below is the length of the wait
  // itself.
  const double entered = engine.time().time;
  host.RunUntil([&] { return m->activeStateName() == "done"; }, 2);
  // The tolerance is far smaller than a frame, so a wait that ended one frame late would fail.
  EXPECT_NEAR(engine.time().time - entered, 0.5, 1e-6);
}

TEST_F(MachineScene, EveryFrameActionsRunUntilTheStateIsLeft) {
  StateMachine* m = MakeMachine("m");
  m->variables().AddInt("frames", 0);
  m->variables().AddInt("copy", 0);
  State& counting = m->AddState("counting").On("stop", "idle");
  // The order of these two actions matters. The copy runs after the addition and ends equal at 6;
  // the other way round it would lag one step behind and end at 5.
  counting.Add<AddToInt>("frames", 1).everyFrame = true;
  counting.Add<SetIntVariable>("copy", Param<int32_t>::Var("frames")).everyFrame = true;
  m->AddState("idle");
  host.StepFrames(5);
  // Entry adds 1, then 1 per update: 1 + 5.
  EXPECT_EQ(m->FindVariable("frames")->intValue, 6);
  EXPECT_EQ(m->FindVariable("copy")->intValue, 6);
  // The state is left by this call, so the three further frames must add nothing.
  m->SendEvent("stop");
  host.StepFrames(3);
  EXPECT_EQ(m->FindVariable("frames")->intValue, 6);
}

// Machines a and b have no score of their own, so both add to the global: 5 + 7 = 12. Machine c
// declares one, so its addition lands there, 100 + 1 = 101, and the global is left alone.
TEST_F(MachineScene, GlobalVariablesAreSharedByAllMachinesAndHiddenByLocalOnes) {
  service().globals().AddInt("score", 0);
  StateMachine* a = MakeMachine("a");
  a->AddState("s").Add<AddToInt>("score", 5);
  StateMachine* b = MakeMachine("b");
  b->AddState("s").Add<AddToInt>("score", 7);
  StateMachine* c = MakeMachine("c");
  c->variables().AddInt("score", 100);
  c->AddState("s").Add<AddToInt>("score", 1);
  host.Step();
  EXPECT_EQ(service().globals().Find("score")->intValue, 12);
  EXPECT_EQ(c->variables().Find("score")->intValue, 101);
}

// The test puts a in a variable and b in as a constant, so one row covers both ways of giving a
// value.
struct CompareCase {
  Comparison comparison;
  int a, b;
  bool holds;
};

TEST_F(MachineScene, TestIntSendsTheEventOfItsResult) {
  const CompareCase cases[] = {
      {Comparison::Equal, 3, 3, true},    {Comparison::Equal, 3, 4, false},
      {Comparison::NotEqual, 3, 4, true}, {Comparison::Less, 3, 4, true},
      {Comparison::Less, 4, 4, false},    {Comparison::LessOrEqual, 4, 4, true},
      {Comparison::Greater, 5, 4, true},  {Comparison::GreaterOrEqual, 3, 4, false},
  };
  for (const CompareCase& c : cases) {
    StateMachine* m = MakeMachine("m");
    m->variables().AddInt("a", c.a);
    // Starts as the opposite of the expected answer, so a result that is not written fails the
    // check.
    m->variables().AddBool("result", !c.holds);
    TestInt& test = m->AddState("check").On("yes", "yes").On("no", "no").Add<TestInt>();
    test.value = Param<int32_t>::Var("a");
    test.other = c.b;
    test.comparison = c.comparison;
    test.trueEvent = "yes";
    test.falseEvent = "no";
    test.result = "result";
    m->AddState("yes");
    m->AddState("no");
    host.Step();
    EXPECT_EQ(m->activeStateName(), c.holds ? "yes" : "no") << c.a << " vs " << c.b;
    EXPECT_EQ(m->variables().Find("result")->boolValue, c.holds);
    // Removes the machine before the next row makes another under the same name, so that old ones
    // do not keep running beside it.
    engine.Destroy(m->sceneObject());
  }
}

TEST_F(MachineScene, RaiseEventReachesAnotherMachineByObjectAndName) {
  StateMachine* sender = MakeMachine("sender");
  StateMachine* listener = MakeMachine("listener");
  listener->machineName = "door";
  listener->AddState("shut").On("open", "open");
  listener->AddState("open");
  // Two different things are called door here: this variable of the sender, which holds the
  // object, and the machine name on that object. The object itself is named listener.
  sender->variables().AddObject("door", listener->sceneObject());
  RaiseEvent& raise = sender->AddState("s").Add<RaiseEvent>("open", EventTarget::Object);
  raise.target = ObjectParam::Var("door");
  raise.machineName = "door";
  // The event is still pending after the first step and has arrived after another 0.3 s, which is
  // more than the delay.
  raise.delay = 0.25f;
  host.Step();
  EXPECT_EQ(listener->activeStateName(), "shut");
  host.RunFor(0.3);
  EXPECT_EQ(listener->activeStateName(), "open");
}

TEST_F(MachineScene, ABroadcastActionReachesEveryStartedMachine) {
  StateMachine* a = MakeMachine("a");
  // The short wait gives machine b time to start. Sent on a's very first entry, the broadcast
  // could come before b is in a state that hears it. The sender hears its own broadcast too, hence
  // its transition on go.
  a->AddState("wait").On("FINISHED", "send").Add<WaitTime>(0.01f);
  a->AddState("send").On("go", "t").Add<RaiseEvent>("go", EventTarget::Broadcast);
  a->AddState("t");
  StateMachine* b = MakeMachine("b");
  b->AddState("s").On("go", "t");
  b->AddState("t");
  host.StepFrames(2);
  EXPECT_EQ(a->activeStateName(), "t");
  EXPECT_EQ(b->activeStateName(), "t");
}

TEST_F(MachineScene, SetObjectActiveSwitchesItsTargetAndCanPutItBack) {
  SceneObject* panel = engine.CreateSceneObject("panel");
  StateMachine* m = MakeMachine("m");
  SetObjectActive& hide =
      m->AddState("hidden").On("next", "shown").Add<SetObjectActive>(panel, false);
  // Leaving the state puts back the activity the panel had before. The last check follows
  // SendEvent without a step, so both the transition and the reset happen inside that call.
  hide.resetOnExit = true;
  m->AddState("shown");
  host.Step();
  EXPECT_FALSE(panel->ownActive());
  m->SendEvent("next");
  EXPECT_TRUE(panel->ownActive());
}

TEST_F(MachineScene, StoredSettingsRoundTripThroughVariables) {
  StoredSettings::SetInt("input", 1);
  StateMachine* m = MakeMachine("m");
  m->variables().AddInt("input", 0);
  m->variables().AddInt("missing", 42);
  m->variables().AddText("name", u"Ann");
  State& s = m->AddState("s");
  // The key comes first and the variable second; here they merely share a name. All three actions
  // finish on entry, so one step covers the reads and the write.
  s.Add<ReadStoredSetting>("input", "input");
  s.Add<ReadStoredSetting>("fsm.test.none", "missing");
  s.Add<WriteStoredSetting>("fsm.test.name", "name");
  host.Step();
  EXPECT_EQ(m->variables().Find("input")->intValue, 1);
  EXPECT_EQ(m->variables().Find("missing")->intValue, 42) << "no key: the value stays";
  EXPECT_EQ(StoredSettings::GetString("fsm.test.name"), u"Ann");
}

TEST_F(MachineScene, PickRandomIntStaysInItsRangeAndReachesBothEnds) {
  // A fixed seed makes the rolls repeatable, so the check that each value turns up cannot fail by
  // chance from run to run.
  service().Seed(7);
  StateMachine* m = MakeMachine("m");
  m->variables().AddInt("roll", -1);
  // FINISHED leads back to the same state, which is entered again and rolls again as the host
  // steps.
  PickRandomInt& pick = m->AddState("roll").On("FINISHED", "roll").Add<PickRandomInt>();
  pick.min = 3;
  pick.max = 1;  // swapped: 1..3
  pick.store = "roll";
  m->AddState("unused");
  bool seen[4] = {};
  for (int i = 0; i < 60; ++i) {
    host.Step();
    const int roll = m->variables().Find("roll")->intValue;
    // These stop the test before roll is used as an index into the four flags. The starting value
    // of -1 would fail here if nothing had been stored.
    ASSERT_GE(roll, 1);
    ASSERT_LE(roll, 3);
    seen[roll] = true;
  }
  EXPECT_TRUE(seen[1] && seen[2] && seen[3]);
}

TEST_F(MachineScene, WatchKeySendsItsEventOnTheFrameTheKeyGoesDown) {
  StateMachine* m = MakeMachine("m");
  m->AddState("play").On("pause", "paused").Add<WatchKey>(KeyCode::Escape, "pause");
  m->AddState("paused");
  // Two frames without the key show that the state is not left by itself.
  host.StepFrames(2);
  EXPECT_EQ(m->activeStateName(), "play");
  // Injected before the step, so the press belongs to the frame that step runs.
  engine.Service<InputService>().InjectKeyDown(KeyCode::Escape);
  host.Step();
  EXPECT_EQ(m->activeStateName(), "paused");
}

TEST_F(MachineScene, TweenMoveFinishesWhenTheTweenEndsAndStopsItWhenLeftEarly) {
  SceneObject* ball = engine.CreateSceneObject("ball");
  StateMachine* m = MakeMachine("m");
  TweenMove& move = m->AddState("move").On("FINISHED", "done").On("cut", "done").Add<TweenMove>();
  move.target = ball;
  move.position = Vector3{10, 0, 0};
  move.time = 0.5f;
  move.easeType = EaseType::Linear;
  m->AddState("done");
  host.Step();
  host.RunUntil([&] { return m->activeStateName() == "done"; }, 2);
  // Compared without a tolerance: the tween has to land on its end position, not merely near it.
  EXPECT_EQ(ball->transform()->localPosition, (Vector3{10, 0, 0}));
}

TEST_F(MachineScene, LeavingATweenStateEarlyStopsTheTweenWhereItIs) {
  SceneObject* ball = engine.CreateSceneObject("ball");
  StateMachine* m = MakeMachine("m");
  // Only cut leads out of this state, so the move is interrupted well before its two seconds are
  // up.
  TweenMove& move = m->AddState("move").On("cut", "done").Add<TweenMove>();
  move.target = ball;
  move.position = Vector3{10, 0, 0};
  move.time = 2.0f;
  m->AddState("done");
  host.RunFor(0.5);
  m->SendEvent("cut");
  const Vector3 cutAt = ball->transform()->localPosition;
  // Long enough for the tween to have reached its end had it gone on. The unchanged position and
  // the count of 0 show that leaving the state removed it.
  host.RunFor(2.0);
  EXPECT_GT(cutAt.x, 0);
  EXPECT_EQ(ball->transform()->localPosition, cutAt);
  EXPECT_EQ(Tween::Count(ball), 0);
}

TEST_F(MachineScene, GoToSceneAsksForTheSceneAndAnUnknownOneIsAnActionError) {
  LogCapture log;
  int built = 0;
  engine.RegisterScene("first", [](Scene&) {});
  engine.RegisterScene("second", [&](Scene&) { ++built; });
  StateMachine* m = MakeMachine("m");
  GoToScene& bad = m->AddState("s").Add<GoToScene>();
  bad.sceneName = "nowhere";
  // Placed after the bad action in the same state, so the second scene is built only if the error
  // does not stop the actions that follow.
  m->states[0].Add<GoToScene>().sceneName = "second";
  host.StepFrames(2);
  EXPECT_EQ(built, 1);
  EXPECT_EQ(log.Count("no scene 'nowhere'"), 1u);
}

}  // namespace
}  // namespace tarnel::fsm::test
