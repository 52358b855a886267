#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "app/RunTarnel.h"

namespace fs = std::filesystem;
using tarnel::test::Outcome;
using tarnel::test::RunTarnel;

namespace {

class SettingsCommandTest : public tarnel::test::TarnelHomeTest {};

TEST_F(SettingsCommandTest, ValuesSetAreReadBackAndListed) {
  EXPECT_EQ(RunTarnel(m_home, {"settings", "set", "Gold", "-5", "--type", "int"}).exitCode, 0);
  EXPECT_EQ(RunTarnel(m_home, {"settings", "set", "volume", "0.1", "--type", "float"}).exitCode, 0);
  EXPECT_EQ(RunTarnel(m_home, {"settings", "set", "PlayerName", "J\xC3\xBCrgen", "--type", "text"})
                .exitCode,
            0);
  EXPECT_EQ(RunTarnel(m_home, {"settings", "get", "volume"}).out, "0.1\n");
  EXPECT_EQ(RunTarnel(m_home, {"settings", "list"}).out,
            "Gold\tint\t-5\nPlayerName\ttext\tJ\xC3\xBCrgen\nvolume\tfloat\t0.1\n");
  EXPECT_EQ(RunTarnel(m_home, {"settings", "delete", "Gold"}).exitCode, 0);
  EXPECT_NE(RunTarnel(m_home, {"settings", "get", "Gold"}).exitCode, 0);
}

TEST_F(SettingsCommandTest, BadInputIsRefusedWithAnError) {
  EXPECT_NE(RunTarnel(m_home, {"settings", "get", "missing"}).exitCode, 0);
  EXPECT_NE(RunTarnel(m_home, {"settings", "delete", "missing"}).exitCode, 0);
  EXPECT_NE(RunTarnel(m_home, {"settings", "set", "Gold", "12abc", "--type", "int"}).exitCode, 0);
  EXPECT_NE(RunTarnel(m_home, {"settings", "set", "Gold", "4294967296", "--type", "int"}).exitCode,
            0);
  EXPECT_NE(RunTarnel(m_home, {"settings", "set", "Gold", "1", "--type", "bool"}).exitCode, 0);
  EXPECT_EQ(RunTarnel(m_home, {"settings", "list"}).out, "");
}

TEST_F(SettingsCommandTest, DataOptionOverridesTarnelHome) {
  fs::path other = m_home / "other";
  EXPECT_EQ(
      RunTarnel(m_home, {"settings", "--data", other.string(), "set", "a", "x", "--type", "text"})
          .exitCode,
      0);
  EXPECT_EQ(RunTarnel(m_home, {"settings", "list", "--data", other.string()}).out, "a\ttext\tx\n");
  EXPECT_EQ(RunTarnel(m_home, {"settings", "list"}).out, "");
  EXPECT_EQ(RunTarnel(m_home, {"record", "--data", other.string()}).exitCode, 0);
  EXPECT_TRUE(fs::exists(other / "settings.db"));
}

}  // namespace
