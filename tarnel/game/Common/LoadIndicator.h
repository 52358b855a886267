#pragma once

#include <tarnel/engine/core/Component.h>

namespace tarnel::game {

// A spinner that turns clockwise in whole steps of `angle` degrees, `speed` steps per second
// of game time (so it stops while the game is paused), whole turns taken off.
class LoadIndicator : public Component {
 public:
  float angle = 45;
  float speed = 10;

 protected:
  void OnFrame() override;
};

}  // namespace tarnel::game
