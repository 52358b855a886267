#pragma once

#include <tarnel/engine/core/Component.h>
#include <tarnel/engine/core/Math.h>
#include <tarnel/engine/core/Object.h>

namespace tarnel {

class RectTransform;

// A scroll view: drags and wheel steps move `content` inside `viewport` (by default this
// object's own rectangle) along the enabled axes; after a drag the content glides on with
// `velocity` (canvas units per second), which decays by `decelerationRate` per second when
// `inertia` is set. The content is kept inside the viewport: a content taller than the
// viewport cannot be pulled past its edges, a shorter one rests against the top (and left).
// The motion advances in the late phase of each frame on the real clock, so lists scroll while
// the game is paused. StopMovement ends the glide at once.
class ScrollRect : public Component {
 public:
  Ref<RectTransform> content;
  Ref<RectTransform> viewport;
  bool horizontal = false;
  bool vertical = true;
  bool inertia = true;
  float decelerationRate = 0.135f;
  float scrollSensitivity = 20;

  Vector2 velocity() const { return m_velocity; }
  void SetVelocity(Vector2 value) { m_velocity = value; }
  void StopMovement() { m_velocity = {}; }
  bool dragging() const { return m_dragging; }

  // Pointer input from the UI service, in canvas units.
  void OnBeginDrag();
  void OnDrag(Vector2 delta);
  void OnEndDrag();
  void OnScroll(float wheelSteps);

 protected:
  void OnLateFrame() override;
  void OnDeactivate() override;

 private:
  // Moves the content by `delta` (allowed axes only), then back inside the viewport; returns
  // the part of the move that was undone by the limits.
  Vector2 MoveContent(Vector2 delta);
  Vector2 m_velocity;
  Vector2 m_dragMoved;
  float m_dragSeconds = 0;
  bool m_dragging = false;
};

}  // namespace tarnel
