// Speed of the state machines' frame step, against its limits in the same run:
//   one frame step of 1,000 machines with 3 every-frame actions each, against a plain loop of
//   virtual OnUpdate calls over the same 3,000 action objects          ratio <= 2
//   that frame step                                                    <= 0.3 ms
//   heap allocations in that frame step                                0
//   the whole engine frame with those machines (every component's steps,
//   routines, hooks)                                                   <= 0.3 ms A ratio comes from
//   pairs run back to back (machines and plain
// loop taking turns at going first) and is the ratio of the two sides' medians.

#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <ratio>
#include <vector>

#include <tarnel/engine/core/HeadlessHost.h>
#include <tarnel/platform/fsm/StateMachine.h>
#include <tarnel/platform/fsm/actions/VariableActions.h>
#include "bench/support/CountingAllocator.h"
#include "bench/support/Figures.h"
#include "bench/support/Limits.h"
#include "bench/support/PairedRatio.h"
#include "tests/support/TempDir.h"

namespace {

namespace bench = tarnel::bench;
using namespace tarnel;
using namespace tarnel::fsm;

constexpr int kMachines = 1000;

// 1,000 machines in one state each, whose three actions run every frame: a counter goes up,
// a copy follows it, and a test of the copy (never true) would leave the state.
struct MachineWorld {
  tarnel::test::TempDir folder{"tarnel-bench-fsm"};
  HeadlessHost host{EngineOptions{.dataFolder = folder.Path()}};
  std::vector<StateMachine*> machines;
  std::vector<Action*> actions;

  MachineWorld() {
    Engine& engine = host.engine();
    for (int i = 0; i < kMachines; ++i) {
      auto* m = engine.CreateSceneObject("m" + std::to_string(i))->AddComponent<StateMachine>();
      m->variables().AddFloat("count", 0);
      m->variables().AddFloat("copy", 0);
      State& run = m->AddState("run").On("overflow", "stop");
      AddToFloat& add = run.Add<AddToFloat>("count", 1.0f);
      add.everyFrame = true;
      SetFloatVariable& copy = run.Add<SetFloatVariable>("copy", Param<float>::Var("count"));
      copy.everyFrame = true;
      TestFloat& test = run.Add<TestFloat>();
      test.value = Param<float>::Var("copy");
      test.other = 1e30f;
      test.comparison = Comparison::Greater;
      test.trueEvent = "overflow";
      test.everyFrame = true;
      m->AddState("stop");
      machines.push_back(m);
      for (auto& a : run.actions) actions.push_back(a.get());
    }
    host.Step();  // the machines start and enter "run"
  }

  bool Running() const {
    for (StateMachine* m : machines)
      if (m->activeStateName() != "run") return false;
    return true;
  }
};

MachineWorld& World() {
  static MachineWorld world;
  return world;
}

[[gnu::noinline]] void StepMachines(const std::vector<StateMachine*>& machines) {
  for (StateMachine* m : machines) m->Step();
}

[[gnu::noinline]] void CallActions(const std::vector<Action*>& actions) {
  for (Action* a : actions) a->OnUpdate();
}

void BM_MachineFrameVsVirtualCalls(benchmark::State& state) {
  MachineWorld& world = World();
  const bench::PairedTimes times = bench::RunPairs<std::milli>(
      state, {.batch = 4},
      [&] {
        StepMachines(world.machines);
        benchmark::ClobberMemory();
      },
      [&] {
        CallActions(world.actions);
        benchmark::ClobberMemory();
      });
  if (!world.Running()) state.SkipWithError("a machine left its state");
  state.counters["ratio"] = times.RatioOfMedians();
  state.counters["machines_ms"] = times.subject;
  state.counters["virtual_calls_ms"] = times.reference;
}

void BM_MachineFrameAllocations(benchmark::State& state) {
  MachineWorld& world = World();
  long allocations = 0;
  for (auto _ : state) {
    const long before = bench::HeapAllocations();
    StepMachines(world.machines);
    allocations += bench::HeapAllocations() - before;
  }
  state.counters["allocations_per_frame"] =
      static_cast<double>(allocations) / static_cast<double>(state.iterations());
}

void BM_EngineFrameWithMachines(benchmark::State& state) {
  MachineWorld& world = World();
  for (auto _ : state) world.host.Step();
  if (!world.Running()) state.SkipWithError("a machine left its state");
}

}  // namespace

BENCHMARK(BM_MachineFrameVsVirtualCalls)
    ->MinTime(1.0)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MachineFrameAllocations)->MinTime(0.2);
BENCHMARK(BM_EngineFrameWithMachines)->MinTime(0.5)->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv) {
  bench::Figures figures(benchmark::ConsoleReporter::OO_Tabular);
  if (!bench::RunBenchmarks(argc, argv, figures)) return 2;

  bench::Limits limits;
  limits.Check("machine frame / virtual calls ratio",
               figures.Counter("BM_MachineFrameVsVirtualCalls", "ratio"), 2.0, "x");
  limits.Check("machine frame (1,000 x 3 actions)",
               figures.Counter("BM_MachineFrameVsVirtualCalls", "machines_ms"), 0.3, " ms");
  limits.Check("allocations per machine frame",
               figures.Counter("BM_MachineFrameAllocations", "allocations_per_frame"), 0, "");
  if (const auto engineFrame = figures.NanosecondsPerIteration("BM_EngineFrameWithMachines"))
    limits.Check("whole engine frame with the machines", *engineFrame / 1e6, 0.3, " ms");
  return limits.ExitCode();
}
