/*
 * Builds anti-aliased masks for rounded corners and blurred shadows, and keeps them so that equal
 * shapes share one. On a miss, Shadow fills a work buffer with the rounded shape, taking its
 * corners from Corner, blurs it and stores only the upper rows. Corner masks stay once made, while
 * shadow masks are dropped by last use when their coverage bytes pass a budget. The work buffers,
 * clock and lists are members changed without a lock, so calls must not overlap.
 */
#include <tarnel/engine/render/ShapeCache.h>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace tarnel {

namespace {

// Largest whole number whose square is at most n. The double root can be off by rounding for large
// n, so the loops correct it both ways.
uint64_t IntegerSqrt(uint64_t n) {
  auto s = static_cast<uint64_t>(std::sqrt(static_cast<double>(n)));
  while (s > 0 && s * s > n) --s;
  while ((s + 1) * (s + 1) <= n) ++s;
  return s;
}

// Coverage of pixel (i, j) of a corner of radius r2 / 2 pixels, from the distance of its centre
// to the corner circle's centre (both in half pixels: whole numbers), anti-aliased over one
// pixel across the arc.
uint8_t CornerCoverage(int r2, int i, int j) {
  const int64_t dx = r2 - (2 * i + 1), dy = r2 - (2 * j + 1);
  if (dx <= 0 || dy <= 0) return 255;
  // Shifting the squared distance by 16 makes the root 256 times the distance. With r2 = 8, pixel
  // (1, 0) has dx 5 and dy 7: the root is 2202, inside256 is 2304 - 2202 = 102, and the coverage
  // 50.
  const auto distance256 =
      static_cast<int64_t>(IntegerSqrt(static_cast<uint64_t>(dx * dx + dy * dy) << 16));
  const int64_t inside256 = (static_cast<int64_t>(r2) + 1) * 256 - distance256;
  return static_cast<uint8_t>(std::clamp<int64_t>(inside256 * 255 / 512, 0, 255));
}

// One box pass, `in` to `out`, what lies outside the line counting as 0.
void BoxPass(const uint8_t* in, uint8_t* out, int n, int k) {
  const uint64_t width = 2 * static_cast<uint64_t>(k) + 1;
  // 2^24 / width, rounded, replaces a division per pixel with a multiply and shift. For k = 1 a
  // lone 255 gives 85 on itself and each neighbour.
  const uint64_t scale = ((uint64_t{1} << 24) + width / 2) / width;
  uint64_t sum = 0;
  for (int j = 0; j <= k && j < n; ++j) sum += in[j];
  for (int i = 0; i < n; ++i) {
    out[i] = static_cast<uint8_t>(std::min<uint64_t>((sum * scale + (1u << 23)) >> 24, 255));
    // Slides the window from [i - k, i + k] to the next pixel, so the cost does not grow with k.
    if (i + k + 1 < n) sum += in[i + k + 1];
    if (i - k >= 0) sum -= in[i - k];
  }
}

}  // namespace

// Three box passes approximate a Gaussian and spread each value up to 3 * radius pixels. `line`
// and `out` swap roles between passes and must each hold `count` bytes; the third result ends in
// `out`.
void BlurLine(uint8_t* data, int count, ptrdiff_t stride, int radius, uint8_t* line, uint8_t* out) {
  if (radius <= 0 || count <= 0) return;
  for (int i = 0; i < count; ++i) line[i] = data[i * stride];
  BoxPass(line, out, count, radius);
  BoxPass(out, line, count, radius);
  BoxPass(line, out, count, radius);
  for (int i = 0; i < count; ++i) data[i * stride] = out[i];
}

void BlurPicture(uint8_t* data, int width, int height, ptrdiff_t pitch, int radius,
                 std::vector<uint8_t>& line, std::vector<uint8_t>& out) {
  if (radius <= 0 || width <= 0 || height <= 0) return;
  const size_t longest = static_cast<size_t>(std::max(width, height));
  if (line.size() < longest) line.resize(longest);
  if (out.size() < longest) out.resize(longest);
  for (int y = 0; y < height; ++y)
    BlurLine(data + y * pitch, width, 1, radius, line.data(), out.data());
  for (int x = 0; x < width; ++x)
    BlurLine(data + x, height, pitch, radius, line.data(), out.data());
}

