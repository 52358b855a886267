#include "game/Common/LoadIndicator.h"

#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "game/Common/Sys.h"

void LoadIndicator::OnFrame() {
  const float t = tarnel::Time::time();
  transform()->localRotation = Sys::StepAngle(t * -angle * speed, -angle);
}
