// Axis-aligned sprite drawing. A UI sprite is drawn at the same size frame after frame, so it is
// resampled once into a ScaledImage kept by the texture, and each frame only blends bytes.

#include <algorithm>
#include <cmath>
#include <cstring>

#include <tarnel/engine/render/Blend.h>
#include <tarnel/engine/render/Framebuffer.h>
#include <tarnel/engine/render/ScaledImage.h>

namespace tarnel {

using blend::Alpha8;
using blend::Channel8;
using blend::PixelEdge;

void Framebuffer::DrawTexture(const Texture2D& texture, Rect rect,
                              const TextureDrawOptions& options) {
  if (texture.empty() || !std::isfinite(rect.x) || !std::isfinite(rect.y) ||
      !std::isfinite(rect.width) || !std::isfinite(rect.height))
    return;
  if (rect.width < 0 || rect.height < 0) {
    // Mirrored: the quad path samples in any orientation.
    DrawTextureQuad(texture, {rect.x, rect.y}, {rect.x + rect.width, rect.y},
                    {rect.x, rect.y + rect.height}, options);
    return;
  }
  const uint32_t fade = Alpha8(options.tint.a);
  if (fade == 0) return;
  const Rect source = ResolveSource(texture, options.source);
  if (!(source.width > 0)) return;

  const int x0 = PixelEdge(rect.x), x1 = PixelEdge(rect.x + rect.width);
  const int y0 = PixelEdge(rect.y), y1 = PixelEdge(rect.y + rect.height);
  const int64_t width = int64_t{x1} - x0, height = int64_t{y1} - y0;
  if (width <= 0 || height <= 0) return;
  const PixelRect visible = Clipped(x0, y0, x1, y1);
  if (visible.empty()) return;
  if (width * height > ScaledImage::kMaxPixels) {
    // Far larger than the screen (a zoomed picture): sample only what is visible.
    DrawTextureQuad(texture, {rect.x, rect.y}, {rect.x + rect.width, rect.y},
                    {rect.x, rect.y + rect.height}, options);
    return;
  }

  ScaledImageKey key;
  key.width = static_cast<int>(width);
  key.height = static_cast<int>(height);
  key.source = source;
  key.tint =
      Color32{Channel8(options.tint.r), Channel8(options.tint.g), Channel8(options.tint.b), 255};
  key.filter = texture.filterMode();
  const ScaledImage& image = texture.Scaled(key);

  for (int y = visible.y0; y < visible.y1; ++y) {
    const int row = y - y0;
    const ScaledImage::RowSpan span = image.Span(row);
    const uint8_t* colour = image.ColourRow(row);
    const uint8_t* transparency = image.TransparencyRow(row);
    uint8_t* line = Row(y);
    // Image columns [from, to) of this row, clipped to what is visible.
    const auto clip = [&](int from, int to, auto&& draw) {
      from = std::max(from, visible.x0 - x0);
      to = std::min(to, visible.x1 - x0);
      if (from < to)
        draw(line + static_cast<size_t>(x0 + from) * 3, static_cast<size_t>(from) * 3,
             (to - from) * 3);
    };
    const auto blendEdge = [&](uint8_t* dst, size_t offset, int bytes) {
      if (fade == 255)
        blend::BlendPremultipliedRow(dst, colour + offset, transparency + offset, bytes);
      else
        blend::BlendPremultipliedRowFaded(dst, colour + offset, transparency + offset, fade, bytes);
    };
    clip(span.begin, span.solidBegin, blendEdge);
    clip(span.solidBegin, span.solidEnd, [&](uint8_t* dst, size_t offset, int bytes) {
      if (fade == 255)
        std::memcpy(dst, colour + offset, static_cast<size_t>(bytes));
      else
        blend::BlendOpaqueRowFaded(dst, colour + offset, fade, bytes);
    });
    clip(span.solidEnd, span.end, blendEdge);
  }
}

}  // namespace tarnel
