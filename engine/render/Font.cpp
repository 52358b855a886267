/*
 * Turns UTF-16 text into positioned glyphs and blends them into a framebuffer. Both Measure and
 * Draw go through LayOut, which decodes code points, picks a glyph from the chain of faces and
 * breaks lines, so a measured size matches what is drawn with the same style and wrap width. Draw
 * then aligns the block and each line in whole pixels, and DrawLine merges a line's glyphs into
 * one mask for a single blend. That mask is a member reused by the const draw methods, so draws on
 * one Font must not overlap in time.
 */
#include "engine/render/Font.h"

#include <algorithm>
#include <cmath>

#include "engine/render/Framebuffer.h"

namespace tarnel {

namespace {

// Code points of a UTF-16 text; a lone surrogate becomes U+FFFD.
class CodePoints {
 public:
  explicit CodePoints(std::u16string_view text) : m_text(text) {}
  bool Next(char32_t& out) {
    if (m_index >= m_text.size()) return false;
    char32_t unit = m_text[m_index++];
    if (unit >= 0xD800 && unit <= 0xDBFF && m_index < m_text.size() && m_text[m_index] >= 0xDC00 &&
        m_text[m_index] <= 0xDFFF) {
      // The pair D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600. A high surrogate
      // without a low one after it consumes only itself, so the next unit is still decoded on its
      // own.
      out = 0x10000 + ((unit - 0xD800) << 10) + (m_text[m_index++] - 0xDC00);
    } else if (unit >= 0xD800 && unit <= 0xDFFF) {
      out = 0xFFFD;
    } else {
      out = unit;
    }
    return true;
  }

