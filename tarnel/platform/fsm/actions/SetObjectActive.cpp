/*
 * Switches an object on entry and, if asked, to the opposite on exit.
 */
#include <tarnel/platform/fsm/actions/SetObjectActive.h>

#include <tarnel/engine/core/SceneObject.h>
#include <tarnel/engine/reflect/Reflect.h>
#include <tarnel/platform/fsm/Binder.h>

namespace tarnel::fsm {

TARNEL_CLASS(SetObjectActive, Action);
TARNEL_DESCRIBE(
    SetObjectActive,
    "Switches a scene object on or off on entry, optionally back on leaving the state.");
TARNEL_FIELDS(SetObjectActive, target, active, resetOnExit);

void SetObjectActive::Reset() {
  target = {};
  active = true;
  resetOnExit = false;
}

void SetObjectActive::Bind(Binder& b) {
  b.Bind(target, "target");
  b.Bind(active, "active");
}

void SetObjectActive::OnEnter() {
  // Forgets the object of an earlier entry, so a failed entry leaves OnExit nothing to switch.
  m_switched = nullptr;
  SceneObject* object = SceneObjectOf(target, owner());
  if (!object) return Fail("the target object is missing");
  // Kept for OnExit, as `active` may read differently by then.
  m_value = active.Get();
  m_switched = object;
  // Finished before the switch, which may turn off the machine's own object.
  Finish();
  object->SetActive(m_value);
}

void SetObjectActive::OnExit() {
  if (resetOnExit && m_switched) m_switched->SetActive(!m_value);
}

}  // namespace tarnel::fsm
