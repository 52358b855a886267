/*
 * Checks how the player's record is stored and loaded, along with small helpers for numbers and
 * angles. The record exists twice: in static fields of VelGlobals, and in StoredSettings, where
 * the best score, the posted score and the name each have a hash beside them. A test saves through
 * Sys, clears the static fields as a new process would find them, and loads again. Load returns 0
 * for a fresh or matching record and 1 when it had to reset one. The settings belong to an engine
 * on a temporary folder, so the record tests use a fixture, while the helpers run without one.
 */
#include <tarnel/game/Common/Sys.h>

#include <gtest/gtest.h>

#include <cctype>
#include <cmath>
#include <filesystem>
#include <functional>

#include <tarnel/base/BuildSettings.h>
#include <tarnel/base/Log.h>
#include <tarnel/base/Utf.h>
#include <tarnel/engine/core/Engine.h>
#include <tarnel/engine/services/SettingsStore.h>
#include <tarnel/engine/services/StoredSettings.h>
#include <tarnel/game/Common/VelGlobals.h>
#include "tests/support/TempDir.h"

namespace fs = std::filesystem;
using tarnel::StoredSettings;

namespace {

using namespace tarnel::game;

class SysTest : public ::testing::Test {
 protected:
  void SetUp() override {
    m_engine =
        std::make_unique<tarnel::Engine>(tarnel::EngineOptions{.dataFolder = m_folder.Path()});
    // Static fields keep their values from one test to the next in the same process, so each test
    // clears them first.
    ForgetRecord();
  }
  void TearDown() override { m_engine.reset(); }
  // What a new process starts with.
  static void ForgetRecord() {
    // Only memory is cleared here. The stored settings stay, which is what lets the next Load read
    // back what was saved.
    VelGlobals::playerName = u"Player";
    VelGlobals::bestScore = VelGlobals::lastSendedScore = VelGlobals::nameChanged = 0;
    VelGlobals::ch = 0;
    VelGlobals::isLoaded = false;
  }
  static void ExpectZeroRecordStored() {
    // The default of -1 tells a stored 0 from an absent key.
    EXPECT_EQ(StoredSettings::GetInt("Gold", -1), 0);
    EXPECT_EQ(StoredSettings::GetInt("PlayerLastSendedScore", -1), 0);
    EXPECT_EQ(StoredSettings::GetString("PlayerName"), u"Player");
    // A reset stores 1 here but leaves the field in memory at 0, as ExpectZeroRecordLoaded checks.
    // The two agree only after the next load.
    EXPECT_EQ(StoredSettings::GetInt("NameChanged"), 1);
    EXPECT_EQ(StoredSettings::GetString("SystemHash2"), Sys::BestScoreHash(0));
    EXPECT_EQ(StoredSettings::GetString("SystemHash"), Sys::SendScoreHash(0));
    EXPECT_EQ(StoredSettings::GetString("PlayerNameHash"), Sys::NameHash(u"Player"));
  }
  static void ExpectZeroRecordLoaded() {
    EXPECT_EQ(VelGlobals::bestScore, 0);
    EXPECT_EQ(VelGlobals::lastSendedScore, 0);
    EXPECT_EQ(VelGlobals::playerName, u"Player");
    EXPECT_EQ(VelGlobals::nameChanged, 0);
  }
  // The folder is declared before the engine and TearDown destroys the engine, so the folder
  // outlives whatever the engine still does with it.
  tarnel::test::TempDir m_folder{"tarnel-sys"};
  std::unique_ptr<tarnel::Engine> m_engine;
};

TEST_F(SysTest, FreshInstallWritesAConsistentZeroRecord) {
  EXPECT_EQ(Sys::Load(), 0);
  // The counter goes up by one with each load, so it reads 2 after the second one below.
  EXPECT_EQ(StoredSettings::GetInt("counter"), 1);
  ExpectZeroRecordLoaded();
  ExpectZeroRecordStored();
  // md5sum of "0" + best-score salt, "0" + posted-score salt, "Player" + name salt.
  EXPECT_EQ(StoredSettings::GetString("SystemHash2"), u"3b20d7c0cb9b39c96092d6a5a0df2a14");
  EXPECT_EQ(StoredSettings::GetString("SystemHash"), u"e0647fdca08ab0088d7057bef7b5d72e");
  EXPECT_EQ(StoredSettings::GetString("PlayerNameHash"), u"d10ce75f10b4dbf817917d5da47d5b64");

  // The stored NameChanged of the reset shows up at the next load only.
  ForgetRecord();
  EXPECT_EQ(Sys::Load(), 0);
  EXPECT_EQ(StoredSettings::GetInt("counter"), 2);
  EXPECT_EQ(VelGlobals::nameChanged, 1);
}

TEST_F(SysTest, SavedRecordLoadsBack) {
  Sys::Load();
  Sys::SaveCoin(1234567);
  // SaveSendScore records the best score of this moment as the posted one. The later SaveCoin
  // raises only the best score, so 1234567 and 1234600 must load back as different values.
  Sys::SaveSendScore();
  Sys::SaveCoin(1234600);
  VelGlobals::playerName = u"Ann";
  Sys::SaveName();
  // This digest belongs to the posted 1234567. It would differ if the later best score had been
  // hashed.
  EXPECT_EQ(StoredSettings::GetString("SystemHash"), u"cbe8bc951d7dec231bf13cfc9ea44a28");

  ForgetRecord();
  EXPECT_EQ(Sys::Load(), 0);
  EXPECT_EQ(VelGlobals::bestScore, 1234600);
  EXPECT_EQ(VelGlobals::lastSendedScore, 1234567);
  EXPECT_EQ(VelGlobals::playerName, u"Ann");
  EXPECT_EQ(VelGlobals::nameChanged, 1);
}

TEST_F(SysTest, TamperedRecordIsResetAndReported) {
  struct Case {
    const char* name;
    std::function<void()> tamper;
  };
  // Each case changes one stored entry and leaves the others as saved. The last one stores the
  // right number, 500, as text, so the wrong type alone is enough for a reset.
  const Case cases[] = {
      {"Gold raised", [] { StoredSettings::SetInt("Gold", 999); }},
      {"posted score raised", [] { StoredSettings::SetInt("PlayerLastSendedScore", 999); }},
      {"name edited", [] { StoredSettings::SetString("PlayerName", u"Bob"); }},
      {"hash removed", [] { StoredSettings::DeleteKey("SystemHash"); }},
      {"hash upper-cased",
       [] {
         std::string hash = tarnel::ToUtf8(StoredSettings::GetString("SystemHash2"));
         // The digest keeps its value and only changes case, so this case requires a comparison
         // that tells upper from lower case.
         for (char& c : hash) c = static_cast<char>(std::toupper(c));
         StoredSettings::SetString("SystemHash2", tarnel::ToUtf16(hash));
       }},
      {"Gold stored as text", [] { StoredSettings::SetString("Gold", u"500"); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ForgetRecord();
    // All cases share one store. From the second case on, this load finds the zero record left by
    // the previous reset, so no case inherits another's change.
    Sys::Load();
    Sys::SaveCoin(500);
    Sys::SaveSendScore();
    VelGlobals::playerName = u"Ann";
    Sys::SaveName();
    // The change comes after all the saves, because a later save would write a matching value and
    // hash over it.
    c.tamper();

    ForgetRecord();
    EXPECT_EQ(Sys::Load(), 1);
    ExpectZeroRecordLoaded();
    ExpectZeroRecordStored();
    ForgetRecord();
    // The reset record is consistent in itself, so the next load accepts it and a changed record
    // is reported only once.
    EXPECT_EQ(Sys::Load(), 0);
  }
}

TEST_F(SysTest, NonAsciiNameHashesOverItsUtf8Bytes) {
  Sys::Load();
  VelGlobals::playerName = u"J\u00FCrgen";
  Sys::SaveName();
  // md5sum of the UTF-8 bytes of "Jürgen" + name salt.
  EXPECT_EQ(StoredSettings::GetString("PlayerNameHash"), u"06cc2460616311b8d083555345427adb");
  ForgetRecord();
  EXPECT_EQ(Sys::Load(), 0);
  EXPECT_EQ(VelGlobals::playerName, u"J\u00FCrgen");
}

// Type 0 stores an integer, 1 a float and 2 UTF-8 text, while type 5 stores the integer 0 whatever
// the text says. Text that does not parse stores nothing at all, as does 9999999999, which is
// beyond the 32-bit limit of 2147483647.
TEST_F(SysTest, InitLineStoresOnlyAbsentKeys) {
  struct Case {
    const char* key;
    std::u16string value;
    int32_t type;
    std::optional<tarnel::SettingValue> stored;
  };
  const Case cases[] = {
      {"int", u"42", 0, int32_t{42}},
      {"negative", u"-7", 0, int32_t{-7}},
      {"float", u"0.25", 1, 0.25f},
      {"text", u"J\u00FCrgen", 2, std::string("J\xC3\xBCrgen")},
      {"other type", u"42", 5, int32_t{0}},
      {"not an int", u"4x", 0, std::nullopt},
      {"too big", u"9999999999", 0, std::nullopt},
      {"not a float", u"abc", 1, std::nullopt},
  };
  auto& settings = m_engine->Service<tarnel::SettingsStore>();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    Sys::InitLine(c.key, c.value, c.type);
    // The comparison covers the type as well as the value, and nullopt means that the key must be
    // absent.
    EXPECT_EQ(settings.Get(c.key), c.stored);
  }
  StoredSettings::SetInt("kept", 3);
  Sys::InitLine("kept", u"4", 0);
  EXPECT_EQ(StoredSettings::GetInt("kept"), 3);
}

// Groups are counted from the right, so the first one holds what is left over: ten digits give 1 +
// 3 + 3 + 3.
TEST(SysHelpers, NormalizeTextScoreGroupsDigitsInThrees) {
  const std::pair<std::u16string, std::u16string> cases[] = {
      {u"", u""},
      {u"7", u"7"},
      {u"123", u"123"},
      {u"1234", u"1 234"},
      {u"123456", u"123 456"},
      {u"1234567", u"1 234 567"},
      {u"1234567890", u"1 234 567 890"},
  };
  for (const auto& [text, grouped] : cases) EXPECT_EQ(Sys::NormalizeTextScore(text), grouped);
}

// The value at 0.25 fixes the shape of the curve: 10 + 20 * (1 - cos(45°)) / 2 = 12.9289. A
// straight line would give 15 and the cubic 3t² - 2t³ would give 13.125. Outside 0 to 1 the end
// values hold.
TEST(SysHelpers, SmoothLerpEasesAndClamps) {
  struct Case {
    float t, expected;
  };
  const Case cases[] = {{-1.0f, 10.0f}, {0.0f, 10.0f}, {0.25f, 12.9289f},
                        {0.5f, 20.0f},  {1.0f, 30.0f}, {2.0f, 30.0f}};
  for (const Case& c : cases) EXPECT_NEAR(Sys::SmoothLerp(10.0f, 30.0f, c.t), c.expected, 1e-3f);
}

// The angle loses its whole turns, is divided by the step, rounded and multiplied back. For 350 by
// 90 that is 3.89, then 4, then 360, which is not brought back to 0. For 725 the remainder is 5,
// which rounds to 0.
TEST(SysHelpers, StepAngleRoundsTiesToEven) {
  struct Case {
    float angle, step, expected;
  };
  const Case cases[] = {
      // Halves go to the even multiple: 0.5 -> 0, 1.5 -> 2, 2.5 -> 2.
      {45, 90, 0},
      {135, 90, 180},
      {225, 90, 180},
      {22.5f, 45, 0},
      {67.5f, 45, 90},
      {50, 90, 90},
      {0, 90, 0},
      // The sign of the angle.
      {-135, 90, -180},
      {-45, 90, 0},
      // Whole turns of the angle are taken off, not of the result.
      {350, 90, 360},
      {370, 90, 0},
      {725, 90, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.angle) + " by " + std::to_string(c.step));
    EXPECT_FLOAT_EQ(Sys::StepAngle(c.angle, c.step), c.expected);
  }
}

// Angles run clockwise from straight up, so x is the sine and y the cosine: 90 points right and
// -90 left. The tolerance is needed because the sine of 180° is not exactly zero in floating
// point.
TEST(SysHelpers, AngleToVector2PointsUpAtZero) {
  struct Case {
    float degrees, x, y;
  };
  const Case cases[] = {{0, 0, 1}, {90, 1, 0}, {180, 0, -1}, {-90, -1, 0}, {30, 0.5f, 0.866025f}};
  for (const Case& c : cases) {
    tarnel::Vector2 v = Sys::AngleToVector2(c.degrees);
    EXPECT_NEAR(v.x, c.x, 1e-5f) << c.degrees;
    EXPECT_NEAR(v.y, c.y, 1e-5f) << c.degrees;
  }
}

}  // namespace
