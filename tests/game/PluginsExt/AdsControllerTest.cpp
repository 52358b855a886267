/*
 * Follows the online ad configuration from the request to the class-wide percentages and the
 * stored settings. The tests point Globals::__AD_SERVER at a loopback server or a misbehaving
 * peer, let a live controller send the request, and step frames until it is marked finished. An
 * accepted answer is applied and stored, a failed transfer falls back to the stored values, and an
 * answer without a usable configuration changes nothing. The flags and percentages outlive an
 * engine, so a simulated restart has to reset them by hand.
 */
#include <tarnel/game/PluginsExt/AdsController.h>

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <string>

#include <tarnel/base/Log.h>
#include <tarnel/base/Utf.h>
#include <tarnel/engine/services/StoredSettings.h>
#include <tarnel/game/PluginsExt/Globals.h>
#include "tests/engine/services/WebRequestTestPeer.h"
#include "tests/game/HostilePeers.h"
#include "tests/game/OnlineScene.h"

using online_test::HostileCase;
using online_test::LoopbackServer;
using online_test::Saved;
using online_test::TestFolder;
using tarnel::StoredSettings;
using tarnel::test::HostilePeer;

namespace {

using namespace tarnel::game;

class AdsControllerTest : public online_test::OnlineScene {
 protected:
  // The Saved members have taken their values by now, so these writes are undone after the test.
  void SetUp() override {
    AdsController::s_showAdBar = 101;
    AdsController::s_showInterstitial = 101;
    AdsController::s_showVideo = 10;
    AdsController::s_showNativeAd = false;
    NewProcess();
    StartEngine();
  }

  // The once-per-process request may run again, as after a new start of the game.
  static void NewProcess() {
    // requireConfig keeps the request from being sent twice, and s_bRequireFinsihed tells that it
    // is over. Both must be cleared: with the second still true, RequestConfig would return before
    // any answer arrived.
    AdsController::s_bRequireFinsihed = false;
    AdsController::requireConfig = false;
  }

  void UseServer(std::u16string_view base) { Globals::__AD_SERVER = std::u16string(base); }

  // Starts the request on the live controller (made on first use) and waits until it is over.
  bool RequestConfig() {
    // After a restart the old controller went with its engine, so AdInstance has to read as null
    // here for a new one to be made.
    AdsController* controller = AdsController::AdInstance.get();
    if (!controller) controller = engine().CreateSceneObject("Ads")->AddComponent<AdsController>();
    controller->RequireOnlineConfig();
    // False when the request is not over within RunUntil's 10 real seconds.
    return RunUntil([] { return AdsController::s_bRequireFinsihed; });
  }

  void ExpectPercentages(int32_t bar, int32_t interstitial, int32_t video) {
    EXPECT_EQ(AdsController::s_showAdBar, bar);
    EXPECT_EQ(AdsController::s_showInterstitial, interstitial);
    EXPECT_EQ(AdsController::s_showVideo, video);
  }

