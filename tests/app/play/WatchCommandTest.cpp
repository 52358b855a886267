// `tarnel play --headless --watch` as a person runs it: the program plays a copied scene
// folder in real time while its files are edited, and its script sees the new texts.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <thread>

#include "tests/app/play/PlayProcess.h"
#include "tests/app/play/WatchScenes.h"
#include "tests/support/TempDir.h"

namespace tarnel::test {
namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;

// Whether `done` holds within `limit` of real time, checked every 10 ms.
bool Eventually(const std::function<bool()>& done, std::chrono::milliseconds limit = 30s) {
  const auto deadline = std::chrono::steady_clock::now() + limit;
  while (!done()) {
    // The clock is read only after `done` has failed, so the condition gets at least one check
    // even with a limit of zero.
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::sleep_for(10ms);
  }
  return true;
}

size_t Count(const std::string& text, const std::string& part) {
  size_t count = 0;
  // The search resumes one character after each hit, so overlapping matches count too: "aa" is
  // found twice in "aaa".
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++count;
  return count;
}

TEST(WatchCommandTest, EditsWhilePlayingReachTheScriptAndABrokenEditKeepsTheScene) {
  TempDir folder("tarnel-watch-play");
  const WatchScenes files(folder.Path() / "assets");
  const fs::path script = folder.Path() / "edits.play";
  // The greeting changes only in the last edit, so the third line cannot pass before the table is
  // rewritten; the fourth then checks that the title outlived that reload.
  std::ofstream(script) << "expect text Canvas/Greeting \"Hello\" within 5s\n"
                           "expect text Canvas/Title \"After\" within 60s\n"
                           "expect text Canvas/Greeting \"Hi there\" within 60s\n"
                           "expect text Canvas/Title \"After\"\n";
  PlayProcess play({TARNEL_EXE, "play", "--headless", "--watch", "--script", script.string()},
                   folder.Path(),
                   {"TARNEL_HOME=" + (folder.Path() / "home").string(),
                    "TARNEL_ASSETS=" + files.assets.string(), "LANGUAGE=en"},
                   {"LC_ALL", "LC_MESSAGES", "LANG"});
  ASSERT_TRUE(play.started());
  // `part` and `times` are captured by value because the returned lambda outlives this call's
  // parameters.
  auto outHas = [&](const std::string& part, size_t times = 1) {
    return [&play, part, times] { return Count(play.Out(), part) >= times; };
  };
  // An edit made before the watch is announced could be taken in by the first load, and then no
  // reload would be printed to wait for.
  ASSERT_TRUE(Eventually(outHas("watching "))) << play.Out() << play.Err();

  files.WriteScene("After");
  ASSERT_TRUE(Eventually(outHas("reloaded scene 'hello' after scenes/hello.json changed")))
      << play.Out() << play.Err();

  // The extra entry follows the Canvas component, which has index 0, so the fault is expected at
  // components[1].
  files.WriteScene("Broken", R"(, {"type": "Nope"})");
  ASSERT_TRUE(Eventually([&] {
    return play.Err().find("kept the running scene") != std::string::npos;
  })) << play.Out()
      << play.Err();
  // The leading newline requires the message to start a line of its own.
  EXPECT_NE(play.Err().find("\n" + (files.assets / "scenes" / "hello.json").string() +
                            ": Canvas: components[1]: unknown component type 'Nope'\n"),
            std::string::npos)
      << play.Err();

  // This is the same text as the first edit, so the wait asks for a second reload line; the first
  // one is still in the output.
  files.WriteScene("After");
  ASSERT_TRUE(Eventually(outHas("reloaded scene 'hello' after scenes/hello.json changed", 2)))
      << play.Out() << play.Err();
  files.WriteTable("Hi there");
  ASSERT_EQ(RunToEnd(play, 60s), 0) << play.Out() << play.Err();
  // Three reloads are the first title, the repaired scene and the table; the broken edit must not
  // add one.
  EXPECT_EQ(Count(play.Out(), "reloaded scene 'hello'"), 3u) << play.Out();
  EXPECT_NE(play.Out().find("after loc/loc_en.tsv changed"), std::string::npos) << play.Out();
}

}  // namespace
}  // namespace tarnel::test
