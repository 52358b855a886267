#pragma once

#include <tarnel/platform/fsm/Action.h>
#include <tarnel/platform/fsm/ObjectParam.h>
#include <tarnel/platform/fsm/Param.h>

namespace tarnel::fsm {

// Who receives an event an action sends.
enum class EventTarget {
  Self,       // this action's machine
  Object,     // the machines on the `target` object (a scene object or a machine component)
  Broadcast,  // every machine of the engine
};

// Sends `event` after `delay` seconds of game time (0: on entry), then finishes. A target
// object without a machine is an action error.
class RaiseEvent : public Action {
 public:
  RaiseEvent() { Reset(); }
  explicit RaiseEvent(EventRef e, EventTarget to_ = EventTarget::Self) : RaiseEvent() {
    event = std::move(e);
    to = to_;
  }

  EventRef event;
  EventTarget to;
  ObjectParam target;
  std::string machineName;  // among several machines on the target: only the one of this name
  Param<float> delay;

  void Reset() override;
  void Bind(Binder& b) override;
  void OnEnter() override;
  void OnUpdate() override;

 private:
  void Send();
  double m_at = 0;
};

}  // namespace tarnel::fsm
