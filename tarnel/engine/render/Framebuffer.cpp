/*
 * Keeps the pixel array and its clip, and draws plain rectangles and coverage masks into it. A
 * draw turns its area into whole pixels, cuts it with Clipped and hands row pieces to the blend
 * functions. That cut is what keeps row pointers inside m_pixels, so m_clip must never reach
 * outside the framebuffer. The scratch vectors grow but do not shrink here, and their contents
 * hold only until the next draw that uses them.
 */
#include <tarnel/engine/render/Framebuffer.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

#include <tarnel/base/Log.h>
#include <tarnel/engine/render/Blend.h>
#include <tarnel/engine/render/Png.h>

namespace tarnel {

using blend::Alpha8;
using blend::Channel8;
using blend::PixelEdge;

Framebuffer::Framebuffer(int width, int height) {
  Resize(width, height);
}

void Framebuffer::Resize(int width, int height) {
  if (width > kMaxImageSide || height > kMaxImageSide) {
    Log::Error("Framebuffer", "a {}x{} screen is larger than supported; clamped", width, height);
  }
  m_width = std::clamp(width, 0, kMaxImageSide);
  m_height = std::clamp(height, 0, kMaxImageSide);
  // The first factor is size_t, so the product is not computed in int. Using assign rather than
  // resize blackens the old pixels too.
  m_pixels.assign(static_cast<size_t>(m_width) * m_height * 3, 0);
  // The old clip could reach past the new size.
  ResetClip();
}

Color32 Framebuffer::GetPixel(int x, int y) const {
  if (x < 0 || y < 0 || x >= m_width || y >= m_height) return Color32{0, 0, 0, 255};
  const uint8_t* p = Row(y) + static_cast<size_t>(x) * 3;
  return Color32{p[0], p[1], p[2], 255};
}

void Framebuffer::SetClip(Rect rect) {
  if (!std::isfinite(rect.x) || !std::isfinite(rect.y) || !std::isfinite(rect.width) ||
      !std::isfinite(rect.height)) {
    // An empty clip, so clipped drawing does nothing until the clip is set again.
    m_clip = PixelRect{};
    return;
  }
  // Clipped cuts against the current clip, so it is opened fully first; otherwise successive clips
  // could only shrink.
  m_clip = PixelRect{0, 0, m_width, m_height};
  m_clip = Clipped(PixelEdge(rect.x), PixelEdge(rect.y), PixelEdge(rect.x + rect.width),
                   PixelEdge(rect.y + rect.height));
}

void Framebuffer::ResetClip() {
  m_clip = PixelRect{0, 0, m_width, m_height};
}

PixelRect Framebuffer::Clipped(int x0, int y0, int x1, int y1) const {
  PixelRect r{std::max(x0, m_clip.x0), std::max(y0, m_clip.y0), std::min(x1, m_clip.x1),
              std::min(y1, m_clip.y1)};
  // Crossed edges become the zero rectangle, so callers never see a negative width or height.
  if (r.empty()) return PixelRect{};
  return r;
}

void Framebuffer::Clear(Color color) {
  if (m_pixels.empty()) return;
  const uint8_t rgb[3] = {Channel8(color.r), Channel8(color.g), Channel8(color.b)};
  // With three equal channels every byte is the same, so one memset does for all rows.
  if (rgb[0] == rgb[1] && rgb[1] == rgb[2]) {
    std::memset(m_pixels.data(), rgb[0], m_pixels.size());
    return;
  }
  uint8_t* first = m_pixels.data();
  for (int x = 0; x < m_width; ++x) std::memcpy(first + 3 * x, rgb, 3);
  for (int y = 1; y < m_height; ++y) std::memcpy(Row(y), first, stride());
}

// Fills a row with the colour multiplied by alpha, ready for blending: channel 200 at alpha 128 is
// stored as 25600. The largest product, 255 * 255 = 65025, still fits 16 bits. The pointer is good
// until the next call, which overwrites or moves the row.
const uint16_t* Framebuffer::UniformSource(Color color, uint32_t alpha, int pixels) {
  const uint16_t rgb[3] = {static_cast<uint16_t>(Channel8(color.r) * alpha),
                           static_cast<uint16_t>(Channel8(color.g) * alpha),
                           static_cast<uint16_t>(Channel8(color.b) * alpha)};
  const size_t bytes = static_cast<size_t>(pixels) * 3;
  if (m_uniform.size() < bytes) m_uniform.resize(bytes);
  for (size_t i = 0; i < bytes; i += 3) {
    m_uniform[i] = rgb[0];
    m_uniform[i + 1] = rgb[1];
    m_uniform[i + 2] = rgb[2];
  }
  return m_uniform.data();
}

// The source is read from its start whatever x0 is, which works because all its pixels are alike.
// It must hold at least x1 - x0 pixels.
void Framebuffer::BlendUniformSpan(int y, int x0, int x1, const uint16_t* source,
                                   uint32_t inverse) {
  blend::BlendUniformRow(Row(y) + static_cast<size_t>(x0) * 3, source, inverse, (x1 - x0) * 3);
}

void Framebuffer::FillRect(Rect rect, Color color) {
  if (!std::isfinite(rect.x) || !std::isfinite(rect.y) || !std::isfinite(rect.width) ||
      !std::isfinite(rect.height))
    return;
  const uint32_t alpha = Alpha8(color.a);
  if (alpha == 0) return;
  // A negative size extends left or up: x = 10 with width -4 covers 6 to 10.
  const float left = std::min(rect.x, rect.x + rect.width);
  const float top = std::min(rect.y, rect.y + rect.height);
  const PixelRect r =
      Clipped(PixelEdge(left), PixelEdge(top), PixelEdge(left + std::abs(rect.width)),
              PixelEdge(top + std::abs(rect.height)));
  if (r.empty()) return;
  const uint16_t* source = UniformSource(color, alpha, r.width());
  if (alpha == 255) {
    // Opaque: write the first row, copy it down.
    uint8_t* first = Row(r.y0) + static_cast<size_t>(r.x0) * 3;
    const size_t bytes = static_cast<size_t>(r.width()) * 3;
    // At alpha 255 each source value is channel * 255, so the division gives the channel back
    // exactly.
    for (size_t i = 0; i < bytes; ++i) first[i] = static_cast<uint8_t>(source[i] / 255);
    for (int y = r.y0 + 1; y < r.y1; ++y)
      std::memcpy(Row(y) + static_cast<size_t>(r.x0) * 3, first, bytes);
    return;
  }
  for (int y = r.y0; y < r.y1; ++y) BlendUniformSpan(y, r.x0, r.x1, source, 255 - alpha);
}

void Framebuffer::BlendMask(int x, int y, const uint8_t* coverage, int width, int height, int pitch,
                            Color color, MaskLayout layout) {
  if (!coverage || width <= 0 || height <= 0) return;
  const uint32_t alpha = Alpha8(color.a);
  if (alpha == 0) return;
  const auto end = [](int from, int size) {
    // Added in 64 bits, since a large x plus the width could overflow int.
    return static_cast<int>(std::min<int64_t>(int64_t{from} + size, INT32_MAX));
  };
  const PixelRect r = Clipped(x, y, end(x, width), end(y, height));
  if (r.empty()) return;
  // The colour repeated per pixel, then each mask row spread to one byte per channel, so the
  // blend is a flat byte loop.
  const size_t bytes = static_cast<size_t>(r.width()) * 3;
  // Grown before the two pointers are taken, because a resize can move the data.
  if (m_scratch.size() < 2 * bytes) m_scratch.resize(2 * bytes);
  // (A PerChannel mask needs no spreading; the second half of the scratch is then unused.)
  uint8_t* colour = m_scratch.data();
  uint8_t* spread = m_scratch.data() + bytes;
  const uint8_t rgb[3] = {Channel8(color.r), Channel8(color.g), Channel8(color.b)};
  for (size_t i = 0; i < bytes; i += 3) {
    colour[i] = rgb[0];
    colour[i + 1] = rgb[1];
    colour[i + 2] = rgb[2];
  }
  for (int py = r.y0; py < r.y1; ++py) {
    if (layout == MaskLayout::PerChannel) {
      // Skips the mask rows and columns that were clipped away. With x = -3 and the clip starting
      // at 0, reading begins 9 bytes into the row here, and 3 bytes in for a PerPixel mask.
      const uint8_t* mask = coverage + static_cast<ptrdiff_t>(py - y) * pitch + (r.x0 - x) * 3;
      blend::BlendCoverageRow(Row(py) + static_cast<size_t>(r.x0) * 3, colour, mask, alpha,
                              static_cast<int>(bytes));
      continue;
    }
    const uint8_t* mask = coverage + static_cast<ptrdiff_t>(py - y) * pitch + (r.x0 - x);
    for (int i = 0, n = r.width(); i < n; ++i) {
      spread[3 * i] = mask[i];
      spread[3 * i + 1] = mask[i];
      spread[3 * i + 2] = mask[i];
    }
    blend::BlendCoverageRow(Row(py) + static_cast<size_t>(r.x0) * 3, colour, spread, alpha,
                            static_cast<int>(bytes));
  }
}

}  // namespace tarnel
