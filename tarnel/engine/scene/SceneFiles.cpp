/*
 * Finds scene and prefab files by name and feeds their text to SceneDocument. Two readers, one
 * over the engine's resources and one over a plain folder, check the name first and, once a file
 * is found, whether its real location lies in the scenes folder. Read runs a scene through the
 * resource reader and logs its faults; RegisterBuildList gives the engine callbacks that call Read
 * when they are run.
 */
#include <tarnel/engine/scene/SceneFiles.h>

#include <algorithm>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include <tarnel/base/Log.h>
#include <tarnel/engine/core/Engine.h>
#include <tarnel/engine/services/Resources.h>

namespace tarnel {

namespace {
// Looks at the name one segment at a time. The loop also runs with start equal to the size, so
// "a/" yields an empty last segment and is refused, just like "a//b" and "../a".
bool SafeName(std::string_view name) {
  if (name.empty() || name.front() == '/' || name.find('\\') != std::string_view::npos)
    return false;
  size_t start = 0;
  while (start <= name.size()) {
    size_t end = name.find('/', start);
    if (end == std::string_view::npos) end = name.size();
    std::string_view segment = name.substr(start, end - start);
    if (segment.empty() || segment == "." || segment == "..") return false;
    start = end + 1;
  }
  return true;
}

constexpr const char* kNameOutside = "the name leads outside the scenes folder";
constexpr const char* kFileOutside = "it resolves outside the scenes folder";

// Whether `file`, with links resolved, lies inside `folder`: a link in the scenes folder must
// not make a prefab of any file on the machine.
bool Inside(const std::filesystem::path& folder, const std::filesystem::path& file) {
  std::error_code error;
  // canonical fails for a path that does not exist, and such a failure counts as outside.
  const std::filesystem::path realFolder = std::filesystem::canonical(folder, error);
  if (error) return false;
  const std::filesystem::path realFile = std::filesystem::canonical(file, error);
  if (error) return false;
  // Compares whole path components, not characters: "scenes2/a.json" is not inside "scenes". The
  // folder itself fails too, since the file's path must have a component left over.
  auto [folderEnd, fileIt] =
      std::mismatch(realFolder.begin(), realFolder.end(), realFile.begin(), realFile.end());
  return folderEnd == realFolder.end() && fileIt != realFile.end();
}

// The scenes folder above a file found for the scene `name`: one level per name segment.
std::filesystem::path ScenesFolderOf(std::filesystem::path file, std::string_view name) {
  // For "prefabs/key" found as scenes/prefabs/key.json this step gives scenes/prefabs, and the one
  // slash in the name then leads up to scenes.
  file = file.parent_path();
  for (char c : name)
    if (c == '/') file = file.parent_path();
  return file;
}
}  // namespace

SceneFiles::SceneFiles(Engine& engine) : m_engine(engine) {}

SceneFileReader SceneFiles::reader() const {
  // Captures the engine rather than this, so the reader may outlive the SceneFiles object but not
  // the engine.
  Engine* engine = &m_engine;
  return [engine](std::string_view name, std::string& text, std::string& error) {
    if (!SafeName(name)) {
      error = kNameOutside;
      return false;
    }
    Result<ResourceBytes> bytes =
        engine->Service<Resources>().LoadBytes("scenes/" + std::string(name));
    if (!bytes) {
      error = std::move(bytes.error().message);
      return false;
    }
    if (!Inside(ScenesFolderOf(bytes->file, name), bytes->file)) {
      error = kFileOutside;
      return false;
    }
    text.assign(bytes->bytes.begin(), bytes->bytes.end());
    return true;
  };
}

SceneFileReader SceneFiles::FolderReader(std::filesystem::path folder) {
  return
      [folder = std::move(folder)](std::string_view name, std::string& text, std::string& error) {
        if (!SafeName(name)) {
          error = kNameOutside;
          return false;
        }
        const std::filesystem::path file = folder / (std::string(name) + ".json");
        std::ifstream in(file, std::ios::binary);
        // Tested before Inside, which would report a missing file as lying outside.
        if (!in) {
          error = "no file " + file.string();
          return false;
        }
        if (!Inside(folder, file)) {
          error = kFileOutside;
          return false;
        }
        std::ostringstream content;
        content << in.rdbuf();
        text = content.str();
        return true;
      };
}

std::unique_ptr<SceneDocument> SceneFiles::Read(std::string_view name,
                                                std::vector<SceneFault>* faults) {
  std::vector<SceneFault> found;
  std::string text, error;
  std::unique_ptr<SceneDocument> document;
  SceneFileReader read = reader();
  if (!read(name, text, error))
    found.push_back({std::string(name), "", "", "cannot read the scene: " + error});
  else
    document = SceneDocument::Read(std::string(name), text, read, found);
  for (const SceneFault& fault : found) Log::Error("Scene", "{}", fault.ToString());
  if (faults) faults->insert(faults->end(), found.begin(), found.end());
  return document;
}

bool SceneFiles::RegisterBuildList() {
  Result<ResourceBytes> loaded = m_engine.Service<Resources>().LoadBytes("scenes/build");
  if (!loaded) {
    Log::Error("Scene", "no build list: {}", loaded.error().message);
    return false;
  }
  const ResourceBytes& bytes = *loaded;
  // With exceptions off, bad JSON gives a discarded value; it is not an object, so it ends in the
  // error below.
  auto json = nlohmann::json::parse(bytes.bytes.begin(), bytes.bytes.end(), nullptr, false);
  auto scenes = json.is_object() ? json.find("scenes") : json.end();
  if (scenes == json.end() || !scenes->is_array()) {
    Log::Error("Scene", "the build list {} is not {{\"scenes\": [names]}}", bytes.file.string());
    return false;
  }
  // Goes through the entire list before the first registration, so one bad entry leaves nothing
  // registered.
  for (const auto& entry : *scenes)
    if (!entry.is_string() || !SafeName(entry.get<std::string>())) {
      Log::Error("Scene", "the build list {} names a scene that is not a name: {}",
                 bytes.file.string(), entry.dump());
      return false;
    }
  for (const auto& entry : *scenes) {
    std::string name = entry.get<std::string>();
    // Holds this, so the SceneFiles object must live as long as the callback may run. The file is
    // read at that point, and the shared_ptr lets the returned builder be copied along with its
    // document.
    m_engine.RegisterPreparedScene(name, [this, name]() -> SceneBuilder {
      std::shared_ptr<SceneDocument> document = Read(name);
      if (!document) {
        Log::Error("Scene", "scene '{}' not loaded: the file has faults", name);
        return {};
      }
      return [document](Scene& scene) { document->Populate(scene); };
    });
  }
  return true;
}

}  // namespace tarnel
