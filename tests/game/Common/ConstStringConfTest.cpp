#include "game/Common/ConstStringConf.h"

#include <gtest/gtest.h>

#include "game/Common/BuildSettings.h"

namespace {

TEST(ConstStringConfTest, OneInstanceWhoseSampleDecodesWithTheBuildKey) {
  ConstStringConf& conf = ConstStringConf::Instance();
  EXPECT_EQ(&ConstStringConf::Instance(), &conf);
  ASSERT_TRUE(conf.sample.mEncryptVal.has_value());
  EXPECT_EQ(conf.sample.mEncryptVal->size(), 6u);
  EXPECT_FALSE(conf.sample.mRawVal.has_value());
  if (BuildSettings::Current().adDecodeKey == 90) {  // the development key
    EXPECT_EQ(conf.sample.RawValue(), u"sample");
  }
}

}  // namespace
