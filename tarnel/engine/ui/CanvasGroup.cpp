/*
 * Clamps a group's opacity and decides, by walking from an object up through its ancestors,
 * whether controls there may react.
 */
#include <tarnel/engine/reflect/Reflect.h>
#include <tarnel/engine/ui/CanvasGroup.h>

#include <tarnel/engine/core/Math.h>
#include <tarnel/engine/core/SceneObject.h>

namespace tarnel {

void CanvasGroup::SetAlpha(float value) {
  alpha = Clamp01(value);
}

bool CanvasGroup::AllowInteraction(const SceneObject& object) {
  for (const SceneObject* o = &object; o; o = o->parent()) {
    bool stop = false;
    for (const CanvasGroup* group : o->GetComponents<CanvasGroup>()) {
      // A disabled group neither blocks interaction nor ends the walk.
      if (!group->enabled()) continue;
      if (!group->interactable) return false;
      // Only noted here, so that the remaining groups on the same object can still refuse before
      // the walk ends.
      if (group->ignoreParentGroups) stop = true;
    }
    if (stop) break;
  }
  return true;
}

}  // namespace tarnel

namespace tarnel {
TARNEL_COMPONENT(CanvasGroup, Component);
TARNEL_DESCRIBE(CanvasGroup,
                "Fades, disables or lets pointer hits through everything below its object.");
TARNEL_FIELDS(CanvasGroup, alpha, interactable, blocksHits, ignoreParentGroups);
TARNEL_OPERATIONS(CanvasGroup, SetAlpha);
}  // namespace tarnel
