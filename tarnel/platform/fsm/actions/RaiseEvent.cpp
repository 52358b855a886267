/*
 * Sends an event at once or when a delay has passed. OnEnter either sends or notes the due time,
 * OnUpdate waits for it, and both end in Send, which finishes the action and picks the receivers.
 */
#include <tarnel/platform/fsm/actions/RaiseEvent.h>

#include <tarnel/engine/core/Engine.h>
#include <tarnel/engine/reflect/Reflect.h>
#include <tarnel/platform/fsm/Binder.h>
#include <tarnel/platform/fsm/MachineService.h>
#include <tarnel/platform/fsm/StateMachine.h>

namespace tarnel::fsm {

TARNEL_ENUM(EventTarget, Self, Object, Broadcast);
TARNEL_CLASS(RaiseEvent, Action);
TARNEL_DESCRIBE(
    RaiseEvent,
    "Sends an event to this machine, the machines of an object, or all, after a delay.");
TARNEL_FIELDS(RaiseEvent, event, to, target, machineName, delay);

void RaiseEvent::Reset() {
  event = {};
  to = EventTarget::Self;
  target = {};
  machineName.clear();
  delay = 0.0f;
}

void RaiseEvent::Bind(Binder& b) {
  // An event for an object or for all goes through BindOutgoing, since its receiver may be another
  // machine.
  if (to == EventTarget::Self)
    b.Bind(event);
  else
    b.BindOutgoing(event);
  b.Bind(target, "target");
  b.Bind(delay, "delay");
  if (event.empty()) b.Error("event", "no event is named");
}

void RaiseEvent::OnEnter() {
  if (delay.Get() <= 0) return Send();
  // The delay is read once, here; a later change to it does not move the due time.
  m_at = engine().time().time + delay.Get();
}

void RaiseEvent::OnUpdate() {
  // The small margin keeps a rounding error from putting off the event by a frame.
  if (engine().time().time + 1e-9 >= m_at) Send();
}

void RaiseEvent::Send() {
  Finish();
  switch (to) {
    case EventTarget::Self:
      SendEvent(event);
      return;
    case EventTarget::Broadcast:
      machine().service().Broadcast(event.id);
      return;
    case EventTarget::Object:
      break;
  }
  // A machine component names itself; a scene object stands for its machines.
  Object* named = target.Get();
  // `machineName` plays no part when the target is a machine itself.
  if (auto* m = dynamic_cast<StateMachine*>(named)) return m->SendEventId(event.id);
  SceneObject* object = SceneObjectOf(named);
  if (!object) return Fail("the target object is missing");
  // Several machines may match and each gets the event; only no match at all is an error.
  bool sent = false;
  for (StateMachine* m : object->GetComponents<StateMachine>())
    if (machineName.empty() || m->displayName() == machineName) {
      m->SendEventId(event.id);
      sent = true;
    }
  if (!sent) Fail("the target object '" + object->name() + "' has no such machine");
}

}  // namespace tarnel::fsm
