#pragma once

#include <cstdint>
#include <functional>
#include <iosfwd>
#include <string>

namespace tarnel {
class Engine;
}

namespace tarnel::app {

// A window on the display that shows an engine and feeds it the pointer and the keys. It lives
// in the window module (SDL2), which `tarnel play` opens only when a window is asked for: the
// headless mode and every other command never load SDL or the display's libraries.
class Window {
 public:
  virtual ~Window() = default;

  // The window's size in pixels once opened: the size asked for, scaled down to fit the display.
  virtual int width() const = 0;
  virtual int height() const = 0;
  // The display driver in use ("x11", "wayland").
  virtual const std::string& driver() const = 0;

  // Runs `engine` in the window until the window closes or the game quits; `firstFrame` runs
  // once the first frame is on the screen. The path of each screenshot the player takes is a
  // line "screenshot: PATH" on `out`. Returns the frames presented.
  virtual uint64_t Run(Engine& engine, std::ostream& out,
                       const std::function<void()>& firstFrame) = 0;
};

// The window module's one export: opens a window of at most width x height pixels, or returns
// nullptr with the reason (no display, no driver that shows anything) in `*why`. The caller
// owns the window.
using OpenWindowFunction = Window*(int width, int height, std::string* why);
inline constexpr const char* kOpenWindowSymbol = "tarnel_open_window";
inline constexpr const char* kWindowModule = "window";

}  // namespace tarnel::app