const CornerMask& ShapeCache::Corner(int halfPixels) {
  for (const auto& corner : m_corners)
    if (corner->halfPixels == halfPixels) return *corner;
  auto corner = std::make_unique<CornerMask>();
  corner->halfPixels = halfPixels;
  // Rounds up, so a radius of 7 half pixels gets a 4-pixel square.
  corner->side = (halfPixels + 1) / 2;
  corner->coverage.resize(static_cast<size_t>(corner->side) * corner->side);
  for (int j = 0; j < corner->side; ++j)
    for (int i = 0; i < corner->side; ++i)
      corner->coverage[static_cast<size_t>(j) * corner->side + i] =
          CornerCoverage(halfPixels, i, j);
  const int side = corner->side;
  corner->reversed.resize(corner->coverage.size());
  corner->spread.resize(corner->coverage.size() * 3);
  corner->spreadReversed.resize(corner->coverage.size() * 3);
  for (int j = 0; j < side; ++j)
    for (int i = 0; i < side; ++i) {
      const size_t at = static_cast<size_t>(j) * side + i;
      const size_t back = static_cast<size_t>(j) * side + (side - 1 - i);
      corner->reversed[back] = corner->coverage[at];
      for (int c = 0; c < 3; ++c) {
        corner->spread[3 * at + c] = corner->coverage[at];
        corner->spreadReversed[3 * back + c] = corner->coverage[at];
      }
    }
  // Splits each row into clear, partial and solid pixels: before clearTo coverage is 0, from
  // solidFrom on it is 255.
  corner->clearTo.resize(static_cast<size_t>(side));
  corner->solidFrom.resize(static_cast<size_t>(side));
  for (int j = 0; j < side; ++j) {
    const uint8_t* row = corner->Row(j);
    int clear = 0, solid = side;
    while (clear < side && row[clear] == 0) ++clear;
    while (solid > clear && row[solid - 1] == 255) --solid;
    corner->clearTo[static_cast<size_t>(j)] = clear;
    corner->solidFrom[static_cast<size_t>(j)] = solid;
  }
  m_corners.push_back(std::move(corner));
  return *m_corners.back();
}

const ShadowMask& ShapeCache::Shadow(int width, int height, int halfPixels, int blur) {
  ++m_clock;
  for (const auto& shadow : m_shadows)
    if (shadow->shapeWidth == width && shadow->shapeHeight == height &&
        shadow->halfPixels == halfPixels && shadow->blur == blur) {
      shadow->lastUse = m_clock;
      return *shadow;
    }
  const CornerMask& corner = Corner(halfPixels);
  auto mask = std::make_unique<ShadowMask>();
  mask->shapeWidth = width;
  mask->shapeHeight = height;
  mask->halfPixels = halfPixels;
  mask->blur = blur;
  mask->reach = 3 * blur;
  mask->width = width + 2 * mask->reach;
  mask->height = height + 2 * mask->reach;
  // Rows below the corners and out of the blur's reach of the top are all alike: a shape just
  // tall enough to have one such row gives the same top rows as the real one.
  const int c = corner.side, reach = mask->reach;
  // With blur 4 and corner side 8, reach is 12 and 41 rows stand in for any taller shape. Row 20,
  // the middle one, blurs over rows 8 to 32, which touch no corner.
  const int workShape = std::min(height, 2 * reach + 2 * c + 1);
  const int workHeight = workShape + 2 * reach;
  m_work.assign(static_cast<size_t>(mask->width) * workHeight, 0);
  for (int j = 0; j < workShape; ++j) {
    uint8_t* row = m_work.data() + static_cast<size_t>(j + reach) * mask->width + reach;
    const int fromEdge = std::min(j, workShape - 1 - j);
    for (int i = 0; i < width; ++i) {
      const int fromSide = std::min(i, width - 1 - i);
      row[i] = fromEdge < c && fromSide < c ? corner.At(fromSide, fromEdge) : 255;
    }
  }
  BlurPicture(m_work.data(), mask->width, workHeight, mask->width, blur, m_line, m_lineOut);
  // The mask is symmetric top to bottom, so at most the upper half is kept, middle row included.
  // The last kept row of a tall shape stands for all the alike rows below it.
  mask->keptRows = std::min(2 * reach + c + 1, (mask->height - 1) / 2 + 1);
  const size_t kept = static_cast<size_t>(mask->keptRows) * mask->width;
  mask->coverage.resize(kept * 3);
  for (size_t i = 0; i < kept; ++i)
    mask->coverage[3 * i] = mask->coverage[3 * i + 1] = mask->coverage[3 * i + 2] = m_work[i];
  mask->fullFrom.resize(mask->keptRows);
  mask->fullTo.resize(mask->keptRows);
  for (int y = 0; y < mask->keptRows; ++y) {
    const uint8_t* row = m_work.data() + static_cast<size_t>(y) * mask->width;
    int from = 0, to = mask->width;
    while (from < to && row[from] != 255) ++from;
    while (to > from && row[to - 1] != 255) --to;
    mask->fullFrom[y] = from;
    mask->fullTo[y] = to;
  }
  mask->lastUse = m_clock;
  m_shadowBytes += mask->coverage.size();
  m_shadows.push_back(std::move(mask));
  // Over budget: drop the least recently used, never the one just made.
  while (m_shadowBytes > kShadowBudgetBytes && m_shadows.size() > 1) {
    // The new mask is last in the list and outside the search, so back() still finds it after the
    // erase. References from earlier calls end when their mask is erased here.
    auto oldest =
        std::min_element(m_shadows.begin(), m_shadows.end() - 1,
                         [](const auto& a, const auto& b) { return a->lastUse < b->lastUse; });
    m_shadowBytes -= (*oldest)->coverage.size();
    m_shadows.erase(oldest);
  }
  return *m_shadows.back();
}

}  // namespace tarnel
