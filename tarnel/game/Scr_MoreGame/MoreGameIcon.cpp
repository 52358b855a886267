/*
 * Switches its object off when the stored integer is 1; nothing here switches it back on.
 */
#include <tarnel/game/Scr_MoreGame/MoreGameIcon.h>

#include <tarnel/engine/reflect/Reflect.h>

#include <tarnel/engine/core/SceneObject.h>
#include <tarnel/engine/services/StoredSettings.h>

namespace tarnel::game {

TARNEL_COMPONENT(MoreGameIcon, Component);
TARNEL_DESCRIBE(MoreGameIcon,
                "A more-games badge that goes away once the stored \"more_game_icon\" is 1.");
TARNEL_OPERATIONS(MoreGameIcon, check);

void MoreGameIcon::check() {
  if (StoredSettings::GetInt("more_game_icon") == 1) sceneObject()->SetActive(false);
}

void MoreGameIcon::OnFrame() {
  if (!shouldUpdate) return;
  // Lowered before the check, so one request leads to one check, not one per frame.
  shouldUpdate = false;
  check();
}

}  // namespace tarnel::game
