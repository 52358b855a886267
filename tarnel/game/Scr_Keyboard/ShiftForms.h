#pragma once

#include <string>
#include <string_view>

namespace tarnel::game {

// The two forms a key of the on-screen keyboard types, without and with shift, one 16-bit code
// unit at a time: the lower and upper case of letters that have one (TextCase), the plain and
// doubled consonants and the two vowels of the Korean two-set layout (ㅂ/ㅃ, ㅐ/ㅒ, ...), and
// hiragana and katakana (か/カ), so that the Japanese keys switch script as Latin keys switch
// case. Characters with only one form are copied, and a text never changes its length.
struct ShiftForms {
  static std::u16string Shifted(std::u16string_view text);
  static std::u16string Unshifted(std::u16string_view text);
};

}  // namespace tarnel::game
