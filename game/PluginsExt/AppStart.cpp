#include "game/PluginsExt/AppStart.h"

#include "engine/core/Time.h"

void AppStart::OnCreate() {
  if (sLaunchTime < 0) sLaunchTime = tarnel::Time::realTimeSinceStartUp();
}
