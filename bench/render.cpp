// Software renderer speed at a phone's 1080 x 1920.
//  - Menu frame: a full-screen background picture, 39 sprites and panels and 30 short texts
//    (about what a menu screen draws), against one full-framebuffer fill; limits: the frame
//    takes <= 4 ms and <= 8x the fill.
//  - Pressed-button frame: the same menu while one button's drawn size changes every frame (a
//    pressed button scales), so its picture is resampled anew each time; limit: <= 8x the fill.
//  - Screenshot: CaptureFramebuffer + Texture2D::EncodePng of that frame, against libpng
//    encoding the framebuffer's bytes directly with the same settings; limit: ratio <= 1.05.
// Each iteration times the subject and the reference back to back, taking turns at going first;
// the figures are medians, so a clock or load change during the run moves both sides alike.
// Exits 1 when a limit is missed.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

#include <tarnel/engine/render/FontLibrary.h>
#include <tarnel/engine/render/Renderer.h>
#include <tarnel/engine/render/ScreenCapture.h>
#include "bench/support/DirectLibpng.h"
#include "bench/support/Figures.h"
#include "bench/support/FrameGoal.h"
#include "bench/support/Limits.h"
#include "bench/support/MenuArt.h"
#include "bench/support/PairedRatio.h"

namespace {

using namespace tarnel;

constexpr int kWidth = bench::kFrameWidth;
constexpr int kHeight = bench::kFrameHeight;
using bench::kFrameLimitMs;
using bench::kFrameToFillLimit;
constexpr double kCaptureLimit = 1.05;

class MenuScene {
 public:
  MenuScene()
      : m_renderer(kWidth, kHeight),
        m_background(bench::MenuBackground()),
        m_button(bench::RoundedSprite(300, 90, {90, 200, 120, 255})),
        m_icon(bench::RoundedSprite(128, 128, {240, 160, 60, 255})),
        m_badge(bench::RoundedSprite(64, 64, {220, 80, 80, 255})) {}

  // `pulse`: the first button is drawn at a size it has not had in the last frames.
  void Draw(bool pulse = false) {
    Framebuffer& fb = m_renderer.BeginFrame();
    const float press = pulse ? 0.9f + 0.002f * static_cast<float>(m_frame++ % 97) : 1.0f;
    Font& regular = m_renderer.fonts().Get(FontStyle::Regular);
    Font& bold = m_renderer.fonts().Get(FontStyle::Bold);
    fb.DrawTexture(m_background, {0, 0, kWidth, kHeight});  // 1
    for (int i = 0; i < 8; ++i)                             // 8 panels
      fb.FillRect({90, 300.0f + 190 * i, 900, 160}, Color{0, 0, 0, 0.35f});
    TextStyle label;
    label.pixelSize = 40;
    label.color = Color{1, 1, 1, 1};
    label.align = TextAlign::Center;
    label.verticalAlign = TextVerticalAlign::Middle;
    for (int i = 0; i < 12; ++i) {  // 12 buttons with a label
      Rect r{i % 2 ? 565.0f : 65.0f, 320.0f + 125 * (i / 2) * 1.2f, 450, 135};
      if (i == 0) {
        r = {r.x + r.width * (1 - press) / 2, r.y + r.height * (1 - press) / 2, r.width * press,
             r.height * press};
      }
      fb.DrawTexture(m_button, r);
      bold.Draw(fb, bench::kMenuLabels[i % 6], r, label);
    }
    TextStyle small;
    small.pixelSize = 30;
    small.color = Color{1, 1, 0.8f, 0.9f};
    for (int i = 0; i < 12; ++i) {  // 12 icons with a caption
      const Rect r{40.0f + 170 * (i % 6), 1300.0f + 280 * (i / 6), 150, 150};
      fb.DrawTexture(m_icon, r);
      regular.Draw(fb, u"Game " + std::u16string(1, u'A' + i), Vector2{r.x, r.y + 160}, small);
    }
    TextureDrawOptions fade;
    fade.tint = Color{1, 1, 1, 0.7f};
    for (int i = 0; i < 7; ++i)  // 7 badges, faded
      fb.DrawTexture(m_badge, {60.0f + 140 * i, 120, 96, 96}, fade);
    TextStyle title;
    title.pixelSize = 72;
    title.color = Color{1, 1, 1, 1};
    bold.Draw(fb, u"Tarnel", Vector2{60, 20}, title);  // the 30th text
    TextStyle score;
    score.pixelSize = 36;
    score.color = Color{0.9f, 0.9f, 1, 1};
    for (int i = 0; i < 5; ++i)
      regular.Draw(fb, u"Best " + std::u16string(1, u'1' + i) + u"0420",
                   Vector2{620, 30.0f + 36 * i}, score);
  }

