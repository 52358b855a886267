// Software renderer speed at a phone's 1080 x 1920.
//  - Menu frame: a full-screen background picture, 39 sprites and panels and 30 short texts
//    (about what a menu screen draws), against one full-framebuffer fill; limits: the frame
//    takes <= 4 ms and <= 8x the fill.
//  - Screenshot: CaptureFramebuffer + Texture2D::EncodeToPNG of that frame, against libpng
//    encoding the framebuffer's bytes directly with the same settings; limit: ratio <= 1.05.
// Each iteration times the subject and the reference back to back, taking turns at going first;
// the figures are medians, so a clock or load change during the run moves both sides alike.
// Exits 1 when a limit is missed.

#include <benchmark/benchmark.h>
#include <png.h>
#include <zlib.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <csetjmp>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/FontLibrary.h"
#include "engine/render/Renderer.h"
#include "engine/render/ScreenCapture.h"

namespace {

using namespace tarnel;

constexpr int kWidth = 1080;
constexpr int kHeight = 1920;
constexpr double kFrameLimitMs = 4.0;
constexpr double kFrameToFillLimit = 8.0;
constexpr double kCaptureLimit = 1.05;

Texture2D Background() {
  Texture2D texture(720, 1280, TextureFormat::RGB24);
  for (int y = 0; y < 1280; ++y)
    for (int x = 0; x < 720; ++x)
      texture.SetPixel32(
          x, y, {uint8_t(20 + y / 8), uint8_t(40 + (x * y) % 23), uint8_t(120 + x / 10), 255});
  return texture;
}

// A rounded rectangle with a soft edge, as a button or icon sprite is.
Texture2D Sprite(int width, int height, Color32 colour) {
  Texture2D texture(width, height, TextureFormat::RGBA32);
  const float radius = std::min(width, height) * 0.25f;
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      const float dx = std::max({radius - x - 0.5f, x + 0.5f - (width - radius), 0.0f});
      const float dy = std::max({radius - y - 0.5f, y + 0.5f - (height - radius), 0.0f});
      const float alpha = Clamp01(radius - std::sqrt(dx * dx + dy * dy));
      const uint8_t shade = static_cast<uint8_t>(200 + 55 * y / height);
      texture.SetPixel32(x, y,
                         {uint8_t(colour.r * shade / 255), uint8_t(colour.g * shade / 255),
                          uint8_t(colour.b * shade / 255), uint8_t(alpha * 255)});
    }
  return texture;
}

class MenuScene {
 public:
  MenuScene()
      : m_renderer(kWidth, kHeight),
        m_background(Background()),
        m_button(Sprite(300, 90, {90, 200, 120, 255})),
        m_icon(Sprite(128, 128, {240, 160, 60, 255})),
        m_badge(Sprite(64, 64, {220, 80, 80, 255})) {}

