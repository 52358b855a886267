#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include <tarnel/base/Result.h>
#include <tarnel/engine/core/Math.h>

namespace tarnel {

class ScaledImage;
struct ScaledImageKey;

enum class TextureFormat { RGB24, RGBA32 };

// How a texture is sampled when drawn at another size: Bilinear for smooth UI sprites (a tent
// filter when shrinking), Point for pixel art.
enum class FilterMode { Point, Bilinear };

// A colour with 8-bit channels, as stored in textures.
struct Color32 {
  uint8_t r = 0, g = 0, b = 0, a = 255;
  friend constexpr bool operator==(Color32, Color32) = default;
};

// A picture in memory: width x height pixels of RGB24 (3 bytes) or RGBA32 (4 bytes, straight
// alpha), rows tightly packed, row 0 at the TOP (screen order, as PNG stores it).
// Textures are plain values (copyable, movable) and belong to the main thread.
//
// The renderer keeps resampled copies of a texture for the sizes it is drawn at. SetPixel,
// ReadPng and Reinitialize drop them; after writing through pixels() or data() while a
// drawn copy may exist, call CommitPixels().
class Texture2D {
 public:
  Texture2D() = default;
  // A texture of transparent black (RGBA32) or black (RGB24). Sizes beyond the picture bounds
  // of Png.h (or negative) give an empty texture and a log line.
  Texture2D(int width, int height, TextureFormat format = TextureFormat::RGBA32);
  // Takes `pixels` as they are (width * height * channels bytes, rows top to bottom). A size
  // that does not match gives an empty texture and a log line.
  Texture2D(int width, int height, TextureFormat format, std::vector<uint8_t> pixels);

  int width() const { return m_width; }
  int height() const { return m_height; }
  TextureFormat format() const { return m_format; }
  int channels() const { return m_format == TextureFormat::RGB24 ? 3 : 4; }
  size_t stride() const { return static_cast<size_t>(m_width) * channels(); }
  bool empty() const { return m_width == 0 || m_height == 0; }
  FilterMode filterMode() const { return m_filterMode; }
  void SetFilterMode(FilterMode mode) { m_filterMode = mode; }

  std::span<const uint8_t> pixels() const { return m_pixels; }
  std::span<uint8_t> pixels();
  const uint8_t* data() const { return m_pixels.data(); }
  uint8_t* data();
  const uint8_t* Row(int y) const { return m_pixels.data() + static_cast<size_t>(y) * stride(); }

  // Pixel access; (0, 0) is the top-left pixel. Outside the texture GetPixel gives clear black
  // and SetPixel does nothing. RGB24 ignores the alpha it is given and reports 1 (255).
  Color GetPixel(int x, int y) const;
  Color32 GetPixel32(int x, int y) const;
  void SetPixel(int x, int y, Color color);
  void SetPixel32(int x, int y, Color32 color);

  // Changes the size and format; the pixels become (transparent) black.
  void Reinitialize(int width, int height, TextureFormat format);
  // Publishes writes made through pixels()/data() to the renderer's resampled copies.
  void CommitPixels();
  // Goes up with every change of the pixels (each write access, commit, resize or load), so
  // that a frame drawn from the texture can tell it would look different.
  uint64_t revision() const { return m_revision; }

  // PNG of the texture (RGB or RGBA by its format). Empty on failure (logged).
  std::vector<uint8_t> EncodePng() const;
  // A texture decoded from PNG bytes (a downloaded icon, a sprite file): RGBA32 when the file
  // has transparency, RGB24 otherwise. Bad data fails, saying so; nothing is logged.
  static Result<Texture2D> FromPng(std::span<const uint8_t> bytes);
  // Replaces size, format and pixels with a decoded PNG, as FromPng. On bad data returns false
  // (logged) and leaves the texture as it was.
  bool ReadPng(std::span<const uint8_t> bytes);

  // The renderer's resampled copy for `key`, built on first use; a few recent sizes are kept.
  const ScaledImage& Scaled(const ScaledImageKey& key) const;

 private:
  int m_width = 0;
  int m_height = 0;
  TextureFormat m_format = TextureFormat::RGBA32;
  FilterMode m_filterMode = FilterMode::Bilinear;
  std::vector<uint8_t> m_pixels;
  uint64_t m_revision = 0;
  mutable std::vector<std::shared_ptr<const ScaledImage>> m_scaled;
};

}  // namespace tarnel
