#pragma once

#include <tarnel/platform/fsm/Action.h>
#include <tarnel/platform/fsm/PropertyDescriptor.h>

namespace tarnel::game {

// Sets a named property of the target object from a machine variable, once on entering its
// state or, with `everyFrame`, in every frame until the state is left. The property "active"
// of a scene object switches the object on or off instead, so machines show and hide objects
// with this one action; every other case (a component target, any other name) goes through
// the descriptor's own set operation, whose failures are action errors of the package.
class MySetProperty : public fsm::Action {
 public:
  MySetProperty() { Reset(); }

  fsm::PropertyDescriptor targetProperty;
  bool everyFrame = false;

  void Reset() override;
  void Bind(fsm::Binder& b) override;
  void OnEnter() override;
  void OnUpdate() override;

 private:
  void SetValue(fsm::PropertyDescriptor& property);
  bool DoSetActive();
};

}  // namespace tarnel::game
