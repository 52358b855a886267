/*
 * Composes Korean syllables at the end of a text. m_pending holds the jamo of the last syllable
 * and m_text the text as the last edit left it; Type and Undo change the jamo, rebuild the last
 * character with Compose and store the text again. Compose keeps no state: it parses one jamo
 * sequence with the help of the order and join tables.
 */
#include <tarnel/game/Scr_Keyboard/HangulComposer.h>

#include <array>
#include <utility>

namespace tarnel::game {

namespace {

constexpr char16_t kFirstJamo = 0x3131;   // ㄱ
constexpr char16_t kFirstVowel = 0x314F;  // ㅏ
constexpr char16_t kLastVowel = 0x3163;   // ㅣ
constexpr char16_t kFirstSyllable = 0xAC00;
constexpr int kVowels = 21;
constexpr int kFinals = 28;  // the first is "no final"

// The consonants in the order of the syllable block's initials and finals.
constexpr std::u16string_view kInitials = u"ㄱㄲㄴㄷㄸㄹㅁㅂㅃㅅㅆㅇㅈㅉㅊㅋㅌㅍㅎ";
constexpr std::u16string_view kFinalsAfterNone =
    u"ㄱㄲㄳㄴㄵㄶㄷㄹㄺㄻㄼㄽㄾㄿㅀㅁㅂㅄㅅㅆㅇㅈㅊㅋㅌㅍㅎ";

struct Join {
  char16_t first;
  char16_t second;
  char16_t joined;
};

constexpr std::array<Join, 7> kVowelJoins{{{u'ㅗ', u'ㅏ', u'ㅘ'},
                                           {u'ㅗ', u'ㅐ', u'ㅙ'},
                                           {u'ㅗ', u'ㅣ', u'ㅚ'},
                                           {u'ㅜ', u'ㅓ', u'ㅝ'},
                                           {u'ㅜ', u'ㅔ', u'ㅞ'},
                                           {u'ㅜ', u'ㅣ', u'ㅟ'},
                                           {u'ㅡ', u'ㅣ', u'ㅢ'}}};

constexpr std::array<Join, 11> kFinalJoins{{{u'ㄱ', u'ㅅ', u'ㄳ'},
                                            {u'ㄴ', u'ㅈ', u'ㄵ'},
                                            {u'ㄴ', u'ㅎ', u'ㄶ'},
                                            {u'ㄹ', u'ㄱ', u'ㄺ'},
                                            {u'ㄹ', u'ㅁ', u'ㄻ'},
                                            {u'ㄹ', u'ㅂ', u'ㄼ'},
                                            {u'ㄹ', u'ㅅ', u'ㄽ'},
                                            {u'ㄹ', u'ㅌ', u'ㄾ'},
                                            {u'ㄹ', u'ㅍ', u'ㄿ'},
                                            {u'ㄹ', u'ㅎ', u'ㅀ'},
                                            {u'ㅂ', u'ㅅ', u'ㅄ'}}};

bool IsVowel(char16_t c) {
  return c >= kFirstVowel && c <= kLastVowel;
}

bool IsConsonant(char16_t c) {
  return c >= kFirstJamo && c < kFirstVowel;
}

// The order of the pair counts: ㅗ then ㅏ gives ㅘ, ㅏ then ㅗ gives none.
template <size_t N>
std::optional<char16_t> Joined(const std::array<Join, N>& joins, char16_t first, char16_t second) {
  for (const Join& join : joins)
    if (join.first == first && join.second == second) return join.joined;
  return std::nullopt;
}

}  // namespace

bool HangulComposer::IsJamo(char16_t c) {
  return c >= kFirstJamo && c <= kLastVowel;
}

// Reads an initial, one or two vowels and up to two final consonants from left to right; `next` is
// the index of the first jamo not yet used.
std::optional<char16_t> HangulComposer::Compose(std::u16string_view sequence) {
  if (sequence.empty() || !IsJamo(sequence[0])) return std::nullopt;
  if (IsVowel(sequence[0])) {
    if (sequence.size() == 1) return sequence[0];
    if (sequence.size() == 2) return Joined(kVowelJoins, sequence[0], sequence[1]);
    return std::nullopt;
  }
  if (sequence.size() == 1) return sequence[0];
  const size_t initial = kInitials.find(sequence[0]);
  // Two consonants in a row make no syllable, so Type leaves them as separate characters.
  if (initial == std::u16string_view::npos || !IsVowel(sequence[1])) return std::nullopt;
  char16_t vowel = sequence[1];
  size_t next = 2;
  if (next < sequence.size() && IsVowel(sequence[next])) {
    const std::optional<char16_t> joined = Joined(kVowelJoins, vowel, sequence[next]);
    if (!joined) return std::nullopt;
    vowel = *joined;
    ++next;
  }
  size_t final = 0;
  if (next < sequence.size()) {
    char16_t consonant = sequence[next++];
    if (!IsConsonant(consonant)) return std::nullopt;
    if (next < sequence.size()) {
      const std::optional<char16_t> joined = Joined(kFinalJoins, consonant, sequence[next++]);
      if (!joined) return std::nullopt;
      consonant = *joined;
    }
    const size_t at = kFinalsAfterNone.find(consonant);
    if (at == std::u16string_view::npos) return std::nullopt;  // ㄸ, ㅃ, ㅉ end no syllable
    final = at + 1;
  }
  if (next != sequence.size()) return std::nullopt;
  // For ㅎㅏㄴ the initial is 18, the vowel 0 and the final 4 (position 3 plus one, as 0 means no
  // final): 0xAC00 + (18 * 21 + 0) * 28 + 4 = 0xD55C, 한.
  return static_cast<char16_t>(
      kFirstSyllable + (static_cast<int>(initial) * kVowels + (vowel - kFirstVowel)) * kFinals +
      static_cast<int>(final));
}

void HangulComposer::Type(std::u16string& text, char16_t jamo) {
  // After a change from elsewhere the last character may not be the pending syllable, and
  // replacing it would destroy other text.
  if (text != m_text) m_pending.clear();
  const std::u16string longer = m_pending + jamo;
  // With nothing pending, a lone jamo would compose to itself and overwrite the settled character
  // before it, so that case goes to the append below.
  if (const std::optional<char16_t> syllable = m_pending.empty() ? std::nullopt : Compose(longer)) {
    text.back() = *syllable;
    m_pending = longer;
  } else if (IsVowel(jamo) && m_pending.size() >= 3 && IsConsonant(m_pending.back())) {
    // The last final starts the next syllable; the one before keeps what is left.
    const char16_t moving = m_pending.back();
    // For 닭 and ㅏ, ㄷㅏㄹㄱ loses its ㄱ and becomes 달, then ㄱㅏ is appended as 가 and is the syllable
    // now pending.
    m_pending.pop_back();
    text.back() = *Compose(m_pending);
    m_pending = {moving, jamo};
    text += *Compose(m_pending);
  } else {
    text += jamo;
    m_pending = {jamo};
  }
  m_text = text;
}

bool HangulComposer::Undo(std::u16string& text) {
  if (text != m_text || m_pending.empty()) {
    // Forgotten for good, so that a later text that happens to equal m_text does not revive the
    // old syllable.
    m_pending.clear();
    return false;
  }
  // A composable sequence without its last jamo still composes, so Compose below has a result to
  // dereference.
  m_pending.pop_back();
  if (m_pending.empty())
    text.pop_back();
  else
    text.back() = *Compose(m_pending);
  m_text = text;
  return true;
}

}  // namespace tarnel::game
