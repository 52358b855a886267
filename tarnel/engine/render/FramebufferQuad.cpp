// Parallelogram drawing: rotated sprites (a spinner), solid quads and lines. These are rare and
// small, so texels are sampled per pixel here; the common axis-aligned sprite goes through the
// resampled copies in FramebufferTexture.cpp.

#include <algorithm>
#include <cmath>
#include <limits>

#include <tarnel/engine/render/Blend.h>
#include <tarnel/engine/render/Framebuffer.h>
#include <tarnel/engine/render/ScaledImage.h>

namespace tarnel {

using blend::Alpha8;

namespace {

// Corners this far off screen are bad geometry, not a picture: the arithmetic would lose all
// precision.
bool Finite(Vector2 p) {
  // NaN fails both comparisons, so it is rejected along with infinities.
  return std::abs(p.x) < 1.0e7f && std::abs(p.y) < 1.0e7f;
}

int ClampToInt(double v) {
  // Casting a double outside int's range is undefined, and the row limits can be huge for nearly
  // flat edges. The bound leaves room to add 1 afterwards.
  return static_cast<int>(std::clamp(v, -1.0e8, 1.0e8));
}

// Narrows [lo, hi) to the dx where a + b * dx lies in [0, 1).
void Limit(double a, double b, double& lo, double& hi) {
  // The parameter is constant along the row, so either every pixel qualifies or none does. The
  // empty range stays empty if Limit is called again for the other parameter.
  if (b == 0) {
    if (!(a >= 0 && a < 1)) hi = lo = 0;
    return;
  }
  // The dx where the value reaches 0 and 1. With a = -0.5 and b = 0.25 these are 2 and 6; a
  // negative b swaps their order, hence the min and max below.
  const double r0 = -a / b;
  const double r1 = (1 - a) / b;
  lo = std::max(lo, std::min(r0, r1));
  hi = std::min(hi, std::max(r0, r1));
}

// Visits, row by row, the pixels whose centres fall inside origin + s * u + t * v with s and t
// in [0, 1). `span(y, x0, x1, s, t, ds, dt)` gets the parameters at the centre of pixel x0
// and their step per pixel.
template <typename Span>
void Rasterise(const PixelRect& clip, Vector2 origin, Vector2 u, Vector2 v, Span&& span) {
  // Solves the two linear equations for s and t by Cramer's rule. A determinant near zero means
  // the parallelogram has collapsed to a line, and the negated test also drops NaN.
  const double det = static_cast<double>(u.x) * v.y - static_cast<double>(u.y) * v.x;
  if (!(std::abs(det) > 1e-9) || clip.empty()) return;
  const double ys[4] = {origin.y, origin.y + u.y, origin.y + v.y, origin.y + u.y + v.y};
  const int y0 = std::max(clip.y0, ClampToInt(std::floor(*std::min_element(ys, ys + 4))));
  const int y1 = std::min(clip.y1, ClampToInt(std::ceil(*std::max_element(ys, ys + 4))) + 1);
  // Along a row s and t are linear in x: sB and tB are their steps per pixel, while sA and tA are
  // their values at x = origin.x.
  const double sB = v.y / det;
  const double tB = -u.y / det;
  for (int py = y0; py < y1; ++py) {
    const double cy = py + 0.5 - origin.y;
    const double sA = -cy * v.x / det;
    const double tA = cy * u.x / det;
    double lo = -std::numeric_limits<double>::infinity();
    double hi = std::numeric_limits<double>::infinity();
    Limit(sA, sB, lo, hi);
    Limit(tA, tB, lo, hi);
    if (!(lo < hi)) continue;
    // Pixel x has its centre at x + 0.5, so this is the first one at or after the left limit. The
    // right limit rounds the same way but is exclusive: one shape ending at 6.5 stops before pixel
    // 6 and a neighbour starting at 6.5 begins with it, leaving no gap or overlap.
    const int x0 = std::max(clip.x0, ClampToInt(std::ceil(lo + origin.x - 0.5)));
    const int x1 = std::min(clip.x1, ClampToInt(std::ceil(hi + origin.x - 0.5)));
    if (x0 >= x1) continue;
    const double dx = x0 + 0.5 - origin.x;
    span(py, x0, x1, sA + sB * dx, tA + tB * dx, sB, tB);
  }
}

// Premultiplied texel fetches from a source rectangle of a texture, clamped to its edges.
class QuadSampler {
 public:
  // [0, 1], NaN as 0.
  static double Unit(double v) { return v >= 0 ? (v <= 1 ? v : 1) : 0; }

