#pragma once

#include <optional>

#include <tarnel/engine/core/Math.h>
#include <tarnel/engine/render/Texture2D.h>
#include <tarnel/engine/ui/ColorRamp.h>
#include <tarnel/engine/ui/Drawable.h>

namespace tarnel {

// Shapes in a drawable's local space (y up), drawn through the paint's map to pixels: an
// unrotated map takes the framebuffer's rectangle paths, a rotated one its parallelogram paths.
// Nothing is drawn for a colour of zero alpha.
void DrawUiRect(const UiPaint& paint, Rect local, Color color);
// `source` in texels (y down from the top-left); empty: the whole texture.
// A rounded rectangle (radius and border width in local units) filled with `tint`, or with the
// ramp (when it has stops) tinted by it, and its border in `borderColor`. Under rotation or
// shear the corners stay square and the fill is `tint` alone.
struct UiShape {
  float radius = 0;
  const ColorRamp* ramp = nullptr;
  float borderWidth = 0;
  Color borderColor{0, 0, 0, 0};
};
void DrawUiShape(const UiPaint& paint, Rect local, Color tint, const UiShape& shape);
// The soft shadow of a rounded rectangle (local units), blurred by `blur` local units. Under
// rotation or shear a hard rectangle. `coveredBy`: the opaque shape of that radius that will
// be drawn over it (local units), whose inside need not be shaded.
void DrawUiShadow(const UiPaint& paint, Rect local, float radius, float blur, Color color,
                  std::optional<Rect> coveredBy = {});
void DrawUiTexture(const UiPaint& paint, Rect local, const Texture2D& texture, Rect source,
                   Color tint);

}  // namespace tarnel
