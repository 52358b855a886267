#include <tarnel/engine/reflect/Reflect.h>
#include <tarnel/engine/ui/ScrollRect.h>

#include <algorithm>
#include <cmath>

#include <tarnel/engine/core/Engine.h>
#include <tarnel/engine/core/SceneObject.h>
#include <tarnel/engine/ui/RectTransform.h>

namespace tarnel {

namespace {
// The content's rectangle in the viewport's space (axis-aligned bounds).
Rect BoundsIn(const RectTransform& view, const RectTransform& content) {
  const auto corners = content.GetWorldCorners();
  float minX = 0, maxX = 0, minY = 0, maxY = 0;
  for (size_t i = 0; i < corners.size(); ++i) {
    const Vector3 p = view.InverseTransformPoint(corners[i]);
    if (i == 0 || p.x < minX) minX = p.x;
    if (i == 0 || p.x > maxX) maxX = p.x;
    if (i == 0 || p.y < minY) minY = p.y;
    if (i == 0 || p.y > maxY) maxY = p.y;
  }
  return {minX, minY, maxX - minX, maxY - minY};
}

// How far the content must move along one axis to lie inside [viewMin, viewMax]; a shorter
// content rests at `rest` (its min edge when restAtMax is false, its max edge otherwise).
float Correction(float min, float max, float viewMin, float viewMax, bool restAtMax) {
  if (max - min <= viewMax - viewMin) return restAtMax ? viewMax - max : viewMin - min;
  if (min > viewMin) return viewMin - min;
  if (max < viewMax) return viewMax - max;
  return 0;
}
}  // namespace

Vector2 ScrollRect::MoveContent(Vector2 delta) {
  RectTransform* c = content.get();
  if (!c) return {};
  const RectTransform* view =
      viewport ? viewport.get() : dynamic_cast<const RectTransform*>(transform());
  if (!horizontal) delta.x = 0;
  if (!vertical) delta.y = 0;
  Vector2 position = c->anchoredPosition() + delta;
  c->SetAnchoredPosition(position);
  if (!view) return {};
  // The correction is measured in the viewport's space; the content's parent is normally the
  // viewport itself, so the units agree.
  const Rect bounds = BoundsIn(*view, *c);
  const Rect area = view->rect();
  Vector2 fix;
  if (horizontal)
    fix.x = Correction(bounds.x, bounds.x + bounds.width, area.x, area.x + area.width, false);
  if (vertical)
    fix.y = Correction(bounds.y, bounds.y + bounds.height, area.y, area.y + area.height, true);
  if (fix.x != 0 || fix.y != 0) c->SetAnchoredPosition(position + fix);
  return fix;
}

void ScrollRect::OnBeginDrag() {
  m_dragging = true;
  m_velocity = {};
  m_dragMoved = {};
  m_dragSeconds = 0;
}

void ScrollRect::OnDrag(Vector2 delta) {
  if (!m_dragging) OnBeginDrag();
  const Vector2 undone = MoveContent(delta);
  m_dragMoved = m_dragMoved + delta - undone;
}

void ScrollRect::OnEndDrag() {
  if (!m_dragging) return;
  m_dragging = false;
  if (inertia && m_dragSeconds > 0) m_velocity = m_dragMoved / m_dragSeconds;
}

void ScrollRect::OnScroll(float wheelSteps) {
  StopMovement();
  MoveContent({0, -wheelSteps * scrollSensitivity});
}

void ScrollRect::OnLateFrame() {
  const float dt = sceneObject()->engine().time().realDeltaTime;
  if (m_dragging) {
    // The release velocity is the average over the drag's last quarter second or so.
    m_dragSeconds += dt;
    if (m_dragSeconds > 0.25f) {
      const float keep = 0.25f / m_dragSeconds;
      m_dragMoved = m_dragMoved * keep;
      m_dragSeconds = 0.25f;
    }
    return;
  }
  if (m_velocity == Vector2{} || dt <= 0) {
    MoveContent({});
    return;
  }
  if (!inertia) {
    m_velocity = {};
    return;
  }
  const Vector2 undone = MoveContent(m_velocity * dt);
  if (undone.x != 0) m_velocity.x = 0;
  if (undone.y != 0) m_velocity.y = 0;
  m_velocity = m_velocity * std::pow(decelerationRate, dt);
  if (std::fabs(m_velocity.x) < 1) m_velocity.x = 0;
  if (std::fabs(m_velocity.y) < 1) m_velocity.y = 0;
}

void ScrollRect::OnDeactivate() {
  m_dragging = false;
  m_velocity = {};
}

}  // namespace tarnel

namespace tarnel {
TARNEL_COMPONENT(ScrollRect, Component);
TARNEL_DESCRIBE(
    ScrollRect,
    "A scroll view: drags and wheel steps move `content` inside `viewport`, with inertia.");
TARNEL_FIELDS(ScrollRect, content, viewport, horizontal, vertical, inertia, decelerationRate,
              scrollSensitivity);
TARNEL_OPERATIONS(ScrollRect, SetVelocity, StopMovement);
}  // namespace tarnel
