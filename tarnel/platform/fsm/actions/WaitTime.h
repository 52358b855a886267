#pragma once

#include <tarnel/platform/fsm/Action.h>
#include <tarnel/platform/fsm/Param.h>

namespace tarnel::fsm {

// Waits `seconds` from entering its state, of game time (which pausing stops) or, with
// `realTime`, of real time; then sends `finishEvent` (if any) and finishes.
class WaitTime : public Action {
 public:
  WaitTime() { Reset(); }
  explicit WaitTime(Param<float> s, EventRef then = {}) : WaitTime() {
    seconds = std::move(s);
    finishEvent = std::move(then);
  }

  Param<float> seconds;
  bool realTime;
  EventRef finishEvent;

  void Reset() override;
  void Bind(Binder& b) override;
  void OnEnter() override;
  void OnUpdate() override;

 private:
  double Now() const;
  double m_until = 0;
};

}  // namespace tarnel::fsm