  void Fill() {
    m_renderer.framebuffer().FillRect({0, 0, kWidth, kHeight}, Color{0.2f, 0.3f, 0.5f, 1});
  }
  const Framebuffer& framebuffer() const { return m_renderer.framebuffer(); }

 private:
  Renderer m_renderer;
  Texture2D m_background, m_button, m_icon, m_badge;
  int m_frame = 0;
};

MenuScene& Scene() {
  static MenuScene scene;
  return scene;
}

void BM_MenuFrameVsFullFill(benchmark::State& state) {
  MenuScene& scene = Scene();
  const double coldFrameMs = bench::TimePerRun([&] { scene.Draw(); });  // resamples the sprites
  const bench::PairedTimes times = bench::RunPairs(
      state, {.batch = 4}, [&] { scene.Draw(); }, [&] { scene.Fill(); });
  state.counters["frame_ms"] = times.subject;
  state.counters["fill_ms"] = times.reference;
  state.counters["ratio"] = times.ratio;
  state.counters["cold_frame_ms"] = coldFrameMs;
}
BENCHMARK(BM_MenuFrameVsFullFill)->Iterations(200)->Unit(benchmark::kMillisecond);

void BM_PressedButtonFrameVsFullFill(benchmark::State& state) {
  MenuScene& scene = Scene();
  scene.Draw(true);
  const bench::PairedTimes times = bench::RunPairs(
      state, {.batch = 4}, [&] { scene.Draw(true); }, [&] { scene.Fill(); });
  state.counters["frame_ms"] = times.subject;
  state.counters["fill_ms"] = times.reference;
  state.counters["ratio"] = times.ratio;
}
BENCHMARK(BM_PressedButtonFrameVsFullFill)->Iterations(200)->Unit(benchmark::kMillisecond);

void BM_CaptureEncodeVsDirectLibpng(benchmark::State& state) {
  MenuScene& scene = Scene();
  scene.Draw();
  const Framebuffer& fb = scene.framebuffer();
  const size_t ours = CaptureFramebuffer(fb).EncodePng().size();
  const size_t direct = bench::DirectLibpng(fb).size();
  if (ours != direct || ours == 0) {
    state.SkipWithError("the two encoders disagree");
    return;
  }
  const bench::PairedTimes times = bench::RunPairs(
      state, {}, [&] { benchmark::DoNotOptimize(CaptureFramebuffer(fb).EncodePng()); },
      [&] { benchmark::DoNotOptimize(bench::DirectLibpng(fb)); });
  state.counters["capture_ms"] = times.subject;
  state.counters["libpng_ms"] = times.reference;
  state.counters["ratio"] = times.ratio;
  state.counters["png_KiB"] = static_cast<double>(ours) / 1024.0;
}
BENCHMARK(BM_CaptureEncodeVsDirectLibpng)->Iterations(60)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  bench::Figures figures;
  if (!bench::RunBenchmarks(argc, argv, figures)) return 2;

  bench::Limits limits;
  if (const auto frame = figures.Counter("BM_MenuFrameVsFullFill", "frame_ms")) {
    std::printf("menu frame %.3f ms, full fill %.3f ms, first (cold) frame %.3f ms\n", *frame,
                figures.Counter("BM_MenuFrameVsFullFill", "fill_ms").value_or(0),
                figures.Counter("BM_MenuFrameVsFullFill", "cold_frame_ms").value_or(0));
    limits.Check("menu frame time", frame, kFrameLimitMs, " ms");
    limits.Check("menu frame / full-framebuffer fill",
                 figures.Counter("BM_MenuFrameVsFullFill", "ratio"), kFrameToFillLimit, "x");
  }
  if (const auto frame = figures.Counter("BM_PressedButtonFrameVsFullFill", "frame_ms")) {
    std::printf("menu frame with a pressed button %.3f ms\n", *frame);
    limits.Check("pressed-button frame / full-framebuffer fill",
                 figures.Counter("BM_PressedButtonFrameVsFullFill", "ratio"), kFrameToFillLimit,
                 "x");
  }
  if (const auto capture = figures.Counter("BM_CaptureEncodeVsDirectLibpng", "capture_ms")) {
    std::printf("capture + encode %.3f ms, direct libpng %.3f ms\n", *capture,
                figures.Counter("BM_CaptureEncodeVsDirectLibpng", "libpng_ms").value_or(0));
    limits.Check("capture + encode / direct libpng",
                 figures.Counter("BM_CaptureEncodeVsDirectLibpng", "ratio"), kCaptureLimit, "x");
  }
  return limits.ExitCode();
}
