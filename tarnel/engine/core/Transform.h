#pragma once

#include <tarnel/engine/core/Component.h>
#include <tarnel/engine/core/Math.h>

namespace tarnel {

// Position, rotation about z (degrees) and scale of a scene object relative to its parent.
// Every object has exactly one; a UI object's is a RectTransform (engine/ui), which replaces
// the plain one when it is added.
class Transform : public Component {
 public:
  Vector3 localPosition;
  Vector3 localScale{1, 1, 1};
  float localRotation = 0;  // degrees about z

  // World space: the parent chain's scale, rotation and position applied in turn.
  Vector3 position() const;
  void SetPosition(Vector3 world);
  float rotation() const;
  Vector3 lossyScale() const;

  Transform* parent() const;
  int childCount() const;
  Transform* GetChild(int index) const;

  Vector3 TransformPoint(Vector3 local) const;
  Vector3 InverseTransformPoint(Vector3 world) const;

  // Where the local origin sits in the parent's space and the rotation it has there: the local
  // position and rotation, unless a derived transform is laid out otherwise (a rectangle in a
  // right-to-left layout sits mirrored in its parent). Every map to the parent uses these.
  virtual Vector3 placedPosition() const { return localPosition; }
  virtual float placedRotation() const { return localRotation; }
  // The local position that puts the origin at `placed` in the parent's space.
  virtual Vector3 LocalPositionFor(Vector3 placed) const { return placed; }

 protected:
  // Called when a derived transform replaces this one: copy what both kinds share.
  virtual void CopyFrom(const Transform& other);
  friend class SceneObject;
};

}  // namespace tarnel
