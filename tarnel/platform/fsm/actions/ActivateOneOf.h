#pragma once

#include <cstdint>
#include <vector>

#include <tarnel/platform/fsm/Action.h>
#include <tarnel/platform/fsm/ObjectParam.h>
#include <tarnel/platform/fsm/Param.h>

namespace tarnel::fsm {

// A list of objects addressed by an integer: on entry switches on `objects[index]` (0-based)
// and, with `othersOff`, switches the rest off; stores the chosen object into `store`, so the
// next actions can address it through that variable. With `resetOnExit` the chosen object is
// switched off again when the state is left. An index outside the list is an action error.
// Finishes on entry.
class ActivateOneOf : public Action {
 public:
  ActivateOneOf() { Reset(); }

  std::vector<ObjectParam> objects;
  Param<int32_t> index;
  VarRef<Ref<Object>> store;
  bool othersOff;
  bool resetOnExit;

  void Reset() override;
  void Bind(Binder& b) override;
  void OnEnter() override;
  void OnExit() override;

 private:
  Ref<SceneObject> m_switched;
};

}  // namespace tarnel::fsm
