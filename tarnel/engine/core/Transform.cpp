/*
 * Maps points, rotations and scales between a transform and the world by recursing through the
 * parents of its scene object. Nothing is cached, so each call costs a walk to the root and sees
 * the current fields.
 */
#include <tarnel/engine/core/Transform.h>

#include <cmath>

#include <tarnel/engine/core/SceneObject.h>

namespace tarnel {

namespace {
constexpr float kDegToRad = 0.017453292519943295f;

Vector3 Rotate(Vector3 v, float degrees) {
  if (degrees == 0) return v;
  const float r = degrees * kDegToRad;
  const float c = std::cos(r), s = std::sin(r);
  return {v.x * c - v.y * s, v.x * s + v.y * c, v.z};
}
}  // namespace

Transform* Transform::parent() const {
  SceneObject* p = sceneObject()->parent();
  return p ? p->transform() : nullptr;
}

int Transform::childCount() const {
  return sceneObject()->childCount();
}

Transform* Transform::GetChild(int index) const {
  SceneObject* child = sceneObject()->GetChild(index);
  return child ? child->transform() : nullptr;
}

// Scale, then rotation, then position: with scale 2, rotation 90 and position (5, 0, 0), the point
// (1, 0, 0) becomes (2, 0, 0), (0, 2, 0) and finally (5, 2, 0) in the parent.
Vector3 Transform::TransformPoint(Vector3 local) const {
  Vector3 scaled{local.x * localScale.x, local.y * localScale.y, local.z * localScale.z};
  Vector3 inParent = Rotate(scaled, placedRotation()) + placedPosition();
  const Transform* p = parent();
  return p ? p->TransformPoint(inParent) : inParent;
}

// Undoes TransformPoint in reverse order, outermost parent first.
Vector3 Transform::InverseTransformPoint(Vector3 world) const {
  const Transform* p = parent();
  Vector3 inParent = p ? p->InverseTransformPoint(world) : world;
  Vector3 v = Rotate(inParent - placedPosition(), -placedRotation());
  // An axis scaled to 0 has no inverse and yields 0 instead of infinity or NaN.
  auto safe = [](float a, float b) { return b != 0 ? a / b : 0.0f; };
  return {safe(v.x, localScale.x), safe(v.y, localScale.y), safe(v.z, localScale.z)};
}

Vector3 Transform::position() const {
  const Transform* p = parent();
  return p ? p->TransformPoint(placedPosition()) : placedPosition();
}

void Transform::SetPosition(Vector3 world) {
  const Transform* p = parent();
  localPosition = LocalPositionFor(p ? p->InverseTransformPoint(world) : world);
}

// The sum is not wrapped: 270 below 180 gives 450.
float Transform::rotation() const {
  const Transform* p = parent();
  return (p ? p->rotation() : 0.0f) + placedRotation();
}

// Multiplies axis by axis and ignores rotations between the levels.
Vector3 Transform::lossyScale() const {
  const Transform* p = parent();
  Vector3 s = p ? p->lossyScale() : Vector3{1, 1, 1};
  return {s.x * localScale.x, s.y * localScale.y, s.z * localScale.z};
}

void Transform::CopyFrom(const Transform& other) {
  localPosition = other.localPosition;
  localScale = other.localScale;
  localRotation = other.localRotation;
}

}  // namespace tarnel
