#pragma once

#include <memory>

#include <tarnel/engine/ui/ColorRamp.h>
#include <tarnel/engine/ui/Drawable.h>
#include <tarnel/engine/ui/Sprite.h>

namespace tarnel {

// A sprite stretched over the rectangle and tinted by `color`, or, with no sprite, the
// rectangle filled with `color`. `preserveAspect` fits the sprite inside the rectangle keeping
// its proportions, centred. A sprite whose texture is missing or empty draws nothing.
// Its preferred size is the sprite's size in texels (0 without a sprite).
// Without a sprite the rectangle may be shaped: `cornerRadius` rounds its corners (local
// units; more than half the shorter side makes a pill or a circle), `ramp` fills it with a
// colour ramp that `color` tints, and `borderWidth` draws a border of `borderColor` inside its
// edge. A sprite is drawn as it is; its shadow (SoftShadow) still has the rounded corners.
// Presses hit the whole rectangle either way.
class Image : public Drawable {
 public:
  std::shared_ptr<Sprite> sprite;
  bool preserveAspect = false;
  float cornerRadius = 0;
  ColorRamp ramp;
  float borderWidth = 0;
  Color borderColor{0, 0, 0, 1};

  void Paint(const UiPaint& paint) const override;
  void PaintShadow(const UiPaint& paint, Vector2 offset, float blur) const override;
  void MixSignature(FrameSignature& signature) const override;
  bool PaintsOpaqueRect() const override;
  float preferredWidth() const override { return sprite ? sprite->width() : 0.0f; }
  float preferredHeight() const override { return sprite ? sprite->height() : 0.0f; }

 private:
  bool Shaped() const { return cornerRadius > 0 || !ramp.empty() || borderWidth > 0; }
  // The part of the rectangle the sprite covers (all of it unless its aspect is kept).
  Rect DrawnArea(Rect area) const;
};

}  // namespace tarnel
