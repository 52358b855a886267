#pragma once

#include <tarnel/engine/core/Component.h>
#include <tarnel/engine/core/Math.h>

namespace tarnel {

class Drawable;
class FrameSignature;
struct UiPaint;

// An effect on the drawable of its own object: while enabled, the drawable's shape is drawn
// four more times behind it in `effectColor`, shifted by ±`effectDistance` (local units) on
// both axes, which reads as an outline or, in a bright colour, a glow. With `useDrawableAlpha`
// the effect fades together with the drawable.
class Outline : public Component {
 public:
  Color effectColor{0, 0, 0, 0.5f};
  Vector2 effectDistance{1, -1};
  bool useDrawableAlpha = true;

  // Draws the effect for `drawable` (called by the UI service before the drawable itself).
  void PaintBehind(const Drawable& drawable, const UiPaint& paint) const;
  void MixSignature(FrameSignature& signature) const;
};

}  // namespace tarnel
