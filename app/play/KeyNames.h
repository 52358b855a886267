#pragma once

#include <optional>
#include <string_view>

#include <tarnel/platform/input/KeyCode.h>

namespace tarnel::app {

// Keys by the names scripts give them: the letters and digits themselves ("a", "7"), and
// "space", "backspace", "enter" (or "return"), "tab", "delete", "escape" (or "back", the
// device's back key), "left", "right", "up", "down", "lshift", "rshift". Case does not matter.
std::optional<KeyCode> KeyFromName(std::string_view name);

// The key that types `c`: a letter (either case), a digit or a blank; none for anything else.
std::optional<KeyCode> KeyForCharacter(char16_t c);

// What a character key types unshifted (a lower-case letter, a digit, a blank); none for the
// other keys.
std::optional<char16_t> CharacterOfKey(KeyCode key);

}  // namespace tarnel::app
