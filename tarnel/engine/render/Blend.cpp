/*
 * Mixes rows of 8-bit colour channels into dst with 16-bit integer arithmetic, and scales and sums
 * rows of floats. The blend functions count in channel bytes, not pixels, and add 128 before
 * Round255 so that the division by 255 rounds to nearest. No state is shared, and the __restrict
 * buffers of one call must not overlap.
 */
#include <tarnel/engine/render/Blend.h>

// Compiled once for AVX2 and once for the baseline; the loader picks one per CPU.
#if defined(__x86_64__) && defined(__linux__) && !defined(__SANITIZE_ADDRESS__) && \
    ((defined(__GNUC__) && !defined(__clang__)) || (defined(__clang__) && __clang_major__ >= 14))
#define TARNEL_ROW_LOOP __attribute__((target_clones("avx2", "default")))
#else
#define TARNEL_ROW_LOOP
#endif

namespace tarnel::blend {

namespace {

// round(x / 255) for x + 128 given as `t` (<= 65535): one high-half multiply, which the
// vectoriser maps to pmulhuw.
inline uint16_t Round255(uint16_t t) {
  // For x = 127, t is 255 and the result 0; for x = 128, t is 256 and 256 * 257 = 65792 gives 1.
  return static_cast<uint16_t>((static_cast<uint32_t>(t) * 257u) >> 16);
}

}  // namespace

// `source` holds colour times alpha, not yet divided, and `inverse` is 255 - alpha. Colour 200 at
// alpha 128 over 100 gives 25600 + 12700, which rounds to 150.
TARNEL_ROW_LOOP
void BlendUniformRow(uint8_t* __restrict dst, const uint16_t* __restrict source, uint32_t inverse,
                     int bytes) {
  const uint16_t keep = static_cast<uint16_t>(inverse);
  for (int i = 0; i < bytes; ++i) {
    // <= 255 * a + 255 * (255 - a) + 128 = 65153
    const uint16_t t =
        static_cast<uint16_t>(source[i] + static_cast<uint16_t>(dst[i] * keep) + 128);
    dst[i] = static_cast<uint8_t>(Round255(t));
  }
}

// Needs colour <= 255 - transparency in each byte, or the sum would wrap past 255.
TARNEL_ROW_LOOP
void BlendPremultipliedRow(uint8_t* __restrict dst, const uint8_t* __restrict colour,
                           const uint8_t* __restrict transparency, int bytes) {
  for (int i = 0; i < bytes; ++i) {
    const uint16_t t = static_cast<uint16_t>(dst[i] * transparency[i] + 128);  // <= 65153
    dst[i] = static_cast<uint8_t>(colour[i] + Round255(t));
  }
}

// Alpha 100 at fade 128 becomes a = 50. Colour times fade stays undivided until the final sum, so
// it is rounded once.
TARNEL_ROW_LOOP
void BlendPremultipliedRowFaded(uint8_t* __restrict dst, const uint8_t* __restrict colour,
                                const uint8_t* __restrict transparency, uint32_t fade, int bytes) {
  const uint16_t f = static_cast<uint16_t>(fade);
  for (int i = 0; i < bytes; ++i) {
    uint16_t a = static_cast<uint16_t>((255 - transparency[i]) * f + 128);
    a = Round255(a);
    // colour <= alpha, so colour * fade <= 255 * a + 127: the sum stays <= 65280.
    const uint16_t t = static_cast<uint16_t>(colour[i] * f + dst[i] * (255 - a) + 128);
    dst[i] = static_cast<uint8_t>(Round255(t));
  }
}

TARNEL_ROW_LOOP
void BlendOpaqueRowFaded(uint8_t* __restrict dst, const uint8_t* __restrict colour, uint32_t alpha,
                         int bytes) {
  const uint16_t a = static_cast<uint16_t>(alpha);
  const uint16_t keep = static_cast<uint16_t>(255 - alpha);
  for (int i = 0; i < bytes; ++i) {
    const uint16_t t = static_cast<uint16_t>(colour[i] * a + dst[i] * keep + 128);  // <= 65153
    dst[i] = static_cast<uint8_t>(Round255(t));
  }
}

// The colour here is not premultiplied: coverage times alpha weights it, byte by byte.
TARNEL_ROW_LOOP
void BlendCoverageRow(uint8_t* __restrict dst, const uint8_t* __restrict colour,
                      const uint8_t* __restrict coverage, uint32_t alpha, int bytes) {
  const uint16_t scale = static_cast<uint16_t>(alpha);
  for (int i = 0; i < bytes; ++i) {
    uint16_t a = static_cast<uint16_t>(coverage[i] * scale + 128);
    a = Round255(a);
    const uint16_t t = static_cast<uint16_t>(colour[i] * a + dst[i] * (255 - a) + 128);
    dst[i] = static_cast<uint8_t>(Round255(t));
  }
}

TARNEL_ROW_LOOP
void ScaleFloatRow(float* __restrict out, const float* __restrict in, float weight, int count) {
  for (int i = 0; i < count; ++i) out[i] = in[i] * weight;
}

// Adds to what `out` holds, so a weighted sum starts with ScaleFloatRow, which overwrites.
TARNEL_ROW_LOOP
void AddScaledFloatRow(float* __restrict out, const float* __restrict in, float weight, int count) {
  for (int i = 0; i < count; ++i) out[i] += in[i] * weight;
}

// Makes the per-byte transparency the premultiplied rows take; `out` needs 3 * count bytes. Alphas
// 255, 0 give 0, 0, 0, 255, 255, 255.
TARNEL_ROW_LOOP
void ExpandTransparency(uint8_t* __restrict out, const uint8_t* __restrict alpha, int count) {
  for (int i = 0; i < count; ++i) {
    const uint8_t t = static_cast<uint8_t>(255 - alpha[i]);
    out[3 * i + 0] = t;
    out[3 * i + 1] = t;
    out[3 * i + 2] = t;
  }
}

}  // namespace tarnel::blend
