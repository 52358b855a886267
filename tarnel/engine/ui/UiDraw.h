#pragma once

#include <tarnel/engine/core/Math.h>
#include <tarnel/engine/render/Texture2D.h>
#include <tarnel/engine/ui/Drawable.h>

namespace tarnel {

// Shapes in a drawable's local space (y up), drawn through the paint's map to pixels: an
// unrotated map takes the framebuffer's rectangle paths, a rotated one its parallelogram paths.
// Nothing is drawn for a colour of zero alpha.
void DrawUiRect(const UiPaint& paint, Rect local, Color color);
// `source` in texels (y down from the top-left); empty: the whole texture.
void DrawUiTexture(const UiPaint& paint, Rect local, const Texture2D& texture, Rect source,
                   Color tint);

}  // namespace tarnel
