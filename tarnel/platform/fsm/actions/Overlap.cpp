/*
 * Tests one collider against the live colliders of a group, on entry and on each update. Check
 * compares what it finds with the list left by the previous check, to tell a new overlap from a
 * lasting one, and reports at most one hit each time.
 */
#include <tarnel/platform/fsm/actions/Overlap.h>

#include <algorithm>

#include <tarnel/engine/core/Engine.h>
#include <tarnel/engine/core/SceneObject.h>
#include <tarnel/engine/reflect/Reflect.h>
#include <tarnel/platform/fsm/Binder.h>
#include <tarnel/platform/play/Collider.h>

namespace tarnel::fsm {

TARNEL_ENUM(OverlapWatch, Begin, While);
TARNEL_CLASS(Overlap, Action);
TARNEL_DESCRIBE(Overlap,
                "Watches whether a collider overlaps one of a group: stores it, sends an event.");
TARNEL_FIELDS(Overlap, collider, group, watch, event, store, switchOff);

void Overlap::Reset() {
  collider = {};
  group.clear();
  watch = OverlapWatch::While;
  event = {};
  store = {};
  switchOff = false;
}

void Overlap::Bind(Binder& b) {
  b.Bind(collider, "collider");
  b.Bind(event);
  b.Bind(store, "store");
  if (group.empty()) b.Error("group", "no group is named");
}

void Overlap::OnEnter() {
  // What overlapped when this state was last watched is kept: a state entered again because of
  // an overlap it reported must not report it again (it would loop between the states).
  Check();
}

void Overlap::Check() {
  SceneObject* object = SceneObjectOf(collider, owner());
  const Collider* self = object ? object->GetComponent<Collider>() : nullptr;
  if (!self) return Fail("the object has no Collider");
  if (!self->isLive()) return;
  std::array<const Collider*, kKept> now{};
  size_t nowCount = 0;
  Collider* hit = nullptr;
  for (Collider* other : engine().Service<ColliderSet>().live()) {
    if (other == self || other->group != group || !self->Overlaps(*other)) continue;
    // The kept pointers are only compared, never followed, since a collider may be gone by now.
    const bool seen = std::find(m_before.begin(), m_before.begin() + m_beforeCount, other) !=
                      m_before.begin() + m_beforeCount;
    // Kept whether or not it is reported, so that the next check knows it.
    if (nowCount < kKept) now[nowCount++] = other;
    if (!hit && (watch == OverlapWatch::While || !seen)) hit = other;
  }
  // Replaced before the event goes out: a state entered because of that event must already find
  // this overlap in the list.
  m_before = now;
  m_beforeCount = nowCount;
  if (!hit) return;
  SceneObject* other = hit->sceneObject();
  store.Set(Ref<Object>(other));
  if (switchOff) other->SetActive(false);
  SendEvent(event);
}

}  // namespace tarnel::fsm
