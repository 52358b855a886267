/*
 * Translates SDL key codes to the game's keys, by value for letters and digits and through a
 * switch for the named keys.
 */
#include "app/window/SdlKeys.h"

#include <SDL.h>

namespace tarnel::app {

std::optional<KeyCode> KeyFromSdl(int32_t sdlKey) {
  // Printable keys carry their ASCII code in both numberings.
  if ((sdlKey >= SDLK_a && sdlKey <= SDLK_z) || (sdlKey >= SDLK_0 && sdlKey <= SDLK_9))
    return static_cast<KeyCode>(sdlKey);
  switch (sdlKey) {
    case SDLK_SPACE:
      return KeyCode::Space;
    case SDLK_BACKSPACE:
      return KeyCode::Backspace;
    case SDLK_TAB:
      return KeyCode::Tab;
    case SDLK_RETURN:
    // The keypad's Enter has its own SDL code; the game sees one key for both.
    case SDLK_KP_ENTER:
      return KeyCode::Return;
    case SDLK_ESCAPE:
    case SDLK_AC_BACK:
      return KeyCode::Escape;
    case SDLK_DELETE:
      return KeyCode::Delete;
    case SDLK_LEFT:
      return KeyCode::LeftArrow;
    case SDLK_RIGHT:
      return KeyCode::RightArrow;
    case SDLK_UP:
      return KeyCode::UpArrow;
    case SDLK_DOWN:
      return KeyCode::DownArrow;
    case SDLK_LSHIFT:
      return KeyCode::LeftShift;
    case SDLK_RSHIFT:
      return KeyCode::RightShift;
    default:
      // Empty makes the window loop inject no key; typed characters still reach the game through
      // SDL's text events.
      return std::nullopt;
  }
}

}  // namespace tarnel::app
