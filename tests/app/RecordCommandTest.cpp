#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "app/RunTarnel.h"

namespace fs = std::filesystem;
using tarnel::test::Outcome;
using tarnel::test::RunTarnel;

namespace {

class RecordCommandTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "tarnel-app-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    m_home = pattern;
  }
  void TearDown() override { fs::remove_all(m_home); }
  fs::path m_home;
};

TEST_F(RecordCommandTest, EditedGoldIsCaughtAtTheNextLoad) {
  Outcome first = RunTarnel(m_home, {"record"});
  EXPECT_EQ(first.exitCode, 0);
  EXPECT_EQ(first.out,
            "playerName: Player\nbestScore: 0\nlastSendedScore: 0\nnameChanged: 0\nch: 0\n");

  EXPECT_EQ(RunTarnel(m_home, {"settings", "set", "Gold", "999", "--type", "int"}).exitCode, 0);
  EXPECT_EQ(RunTarnel(m_home, {"settings", "get", "Gold"}).out, "999\n");

  Outcome second = RunTarnel(m_home, {"record"});
  EXPECT_EQ(second.exitCode, 0);
  EXPECT_NE(second.out.find("ch: 1\n"), std::string::npos) << second.out;
  EXPECT_NE(second.out.find("bestScore: 0\n"), std::string::npos) << second.out;
}

}  // namespace
