#pragma once

#include <cstdint>

namespace tarnel {

// The engine's clocks for one frame. Real time is unscaled; game time advances by the real step
// times the time scale, so a scale of 0 stops game time (and game-time waits) but not real time.
struct TimeState {
  double realTimeSinceStartUp = 0;
  double time = 0;  // game time
  float deltaTime = 0;
  float realDeltaTime = 0;
  float timeScale = 1;
  uint64_t frameCount = 0;
  bool inEndOfFrame = false;
};

}  // namespace tarnel
