#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include <tarnel/engine/render/Png.h>
#include "tests/app/RunTarnel.h"
#include "tests/app/play/PlayProcess.h"
#include "tests/support/TempDir.h"

namespace tarnel::test {
namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;

constexpr const char* kXvfb = "/usr/bin/Xvfb";
constexpr const char* kXdotool = "/usr/bin/xdotool";

template <typename F>
bool Until(F done, std::chrono::milliseconds limit) {
  const auto deadline = std::chrono::steady_clock::now() + limit;
  while (!done()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::sleep_for(20ms);
  }
  return true;
}

// An X server of its own on the first display number that no other server holds.
class VirtualDisplay {
 public:
  explicit VirtualDisplay(const fs::path& folder) {
    for (int n = 90 + getpid() % 200, tries = 0; tries < 40 && !m_server; ++n, ++tries) {
      const std::string name = ":" + std::to_string(n);
      const fs::path socket = "/tmp/.X11-unix/X" + std::to_string(n);
      if (fs::exists(socket) || fs::exists("/tmp/.X" + std::to_string(n) + "-lock")) continue;
      auto server = std::make_unique<PlayProcess>(
          std::vector<std::string>{kXvfb, name, "-screen", "0", "1024x1500x24", "-nolisten", "tcp"},
          folder);
      // Another test may have taken the number in between: then the server exits.
      if (Until([&] { return fs::exists(socket) || server->Wait(0ms); }, 10s) &&
          !server->Wait(0ms)) {
        m_server = std::move(server);
        m_name = name;
      }
    }
  }
  ~VirtualDisplay() {
    if (m_server) {
      m_server->Kill(SIGTERM);
      if (!m_server->Wait(5s)) m_server->Kill(SIGKILL);
    }
  }
  bool ok() const { return m_server != nullptr; }
  const std::string& name() const { return m_name; }

 private:
  std::unique_ptr<PlayProcess> m_server;
  std::string m_name;
};

std::optional<DecodedImage> ReadPicture(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  const std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(in), {}};
  return DecodePng(bytes);
}

bool Near(const DecodedImage& image, int x, int y, int r, int g, int b) {
  const uint8_t* p = &image.pixels[(static_cast<size_t>(y) * image.width + x) * image.channels];
  return std::abs(p[0] - r) <= 8 && std::abs(p[1] - g) <= 8 && std::abs(p[2] - b) <= 8;
}

