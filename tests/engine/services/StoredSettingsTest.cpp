/*
 * Runs typed settings through the static StoredSettings calls while an Engine built on a temporary
 * data folder is alive. The calls take no engine argument, so each test constructs its Engine
 * first. The tests cover values that survive into a second engine on the same folder, defaults for
 * keys that are absent or hold another type, and a failed write.
 */
#include <tarnel/engine/services/StoredSettings.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <limits>

#include <tarnel/base/Log.h>
#include <tarnel/engine/core/Engine.h>
#include <tarnel/engine/services/SettingsStore.h>
#include "tests/support/TempDir.h"

namespace fs = std::filesystem;
using tarnel::Engine;
using tarnel::StoredSettings;

namespace {

class StoredSettingsTest : public ::testing::Test {
 protected:
  tarnel::test::TempDir m_folder{"tarnel-prefs"};
  // Initialised from m_folder, so it must stay declared after it.
  tarnel::EngineOptions m_options{.dataFolder = m_folder.Path()};
};

TEST_F(StoredSettingsTest, ValuesReachTheNextRunThroughTheDataFolder) {
  {
    Engine engine(m_options);
    StoredSettings::SetInt("Gold", 1200);
    StoredSettings::SetFloat("volume", 0.75f);
    StoredSettings::SetString("PlayerName", u"J\u00FCrgen \U0001F3AE");
    StoredSettings::SetInt("gone", 1);
    StoredSettings::DeleteKey("gone");
  }
  // The first engine ended with its block, so the two never overlap and share only the folder.
  Engine engine(m_options);
  EXPECT_EQ(StoredSettings::GetInt("Gold"), 1200);
  EXPECT_EQ(StoredSettings::GetFloat("volume"), 0.75f);
  EXPECT_EQ(StoredSettings::GetString("PlayerName"), u"J\u00FCrgen \U0001F3AE");
  EXPECT_FALSE(StoredSettings::HasKey("gone"));
  // Stored as UTF-8, so other tools read the same text.
  EXPECT_EQ(engine.Service<tarnel::SettingsStore>().GetString("PlayerName"),
            "J\xC3\xBCrgen \xF0\x9F\x8E\xAE");
}

TEST_F(StoredSettingsTest, DefaultsForMissingKeysAndOtherTypes) {
  Engine engine(m_options);
  StoredSettings::SetString("Best", u"10");
  // The text "10" is not parsed into a number: an int read of a string key yields the default, -1.
  EXPECT_EQ(StoredSettings::GetInt("Best", -1), -1);
  EXPECT_EQ(StoredSettings::GetString("missing", u"Player"), u"Player");
  EXPECT_EQ(StoredSettings::GetFloat("Best", 2.0f), 2.0f);
  // The key changes type from string to int, so now the string read falls back.
  StoredSettings::SetInt("Best", 10);
  EXPECT_EQ(StoredSettings::GetString("Best", u"x"), u"x");
}

TEST_F(StoredSettingsTest, AWriteThatFailsIsLoggedAndTheOldValueStays) {
  Engine engine(m_options);
  StoredSettings::SetFloat("volume", 0.5f);
  tarnel::LogCapture log;
  StoredSettings::SetFloat("volume", std::numeric_limits<float>::quiet_NaN());
  EXPECT_TRUE(log.Contains("[Settings] cannot store \"volume\": not a number"));
  EXPECT_EQ(StoredSettings::GetFloat("volume"), 0.5f);
}

}  // namespace
