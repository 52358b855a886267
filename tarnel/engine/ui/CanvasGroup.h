#pragma once

#include <tarnel/engine/core/Component.h>

namespace tarnel {

class SceneObject;

// Groups the UI below its object: `alpha` multiplies the opacity of everything drawn in the
// subtree (nested groups multiply too); `interactable` false makes every control below ignore
// clicks (they still block the controls under them); `blocksHits` false lets clicks pass
// through the subtree's drawables to whatever lies beneath. `ignoreParentGroups` starts a fresh
// product at this group. A disabled group has no effect.
class CanvasGroup : public Component {
 public:
  float alpha = 1;
  bool interactable = true;
  bool blocksHits = true;
  bool ignoreParentGroups = false;

  // `alpha` clamped to [0, 1], for the scene code that sets it from a computation.
  void SetAlpha(float value);

  // False when an enabled group on `object` or above it has `interactable` off; the search
  // stops at an object whose group ignores its parents' groups.
  static bool AllowInteraction(const SceneObject& object);
};

}  // namespace tarnel
