// What a key press does to the edit buffer when it is more than an append: Korean jamo composing
// into syllables, backspace taking back a jamo, the ゛゜小 key, and the 15-unit cut, which never
// splits a character.

#include <tarnel/game/Scr_Keyboard/Keyboard.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <tarnel/base/Utf.h>
#include "tests/game/OnlineScene.h"
#include "tests/game/Scr_Keyboard/KeyboardScene.h"

using online_test::Saved;

namespace {

using namespace tarnel::game;

// A key press in a case: one character is its symbol, ⌫ the backspace key, ⇧ the shift key,
// ゛ the ゛゜小 key.
constexpr char16_t kBackspace = u'⌫';
constexpr char16_t kShift = u'⇧';
constexpr char16_t kMark = u'゛';

class KeyboardCompositionTest : public keyboard_test::HostScene {
 protected:
  KeyboardCompositionTest() {
    Keyboard::keyboardString.clear();
    keyboard = keyboard_test::BuildKeyboard(engine).keyboard;
  }

  void Press(std::u16string_view keys) {
    for (char16_t key : keys) {
      if (key == kBackspace)
        keyboard->PrintSymbol(u"backspace");
      else if (key == kShift)
        keyboard->ShiftPress();
      else if (key == kMark)
        keyboard->KanaMark();
      else
        keyboard->PrintSymbol(std::u16string(1, key));
    }
  }

