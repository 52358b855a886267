#pragma once

#include <iosfwd>

#include "app/play/PlaySession.h"

namespace tarnel::app {

// Exit status of `tarnel play` when there is no display to open a window on (the sysexits
// code for an unavailable service), so that a caller can fall back to the headless mode.
inline constexpr int kNoDisplayExitCode = 69;  // EX_UNAVAILABLE

// `tarnel play` in a window (SDL2): the game on the monotonic clock, one frame per display
// refresh (vsync; paced to 60 per second where the display cannot sync) while anything moves;
// a still screen is neither drawn nor presented again, and the window sleeps until an event or
// a heartbeat (docs/engine.md, "Frames that need drawing"). The window opens at
// the asked screen size scaled down to fit the display, and may be resized: the screen size
// follows the window's pixels and the canvases rescale. Mouse and touch are the pointer; keys
// go to the input service (Escape is the device's back key); F12 takes a screenshot through
// the scene's screen capture (the C key it listens to), or writes one itself when the scene
// has none, shows the "Screenshot saved" notice and prints "screenshot: PATH". Closing the window
// or the game asking to quit ends the session with status 0; every stored setting is already
// committed by then. Without a display it prints a message that names the headless mode and returns
// kNoDisplayExitCode.
int RunWindow(const PlayOptions& options, std::ostream& out, std::ostream& err);

}  // namespace tarnel::app
