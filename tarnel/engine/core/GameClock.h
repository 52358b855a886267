#pragma once

#include <tarnel/engine/core/Component.h>

namespace tarnel {

// Scene data's handle on the game clock: buttons and machines pause and resume the play by
// setting the time scale (game time, game-time waits and unscaled tweens stop at 0; real
// time goes on).
class GameClock : public Component {
 public:
  void Pause();                    // time scale 0
  void Resume();                   // time scale 1
  void SetTimeScale(float scale);  // negative values count as 0
};

}  // namespace tarnel
