#pragma once

#include <cstdint>

#include <tarnel/platform/fsm/Action.h>
#include <tarnel/platform/fsm/Param.h>

namespace tarnel::fsm {

// Stores a uniform random integer from `min` to `max` (both included) into `store`, on entry,
// and finishes. With `max` below `min` the two are swapped.
class PickRandomInt : public Action {
 public:
  PickRandomInt() { Reset(); }

  Param<int32_t> min;
  Param<int32_t> max;
  VarRef<int32_t> store;

  void Reset() override;
  void Bind(Binder& b) override;
  void OnEnter() override;
};

}  // namespace tarnel::fsm
