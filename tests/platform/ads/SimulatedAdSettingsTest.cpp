/*
 * Checks how the simulated network's settings are filled: from defaults, from a JSON text, from
 * single member=value overrides, and from ads.json in the data folder. JSON and overrides reach
 * the same members and are held to the same rules. Input with a fault is refused as a whole and
 * leaves the settings as they were, and a broken file falls back to the defaults with a line in
 * the log.
 */
#include <tarnel/platform/ads/SimulatedAdSettings.h>

#include <gtest/gtest.h>

#include <fstream>

#include <tarnel/base/Log.h>
#include <tarnel/engine/core/HeadlessHost.h>
#include <tarnel/platform/ads/SimulatedAdNetwork.h>
#include "tests/support/TempDir.h"

namespace tarnel {
namespace {

TEST(SimulatedAdSettingsTest, DefaultsFillEveryLoadQuickly) {
  const SimulatedAdSettings s;
  for (AdFormat f : kAllAdFormats) {
    SCOPED_TRACE(AdFormatName(f));
    EXPECT_EQ(s.Format(f).fillRate, 1);
    EXPECT_EQ(s.Format(f).failureRate, 0);
    EXPECT_LE(s.Format(f).loadSeconds, 1);
  }
  EXPECT_FALSE(s.consentAnswer);
  // A negative time means that ads do not close themselves.
  EXPECT_LT(s.autoCloseSeconds, 0);
}

TEST(SimulatedAdSettingsTest, AFileSetsWhatItNames) {
  SimulatedAdSettings s;
  // Members sit under the name of their format or under consent, and general ones at the top. The
  // fractions used here are exact in binary, so the float comparisons below can be exact too.
  ASSERT_TRUE(ApplySimulatedAdSettingsJson(s, R"({
      "seed": 42, "autoCloseSeconds": 0.5, "log": true,
      "consent": {"available": false, "answer": "NOT_ALLOW"},
      "banner": {"fillRate": 0.25, "loadSeconds": 3},
      "rewardVideo": {"showSeconds": 30, "failureRate": 0.5}})"));
  EXPECT_EQ(s.seed, 42u);
  EXPECT_EQ(s.autoCloseSeconds, 0.5f);
  EXPECT_TRUE(s.log);
  EXPECT_FALSE(s.consentFormAvailable);
  EXPECT_EQ(s.consentAnswer, ConsentStatus::NOT_ALLOW);
  EXPECT_EQ(s.Format(AdFormat::Banner).fillRate, 0.25f);
  EXPECT_EQ(s.Format(AdFormat::Banner).loadSeconds, 3);
  EXPECT_EQ(s.Format(AdFormat::RewardVideo).showSeconds, 30);
  EXPECT_EQ(s.Format(AdFormat::RewardVideo).failureRate, 0.5f);
  EXPECT_EQ(s.Format(AdFormat::Interstitial).showSeconds, 5) << "untouched";
}

TEST(SimulatedAdSettingsTest, OverridesNameTheSameMembers) {
  SimulatedAdSettings s;
  // The overrides build on each other in this order: the answer is first set to ALLOW, then "ask"
  // clears it again, which is why consentAnswer ends up empty.
  for (const char* o : {"interstitial.fillRate=0", "consent.answer=ALLOW", "seed=3", "log=true",
                        "consent.answer=ask", "mediumRectangle.loadSeconds=2.5"})
    EXPECT_TRUE(ApplySimulatedAdSettingOverride(s, o)) << o;
  EXPECT_EQ(s.Format(AdFormat::Interstitial).fillRate, 0);
  EXPECT_FALSE(s.consentAnswer);
  EXPECT_EQ(s.seed, 3u);
  EXPECT_TRUE(s.log);
  EXPECT_EQ(s.Format(AdFormat::MediumRectangle).loadSeconds, 2.5f);
}

// Each input has one fault, and the message must name the member or the form that was expected.
// The faults cover broken syntax, unknown names, wrong types and values out of range, such as a
// fill rate of 1.5 or a negative time.
TEST(SimulatedAdSettingsTest, BadInputNamesTheFaultAndChangesNothing) {
  struct Case {
    const char* input;
    bool isOverride;
    const char* message;
  };
  const Case cases[] = {
      {"{not json", false, "not JSON"},
      {"[1]", false, "must be a JSON object"},
      {R"({"seed": 1, "interstitial": {"fillRate": 1.5}})", false, "interstitial.fillRate"},
      {R"({"banner": {"colour": 1}})", false, "banner.colour is not a setting"},
      {R"({"popup": {}})", false, "popup is not a setting"},
      {R"({"consent": {"answer": "maybe"}})", false, "consent.answer"},
      {R"({"seed": -1})", false, "seed"},
      {R"({"log": 1})", false, "log must be true or false"},
      {"interstitial.fillRate", true, "member=value"},
      {"interstitial.fillRate=lots", true, "interstitial.fillRate must be a number"},
      {"interstitial..fillRate=1", true, "names no member"},
      {"banner.showSeconds=-2", true, "banner.showSeconds"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.input);
    SimulatedAdSettings s;
    // A value unlike the default and unlike the 1 in the third case. That input sets a valid seed
    // before its bad fill rate, so a seed still at 9 shows that nothing was applied halfway.
    s.seed = 9;
    const Result<void> applied = c.isOverride ? ApplySimulatedAdSettingOverride(s, c.input)
                                              : ApplySimulatedAdSettingsJson(s, c.input);
    ASSERT_FALSE(applied);
    EXPECT_NE(applied.error().message.find(c.message), std::string::npos)
        << applied.error().message;
    EXPECT_EQ(s.seed, 9u);
    EXPECT_EQ(s.Format(AdFormat::Interstitial).fillRate, 1);
  }
}

TEST(SimulatedAdSettingsTest, TheDefaultNetworkReadsTheDataFolder) {
  test::TempDir dir("tarnel-ads-settings");
  // The temporary stream closes at the end of this statement, so the file is complete before the
  // host is made and the network reads it.
  std::ofstream(dir.Path() / "ads.json") << R"({"interstitial": {"showSeconds": 7}})";
  HeadlessHost host(EngineOptions{.dataFolder = dir.Path()});
  // Nothing was provided as the AdNetwork here, so the engine hands out its default, which has to
  // be the simulated one.
  auto* network = dynamic_cast<SimulatedAdNetwork*>(&host.engine().Service<AdNetwork>());
  ASSERT_NE(network, nullptr);
  EXPECT_EQ(network->settings().Format(AdFormat::Interstitial).showSeconds, 7);
}

TEST(SimulatedAdSettingsTest, ABrokenFileIsLoggedAndTheDefaultsApply) {
  test::TempDir dir("tarnel-ads-settings");
  std::ofstream(dir.Path() / "ads.json") << R"({"interstitial": {"showSeconds": "long"}})";
  // The capture has to exist before the load, or the message would be missed.
  LogCapture log;
  const SimulatedAdSettings s = LoadSimulatedAdSettings(dir.Path());
  EXPECT_EQ(s.Format(AdFormat::Interstitial).showSeconds, 5);
  EXPECT_TRUE(log.Contains("interstitial.showSeconds must be a number")) << log.Lines().size();
}

}  // namespace
}  // namespace tarnel
