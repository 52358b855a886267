/*
 * Checks that stored bytes are turned into text by XOR with the one-byte key of the build
 * settings, and that the result is kept after the first read. Inputs are built with the current
 * key, so the tests hold for whatever key is configured.
 */
#include <tarnel/game/PluginsExt/EncryptBytes.h>

#include <gtest/gtest.h>

#include <tarnel/base/BuildSettings.h>

namespace {

using namespace tarnel::game;

TEST(EncryptBytesTest, EachByteXorTheKeyIsOneCodeUnit) {
  const uint8_t key = tarnel::BuildSettings::Current().adDecodeKey;
  EXPECT_EQ(EncryptBytes::Decode(std::vector<uint8_t>{}), u"");
  // XOR with the same key twice restores the byte. 0xE9 must come out as the single unit U+00E9,
  // so the bytes are not read as UTF-8.
  std::vector<uint8_t> bytes = {static_cast<uint8_t>('O' ^ key), static_cast<uint8_t>('k' ^ key),
                                static_cast<uint8_t>(0xE9 ^ key)};
  EXPECT_EQ(EncryptBytes::Decode(bytes), u"Ok\u00E9");
}

TEST(EncryptBytesTest, RawValueDecodesOnceUnlessGivenAText) {
  const uint8_t key = tarnel::BuildSettings::Current().adDecodeKey;
  EncryptBytes value(std::vector<uint8_t>{static_cast<uint8_t>('a' ^ key)}, std::nullopt);
  EXPECT_EQ(value.RawValue(), u"a");
  value.mEncryptVal = std::vector<uint8_t>{static_cast<uint8_t>('b' ^ key)};
  EXPECT_EQ(value.RawValue(), u"a");  // kept from the first use

  EncryptBytes given(std::vector<uint8_t>{static_cast<uint8_t>('a' ^ key)}, u"given");
  EXPECT_EQ(given.RawValue(), u"given");
  EncryptBytes emptyText(std::vector<uint8_t>{static_cast<uint8_t>('a' ^ key)}, u"");
  EXPECT_EQ(emptyText.RawValue(), u"a");  // an empty text counts as not decoded yet
  EXPECT_EQ(EncryptBytes().RawValue(), u"");
}

}  // namespace
