/*
 * Runs the built tarnel program as a child process and judges it by its exit status, its output
 * and the files it leaves behind. The fixture gives each test a temporary folder with a home and
 * an asset folder, which reach the child through environment variables. A test typically writes a
 * script, starts the game, waits for its end under a wall-clock limit and then looks at the
 * results. Later commands on the same home show what the game stored there.
 */
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include <tarnel/base/FileDescriptor.h>
#include "app/play/WindowHost.h"
#include "tests/app/RunTarnel.h"
#include "tests/app/play/PlayProcess.h"
#include "tests/support/TempDir.h"

namespace tarnel::test {
namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;

// `tarnel play` as a person runs it, on the host's own scene: the assets folder of each test
// is empty, so the game's scenes (whatever they hold) do not change what these tests see.
class PlayCommandTest : public ::testing::Test {
 protected:
  PlayCommandTest() {
    fs::create_directories(m_assets);
    fs::create_directories(m_home);
  }

  // Puts the program and its subcommand in front of the arguments and adds the two folders to the
  // environment entries. PlayProcess drops inherited variables of the same names, so settings of
  // the machine running the tests do not leak in. m_playAssets is read here, so a test that
  // changes it must do so before this call.
  std::unique_ptr<PlayProcess> Play(std::vector<std::string> args,
                                    std::vector<std::string> set = {},
                                    std::vector<std::string> unset = {}) {
    args.insert(args.begin(), {TARNEL_EXE, "play"});
    set.push_back("TARNEL_HOME=" + m_home.string());
    set.push_back("TARNEL_ASSETS=" + m_playAssets.string());
    return std::make_unique<PlayProcess>(std::move(args), m_folder.Path(), std::move(set),
                                         std::move(unset));
  }
  // The unnamed stream is destroyed at the end of its statement, so the text is flushed and the
  // file closed before a child can be given the path.
  std::string Script(const std::string& name, const std::string& text) {
    const fs::path file = m_folder.Path() / name;
    std::ofstream(file) << text;
    return file.string();
  }
  std::string Record() { return RunTarnel(m_home, {"record"}).out; }

