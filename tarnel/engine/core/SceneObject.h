#pragma once

#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include <tarnel/engine/core/Object.h>

namespace tarnel {

class Component;
class Transform;
class Scene;
class Engine;

// Which objects a search of a subtree visits: only those active in the tree, or all.
enum class TreeSearch { ActiveOnly, WithInactive };

// A node of a scene: a name, an own active flag, a transform, components and ordered children.
// Parents own their children; a root object is owned by its scene. Active in the tree means
// the own flag and every parent's flag are set.
class SceneObject : public Object {
 public:
  ~SceneObject() override;

  const std::string& name() const { return m_name; }
  void SetName(std::string name) { m_name = std::move(name); }

  bool ownActive() const { return m_ownActive; }
  bool activeInTree() const;
  // Deactivating calls OnDeactivate on the components that were active and enabled below this
  // object and stops their routines; activating creates and activates them.
  void SetActive(bool active);

  Transform* transform() const { return m_transform; }
  SceneObject* parent() const { return m_parent; }
  Scene* scene() const { return m_scene; }
  Engine& engine() const { return *m_engine; }

  // Children in sibling order (the order UI draws them in).
  int childCount() const { return static_cast<int>(m_children.size()); }
  SceneObject* GetChild(int index) const;
  int childIndex() const;
  void MoveToChildIndex(int index);
  void BringToFront();
  // Creates a child at the end of the sibling order. It is active unless told otherwise.
  SceneObject* CreateChild(std::string name);
  // Moves this object under another parent (nullptr: a root of its scene), keeping its local
  // transform. Moving an object below itself is refused with a log line.
  void SetParent(SceneObject* parent);
  // First object with this name below this one (depth first, this one excluded), or nullptr.
  SceneObject* FindChild(std::string_view name) const;

  // Creates the component. If T derives from Transform it replaces the current transform.
  template <typename T, typename... Args>
  T* AddComponent(Args&&... args) {
    static_assert(std::is_base_of_v<Component, T>);
    auto component = std::make_unique<T>(std::forward<Args>(args)...);
    T* raw = component.get();
    if constexpr (std::is_base_of_v<Transform, T>) {
      ReplaceTransform(std::move(component), raw);
    } else {
      Attach(std::move(component));
    }
    return raw;
  }

  template <typename T>
  T* GetComponent() const {
    for (const auto& c : m_components)
      if (auto* t = dynamic_cast<T*>(c.get())) return t;
    return nullptr;
  }
  template <typename T>
  std::vector<T*> GetComponents() const {
    std::vector<T*> out;
    for (const auto& c : m_components)
      if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    return out;
  }
  // This object's and its descendants' components, depth first; inactive objects are skipped
  // unless `search` is TreeSearch::WithInactive.
  template <typename T>
  std::vector<T*> ComponentsInTree(TreeSearch search = TreeSearch::ActiveOnly) const {
    std::vector<T*> out;
    CollectInTree<T>(out, search);
    return out;
  }
  template <typename T>
  T* FirstInTree(TreeSearch search = TreeSearch::ActiveOnly) const {
    if (search == TreeSearch::ActiveOnly && !activeInTree()) return nullptr;
    if (T* own = GetComponent<T>()) return own;
    for (const auto& child : m_children)
      if (T* found = child->FirstInTree<T>(search)) return found;
    return nullptr;
  }

  const std::vector<std::unique_ptr<Component>>& components() const { return m_components; }
  bool destroyPending() const { return m_destroyPending; }

 private:
  friend class Scene;
  friend class Engine;
  friend class Component;
  SceneObject(Engine& engine, Scene* scene, SceneObject* parent, std::string name);

  void Attach(std::unique_ptr<Component> component);
  void ReplaceTransform(std::unique_ptr<Component> component, Transform* transform);
  void PropagateActive(bool nowActive);
  void SetSceneRecursive(Scene* scene);

  template <typename T>
  void CollectInTree(std::vector<T*>& out, TreeSearch search) const {
    if (search == TreeSearch::ActiveOnly && !activeInTree()) return;
    for (const auto& c : m_components)
      if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    for (const auto& child : m_children) child->CollectInTree<T>(out, search);
  }

  Engine* m_engine;
  Scene* m_scene;
  SceneObject* m_parent;
  std::string m_name;
  bool m_ownActive = true;
  bool m_destroyPending = false;
  Transform* m_transform = nullptr;
  std::vector<std::unique_ptr<Component>> m_components;
  std::vector<std::unique_ptr<SceneObject>> m_children;
};

}  // namespace tarnel
