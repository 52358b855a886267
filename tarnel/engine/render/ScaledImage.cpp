#include <tarnel/engine/render/ScaledImage.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include <tarnel/engine/render/Blend.h>

namespace tarnel {

namespace {

struct Tap {
  int index;
  float weight;
};

// The source texels that make up each destination pixel along one axis, with normalised
// weights. Destination pixel i covers source coordinate u = start + (i + 0.5) * scale; the
// filter is a tent of radius max(1, scale) around it: bilinear when enlarging, an area-like
// average when shrinking. Texels outside [first, last] are clamped to the edge.
struct AxisTaps {
  std::vector<int> offsets;  // size + 1 entries into taps
  std::vector<Tap> taps;
};

AxisTaps BuildTaps(int size, float start, float length, int first, int last, FilterMode filter) {
  AxisTaps axis;
  axis.offsets.reserve(static_cast<size_t>(size) + 1);
  const double scale = static_cast<double>(length) / size;
  for (int i = 0; i < size; ++i) {
    axis.offsets.push_back(static_cast<int>(axis.taps.size()));
    const double u = start + (i + 0.5) * scale;
    if (filter == FilterMode::Point) {
      axis.taps.push_back({std::clamp(static_cast<int>(std::floor(u)), first, last), 1.0f});
      continue;
    }
    const double radius = std::max(1.0, scale);
    const int from = static_cast<int>(std::ceil(u - radius - 0.5));
    const int to = static_cast<int>(std::floor(u + radius - 0.5));
    const size_t begin = axis.taps.size();
    double total = 0;
    for (int k = from; k <= to; ++k) {
      const double w = 1.0 - std::abs(k + 0.5 - u) / radius;
      if (w <= 0) continue;
      const int index = std::clamp(k, first, last);
      // Clamped neighbours pile onto the edge texel; merge them to keep the tap list short.
      if (axis.taps.size() > begin && axis.taps.back().index == index)
        axis.taps.back().weight += static_cast<float>(w);
      else
        axis.taps.push_back({index, static_cast<float>(w)});
      total += w;
    }
    if (axis.taps.size() == begin) {
      axis.taps.push_back({std::clamp(static_cast<int>(std::floor(u)), first, last), 1.0f});
      total = 1;
    }
    for (size_t t = begin; t < axis.taps.size(); ++t)
      axis.taps[t].weight = static_cast<float>(axis.taps[t].weight / total);
  }
  axis.offsets.push_back(static_cast<int>(axis.taps.size()));
  return axis;
}

// One premultiplied RGBA sum (colour in 0..255*255, alpha in 0..255) to bytes, packed R, G, B,
// A from the lowest byte up: colour scaled by the tint and never above the alpha (drawing
// relies on it to stay in range). A pressed button changes its drawn size every frame, so this
// runs for every pixel of a fresh copy; the SSE2 form does the four channels at once and gives
// the same bytes as the plain one.
static_assert(std::endian::native == std::endian::little, "pixels are stored byte by byte");
#if defined(__SSE2__)
uint32_t PackPixel(const float* sum, __m128 tint) {
  __m128 v = _mm_mul_ps(_mm_loadu_ps(sum), tint);
  v = _mm_add_ps(_mm_min_ps(v, _mm_set1_ps(255.0f)), _mm_set1_ps(0.5f));
  const __m128i words = _mm_packs_epi32(_mm_cvttps_epi32(v), _mm_setzero_si128());
  const __m128i alpha = _mm_shufflelo_epi16(words, _MM_SHUFFLE(3, 3, 3, 3));
  return static_cast<uint32_t>(
      _mm_cvtsi128_si32(_mm_packus_epi16(_mm_min_epi16(words, alpha), alpha)));
}

// Four pixels at once: colour bytes to `colour` (12 bytes, plus one spare byte written past
// them, which must belong to a later pixel) and alpha bytes to `alpha`.
void PackFourPixels(const float* sum, __m128 tint, uint8_t* colour, uint8_t* alpha) {
  const auto words = [&](int first) {
    const auto toInt = [&](int pixel) {
      const __m128 v = _mm_mul_ps(_mm_loadu_ps(sum + 4 * pixel), tint);
      return _mm_cvttps_epi32(_mm_add_ps(_mm_min_ps(v, _mm_set1_ps(255.0f)), _mm_set1_ps(0.5f)));
    };
    const __m128i pair = _mm_packs_epi32(toInt(first), toInt(first + 1));
    const __m128i pairAlpha = _mm_shufflehi_epi16(
        _mm_shufflelo_epi16(pair, _MM_SHUFFLE(3, 3, 3, 3)), _MM_SHUFFLE(3, 3, 3, 3));
    return _mm_min_epi16(pair, pairAlpha);
  };
  const __m128i bytes = _mm_packus_epi16(words(0), words(2));  // RGBA RGBA RGBA RGBA
  for (int pixel = 0; pixel < 4; ++pixel) {
    const int packed = _mm_cvtsi128_si32(pixel == 0   ? bytes
                                         : pixel == 1 ? _mm_srli_si128(bytes, 4)
                                         : pixel == 2 ? _mm_srli_si128(bytes, 8)
                                                      : _mm_srli_si128(bytes, 12));
    std::memcpy(colour + 3 * pixel, &packed, 4);
  }
  const __m128i alphas = _mm_srli_epi32(bytes, 24);
  const int packedAlpha =
      _mm_cvtsi128_si32(_mm_packus_epi16(_mm_packs_epi32(alphas, alphas), _mm_setzero_si128()));
  std::memcpy(alpha, &packedAlpha, 4);
}
#else
// Filter weights are positive, so sums are never below 0.
uint8_t ToByte(float v) {
  return static_cast<uint8_t>(std::min(v, 255.0f) + 0.5f);
}
uint32_t PackPixel(const float* sum, const float* tint) {
  const uint32_t alpha = ToByte(sum[3]);
  const auto channel = [&](int c) { return std::min<uint32_t>(ToByte(sum[c] * tint[c]), alpha); };
  return channel(0) | channel(1) << 8 | channel(2) << 16 | alpha << 24;
}
#endif

// Colour times alpha for one source row, 4 floats a pixel: (r*a, g*a, b*a, a). Every product
// is an integer below 2^24, so the vector and plain forms agree exactly.
void PremultiplyRow(float* out, const uint8_t* in, int count, int channels) {
#if defined(__SSE2__)
  if (channels == 4) {
    const __m128i zero = _mm_setzero_si128();
    const __m128 colourLanes = _mm_castsi128_ps(_mm_set_epi32(0, -1, -1, -1));
    const __m128 alphaOne = _mm_set_ps(1.0f, 0.0f, 0.0f, 0.0f);
    for (int x = 0; x < count; ++x, in += 4, out += 4) {
      int bytes;
      std::memcpy(&bytes, in, sizeof bytes);
      const __m128i wide =
          _mm_unpacklo_epi16(_mm_unpacklo_epi8(_mm_cvtsi32_si128(bytes), zero), zero);
      const __m128 texel = _mm_cvtepi32_ps(wide);
      const __m128 alpha = _mm_shuffle_ps(texel, texel, _MM_SHUFFLE(3, 3, 3, 3));
      _mm_storeu_ps(out, _mm_mul_ps(texel, _mm_or_ps(_mm_and_ps(colourLanes, alpha), alphaOne)));
    }
    return;
  }
#endif
  for (int x = 0; x < count; ++x, in += channels, out += 4) {
    const float a = channels == 4 ? in[3] : 255.0f;
    out[0] = in[0] * a;
    out[1] = in[1] * a;
    out[2] = in[2] * a;
    out[3] = a;
  }
}

// The horizontal taps laid out for the inner loop: every pixel gets the same number of taps
// (the most any has); shorter lists are padded with weight 0 on their last texel, which adds
// exactly nothing. Offsets count floats into the premultiplied row.
struct FlatTaps {
  int perPixel = 1;
  std::vector<int> offsets;
  std::vector<float> weights;
};

FlatTaps Flatten(const AxisTaps& axis, int size, int first) {
  FlatTaps flat;
  for (int x = 0; x < size; ++x)
    flat.perPixel = std::max(flat.perPixel, axis.offsets[x + 1] - axis.offsets[x]);
  flat.offsets.reserve(static_cast<size_t>(size) * flat.perPixel);
  flat.weights.reserve(static_cast<size_t>(size) * flat.perPixel);
  for (int x = 0; x < size; ++x) {
    const int from = axis.offsets[x], to = axis.offsets[x + 1];
    for (int k = 0; k < flat.perPixel; ++k) {
      const Tap& tap = axis.taps[static_cast<size_t>(std::min(from + k, to - 1))];
      flat.offsets.push_back((tap.index - first) * 4);
      flat.weights.push_back(from + k < to ? tap.weight : 0.0f);
    }
  }
  return flat;
}

// out[x] = sum over k of row[offsets[x, k]] * weights[x, k], 4 floats a pixel, summed in tap
// order from the first product, as the plain loop does.
void ResampleAcross(float* out, const float* row, const FlatTaps& taps, int count) {
  const int n = taps.perPixel;
  const int* offset = taps.offsets.data();
  const float* weight = taps.weights.data();
#if defined(__SSE2__)
  if (n == 2) {  // enlarging or mild shrinking: the usual case
    for (int x = 0; x < count; ++x, offset += 2, weight += 2) {
      const __m128 first = _mm_mul_ps(_mm_loadu_ps(row + offset[0]), _mm_set1_ps(weight[0]));
      const __m128 second = _mm_mul_ps(_mm_loadu_ps(row + offset[1]), _mm_set1_ps(weight[1]));
      _mm_storeu_ps(out + 4 * x, _mm_add_ps(first, second));
    }
    return;
  }
  for (int x = 0; x < count; ++x, offset += n, weight += n) {
    __m128 sum = _mm_mul_ps(_mm_loadu_ps(row + offset[0]), _mm_set1_ps(weight[0]));
    for (int k = 1; k < n; ++k)
      sum = _mm_add_ps(sum, _mm_mul_ps(_mm_loadu_ps(row + offset[k]), _mm_set1_ps(weight[k])));
    _mm_storeu_ps(out + 4 * x, sum);
  }
#else
  for (int x = 0; x < count; ++x, offset += n, weight += n)
    for (int c = 0; c < 4; ++c) {
      float sum = row[offset[0] + c] * weight[0];
      for (int k = 1; k < n; ++k) sum += row[offset[k] + c] * weight[k];
      out[4 * x + c] = sum;
    }
#endif
}

// Index of the first byte in [from, end) that is not 255, or end; eight at a time, since the
// inside of a button is long runs of opaque pixels.
int EndOfOpaqueRun(const uint8_t* alpha, int from, int end) {
  constexpr uint64_t kAllOpaque = ~uint64_t{0};
  int x = from;
  for (; x + 8 <= end; x += 8) {
    uint64_t word;
    std::memcpy(&word, alpha + x, sizeof word);
    if (word != kAllOpaque) break;
  }
  while (x < end && alpha[x] == 255) ++x;
  return x;
}

}  // namespace

ScaledImage::ScaledImage(const Texture2D& texture, const ScaledImageKey& key) : m_key(key) {
  const int w = std::max(0, key.width);
  const int h = std::max(0, key.height);
  m_key.width = w;
  m_key.height = h;
  m_colour.assign(static_cast<size_t>(w) * h * 3, 0);
  m_spans.assign(static_cast<size_t>(h), RowSpan{});
  if (w == 0 || h == 0 || texture.empty()) {
    m_opaque = false;
    m_transparency.assign(m_colour.size(), 255);
    return;
  }

  const Rect& src = key.source;
  const int firstX = std::clamp(static_cast<int>(std::floor(src.x)), 0, texture.width() - 1);
  const int lastX =
      std::clamp(static_cast<int>(std::ceil(src.x + src.width)) - 1, firstX, texture.width() - 1);
  const int firstY = std::clamp(static_cast<int>(std::floor(src.y)), 0, texture.height() - 1);
  const int lastY =
      std::clamp(static_cast<int>(std::ceil(src.y + src.height)) - 1, firstY, texture.height() - 1);
  const AxisTaps columns = BuildTaps(w, src.x, src.width, firstX, lastX, key.filter);
  const AxisTaps rows = BuildTaps(h, src.y, src.height, firstY, lastY, key.filter);

  // Each source row the vertical taps reach is premultiplied and resampled across once, into a
  // ring of rows just deep enough for one destination row's taps (they only move down); each
  // destination row is then a weighted sum of whole rows, a flat loop. The ring keeps the work
  // in the cache however large the picture.
  const int channels = texture.channels();
  const int spanWidth = lastX - firstX + 1;
  int depth = 1;
  for (int y = 0; y < h; ++y) {
    int low = lastY, high = firstY;
    for (int t = rows.offsets[y]; t < rows.offsets[y + 1]; ++t) {
      low = std::min(low, rows.taps[static_cast<size_t>(t)].index);
      high = std::max(high, rows.taps[static_cast<size_t>(t)].index);
    }
    depth = std::max(depth, high - low + 1);
  }
  const FlatTaps across = Flatten(columns, w, firstX);
  const size_t rowFloats = static_cast<size_t>(w) * 4;
  std::vector<float> ring(rowFloats * static_cast<size_t>(depth));
  std::vector<int> ringRow(static_cast<size_t>(depth), -1);
  std::vector<float> premultiplied(static_cast<size_t>(spanWidth) * 4);
  const auto sourceRow = [&](int sy) -> const float* {
    const size_t slot = static_cast<size_t>(sy % depth);
    float* out = ring.data() + slot * rowFloats;
    if (ringRow[slot] == sy) return out;
    ringRow[slot] = sy;
    PremultiplyRow(premultiplied.data(), texture.Row(sy) + static_cast<size_t>(firstX) * channels,
                   spanWidth, channels);
    ResampleAcross(out, premultiplied.data(), across, w);
    return out;
  };

  const float tint[4] = {key.tint.r / (255.0f * 255.0f), key.tint.g / (255.0f * 255.0f),
                         key.tint.b / (255.0f * 255.0f), 1.0f};
#if defined(__SSE2__)
  const __m128 tintForPacking = _mm_loadu_ps(tint);
#else
  const float* tintForPacking = tint;
#endif
  std::vector<float> sum(rowFloats);
  std::vector<uint8_t> alphaBytes(static_cast<size_t>(w) * h);
  for (int y = 0; y < h; ++y) {
    // Every destination row has at least one tap; the first sets the sum.
    for (int t = rows.offsets[y]; t < rows.offsets[y + 1]; ++t) {
      const Tap& tap = rows.taps[static_cast<size_t>(t)];
      const float* row = sourceRow(tap.index);
      if (t == rows.offsets[y])
        blend::ScaleFloatRow(sum.data(), row, tap.weight, static_cast<int>(rowFloats));
      else
        blend::AddScaledFloatRow(sum.data(), row, tap.weight, static_cast<int>(rowFloats));
    }
    uint8_t* colour = m_colour.data() + static_cast<size_t>(y) * w * 3;
    uint8_t* alphaOut = alphaBytes.data() + static_cast<size_t>(y) * w;
    int x = 0;
#if defined(__SSE2__)
    for (; x + 4 < w; x += 4)
      PackFourPixels(sum.data() + 4 * x, tintForPacking, colour + 3 * x, alphaOut + x);
#endif
    for (; x < w; ++x) {
      const uint32_t pixel = PackPixel(sum.data() + 4 * x, tintForPacking);
      // A four-byte store; its fourth byte lands on the next pixel, which is written after.
      std::memcpy(colour + 3 * x, &pixel, x + 1 < w ? 4 : 3);
      alphaOut[x] = static_cast<uint8_t>(pixel >> 24);
    }
    RowSpan& span = m_spans[static_cast<size_t>(y)];
    int begin = 0, end = w;
    while (begin < end && alphaOut[begin] == 0) ++begin;
    while (end > begin && alphaOut[end - 1] == 0) --end;
    span.begin = span.solidBegin = span.solidEnd = begin;
    span.end = end;
    for (int x = begin; x < end;) {
      if (alphaOut[x] != 255) {
        ++x;
        continue;
      }
      const int run = EndOfOpaqueRun(alphaOut, x, end);
      if (run - x > span.solidEnd - span.solidBegin) {
        span.solidBegin = x;
        span.solidEnd = run;
      }
      x = run;
    }
    if (begin != 0 || end != w || span.solidBegin != 0 || span.solidEnd != w) m_opaque = false;
  }
  if (!m_opaque) {
    m_transparency.resize(m_colour.size());
    blend::ExpandTransparency(m_transparency.data(), alphaBytes.data(),
                              static_cast<int>(alphaBytes.size()));
  }
}

}  // namespace tarnel
