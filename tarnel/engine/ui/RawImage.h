#pragma once

#include <memory>

#include <tarnel/engine/render/Texture2D.h>
#include <tarnel/engine/ui/Drawable.h>

namespace tarnel {

// A whole texture (or the part of it in `uvRect`, fractions of its size with y up from the
// bottom, as texture coordinates go) stretched over the rectangle and tinted by `color`.
// Used for pictures that arrive at run time, such as downloaded icons. No texture: nothing is
// drawn (the rectangle still catches pointers).
//
// `neverEnlarge` keeps a picture from being drawn larger than its texels: when the rectangle
// is bigger on screen than the (uvRect part of the) texture, the texture is drawn at its own
// size in pixels, centred in the rectangle on whole pixels, so a small icon stays sharp
// instead of blurring; a larger texture is filtered down to fill the rectangle as usual.
class RawImage : public Drawable {
 public:
  std::shared_ptr<const Texture2D> texture;
  Rect uvRect{0, 0, 1, 1};
  bool neverEnlarge = false;

  void Paint(const UiPaint& paint) const override;
  void MixSignature(FrameSignature& signature) const override;
  bool PaintsOpaqueRect() const override {
    return color.a >= 1 && texture && !texture->empty() &&
           texture->format() == TextureFormat::RGB24;
  }
  float preferredWidth() const override;
  float preferredHeight() const override;

 private:
  // The part of `local` the texture is drawn over when it may not be enlarged; `source` is
  // the texel rectangle (empty: the whole texture).
  Rect NotEnlarged(const Affine2D& toPixels, Rect local, Rect source) const;
};

}  // namespace tarnel
