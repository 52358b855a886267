// The program loads its build settings before any command runs: a broken file is one clear
// message and exit status 3, with nothing done.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "tests/app/RunTarnel.h"

namespace tarnel::test {
namespace {

struct StartUpTest : TarnelHomeTest {
  Outcome RunWithConfig(const std::string& content, std::vector<std::string> args) {
    const auto config = m_home / "config.json";
    std::ofstream(config, std::ios::binary) << content;
    return RunTarnel(m_home / "home", std::move(args),
                     {.env = {"TARNEL_CONFIG=" + config.string()}, .keepErrors = true});
  }
};

TEST_F(StartUpTest, ABrokenSettingsFileStopsTheProgramBeforeTheCommandRuns) {
  struct Case {
    const char* content;
    const char* reason;
  };
  const Case cases[] = {
      {"{", "not a JSON object"},
      {"{}", "\"nameSalt\" is missing or not a text"},
      {R"({"nameSalt": "short"})", "\"nameSalt\" must be 19 characters, found 5"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.content);
    const Outcome run =
        RunWithConfig(c.content, {"settings", "set", "key", "value", "--type", "text"});
    EXPECT_EQ(run.exitCode, 3);
    EXPECT_NE(run.err.find("tarnel: cannot start: "), std::string::npos) << run.err;
    EXPECT_NE(run.err.find(c.reason), std::string::npos) << run.err;
    EXPECT_EQ(run.out, "");
    // The command never ran: nothing was stored.
    EXPECT_FALSE(std::filesystem::exists(m_home / "home")) << "the data folder was made";
  }
}

TEST_F(StartUpTest, HelpNeedsNoSettings) {
  const Outcome run = RunWithConfig("{", {"--help"});
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_NE(run.out.find("settings"), std::string::npos);
}

}  // namespace
}  // namespace tarnel::test
