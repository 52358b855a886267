#include <string>

#include <tarnel/base/Log.h>
#include <tarnel/engine/core/Engine.h>
#include <tarnel/engine/services/DeviceLanguage.h>
#include <tarnel/game/Native/PluginScript.h>

namespace tarnel::game {

namespace {

GTXTStorageLoc::ELanguage TableOf(DeviceLanguage language) {
  using ELanguage = GTXTStorageLoc::ELanguage;
  switch (language) {
    case DeviceLanguage::Russian:
      return ELanguage::ru;
    case DeviceLanguage::Japanese:
      return ELanguage::jp;
    case DeviceLanguage::Korean:
      return ELanguage::ko;
    case DeviceLanguage::French:
      return ELanguage::fr;
    case DeviceLanguage::German:
      return ELanguage::de;
    case DeviceLanguage::Arabic:
      return ELanguage::ar;
    case DeviceLanguage::ChineseSimplified:
      return ELanguage::zh;
    case DeviceLanguage::ChineseTraditional:
      return ELanguage::zh_tw;
    case DeviceLanguage::Chinese:
      return ELanguage::zh;
    default:
      return ELanguage::en;
  }
}

}  // namespace

// Every system language without a table of its own reads English. Chinese without a script
// reads simplified, the written form of most of its readers; traditional has its own table.
GTXTStorageLoc::ELanguage PluginScript::GetLanguage() {
  using ELanguage = GTXTStorageLoc::ELanguage;
  // Without a running engine (tools) there are no stored settings: the environment decides.
  const std::string locale = Engine::HasCurrent()
                                 ? Engine::Current().Service<DeviceLanguageService>().LocaleName()
                                 : DeviceLanguageService::EnvironmentLocale();
  const DeviceLanguage language = DeviceLanguageService::FromLocale(locale);
  const ELanguage chosen = TableOf(language);
  // Say why a player reads English: a device language without a table of its own, or none.
  if (chosen == ELanguage::en && language != DeviceLanguage::English)
    Log::Info("Loc", "device language '{}' ({}) has no texts of its own; using en", locale,
              DeviceLanguageName(language));
  return chosen;
}

}  // namespace tarnel::game
