#include "game/Native/PluginScript.h"

#include "engine/core/Engine.h"
#include "engine/services/Device.h"

const std::u16string& PluginScript::GetUUID() {
  if (!uuid) {
    const std::u16string& id =
        tarnel::Engine::Current().Service<tarnel::Device>().DeviceUniqueIdentifier();
    uuid = id.empty() ? std::u16string(u"uuid") : id;
  }
  return *uuid;
}
