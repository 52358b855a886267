/*
 * Pins down how a StateMachine moves through its states: when actions are entered, updated and
 * left, when FINISHED is sent, which transition an event takes and how many may follow each other
 * in one step. The machines are built in code before the first host step, which starts them. Probe
 * actions write their calls into a shared journal, so the tests can compare the exact order. A
 * host step runs a frame, while events sent from the test take effect before the sending call
 * returns.
 */
#include <tarnel/platform/fsm/StateMachine.h>

#include <gtest/gtest.h>

#include <cstring>

#include "MachineFixture.h"

namespace tarnel::fsm::test {
namespace {

using Journal = std::vector<std::string>;

TEST_F(MachineScene, EntersTheStartStateAtStartAndUpdatesUntilFinished) {
  StateMachine* m = MakeMachine("m");
  State& idle = m->AddState("idle");
  // The number given to a Probe is how many updates it takes to finish: 2 here, 0 for one that is
  // done on entry. Further down, -1 makes one that does not finish by itself and so holds its
  // state open.
  idle.Add<Probe>(&journal, "a", 2);
  idle.Add<Probe>(&journal, "b", 0);
  host.Step();
  EXPECT_EQ(m->activeStateName(), "idle");
  // Entered in order, then updated in the same frame; b finished on entry.
  EXPECT_EQ(journal, (Journal{"a:OnEnter", "b:OnEnter", "a:OnUpdate"}));
  host.StepFrames(3);
  // Three entries came from the first step and the fourth is a's second update. The other two
  // steps add nothing, and without a transition on FINISHED the state is not left, so no OnExit
  // follows.
  EXPECT_EQ(journal.size(), 4u) << "a finished after its second update";
}

TEST_F(MachineScene, FinishedIsSentWhenEveryActionOfTheStateHasFinished) {
  StateMachine* m = MakeMachine("m");
  m->AddState("wait").On("FINISHED", "done").Add<Probe>(&journal, "w", 3);
  m->AddState("done").Add<Probe>(&journal, "d", -1);
  host.Step();  // enter + update 1
  host.Step();  // update 2
  EXPECT_EQ(m->activeStateName(), "wait");
  host.Step();  // update 3 finishes: FINISHED in the same step
  EXPECT_EQ(m->activeStateName(), "done");
  // An action gets its OnExit even when it has finished. The new state is entered in the same step
  // but not updated in it: its first update belongs to the next frame.
  EXPECT_EQ(journal, (Journal{"w:OnEnter", "w:OnUpdate", "w:OnUpdate", "w:OnUpdate", "w:OnExit",
                              "d:OnEnter"}));
}

TEST_F(MachineScene, AStateWithoutActionsFinishesOnEntry) {
  StateMachine* m = MakeMachine("m");
  m->AddState("a").On("FINISHED", "b");
  m->AddState("b").Add<Probe>(&journal, "b", -1);
  host.Step();
  EXPECT_EQ(m->activeStateName(), "b");
}

// A state reached by FINISHED sends FINISHED again when its own actions are done, whether
// they finish on entry or after updates, round a ring a -> b -> c -> a.
TEST_F(MachineScene, ChainsOfFinishedTransitionsGoRoundAgain) {
  struct Case {
    int updates[3];                   // of the one action of a, b and c (0: finishes on entry)
    const char* statesAfterEachStep;  // the active state after each frame step
  };
  // In the second case, step 1 enters and updates a, which finishes; b finishes on entry, and c is
  // entered and waits. Step 2 is c's first update, step 3 its second, which leads to a. Step 4
  // updates a and passes through b to c again, which gives c, c, a, c.
  const Case cases[] = {
      {{1, 1, 1}, "bcabca"},
      {{1, 0, 2}, "ccaccac"},
      {{2, 1, 0}, "abaaba"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.statesAfterEachStep);
    StateMachine* m = MakeMachine("ring");
    const char* names[] = {"a", "b", "c"};
    for (int i = 0; i < 3; ++i)
      m->AddState(names[i])
          .On("FINISHED", names[(i + 1) % 3])
          .Add<Probe>(&journal, names[i], c.updates[i]);
    std::string seen;
    for (size_t step = 0; step < std::strlen(c.statesAfterEachStep); ++step) {
      host.Step();
      seen += m->activeStateName();
    }
    EXPECT_EQ(seen, c.statesAfterEachStep);
    // Takes the ring away so that the next case runs with its own machine alone.
    engine.Destroy(m->sceneObject());
  }
}

TEST_F(MachineScene, AnEventSentOnEntryLeavesAtOnceAndSkipsTheLaterActions) {
  StateMachine* m = MakeMachine("m");
  State& a = m->AddState("a").On("go", "b");
  // Sent from within OnEnter, while the state is still being entered. Neither action finishes by
  // itself, so this event is the only way out of the state.
  a.Add<Probe>(&journal, "first", -1).sendOnEnter = "go";
  a.Add<Probe>(&journal, "second", -1);
  m->AddState("b").Add<Probe>(&journal, "b", -1);
  host.Step();
  EXPECT_EQ(m->activeStateName(), "b");
  EXPECT_EQ(journal[0], "first:OnEnter");
  EXPECT_EQ(journal[1], "first:OnExit") << "second was never entered, so it does not exit";
  EXPECT_EQ(journal[2], "b:OnEnter");
}

TEST_F(MachineScene, LocalTransitionsWinOverGlobalOnesAndGlobalOnesLeadFromAnyState) {
  StateMachine* m = MakeMachine("m");
  m->AddState("a").On("next", "b").Add<Probe>(&journal, "a", -1);
  m->AddState("b").Add<Probe>(&journal, "b", -1);
  m->AddState("menu").Add<Probe>(&journal, "menu", -1);
  // "next" has a local target, b, and a global one, menu. Sent in a, it must lead to b. "pause" is
  // known only globally and is sent in b, which has no transitions at all.
  m->AddGlobalTransition("next", "menu");
  m->AddGlobalTransition("pause", "menu");
  host.Step();
  m->SendEvent("next");
  EXPECT_EQ(m->activeStateName(), "b");
  m->SendEvent("unknown");
  EXPECT_EQ(m->activeStateName(), "b") << "an event without a transition is dropped";
  m->SendEvent("pause");
  EXPECT_EQ(m->activeStateName(), "menu");
}

TEST_F(MachineScene, AnInactiveMachineKeepsItsStateAndIgnoresEvents) {
  StateMachine* m = MakeMachine("m");
  m->AddState("a").On("go", "b").Add<Probe>(&journal, "a", -1);
  m->AddState("b");
  host.Step();
  m->sceneObject()->SetActive(false);
  m->SendEvent("go");
  // The step shows that the event was not just put off until the next frame.
  host.Step();
  EXPECT_EQ(m->activeStateName(), "a");
  m->sceneObject()->SetActive(true);
  m->SendEvent("go");
  EXPECT_EQ(m->activeStateName(), "b");
}

TEST_F(MachineScene, ABroadcastReachesEveryActiveMachineIncludingTheSender) {
  StateMachine* sender = MakeMachine("sender");
  State& s = sender->AddState("idle").On("wake", "awake");
  s.Add<Probe>(&journal, "sender", -1);
  sender->AddState("awake");
  StateMachine* other = MakeMachine("other");
  other->AddState("idle").On("wake", "awake");
  other->AddState("awake");
  StateMachine* sleeping = MakeMachine("sleeping");
  sleeping->AddState("idle").On("wake", "awake");
  sleeping->AddState("awake");
  // All three machines have to enter "idle" before one is switched off, or the last check would
  // not find that state. "idle" may be without actions: it finishes on entry, but no transition on
  // FINISHED leads out of it.
  host.Step();
  sleeping->sceneObject()->SetActive(false);
  sender->BroadcastEvent("wake");
  EXPECT_EQ(sender->activeStateName(), "awake");
  EXPECT_EQ(other->activeStateName(), "awake");
  EXPECT_EQ(sleeping->activeStateName(), "idle");
}

TEST_F(MachineScene, ALoopOfStatesThatFinishAtOnceIsStoppedAndLoggedOnce) {
  LogCapture log;
  StateMachine* m = MakeMachine("looper");
  m->AddState("a").On("FINISHED", "b");
  m->AddState("b").On("FINISHED", "a");
  host.StepFrames(3);
  // Each state finishes on entry and leads to the other, so one step would never end without the
  // limit. The loop goes on over three frames, but the message comes once and the machine is not
  // shut down.
  EXPECT_EQ(log.Count("more than 64 transitions"), 1u);
  EXPECT_TRUE(m->running());
}

// An event that leads through 64 states finishing at once gets to the end in that step; one
// more state and the machine stops one short, goes on in the next frame and logs it.
TEST_F(MachineScene, TheLoopGuardAllowsExactlyItsLimitOfTransitionsInOneStep) {
  for (const int chain :
       {StateMachine::kMaxTransitionsPerStep, StateMachine::kMaxTransitionsPerStep + 1}) {
    SCOPED_TRACE(chain);
    // A new capture for each length, so that the count starts from zero.
    LogCapture log;
    StateMachine* m = MakeMachine("chain");
    m->AddState("idle").On("go", "s1").Add<Probe>(&journal, "idle", -1);
    // "go" to s1 is the first transition and each FINISHED adds one, so reaching s64 takes 64 and
    // reaching s65 takes 65. The longer chain therefore stands at s64 after SendEvent and takes
    // its last transition in the next frame.
    for (int i = 1; i < chain; ++i)
      m->AddState("s" + std::to_string(i)).On("FINISHED", "s" + std::to_string(i + 1));
    m->AddState("s" + std::to_string(chain)).Add<Probe>(&journal, "end", -1);
    host.Step();
    m->SendEvent("go");
    const bool withinLimit = chain <= StateMachine::kMaxTransitionsPerStep;
    EXPECT_EQ(m->activeStateName(), "s" + std::to_string(withinLimit ? chain : chain - 1));
    EXPECT_EQ(log.Count("transitions in one step"), withinLimit ? 0u : 1u);
    host.Step();
    EXPECT_EQ(m->activeStateName(), "s" + std::to_string(chain));
    engine.Destroy(m->sceneObject());
  }
}

TEST_F(MachineScene, UnresolvedNamesAreLoggedOnceAndTheMachineRunsOn) {
  LogCapture log;
  StateMachine* m = MakeMachine("m");
  // No state has this name, so the machine falls back to the first one added, a. Its transition to
  // a missing state does not get in the way of the one on FINISHED, which leads to b.
  m->startState = "nowhere";
  m->AddState("a").On("go", "missing").On("FINISHED", "b");
  m->AddState("b");
  host.StepFrames(2);
  EXPECT_TRUE(log.Contains("no start state 'nowhere'"));
  EXPECT_TRUE(log.Contains("transition on 'go' to unknown state 'missing'"));
  EXPECT_EQ(m->activeStateName(), "b");
}

TEST_F(MachineScene, TheDebugSettingLogsEveryTransition) {
  LogCapture log;
  service().logTransitions = true;
  StateMachine* m = MakeMachine("door");
  m->AddState("shut").On("open", "open");
  m->AddState("open").On("FINISHED", "shut");
  host.Step();
  // "open" is both an event and a state here. That state has no actions and finishes at once, so a
  // single event gives two logged transitions, the second one back to "shut".
  m->SendEvent("open");
  EXPECT_TRUE(log.Contains("[Fsm] machine 'door': shut --open--> open"));
  EXPECT_TRUE(log.Contains("[Fsm] machine 'door': open --FINISHED--> shut"));
}

}  // namespace
}  // namespace tarnel::fsm::test
