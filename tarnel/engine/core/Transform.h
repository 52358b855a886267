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

 protected:
  // Called when a derived transform replaces this one: copy what both kinds share.
  virtual void CopyFrom(const Transform& other);
  friend class SceneObject;
};

}  // namespace tarnel
