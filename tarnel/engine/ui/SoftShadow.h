#pragma once

#include <tarnel/engine/core/Component.h>
#include <tarnel/engine/core/Math.h>

namespace tarnel {

class Drawable;
class FrameSignature;
struct UiPaint;

// A soft shadow under the drawable of its own object: its shape (an image's rounded
// rectangle, a text's letters) in `color`, moved by `offset` (local units, y up: [0, -6] falls
// below) and blurred by `blur` local units (the edge fades over about twice that; 0 is a hard
// edge). It fades with the drawable's own alpha and the groups above it. Other drawables cast
// a hard shadow of their shape.
class SoftShadow : public Component {
 public:
  Color color{0, 0, 0, 0.35f};
  Vector2 offset{0, -6};
  float blur = 8;

  // Draws the shadow of `drawable` (called by the UI service before the drawable itself).
  void PaintBehind(const Drawable& drawable, const UiPaint& paint) const;
  void MixSignature(FrameSignature& signature) const;
};

}  // namespace tarnel
