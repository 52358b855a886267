/*
 * Checks the static PlayerPrefs functions against an engine's data folder. They are given no
 * engine, so each test keeps one alive around its calls. Values set under one engine must be there
 * under the next on the same folder, and reading a key as another type gives the caller's default.
 */
#include "engine/services/PlayerPrefs.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "engine/core/Engine.h"
#include "engine/services/Settings.h"
#include "tests/support/TempDir.h"

namespace fs = std::filesystem;
using tarnel::Engine;
using tarnel::PlayerPrefs;

namespace {

class PlayerPrefsTest : public ::testing::Test {
 protected:
  tarnel::test::TempDir m_folder{"tarnel-prefs"};
  // Reads m_folder while being initialised, so the order of these two members matters.
  tarnel::EngineOptions m_options{.dataFolder = m_folder.Path()};
};

TEST_F(PlayerPrefsTest, ValuesReachTheNextRunThroughTheDataFolder) {
  {
    // The inner block ends this engine before the next one opens the same folder.
    Engine engine(m_options);
    PlayerPrefs::SetInt("Gold", 1200);
    PlayerPrefs::SetFloat("volume", 0.75f);
    // The emoji lies beyond 16 bits: a surrogate pair here, four bytes in the UTF-8 compared
    // below.
    PlayerPrefs::SetString("PlayerName", u"J\u00FCrgen \U0001F3AE");
    PlayerPrefs::SetInt("gone", 1);
    PlayerPrefs::DeleteKey("gone");
  }
  Engine engine(m_options);
  EXPECT_EQ(PlayerPrefs::GetInt("Gold"), 1200);
  EXPECT_EQ(PlayerPrefs::GetFloat("volume"), 0.75f);
  EXPECT_EQ(PlayerPrefs::GetString("PlayerName"), u"J\u00FCrgen \U0001F3AE");
  EXPECT_FALSE(PlayerPrefs::HasKey("gone"));
  // Stored as UTF-8, so other tools read the same text.
  EXPECT_EQ(engine.Service<tarnel::Settings>().GetString("PlayerName"),
            "J\xC3\xBCrgen \xF0\x9F\x8E\xAE");
}

TEST_F(PlayerPrefsTest, DefaultsForMissingKeysAndOtherTypes) {
  Engine engine(m_options);
  PlayerPrefs::SetString("Best", u"10");
  // The text "10" is not parsed into a number.
  EXPECT_EQ(PlayerPrefs::GetInt("Best", -1), -1);
  EXPECT_EQ(PlayerPrefs::GetString("missing", u"Player"), u"Player");
  EXPECT_EQ(PlayerPrefs::GetFloat("Best", 2.0f), 2.0f);
  PlayerPrefs::SetInt("Best", 10);
  EXPECT_EQ(PlayerPrefs::GetString("Best", u"x"), u"x");
}

}  // namespace
