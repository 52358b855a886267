#include <tarnel/game/Scr_Keyboard/ShiftForms.h>

#include <tarnel/game/Scr_Keyboard/TextCase.h>

namespace tarnel::game {

namespace {

// The Korean pairs: each plain jamo and its shifted form, at the same index.
constexpr std::u16string_view kHangulPlain = u"ㅂㅈㄷㄱㅅㅐㅔ";
constexpr std::u16string_view kHangulShifted = u"ㅃㅉㄸㄲㅆㅒㅖ";

// Hiragana ぁ..ゖ and katakana ァ..ヶ lie 0x60 apart in the same order.
constexpr char16_t kHiraganaFirst = 0x3041;
constexpr char16_t kHiraganaLast = 0x3096;
constexpr char16_t kKatakanaOffset = 0x60;

char16_t ShiftedUnit(char16_t c) {
  if (const size_t i = kHangulPlain.find(c); i != std::u16string_view::npos)
    return kHangulShifted[i];
  if (c >= kHiraganaFirst && c <= kHiraganaLast) return static_cast<char16_t>(c + kKatakanaOffset);
  return c;
}

char16_t UnshiftedUnit(char16_t c) {
  if (const size_t i = kHangulShifted.find(c); i != std::u16string_view::npos)
    return kHangulPlain[i];
  if (c >= kHiraganaFirst + kKatakanaOffset && c <= kHiraganaLast + kKatakanaOffset)
    return static_cast<char16_t>(c - kKatakanaOffset);
  return c;
}

}  // namespace

std::u16string ShiftForms::Shifted(std::u16string_view text) {
  std::u16string out = TextCase::ToUpper(text);
  for (char16_t& c : out) c = ShiftedUnit(c);
  return out;
}

std::u16string ShiftForms::Unshifted(std::u16string_view text) {
  std::u16string out = TextCase::ToLower(text);
  for (char16_t& c : out) c = UnshiftedUnit(c);
  return out;
}

}  // namespace tarnel::game
