#include "engine/core/Engine.h"
#include "engine/services/SystemLanguage.h"
#include "game/Native/PluginScript.h"

// Every system language without a table of its own reads English. Chinese without a script
// reads simplified, the written form of most of its readers; traditional has its own table.
GTXTStorageLoc::ELanguage PluginScript::GetLanguage() {
  using tarnel::SystemLanguage;
  using ELanguage = GTXTStorageLoc::ELanguage;
  // Without a running engine (tools) there are no stored settings: the environment decides.
  SystemLanguage language =
      tarnel::Engine::HasCurrent()
          ? tarnel::Engine::Current().Service<tarnel::SystemLanguageService>().Get()
          : tarnel::SystemLanguageService::FromLocale(
                tarnel::SystemLanguageService::EnvironmentLocale());
  switch (language) {
    case SystemLanguage::Russian:
      return ELanguage::ru;
    case SystemLanguage::Japanese:
      return ELanguage::jp;
    case SystemLanguage::Korean:
      return ELanguage::ko;
    case SystemLanguage::French:
      return ELanguage::fr;
    case SystemLanguage::German:
      return ELanguage::de;
    case SystemLanguage::Arabic:
      return ELanguage::ar;
    case SystemLanguage::ChineseSimplified:
      return ELanguage::zh;
    case SystemLanguage::ChineseTraditional:
      return ELanguage::zh_tw;
    case SystemLanguage::Chinese:
      return ELanguage::zh;
    default:
      return ELanguage::en;
  }
}
