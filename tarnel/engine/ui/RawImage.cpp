/*
 * Draws a texture, or a part of it, into the object's rectangle. Paint turns uvRect into a texel
 * rectangle, lets NotEnlarged reduce the target when neverEnlarge is set, and hands both to
 * DrawUiTexture. An empty texel rectangle stands for the whole texture.
 */
#include <tarnel/engine/reflect/Reflect.h>
#include <tarnel/engine/ui/RawImage.h>

#include <algorithm>
#include <cmath>

#include <tarnel/engine/render/FrameSignature.h>
#include <tarnel/engine/ui/RectTransform.h>
#include <tarnel/engine/ui/UiDraw.h>

namespace tarnel {

void RawImage::MixSignature(FrameSignature& signature) const {
  Drawable::MixSignature(signature);
  signature.Mix(uvRect);
  signature.Mix(neverEnlarge);
  signature.Mix(texture.get());
  if (!texture) return;
  // The pointer alone cannot tell of new content in the same texture, so the revision is mixed in
  // as well.
  signature.Mix(texture->revision());
  signature.Mix(texture->filterMode());
}

void RawImage::Paint(const UiPaint& paint) const {
  const RectTransform* rt = rectTransform();
  if (!rt || !texture || texture->empty()) return;
  Rect source;  // the whole texture
  if (uvRect != Rect{0, 0, 1, 1}) {
    const float w = static_cast<float>(texture->width());
    const float h = static_cast<float>(texture->height());
    // uvRect counts y from the bottom and texel rows count from the top, hence the flip: y 0 and
    // height 0.25 of a texture 64 texels high give rows 48 to 64.
    source = {uvRect.x * w, (1 - uvRect.y - uvRect.height) * h, uvRect.width * w,
              uvRect.height * h};
  }
  const Rect local = neverEnlarge ? NotEnlarged(paint.toPixels, rt->rect(), source) : rt->rect();
  DrawUiTexture(paint, local, *texture, source, DrawColor(paint));
}

Rect RawImage::NotEnlarged(const Affine2D& toPixels, Rect local, Rect source) const {
  const float texelsWide = source.width > 0 ? source.width : static_cast<float>(texture->width());
  const float texelsHigh =
      source.height > 0 ? source.height : static_cast<float>(texture->height());
  const float pixelsPerUnitX = toPixels.scaleX(), pixelsPerUnitY = toPixels.scaleY();
  const float pixelsWide = local.width * pixelsPerUnitX, pixelsHigh = local.height * pixelsPerUnitY;
  // One enlarged side is enough to shrink both: a rectangle of 200 x 100 pixels with a 64 x 64
  // texture gets the factor min(0.32, 0.64) and ends up 64 x 32 pixels.
  if (!(pixelsWide > texelsWide || pixelsHigh > texelsHigh)) return local;
  // One factor for both sides keeps the proportions the rectangle gives the picture.
  const float shrink = std::min(texelsWide / pixelsWide, texelsHigh / pixelsHigh);
  Rect fitted{0, 0, local.width * shrink, local.height * shrink};
  fitted.x = local.x + (local.width - fitted.width) / 2;
  fitted.y = local.y + (local.height - fitted.height) / 2;
  // Snapping needs sides parallel to the screen's and positive scales to divide by.
  if (!toPixels.axisAligned() || !(pixelsPerUnitX > 0) || !(pixelsPerUnitY > 0)) return fitted;
  // Whole pixels on screen: texel i lands on one pixel, with nothing to filter.
  const Vector2 corner = toPixels.Map({fitted.x, fitted.y});
  const Vector2 snapped{std::round(corner.x), std::round(corner.y)};
  // The snap is measured in pixels, and dividing by the scale turns it into local units: at scale
  // 2, a corner at 10.3 moves to 10, a shift of -0.15 units.
  fitted.x += (snapped.x - corner.x) / toPixels.a;
  fitted.y += (snapped.y - corner.y) / toPixels.d;
  fitted.width = std::round(fitted.width * pixelsPerUnitX) / pixelsPerUnitX;
  fitted.height = std::round(fitted.height * pixelsPerUnitY) / pixelsPerUnitY;
  return fitted;
}

float RawImage::preferredWidth() const {
  return texture ? static_cast<float>(texture->width()) * uvRect.width : 0.0f;
}

float RawImage::preferredHeight() const {
  return texture ? static_cast<float>(texture->height()) * uvRect.height : 0.0f;
}

}  // namespace tarnel

namespace tarnel {
TARNEL_COMPONENT(RawImage, Drawable);
TARNEL_DESCRIBE(
    RawImage,
    "A whole texture (or a part of it) stretched over the rectangle, such as a downloaded icon.");
TARNEL_FIELDS(RawImage, neverEnlarge);
}  // namespace tarnel
