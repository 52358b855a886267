#include <tarnel/engine/services/SettingsBacklog.h>

#include <gtest/gtest.h>

#include <optional>

#include <tarnel/base/Log.h>
#include <tarnel/engine/core/HeadlessHost.h>
#include <tarnel/engine/services/StoredSettings.h>
#include "tests/support/FileSizeLimit.h"
#include "tests/support/TempDir.h"

namespace tarnel {
namespace {

// What a new start of the game would read from the file.
std::optional<SettingValue> OnFile(const std::filesystem::path& file, std::string_view key) {
  return SettingsStore(file, SettingsAccess::ReadOnly).Get(key);
}

class SettingsBacklogTest : public ::testing::Test {
 protected:
  // Steps frames of the virtual clock until nothing waits, for at most `seconds` of it.
  bool StepUntilWritten(double seconds) {
    for (double t = 0; t < seconds; t += host.fixedStep()) {
      if (backlog.waiting() == 0) return true;
      host.Step();
    }
    return backlog.waiting() == 0;
  }

  test::TempDir temp{"tarnel-backlog"};
  HeadlessHost host{EngineOptions{.dataFolder = temp.Path() / "data"}};
  SettingsBacklog& backlog = host.engine().Service<SettingsBacklog>();
  std::filesystem::path file = temp.Path() / "data" / "settings.db";
};

// A full disk: the value written stays readable from memory, the tries go on with a growing
// pause while the disk is full, and the value reaches the file once there is room again.
TEST_F(SettingsBacklogTest, AWriteTheDiskRefusesIsKeptAndWrittenWhenThereIsRoom) {
  StoredSettings::SetInt("Best", 100);
  LogCapture log;
  {
    test::FileSizeLimit full(0);
    ASSERT_TRUE(full.set());
    StoredSettings::SetInt("Best", 250);
    StoredSettings::SetString("Name", u"Ann");
    EXPECT_EQ(log.Count("kept in memory and written again later"), 1u);
    EXPECT_EQ(StoredSettings::GetInt("Best"), 250);
    EXPECT_EQ(StoredSettings::GetString("Name"), u"Ann");
    EXPECT_TRUE(StoredSettings::HasKey("Name"));
    EXPECT_EQ(backlog.waiting(), 2u);
    // A minute of frames on a full disk: every try fails, nothing is lost, nothing is logged
    // again.
    EXPECT_FALSE(StepUntilWritten(60));
    EXPECT_EQ(StoredSettings::GetInt("Best"), 250);
    EXPECT_EQ(log.Count("cannot store"), 1u);
  }
  EXPECT_EQ(std::get<int32_t>(*OnFile(file, "Best")), 100);
  EXPECT_FALSE(OnFile(file, "Name"));

  // Room again: the next try, at most the longest pause away, writes both at once.
  ASSERT_TRUE(StepUntilWritten(SettingsBacklog::kLongestPause + 1));
  EXPECT_TRUE(log.Contains("stored 2 setting(s) that had waited in memory"));
  EXPECT_EQ(std::get<int32_t>(*OnFile(file, "Best")), 250);
  EXPECT_EQ(std::get<std::string>(*OnFile(file, "Name")), "Ann");
  EXPECT_EQ(StoredSettings::GetInt("Best"), 250);
}

// The pause doubles from the first to the longest: a disk that has room again after a short
// while is written soon, one full for long is tried rarely.
TEST_F(SettingsBacklogTest, TheFirstTryComesAfterTheFirstPause) {
  {
    test::FileSizeLimit full(0);
    StoredSettings::SetInt("Best", 7);
  }
  EXPECT_FALSE(StepUntilWritten(SettingsBacklog::kFirstPause - 2 * host.fixedStep()));
  EXPECT_TRUE(StepUntilWritten(4 * host.fixedStep()));
  EXPECT_EQ(std::get<int32_t>(*OnFile(file, "Best")), 7);
}

// Keys saved together are written together: a full disk leaves the file with both old values.
TEST_F(SettingsBacklogTest, KeysSavedTogetherAreWrittenInOneTransaction) {
  StoredSettings::SetTogether({{"Gold", 1}, {"Hash", std::string("h1")}});
  {
    test::FileSizeLimit full(0);
    StoredSettings::SetTogether({{"Gold", 2}, {"Hash", std::string("h2")}});
    EXPECT_EQ(StoredSettings::GetInt("Gold"), 2);
    EXPECT_EQ(StoredSettings::GetString("Hash"), u"h2");
  }
  EXPECT_EQ(std::get<int32_t>(*OnFile(file, "Gold")), 1);
  EXPECT_EQ(std::get<std::string>(*OnFile(file, "Hash")), "h1");
  ASSERT_TRUE(StepUntilWritten(SettingsBacklog::kLongestPause + 1));
  EXPECT_EQ(std::get<int32_t>(*OnFile(file, "Gold")), 2);
  EXPECT_EQ(std::get<std::string>(*OnFile(file, "Hash")), "h2");
}

// A waiting value that is deleted stays deleted, and the engine's end makes a last try.
TEST(SettingsBacklogEndTest, DeletingAWaitingKeyForgetsItAndTheEndMakesALastTry) {
  test::TempDir temp{"tarnel-backlog-end"};
  const std::filesystem::path file = temp.Path() / "data" / "settings.db";
  {
    HeadlessHost host{EngineOptions{.dataFolder = temp.Path() / "data"}};
    StoredSettings::SetInt("Kept", 0);  // the file is made while there is room
    test::FileSizeLimit full(0);
    StoredSettings::SetInt("Gone", 1);
    StoredSettings::SetInt("Kept", 2);
    StoredSettings::DeleteKey("Gone");
    EXPECT_FALSE(StoredSettings::HasKey("Gone"));
    EXPECT_EQ(host.engine().Service<SettingsBacklog>().waiting(), 1u);
    // `full` goes first: the engine's end finds room.
  }
  EXPECT_EQ(std::get<int32_t>(*OnFile(file, "Kept")), 2);
  EXPECT_FALSE(OnFile(file, "Gone"));
}

}  // namespace
}  // namespace tarnel
