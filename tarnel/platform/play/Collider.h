#pragma once

#include <string>
#include <vector>

#include <tarnel/engine/core/Component.h>
#include <tarnel/engine/core/Math.h>

namespace tarnel {

class Engine;

enum class ColliderShape {
  Rect,    // the object's rectangle
  Circle,  // the circle inside it (the shorter side's diameter)
};

// A shape for overlap tests, taken from the object's rectangle on its canvas and shrunk or
// grown by `scale` (a forgiving hit box is smaller than the picture). `group` is what an
// overlap test looks for ("rock", "coin"). Only live colliders take part.
class Collider : public Component {
 public:
  ColliderShape shape = ColliderShape::Rect;
  float scale = 1;
  std::string group;

  // Whether the two shapes overlap, in the canvas's world space.
  bool Overlaps(const Collider& other) const;

 protected:
  void OnActivate() override;
  void OnDeactivate() override;

 private:
  struct Shape {
    Vector2 centre;
    Vector2 half;  // half width and height; a circle's radius is half.x
    bool circle;
  };
  Shape WorldShape() const;
};

// The live colliders of an engine, for overlap tests. Colliders join when they become live and
// leave when they stop; the list keeps its room, so steady play allocates nothing.
class ColliderSet {
 public:
  explicit ColliderSet(Engine&) { m_live.reserve(256); }
  void Add(Collider* collider) { m_live.push_back(collider); }
  void Remove(Collider* collider);
  const std::vector<Collider*>& live() const { return m_live; }

 private:
  std::vector<Collider*> m_live;
};

}  // namespace tarnel
