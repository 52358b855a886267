/*
 * Checks how the application service treats addresses, quitting and level changes, on an engine
 * that runs without a window. An address passed to OpenURL is recorded first; it goes on to the
 * desktop only if opening is allowed and the address passes IsSafeForDesktop. Permission comes
 * from an override, then an environment variable, then a stored setting. The tests that open
 * something swap PATH, so they reach a script or nothing at all. Level changes are only requested
 * by LoadLevel and take effect when the host steps.
 */
#include <tarnel/engine/services/Application.h>

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <thread>

#include <tarnel/base/Log.h>
#include <tarnel/engine/core/HeadlessHost.h>
#include <tarnel/engine/services/SettingsStore.h>
#include "tests/support/CaseName.h"
#include "tests/support/TempDir.h"

namespace tarnel {
namespace {

namespace fs = std::filesystem;

// Sets an environment variable for one test and puts the old value back.
class ScopedEnv {
 public:
  // Only the pointer to the name is kept, so it has to outlive this object; the tests pass
  // literals.
  ScopedEnv(const char* name, const std::string& value) : m_name(name) {
    // Copied before setenv runs, because the pointer from getenv may no longer be valid after the
    // variable changes.
    if (const char* old = std::getenv(name)) m_old = old;
    setenv(name, value.c_str(), 1);
  }
  ~ScopedEnv() {
    if (m_old)
      setenv(m_name, m_old->c_str(), 1);
    else
      unsetenv(m_name);
  }
  // A copy would put the old value back a second time, perhaps in the middle of another scope.
  ScopedEnv(const ScopedEnv&) = delete;
  ScopedEnv& operator=(const ScopedEnv&) = delete;

