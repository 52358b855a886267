#include "game/PluginsExt/AdConf.h"

#include <gtest/gtest.h>

#include "game/Common/BuildSettings.h"

namespace {

TEST(AdConfTest, IdentifiersComeScrambledFromTheBuildSettings) {
  const BuildSettings& settings = BuildSettings::Current();
  AdConf& conf = AdConf::Instance();
  EXPECT_EQ(&conf, &AdConf::Instance());
  const std::pair<EncryptBytes*, const char*> fields[] = {
      {&conf.appId, "appId"},
      {&conf.adBarUnitId, "adBarUnitId"},
      {&conf.adInterstitialUnitId, "adInterstitialUnitId"},
      {&conf.adRewardVideoUnitId, "adRewardVideoUnitId"},
      {&conf.gameId, "gameId"},
  };
  for (auto [field, name] : fields) {
    SCOPED_TRACE(name);
    ASSERT_TRUE(field->mEncryptVal);
    EXPECT_EQ(*field->mEncryptVal, settings.adIds.at(name));
    std::u16string expected;
    for (uint8_t byte : settings.adIds.at(name))
      expected += static_cast<char16_t>(byte ^ settings.adDecodeKey);
    EXPECT_EQ(field->RawValue(), expected);
  }
  EXPECT_EQ(conf.gameId.RawValue().size(), 7u);
  EXPECT_EQ(conf.appId.RawValue().size(), 38u);
}

}  // namespace
