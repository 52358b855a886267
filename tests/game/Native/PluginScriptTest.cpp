#include "game/Native/PluginScript.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "engine/core/Engine.h"

namespace fs = std::filesystem;

namespace {

class PluginScriptTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "tarnel-plugin-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    m_options.dataFolder = pattern;
    PluginScript::uuid.reset();
  }
  void TearDown() override {
    PluginScript::uuid.reset();
    fs::remove_all(m_options.dataFolder);
  }
  tarnel::EngineOptions m_options;
};

TEST_F(PluginScriptTest, IdentifierIsTheSameInTheNextRun) {
  std::u16string first;
  {
    tarnel::Engine engine(m_options);
    first = PluginScript::GetUUID();
  }
  ASSERT_EQ(first.size(), 32u);
  PluginScript::uuid.reset();  // a new process
  tarnel::Engine engine(m_options);
  EXPECT_EQ(PluginScript::GetUUID(), first);
}

TEST_F(PluginScriptTest, DeviceWithoutIdentifierGivesUuid) {
  // An identifier that can be neither read nor stored: the device reports none.
  fs::create_directory(m_options.dataFolder / "device-id");
  tarnel::Engine engine(m_options);
  EXPECT_EQ(PluginScript::GetUUID(), u"uuid");
  EXPECT_EQ(PluginScript::uuid, u"uuid");
}

}  // namespace
