// Loading a scene file against parsing its text alone: a generated scene of 2,000 objects
// with 3 components each (an image, a button bound to a text's operation, a text) is read,
// checked and built in a running engine, against nlohmann::json parsing the same text into a
// document, which every reader of the format has to do anyway.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include <tarnel/base/Log.h>
#include <tarnel/engine/core/Engine.h>
#include <tarnel/engine/scene/SceneDocument.h>
#include "bench/support/Figures.h"
#include "bench/support/Limits.h"
#include "bench/support/PairedRatio.h"
#include "tests/support/TempDir.h"

namespace tarnel {
namespace {

constexpr int kObjects = 2000;

// Writes the text by hand: one Canvas object whose children are Item0 to Item1999. The items stand
// in a grid of 40 columns and 50 rows, 10 units apart, so item 41 is placed at [10, 10] and the
// last, item 1999, at [390, 490]. No name is used twice, so the path "Canvas/Item41" in that
// item's button can only mean the item itself.
std::string GeneratedScene() {
  std::string text =
      R"({"objects": [{"name": "Canvas", "rect": {}, "components": [{"type": "Canvas"}], "children": [)";
  for (int i = 0; i < kObjects; ++i) {
    const std::string name = "Item" + std::to_string(i);
    // JSON allows no comma after the last element, so the comma goes before each item but the
    // first.
    text += i ? ",\n" : "\n";
    text += R"({"name": ")" + name + R"(", "rect": {"anchoredPosition": [)" +
            std::to_string(i % 40 * 10) + ", " + std::to_string(i / 40 * 10) +
            R"(], "sizeDelta": [100, 40]}, "components": [)"
            R"({"type": "Image", "color": [0.2, 0.4, 0.6, 1], "preserveAspect": false},)"
            R"({"type": "Button", "interactable": true, "targetDrawable": "Canvas/)" +
            name + R"(", "onClick": [{"target": "Canvas/)" + name +
            R"(", "component": "Text", "operation": "SetText", "argument": "clicked"}]},)"
            R"({"type": "Text", "text": "Item )" +
            std::to_string(i) + R"(", "fontSize": 24, "alignment": "MiddleCenter"}]})";
  }
  return text + "]}]}";
}

void BM_LoadSceneVsParseJson(benchmark::State& state) {
  Log::SetConsoleLevel(LogLevel::Error);
  const std::string text = GeneratedScene();
  // Declared before the engine, so the folder is still there while the engine that uses it is
  // destroyed.
  const test::TempDir folder("tarnel-bench-scene");
  {
    Engine engine(EngineOptions{.dataFolder = folder.Path()});
    // Refuses whatever it is asked for. The generated text refers to no prefab, so the load
    // depends on this one document.
    const SceneFileReader noPrefabs = [](std::string_view, std::string&, std::string& error) {
      error = "none";
      return false;
    };
    // Stays 0 when no document was ever read, and the check after the run then reports an error in
    // place of a figure for failed loads.
    size_t built = 0;
    const bench::PairedTimes times = bench::RunPairs<std::milli>(
        state, {},
        [&] {
          std::vector<SceneFault> faults;
          auto document = SceneDocument::Read("generated", text, noPrefabs, faults);
          if (!document) return;
          engine.Build([&](Scene& scene) { document->Populate(scene); });
          built = engine.components().size();
        },
        [&] { benchmark::DoNotOptimize(nlohmann::json::parse(text)); },
        [&] {
          // The teardown is a callable of its own, so neither the load nor the parse has the
          // destruction of 2,000 objects in its body.
          for (const auto& root : engine.activeScene().roots()) engine.Destroy(root.get());
          engine.Step(0.0);
        });
    if (built < kObjects * 4) state.SkipWithError("the generated scene did not build");
    state.counters["ratio"] = times.RatioOfMedians();
    state.counters["subject_ms"] = times.subject;
    state.counters["reference_ms"] = times.reference;
    state.counters["text_KiB"] = static_cast<double>(text.size()) / 1024.0;
  }
}

}  // namespace
}  // namespace tarnel

// The macro turns its argument into the benchmark's name, so the namespace is part of the name
// that main looks up. Rename both together.
BENCHMARK(tarnel::BM_LoadSceneVsParseJson)
    ->MinTime(3.0)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
  tarnel::bench::Figures figures(benchmark::ConsoleReporter::OO_Tabular);
  if (!tarnel::bench::RunBenchmarks(argc, argv, figures)) return 2;
  const auto subject = figures.Counter("tarnel::BM_LoadSceneVsParseJson", "subject_ms");
  const auto reference = figures.Counter("tarnel::BM_LoadSceneVsParseJson", "reference_ms");
  // A counter may be absent and must not be dereferenced then; the ratio is handed to Check as the
  // optional it is.
  if (subject && reference)
    std::printf("scene load %.2f ms, JSON parse %.2f ms\n", *subject, *reference);
  tarnel::bench::Limits limits;
  limits.Check("scene load/JSON parse ratio",
               figures.Counter("tarnel::BM_LoadSceneVsParseJson", "ratio"), 3.0, "x");
  return limits.ExitCode();
}
