#pragma once

#include <algorithm>
#include <cstdint>
#include <vector>

#include <tarnel/engine/core/Math.h>
#include <tarnel/engine/render/Texture2D.h>

namespace tarnel {

// What a resampled copy was made for: the destination size in pixels, the source rectangle in
// texels (x right, y down from the top-left texel), the tint's colour (its alpha is applied
// when drawing, so fades reuse the copy) and the filter.
struct ScaledImageKey {
  int width = 0;
  int height = 0;
  Rect source;
  Color32 tint{255, 255, 255, 255};
  FilterMode filter = FilterMode::Bilinear;
  friend bool operator==(const ScaledImageKey&, const ScaledImageKey&) = default;
};

// The texel rectangle a draw reads: `source` within the texture, or the whole texture when
// `source` has no area. A source that misses the texture gives an empty rectangle (draw nothing).
inline Rect ResolveSource(const Texture2D& texture, Rect source) {
  const Rect whole{0, 0, static_cast<float>(texture.width()), static_cast<float>(texture.height())};
  if (!(source.width > 0) || !(source.height > 0)) return whole;
  const float x0 = std::max(source.x, 0.0f), y0 = std::max(source.y, 0.0f);
  const float x1 = std::min(source.x + source.width, whole.width);
  const float y1 = std::min(source.y + source.height, whole.height);
  if (!(x1 > x0) || !(y1 > y0)) return Rect{};
  return Rect{x0, y0, x1 - x0, y1 - y0};
}

// A texture resampled once to the size it is drawn at and stored in the framebuffer's layout:
// premultiplied RGB bytes and, per byte, 255 - alpha. Drawing it is then a straight byte loop
// that the compiler vectorises, instead of filtering every pixel every frame. Filtering is done
// on premultiplied colour so transparent texels never bleed dark fringes into edges.
class ScaledImage {
 public:
  // The largest copy worth keeping; bigger draws sample the texture directly.
  static constexpr int64_t kMaxPixels = int64_t{1} << 23;

  ScaledImage(const Texture2D& texture, const ScaledImageKey& key);

  const ScaledImageKey& key() const { return m_key; }
  int width() const { return m_key.width; }
  int height() const { return m_key.height; }
  // True when every pixel is fully opaque; then there is no transparency row.
  bool opaque() const { return m_opaque; }

  // Premultiplied RGB of row y, 3 bytes a pixel.
  const uint8_t* ColourRow(int y) const {
    return m_colour.data() + static_cast<size_t>(y) * m_key.width * 3;
  }
  // 255 - alpha of row y, repeated for each of the 3 channels; nullptr when opaque().
  const uint8_t* TransparencyRow(int y) const {
    return m_opaque ? nullptr : m_transparency.data() + static_cast<size_t>(y) * m_key.width * 3;
  }

  // The pixels of a row that are not fully transparent, [begin, end), and within them the
  // longest run of fully opaque ones, [solidBegin, solidEnd), which is copied rather than
  // blended (the inside of a button). An empty row has begin == end.
  struct RowSpan {
    int begin = 0;
    int end = 0;
    int solidBegin = 0;
    int solidEnd = 0;
  };
  RowSpan Span(int y) const { return m_spans[static_cast<size_t>(y)]; }

 private:
  ScaledImageKey m_key;
  bool m_opaque = true;
  std::vector<uint8_t> m_colour;
  std::vector<uint8_t> m_transparency;
  std::vector<RowSpan> m_spans;
};

}  // namespace tarnel
