/*
 * Takes one object from a Pool component when the state is entered, places it and activates it.
 * The action finishes first and then either fails, sends the empty event or hands the object on
 * through `store`.
 */
#include <tarnel/platform/fsm/actions/SpawnFromPool.h>

#include <tarnel/engine/core/SceneObject.h>
#include <tarnel/engine/reflect/Reflect.h>
#include <tarnel/engine/ui/RectTransform.h>
#include <tarnel/platform/fsm/Binder.h>
#include <tarnel/platform/play/Pool.h>

namespace tarnel::fsm {

TARNEL_CLASS(SpawnFromPool, Action);
TARNEL_DESCRIBE(SpawnFromPool,
                "Takes an object out of a pool, places it and switches it on, storing it.");
TARNEL_FIELDS(SpawnFromPool, pool, position, store, emptyEvent);

void SpawnFromPool::Reset() {
  pool = {};
  position = Vector3{0, 0, 0};
  store = {};
  emptyEvent = {};
}

void SpawnFromPool::Bind(Binder& b) {
  b.Bind(pool, "pool");
  b.Bind(position, "position");
  b.Bind(store, "store");
  b.Bind(emptyEvent);
}

void SpawnFromPool::OnEnter() {
  Finish();
  SceneObject* object = SceneObjectOf(pool, owner());
  Pool* from = object ? object->GetComponent<Pool>() : nullptr;
  if (!from) return Fail("the pool object has no Pool");
  SceneObject* spawned = from->Spawn();
  // Stored before the null test, so an exhausted pool also clears the object left by an earlier
  // spawn.
  store.Set(Ref<Object>(spawned));
  if (!spawned) return SendEvent(emptyEvent);
  const Vector3 at = position.Get();
  // Placed before it is activated; without a RectTransform the position is ignored.
  if (auto* rt = spawned->GetComponent<RectTransform>()) rt->SetAnchoredPosition({at.x, at.y});
  spawned->SetActive(true);
}

}  // namespace tarnel::fsm
