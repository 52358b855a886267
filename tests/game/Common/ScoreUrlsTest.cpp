/*
 * Checks the two addresses the game builds for its score service: one that posts a signed score
 * and one that asks for a ranking. Each test points a static address field of VelGlobals at a test
 * host and compares the complete result, so the order of the parameters counts as well as their
 * escaping. The signature is also checked on its own, against the server's function and against
 * fixed digests.
 */
#include <tarnel/game/Common/ScoreUrls.h>

#include <gtest/gtest.h>

#include <tarnel/base/BuildSettings.h>
#include <tarnel/base/Utf.h>
#include <tarnel/engine/core/Engine.h>
#include <tarnel/game/Common/VelGlobals.h>
#include <tarnel/game/Native/PluginScript.h>
#include <tarnel/game/PluginsExt/Globals.h>
#include <tarnel/server/ScoreRequest.h>
#include "tests/game/OnlineScene.h"

using online_test::Saved;

namespace {

using namespace tarnel::game;

// The Saved members take their copies when the fixture is constructed, before a test body changes
// the fields. They are destroyed before the OnlineScene base, whether or not the test passed.
struct ScoreUrlsTest : online_test::OnlineScene {
  void SetUp() override { StartEngine(); }
  Saved<std::u16string> add{VelGlobals::AddUserStats};
  Saved<std::u16string> show{VelGlobals::ShowUserStats};
};

// The address carries the escaped name, the signature covers the plain one. In the address ë
// becomes its two UTF-8 bytes %c3%ab, a space becomes +, and a typed + becomes %2b so that it is
// not read as a space.
TEST_F(ScoreUrlsTest, PostEscapesTheNameAndSignsItAsTyped) {
  VelGlobals::AddUserStats = u"http://scores.test/score/adduserstats.php";
  const std::u16string name = u"Zo\u00EB & Jo+1";
  const std::u16string device = PluginScript::GetUUID();
  // The server's own check of the signature, written independently of the game's.
  const std::string hash = tarnel::server::ScoreSignature(tarnel::ToUtf8(name), 42,
                                                          tarnel::BuildSettings::Current().postSalt,
                                                          "1.0", tarnel::ToUtf8(device));

  EXPECT_EQ(VelGlobals::GetPostScoreUrl(name, u"Tarnel", 42),
            u"http://scores.test/score/adduserstats.php?game=Tarnel&name=Zo%c3%ab+%26+Jo%2b1"
            u"&score=42&ver=1.0&device=" +
                device + u"&hash=" + tarnel::ToUtf16(hash));
  EXPECT_EQ(ScorePostSignature(name, 42, u"1.0", device), tarnel::ToUtf16(hash));
  // The length check shows that score 43 also gives a full digest, so the inequality below cannot
  // pass on an empty result.
  EXPECT_EQ(ScorePostSignature(name, 43, u"1.0", device).size(), 32u);
  EXPECT_NE(ScorePostSignature(name, 43, u"1.0", device), tarnel::ToUtf16(hash));
}

// Worked out once with md5sum from the documented formula and the post salt of the development
// build settings (config/tarnel.json), which the tests always load.
TEST_F(ScoreUrlsTest, TheSignatureMatchesAKnownAnswer) {
  // Fixed digests catch a change made to the game's and the server's formula alike, which the
  // comparison above would let through. A new post salt in the settings needs new digests here.
  EXPECT_EQ(ScorePostSignature(u"Zo\u00EB & Jo+1", 42, u"1.0", u"0123456789abcdef0123456789abcdef"),
            u"1526fa0f4db8408c779c7554af57c06e");
  EXPECT_EQ(ScorePostSignature(u"Player", 0, u"1.0", u"device"),
            u"c98d84cd62c5b17ca9914b79f7d6033c");
}

// Unlike the posting address, this one carries no version, device or hash.
TEST_F(ScoreUrlsTest, RankingUrlNamesGameAndPeriod) {
  VelGlobals::ShowUserStats = u"http://scores.test/score/showuserstats.php";
  EXPECT_EQ(VelGlobals::GetScoreRankUrl(u"Tarnel", u"last30days"),
            u"http://scores.test/score/showuserstats.php?game=Tarnel&period=last30days");
}

}  // namespace
