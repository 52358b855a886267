#include <tarnel/engine/core/Engine.h>
#include <tarnel/engine/services/DeviceLanguage.h>
#include <tarnel/game/Native/PluginScript.h>

namespace tarnel::game {

// Every system language without a table of its own reads English. Chinese without a script
// reads simplified, the written form of most of its readers; traditional has its own table.
GTXTStorageLoc::ELanguage PluginScript::GetLanguage() {
  using ELanguage = GTXTStorageLoc::ELanguage;
  // Without a running engine (tools) there are no stored settings: the environment decides.
  DeviceLanguage language =
      Engine::HasCurrent()
          ? Engine::Current().Service<DeviceLanguageService>().Get()
          : DeviceLanguageService::FromLocale(DeviceLanguageService::EnvironmentLocale());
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

}  // namespace tarnel::game
