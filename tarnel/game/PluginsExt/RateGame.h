#pragma once

#include <tarnel/engine/core/Component.h>

namespace tarnel::game {

// Front end for rate and more-games buttons in scene data.
class RateGame : public Component {
 public:
  // The store's rating page for this game.
  void OnBtnRate();
  // The developer's page of games on the store.
  void OnBtnMore();
};

}  // namespace tarnel::game
