#pragma once

#include <cstdint>
#include <string>

#include <tarnel/base/Result.h>
#include <tarnel/engine/core/Object.h>
#include <tarnel/platform/fsm/ObjectParam.h>
#include <tarnel/platform/fsm/Param.h>

namespace tarnel::reflect {
class Field;
}

namespace tarnel::fsm {

class Binder;

// Names a property of an object and where its value comes from (or goes to): the target
// object (a variable or a constant), the property's name, one parameter per value type, and
// whether the descriptor sets the property (setter) or reads it.
//
// The property is found through the reflection by its field name: on a component target, on
// that component; on a scene object target, on the scene object itself and then on its
// components in order. "Type.field" limits the search to components of that registered type.
// The field's kind chooses the parameter: bool, int (also enums, by value), float, text (also
// texts in UTF-8, enums by name and resources by path), vector (vector 2 and 3), object
// (object and component references; a scene object given for a component type passes its
// first component of that type).
//
// The lookup is made once per target object and kept while the target stays the same, so a
// set in every frame costs no name lookup.
class PropertyDescriptor {
 public:
  PropertyDescriptor() = default;
  static PropertyDescriptor Setter() {
    PropertyDescriptor d;
    d.setter = true;
    return d;
  }

  ObjectParam targetObject;
  std::string propertyName;
  Param<bool> boolParameter;
  Param<int32_t> intParameter;
  Param<float> floatParameter;
  Param<std::u16string> textParameter;
  Param<Vector3> vectorParameter;
  ObjectParam objectParameter;
  bool setter = false;

  // Binds the target and the parameters; a check of a scene file also finds the property on
  // the target's type (when the file says what the target is) and asks that a parameter given
  // as a variable is the one the property's type reads.
  void Bind(Binder& b);
  // Binds the target and the parameters alone (for an action that handles the name itself).
  void BindParameters(Binder& b);
  // Sets the property to the matching parameter's value. Fails when the target is missing,
  // the property is unknown or its type has no parameter or refuses the value; nothing
  // changes then.
  Result<void> SetProperty();
  // Reads the property into the matching parameter (its variable, if one is named).
  Result<void> GetProperty();

 private:
  Result<void> Resolve();
  void CheckName(Binder& b) const;

  Ref<Object> m_resolvedFor;
  const reflect::Field* m_field = nullptr;
  void* m_owner = nullptr;  // the field's owning part of the target
};

}  // namespace tarnel::fsm
