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
TARNEL_FIELDS(State, name, actions, transitions, enteredFromOutside);

TARNEL_COMPONENT(StateMachine, Component);
TARNEL_FIELDS(StateMachine, machineName, startState, states, globalTransitions, m_variables,
              logTransitions);
TARNEL_OPERATIONS(StateMachine, SendEvent, BroadcastEvent);

TARNEL_VALIDATE(StateMachine, CheckMachine);

}  // namespace tarnel::fsm
