#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include <tarnel/engine/core/Math.h>
#include <tarnel/engine/render/Shape.h>
#include <tarnel/engine/render/ShapeCache.h>
#include <tarnel/engine/render/Texture2D.h>

namespace tarnel {

// Pixels [x0, x1) x [y0, y1).
struct PixelRect {
  int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  bool empty() const { return x1 <= x0 || y1 <= y0; }
  int width() const { return x1 - x0; }
  int height() const { return y1 - y0; }
  friend constexpr bool operator==(PixelRect, PixelRect) = default;
};

// How a texture is drawn: `source` in texels (x right, y down from the texture's top-left;
// an empty rectangle means the whole texture) and a tint that multiplies every texel, its
// alpha scaling the texture's own.
struct TextureDrawOptions {
  Rect source;
  Color tint{1, 1, 1, 1};
};

// How a coverage mask stores its pixels: one byte each, or one byte for each of the three
// channels (a mask laid out like the framebuffer's rows, as text lines are assembled).
enum class MaskLayout { PerPixel, PerChannel };

// The screen's pixels: RGB, 8 bits per channel, rows tightly packed, row 0 at the top.
// Coordinates are float pixels with x to the right and y DOWN from the top-left corner; a pixel
// is drawn when its centre is covered (no anti-aliasing), so shapes that share an edge tile
// exactly. Every primitive blends src-over with alpha in [0, 1] (values outside are clamped)
// and is clipped to the clip rectangle, which is the whole framebuffer unless set.
// Bad geometry (NaN, huge values, empty textures) draws nothing. Main thread only.
class Framebuffer {
 public:
  Framebuffer() = default;
  Framebuffer(int width, int height);

  // New size; the pixels become black and the clip is reset. Sizes are clamped to
  // [0, kMaxImageSide] (logged when too large).
  void Resize(int width, int height);

  int width() const { return m_width; }
  int height() const { return m_height; }
  size_t stride() const { return static_cast<size_t>(m_width) * 3; }
  const uint8_t* data() const { return m_pixels.data(); }
  uint8_t* data() { return m_pixels.data(); }
  const uint8_t* Row(int y) const { return m_pixels.data() + static_cast<size_t>(y) * stride(); }
  uint8_t* Row(int y) { return m_pixels.data() + static_cast<size_t>(y) * stride(); }
  // Black outside the framebuffer.
  Color32 GetPixel(int x, int y) const;

  // Limits all drawing (but Clear) to `rect` within the framebuffer.
  void SetClip(Rect rect);
  void ResetClip();
  PixelRect clip() const { return m_clip; }

  // Sets every pixel to `color` (its alpha is ignored), whatever the clip.
  void Clear(Color color);

  void FillRect(Rect rect, Color color);
  // A filled parallelogram with corners topLeft, topRight, bottomLeft and
  // topRight + bottomLeft - topLeft (a rotated, scaled or sheared rectangle).
  void FillQuad(Vector2 topLeft, Vector2 topRight, Vector2 bottomLeft, Color color);
  // A line `thickness` pixels wide (a thin rectangle along it); for debug drawing.
  void DrawLine(Vector2 from, Vector2 to, Color color, float thickness = 1.0f);

  // The texture (or its source part) stretched over `rect`, filtered by its filterMode.
  // A rectangle with a negative width or height mirrors the picture.
  void DrawTexture(const Texture2D& texture, Rect rect, const TextureDrawOptions& options = {});
  // The texture mapped onto a parallelogram: its top-left texel at topLeft, its top edge
  // along topRight, its left edge along bottomLeft.
  void DrawTextureQuad(const Texture2D& texture, Vector2 topLeft, Vector2 topRight,
                       Vector2 bottomLeft, const TextureDrawOptions& options = {});
  // The texture over `rect` turned by `degrees` counter-clockwise as seen on screen, about the
  // point of the rectangle at `pivot` (fractions of its size from its top-left; 0.5, 0.5 is the
  // centre).
  void DrawTextureRotated(const Texture2D& texture, Rect rect, float degrees,
                          Vector2 pivot = {0.5f, 0.5f}, const TextureDrawOptions& options = {});

