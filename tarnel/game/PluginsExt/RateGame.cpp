/*
 * Passes the taps of two buttons on to the static functions of StoreView, which build and open the
 * links; it holds no state.
 */
#include <tarnel/game/PluginsExt/RateGame.h>

#include <tarnel/engine/reflect/Reflect.h>
#include <tarnel/game/PluginsExt/StoreView.h>

namespace tarnel::game {

TARNEL_COMPONENT(RateGame, Component);
TARNEL_DESCRIBE(RateGame, "Operations for the rate and more-games buttons.");
TARNEL_OPERATIONS(RateGame, OnBtnRate, OnBtnMore);

void RateGame::OnBtnRate() {
  StoreView::RateGame();
}

void RateGame::OnBtnMore() {
  StoreView::MoreGame();
}

}  // namespace tarnel::game
