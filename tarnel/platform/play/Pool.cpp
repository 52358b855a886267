/*
 * Keeps no list of its own: a child's own active flag is what tells whether it is out, and
 * outCount and Recall read or write that flag across the children.
 */
#include <tarnel/platform/play/Pool.h>

#include <tarnel/engine/core/SceneObject.h>
#include <tarnel/engine/reflect/Reflect.h>

namespace tarnel {

TARNEL_COMPONENT(Pool, Component);
TARNEL_DESCRIBE(Pool,
                "Hands out its children, switched off until spawned, for spawning without "
                "allocation.");
TARNEL_OPERATIONS(Pool, Recall);

SceneObject* Pool::Spawn() {
  SceneObject* self = sceneObject();
  for (int i = 0; i < self->childCount(); ++i)
    if (SceneObject* child = self->GetChild(i); !child->ownActive()) return child;
  return nullptr;
}

void Pool::Recall() {
  SceneObject* self = sceneObject();
  for (int i = 0; i < self->childCount(); ++i) self->GetChild(i)->SetActive(false);
}

int32_t Pool::outCount() const {
  int32_t out = 0;
  const SceneObject* self = sceneObject();
  // Counted afresh on each call, so a child switched off elsewhere drops out without telling the
  // pool.
  for (int i = 0; i < self->childCount(); ++i) out += self->GetChild(i)->ownActive() ? 1 : 0;
  return out;
}

}  // namespace tarnel
