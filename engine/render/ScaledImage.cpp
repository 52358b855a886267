#include "engine/render/ScaledImage.h"

#include <algorithm>
#include <cmath>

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

// Filter weights are positive, so sums are never below 0.
uint8_t ToByte(float v) {
  return static_cast<uint8_t>(std::min(v, 255.0f) + 0.5f);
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
  const size_t rowFloats = static_cast<size_t>(w) * 4;
  std::vector<float> ring(rowFloats * static_cast<size_t>(depth));
  std::vector<int> ringRow(static_cast<size_t>(depth), -1);
  std::vector<float> premultiplied(static_cast<size_t>(spanWidth) * 4);
  const auto across = [&](int sy) -> const float* {
    const size_t slot = static_cast<size_t>(sy % depth);
    float* out = ring.data() + slot * rowFloats;
    if (ringRow[slot] == sy) return out;
    ringRow[slot] = sy;
    const uint8_t* in = texture.Row(sy) + static_cast<size_t>(firstX) * channels;
    for (int x = 0; x < spanWidth; ++x, in += channels) {
      const float a = channels == 4 ? in[3] : 255.0f;
      premultiplied[4 * x + 0] = in[0] * a;  // colour * alpha, in 0..255*255
      premultiplied[4 * x + 1] = in[1] * a;
      premultiplied[4 * x + 2] = in[2] * a;
      premultiplied[4 * x + 3] = a;  // 0..255
    }
    for (int x = 0; x < w; ++x) {
      float r = 0, g = 0, b = 0, a = 0;
      for (int t = columns.offsets[x]; t < columns.offsets[x + 1]; ++t) {
        const Tap& tap = columns.taps[static_cast<size_t>(t)];
        const float* p = premultiplied.data() + static_cast<size_t>(tap.index - firstX) * 4;
        r += p[0] * tap.weight;
        g += p[1] * tap.weight;
        b += p[2] * tap.weight;
        a += p[3] * tap.weight;
      }
      out[4 * x + 0] = r;
      out[4 * x + 1] = g;
      out[4 * x + 2] = b;
      out[4 * x + 3] = a;
    }
    return out;
  };

  const float tintR = key.tint.r / (255.0f * 255.0f);
  const float tintG = key.tint.g / (255.0f * 255.0f);
  const float tintB = key.tint.b / (255.0f * 255.0f);
  std::vector<float> sum(rowFloats);
  std::vector<uint8_t> alphaBytes(static_cast<size_t>(w) * h);
  for (int y = 0; y < h; ++y) {
    std::fill(sum.begin(), sum.end(), 0.0f);
    for (int t = rows.offsets[y]; t < rows.offsets[y + 1]; ++t) {
      const Tap& tap = rows.taps[static_cast<size_t>(t)];
      const float* row = across(tap.index);
      for (size_t i = 0; i < rowFloats; ++i) sum[i] += row[i] * tap.weight;
    }
    uint8_t* colour = m_colour.data() + static_cast<size_t>(y) * w * 3;
    uint8_t* alphaOut = alphaBytes.data() + static_cast<size_t>(y) * w;
    for (int x = 0; x < w; ++x) {
      const float* p = sum.data() + 4 * x;
      const uint8_t alpha = ToByte(p[3]);
      // Premultiplied colour never exceeds its alpha; drawing relies on it to stay in range.
      colour[3 * x + 0] = std::min(ToByte(p[0] * tintR), alpha);
      colour[3 * x + 1] = std::min(ToByte(p[1] * tintG), alpha);
      colour[3 * x + 2] = std::min(ToByte(p[2] * tintB), alpha);
      alphaOut[x] = alpha;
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
      int run = x;
      while (run < end && alphaOut[run] == 255) ++run;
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
    for (size_t i = 0, n = alphaBytes.size(); i < n; ++i) {
      const uint8_t t = static_cast<uint8_t>(255 - alphaBytes[i]);
      m_transparency[3 * i + 0] = t;
      m_transparency[3 * i + 1] = t;
      m_transparency[3 * i + 2] = t;
    }
  }
}

}  // namespace tarnel
