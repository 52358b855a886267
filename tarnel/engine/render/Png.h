#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace tarnel {

// Pictures that come from outside (downloads, files) are bounded before any pixel memory is
// taken: a side longer than kMaxImageSide or more than kMaxImagePixels pixels is refused.
inline constexpr int kMaxImageSide = 16384;
inline constexpr int64_t kMaxImagePixels = int64_t{32} * 1024 * 1024;

// A decoded picture: 8-bit channels, RGB (3) or RGBA (4, straight alpha), rows tightly packed,
// row 0 at the top.
struct DecodedImage {
  int width = 0;
  int height = 0;
  int channels = 0;
  std::vector<uint8_t> pixels;
};

// Encodes 8-bit pixels as PNG: `channels` is 1 (grey), 2 (grey + alpha), 3 (RGB) or 4 (RGBA);
// `stride` is the distance in bytes between rows (0: tightly packed); row 0 is the top.
// Compression favours speed (zlib level 1, the Up filter): a screenshot of a full phone screen
// encodes in a few tens of milliseconds. The rows are read in place, never copied.
// Returns the file's bytes, or an empty vector with a log line for bad arguments.
std::vector<uint8_t> EncodePng(const uint8_t* pixels, int width, int height, int channels,
                               size_t stride = 0);

// Decodes a PNG of any colour type and bit depth (palette, grey, 16-bit, interlaced, tRNS)
// to 8-bit RGB, or RGBA when the file has any transparency. Truncated or corrupt data and
// oversized pictures give std::nullopt and a log line; outside bytes never crash it.
std::optional<DecodedImage> DecodePng(std::span<const uint8_t> bytes);

}  // namespace tarnel
