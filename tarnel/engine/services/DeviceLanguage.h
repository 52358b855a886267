#pragma once

#include <string>
#include <string_view>

namespace tarnel {

class Engine;

// The languages the engine tells apart in the device's locale: those the game has texts for and
// a few more that players commonly run; every other language is Unknown. Chinese comes in three
// forms: with the simplified script, with the traditional script, and without a script named.
enum class DeviceLanguage {
  Unknown,
  Arabic,
  Chinese,
  ChineseSimplified,
  ChineseTraditional,
  English,
  French,
  German,
  Italian,
  Japanese,
  Korean,
  Portuguese,
  Russian,
  Spanish,
  Turkish,
};

std::string_view DeviceLanguageName(DeviceLanguage language);

// The device's language (engine.Service<DeviceLanguageService>()). It comes from the stored
// setting "system_language" when that holds a non-empty text, else from the locale
// environment: the first of LANGUAGE (its first entry; it is a ':' list), LC_ALL, LC_MESSAGES
// and LANG that is set and not empty. The value is a locale name such as "ru_RU.UTF-8",
// "zh_TW", "zh-Hant" or "de"; "C", "POSIX" and names of unlisted languages give Unknown.
// Read at every call, so a changed setting counts at once. Never fails.
class DeviceLanguageService {
 public:
  static constexpr std::string_view kSettingKey = "system_language";

  explicit DeviceLanguageService(Engine& engine) : m_engine(engine) {}

  DeviceLanguage Get() const;
  // The locale name that Get() maps: the setting's or the environment's (possibly empty).
  std::string LocaleName() const;

  // The environment's locale name alone, without the setting.
  static std::string EnvironmentLocale();
  // Maps a locale name. Codeset and modifier ("." and "@" parts) are ignored; '-' and '_'
  // both separate language, script and region; letters compare without case. Chinese is
  // simplified for the script Hans or the regions CN and SG, traditional for Hant or TW, HK
  // and MO (a script wins over a region), and Chinese without a script otherwise.
  static DeviceLanguage FromLocale(std::string_view locale);

 private:
  Engine& m_engine;
};

}  // namespace tarnel
