/*
 * Turns a key press into a picture on disk in two stages. OnFrame polls the key and decides
 * whether the press counts, then starts doCapture, which waits for the end of the frame, names the
 * file from the clock, encodes the framebuffer and writes the bytes. The two share isCapturing and
 * lastPressTime, which OnStart resets. The naming, encoding and writing helpers are static and use
 * no component state.
 */
#include <tarnel/game/Common/CapScreen.h>

#include <cstdio>
#include <system_error>
#include <utility>

#include <tarnel/base/AtomicFile.h>
#include <tarnel/base/Log.h>
#include <tarnel/engine/core/Engine.h>
#include <tarnel/engine/core/SceneObject.h>
#include <tarnel/engine/core/Time.h>
#include <tarnel/engine/reflect/Reflect.h>
#include <tarnel/engine/render/Framebuffer.h>
#include <tarnel/engine/render/Png.h>
#include <tarnel/engine/ui/RenderService.h>
#include <tarnel/platform/input/InputService.h>

namespace tarnel::game {

TARNEL_COMPONENT(CapScreen, Component);
TARNEL_DESCRIBE(CapScreen, "Saves a PNG screenshot of the whole screen when the C key goes down.");
TARNEL_FIELDS(CapScreen, hudVisible, shouldFocus);

namespace {

constexpr const char* kModule = "CapScreen";
constexpr float kPressInterval = 0.2f;

float Now() {
  return Time::realTimeSinceStartUp();
}

}  // namespace

std::string CapScreen::FormatCaptureTime(const std::tm& local, int tenThousandths) {
  char text[64];
  // tm_year counts from 1900 and tm_mon from 0, so 100 and 0 print as 2000-01. The remainder keeps
  // the last field within four digits.
  std::snprintf(text, sizeof(text), "%04d-%02d-%02d %02d-%02d-%02d-%04d", local.tm_year + 1900,
                local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec,
                tenThousandths % 10000);
  return text;
}

std::string CapScreen::CaptureFileName(std::chrono::system_clock::time_point when) {
  using namespace std::chrono;
  const auto seconds = floor<std::chrono::seconds>(when);
  // Flooring above leaves a remainder that is never negative. A remainder of 123456 microseconds,
  // divided by 100, gives 1234 ten-thousandths.
  const auto fraction = duration_cast<microseconds>(when - seconds).count() / 100;
  const std::time_t stamp = system_clock::to_time_t(seconds);
  std::tm local{};
  localtime_r(&stamp, &local);
  return "screencapture_" + FormatCaptureTime(local, static_cast<int>(fraction)) + ".png";
}

bool CapScreen::WriteFileReplacing(const std::filesystem::path& path,
                                   std::span<const uint8_t> bytes) {
  // The picture's bytes reach the disk before the name points at them.
  const auto written = WriteFileAtomically(path, bytes);
  if (!written) Log::Error(kModule, "cannot save {}: {}", path.string(), written.error().message);
  return written.has_value();
}

std::vector<uint8_t> CapScreen::EncodeScreen(const Framebuffer& screen) {
  if (screen.width() == 0 || screen.height() == 0) {
    Log::Error(kModule, "there is no screen to capture");
    return {};
  }
  return EncodePng(screen.data(), screen.width(), screen.height(), 3, screen.stride());
}

void CapScreen::OnStart() {
  isCapturing = false;
  lastPressTime = Now();
  // The screen is drawn every frame from now on, so the first capture has a picture.
  sceneObject()->engine().Service<RenderService>();
}

void CapScreen::OnFrame() {
  if (!Input::GetKeyDown(KeyCode::C)) return;
  if (isCapturing) return;
  const float now = Now();
  // Only an accepted press moves lastPressTime, so refused ones do not lengthen the wait: after
  // one at 1.0 s, a press at 1.15 s is refused and one at 1.25 s passes this test.
  if (now - lastPressTime > kPressInterval) {
    lastPressTime = now;
    StartRoutine(doCapture());
  }
}

Routine CapScreen::doCapture() {
  isCapturing = true;
  co_await WaitFrameEnd();

  Engine& engine = sceneObject()->engine();
  const std::filesystem::path path =
      engine.dataFolder() / CaptureFileName(std::chrono::system_clock::now());
  Log::Info(kModule, "picPath:{}", path.string());

  const std::vector<uint8_t> png = EncodeScreen(engine.Service<RenderService>().framebuffer());
  if (png.empty())
    Log::Error(kModule, "cannot save {}: the screen could not be encoded", path.string());
  else if (WriteFileReplacing(path, png) && onSaved)
    onSaved(path);
  // Reached after a failed encode or write too, since a flag left set would make OnFrame refuse
  // later presses.
  isCapturing = false;
}

}  // namespace tarnel::game
