/*
 * Checks the whole way of a screen capture: a press of C is seen in a frame, the drawn frame is
 * encoded as a PNG, and the bytes reach their final name through a temporary file and a rename.
 * The scene fixtures go through input and rendering and then look into the data folder. The other
 * tests call the static helpers for names and writing directly, or start a host whose data folder
 * cannot be used.
 */
#include <tarnel/game/Common/CapScreen.h>

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <regex>

#include <tarnel/base/Log.h>
#include <tarnel/engine/render/Png.h>
#include <tarnel/engine/ui/RenderService.h>
#include <tarnel/platform/input/InputService.h>
#include "tests/game/Common/WidgetScene.h"
#include "tests/support/TempDir.h"

namespace widgets_test {
namespace {

using namespace tarnel::game;

namespace fs = std::filesystem;

// Counts finished pictures only: the temporary file's name starts with a dot and does not match
// the prefix.
std::vector<fs::path> Captures(const fs::path& folder) {
  std::vector<fs::path> out;
  for (const auto& entry : fs::directory_iterator(folder))
    if (entry.path().filename().string().starts_with("screencapture_")) out.push_back(entry.path());
  return out;
}

std::vector<uint8_t> ReadAll(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

struct CaptureScene : WidgetScene {
  CaptureScene(int width, int height) : WidgetScene(kStep, width, height) {
    engine.CreateSceneObject("camera")->AddComponent<CapScreen>();
    host.Step();  // Start: presses in the next 0.2 s are ignored
  }
  // The step lies between down and up so that a frame sees the key pressed. A capture it starts is
  // already on disk when this returns.
  void Press() {
    engine.Service<tarnel::InputService>().InjectKeyDown(tarnel::KeyCode::C);
    host.Step();
    engine.Service<tarnel::InputService>().InjectKeyUp(tarnel::KeyCode::C);
  }
  fs::path folder() const { return engine.dataFolder(); }
};

struct CapScreenTest : CaptureScene {
  CapScreenTest() : CaptureScene(72, 128) {}
};
struct FullScreenCapture : CaptureScene {
  FullScreenCapture() : CaptureScene(1080, 1920) {}
};

TEST_F(CapScreenTest, PressesWithinTwoTenthsOfASecondOfTheLastCaptureOrOfStartAreIgnored) {
  Press();  // right after start
  host.Step();
  EXPECT_TRUE(Captures(folder()).empty());

  host.RunFor(0.3);
  Press();
  host.RunFor(0.1);
  Press();  // 0.1 s after the capture started
  host.Step();
  EXPECT_EQ(Captures(folder()).size(), 1u);

  host.RunFor(0.2);
  Press();  // 0.3 s after it
  host.Step();
  EXPECT_EQ(Captures(folder()).size(), 2u);
}

// One second is several times the 0.2 s wait, so a capture that reacted to the held key, not to
// its going down, would save more than one picture.
TEST_F(CapScreenTest, HoldingTheKeySavesOnePicture) {
  host.RunFor(0.3);
  engine.Service<tarnel::InputService>().InjectKeyDown(tarnel::KeyCode::C);
  host.RunFor(1.0);
  EXPECT_EQ(Captures(folder()).size(), 1u);
}

TEST_F(CapScreenTest, ThePictureIsTakenAtTheEndOfThePressFrameAndThePathIsLogged) {
  // Must exist before the press, since the path is logged during that frame.
  tarnel::LogCapture log;
  host.RunFor(0.3);
  Press();
  const auto files = Captures(folder());
  ASSERT_EQ(files.size(), 1u) << "written in the press frame, after drawing";
  const std::string name = files[0].filename().string();
  EXPECT_TRUE(std::regex_match(
      name, std::regex(R"(screencapture_\d{4}-\d{2}-\d{2} \d{2}-\d{2}-\d{2}-\d{4}\.png)")))
      << name;
  EXPECT_TRUE(log.Contains("picPath:" + files[0].string()));
  // Nothing is left of the file it was written to before the rename.
  for (const auto& entry : fs::directory_iterator(folder()))
    EXPECT_FALSE(entry.path().filename().string().starts_with(".screencapture_")) << entry.path();
}

TEST_F(FullScreenCapture, APhoneScreenGivesAPngOfItsSizeWithoutAlphaShowingTheFrame) {
  auto& render = engine.Service<tarnel::RenderService>();
  render.clearColor = {0.2f, 0.4f, 0.6f, 1};
  // The red square tells the top of the picture from the bottom, so an image written upside down
  // fails at pixel (2, 2).
  render.AddPass(tarnel::RenderService::kCanvasPass, "marker", [](tarnel::Framebuffer& fb) {
    fb.FillRect({0, 0, 10, 10}, tarnel::Color{1, 0, 0, 1});  // top-left corner
  });
  host.RunFor(0.3);
  Press();
  const auto files = Captures(folder());
  ASSERT_EQ(files.size(), 1u);
  const auto image = tarnel::DecodePng(ReadAll(files[0]));
  ASSERT_TRUE(image);
  EXPECT_EQ(image->width, 1080);
  EXPECT_EQ(image->height, 1920);
  EXPECT_EQ(image->channels, 3);
  // Rows follow each other from the top with three bytes per pixel: (540, 1900) starts at byte
  // (1900 * 1080 + 540) * 3 = 6157620.
  const auto pixel = [&](int x, int y) {
    const uint8_t* p = image->pixels.data() + (static_cast<size_t>(y) * 1080 + x) * 3;
    return std::vector<int>{p[0], p[1], p[2]};
  };
  EXPECT_EQ(pixel(2, 2), (std::vector<int>{255, 0, 0}));
  // The clear colour in bytes: 0.2 * 255 = 51, 0.4 * 255 = 102, 0.6 * 255 = 153.
  EXPECT_EQ(pixel(540, 1900), (std::vector<int>{51, 102, 153}));
}

TEST(CapScreenName, FollowsTheDatePatternWithABlankBetweenDateAndTime) {
  std::tm local{};
  // std::tm counts years from 1900 and months from 0, so month 2 is March.
  local.tm_year = 2024 - 1900;
  local.tm_mon = 2;
  local.tm_mday = 5;
  local.tm_hour = 14;
  local.tm_min = 7;
  local.tm_sec = 9;
  // The fraction is filled up to four digits, 421 to 0421, which keeps names of equal length and
  // in time order when sorted.
  EXPECT_EQ(CapScreen::FormatCaptureTime(local, 421), "2024-03-05 14-07-09-0421");
}

// 123456 microseconds are 1234.56 ten-thousandths; the rest is cut off, as rounding would give
// 1235.
TEST(CapScreenName, TenThousandthsComeFromTheClock) {
  const auto when =
      std::chrono::system_clock::from_time_t(1700000000) + std::chrono::microseconds(123456);
  const std::string name = CapScreen::CaptureFileName(when);
  EXPECT_TRUE(name.ends_with("-1234.png")) << name;
  EXPECT_TRUE(name.starts_with("screencapture_")) << name;
}

struct CapScreenWrite : ::testing::Test {
  // Declared before folder, which is initialised from it.
  tarnel::test::TempDir temp{"tarnel-capwrite"};
  fs::path folder = temp.Path();
  const std::vector<uint8_t> bytes{1, 2, 3, 4};
};

TEST_F(CapScreenWrite, ReplacesAnOlderFileAndLeavesNothingBeside) {
  const fs::path target = folder / "shot.png";
  // The unnamed stream is closed at the end of this statement, so the old content is on disk
  // before the call.
  std::ofstream(target) << "old picture";
  ASSERT_TRUE(CapScreen::WriteFileReplacing(target, bytes));
  EXPECT_EQ(ReadAll(target), bytes);
  EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator()), 1);
}

TEST_F(CapScreenWrite, AFailureIsLoggedAndLeavesNoPartialFile) {
  tarnel::LogCapture log;
  // The final name is taken by a folder: the picture is written but cannot be renamed.
  const fs::path blocked = folder / "shot.png";
  fs::create_directories(blocked / "inside");
  EXPECT_FALSE(CapScreen::WriteFileReplacing(blocked, bytes));
  EXPECT_TRUE(log.Contains("cannot save"));
  // The one entry is the blocking folder itself, so the temporary file was removed after the
  // failed rename.
  EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator()), 1);

  // The folder itself cannot exist (a file is in its way): nothing can even be opened.
  std::ofstream(folder / "file") << "x";
  EXPECT_FALSE(CapScreen::WriteFileReplacing(folder / "file" / "shot.png", bytes));
  // The two entries are the blocking folder and the plain file.
  EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator()), 2);
}

TEST(CapScreenFolder, ACaptureIntoAnUnusableDataFolderIsLoggedAndTheGameGoesOn) {
  const tarnel::test::TempDir temp("tarnel-capblocked");
  const fs::path base = temp.Path();
  // A plain file in the middle of the path keeps the data folder from being created.
  std::ofstream(base / "file") << "x";
  tarnel::LogCapture log;
  tarnel::HeadlessHost host(
      tarnel::EngineOptions{
          .dataFolder = base / "file" / "data", .screenWidth = 32, .screenHeight = 32},
      1.0 / 64.0);
  auto* cap = host.engine().CreateSceneObject("camera")->AddComponent<CapScreen>();
  host.RunFor(0.3);
  host.engine().Service<tarnel::InputService>().InjectKeyDown(tarnel::KeyCode::C);
  host.Step();
  EXPECT_TRUE(log.Contains("cannot save"));
  // The flag has to drop after a failed write too, not just after a saved picture.
  EXPECT_FALSE(cap->capturing()) << "ready for the next press";
}

}  // namespace
}  // namespace widgets_test
