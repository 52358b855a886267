/*
 * Owns the root objects of a scene and looks up active objects by name. Find tries the roots in
 * order and FindActive descends from each, so the first match in depth-first order wins.
 */
#include <tarnel/engine/core/Scene.h>

#include <tarnel/engine/core/Engine.h>
#include <tarnel/engine/core/SceneObject.h>

namespace tarnel {

Scene::Scene(Engine& engine, std::string name, int buildIndex)
    : m_engine(engine), m_name(std::move(name)), m_buildIndex(buildIndex) {}

Scene::~Scene() {
  while (!m_roots.empty()) m_roots.pop_back();
}

SceneObject* Scene::CreateSceneObject(std::string name) {
  m_roots.push_back(
      std::unique_ptr<SceneObject>(new SceneObject(m_engine, this, nullptr, std::move(name))));
  return m_roots.back().get();
}

namespace {
SceneObject* FindActive(SceneObject* object, std::string_view name) {
  // An inactive object hides its whole subtree, so testing the own flag on the way down is enough.
  if (!object->ownActive()) return nullptr;
  if (object->name() == name) return object;
  for (int i = 0; i < object->childCount(); ++i)
    if (SceneObject* found = FindActive(object->GetChild(i), name)) return found;
  return nullptr;
}
}  // namespace

SceneObject* Scene::Find(std::string_view name) const {
  for (const auto& root : m_roots)
    if (SceneObject* found = FindActive(root.get(), name)) return found;
  return nullptr;
}

}  // namespace tarnel
