#pragma once

#include <string>

#include <tarnel/engine/core/Object.h>
#include <tarnel/platform/fsm/Variable.h>

namespace tarnel {
class SceneObject;
}  // namespace tarnel

namespace tarnel::fsm {

// An object parameter: a constant scene object (scene data: its path) or the name of an object
// variable (which may hold any engine object: a scene object or a component).
class ObjectParam {
 public:
  ObjectParam() = default;
  ObjectParam(SceneObject* object);  // NOLINT: a constant reads as itself
  static ObjectParam Var(std::string name) {
    ObjectParam p;
    p.variable = std::move(name);
    return p;
  }

  Ref<SceneObject> value;
  std::string variable;

  // The object now (nullptr once it is gone, or while the variable holds none).
  Object* Get() const;
  // Whether the parameter names an object at all (a variable, or a constant when the machine
  // bound it); actions read "nothing named" as their own object.
  bool named() const { return m_named; }
  Variable* bound() const { return m_bound; }

 private:
  friend class Binder;
  Variable* m_bound = nullptr;
  bool m_named = false;
};

// The scene object of any engine object: itself, or the object a component is on.
SceneObject* SceneObjectOf(Object* object);
// The scene object an object parameter names; `self` when it names nothing; nullptr when the
// object it names is gone.
SceneObject* SceneObjectOf(const ObjectParam& param, SceneObject* self);

}  // namespace tarnel::fsm
