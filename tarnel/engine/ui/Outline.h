#pragma once

#include <tarnel/engine/core/Component.h>
#include <tarnel/engine/core/Math.h>

namespace tarnel {

class Graphic;
struct UiPaint;

// An effect on the graphic of its own object: while enabled, the graphic's shape is drawn
// four more times behind it in `effectColor`, shifted by ±`effectDistance` (local units) on
// both axes, which reads as an outline or, in a bright colour, a glow. With `useGraphicAlpha`
// the effect fades together with the graphic.
class Outline : public Component {
 public:
  Color effectColor{0, 0, 0, 0.5f};
  Vector2 effectDistance{1, -1};
  bool useGraphicAlpha = true;

  // Draws the effect for `graphic` (called by the UI service before the graphic itself).
  void PaintBehind(const Graphic& graphic, const UiPaint& paint) const;
};

}  // namespace tarnel
