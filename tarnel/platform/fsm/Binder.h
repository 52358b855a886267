#pragma once

#include <string_view>

#include <tarnel/platform/fsm/Action.h>
#include <tarnel/platform/fsm/ObjectParam.h>
#include <tarnel/platform/fsm/Param.h>
#include <tarnel/platform/fsm/StateMachine.h>

namespace tarnel::reflect {
struct Referent;
}

namespace tarnel::fsm {

class MachineCheck;

// Resolves an action's names: when its machine starts, against the machine (variables: the
// machine's own first, then the engine's globals; events), and while a scene file is checked,
// against what the file declares (MachineCheck). A name that does not resolve, or a variable
// of another type, is an action error: at run time logged once and the action is skipped on
// every visit; in a check a fault of the file, worded the same.
class Binder {
 public:
  Binder(StateMachine& machine, Action& action) : m_machine(&machine), m_action(action) {}
  Binder(MachineCheck& check, Action& action) : m_check(&check), m_action(action) {}

  template <typename T>
  void Bind(Param<T>& param, std::string_view what) {
    if (param.variable.empty()) return;
    param.m_bound = Lookup(param.variable, VariableSlot<T>::type, what);
  }
  template <typename T>
  void Bind(VarRef<T>& ref, std::string_view what) {
    if (ref.value.empty()) return;
    ref.m_bound = Lookup(ref.value, VariableSlot<T>::type, what);
  }
  // A required variable: an empty name is an error too.
  template <typename T>
  void Require(VarRef<T>& ref, std::string_view what) {
    if (ref.value.empty()) return Error(what, "no variable is named");
    Bind(ref, what);
  }
  void Bind(ObjectParam& param, std::string_view what);
  // An event the action sends to its own machine: a check asks for a transition that takes it,
  // from the action's state or a global one.
  void Bind(EventRef& event);
  // An event the action sends to other machines (another object's, every machine's): a check
  // asks for no transition here.
  void BindOutgoing(EventRef& event);
  // Any variable by name, of any type (for actions that adapt to the type).
  Variable* Any(std::string_view name, std::string_view what);
  // The variable of that name, or nullptr without an error (for actions that say themselves
  // what is wrong, as an expression does with its column).
  Variable* Find(std::string_view name) const;

  // Checking only: what an object parameter names in the file (the machine's own object when it
  // names nothing); nullptr at run time, or when the file does not say (an object variable that
  // actions fill). Actions check their target's property and operation names against it.
  const reflect::Referent* Named(const ObjectParam& param) const;
  // As Named, but nullptr when the parameter names nothing (where that means no object).
  const reflect::Referent* Given(const ObjectParam& param) const;
  bool checking() const { return m_check != nullptr; }

  void Error(std::string_view what, std::string_view message);
  bool ok() const { return m_ok; }

 private:
  Variable* Lookup(std::string_view name, VariableType type, std::string_view what);

  StateMachine* m_machine = nullptr;
  MachineCheck* m_check = nullptr;
  Action& m_action;
  bool m_ok = true;
};

}  // namespace tarnel::fsm