  // Declaration order matters: the paths below are built from m_folder, and m_playAssets starts as
  // a copy of m_assets. A test's local process object is destroyed before these members, so a
  // child still running is killed first.
  TempDir m_folder{"tarnel-play"};
  const fs::path m_home = m_folder.Path() / "home";
  const fs::path m_assets = m_folder.Path() / "assets";
  fs::path m_playAssets = m_assets;
};

TEST_F(PlayCommandTest, HeadlessScriptPlaysTheSceneAndTheRecordKeepsIt) {
  // Two taps on a fresh home make the best score 2. The quit button has to come last, because
  // steps left over after the game quits count as failures.
  const std::string script = Script("taps.play",
                                    "wait 0.2s\n"
                                    "tap HostCanvas/TapButton\n"
                                    "tap HostCanvas/TapButton\n"
                                    "expect text HostCanvas/Best \"Best: 2\" within 1s\n"
                                    "capture two\n"
                                    "tap HostCanvas/QuitButton\n");
  auto play =
      Play({"--headless", "--script", script, "--capture", (m_folder.Path() / "shots").string()});
  ASSERT_EQ(RunToEnd(*play, 60s), 0) << play->Err();
  EXPECT_NE(play->Out().find("the game quit"), std::string::npos) << play->Out();
  EXPECT_NE(play->Out().find("1 screenshots in " + (m_folder.Path() / "shots").string()),
            std::string::npos);
  EXPECT_TRUE(fs::is_regular_file(m_folder.Path() / "shots" / "two.png"));
  EXPECT_NE(Record().find("bestScore: 2\n"), std::string::npos);
  // The embedded server keeps its data beside the player's.
  EXPECT_TRUE(fs::is_regular_file(m_home / "server" / "adconfig.json"));
  EXPECT_TRUE(fs::is_regular_file(m_home / "server" / "scores.db"));
}

TEST_F(PlayCommandTest, FailedStepIsReportedWithItsFileAndLine) {
  const std::string script =
      Script("fails.play", "wait 1 frame\nexpect text HostCanvas/Best \"Best: 9\" within 0.2s\n");
  auto play = Play({"--headless", "--script", script});
  ASSERT_EQ(RunToEnd(*play, 60s), 1);
  // The report is made of the script path, the line number, the source of the step and then what
  // was seen instead.
  EXPECT_NE(play->Err().find(script + ":2: expect text HostCanvas/Best \"Best: 9\" within 0.2s: "
                                      "HostCanvas/Best shows \"Best: 0\" after 0.2 s"),
            std::string::npos)
      << play->Err();
}

TEST_F(PlayCommandTest, ScriptWithBadLinesIsNotPlayed) {
  const std::string script = Script("bad.play", "tap\n# fine\nwait 3\n");
  auto play = Play({"--headless", "--script", script});
  ASSERT_EQ(RunToEnd(*play, 60s), 1);
  EXPECT_NE(play->Err().find(script + ":1: tap needs a scene path"), std::string::npos);
  EXPECT_NE(play->Err().find(script + ":3: the duration needs a unit"), std::string::npos);
  EXPECT_FALSE(fs::exists(m_home / "server"));
}

TEST_F(PlayCommandTest, HeadlessWithoutScriptRunsItsFrames) {
  // 90 frames at 30 per second make the 3 s in the message, however long the run really takes.
  auto play = Play({"--headless", "--frames", "90", "--fps", "30"});
  ASSERT_EQ(RunToEnd(*play, 60s), 0) << play->Err();
  EXPECT_NE(play->Out().find("played 90 frames (3 s on the virtual clock)"), std::string::npos)
      << play->Out();
}

TEST_F(PlayCommandTest, WithoutDisplayTheMessageNamesTheHeadlessMode) {
  // No display named, and one named that nobody serves (SDL would settle for a driver that
  // shows nothing).
  for (const std::vector<std::string>& set :
       {std::vector<std::string>{}, std::vector<std::string>{"DISPLAY=:64999"}}) {
    std::vector<std::string> environment = set;
    environment.push_back(AsanOptionsWithoutLeakCheck());
    // DISPLAY is in the unset list for both rounds. PlayProcess filters only inherited variables
    // with that list and appends the set entries afterwards, so the second round still gets its
    // DISPLAY=:64999 while the first has none.
    auto play = Play({}, environment, {"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER"});
    ASSERT_EQ(RunToEnd(*play, 60s), app::kNoDisplayExitCode) << play->Err();
    EXPECT_NE(play->Err().find("tarnel play --headless"), std::string::npos) << play->Err();
  }
  EXPECT_FALSE(fs::exists(m_home / "server"));
}

TEST_F(PlayCommandTest, BadOptionsAreRefusedBeforeAnythingStarts) {
  const std::string script = Script("ok.play", "wait 1 frame\n");
  const std::vector<std::vector<std::string>> cases = {
      {"--headless", "--size", "10x10"},
      {"--headless", "--size", "720by1280"},
      {"--headless", "--server", "ftp://h"},
      {"--headless", "--server", "http://h/path"},
      {"--headless", "--server", "http://a b"},
      {"--script", script},
      {"--headless", "--fps", "0"},
      {"--headless", "--frames", "-1"},
  };
  for (const auto& args : cases) {
    auto play = Play(args);
    const std::optional<int> status = RunToEnd(*play, 60s);
    // No status means the program was still running after 60 s and had to be killed. That is told
    // apart here from a refusal, which ends with a non-zero status.
    ASSERT_TRUE(status);
    EXPECT_NE(*status, 0) << args[1] << " " << (args.size() > 2 ? args[2] : "");
  }
  EXPECT_FALSE(fs::exists(m_home / "server"));
}

// The demo session of scripts/run plays the game's own scenes; a scene change that breaks it
// shows here first.
TEST_F(PlayCommandTest, DemoSessionPassesOnTheGameScenes) {
  // Replaces the empty folder by the game's own assets; Play passes on the value it finds when
  // called.
  m_playAssets = fs::path(TARNEL_SOURCE_DIR) / "assets";
  const fs::path shots = m_folder.Path() / "demo";
  auto play = Play({"--headless", "--script", (m_playAssets / "scripts" / "demo.play").string(),
                    "--capture", shots.string()});
  ASSERT_EQ(RunToEnd(*play, 120s), 0) << play->Err();
  EXPECT_FALSE(fs::is_empty(shots));
}

// Escape is the device's back key in play: it pauses and resumes, in step with the on-screen
// buttons, and does nothing once the run is over.
TEST_F(PlayCommandTest, BackKeyPausesAndResumesARun) {
  m_playAssets = fs::path(TARNEL_SOURCE_DIR) / "assets";
  // The script goes through both ways to pause and to resume, the key and the buttons, in mixed
  // order; "back" and "escape" name the same key. An expectation passes as soon as it holds, so
  // the 0.3 s wait after the game is over gives a wrongly opened pause menu time to show before it
  // is checked.
  const std::string script = Script("back.play",
                                    "expect scene menu within 6s\n"
                                    "tap MenuCanvas/Main/Buttons/PlayButton\n"
                                    "expect scene play within 3s\n"
                                    "key left\n"
                                    "key escape\n"
                                    "expect active PlayCanvas/PauseMenu true within 1s\n"
                                    "expect active PlayCanvas/PlayMenu false\n"
                                    "wait 0.5s\n"
                                    "key back\n"
                                    "expect active PlayCanvas/PauseMenu false within 1s\n"
                                    "expect active PlayCanvas/PlayMenu true\n"
                                    "tap PlayCanvas/PlayMenu/PauseButton\n"
                                    "expect active PlayCanvas/PauseMenu true within 1s\n"
                                    "wait 0.5s\n"
                                    "key escape\n"
                                    "expect active PlayCanvas/PauseMenu false within 1s\n"
                                    "wait 0.2s\n"
                                    "key escape\n"
                                    "expect active PlayCanvas/PauseMenu true within 1s\n"
                                    "tap PlayCanvas/PauseMenu/ResumeButton\n"
                                    "expect active PlayCanvas/GameOver true within 120s\n"
                                    "key escape\n"
                                    "wait 0.3s\n"
                                    "expect active PlayCanvas/PauseMenu false\n"
                                    "tap PlayCanvas/GameOver/Panel/MenuButton\n"
                                    "expect scene menu within 5s\n");
  auto play = Play({"--headless", "--script", script});
  ASSERT_EQ(RunToEnd(*play, 120s), 0) << play->Err();
}

// A loopback port that refuses every connection for as long as it lives: bound, never
// listening, so no other test can take it meanwhile.
class RefusingPort {
 public:
  RefusingPort() : m_socket(socket(AF_INET, SOCK_STREAM, 0)) {
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t size = sizeof address;
    // The port in the zeroed address is 0, which lets the system pick a free one; getsockname then
    // overwrites the address with the port chosen. The conditions run in this order and stop at
    // the first failure, so an invalid socket is never bound.
    if (!m_socket.valid() || bind(m_socket.get(), reinterpret_cast<sockaddr*>(&address), size) ||
        getsockname(m_socket.get(), reinterpret_cast<sockaddr*>(&address), &size))
      throw std::runtime_error("cannot hold a loopback port");
    m_port = ntohs(address.sin_port);
  }
  int port() const { return m_port; }

