#include <tarnel/engine/reflect/Reflect.h>
#include <tarnel/engine/ui/Image.h>

#include <algorithm>

#include <tarnel/engine/render/FrameSignature.h>
#include <tarnel/engine/ui/RectTransform.h>
#include <tarnel/engine/ui/UiDraw.h>

namespace tarnel {

void Image::MixSignature(FrameSignature& signature) const {
  Drawable::MixSignature(signature);
  signature.Mix(preserveAspect);
  signature.Mix(sprite.get());
  if (!sprite) return;
  signature.Mix(sprite->rect);
  signature.Mix(sprite->texture.get());
  if (sprite->texture) {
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
    DrawUiRect(paint, area, tint);
    return;
  }
  if (!sprite->texture || sprite->texture->empty()) return;
  if (preserveAspect) {
    const float w = sprite->width(), h = sprite->height();
    if (w > 0 && h > 0 && area.width > 0 && area.height > 0) {
      const float scale = std::min(area.width / w, area.height / h);
      const float fitW = w * scale, fitH = h * scale;
      area = {area.x + (area.width - fitW) / 2, area.y + (area.height - fitH) / 2, fitW, fitH};
    }
  }
  DrawUiTexture(paint, area, *sprite->texture, sprite->rect, tint);
}

bool Image::PaintsOpaqueRect() const {
  if (color.a < 1) return false;
  if (!sprite) return true;
  return !preserveAspect && sprite->texture && !sprite->texture->empty() &&
         sprite->texture->format() == TextureFormat::RGB24;
}

}  // namespace tarnel

namespace tarnel {
TARNEL_COMPONENT(Image, Drawable);
TARNEL_DESCRIBE(Image,
                "A sprite, or a plain colour, stretched over the rectangle and tinted by `color`.");
TARNEL_FIELDS(Image, sprite, preserveAspect);
}  // namespace tarnel
