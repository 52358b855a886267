#pragma once

#include <cstdint>
#include <vector>

#include <tarnel/platform/fsm/Action.h>
#include <tarnel/platform/fsm/Param.h>

namespace tarnel::fsm {

// One case of a SwitchEvent: when the value equals `equals`, send `event`.
struct EventCase {
  int32_t equals = 0;
  EventRef event;
};

// Sends the event of the first case that equals `value`, or `otherwise` when none does, on
// entry, and finishes: one action where a test per value would need a state each.
class SwitchEvent : public Action {
 public:
  SwitchEvent() { Reset(); }

  Param<int32_t> value;
  std::vector<EventCase> cases;
  EventRef otherwise;

  void Reset() override {
    value = {};
    cases.clear();
    otherwise = {};
  }
  void Bind(Binder& b) override;
  void OnEnter() override;
};

}  // namespace tarnel::fsm
