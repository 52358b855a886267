// The machine's data as scene files hold it, and the check of a machine read from a file.

#include <set>

#include <tarnel/engine/reflect/Reflect.h>
#include <tarnel/platform/fsm/Action.h>
#include <tarnel/platform/fsm/ObjectParam.h>
#include <tarnel/platform/fsm/Param.h>
#include <tarnel/platform/fsm/StateMachine.h>

namespace tarnel::fsm {

using BoolParam = Param<bool>;
using IntParam = Param<int32_t>;
using FloatParam = Param<float>;
using TextParam = Param<std::u16string>;
using VectorParam = Param<Vector3>;
using BoolVar = VarRef<bool>;
using IntVar = VarRef<int32_t>;
using FloatVar = VarRef<float>;
using TextVar = VarRef<std::u16string>;
using VectorVar = VarRef<Vector3>;
using ObjectVar = VarRef<Ref<Object>>;

TARNEL_CLASS(BoolParam);
TARNEL_FIELDS(BoolParam, value, variable);
TARNEL_CLASS(IntParam);
TARNEL_FIELDS(IntParam, value, variable);
TARNEL_CLASS(FloatParam);
TARNEL_FIELDS(FloatParam, value, variable);
TARNEL_CLASS(TextParam);
TARNEL_FIELDS(TextParam, value, variable);
TARNEL_CLASS(VectorParam);
TARNEL_FIELDS(VectorParam, value, variable);
TARNEL_CLASS(ObjectParam);
TARNEL_FIELDS(ObjectParam, value, variable);
TARNEL_CLASS(BoolVar);
TARNEL_FIELDS(BoolVar, value);
TARNEL_CLASS(IntVar);
TARNEL_FIELDS(IntVar, value);
TARNEL_CLASS(FloatVar);
TARNEL_FIELDS(FloatVar, value);
TARNEL_CLASS(TextVar);
TARNEL_FIELDS(TextVar, value);
TARNEL_CLASS(VectorVar);
TARNEL_FIELDS(VectorVar, value);
TARNEL_CLASS(ObjectVar);
TARNEL_FIELDS(ObjectVar, value);
TARNEL_CLASS(EventRef);
TARNEL_FIELDS(EventRef, value);

TARNEL_CLASS(Action);
TARNEL_FIELDS(Action, label);
TARNEL_CLASS(Transition);
TARNEL_FIELDS(Transition, event, target);
TARNEL_CLASS(State);
TARNEL_FIELDS(State, name, actions, transitions);

TARNEL_COMPONENT(StateMachine, Component);
TARNEL_FIELDS(StateMachine, machineName, startState, states, globalTransitions, m_variables,
              logTransitions);
TARNEL_OPERATIONS(StateMachine, SendEvent, BroadcastEvent);

namespace {

// What a machine file must agree on across its states, so a broken machine is refused with
// the scene instead of running with parts left out.
void CheckMachine(const StateMachine& m, reflect::Faults& faults) {
  std::set<std::string, std::less<>> names;
  for (size_t i = 0; i < m.states.size(); ++i) {
    const std::string& name = m.states[i].name;
    const std::string where = "states[" + std::to_string(i) + "]";
    if (name.empty()) faults.Add(where + ".name", "a state needs a name");
    if (!names.insert(name).second) faults.Add(where + ".name", "a second state '" + name + "'");
  }
  if (!m.startState.empty() && !names.contains(m.startState))
    faults.Add("startState", "no state '" + m.startState + "'");
  auto check = [&](const std::vector<Transition>& transitions, const std::string& where) {
    for (size_t t = 0; t < transitions.size(); ++t) {
      const std::string at = where + "[" + std::to_string(t) + "]";
      if (transitions[t].event.empty()) faults.Add(at + ".event", "a transition needs an event");
      if (!names.contains(transitions[t].target))
        faults.Add(at + ".target", "no state '" + transitions[t].target + "'");
    }
  };
  for (size_t i = 0; i < m.states.size(); ++i)
    check(m.states[i].transitions, "states[" + std::to_string(i) + "].transitions");
  check(m.globalTransitions, "globalTransitions");
}

}  // namespace

TARNEL_VALIDATE(StateMachine, CheckMachine);

}  // namespace tarnel::fsm