  // Hides the base class's m_server, which holds the loopback server; tests reach that one through
  // the reference StartServer returns.
  Saved<std::optional<std::u16string>> m_server{Globals::__AD_SERVER};
  Saved<int32_t> m_bar{AdsController::s_showAdBar};
  Saved<int32_t> m_interstitial{AdsController::s_showInterstitial};
  Saved<int32_t> m_video{AdsController::s_showVideo};
  Saved<bool> m_native{AdsController::s_showNativeAd};
  Saved<bool> m_finished{AdsController::s_bRequireFinsihed};
  Saved<bool> m_required{AdsController::requireConfig};
};

TEST_F(AdsControllerTest, RequestUrlNamesTheGameAndVersion) {
  UseServer(u"http://ads.test");
  EXPECT_EQ(AdsController::OnlineConfigUrl(), u"http://ads.test/ad/show.php?game=Tarnel_g&ver=1.0");
}

TEST_F(AdsControllerTest, ConfigurationIsStoredAndAppliesWhenTheServerIsDown) {
  {
    LoopbackServer& server = StartServer();
    UseServer(server.Address());
    tarnel::LogCapture log;
    ASSERT_TRUE(RequestConfig());
    // The server's default configuration.
    ExpectPercentages(100, 50, 30);
    EXPECT_EQ(StoredSettings::GetInt("showAdBar"), 100);
    EXPECT_EQ(StoredSettings::GetInt("showInterstitial"), 50);
    EXPECT_EQ(StoredSettings::GetInt("showVideo"), 30);
    EXPECT_TRUE(StoredSettings::HasKey("noAdCount"));
    EXPECT_TRUE(StoredSettings::HasKey("opAdMode"));
    EXPECT_TRUE(StoredSettings::HasKey("dev_id"));
    // The server logs a request after answering it.
    ASSERT_TRUE(RunUntil([&] { return log.Count("GET /ad/show.php ") >= 1; }));
    EXPECT_EQ(log.Count("GET /ad/show.php "), 1u);

    // Once per process: a second call neither asks again nor reopens the finished request.
    engine().FindComponent<AdsController>()->CustomizeInit();
    EXPECT_TRUE(AdsController::s_bRequireFinsihed);
    // Gives a wrongly repeated request time to reach the server's log.
    m_host->RunFor(0.2);
    EXPECT_EQ(log.Count("GET /ad/show.php "), 1u);
    // The engine goes first, closing its idle connections, so that the server does not wait for
    // them while stopping.
    StopEngine();
    server.Stop();
  }

  // The next start, with the server gone: the stored values apply.
  NewProcess();
  // Without this the 100, 50 and 30 of the first run would still be in the fields, and the check
  // below would pass even if nothing had been read from storage.
  AdsController::s_showAdBar = 101;
  AdsController::s_showInterstitial = 101;
  AdsController::s_showVideo = 10;
  // Opens the same data folder as the first engine, where the configuration was stored.
  StartEngine();
  ASSERT_TRUE(RequestConfig());
  ExpectPercentages(100, 50, 30);

  // A device that never reached the server keeps the initial values.
  NewProcess();
  AdsController::s_showAdBar = 101;
  AdsController::s_showInterstitial = 101;
  AdsController::s_showVideo = 10;
  // An empty folder and a stopped server: neither source has a value, so the fields stay as they
  // are.
  StartEngine(TestFolder("fresh-device"));
  ASSERT_TRUE(RequestConfig());
  ExpectPercentages(101, 101, 10);
}

TEST_F(AdsControllerTest, OperatorEditsReachTheGame) {
  LoopbackServer& server = StartServer();
  UseServer(server.Address());
  struct Case {
    const char* label;
    const char* devId;
    const char* reserved;
    bool nativeBefore;
    const char* storedDevId;
    bool nativeAfter;
  };
  // The device id loses the blanks around it, so "  dev-42 \t" is stored as "dev-42" and a lone
  // tab as an empty text. The reserved field is a comma-separated list in which unknown words are
  // ignored.
  const Case cases[] = {
      {"both flags: native_on wins", "  dev-42 \t", "x,native_off,native_on", false, "dev-42",
       true},
      {"native_off", "", "native_off", true, "", false},
      {"no flag keeps the flag", "dev", "", true, "dev", true},
      {"no flag keeps it off", "\t", "other", false, "", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    nlohmann::json file = {{"showAdBar", 40},       {"showInterstitial", 1}, {"noAdCount", 3},
                           {"opAdMode", 2},         {"showVideo", 100},      {"devId", c.devId},
                           {"reserved", c.reserved}};
    // The server is not restarted between cases, so an edit to its file must count from the next
    // request on.
    online_test::WriteFile(server.DataDir() / "adconfig.json", file.dump());
    NewProcess();
    AdsController::s_showNativeAd = c.nativeBefore;
    ASSERT_TRUE(RequestConfig());
    ExpectPercentages(40, 1, 100);
    EXPECT_EQ(StoredSettings::GetInt("noAdCount"), 3);
    EXPECT_EQ(StoredSettings::GetInt("opAdMode"), 2);
    // The default "unset" tells a key that was never written from one stored with an empty text.
    EXPECT_EQ(StoredSettings::GetString("dev_id", u"unset"), tarnel::ToUtf16(c.storedDevId));
    EXPECT_EQ(AdsController::s_showNativeAd, c.nativeAfter);
  }
}

TEST_F(AdsControllerTest, AnswersWithoutAConfigurationChangeNothingAndStoreNothing) {
  LoopbackServer& server = StartServer();
  UseServer(server.Address());
  // A broken operator file: the server answers a non-zero code without data.
  online_test::WriteFile(server.DataDir() / "adconfig.json", "{broken");
  // Differs from the 101 in the field. That 101 stays shows that an answer without a configuration
  // does not bring in the stored values, as a failed transfer does.
  StoredSettings::SetInt("showAdBar", 5);
  ASSERT_TRUE(RequestConfig());
  ExpectPercentages(101, 101, 10);
  EXPECT_FALSE(StoredSettings::HasKey("showInterstitial"));

  // A complete and valid configuration, so that in the first two bodies only the code can be the
  // reason for ignoring it.
  const char* config =
      R"("data":{"showAdBar":1,"showInterstitial":1,"noAdCount":1,"opAdMode":1,"showVideo":1,"devId":"d","reserved":"native_on"})";
  // In turn: a non-zero code, no code, code 0 without data, and data that is a text instead of an
  // object.
  for (const std::string& body :
       {std::string("{\"code\":1,") + config + "}",
        std::string("{") + config + "}",  // no code
        std::string("{\"code\":0}"), std::string("{\"code\":0,\"data\":\"text\"}")}) {
    SCOPED_TRACE(body);
    // True although nothing is applied: the result tells that the body was a readable JSON object,
    // not that it held a configuration. The array below gives false.
    EXPECT_TRUE(AdsController::ApplyOnlineConfig(body));
    ExpectPercentages(101, 101, 10);
    EXPECT_FALSE(AdsController::s_showNativeAd);
    EXPECT_FALSE(StoredSettings::HasKey("dev_id"));
  }
  EXPECT_FALSE(AdsController::ApplyOnlineConfig("[1, 2]"));
}

class AdsControllerHostilePeerTest : public AdsControllerTest,
                                     public ::testing::WithParamInterface<HostileCase> {};

TEST_P(AdsControllerHostilePeerTest, StoredValuesApply) {
  const HostileCase& c = GetParam();
  // Set before the request starts, so that they govern its transfer.
  online_test::UseHostilePeerLimits(webSettings());
  // Two values are stored and showVideo is not, so the expected result mixes both sources: 7 and 8
  // replace the 101s, while the video keeps its 10.
  StoredSettings::SetInt("showAdBar", 7);
  StoredSettings::SetInt("showInterstitial", 8);
  // Starts as true, since a false left at false would not show whether the failed request had
  // touched the flag.
  AdsController::s_showNativeAd = true;
  HostilePeer peer(c.behaviour, c.bytes);
  UseServer(tarnel::ToUtf16("http://127.0.0.1:" + std::to_string(peer.port())));
  tarnel::LogCapture log;

  ASSERT_TRUE(RequestConfig());
  ExpectPercentages(7, 8, 10);
  EXPECT_TRUE(AdsController::s_showNativeAd);
  // Each case names the log text its failure must leave, which ties the fallback to the intended
  // cause.
  EXPECT_TRUE(log.Contains(c.logged)) << c.logged;
}

// Runs the test once for each entry of kHostilePeers; a new entry needs its expected log text as
// well.
INSTANTIATE_TEST_SUITE_P(Peers, AdsControllerHostilePeerTest,
                         ::testing::ValuesIn(online_test::kHostilePeers),
                         online_test::HostileCaseName);

}  // namespace
