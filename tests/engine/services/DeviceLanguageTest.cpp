/*
 * Checks how a locale name becomes a device language and which source supplies that name. The
 * first two tests take the steps apart: one feeds names straight to FromLocale, the other sets
 * locale variables and looks at the raw string that EnvironmentLocale picks. The last runs both
 * steps through a live engine, where a value in the settings store wins over the environment.
 * Environment changes go through ScopedLocale, because those variables are shared by the whole
 * process.
 */
#include <tarnel/engine/services/DeviceLanguage.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include <tarnel/engine/core/Engine.h>
#include <tarnel/engine/services/SettingsStore.h>
#include "tests/engine/services/ScopedLocale.h"
#include "tests/support/TempDir.h"

namespace fs = std::filesystem;
using tarnel::DeviceLanguage;
using tarnel::DeviceLanguageService;
using tarnel::testing::ScopedLocale;

namespace {

TEST(DeviceLanguageTest, LocaleNamesMapToLanguages) {
  struct Case {
    const char* locale;
    DeviceLanguage language;
  };
  // The rows vary letter case, the separator, the encoding suffix and the "@" modifier around a
  // language code, so "EN_us" and "ko-KR" have to work as well as "ru_RU.UTF-8". A code that
  // matches nothing, such as "sr" or "xx", gives Unknown and not a fallback language.
  const Case cases[] = {
      {"ru_RU.UTF-8", DeviceLanguage::Russian},
      {"pt_BR.UTF-8", DeviceLanguage::Portuguese},
      {"de_DE@euro", DeviceLanguage::German},
      {"EN_us", DeviceLanguage::English},
      {"fr", DeviceLanguage::French},
      {"ja_JP.eucJP", DeviceLanguage::Japanese},
      {"jp", DeviceLanguage::Japanese},  // the Japanese table's own name
      {"jp_JP.UTF-8", DeviceLanguage::Japanese},
      {"zh_tw", DeviceLanguage::ChineseTraditional},
      {"ko-KR", DeviceLanguage::Korean},
      {"ko", DeviceLanguage::Korean},
      {"ja", DeviceLanguage::Japanese},
      {"zh-TW", DeviceLanguage::ChineseTraditional},
      {"ar_EG.UTF-8", DeviceLanguage::Arabic},
      {"sr_RS@latin", DeviceLanguage::Unknown},
      // Chinese: the script decides, else the region, else no script.
      {"zh_CN.UTF-8", DeviceLanguage::ChineseSimplified},
      {"zh_SG", DeviceLanguage::ChineseSimplified},
      {"zh-Hans", DeviceLanguage::ChineseSimplified},
      {"zh_Hans_HK", DeviceLanguage::ChineseSimplified},
      {"zh_TW.UTF-8", DeviceLanguage::ChineseTraditional},
      {"zh_HK", DeviceLanguage::ChineseTraditional},
      {"zh_MO", DeviceLanguage::ChineseTraditional},
      {"zh-Hant", DeviceLanguage::ChineseTraditional},
      {"zh-Hant-CN", DeviceLanguage::ChineseTraditional},
      {"zh", DeviceLanguage::Chinese},
      {"zh.UTF-8", DeviceLanguage::Chinese},
      {"zh_MY", DeviceLanguage::Chinese},
      // No language named.
      {"C", DeviceLanguage::Unknown},
      {"C.UTF-8", DeviceLanguage::Unknown},
      {"POSIX", DeviceLanguage::Unknown},
      {"", DeviceLanguage::Unknown},
      {"xx_YY", DeviceLanguage::Unknown},
      {"_RU", DeviceLanguage::Unknown},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.locale);
    // The streamed part runs only on a failure; the second FromLocale call then puts the name of
    // the wrong result into the message.
    EXPECT_EQ(DeviceLanguageService::FromLocale(c.locale), c.language)
        << tarnel::DeviceLanguageName(DeviceLanguageService::FromLocale(c.locale));
  }
}

TEST(DeviceLanguageTest, EnvironmentIsReadInGettextOrder) {
  struct Case {
    std::vector<std::pair<const char*, const char*>> variables;
    const char* expected;
  };
  // LANGUAGE is a colon-separated list whose first non-empty entry wins, so ":ja_JP:en" gives
  // "ja_JP". After it come LC_ALL, LC_MESSAGES and LANG. An empty variable counts as unset: an
  // empty LC_ALL lets LANG through, with its ".UTF-8" suffix intact.
  const Case cases[] = {
      {{{"LANGUAGE", "fr:en"}, {"LC_ALL", "de_DE"}, {"LANG", "ru_RU"}}, "fr"},
      {{{"LANGUAGE", ":ja_JP:en"}, {"LANG", "ru_RU"}}, "ja_JP"},
      {{{"LANGUAGE", ""}, {"LC_ALL", "de_DE"}, {"LC_MESSAGES", "ko_KR"}}, "de_DE"},
      {{{"LC_MESSAGES", "ko_KR"}, {"LANG", "ru_RU"}}, "ko_KR"},
      {{{"LC_ALL", ""}, {"LANG", "ru_RU.UTF-8"}}, "ru_RU.UTF-8"},
      {{}, ""},
  };
  for (const Case& c : cases) {
    // Built anew for each row, so its destructor puts the variables back before the next row sets
    // its own.
    ScopedLocale locale(c.variables);
    EXPECT_EQ(DeviceLanguageService::EnvironmentLocale(), c.expected);
  }
}

TEST(DeviceLanguageTest, StoredSettingOverridesTheEnvironment) {
  const tarnel::test::TempDir temp("tarnel-language");
  {
    tarnel::EngineOptions options;
    options.dataFolder = temp.Path();
    tarnel::Engine engine(options);
    ScopedLocale locale("ru_RU.UTF-8");
    auto& service = engine.Service<DeviceLanguageService>();
    // Nothing is stored yet in the new folder, so the answer has to come from LANG.
    EXPECT_EQ(service.Get(), DeviceLanguage::Russian);

    ASSERT_TRUE(engine.Service<tarnel::SettingsStore>().SetString(
        DeviceLanguageService::kSettingKey, "zh-Hant"));
    // The same service object now answers differently, so it may not hold on to its first answer.
    EXPECT_EQ(service.Get(), DeviceLanguage::ChineseTraditional);
    EXPECT_EQ(service.LocaleName(), "zh-Hant");

    // An empty setting is no choice: the environment decides again.
    ASSERT_TRUE(
        engine.Service<tarnel::SettingsStore>().SetString(DeviceLanguageService::kSettingKey, ""));
    EXPECT_EQ(service.Get(), DeviceLanguage::Russian);
  }
}

}  // namespace
