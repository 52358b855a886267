// Fuzzes the scene loader: any text is read and checked as a scene file whose prefabs are the
// same text ("self") or a small fixed prefab ("part"), so prefab cycles, overrides and
// references across files are reached too. A document that passes the check must build in a
// running engine: the check promises that instantiating cannot fail.

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include <tarnel/base/Log.h>
#include <tarnel/engine/core/Engine.h>
#include <tarnel/engine/scene/SceneDocument.h>
#include "tests/support/TempDir.h"

namespace {

constexpr const char* kPart = R"({"objects": [{"name": "Part", "rect": {},
  "components": [{"type": "Image"}, {"type": "Button"}],
  "children": [{"name": "Label", "components": [{"type": "Text", "text": "x"}]}]}]})";

tarnel::Engine& TheEngine() {
  // Removed when the run ends; made first, so it outlives the engine.
  static const tarnel::test::TempDir folder("tarnel-fuzz-scene");
  static tarnel::Engine engine(tarnel::EngineOptions{.dataFolder = folder.Path()});
  return engine;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool quiet = (tarnel::Log::SetConsoleLevel(tarnel::LogLevel::Error), true);
  (void)quiet;
  tarnel::Engine& engine = TheEngine();
  const std::string text(reinterpret_cast<const char*>(data), size);
  auto reader = [&](std::string_view name, std::string& out, std::string& error) {
    if (name == "self")
      out = text;
    else if (name == "part")
      out = kPart;
    else {
      error = "missing";
      return false;
    }
    return true;
  };
  std::vector<tarnel::SceneFault> faults;
  auto document = tarnel::SceneDocument::Read("fuzz", text, reader, faults);
  if (document && !faults.empty()) std::abort();
  if (!document && faults.empty()) std::abort();
  if (document) {
    engine.Build([&](tarnel::Scene& scene) { document->Populate(scene); });
    for (const auto& root : engine.activeScene().roots()) engine.Destroy(root.get());
    engine.Step(0.0);
  }
  return 0;
}
