/*
 * Loads the stored steering mode into the shared IsTilt flag; with nothing stored the default 0
 * gives tilt, and a value other than 0 gives touch.
 */
#include <tarnel/game/add/GlobalSettings.h>

#include <tarnel/engine/reflect/Reflect.h>
#include <tarnel/engine/services/StoredSettings.h>

namespace tarnel::game {

TARNEL_COMPONENT(GlobalSettings, Component);
TARNEL_DESCRIBE(GlobalSettings, "Reads the stored steering mode (tilt or touch) when it starts.");

void GlobalSettings::OnStart() {
  IsTilt = StoredSettings::GetInt(kInputKey, 0) == 0;
}

}  // namespace tarnel::game
