#pragma once

#include <limits>
#include <memory>
#include <string_view>
#include <vector>

#include <cstdint>

#include "engine/core/Math.h"
#include "engine/render/FontFace.h"

namespace tarnel {

class Framebuffer;

enum class TextAlign { Left, Center, Right };
enum class TextVerticalAlign { Top, Middle, Bottom };
// Overflow keeps each '\n'-separated line whole; Wrap also breaks lines that are wider than the
// box, after spaces or between CJK characters (inside a word only when it alone is too wide).
enum class TextWrapping { Overflow, Wrap };

struct TextStyle {
  int pixelSize = 32;
  Color color{0, 0, 0, 1};
  TextAlign align = TextAlign::Left;
  TextVerticalAlign verticalAlign = TextVerticalAlign::Top;
  TextWrapping wrapping = TextWrapping::Overflow;
  float lineSpacing = 1.0f;  // a multiple of the font's line height
};

// Size of a laid-out text, in pixels.
struct TextMetrics {
  float width = 0;       // the widest line's advance (trailing blanks not counted)
  float height = 0;      // lineCount lines of lineHeight * lineSpacing
  float ascent = 0;      // from the top of a line down to its baseline
  float lineHeight = 0;  // baseline to baseline, spacing included
  int lineCount = 0;
};

// Text in one style of type: a chain of faces, the first that has a code point draws it (DejaVu
// Sans, then a CJK face for Chinese, Japanese and Korean). Code points no face has are drawn as
// the first face's missing-glyph box. Texts are UTF-16 (surrogate pairs joined, lone ones shown
// as U+FFFD); '\n' starts a line, '\r' and other control characters are skipped, a tab is four
// spaces. Glyphs go left to right in logical order: no shaping, no kerning, no bidirectional
// reordering (Arabic and Hebrew come out unjoined and left to right).
// When the first face cannot be opened, Measure gives zeros and Draw draws nothing.
// Main thread only.
class Font {
 public:
  explicit Font(std::vector<std::shared_ptr<FontFace>> faces);

  bool available() const;

  // `wrapWidth` is used by TextWrapping::Wrap only.
  TextMetrics Measure(std::u16string_view text, const TextStyle& style,
                      float wrapWidth = std::numeric_limits<float>::infinity()) const;

  // Draws the text aligned inside `box` (clipped by the framebuffer's clip only: text may spill
  // out of the box). A box of zero size aligns around its position.
  void Draw(Framebuffer& target, std::u16string_view text, Rect box, const TextStyle& style) const;
  void Draw(Framebuffer& target, std::u16string_view text, Vector2 topLeft,
            const TextStyle& style) const;

 private:
  struct PlacedGlyph {
    std::shared_ptr<const Glyph> glyph;
    int x = 0;  // pen position from the line's start
  };
  struct Line {
    std::vector<PlacedGlyph> glyphs;
    int width = 0;
  };
  struct Layout {
    std::vector<Line> lines;
    FaceMetrics metrics;
    float lineStep = 0;
  };

  Layout LayOut(std::u16string_view text, const TextStyle& style, float wrapWidth) const;
  std::shared_ptr<const Glyph> Resolve(char32_t codePoint, int pixelSize) const;
  static TextMetrics MetricsOf(const Layout& layout);
  void DrawLine(Framebuffer& target, const Line& line, int x, int baseline, Color color) const;

  std::vector<std::shared_ptr<FontFace>> m_faces;
  // Scratch for a line's coverage, kept between draws to avoid an allocation per line.
  mutable std::vector<uint8_t> m_mask;
};

}  // namespace tarnel
