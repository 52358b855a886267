// Rounded rectangles, colour ramps, borders and soft shadows. Straight edges snap to pixel
// edges as every other primitive does; only the arcs and the blurs are anti-aliased, with
// integer arithmetic (and doubles only where a ramp's position is found, which IEEE makes the
// same everywhere), so golden pictures match exactly.

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <optional>

#include <tarnel/engine/render/Blend.h>
#include <tarnel/engine/render/Framebuffer.h>
#include <tarnel/engine/render/Png.h>

namespace tarnel {

using blend::Alpha8;
using blend::Channel8;
using blend::PixelEdge;

namespace {

// round(a * b / 255) for a, b <= 255, as the row loops round (Blend.cpp).
inline uint8_t Mul255(uint32_t a, uint32_t b) {
  return static_cast<uint8_t>(((a * b + 128) * 257u) >> 16);
}
// t / 255 for t = x + 128, as the row loops divide.
inline uint32_t Div255(uint32_t t) {
  return (t * 257u) >> 16;
}

// Spans up to this many pixels are blended here rather than by the row loops.
constexpr int kShortSpan = 12;

// `bytes` of the colour repeated, in blocks of 16 pixels (a fixed-size copy the compiler turns
// into a few vector stores).
void FillPattern(uint8_t* dst, const uint8_t rgb[3], size_t bytes) {
  uint8_t block[48];
  for (int i = 0; i < 48; i += 3) {
    block[i] = rgb[0];
    block[i + 1] = rgb[1];
    block[i + 2] = rgb[2];
  }
  size_t i = 0;
  for (; i + 48 <= bytes; i += 48) std::memcpy(dst + i, block, 48);
  for (size_t k = 0; i < bytes; ++i, ++k) dst[i] = block[k];
}

bool FiniteRect(Rect r) {
  return std::isfinite(r.x) && std::isfinite(r.y) && std::isfinite(r.width) &&
         std::isfinite(r.height);
}

// Twice the radius, whole, at most the shorter side.
int HalfPixelRadius(float radius, int width, int height) {
  if (!(radius > 0)) return 0;
  const auto r2 = static_cast<int>(std::lround(std::min(radius, 1.0e6f) * 2));
  return std::min(r2, std::min(width, height));
}

// A rounded rectangle in whole pixels [x0, x1) x [y0, y1).
struct RoundRect {
  int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  const CornerMask* corner = nullptr;  // null: square corners

  bool empty() const { return x1 <= x0 || y1 <= y0; }
  int side() const { return corner ? corner->side : 0; }
  // Coverage of pixel (x, y); 0 outside.
  uint8_t At(int x, int y) const {
    if (x < x0 || x >= x1 || y < y0 || y >= y1) return 0;
    const int c = side();
    const int i = std::min(x - x0, x1 - 1 - x), j = std::min(y - y0, y1 - 1 - y);
    return i < c && j < c ? corner->At(i, j) : 255;
  }
  // Columns of row y certainly fully covered: [from, to).
  void FullRun(int y, int& from, int& to) const {
    if (y < y0 || y >= y1) {
      from = to = x0;
      return;
    }
    const int c = side();
    if (std::min(y - y0, y1 - 1 - y) >= c) {
      from = x0;
      to = x1;
      return;
    }
    from = std::min(x0 + c, x1);
    to = std::max(x1 - c, from);
  }
};

// A fill's colours, quantised once per draw: at most kMaxStops stops, each straight 8-bit with
// its premultiplied value, at positions in 1/65536 of the ramp.
class Ramp {
 public:
  static constexpr int kMaxStops = 16;
  static constexpr int64_t kOne = 65536;

