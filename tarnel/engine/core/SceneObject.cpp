/*
 * Implements the object tree: ownership, sibling order, components and activity. Each object is
 * held by a unique_ptr in its parent's child list or, without a parent, in the scene's root list,
 * and m_parent tells which list to use. Activity in the tree is computed by walking up, not
 * stored, so SetActive and SetParent compare it before and after the change and call
 * PropagateActive only on a difference.
 */
#include <tarnel/engine/core/SceneObject.h>

#include <algorithm>

#include <tarnel/base/Log.h>
#include <tarnel/engine/core/Component.h>
#include <tarnel/engine/core/Engine.h>
#include <tarnel/engine/core/Transform.h>

namespace tarnel {

SceneObject::SceneObject(Engine& engine, Scene* scene, SceneObject* parent, std::string name)
    : m_engine(&engine), m_scene(scene), m_parent(parent), m_name(std::move(name)) {
  // m_transform is still null here, so this transform is simply attached and becomes the first
  // component.
  AddComponent<Transform>();
}

SceneObject::~SceneObject() {
  // Children first, then components in reverse order of creation.
  while (!m_children.empty()) m_children.pop_back();
  while (!m_components.empty()) m_components.pop_back();
}

bool SceneObject::activeInTree() const {
  for (const SceneObject* o = this; o; o = o->m_parent)
    if (!o->m_ownActive) return false;
  return true;
}

void SceneObject::SetActive(bool active) {
  if (m_ownActive == active) return;
  // Below an inactive parent both readings are false and only the flag changes; the object is
  // notified once the parent becomes active.
  const bool wasActive = activeInTree();
  m_ownActive = active;
  const bool nowActive = activeInTree();
  if (wasActive != nowActive) PropagateActive(nowActive);
}

void SceneObject::PropagateActive(bool nowActive) {
  // A handler may destroy this object; the reference then tests false and m_children is not
  // touched.
  Ref<SceneObject> self(this);
  // Copy: handlers may add components or children.
  std::vector<Ref<Component>> components;
  for (auto& c : m_components) components.emplace_back(c.get());
  for (auto& ref : components) {
    Component* c = ref.get();
    if (!c) continue;
    if (nowActive) {
      // An earlier handler may have switched the object off again, in which case the remaining
      // components are not enabled.
      if (activeInTree()) m_engine->NotifyEnabled(c, c->enabled());
    } else {
      // Done for disabled components too, whatever their enabled flag says.
      m_engine->routines().StopAll(c);
      m_engine->NotifyEnabled(c, false);
    }
  }
  if (!self) return;
  std::vector<Ref<SceneObject>> children;
  for (auto& child : m_children) children.emplace_back(child.get());
  // A child whose own flag is off was inactive before and stays so, hence its subtree is skipped.
  // The last test ends the spread when a handler has reversed the change.
  for (auto& child : children)
    if (child && child->m_ownActive && activeInTree() == nowActive)
      child->PropagateActive(nowActive);
}

SceneObject* SceneObject::GetChild(int index) const {
  if (index < 0 || index >= childCount()) return nullptr;
  return m_children[static_cast<size_t>(index)].get();
}

int SceneObject::childIndex() const {
  const auto& siblings = m_parent ? m_parent->m_children : m_scene->m_roots;
  for (size_t i = 0; i < siblings.size(); ++i)
    if (siblings[i].get() == this) return static_cast<int>(i);
  return -1;
}

void SceneObject::MoveToChildIndex(int index) {
  auto& siblings = m_parent ? m_parent->m_children : m_scene->m_roots;
  int current = childIndex();
  if (current < 0) return;
  // The index is the final place, counted after removal: moving B in A B C D to 2 leaves A C D,
  // then gives A C B D.
  index = std::clamp(index, 0, static_cast<int>(siblings.size()) - 1);
  std::unique_ptr<SceneObject> owned = std::move(siblings[static_cast<size_t>(current)]);
  siblings.erase(siblings.begin() + current);
  siblings.insert(siblings.begin() + index, std::move(owned));
}

void SceneObject::BringToFront() {
  // Larger than any real index, so the clamp turns it into the last place.
  MoveToChildIndex(1 << 30);
}

SceneObject* SceneObject::CreateChild(std::string name) {
  m_children.push_back(
      std::unique_ptr<SceneObject>(new SceneObject(*m_engine, m_scene, this, std::move(name))));
  return m_children.back().get();
}

void SceneObject::SetParent(SceneObject* parent) {
  if (parent == m_parent) return;
  // Starts at the new parent itself, so an object is also refused as its own parent.
  for (SceneObject* p = parent; p; p = p->m_parent) {
    if (p == this) {
      Log::Error("Scene", "cannot move '{}' below itself", m_name);
      return;
    }
  }
  const bool wasActive = activeInTree();
  auto& from = m_parent ? m_parent->m_children : m_scene->m_roots;
  auto it = std::find_if(from.begin(), from.end(), [&](auto& c) { return c.get() == this; });
  if (it == from.end()) return;
  // Holds the object between the two lists; without it the erase would destroy the object.
  std::unique_ptr<SceneObject> owned = std::move(*it);
  from.erase(it);
  m_parent = parent;
  if (parent) {
    // The whole subtree changes scene, because every object keeps its own scene pointer. Without a
    // parent the object stays in its present scene.
    SetSceneRecursive(parent->m_scene);
    parent->m_children.push_back(std::move(owned));
  } else {
    m_scene->m_roots.push_back(std::move(owned));
  }
  const bool nowActive = activeInTree();
  if (wasActive != nowActive) PropagateActive(nowActive);
}

// Inactive objects are found too, unlike in Scene::Find.
SceneObject* SceneObject::FindChild(std::string_view name) const {
  for (const auto& child : m_children) {
    if (child->m_name == name) return child.get();
    if (SceneObject* found = child->FindChild(name)) return found;
  }
  return nullptr;
}

void SceneObject::SetSceneRecursive(Scene* scene) {
  m_scene = scene;
  for (auto& child : m_children) child->SetSceneRecursive(scene);
}

// The back pointer is set before the engine gets to see the component. In an inactive tree the
// component is only registered here.
void SceneObject::Attach(std::unique_ptr<Component> component) {
  Component* raw = component.get();
  raw->m_sceneObject = this;
  m_components.push_back(std::move(component));
  m_engine->Register(raw);
  if (activeInTree()) m_engine->RunCreateSteps(raw);
}

void SceneObject::ReplaceTransform(std::unique_ptr<Component> component, Transform* transform) {
  if (m_transform) {
    // Runs before the new transform has its m_sceneObject, so a CopyFrom override must not rely on
    // it.
    transform->CopyFrom(*m_transform);
    Transform* old = m_transform;
    auto it = std::find_if(m_components.begin(), m_components.end(),
                           [&](auto& c) { return c.get() == old; });
    Component* raw = component.get();
    raw->m_sceneObject = this;
    // Keeps the old transform alive until m_transform points to the new one, so the object never
    // holds a dangling transform while the old one is destroyed.
    std::unique_ptr<Component> previous = std::move(*it);
    *it = std::move(component);  // the transform keeps its place: always the first component
    m_transform = transform;
    previous.reset();
    m_engine->Register(raw);
    if (activeInTree()) m_engine->RunCreateSteps(raw);
    return;
  }
  m_transform = transform;
  Attach(std::move(component));
}

}  // namespace tarnel
