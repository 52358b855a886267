// The screenshot of the C key at a phone's 1080 x 1920: what CapScreen does at the end of a
// frame (CapScreen::EncodeScreen of the engine's framebuffer, the screen's RGB picture encoded
// in place) against libpng encoding the same framebuffer bytes directly with the same settings
// (zlib level 1, Up filter, rows read in place). Limit: ratio <= 1.05.
// The frame is a menu drawn by the engine's UI from the game's widgets (panels, buttons,
// texts, a half-transparent group), so the picture compresses like a real screenshot.
// Each iteration times both sides back to back in thread CPU time, taking turns at going first;
// the figures are medians. Also reported, without a limit: the screen copied into a texture
// first (CaptureFramebuffer + EncodePng, which CapScreen avoids) and the whole capture with
// the file written beside and renamed (fsync included). Exits 1 when the limit is missed.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <tarnel/engine/core/HeadlessHost.h>
#include <tarnel/engine/render/ScreenCapture.h>
#include <tarnel/engine/ui/Canvas.h>
#include <tarnel/engine/ui/CanvasGroup.h>
#include <tarnel/engine/ui/Image.h>
#include <tarnel/engine/ui/RectTransform.h>
#include <tarnel/engine/ui/RenderService.h>
#include <tarnel/engine/ui/Sprite.h>
#include <tarnel/engine/ui/Text.h>
#include <tarnel/game/Common/Button2D.h>
#include <tarnel/game/Common/CapScreen.h>
#include <tarnel/game/Common/UiElement.h>
#include "bench/support/DirectLibpng.h"
#include "bench/support/Figures.h"
#include "bench/support/Limits.h"
#include "bench/support/PairedRatio.h"
#include "tests/support/TempDir.h"

namespace {

using namespace tarnel;

constexpr int kWidth = 1080;
constexpr int kHeight = 1920;
constexpr double kCaptureLimit = 1.05;

std::shared_ptr<Sprite> Tile(int width, int height, Color top, Color bottom, float radius) {
  auto texture = std::make_shared<Texture2D>(width, height, TextureFormat::RGBA32);
  for (int y = 0; y < height; ++y) {
    const float v = static_cast<float>(y) / static_cast<float>(height - 1);
    for (int x = 0; x < width; ++x) {
      const float cx = std::clamp(x + 0.5f, radius, width - radius);
      const float cy = std::clamp(y + 0.5f, radius, height - radius);
      const float d = std::hypot(x + 0.5f - cx, y + 0.5f - cy);
      texture->SetPixel(
          x, y,
          Color{top.r + (bottom.r - top.r) * v, top.g + (bottom.g - top.g) * v,
                top.b + (bottom.b - top.b) * v, radius > 0 ? Clamp01(radius - d + 0.5f) : 1.0f});
    }
  }
  return Sprite::Create(texture);
}

RectTransform* Node(SceneObject* parent, Vector2 at, Vector2 size) {
  auto* rect = parent->CreateChild("node")->AddComponent<RectTransform>();
  rect->SetSizeDelta(size);
  rect->SetAnchoredPosition(at);
  return rect;
}

void Label(SceneObject* object, const std::u16string& text, int size) {
  auto* label = object->AddComponent<Text>();
  label->text = text;
  label->fontSize = size;
  label->color = Color{1, 1, 1, 1};
  label->alignment = TextAnchor::MiddleCenter;
  label->horizontalOverflow = Text::HorizontalWrapMode::Overflow;
}

// A menu canvas on a headless engine, drawn once; the framebuffer then holds the frame that
// the capture reads.
class MenuFrame {
 public:
  MenuFrame()
      : m_host(EngineOptions{
            .dataFolder = m_folder.Path(), .screenWidth = kWidth, .screenHeight = kHeight}) {
    Engine& engine = m_host.engine();
    SceneObject* canvas = engine.CreateSceneObject("canvas");
    canvas->AddComponent<Canvas>();
    RectTransform* back = Node(canvas, {0, 0}, {0, 0});
    back->SetAnchors({0, 0}, {1, 1});
    back->SetSizeDelta({0, 0});
    back->sceneObject()->AddComponent<Image>()->sprite =
        Tile(8, 128, Color{0.1f, 0.14f, 0.3f, 1}, Color{0.03f, 0.04f, 0.1f, 1}, 0);

    RectTransform* title = Node(canvas, {0, 500}, {640, 120});
    Label(title->sceneObject(), u"Tarnel", 90);
    title->sceneObject()->AddComponent<tarnel::game::UiElement>();

    const auto button =
        Tile(420, 100, Color{0.35f, 0.55f, 0.95f, 1}, Color{0.2f, 0.32f, 0.7f, 1}, 30);
    const char16_t* captions[] = {u"Play",       u"Scores", u"Settings",
                                  u"More games", u"Share",  u"Rate"};
    for (int i = 0; i < 6; ++i) {
      RectTransform* rect =
          Node(canvas, {i % 2 ? 160.0f : -160.0f, 300 - 130.0f * (i / 2)}, {300, 100});
      auto* image = rect->sceneObject()->AddComponent<Image>();
      image->sprite = button;
      auto* widget = rect->sceneObject()->AddComponent<tarnel::game::Button2D>();
      widget->uiImage = image;
      Label(Node(rect->sceneObject(), {0, 0}, {300, 100})->sceneObject(), captions[i], 40);
    }
    RectTransform* tiles = Node(canvas, {0, -250}, {640, 200});
    tiles->sceneObject()->AddComponent<CanvasGroup>()->alpha = 0.5f;
    for (int i = 0; i < 12; ++i) {
      const float hue = i / 12.0f;
      const Color c{0.5f + 0.5f * std::sin(6.28f * hue), 0.5f + 0.5f * std::sin(6.28f * hue + 2.1f),
                    0.5f + 0.5f * std::sin(6.28f * hue + 4.2f), 1};
      RectTransform* tile =
          Node(tiles->sceneObject(), {-275.0f + 100 * (i % 6), 50 - 110.0f * (i / 6)}, {90, 90});
      tile->sceneObject()->AddComponent<Image>()->sprite =
          Tile(90, 90, c, Color{c.r * 0.6f, c.g * 0.6f, c.b * 0.6f, 1}, 16);
      Label(Node(tile->sceneObject(), {0, -30}, {90, 30})->sceneObject(),
            u"Game " + std::u16string(1, u'A' + i), 16);
    }
    m_host.StepFrames(2);
  }
  const Framebuffer& framebuffer() {
    return m_host.engine().Service<RenderService>().framebuffer();
  }
  const std::filesystem::path& folder() const { return m_folder.Path(); }

