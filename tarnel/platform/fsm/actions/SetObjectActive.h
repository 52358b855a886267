#pragma once

#include <tarnel/platform/fsm/Action.h>
#include <tarnel/platform/fsm/ObjectParam.h>
#include <tarnel/platform/fsm/Param.h>

namespace tarnel::fsm {

// Switches the `target` scene object (nothing named: the machine's own object) on or off on
// entry; with `resetOnExit` it puts the opposite back when the state is left. Finishes on entry.
class SetObjectActive : public Action {
 public:
  SetObjectActive() { Reset(); }
  SetObjectActive(ObjectParam t, Param<bool> a) : SetObjectActive() {
    target = std::move(t);
    active = std::move(a);
  }

  ObjectParam target;
  Param<bool> active;
  bool resetOnExit;

  void Reset() override;
  void Bind(Binder& b) override;
  void OnEnter() override;
  void OnExit() override;

 private:
  Ref<SceneObject> m_switched;
  bool m_value = false;
};

}  // namespace tarnel::fsm