  Ramp(const ShapeFill& fill, int x0, int y0, int x1, int y1) {
    const Color tint = fill.color;
    const size_t count = std::min<size_t>(fill.stops.size(), kMaxStops);
    if (count == 0) {
      Add({tint.r, tint.g, tint.b, tint.a}, 0);
    } else {
      for (size_t i = 0; i < count; ++i) {
        const ColorStop& s = fill.stops[i];
        Add({s.color.r * tint.r, s.color.g * tint.g, s.color.b * tint.b, s.color.a * tint.a}, s.at);
      }
    }
    Vector2 d = fill.direction;
    if (!std::isfinite(d.x) || !std::isfinite(d.y)) d = {0, 1};
    // A direction a float's rounding tilted off an axis counts as on it.
    if (std::abs(d.x) < 1e-5f * std::abs(d.y)) d.x = 0;
    if (std::abs(d.y) < 1e-5f * std::abs(d.x)) d.y = 0;
    m_dx = d.x;
    m_dy = d.y;
    const double corners[4] = {x0 * m_dx + y0 * m_dy, x1 * m_dx + y0 * m_dy, x0 * m_dx + y1 * m_dy,
                               x1 * m_dx + y1 * m_dy};
    m_low = *std::min_element(corners, corners + 4);
    const double high = *std::max_element(corners, corners + 4);
    m_span = high - m_low;
    if (!(m_span > 0) || m_count == 1) m_dx = m_dy = 0;
    if (!rowUniform()) BuildTable();
  }

  bool anyAlpha() const { return m_anyAlpha; }
  // The colour does not change along a row (a solid fill or a vertical ramp).
  bool rowUniform() const { return m_dx == 0; }
  // Nor down a column (a horizontal ramp): one row of colours serves every row.
  bool columnUniform() const { return m_dy == 0; }

  // The ramp position of the centre of pixel (x, y).
  int64_t PositionAt(int x, int y) const {
    if (m_dx == 0 && m_dy == 0) return 0;
    const double along = (x + 0.5) * m_dx + (y + 0.5) * m_dy - m_low;
    return std::clamp<int64_t>(std::llround(along / m_span * kOne), 0, kOne);
  }
  void ColourAt(int64_t t, uint8_t rgb[3], uint8_t& alpha) const {
    const Stop* a = &m_stops[0];
    const Stop* b = a;
    int64_t f = 0;
    if (t >= m_stops[m_count - 1].at) {
      a = b = &m_stops[m_count - 1];
    } else if (t > m_stops[0].at) {
      int k = 0;
      while (k + 1 < m_count && m_stops[k + 1].at <= t) ++k;
      a = &m_stops[k];
      b = &m_stops[k + 1];
      f = ((t - a->at) << 16) / (b->at - a->at);
    }
    // Mixed unrounded, so a colour the stops share comes out exactly whatever the alphas.
    const auto mix = [f](int64_t p, int64_t q) { return p * (kOne - f) + q * f; };
    const int64_t alphaWide = mix(a->alpha, b->alpha);
    alpha = static_cast<uint8_t>((alphaWide + kOne / 2) >> 16);
    for (int c = 0; c < 3; ++c) {
      const int64_t premultiplied = mix(a->premultiplied[c], b->premultiplied[c]);
      rgb[c] = alphaWide ? static_cast<uint8_t>(
                               std::min<int64_t>((premultiplied + alphaWide / 2) / alphaWide, 255))
                         : 0;
    }
  }
  // Colours and alphas of row y's pixels [x0, x1), from the table.
  void FillRow(int y, int x0, int x1, uint8_t* colours, uint8_t* alphas) const {
    for (int x = x0; x < x1; ++x) {
      const int64_t t = PositionAt(x, y);
      const Entry& e = m_table[static_cast<size_t>((t + 128) >> 8)];
      const size_t i = static_cast<size_t>(x - x0);
      colours[3 * i] = e.rgb[0];
      colours[3 * i + 1] = e.rgb[1];
      colours[3 * i + 2] = e.rgb[2];
      alphas[i] = e.alpha;
    }
  }

 private:
  struct Stop {
    int64_t at = 0;
    int64_t alpha = 0;
    int64_t premultiplied[3] = {0, 0, 0};
  };
  struct Entry {
    uint8_t rgb[3];
    uint8_t alpha;
  };

