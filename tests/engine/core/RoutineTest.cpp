/*
 * Pins the frame in which coroutine routines run, wait, stop and fail on a headless engine. They
 * are started on the fixture's owner component, and their notes go to the same journal as that
 * component's lifecycle lines, so a case can compare the order of both or filter out the latter
 * with Steps. Other cases count resumptions, or watch a local's destructor to see that a stopped
 * routine's frame is gone.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <tarnel/base/Log.h>
#include <tarnel/engine/core/HeadlessHost.h>
#include <tarnel/engine/core/Time.h>
#include "tests/engine/core/Recorder.h"
#include "tests/support/TempDir.h"

namespace tarnel {
namespace {

using ::testing::ElementsAre;

// Routines write "label@frame" so that each test can pin the frame of every step.
struct Host : ::testing::Test {
  // Declared first: the engine (and its components) must go before the journal they write to.
  std::vector<std::string> journal;
  tarnel::test::TempDir temp{"tarnel-routine"};
  // The second argument is the length of a frame in seconds: five steps make 0.5 s of real time in
  // the timing case.
  HeadlessHost host{EngineOptions{.dataFolder = temp.Path()}, 0.1};
  Engine& engine = host.engine();
  Component* owner = engine.CreateSceneObject("owner")->AddComponent<test::Recorder>(journal);

  void Note(const std::string& what) {
    journal.push_back(what + "@" + std::to_string(Time::frameCount()));
  }
  // Returns the routines' own notes and empties the journal. The owner's lines, which start with
  // its tag "r.", are dropped along with it.
  std::vector<std::string> Steps() {
    std::vector<std::string> out;
    for (auto& line : std::exchange(journal, {}))
      if (line.rfind("r.", 0) != 0) out.push_back(line);
    return out;
  }
};

TEST_F(Host, RoutineRunsAtOnceToItsFirstWaitAndThenOncePerFrameAfterUpdate) {
  // Captures live in the lambda object, not in the coroutine's frame, so the lambda must stay a
  // named local for as long as its routine can resume.
  auto routine = [this]() -> Routine {
    Note("first");
    co_await NextFrame();
    Note("second");
    co_await NextFrame();
    Note("third");
  };
  owner->StartRoutine(routine());
  EXPECT_THAT(Steps(), ElementsAre("first@0"));
  host.Step();
  // The component's OnFrame comes before the routine step of the same frame.
  EXPECT_THAT(journal, ElementsAre("r.OnStart@1", "r.OnFrame@1", "second@1", "r.OnLateFrame@1"));
  journal.clear();
  host.StepFrames(3);
  EXPECT_THAT(Steps(), ElementsAre("third@2"));
}

TEST_F(Host, TimedWaitsUseGameAndRealClocks) {
  auto game = [this]() -> Routine {
    co_await WaitSeconds(0.25f);
    Note("game");
  };
  auto real = [this]() -> Routine {
    co_await WaitRealSeconds(0.25f);
    Note("real");
  };
  owner->StartRoutine(game());
  owner->StartRoutine(real());
  Time::SetTimeScale(0);
  host.StepFrames(5);
  // With 0.1 s a frame, 0.25 s of real time have passed at frame 3 (0.3 s).
  EXPECT_THAT(Steps(), ElementsAre("real@3")) << "time scale 0 stops game time only";
  EXPECT_FLOAT_EQ(Time::time(), 0.0f);
  EXPECT_NEAR(Time::realTimeSinceStartUp(), 0.5f, 1e-5);
  Time::SetTimeScale(1);
  host.StepFrames(3);
  // Game time stood still through frame 5 and then reaches 0.1, 0.2 and 0.3 s in frames 6, 7 and
  // 8.
  EXPECT_THAT(Steps(), ElementsAre("game@8"));
}

TEST_F(Host, EndOfFrameWaitResumesAfterTheRoutinePhaseOfTheSameFrame) {
  auto routine = [this]() -> Routine {
    co_await NextFrame();
    Note("frame");
    co_await WaitFrameEnd();
    Note("end");
  };
  owner->StartRoutine(routine());
  // Drops the owner's OnCreate and OnActivate lines from the set-up, as the whole journal is
  // compared below.
  journal.clear();
  host.Step();
  EXPECT_THAT(journal,
              ElementsAre("r.OnStart@1", "r.OnFrame@1", "frame@1", "r.OnLateFrame@1", "end@1"));
}

TEST_F(Host, StopByHandleByNameAndAll) {
  int ticks[3] = {};
  // The counter comes in as a parameter, not a capture, so the reference is kept in the
  // coroutine's frame and one lambda can serve several routines.
  auto counter = [](int& n) -> Routine {
    for (;;) {
      ++n;
      co_await NextFrame();
    }
  };
  RoutineHandle first = owner->StartRoutine(counter(ticks[0]), "a");
  owner->StartRoutine(counter(ticks[1]), "b");
  owner->StartRoutine(counter(ticks[2]), "b");
  host.Step();
  owner->StopRoutine(first);
  host.Step();
  // Stops both routines that carry the name.
  owner->StopRoutine("b");
  host.Step();
  // Starting counts as the first tick. The first routine adds one in frame 1 and is stopped; the
  // other two run in frames 1 and 2 and miss frame 3.
  EXPECT_EQ(ticks[0], 2);
  EXPECT_EQ(ticks[1], 3);
  EXPECT_EQ(ticks[2], 3);
  owner->StartRoutine(counter(ticks[0]));
  owner->StopAllRoutines();
  EXPECT_EQ(engine.routines().Count(), 0u);
}

TEST_F(Host, RoutineThatStopsItselfNeverResumesAgain) {
  int after = 0;
  auto routine = [&]() -> Routine {
    co_await NextFrame();
    // The routine is still running when it is stopped, so its body goes on to the next wait; it is
    // not resumed from there.
    owner->StopAllRoutines();
    co_await NextFrame();
    ++after;
  };
  owner->StartRoutine(routine());
  host.StepFrames(4);
  EXPECT_EQ(after, 0);
  EXPECT_EQ(engine.routines().Count(), 0u);
}

// A local whose destructor tells when the routine's frame is destroyed (a web request would
// cancel its transfer there).
struct Sentinel {
  bool& destroyed;
  ~Sentinel() { destroyed = true; }
};

TEST_F(Host, DeactivatingOrDestroyingTheOwnerStopsItsRoutinesAndDestroysTheirFrames) {
  bool destroyed = false;
  int resumed = 0;
  auto routine = [&]() -> Routine {
    // Lives in the coroutine's frame. The loop below never ends, so the destructor can run only
    // when the frame itself is destroyed.
    Sentinel s{destroyed};
    for (;;) {
      co_await NextFrame();
      ++resumed;
    }
  };
  owner->StartRoutine(routine());
  host.Step();
  owner->sceneObject()->SetActive(false);
  EXPECT_TRUE(destroyed);
  owner->sceneObject()->SetActive(true);
  host.Step();
  // The one resumption is from frame 1; a routine that came back would have made it 2 in frame 2.
  EXPECT_EQ(resumed, 1) << "reactivation does not bring a stopped routine back";

  destroyed = false;
  owner->StartRoutine(routine());
  engine.Destroy(owner->sceneObject());
  // Destroy takes effect at the end of a frame, so the routine's frame is checked after a step.
  host.Step();
  EXPECT_TRUE(destroyed);
  EXPECT_EQ(engine.routines().Count(), 0u);
}

TEST_F(Host, StartingOnAnInactiveObjectIsRefusedWithALogLine) {
  LogCapture log;
  owner->sceneObject()->SetActive(false);
  bool ran = false;
  auto routine = [&]() -> Routine {
    ran = true;
    co_return;
  };
  // Calling routine() creates the coroutine without running its body. As the start is refused, the
  // body never runs and the handle is empty.
  RoutineHandle handle = owner->StartRoutine(routine(), "blink");
  EXPECT_FALSE(handle);
  EXPECT_FALSE(ran);
  EXPECT_TRUE(
      log.Contains("[Routine] routine 'blink' could not be started because the object "
                   "'owner' is inactive"));
}

TEST_F(Host, AwaitedRoutineRunsInsideTheOuterOneAndStopsWithIt) {
  bool innerDestroyed = false;
  auto inner = [&]() -> Routine {
    Sentinel s{innerDestroyed};
    Note("inner");
    co_await NextFrame();
    Note("inner-2");
  };
  auto outer = [&]() -> Routine {
    // The inner routine runs at once up to its own wait. When it finishes in frame 1, the outer
    // one goes on in the same frame, down to the first wait of the second inner().
    co_await inner();
    Note("outer");
    co_await inner();
    Note("never");
  };
  RoutineHandle handle = owner->StartRoutine(outer());
  host.Step();
  EXPECT_THAT(Steps(), ElementsAre("inner@0", "inner-2@1", "outer@1", "inner@1"));
  // The first inner routine set the flag when it finished; cleared here, it tells about the second
  // one, which is suspended.
  innerDestroyed = false;
  owner->StopRoutine(handle);
  EXPECT_TRUE(innerDestroyed);
}

TEST_F(Host, ExceptionEndsOnlyThatRoutineWithALogLine) {
  LogCapture log;
  auto bad = []() -> Routine {
    // Puts the throw in frame 1, when the engine resumes the routine, rather than inside
    // StartRoutine.
    co_await NextFrame();
    throw std::runtime_error("boom");
  };
  int good = 0;
  auto fine = [&]() -> Routine {
    for (;;) {
      ++good;
      co_await NextFrame();
    }
  };
  owner->StartRoutine(bad(), "bad");
  owner->StartRoutine(fine());
  host.StepFrames(2);
  EXPECT_TRUE(log.Contains("[Routine] routine 'bad' ended by an exception: boom"));
  // One tick at the start and one in each of the two frames: the failure beside it cost none.
  EXPECT_EQ(good, 3);
  EXPECT_EQ(engine.routines().Count(), 1u);
}

TEST_F(Host, WaitUntilIsCheckedOncePerFrame) {
  int checks = 0;
  bool open = false;
  auto routine = [&]() -> Routine {
    co_await WaitUntil([&] {
      ++checks;
      return open;
    });
    Note("passed");
  };
  owner->StartRoutine(routine());
  host.StepFrames(3);
  open = true;
  host.Step();
  // One check for each of the four frames; a check at the start as well would have made it five.
  EXPECT_EQ(checks, 4);
  EXPECT_THAT(Steps(), ElementsAre("passed@4"));
}

}  // namespace
}  // namespace tarnel
