// Shaped drawing speed at a phone's 1080 x 1920: a canvas of 40 buttons in a grid of four
// sizes (rounded corners, a vertical colour ramp, a border and a soft shadow each) and 30 texts
// (a label on 30 of the buttons), over a full-screen ramp background, drawn by
// RenderService::Render, against one full-framebuffer fill; limits: the frame takes <= 4 ms and <=
// 8x the fill, and a steady frame makes no allocation (the corner and shadow masks are kept per
// size). Each iteration times the subject and the reference back to back, taking turns at going
// first; the figures are medians. Exits 1 when a limit is missed.

#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <new>
#include <string>

#include <tarnel/base/Log.h>
#include <tarnel/engine/core/HeadlessHost.h>
#include <tarnel/engine/ui/Canvas.h>
#include <tarnel/engine/ui/Image.h>
#include <tarnel/engine/ui/RectTransform.h>
#include <tarnel/engine/ui/RenderService.h>
#include <tarnel/engine/ui/SoftShadow.h>
#include <tarnel/engine/ui/Text.h>
#include "bench/support/CountingAllocator.h"
#include "bench/support/Figures.h"
#include "bench/support/FrameGoal.h"
#include "bench/support/Limits.h"
#include "bench/support/PairedRatio.h"
#include "tests/support/TempDir.h"

namespace {

using namespace tarnel;

constexpr int kWidth = bench::kFrameWidth;
constexpr int kHeight = bench::kFrameHeight;

class ShapedCanvas {
 public:
  ShapedCanvas()
      : m_host(EngineOptions{
            .dataFolder = m_folder.Path(), .screenWidth = kWidth, .screenHeight = kHeight}) {
    Engine& engine = m_host.engine();
    SceneObject* root = engine.CreateSceneObject("Canvas");
    root->AddComponent<RectTransform>();
    root->AddComponent<Canvas>();  // 720 x 1280 units at scale 1.5

    RectTransform* bg = Place(root, "background", {0, 0}, {0, 0});
    bg->SetAnchors({0, 0}, {1, 1});
    Image* back = bg->sceneObject()->AddComponent<Image>();
    back->ramp.stops = {{{0.10f, 0.12f, 0.24f, 1}, 0}, {{0.05f, 0.06f, 0.12f, 1}, 1}};

    // Four columns of ten rows, each row of its own size (wide and narrow, tall and short).
    const Vector2 sizes[4] = {{160, 96}, {150, 84}, {164, 100}, {140, 76}};
    for (int i = 0; i < 40; ++i) {
      const int column = i % 4, row = i / 4;
      const Vector2 size = sizes[row % 4];
      RectTransform* rt = Place(root, "button", {-270.0f + 180 * column, 576.0f - 128 * row}, size);
      Image* image = rt->sceneObject()->AddComponent<Image>();
      image->cornerRadius = 22;
      image->ramp.stops = {{{1.0f, 0.82f, 0.30f, 1}, 0}, {{0.95f, 0.62f, 0.16f, 1}, 1}};
      image->borderWidth = 2;
      image->borderColor = {1, 0.92f, 0.6f, 1};
      SoftShadow* shadow = rt->sceneObject()->AddComponent<SoftShadow>();
      shadow->offset = {0, -6};
      shadow->blur = 10;
      if (i < 30) {
        RectTransform* label = Place(rt->sceneObject(), "label", {0, 0}, {0, 0});
        label->SetAnchors({0, 0}, {1, 1});
        Text* t = label->sceneObject()->AddComponent<Text>();
        t->text = u"PLAY " + std::u16string(1, static_cast<char16_t>(u'A' + i % 26));
        t->fontSize = 30;
        t->fontStyle = FontStyle::Bold;
        t->alignment = TextAnchor::MiddleCenter;
        t->color = {0.12f, 0.1f, 0.16f, 1};
        t->horizontalOverflow = Text::HorizontalWrapMode::Overflow;
      }
    }
    m_render = &engine.Service<RenderService>();
    m_host.Step();  // Start, the first draw (which makes the masks)
  }

  void Draw() { m_render->Render(); }
  void Fill() {
    m_render->framebuffer().FillRect({0, 0, kWidth, kHeight}, Color{0.2f, 0.3f, 0.5f, 1});
  }

 private:
  static RectTransform* Place(SceneObject* parent, std::string name, Vector2 at, Vector2 size) {
    auto* rt = parent->CreateChild(std::move(name))->AddComponent<RectTransform>();
    rt->SetSizeDelta(size);
    rt->SetAnchoredPosition(at);
    return rt;
  }

  test::TempDir m_folder{"tarnel-bench-shapes"};
  HeadlessHost m_host;
  RenderService* m_render = nullptr;
};

ShapedCanvas& Scene() {
  static ShapedCanvas scene;
  return scene;
}

void BM_ShapedFrameVsFullFill(benchmark::State& state) {
  ShapedCanvas& scene = Scene();
  const bench::PairedTimes times = bench::RunPairs(
      state, {.batch = 4}, [&] { scene.Draw(); }, [&] { scene.Fill(); });
  state.counters["frame_ms"] = times.subject;
  state.counters["fill_ms"] = times.reference;
  state.counters["ratio"] = times.ratio;
}
BENCHMARK(BM_ShapedFrameVsFullFill)->Iterations(200)->Unit(benchmark::kMillisecond);

// Allocations a steady frame makes (the scene has been drawn before).
void BM_ShapedFrameAllocations(benchmark::State& state) {
  ShapedCanvas& scene = Scene();
  scene.Draw();
  long frames = 0;
  const long before = bench::HeapAllocations();
  for (auto _ : state) {
    scene.Draw();
    ++frames;
  }
  state.counters["allocations_per_frame"] =
      frames ? static_cast<double>(bench::HeapAllocations() - before) / frames : 0;
}
BENCHMARK(BM_ShapedFrameAllocations)->Iterations(50)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  Log::SetConsoleLevel(LogLevel::Warning);
  bench::Figures figures;
  if (!bench::RunBenchmarks(argc, argv, figures)) return 2;

  bench::Limits limits;
  if (const auto frame = figures.Counter("BM_ShapedFrameVsFullFill", "frame_ms")) {
    std::printf("shaped frame %.3f ms, full fill %.3f ms\n", *frame,
                figures.Counter("BM_ShapedFrameVsFullFill", "fill_ms").value_or(0));
    limits.Check("shaped frame time", frame, bench::kFrameLimitMs, " ms");
    limits.Check("shaped frame / full-framebuffer fill",
                 figures.Counter("BM_ShapedFrameVsFullFill", "ratio"), bench::kFrameToFillLimit,
                 "x");
  }
  limits.Check("allocations in a steady shaped frame",
               figures.Counter("BM_ShapedFrameAllocations", "allocations_per_frame"), 0, "");
  return limits.ExitCode();
}
