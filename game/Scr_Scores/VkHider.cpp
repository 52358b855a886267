#include "game/Scr_Scores/VkHider.h"

#include "engine/reflect/Reflect.h"

TARNEL_COMPONENT(VkHider, tarnel::Component);
