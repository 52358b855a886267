#include <tarnel/game/Common/MD5.h>

#include <gtest/gtest.h>

#include <tarnel/base/BuildSettings.h>
#include <tarnel/base/Utf.h>

namespace {

using namespace tarnel::game;

// Expected digests below were computed with md5sum over the UTF-8 bytes.
TEST(MD5Test, MD5SumIsLowerCaseHexOfTheUtf8Bytes) {
  const std::pair<std::u16string, std::u16string> cases[] = {
      {u"", u"d41d8cd98f00b204e9800998ecf8427e"},
      {u"abc", u"900150983cd24fb0d6963f7d28e17f72"},
      {u"27", u"02e74f10e0327ad868d138f2b4fdd6f0"},  // leading zero digit kept
      {u"J\u00FCrgen", u"ebaf432fe1d5fc33effaa72d7abd3e3b"},
  };
  for (const auto& [text, hex] : cases) {
    SCOPED_TRACE(tarnel::ToUtf8(text));
    EXPECT_EQ(MD5::MD5Sum(text), hex);
    std::string utf8 = tarnel::ToUtf8(text);
    EXPECT_EQ(MD5::MD5Sum(std::span(reinterpret_cast<const uint8_t*>(utf8.data()), utf8.size())),
              hex);
    EXPECT_EQ(tarnel::ToUtf16(MD5::MD5HexUtf8(utf8)), hex);
  }
}

TEST(MD5Test, ReverseTurnsCodeUnitsAround) {
  EXPECT_EQ(MD5::Reverse(u"abc"), u"cba");
  EXPECT_EQ(MD5::Reverse(u""), u"");
  // Code units, not characters: a surrogate pair comes out swapped.
  EXPECT_EQ(MD5::Reverse(u"a\U0001F3AE"), (std::u16string{0xDFAE, 0xD83C, u'a'}));
}

TEST(MD5Test, MD5EncodeAppendsTheReverseAndTheChecksumPhrase) {
  EXPECT_EQ(MD5::MD5Encode(std::nullopt), std::nullopt);
  // md5("abc" + "cba" + the phrase of config/tarnel.json, which the tests load)
  ASSERT_EQ(tarnel::BuildSettings::Current().checksumPhrase, "O;0zER[477");
  EXPECT_EQ(MD5::MD5Encode(u"abc"), u"20a1792734c00145ff8db2e39f12cc26");
}

}  // namespace
