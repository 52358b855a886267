#include <tarnel/engine/render/Font.h>

#include <gtest/gtest.h>

#include <array>
#include <filesystem>

#include <tarnel/base/Log.h>
#include <tarnel/base/Utf.h>
#include <tarnel/engine/render/FontLibrary.h>
#include <tarnel/engine/render/Framebuffer.h>
#include "tests/engine/support/Ink.h"

namespace tarnel {
namespace {

using test::Ink;
using test::InkOf;
using test::White;

class FontTest : public ::testing::Test {
 protected:
  static FontLibrary& Library() {
    static FontLibrary library;
    return library;
  }
  Font& font = Library().Get();
};

TEST_F(FontTest, MeasureGrowsWithLengthAndLines) {
  ASSERT_TRUE(font.available());
  const TextStyle style = White(24);
  float previous = 0;
  for (std::u16string text : {u"i", u"in", u"ink", u"inks and", u"inks and more words"}) {
    const TextMetrics m = font.Measure(text, style);
    EXPECT_GT(m.width, previous) << ToUtf8(text);
    EXPECT_EQ(m.lineCount, 1);
    previous = m.width;
  }
  const TextMetrics one = font.Measure(u"Score", style);
  const TextMetrics three = font.Measure(u"Score\nBest\n100", style);
  EXPECT_EQ(three.lineCount, 3);
  EXPECT_FLOAT_EQ(three.height, 3 * one.height);
  EXPECT_GT(one.ascent, 0);
  EXPECT_GE(one.lineHeight, 24 * 1.1f);  // DejaVu's line is taller than its em
  EXPECT_GT(font.Measure(u"Score", White(48)).width, 1.8f * one.width);
  EXPECT_EQ(font.Measure(u"", style).lineCount, 1);
  EXPECT_EQ(font.Measure(u"", style).width, 0);
}

TEST_F(FontTest, TextDrawsInsideItsBox) {
  Framebuffer fb(200, 80);
  const TextStyle style = White(24);
  const TextMetrics m = font.Measure(u"Hello", style);
  font.Draw(fb, u"Hello", Vector2{10, 20}, style);
  const Ink ink = InkOf(fb);
  ASSERT_GT(ink.pixels, 50);
  EXPECT_EQ(ink.brightest, 255);
  EXPECT_GE(ink.bounds.x0, 10);
  EXPECT_LE(ink.bounds.x1, 10 + static_cast<int>(m.width) + 2);
  EXPECT_GE(ink.bounds.y0, 20);
  EXPECT_LE(ink.bounds.y1, 20 + static_cast<int>(m.height));
}

TEST_F(FontTest, AlignmentPlacesTheInkInTheBox) {
  const Rect box{20, 10, 160, 60};
  const float half = font.Measure(u"HHHH", White(20)).width / 2;
  struct Case {
    TextAlign align;
    TextVerticalAlign vertical;
    float wantX;  // where the ink's centre should be, roughly
    float wantY;
  };
  const Case cases[] = {
      {TextAlign::Center, TextVerticalAlign::Middle, 100, 40},
      {TextAlign::Left, TextVerticalAlign::Top, 20 + half, 10 + 12},
      {TextAlign::Right, TextVerticalAlign::Bottom, 180 - half, 70 - 12},
  };
  for (const Case& c : cases) {
    Framebuffer fb(200, 80);
    TextStyle style = White(20);
    style.align = c.align;
    style.verticalAlign = c.vertical;
    font.Draw(fb, u"HHHH", box, style);
    const Ink ink = InkOf(fb);
    ASSERT_GT(ink.pixels, 0);
    EXPECT_NEAR((ink.bounds.x0 + ink.bounds.x1) / 2.0f, c.wantX, 4) << int(c.align);
    EXPECT_NEAR((ink.bounds.y0 + ink.bounds.y1) / 2.0f, c.wantY, 6) << int(c.vertical);
  }
}

TEST_F(FontTest, WrappingKeepsLinesInsideTheBox) {
  TextStyle style = White(20);
  style.wrapping = TextWrapping::Wrap;
  const std::u16string text = u"the quick brown fox jumps over the lazy dog";
  const TextMetrics wrapped = font.Measure(text, style, 120);
  EXPECT_GT(wrapped.lineCount, 2);
  EXPECT_LE(wrapped.width, 120);
  // A word longer than the box is broken inside; CJK breaks between characters.
  EXPECT_LE(font.Measure(u"Supercalifragilistic", style, 60).width, 60);
  EXPECT_GT(font.Measure(u"Supercalifragilistic", style, 60).lineCount, 1);
  const TextMetrics cjk = font.Measure(u"排行榜上传完成请稍候再试", style, 70);
  EXPECT_GT(cjk.lineCount, 2);
  EXPECT_LE(cjk.width, 70);
  style.wrapping = TextWrapping::Overflow;
  EXPECT_EQ(font.Measure(text, style, 120).lineCount, 1);
}

// A word whose end lands exactly on the wrap width still fits on its line; a unit less and
// it goes on to the next (a lone word too wide for the box breaks inside, where it overflows).
TEST_F(FontTest, AWordEndingExactlyAtTheWrapWidthFitsOnItsLine) {
  // Hinted advances are whole pixels, so a measured width is exact; lay-out counts 1/64 pixel.
  constexpr float kUnit = 1.0f / 64;
  TextStyle style = White(20);
  struct Case {
    std::u16string text;
    std::u16string firstLine;  // its width is the wrap width
    int lines;                 // at that width
    int linesNarrower;         // a unit narrower
  };
  const Case cases[] = {
      {u"Hill", u"Hill", 1, 2},
      {u"Hill top", u"Hill top", 1, 2},
      {u"Hill top view", u"Hill top", 2, 3},
      {u"i HM", u"HM", 2, 3},  // "HM" overflows only at its end: the break before it makes room
      {u"排行榜上传", u"排行", 3, 5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(ToUtf8(c.text));
    const float width = font.Measure(c.firstLine, style).width;
    ASSERT_GT(width, 0);
    style.wrapping = TextWrapping::Wrap;
    EXPECT_EQ(font.Measure(c.text, style, width).lineCount, c.lines);
    EXPECT_EQ(font.Measure(c.text, style, width - kUnit).lineCount, c.linesNarrower);
    style.wrapping = TextWrapping::Overflow;
  }
}

TEST_F(FontTest, CjkComesFromTheFallbackFace) {
  const TextStyle style = White(32);
  // A code point no face has draws the missing-glyph box; CJK characters must not.
  Framebuffer box(64, 64);
  font.Draw(box, u"\U0010FFFD", Vector2{0, 0}, style);
  const Ink missing = InkOf(box);
  for (std::u16string text : {u"中", u"文", u"日本語", u"かな", u"한국어"}) {
    Framebuffer fb(200, 64);
    font.Draw(fb, text, Vector2{0, 0}, style);
    const Ink ink = InkOf(fb);
    EXPECT_GT(ink.pixels, 40) << ToUtf8(text);
    EXPECT_NE(ink.pixels, missing.pixels) << ToUtf8(text);
  }
  Framebuffer zhong(64, 64), wen(64, 64);
  font.Draw(zhong, u"中", Vector2{0, 0}, style);
  font.Draw(wen, u"文", Vector2{0, 0}, style);
  EXPECT_FALSE(std::equal(zhong.data(), zhong.data() + 64 * 64 * 3, wen.data()));
  EXPECT_GT(font.Measure(u"中文", style).width, 50);
}

TEST_F(FontTest, SurrogatePairsAreOneCharacter) {
  const TextStyle style = White(20);
  // The pair is one code point; the same units reversed are two lone surrogates (two U+FFFD).
  const float pair = font.Measure(u"\xD83D\xDE00", style).width;
  const float lone = font.Measure(u"\xDE00\xD83D", style).width;
  EXPECT_GT(pair, 0);
  EXPECT_LT(pair, lone);
  EXPECT_FLOAT_EQ(lone, 2 * font.Measure(u"\xFFFD", style).width);
}

TEST_F(FontTest, ColourAlphaScalesTheInk) {
  Framebuffer fb(100, 40);
  TextStyle style = White(24);
  style.color.a = 0.5f;
  font.Draw(fb, u"Ink", Vector2{0, 0}, style);
  EXPECT_NEAR(InkOf(fb).brightest, 128, 1);
  Framebuffer none(100, 40);
  style.color.a = 0;
  font.Draw(none, u"Ink", Vector2{0, 0}, style);
  EXPECT_EQ(InkOf(none).pixels, 0);
}

TEST(FontFallbackTest, MissingFontFilesDrawNothingAndSaySo) {
  LogCapture log;
  Font font({std::make_shared<FontFace>(nullptr, "/nonexistent/NoSuchFont.ttf")});
  EXPECT_FALSE(font.available());
  EXPECT_EQ(font.Measure(u"text", TextStyle{}).width, 0);
  Framebuffer fb(50, 50);
  font.Draw(fb, u"text", Vector2{0, 0}, White(20));
  EXPECT_EQ(InkOf(fb).pixels, 0);
  EXPECT_EQ(log.Count("[Font] cannot open font"), 1u);  // once, not per call

  EXPECT_FALSE(Font({}).available());
  EXPECT_FALSE(FontLibrary::Find(std::array<std::string_view, 1>{"NoSuchFont.ttf"}));
}

TEST(FontFallbackTest, ExtraFoldersAreSearchedFirst) {
  const std::filesystem::path folder = std::filesystem::path(TARNEL_SOURCE_DIR) / "tests";
  const std::array<std::string_view, 1> name = {"CMakeLists.txt"};
  const std::array<std::filesystem::path, 1> folders = {folder};
  EXPECT_EQ(FontLibrary::Find(name, folders), folder / "CMakeLists.txt");
}

}  // namespace
}  // namespace tarnel