 private:
  FileDescriptor m_socket;
  int m_port = 0;
};

// With no server to reach the game plays on: the board says the connection failed, the
// more-games button stays away, the rate screen and a run work.
TEST_F(PlayCommandTest, OfflineTheGameSaysSoAndPlaysOn) {
  m_playAssets = fs::path(TARNEL_SOURCE_DIR) / "assets";
  // Declared before the process, so it is destroyed after it and the port stays taken for as long
  // as the game may try it.
  const RefusingPort refusing;
  // The doubled backslash in the board's text leaves a backslash and an n in the script. A real
  // line break there would end the step in the middle of its text.
  const std::string script =
      Script("offline.play",
             "expect scene menu within 6s\n"
             "wait 5s\n"
             "expect active MenuCanvas/Main/Buttons/MoreButton false\n"
             "tap MenuCanvas/Main/Buttons/ScoresButton\n"
             "expect text MenuCanvas/Score/Board/Info \"WARNING!\\nCONNECTION FAILED\" within 10s\n"
             "wait 0.5s\n"
             "tap MenuCanvas/Score/BackButton\n"
             "expect active MenuCanvas/Score false within 1s\n"
             "wait 0.5s\n"
             "tap MenuCanvas/Main/Buttons/SmallButtons/RateButton\n"
             "expect active MenuCanvas/Rate true within 1s\n"
             "wait 0.5s\n"
             "tap MenuCanvas/Rate/Panel/LaterButton\n"
             "expect active MenuCanvas/Rate false within 1s\n"
             "wait 0.5s\n"
             "tap MenuCanvas/Main/Buttons/PlayButton\n"
             "expect scene play within 3s\n"
             "expect active PlayCanvas/GameOver true within 120s\n"
             "tap PlayCanvas/GameOver/Panel/MenuButton\n"
             "expect scene menu within 5s\n");
  auto play = Play({"--headless", "--server", "http://127.0.0.1:" + std::to_string(refusing.port()),
                    "--script", script});
  ASSERT_EQ(RunToEnd(*play, 120s), 0) << play->Err();
  EXPECT_FALSE(fs::exists(m_home / "server"));  // no embedded server was started
  EXPECT_EQ(RunTarnel(m_home, {"settings", "get", "RateCounter"}).out, "4\n");  // "Later"
}

TEST_F(PlayCommandTest, KilledMidRunKeepsItsRecordAndStartsAgain) {
  const std::string script = Script("long.play",
                                    "tap HostCanvas/TapButton\n"
                                    "tap HostCanvas/TapButton\n"
                                    "tap HostCanvas/TapButton\n"
                                    "wait 3600s\n");
  auto play = Play({"--headless", "--script", script});
  // If the program could not be spawned, Wait returns at once without a status, and the loop below
  // would spin until its deadline.
  ASSERT_TRUE(play->started());
  const auto deadline = std::chrono::steady_clock::now() + 60s;
  while (RunTarnel(m_home, {"settings", "get", "Gold"}).out != "3\n") {
    ASSERT_LT(std::chrono::steady_clock::now(), deadline) << play->Err();
    // This wait is also the pause between two polls. It gives no status while the game runs; once
    // it has ended even status 0 fails here, since the presence of a value is tested.
    ASSERT_FALSE(play->Wait(50ms)) << "the game ended early: " << play->Err();
  }
  play->Kill(SIGKILL);
  // A death by signal is reported as 128 plus its number, here 128 + 9 = 137.
  ASSERT_EQ(play->Wait(10s), 128 + SIGKILL);

  EXPECT_NE(Record().find("bestScore: 3\n"), std::string::npos) << Record();
  // The second game uses the same home and taps nothing, so the best score of 3 has to survive
  // both the kill and a new start.
  auto again = Play({"--headless", "--frames", "30"});
  ASSERT_EQ(RunToEnd(*again, 60s), 0) << again->Err();
  EXPECT_NE(Record().find("bestScore: 3\n"), std::string::npos);
}

}  // namespace
}  // namespace tarnel::test
