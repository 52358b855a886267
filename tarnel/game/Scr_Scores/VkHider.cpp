/*
 * Registers a tag component that has neither fields nor operations.
 */
#include <tarnel/game/Scr_Scores/VkHider.h>

#include <tarnel/engine/reflect/Reflect.h>

namespace tarnel::game {

TARNEL_COMPONENT(VkHider, Component);
TARNEL_DESCRIBE(VkHider, "Marks the objects of the VK share button; no behaviour.");

}  // namespace tarnel::game
