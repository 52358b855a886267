#pragma once

#include <cstdint>

#include <tarnel/engine/core/Component.h>

namespace tarnel {

class SceneObject;

// A pool of ready-made objects: its object's children (prefab instances in a scene file, made
// with the scene and switched off). Spawn switches on the first child that is off and hands it
// out; an object goes back to the pool by being switched off (by a Drift leaving the field, an
// overlap that takes it). Nothing is made or destroyed while playing, so spawning allocates
// nothing. When every child is out there is nothing to spawn: the pool's size is a choice of
// the scene.
class Pool : public Component {
 public:
  // The spawned object, or nullptr when every one is out.
  SceneObject* Spawn();
  // Switches every child off.
  void Recall();
  int32_t outCount() const;
};

}  // namespace tarnel
