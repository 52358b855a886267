#pragma once

#include <tarnel/platform/fsm/Action.h>
#include <tarnel/platform/fsm/PropertyDescriptor.h>

namespace tarnel::fsm {

// The generic property setter: applies `property` (a setter descriptor) on entry and, with
// `everyFrame`, in every frame until the state is left; a descriptor that is not a setter
// reads the property into its parameter instead. A failure is an action error.
class AssignProperty : public Action {
 public:
  AssignProperty() { Reset(); }

  PropertyDescriptor property;
  bool everyFrame;

  void Reset() override;
  void Bind(Binder& b) override;
  void OnEnter() override;
  void OnUpdate() override { Apply(); }

 private:
  void Apply();
};

}  // namespace tarnel::fsm