// The real window on a virtual X display: a click of the X pointer on the host scene's button
// counts, F12 saves a screenshot through the scene's capture and prints where, a resized window
// rescales the screen, and SIGTERM ends the program cleanly with status 0.
TEST(WindowXvfb, ClickScreenshotResizeAndCleanQuit) {
  if (!fs::exists(kXvfb) || !fs::exists(kXdotool))
    GTEST_SKIP() << "needs Xvfb and xdotool (scripts/setup installs both)";
  TempDir folder{"tarnel-window"};
  const fs::path home = folder.Path() / "home";
  const fs::path assets = folder.Path() / "assets";
  fs::create_directories(home);
  fs::create_directories(assets);
  VirtualDisplay display(folder.Path());
  ASSERT_TRUE(display.ok()) << "no X display number was free";
  const std::string displayVariable = "DISPLAY=" + display.name();

  // SDL's own software renderer: the GL driver of a virtual display (Mesa's JIT) keeps
  // allocations to the end of the process, and so do the X client libraries, built without
  // frame pointers, so that the leak checker of sanitized builds cannot even say whose they
  // are. The game's own leaks are checked by the headless tests.
  PlayProcess game(
      {TARNEL_EXE, "play", "--size", "720x1280"}, folder.Path(),
      {displayVariable, "TARNEL_HOME=" + home.string(), "TARNEL_ASSETS=" + assets.string(),
       "SDL_RENDER_DRIVER=software", AsanOptionsWithoutLeakCheck()},
      {"WAYLAND_DISPLAY", "SDL_VIDEODRIVER"});
  ASSERT_TRUE(Until(
      [&] {
        return game.Out().find("window open: 720x1280") != std::string::npos || game.Wait(0ms);
      },
      30s))
      << game.Err();
  ASSERT_FALSE(game.Wait(0ms)) << game.Err();

  auto xdotool = [&](std::vector<std::string> args) {
    args.insert(args.begin(), kXdotool);
    PlayProcess tool(std::move(args), folder.Path(), {displayVariable});
    EXPECT_EQ(RunToEnd(tool, 20s), 0) << tool.Err();
    return tool.Out();
  };
  std::string window = xdotool({"search", "--onlyvisible", "--name", "^Tarnel$"});
  window = window.substr(0, window.find('\n'));
  ASSERT_FALSE(window.empty());

  // The Tap button is at the centre of the screen.
  xdotool({"mousemove", "--window", window, "360", "640", "click", "1"});
  ASSERT_TRUE(Until(
      [&] {
        return RunTarnel(home, {"settings", "get", "Gold"}).out == "1\n";
      },
      20s))
      << game.Err();

  // Each F12 saves one more picture; the newest is the one that was not there before.
  std::vector<fs::path> seen;
  auto screenshot = [&]() -> std::optional<DecodedImage> {
    for (const auto& entry : fs::directory_iterator(home)) {
      const fs::path& file = entry.path();
      if (!file.filename().string().starts_with("screencapture_") || file.extension() != ".png" ||
          std::find(seen.begin(), seen.end(), file) != seen.end())
        continue;
      if (std::optional<DecodedImage> picture = ReadPicture(file)) {
        seen.push_back(file);
        return picture;
      }
    }
    return std::nullopt;
  };
  // Keys as a person's keyboard sends them: the window takes the focus, then the key comes
  // through XTEST. A key sent to a window by name is a synthetic event, which may never reach
  // the program's event queue.
  auto pressKey = [&](const std::string& key) {
    xdotool({"windowfocus", "--sync", window});
    xdotool({"key", "--clearmodifiers", key});
  };
  // The capture ignores a press within 0.2 s of the one before, and of its start: a press a
  // person makes that soon after the window opens may go unanswered, so press again until a
  // picture comes.
  std::optional<DecodedImage> picture;
  auto captureWithF12 = [&] {
    for (int attempt = 0; attempt < 10; ++attempt) {
      pressKey("F12");
      if (Until([&] { return (picture = screenshot()).has_value(); }, 2s)) return true;
    }
    return false;
  };
  ASSERT_TRUE(captureWithF12()) << game.Err();
  ASSERT_EQ(picture->width, 720);
  ASSERT_EQ(picture->height, 1280);
  // The path is printed once the picture is written.
  EXPECT_TRUE(Until(
      [&] {
        return game.Out().find("screenshot: " + seen.back().string() + "\n") != std::string::npos;
      },
      5s))
      << game.Out();
  EXPECT_TRUE(Near(*picture, 170, 600, 64, 140, 242));  // the Tap button
  EXPECT_TRUE(Near(*picture, 20, 20, 20, 28, 61));      // the background

  // A smaller window is a smaller screen; the canvas scales with it (0.75 here).
  xdotool({"windowsize", window, "540", "960"});
  std::this_thread::sleep_for(200ms);
  ASSERT_TRUE(captureWithF12()) << game.Err();
  ASSERT_EQ(picture->width, 540);
  ASSERT_EQ(picture->height, 960);
  EXPECT_TRUE(Near(*picture, 130, 450, 64, 140, 242));
  EXPECT_TRUE(Near(*picture, 100, 450, 20, 28, 61));

  // Ending the program as a desktop does (SIGTERM, like closing the window) is a clean quit.
  game.Kill(SIGTERM);
  ASSERT_EQ(game.Wait(20s), 0) << game.Err();
  EXPECT_NE(game.Out().find("window closed"), std::string::npos);
  EXPECT_NE(RunTarnel(home, {"record"}).out.find("bestScore: 1\n"), std::string::npos);
}

