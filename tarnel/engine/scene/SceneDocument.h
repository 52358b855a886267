#pragma once

#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

namespace tarnel {

class Scene;

// One fault of a scene file: where it is and what is wrong.
struct SceneFault {
  std::string file;    // the scene or prefab name ("menu", "prefabs/key")
  std::string object;  // the object's path in the tree being built, or ""
  std::string field;   // "Button.onClick[0]", "rect.pivot", ... or ""
  std::string message;
  std::string ToString() const;  // "menu: Canvas/Play: Button.onClick[0]: no operation ..."
};

// Reads a prefab (or any scene file) by its name relative to the scenes folder ("prefabs/key").
// Returns false with `error` set when there is none.
using SceneFileReader =
    std::function<bool(std::string_view name, std::string& text, std::string& error)>;

// A scene file read and checked as a whole (engine/scene and docs/scenes.md give the format):
// the object tree with prefabs expanded, every component type, field value, reference and
// binding resolved. Only a document without faults exists, and instantiating it cannot fail.
// Checking needs the current engine when the file names resources (they are loaded into its
// resource cache, so a resource that does not load is a fault of the file).
class SceneDocument {
 public:
  ~SceneDocument();
  SceneDocument(const SceneDocument&) = delete;
  SceneDocument& operator=(const SceneDocument&) = delete;

  // nullptr when `faults` got at least one entry (every fault found is reported).
  static std::unique_ptr<SceneDocument> Read(std::string name, std::string_view text,
                                             const SceneFileReader& reader,
                                             std::vector<SceneFault>& faults);

  const std::string& name() const;
  // Creates the objects as roots of `scene` and sets their fields; bindings are connected.
  // Call it inside Engine::Build (a scene builder), so components are created after their fields
  // are set.
  void Populate(Scene& scene) const;
  // The object tree, one object per line, indented, with its components.
  void PrintTree(std::ostream& out) const;
  int objectCount() const;

  struct Data;  // engine/scene/SceneData.h
  // The checked tree, for tools that read a file's data without building it.
  const Data& data() const { return *m_data; }

 private:
  explicit SceneDocument(std::unique_ptr<Data> data);
  std::unique_ptr<Data> m_data;
};

}  // namespace tarnel
