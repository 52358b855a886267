#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace tarnel {

// Coverage of a rounded corner, in whole pixels: the corner of a rectangle whose radius is
// `halfPixels` / 2 pixels, seen from the corner: pixel (i, j) is i columns and j rows in from
// the rectangle's edges. `side` x `side` bytes, 255 fully inside.
// Each row is kept four ways for the blending loops: one byte per pixel or three, and
// running from the edge inwards (a left corner) or towards the edge (a right one).
struct CornerMask {
  int halfPixels = 0;
  int side = 0;
  std::vector<uint8_t> coverage, reversed, spread, spreadReversed;
  // Per row: the pixels from the edge before `clearTo` are not covered at all, those from
  // `solidFrom` on fully.
  std::vector<int32_t> clearTo, solidFrom;
  uint8_t At(int i, int j) const { return coverage[static_cast<size_t>(j) * side + i]; }
  const uint8_t* Row(int j) const { return coverage.data() + static_cast<size_t>(j) * side; }
  const uint8_t* ReversedRow(int j) const {
    return reversed.data() + static_cast<size_t>(j) * side;
  }
  const uint8_t* SpreadRow(int j) const {
    return spread.data() + static_cast<size_t>(j) * side * 3;
  }
  const uint8_t* SpreadReversedRow(int j) const {
    return spreadReversed.data() + static_cast<size_t>(j) * side * 3;
  }
};

// The soft shadow of a rounded rectangle of `shapeWidth` x `shapeHeight` pixels: its coverage
// blurred, `reach` pixels wider on every side. The picture is symmetric top to bottom and its
// middle rows are all alike, so only the rows down to the first middle one are kept; each
// kept row knows the run of columns that are fully covered.
struct ShadowMask {
  int shapeWidth = 0, shapeHeight = 0, halfPixels = 0, blur = 0;
  int reach = 0;
  int width = 0, height = 0;  // the whole shadow
  int keptRows = 0;
  std::vector<uint8_t> coverage;          // keptRows x width x 3 (each byte three times)
  std::vector<int32_t> fullFrom, fullTo;  // per kept row: columns [from, to) are 255
  uint64_t lastUse = 0;

  // The kept row that row y (0..height) of the shadow looks like.
  int KeptRow(int y) const {
    const int mirrored = y < height - 1 - y ? y : height - 1 - y;
    return mirrored < keptRows ? mirrored : keptRows - 1;
  }
  const uint8_t* SpreadRow(int y) const {
    return coverage.data() + static_cast<size_t>(KeptRow(y)) * width * 3;
  }
};

// Corner and shadow masks made once per size and kept, so a steady frame allocates nothing.
// Shadow masks are dropped, least recently used first, beyond a budget of bytes.
class ShapeCache {
 public:
  static constexpr size_t kShadowBudgetBytes = 8u << 20;

  const CornerMask& Corner(int halfPixels);
  const ShadowMask& Shadow(int width, int height, int halfPixels, int blur);

 private:
  std::vector<std::unique_ptr<CornerMask>> m_corners;
  std::vector<std::unique_ptr<ShadowMask>> m_shadows;
  size_t m_shadowBytes = 0;
  uint64_t m_clock = 0;
  // Scratch for making a shadow mask (the whole blurred picture before it is folded).
  std::vector<uint8_t> m_work, m_line, m_lineOut;
};

// Integer box blurs over one line of `count` bytes `stride` apart, in place, treating what
// lies outside as 0: three passes of a box 2 * radius + 1 wide (close to a Gaussian of
// standard deviation about radius). `line` and `out` are scratch of at least `count` bytes.
void BlurLine(uint8_t* data, int count, ptrdiff_t stride, int radius, uint8_t* line, uint8_t* out);
// The same over a width x height picture (rows `pitch` bytes apart), across then down.
void BlurPicture(uint8_t* data, int width, int height, ptrdiff_t pitch, int radius,
                 std::vector<uint8_t>& line, std::vector<uint8_t>& out);

// How a blur of `pixels` pixels is made: three boxes of this radius, reaching 3x as far.
inline int BlurBoxRadius(float pixels) {
  if (!(pixels > 0)) return 0;
  if (pixels > 300) pixels = 300;
  return static_cast<int>(pixels / 3 + 0.5f);
}

}  // namespace tarnel
