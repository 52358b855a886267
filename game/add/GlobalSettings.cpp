#include "game/add/GlobalSettings.h"

#include "engine/services/StoredSettings.h"

void GlobalSettings::OnStart() {
  IsTilt = tarnel::StoredSettings::GetInt(kInputKey, 0) == 0;
}
