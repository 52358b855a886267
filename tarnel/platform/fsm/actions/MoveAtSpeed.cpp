/*
 * Moves an object by velocity times frame time. OnEnter keeps the object and the time to spend,
 * OnUpdate takes each frame's share from that time, and Move applies it. The velocity is read anew
 * in each step, so a change to it takes effect while the object moves.
 */
#include <tarnel/platform/fsm/actions/MoveAtSpeed.h>

#include <algorithm>

#include <tarnel/engine/core/Engine.h>
#include <tarnel/engine/core/SceneObject.h>
#include <tarnel/engine/core/Transform.h>
#include <tarnel/engine/reflect/Reflect.h>
#include <tarnel/engine/ui/RectTransform.h>
#include <tarnel/platform/fsm/Binder.h>

namespace tarnel::fsm {

TARNEL_CLASS(MoveAtSpeed, Action);
TARNEL_DESCRIBE(MoveAtSpeed,
                "Moves an object at a velocity (units per second of game time) while its state "
                "lasts, or for `seconds`, then sends `finishEvent`.");
TARNEL_FIELDS(MoveAtSpeed, target, velocity, seconds, finishEvent);

void MoveAtSpeed::Reset() {
  target = {};
  velocity = Vector3{};
  seconds = 0.0f;
  finishEvent = {};
}

void MoveAtSpeed::Bind(Binder& b) {
  b.Bind(target, "target");
  b.Bind(velocity, "velocity");
  b.Bind(seconds, "seconds");
  b.Bind(finishEvent);
}

void MoveAtSpeed::OnEnter() {
  m_moved = SceneObjectOf(target, owner());
  if (!m_moved) return Fail("the target object is missing");
  // Zero or negative seconds become -1, the mark for moving without end.
  m_left = seconds.Get() > 0 ? seconds.Get() : -1.0;
}

void MoveAtSpeed::OnUpdate() {
  if (!m_moved) return Fail("the target object is gone");
  const float dt = engine().time().deltaTime;
  if (m_left < 0) return Move(dt);
  // The last frame moves only for the time that was left, so the distance is exact.
  const double step = std::min<double>(dt, m_left);
  // With 0.1 seconds and frames of 0.04, the steps are 0.04, 0.04 and 0.02.
  Move(static_cast<float>(step));
  m_left -= step;
  // Rounding can leave a tiny rest, which would otherwise cost one more frame before the event.
  if (m_left > 1e-9) return;
  Finish();
  SendEvent(finishEvent);
}

void MoveAtSpeed::Move(float dt) {
  const Vector3 v = velocity.Get();
  Transform* transform = m_moved->transform();
  // A rectangle is placed in two dimensions, so the z velocity has no effect on it.
  if (auto* rect = dynamic_cast<RectTransform*>(transform)) {
    const Vector2 at = rect->anchoredPosition();
    rect->SetAnchoredPosition({at.x + v.x * dt, at.y + v.y * dt});
  } else {
    const Vector3 at = transform->localPosition;
    transform->localPosition = {at.x + v.x * dt, at.y + v.y * dt, at.z + v.z * dt};
  }
}

}  // namespace tarnel::fsm
