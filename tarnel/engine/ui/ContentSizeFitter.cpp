/*
 * Resizes a rectangle to the largest minimum or preferred size among the enabled drawables on its
 * own object, one axis at a time. Each axis is measured, compared with the current rectangle and
 * written only if it differs.
 */
#include <tarnel/engine/reflect/Reflect.h>
#include <tarnel/engine/ui/ContentSizeFitter.h>

#include <algorithm>

#include <tarnel/engine/core/SceneObject.h>
#include <tarnel/engine/ui/Drawable.h>
#include <tarnel/engine/ui/RectTransform.h>

namespace tarnel {

void ContentSizeFitter::SetLayoutNow() {
  auto* rt = dynamic_cast<RectTransform*>(transform());
  if (!rt) return;
  const auto drawables = sceneObject()->GetComponents<Drawable>();
  auto fit = [&](FitMode mode, RectTransform::Axis axis) {
    if (mode == FitMode::Unconstrained) return;
    const bool horizontal = axis == RectTransform::Axis::Horizontal;
    // With no enabled drawable, or only ones reporting 0, a constrained axis collapses to 0.
    float size = 0;
    for (const Drawable* g : drawables) {
      if (!g->enabled()) continue;
      const float s = mode == FitMode::MinSize
                          ? (horizontal ? g->minWidth() : g->minHeight())
                          : (horizontal ? g->preferredWidth() : g->preferredHeight());
      size = std::max(size, s);
    }
    // Read afresh for each axis, since fitting the width may already have changed the rectangle.
    const Rect current = rt->rect();
    if ((horizontal ? current.width : current.height) != size)
      rt->SetSizeWithCurrentAnchors(axis, size);
  };
  // Width goes first, so a drawable whose height depends on its width is measured at the new
  // width.
  fit(horizontalFit, RectTransform::Axis::Horizontal);
  fit(verticalFit, RectTransform::Axis::Vertical);
}

}  // namespace tarnel

namespace tarnel {
TARNEL_ENUM(ContentSizeFitter::FitMode, Unconstrained, MinSize, PreferredSize);
TARNEL_COMPONENT(ContentSizeFitter, Component);
TARNEL_DESCRIBE(
    ContentSizeFitter,
    "Sizes its rectangle to the preferred or minimum size of the drawables on its object.");
TARNEL_FIELDS(ContentSizeFitter, horizontalFit, verticalFit);
TARNEL_OPERATIONS(ContentSizeFitter, SetLayoutNow);
}  // namespace tarnel