// The game itself in the window: F12 on the menu saves the picture, prints its path and shows a
// notice, which the next picture has in it.
TEST(WindowXvfb, TheGamesScreenshotKeyTellsThePlayer) {
  if (!fs::exists(kXvfb) || !fs::exists(kXdotool))
    GTEST_SKIP() << "needs Xvfb and xdotool (scripts/setup installs both)";
  TempDir folder{"tarnel-window-game"};
  const fs::path home = folder.Path() / "home";
  fs::create_directories(home);
  VirtualDisplay display(folder.Path());
  ASSERT_TRUE(display.ok()) << "no X display number was free";
  const std::string displayVariable = "DISPLAY=" + display.name();
  PlayProcess game({TARNEL_EXE, "play", "--size", "720x1280"}, folder.Path(),
                   {displayVariable, "TARNEL_HOME=" + home.string(),
                    "TARNEL_ASSETS=" TARNEL_SOURCE_DIR "/assets", "SDL_RENDER_DRIVER=software",
                    "LANGUAGE=en", AsanOptionsWithoutLeakCheck()},
                   {"WAYLAND_DISPLAY", "SDL_VIDEODRIVER", "LC_ALL", "LC_MESSAGES", "LANG"});
  ASSERT_TRUE(Until(
      [&] { return game.Out().find("window open") != std::string::npos || game.Wait(0ms); }, 30s))
      << game.Err();
  auto xdotool = [&](std::vector<std::string> args) {
    args.insert(args.begin(), kXdotool);
    PlayProcess tool(std::move(args), folder.Path(), {displayVariable});
    EXPECT_EQ(RunToEnd(tool, 20s), 0) << tool.Err();
    return tool.Out();
  };
  std::string window = xdotool({"search", "--onlyvisible", "--name", "^Tarnel$"});
  window = window.substr(0, window.find('\n'));
  ASSERT_FALSE(window.empty());
  // The loading screen, then the menu sliding in.
  std::this_thread::sleep_for(6s);

  auto shoot = [&](size_t count) -> std::optional<DecodedImage> {
    xdotool({"windowfocus", "--sync", window});
    xdotool({"key", "--clearmodifiers", "F12"});
    size_t at = std::string::npos;
    const std::string marker = "screenshot: ";
    EXPECT_TRUE(Until(
        [&] {
          size_t found = 0, n = 0;
          for (size_t p = game.Out().find(marker); p != std::string::npos;
               p = game.Out().find(marker, p + 1), ++n)
            found = p;
          at = n == count ? found : std::string::npos;
          return at != std::string::npos;
        },
        20s))
        << game.Out() << game.Err();
    if (at == std::string::npos) return std::nullopt;
    const std::string out = game.Out();
    const size_t begin = at + marker.size();
    const fs::path file = out.substr(begin, out.find('\n', begin) - begin);
    EXPECT_TRUE(file.filename().string().starts_with("screencapture_")) << file;
    EXPECT_EQ(file.parent_path(), home);
    return ReadPicture(file);
  };
  const std::optional<DecodedImage> before = shoot(1);
  ASSERT_TRUE(before);
  std::this_thread::sleep_for(300ms);
  const std::optional<DecodedImage> after = shoot(2);
  ASSERT_TRUE(after);
  ASSERT_EQ(after->width, before->width);
  // The notice rises in the lower part of the screen, below the menus' panels.
  int changed = 0;
  for (int y = 880; y < 1060; ++y)
    for (int x = 160; x < 560; ++x)
      if (!Near(*after, x, y, before->pixels[(static_cast<size_t>(y) * before->width + x) * 3],
                before->pixels[(static_cast<size_t>(y) * before->width + x) * 3 + 1],
                before->pixels[(static_cast<size_t>(y) * before->width + x) * 3 + 2]))
        ++changed;
  EXPECT_GT(changed, 500) << "no notice on the second picture";

  game.Kill(SIGTERM);
  ASSERT_EQ(game.Wait(20s), 0) << game.Err();
}

}  // namespace
}  // namespace tarnel::test
