#pragma once

#include <span>

#include <tarnel/engine/core/Math.h>

namespace tarnel {

// One colour of a ramp, `at` a fraction (0..1) of the way along it.
struct ColorStop {
  Color color{1, 1, 1, 1};
  float at = 0;
};

// How a shape is filled: `color` alone, or a linear ramp through `stops` (in order of `at`)
// whose colours `color` multiplies (its alpha fades the whole ramp). The ramp runs along
// `direction` (pixels, y down): 0 at the shape's corner furthest back along it, 1 at the one
// furthest forward. Colours between stops are mixed premultiplied, so a fully transparent stop
// fades its neighbour out instead of darkening it; before the first stop and after the last
// their colours hold.
struct ShapeFill {
  Color color{1, 1, 1, 1};
  std::span<const ColorStop> stops;
  Vector2 direction{0, 1};
};

// A band `width` pixels wide just inside the shape's edge, drawn over the fill.
struct ShapeBorder {
  float width = 0;
  Color color{0, 0, 0, 0};
};

}  // namespace tarnel
