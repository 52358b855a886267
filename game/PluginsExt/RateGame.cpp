#include "game/PluginsExt/RateGame.h"

#include "engine/reflect/Reflect.h"
#include "game/PluginsExt/StoreView.h"

TARNEL_COMPONENT(RateGame, tarnel::Component);
TARNEL_OPERATIONS(RateGame, OnBtnRate, OnBtnMore);

void RateGame::OnBtnRate() {
  StoreView::RateGame();
}

void RateGame::OnBtnMore() {
  StoreView::MoreGame();
}
