/*
 * Watches the scene and text table folders of the resource roots and loads the running scene again
 * when a file in them changes. Check runs at the start of a frame: it sorts the changed files into
 * scenes and tables, and validates them together with the running scene. If there is a fault, it
 * prints the faults and applies nothing. Otherwise it puts the new tables in place, reloads the
 * game's language if needed and asks for the scene again. It then leaves a pending record, which
 * Report prints and clears at the end of a frame.
 */
#include "app/play/HotReload.h"

#include <algorithm>
#include <exception>

#include <fmt/format.h>

#include <tarnel/base/FileWatch.h>
#include <tarnel/engine/core/Engine.h>
#include <tarnel/engine/scene/SceneDocument.h>
#include <tarnel/engine/scene/SceneFiles.h>
#include <tarnel/engine/services/Resources.h>
#include <tarnel/game/Loc/Export/GTXTManager.h>
#include <tarnel/game/Loc/Export/GTXTStorageLoc.h>
#include <tarnel/game/Loc/Lang.h>
#include "app/play/TablePack.h"

namespace tarnel::app {

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr const char* kScenes = "scenes";
constexpr const char* kTables = "loc";

double MillisecondsSince(Clock::time_point start) {
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// The path of `file` below `folder`, or empty when it is not below it.
fs::path Below(const fs::path& file, const fs::path& folder) {
  // Both paths are normalized first, so "a/scenes/../loc/x.tsv" is not taken for a scene: relative
  // to "a/scenes" it starts with "..", which means outside.
  const fs::path relative = file.lexically_normal().lexically_relative(folder.lexically_normal());
  if (relative.empty() || *relative.begin() == "..") return {};
  return relative;
}

std::string Joined(const std::vector<std::string>& names) {
  std::string out;
  for (const std::string& name : names) out += (out.empty() ? "" : ", ") + name;
  return out;
}

}  // namespace

HotReload::HotReload(Engine& engine, std::ostream& out, std::ostream& err)
    : m_engine(engine), m_out(out), m_err(err), m_roots(engine.Service<Resources>().roots()) {
  std::vector<FileWatch::Folder> folders;
  for (const fs::path& root : m_roots) {
    folders.push_back({root / kScenes, true});
    folders.push_back({root / kTables, false});
  }
  m_watch = FileWatch::Open(std::move(folders));
  std::vector<std::string> roots;
  for (const fs::path& root : m_roots) roots.push_back(root.string());
  m_out << "watching " << m_watch->folderCount() << " folders of scenes and text tables in "
        << Joined(roots) << " (" << m_watch->method() << ")" << std::endl;
  // Both hooks capture this object, so it has to live as long as the engine runs frames; Start
  // sees to that by handing it to the engine as a service.
  engine.AddFrameHook(FramePhase::BeginFrame, [this] { Check(); });
  engine.AddFrameHook(FramePhase::EndFrame, [this] { Report(); });
}

HotReload::~HotReload() = default;

void HotReload::Start(Engine& engine, std::ostream& out, std::ostream& err) {
  engine.Provide<HotReload>(std::make_shared<HotReload>(engine, out, err));
}

// Turns a path into the name scenes are read by: "scenes/ui/menu.json" below a root becomes
// "ui/menu", with forward slashes on every platform. The first root that contains the file
// decides.
std::optional<std::string> HotReload::SceneNameOf(const fs::path& file) const {
  if (file.extension() != ".json") return std::nullopt;
  for (const fs::path& root : m_roots) {
    fs::path relative = Below(file, root / kScenes);
    if (relative.empty()) continue;
    relative.replace_extension();
    return relative.generic_string();
  }
  return std::nullopt;
}

std::optional<std::string> HotReload::TableOf(const fs::path& file) const {
  if (file.extension() != ".tsv") return std::nullopt;
  for (const fs::path& root : m_roots) {
    const fs::path relative = Below(file, root / kTables);
    // Only files directly in the table folder count: "loc/a.tsv" gives "loc/a", while
    // "loc/old/a.tsv" is passed over.
    if (relative.empty() || relative.has_parent_path()) continue;
    return std::string(kTables) + "/" + relative.stem().string();
  }
  return std::nullopt;
}

// Reads the scene through the same reader the SceneFiles service uses and appends what is wrong to
// `faults`; adding nothing means the scene passed. An unreadable file gives a single fault, as
// there is no text to examine.
void HotReload::CheckScene(const std::string& name, std::vector<std::string>& faults) const {
  const SceneFileReader reader = m_engine.Service<SceneFiles>().reader();
  std::string text, error;
  if (!reader(name, text, error)) {
    faults.push_back(SceneFault{std::string(kScenes) + "/" + name + ".json", "", "",
                                "cannot read the scene: " + error}
                         .ToString());
    return;
  }
  std::vector<SceneFault> found;
  SceneDocument::Read(name, text, reader, found);
  // Named by their files, as `tarnel scene check` names them.
  for (SceneFault fault : found) {
    if (std::optional<fs::path> file =
            m_engine.Service<Resources>().Find(std::string(kScenes) + "/" + fault.file))
      fault.file = file->lexically_normal().string();
    faults.push_back(fault.ToString());
  }
}

void HotReload::Check() {
  const std::vector<fs::path> changed = m_watch->Changed();
  if (changed.empty()) return;
  // Taken before any checking, so the total time in the final report includes the checks and the
  // reload.
  const Clock::time_point seen = Clock::now();

  std::vector<std::string> names;   // what changed, as messages name it
  std::vector<std::string> scenes;  // scene names to check
  std::vector<Table> tables;
  std::vector<std::string> faults;
  for (const fs::path& file : changed) {
    if (file.filename().string().starts_with('.')) continue;  // an editor's own file
    if (std::optional<std::string> scene = SceneNameOf(file)) {
      // The build list is not a scene, and its scenes are registered outside this class, so a
      // change to it is only announced. The other files in the same batch are still handled.
      if (*scene == "build") {
        m_out << "the scene build list changed: start tarnel play again to use it" << std::endl;
        continue;
      }
      names.push_back("scenes/" + *scene + ".json");
      if (std::find(scenes.begin(), scenes.end(), *scene) == scenes.end()) scenes.push_back(*scene);
    } else if (std::optional<std::string> table = TableOf(file)) {
      const std::string name = *table + ".tsv";
      names.push_back(name);
      // Packing happens now, while nothing has been applied, so that a malformed table counts as a
      // fault like a broken scene.
      Result<std::vector<uint8_t>> packed = PackTable(file, file.lexically_normal().string());
      if (packed)
        tables.push_back({file, *table, std::move(*packed)});
      else
        faults.push_back(packed.error().message);
    }
  }
  // Nothing relevant changed, for example only the build list or hidden files, so the running
  // scene is left alone.
  if (names.empty()) return;

  // The running scene is checked too: a changed prefab is part of it.
  const Scene& running = m_engine.activeScene();
  const std::string current = running.name();
  // A scene registered from code, such as the host scene, has no file to check, and looking for
  // one would report a false fault.
  const bool currentIsFile =
      m_engine.Service<Resources>().Find(std::string(kScenes) + "/" + current) != std::nullopt;
  if (currentIsFile && std::find(scenes.begin(), scenes.end(), current) == scenes.end())
    scenes.push_back(current);
  for (const std::string& scene : scenes) CheckScene(scene, faults);
  // All or nothing: one fault in any changed file holds back the whole batch, including the tables
  // that packed well.
  if (!faults.empty()) {
    for (const std::string& fault : faults) m_err << fault << "\n";
    m_err << "kept the running scene '" << current << "': " << faults.size()
          << (faults.size() == 1 ? " fault" : " faults") << " after " << Joined(names) << " changed"
          << std::endl;
    return;
  }

  const double checkMs = MillisecondsSince(seen);
  // The overrides must be in place before the language and the scene are loaded again, or both
  // would read the old tables.
  for (Table& table : tables)
    m_engine.Service<Resources>().Override(table.resource, table.packed, table.file);
  ReloadLanguage(tables);
  if (!m_engine.LoadSceneAsync(running.buildIndex())) {
    m_err << "kept the running scene '" << current << "': it did not load again (see the log)"
          << std::endl;
    return;
  }
  m_pending = Pending{seen, checkMs, Joined(names)};
}

void HotReload::ReloadLanguage(const std::vector<Table>& tables) {
  game::GTXTManager& manager = game::GTXTManager::GetInstance();
  // Before the game loaded its table it reads the new one when it does.
  if (tables.empty() || !manager.mDataDic) return;
  const std::string inUse =
      std::string(kTables) + "/loc_" +
      std::string(game::GTXTStorageLoc::LanguageName(game::GTXTStorageLoc::GetLanguage()));
  // The game's texts come from the table of the current language, so a change to another
  // language's table needs no reload here; its override is already in place.
  if (std::none_of(tables.begin(), tables.end(),
                   [&inUse](const Table& table) { return table.resource == inUse; }))
    return;
  try {
    manager.Reload();
    // Comes after the reload so that the status texts are reset against the new table; if Reload
    // throws, this is skipped and the error printed.
    game::Lang::ResetStatusTexts();
  } catch (const std::exception& e) {
    m_err << "the text table " << inUse << " did not load again: " << e.what() << std::endl;
  }
}

void HotReload::Report() {
  // This hook runs every frame, but the record exists only after Check has had a reload accepted,
  // and clearing it below keeps each reload to one message.
  if (!m_pending) return;
  ++m_reloads;
  m_out << fmt::format("reloaded scene '{}' after {} changed, in {:.1f} ms (checked in {:.1f} ms)",
                       m_engine.activeScene().name(), m_pending->what,
                       MillisecondsSince(m_pending->seen), m_pending->checkMs)
        << std::endl;
  m_pending.reset();
}

}  // namespace tarnel::app