  // Blends `color` through an 8-bit coverage mask (text): mask pixel (i, j) lands on
  // framebuffer pixel (x + i, y + j); its coverage is coverage[j * pitch + i] (PerPixel) or
  // coverage[j * pitch + 3 * i + channel] (PerChannel). `pitch` is in bytes.
  void BlendMask(int x, int y, const uint8_t* coverage, int width, int height, int pitch,
                 Color color, MaskLayout layout = MaskLayout::PerPixel);
  // A PerPixel mask blurred by three boxes of `blurRadius` pixels (BlurBoxRadius), so it spreads
  // 3 * blurRadius pixels further on every side: the soft shadow of a text.
  void BlendBlurredMask(int x, int y, const uint8_t* coverage, int width, int height, int pitch,
                        int blurRadius, Color color);

  // A rectangle with rounded corners of `radius` pixels (at most half its shorter side: larger
  // radii make a pill or a circle), filled as `fill` says, with an optional border inside its
  // edge. The rectangle snaps to pixel edges as FillRect does; the arcs are anti-aliased over
  // a pixel, in integer arithmetic, so the picture is the same on every machine. A radius
  // rounds to half pixels. The corner coverage is made once per radius and kept.
  void FillRoundedRect(Rect rect, float radius, const ShapeFill& fill,
                       const ShapeBorder& border = {});
  // The soft shadow of that rounded rectangle: its coverage blurred by `blur` pixels (its edge
  // fades over about 2 x blur around the shape's edge; 0 is a hard edge), in `color`. The
  // blurred mask is made once per size, radius and blur and kept. `coveredBy`: an opaque
  // rounded rectangle of the same radius that will be drawn over the shadow; the shadow under
  // it is not drawn (the picture comes out the same, faster).
  void DrawShadow(Rect rect, float radius, float blur, Color color,
                  std::optional<Rect> coveredBy = {});

 private:
  PixelRect Clipped(int x0, int y0, int x1, int y1) const;
  const uint16_t* UniformSource(Color color, uint32_t alpha, int pixels);
  void BlendUniformSpan(int y, int x0, int x1, const uint16_t* source, uint32_t inverse);
  PixelRect Snapped(Rect rect) const;
  // Spans of a row for the shape drawing (FramebufferShape.cpp): one colour, with a coverage
  // byte for each channel (three a pixel) or none (fully covered); or a colour and an alpha
  // for each pixel, with a coverage byte a pixel or none.
  void UniformSpan(int y, int x0, int x1, const uint8_t rgb[3], uint32_t alpha,
                   const uint8_t* coverage);
  void PixelSpan(int y, int x0, int x1, const uint8_t* colours, const uint8_t* alphas,
                 const uint8_t* coverage);
  const uint8_t* Pattern(const uint8_t rgb[3], int pixels);
  const uint16_t* PatternSource(const uint8_t rgb[3], uint32_t alpha, int pixels);

  int m_width = 0;
  int m_height = 0;
  std::vector<uint8_t> m_pixels;
  PixelRect m_clip;
  // Scratch for a row of the uniform colour, kept to avoid an allocation per draw.
  std::vector<uint16_t> m_uniform;
  std::vector<uint8_t> m_scratch;
  // Shape drawing: kept masks, and scratch rows reused from draw to draw.
  ShapeCache m_shapes;
  std::vector<uint8_t> m_pattern;
  uint8_t m_patternRgb[3] = {0, 0, 0};
  int m_patternPixels = 0;
  std::vector<uint16_t> m_patternSource;
  uint8_t m_patternSourceKey[4] = {0, 0, 0, 0};
  int m_patternSourcePixels = 0;
  std::vector<uint8_t> m_spread, m_coverage, m_coverage3, m_rampColours, m_rampAlphas, m_blurred;
  std::vector<uint8_t> m_blurLine, m_blurOut;
};

}  // namespace tarnel