  Saved<std::u16string> m_buffer{Keyboard::keyboardString};
  Keyboard* keyboard = nullptr;
};

struct Typing {
  const char* name;
  std::u16string keys;
  std::u16string shown;
};

void PrintTo(const Typing& typing, std::ostream* out) {
  *out << typing.name;
}

class HangulTest : public KeyboardCompositionTest, public ::testing::WithParamInterface<Typing> {};

TEST_P(HangulTest, JamoComposeIntoSyllables) {
  Press(GetParam().keys);
  EXPECT_EQ(tarnel::ToUtf8(Keyboard::keyboardString), tarnel::ToUtf8(GetParam().shown));
  EXPECT_EQ(tarnel::ToUtf8(keyboard->inputField->text()), tarnel::ToUtf8(GetParam().shown));
}

INSTANTIATE_TEST_SUITE_P(
    Keyboard, HangulTest,
    ::testing::Values(
        Typing{"InitialAndVowel", u"ㄱㅏ", u"가"}, Typing{"WithFinal", u"ㅎㅏㄴ", u"한"},
        Typing{"TwoSyllables", u"ㅎㅏㄴㄱㅡㄹ", u"한글"},
        Typing{"ThreeSyllableName", u"ㄱㅣㅁㅊㅓㄹㅅㅜ", u"김철수"},
        Typing{"FinalMovesOnBeforeAVowel", u"ㄱㅏㄴㅏ", u"가나"},
        Typing{"CompoundFinal", u"ㄷㅏㄹㄱ", u"닭"},
        Typing{"CompoundFinalSplitsBeforeAVowel", u"ㄷㅏㄹㄱㅏ", u"달가"},
        Typing{"CompoundFinalBS", u"ㄱㅏㅂㅅㅣ", u"갑시"},
        Typing{"CompoundVowel", u"ㄱㅗㅏㄴ", u"관"},
        Typing{"CompoundVowelsWiAndUi", u"ㅇㅜㅣㅇㅡㅣ", u"위의"},
        Typing{"ConsonantsThatDoNotJoinStayApart", u"ㄱㅏㄱㄱ", u"각ㄱ"},
        Typing{"DoubledConsonantEndsNoSyllable", u"ㄱㅏ⇧ㄷ⇧ㅏ", u"가따"},
        Typing{"LoneConsonant", u"ㄴ", u"ㄴ"}, Typing{"LoneVowelsJoin", u"ㅗㅏ", u"ㅘ"},
        Typing{"VowelThenConsonant", u"ㅏㄱ", u"ㅏㄱ"},
        Typing{"ShiftDoublesConsonants", u"⇧ㄱ⇧ㅗㅊ", u"꽃"},
        Typing{"ShiftedVowels", u"ㅇ⇧ㅐ⇧ ⇧ㅔ", u"얘 ㅖ"},
        Typing{"BackspaceTakesBackTheFinal", u"ㅎㅏㄴ⌫", u"하"},
        Typing{"BackspaceTakesBackJamoByJamo", u"ㅎㅏㄴ⌫⌫", u"ㅎ"},
        Typing{"BackspaceEmptiesTheSyllable", u"ㅎㅏㄴ⌫⌫⌫", u""},
        Typing{"BackspaceSplitsACompoundFinal", u"ㄷㅏㄹㄱ⌫", u"달"},
        Typing{"BackspaceSplitsACompoundVowel", u"ㄱㅗㅏ⌫", u"고"},
        Typing{"BackspaceAfterAMovedFinal", u"ㄱㅏㄴㅏ⌫", u"가ㄴ"},
        // The syllable the final left is settled: the next backspace removes it whole.
        Typing{"BackspaceOnASettledSyllable", u"ㄱㅏㄴㅏ⌫⌫⌫", u""},
        Typing{"TypingAfterBackspaceComposesAgain", u"ㅎㅏㄴ⌫ㅇ", u"항"},
        // A blank settles the syllable before it.
        Typing{"ABlankSettles", u"ㄱㅏ ㅏ", u"가 ㅏ"}, Typing{"ALetterSettles", u"ㄱㅏn⌫⌫", u""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(KeyboardCompositionTest, ASyllableFromElsewhereIsSettled) {
  // The stored name is not being composed: a vowel does not take its final, and backspace
  // removes a syllable whole.
  Keyboard::GetString(u"김");
  Press(u"ㅏ");
  EXPECT_EQ(Keyboard::keyboardString, u"김ㅏ");
  Keyboard::GetString(u"김");
  Press(u"⌫");
  EXPECT_EQ(Keyboard::keyboardString, u"");
  // So is one the name label or the menu changed after it was typed.
  Press(u"ㅎㅏㄴ");
  Keyboard::keyboardString = u"한국";
  Press(u"⌫");
  EXPECT_EQ(Keyboard::keyboardString, u"한");
  Press(u"ㅏ");
  EXPECT_EQ(Keyboard::keyboardString, u"한ㅏ");
}

class KanaTest : public KeyboardCompositionTest, public ::testing::WithParamInterface<Typing> {};

TEST_P(KanaTest, TheMarkKeyCyclesTheKanaBefore) {
  Press(GetParam().keys);
  EXPECT_EQ(tarnel::ToUtf8(Keyboard::keyboardString), tarnel::ToUtf8(GetParam().shown));
}

INSTANTIATE_TEST_SUITE_P(
    Keyboard, KanaTest,
    ::testing::Values(
        Typing{"Voiced", u"か゛", u"が"}, Typing{"VoicedAgainIsPlain", u"か゛゛", u"か"},
        Typing{"SemiVoiced", u"は゛゛", u"ぱ"}, Typing{"SemiVoicedThenPlain", u"は゛゛゛", u"は"},
        Typing{"SmallTsuFirst", u"つ゛", u"っ"}, Typing{"ThenVoicedTsu", u"つ゛゛", u"づ"},
        Typing{"SmallYa", u"きや゛", u"きゃ"}, Typing{"VoicedU", u"う゛゛", u"ゔ"},
        Typing{"Katakana", u"⇧ほ゛゛", u"ポ"}, Typing{"ShiftTypesKatakana", u"⇧ゆーり", u"ユーリ"},
        Typing{"NoOtherForm", u"ん゛", u"ん"}, Typing{"NotAKana", u"a゛", u"a"},
        Typing{"EmptyBuffer", u"゛", u""}),
    [](const auto& info) { return std::string(info.param.name); });

struct Cut {
  const char* name;
  std::u16string before;
  std::u16string keys;
  std::u16string after;
};

void PrintTo(const Cut& cut, std::ostream* out) {
  *out << cut.name;
}

class LengthLimitTest : public KeyboardCompositionTest,
                        public ::testing::WithParamInterface<Cut> {};

// Fourteen code units, so that the cases read by what happens at the fifteenth.
const std::u16string k14 = u"abcdefghijklmn";

TEST_P(LengthLimitTest, TheCutToFifteenNeverSplitsACharacter) {
  Keyboard::keyboardString = GetParam().before;
  Press(GetParam().keys);
  EXPECT_EQ(tarnel::ToUtf8(Keyboard::keyboardString), tarnel::ToUtf8(GetParam().after));
  EXPECT_LE(Keyboard::keyboardString.size(), Keyboard::kMaxLength);
}

INSTANTIATE_TEST_SUITE_P(
    Keyboard, LengthLimitTest,
    ::testing::Values(Cut{"OneMoreLetterIsCut", k14 + u"o", u"p", k14 + u"o"},
                      Cut{"APairThatWouldEndPastTheLimitIsLeftOut", k14, u"\U0001F600", k14},
                      Cut{"APairThatFitsStays", u"abcdefghijklm", u"\U0001F600",
                          u"abcdefghijklm\U0001F600"},
                      Cut{"ASyllableComposesAtTheLimit", k14, u"ㄱㅏㄴ", k14 + u"간"},
                      // The ㄴ would move on to a sixteenth unit: 간 stays whole, still composing.
                      Cut{"AFinalThatWouldMovePastTheLimitStays", k14, u"ㄱㅏㄴㅏ", k14 + u"간"},
                      Cut{"AndBackspaceStillTakesItBack", k14, u"ㄱㅏㄴㅏ⌫", k14 + u"가"},
                      Cut{"ANewSyllablePastTheLimitIsCut", k14, u"ㄱㅏㄴㄷ⌫", k14 + u"가"},
                      Cut{"BackspaceRemovesAPairWhole", u"a\U0001F600", u"⌫", u"a"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(KeyboardCompositionTest, ASymbolOfSeveralCharactersIsCutBeforeAPair) {
  Keyboard::keyboardString = u"abcdefghijklm";
  keyboard->PrintSymbol(u"x\U0001F600");
  EXPECT_EQ(Keyboard::keyboardString, u"abcdefghijklmx");
}

}  // namespace
