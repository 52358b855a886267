#include <gtest/gtest.h>

#include <string>

#include "app/RunTarnel.h"

using tarnel::test::Outcome;
using tarnel::test::RunTarnel;

namespace {

class RecordCommandTest : public tarnel::test::TarnelHomeTest {};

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
