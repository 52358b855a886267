// Where wrapped text breaks its lines, and how a text too big for its box is fitted.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include <tarnel/base/Utf.h>
#include <tarnel/engine/render/Font.h>
#include <tarnel/engine/render/FontLibrary.h>
#include <tarnel/engine/render/TextFit.h>
#include "tests/engine/support/Ink.h"

namespace tarnel {
namespace {

using test::White;

// The library is static because the returned reference points into it; it is built on first use
// and shared by the tests in this file.
Font& TheFont() {
  static FontLibrary library;
  return library.Get();
}

TextStyle Wrapping(int size) {
  TextStyle style = White(size);
  style.wrapping = TextWrapping::Wrap;
  return style;
}

// The UTF-16 offset where each line after the first begins.
std::set<size_t> LineStarts(std::u16string_view text, const TextStyle& style, float width) {
  // Holds the smallest text offset seen on each line. The minimum is needed because glyphs of
  // right-to-left text need not arrive in text order.
  std::vector<size_t> first;
  for (const GlyphPlacement& g : TheFont().Place(text, style, width)) {
    // New entries start at text.size(), past any real offset, so the first glyph on the line
    // always lowers them.
    if (static_cast<size_t>(g.line) >= first.size()) first.resize(g.line + 1, text.size());
    first[g.line] = std::min(first[g.line], g.textOffset);
  }
  return first.size() > 1 ? std::set<size_t>(first.begin() + 1, first.end()) : std::set<size_t>{};
}

// Offsets count UTF-16 units. The allowed set may be larger than what a given font uses: a break
// outside it fails, an unused one does not.
struct BreakCase {
  const char* name;
  std::u16string text;
  float widthInEm;  // the box, in multiples of the font size
  // Offsets where a line may start; every break must be one of them.
  std::set<size_t> allowed;
};

class LineBreakTest : public ::testing::TestWithParam<BreakCase> {};

TEST_P(LineBreakTest, LinesStartOnlyAtBreakOpportunities) {
  const BreakCase& c = GetParam();
  // The size of 20 has to match the factor applied to widthInEm below, so that 6 em becomes a box
  // 120 pixels wide.
  const TextStyle style = Wrapping(20);
  const TextMetrics metrics = TheFont().Measure(c.text, style, c.widthInEm * 20);
  EXPECT_GT(metrics.lineCount, 1) << "the box must be narrow enough to wrap";
  // No word may be split inside, which rules out passing by forced breaks.
  EXPECT_EQ(metrics.wordBreaks, 0);
  for (size_t start : LineStarts(c.text, style, c.widthInEm * 20))
    EXPECT_TRUE(c.allowed.contains(start))
        << "a line starts at " << start << " in " << ToUtf8(c.text);
}

// In the Chinese text the comma is at offset 5 and the exclamation mark at 12, so both are missing
// from the set; in the Japanese one it is the full stop at 11. In "NoBreakSpace" the colon at 6 is
// missing, and just the word after the ordinary blank, at 8, may start a line.
INSTANTIATE_TEST_SUITE_P(
    Scripts, LineBreakTest,
    ::testing::Values(
        // After blanks, before the next word.
        BreakCase{"Latin", u"the quick brown fox jumps", 6, {4, 10, 16, 20}},
        BreakCase{"Cyrillic", u"ПАРАМЕТРЫ КОНФИДЕНЦИАЛЬНОСТИ", 16, {10}},
        BreakCase{"Arabic", u"خيارات الخصوصية الجديدة", 5, {7, 16}},
        // After a hyphen, inside a compound.
        BreakCase{"Hyphen", u"Datenschutz-Einstellungen", 10, {12}},
        // A no-break space holds the colon to its word.
        BreakCase{"NoBreakSpace", u"blocs\u00A0: touches", 4, {8}},
        // Between ideographs, but a closing mark never starts a line.
        BreakCase{"Chinese", u"还没有分数，快来争第一吧！", 3.2f, {1, 2, 3, 4, 6, 7, 8, 9, 10, 11}},
        BreakCase{"Japanese",
                  u"まだスコアがありません。一番乗り",
                  3.2f,
                  {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 12, 13, 14, 15}}),
    [](const auto& info) { return std::string(info.param.name); });

// The same box of 80 pixels is used twice: the long word has to be split and is counted, while the
// short words wrap at their blanks and leave the count at 0.
TEST(LineBreakWordTest, AWordAloneWiderThanTheLineIsTheOnlyOneBrokenAndSaysSo) {
  const TextStyle style = Wrapping(20);
  const TextMetrics word = TheFont().Measure(u"EINSTELLUNGEN", style, 80);
  EXPECT_GT(word.lineCount, 1);
  EXPECT_GT(word.wordBreaks, 0);
  EXPECT_LE(word.width, 80);
  const TextMetrics words = TheFont().Measure(u"ONE TWO SIX", style, 80);
  EXPECT_EQ(words.wordBreaks, 0);
}

TEST(TextFitTest, ATextThatFitsKeepsItsSize) {
  const FittedText fit = FitText(TheFont(), u"PLAY", Wrapping(30), 300, 80, 16);
  EXPECT_EQ(fit.pixelSize, 30);
  EXPECT_EQ(fit.text, u"PLAY");
  EXPECT_FALSE(fit.shortened);
}

TEST(TextFitTest, AWordTooWideShrinksToTheLargestSizeAtWhichItFitsWhole) {
  const std::u16string word = u"EINSTELLUNGEN";
  // The box is 80% of the word's width at size 30, so that size can't fit on one line and
  // shrinking is forced.
  const float width = TheFont().Measure(word, White(30)).width * 0.8f;
  const FittedText fit = FitText(TheFont(), word, Wrapping(30), width, 80, 12);
  EXPECT_LT(fit.pixelSize, 30);
  EXPECT_FALSE(fit.shortened);
  EXPECT_EQ(fit.metrics.lineCount, 1);
  EXPECT_LE(fit.metrics.width, width + 0.5f);
  // One size larger must split the word, which shows that the chosen size is the largest and not
  // merely one that fits.
  EXPECT_GT(TheFont().Measure(word, Wrapping(fit.pixelSize + 1), width).wordBreaks, 0);
}

TEST(TextFitTest, TooManyLinesShrinkUntilTheyFitTheHeight) {
  const std::u16string text = u"Choose how ads may use your data. You can change it any time.";
  const FittedText fit = FitText(TheFont(), text, Wrapping(30), 300, 80, 10);
  EXPECT_LT(fit.pixelSize, 30);
  EXPECT_LE(fit.metrics.height, 80.5f);
  EXPECT_EQ(fit.metrics.wordBreaks, 0);
}

TEST(TextFitTest, AtTheFloorTheTextEndsInAnEllipsisInEveryScript) {
  for (std::u16string text : {std::u16string(u"DATENSCHUTZOPTIONEN"), std::u16string(u"СМОТРЕТЬ"),
                              std::u16string(u"開始遊戲排行榜上傳"), std::u16string(u"خيارات")}) {
    SCOPED_TRACE(ToUtf8(text));
    // Measured at the smallest size allowed, so even there just 60% of the text fits and it has to
    // be cut.
    const float width = TheFont().Measure(text, White(16)).width * 0.6f;
    const FittedText fit = FitText(TheFont(), text, Wrapping(30), width, 30, 16);
    EXPECT_EQ(fit.pixelSize, 16);
    EXPECT_TRUE(fit.shortened);
    ASSERT_FALSE(fit.text.empty());
    EXPECT_EQ(fit.text.back(), u'\u2026');
    // What stands before the ellipsis must be an unchanged beginning of the original text. The
    // ellipsis is one UTF-16 unit, so dropping one unit removes it.
    EXPECT_EQ(fit.text.substr(0, fit.text.size() - 1), text.substr(0, fit.text.size() - 1));
    EXPECT_LE(fit.metrics.width, width + 0.5f);
    EXPECT_EQ(fit.metrics.lineCount, 1);
  }
}

TEST(TextFitTest, TheEllipsisOfARightToLeftTextIsAtItsLeftEnd) {
  const std::u16string text = u"الإعدادات الخصوصية";
  const float width = TheFont().Measure(text, White(16)).width * 0.5f;
  // The starting size equals the smallest allowed, so the text is shortened without any shrinking.
  const FittedText fit = FitText(TheFont(), text, Wrapping(16), width, 24, 16);
  ASSERT_TRUE(fit.shortened);
  const std::vector<GlyphPlacement> glyphs = TheFont().Place(fit.text, Wrapping(16), width);
  ASSERT_FALSE(glyphs.empty());
  const auto leftmost = std::min_element(glyphs.begin(), glyphs.end(),
                                         [](const auto& a, const auto& b) { return a.x < b.x; });
  // The ellipsis is last in the text, but a right-to-left line ends on the left, so the glyph with
  // the smallest x must be the one with the last offset.
  EXPECT_EQ(leftmost->textOffset, fit.text.size() - 1);
}

TEST(TextFitTest, AMarkStaysWithItsLetterWhenCut) {
  // "é" written as e and a combining acute accent, everywhere.
  std::u16string text;
  for (int i = 0; i < 12; ++i) text += u"e\u0301";
  const float width = TheFont().Measure(text, White(16)).width * 0.5f;
  const FittedText fit = FitText(TheFont(), text, Wrapping(16), width, 24, 16);
  ASSERT_TRUE(fit.shortened);
  ASSERT_GE(fit.text.size(), 2u);
  // The unit before the ellipsis must be the accent. A cut between a letter and its mark would
  // leave a bare "e" there.
  EXPECT_EQ(fit.text[fit.text.size() - 2], u'\u0301');
}

}  // namespace
}  // namespace tarnel
