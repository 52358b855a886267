#pragma once

#include <memory>

#include <tarnel/engine/render/Texture2D.h>
#include <tarnel/engine/ui/Drawable.h>

namespace tarnel {

// A whole texture (or the part of it in `uvRect`, fractions of its size with y up from the
// bottom, as texture coordinates go) stretched over the rectangle and tinted by `color`.
// Used for pictures that arrive at run time, such as downloaded icons. No texture: nothing is
// drawn (the rectangle still catches pointers).
class RawImage : public Drawable {
 public:
  std::shared_ptr<const Texture2D> texture;
  Rect uvRect{0, 0, 1, 1};

  void Paint(const UiPaint& paint) const override;
  bool PaintsOpaqueRect() const override {
    return color.a >= 1 && texture && !texture->empty() &&
           texture->format() == TextureFormat::RGB24;
  }
  float preferredWidth() const override;
  float preferredHeight() const override;
};

}  // namespace tarnel
