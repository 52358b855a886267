/*
 * Checks that ConstStringConf has one shared instance whose sample is held encrypted and decodes
 * to its text.
 */
#include <tarnel/game/Common/ConstStringConf.h>

#include <gtest/gtest.h>

namespace {

using namespace tarnel::game;

TEST(ConstStringConfTest, OneInstanceWhoseSampleDecodesWithTheBuildKey) {
  ConstStringConf& conf = ConstStringConf::Instance();
  EXPECT_EQ(&ConstStringConf::Instance(), &conf);
  ASSERT_TRUE(conf.sample.mEncryptVal.has_value());
  EXPECT_EQ(conf.sample.mEncryptVal->size(), 6u);
  // Looked at before RawValue, the first call that decodes.
  EXPECT_FALSE(conf.sample.mRawVal.has_value());
  EXPECT_EQ(conf.sample.RawValue(), u"sample");
}

}  // namespace