 private:
  const char* m_name;
  // Empty when the variable was not set at all, in which case the destructor removes it instead of
  // setting it to an empty string.
  std::optional<std::string> m_old;
};

struct ApplicationTest : ::testing::Test {
  // Declared before the host, whose data folder lies inside it, so it is created first and removed
  // last.
  test::TempDir temp{"tarnel-application"};
  HeadlessHost host{EngineOptions{.dataFolder = temp.Path() / "data"}};
  Engine& engine = host.engine();
  Application& app = engine.Service<Application>();
};

TEST_F(ApplicationTest, EveryUrlIsRecordedAndLoggedButNotOpenedByDefault) {
  // Held for the whole test, so that a value set on the machine running it does not decide the
  // result.
  ScopedEnv env("TARNEL_OPEN_URLS", "");
  LogCapture log;
  app.OpenURL("market://details?id=com.example");
  // The UTF-16 overload records UTF-8: the one unit U+00E9 becomes the two bytes C3 A9.
  app.OpenURL(u"https://example.com/\u00e9");
  EXPECT_EQ(app.openedUrls(), (std::vector<std::string>{"market://details?id=com.example",
                                                        "https://example.com/\xc3\xa9"}));
  EXPECT_TRUE(log.Contains("[Application] open URL market://details?id=com.example"));
  EXPECT_FALSE(app.desktopOpeningAllowed());
}

TEST_F(ApplicationTest, DesktopOpeningFollowsTheOverrideThenTheEnvironmentThenTheSetting) {
  {
    ScopedEnv env("TARNEL_OPEN_URLS", "");
    ASSERT_TRUE(engine.Service<SettingsStore>().SetInt("engine.openUrls", 1));
    EXPECT_TRUE(app.desktopOpeningAllowed());
  }
  {
    ScopedEnv env("TARNEL_OPEN_URLS", "0");
    EXPECT_FALSE(app.desktopOpeningAllowed());
    // The override wins although the environment says "0".
    app.SetDesktopOpening(true);
    EXPECT_TRUE(app.desktopOpeningAllowed());
    // Drops the override again; if it stayed, the last part would pass without looking at the
    // environment.
    app.SetDesktopOpening(std::nullopt);
  }
  ScopedEnv env("TARNEL_OPEN_URLS", "1");
  // The setting now says no and the environment yes, so the true below can come only from the
  // environment.
  ASSERT_TRUE(engine.Service<SettingsStore>().SetInt("engine.openUrls", 0));
  EXPECT_TRUE(app.desktopOpeningAllowed());
}

struct SafeCase {
  const char* url;
  bool safe;
};

struct DesktopSafety : ::testing::TestWithParam<SafeCase> {};

TEST_P(DesktopSafety, OnlyPlainLinksOfTheGamesSchemesReachTheDesktop) {
  EXPECT_EQ(Application::IsSafeForDesktop(GetParam().url), GetParam().safe) << GetParam().url;
}

INSTANTIATE_TEST_SUITE_P(
    Urls, DesktopSafety,
    ::testing::Values(SafeCase{"https://example.com/a?b=c", true},
                      SafeCase{"HTTP://example.com", true},
                      SafeCase{"market://details?id=com.example", true},
                      SafeCase{"amzn://apps/android?p=x&showAll=1", true},
                      SafeCase{"file:///etc/passwd", false}, SafeCase{"/usr/bin/xterm", false},
                      SafeCase{"--help", false}, SafeCase{"javascript:alert(1)", false},
                      SafeCase{"https://example.com/a b", false},
                      SafeCase{"https://example.com/\nx", false}, SafeCase{"", false}),
    tarnel::test::NamedBy(&SafeCase::url));

TEST_F(ApplicationTest, AnAllowedUrlReachesTheOpenerAsOneArgumentWithoutAShell) {
  // A stand-in xdg-open first on PATH writes what it was given; nothing is really opened.
  const fs::path bin = temp.Path() / "bin";
  fs::create_directories(bin);
  const fs::path out = bin / "args.txt";
  {
    std::ofstream script(bin / "xdg-open");
    // The script writes the number of arguments and the first one to a temporary file, then
    // renames it. The final name therefore appears only with its full content, and the wait below
    // cannot read half a file.
    script << "#!/bin/sh\nprintf '%s\\n' \"$#\" \"$1\" > \"" << out.string() << ".tmp\"\n"
           << "mv \"" << out.string() << ".tmp\" \"" << out.string() << "\"\n";
  }
  fs::permissions(bin / "xdg-open", fs::perms::owner_all);
  const char* path = std::getenv("PATH");
  // Put in front of the old PATH and not in its place, because the script still needs to find mv.
  ScopedEnv env("PATH", bin.string() + ":" + (path ? path : ""));

  app.SetDesktopOpening(true);
  // Full of shell syntax: run through a shell, this would create a file "pwned" and cut the
  // address at '&' and ';'.
  const std::string url = "https://example.com/?q=$(touch${IFS}pwned)&r=`id`;echo";
  EXPECT_EQ(app.OpenURL(url), Application::UrlOpening::HandedToDesktop);
  // OpenURL may return before the script has finished, so this waits up to 500 times 10 ms, five
  // seconds in all.
  for (int i = 0; i < 500 && !fs::exists(out); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  std::ifstream in(out);
  std::string count, argument;
  std::getline(in, count);
  std::getline(in, argument);
  // If the file never came, both strings are empty and these checks fail.
  EXPECT_EQ(count, "1");
  EXPECT_EQ(argument, url);
  EXPECT_FALSE(fs::exists("pwned"));

  LogCapture log;
  // Opening is still allowed here, so it is the address itself that is refused; it is recorded all
  // the same.
  EXPECT_EQ(app.OpenURL("file:///etc/passwd"), Application::UrlOpening::Recorded);
  EXPECT_TRUE(log.Contains("not handing file:///etc/passwd to the desktop"));
  app.SetDesktopOpening(false);
  EXPECT_EQ(app.OpenURL("https://example.com/"), Application::UrlOpening::Recorded);
}

TEST_F(ApplicationTest, AMissingOpenerIsReportedAsAFailure) {
  const fs::path empty = temp.Path() / "no-opener";
  fs::create_directories(empty);
  // PATH is replaced, not extended, so an opener installed on the machine cannot be found.
  ScopedEnv env("PATH", empty.string());
  app.SetDesktopOpening(true);
  LogCapture log;
  EXPECT_EQ(app.OpenURL("https://example.com/"), Application::UrlOpening::DesktopFailed);
  EXPECT_TRUE(log.Contains("xdg-open: No such file or directory"));
  // The record is kept even though the opener could not be started.
  EXPECT_EQ(app.openedUrls().back(), "https://example.com/");
}

TEST_F(ApplicationTest, QuitRaisesTheFlagTheHostReads) {
  EXPECT_FALSE(app.quitRequested());
  app.Quit();
  EXPECT_TRUE(app.quitRequested());
}

TEST_F(ApplicationTest, LoadLevelCompletesAtTheStartOfTheNextFrame) {
  // Build indexes follow the order of registration: "first" is 0 and "second" is 1.
  engine.RegisterScene("first", [](Scene&) {});
  engine.RegisterScene("second", [](Scene&) {});
  EXPECT_TRUE(app.LoadLevel("second"));
  // True means only that the request was accepted; the old scene stays active until the host
  // steps.
  EXPECT_NE(engine.activeScene().name(), "second");
  host.Step();
  EXPECT_EQ(engine.activeScene().buildIndex(), 1);
  EXPECT_TRUE(app.LoadLevel(0));
  host.Step();
  EXPECT_EQ(engine.activeScene().name(), "first");
  LogCapture log;
  EXPECT_FALSE(app.LoadLevel(7));
  EXPECT_FALSE(app.LoadLevel("missing"));
  EXPECT_TRUE(log.Contains("[Scene] no scene with build index 7"));
  EXPECT_TRUE(log.Contains("[Scene] no scene named 'missing'"));
  // A refused request leaves nothing waiting, so another frame keeps the same scene.
  host.Step();
  EXPECT_EQ(engine.activeScene().name(), "first");
}

}  // namespace
}  // namespace tarnel
