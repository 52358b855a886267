#pragma once

#include <tarnel/engine/core/Component.h>

namespace tarnel::game {

// The rate badge that goes away once the stored integer "rate_game_icon" is 1: checked at start
// and, when scene data sets shouldUpdate, by the first icon that runs in that frame.
class RateGameIcon : public Component {
 public:
  static inline bool shouldUpdate = false;

  void check();

 protected:
  void OnStart() override { check(); }
  void OnFrame() override;
};

}  // namespace tarnel::game
