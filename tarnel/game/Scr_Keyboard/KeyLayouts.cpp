#include <tarnel/game/Scr_Keyboard/KeyLayouts.h>

#include <algorithm>

namespace tarnel::game {

namespace {

using Role = KeySpec::Role;
using Row = std::vector<KeySpec>;

// One character key for each code unit of `letters`.
Row Letters(std::u16string_view letters) {
  Row row;
  for (char16_t c : letters) row.push_back({Role::Character, std::u16string(1, c), 1});
  return row;
}

Row Joined(std::initializer_list<Row> parts) {
  Row row;
  for (const Row& part : parts) row.insert(row.end(), part.begin(), part.end());
  return row;
}

KeySpec Key(Role role, float width, std::u16string symbol = {}) {
  return {role, std::move(symbol), width};
}

const Row kDigits = Letters(u"1234567890");
const KeySpec kShift = Key(Role::Shift, 1.5f, u"\u21E7");
const KeySpec kBackspace = Key(Role::Backspace, 1.5f, u"\u2190");
const Row kBottom = {Key(Role::NextLayout, 1.5f), Key(Role::Space, 5), Key(Role::Enter, 1.5f)};

std::vector<KeyLayout> MakeLayouts() {
  std::vector<KeyLayout> layouts;
  // The letters of English, German and French; the accented ones on a row of their own.
  layouts.push_back(
      {"Latin",
       u"ABC",
       {kDigits, Letters(u"qwertyuiop"), Letters(u"asdfghjkl"),
        Joined({{kShift}, Letters(u"zxcvbnm"), {kBackspace}}), Letters(u"äöüßéèêëàçôï"), kBottom}});
  // Russian ЙЦУКЕН, ё at the end of the middle row.
  layouts.push_back({"Cyrillic",
                     u"АБВ",
                     {kDigits, Letters(u"йцукенгшщзхъ"), Letters(u"фывапролджэё"),
                      Joined({{kShift}, Letters(u"ячсмитьбю"), {kBackspace}}), kBottom}});
  // The Arabic letters in the order of the standard layout, the hamza forms on the last row.
  // Arabic has no case, so no shift key.
  layouts.push_back(
      {"Arabic",
       u"أبت",
       {kDigits,
        Letters(u"ضصثقفغعهخحجد"),
        Letters(u"شسيبلاتنمكطذ"),
        Letters(u"ئءؤرىةوزظأإآ"),
        {Key(Role::NextLayout, 1.5f), Key(Role::Space, 4), kBackspace, Key(Role::Enter, 1.5f)}}});
  // The Korean two-set layout; shift types the doubled consonants and ㅒ ㅖ.
  layouts.push_back({"Hangul",
                     u"한글",
                     {kDigits, Letters(u"ㅂㅈㄷㄱㅅㅛㅕㅑㅐㅔ"), Letters(u"ㅁㄴㅇㄹㅎㅗㅓㅏㅣ"),
                      Joined({{kShift}, Letters(u"ㅋㅌㅊㅍㅠㅜㅡ"), {kBackspace}}), kBottom}});
  // The kana table by columns (あかさ…), a column per key column; shift types katakana, and
  // ゛゜小 turns the kana before it voiced, semi-voiced or small.
  layouts.push_back(
      {"Kana",
       u"かな",
       {Letters(u"あかさたなはまやらわ"),
        Letters(u"いきしちにひみゆりを"),
        Letters(u"うくすつぬふむよるん"),
        Joined({Letters(u"えけせてねへめーれ"), {Key(Role::KanaMark, 1, u"\uFF9E\uFF9F小")}}),
        Joined({Letters(u"おこそとのほも・ろ"), {Key(Role::Backspace, 1, u"\u2190")}}),
        {Key(Role::Shift, 1.5f, u"カナ"), Key(Role::NextLayout, 1.5f), Key(Role::Space, 4),
         Key(Role::Enter, 1.5f)}}});
  return layouts;
}

const std::vector<KeyLayout>& Layouts() {
  static const std::vector<KeyLayout> layouts = MakeLayouts();  // immutable once made
  return layouts;
}

}  // namespace

std::span<const KeyLayout> KeyLayouts::All() {
  return Layouts();
}

const KeyLayout& KeyLayouts::ForLanguage(std::string_view language) {
  const std::vector<KeyLayout>& all = Layouts();
  auto named = [&](std::string_view name) -> const KeyLayout& {
    return *std::find_if(all.begin(), all.end(),
                         [&](const KeyLayout& layout) { return layout.name == name; });
  };
  if (language == "ru") return named("Cyrillic");
  if (language == "ar") return named("Arabic");
  if (language == "ko") return named("Hangul");
  if (language == "jp" || language == "ja") return named("Kana");
  return named("Latin");
}

std::vector<const KeyLayout*> KeyLayouts::CycleFrom(const KeyLayout& first) {
  const std::vector<KeyLayout>& all = Layouts();
  std::vector<const KeyLayout*> cycle{&first};
  if (&first != &all.front()) cycle.push_back(&all.front());
  for (const KeyLayout& layout : all)
    if (&layout != &first && &layout != &all.front()) cycle.push_back(&layout);
  return cycle;
}

}  // namespace tarnel::game
