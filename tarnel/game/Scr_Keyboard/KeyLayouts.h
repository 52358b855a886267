#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace tarnel::game {

// The key layouts of the on-screen keyboard: rows of keys, top row first, each key a role, the
// symbol a character key types (in its unshifted form) and its width in key units. The layout
// a player sees first is the one of the game's language; the others are a key away.
struct KeySpec {
  enum class Role {
    Character,   // PrintSymbol(symbol)
    Shift,       // ShiftPress; `symbol` is its label
    Backspace,   // BackspacePressUI while held
    Space,       // PrintSymbol(" ")
    Enter,       // the main menu's KeyboardEnter
    NextLayout,  // shows the next layout; labelled with that layout's title
    KanaMark,    // KanaMark: ゛゜小 on the kana before
  };
  Role role = Role::Character;
  std::u16string symbol;
  float width = 1;
};

struct KeyLayout {
  // Names the layout's key container in the scene ("Latin", "Hangul", ...).
  std::string name;
  // A few letters of the layout, on the key that switches to it ("ABC", "АБВ").
  std::u16string title;
  std::vector<std::vector<KeySpec>> rows;
};

struct KeyLayouts {
  // Latin, Cyrillic, Arabic, Hangul and Kana, in that order.
  static std::span<const KeyLayout> All();
  // The layout of a language code of the text tables ("ru" -> Cyrillic); Latin for the
  // languages without one of their own (en, de, fr, zh, zh_tw).
  static const KeyLayout& ForLanguage(std::string_view language);
  // The order the switch key walks through: the language's own layout first, then Latin, then
  // the others in the order of All.
  static std::vector<const KeyLayout*> CycleFrom(const KeyLayout& first);
};

}  // namespace tarnel::game
