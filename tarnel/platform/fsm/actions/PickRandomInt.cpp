/*
 * Draws one number on entry from the random generator of the machine service, which Compute's
 * expressions use as well.
 */
#include <tarnel/platform/fsm/actions/PickRandomInt.h>

#include <algorithm>
#include <random>

#include <tarnel/engine/reflect/Reflect.h>
#include <tarnel/platform/fsm/Binder.h>
#include <tarnel/platform/fsm/MachineService.h>
#include <tarnel/platform/fsm/StateMachine.h>

namespace tarnel::fsm {

TARNEL_CLASS(PickRandomInt, Action);
TARNEL_DESCRIBE(PickRandomInt,
                "Stores a random integer from `min` to `max` into a variable, then finishes.");
TARNEL_FIELDS(PickRandomInt, min, max, store);

void PickRandomInt::Reset() {
  min = 0;
  max = 100;
  store = {};
}

void PickRandomInt::Bind(Binder& b) {
  b.Bind(min, "min");
  b.Bind(max, "max");
  b.Require(store, "store");
}

void PickRandomInt::OnEnter() {
  const auto [low, high] = std::minmax(min.Get(), max.Get());
  // The distribution includes both ends and needs `low` not above `high`: 1 and 3 give 1, 2 or 3,
  // and equal bounds give that number.
  std::uniform_int_distribution<int32_t> pick(low, high);
  store.Set(pick(machine().service().random()));
  Finish();
}

}  // namespace tarnel::fsm
