#pragma once

#include <string>
#include <string_view>

namespace tarnel::game {

// Upper and lower case of the system's texts, one 16-bit code unit at a time, by the Unicode
// simple case mappings (so "ß" and other letters whose upper case is longer stay as they are,
// and a text never changes its length). Surrogates and characters without a case are copied.
struct TextCase {
  static std::u16string ToUpper(std::u16string_view text);
  static std::u16string ToLower(std::u16string_view text);
};

}  // namespace tarnel::game
