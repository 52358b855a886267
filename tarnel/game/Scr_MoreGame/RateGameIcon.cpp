/*
 * Hides the rate badge by a stored integer; a value other than 1 leaves the object as it is.
 */
#include <tarnel/game/Scr_MoreGame/RateGameIcon.h>

#include <tarnel/engine/reflect/Reflect.h>

#include <tarnel/engine/core/SceneObject.h>
#include <tarnel/engine/services/StoredSettings.h>

namespace tarnel::game {

TARNEL_COMPONENT(RateGameIcon, Component);
TARNEL_DESCRIBE(RateGameIcon,
                "The rate badge that goes away once the stored \"rate_game_icon\" is 1.");
TARNEL_OPERATIONS(RateGameIcon, check);

void RateGameIcon::check() {
  if (StoredSettings::GetInt("rate_game_icon") == 1) sceneObject()->SetActive(false);
}

void RateGameIcon::OnFrame() {
  if (!shouldUpdate) return;
  // The flag belongs to the class, so clearing it here keeps the other icons from checking too.
  shouldUpdate = false;
  check();
}

}  // namespace tarnel::game
