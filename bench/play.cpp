// `tarnel play` as whole processes, the way a person starts it.
//
// - Start-up: process start to the first frame of the first scene, headless
//   (`tarnel play --headless --frames 1`: settings, embedded server, scene build, one frame,
//   orderly exit), against `tarnel record` (the program reading the player record read-only and
//   exiting) as the floor, both on the same data folder of an earlier game, as a person starts
//   the game every day. Limit: ratio <= 2. The very first start, on an empty data folder, is
//   printed beside it: it creates the stores, and every one of their first writes waits for
//   the disk, while `tarnel record` only looks and so writes nothing there to compare with.
// - Session: wall time of a scripted headless session per simulated minute (a script that
//   waits 60 s on the first scene). Limit: 15 s, a quarter of real time, so that an end-to-end
//   script of several minutes stays a matter of seconds in CI.

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "bench/support/Figures.h"
#include "bench/support/Limits.h"
#include "bench/support/PairedRatio.h"
#include "tests/support/TempDir.h"

extern char** environ;

namespace tarnel {

constexpr double kStartupLimit = 2.0;
constexpr double kSecondsPerMinuteLimit = 15.0;

namespace {

// Runs tarnel with `args` and TARNEL_HOME=home, output dropped; false when it failed.
bool RunTarnel(const std::filesystem::path& home, std::vector<std::string> args) {
  std::vector<std::string> env;
  for (char** e = environ; *e; ++e)
    if (!std::string_view(*e).starts_with("TARNEL_HOME=")) env.emplace_back(*e);
  env.push_back("TARNEL_HOME=" + home.string());
  std::vector<char*> envp, argv;
  for (auto& e : env) envp.push_back(e.data());
  envp.push_back(nullptr);
  args.insert(args.begin(), TARNEL_EXE);
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  pid_t pid = 0;
  const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  if (spawned != 0) return false;
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

void Fresh(const std::filesystem::path& folder) {
  std::error_code ignored;
  std::filesystem::remove_all(folder, ignored);
  std::filesystem::create_directories(folder, ignored);
}

void BM_PlayStartupVsRecord(benchmark::State& state) {
  test::TempDir folder{"tarnel-bench-play"};
  const std::filesystem::path home = folder.Path() / "home";
  Fresh(home);
  bool ok = RunTarnel(home, {"play", "--headless", "--frames", "1"});
  const bench::PairedTimes times = bench::RunPairs(
      state, {},
      [&] {
        ok = RunTarnel(home, {"play", "--headless", "--frames", "1"}) && ok;
      },
      [&] { ok = RunTarnel(home, {"record"}) && ok; });
  if (!ok) state.SkipWithError("a tarnel run failed");
  state.counters["play_ms"] = times.subject;
  state.counters["record_ms"] = times.reference;
  state.counters["ratio"] = times.ratio;
}
BENCHMARK(BM_PlayStartupVsRecord)->Iterations(20)->Unit(benchmark::kMillisecond);

// The first start of all, on an empty data folder: printed, not judged.
void BM_FirstStart(benchmark::State& state) {
  test::TempDir folder{"tarnel-bench-play"};
  const std::filesystem::path home = folder.Path() / "first";
  std::vector<double> times;
  bool ok = true;
  for (auto _ : state) {
    state.PauseTiming();
    Fresh(home);
    state.ResumeTiming();
    times.push_back(bench::TimePerRun<std::milli>([&] {
      ok = RunTarnel(home, {"play", "--headless", "--frames", "1"}) && ok;
    }));
  }
  if (!ok) state.SkipWithError("a tarnel run failed");
  state.counters["first_ms"] = bench::Median(std::move(times));
}
BENCHMARK(BM_FirstStart)->Iterations(5)->Unit(benchmark::kMillisecond);

BENCHMARK(BM_PlayStartupVsRecord)->Iterations(20)->Unit(benchmark::kMillisecond);

void BM_ScriptedMinute(benchmark::State& state) {
  test::TempDir folder{"tarnel-bench-play"};
  const std::filesystem::path script = folder.Path() / "minute.play";
  std::ofstream(script) << "wait 1 frame\ncapture first\nwait 60s\ncapture last\n";
  std::vector<double> times;
  for (auto _ : state) {
    Fresh(folder.Path() / "home");
    bool ok = true;
    times.push_back(bench::TimePerRun<std::ratio<1>>([&] {
      ok = RunTarnel(folder.Path() / "home", {"play", "--headless", "--script", script.string()});
    }));
    if (!ok) state.SkipWithError("the scripted session failed");
  }
  state.counters["seconds_per_minute"] = bench::Median(std::move(times));
}
BENCHMARK(BM_ScriptedMinute)->Iterations(3)->Unit(benchmark::kSecond);

}  // namespace
}  // namespace tarnel

int main(int argc, char** argv) {
  tarnel::bench::Figures figures;
  if (!tarnel::bench::RunBenchmarks(argc, argv, figures)) return 2;
  tarnel::bench::Limits limits;
  if (const auto play = figures.Counter("BM_PlayStartupVsRecord", "play_ms"))
    std::printf(
        "first frame of play %.1f ms, tarnel record %.1f ms; the very first start, on "
        "an empty data folder, %.1f ms\n",
        *play, figures.Counter("BM_PlayStartupVsRecord", "record_ms").value_or(0),
        figures.Counter("BM_FirstStart", "first_ms").value_or(0));
  limits.Check("play start-up / record", figures.Counter("BM_PlayStartupVsRecord", "ratio"),
               tarnel::kStartupLimit, "x");
  limits.Check("scripted session, wall s per game minute",
               figures.Counter("BM_ScriptedMinute", "seconds_per_minute"),
               tarnel::kSecondsPerMinuteLimit, "s");
  return limits.ExitCode();
}
