#include "game/add/GlobalSettings.h"

#include "engine/reflect/Reflect.h"
#include "engine/services/StoredSettings.h"

TARNEL_COMPONENT(GlobalSettings, tarnel::Component);

void GlobalSettings::OnStart() {
  IsTilt = tarnel::StoredSettings::GetInt(kInputKey, 0) == 0;
}
