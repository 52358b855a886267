#pragma once

#include <string>
#include <string_view>

namespace tarnel {

// The engine's URL escaping, the one form every query value of the game goes through.
// The text is taken as UTF-8; a space becomes "+"; every byte below 32 or above 126 and every
// byte of @ & ; : < > = ? " ' / \ ! # % + $ , { } | ^ [ ] ` becomes "%" and two lower-case
// hexadecimal digits; every other byte is copied. Letters, digits and - . _ ~ ( ) * stay as
// they are. Never fails.
std::string EscapeURL(std::string_view utf8);
// The same for a text of the system (UTF-16); the result is ASCII.
std::u16string EscapeURL(std::u16string_view text);

}  // namespace tarnel
