#pragma once

#include <cstdint>
#include <string>

#include <tarnel/platform/fsm/Action.h>
#include <tarnel/platform/fsm/ObjectParam.h>
#include <tarnel/platform/fsm/Param.h>

namespace tarnel::fsm {

// Stores `value` (a constant or another variable) into `variable`, on entry and, with
// `everyFrame`, in every frame until the state is left.
template <typename T>
class SetVariable : public Action {
 public:
  SetVariable() { Reset(); }
  SetVariable(std::string target, Param<T> from) : SetVariable() {
    variable = std::move(target);
    value = std::move(from);
  }

  VarRef<T> variable;
  Param<T> value;
  bool everyFrame;

  void Reset() override {
    variable = {};
    value = {};
    everyFrame = false;
  }
  void Bind(Binder& b) override;
  void OnEnter() override {
    variable.Set(value.Get());
    if (!everyFrame) Finish();
  }
  void OnUpdate() override { variable.Set(value.Get()); }
};

using SetBoolVariable = SetVariable<bool>;
using SetIntVariable = SetVariable<int32_t>;
using SetFloatVariable = SetVariable<float>;
using SetTextVariable = SetVariable<std::u16string>;
using SetVectorVariable = SetVariable<Vector3>;

// Stores an object (a constant scene object or another object variable) into an object
// variable, on entry and, with `everyFrame`, in every frame.
class SetObjectVariable : public Action {
 public:
  SetObjectVariable() { Reset(); }

  VarRef<Ref<Object>> variable;
  ObjectParam value;
  bool everyFrame;

  void Reset() override {
    variable = {};
    value = {};
    everyFrame = false;
  }
  void Bind(Binder& b) override;
  void OnEnter() override {
    variable.Set(value.Get());
    if (!everyFrame) Finish();
  }
  void OnUpdate() override { variable.Set(value.Get()); }
};

// Adds `amount` to a number variable, on entry and, with `everyFrame`, in every frame; with
// `perSecond` the amount is a rate, scaled by the frame's game time.
template <typename T>
class AddTo : public Action {
 public:
  AddTo() { Reset(); }
  AddTo(std::string target, Param<T> by) : AddTo() {
    variable = std::move(target);
    amount = std::move(by);
  }

  VarRef<T> variable;
  Param<T> amount;
  bool everyFrame;
  bool perSecond;

  void Reset() override {
    variable = {};
    amount = {};
    everyFrame = false;
    perSecond = false;
  }
  void Bind(Binder& b) override;
  void OnEnter() override {
    Apply();
    if (!everyFrame) Finish();
  }
  void OnUpdate() override { Apply(); }

 private:
  void Apply();
};

using AddToInt = AddTo<int32_t>;
using AddToFloat = AddTo<float>;

enum class Comparison { Equal, NotEqual, Less, LessOrEqual, Greater, GreaterOrEqual };

// Compares `value` with `other` and sends `trueEvent` or `falseEvent` (either may be empty),
// and stores the result in `result` if named. On entry, and with `everyFrame` in every frame.
template <typename T>
class Test : public Action {
 public:
  Test() { Reset(); }

  Param<T> value;
  Param<T> other;
  Comparison comparison;
  EventRef trueEvent;
  EventRef falseEvent;
  VarRef<bool> result;
  bool everyFrame;

  void Reset() override {
    value = {};
    other = {};
    comparison = Comparison::Equal;
    trueEvent = {};
    falseEvent = {};
    result = {};
    everyFrame = false;
  }
  void Bind(Binder& b) override;
  void OnEnter() override {
    Check();
    if (!everyFrame) Finish();
  }
  void OnUpdate() override { Check(); }

 private:
  void Check();
};

using TestBool = Test<bool>;
using TestInt = Test<int32_t>;
using TestFloat = Test<float>;
using TestText = Test<std::u16string>;

}  // namespace tarnel::fsm
