#pragma once

#include <cstdint>
#include <string>

#include <tarnel/base/Result.h>
#include <tarnel/platform/fsm/Action.h>
#include <tarnel/platform/fsm/ObjectParam.h>
#include <tarnel/platform/fsm/Param.h>

namespace tarnel {
class Component;
}
namespace tarnel::reflect {
class Operation;
struct Referent;
}  // namespace tarnel::reflect

namespace tarnel::fsm {

// The kind of argument an operation call passes.
enum class ArgumentKind { None, Bool, Int, Float, Text, Object };

// Calls a registered operation by name (`operation`, or "Type.operation" to pick the
// component type) on the `target` (nothing named: the machine's own object; a scene object:
// the first of its components that has it), on entry, with the argument of `argument` kind.
// Finishes on entry. An unknown operation or a refused argument is an action error (found by
// the check of a scene file when the file says what the target is). An object argument that
// is a scene object, for an operation that takes a component, passes the object's first
// component of that type.
class CallOperation : public Action {
 public:
  CallOperation() { Reset(); }

  ObjectParam target;
  std::string operation;
  ArgumentKind argument;
  Param<bool> boolArgument;
  Param<int32_t> intArgument;
  Param<float> floatArgument;
  Param<std::u16string> textArgument;
  ObjectParam objectArgument;

  void Reset() override;
  void Bind(Binder& b) override;
  void OnEnter() override;

 private:
  Result<void> Resolve(SceneObject* object);
  void CheckNames(Binder& b, const reflect::Referent& on) const;

  Ref<SceneObject> m_resolvedFor;
  const reflect::Operation* m_operation = nullptr;
  Ref<Object> m_on;  // the component (or scene object) the operation is called on
  void* m_owner = nullptr;
};

}  // namespace tarnel::fsm
