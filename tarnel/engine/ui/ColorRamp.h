#pragma once

#include <vector>

#include <tarnel/engine/render/Shape.h>

namespace tarnel {

// A linear ramp of colours over a drawable's rectangle: `stops` in order of their `at`
// (0..1 along the ramp), running in the direction `angle` degrees counter-clockwise from
// left-to-right (0: left to right, 90: bottom to top, -90: top to bottom, the default).
// Between stops the colours mix premultiplied (a transparent stop fades its neighbour out);
// before the first stop and after the last their colours hold. No stops: no ramp.
struct ColorRamp {
  std::vector<ColorStop> stops;
  float angle = -90;

  bool empty() const { return stops.empty(); }
  bool opaque() const;
  // The ramp's direction in the drawable's own space (y up), exact along the axes.
  Vector2 Direction() const;
};

}  // namespace tarnel
