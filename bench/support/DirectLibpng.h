#pragma once

// The reference for the screenshot benchmarks: plain libpng with the settings of the engine's
// encoder (engine/render/Png.cpp: zlib level 1, the Up filter, 64 KiB buffers), the
// framebuffer's rows read in place. It is the least an encoder of that picture can do.

#include <png.h>
#include <zlib.h>

#include <csetjmp>
#include <cstddef>
#include <cstdint>
#include <vector>

#include <tarnel/engine/render/Framebuffer.h>

namespace tarnel::bench {

namespace direct_libpng {

inline void WriteToVector(png_structp png, png_bytep data, size_t length) {
  auto* out = static_cast<std::vector<uint8_t>*>(png_get_io_ptr(png));
  out->insert(out->end(), data, data + length);
}
inline void NoFlush(png_structp) {}

// Kept free of objects with destructors between setjmp and the last libpng call.
inline bool EncodeRows(png_structp png, png_infop info, std::vector<uint8_t>* bytes,
                       const Framebuffer& fb) {
  if (setjmp(png_jmpbuf(png))) return false;
  png_set_write_fn(png, bytes, WriteToVector, NoFlush);
  png_set_IHDR(png, info, fb.width(), fb.height(), 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_set_compression_level(png, Z_BEST_SPEED);
  png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_UP);
  png_set_compression_buffer_size(png, 1 << 16);
  png_write_info(png, info);
  for (int y = 0; y < fb.height(); ++y) png_write_row(png, fb.Row(y));
  png_write_end(png, info);
  return true;
}

}  // namespace direct_libpng

// The PNG of `fb`; empty when libpng fails.
inline std::vector<uint8_t> DirectLibpng(const Framebuffer& fb) {
  std::vector<uint8_t> bytes;
  bytes.reserve(fb.stride() * fb.height() / 4 + 1024);
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  const bool ok = direct_libpng::EncodeRows(png, info, &bytes, fb);
  png_destroy_write_struct(&png, &info);
  if (!ok) bytes.clear();
  return bytes;
}

}  // namespace tarnel::bench
