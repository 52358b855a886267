#pragma once

#include <string>
#include <vector>

#include <tarnel/engine/core/Object.h>
#include <tarnel/platform/fsm/Variable.h>

namespace tarnel {
class SceneObject;
class Component;
}  // namespace tarnel

namespace tarnel::fsm {

// A variable as scene data declares it: its name, its type and its first value (the member
// that matches the type; an object variable takes `objectValue`, or `componentValue` when
// that is set).
struct VariableDecl {
  std::string name;
  VariableType type = VariableType::Bool;
  bool boolValue = false;
  int32_t intValue = 0;
  float floatValue = 0;
  std::u16string textValue;
  Vector3 vectorValue;
  Ref<SceneObject> objectValue;
  Ref<Component> componentValue;
};

// Adds the declared variables to `set`. A variable that exists already keeps its value; one
// that exists with another type is left alone and logged (module "Fsm", `where` names the
// owner).
void Declare(const std::vector<VariableDecl>& decls, VariableSet& set, std::string_view where);

}  // namespace tarnel::fsm
