/*
 * Looks a kana up in a table of hiragana cycles and returns its successor, shifting katakana down
 * for the search and the result back up.
 */
#include <tarnel/game/Scr_Keyboard/KanaMarks.h>

#include <string_view>

namespace tarnel::game {

namespace {

// Each cycle in hiragana; katakana lie 0x60 above them in the same order.
constexpr std::u16string_view kCycles[] = {
    u"かが",   u"きぎ",   u"くぐ",   u"けげ",   u"こご",   u"さざ", u"しじ",   u"すず",
    u"せぜ",   u"そぞ",   u"ただ",   u"ちぢ",   u"つっづ", u"てで", u"とど",   u"はばぱ",
    u"ひびぴ", u"ふぶぷ", u"へべぺ", u"ほぼぽ", u"あぁ",   u"いぃ", u"うぅゔ", u"えぇ",
    u"おぉ",   u"やゃ",   u"ゆゅ",   u"よょ",   u"わゎ"};

constexpr char16_t kKatakanaOffset = 0x60;
constexpr char16_t kFirstKatakana = 0x30A1;  // ァ
constexpr char16_t kLastKatakana = 0x30F6;   // ヶ

}  // namespace

char16_t KanaMarks::Next(char16_t kana) {
  const bool katakana = kana >= kFirstKatakana && kana <= kLastKatakana;
  // ハ (U+30CF) is looked up as は (U+306F).
  const char16_t hiragana = katakana ? static_cast<char16_t>(kana - kKatakanaOffset) : kana;
  for (std::u16string_view cycle : kCycles) {
    const size_t at = cycle.find(hiragana);
    if (at == std::u16string_view::npos) continue;
    // In はばぱ, ば at 1 leads to ぱ at 2; from there 3 % 3 = 0 wraps to は.
    const char16_t next = cycle[(at + 1) % cycle.size()];
    return katakana ? static_cast<char16_t>(next + kKatakanaOffset) : next;
  }
  return kana;
}

}  // namespace tarnel::game
