#include <tarnel/game/Scr_Scores/VkHider.h>

#include <tarnel/engine/reflect/Reflect.h>

TARNEL_COMPONENT(VkHider, tarnel::Component);
