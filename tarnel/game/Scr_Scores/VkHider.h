#pragma once

#include <tarnel/engine/core/Component.h>

namespace tarnel::game {

// Marks the objects of the VK share button; it has no behaviour.
class VkHider : public Component {};

}  // namespace tarnel::game
