/*
 * Checks the static state that creating a VelGlobals component fills in, and its MD5 and Base64
 * helpers. The fixture tests open an engine on a temporary data folder, add the component to a
 * scene and then read the statics and StoredSettings. The statics outlive an engine, so the order
 * matters: isLoaded must be false before the component is created, or the record is not loaded
 * again.
 */
#include <tarnel/game/Common/VelGlobals.h>

#include <gtest/gtest.h>

#include <filesystem>

#include <tarnel/base/BuildSettings.h>
#include <tarnel/engine/core/Engine.h>
#include <tarnel/engine/services/StoredSettings.h>
#include <tarnel/game/Common/MD5.h>
#include "tests/support/TempDir.h"

namespace fs = std::filesystem;
using tarnel::StoredSettings;

namespace {

using namespace tarnel::game;

class VelGlobalsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    VelGlobals::isLoaded = false;
    VelGlobals::ch = 0;
  }
  static void AddMenuObject(tarnel::Engine& engine) {
    engine.Build(
        [](tarnel::Scene& scene) { scene.CreateSceneObject("Menu")->AddComponent<VelGlobals>(); });
  }
  tarnel::test::TempDir m_folder{"tarnel-velglobals"};
  tarnel::EngineOptions m_options{.dataFolder = m_folder.Path()};
};

TEST_F(VelGlobalsTest, FirstCreationInAProcessLoadsTheRecordOnce) {
  tarnel::Engine engine(m_options);
  AddMenuObject(engine);
  EXPECT_TRUE(VelGlobals::isLoaded);
  EXPECT_EQ(VelGlobals::ch, 0);
  EXPECT_EQ(StoredSettings::GetInt("counter"), 1);
  AddMenuObject(engine);
  // The second component finds isLoaded set, so the counter stays at 1.
  EXPECT_EQ(StoredSettings::GetInt("counter"), 1);
}

TEST_F(VelGlobalsTest, TamperedRecordFromAnEarlierRunSetsCh) {
  {
    tarnel::Engine engine(m_options);
    AddMenuObject(engine);
    // Changes a stored value behind the record's back. The second engine opens the same folder and
    // meets it there.
    StoredSettings::SetInt("Gold", 999);
  }
  VelGlobals::isLoaded = false;  // a new process
  tarnel::Engine engine(m_options);
  AddMenuObject(engine);
  EXPECT_EQ(VelGlobals::ch, 1);
  EXPECT_EQ(VelGlobals::bestScore, 0);
}

TEST_F(VelGlobalsTest, ScoreBoardAddressesStartWithTheServerBase) {
  tarnel::Engine engine(m_options);
  AddMenuObject(engine);
  // The address of config/tarnel.json, which the tests load.
  ASSERT_EQ(tarnel::BuildSettings::Current().CONSTANTS, "aHR0cDovLzEyNy4wLjAuMTo4Nzg3");
  EXPECT_EQ(VelGlobals::ShowUserStats, u"http://127.0.0.1:8787/score/showuserstats.php");
  EXPECT_EQ(VelGlobals::AddUserStats, u"http://127.0.0.1:8787/score/adduserstats.php");
}

TEST(VelGlobalsHelpers, GetMD5HashEncodesTheDigestOfTheBytes) {
  // Empty input gives no hash at all, not the digest of zero bytes.
  EXPECT_EQ(VelGlobals::GetMD5Hash({}), std::nullopt);
  const uint8_t abc[] = {'a', 'b', 'c'};
  // The phrase is part of the hashed text, so the expected hash is valid only with this one.
  ASSERT_EQ(tarnel::BuildSettings::Current().checksumPhrase, "O;0zER[477");
  // md5("900150983cd24fb0d6963f7d28e17f72" + its reverse + phrase)
  EXPECT_EQ(VelGlobals::GetMD5Hash(abc), u"1b4291c94d5acd4f9b7e46f03a2f8889");
}

TEST(VelGlobalsHelpers, Base64RoundTrip) {
  // The text is encoded as UTF-8: the second letter takes two bytes, which makes 7 in all and
  // hence the two padding signs.
  EXPECT_EQ(VelGlobals::StringToBase64(u"J\u00FCrgen"), u"SsO8cmdlbg==");
  EXPECT_EQ(VelGlobals::Base64ToString(u"SsO8cmdlbg=="), u"J\u00FCrgen");
}

}  // namespace
