/*
 * Runs the built program once per command against a temporary data folder and checks exit status,
 * standard output and what is left on disk. Nothing but the stored settings links one run to the
 * next, so the order of the calls in a test matters: a value set by one process is read back by a
 * later one. The first three tests cover storing, refusing and choosing the folder; the last two
 * count the folder's entries to show that reading commands leave it as it was.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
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
  // The two escaped bytes are one UTF-8 letter, which must come back unchanged; the second escape
  // ends at "r" because that is not a hex digit.
  EXPECT_EQ(RunTarnel(m_home, {"settings", "set", "PlayerName", "J\xC3\xBCrgen", "--type", "text"})
                .exitCode,
            0);
  EXPECT_EQ(RunTarnel(m_home, {"settings", "get", "volume"}).out, "0.1\n");
  // The list is ordered by name, not by time of setting: volume was set before PlayerName but
  // comes after it.
  EXPECT_EQ(RunTarnel(m_home, {"settings", "list"}).out,
            "Gold\tint\t-5\nPlayerName\ttext\tJ\xC3\xBCrgen\nvolume\tfloat\t0.1\n");
  EXPECT_EQ(RunTarnel(m_home, {"settings", "delete", "Gold"}).exitCode, 0);
  EXPECT_NE(RunTarnel(m_home, {"settings", "get", "Gold"}).exitCode, 0);
}

TEST_F(SettingsCommandTest, BadInputIsRefusedWithAnError) {
  EXPECT_NE(RunTarnel(m_home, {"settings", "get", "missing"}).exitCode, 0);
  EXPECT_NE(RunTarnel(m_home, {"settings", "delete", "missing"}).exitCode, 0);
  EXPECT_NE(RunTarnel(m_home, {"settings", "set", "Gold", "12abc", "--type", "int"}).exitCode, 0);
  // This is 2 to the power 32, one past what 32 bits hold; cut down to 32 bits it would be stored
  // as 0 instead of being refused.
  EXPECT_NE(RunTarnel(m_home, {"settings", "set", "Gold", "4294967296", "--type", "int"}).exitCode,
            0);
  EXPECT_NE(RunTarnel(m_home, {"settings", "set", "Gold", "1", "--type", "bool"}).exitCode, 0);
  // A refused set must not leave a partial or default value behind, so Gold is absent here.
  EXPECT_EQ(RunTarnel(m_home, {"settings", "list"}).out, "");
}

TEST_F(SettingsCommandTest, DataOptionOverridesTarnelHome) {
  fs::path other = m_home / "other";
  EXPECT_EQ(
      RunTarnel(m_home, {"settings", "--data", other.string(), "set", "a", "x", "--type", "text"})
          .exitCode,
      0);
  // The option follows the subcommand here and precedes it above; both places must work.
  EXPECT_EQ(RunTarnel(m_home, {"settings", "list", "--data", other.string()}).out, "a\ttext\tx\n");
  EXPECT_EQ(RunTarnel(m_home, {"settings", "list"}).out, "");
  EXPECT_EQ(RunTarnel(m_home, {"record", "--data", other.string()}).exitCode, 0);
  EXPECT_TRUE(fs::exists(other / "settings.db"));
}

// A data folder the user cannot write to: what is stored still reads, and nothing is moved.
// Root writes anywhere, so as root the commands run as "nobody" (setpriv) in a folder it
// may read but not change.
TEST_F(SettingsCommandTest, AReadOnlyDataFolderStillReads) {
  const fs::path data = m_home / "data";
  // A game start on the host's own scene (an empty assets folder) stores the record.
  fs::create_directories(m_home / "assets");
  // The game start has to come before Gold is set: it stores the record with its hashes, and the
  // later edit then no longer matches them, which gives "ch: 1".
  ASSERT_EQ(RunTarnel(m_home, {"play", "--headless", "--frames", "1", "--data", data.string()},
                      {.env = {"TARNEL_ASSETS=" + (m_home / "assets").string()}})
                .exitCode,
            0);
  ASSERT_EQ(RunTarnel(m_home,
                      {"settings", "--data", data.string(), "set", "Gold", "999", "--type", "int"})
                .exitCode,
            0);
  const std::string listed = RunTarnel(m_home, {"settings", "list", "--data", data.string()}).out;
  ASSERT_NE(listed.find("Gold\tint\t999\n"), std::string::npos) << listed;
  // What a load of this record prints, from a copy: the edited gold is caught.
  fs::copy(data, m_home / "copy");
  const Outcome recorded = RunTarnel(m_home, {"record", "--data", (m_home / "copy").string()});
  ASSERT_NE(recorded.out.find("ch: 1"), std::string::npos) << recorded.out;

  // For an ordinary user the runner stays empty and the commands run directly, held back by the
  // folder's permissions alone.
  tarnel::test::RunOptions asOther;
  if (geteuid() == 0) {
    if (!fs::exists("/usr/bin/setpriv")) GTEST_SKIP() << "needs setpriv to drop root";
    asOther.runner = {"/usr/bin/setpriv", "--reuid=65534", "--regid=65534", "--clear-groups"};
    // The other user has to pass through this folder to reach data, so everyone gets read and
    // search rights while writing stays with the owner.
    fs::permissions(m_home, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                fs::perms::others_read | fs::perms::others_exec);
  }
  const auto before = std::distance(fs::directory_iterator(data), fs::directory_iterator());
  // Without the write right on the folder, entries can't be created, renamed or deleted in it.
  fs::permissions(data, fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                            fs::perms::group_exec | fs::perms::others_read |
                            fs::perms::others_exec);
  const Outcome list = RunTarnel(m_home, {"settings", "list", "--data", data.string()}, asOther);
  const Outcome get =
      RunTarnel(m_home, {"settings", "get", "Gold", "--data", data.string()}, asOther);
  const Outcome record = RunTarnel(m_home, {"record", "--data", data.string()}, asOther);
  // Write access comes back before the checks, because removing the temporary folder afterwards
  // has to delete the entries inside data.
  fs::permissions(data, fs::perms::owner_all);

  EXPECT_EQ(list.exitCode, 0);
  EXPECT_EQ(list.out, listed);
  EXPECT_EQ(get.exitCode, 0);
  EXPECT_EQ(get.out, "999\n");
  EXPECT_EQ(record.out, recorded.out) << "the record was not read from the file";
  EXPECT_EQ(std::distance(fs::directory_iterator(data), fs::directory_iterator()), before);
}

// Looking never changes anything: a damaged file shows what still reads and stays in place.
TEST_F(SettingsCommandTest, ReadOnlyCommandsNeverMoveADamagedFileAside) {
  const fs::path data = m_home / "data";
  fs::create_directories(data);
  { std::ofstream(data / "settings.db", std::ios::binary) << std::string(4096, 'x'); }
  EXPECT_EQ(RunTarnel(m_home, {"settings", "list", "--data", data.string()}).out, "");
  EXPECT_NE(RunTarnel(m_home, {"settings", "get", "a", "--data", data.string()}).exitCode, 0);
  // One entry is the damaged file itself; a new store or a backup beside it would make two.
  EXPECT_EQ(std::distance(fs::directory_iterator(data), fs::directory_iterator()), 1);
  // No folder is made for a look either.
  EXPECT_EQ(RunTarnel(m_home, {"settings", "list", "--data", (m_home / "none").string()}).out, "");
  EXPECT_FALSE(fs::exists(m_home / "none"));
}

}  // namespace
