#include <tarnel/engine/core/GameClock.h>

#include <tarnel/engine/core/Time.h>
#include <tarnel/engine/reflect/Reflect.h>

namespace tarnel {

TARNEL_COMPONENT(GameClock, Component);
TARNEL_OPERATIONS(GameClock, Pause, Resume, SetTimeScale);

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
