// `tarnel record` shows what a game start would load, and only looks: it never counts a
// launch, never resets a record that fails its check, and never makes a folder or a file.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "app/RunTarnel.h"

using tarnel::test::Outcome;
using tarnel::test::RunTarnel;

namespace {

class RecordCommandTest : public tarnel::test::TarnelHomeTest {
 protected:
  std::string Listing() { return RunTarnel(m_home, {"settings", "list"}).out; }
  // A game start on the host's own scene (an empty assets folder), whose first frame loads the
  // record.
  int StartTheGame() {
    std::filesystem::create_directories(m_assets);
    return RunTarnel(m_home, {"play", "--headless", "--frames", "1"},
                     {.env = {"TARNEL_ASSETS=" + m_assets.string()}})
        .exitCode;
  }
  const std::filesystem::path m_assets = m_home / "assets";
};

constexpr const char* kZeroRecord =
    "playerName: Player\nbestScore: 0\nlastSendedScore: 0\nnameChanged: 0\nch: 0\n";

TEST_F(RecordCommandTest, AFreshFolderShowsTheZeroRecordAndStaysEmpty) {
  const std::filesystem::path data = m_home / "data";
  const Outcome run = RunTarnel(data, {"record"});
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_EQ(run.out, kZeroRecord);
  EXPECT_FALSE(std::filesystem::exists(data));
}

TEST_F(RecordCommandTest, LookingCountsNoLaunchAndEditedGoldIsCaughtWithoutAReset) {
  // One game start counts one launch and stores the zero record with its hashes.
  ASSERT_EQ(StartTheGame(), 0);
  const std::string stored = Listing();
  ASSERT_NE(stored.find("counter\tint\t1\n"), std::string::npos) << stored;
  // The first start stored "NameChanged" = 1, which the next load reads.
  for (int i = 0; i < 2; ++i)
    EXPECT_EQ(RunTarnel(m_home, {"record"}).out,
              "playerName: Player\nbestScore: 0\nlastSendedScore: 0\nnameChanged: 1\nch: 0\n");
  EXPECT_EQ(Listing(), stored) << "looking changed the settings";

  ASSERT_EQ(RunTarnel(m_home, {"settings", "set", "Gold", "999", "--type", "int"}).exitCode, 0);
  const Outcome edited = RunTarnel(m_home, {"record"});
  EXPECT_EQ(edited.exitCode, 0);
  EXPECT_NE(edited.out.find("ch: 1\n"), std::string::npos) << edited.out;
  EXPECT_NE(edited.out.find("bestScore: 0\n"), std::string::npos) << edited.out;
  // The next game start resets it; the record command did not.
  EXPECT_EQ(RunTarnel(m_home, {"settings", "get", "Gold"}).out, "999\n");
}

}  // namespace
