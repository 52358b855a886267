/*
 * Works out the user's language as an enum value from a locale name. Get() takes the name from the
 * stored setting or, when that is empty, from the environment. FromLocale() then cuts it into
 * lower-case subtags: the first one picks the language from a code table, and for Chinese the
 * others choose the written form. A name that matches nothing ends as Unknown rather than as an
 * error.
 */
#include "engine/services/SystemLanguage.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdlib>
#include <utility>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/services/Settings.h"

namespace tarnel {

namespace {

std::string Lower(std::string_view text) {
  std::string out(text);
  // The cast matters: std::tolower is undefined for negative values other than EOF, which bytes
  // from 0x80 up become where char is signed.
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

// True for an empty text as well, so FromLocale tests for that separately.
bool AllAlpha(std::string_view text) {
  return std::all_of(text.begin(), text.end(),
                     [](unsigned char c) { return std::isalpha(c) != 0; });
}

// Codes must be written in lower case, since they are compared with a name that has been through
// Lower(). Several codes may lead to the same language.
struct Entry {
  std::string_view code;
  SystemLanguage language;
};

// ISO 639 codes (two letters, and the old or three-letter forms locales still use).
constexpr std::array kCodes = {
    Entry{"af", SystemLanguage::Afrikaans},     Entry{"ar", SystemLanguage::Arabic},
    Entry{"eu", SystemLanguage::Basque},        Entry{"be", SystemLanguage::Belarusian},
    Entry{"bg", SystemLanguage::Bulgarian},     Entry{"ca", SystemLanguage::Catalan},
    Entry{"cs", SystemLanguage::Czech},         Entry{"da", SystemLanguage::Danish},
    Entry{"nl", SystemLanguage::Dutch},         Entry{"en", SystemLanguage::English},
    Entry{"et", SystemLanguage::Estonian},      Entry{"fo", SystemLanguage::Faroese},
    Entry{"fi", SystemLanguage::Finnish},       Entry{"fr", SystemLanguage::French},
    Entry{"de", SystemLanguage::German},        Entry{"el", SystemLanguage::Greek},
    Entry{"he", SystemLanguage::Hebrew},        Entry{"iw", SystemLanguage::Hebrew},
    Entry{"hi", SystemLanguage::Hindi},         Entry{"hu", SystemLanguage::Hungarian},
    Entry{"is", SystemLanguage::Icelandic},     Entry{"id", SystemLanguage::Indonesian},
    Entry{"in", SystemLanguage::Indonesian},    Entry{"it", SystemLanguage::Italian},
    Entry{"ja", SystemLanguage::Japanese},      Entry{"ko", SystemLanguage::Korean},
    Entry{"lv", SystemLanguage::Latvian},       Entry{"lt", SystemLanguage::Lithuanian},
    Entry{"nb", SystemLanguage::Norwegian},     Entry{"nn", SystemLanguage::Norwegian},
    Entry{"no", SystemLanguage::Norwegian},     Entry{"pl", SystemLanguage::Polish},
    Entry{"pt", SystemLanguage::Portuguese},    Entry{"ro", SystemLanguage::Romanian},
    Entry{"ru", SystemLanguage::Russian},       Entry{"sh", SystemLanguage::SerboCroatian},
    Entry{"sr", SystemLanguage::SerboCroatian}, Entry{"hr", SystemLanguage::SerboCroatian},
    Entry{"bs", SystemLanguage::SerboCroatian}, Entry{"sk", SystemLanguage::Slovak},
    Entry{"sl", SystemLanguage::Slovenian},     Entry{"es", SystemLanguage::Spanish},
    Entry{"sv", SystemLanguage::Swedish},       Entry{"th", SystemLanguage::Thai},
    Entry{"tr", SystemLanguage::Turkish},       Entry{"uk", SystemLanguage::Ukrainian},
    Entry{"vi", SystemLanguage::Vietnamese},
};

// A language added to the enum needs a row here and a higher count; without a row its name comes
// out as "Unknown".
constexpr std::array<std::pair<SystemLanguage, std::string_view>, 44> kNames = {{
    {SystemLanguage::Unknown, "Unknown"},
    {SystemLanguage::Afrikaans, "Afrikaans"},
    {SystemLanguage::Arabic, "Arabic"},
    {SystemLanguage::Basque, "Basque"},
    {SystemLanguage::Belarusian, "Belarusian"},
    {SystemLanguage::Bulgarian, "Bulgarian"},
    {SystemLanguage::Catalan, "Catalan"},
    {SystemLanguage::Chinese, "Chinese"},
    {SystemLanguage::ChineseSimplified, "ChineseSimplified"},
    {SystemLanguage::ChineseTraditional, "ChineseTraditional"},
    {SystemLanguage::Czech, "Czech"},
    {SystemLanguage::Danish, "Danish"},
    {SystemLanguage::Dutch, "Dutch"},
    {SystemLanguage::English, "English"},
    {SystemLanguage::Estonian, "Estonian"},
    {SystemLanguage::Faroese, "Faroese"},
    {SystemLanguage::Finnish, "Finnish"},
    {SystemLanguage::French, "French"},
    {SystemLanguage::German, "German"},
    {SystemLanguage::Greek, "Greek"},
    {SystemLanguage::Hebrew, "Hebrew"},
    {SystemLanguage::Hindi, "Hindi"},
    {SystemLanguage::Hungarian, "Hungarian"},
    {SystemLanguage::Icelandic, "Icelandic"},
    {SystemLanguage::Indonesian, "Indonesian"},
    {SystemLanguage::Italian, "Italian"},
    {SystemLanguage::Japanese, "Japanese"},
    {SystemLanguage::Korean, "Korean"},
    {SystemLanguage::Latvian, "Latvian"},
    {SystemLanguage::Lithuanian, "Lithuanian"},
    {SystemLanguage::Norwegian, "Norwegian"},
    {SystemLanguage::Polish, "Polish"},
    {SystemLanguage::Portuguese, "Portuguese"},
    {SystemLanguage::Romanian, "Romanian"},
    {SystemLanguage::Russian, "Russian"},
    {SystemLanguage::SerboCroatian, "SerboCroatian"},
    {SystemLanguage::Slovak, "Slovak"},
    {SystemLanguage::Slovenian, "Slovenian"},
    {SystemLanguage::Spanish, "Spanish"},
    {SystemLanguage::Swedish, "Swedish"},
    {SystemLanguage::Thai, "Thai"},
    {SystemLanguage::Turkish, "Turkish"},
    {SystemLanguage::Ukrainian, "Ukrainian"},
    {SystemLanguage::Vietnamese, "Vietnamese"},
}};

// Expects lower-case subtags without the language code itself. The scripts get a full pass before
// any region is looked at, so "zh_Hant_CN" is traditional although CN alone would mean simplified.
// With neither a known script nor a known region the form stays open.
SystemLanguage Chinese(const std::vector<std::string>& subtags) {
  // A script names the written form outright; a region only implies it.
  for (const std::string& tag : subtags) {
    if (tag == "hans") return SystemLanguage::ChineseSimplified;
    if (tag == "hant") return SystemLanguage::ChineseTraditional;
  }
  for (const std::string& tag : subtags) {
    if (tag == "cn" || tag == "sg") return SystemLanguage::ChineseSimplified;
    if (tag == "tw" || tag == "hk" || tag == "mo") return SystemLanguage::ChineseTraditional;
  }
  return SystemLanguage::Chinese;
}

}  // namespace

// The returned view points at a string literal, so it stays valid for the whole run.
std::string_view SystemLanguageName(SystemLanguage language) {
  for (const auto& [value, name] : kNames)
    if (value == language) return name;
  return "Unknown";
}

SystemLanguage SystemLanguageService::FromLocale(std::string_view locale) {
  // Without a "." or "@" cut is npos and substr keeps the whole text. "ru_RU.UTF-8" becomes
  // "ru_ru".
  size_t cut = locale.find_first_of(".@");
  std::string name = Lower(locale.substr(0, cut));
  while (!name.empty() && std::isspace(static_cast<unsigned char>(name.back()))) name.pop_back();
  size_t begin = name.find_first_not_of(" \t");
  // A name of nothing but blanks becomes empty here and ends as Unknown below.
  name = begin == std::string::npos ? std::string() : name.substr(begin);

  std::vector<std::string> parts;
  size_t start = 0;
  // The <= lets an empty name still yield one empty part, which parts.front() below depends on.
  // "zh-Hant_TW" gives "zh", "hant" and "tw"; a trailing separator adds an empty last part, which
  // matches nothing.
  while (start <= name.size()) {
    size_t end = name.find_first_of("-_", start);
    if (end == std::string::npos) end = name.size();
    parts.push_back(name.substr(start, end - start));
    start = end + 1;
  }
  const std::string& code = parts.front();
  // Rejects a first part that is empty or holds digits or signs. "C" passes as "c" but is not in
  // the table, so it reaches the final Unknown.
  if (code.empty() || !AllAlpha(code)) return SystemLanguage::Unknown;
  // Chinese is handled apart from the table because its result depends on the subtags after the
  // code.
  if (code == "zh" || code == "zho" || code == "chi")
    return Chinese(std::vector<std::string>(parts.begin() + 1, parts.end()));
  for (const Entry& entry : kCodes)
    if (entry.code == code) return entry.language;
  return SystemLanguage::Unknown;
}

// Returns the raw text, with codeset and modifier still in it; FromLocale strips them.
std::string SystemLanguageService::EnvironmentLocale() {
  for (const char* variable : {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"}) {
    const char* value = std::getenv(variable);
    // A variable that is set but empty counts as unset, so the search moves on to the next one.
    if (value == nullptr || *value == '\0') continue;
    std::string_view text(value);
    if (std::string_view(variable) == "LANGUAGE") {
      // A priority list such as "fr:en"; an empty entry is skipped like an unset variable.
      size_t start = 0;
      while (start <= text.size()) {
        size_t end = text.find(':', start);
        if (end == std::string_view::npos) end = text.size();
        // Only the first entry that is not empty is used: ":fr:en" gives "fr", and later choices
        // are not tried even if "fr" were unknown.
        if (end > start) return std::string(text.substr(start, end - start));
        start = end + 1;
      }
      // A list of nothing but colons names no language, so the remaining variables still get their
      // turn.
      continue;
    }
    return std::string(text);
  }
  return {};
}

std::string SystemLanguageService::LocaleName() const {
  std::string stored = m_engine.Service<Settings>().GetString(kSettingKey);
  // Any non-empty setting wins, even one that maps to no language: "xx" gives Unknown although
  // LANG may be "fr_FR".
  if (!stored.empty()) return stored;
  return EnvironmentLocale();
}

SystemLanguage SystemLanguageService::Get() const {
  return FromLocale(LocaleName());
}

}  // namespace tarnel
