#pragma once

// Fixed-point helpers shared by the framebuffer's inner loops. Everything is 8-bit per channel;
// alpha is 0..255. The loops are written over plain byte rows so the compiler vectorises them.

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace tarnel::blend {

// Alpha in [0, 1] to 0..255, rounding; NaN and values below 0 are 0.
inline uint32_t Alpha8(float a) {
  if (!(a > 0.0f)) return 0;
  if (a >= 1.0f) return 255;
  return static_cast<uint32_t>(a * 255.0f + 0.5f);
}

inline uint8_t Channel8(float c) {
  return static_cast<uint8_t>(Alpha8(c));
}

// Row loops over plain bytes (Blend.cpp). Each keeps its intermediates within 16 bits, so the
// compiler packs 8 (SSE2) or 16 (AVX2, picked at run time where the CPU has it) channels into a
// register. `bytes` is 3 per pixel.

// Float rows for resampling: out = in * weight, and out += in * weight. No fused multiply-add
// on any path, so every CPU gives the same bytes.
void ScaleFloatRow(float* out, const float* in, float weight, int count);
void AddScaledFloatRow(float* out, const float* in, float weight, int count);
// out holds 255 - alpha[i] three times for each i, the layout the blending loops read.
void ExpandTransparency(uint8_t* out, const uint8_t* alpha, int count);

// Straight src-over of one uniform colour: dst = round((src * a + dst * (255 - a)) / 255).
// `source` holds src * a for each byte of the row (the colour repeated per pixel).
void BlendUniformRow(uint8_t* dst, const uint16_t* source, uint32_t inverse, int bytes);

// Premultiplied src-over: dst = colour + round(dst * transparency / 255), where transparency is
// 255 - alpha per byte and colour <= alpha.
void BlendPremultipliedRow(uint8_t* dst, const uint8_t* colour, const uint8_t* transparency,
                           int bytes);

// Premultiplied src-over with an extra opacity `fade` (0..255) on the source.
void BlendPremultipliedRowFaded(uint8_t* dst, const uint8_t* colour, const uint8_t* transparency,
                                uint32_t fade, int bytes);

// Opaque colour bytes drawn with opacity `alpha` (0..255).
void BlendOpaqueRowFaded(uint8_t* dst, const uint8_t* colour, uint32_t alpha, int bytes);

// A straight colour (`colour` repeated per pixel) through per-byte coverage (0..255) scaled by
// `alpha`: a = round(coverage * alpha / 255), dst = round((colour * a + dst * (255 - a)) / 255).
void BlendCoverageRow(uint8_t* dst, const uint8_t* colour, const uint8_t* coverage, uint32_t alpha,
                      int bytes);

// Float edge to a pixel boundary (nearest coverage of pixel centres): a span [a, b) covers the
// pixels PixelEdge(a) <= i < PixelEdge(b), so rectangles that share an edge tile without gaps
// or overlaps. Values far off screen clamp.
inline int PixelEdge(float v) {
  const float clamped = std::clamp(v, -1.0e8f, 1.0e8f);
  return static_cast<int>(std::floor(clamped + 0.5f));
}

}  // namespace tarnel::blend