  // Keeps a reference, so the texture must outlive the sampler. It must not be empty either, or
  // the clamps below would have an upper bound under 0.
  QuadSampler(const Texture2D& texture, const Rect& source)
      : m_texture(texture),
        m_channels(texture.channels()),
        m_source(source),
        m_bilinear(texture.filterMode() == FilterMode::Bilinear) {
    // Whole texels touched by the source rectangle: x = 2.5 with width 3 gives 2 to 5. Fetch
    // clamps to these, so filtering does not pull in texels from beyond the chosen part.
    m_x0 = std::clamp(static_cast<int>(std::floor(source.x)), 0, texture.width() - 1);
    m_x1 = std::clamp(static_cast<int>(std::ceil(source.x + source.width)) - 1, m_x0,
                      texture.width() - 1);
    m_y0 = std::clamp(static_cast<int>(std::floor(source.y)), 0, texture.height() - 1);
    m_y1 = std::clamp(static_cast<int>(std::ceil(source.y + source.height)) - 1, m_y0,
                      texture.height() - 1);
  }

  // Premultiplied colour (0..255) and alpha (0..1) at the parameters s, t in [0, 1].
  void Sample(double s, double t, float out[4]) const {
    // Stepping s and t along a span gathers rounding error, so they may stray slightly outside [0,
    // 1].
    const double u = m_source.x + Unit(s) * m_source.width;
    const double v = m_source.y + Unit(t) * m_source.height;
    if (!m_bilinear) {
      Fetch(static_cast<int>(std::floor(u)), static_cast<int>(std::floor(v)), 1.0f, out, true);
      return;
    }
    // Texel centres lie at half positions, so shift before splitting into index and weight. At u =
    // 3.25, fu is 2.75: texel 2 counts for a quarter and texel 3 for three quarters.
    const double fu = u - 0.5, fv = v - 0.5;
    const int ix = static_cast<int>(std::floor(fu)), iy = static_cast<int>(std::floor(fv));
    const float wx = static_cast<float>(fu - ix), wy = static_cast<float>(fv - iy);
    // This call must come first, since it clears out before adding; the other three only add. The
    // four weights sum to 1.
    Fetch(ix, iy, (1 - wx) * (1 - wy), out, true);
    Fetch(ix + 1, iy, wx * (1 - wy), out, false);
    Fetch(ix, iy + 1, (1 - wx) * wy, out, false);
    Fetch(ix + 1, iy + 1, wx * wy, out, false);
  }

 private:
  void Fetch(int x, int y, float weight, float out[4], bool first) const {
    x = std::clamp(x, m_x0, m_x1);
    y = std::clamp(y, m_y0, m_y1);
    const uint8_t* p = m_texture.Row(y) + static_cast<size_t>(x) * m_channels;
    // Colour is weighted by alpha as well, so the hidden colour of transparent texels does not
    // bleed into visible edges. A texture without four channels counts as opaque.
    const float a = (m_channels == 4 ? p[3] / 255.0f : 1.0f) * weight;
    if (first) out[0] = out[1] = out[2] = out[3] = 0;
    out[0] += p[0] * a;
    out[1] += p[1] * a;
    out[2] += p[2] * a;
    out[3] += a;
  }