  void Add(Color c, float at) {
    Stop& s = m_stops[m_count];
    const float clamped = at >= 0 ? (at <= 1 ? at : 1) : 0;
    s.at = std::llround(static_cast<double>(clamped) * kOne);
    if (m_count > 0) s.at = std::max(s.at, m_stops[m_count - 1].at);
    s.alpha = Alpha8(c.a);
    const uint8_t rgb[3] = {Channel8(c.r), Channel8(c.g), Channel8(c.b)};
    for (int k = 0; k < 3; ++k) s.premultiplied[k] = int64_t{rgb[k]} * s.alpha;
    if (s.alpha < 255) m_anyAlpha = true;
    ++m_count;
  }
  // 257 colours along the ramp, for fills whose colour changes along a row.
  void BuildTable() {
    for (int k = 0; k <= 256; ++k) {
      Entry& e = m_table[static_cast<size_t>(k)];
      ColourAt(std::min<int64_t>(int64_t{k} << 8, kOne), e.rgb, e.alpha);
    }
  }

  std::array<Stop, kMaxStops> m_stops{};
  int m_count = 0;
  bool m_anyAlpha = false;
  double m_dx = 0, m_dy = 0, m_low = 0, m_span = 0;
  std::array<Entry, 257> m_table{};
};

}  // namespace

PixelRect Framebuffer::Snapped(Rect rect) const {
  const float left = std::min(rect.x, rect.x + rect.width);
  const float top = std::min(rect.y, rect.y + rect.height);
  return PixelRect{PixelEdge(left), PixelEdge(top), PixelEdge(left + std::abs(rect.width)),
                   PixelEdge(top + std::abs(rect.height))};
}

const uint8_t* Framebuffer::Pattern(const uint8_t rgb[3], int pixels) {
  if (pixels > m_patternPixels || std::memcmp(rgb, m_patternRgb, 3) != 0) {
    const int count =
        std::max(pixels, std::memcmp(rgb, m_patternRgb, 3) == 0 ? m_patternPixels : 0);
    const size_t bytes = static_cast<size_t>(count) * 3;
    if (m_pattern.size() < bytes) m_pattern.resize(bytes);
    FillPattern(m_pattern.data(), rgb, bytes);
    std::memcpy(m_patternRgb, rgb, 3);
    m_patternPixels = count;
  }
  return m_pattern.data();
}

const uint16_t* Framebuffer::PatternSource(const uint8_t rgb[3], uint32_t alpha, int pixels) {
  const uint8_t key[4] = {rgb[0], rgb[1], rgb[2], static_cast<uint8_t>(alpha)};
  if (pixels > m_patternSourcePixels || std::memcmp(key, m_patternSourceKey, 4) != 0) {
    const int count =
        std::max(pixels, std::memcmp(key, m_patternSourceKey, 4) == 0 ? m_patternSourcePixels : 0);
    const size_t bytes = static_cast<size_t>(count) * 3;
    if (m_patternSource.size() < bytes) m_patternSource.resize(bytes);
    for (size_t i = 0; i < bytes; i += 3)
      for (int c = 0; c < 3; ++c) m_patternSource[i + c] = static_cast<uint16_t>(rgb[c] * alpha);
    std::memcpy(m_patternSourceKey, key, 4);
    m_patternSourcePixels = count;
  }
  return m_patternSource.data();
}

void Framebuffer::UniformSpan(int y, int x0, int x1, const uint8_t rgb[3], uint32_t alpha,
                              const uint8_t* coverage) {
  if (x0 >= x1 || alpha == 0) return;
  const int n = x1 - x0;
  const auto bytes = static_cast<int>(n * 3);
  uint8_t* dst = Row(y) + static_cast<size_t>(x0) * 3;
  if (!coverage) {
    if (alpha == 255)
      FillPattern(dst, rgb, static_cast<size_t>(bytes));
    else
      blend::BlendUniformRow(dst, PatternSource(rgb, alpha, n), 255 - alpha, bytes);
    return;
  }
  if (n <= kShortSpan) {
    // A few pixels (where an arc crosses a row): the row loop's set-up would cost more than
    // the pixels. The same arithmetic as BlendCoverageRow.
    for (int i = 0; i < bytes; ++i) {
      const uint32_t a = Mul255(coverage[i], alpha);
      dst[i] = static_cast<uint8_t>(Div255(rgb[i % 3] * a + dst[i] * (255 - a) + 128));
    }
    return;
  }
  blend::BlendCoverageRow(dst, Pattern(rgb, n), coverage, alpha, bytes);
}

void Framebuffer::PixelSpan(int y, int x0, int x1, const uint8_t* colours, const uint8_t* alphas,
                            const uint8_t* coverage) {
  if (x0 >= x1) return;
  const int n = x1 - x0;
  const size_t bytes = static_cast<size_t>(n) * 3;
  if (m_spread.size() < bytes) m_spread.resize(bytes);
  for (int i = 0; i < n; ++i) {
    const uint8_t a = coverage ? Mul255(alphas[i], coverage[i]) : alphas[i];
    m_spread[3 * i] = m_spread[3 * i + 1] = m_spread[3 * i + 2] = a;
  }
  blend::BlendCoverageRow(Row(y) + static_cast<size_t>(x0) * 3, colours, m_spread.data(), 255,
                          static_cast<int>(bytes));
}

namespace {

// What a span of a row is painted with: one colour, or a colour and an alpha per pixel
// (`colours` and `alphas` start at column `originX`).
struct RowColour {
  bool uniform = true;
  uint8_t rgb[3] = {0, 0, 0};
  uint32_t alpha = 0;
  const uint8_t* colours = nullptr;
  const uint8_t* alphas = nullptr;
  int originX = 0;
};

// A span [x0, x1) of a row with its coverage, one byte per pixel and three (both null: fully
// covered), each starting at x0.
struct Span {
  int x0 = 0, x1 = 0;
  const uint8_t* coverage = nullptr;
  const uint8_t* spread = nullptr;
};

}  // namespace

// Paints the spans of one row within the clip's columns [cx0, cx1).
template <size_t N>
static void PaintSpans(Framebuffer& fb, int y, int cx0, int cx1, const Span (&spans)[N], int count,
                       const RowColour& colour,
                       void (Framebuffer::*uniform)(int, int, int, const uint8_t*, uint32_t,
                                                    const uint8_t*),
                       void (Framebuffer::*pixels)(int, int, int, const uint8_t*, const uint8_t*,
                                                   const uint8_t*)) {
  for (int k = 0; k < count; ++k) {
    const Span& s = spans[k];
    const int a = std::max(s.x0, cx0), b = std::min(s.x1, cx1);
    if (a >= b) continue;
    const int skip = a - s.x0;
    if (colour.uniform)
      (fb.*uniform)(y, a, b, colour.rgb, colour.alpha, s.spread ? s.spread + 3 * skip : nullptr);
    else
      (fb.*pixels)(y, a, b, colour.colours + 3 * (a - colour.originX),
                   colour.alphas + (a - colour.originX), s.coverage ? s.coverage + skip : nullptr);
  }
}

void Framebuffer::FillRoundedRect(Rect rect, float radius, const ShapeFill& fill,
                                  const ShapeBorder& border) {
  if (!FiniteRect(rect) || m_clip.empty()) return;
  const PixelRect px = Snapped(rect);
  if (px.empty()) return;
  const int w = px.width(), h = px.height();
  const int r2 = HalfPixelRadius(radius, w, h);
  const RoundRect outer{px.x0, px.y0, px.x1, px.y1, r2 > 0 ? &m_shapes.Corner(r2) : nullptr};
  int bw = 0;
  if (border.width > 0 && Alpha8(border.color.a) > 0)
    bw = std::clamp(static_cast<int>(std::lround(std::min(border.width, 1.0e6f))), 1,
                    (std::min(w, h) + 1) / 2);
  RoundRect inner = outer;
  if (bw > 0) {
    const int innerR2 = std::max(r2 - 2 * bw, 0);
    inner = {px.x0 + bw, px.y0 + bw, px.x1 - bw, px.y1 - bw,
             innerR2 > 0 ? &m_shapes.Corner(innerR2) : nullptr};
  }
  const int cx0 = std::max(px.x0, m_clip.x0), cx1 = std::min(px.x1, m_clip.x1);
  const int cy0 = std::max(px.y0, m_clip.y0), cy1 = std::min(px.y1, m_clip.y1);
  if (cx0 >= cx1 || cy0 >= cy1) return;
  const size_t width = static_cast<size_t>(w);
  if (m_coverage.size() < 2 * width) m_coverage.resize(2 * width);
  if (m_coverage3.size() < 6 * width) m_coverage3.resize(6 * width);

  // Per-pixel coverage of [x0, x1) of row y into the scratch, both ways (odd shapes only: a
  // circle or a rectangle narrower than its two corners).
  const auto general = [&](const RoundRect& shape, const RoundRect* hole, int y, Span& span) {
    for (int x = span.x0; x < span.x1; ++x) {
      const uint8_t c = shape.At(x, y);
      const uint8_t v = hole ? static_cast<uint8_t>(c - std::min(c, hole->At(x, y))) : c;
      const size_t i = static_cast<size_t>(x - span.x0);
      m_coverage[i] = v;
      m_coverage3[3 * i] = m_coverage3[3 * i + 1] = m_coverage3[3 * i + 2] = v;
    }
    span.coverage = m_coverage.data();
    span.spread = m_coverage3.data();
  };
  // The spans of a filled shape's row.
  const auto shapeSpans = [&](const RoundRect& shape, int y, Span(&spans)[3]) {
    const int c = shape.side(), j = std::min(y - shape.y0, shape.y1 - 1 - y);
    if (j >= c) {
      spans[0] = {shape.x0, shape.x1};
      return 1;
    }
    if (2 * c > shape.x1 - shape.x0) {
      spans[0] = {shape.x0, shape.x1};
      general(shape, nullptr, y, spans[0]);
      return 1;
    }
    // Only the pixels the arc crosses need their coverage; those before it are left alone.
    const CornerMask& m = *shape.corner;
    const int clear = m.clearTo[static_cast<size_t>(j)];
    const int solid = m.solidFrom[static_cast<size_t>(j)];
    spans[0] = {shape.x0 + clear, shape.x0 + solid, m.Row(j) + clear, m.SpreadRow(j) + 3 * clear};
    spans[1] = {shape.x0 + solid, shape.x1 - solid};
    spans[2] = {shape.x1 - solid, shape.x1 - clear, m.ReversedRow(j) + (c - solid),
                m.SpreadReversedRow(j) + 3 * (c - solid)};
    return 3;
  };

  const Ramp ramp(fill, px.x0, px.y0, px.x1, px.y1);
  if (!inner.empty()) {
    RowColour colour;
    bool rowMade = false;
    if (!ramp.rowUniform()) {
      const size_t pixels = static_cast<size_t>(cx1 - cx0);
      if (m_rampColours.size() < 3 * pixels) m_rampColours.resize(3 * pixels);
      if (m_rampAlphas.size() < pixels) m_rampAlphas.resize(pixels);
      colour.uniform = false;
      colour.colours = m_rampColours.data();
      colour.alphas = m_rampAlphas.data();
      colour.originX = cx0;
    }
    for (int y = std::max(cy0, inner.y0); y < std::min(cy1, inner.y1); ++y) {
      if (ramp.rowUniform()) {
        uint8_t alpha;
        ramp.ColourAt(ramp.PositionAt(cx0, y), colour.rgb, alpha);
        colour.alpha = alpha;
      } else if (!rowMade || !ramp.columnUniform()) {
        ramp.FillRow(y, cx0, cx1, m_rampColours.data(), m_rampAlphas.data());
        rowMade = true;
      }
      Span spans[3];
      const int count = shapeSpans(inner, y, spans);
      PaintSpans(*this, y, cx0, cx1, spans, count, colour, &Framebuffer::UniformSpan,
                 &Framebuffer::PixelSpan);
    }
  }
  if (bw == 0) return;
  // The border: the outer shape less the inner one, in its own colour.
  RowColour colour;
  colour.rgb[0] = Channel8(border.color.r);
  colour.rgb[1] = Channel8(border.color.g);
  colour.rgb[2] = Channel8(border.color.b);
  colour.alpha = Alpha8(border.color.a);
  for (int y = cy0; y < cy1; ++y) {
    Span spans[3];
    if (inner.empty() || y < inner.y0 || y >= inner.y1) {
      const int count = shapeSpans(outer, y, spans);
      PaintSpans(*this, y, cx0, cx1, spans, count, colour, &Framebuffer::UniformSpan,
                 &Framebuffer::PixelSpan);
      continue;
    }
    // Left of the inner shape's fully covered run, and its mirror on the right.
    int from, to;
    inner.FullRun(y, from, to);
    const int band = from - outer.x0;
    if (2 * band > w) {
      spans[0] = {outer.x0, outer.x1};
      general(outer, &inner, y, spans[0]);
      PaintSpans(*this, y, cx0, cx1, spans, 1, colour, &Framebuffer::UniformSpan,
                 &Framebuffer::PixelSpan);
      continue;
    }
    const int co = outer.side(), jo = std::min(y - outer.y0, outer.y1 - 1 - y);
    const int ci = inner.side(), ji = std::min(y - inner.y0, inner.y1 - 1 - y);
    const uint8_t* outerRow = jo < co ? outer.corner->Row(jo) : nullptr;
    const uint8_t* innerRow = ji < ci ? inner.corner->Row(ji) : nullptr;
    uint8_t* ring = m_coverage.data();
    uint8_t* left = m_coverage3.data();
    uint8_t* right = m_coverage3.data() + 3 * static_cast<size_t>(band);
    for (int i = 0; i < band; ++i) {
      const uint8_t o = outerRow && i < co ? outerRow[i] : 255;
      const int k = i - bw;
      const uint8_t in = k < 0 ? 0 : (innerRow && k < ci ? innerRow[k] : 255);
      const auto v = static_cast<uint8_t>(o - std::min(o, in));
      const size_t l = 3 * static_cast<size_t>(i), r = 3 * static_cast<size_t>(band - 1 - i);
      ring[i] = v;
      left[l] = left[l + 1] = left[l + 2] = v;
      right[r] = right[r + 1] = right[r + 2] = v;
    }
    // Runs of the band: untouched (0), solid (255, no coverage needed) or blended.
    Span runs[8];
    int count = 0;
    for (int i = 0; i < band && count + 2 <= 8;) {
      int end = i + 1;
      const int kind = ring[i] == 0 ? 0 : ring[i] == 255 ? 2 : 1;
      const auto kindAt = [&](int e) { return ring[e] == 0 ? 0 : ring[e] == 255 ? 2 : 1; };
      while (end < band && kindAt(end) == kind) ++end;
      if (count + 2 > 8) end = band;
      if (kind != 0) {
        const bool solid = kind == 2;
        runs[count++] = {outer.x0 + i, outer.x0 + end, nullptr, solid ? nullptr : left + 3 * i};
        runs[count++] = {outer.x1 - end, outer.x1 - i, nullptr,
                         solid ? nullptr : right + 3 * (band - end)};
      }
      i = end;
    }
    PaintSpans(*this, y, cx0, cx1, runs, count, colour, &Framebuffer::UniformSpan,
               &Framebuffer::PixelSpan);
  }
}

void Framebuffer::DrawShadow(Rect rect, float radius, float blur, Color color,
                             std::optional<Rect> coveredBy) {
  if (!FiniteRect(rect) || m_clip.empty()) return;
  const uint32_t alpha = Alpha8(color.a);
  if (alpha == 0) return;
  const PixelRect px = Snapped(rect);
  if (px.empty() || px.width() > kMaxImageSide || px.height() > kMaxImageSide) return;
  const int r2 = HalfPixelRadius(radius, px.width(), px.height());
  const ShadowMask& mask = m_shapes.Shadow(px.width(), px.height(), r2, BlurBoxRadius(blur));
  const int sx = px.x0 - mask.reach, sy = px.y0 - mask.reach;
  const int cx0 = std::max(sx, m_clip.x0), cx1 = std::min(sx + mask.width, m_clip.x1);
  const int cy0 = std::max(sy, m_clip.y0), cy1 = std::min(sy + mask.height, m_clip.y1);
  if (cx0 >= cx1 || cy0 >= cy1) return;
  // The opaque rounded rectangle drawn over the shadow hides what lies under its full rows.
  RoundRect cover;
  if (coveredBy && FiniteRect(*coveredBy)) {
    const PixelRect c = Snapped(*coveredBy);
    const int cr2 = HalfPixelRadius(radius, c.width(), c.height());
    cover = {c.x0, c.y0, c.x1, c.y1, cr2 > 0 ? &m_shapes.Corner(cr2) : nullptr};
  }
  RowColour colour;
  colour.rgb[0] = Channel8(color.r);
  colour.rgb[1] = Channel8(color.g);
  colour.rgb[2] = Channel8(color.b);
  colour.alpha = alpha;
  for (int y = cy0; y < cy1; ++y) {
    const int kept = mask.KeptRow(y - sy);
    const uint8_t* row = mask.coverage.data() + static_cast<size_t>(kept) * mask.width * 3;
    const int from = sx + mask.fullFrom[static_cast<size_t>(kept)];
    const int to = sx + mask.fullTo[static_cast<size_t>(kept)];
    const Span parts[3] = {
        {sx, from, nullptr, row}, {from, to}, {to, sx + mask.width, nullptr, row + 3 * (to - sx)}};
    int hiddenFrom = 0, hiddenTo = 0;
    if (!cover.empty()) cover.FullRun(y, hiddenFrom, hiddenTo);
    // Each part less the hidden columns: up to two pieces.
    Span spans[6];
    int count = 0;
    for (const Span& part : parts) {
      if (part.x0 >= part.x1) continue;
      const auto piece = [&](int a, int b) {
        if (a >= b) return;
        spans[count++] = {a, b, nullptr, part.spread ? part.spread + 3 * (a - part.x0) : nullptr};
      };
      if (hiddenFrom >= hiddenTo) {
        piece(part.x0, part.x1);
      } else {
        piece(part.x0, std::min(part.x1, hiddenFrom));
        piece(std::max(part.x0, hiddenTo), part.x1);
      }
    }
    PaintSpans(*this, y, cx0, cx1, spans, count, colour, &Framebuffer::UniformSpan,
               &Framebuffer::PixelSpan);
  }
}

void Framebuffer::BlendBlurredMask(int x, int y, const uint8_t* coverage, int width, int height,
                                   int pitch, int blurRadius, Color color) {
  if (!coverage || width <= 0 || height <= 0) return;
  blurRadius = std::clamp(blurRadius, 0, 100);
  if (blurRadius == 0) {
    BlendMask(x, y, coverage, width, height, pitch, color);
    return;
  }
  const int pad = 3 * blurRadius;
  const int w = width + 2 * pad, h = height + 2 * pad;
  m_blurred.assign(static_cast<size_t>(w) * h, 0);
  for (int j = 0; j < height; ++j)
    std::memcpy(m_blurred.data() + static_cast<size_t>(j + pad) * w + pad,
                coverage + static_cast<ptrdiff_t>(j) * pitch, static_cast<size_t>(width));
  BlurPicture(m_blurred.data(), w, h, w, blurRadius, m_blurLine, m_blurOut);
  BlendMask(x - pad, y - pad, m_blurred.data(), w, h, w, color);
}

}  // namespace tarnel
