/*
 * Tells drawing code whether a ramp is opaque throughout and which way it runs, as a unit vector.
 */
#include <tarnel/engine/reflect/Reflect.h>
#include <tarnel/engine/ui/ColorRamp.h>

#include <cmath>

namespace tarnel {

bool ColorRamp::opaque() const {
  // A ramp without stops counts as opaque; Image relies on this for rectangles filled with a plain
  // colour.
  for (const ColorStop& stop : stops)
    if (stop.color.a < 1) return false;
  return true;
}

Vector2 ColorRamp::Direction() const {
  // An infinite or NaN angle falls back to top to bottom, the direction of the default angle.
  if (!std::isfinite(angle)) return {0, -1};
  // fmod keeps the sign, so negative angles are shifted up by a full turn: -90 becomes 270 and
  // matches the exact case below.
  const double turns = std::fmod(static_cast<double>(angle), 360.0);
  const double degrees = turns < 0 ? turns + 360 : turns;
  // Quarter turns are common and must come out exactly on an axis.
  if (degrees == 0) return {1, 0};
  if (degrees == 90) return {0, 1};
  if (degrees == 180) return {-1, 0};
  if (degrees == 270) return {0, -1};
  const double radians = degrees * 3.14159265358979323846 / 180.0;
  return {static_cast<float>(std::cos(radians)), static_cast<float>(std::sin(radians))};
}

}  // namespace tarnel

namespace tarnel {
TARNEL_CLASS(ColorStop);
TARNEL_DESCRIBE(ColorStop, "One colour of a ramp, `at` a fraction (0..1) of the way along it.");
TARNEL_FIELDS(ColorStop, color, at);
TARNEL_CLASS(ColorRamp);
TARNEL_DESCRIBE(ColorRamp,
                "Colours along a direction: `stops` by `at`, `angle` degrees counter-clockwise "
                "from left-to-right (-90: top to bottom).");
TARNEL_FIELDS(ColorRamp, stops, angle);
}  // namespace tarnel
