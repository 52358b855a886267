#include <tarnel/game/add/GlobalSettings.h>

#include <tarnel/engine/reflect/Reflect.h>
#include <tarnel/engine/services/StoredSettings.h>

namespace tarnel::game {

TARNEL_COMPONENT(GlobalSettings, tarnel::Component);

void GlobalSettings::OnStart() {
  IsTilt = tarnel::StoredSettings::GetInt(kInputKey, 0) == 0;
}

}  // namespace tarnel::game
