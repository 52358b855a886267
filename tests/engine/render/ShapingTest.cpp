// Shaped, bidirectional text: Arabic joins and runs right to left, mixed texts come out in
// visual order, marks sit on their letters, CJK comes from the fallback face, and the measured
// width is the drawn one.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include <tarnel/base/Utf.h>
#include <tarnel/engine/render/Bidi.h>
#include <tarnel/engine/render/FontLibrary.h>
#include <tarnel/engine/render/Framebuffer.h>
#include "tests/engine/support/Ink.h"

namespace tarnel {
namespace {

using test::Ink;
// Faint anti-aliased edges do not count as ink here.
test::Ink InkOf(const Framebuffer& fb) {
  return test::InkOf(fb, 64);
}
using test::White;

// The UTF-16 offsets of the glyphs of line 0, left to right.
std::vector<size_t> VisualOffsets(const std::vector<GlyphPlacement>& glyphs) {
  std::vector<size_t> offsets;
  for (const GlyphPlacement& g : glyphs)
    if (g.line == 0) offsets.push_back(g.textOffset);
  return offsets;
}

class ShapingTest : public ::testing::Test {
 protected:
  static FontLibrary& Library() {
    static FontLibrary library;
    return library;
  }
  Font& font = Library().Get();
  const TextStyle style = White(32);
};

TEST_F(ShapingTest, ArabicLettersTakeTheirJoiningForms) {
  const std::u16string word = u"سلام";  // seen, lam, alef, meem
  const auto joined = font.Place(word, style);
  ASSERT_FALSE(joined.empty());
  float isolatedWidth = 0;
  std::vector<uint32_t> isolated;
  for (char16_t letter : word) {
    const auto alone = font.Place(std::u16string(1, letter), style);
    ASSERT_EQ(alone.size(), 1u);
    isolated.push_back(alone[0].glyphIndex);
    isolatedWidth += font.Measure(std::u16string(1, letter), style).width;
  }
  // Initial seen and the lam-alef ligature are other glyphs than the letters alone; the final
  // meem differs from the isolated one too.
  const auto glyphOf = [&](size_t offset) {
    for (const GlyphPlacement& g : joined)
      if (g.textOffset == offset) return g.glyphIndex;
    return uint32_t{0};
  };
  EXPECT_NE(glyphOf(0), isolated[0]);
  EXPECT_NE(glyphOf(1), isolated[1]);
  EXPECT_EQ(joined.size(), 3u) << "lam and alef make one ligature";
  EXPECT_LT(font.Measure(word, style).width, isolatedWidth - 10);
  for (const GlyphPlacement& g : joined) EXPECT_EQ(g.face, 0) << "DejaVu Sans has Arabic";
}

TEST_F(ShapingTest, ArabicRunsRightToLeft) {
  const auto offsets = VisualOffsets(font.Place(u"سلام عليكم", style));
  ASSERT_GT(offsets.size(), 5u);
  EXPECT_TRUE(std::is_sorted(offsets.rbegin(), offsets.rend()))
      << "the first letter is drawn rightmost";
  // Bold text is shaped too.
  const auto bold = VisualOffsets(Library().Get(FontStyle::Bold).Place(u"سلام", style));
  EXPECT_TRUE(std::is_sorted(bold.rbegin(), bold.rend()));
}

TEST_F(ShapingTest, MixedTextsComeOutInVisualOrder) {
  struct Case {
    std::u16string text;
    std::vector<size_t> visual;  // UTF-16 offsets of the glyphs, left to right
  };
  const Case cases[] = {
      // An Arabic name with Latin digits: the paragraph is right to left, digits keep their
      // order and stand left of the name.
      {u"سلام 42", {5, 6, 4, 3, 1, 0}},
      // A Latin name with an Arabic word: left to right, the word reversed inside.
      {u"Ana سلام!", {0, 1, 2, 3, 7, 5, 4, 8}},
      // Brackets around a right-to-left text stay around it: the closing one leftmost.
      {u"(سلام)", {5, 4, 2, 1, 0}},
      // A score with grouped digits stays one number: "12 345", not "345 12", left of the
      // Arabic word; a blank between a digit and a letter still parts them.
      {u"سل 12 345", {3, 4, 5, 6, 7, 8, 2, 1, 0}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(VisualOffsets(font.Place(c.text, style)), c.visual) << ToUtf8(c.text);
}

TEST_F(ShapingTest, CombiningMarksSitOverTheirLetters) {
  struct Case {
    std::u16string base;
    std::u16string withMark;
  };
  // q has no precomposed form with a tilde; beh takes a fatha.
  const Case cases[] = {{u"q", u"q\u0303"}, {u"ب", u"ب\u064E"}};
  for (const Case& c : cases) {
    Framebuffer plain(120, 80), marked(120, 80);
    font.Draw(plain, c.base, Vector2{30, 10}, style);
    font.Draw(marked, c.withMark, Vector2{30, 10}, style);
    const Ink base = InkOf(plain);
    // The mark's ink alone: what the marked picture has and the plain one lacks.
    Ink mark;
    for (int y = 0; y < 80; ++y)
      for (int x = 0; x < 120; ++x)
        if (marked.GetPixel(x, y).r >= 64 && plain.GetPixel(x, y).r < 64) {
          ++mark.pixels;
          mark.bounds.x0 = std::min(mark.bounds.x0, x);
          mark.bounds.y0 = std::min(mark.bounds.y0, y);
          mark.bounds.x1 = std::max(mark.bounds.x1, x + 1);
          mark.bounds.y1 = std::max(mark.bounds.y1, y + 1);
        }
    ASSERT_GT(mark.pixels, 5) << ToUtf8(c.withMark);
    EXPECT_LE(mark.bounds.y1, base.bounds.y0 + 2)
        << ToUtf8(c.withMark) << ": the mark is above the letter";
    EXPECT_GE(mark.bounds.x0, base.bounds.x0 - 2) << ToUtf8(c.withMark);
    EXPECT_LE(mark.bounds.x1, base.bounds.x1 + 2) << ToUtf8(c.withMark);
    EXPECT_EQ(font.Measure(c.withMark, style).width, font.Measure(c.base, style).width)
        << ToUtf8(c.withMark) << ": a mark does not move the pen";
  }
  // A mark with a precomposed form draws as that form.
  EXPECT_EQ(font.Place(u"n\u0303", style).size(), 1u);
  EXPECT_EQ(font.Place(u"n\u0303", style)[0].glyphIndex, font.Place(u"ñ", style)[0].glyphIndex);
}

TEST_F(ShapingTest, CjkIsShapedWithTheFallbackFace) {
  const auto glyphs = font.Place(u"Ab中文かな한국", style);
  ASSERT_EQ(glyphs.size(), 8u);
  for (const GlyphPlacement& g : glyphs) {
    EXPECT_EQ(g.face, g.textOffset < 2 ? 0 : 1) << g.textOffset;
    EXPECT_NE(g.glyphIndex, 0u) << g.textOffset << " has a glyph";
  }
  // Runs of different faces follow each other without overlapping.
  for (size_t i = 1; i < glyphs.size(); ++i) EXPECT_GT(glyphs[i].x, glyphs[i - 1].x);
  // A character no face has is the first face's missing-glyph box.
  const auto missing = font.Place(u"\U0010FFFD", style);
  ASSERT_EQ(missing.size(), 1u);
  EXPECT_EQ(missing[0].glyphIndex, 0u);
  EXPECT_EQ(missing[0].face, 0);
}

TEST_F(ShapingTest, TheMeasuredWidthIsTheDrawnOne) {
  for (std::u16string text : {u"Tarnel AV To", u"مرحبا بالعالم", u"排行榜第一名", u"Привет",
                              u"Ana سلام 42", u"أحمد 2024"}) {
    const float width = font.Measure(text, style).width;
    Framebuffer left(600, 60), right(600, 60);
    font.Draw(left, text, Vector2{40, 10}, style);
    TextStyle alignedRight = style;
    alignedRight.align = TextAlign::Right;
    font.Draw(right, text, Rect{40, 10, 500, 50}, alignedRight);
    const Ink l = InkOf(left), r = InkOf(right);
    ASSERT_GT(l.pixels, 0) << ToUtf8(text);
    // Side bearings keep ink a pixel or two inside the advance.
    EXPECT_NEAR(l.bounds.x0, 40, 3) << ToUtf8(text);
    EXPECT_NEAR(l.bounds.x1, 40 + width, 3) << ToUtf8(text);
    EXPECT_NEAR(r.bounds.x1, 540, 3) << ToUtf8(text);
    EXPECT_NEAR(r.bounds.x1 - r.bounds.x0, l.bounds.x1 - l.bounds.x0, 1) << ToUtf8(text);
  }
}

TEST_F(ShapingTest, WrappedArabicKeepsItsLinesInTheBoxAndInOrder) {
  TextStyle wrap = style;
  wrap.wrapping = TextWrapping::Wrap;
  const std::u16string text = u"مرحبا بالعالم يا أصدقاء";
  const float limit = font.Measure(u"مرحبا بالعالم", style).width + 5;
  const TextMetrics m = font.Measure(text, wrap, limit);
  EXPECT_EQ(m.lineCount, 2);
  EXPECT_LE(m.width, limit);
  // The first line holds the first words, each line right to left.
  const auto glyphs = font.Place(text, wrap, limit);
  for (int line = 0; line < 2; ++line) {
    std::vector<size_t> offsets;
    for (const GlyphPlacement& g : glyphs)
      if (g.line == line) offsets.push_back(g.textOffset);
    ASSERT_FALSE(offsets.empty());
    EXPECT_TRUE(std::is_sorted(offsets.rbegin(), offsets.rend())) << line;
    EXPECT_EQ(line == 0, offsets.back() == 0) << line;
  }
}

TEST_F(ShapingTest, AnUnchangedTextLaysOutTheSameEveryTime) {
  const auto first = font.Place(u"أحمد 2024", style);
  for (int i = 0; i < 3; ++i) {
    const auto again = font.Place(u"أحمد 2024", style);
    ASSERT_EQ(again.size(), first.size());
    for (size_t k = 0; k < first.size(); ++k) EXPECT_EQ(again[k].x, first[k].x);
  }
}

TEST(BidiTest, LevelsAndVisualOrder) {
  EXPECT_EQ(BidiLevels(U"abc"), (std::vector<uint8_t>{0, 0, 0}));
  EXPECT_EQ(BidiLevels(U"سل 12"), (std::vector<uint8_t>{1, 1, 1, 2, 2}));
  EXPECT_EQ(BidiLevels(U"ab سل"), (std::vector<uint8_t>{0, 0, 0, 1, 1}));
  EXPECT_EQ(BidiLevels(U"سل 1 000"), (std::vector<uint8_t>{1, 1, 1, 2, 2, 2, 2, 2}));
  EXPECT_EQ(BidiLevels(U"سل ١ ٢"), (std::vector<uint8_t>{1, 1, 1, 2, 2, 2}));
  EXPECT_TRUE(BidiLevels(U"").empty());
  EXPECT_EQ(VisualOrder(std::vector<uint8_t>{0, 1, 1, 0}), (std::vector<size_t>{0, 2, 1, 3}));
  EXPECT_EQ(VisualOrder(std::vector<uint8_t>{1, 2, 1}), (std::vector<size_t>{2, 1, 0}));
  EXPECT_EQ(VisualOrder(std::vector<uint8_t>{1, 2, 2, 1}), (std::vector<size_t>{3, 1, 2, 0}));
}

}  // namespace
}  // namespace tarnel

namespace tarnel {
namespace {

// A board row: a rank, then a name that may be Arabic. Opened by a left-to-right mark (what a
// Text with Direction::LeftToRight lays out) the rank stays on the left; left to the text's
// first letter, the Arabic name turns the whole line around. The mark takes no room.
TEST_F(ShapingTest, ALeftToRightMarkKeepsARankLeftOfAnArabicName) {
  const std::u16string row = u"     1.  سلام";
  const auto x = [&](std::u16string_view text, size_t offset) {
    for (const GlyphPlacement& g : font.Place(text, style))
      if (g.textOffset == offset) return g.x;
    return -1;
  };
  const size_t rank = row.find(u'1');
  const size_t name = row.find(u'س');
  EXPECT_GT(x(row, rank), x(row, name)) << "left to itself the line runs right to left";
  const std::u16string marked = u"\u200E" + row;
  EXPECT_LT(x(marked, rank + 1), x(marked, name + 1));
  EXPECT_EQ(font.Measure(marked, style).width, font.Measure(row, style).width);
}

}  // namespace
}  // namespace tarnel
