#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string_view>
#include <vector>

namespace tarnel {

class FreeTypeLibrary;

// A rendered glyph: an 8-bit coverage bitmap placed relative to the pen on the baseline.
struct Glyph {
  int width = 0;                  // bitmap columns
  int height = 0;                 // bitmap rows
  int left = 0;                   // from the pen to the bitmap's left edge
  int top = 0;                    // from the baseline up to the bitmap's top row
  int advance = 0;                // pen movement in whole pixels (hinted)
  std::vector<uint8_t> coverage;  // width * height, row 0 at the top
  std::vector<uint8_t> spread;    // the same, each byte three times (width * 3 per row)
};

// Vertical metrics of a face at one pixel size, in whole pixels.
struct FaceMetrics {
  int ascent = 0;      // baseline below the top of a line
  int descent = 0;     // bottom of a line below the baseline
  int lineHeight = 0;  // baseline to baseline
};

// One glyph of a shaped run. Lengths are in 1/64 pixel.
struct ShapedGlyph {
  uint32_t index = 0;    // the glyph's number in its face (0: the missing-glyph box)
  uint32_t cluster = 0;  // first code point (index into the shaped text) of what it draws
  int32_t advance = 0;   // pen movement to the right
  int32_t offsetX = 0;   // from the pen to the glyph's origin, rightwards
  int32_t offsetY = 0;   // upwards
};

// One font file (or one face of a collection), opened on first use. Rendered glyphs are cached
// per (glyph, pixel size); the cache is bounded and starts over when full, so hostile
// texts cannot grow it without limit. A file that cannot be opened is logged once and then
// behaves as a face without glyphs. Pixel sizes are clamped to [1, kMaxPixelSize].
// Main thread only.
class FontFace {
 public:
  static constexpr int kMaxPixelSize = 512;

  FontFace(std::shared_ptr<FreeTypeLibrary> library, std::filesystem::path path, int faceIndex = 0);
  ~FontFace();
  FontFace(const FontFace&) = delete;
  FontFace& operator=(const FontFace&) = delete;

  const std::filesystem::path& path() const { return m_path; }
  // Opens the file if not done yet; false when it is unusable.
  bool Available();
  bool HasGlyph(char32_t codePoint);
  // The glyph for a code point the face has, else nullptr. Glyphs are shared, so a caller may
  // keep one while the cache starts over.
  std::shared_ptr<const Glyph> GetGlyph(char32_t codePoint, int pixelSize);
  // The face's "missing glyph" box, drawn when no face has a code point.
  std::shared_ptr<const Glyph> GetMissingGlyph(int pixelSize);
  // A glyph by its number in the face (as shaping gives it), rendered at `pixelSize`.
  std::shared_ptr<const Glyph> GetGlyphByIndex(uint32_t glyphIndex, int pixelSize);
  // Shapes text[start, start + length) in one direction and script (an ISO 15924 tag such as
  // 'Arab'; 0 lets the shaper guess) and appends its glyphs to `out` in visual order, left to
  // right. The rest of `text` is context (Arabic letters join across the run's ends); clusters
  // are indexes into `text`. Nothing is appended when the face cannot be opened.
  void Shape(std::u32string_view text, size_t start, size_t length, bool rightToLeft,
             uint32_t script, int pixelSize, std::vector<ShapedGlyph>& out);
  FaceMetrics Metrics(int pixelSize);

 private:
  struct Impl;
  std::filesystem::path m_path;
  std::unique_ptr<Impl> m_impl;
};

}  // namespace tarnel
