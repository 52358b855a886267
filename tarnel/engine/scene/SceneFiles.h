#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <tarnel/engine/scene/SceneDocument.h>

namespace tarnel {

class Engine;

// Scene files of the engine's assets: `scenes/NAME.json` by resource path, and the build list
// `scenes/build.json` ({"scenes": ["menu", ...]}).
class SceneFiles {
 public:
  explicit SceneFiles(Engine& engine);

  // Registers the build list's scenes after the scenes registered so far, so that
  // LoadScene(index or name) reads, checks and builds them. Returns false (logged) when the
  // build list is missing or malformed; nothing is registered then.
  bool RegisterBuildList();
  // Reads and checks a scene; nullptr after logging each fault (also added to `faults`).
  std::unique_ptr<SceneDocument> Read(std::string_view name,
                                      std::vector<SceneFault>* faults = nullptr);
  // Prefabs and scenes by name from the engine's resources.
  SceneFileReader reader() const;

  // Prefabs and scenes by name from a folder ("prefabs/key" is FOLDER/prefabs/key.json). A name
  // that is absolute or steps out of the folder is refused.
  static SceneFileReader FolderReader(std::filesystem::path folder);

 private:
  Engine& m_engine;
};

}  // namespace tarnel
