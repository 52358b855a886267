#include "game/Scr_MoreGame/RateGameIcon.h"

#include "engine/reflect/Reflect.h"

#include "engine/core/SceneObject.h"
#include "engine/services/StoredSettings.h"

TARNEL_COMPONENT(RateGameIcon, tarnel::Component);
TARNEL_OPERATIONS(RateGameIcon, check);

void RateGameIcon::check() {
  if (tarnel::StoredSettings::GetInt("rate_game_icon") == 1) sceneObject()->SetActive(false);
}

void RateGameIcon::OnFrame() {
  if (!shouldUpdate) return;
  shouldUpdate = false;
  check();
}
