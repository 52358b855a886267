/*
 * Stamps the real time of the first creation; the negative initial value means unset, so later
 * instances leave the stamp alone.
 */
#include <tarnel/game/PluginsExt/AppStart.h>

#include <tarnel/engine/core/Time.h>
#include <tarnel/engine/reflect/Reflect.h>

namespace tarnel::game {

TARNEL_COMPONENT(AppStart, Component);
TARNEL_DESCRIBE(AppStart, "Records when the process first made one, for the ad rules.");

void AppStart::OnCreate() {
  if (sLaunchTime < 0) sLaunchTime = Time::realTimeSinceStartUp();
}

}  // namespace tarnel::game
