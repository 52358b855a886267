#pragma once

#include <chrono>
#include <cstdint>
#include <ctime>
#include <filesystem>
#include <functional>
#include <span>
#include <string>
#include <vector>

#include <tarnel/engine/core/Component.h>
#include <tarnel/engine/core/Routine.h>

namespace tarnel {
class Framebuffer;
}

namespace tarnel::game {

// Saves a screenshot of the whole screen when the C key goes down: a PNG of the screen's size,
// RGB without alpha, named "screencapture_<yyyy-MM-dd HH-mm-ss-ffff>.png" (local time) in the
// engine's data folder. The picture is taken at the end of the frame of the press, after
// drawing. Presses during a capture, and presses less than 0.2 s of real time after the last
// capture started (or after the component started) are ignored.
//
// The file is written beside its final name and renamed over it, so a capture that cannot be
// written (a full disk, a read-only folder) leaves no partial file; the failure is logged and
// the game goes on. The framebuffer already is the screen as an RGB24 picture, so it is encoded
// in place rather than copied into a texture first (a 6 MB copy in the frame for nothing).
//
// `onSaved`, when set, is called with the file after each capture that was written (a host
// that reports where pictures go sets it).
class CapScreen : public Component {
 public:
  bool hudVisible = true;
  bool shouldFocus = false;
  std::function<void(const std::filesystem::path&)> onSaved;

  // The whole screen as PNG bytes: RGB without alpha, the screen's size, row 0 at the top.
  // Empty (logged) for an empty screen.
  static std::vector<uint8_t> EncodeScreen(const Framebuffer& screen);
  // "yyyy-MM-dd HH-mm-ss-ffff" of a local time and its ten-thousandths of a second.
  static std::string FormatCaptureTime(const std::tm& local, int tenThousandths);
  // "screencapture_" + FormatCaptureTime(local time of `when`) + ".png".
  static std::string CaptureFileName(std::chrono::system_clock::time_point when);
  // Writes `bytes` to `path` through a file beside it and a rename. False (logged) on failure,
  // with nothing left at either name except an older file at `path` when the rename failed.
  static bool WriteFileReplacing(const std::filesystem::path& path, std::span<const uint8_t> bytes);

  bool capturing() const { return isCapturing; }

 protected:
  void OnStart() override;
  void OnFrame() override;

 private:
  Routine doCapture();

  bool isCapturing = false;
  float lastPressTime = 0;
};

}  // namespace tarnel::game
