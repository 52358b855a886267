/*
 * Checks the life of the identifier kept in the device-id file: made on first use, read back by a
 * later engine on the same folder, replaced when the content is not valid, and empty when it
 * cannot be stored. The first test goes through whole engines; the other two build Device directly
 * on a path, so that they can prepare what lies there.
 */
#include <tarnel/engine/services/Device.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <tarnel/base/Log.h>
#include <tarnel/base/Utf.h>
#include <tarnel/engine/core/Engine.h>
#include "tests/support/TempDir.h"

namespace fs = std::filesystem;
using tarnel::Device;
using tarnel::Engine;
using tarnel::EngineOptions;

namespace {

class DeviceTest : public ::testing::Test {
 protected:
  // The engine is destroyed before this returns, so a second call on the same folder stands for a
  // new run.
  static std::u16string IdOfEngineOn(const fs::path& folder) {
    EngineOptions options;
    options.dataFolder = folder;
    Engine engine(options);
    return engine.Service<Device>().DeviceUniqueIdentifier();
  }
  tarnel::test::TempDir m_tempA{"tarnel-device"}, m_tempB{"tarnel-device"};
  // Declared after the TempDirs, since members are initialised in order and these take their
  // paths.
  const fs::path m_a = m_tempA.Path(), m_b = m_tempB.Path();
};

TEST_F(DeviceTest, IdentifierIsMadeOnceAndKeptInTheDataFolder) {
  std::u16string first = IdOfEngineOn(m_a);
  ASSERT_EQ(first.size(), 32u);
  EXPECT_EQ(first.find_first_not_of(u"0123456789abcdef"), std::u16string::npos);
  EXPECT_EQ(IdOfEngineOn(m_a), first);
  EXPECT_NE(IdOfEngineOn(m_b), first);

  std::ifstream in(m_a / "device-id");
  std::string stored;
  std::getline(in, stored);
  EXPECT_EQ(tarnel::ToUtf16(stored), first);
  // Nothing is left from the write beside the file.
  EXPECT_EQ(std::distance(fs::directory_iterator(m_a), fs::directory_iterator()), 1);
}

TEST_F(DeviceTest, GarbledFileIsReplacedWithALogLine) {
  // Four invalid contents: nothing, plain words, 32 digits in upper case, and 31 digits instead of
  // 32.
  for (const char* content : {"", "not an id\n", "0123456789ABCDEF0123456789ABCDEF\n",
                              "0123456789abcdef0123456789abcde\n"}) {
    SCOPED_TRACE(content);
    std::ofstream(m_a / "device-id") << content;
    tarnel::LogCapture log;
    Device device(m_a / "device-id");
    EXPECT_FALSE(device.ReadStoredIdentifier().has_value());
    std::u16string id = device.DeviceUniqueIdentifier();
    EXPECT_EQ(id.size(), 32u);
    EXPECT_TRUE(log.Contains("[Device] device id file"));
    // This second Device starts from the path alone, so a match means that the new identifier
    // reached the file.
    EXPECT_EQ(Device(m_a / "device-id").ReadStoredIdentifier(), id);
  }
}

TEST_F(DeviceTest, ReportsNoIdentifierWhenNoneCanBeStored) {
  // A folder in the way can be neither read nor replaced (and is never removed).
  fs::create_directory(m_a / "device-id");
  tarnel::LogCapture log;
  Device device(m_a / "device-id");
  EXPECT_EQ(device.DeviceUniqueIdentifier(), u"");
  EXPECT_TRUE(log.Contains("[Device] cannot store the device identifier"));
  EXPECT_TRUE(fs::is_directory(m_a / "device-id"));
}

}  // namespace
