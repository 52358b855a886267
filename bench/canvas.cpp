// Canvas drawing speed at a phone's 1080 x 1920: a menu-like canvas of 40 images (a full-screen
// background, 8 panels in a faded canvas group, 12 buttons, 12 icons, 7 badges) and 40 texts
// (10 of them score-board rows with shaped names: 5 right-to-left Arabic, 5 CJK), drawn by
// RenderService::Render (clear, tree walk, every drawable), against one full-framebuffer fill;
// limits: the frame takes <= 4 ms and <= 8x the fill. For information: the cost of laying out
// a row's name the first time (bidi, font runs, shaping), which a label pays when its text
// changes and not again while it stays.
// Each iteration times the subject and the reference back to back, taking turns at going first;
// the figures are medians, so a clock or load change during the run moves both sides alike.
// Exits 1 when a limit is missed.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include <tarnel/base/Log.h>
#include <tarnel/base/Utf.h>
#include <tarnel/engine/core/HeadlessHost.h>
#include <tarnel/engine/ui/Canvas.h>
#include <tarnel/engine/ui/CanvasGroup.h>
#include <tarnel/engine/ui/Image.h>
#include <tarnel/engine/ui/RawImage.h>
#include <tarnel/engine/ui/RectTransform.h>
#include <tarnel/engine/ui/RenderService.h>
#include <tarnel/engine/ui/Text.h>
#include <tarnel/engine/ui/UiService.h>
#include "bench/support/Figures.h"
#include "bench/support/FrameGoal.h"
#include "bench/support/Limits.h"
#include "bench/support/MenuArt.h"
#include "bench/support/PairedRatio.h"
#include "tests/support/TempDir.h"

