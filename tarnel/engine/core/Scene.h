#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace tarnel {

class Engine;
class SceneObject;

// A loaded scene: the root objects it owns. Objects kept across scene loads live in the
// engine's persistent scene (build index -1, name "Persistent").
class Scene {
 public:
  Scene(Engine& engine, std::string name, int buildIndex);
  ~Scene();
  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;

  const std::string& name() const { return m_name; }
  int buildIndex() const { return m_buildIndex; }

  // Creates a root object at the end of the root order.
  SceneObject* CreateSceneObject(std::string name);
  const std::vector<std::unique_ptr<SceneObject>>& roots() const { return m_roots; }
  SceneObject* Find(std::string_view name) const;  // an active object by name, depth first

 private:
  friend class SceneObject;
  friend class Engine;
  Engine& m_engine;
  std::string m_name;
  int m_buildIndex;
  std::vector<std::unique_ptr<SceneObject>> m_roots;
};

// Builds the content of a scene ("scene data"): creates objects and components and sets their
// fields. The engine runs OnCreate and OnActivate of everything built only after the builder
// returns, so fields set by the builder are in place when the components are created.
using SceneBuilder = std::function<void(Scene&)>;

}  // namespace tarnel
