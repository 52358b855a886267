/*
 * Draws a sprite or a plain or shaped rectangle, along with its shadow, and reports what those
 * drawings depend on. Paint picks one of three routes: plain rectangle, shape or texture. Painting
 * and shadow share DrawnArea, so the shadow follows a sprite fitted inside its rectangle. The
 * opacity tests let the shadow pass on an area that the image will hide.
 */
#include <tarnel/engine/reflect/Reflect.h>
#include <tarnel/engine/ui/Image.h>

#include <algorithm>
#include <optional>

#include <tarnel/engine/render/FrameSignature.h>
#include <tarnel/engine/ui/RectTransform.h>
#include <tarnel/engine/ui/UiDraw.h>

namespace tarnel {

void Image::MixSignature(FrameSignature& signature) const {
  // The base adds the colour and state tint, which Paint also uses. A field newly read by Paint
  // must be mixed in here too, or a change to it would leave the signature as it was.
  Drawable::MixSignature(signature);
  signature.Mix(preserveAspect);
  signature.Mix(cornerRadius);
  signature.Mix(ramp.angle);
  // The count keeps ramps of different lengths apart before their stops are mixed in.
  signature.Mix(ramp.stops.size());
  for (const ColorStop& stop : ramp.stops) {
    signature.Mix(stop.color);
    signature.Mix(stop.at);
  }
  signature.Mix(borderWidth);
  signature.Mix(borderColor);
  signature.Mix(sprite.get());
  if (!sprite) return;
  signature.Mix(sprite->rect);
  signature.Mix(sprite->texture.get());
  if (sprite->texture) {
    // The pointer alone would miss a change within the same texture, so its revision and filter
    // mode go in as well.
    signature.Mix(sprite->texture->revision());
    signature.Mix(sprite->texture->filterMode());
  }
}

void Image::Paint(const UiPaint& paint) const {
  const RectTransform* rt = rectTransform();
  if (!rt) return;
  Rect area = rt->rect();
  const Color tint = DrawColor(paint);
  if (!sprite) {
    if (!Shaped()) {
      DrawUiRect(paint, area, tint);
      return;
    }
    // An effect drawing the shape again (an outline) takes the outline of it alone.
    const bool effect = paint.colorOverride != nullptr;
    // The border colour is tinted and faded separately, as it does not pass through DrawColor.
    DrawUiShape(paint, area, tint,
                {cornerRadius, effect ? nullptr : &ramp, effect ? 0.0f : borderWidth,
                 TintedColor(paint, borderColor)});
    return;
  }
  if (!sprite->texture || sprite->texture->empty()) return;
  DrawUiTexture(paint, DrawnArea(area), *sprite->texture, sprite->rect, tint);
}

Rect Image::DrawnArea(Rect area) const {
  if (!sprite || !preserveAspect) return area;
  const float w = sprite->width(), h = sprite->height();
  // Written as a negated test so that NaN sizes also fall back to the full area, and no division
  // by zero follows.
  if (!(w > 0 && h > 0 && area.width > 0 && area.height > 0)) return area;
  // The smaller ratio makes both sides fit: a 200 x 100 sprite in a 100 x 100 area gets scale 0.5
  // and becomes 100 x 50, with 25 units free above and below.
  const float scale = std::min(area.width / w, area.height / h);
  const float fitW = w * scale, fitH = h * scale;
  return {area.x + (area.width - fitW) / 2, area.y + (area.height - fitH) / 2, fitW, fitH};
}

void Image::PaintShadow(const UiPaint& paint, Vector2 offset, float blur) const {
  const RectTransform* rt = rectTransform();
  if (!rt) return;
  // A sprite that Paint would skip casts no shadow either.
  if (sprite && (!sprite->texture || sprite->texture->empty())) return;
  const Rect drawn = DrawnArea(rt->rect());
  // Only this copy moves with the offset; the covered area stays where the image itself is drawn.
  Rect area = drawn;
  area.x += offset.x;
  area.y += offset.y;
  // An opaque shape hides the shadow under it; an opaque sprite is a rectangle.
  std::optional<Rect> covered;
  // Unlike PaintsOpaqueRect, this accepts rounded corners.
  const bool opaqueShape =
      !sprite && color.a >= 1 && ramp.opaque() && (borderWidth <= 0 || borderColor.a >= 1);
  // Any fade from the groups or the state tint would let the shadow show through, so the covered
  // area is then left unset.
  if (paint.alpha >= 1 && (DrawsOpaqueRect() || (opaqueShape && stateAlpha() >= 1)))
    covered = drawn;
  DrawUiShadow(paint, area, cornerRadius, blur, DrawColor(paint), covered);
}

bool Image::PaintsOpaqueRect() const {
  if (color.a < 1) return false;
  // Rounded corners leave parts of the rectangle unpainted, so they rule out a full cover.
  if (!sprite)
    return cornerRadius <= 0 && ramp.opaque() && (borderWidth <= 0 || borderColor.a >= 1);
  // RGB24 has no alpha channel, so its texels are opaque. A kept aspect may leave margins, so it
  // is refused without comparing proportions.
  return !preserveAspect && sprite->texture && !sprite->texture->empty() &&
         sprite->texture->format() == TextureFormat::RGB24;
}

}  // namespace tarnel

namespace tarnel {
TARNEL_COMPONENT(Image, Drawable);
TARNEL_DESCRIBE(Image,
                "A sprite, or a plain colour, stretched over the rectangle and tinted by `color`; "
                "without a sprite, optionally with rounded corners, a colour ramp and a border.");
TARNEL_FIELDS(Image, sprite, preserveAspect, cornerRadius, ramp, borderWidth, borderColor);
}  // namespace tarnel
