/*
 * Maps a locale name to a DeviceLanguage and finds the name to map. Get takes the text from
 * LocaleName, which prefers the stored setting to the environment, and hands it to FromLocale.
 * There the name is trimmed, lower-cased and split into subtags; the first one picks the language
 * from a table, and the later ones matter just for Chinese. No result is kept between calls.
 */
#include <tarnel/engine/services/DeviceLanguage.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdlib>
#include <utility>
#include <vector>

#include <tarnel/engine/core/Engine.h>
#include <tarnel/engine/services/SettingsStore.h>

namespace tarnel {

namespace {

std::string Lower(std::string_view text) {
  std::string out(text);
  // std::tolower is undefined for negative values, which bytes above 127 have where char is
  // signed, hence the cast.
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

// True for empty text as well, so FromLocale tests for that separately.
bool AllAlpha(std::string_view text) {
  return std::all_of(text.begin(), text.end(),
                     [](unsigned char c) { return std::isalpha(c) != 0; });
}

struct Entry {
  std::string_view code;
  DeviceLanguage language;
};

// ISO 639 codes: two letters, and the three-letter forms some locales still use; "jp" is the
// name the game's own Japanese table goes by, which players and testers type as well.
constexpr std::array kCodes = {
    Entry{"ar", DeviceLanguage::Arabic},     Entry{"de", DeviceLanguage::German},
    Entry{"en", DeviceLanguage::English},    Entry{"es", DeviceLanguage::Spanish},
    Entry{"fr", DeviceLanguage::French},     Entry{"it", DeviceLanguage::Italian},
    Entry{"ja", DeviceLanguage::Japanese},   Entry{"ko", DeviceLanguage::Korean},
    Entry{"pt", DeviceLanguage::Portuguese}, Entry{"ru", DeviceLanguage::Russian},
    Entry{"tr", DeviceLanguage::Turkish},    Entry{"jpn", DeviceLanguage::Japanese},
    Entry{"rus", DeviceLanguage::Russian},   Entry{"jp", DeviceLanguage::Japanese},
};

// Each enumerator has its row here; a language added without one would be reported as "Unknown".
constexpr std::array<std::pair<DeviceLanguage, std::string_view>, 15> kNames = {{
    {DeviceLanguage::Unknown, "Unknown"},
    {DeviceLanguage::Arabic, "Arabic"},
    {DeviceLanguage::Chinese, "Chinese"},
    {DeviceLanguage::ChineseSimplified, "ChineseSimplified"},
    {DeviceLanguage::ChineseTraditional, "ChineseTraditional"},
    {DeviceLanguage::English, "English"},
    {DeviceLanguage::French, "French"},
    {DeviceLanguage::German, "German"},
    {DeviceLanguage::Italian, "Italian"},
    {DeviceLanguage::Japanese, "Japanese"},
    {DeviceLanguage::Korean, "Korean"},
    {DeviceLanguage::Portuguese, "Portuguese"},
    {DeviceLanguage::Russian, "Russian"},
    {DeviceLanguage::Spanish, "Spanish"},
    {DeviceLanguage::Turkish, "Turkish"},
}};

// Expects the subtags after the language code, already lower-cased. Two passes let a script win
// wherever it stands: "hant" with "cn" gives ChineseTraditional, although the region alone would
// give ChineseSimplified.
DeviceLanguage Chinese(const std::vector<std::string>& subtags) {
  // A script names the written form outright; a region only implies it.
  for (const std::string& tag : subtags) {
    if (tag == "hans") return DeviceLanguage::ChineseSimplified;
    if (tag == "hant") return DeviceLanguage::ChineseTraditional;
  }
  for (const std::string& tag : subtags) {
    if (tag == "cn" || tag == "sg") return DeviceLanguage::ChineseSimplified;
    if (tag == "tw" || tag == "hk" || tag == "mo") return DeviceLanguage::ChineseTraditional;
  }
  return DeviceLanguage::Chinese;
}

}  // namespace

std::string_view DeviceLanguageName(DeviceLanguage language) {
  for (const auto& [value, name] : kNames)
    if (value == language) return name;
  return "Unknown";
}

DeviceLanguage DeviceLanguageService::FromLocale(std::string_view locale) {
  // Without a '.' or '@', cut is npos and substr keeps the whole text. "ru_RU.UTF-8" becomes
  // "ru_ru".
  size_t cut = locale.find_first_of(".@");
  std::string name = Lower(locale.substr(0, cut));
  while (!name.empty() && std::isspace(static_cast<unsigned char>(name.back()))) name.pop_back();
  size_t begin = name.find_first_not_of(" \t");
  name = begin == std::string::npos ? std::string() : name.substr(begin);

  std::vector<std::string> parts;
  size_t start = 0;
  // The <= gives even an empty name one empty part, so parts.front() below exists. "zh-Hant-TW",
  // lower-cased by now, splits into "zh", "hant" and "tw".
  while (start <= name.size()) {
    size_t end = name.find_first_of("-_", start);
    if (end == std::string::npos) end = name.size();
    parts.push_back(name.substr(start, end - start));
    start = end + 1;
  }
  const std::string& code = parts.front();
  // "C" and "POSIX" pass this test and end as Unknown because no row of kCodes matches them.
  if (code.empty() || !AllAlpha(code)) return DeviceLanguage::Unknown;
  if (code == "zh" || code == "zho" || code == "chi")
    return Chinese(std::vector<std::string>(parts.begin() + 1, parts.end()));
  for (const Entry& entry : kCodes)
    if (entry.code == code) return entry.language;
  return DeviceLanguage::Unknown;
}

std::string DeviceLanguageService::EnvironmentLocale() {
  for (const char* variable : {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"}) {
    const char* value = std::getenv(variable);
    if (value == nullptr || *value == '\0') continue;
    std::string_view text(value);
    if (std::string_view(variable) == "LANGUAGE") {
      // A priority list such as "fr:en"; an empty entry is skipped like an unset variable.
      size_t start = 0;
      while (start <= text.size()) {
        size_t end = text.find(':', start);
        if (end == std::string_view::npos) end = text.size();
        // An empty entry has end == start: for ":fr" the first round finds nothing, start moves to
        // 1 and the second returns "fr".
        if (end > start) return std::string(text.substr(start, end - start));
        start = end + 1;
      }
      // A list of nothing but colons names no locale, so the search goes on with LC_ALL.
      continue;
    }
    return std::string(text);
  }
  return {};
}

std::string DeviceLanguageService::LocaleName() const {
  std::string stored = m_engine.Service<SettingsStore>().GetString(kSettingKey);
  // Any non-empty setting ends the search, even one that FromLocale maps to Unknown; the
  // environment is not asked then.
  if (!stored.empty()) return stored;
  return EnvironmentLocale();
}

DeviceLanguage DeviceLanguageService::Get() const {
  return FromLocale(LocaleName());
}

}  // namespace tarnel
