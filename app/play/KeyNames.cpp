/*
 * Turns key names and characters into key codes and back. A name of one character goes through the
 * character conversion, and a longer one is looked up in a table of aliases. The character
 * functions rely on KeyCode giving lower-case letters, digits and the blank their character
 * values, so a cast is the whole conversion.
 */
#include "app/play/KeyNames.h"

#include <string>
#include <utility>

namespace tarnel::app {

namespace {

// Names here must be in lower case: the lookup compares them with the lowered input.
constexpr std::pair<std::string_view, KeyCode> kNamedKeys[] = {
    {"space", KeyCode::Space},      {"backspace", KeyCode::Backspace},
    {"enter", KeyCode::Return},     {"return", KeyCode::Return},
    {"tab", KeyCode::Tab},          {"delete", KeyCode::Delete},
    {"escape", KeyCode::Escape},    {"back", KeyCode::Escape},
    {"left", KeyCode::LeftArrow},   {"right", KeyCode::RightArrow},
    {"up", KeyCode::UpArrow},       {"down", KeyCode::DownArrow},
    {"lshift", KeyCode::LeftShift}, {"rshift", KeyCode::RightShift},
};

}  // namespace

std::optional<KeyCode> KeyFromName(std::string_view name) {
  std::string lower(name);
  for (char& c : lower)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  // "A" has become "a" by now; "#" gives none without a look at the table.
  if (lower.size() == 1) return KeyForCharacter(static_cast<char16_t>(lower[0]));
  for (const auto& [keyName, key] : kNamedKeys)
    if (keyName == lower) return key;
  return std::nullopt;
}

std::optional<KeyCode> KeyForCharacter(char16_t c) {
  if (c >= u'A' && c <= u'Z') c = static_cast<char16_t>(c - u'A' + u'a');
  if ((c >= u'a' && c <= u'z') || (c >= u'0' && c <= u'9') || c == u' ')
    return static_cast<KeyCode>(c);
  return std::nullopt;
}

std::optional<char16_t> CharacterOfKey(KeyCode key) {
  const auto code = static_cast<int>(key);
  if ((code >= 'a' && code <= 'z') || (code >= '0' && code <= '9') || code == ' ')
    return static_cast<char16_t>(code);
  return std::nullopt;
}

}  // namespace tarnel::app
