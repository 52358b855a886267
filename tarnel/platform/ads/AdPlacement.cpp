/*
 * Turns a placement in canvas units into a pixel rectangle: size and custom position are scaled by
 * screen width over the reference width, then the result is set against an edge, a corner or the
 * centre.
 */
#include <tarnel/platform/ads/AdPlacement.h>

namespace tarnel {

Rect PlacementRect(const AdPlacement& placement, Vector2 ownSize, int screenWidth,
                   int screenHeight) {
  // The same scale as a root canvas: screen width over the reference width.
  const float reference = screenHeight >= screenWidth ? 720.0f : 1280.0f;
  // A 1440 x 2560 screen gives scale 2, so a 320 x 50 banner becomes 640 x 100 pixels, centred at
  // x 400.
  const float scale = screenWidth > 0 ? static_cast<float>(screenWidth) / reference : 1.0f;
  // Both sides must be positive for the placement's size to win; 300 x 0 falls back to ownSize.
  const Vector2 units = placement.size.x > 0 && placement.size.y > 0 ? placement.size : ownSize;
  const float w = units.x * scale, h = units.y * scale;
  const float sw = static_cast<float>(screenWidth), sh = static_cast<float>(screenHeight);
  const float left = 0, centreX = (sw - w) / 2, right = sw - w;
  const float top = 0, centreY = (sh - h) / 2, bottom = sh - h;
  switch (placement.position) {
    case AdPosition::Top:
      return {centreX, top, w, h};
    case AdPosition::Bottom:
      return {centreX, bottom, w, h};
    case AdPosition::TopLeft:
      return {left, top, w, h};
    case AdPosition::TopRight:
      return {right, top, w, h};
    case AdPosition::BottomLeft:
      return {left, bottom, w, h};
    case AdPosition::BottomRight:
      return {right, bottom, w, h};
    case AdPosition::Center:
      return {centreX, centreY, w, h};
    case AdPosition::Custom:
      return {placement.customPosition.x * scale, placement.customPosition.y * scale, w, h};
  }
  // Reached only by a value outside the enumerators, which is placed like Bottom.
  return {centreX, bottom, w, h};
}

}  // namespace tarnel
