/*
 * Registers the variable actions for reflection and defines the template members that the header
 * only declares. Setting and adding write through a variable reference; Test compares two values,
 * stores the outcome and sends one of two events. The header's OnEnter and OnUpdate call Apply and
 * Check, so the same code serves a single run and a run in every frame. The explicit
 * instantiations at the end provide these members to the other source files.
 */
#include <tarnel/platform/fsm/actions/VariableActions.h>

#include <tarnel/engine/core/Time.h>
#include <tarnel/engine/reflect/Reflect.h>
#include <tarnel/platform/fsm/Binder.h>

namespace tarnel::fsm {

// SetBoolVariable and its siblings are aliases of template instances, which are separate classes,
// so each one is registered by itself with its own field list.
TARNEL_CLASS(SetBoolVariable, Action);
TARNEL_DESCRIBE(
    SetBoolVariable,
    "Stores a bool (a constant or another variable) into a variable, once or every frame.");
TARNEL_FIELDS(SetBoolVariable, variable, value, everyFrame);
TARNEL_CLASS(SetIntVariable, Action);
TARNEL_DESCRIBE(
    SetIntVariable,
    "Stores an int (a constant or another variable) into a variable, once or every frame.");
TARNEL_FIELDS(SetIntVariable, variable, value, everyFrame);
TARNEL_CLASS(SetFloatVariable, Action);
TARNEL_DESCRIBE(
    SetFloatVariable,
    "Stores a float (a constant or another variable) into a variable, once or every frame.");
TARNEL_FIELDS(SetFloatVariable, variable, value, everyFrame);
TARNEL_CLASS(SetTextVariable, Action);
TARNEL_DESCRIBE(
    SetTextVariable,
    "Stores a text (a constant or another variable) into a variable, once or every frame.");
TARNEL_FIELDS(SetTextVariable, variable, value, everyFrame);
TARNEL_CLASS(SetVectorVariable, Action);
TARNEL_DESCRIBE(
    SetVectorVariable,
    "Stores a vector (a constant or another variable) into a variable, once or every frame.");
TARNEL_FIELDS(SetVectorVariable, variable, value, everyFrame);
TARNEL_CLASS(SetObjectVariable, Action);
TARNEL_DESCRIBE(SetObjectVariable,
                "Stores a scene object (or another object variable) into an object variable.");
TARNEL_FIELDS(SetObjectVariable, variable, value, everyFrame);
TARNEL_CLASS(AddToInt, Action);
TARNEL_DESCRIBE(AddToInt, "Adds `amount` to an int variable, once, every frame, or per second.");
TARNEL_FIELDS(AddToInt, variable, amount, everyFrame, perSecond);
TARNEL_CLASS(AddToFloat, Action);
TARNEL_DESCRIBE(AddToFloat, "Adds `amount` to a float variable, once, every frame, or per second.");
TARNEL_FIELDS(AddToFloat, variable, amount, everyFrame, perSecond);
TARNEL_ENUM(Comparison, Equal, NotEqual, Less, LessOrEqual, Greater, GreaterOrEqual);
TARNEL_CLASS(TestBool, Action);
TARNEL_DESCRIBE(TestBool,
                "Compares two bools; sends `trueEvent` or `falseEvent` and may store the result.");
TARNEL_FIELDS(TestBool, value, other, comparison, trueEvent, falseEvent, result, everyFrame);
TARNEL_CLASS(TestInt, Action);
TARNEL_DESCRIBE(TestInt,
                "Compares two ints; sends `trueEvent` or `falseEvent` and may store the result.");
TARNEL_FIELDS(TestInt, value, other, comparison, trueEvent, falseEvent, result, everyFrame);
TARNEL_CLASS(TestFloat, Action);
TARNEL_DESCRIBE(TestFloat,
                "Compares two floats; sends `trueEvent` or `falseEvent` and may store the result.");
TARNEL_FIELDS(TestFloat, value, other, comparison, trueEvent, falseEvent, result, everyFrame);
TARNEL_CLASS(TestText, Action);
TARNEL_DESCRIBE(TestText,
                "Compares two texts; sends `trueEvent` or `falseEvent` and may store the result.");
TARNEL_FIELDS(TestText, value, other, comparison, trueEvent, falseEvent, result, everyFrame);

template <typename T>
void SetVariable<T>::Bind(Binder& b) {
  b.Require(variable, "variable");
  b.Bind(value, "value");
}

// Not an instance of SetVariable, because its value is an ObjectParam and not a Param of the
// variable's type.
void SetObjectVariable::Bind(Binder& b) {
  b.Require(variable, "variable");
  b.Bind(value, "value");
}

template <typename T>
void AddTo<T>::Bind(Binder& b) {
  b.Require(variable, "variable");
  b.Bind(amount, "amount");
}

template <typename T>
void AddTo<T>::Apply() {
  // For a float, an amount of 3 in a frame of 0.02 s adds 0.06. Without `perSecond` the whole
  // amount is added in each call, whatever the frame's length.
  if (perSecond)
    variable.Set(static_cast<T>(variable.Get() + amount.Get() * Time::deltaTime()));
  else
    variable.Set(variable.Get() + amount.Get());
}

template <typename T>
void Test<T>::Bind(Binder& b) {
  b.Bind(value, "value");
  b.Bind(other, "other");
  b.Bind(trueEvent);
  b.Bind(falseEvent);
  b.Bind(result, "result");
}

template <typename T>
void Test<T>::Check() {
  // The comparisons are those of T itself: floats are compared exactly, with no tolerance, false
  // is less than true, and texts are ordered by code unit, so "10" is less than "9".
  const T& a = value.Get();
  const T& b = other.Get();
  bool holds = false;
  switch (comparison) {
    case Comparison::Equal:
      holds = a == b;
      break;
    case Comparison::NotEqual:
      holds = a != b;
      break;
    case Comparison::Less:
      holds = a < b;
      break;
    case Comparison::LessOrEqual:
      holds = a <= b;
      break;
    case Comparison::Greater:
      holds = a > b;
      break;
    case Comparison::GreaterOrEqual:
      holds = a >= b;
      break;
  }
  // Stored before the event is sent, so whatever the event sets off already finds the new result.
  result.Set(holds);
  SendEvent(holds ? trueEvent : falseEvent);
}

// The member definitions above are visible in this file alone. A new value type needs its line
// here, or its use elsewhere fails to link.
template class SetVariable<bool>;
template class SetVariable<int32_t>;
template class SetVariable<float>;
template class SetVariable<std::u16string>;
template class SetVariable<Vector3>;
template class AddTo<int32_t>;
template class AddTo<float>;
template class Test<bool>;
template class Test<int32_t>;
template class Test<float>;
template class Test<std::u16string>;

}  // namespace tarnel::fsm
