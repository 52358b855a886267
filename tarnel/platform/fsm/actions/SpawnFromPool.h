#pragma once

#include <tarnel/platform/fsm/Action.h>
#include <tarnel/platform/fsm/ObjectParam.h>
#include <tarnel/platform/fsm/Param.h>

namespace tarnel::fsm {

// Takes an object out of a Pool (the `pool` object's component), places it at `position` (its
// anchoredPosition's x and y) and switches it on; stores it in `store` for the next actions,
// or null when the pool has nothing left (then `emptyEvent`, if named, is sent). Finishes on
// entry. Allocates nothing.
class SpawnFromPool : public Action {
 public:
  SpawnFromPool() { Reset(); }

  ObjectParam pool;
  Param<Vector3> position;
  VarRef<Ref<Object>> store;
  EventRef emptyEvent;

  void Reset() override;
  void Bind(Binder& b) override;
  void OnEnter() override;
};

}  // namespace tarnel::fsm
