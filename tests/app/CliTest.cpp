// The command line as a person meets it: version, unknown and missing commands, and an exit
// status that says whether the command succeeded.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "tests/app/RunTarnel.h"

namespace tarnel::test {
namespace {

struct CliTest : TarnelHomeTest {
  Outcome Run(std::vector<std::string> args) {
    return RunTarnel(m_home, std::move(args), {.keepErrors = true});
  }
};

TEST_F(CliTest, VersionPrintsTheProgramAndItsVersion) {
  const Outcome run = Run({"--version"});
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_TRUE(run.out.starts_with("tarnel ")) << run.out;
  EXPECT_NE(run.out.find('.'), std::string::npos) << run.out;
}

TEST_F(CliTest, AnUnknownOrMissingCommandIsNamedWithTheCommandsThereAre) {
  struct Case {
    std::vector<std::string> args;
    std::string message;
  };
  const Case cases[] = {
      {{"frobnicate"},
       "tarnel: unknown command \"frobnicate\"; the commands are: record, settings"},
      {{"xtxt", "frob"},
       "tarnel xtxt: unknown command \"frob\"; the commands are: pack, unpack, "
       "check\n"},
      {{"settings"}, "tarnel settings: a command is needed: get, set, list, delete\n"},
      {{}, "tarnel: a command is needed: record, settings, xtxt"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    const Outcome run = Run(c.args);
    EXPECT_NE(run.exitCode, 0);
    EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
  }
}

TEST_F(CliTest, EveryOptionAnActionAcceptsIsInItsHelp) {
  for (const char* action : {"get", "set", "list", "delete"}) {
    SCOPED_TRACE(action);
    EXPECT_NE(Run({"settings", action, "--help"}).out.find("--data"), std::string::npos);
  }
}

// The data folder cannot be made (a file is in its way): the record still prints, from memory,
// but the error it logged makes the status 1.
TEST_F(CliTest, ACommandThatLoggedAnErrorExitsNonZero) {
  std::ofstream(m_home / "file") << "x";
  const Outcome run = RunTarnel(m_home / "file" / "data", {"record"}, {.keepErrors = true});
  EXPECT_NE(run.out.find("playerName: Player"), std::string::npos) << run.out;
  EXPECT_NE(run.err.find("error"), std::string::npos) << run.err;
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_EQ(Run({"record"}).exitCode, 0);
}

// A scene file with a fault is named with the fault and fails; the shipped file passes.
TEST_F(CliTest, SceneCheckNamesTheFaultOfABrokenCopy) {
  const std::filesystem::path scenes = m_home / "scenes";
  std::filesystem::copy(std::filesystem::path(TARNEL_SOURCE_DIR) / "assets" / "scenes", scenes,
                        std::filesystem::copy_options::recursive);
  std::ifstream in(scenes / "sample.json");
  std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  const size_t at = text.find("\"SetText\"");
  ASSERT_NE(at, std::string::npos);
  EXPECT_EQ(Run({"scene", "check", (scenes / "sample.json").string()}).exitCode, 0);

  std::ofstream((scenes / "broken.json").string()) << text.replace(at, 9, "\"SetTxt\"");
  const Outcome broken = Run({"scene", "check", (scenes / "broken.json").string()});
  EXPECT_EQ(broken.exitCode, 1);
  EXPECT_NE(broken.err.find("broken: Canvas/"), std::string::npos) << broken.err;
  EXPECT_NE(broken.err.find("no operation 'SetTxt'"), std::string::npos) << broken.err;
}

}  // namespace
}  // namespace tarnel::test
