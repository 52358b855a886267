// The pseudo-languages made from the English table.

#include <tarnel/game/Loc/PseudoLanguage.h>

#include <gtest/gtest.h>

#include <string>

#include <tarnel/base/Utf.h>

namespace tarnel::game {
namespace {

TEST(PseudoLanguageTest, CodesAreReadFromLocaleNames) {
  struct Case {
    const char* locale;
    PseudoLanguage language;
  };
  // Case does not matter, and the code has to end at an underscore, a hyphen or the end of the
  // name: xar begins with xa but is no pseudo-language.
  for (const Case& c :
       {Case{"xa", PseudoLanguage::Accented}, Case{"XA_XA.UTF-8", PseudoLanguage::Accented},
        Case{"xr", PseudoLanguage::Mirrored}, Case{"xr-XR", PseudoLanguage::Mirrored},
        Case{"en_US", PseudoLanguage::None}, Case{"xar", PseudoLanguage::None},
        Case{"", PseudoLanguage::None}})
    EXPECT_EQ(PseudoLanguageOf(c.locale), c.language) << c.locale;
}

TEST(PseudoLanguageTest, AccentedIsAboutFortyPercentLongerInBracketsWithItsPlaceholders) {
  EXPECT_EQ(Pseudolocalize(u"Settings", PseudoLanguage::Accented), u"[Ŝéţţîñĝš one]");
  for (std::u16string text :
       {std::u16string(u"If you like the game, please take a moment to rate it."),
        std::u16string(u"OK"), std::u16string(u"YOUR BEST: {0}")}) {
    SCOPED_TRACE(tarnel::ToUtf8(text));
    const std::u16string out = Pseudolocalize(text, PseudoLanguage::Accented);
    EXPECT_EQ(out.front(), u'[');
    EXPECT_EQ(out.back(), u']');
    // At least 30 percent longer, rounded down, plus the two brackets: YOUR BEST: {0} has 14
    // characters and needs 14 * 13 / 10 + 2 = 20, while OK needs 4.
    EXPECT_GE(out.size(), text.size() * 13 / 10 + 2);
    for (char16_t c : out) EXPECT_FALSE(c >= u'A' && c <= u'Z') << "an unaccented capital";
  }
  // The text holds a backslash and an n, not a real line break; an accent on that n would spoil
  // the escape.
  const std::u16string placeholders =
      Pseudolocalize(u"{0} in {1}\\nnext", PseudoLanguage::Accented);
  EXPECT_NE(placeholders.find(u"{0}"), std::u16string::npos);
  EXPECT_NE(placeholders.find(u"{1}"), std::u16string::npos);
  EXPECT_NE(placeholders.find(u"\\n"), std::u16string::npos);
}

TEST(PseudoLanguageTest, MirroredLinesAreRightToLeftAndKeepTheirBreaks) {
  // Each line gets its own marks, U+200F and the override U+202E in front and U+202C to end it,
  // and the escaped break stays outside them.
  EXPECT_EQ(Pseudolocalize(u"WARNING!\\nFAILED", PseudoLanguage::Mirrored),
            u"\u200F\u202EWARNING!\u202C\\n\u200F\u202EFAILED\u202C");
  // An empty text gets no marks, so it stays empty.
  EXPECT_EQ(Pseudolocalize(u"", PseudoLanguage::Mirrored), u"");
}

}  // namespace
}  // namespace tarnel::game