  const Texture2D& m_texture;
  int m_channels;
  Rect m_source;
  bool m_bilinear;
  int m_x0, m_x1, m_y0, m_y1;
};

}  // namespace

void Framebuffer::FillQuad(Vector2 topLeft, Vector2 topRight, Vector2 bottomLeft, Color color) {
  if (!Finite(topLeft) || !Finite(topRight) || !Finite(bottomLeft)) return;
  const uint32_t alpha = Alpha8(color.a);
  if (alpha == 0) return;
  // No span is wider than the framebuffer, so one row of m_width pixels serves them all.
  const uint16_t* source = UniformSource(color, alpha, m_width);
  Rasterise(m_clip, topLeft, topRight - topLeft, bottomLeft - topLeft,
            [&](int y, int x0, int x1, double, double, double, double) {
              BlendUniformSpan(y, x0, x1, source, 255 - alpha);
            });
}

void Framebuffer::DrawLine(Vector2 from, Vector2 to, Color color, float thickness) {
  if (!Finite(from) || !Finite(to) || !(thickness > 0)) return;
  const Vector2 along = to - from;
  const float length = along.magnitude();
  if (!(length > 0)) return;
  // A vector across the line, half the thickness long. From (0, 0) to (10, 0) with thickness 2 it
  // is (0, 1), so the quad runs from y = -1 to y = 1. The ends are cut flat at the two points.
  const Vector2 half = Vector2{-along.y, along.x} * (0.5f * thickness / length);
  FillQuad(from - half, to - half, from + half, color);
}

void Framebuffer::DrawTextureQuad(const Texture2D& texture, Vector2 topLeft, Vector2 topRight,
                                  Vector2 bottomLeft, const TextureDrawOptions& options) {
  if (texture.empty() || !Finite(topLeft) || !Finite(topRight) || !Finite(bottomLeft)) return;
  const float fade = static_cast<float>(Alpha8(options.tint.a)) / 255.0f;
  if (!(fade > 0)) return;
  const Rect source = ResolveSource(texture, options.source);
  if (!(source.width > 0)) return;
  const QuadSampler sampler(texture, source);
  const float tint[3] = {blend::Channel8(options.tint.r) / 255.0f,
                         blend::Channel8(options.tint.g) / 255.0f,
                         blend::Channel8(options.tint.b) / 255.0f};
  Rasterise(m_clip, topLeft, topRight - topLeft, bottomLeft - topLeft,
            [&](int y, int x0, int x1, double s, double t, double ds, double dt) {
              uint8_t* dst = Row(y) + static_cast<size_t>(x0) * 3;
              for (int x = x0; x < x1; ++x, s += ds, t += dt, dst += 3) {
                float texel[4];
                sampler.Sample(s, t, texel);
                const float a = texel[3] * fade;
                if (!(a > 0)) continue;
                const float keep = 1 - a;
                for (int c = 0; c < 3; ++c) {
                  // The texel is already multiplied by its own alpha, so only tint and fade are
                  // applied. An opaque texel of 200 with fade 0.4 and no tint over 100 gives 80 +
                  // 60 = 140.
                  const float value = texel[c] * tint[c] * fade + dst[c] * keep;
                  dst[c] = static_cast<uint8_t>(std::min(value + 0.5f, 255.0f));
                }
              }
            });
}

void Framebuffer::DrawTextureRotated(const Texture2D& texture, Rect rect, float degrees,
                                     Vector2 pivot, const TextureDrawOptions& options) {
  // Only the angle is checked here; a bad rectangle or pivot yields bad corners, which
  // DrawTextureQuad rejects.
  if (!std::isfinite(degrees)) return;
  const double radians = static_cast<double>(degrees) * 3.14159265358979323846 / 180.0;
  const float c = static_cast<float>(std::cos(radians));
  const float s = static_cast<float>(std::sin(radians));
  const Vector2 centre{rect.x + rect.width * pivot.x, rect.y + rect.height * pivot.y};
  // Counter-clockwise on screen with y pointing down.
  const auto turn = [&](float x, float y) {
    const Vector2 d{x - centre.x, y - centre.y};
    // At 90 degrees c is 0 and s is 1, so a point 10 to the right of the centre moves to 10 above
    // it.
    return Vector2{centre.x + d.x * c + d.y * s, centre.y - d.x * s + d.y * c};
  };
  DrawTextureQuad(texture, turn(rect.x, rect.y), turn(rect.x + rect.width, rect.y),
                  turn(rect.x, rect.y + rect.height), options);
}

}  // namespace tarnel
