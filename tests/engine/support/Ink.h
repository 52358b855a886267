#pragma once

#include <algorithm>

#include <tarnel/engine/render/Font.h>
#include <tarnel/engine/render/Framebuffer.h>

namespace tarnel::test {

// The lit pixels of a frame drawn on black: their bounds, how many, and the brightest red.
struct Ink {
  PixelRect bounds{1 << 30, 1 << 30, -1, -1};
  int pixels = 0;
  int brightest = 0;
};

// Pixels whose red reaches `threshold` count as lit (1: any light at all; a higher one leaves
// out the faint edges of anti-aliased glyphs).
inline Ink InkOf(const Framebuffer& fb, int threshold = 1) {
  Ink ink;
  for (int y = 0; y < fb.height(); ++y)
    for (int x = 0; x < fb.width(); ++x) {
      const Color32 p = fb.GetPixel(x, y);
      if (std::max({p.r, p.g, p.b}) < threshold) continue;
      ++ink.pixels;
      ink.brightest = std::max<int>(ink.brightest, p.r);
      ink.bounds.x0 = std::min(ink.bounds.x0, x);
      ink.bounds.y0 = std::min(ink.bounds.y0, y);
      ink.bounds.x1 = std::max(ink.bounds.x1, x + 1);
      ink.bounds.y1 = std::max(ink.bounds.y1, y + 1);
    }
  return ink;
}

// White text of `size` pixels, the style the font tests draw with.
inline TextStyle White(int size) {
  TextStyle style;
  style.pixelSize = size;
  style.color = Color{1, 1, 1, 1};
  return style;
}

}  // namespace tarnel::test
