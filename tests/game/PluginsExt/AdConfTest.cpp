#include <tarnel/game/PluginsExt/AdConf.h>

#include <gtest/gtest.h>

namespace {

using namespace tarnel::game;

// The identifiers config/tarnel.json holds, scrambled there with its adDecodeKey.
TEST(AdConfTest, IdentifiersDecodeToTheDevelopmentPlaceholders) {
  AdConf& conf = AdConf::Instance();
  EXPECT_EQ(&conf, &AdConf::Instance());
  const std::pair<EncryptBytes*, std::u16string> fields[] = {
      {&conf.appId, u"tarnel-test-app-0000000000000000000000"},
      {&conf.adBarUnitId, u"tarnel-test-banner-0000000000000000000"},
      {&conf.adInterstitialUnitId, u"tarnel-test-inter-00000000000000000000"},
      {&conf.adRewardVideoUnitId, u"tarnel-test-video-00000000000000000000"},
      {&conf.gameId, u"1000001"},
  };
  for (const auto& [field, expected] : fields) {
    SCOPED_TRACE(std::string(expected.begin(), expected.end()));
    ASSERT_TRUE(field->mEncryptVal);
    // Kept scrambled until asked for: the stored bytes are not the text.
    EXPECT_NE(std::u16string(field->mEncryptVal->begin(), field->mEncryptVal->end()), expected);
    EXPECT_EQ(field->RawValue(), expected);
  }
}

}  // namespace
