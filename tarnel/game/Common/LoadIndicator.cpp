/*
 * Derives the rotation from total game time each frame instead of adding to it, so no error builds
 * up.
 */
#include <tarnel/game/Common/LoadIndicator.h>

#include <tarnel/engine/core/Time.h>
#include <tarnel/engine/core/Transform.h>
#include <tarnel/engine/reflect/Reflect.h>
#include <tarnel/game/Common/Sys.h>

namespace tarnel::game {

TARNEL_COMPONENT(LoadIndicator, Component);
TARNEL_DESCRIBE(LoadIndicator, "A spinner that turns in whole steps on game time.");
TARNEL_FIELDS(LoadIndicator, angle, speed);

void LoadIndicator::OnFrame() {
  const float t = Time::time();
  // With the defaults, 0.25 s gives -112.5 degrees before stepping.
  transform()->localRotation = Sys::StepAngle(t * -angle * speed, -angle);
}

}  // namespace tarnel::game
