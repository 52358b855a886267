#pragma once

namespace tarnel::game {

// Holder of the platform leaderboard's results. Nothing in the game sets ScoresLoaded; scene
// data and state machines may, and the loading icon (LoadingIconRotate) follows it.
class TopScore {
 public:
  static inline bool ScoresLoaded = false;
};

}  // namespace tarnel::game
