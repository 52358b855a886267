#include "game/PluginsExt/RateGame.h"

#include "game/PluginsExt/StoreView.h"

void RateGame::OnBtnRate() {
  StoreView::RateGame();
}

void RateGame::OnBtnMore() {
  StoreView::MoreGame();
}
