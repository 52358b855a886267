// Rounded rectangles, colour ramps, borders and soft shadows. Straight edges snap to pixel
// edges as every other primitive does; only the arcs and the blurs are anti-aliased, with
// integer arithmetic (and doubles only where a ramp's position is found, which IEEE makes the
// same everywhere), so golden pictures match exactly.

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>

#include <tarnel/engine/render/Blend.h>
#include <tarnel/engine/render/Framebuffer.h>
#include <tarnel/engine/render/Png.h>

namespace tarnel {

using blend::Alpha8;
using blend::Channel8;
using blend::PixelEdge;

namespace {

// round(a * b / 255) for a, b <= 255.
inline uint8_t Mul255(uint32_t a, uint32_t b) {
  const uint32_t t = a * b + 128;
  return static_cast<uint8_t>((t + (t >> 8)) >> 8);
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
    std::memcpy(m_pattern.data(), rgb, 3);
    for (size_t filled = 3; filled < bytes; filled *= 2)
      std::memcpy(m_pattern.data() + filled, m_pattern.data(), std::min(filled, bytes - filled));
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
  const size_t bytes = static_cast<size_t>(n) * 3;
  uint8_t* dst = Row(y) + static_cast<size_t>(x0) * 3;
  if (!coverage) {
    if (alpha == 255)
      std::memcpy(dst, Pattern(rgb, n), bytes);
    else
      blend::BlendUniformRow(dst, PatternSource(rgb, alpha, n), 255 - alpha,
                             static_cast<int>(bytes));
    return;
  }
  if (m_spread.size() < bytes) m_spread.resize(bytes);
  for (int i = 0; i < n; ++i)
    m_spread[3 * i] = m_spread[3 * i + 1] = m_spread[3 * i + 2] = coverage[i];
  blend::BlendCoverageRow(dst, Pattern(rgb, n), m_spread.data(), alpha, static_cast<int>(bytes));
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

void Framebuffer::FillRoundedRect(Rect rect, float radius, const ShapeFill& fill,
                                  const ShapeBorder& border) {
  if (!FiniteRect(rect) || m_clip.empty()) return;
  const PixelRect px = Snapped(rect);
  if (px.empty()) return;
  const int w = px.width(), h = px.height();
  const int r2 = HalfPixelRadius(radius, w, h);
  RoundRect outer{px.x0, px.y0, px.x1, px.y1, r2 > 0 ? &m_shapes.Corner(r2) : nullptr};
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
  const size_t pixels = static_cast<size_t>(cx1 - cx0);
  if (m_coverage.size() < pixels) m_coverage.resize(pixels);

  // Coverage of `shape` less `hole` over [x0, x1) of row y, into m_coverage.
  const auto coverageOf = [&](const RoundRect& shape, const RoundRect* hole, int y, int x0,
                              int x1) {
    for (int x = x0; x < x1; ++x) {
      const uint8_t c = shape.At(x, y);
      m_coverage[static_cast<size_t>(x - x0)] =
          hole ? static_cast<uint8_t>(c - std::min(c, hole->At(x, y))) : c;
    }
    return m_coverage.data();
  };

  const Ramp ramp(fill, px.x0, px.y0, px.x1, px.y1);
  if (!inner.empty()) {
    bool rowMade = false;
    if (!ramp.rowUniform()) {
      if (m_rampColours.size() < 3 * pixels) m_rampColours.resize(3 * pixels);
      if (m_rampAlphas.size() < pixels) m_rampAlphas.resize(pixels);
    }
    for (int y = std::max(cy0, inner.y0); y < std::min(cy1, inner.y1); ++y) {
      int from, to;
      inner.FullRun(y, from, to);
      const int a0 = std::max(inner.x0, cx0), a1 = std::min(from, cx1);
      const int b0 = std::max(from, cx0), b1 = std::min(to, cx1);
      const int c0 = std::max(to, cx0), c1 = std::min(inner.x1, cx1);
      if (ramp.rowUniform()) {
        uint8_t rgb[3], alpha;
        ramp.ColourAt(ramp.PositionAt(cx0, y), rgb, alpha);
        if (a0 < a1) UniformSpan(y, a0, a1, rgb, alpha, coverageOf(inner, nullptr, y, a0, a1));
        UniformSpan(y, b0, b1, rgb, alpha, nullptr);
        if (c0 < c1) UniformSpan(y, c0, c1, rgb, alpha, coverageOf(inner, nullptr, y, c0, c1));
        continue;
      }
      if (!rowMade || !ramp.columnUniform()) {
        ramp.FillRow(y, cx0, cx1, m_rampColours.data(), m_rampAlphas.data());
        rowMade = true;
      }
      const auto colours = [&](int x) {
        return m_rampColours.data() + 3 * static_cast<size_t>(x - cx0);
      };
      const auto alphas = [&](int x) { return m_rampAlphas.data() + static_cast<size_t>(x - cx0); };
      if (a0 < a1)
        PixelSpan(y, a0, a1, colours(a0), alphas(a0), coverageOf(inner, nullptr, y, a0, a1));
      if (b0 < b1) PixelSpan(y, b0, b1, colours(b0), alphas(b0), nullptr);
      if (c0 < c1)
        PixelSpan(y, c0, c1, colours(c0), alphas(c0), coverageOf(inner, nullptr, y, c0, c1));
    }
  }
  if (bw == 0) return;
  // The border: the outer shape less the inner one, in its own colour.
  const uint8_t rgb[3] = {Channel8(border.color.r), Channel8(border.color.g),
                          Channel8(border.color.b)};
  const uint32_t alpha = Alpha8(border.color.a);
  for (int y = cy0; y < cy1; ++y) {
    int from, to;
    if (inner.empty() || y < inner.y0 || y >= inner.y1) {
      outer.FullRun(y, from, to);
      const int a1 = std::min(std::max(from, cx0), cx1), c0 = std::max(std::min(to, cx1), cx0);
      if (cx0 < a1) UniformSpan(y, cx0, a1, rgb, alpha, coverageOf(outer, nullptr, y, cx0, a1));
      UniformSpan(y, a1, c0, rgb, alpha, nullptr);
      if (c0 < cx1) UniformSpan(y, c0, cx1, rgb, alpha, coverageOf(outer, nullptr, y, c0, cx1));
      continue;
    }
    inner.FullRun(y, from, to);
    const int a1 = std::min(std::max(from, cx0), cx1), c0 = std::max(std::min(to, cx1), a1);
    if (cx0 < a1) UniformSpan(y, cx0, a1, rgb, alpha, coverageOf(outer, &inner, y, cx0, a1));
    if (c0 < cx1) UniformSpan(y, c0, cx1, rgb, alpha, coverageOf(outer, &inner, y, c0, cx1));
  }
}

void Framebuffer::DrawShadow(Rect rect, float radius, float blur, Color color) {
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
  const uint8_t rgb[3] = {Channel8(color.r), Channel8(color.g), Channel8(color.b)};
  for (int y = cy0; y < cy1; ++y) {
    const int kept = mask.KeptRow(y - sy);
    const uint8_t* row = mask.coverage.data() + static_cast<size_t>(kept) * mask.width;
    const int from = sx + mask.fullFrom[static_cast<size_t>(kept)];
    const int to = sx + mask.fullTo[static_cast<size_t>(kept)];
    const int a1 = std::min(std::max(from, cx0), cx1), c0 = std::max(std::min(to, cx1), a1);
    if (cx0 < a1) UniformSpan(y, cx0, a1, rgb, alpha, row + (cx0 - sx));
    UniformSpan(y, a1, c0, rgb, alpha, nullptr);
    if (c0 < cx1) UniformSpan(y, c0, cx1, rgb, alpha, row + (c0 - sx));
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
