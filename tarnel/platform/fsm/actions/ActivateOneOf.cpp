/*
 * Picks one object of a list by index when its state is entered, switches it on and remembers it
 * for OnExit. Every check comes before the first switch, so a failed entry leaves the objects as
 * they were.
 */
#include <tarnel/platform/fsm/actions/ActivateOneOf.h>

#include <fmt/format.h>

#include <tarnel/engine/core/SceneObject.h>
#include <tarnel/engine/reflect/Reflect.h>
#include <tarnel/platform/fsm/Binder.h>

namespace tarnel::fsm {

TARNEL_CLASS(ActivateOneOf, Action);
TARNEL_DESCRIBE(ActivateOneOf,
                "Switches on the object of a list at an index (and the others off), storing it.");
TARNEL_FIELDS(ActivateOneOf, objects, index, store, othersOff, resetOnExit);

// The constructor relies on this to give the two flags their first values, as their declarations
// have none.
void ActivateOneOf::Reset() {
  objects.clear();
  index = 0;
  store = {};
  othersOff = true;
  resetOnExit = false;
}

void ActivateOneOf::Bind(Binder& b) {
  if (objects.empty()) b.Error("objects", "the list is empty");
  for (ObjectParam& o : objects) b.Bind(o, "objects");
  b.Bind(index, "index");
  b.Bind(store, "store");
}

void ActivateOneOf::OnEnter() {
  // Cleared first, so that after a failed entry OnExit does not switch off the object of an
  // earlier visit.
  m_switched = nullptr;
  const int32_t at = index.Get();
  if (at < 0 || static_cast<size_t>(at) >= objects.size())
    return Fail(fmt::format("index {} is outside the list of {}", at, objects.size()));
  SceneObject* chosen = SceneObjectOf(objects[static_cast<size_t>(at)].Get());
  if (!chosen) return Fail(fmt::format("object {} of the list is missing", at));
  if (othersOff)
    for (size_t i = 0; i < objects.size(); ++i)
      if (SceneObject* other = SceneObjectOf(objects[i].Get()); other && other != chosen)
        other->SetActive(false);
  m_switched = chosen;
  store.Set(Ref<Object>(chosen));
  Finish();
  chosen->SetActive(true);
}

void ActivateOneOf::OnExit() {
  if (resetOnExit && m_switched) m_switched->SetActive(false);
}

}  // namespace tarnel::fsm
