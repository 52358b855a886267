/*
 * Gives static access to the clocks of the current engine, which is looked up anew on each call.
 * Times kept as double are narrowed to float, so long run times lose fine steps.
 */
#include <tarnel/engine/core/Time.h>

#include <algorithm>

#include <tarnel/engine/core/Engine.h>

namespace tarnel {

float Time::time() {
  return static_cast<float>(Engine::Current().time().time);
}
float Time::deltaTime() {
  return Engine::Current().time().deltaTime;
}
float Time::realDeltaTime() {
  return Engine::Current().time().realDeltaTime;
}
float Time::realTimeSinceStartUp() {
  return static_cast<float>(Engine::Current().time().realTimeSinceStartUp);
}
float Time::timeScale() {
  return Engine::Current().time().timeScale;
}
void Time::SetTimeScale(float scale) {
  // NaN also becomes 0, because std::max returns its first argument when the comparison fails.
  Engine::Current().time().timeScale = std::max(0.0f, scale);
}
uint64_t Time::frameCount() {
  return Engine::Current().time().frameCount;
}

}  // namespace tarnel
