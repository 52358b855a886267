/*
 * Keeps a per-engine list of live colliders and tests pairs of colliders for overlap. Activation
 * adds a collider to the ColliderSet and deactivation removes it. Overlaps works out both shapes
 * from the current rectangles on each call, so nothing is cached between frames, and it leaves
 * checking the group to the caller.
 */
#include <tarnel/platform/play/Collider.h>

#include <algorithm>
#include <cmath>

#include <tarnel/engine/core/Engine.h>
#include <tarnel/engine/core/SceneObject.h>
#include <tarnel/engine/reflect/Reflect.h>
#include <tarnel/engine/ui/RectTransform.h>

namespace tarnel {

TARNEL_ENUM(ColliderShape, Rect, Circle);
TARNEL_COMPONENT(Collider, Component);
TARNEL_DESCRIBE(Collider,
                "A rectangle or circle from the object's rectangle, for overlap tests by group.");
TARNEL_FIELDS(Collider, shape, scale, group);

// Fills the gap with the last entry instead of shifting the rest, so the order of live() changes,
// and removing during a walk over it can skip an entry.
void ColliderSet::Remove(Collider* collider) {
  auto found = std::find(m_live.begin(), m_live.end(), collider);
  if (found == m_live.end()) return;
  *found = m_live.back();
  m_live.pop_back();
}

void Collider::OnActivate() {
  sceneObject()->engine().Service<ColliderSet>().Add(this);
}

void Collider::OnDeactivate() {
  sceneObject()->engine().Service<ColliderSet>().Remove(this);
}

Collider::Shape Collider::WorldShape() const {
  const auto* rt = sceneObject()->GetComponent<RectTransform>();
  if (!rt) return {{0, 0}, {0, 0}, false};
  const Rect r = rt->worldRect();
  const Vector2 centre{r.x + r.width / 2, r.y + r.height / 2};
  if (shape == ColliderShape::Circle) {
    const float radius = std::min(r.width, r.height) / 2 * scale;
    return {centre, {radius, radius}, true};
  }
  return {centre, {r.width / 2 * scale, r.height / 2 * scale}, false};
}

bool Collider::Overlaps(const Collider& other) const {
  const Shape a = WorldShape(), b = other.WorldShape();
  const float dx = b.centre.x - a.centre.x, dy = b.centre.y - a.centre.y;
  if (a.circle && b.circle) {
    const float reach = a.half.x + b.half.x;
    // Strictly less, so circles that only touch do not overlap. Comparing squares spares the
    // square root.
    return dx * dx + dy * dy < reach * reach;
  }
  if (!a.circle && !b.circle)
    return std::abs(dx) < a.half.x + b.half.x && std::abs(dy) < a.half.y + b.half.y;
  // A circle and a rectangle: the rectangle's nearest point to the circle's centre.
  const Shape& circle = a.circle ? a : b;
  const Shape& box = a.circle ? b : a;
  const float nx =
      std::clamp(circle.centre.x, box.centre.x - box.half.x, box.centre.x + box.half.x);
  const float ny =
      std::clamp(circle.centre.y, box.centre.y - box.half.y, box.centre.y + box.half.y);
  // For a box at (0, 0) with half size (10, 5) and a circle of radius 6 at (13, 9), the nearest
  // point is (10, 5), and 3 * 3 + 4 * 4 = 25 is below 36, so they overlap.
  const float ex = circle.centre.x - nx, ey = circle.centre.y - ny;
  return ex * ex + ey * ey < circle.half.x * circle.half.x;
}

}  // namespace tarnel
