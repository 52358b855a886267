// The game's own menu at a phone's 1080 x 1920: the session `tarnel play --headless` runs (the
// scene files, the embedded server, the simulated ads) is started and played on the virtual
// clock until the menu scene is up, its configuration is in and its banner shows; then one
// engine frame step (components, machines, layout, drawing) is timed against one
// full-framebuffer fill. Limits: the frame takes < 4 ms and <= 8x the fill, as for the canvas.
// Each iteration times the subject and the reference back to back, taking turns at going
// first; the figures are medians. Exits 1 when a limit is missed, 2 when the menu never came.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

#include <tarnel/base/BuildSettings.h>
#include <tarnel/base/Log.h>
#include <tarnel/engine/core/HeadlessHost.h>
#include <tarnel/engine/core/Scene.h>
#include <tarnel/engine/services/WebRequests.h>
#include <tarnel/engine/ui/RenderService.h>
#include "app/play/PlaySession.h"
#include "bench/support/Figures.h"
#include "bench/support/FrameGoal.h"
#include "bench/support/Limits.h"
#include "bench/support/PairedRatio.h"
#include "tests/support/TempDir.h"

namespace {

using namespace tarnel;

constexpr int kWidth = bench::kFrameWidth;
constexpr int kHeight = bench::kFrameHeight;
using bench::kFrameLimitMs;
using bench::kFrameToFillLimit;
constexpr double kFps = 60;
// The menu asks for its banner 4.5 s after it opened; the banner loads in half a second more.
constexpr double kSettleSeconds = 6.0;
constexpr int kMaxStartFrames = static_cast<int>(30 * kFps);

class MenuSession {
 public:
  MenuSession()
      : m_session(Options(m_folder.Path())),
        m_host(m_session.engineOptions(), 1.0 / kFps),
        m_render(&m_host.engine().Service<RenderService>()) {
    m_session.Begin(m_host.engine());
    int frames = 0;
    while (frames < kMaxStartFrames && m_host.engine().activeScene().name() != "menu") {
      Step();
      ++frames;
    }
    m_ready = m_host.engine().activeScene().name() == "menu";
    for (int i = 0; m_ready && i < static_cast<int>(kSettleSeconds * kFps); ++i) Step();
  }
  ~MenuSession() = default;

  bool ready() const { return m_ready; }
  void Frame() { m_host.Step(); }
  void Fill() {
    m_render->framebuffer().FillRect({0, 0, kWidth, kHeight}, Color{0.2f, 0.3f, 0.5f, 1});
  }

 private:
  static app::PlayOptions Options(const std::filesystem::path& folder) {
    app::PlayOptions options;
    options.headless = true;
    options.width = kWidth;
    options.height = kHeight;
    options.dataFolder = folder;
    return options;
  }
  // As the scripted host steps: a transfer in flight gets a moment to answer first.
  void Step() {
    if (WebRequests* web = m_host.engine().FindService<WebRequests>();
        web && web->activeCount() > 0)
      web->WaitForActivity(20);
    m_host.Step();
  }

  test::TempDir m_folder{"tarnel-bench-menu"};
  app::PlaySession m_session;
  HeadlessHost m_host;  // after the session: the engine goes before the server
  RenderService* m_render;
  bool m_ready = false;
};

MenuSession& Session() {
  static MenuSession session;
  return session;
}

void BM_MenuFrameVsFullFill(benchmark::State& state) {
  MenuSession& session = Session();
  if (!session.ready()) {
    state.SkipWithError("the menu scene never loaded");
    return;
  }
  const bench::PairedTimes times = bench::RunPairs(
      state, {.batch = 4}, [&] { session.Frame(); }, [&] { session.Fill(); });
  state.counters["frame_ms"] = times.subject;
  state.counters["fill_ms"] = times.reference;
  state.counters["ratio"] = times.ratio;
}
BENCHMARK(BM_MenuFrameVsFullFill)->Iterations(200)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  Log::SetConsoleLevel(LogLevel::Warning);
  BuildSettings::LoadAtStartUp();
  bench::Figures figures;
  if (!bench::RunBenchmarks(argc, argv, figures)) return 2;

  bench::Limits limits;
  if (const auto frame = figures.Counter("BM_MenuFrameVsFullFill", "frame_ms")) {
    std::printf("menu frame step %.3f ms, full fill %.3f ms\n", *frame,
                figures.Counter("BM_MenuFrameVsFullFill", "fill_ms").value_or(0));
    limits.Check("menu frame time", frame, kFrameLimitMs, " ms");
    limits.Check("menu frame / full-framebuffer fill",
                 figures.Counter("BM_MenuFrameVsFullFill", "ratio"), kFrameToFillLimit, "x");
  }
  return limits.ExitCode();
}
