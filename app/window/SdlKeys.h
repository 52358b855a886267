#pragma once

#include <cstdint>
#include <optional>

#include <tarnel/platform/input/KeyCode.h>

namespace tarnel::app {

// The game's key for an SDL key code (SDL_Keycode): letters, digits, blank, Backspace, Tab,
// Enter (both), Escape, Delete, the arrows and the shifts; none for every other key.
std::optional<KeyCode> KeyFromSdl(int32_t sdlKey);

}  // namespace tarnel::app