namespace {

using namespace tarnel;

constexpr int kWidth = bench::kFrameWidth;
constexpr int kHeight = bench::kFrameHeight;
using bench::kFrameLimitMs;
using bench::kFrameToFillLimit;

// Names of the score-board rows: Arabic with and without Latin digits, and CJK.
const std::u16string kArabicNames[] = {u"أحمد 2024", u"محمد علي", u"فاطمة الزهراء", u"سلام 42",
                                       u"عمر بن خالد"};
const std::u16string kCjkNames[] = {u"王小明", u"さくら 花子", u"김민수", u"李华 第一名",
                                    u"山田太郎"};

std::shared_ptr<Sprite> RoundedSpriteOf(int width, int height, Color32 colour) {
  return Sprite::Create(std::make_shared<Texture2D>(bench::RoundedSprite(width, height, colour)));
}

class MenuCanvas {
 public:
  MenuCanvas()
      : m_host(EngineOptions{
            .dataFolder = m_folder.Path(), .screenWidth = kWidth, .screenHeight = kHeight}) {
    Engine& engine = m_host.engine();
    SceneObject* root = engine.CreateSceneObject("Canvas");
    root->AddComponent<RectTransform>();
    root->AddComponent<Canvas>();  // 720 x 1280 units at scale 1.5

    RectTransform* bg = Place(root, "background", {0, 0}, {0, 0});
    bg->SetAnchors({0, 0}, {1, 1});
    bg->sceneObject()->AddComponent<RawImage>()->texture =
        std::make_shared<Texture2D>(bench::MenuBackground());  // 1 image

    RectTransform* panels = Place(root, "panels", {0, 0}, {720, 1280});
    panels->sceneObject()->AddComponent<CanvasGroup>()->alpha = 0.8f;
    for (int i = 0; i < 8; ++i)  // 8 panels
      Place(panels->sceneObject(), "panel", {0, 440.0f - 127 * i}, {600, 107})
          ->sceneObject()
          ->AddComponent<Image>()
          ->color = {0, 0, 0, 0.35f};

    const auto button = RoundedSpriteOf(300, 90, {90, 200, 120, 255});
    const auto icon = RoundedSpriteOf(128, 128, {240, 160, 60, 255});
    const auto badge = RoundedSpriteOf(64, 64, {220, 80, 80, 255});
    for (int i = 0; i < 12; ++i) {  // 12 buttons with a label
      RectTransform* rt =
          Place(root, "button", {i % 2 ? 165.0f : -165.0f, 400.0f - 100 * (i / 2)}, {300, 90});
      rt->sceneObject()->AddComponent<Image>()->sprite = button;
      Label(rt->sceneObject(), bench::kMenuLabels[i % 6], 27, TextAnchor::MiddleCenter,
            {1, 1, 1, 1}, FontStyle::Bold);
    }
    for (int i = 0; i < 12; ++i) {  // 12 icons with a caption
      RectTransform* rt =
          Place(root, "icon", {-283.0f + 113 * (i % 6), -280.0f - 187 * (i / 6)}, {100, 100});
      rt->sceneObject()->AddComponent<Image>()->sprite = icon;
      RectTransform* caption = Place(rt->sceneObject(), "caption", {0, -70}, {110, 30});
      Label(caption->sceneObject(), u"Game " + std::u16string(1, u'A' + i), 20,
            TextAnchor::UpperLeft, {1, 1, 0.8f, 0.9f}, FontStyle::Regular);
    }
    for (int i = 0; i < 7; ++i) {  // 7 badges, faded
      Image* b = Place(root, "badge", {-280.0f + 93 * i, 530}, {64, 64})
                     ->sceneObject()
                     ->AddComponent<Image>();
      b->sprite = badge;
      b->color = {1, 1, 1, 0.7f};
    }
    RectTransform* title = Place(root, "title", {-150, 600}, {400, 60});
    Label(title->sceneObject(), u"Tarnel", 48, TextAnchor::UpperLeft, {1, 1, 1, 1},
          FontStyle::Bold);  // text 25; the five scores make 30
    for (int i = 0; i < 5; ++i) {
      RectTransform* score = Place(root, "score", {200, 610.0f - 24 * i}, {300, 24});
      Label(score->sceneObject(), u"Best " + std::u16string(1, u'1' + i) + u"0420", 24,
            TextAnchor::UpperLeft, {0.9f, 0.9f, 1, 1}, FontStyle::Regular);
    }
    for (int i = 0; i < 10; ++i) {  // 10 score-board rows: Arabic on the right, CJK on the left
      const bool arabic = i < 5;
      RectTransform* row =
          Place(root, "row", {arabic ? 160.0f : -160.0f, -560.0f - 18 * (i % 5)}, {300, 18});
      Label(row->sceneObject(), arabic ? kArabicNames[i] : kCjkNames[i - 5], 18,
            arabic ? TextAnchor::MiddleRight : TextAnchor::MiddleLeft, {1, 1, 1, 1},
            FontStyle::Regular);
    }
    m_render = &engine.Service<RenderService>();
    m_font = &engine.Service<UiService>().fonts().Get();
    m_host.Step();  // Start, tints and the first draw (which resamples the sprites)
  }

  void Draw() { m_render->Render(); }
  void Frame() { m_host.Step(); }
  void Fill() {
    m_render->framebuffer().FillRect({0, 0, kWidth, kHeight}, Color{0.2f, 0.3f, 0.5f, 1});
  }
  // Lays out a name never seen before (a running number makes each one new), as a label does
  // once after its text changed.
  void LayOutNew(const std::u16string& name) {
    TextStyle style;
    style.pixelSize = 27;
    const std::u16string text = name + u" " + ToUtf16(std::to_string(++m_serial));
    benchmark::DoNotOptimize(m_font->Measure(text, style));
  }