  void Draw() {
    Framebuffer& fb = m_renderer.BeginFrame();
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
    static const char16_t* const kLabels[] = {u"PLAY",       u"Scores", u"Settings",
                                              u"More games", u"Share",  u"排行榜"};
    for (int i = 0; i < 12; ++i) {  // 12 buttons with a label
      const Rect r{i % 2 ? 565.0f : 65.0f, 320.0f + 125 * (i / 2) * 1.2f, 450, 135};
      fb.DrawTexture(m_button, r);
      bold.Draw(fb, kLabels[i % 6], r, label);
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
};

MenuScene& Scene() {
  static MenuScene scene;
  return scene;
}

// libpng with the same settings as EncodePng, rows read straight from the framebuffer.
void WriteToVector(png_structp png, png_bytep data, size_t length) {
  auto* out = static_cast<std::vector<uint8_t>*>(png_get_io_ptr(png));
  out->insert(out->end(), data, data + length);
}
void NoFlush(png_structp) {}

std::vector<uint8_t> DirectLibpng(const Framebuffer& fb) {
  std::vector<uint8_t> bytes;
  bytes.reserve(fb.stride() * fb.height() / 4 + 1024);
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    return {};
  }
  png_set_write_fn(png, &bytes, WriteToVector, NoFlush);
  png_set_IHDR(png, info, fb.width(), fb.height(), 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_set_compression_level(png, Z_BEST_SPEED);
  png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_UP);
  png_set_compression_buffer_size(png, 1 << 16);
  png_write_info(png, info);
  for (int y = 0; y < fb.height(); ++y) png_write_row(png, fb.Row(y));
  png_write_end(png, info);
  png_destroy_write_struct(&png, &info);
  return bytes;
}

template <typename Run>
double Milliseconds(int batch, Run&& run) {
  const auto start = std::chrono::steady_clock::now();
  for (int i = 0; i < batch; ++i) run();
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
             .count() /
         batch;
}

double Median(std::vector<double> values) {
  if (values.empty()) return 0;
  auto middle = values.begin() + static_cast<ptrdiff_t>(values.size() / 2);
  std::nth_element(values.begin(), middle, values.end());
  return *middle;
}

struct PairResult {
  double subjectMs = 0, referenceMs = 0, ratio = 0;
};

template <typename Subject, typename Reference>
PairResult RunPairs(benchmark::State& state, int batch, Subject subject, Reference reference) {
  std::vector<double> ratios, subjects, references;
  bool subjectFirst = true;
  for (auto _ : state) {
    double a, b;
    if (subjectFirst) {
      a = Milliseconds(batch, subject);
      b = Milliseconds(batch, reference);
    } else {
      b = Milliseconds(batch, reference);
      a = Milliseconds(batch, subject);
    }
    subjectFirst = !subjectFirst;
    subjects.push_back(a);
    references.push_back(b);
    ratios.push_back(a / b);
  }
  return {Median(subjects), Median(references), Median(ratios)};
}

PairResult g_menu, g_capture;
double g_coldFrameMs = 0;

void BM_MenuFrameVsFullFill(benchmark::State& state) {
  MenuScene& scene = Scene();
  g_coldFrameMs = Milliseconds(1, [&] { scene.Draw(); });  // resamples the sprites once
  g_menu = RunPairs(
      state, 4, [&] { scene.Draw(); }, [&] { scene.Fill(); });
  state.counters["frame_ms"] = g_menu.subjectMs;
  state.counters["fill_ms"] = g_menu.referenceMs;
  state.counters["ratio"] = g_menu.ratio;
}
BENCHMARK(BM_MenuFrameVsFullFill)->Iterations(200)->Unit(benchmark::kMillisecond);

void BM_CaptureEncodeVsDirectLibpng(benchmark::State& state) {
  MenuScene& scene = Scene();
  scene.Draw();
  const Framebuffer& fb = scene.framebuffer();
  const size_t ours = CaptureFramebuffer(fb).EncodeToPNG().size();
  const size_t direct = DirectLibpng(fb).size();
  if (ours != direct || ours == 0) {
    state.SkipWithError("the two encoders disagree");
    return;
  }
  g_capture = RunPairs(
      state, 1, [&] { benchmark::DoNotOptimize(CaptureFramebuffer(fb).EncodeToPNG()); },
      [&] { benchmark::DoNotOptimize(DirectLibpng(fb)); });
  state.counters["capture_ms"] = g_capture.subjectMs;
  state.counters["libpng_ms"] = g_capture.referenceMs;
  state.counters["ratio"] = g_capture.ratio;
  state.counters["png_KiB"] = static_cast<double>(ours) / 1024.0;
}
BENCHMARK(BM_CaptureEncodeVsDirectLibpng)->Iterations(60)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();

  bool ok = true;
  const auto judge = [&](const char* what, double value, double limit, const char* unit) {
    const bool pass = value <= limit;
    ok = ok && pass;
    std::printf("%-44s %8.3f%s (limit %.2f%s) %s\n", what, value, unit, limit, unit,
                pass ? "ok" : "OVER LIMIT");
  };
  if (g_menu.ratio > 0) {
    std::printf("menu frame %.3f ms, full fill %.3f ms, first (cold) frame %.3f ms\n",
                g_menu.subjectMs, g_menu.referenceMs, g_coldFrameMs);
    judge("menu frame time", g_menu.subjectMs, kFrameLimitMs, " ms");
    judge("menu frame / full-framebuffer fill", g_menu.ratio, kFrameToFillLimit, "x");
  }
  if (g_capture.ratio > 0) {
    std::printf("capture + encode %.3f ms, direct libpng %.3f ms\n", g_capture.subjectMs,
                g_capture.referenceMs);
    judge("capture + encode / direct libpng", g_capture.ratio, kCaptureLimit, "x");
  }
  return ok ? 0 : 1;
}
