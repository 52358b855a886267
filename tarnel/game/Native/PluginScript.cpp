/*
 * Asks the device for its identifier on first use and answers later calls from the cached text.
 */
#include <tarnel/game/Native/PluginScript.h>

#include <tarnel/engine/core/Engine.h>
#include <tarnel/engine/services/Device.h>

namespace tarnel::game {

const std::u16string& PluginScript::GetUUID() {
  if (!uuid) {
    const std::u16string& id = Engine::Current().Service<Device>().DeviceUniqueIdentifier();
    // The fallback is cached as well, so an empty identifier isn't asked for again.
    uuid = id.empty() ? std::u16string(u"uuid") : id;
  }
  return *uuid;
}

}  // namespace tarnel::game
