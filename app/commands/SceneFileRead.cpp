#include "app/commands/SceneFileRead.h"

#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include <tarnel/engine/core/Engine.h>
#include <tarnel/engine/scene/SceneFiles.h>
#include "app/commands/ScratchFolder.h"

namespace tarnel::app {

namespace {

namespace fs = std::filesystem;

// The scenes folder a file belongs to: the nearest folder above it named "scenes" (prefab
// names resolve there), else the file's own folder.
fs::path ScenesFolder(const fs::path& file) {
  fs::path absolute = fs::absolute(file).lexically_normal();
  for (fs::path dir = absolute.parent_path(); !dir.empty() && dir != dir.root_path();
       dir = dir.parent_path())
    if (dir.filename() == "scenes") return dir;
  return absolute.parent_path();
}

// The scene's name inside its scenes folder, without ".json".
std::string SceneName(const fs::path& file, const fs::path& folder) {
  fs::path relative = fs::absolute(file).lexically_normal().lexically_relative(folder);
  relative.replace_extension();
  return relative.generic_string();
}

}  // namespace

std::unique_ptr<SceneDocument> ReadSceneFile(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    std::cerr << file.string() << ": cannot read the file\n";
    return nullptr;
  }
  std::ostringstream text;
  text << in.rdbuf();
  const fs::path folder = ScenesFolder(file);
  // Resources named by the file are looked up in the assets folder above the scenes folder.
  ScratchFolder data;
  Engine engine(EngineOptions{.dataFolder = data.path(), .assetsFolder = folder.parent_path()});
  std::vector<SceneFault> faults;
  const std::string name = SceneName(file, folder);
  auto document = SceneDocument::Read(name, text.str(), SceneFiles::FolderReader(folder), faults);
  // A fault names its scene ("menu", "prefabs/key"); a person at the command line is told the
  // file: the one given, or the prefab's in the scenes folder.
  for (SceneFault fault : faults) {
    fault.file = fault.file == name ? file.string()
                                    : (folder / (fault.file + ".json")).lexically_normal().string();
    std::cerr << fault.ToString() << "\n";
  }
  return document;
}

}  // namespace tarnel::app
