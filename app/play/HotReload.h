#pragma once

#include <chrono>
#include <filesystem>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace tarnel {
class Engine;
class FileWatch;
}  // namespace tarnel

namespace tarnel::app {

// `tarnel play --watch`: scene files and text tables edited while the game runs take effect at
// once. It watches every resource root's scenes/ (and the folders below) and loc/, and at the
// start of each frame, without waiting, takes what changed since the last frame:
// - a scene file (scenes/**.json): it is checked, and so is the running scene (which may use
//   it as a prefab);
// - a text table's source (loc/*.tsv): it is packed in memory and read as the game reads a
//   table; the packed table then stands in for the built one (Resources::Override), and when
//   it is the language in use the game's table is loaded again from it.
// When everything checked clean, the running scene restarts from its file in that frame; the
// stored settings and the objects kept across scene loads stay. Otherwise each fault is one
// line on `err`, as `tarnel scene check` prints it, and the running scene goes on as it was.
// What it watches and each reload (with how long it took) are lines on `out`.
//
// An engine service: it lives and stops with the engine. Main thread only.
class HotReload {
 public:
  HotReload(Engine& engine, std::ostream& out, std::ostream& err);
  ~HotReload();
  HotReload(const HotReload&) = delete;
  HotReload& operator=(const HotReload&) = delete;

  // Starts one for `engine` (once its scenes are registered).
  static void Start(Engine& engine, std::ostream& out, std::ostream& err);

  int reloads() const { return m_reloads; }

 private:
  struct Pending {
    std::chrono::steady_clock::time_point seen;
    double checkMs;
    std::string what;
  };
  struct Table {
    std::filesystem::path file;
    std::string resource;  // "loc/loc_en"
    std::vector<uint8_t> packed;
  };

  void Check();
  void Report();
  // The scene name of a file under a root's scenes/, or none.
  std::optional<std::string> SceneNameOf(const std::filesystem::path& file) const;
  std::optional<std::string> TableOf(const std::filesystem::path& file) const;
  // Reads and checks a scene through the resources; its faults go to `faults`.
  void CheckScene(const std::string& name, std::vector<std::string>& faults) const;
  void ReloadLanguage(const std::vector<Table>& tables);

  Engine& m_engine;
  std::ostream& m_out;
  std::ostream& m_err;
  std::vector<std::filesystem::path> m_roots;
  std::unique_ptr<FileWatch> m_watch;
  std::optional<Pending> m_pending;
  int m_reloads = 0;
};

}  // namespace tarnel::app