 private:
  std::u16string_view m_text;
  size_t m_index = 0;
};

// Keeps the int pen sums far from overflow on a very long line; the pen can pass this by one glyph
// at most. Whole numbers up to 2^24 are also exact in a float.
constexpr int kMaxLineAdvance = 1 << 24;

bool IsBlank(char32_t c) {
  return c == U' ' || c == U'\t' || c == 0x3000 || c == 0xA0;
}

// Scripts written without spaces between words: a line may break before or after any of them.
bool BreaksAnywhere(char32_t c) {
  return (c >= 0x2E80 && c <= 0x9FFF) || (c >= 0xAC00 && c <= 0xD7AF) ||
         (c >= 0xF900 && c <= 0xFAFF) || (c >= 0xFF00 && c <= 0xFFEF) ||
         (c >= 0x20000 && c <= 0x3FFFF);
}

}  // namespace

Font::Font(std::vector<std::shared_ptr<FontFace>> faces) : m_faces(std::move(faces)) {
  // The other methods dereference each face without a check, so nulls must go here.
  std::erase(m_faces, nullptr);
}

// Only the first face counts, because it supplies the line metrics and the missing-glyph box.
bool Font::available() const {
  return !m_faces.empty() && m_faces.front()->Available();
}

// Needs a non-empty chain; LayOut ensures that by checking available() first.
std::shared_ptr<const Glyph> Font::Resolve(char32_t codePoint, int pixelSize) const {
  for (const auto& face : m_faces)
    if (auto glyph = face->GetGlyph(codePoint, pixelSize)) return glyph;
  return m_faces.front()->GetMissingGlyph(pixelSize);
}

// Greedy, in one pass: glyphs are appended to the current line, and the last place it may break is
// remembered so that an overflow can go back to it.
Font::Layout Font::LayOut(std::u16string_view text, const TextStyle& style, float wrapWidth) const {
  Layout layout;
  if (!available()) return layout;
  const int size = std::clamp(style.pixelSize, 1, FontFace::kMaxPixelSize);
  // Line height and ascent come from the first face even where a later face draws the glyphs, so
  // the line spacing does not vary with the script.
  layout.metrics = m_faces.front()->Metrics(size);
  const float spacing = std::isfinite(style.lineSpacing) ? std::max(0.0f, style.lineSpacing) : 1;
  layout.lineStep = static_cast<float>(layout.metrics.lineHeight) * spacing;
  // A width of zero or NaN turns wrapping off; an infinite one leaves it on, but no line ever
  // reaches the limit.
  const bool wrap = style.wrapping == TextWrapping::Wrap && wrapWidth > 0;
  const double limit = wrap ? static_cast<double>(wrapWidth) : 0.0;

  const std::shared_ptr<const Glyph> space = Resolve(U' ', size);
  Line line;
  int pen = 0;       // advance of everything placed on the line
  int inkEnd = 0;    // advance up to the last non-blank glyph
  int breakAt = -1;  // first glyph of the next line if the line breaks at the last opportunity
  int breakPen = 0;  // pen at that glyph
  int breakInk = 0;  // width of the line if it breaks there
  const auto finish = [&] {
    // Trailing blanks are left out of the width, so they do not shift centred or right-aligned
    // text.
    line.width = inkEnd;
    layout.lines.push_back(std::move(line));
    line = Line{};
    pen = inkEnd = breakPen = breakInk = 0;
    breakAt = -1;
  };

  CodePoints points(text);
  char32_t c = 0;
  while (points.Next(c)) {
    if (c == U'\n') {
      finish();
      continue;
    }
    const bool tab = c == U'\t';
    // Must come before the control character test, which would otherwise drop the tab.
    if (tab) c = U' ';
    if (c < 0x20 || c == 0x7F) continue;
    std::shared_ptr<const Glyph> glyph = c == U' ' ? space : Resolve(c, size);
    if (!glyph) continue;
    const bool blank = IsBlank(c);
    const bool anywhere = BreaksAnywhere(c);
    const int advance = tab ? 4 * glyph->advance : glyph->advance;
    // Far beyond any screen: stop placing glyphs (the count of lines still holds).
    if (pen > kMaxLineAdvance) continue;
    if (anywhere && !line.glyphs.empty()) {
      breakAt = static_cast<int>(line.glyphs.size());
      breakPen = pen;
      breakInk = inkEnd;
    }
    // Blanks never trigger a break; they hang past the limit. With a limit of 100 and glyphs 10
    // wide, "aaaa bbbbbb" overflows at the sixth b (100 + 10). The break after the space has
    // breakPen 50 and breakInk 40, so the first line is 40 wide, five b's move down to start at 0,
    // and the sixth lands at 50.
    if (wrap && !blank && !line.glyphs.empty() && pen + advance > limit) {
      // A break that would leave only leading blanks on the line is not taken.
      if (breakAt > 0 && breakInk > 0) {
        // Carry the glyphs after the last opportunity over to a new line.
        std::vector<PlacedGlyph> tail(line.glyphs.begin() + breakAt, line.glyphs.end());
        line.glyphs.resize(static_cast<size_t>(breakAt));
        const int tailPen = pen - breakPen;
        // With nothing to carry, inkEnd can lie before breakPen by the width of the trailing
        // blanks, hence the floor at zero.
        const int tailInk = std::max(0, inkEnd - breakPen);
        inkEnd = breakInk;
        // finish() resets breakPen, so the shift is saved first.
        const int shift = breakPen;
        finish();
        for (PlacedGlyph& placed : tail) placed.x -= shift;
        line.glyphs = std::move(tail);
        pen = tailPen;
        inkEnd = tailInk;
      }
      // A word wider than the box breaks where it overflows.
      if (!line.glyphs.empty() && pen + advance > limit) finish();
    }
    line.glyphs.push_back(PlacedGlyph{std::move(glyph), pen});
    pen += advance;
    if (!blank) inkEnd = pen;
    if (blank || anywhere) {
      breakAt = static_cast<int>(line.glyphs.size());
      breakPen = pen;
      breakInk = inkEnd;
    }
  }
  // Closes the last line, so an empty text has one line and "a\n" has two.
  finish();
  return layout;
}

TextMetrics Font::MetricsOf(const Layout& layout) {
  TextMetrics metrics;
  if (layout.lines.empty()) return metrics;
  for (const Line& line : layout.lines)
    metrics.width = std::max(metrics.width, static_cast<float>(line.width));
  metrics.lineCount = static_cast<int>(layout.lines.size());
  metrics.lineHeight = layout.lineStep;
  metrics.height = layout.lineStep * static_cast<float>(metrics.lineCount);
  metrics.ascent = static_cast<float>(layout.metrics.ascent);
  return metrics;
}

TextMetrics Font::Measure(std::u16string_view text, const TextStyle& style, float wrapWidth) const {
  return MetricsOf(LayOut(text, style, wrapWidth));
}

void Font::Draw(Framebuffer& target, std::u16string_view text, Rect box,
                const TextStyle& style) const {
  // The negated alpha test also rejects NaN.
  if (!std::isfinite(box.x) || !std::isfinite(box.y) || !std::isfinite(box.width) ||
      !std::isfinite(box.height) || !(style.color.a > 0))
    return;
  const Layout layout = LayOut(text, style, box.width);
  if (layout.lines.empty()) return;
  const float blockHeight = layout.lineStep * static_cast<float>(layout.lines.size());
  float top = box.y;
  // A block taller than the box gives a negative offset: 120 in a box of 100 starts 10 above it
  // and spills equally at both ends.
  if (style.verticalAlign == TextVerticalAlign::Middle) top += (box.height - blockHeight) / 2;
  if (style.verticalAlign == TextVerticalAlign::Bottom) top += box.height - blockHeight;
  for (size_t i = 0; i < layout.lines.size(); ++i) {
    const Line& line = layout.lines[i];
    float left = box.x;
    if (style.align == TextAlign::Center) left += (box.width - static_cast<float>(line.width)) / 2;
    if (style.align == TextAlign::Right) left += box.width - static_cast<float>(line.width);
    // Whole pixels keep hinted glyphs crisp.
    const int x = static_cast<int>(std::lround(std::clamp(left, -1.0e8f, 1.0e8f)));
    // Each baseline is rounded from its own multiple of lineStep, so errors do not add up: a step
    // of 10.4 gives offsets 0, 10, 21, 31. The clamp keeps the value within int range.
    const int baseline = static_cast<int>(std::lround(std::clamp(
        top + layout.lineStep * static_cast<float>(i) + static_cast<float>(layout.metrics.ascent),
        -1.0e8f, 1.0e8f)));
    DrawLine(target, line, x, baseline, style.color);
  }
}

void Font::DrawLine(Framebuffer& target, const Line& line, int x, int baseline, Color color) const {
  // The line's glyphs are gathered into one mask (the visible part only) and blended in one
  // pass: long rows instead of a short row per glyph.
  PixelRect box{std::numeric_limits<int>::max(), std::numeric_limits<int>::max(),
                std::numeric_limits<int>::min(), std::numeric_limits<int>::min()};
  for (const PlacedGlyph& placed : line.glyphs) {
    const Glyph& g = *placed.glyph;
    if (g.coverage.empty()) continue;
    const int gx = x + placed.x + g.left, gy = baseline - g.top;
    box = PixelRect{std::min(box.x0, gx), std::min(box.y0, gy), std::max(box.x1, gx + g.width),
                    std::max(box.y1, gy + g.height)};
  }
  const PixelRect clip = target.clip();
  box = PixelRect{std::max(box.x0, clip.x0), std::max(box.y0, clip.y0), std::min(box.x1, clip.x1),
                  std::min(box.y1, clip.y1)};
  if (box.empty()) return;
  const size_t pitch = static_cast<size_t>(box.width()) * 3;
  // Zeroed for each line, since the glyphs are merged in by maximum.
  m_mask.assign(pitch * static_cast<size_t>(box.height()), 0);
  for (const PlacedGlyph& placed : line.glyphs) {
    const Glyph& g = *placed.glyph;
    if (g.coverage.empty()) continue;
    const int gx = x + placed.x + g.left, gy = baseline - g.top;
    const int x0 = std::max(gx, box.x0), x1 = std::min(gx + g.width, box.x1);
    const int y0 = std::max(gy, box.y0), y1 = std::min(gy + g.height, box.y1);
    if (x0 >= x1) continue;
    const int bytes = (x1 - x0) * 3;
    for (int y = y0; y < y1; ++y) {
      const uint8_t* in = g.spread.data() + static_cast<size_t>(y - gy) * g.width * 3 +
                          static_cast<size_t>(x0 - gx) * 3;
      uint8_t* out = m_mask.data() + static_cast<size_t>(y - box.y0) * pitch +
                     static_cast<size_t>(x0 - box.x0) * 3;
      // Neighbours may overlap (italics, tight pairs): the stronger coverage wins.
      for (int i = 0; i < bytes; ++i) out[i] = std::max(out[i], in[i]);
    }
  }
  // Blending once means that translucent text does not get darker where glyphs overlap.
  target.BlendMask(box.x0, box.y0, m_mask.data(), box.width(), box.height(),
                   static_cast<int>(pitch), color, MaskLayout::PerChannel);
}

void Font::Draw(Framebuffer& target, std::u16string_view text, Vector2 topLeft,
                const TextStyle& style) const {
  Draw(target, text, Rect{topLeft.x, topLeft.y, 0, 0}, style);
}

}  // namespace tarnel
