// The command line as a person meets it: help and versions, lines that are not understood,
// the global options, colours, and an exit status that says whether the command succeeded.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "tests/app/RunTarnel.h"

namespace tarnel::test {
namespace {

struct CliTest : TarnelHomeTest {
  Outcome Run(std::vector<std::string> args, RunOptions options = {}) {
    options.keepErrors = true;
    return RunTarnel(m_home, std::move(args), std::move(options));
  }
  // A data folder whose settings file is not a database: reading it logs one error line.
  std::filesystem::path DamagedData() {
    const std::filesystem::path data = m_home / "damaged";
    std::filesystem::create_directories(data);
    std::ofstream(data / "settings.db") << "not a database";
    return data;
  }
};

// Help and versions on standard output with status 0; a line that is not understood is
// status 2 with a message on standard error that starts with the program's name and says
// which command did not understand it.
TEST_F(CliTest, EachLineGetsItsStatusAndItsFirstWords) {
  struct Case {
    std::vector<std::string> args;
    int exitCode;
    std::string start;  // of standard output for status 0, of standard error otherwise
  };
  const Case cases[] = {
      {{"--version"}, 0, "tarnel 0."},
      {{"--help"}, 0, "Tarnel: the game"},
      {{"settings", "--help"}, 0, "Read and change the stored settings"},
      {{"--quiet", "play", "--help"}, 0, "Play the game"},
      {{}, 2, "tarnel: a command is needed: record, settings, xtxt"},
      {{"frobnicate"}, 2, "tarnel: unknown command \"frobnicate\"; the commands are: record, "},
      {{"--frob", "record"}, 2, "tarnel: "},
      {{"xtxt", "frob"},
       2,
       "tarnel: xtxt: unknown command \"frob\"; the commands are: pack, unpack, check\n"},
      {{"settings"}, 2, "tarnel: settings: a command is needed: get, set, list, delete\n"},
      {{"settings", "get"}, 2, "tarnel: settings get: KEY is required"},
      {{"settings", "set", "k", "v", "--type", "blob"}, 2, "tarnel: settings set: --type"},
      {{"record", "--frob"}, 2, "tarnel: record: "},
      {{"server"}, 2, "tarnel: server: --data is required"},
      {{"scene", "check"}, 2, "tarnel: scene check: files is required"},
      {{"play", "--headless", "--size", "10x10"}, 2, "tarnel: play: --size: \"10x10\" is not"},
      {{"play", "--headless", "--server", "ftp://h"}, 2, "tarnel: play: --server: \"ftp://h\""},
      {{"play", "--headless", "--ads", "x=1"}, 2, "tarnel: play: --ads: x=1: "},
      {{"--log-level", "loud", "record"}, 2, "tarnel: "},
      {{"record", "--log-level", "loud"}, 2, "tarnel: record: --log-level: loud not in"},
      {{"--quiet", "--log-level", "info", "record"}, 2, "tarnel: "},
      {{"settings", "get", "missing"}, 1, "tarnel settings get: no setting \"missing\""},
  };
  for (const Case& c : cases) {
    std::string line;
    for (const std::string& word : c.args) line += word + " ";
    SCOPED_TRACE(line);
    const Outcome run = Run(c.args);
    EXPECT_EQ(run.exitCode, c.exitCode) << run.err;
    EXPECT_TRUE((c.exitCode == 0 ? run.out : run.err).starts_with(c.start)) << run.out << run.err;
  }
}

// The table tool keeps the program's rules.
TEST_F(CliTest, TheTableToolAnswersAsTheProgramDoes) {
  struct Case {
    std::vector<std::string> args;
    int exitCode;
    std::string start;
  };
  const Case cases[] = {
      {{"--version"}, 0, "tarnel_xtxt 0."},
      {{"xtxt", "--help"}, 0, ""},
      {{}, 2, "tarnel_xtxt: a command is needed: xtxt"},
      {{"xtxt", "frob"}, 2, "tarnel_xtxt: xtxt: unknown command \"frob\""},
      {{"xtxt", "pack"}, 2, "tarnel_xtxt: xtxt pack: "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.start);
    const Outcome run = Run(c.args, {.program = TARNEL_XTXT_EXE});
    EXPECT_EQ(run.exitCode, c.exitCode) << run.err;
    EXPECT_TRUE((c.exitCode == 0 ? run.out : run.err).starts_with(c.start)) << run.err;
  }
}

TEST_F(CliTest, EveryOptionAnActionAcceptsIsInItsHelp) {
  for (const char* action : {"get", "set", "list", "delete"}) {
    SCOPED_TRACE(action);
    const std::string help = Run({"settings", action, "--help"}).out;
    for (const char* option : {"--data", "--log-level", "--quiet"})
      EXPECT_NE(help.find(option), std::string::npos) << option;
  }
}

// The log options hold before or after the command's name; errors always show.
TEST_F(CliTest, QuietAndLogLevelChooseTheLinesShown) {
  struct Case {
    std::vector<std::string> args;
    bool infoShown;
  };
  const Case cases[] = {
      {{"play", "--headless", "--frames", "1"}, true},
      {{"--quiet", "play", "--headless", "--frames", "1"}, false},
      {{"play", "--headless", "--frames", "1", "-q"}, false},
      {{"--log-level", "warning", "play", "--headless", "--frames", "1"}, false},
      {{"play", "--log-level", "info", "--headless", "--frames", "1"}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args[0] + " " + c.args[1]);
    const Outcome run = Run(c.args);
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.err.find(" info [") != std::string::npos, c.infoShown) << run.err;
  }
  const std::string damaged = DamagedData().string();
  const Outcome quiet = Run({"--quiet", "record", "--data", damaged});
  EXPECT_NE(quiet.err.find(" error [Settings] "), std::string::npos) << quiet.err;
}

// Colours only on a terminal, and not even there when NO_COLOR is set to anything.
TEST_F(CliTest, LogColoursOnlyOnATerminalWithoutNoColor) {
  const std::string damaged = DamagedData().string();
  auto colours = [&](RunOptions options) {
    options.env.push_back("TERM=xterm");
    const Outcome run = Run({"record", "--data", damaged}, std::move(options));
    EXPECT_NE(run.err.find("[Settings]"), std::string::npos) << run.err;
    return run.err.find("\x1b[") != std::string::npos;
  };
  EXPECT_TRUE(colours({.env = {"NO_COLOR="}, .errorsOnTerminal = true}));
  EXPECT_FALSE(colours({.env = {"NO_COLOR=1"}, .errorsOnTerminal = true}));
  EXPECT_FALSE(colours({.env = {"NO_COLOR="}}));
}

// A settings file that is not a database: the record still prints, from what reads (nothing),
// but the error it logged makes the status 1.
TEST_F(CliTest, ACommandThatLoggedAnErrorExitsNonZero) {
  const Outcome run = Run({"record", "--data", DamagedData().string()});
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
  // The button's call, in the short form ("Text.SetText") or the long one ("SetText").
  const std::string call = "SetText\"";
  const size_t at = text.find(call);
  ASSERT_NE(at, std::string::npos);
  EXPECT_EQ(Run({"scene", "check", (scenes / "sample.json").string()}).exitCode, 0);

  std::ofstream((scenes / "broken.json").string()) << text.replace(at, call.size(), "SetTxt\"");
  const Outcome broken = Run({"scene", "check", (scenes / "broken.json").string()});
  EXPECT_EQ(broken.exitCode, 1);
  EXPECT_NE(broken.err.find((scenes / "broken.json").string() + ": Canvas/"), std::string::npos)
      << broken.err;
  EXPECT_NE(broken.err.find("no operation 'SetTxt'"), std::string::npos) << broken.err;
}

}  // namespace
}  // namespace tarnel::test
