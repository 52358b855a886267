#include <tarnel/game/Scr_Scores/VkHider.h>

#include <tarnel/engine/reflect/Reflect.h>

namespace tarnel::game {

TARNEL_COMPONENT(VkHider, Component);

}  // namespace tarnel::game