 private:
  static RectTransform* Place(SceneObject* parent, std::string name, Vector2 at, Vector2 size) {
    auto* rt = parent->CreateChild(std::move(name))->AddComponent<RectTransform>();
    rt->SetSizeDelta(size);
    rt->SetAnchoredPosition(at);
    return rt;
  }
  static void Label(SceneObject* parent, std::u16string text, int size, TextAnchor alignment,
                    Color color, FontStyle style) {
    RectTransform* rt = Place(parent, "label", {0, 0}, {0, 0});
    rt->SetAnchors({0, 0}, {1, 1});
    Text* t = rt->sceneObject()->AddComponent<Text>();
    t->text = std::move(text);
    t->fontSize = size;
    t->alignment = alignment;
    t->color = color;
    t->fontStyle = style;
    t->horizontalOverflow = Text::HorizontalWrapMode::Overflow;
  }

  test::TempDir m_folder{"tarnel-bench-canvas"};
  HeadlessHost m_host;
  RenderService* m_render = nullptr;
  Font* m_font = nullptr;
  uint64_t m_serial = 0;
};

MenuCanvas& Scene() {
  static MenuCanvas scene;
  return scene;
}

void BM_CanvasFrameVsFullFill(benchmark::State& state) {
  MenuCanvas& scene = Scene();
  const bench::PairedTimes times = bench::RunPairs(
      state, {.batch = 4}, [&] { scene.Draw(); }, [&] { scene.Fill(); });
  state.counters["frame_ms"] = times.subject;
  state.counters["fill_ms"] = times.reference;
  state.counters["ratio"] = times.ratio;
}
BENCHMARK(BM_CanvasFrameVsFullFill)->Iterations(200)->Unit(benchmark::kMillisecond);

// For information: a whole engine frame step (components, layout, drawing) of the same scene.
void BM_EngineFrame(benchmark::State& state) {
  MenuCanvas& scene = Scene();
  std::vector<double> frames;
  for (auto _ : state) frames.push_back(bench::TimePerRun([&] { scene.Frame(); }));
  state.counters["frame_ms"] = bench::Median(std::move(frames));
}
BENCHMARK(BM_EngineFrame)->Iterations(200)->Unit(benchmark::kMillisecond);

// For information: laying out one new row name, in microseconds.
void LayOutNewNames(benchmark::State& state, const std::u16string (&names)[5]) {
  MenuCanvas& scene = Scene();
  std::vector<double> times;
  size_t i = 0;
  for (auto _ : state)
    times.push_back(bench::TimePerRun<std::micro>([&] { scene.LayOutNew(names[i++ % 5]); }));
  state.counters["layout_us"] = bench::Median(std::move(times));
}
void BM_NewArabicRowName(benchmark::State& state) {
  LayOutNewNames(state, kArabicNames);
}
void BM_NewCjkRowName(benchmark::State& state) {
  LayOutNewNames(state, kCjkNames);
}
BENCHMARK(BM_NewArabicRowName)->Iterations(500)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_NewCjkRowName)->Iterations(500)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  Log::SetConsoleLevel(LogLevel::Warning);
  bench::Figures figures;
  if (!bench::RunBenchmarks(argc, argv, figures)) return 2;

  bench::Limits limits;
  if (const auto frame = figures.Counter("BM_CanvasFrameVsFullFill", "frame_ms")) {
    std::printf("canvas frame %.3f ms, full fill %.3f ms, engine frame step %.3f ms\n", *frame,
                figures.Counter("BM_CanvasFrameVsFullFill", "fill_ms").value_or(0),
                figures.Counter("BM_EngineFrame", "frame_ms").value_or(0));
    std::printf("laying out a new row name: Arabic %.1f us, CJK %.1f us\n",
                figures.Counter("BM_NewArabicRowName", "layout_us").value_or(0),
                figures.Counter("BM_NewCjkRowName", "layout_us").value_or(0));
    limits.Check("canvas frame time", frame, kFrameLimitMs, " ms");
    limits.Check("canvas frame / full-framebuffer fill",
                 figures.Counter("BM_CanvasFrameVsFullFill", "ratio"), kFrameToFillLimit, "x");
  }
  return limits.ExitCode();
}
