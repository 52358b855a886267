#include <tarnel/engine/reflect/Reflect.h>
#include <tarnel/engine/ui/RawImage.h>

#include <tarnel/engine/ui/RectTransform.h>
#include <tarnel/engine/ui/UiDraw.h>

namespace tarnel {

void RawImage::Paint(const UiPaint& paint) const {
  const RectTransform* rt = rectTransform();
  if (!rt || !texture || texture->empty()) return;
  Rect source;  // the whole texture
  if (uvRect != Rect{0, 0, 1, 1}) {
    const float w = static_cast<float>(texture->width());
    const float h = static_cast<float>(texture->height());
    source = {uvRect.x * w, (1 - uvRect.y - uvRect.height) * h, uvRect.width * w,
              uvRect.height * h};
  }
  DrawUiTexture(paint, rt->rect(), *texture, source, DrawColor(paint));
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
}  // namespace tarnel
