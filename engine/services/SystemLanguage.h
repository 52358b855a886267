#pragma once

#include <string>
#include <string_view>

namespace tarnel {

class Engine;

// The languages the engine can report as the device's language. Chinese comes in three forms:
// with the simplified script, with the traditional script, and without a script named.
enum class SystemLanguage {
  Unknown,
  Afrikaans,
  Arabic,
  Basque,
  Belarusian,
  Bulgarian,
  Catalan,
  Chinese,
  ChineseSimplified,
  ChineseTraditional,
  Czech,
  Danish,
  Dutch,
  English,
  Estonian,
  Faroese,
  Finnish,
  French,
  German,
  Greek,
  Hebrew,
  Hindi,
  Hungarian,
  Icelandic,
  Indonesian,
  Italian,
  Japanese,
  Korean,
  Latvian,
  Lithuanian,
  Norwegian,
  Polish,
  Portuguese,
  Romanian,
  Russian,
  SerboCroatian,
  Slovak,
  Slovenian,
  Spanish,
  Swedish,
  Thai,
  Turkish,
  Ukrainian,
  Vietnamese,
};

std::string_view SystemLanguageName(SystemLanguage language);

// The device's language (engine.Service<SystemLanguageService>()). It comes from the stored
// setting "system_language" when that holds a non-empty text, else from the locale
// environment: the first of LANGUAGE (its first entry; it is a ':' list), LC_ALL, LC_MESSAGES
// and LANG that is set and not empty. The value is a locale name such as "ru_RU.UTF-8",
// "zh_TW", "zh-Hant" or "de"; "C", "POSIX" and names of unlisted languages give Unknown.
// Read at every call, so a changed setting counts at once. Never fails.
class SystemLanguageService {
 public:
  static constexpr std::string_view kSettingKey = "system_language";

  explicit SystemLanguageService(Engine& engine) : m_engine(engine) {}

  SystemLanguage Get() const;
  // The locale name that Get() maps: the setting's or the environment's (possibly empty).
  std::string LocaleName() const;

  // The environment's locale name alone, without the setting.
  static std::string EnvironmentLocale();
  // Maps a locale name. Codeset and modifier ("." and "@" parts) are ignored; '-' and '_'
  // both separate language, script and region; letters compare without case. Chinese is
  // simplified for the script Hans or the regions CN and SG, traditional for Hant or TW, HK
  // and MO (a script wins over a region), and Chinese without a script otherwise.
  static SystemLanguage FromLocale(std::string_view locale);

 private:
  Engine& m_engine;
};

}  // namespace tarnel
