/*
 * Checks that the device identifier lasts from one run of the game to the next, and which text
 * stands in when the device has none. PluginScript::uuid is class-wide and outlives an engine, so
 * it is cleared around each test and between two simulated runs.
 */
#include <tarnel/game/Native/PluginScript.h>

#include <gtest/gtest.h>

#include <filesystem>

#include <tarnel/engine/core/Engine.h>
#include "tests/support/TempDir.h"

namespace fs = std::filesystem;

namespace {

using namespace tarnel::game;

class PluginScriptTest : public ::testing::Test {
 protected:
  void SetUp() override { PluginScript::uuid.reset(); }
  void TearDown() override { PluginScript::uuid.reset(); }
  tarnel::test::TempDir m_folder{"tarnel-plugin"};
  // Reads m_folder, so it must stay declared after it.
  tarnel::EngineOptions m_options{.dataFolder = m_folder.Path()};
};

TEST_F(PluginScriptTest, IdentifierIsTheSameInTheNextRun) {
  std::u16string first;
  {
    // The scope ends this engine before the second one opens the same folder.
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
