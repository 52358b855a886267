/*
 * Maps an integer to an event by a linear search through a list of cases. Bind prepares the event
 * of each case and the fallback, and OnEnter chooses one, finishes and sends it.
 */
#include <tarnel/platform/fsm/actions/SwitchEvent.h>

#include <tarnel/engine/reflect/Reflect.h>
#include <tarnel/platform/fsm/Binder.h>

namespace tarnel::fsm {

TARNEL_CLASS(EventCase);
TARNEL_DESCRIBE(EventCase,
                "One case of a SwitchEvent: when the value equals `equals`, send `event`.");
TARNEL_FIELDS(EventCase, equals, event);
TARNEL_CLASS(SwitchEvent, Action);
TARNEL_DESCRIBE(
    SwitchEvent,
    "Sends the event of the first case that equals `value`, or `otherwise`, then finishes.");
TARNEL_FIELDS(SwitchEvent, value, cases, otherwise);

void SwitchEvent::Bind(Binder& b) {
  b.Bind(value, "value");
  for (EventCase& c : cases) b.Bind(c.event);
  b.Bind(otherwise);
}

void SwitchEvent::OnEnter() {
  const int32_t v = value.Get();
  // Starts at the fallback. With cases 1, 2, 2 and the value 2, the second case wins and the third
  // is not reached.
  const EventRef* chosen = &otherwise;
  for (const EventCase& c : cases)
    if (c.equals == v) {
      chosen = &c.event;
      break;
    }
  Finish();
  SendEvent(*chosen);
}

}  // namespace tarnel::fsm
