#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace tarnel::game {

// Builds Hangul syllables from jamo typed one at a time, as the Korean two-set layout does:
// an initial consonant and a vowel (and a final consonant) become one precomposed syllable
// (U+AC00..U+D7A3) at the end of the text; a second vowel or a second final that can join the
// first does so (ㅗ+ㅏ = ㅘ, ㄹ+ㄱ = ㄺ); a vowel after a final takes that final over as the
// initial of a new syllable (간 + ㅏ = 가나, 닭 + ㅏ = 달가). Undo takes back the last jamo of
// the syllable being composed (한 → 하 → ㅎ → nothing).
//
// Only the syllable typed last is being composed, and only while the text is the one this
// composer left: once anything else changes the text (another key, a desktop keyboard, a
// trimmed label), the syllable is settled and undo no longer applies to it.
class HangulComposer {
 public:
  // The compatibility jamo the keys type (ㄱ..ㅎ, ㅏ..ㅣ, U+3131..U+3163).
  static bool IsJamo(char16_t c);

  // Applies one jamo to the end of `text`.
  void Type(std::u16string& text, char16_t jamo);
  // Takes back the last jamo of the syllable being composed at the end of `text`; false (and
  // `text` untouched) when no syllable is being composed there.
  bool Undo(std::u16string& text);
  // Ends the syllable being composed: it stays as it is.
  void Settle() { m_pending.clear(); }

  // The single character that the jamo `sequence` composes to: a syllable, or a lone jamo
  // (compound vowels joined); none when the sequence is not one syllable.
  static std::optional<char16_t> Compose(std::u16string_view sequence);

 private:
  // The jamo typed into the last syllable of `m_text`, in order; empty when none is composing.
  std::u16string m_pending;
  std::u16string m_text;
};

}  // namespace tarnel::game
