#pragma once

#include <string_view>

#include <tarnel/platform/fsm/Action.h>
#include <tarnel/platform/fsm/ObjectParam.h>
#include <tarnel/platform/fsm/Param.h>
#include <tarnel/platform/fsm/StateMachine.h>

namespace tarnel::fsm {

// Resolves an action's names when its machine starts: variables (the machine's own first,
// then the engine's globals) and events. A name that does not resolve, or a variable of
// another type, is an action error: logged once and the action is skipped on every visit.
class Binder {
 public:
  Binder(StateMachine& machine, Action& action) : m_machine(machine), m_action(action) {}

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
  void Bind(EventRef& event);
  // Any variable by name, of any type (for actions that adapt to the type).
  Variable* Any(std::string_view name, std::string_view what);

  void Error(std::string_view what, std::string_view message);
  bool ok() const { return m_ok; }
  StateMachine& machine() const { return m_machine; }

 private:
  Variable* Lookup(std::string_view name, VariableType type, std::string_view what);

  StateMachine& m_machine;
  Action& m_action;
  bool m_ok = true;
};

}  // namespace tarnel::fsm
