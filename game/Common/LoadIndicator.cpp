/*
 * Sets its object's rotation each frame straight from the absolute time, so no angle is
 * accumulated between frames.
 */
#include "game/Common/LoadIndicator.h"

#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/reflect/Reflect.h"
#include "game/Common/Sys.h"

TARNEL_COMPONENT(LoadIndicator, tarnel::Component);
TARNEL_FIELDS(LoadIndicator, angle, speed);

void LoadIndicator::OnFrame() {
  const float t = tarnel::Time::time();
  transform()->localRotation = Sys::StepAngle(t * -angle * speed, -angle);
}
