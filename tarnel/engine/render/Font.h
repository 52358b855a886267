#pragma once

#include <limits>
#include <memory>
#include <string_view>
#include <vector>

#include <cstdint>

#include <tarnel/base/Result.h>
#include <tarnel/engine/core/Math.h>
#include <tarnel/engine/reflect/ResourceTraits.h>
#include <tarnel/engine/render/FontFace.h>

namespace tarnel {

class Framebuffer;

enum class TextAlign { Left, Center, Right };
enum class TextVerticalAlign { Top, Middle, Bottom };
// Overflow keeps each '\n'-separated line whole; Wrap also breaks lines that are wider than the
// box, at the line-break opportunities of the Unicode line breaking algorithm (after blanks and
// hyphens, between ideographs, ...): inside a word only when that word alone is too wide.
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
  int wordBreaks = 0;  // lines that end inside a word because the word alone is too wide
};

// Where one glyph of a laid-out text lands, in whole pixels.
struct GlyphPlacement {
  int line = 0;             // which line, from the top
  int x = 0;                // glyph origin right of the line's left end
  int y = 0;                // glyph origin above the baseline (marks sit above their letters)
  size_t textOffset = 0;    // first UTF-16 unit of the characters it draws
  int face = 0;             // which face of the font's chain drew it
  uint32_t glyphIndex = 0;  // its number in that face
};

// Text in one style of type: a chain of faces (DejaVu Sans, then a CJK face for Chinese,
// Japanese and Korean). Each character is drawn by the first face that has it; a combining
// mark stays with its letter's face when that face has it. Code points no face has are drawn
// as the first face's missing-glyph box. Texts are UTF-16 (surrogate pairs joined, lone ones
// shown as U+FFFD); '\n' starts a paragraph, '\r' and other control characters are skipped, a
// tab is four spaces.
// Each paragraph is ordered by the Unicode bidirectional algorithm (its direction set by its
// first strong character), split into runs of one level, face and script, and each run is
// shaped with its face: Arabic letters join and run right to left, marks are placed on their
// letters, ligatures and kerning apply. Alignment is as the style says in either direction.
// Lay-outs are cached per (text, size, wrap width, spacing), so an unchanged label costs no
// shaping per frame. When the first face cannot be opened, Measure gives zeros and Draw draws
// nothing. Main thread only.
class Font {
 public:
  explicit Font(std::vector<std::shared_ptr<FontFace>> faces);
  ~Font();
  Font(const Font&) = delete;
  Font& operator=(const Font&) = delete;

  bool available() const;

  // `wrapWidth` is used by TextWrapping::Wrap only.
  TextMetrics Measure(std::u16string_view text, const TextStyle& style,
                      float wrapWidth = std::numeric_limits<float>::infinity()) const;

  // Draws the text aligned inside `box` (clipped by the framebuffer's clip only: text may spill
  // out of the box). A box of zero size aligns around its position.
  void Draw(Framebuffer& target, std::u16string_view text, Rect box, const TextStyle& style) const;
  void Draw(Framebuffer& target, std::u16string_view text, Vector2 topLeft,
            const TextStyle& style) const;
  // The text's soft shadow: what Draw would draw, blurred by three boxes of `blurRadius` pixels
  // (BlurBoxRadius; 0 is a hard copy), in the style's colour.
  void DrawShadow(Framebuffer& target, std::u16string_view text, Rect box, const TextStyle& style,
                  int blurRadius) const;

  // The glyphs Draw would place, line by line in visual order (left to right), relative to
  // each line's left end and baseline.
  std::vector<GlyphPlacement> Place(std::u16string_view text, const TextStyle& style,
                                    float wrapWidth = std::numeric_limits<float>::infinity()) const;

 private:
  struct PlacedGlyph {
    std::shared_ptr<const Glyph> glyph;
    int x = 0;  // origin from the line's start
    int y = 0;  // origin above the baseline
    uint32_t textOffset = 0;
    uint32_t glyphIndex = 0;
    uint16_t face = 0;
  };
  struct Line {
    std::vector<PlacedGlyph> glyphs;
    int width = 0;
  };
  struct Layout {
    std::vector<Line> lines;
    FaceMetrics metrics;
    float lineStep = 0;
    int wordBreaks = 0;
  };
  struct Paragraph;
  struct Run;
  class LayoutCache;

  std::shared_ptr<const Layout> LayOut(std::u16string_view text, const TextStyle& style,
                                       float wrapWidth) const;
  Layout Build(std::u16string_view text, int pixelSize, float lineSpacing, float wrapWidth) const;
  void LayOutParagraph(Paragraph paragraph, int pixelSize, double limit, Layout& layout) const;
  std::vector<Run> ShapeRange(const Paragraph& paragraph, size_t begin, size_t end,
                              int pixelSize) const;
  Line PlaceLine(const Paragraph& paragraph, const std::vector<Run>& runs, size_t begin, size_t end,
                 int pixelSize) const;
  static TextMetrics MetricsOf(const Layout& layout);
  void DrawLines(Framebuffer& target, std::u16string_view text, Rect box, const TextStyle& style,
                 int blurRadius) const;
  void DrawLine(Framebuffer& target, const Line& line, int x, int baseline, Color color) const;
  void DrawLineShadow(Framebuffer& target, const Line& line, int x, int baseline, Color color,
                      int blurRadius) const;

  std::vector<std::shared_ptr<FontFace>> m_faces;
  std::unique_ptr<LayoutCache> m_cache;
  // Scratch for a line's coverage, kept between draws to avoid an allocation per line.
  mutable std::vector<uint8_t> m_mask;
};

}  // namespace tarnel

// A font field names a font file (TrueType/OpenType) by resource path.
template <>
struct tarnel::reflect::ResourceTraits<tarnel::Font> {
  static constexpr const char* kKind = "font";
  static Result<std::shared_ptr<Font>> Load(std::string_view path);
  static std::string PathOf(const std::shared_ptr<Font>& font);
};
