/*
 * Clamps a canvas group's alpha to 0..1; writing the field directly skips this.
 */
#include "engine/ui/CanvasGroup.h"

#include "engine/core/Math.h"

namespace tarnel {

void CanvasGroup::SetAlpha(float value) {
  alpha = Clamp01(value);
}

}  // namespace tarnel
