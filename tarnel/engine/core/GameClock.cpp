/*
 * Writes the shared time scale directly; Resume sets 1, not the scale before Pause.
 */
#include <tarnel/engine/core/GameClock.h>

#include <tarnel/engine/core/Time.h>

namespace tarnel {

void GameClock::Pause() {
  Time::SetTimeScale(0);
}

void GameClock::Resume() {
  Time::SetTimeScale(1);
}

void GameClock::SetTimeScale(float scale) {
  Time::SetTimeScale(scale);
}

}  // namespace tarnel
