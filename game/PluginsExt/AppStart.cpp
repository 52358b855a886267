#include "game/PluginsExt/AppStart.h"

#include "engine/core/Time.h"
#include "engine/reflect/Reflect.h"

TARNEL_COMPONENT(AppStart, tarnel::Component);

void AppStart::OnCreate() {
  if (sLaunchTime < 0) sLaunchTime = tarnel::Time::realTimeSinceStartUp();
}
