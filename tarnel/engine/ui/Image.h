#pragma once

#include <memory>

#include <tarnel/engine/ui/Drawable.h>
#include <tarnel/engine/ui/Sprite.h>

namespace tarnel {

// A sprite stretched over the rectangle and tinted by `color`, or, with no sprite, the
// rectangle filled with `color`. `preserveAspect` fits the sprite inside the rectangle keeping
// its proportions, centred. A sprite whose texture is missing or empty draws nothing.
// Its preferred size is the sprite's size in texels (0 without a sprite).
class Image : public Drawable {
 public:
  std::shared_ptr<Sprite> sprite;
  bool preserveAspect = false;

  void Paint(const UiPaint& paint) const override;
  void MixSignature(FrameSignature& signature) const override;
  bool PaintsOpaqueRect() const override;
  float preferredWidth() const override { return sprite ? sprite->width() : 0.0f; }
  float preferredHeight() const override { return sprite ? sprite->height() : 0.0f; }
};

}  // namespace tarnel
