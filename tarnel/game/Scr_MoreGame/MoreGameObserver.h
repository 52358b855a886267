#pragma once

#include <vector>

#include <tarnel/engine/core/Component.h>
#include <tarnel/engine/core/Object.h>

namespace tarnel {
class SceneObject;
}

namespace tarnel::game {

// Registers a screen's more-games buttons with the live loader at start and removes them at
// destruction.
class MoreGameObserver : public Component {
 public:
  std::vector<Ref<SceneObject>> moreButtons;

 protected:
  void OnStart() override;
  void OnRemove() override;
};

}  // namespace tarnel::game
