#pragma once

#include <string>
#include <string_view>

#include <tarnel/engine/core/Object.h>
#include <tarnel/engine/core/Routine.h>

namespace tarnel {

class SceneObject;
class Transform;
class Engine;

// Base of everything attached to a scene object. Lifecycle, in the order the engine calls it:
// - OnCreate: once, when the component first exists on an object that is active in the tree
//   (at AddComponent, at the end of a scene build, or when the object is first activated).
// - OnActivate / OnDeactivate: each time the component becomes live (active and enabled), or
//   stops being so.
// - OnStart: once, at the beginning of the first frame step in which the component is active and
//   enabled; a component added during frame N starts in frame N + 1.
// - OnFrame: every frame step after OnStart, while active and enabled.
// - OnLateFrame: after the routine phase of the frame.
// - OnRemove: at the end of the frame in which Destroy was called (after OnDeactivate).
class Component : public Object {
 public:
  ~Component() override;

  SceneObject* sceneObject() const { return m_sceneObject; }
  Transform* transform() const;
  const std::string& name() const;

  bool enabled() const { return m_enabled; }
  void SetEnabled(bool enabled);
  // Enabled, on an object that is active in the tree.
  bool isLive() const;

  template <typename T>
  T* GetComponent() const;

  // Routines (see Routine.h). Starting one while the object is inactive is refused with a log
  // line and returns an empty handle.
  RoutineHandle StartRoutine(Routine routine, std::string name = {});
  void StopRoutine(RoutineHandle handle);
  void StopRoutine(std::string_view name);
  void StopAllRoutines();

 protected:
  Component() = default;
  virtual void OnCreate() {}
  virtual void OnActivate() {}
  virtual void OnStart() {}
  virtual void OnFrame() {}
  virtual void OnLateFrame() {}
  virtual void OnDeactivate() {}
  virtual void OnRemove() {}

 private:
  friend class SceneObject;
  friend class Engine;
  Engine* m_engine = nullptr;
  SceneObject* m_sceneObject = nullptr;
  bool m_enabled = true;
  bool m_created = false;
  bool m_started = false;
  bool m_enabledNotified = false;  // OnActivate delivered and not yet matched by OnDeactivate
  bool m_destroyPending = false;
  bool m_createPending = false;  // queued for its create steps at the end of a scene build
  size_t m_registryIndex = 0;    // slot in the engine's component list
};

}  // namespace tarnel

#include <tarnel/engine/core/SceneObject.h>

namespace tarnel {
template <typename T>
T* Component::GetComponent() const {
  return m_sceneObject->GetComponent<T>();
}
}  // namespace tarnel
