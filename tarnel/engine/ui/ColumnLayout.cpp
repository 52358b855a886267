/*
 * Stacks child rectangles in two passes: the first collects the active ones and their total
 * height, which centring needs, and the second moves each to a running top edge that descends by
 * height and spacing.
 */
#include <tarnel/engine/ui/ColumnLayout.h>

#include <vector>

#include <tarnel/engine/core/SceneObject.h>
#include <tarnel/engine/reflect/Reflect.h>
#include <tarnel/engine/ui/RectTransform.h>

namespace tarnel {

void ColumnLayout::SetLayoutNow() {
  auto* self = dynamic_cast<RectTransform*>(transform());
  if (!self) return;
  std::vector<RectTransform*> column;
  float total = 0;
  for (int i = 0; i < sceneObject()->childCount(); ++i) {
    SceneObject* child = sceneObject()->GetChild(i);
    auto* rect = dynamic_cast<RectTransform*>(child->transform());
    if (!rect || !child->ownActive()) continue;
    if (!column.empty()) total += spacing;
    total += rect->rect().height;
    column.push_back(rect);
  }
  // Children live in this rectangle's own space, whose origin is its pivot.
  const Rect area = self->rect();
  float top = area.y + area.height;
  // With a rectangle from -50 to 50 and a stack 60 high, Middle starts at 50 - 20 = 30. A stack
  // taller than the rectangle overflows equally at both ends.
  top -= alignment == Alignment::Top ? padding : (area.height - total) / 2;
  for (RectTransform* rect : column) {
    const Rect own = rect->rect();
    // Shifting the anchored position by the difference between the wanted and current top works
    // for any anchors and pivot.
    const float currentTop = rect->localPosition.y + own.y + own.height;
    const Vector2 at = rect->anchoredPosition();
    if (currentTop != top) rect->SetAnchoredPosition({at.x, at.y + (top - currentTop)});
    top -= own.height + spacing;
  }
}

TARNEL_COMPONENT(ColumnLayout, Component);
TARNEL_DESCRIBE(ColumnLayout,
                "Stacks its active children top to bottom with spacing and padding, each frame.");
TARNEL_ENUM(ColumnLayout::Alignment, Top, Middle);
TARNEL_FIELDS(ColumnLayout, spacing, padding, alignment);

}  // namespace tarnel
