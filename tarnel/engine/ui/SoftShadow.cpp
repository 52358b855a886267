/*
 * Paints a shadow by handing the drawable's own PaintShadow a copy of the paint with a replaced
 * colour, and mixes the shadow's settings into the frame signature.
 */
#include <tarnel/engine/reflect/Reflect.h>
#include <tarnel/engine/ui/SoftShadow.h>

#include <tarnel/engine/render/FrameSignature.h>
#include <tarnel/engine/ui/Drawable.h>

namespace tarnel {

void SoftShadow::MixSignature(FrameSignature& signature) const {
  signature.Mix(color);
  signature.Mix(offset);
  signature.Mix(blur);
}

void SoftShadow::PaintBehind(const Drawable& drawable, const UiPaint& paint) const {
  Color shade = color;
  shade.a *= Clamp01(drawable.color.a);
  // Written as a negation so that a NaN alpha stops here too. Alpha 0.35 under a drawable at 0.5
  // gives 0.175.
  if (!(shade.a > 0)) return;
  const UiPaint shadowPaint{paint.target, paint.toPixels, paint.alpha, &shade, paint.ui};
  drawable.PaintShadow(shadowPaint, offset, blur > 0 ? blur : 0);
}

}  // namespace tarnel

namespace tarnel {
TARNEL_COMPONENT(SoftShadow, Component);
TARNEL_DESCRIBE(
    SoftShadow,
    "Draws a blurred, moved copy of its object's drawable's shape behind it: an image's "
    "rounded rectangle or a text's letters.");
TARNEL_FIELDS(SoftShadow, color, offset, blur);
}  // namespace tarnel
