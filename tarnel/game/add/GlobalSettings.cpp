#include <tarnel/game/add/GlobalSettings.h>

#include <tarnel/engine/reflect/Reflect.h>
#include <tarnel/engine/services/StoredSettings.h>

namespace tarnel::game {

TARNEL_COMPONENT(GlobalSettings, Component);

void GlobalSettings::OnStart() {
  IsTilt = StoredSettings::GetInt(kInputKey, 0) == 0;
}

}  // namespace tarnel::game
