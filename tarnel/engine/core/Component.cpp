/*
 * Connects a component to its scene object and to the engine, which holds the registry, the
 * routines and the lifecycle calls. Most methods need the component to be attached first.
 */
#include <tarnel/engine/core/Component.h>

#include <tarnel/base/Log.h>
#include <tarnel/engine/core/Engine.h>
#include <tarnel/engine/core/SceneObject.h>
#include <tarnel/engine/core/Transform.h>

namespace tarnel {

Component::~Component() {
  // Null if the component was never registered. Routines stop first, while the registry still
  // knows their owner.
  if (m_engine) {
    m_engine->routines().StopAll(this);
    m_engine->Unregister(this);
  }
}

Transform* Component::transform() const {
  return m_sceneObject->transform();
}

const std::string& Component::name() const {
  return m_sceneObject->name();
}

void Component::SetEnabled(bool enabled) {
  if (m_enabled == enabled) return;
  m_enabled = enabled;
  // On an inactive object only the flag changes; no callback is due.
  if (m_sceneObject && m_sceneObject->activeInTree()) m_engine->NotifyEnabled(this, enabled);
}

bool Component::isLive() const {
  return m_enabled && m_sceneObject && m_sceneObject->activeInTree();
}

RoutineHandle Component::StartRoutine(Routine routine, std::string name) {
  // Only the object's state is checked, so a disabled component may still start a routine.
  if (!m_sceneObject->activeInTree()) {
    Log::Warning("Routine", "routine '{}' could not be started because the object '{}' is inactive",
                 name, m_sceneObject->name());
    return {};
  }
  return m_engine->routines().Start(this, std::move(routine), std::move(name));
}

void Component::StopRoutine(RoutineHandle handle) {
  m_engine->routines().Stop(handle);
}

void Component::StopRoutine(std::string_view name) {
  m_engine->routines().Stop(this, name);
}

void Component::StopAllRoutines() {
  m_engine->routines().StopAll(this);
}

}  // namespace tarnel
