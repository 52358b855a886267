#pragma once

namespace tarnel {
class Engine;
}

namespace tarnel::app {

// Registers the game's scenes in build order: those of the assets' scene build list, or the
// host's own scene when the assets have none (a list that cannot be read is logged and treated
// the same way, so the player still opens). Returns how many scenes were registered.
int RegisterGameScenes(Engine& engine);

}  // namespace tarnel::app
