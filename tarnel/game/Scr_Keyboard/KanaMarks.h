#pragma once

namespace tarnel::game {

// The ゛゜小 key of the Japanese layout: the kana before it takes its next form in a fixed
// cycle, voiced, then semi-voiced or small where the kana has one, then back to plain
// (は → ば → ぱ → は, つ → っ → づ → つ, や → ゃ → や), in hiragana and katakana alike.
struct KanaMarks {
  // The next form of `kana`; a character without other forms is returned as it is.
  static char16_t Next(char16_t kana);
};

}  // namespace tarnel::game
