/*
 * Reads an object parameter, with a bound variable taking precedence over the constant, and turns
 * an engine object into its scene object.
 */
#include <tarnel/platform/fsm/ObjectParam.h>

#include <tarnel/engine/core/Component.h>
#include <tarnel/engine/core/SceneObject.h>

namespace tarnel::fsm {

ObjectParam::ObjectParam(SceneObject* object) : value(object) {}

Object* ObjectParam::Get() const {
  if (m_bound) return m_bound->objectValue.get();
  return value.get();
}

SceneObject* SceneObjectOf(Object* object) {
  if (auto* go = dynamic_cast<SceneObject*>(object)) return go;
  if (auto* c = dynamic_cast<Component*>(object)) return c->sceneObject();
  return nullptr;
}

SceneObject* SceneObjectOf(const ObjectParam& param, SceneObject* self) {
  // Tested before Get, so a named object that is gone gives nullptr and not `self`.
  if (!param.named()) return self;
  return SceneObjectOf(param.Get());
}

}  // namespace tarnel::fsm
