/*
 * Checks how a locale name becomes a SystemLanguage and where that name comes from. FromLocale is
 * given names directly, EnvironmentLocale is read under variables set through ScopedLocale, and
 * the last test runs the service inside an engine, where a stored setting takes precedence over
 * the environment.
 */
#include "engine/services/SystemLanguage.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "engine/core/Engine.h"
#include "engine/services/Settings.h"
#include "tests/engine/services/ScopedLocale.h"

namespace fs = std::filesystem;
using tarnel::SystemLanguage;
using tarnel::SystemLanguageService;
using tarnel::testing::ScopedLocale;

namespace {

TEST(SystemLanguageTest, LocaleNamesMapToLanguages) {
  struct Case {
    const char* locale;
    SystemLanguage language;
  };
  // Letter case, encoding, modifier and separator do not matter: "EN_us", "de_DE@euro" and "ko-KR"
  // resolve by their language part. The Chinese rows look further, so zh-Hant-CN is traditional by
  // its script although zh_CN is simplified.
  const Case cases[] = {
      {"ru_RU.UTF-8", SystemLanguage::Russian},
      {"pt_BR.UTF-8", SystemLanguage::Portuguese},
      {"de_DE@euro", SystemLanguage::German},
      {"EN_us", SystemLanguage::English},
      {"fr", SystemLanguage::French},
      {"ja_JP.eucJP", SystemLanguage::Japanese},
      {"ko-KR", SystemLanguage::Korean},
      {"ar_EG.UTF-8", SystemLanguage::Arabic},
      {"sr_RS@latin", SystemLanguage::SerboCroatian},
      // Chinese: the script decides, else the region, else no script.
      {"zh_CN.UTF-8", SystemLanguage::ChineseSimplified},
      {"zh_SG", SystemLanguage::ChineseSimplified},
      {"zh-Hans", SystemLanguage::ChineseSimplified},
      {"zh_Hans_HK", SystemLanguage::ChineseSimplified},
      {"zh_TW.UTF-8", SystemLanguage::ChineseTraditional},
      {"zh_HK", SystemLanguage::ChineseTraditional},
      {"zh_MO", SystemLanguage::ChineseTraditional},
      {"zh-Hant", SystemLanguage::ChineseTraditional},
      {"zh-Hant-CN", SystemLanguage::ChineseTraditional},
      {"zh", SystemLanguage::Chinese},
      {"zh.UTF-8", SystemLanguage::Chinese},
      {"zh_MY", SystemLanguage::Chinese},
      // No language named.
      {"C", SystemLanguage::Unknown},
      {"C.UTF-8", SystemLanguage::Unknown},
      {"POSIX", SystemLanguage::Unknown},
      {"", SystemLanguage::Unknown},
      {"xx_YY", SystemLanguage::Unknown},
      {"_RU", SystemLanguage::Unknown},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.locale);
    EXPECT_EQ(SystemLanguageService::FromLocale(c.locale), c.language)
        << tarnel::SystemLanguageName(SystemLanguageService::FromLocale(c.locale));
  }
}

TEST(SystemLanguageTest, EnvironmentIsReadInGettextOrder) {
  struct Case {
    std::vector<std::pair<const char*, const char*>> variables;
    const char* expected;
  };
  // LANGUAGE is a colon-separated list whose first non-empty entry wins, so ":ja_JP:en" gives
  // ja_JP. After it come LC_ALL, LC_MESSAGES and LANG, and a variable set to empty counts as
  // unset. The encoding suffix stays in the result.
  const Case cases[] = {
      {{{"LANGUAGE", "fr:en"}, {"LC_ALL", "de_DE"}, {"LANG", "ru_RU"}}, "fr"},
      {{{"LANGUAGE", ":ja_JP:en"}, {"LANG", "ru_RU"}}, "ja_JP"},
      {{{"LANGUAGE", ""}, {"LC_ALL", "de_DE"}, {"LC_MESSAGES", "ko_KR"}}, "de_DE"},
      {{{"LC_MESSAGES", "ko_KR"}, {"LANG", "ru_RU"}}, "ko_KR"},
      {{{"LC_ALL", ""}, {"LANG", "ru_RU.UTF-8"}}, "ru_RU.UTF-8"},
      {{}, ""},
  };
  for (const Case& c : cases) {
    // The last row lists no variables and expects an empty name, so the helper must also hide
    // those of the machine that runs the test.
    ScopedLocale locale(c.variables);
    EXPECT_EQ(SystemLanguageService::EnvironmentLocale(), c.expected);
  }
}

TEST(SystemLanguageTest, StoredSettingOverridesTheEnvironment) {
  // mkdtemp replaces the XXXXXX in place, which is why the string is mutable and serves as the
  // folder path afterwards.
  std::string pattern = (fs::temp_directory_path() / "tarnel-language-XXXXXX").string();
  ASSERT_NE(mkdtemp(pattern.data()), nullptr);
  {
    tarnel::EngineOptions options;
    options.dataFolder = pattern;
    tarnel::Engine engine(options);
    ScopedLocale locale("ru_RU.UTF-8");
    auto& service = engine.Service<SystemLanguageService>();
    EXPECT_EQ(service.Get(), SystemLanguage::Russian);

    ASSERT_TRUE(engine.Service<tarnel::Settings>().SetString(SystemLanguageService::kSettingKey,
                                                             "zh-Hant"));
    // The service was obtained and asked before the write, so an answer kept from the first Get
    // would be wrong here.
    EXPECT_EQ(service.Get(), SystemLanguage::ChineseTraditional);
    EXPECT_EQ(service.LocaleName(), "zh-Hant");

    // An empty setting is no choice: the environment decides again.
    ASSERT_TRUE(
        engine.Service<tarnel::Settings>().SetString(SystemLanguageService::kSettingKey, ""));
    EXPECT_EQ(service.Get(), SystemLanguage::Russian);
  }
  // Comes after the inner block, so the engine that used the folder is already destroyed.
  fs::remove_all(pattern);
}

}  // namespace
