#pragma once

#include <cstdint>

namespace tarnel {

// The clocks of the current engine (Engine::Current()), in single-precision seconds as the
// system uses them.
struct Time {
  static float time();                  // game time, scaled
  static float deltaTime();             // game time of the last frame step
  static float realDeltaTime();         // real time of the last frame step
  static float realTimeSinceStartUp();  // real time, unaffected by the time scale
  static float timeScale();
  static void SetTimeScale(float scale);  // negative values are treated as 0
  static uint64_t frameCount();
};

}  // namespace tarnel
