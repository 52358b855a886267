#include <tarnel/game/Common/ScoreUrls.h>

#include <gtest/gtest.h>

#include <tarnel/base/Utf.h>
#include <tarnel/engine/core/Engine.h>
#include <tarnel/game/Common/BuildSettings.h>
#include <tarnel/game/Common/VelGlobals.h>
#include <tarnel/game/Native/PluginScript.h>
#include <tarnel/game/PluginsExt/Globals.h>
#include <tarnel/server/ScoreRequest.h>
#include "tests/game/OnlineScene.h"

using online_test::Saved;

namespace {

struct ScoreUrlsTest : online_test::OnlineScene {
  void SetUp() override { StartEngine(); }
  Saved<std::u16string> add{VelGlobals::AddUserStats};
  Saved<std::u16string> show{VelGlobals::ShowUserStats};
};

TEST_F(ScoreUrlsTest, PostEscapesTheNameAndSignsItAsTyped) {
  VelGlobals::AddUserStats = u"http://scores.test/score/adduserstats.php";
  const std::u16string name = u"Zo\u00EB & Jo+1";
  const std::u16string device = PluginScript::GetUUID();
  // The server's own check of the signature, written independently of the game's.
  const std::string hash = tarnel::server::ScoreSignature(
      tarnel::ToUtf8(name), 42, BuildSettings::Current().postSalt, "1.0", tarnel::ToUtf8(device));

  EXPECT_EQ(VelGlobals::GetPostScoreUrl(name, u"Tarnel", 42),
            u"http://scores.test/score/adduserstats.php?game=Tarnel&name=Zo%c3%ab+%26+Jo%2b1"
            u"&score=42&ver=1.0&device=" +
                device + u"&hash=" + tarnel::ToUtf16(hash));
  EXPECT_EQ(ScorePostSignature(name, 42, u"1.0", device), tarnel::ToUtf16(hash));
  EXPECT_EQ(ScorePostSignature(name, 43, u"1.0", device).size(), 32u);
  EXPECT_NE(ScorePostSignature(name, 43, u"1.0", device), tarnel::ToUtf16(hash));
}

TEST_F(ScoreUrlsTest, RankingUrlNamesGameAndPeriod) {
  VelGlobals::ShowUserStats = u"http://scores.test/score/showuserstats.php";
  EXPECT_EQ(VelGlobals::GetScoreRankUrl(u"Tarnel", u"last30days"),
            u"http://scores.test/score/showuserstats.php?game=Tarnel&period=last30days");
}

}  // namespace
