/*
 * Checks which table language the game picks from the device locale, and that a stored setting
 * overrides it. The fixture gives each test an engine over a temporary folder, so a setting left
 * by another run cannot decide the result.
 */
#include <gtest/gtest.h>

#include <tarnel/engine/core/Engine.h>
#include <tarnel/engine/services/DeviceLanguage.h>
#include <tarnel/engine/services/SettingsStore.h>
#include <tarnel/game/Native/PluginScript.h>
#include "tests/engine/services/ScopedLocale.h"
#include "tests/game/Loc/LocTestSupport.h"

using E = tarnel::game::GTXTStorageLoc::ELanguage;
using tarnel::testing::ScopedLocale;

namespace {

using namespace tarnel::game;

class PluginScriptLanguageTest : public ::testing::Test {
 protected:
  tarnel::EngineOptions Options() const {
    tarnel::EngineOptions options;
    options.dataFolder = m_folder.path();
    return options;
  }
  loc_test::TempFolder m_folder;
};

TEST_F(PluginScriptLanguageTest, DeviceLanguageMapsToATableLanguage) {
  // Chinese splits by region or script: TW, HK, MO and Hant give zh_tw, the others zh. pt_BR shows
  // a language that falls back to en.
  const std::pair<const char*, E> cases[] = {
      {"ru_RU.UTF-8", E::ru},    {"ja_JP.UTF-8", E::jp}, {"ko_KR.UTF-8", E::ko},
      {"fr_CA.UTF-8", E::fr},    {"de_AT.UTF-8", E::de}, {"ar_EG.UTF-8", E::ar},
      {"zh_CN.UTF-8", E::zh},    {"zh_SG", E::zh},       {"zh-Hans", E::zh},
      {"zh_TW.UTF-8", E::zh_tw}, {"zh_HK", E::zh_tw},    {"zh_MO", E::zh_tw},
      {"zh-Hant", E::zh_tw},     {"zh", E::zh},          {"pt_BR.UTF-8", E::en},
      {"en_GB.UTF-8", E::en},    {"C", E::en},           {"", E::en},
  };
  // Built once, before the first locale is set, so the cases pass only if GetLanguage works the
  // language out anew at each call.
  tarnel::Engine engine(Options());
  for (const auto& [lang, expected] : cases) {
    SCOPED_TRACE(lang);
    ScopedLocale locale(lang);
    EXPECT_EQ(PluginScript::GetLanguage(), expected);
  }
}

TEST_F(PluginScriptLanguageTest, StoredLanguageSettingWins) {
  // A Russian device, so that ko can come only from the stored setting.
  ScopedLocale locale("ru_RU.UTF-8");
  tarnel::Engine engine(Options());
  ASSERT_TRUE(engine.Service<tarnel::SettingsStore>().SetString(
      tarnel::DeviceLanguageService::kSettingKey, "ko"));
  EXPECT_EQ(PluginScript::GetLanguage(), E::ko);
}

}  // namespace
