// The machine's data as scene files hold it; the check of a machine read from a file is
// MachineCheck.

#include <tarnel/engine/reflect/Reflect.h>
#include <tarnel/platform/fsm/Action.h>
#include <tarnel/platform/fsm/MachineCheck.h>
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

// Only what scene data gives is listed for a Param. The variable pointer that Get prefers over the
// constant is private and filled by the Binder, so it is null in a parameter that has just been
// read.
TARNEL_CLASS(BoolParam);
TARNEL_DESCRIBE(
    BoolParam,
    "An action's bool parameter: a constant `value`, or the name of a `variable` supplying it.");
TARNEL_FIELDS(BoolParam, value, variable);
TARNEL_CLASS(IntParam);
TARNEL_DESCRIBE(
    IntParam,
    "An action's int parameter: a constant `value`, or the name of a `variable` supplying it.");
TARNEL_FIELDS(IntParam, value, variable);
TARNEL_CLASS(FloatParam);
TARNEL_DESCRIBE(
    FloatParam,
    "An action's float parameter: a constant `value`, or the name of a `variable` supplying it.");
TARNEL_FIELDS(FloatParam, value, variable);
// The constant is UTF-16, so PropertyDescriptor converts a narrow string before it stores one
// here.
TARNEL_CLASS(TextParam);
TARNEL_DESCRIBE(
    TextParam,
    "An action's text parameter: a constant `value`, or the name of a `variable` supplying it.");
TARNEL_FIELDS(TextParam, value, variable);
TARNEL_CLASS(VectorParam);
TARNEL_DESCRIBE(
    VectorParam,
    "An action's vector parameter: a constant `value`, or the name of a `variable` supplying it.");
TARNEL_FIELDS(VectorParam, value, variable);
TARNEL_CLASS(ObjectParam);
TARNEL_DESCRIBE(
    ObjectParam,
    "An action's object parameter: a scene object path, or the name of an object variable.");
// MachineCheck::Given asks the scope for this record's "value" by that string, so renaming the
// field means changing the lookup too.
TARNEL_FIELDS(ObjectParam, value, variable);
TARNEL_CLASS(BoolVar);
TARNEL_DESCRIBE(BoolVar,
                "Where an action stores a bool: the name of a variable (empty: not stored).");
// Here `value` holds a variable's name, whereas in a Param `value` is the constant itself.
TARNEL_FIELDS(BoolVar, value);
TARNEL_CLASS(IntVar);
TARNEL_DESCRIBE(IntVar,
                "Where an action stores an int: the name of a variable (empty: not stored).");
TARNEL_FIELDS(IntVar, value);
TARNEL_CLASS(FloatVar);
TARNEL_DESCRIBE(FloatVar,
                "Where an action stores a float: the name of a variable (empty: not stored).");
TARNEL_FIELDS(FloatVar, value);
TARNEL_CLASS(TextVar);
TARNEL_DESCRIBE(TextVar,
                "Where an action stores a text: the name of a variable (empty: not stored).");
TARNEL_FIELDS(TextVar, value);
TARNEL_CLASS(VectorVar);
TARNEL_DESCRIBE(VectorVar,
                "Where an action stores a vector: the name of a variable (empty: not stored).");
TARNEL_FIELDS(VectorVar, value);
TARNEL_CLASS(ObjectVar);
TARNEL_DESCRIBE(
    ObjectVar,
    "Where an action stores an object: the name of an object variable (empty: not stored).");
TARNEL_FIELDS(ObjectVar, value);
TARNEL_CLASS(EventRef);
TARNEL_DESCRIBE(EventRef, "An event an action sends, by name (empty: none).");
// The id is not scene data: it starts at -1, which empty() reads as no event, and is filled by
// binding.
TARNEL_FIELDS(EventRef, value);

TARNEL_CLASS(Action);
TARNEL_DESCRIBE(
    Action, "Base of every step a machine's state runs; `label` names it in logs and diagrams.");
// With an empty label, MachineCheck falls back on the action's type name in its messages.
TARNEL_FIELDS(Action, label);
TARNEL_CLASS(Transition);
TARNEL_DESCRIBE(Transition, "On `event`, go to the state named `target`.");
// CheckStates faults an empty event, and a target that is not the name of a state.
TARNEL_FIELDS(Transition, event, target);
TARNEL_CLASS(State);
TARNEL_DESCRIBE(
    State,
    "A machine's state: its actions, run in order on entry, and the transitions that leave it.");
// `enteredFromOutside` makes CheckReach treat the state as a further starting point, so the states
// it leads to count as reached as well. The place in `actions`, counted from 1, is the number a
// fault message gives.
TARNEL_FIELDS(State, name, actions, transitions, enteredFromOutside);

TARNEL_COMPONENT(StateMachine, Component);
TARNEL_DESCRIBE(
    StateMachine,
    "A state machine: states that run actions in order and leave on events (docs/fsm.md).");
// `machineName` and `startState` may both be empty: the check then takes the name from the
// holder's path and starts from the first state, so the order of `states` matters.
TARNEL_FIELDS(StateMachine, machineName, startState, states, globalTransitions, m_variables,
              logTransitions);
TARNEL_OPERATIONS(StateMachine, SendEvent, BroadcastEvent);

// CheckMachine returns nothing; its findings go into the Faults it is given.
TARNEL_VALIDATE(StateMachine, CheckMachine);

}  // namespace tarnel::fsm
