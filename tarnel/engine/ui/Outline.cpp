/*
 * Paints copies of a drawable around its place to form an outline. PaintBehind settles one effect
 * colour and then runs the drawable's own Paint once for each diagonal shift, passing that colour
 * along in the UiPaint. MixSignature feeds the effect's settings into the frame signature.
 */
#include <tarnel/engine/reflect/Reflect.h>
#include <tarnel/engine/ui/Outline.h>

#include <tarnel/engine/render/FrameSignature.h>
#include <tarnel/engine/ui/Drawable.h>

namespace tarnel {

void Outline::MixSignature(FrameSignature& signature) const {
  signature.Mix(effectColor);
  signature.Mix(effectDistance);
  signature.Mix(useDrawableAlpha);
}

void Outline::PaintBehind(const Drawable& drawable, const UiPaint& paint) const {
  Color color = effectColor;
  if (useDrawableAlpha) color.a *= drawable.color.a;
  if (!(color.a > 0)) return;
  const Vector2 offsets[4] = {{effectDistance.x, effectDistance.y},
                              {effectDistance.x, -effectDistance.y},
                              {-effectDistance.x, effectDistance.y},
                              {-effectDistance.x, -effectDistance.y}};
  for (const Vector2& offset : offsets) {
    // The shift applies before toPixels and so scales with it: 1 unit at 2 pixels per unit moves
    // the copy 2 pixels. The colour is passed by address and lives only for this call.
    UiPaint shifted{paint.target, paint.toPixels * Affine2D::Translation(offset), paint.alpha,
                    &color, paint.ui};
    drawable.Paint(shifted);
  }
}

}  // namespace tarnel

namespace tarnel {
TARNEL_COMPONENT(Outline, Component);
TARNEL_DESCRIBE(
    Outline,
    "Draws its object's drawable again behind it, shifted four ways, as an outline or glow.");
TARNEL_FIELDS(Outline, effectColor, effectDistance, useDrawableAlpha);
}  // namespace tarnel
