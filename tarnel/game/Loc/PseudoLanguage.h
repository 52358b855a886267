#pragma once

#include <string>
#include <string_view>

namespace tarnel::game {

// Languages for testing a layout without translators: made at load from the English table.
// - Accented (code "xa"): every text about 40% longer, its Latin letters accented and the whole
//   in brackets, "Settings" -> "[Ŝéţţîñĝš one]": a text cut short or a hard-coded one shows.
// - Mirrored (code "xr"): every line reads right to left (the English letters in reverse),
//   as an Arabic text lays out, and the screens lay out mirrored as in Arabic (LangLayout).
// Placeholders ("{0}", "{{") and line breaks ("\n" in the table) are kept as they are.
enum class PseudoLanguage { None, Accented, Mirrored };

// The pseudo-language of a locale name ("xa", "xr_XR.UTF-8"), None for any other.
PseudoLanguage PseudoLanguageOf(std::string_view locale);

// A table text (line breaks still written as backslash and n) in `language`.
std::u16string Pseudolocalize(std::u16string_view text, PseudoLanguage language);

}  // namespace tarnel::game