 private:
  test::TempDir m_folder{"tarnel-bench-capture"};
  HeadlessHost m_host;
};

MenuFrame& Frame() {
  static MenuFrame frame;
  return frame;
}

// Thread CPU time: what the scheduler gives to other processes is left out of both sides.
constexpr bench::Pairing kCpuTimePairs{.clock = bench::Clock::ThreadCpu};

void BM_CaptureEncodeVsDirectLibpng(benchmark::State& state) {
  const Framebuffer& fb = Frame().framebuffer();
  const std::vector<uint8_t> ours = tarnel::game::CapScreen::EncodeScreen(fb);
  if (ours.empty() || ours != bench::DirectLibpng(fb)) {
    state.SkipWithError(
        "the engine's PNG differs from plain libpng's: the reference no longer uses the "
        "encoder's settings (engine/render/Png.cpp)");
    return;
  }
  const bench::PairedTimes times = bench::RunPairs(
      state, kCpuTimePairs,
      [&] { benchmark::DoNotOptimize(tarnel::game::CapScreen::EncodeScreen(fb)); },
      [&] { benchmark::DoNotOptimize(bench::DirectLibpng(fb)); });
  state.counters["capture_ms"] = times.subject;
  state.counters["libpng_ms"] = times.reference;
  state.counters["ratio"] = times.ratio;
  state.counters["png_KiB"] = static_cast<double>(ours.size()) / 1024.0;
}
BENCHMARK(BM_CaptureEncodeVsDirectLibpng)->Iterations(60)->Unit(benchmark::kMillisecond);

// For comparison: the screen copied into a texture that is then encoded.
void BM_FreshCaptureEncodeVsDirectLibpng(benchmark::State& state) {
  const Framebuffer& fb = Frame().framebuffer();
  const bench::PairedTimes times = bench::RunPairs(
      state, kCpuTimePairs, [&] { benchmark::DoNotOptimize(CaptureFramebuffer(fb).EncodePng()); },
      [&] { benchmark::DoNotOptimize(bench::DirectLibpng(fb)); });
  state.counters["capture_ms"] = times.subject;
  state.counters["ratio"] = times.ratio;
}
BENCHMARK(BM_FreshCaptureEncodeVsDirectLibpng)->Iterations(30)->Unit(benchmark::kMillisecond);

void BM_CaptureEncodeAndSave(benchmark::State& state) {
  MenuFrame& frame = Frame();
  const std::filesystem::path path = frame.folder() / "screencapture_bench.png";
  std::vector<double> times;
  for (auto _ : state) {
    times.push_back(bench::TimePerRun([&] {
      const std::vector<uint8_t> png = tarnel::game::CapScreen::EncodeScreen(frame.framebuffer());
      if (!tarnel::game::CapScreen::WriteFileReplacing(path, png))
        state.SkipWithError("cannot write");
    }));
  }
  state.counters["save_ms"] = bench::Median(std::move(times));
}
BENCHMARK(BM_CaptureEncodeAndSave)->Iterations(10)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  bench::Figures figures;
  if (!bench::RunBenchmarks(argc, argv, figures)) return 2;

  bench::Limits limits;
  if (const auto capture = figures.Counter("BM_CaptureEncodeVsDirectLibpng", "capture_ms")) {
    std::printf(
        "capture + encode %.3f ms, direct libpng %.3f ms, %.0f KiB PNG\n", *capture,
        figures.Counter("BM_CaptureEncodeVsDirectLibpng", "libpng_ms").value_or(0),
        std::floor(figures.Counter("BM_CaptureEncodeVsDirectLibpng", "png_KiB").value_or(0)));
    if (const auto copied = figures.Counter("BM_FreshCaptureEncodeVsDirectLibpng", "capture_ms"))
      std::printf("through a texture copy: %.3f ms, %.3fx\n", *copied,
                  figures.Counter("BM_FreshCaptureEncodeVsDirectLibpng", "ratio").value_or(0));
    if (const auto save = figures.Counter("BM_CaptureEncodeAndSave", "save_ms"))
      std::printf("capture + encode + save (fsync, rename) %.3f ms\n", *save);
    limits.Check("capture + encode / direct libpng",
                 figures.Counter("BM_CaptureEncodeVsDirectLibpng", "ratio"), kCaptureLimit, "x");
  }
  return limits.ExitCode();
}
